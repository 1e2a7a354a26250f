// Calculate and the status label: the run in point or file mode through the equivalent command
// line, the result display, the library's progress messages and the command line on grey.
#include <QApplication>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>

#include "gui/commandline.h"
#include "gui/mainwindow.h"
#include "model/angles.h"
#include "model/names.h"
#include "model/pointformat.h"
#include "model/text.h"
#include "processing/data_file.h"
#include "processing/dispatch.h"
#include "processing/single_point.h"

// ---- status label --------------------------------------------------------------------------

namespace {

// The target point's edits of values, every one but the id.
std::vector<QLineEdit*> TargetValueEdits(const MainWindow& w) {
    return {w.lineditTargetX, w.lineditTargetY, w.lineditTargetZ, w.lineditTargetL,
            w.lineditTargetP, w.lineditTargetH, w.lineditTargetE, w.lineditTargetN,
            w.lineditTargetV, w.lineditTargetC, w.lineditTargetS, w.lineditTargetD};
}

}  // namespace

void MainWindow::clearTargetPoint() {
    for (QLineEdit* edit : TargetValueEdits(*this)) edit->clear();
}

void MainWindow::displayCommandLine() {
    clearTargetPoint();
    const std::string text = BuildCommandLine(&options);
    labelStatus->setText(QString::fromStdString(text));
    labelStatus->setWordWrap(true);
    labelStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labelStatus->setStyleSheet(StatusStyleRunning);
}

void MainWindow::showFailure(const std::string& text) {
    labelStatus->setText(QString::fromStdString(text));
    labelStatus->setStyleSheet(StatusStyleFailure);
}

void MainWindow::showCalculationError(const std::string& text) {
    showFailure(text);
    for (QLineEdit* edit : TargetValueEdits(*this)) edit->setText("0");
}

void MainWindow::displayMessageFromOrvexlib(const QString& message) {
    const int v = ProgressColourValue(message.toStdString(), &progressToggle);
    const std::string value = IntToText(v);
    labelStatus->setText(message);
    labelStatus->setStyleSheet(QString::fromStdString("QLabel { background-color : rgb(0," + value +
                                                      "," + value + ")" +
                                                      "; color : black; font: bold 12px;}"));
    labelStatus->repaint();
}

// ---- the run guard -------------------------------------------------------------------------

MainWindow::RunGuard::RunGuard(MainWindow* window) : window_(window) {
    window_->running = true;
    for (QWidget* widget : {static_cast<QWidget*>(window_->buttonProcess),
                            static_cast<QWidget*>(window_->tabwidgetSourceDataFile),
                            static_cast<QWidget*>(window_->tabwidgetTargetDataFile),
                            static_cast<QWidget*>(window_->groupboxSourceGeodeticCRS),
                            static_cast<QWidget*>(window_->groupboxTargetGeodeticCRS),
                            static_cast<QWidget*>(window_->groupboxSourceVerticalCRS),
                            static_cast<QWidget*>(window_->groupboxTargetVerticalCRS),
                            static_cast<QWidget*>(window_->groupboxGeodeticTransfo),
                            static_cast<QWidget*>(window_->groupboxVerticalTransfo),
                            static_cast<QWidget*>(window_->comboboxSourceFormat),
                            static_cast<QWidget*>(window_->comboboxTargetFormat),
                            static_cast<QWidget*>(window_->comboboxSourceAngularUnit),
                            static_cast<QWidget*>(window_->comboboxTargetAngularUnit),
                            static_cast<QWidget*>(window_->lineditSourceEpoch),
                            static_cast<QWidget*>(window_->lineditTargetEpoch),
                            static_cast<QWidget*>(window_->comboboxSeparator)}) {
        if (widget != nullptr && widget->isEnabled()) {
            widget->setEnabled(false);
            widgets_.push_back(widget);
        }
    }
    // The tab widgets hold the point and path edits and the Select buttons; the Display actions
    // and the authoritative tool change settings (Bounding runs a query on the catalogue).
    std::vector<QAction*> actions = {window_->actionSwap,          window_->actionCopyTargetPoint,
                                     window_->actionClear,         window_->actionLayout,
                                     window_->actionBounding,      window_->actionCS,
                                     window_->actionDMS,           window_->actionScrollArea,
                                     window_->actionAuthoritative, window_->separatorAction};
    if (window_->menuZone != nullptr)
        for (QAction* action : window_->menuZone->actions()) actions.push_back(action);
    for (QAction* action : actions) {
        if (action != nullptr && action->isEnabled()) {
            action->setEnabled(false);
            actions_.push_back(action);
        }
    }
}

MainWindow::RunGuard::~RunGuard() {
    for (QWidget* widget : widgets_) widget->setEnabled(true);
    for (QAction* action : actions_) action->setEnabled(true);
    window_->running = false;
}

// ---- Calculate -----------------------------------------------------------------------------

void MainWindow::buttonProcess_clicked() {
    if (running) return;
    const RunGuard guard(this);
    calculate();
}

void MainWindow::calculate() {
    if (geodeticSet.messageBearer != nullptr) geodeticSet.messageBearer->message = RunningText;
    labelStatus->setText(QString::fromStdString(RunningText));
    labelStatus->setStyleSheet(StatusStyleRunning);
    labelStatus->repaint();
    progressToggle = false;
    try {
        checkRunFields();
        if (options.dataMode == 1)
            runFileCalculation();
        else if (options.dataMode == 2)
            runPointCalculation();
    } catch (const std::string& text) {
        showCalculationError(text);
    }
}

void MainWindow::runFileCalculation() {
    // A target that is the source file is refused before anything is opened; the target stream
    // is opened by the run itself, after the source has opened and the operation has been set
    // up, so that a run that fails early leaves an existing target as it was.
    RefuseTargetOverSource(options);
    std::ifstream input(options.source.pathname);
    std::ofstream output;
    StreamPair streams{&input, &output};
    const std::string text = processCommandLine(BuildCommandLine(&options), &geodeticSet, &streams);
    labelStatus->setText(QString::fromStdString(text));
    labelStatus->setStyleSheet(StatusStyleSuccess);
}

void MainWindow::runPointCalculation() {
    readSourceEdits();
    PointRecord r = processPointCommandLine(BuildCommandLine(&options), &geodeticSet);
    r.display.angularUnit = options.target.angularUnit;
    r.display.plainDMS = options.plainDMS;
    lineditTargetI->setText(QString::fromStdString(r.id));
    const std::vector<std::pair<QLineEdit*, char>> fields = {
        {lineditTargetX, 'X'}, {lineditTargetY, 'Y'}, {lineditTargetZ, 'Z'}, {lineditTargetL, 'L'},
        {lineditTargetP, 'P'}, {lineditTargetH, 'H'}, {lineditTargetE, 'E'}, {lineditTargetN, 'N'},
        {lineditTargetV, 'V'}, {lineditTargetC, 'C'}, {lineditTargetD, 'D'}};
    for (const auto& field : fields)
        field.first->setText(QString::fromStdString(PointFieldText(&r, field.second)));
    if (options.noPrintSppm) {
        std::ostringstream factor;
        factor.imbue(std::locale::classic());
        factor << std::fixed << std::setfill(' ') << std::setprecision(7) << 1.0 + r.S * 1e-6;
        lineditTargetS->setText(QString::fromStdString(factor.str()));
    } else {
        lineditTargetS->setText(QString::fromStdString(PointFieldText(&r, 'S')));
    }
    std::string info = r.verticalInfo;
    if (!info.empty()) info = VerticalInfoOpen + info + VerticalInfoClose;
    const std::string status = GeodeticPrecisionText + PrecisionCodeText(r.geodeticPrecisionCode) +
                               PrecisionGap + VerticalPrecisionText +
                               PrecisionCodeText(r.verticalPrecisionCode) + " " + info;
    labelStatus->setText(QString::fromStdString(status));
    labelStatus->setStyleSheet(StatusStyleSuccess);
}
