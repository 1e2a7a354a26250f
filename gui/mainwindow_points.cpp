// The point and data-file panels: the Point tab built from the format letters, the source point
// edits (with a pasted line of coordinates), the epoch and path edits, the file dialogs, the
// change between the File and Point tabs, the panel headers and the field separator.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>

#include "gui/mainwindow.h"
#include "model/angles.h"
#include "model/names.h"
#include "model/pointformat.h"
#include "model/text.h"
#include "processing/data_file.h"

namespace {

const char* const PointLetters = "IXYZLPHENVCSD";

QString LetterLabel(char letter, bool noPrintSppm) {
    const std::size_t k = GuiPointLetters.find(letter);
    if (k != std::string::npos) return QString::fromStdString(GuiPointLabel[k]);
    switch (letter) {
        case 'C':
            return QString::fromStdString(GuiLabel[LABEL_MERIDIAN_CONVERGENCE]);
        case 'S':
            return QString::fromStdString(
                GuiLabel[noPrintSppm ? LABEL_SCALE_FACTOR : LABEL_SCALE_ERROR]);
        case 'D':
            return QString::fromStdString(GuiLabel[LABEL_VERT_DEFLECTION] +
                                          DeflectionComponentsLabel);
        default:
            return QString();
    }
}

bool IsResultLetter(char letter) { return letter == 'C' || letter == 'S' || letter == 'D'; }

bool IsSexagesimal(const std::string& unit) {
    return unit == MeasureUnit[DMS] || unit == MeasureUnit[DM];
}

// The member of the point and the source edit of a coordinate letter (X Y Z L P H E N V); false
// for any other letter.
bool SourceField(MainWindow& window, char letter, double PointRecord::*& member, QLineEdit*& edit) {
    switch (letter) {
        case 'X':
            member = &PointRecord::X, edit = window.lineditSourceX;
            return true;
        case 'Y':
            member = &PointRecord::Y, edit = window.lineditSourceY;
            return true;
        case 'Z':
            member = &PointRecord::Z, edit = window.lineditSourceZ;
            return true;
        case 'L':
            member = &PointRecord::L, edit = window.lineditSourceL;
            return true;
        case 'P':
            member = &PointRecord::P, edit = window.lineditSourceP;
            return true;
        case 'H':
            member = &PointRecord::H, edit = window.lineditSourceH;
            return true;
        case 'E':
            member = &PointRecord::E, edit = window.lineditSourceE;
            return true;
        case 'N':
            member = &PointRecord::N, edit = window.lineditSourceN;
            return true;
        case 'V':
            member = &PointRecord::V, edit = window.lineditSourceV;
            return true;
        default:
            return false;
    }
}

bool IsAngleLetter(char letter) { return letter == 'L' || letter == 'P'; }

// The value as a person reads it: the shortest of up to 15 significant digits (652301.565,
// 12345).
std::string ValueText(double value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::setprecision(15) << value;
    return text.str();
}

// "" when a longitude (`letter` L) or latitude (P) `value` in `unit` lies within ±360° or ±90°;
// else the message that says it is beyond, or, for a value that is no angle of the unit (a
// packed DMS or DM number of 10000 or more), that it cannot be shown in the unit. Other letters
// give "".
std::string AngleLimitProblem(char letter, double value, const std::string& unit) {
    if (!IsAngleLetter(letter)) return std::string();
    const std::string label = LetterLabel(letter, false).toStdString();
    const std::string shown = ValueText(value);
    const int from = NameToIndex(unit.empty() ? MeasureUnit[DEGREES] : unit, MeasureUnit);
    double degrees = 0.0;
    try {
        degrees = UnitConvert(value, from, DEGREES);
    } catch (const std::string&) {
        return label + " " + shown + AngleCannotBeShownText + unit;
    }
    const double limit = letter == 'L' ? 360.0 : 90.0;
    if (std::isfinite(degrees) && std::fabs(degrees) <= limit) return std::string();
    return label + " " + shown + (from == DEGREES ? "" : " " + unit) + AngleBeyondText +
           (letter == 'L' ? LongitudeLimitText : LatitudeLimitText);
}

// The text of a source edit read strictly: a finite number, or for the longitude and latitude in
// DMS or DM the angle text of that unit (`ParseAngleText`, strict). Throws the error that names
// the field.
double ReadSourceText(char letter, const QString& text, const std::string& unit) {
    if (text.trimmed().isEmpty())
        throw EmptyFieldMessage + LetterLabel(letter, false).toStdString();
    double value = 0.0;
    if (IsAngleLetter(letter) && IsSexagesimal(unit)) {
        const std::string kind = std::string(letter == 'L' ? "longitude " : "latitude ") + unit;
        value = ParseAngleText(text.toStdString(), kind, true);
    } else {
        bool ok = false;
        value = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            throw FieldNotNumberMessage + LetterLabel(letter, false).toStdString() + ": " +
                text.toStdString();
    }
    return value;
}

// `ReadSourceText`, a longitude or latitude beyond its limits refused too.
double ReadSourceField(char letter, const QString& text, const std::string& unit) {
    const double value = ReadSourceText(letter, text, unit);
    const std::string problem = AngleLimitProblem(letter, value, unit);
    if (!problem.empty()) throw problem;
    return value;
}

// The widest contents the point edits must show whole: a 12-character id and a longitude with 9
// decimals (wider than any projected or geocentric coordinate with the display's decimals).
const char* const WidestId = "NNNNNNNNNNNN";
const char* const WidestCoordinate = "-179.123456789";

// Sets the edit's minimum width to show `sample` whole, and raises its maximum width to it.
void FitEdit(QLineEdit* edit, const QString& sample) {
    const QFontMetrics metrics(edit->font());
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    const QMargins margins = edit->textMargins();
    // QLineEdit keeps 2 pixels of horizontal margin on each side of its text.
    const int width =
        metrics.horizontalAdvance(sample) + 2 * frame + 4 + margins.left() + margins.right() + 4;
    edit->setMinimumWidth(width);
    if (edit->maximumWidth() < width) edit->setMaximumWidth(width);
}

}  // namespace

void MainWindow::fitFieldWidths() {
    for (QLineEdit* edit : {lineditSourceI, lineditTargetI}) FitEdit(edit, WidestId);
    for (QLineEdit* edit :
         {lineditSourceX, lineditSourceY, lineditSourceZ, lineditSourceL, lineditSourceP,
          lineditSourceH, lineditSourceE, lineditSourceN, lineditSourceV, lineditTargetX,
          lineditTargetY, lineditTargetZ, lineditTargetL, lineditTargetP, lineditTargetH,
          lineditTargetE, lineditTargetN, lineditTargetV})
        FitEdit(edit, WidestCoordinate);
    // The unit combos are as wide as their longest item, and never narrower (a layout at its
    // smallest gives a combo no more than its minimum).
    for (QComboBox* combo : {comboboxSourceAngularUnit, comboboxTargetAngularUnit}) {
        if (combo == nullptr) continue;
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        const QFontMetrics metrics(combo->font());
        int widest = 0;
        for (const std::string& unit : MeasureUnitText)
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(unit)));
        // Room for the frame, the padding and the arrow of the style.
        const int arrow = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
        combo->setMinimumWidth(widest + arrow + 24);
    }
}

void MainWindow::buildCoordinateGrid(const QString& side, QTabWidget* tabs,
                                     const std::string& format,
                                     const std::vector<QLineEdit*>& edits) {
    const QSignalBlocker block(tabs);
    const int current = tabs->currentIndex();
    QWidget* page = new QWidget;
    QGridLayout* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 3, 4, 3);
    grid->setSpacing(3);
    const bool rows = side == "target" && options.printCS;
    // Every edit joins the new page before the old one is deleted.
    for (QLineEdit* edit : edits) {
        edit->setParent(page);
        edit->hide();
    }
    int row = 0;          // next row of a pair placed one per row
    int column = 0;       // next column of a pair placed in the first row
    int resultRow = 0;    // next row of the convergence, scale and deflection
    bool xyzRow = false;  // the first row holds X, Y, Z side by side
    if (rows)
        for (char letter : format)
            if (letter == 'X' || letter == 'Y' || letter == 'Z') xyzRow = true;
    if (rows && xyzRow) row = 1;
    int xyzColumn = 0;
    if (!rows) resultRow = 1;
    for (char letter : format) {
        const char* at = std::strchr(PointLetters, letter);
        if (letter == '\0' || at == nullptr) continue;
        QLineEdit* edit = edits[static_cast<std::size_t>(at - PointLetters)];
        if (edit->isVisibleTo(page)) continue;  // a letter given twice
        QLabel* label = new QLabel(LetterLabel(letter, options.noPrintSppm));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const bool result = IsResultLetter(letter);
        label->setMaximumWidth(result ? 160 : 100);
        edit->setMaximumWidth(result ? 100 : (letter == 'I' ? 50 : 160));
        if (result) {
            grid->addWidget(label, resultRow, 2);
            grid->addWidget(edit, resultRow, 3);
            ++resultRow;
        } else if (rows && (letter == 'X' || letter == 'Y' || letter == 'Z')) {
            const int c = xyzColumn == 0 ? 0 : 2 + 2 * xyzColumn;
            grid->addWidget(label, 0, c);
            grid->addWidget(edit, 0, c + 1);
            ++xyzColumn;
        } else if (rows) {
            grid->addWidget(label, row, 0);
            grid->addWidget(edit, row, 1);
            ++row;
        } else {
            const int c = column < 2 ? column : column + 2;  // columns 2, 3 hold the results
            grid->addWidget(label, 0, c);
            grid->addWidget(edit, 0, c + 1);
            column += 2;
        }
        edit->show();
    }
    // The convergence and the scale error that the target CRS does not give: said in their place.
    const std::string without =
        side == "target" && options.printCS ? targetWithoutConvergence() : "";
    if (!without.empty()) {
        QLabel* said = new QLabel(QString::fromStdString(without));
        said->setObjectName("labelTargetNoConvergence");
        said->setWordWrap(true);
        said->setMaximumWidth(260);
        grid->addWidget(said, rows ? 0 : 1, 2, rows ? std::max(row, 2) : 2, 2,
                        Qt::AlignLeft | Qt::AlignTop);
        resultRow = std::max(resultRow, rows ? 2 : 3);
    }
    grid->setRowStretch(std::max(std::max(row, resultRow), 1), 1);
    if (tabs->count() > 1) {
        QWidget* old = tabs->widget(1);
        tabs->removeTab(1);
        delete old;
    }
    tabs->insertTab(1, page, QString::fromStdString(GuiLabel[LABEL_POINT]));
    tabs->setCurrentIndex(current);
    fitFieldWidths();
    orderPointFocus();
}

// The edits changed their parent page: the focus chain is laid again.
void MainWindow::orderPointFocus() {
    if (buttonProcess == nullptr) return;
    auto edits = [](const std::string& format, const std::vector<QLineEdit*>& all) {
        std::vector<QLineEdit*> shown;
        for (char letter : format) {
            const char* at = std::strchr(PointLetters, letter);
            if (letter == '\0' || at == nullptr) continue;
            QLineEdit* edit = all[static_cast<std::size_t>(at - PointLetters)];
            if (std::find(shown.begin(), shown.end(), edit) == shown.end()) shown.push_back(edit);
        }
        return shown;
    };
    std::vector<QWidget*> chain;
    for (QLineEdit* edit : edits(options.source.formatId, sourcePanel().pointEdits))
        chain.push_back(edit);
    chain.push_back(buttonProcess);
    for (QLineEdit* edit : edits(options.target.formatId, targetPanel().pointEdits))
        chain.push_back(edit);
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) setTabOrder(chain[k], chain[k + 1]);
}

PointRecord MainWindow::sourceShown(const PointRecord& point) const {
    PointRecord shown = point;
    SetDisplayDigits(options.displayPrecision, options.source.angularUnit, &shown.display);
    shown.display.angularUnit = options.source.angularUnit;
    shown.display.plainDMS = options.plainDMS;
    return shown;
}

std::string MainWindow::displaySourcePoint(const PointRecord& point, bool stored) {
    // The point becomes the source point as it is; the edits show it without reading it back.
    options.point.id = point.id;
    for (double PointRecord::*member :
         {&PointRecord::X, &PointRecord::Y, &PointRecord::Z, &PointRecord::L, &PointRecord::P,
          &PointRecord::H, &PointRecord::E, &PointRecord::N, &PointRecord::V})
        options.point.*member = point.*member;
    const PointRecord shown = sourceShown(options.point);
    {
        const QSignalBlocker block(lineditSourceI);
        lineditSourceI->setText(QString::fromStdString(shown.id));
    }
    std::string problems;
    for (char letter : std::string("XYZLPHENV")) {
        double PointRecord::*member = nullptr;
        QLineEdit* edit = nullptr;
        SourceField(*this, letter, member, edit);
        std::string text;
        // An angle of a unit nobody knows (the options file's source unit is no angular unit) is
        // not shown; the unit's message says why.
        const bool unknownUnit = sourceUnitUnknown && IsAngleLetter(letter);
        std::string problem =
            unknownUnit ? std::string()
                        : AngleLimitProblem(letter, shown.*member, options.source.angularUnit);
        if (problem.empty() && !unknownUnit) {
            try {
                text = PointFieldText(&shown, letter);
            } catch (const std::string&) {
                problem = LetterLabel(letter, false).toStdString() + " " +
                          ValueText(shown.*member) + AngleCannotBeShownText +
                          options.source.angularUnit;
            }
        }
        // A value that cannot be shown leaves its edit empty; it is said when the source format
        // has its letter.
        const QSignalBlocker block(edit);
        edit->setText(QString::fromStdString(text));
        if (problem.empty() || options.source.formatId.find(letter) == std::string::npos) continue;
        if (!problems.empty()) problems += "\n";
        if (stored) problems += OptionsFileKeyStart + letter + ": ";
        problems += problem;
    }
    rememberAngles();
    return problems;
}

std::string MainWindow::parsePastedPoint(const QString& text) {
    std::istringstream stream(text.toStdString());
    stream.imbue(std::locale::classic());
    bool reading = true;
    std::string problems;
    for (char letter : options.source.formatId) {
        double PointRecord::*member = nullptr;
        QLineEdit* edit = nullptr;
        if (!SourceField(*this, letter, member, edit)) continue;
        PointRecord pasted = options.point;
        if (reading) {
            double value = 0.0;
            if (!(stream >> value)) {
                value = 0.0;
                reading = false;
            }
            pasted.*member = value;
        }
        // A longitude or latitude beyond its limits is shown as pasted but not stored.
        const std::string problem =
            AngleLimitProblem(letter, pasted.*member, options.source.angularUnit);
        if (problem.empty()) {
            options.point.*member = pasted.*member;
        } else {
            if (!problems.empty()) problems += "\n";
            problems += problem;
        }
        const PointRecord shown = sourceShown(pasted);
        // The member holds the pasted number; the edit shows it in its display form.
        const QSignalBlocker block(edit);
        edit->setText(QString::fromStdString(PointFieldText(&shown, letter)));
    }
    rememberAngles();
    return problems;
}

void MainWindow::displayIOHeader(const QString& name) {
    std::string text = GuiLabel[LABEL_COORDINATE_TYPE];
    if (name == "Input") {
        if (options.source.geodeticCRStype == GEOGRAPHIC) text += ", " + GuiLabel[LABEL_UNIT];
        if (lists.source.dimension == 4) text += ", " + GuiLabel[LABEL_COORDINATE_EPOCH];
        labelSourceHeader->setText(QString::fromStdString(text));
    } else {
        if (options.target.geodeticCRStype == GEOGRAPHIC) text += ", " + GuiLabel[LABEL_UNIT];
        if (options.target.geodeticCRStype == PROJECTED && options.printCS &&
            targetWithoutConvergence().empty())
            text += ", " + GuiLabel[LABEL_CONVERGENCE_UNIT];
        if (lists.target.dimension == 4) text += ", " + GuiLabel[LABEL_COORDINATE_EPOCH];
        labelTargetHeader->setText(QString::fromStdString(text));
    }
}

// ---- source point edits --------------------------------------------------------------------

// Typed text stays in its edit: only a paste (`pasteIntoSourceEdit`) is split over the fields.
void MainWindow::numericSourceEdit(double PointRecord::*member, const QString& text) {
    if (running) return;
    try {
        bool ok = false;
        double value = text.toDouble(&ok);
        if (!ok) value = 0.0;
        options.point.*member = value;
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
}

// A longitude or latitude is stored only when its text reads strictly in the source unit and
// lies within its limits: a text that does not (a half-typed angle, 12345 in DMS, 652301.565
// degrees) gives the point back the value it held before the field was edited, and Calculate
// says what is wrong with the text.
void MainWindow::angleSourceEdit(bool longitude, const QString& text) {
    if (running) return;
    try {
        const char letter = longitude ? 'L' : 'P';
        double& value = longitude ? options.point.L : options.point.P;
        try {
            value = ReadSourceField(letter, text, options.source.angularUnit);
        } catch (const std::string&) {
            value = longitude ? angleBeforeEdit.L : angleBeforeEdit.P;
        }
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
}

void MainWindow::pasteIntoSourceEdit(QLineEdit* edit, const QString& text) {
    if (running || !edit->isEnabled() || edit->isReadOnly()) return;
    const QStringList fields = text.simplified().split(' ', Qt::SkipEmptyParts);
    bool leadingNumber = false;
    if (!fields.isEmpty()) fields.first().toDouble(&leadingNumber);
    if (fields.size() > 1 && leadingNumber && !IsSexagesimal(options.source.angularUnit)) {
        try {
            const std::string problems = parsePastedPoint(text);
            displayCommandLine();
            if (!problems.empty()) showFailure(problems);
        } catch (const std::string& error) {
            showFailure(error);
        }
        return;
    }
    edit->insert(text.trimmed());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A new width of the status area wraps its text anew.
    if (statusArea != nullptr && watched == statusArea->viewport() && type == QEvent::Resize)
        fitStatusArea();
    // Return or Enter on the focused Calculate button calculates, as Space does.
    if (watched == buttonProcess && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (buttonProcess->isEnabled()) buttonProcess->click();
            return true;
        }
    }
    // The value a longitude or latitude goes back to when its edit's text is refused.
    if (type == QEvent::FocusIn && (watched == lineditSourceL || watched == lineditSourceP))
        rememberAngles();
    if (type != QEvent::KeyPress && type != QEvent::Drop && type != QEvent::ContextMenu)
        return QMainWindow::eventFilter(watched, event);
    QLineEdit* edit = qobject_cast<QLineEdit*>(watched);
    const std::vector<QLineEdit*> pointEdits = {lineditSourceX, lineditSourceY, lineditSourceZ,
                                                lineditSourceL, lineditSourceP, lineditSourceH,
                                                lineditSourceE, lineditSourceN, lineditSourceV};
    if (edit == nullptr ||
        std::find(pointEdits.begin(), pointEdits.end(), edit) == pointEdits.end())
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
                pasteIntoSourceEdit(edit, QGuiApplication::clipboard()->text());
                return true;
            }
            break;
        case QEvent::Drop: {
            QDropEvent* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData() == nullptr || !drop->mimeData()->hasText()) break;
            drop->acceptProposedAction();
            pasteIntoSourceEdit(edit, drop->mimeData()->text());
            return true;
        }
        case QEvent::ContextMenu: {
            // The edit's own menu, its Paste going through the same road as the shortcut.
            QMenu* menu = edit->createStandardContextMenu();
            for (QAction* action : menu->actions()) {
                if (action->text().section('\t', 0, 0) != QLineEdit::tr("&Paste")) continue;
                disconnect(action, nullptr, edit, nullptr);
                connect(action, &QAction::triggered, this, [this, edit]() {
                    pasteIntoSourceEdit(edit, QGuiApplication::clipboard()->text());
                });
            }
            menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            delete menu;
            return true;
        }
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

std::string MainWindow::followSourceUnit() {
    const std::string before = sourcePointUnit;
    const std::string& now = options.source.angularUnit;
    if (now == before) return std::string();
    sourcePointUnit = now;
    const int from = NameToIndex(before, MeasureUnit);
    const int to = NameToIndex(now, MeasureUnit);
    auto angular = [](int unit) { return unit >= RADIANS && unit <= GONS; };
    const bool convertible = angular(from) && angular(to);
    std::string error;
    for (char letter : {'L', 'P'}) {
        double PointRecord::*member = nullptr;
        QLineEdit* edit = nullptr;
        SourceField(*this, letter, member, edit);
        // The value held before the field was edited follows the unit too.
        double& base = letter == 'L' ? angleBeforeEdit.L : angleBeforeEdit.P;
        try {
            base = convertible ? UnitConvert(base, from, to) : options.point.*member;
        } catch (const std::string&) {
            base = options.point.*member;
        }
        const QString text = edit->text();
        if (text.trimmed().isEmpty()) continue;
        try {
            if (!convertible) throw std::string();
            const double read = ReadSourceText(letter, text, before);
            PointRecord converted = options.point;
            converted.*member = UnitConvert(read, from, to);
            const PointRecord shown = sourceShown(converted);
            std::string shownText;
            try {
                shownText = PointFieldText(&shown, letter);
            } catch (const std::string&) {
                throw LetterLabel(letter, false).toStdString() + " " +
                    text.trimmed().toStdString() + AngleCannotBeShownText + now;
            }
            const std::string problem = AngleLimitProblem(letter, converted.*member, now);
            if (!problem.empty()) throw problem;
            options.point.*member = converted.*member;
            const QSignalBlocker block(edit);
            edit->setText(QString::fromStdString(shownText));
        } catch (const std::string& failure) {
            // The text stays as typed and is read in the new unit; Calculate refuses it there
            // when it does not read.
            if (error.empty() && options.source.formatId.find(letter) != std::string::npos)
                error = failure;
            angleSourceEdit(letter == 'L', text);
        }
    }
    return error;
}

void MainWindow::readSourceEdits() {
    for (char letter : options.source.formatId) {
        double PointRecord::*member = nullptr;
        QLineEdit* edit = nullptr;
        if (!SourceField(*this, letter, member, edit)) continue;
        options.point.*member = ReadSourceField(letter, edit->text(), options.source.angularUnit);
    }
    rememberAngles();
}

void MainWindow::rememberAngles() {
    angleBeforeEdit.L = options.point.L;
    angleBeforeEdit.P = options.point.P;
}

void MainWindow::checkRunFields() const {
    if (!unresolved.empty()) throw unresolved.front().message;
    if (options.dataMode == 1) {
        if (options.source.pathname.empty() || lineditSourceDataFile->text().trimmed().isEmpty())
            throw EmptySourceFileMessage;
        if (options.target.pathname.empty() || lineditTargetDataFile->text().trimmed().isEmpty())
            throw EmptyTargetFileMessage;
    } else if (FormatHasId(options.source.formatId) && options.point.id.empty()) {
        throw MissingPointIdMessage;
    }
}

void MainWindow::lineditSourceX_textChanged(const QString& t) {
    numericSourceEdit(&PointRecord::X, t);
}
void MainWindow::lineditSourceY_textChanged(const QString& t) {
    numericSourceEdit(&PointRecord::Y, t);
}
void MainWindow::lineditSourceZ_textChanged(const QString& t) {
    numericSourceEdit(&PointRecord::Z, t);
}
void MainWindow::lineditSourceE_textChanged(const QString& t) {
    numericSourceEdit(&PointRecord::E, t);
}
void MainWindow::lineditSourceN_textChanged(const QString& t) {
    numericSourceEdit(&PointRecord::N, t);
}
void MainWindow::lineditSourceH_textChanged(const QString& t) {
    numericSourceEdit(&PointRecord::H, t);
}
void MainWindow::lineditSourceV_textChanged(const QString& t) {
    numericSourceEdit(&PointRecord::V, t);
}
void MainWindow::lineditSourceL_textChanged(const QString& t) { angleSourceEdit(true, t); }
void MainWindow::lineditSourceP_textChanged(const QString& t) { angleSourceEdit(false, t); }

void MainWindow::lineditSourceI_textChanged(const QString& text) {
    if (running) return;
    try {
        options.point.id = text.toStdString();
        std::string problems;
        for (const PointRecord& point : points) {
            if (point.id == options.point.id) {
                const PointRecord found = point;  // `points` may change meanwhile
                problems = displaySourcePoint(found);
                break;
            }
        }
        displayCommandLine();
        if (!problems.empty()) showFailure(problems);
    } catch (const std::string& error) {
        showFailure(error);
    }
}

void MainWindow::lineditSourceEpoch_textChanged(const QString& text) {
    if (running) return;
    try {
        options.source.epoch = text.toDouble();
        if (geodeticSet.GetKeyGeodeticFrameId().empty()) lineditTargetEpoch->setText(text);
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
}

void MainWindow::lineditTargetEpoch_textChanged(const QString& text) {
    if (running) return;
    try {
        options.target.epoch = text.toDouble();
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
}

void MainWindow::lineditSourceDataFile_textChanged(const QString& text) {
    if (running) return;
    try {
        options.source.pathname = text.toStdString();
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
}

void MainWindow::lineditTargetDataFile_textChanged(const QString& text) {
    if (running) return;
    try {
        const std::string t = text.toStdString();
        if (!DirectoryOfPath(t).empty()) {
            options.target.pathname = t;
        } else {
            std::string dir = DirectoryOfPath(options.target.pathname);
            if (dir.empty()) dir = DirectoryOfPath(options.source.pathname);
            options.target.pathname = dir + t;
        }
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
}

void MainWindow::selectDataFile(const SidePanel& side, const EndpointOptions& other, bool save) {
    if (running) return;
    std::string dir = DirectoryOfPath(side.options.pathname);
    if (dir.empty()) dir = DirectoryOfPath(other.pathname);
    const QString title = QString::fromStdString(SelectFileTitle);
    const QString chosen =
        save ? QFileDialog::getSaveFileName(nullptr, title, QString::fromStdString(dir), QString())
             : QFileDialog::getOpenFileName(nullptr, title, QString::fromStdString(dir), QString());
    // A cancelled dialog chooses nothing: the path stays as it was.
    if (chosen.isEmpty()) return;
    side.options.pathname = chosen.toStdString();
    side.dataFile->setText(chosen);
}

void MainWindow::selectBtnSourceDataFile_clicked() {
    selectDataFile(sourcePanel(), options.target, false);
}

void MainWindow::selectBtnTargetDataFile_clicked() {
    selectDataFile(targetPanel(), options.source, true);
}

// ---- File and Point tabs -------------------------------------------------------------------

bool MainWindow::keepModeTabWhileRunning(QTabWidget* tabs) {
    if (!running) return false;
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(options.dataMode - 1);
    return true;
}

void MainWindow::restoreMode(int mode) {
    if (options.dataMode != mode) {
        options.dataMode = mode;
        try {
            populateSourceFormat();
            populateTargetFormat();
        } catch (const std::string&) {
            // The error that stopped the change is the one shown.
        }
    }
    for (QTabWidget* tabs : {tabwidgetSourceDataFile, tabwidgetTargetDataFile}) {
        const QSignalBlocker block(tabs);
        tabs->setCurrentIndex(mode - 1);
    }
}

void MainWindow::loadSourcePoints() {
    // The load reports its progress, which lets events through: it runs under the same guard as
    // a calculation, so that no setting, zone or second run changes what it loads into.
    const RunGuard guard(this);
    options.loadAsVector = 1;
    options.gridLoading = LoadingType[LOAD_BINARY];
    std::ifstream input(options.source.pathname);
    StreamPair streams{&input, nullptr};
    // The points replace those of the last file only when the whole file loaded.
    PointVector loaded;
    try {
        processFile(options, &loaded, &geodeticSet, &streams);
    } catch (...) {
        options.loadAsVector = 0;
        throw;
    }
    options.loadAsVector = 0;
    points = std::move(loaded);
}

// The two tab slots stay apart: on the source side the change from the File tab to the Point
// tab reads the data file and shows its first point, and the sides catch errors at different
// places (the source side still turns the target tab after a failure).
void MainWindow::tabwidgetSourceDataFile_currentChanged(int i) {
    if (i < 0) return;
    if (keepModeTabWhileRunning(tabwidgetSourceDataFile)) return;
    const int previousMode = options.dataMode;
    formatSlotsEnabled = false;
    std::string pointProblems;
    if (options.dataMode != i + 1) {
        try {
            if (options.dataMode == 1 && i + 1 == 2) {
                // No file named: the tab switches without loading anything.
                if (!options.source.pathname.empty()) loadSourcePoints();
                findCompatibleFormat(options.source.formatId, lists.source.pointFormatIndex,
                                     lists.source.pointFormatIds);
                if (!points.empty()) {
                    const PointRecord first = points.front();
                    pointProblems = displaySourcePoint(first);
                }
            } else {
                findCompatibleFormat(options.source.formatId, lists.source.dataFileFormatIndex,
                                     lists.source.dataFileFormatIds);
            }
            options.dataMode = i + 1;
            populateSourceFormat();
            populateTargetFormat();
            // The tab chosen is shown, whatever was asked of the tab widget during the load.
            const QSignalBlocker block(tabwidgetSourceDataFile);
            tabwidgetSourceDataFile->setCurrentIndex(i);
        } catch (const std::string& error) {
            // The mode stays as it was: the tab goes back and the error stays on red.
            restoreMode(previousMode);
            showFailure(error);
            formatSlotsEnabled = true;
            return;
        }
    }
    tabwidgetTargetDataFile->setCurrentIndex(i);
    try {
        displayCommandLine();
        if (!pointProblems.empty()) showFailure(pointProblems);
    } catch (const std::string& error) {
        showFailure(error);
    }
    formatSlotsEnabled = true;
}

void MainWindow::tabwidgetTargetDataFile_currentChanged(int i) {
    if (i < 0) return;
    if (keepModeTabWhileRunning(tabwidgetTargetDataFile)) return;
    const int previousMode = options.dataMode;
    formatSlotsEnabled = false;
    try {
        if (options.dataMode != i + 1) {
            options.dataMode = i + 1;
            if (options.dataMode == 1)
                findCompatibleFormat(options.target.formatId, lists.target.dataFileFormatIndex,
                                     lists.target.dataFileFormatIds);
            else
                findCompatibleFormat(options.target.formatId, lists.target.pointFormatIndex,
                                     lists.target.pointFormatIds);
            populateSourceFormat();
            populateTargetFormat();
        }
        tabwidgetSourceDataFile->setCurrentIndex(i);
        displayCommandLine();
    } catch (const std::string& error) {
        restoreMode(previousMode);
        showFailure(error);
    }
    formatSlotsEnabled = true;
}

void MainWindow::comboboxSeparator_currentTextChanged(const QString& text) {
    if (running) return;
    try {
        options.separator = text.toStdString();
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
}
