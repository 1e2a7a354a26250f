// The receiver of the library's messages in the graphical program: kept, signalled, events let run.

#include "gui/messageherald.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <climits>
#include <cmath>

MessageHerald::MessageHerald() : QObject(nullptr) {}

MessageHerald::~MessageHerald() = default;

void MessageHerald::DisplayMessage(std::string text) {
    message = text;
    emit messageSignal(QString::fromStdString(text));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int ProgressColourValue(const std::string& message, bool* toggle) {
    int n = 100;
    bool found = false;
    static const QRegularExpression digits("[0-9]+");
    QRegularExpressionMatchIterator it = digits.globalMatch(QString::fromStdString(message));
    QString last;
    while (it.hasNext()) {
        last = it.next().captured(0);
        found = true;
    }
    if (found) {
        bool ok = false;
        const int value = last.toInt(&ok, 10);
        n = ok ? value : 0;
    }
    if (found && n > 1000) {
        n = n / 1000;
        if (n % 100 == 0) *toggle = !*toggle;
    }
    const double x = (n % 100) / 100.0;
    const double v = *toggle ? 255.0 * ((1.0 - x) * 0.5 + 0.5) : 255.0 * (x * 0.5 + 0.5);
    return static_cast<int>(std::trunc(v));
}
