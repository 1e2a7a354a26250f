// The point and data-file panels: the Point tab built from the format letters, the source point
// edits (with a pasted line of coordinates), the epoch and path edits, the file dialogs, the
// change between the File and Point tabs, the panel headers and the field separator.
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <cstring>
#include <fstream>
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
    // The unit combos are as wide as their longest item.
    for (QComboBox* combo : {comboboxSourceAngularUnit, comboboxTargetAngularUnit})
        if (combo != nullptr) combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void MainWindow::buildCoordinateGrid(const QString& side, QTabWidget* tabs,
                                     const std::string& format,
                                     const std::vector<QLineEdit*>& edits) {
    const QSignalBlocker block(tabs);
    const int current = tabs->currentIndex();
    QWidget* page = new QWidget;
    QGridLayout* grid = new QGridLayout(page);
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
    grid->setRowStretch(std::max(std::max(row, resultRow), 1), 1);
    if (tabs->count() > 1) {
        QWidget* old = tabs->widget(1);
        tabs->removeTab(1);
        delete old;
    }
    tabs->insertTab(1, page, QString::fromStdString(GuiLabel[LABEL_POINT]));
    tabs->setCurrentIndex(current);
    fitFieldWidths();
}

void MainWindow::displaySourcePoint(const PointRecord& point) {
    PointRecord shown = point;
    shown.display.angularUnit = options.source.angularUnit;
    shown.display.plainDMS = options.plainDMS;
    lineditSourceI->setText(QString::fromStdString(shown.id));
    const std::vector<std::pair<QLineEdit*, char>> fields = {
        {lineditSourceX, 'X'}, {lineditSourceY, 'Y'}, {lineditSourceZ, 'Z'},
        {lineditSourceL, 'L'}, {lineditSourceP, 'P'}, {lineditSourceH, 'H'},
        {lineditSourceE, 'E'}, {lineditSourceN, 'N'}, {lineditSourceV, 'V'}};
    for (const auto& field : fields)
        field.first->setText(QString::fromStdString(PointFieldText(&shown, field.second)));
}

void MainWindow::parsePastedPoint(const QString& text) {
    std::istringstream stream(text.toStdString());
    stream.imbue(std::locale::classic());
    bool reading = true;
    for (char letter : options.source.formatId) {
        double PointRecord::*member = nullptr;
        QLineEdit* edit = nullptr;
        switch (letter) {
            case 'E':
                member = &PointRecord::E, edit = lineditSourceE;
                break;
            case 'H':
                member = &PointRecord::H, edit = lineditSourceH;
                break;
            case 'L':
                member = &PointRecord::L, edit = lineditSourceL;
                break;
            case 'N':
                member = &PointRecord::N, edit = lineditSourceN;
                break;
            case 'P':
                member = &PointRecord::P, edit = lineditSourceP;
                break;
            case 'V':
                member = &PointRecord::V, edit = lineditSourceV;
                break;
            case 'X':
                member = &PointRecord::X, edit = lineditSourceX;
                break;
            case 'Y':
                member = &PointRecord::Y, edit = lineditSourceY;
                break;
            case 'Z':
                member = &PointRecord::Z, edit = lineditSourceZ;
                break;
            default:
                continue;
        }
        if (reading) {
            double value = 0.0;
            if (!(stream >> value)) {
                value = 0.0;
                reading = false;
            }
            options.point.*member = value;
        }
        PointRecord shown = options.point;
        shown.display.angularUnit = options.source.angularUnit;
        shown.display.plainDMS = options.plainDMS;
        // The member holds the pasted number; the edit shows it in its display form.
        const QSignalBlocker block(edit);
        edit->setText(QString::fromStdString(PointFieldText(&shown, letter)));
    }
}

void MainWindow::displayIOHeader(const QString& name) {
    std::string text = GuiLabel[LABEL_COORDINATE_TYPE];
    if (name == "Input") {
        if (options.source.geodeticCRStype == GEOGRAPHIC) text += ", " + GuiLabel[LABEL_UNIT];
        if (lists.source.dimension == 4) text += ", " + GuiLabel[LABEL_COORDINATE_EPOCH];
        labelSourceHeader->setText(QString::fromStdString(text));
    } else {
        if (options.target.geodeticCRStype == GEOGRAPHIC) text += ", " + GuiLabel[LABEL_UNIT];
        if (options.target.geodeticCRStype == PROJECTED && options.printCS)
            text += ", " + GuiLabel[LABEL_CONVERGENCE_UNIT];
        if (lists.target.dimension == 4) text += ", " + GuiLabel[LABEL_COORDINATE_EPOCH];
        labelTargetHeader->setText(QString::fromStdString(text));
    }
}

// ---- source point edits --------------------------------------------------------------------

void MainWindow::numericSourceEdit(double PointRecord::*member, const QString& text) {
    try {
        bool ok = false;
        double value = text.toDouble(&ok);
        if (!ok) value = 0.0;
        options.point.*member = value;
        if (value == 0.0 && !text.isEmpty() && TextToDouble(text.toStdString()) != 0.0)
            parsePastedPoint(text);
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
}

void MainWindow::angleSourceEdit(bool longitude, const QString& text) {
    const std::string& unit = options.source.angularUnit;
    if ((unit == "DMS" || unit == "DM") && !text.isEmpty()) {
        try {
            const std::string kind = std::string(longitude ? "longitude " : "latitude ") + unit;
            (longitude ? options.point.L : options.point.P) =
                ParseAngleText(text.toStdString(), kind, false);
            displayCommandLine();
        } catch (const std::string& error) {
            showFailure(error);
        }
        return;
    }
    numericSourceEdit(longitude ? &PointRecord::L : &PointRecord::P, text);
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
    try {
        options.point.id = text.toStdString();
        if (!points.empty()) {
            for (const PointRecord& point : points) {
                if (point.id == options.point.id) {
                    const PointRecord found = point;  // `points` may change meanwhile
                    displaySourcePoint(found);
                    break;
                }
            }
        }
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
}

void MainWindow::lineditSourceEpoch_textChanged(const QString& text) {
    try {
        options.source.epoch = text.toDouble();
        if (geodeticSet.GetKeyGeodeticFrameId().empty()) lineditTargetEpoch->setText(text);
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
}

void MainWindow::lineditTargetEpoch_textChanged(const QString& text) {
    try {
        options.target.epoch = text.toDouble();
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
}

void MainWindow::lineditSourceDataFile_textChanged(const QString& text) {
    try {
        options.source.pathname = text.toStdString();
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
}

void MainWindow::lineditTargetDataFile_textChanged(const QString& text) {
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
    std::string dir = DirectoryOfPath(side.options.pathname);
    if (dir.empty()) dir = DirectoryOfPath(other.pathname);
    const QString title = QString::fromStdString(SelectFileTitle);
    const QString chosen =
        save ? QFileDialog::getSaveFileName(nullptr, title, QString::fromStdString(dir), QString())
             : QFileDialog::getOpenFileName(nullptr, title, QString::fromStdString(dir), QString());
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

// The two tab slots stay apart: on the source side the change from the File tab to the Point
// tab reads the data file and shows its first point, and the sides catch errors at different
// places (the source side still turns the target tab after a failure).
void MainWindow::tabwidgetSourceDataFile_currentChanged(int i) {
    if (i < 0) return;
    if (keepModeTabWhileRunning(tabwidgetSourceDataFile)) return;
    formatSlotsEnabled = false;
    if (options.dataMode != i + 1) {
        try {
            if (options.dataMode == 1 && i + 1 == 2) {
                options.loadAsVector = 1;
                options.gridLoading = LoadingType[LOAD_BINARY];
                std::ifstream input(options.source.pathname);
                StreamPair streams{&input, nullptr};
                try {
                    processFile(options, &points, &geodeticSet, &streams);
                } catch (...) {
                    options.loadAsVector = 0;
                    throw;
                }
                options.loadAsVector = 0;
                findCompatibleFormat(options.source.formatId, lists.source.pointFormatIndex,
                                     lists.source.pointFormatIds);
                if (!points.empty()) {
                    const PointRecord first = points.front();
                    displaySourcePoint(first);
                }
            } else {
                findCompatibleFormat(options.source.formatId, lists.source.dataFileFormatIndex,
                                     lists.source.dataFileFormatIds);
            }
            options.dataMode = i + 1;
            populateSourceFormat();
            populateTargetFormat();
        } catch (const std::string& error) {
            showFailure(error);
        }
    }
    tabwidgetTargetDataFile->setCurrentIndex(i);
    try {
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
    formatSlotsEnabled = true;
}

void MainWindow::tabwidgetTargetDataFile_currentChanged(int i) {
    if (i < 0) return;
    if (keepModeTabWhileRunning(tabwidgetTargetDataFile)) return;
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
        showFailure(error);
    }
    formatSlotsEnabled = true;
}

void MainWindow::comboboxSeparator_currentTextChanged(const QString& text) {
    try {
        options.separator = text.toStdString();
        displayCommandLine();
    } catch (const std::string& error) {
        showFailure(error);
    }
}
