// Calculate and the status label: the run in point or file mode through the equivalent command
// line, the result display, the library's progress messages and the command line on grey.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>

#include "gui/commandline.h"
#include "gui/mainwindow.h"
#include "model/angles.h"
#include "model/files.h"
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

const char* FileRunStyle(const std::string& result) {
    // The run's result: "Points processed with success: " + successes + "/" + points counted.
    const std::string lead = OperateResult[OP_POINTS_PROCESSED] + ": ";
    if (result.compare(0, lead.size(), lead) != 0) return StatusStyleWarning;
    std::istringstream counts(result.substr(lead.size()));
    counts.imbue(std::locale::classic());
    unsigned long long succeeded = 0;
    unsigned long long counted = 0;
    char slash = '\0';
    if (!(counts >> succeeded >> slash >> counted) || slash != '/' || succeeded > counted)
        return StatusStyleWarning;
    if (succeeded == 0) return StatusStyleFailure;
    return succeeded < counted ? StatusStyleWarning : StatusStyleSuccess;
}

void MainWindow::clearTargetPoint() {
    lineditTargetI->clear();
    for (QLineEdit* edit : TargetValueEdits(*this)) edit->clear();
}

void MainWindow::displayCommandLine() {
    clearTargetPoint();
    const std::string text = BuildCommandLine(&options);
    labelStatus->setWordWrap(true);
    labelStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setStatus(QString::fromStdString(text), StatusStyleRunning);
}

void MainWindow::setStatus(const QString& text, const QString& styleSheet) {
    labelStatus->setText(text);
    labelStatus->setStyleSheet(styleSheet);
    fitStatusArea();
}

void MainWindow::showFailure(const std::string& text) {
    setStatus(QString::fromStdString(text), StatusStyleFailure);
}

void MainWindow::showCalculationError(const std::string& text) {
    showFailure(text);
    for (QLineEdit* edit : TargetValueEdits(*this)) edit->setText("0");
}

void MainWindow::displayMessageFromOrvexlib(const QString& message) {
    const int v = ProgressColourValue(message.toStdString(), &progressToggle);
    const std::string value = IntToText(v);
    setStatus(message, QString::fromStdString("QLabel { background-color : rgb(0," + value + "," +
                                              value + ")" + "; color : black; font: bold 12px;}"));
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
    // The Help boxes are modal: one opened during a run would hold the run until it is closed.
    std::vector<QAction*> actions = {window_->actionSwap,          window_->actionCopyTargetPoint,
                                     window_->actionClear,         window_->actionLayout,
                                     window_->actionBounding,      window_->actionCS,
                                     window_->actionDMS,           window_->actionScrollArea,
                                     window_->actionAuthoritative, window_->separatorAction,
                                     window_->actionDoc,           window_->actionUser,
                                     window_->actionAbout};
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
    setStatus(QString::fromStdString(RunningText), StatusStyleRunning);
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

void MainWindow::refuseOptionsFileTarget() const {
    const std::string& target = options.target.pathname;
    if (target.empty()) return;
    // The options file in use, and that of every zone of the start directory.
    std::vector<std::string> files;
    if (!options.optionsFilename.empty())
        files.push_back(QFileInfo(QString::fromStdString(options.optionsFilename))
                            .absoluteFilePath()
                            .toStdString());
    const QDir start(baseDir);
    const QStringList pattern{QString::fromStdString(OptionsFilePrefix) + "*"};
    QStringList zones;
    for (const QString& zone : start.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(start.filePath(zone));
        zones << dir.canonicalPath();
        for (const QFileInfo& file : dir.entryInfoList(pattern, QDir::Files))
            files.push_back(file.absoluteFilePath().toStdString());
    }
    const FileIdentity identity = IdentityOf(target);
    for (const std::string& file : files)
        if (SameFile(identity, IdentityOf(file)))
            throw FileClashMessage + ": " + target + FileClashJoin + file;
    // A new file of such a name in a zone directory would be read as the zone's options file.
    const QFileInfo info(QString::fromStdString(target));
    if (!info.fileName().startsWith(QString::fromStdString(OptionsFilePrefix), Qt::CaseInsensitive))
        return;
    const QString dir = info.absoluteDir().canonicalPath();
    const QString current =
        QFileInfo(QString::fromStdString(options.optionsFilename)).absoluteDir().canonicalPath();
    if (!dir.isEmpty() && (zones.contains(dir) || dir == current))
        throw OptionsFileNameTargetMessage + ": " + target;
}

void MainWindow::runFileCalculation() {
    // A target that is the source file is refused before anything is opened; the target stream
    // is opened by the run itself, after the source has opened and the operation has been set
    // up, so that a run that fails early leaves an existing target as it was.
    RefuseTargetOverSource(options);
    refuseOptionsFileTarget();
    std::ifstream input(options.source.pathname);
    std::ofstream output;
    StreamPair streams{&input, &output};
    const std::string text = processCommandLine(BuildCommandLine(&options), &geodeticSet, &streams);
    setStatus(QString::fromStdString(text), FileRunStyle(text));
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
    // A projection that gives no convergence and no scale error leaves them empty, not 0.
    if (!targetWithoutConvergence().empty()) {
        lineditTargetC->clear();
        lineditTargetS->clear();
    }
    std::string info = r.verticalInfo;
    if (!info.empty()) info = VerticalInfoOpen + info + VerticalInfoClose;
    const std::string status = GeodeticPrecisionText + PrecisionCodeText(r.geodeticPrecisionCode) +
                               PrecisionGap + VerticalPrecisionText +
                               PrecisionCodeText(r.verticalPrecisionCode) + " " + info;
    setStatus(QString::fromStdString(status), StatusStyleSuccess);
}
