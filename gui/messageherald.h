// The graphical program's receiver of the library's messages: progress counts of data-file runs
// and notices of grid conversions arrive through `MessageBearer::DisplayMessage`, are kept as the
// last message, leave as the Qt signal `messageSignal` and let the GUI process its pending events,
// so that the window repaints and stays responsive during a long run.
#ifndef ORVEX_GUI_MESSAGEHERALD_H
#define ORVEX_GUI_MESSAGEHERALD_H

#include <QObject>
#include <QString>
#include <string>

#include "model/objects.h"

class MessageHerald : public QObject, public MessageBearer {
    Q_OBJECT

  public:
    MessageHerald();
    ~MessageHerald() override;

    // Stores the text, emits `messageSignal` with it (UTF-8) and processes all pending events
    // once. Raises nothing.
    void DisplayMessage(std::string text) override;

  signals:
    void messageSignal(const QString& message);
};

// The green and blue component of the status label's background for a progress message (the
// red component is 0): n := the last run of decimal digits in the message (100 when there is
// none, 0 when it does not fit an int); a number above 1000 counts in thousands and, at every
// hundred thousand lines, inverts `*toggle`; with x := (n % 100) / 100 the value is
// trunc(255 x ((1 - x) / 2 + 1/2)) while the toggle is set, else trunc(255 x (x / 2 + 1/2)).
int ProgressColourValue(const std::string& message, bool* toggle);

#endif  // ORVEX_GUI_MESSAGEHERALD_H
