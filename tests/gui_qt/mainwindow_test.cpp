// The desktop window on the offscreen platform: zones and the current directory, the title and
// menus, the options written back, point and file calculations on the sample catalogue (checked
// against PROJ's cs2cs for the same points), the progress colour ramp, the error displays, the
// exit after a bad options file (in a child process) and the guard against a second run.
#include "gui/mainwindow.h"

#include <utime.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "gui/commandline.h"
#include "gui/messageherald.h"
#include "gui/optionsfile.h"
#include "model/names.h"
#include "model/pointformat.h"

namespace {

const QString SourceDir = QStringLiteral(ORVEX_SOURCE_DIR);
const QString SampleCatalogue = SourceDir + "/data/orvex_sample.xml";

std::string ReadWhole(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWhole(const QString& path, const std::string& text) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out << text;
}

void SetModificationTime(const QString& path, const QDateTime& time) {
    utimbuf times{};
    times.actime = static_cast<time_t>(time.toSecsSinceEpoch());
    times.modtime = times.actime;
    QVERIFY(utime(path.toLocal8Bit().constData(), &times) == 0);
}

// The options file of a shipped sample zone, with its catalogue named by an absolute path so that
// it loads from any directory, and `replace` applied (key -> value).
std::string ZoneOptions(const QString& zone,
                        const std::vector<std::pair<std::string, std::string>>& replace = {}) {
    std::string text = ReadWhole(SourceDir + "/data/zones/" + zone + "/orvex_options.xml");
    std::vector<std::pair<std::string, std::string>> all = {
        {"metadataFile", SampleCatalogue.toStdString()}};
    all.insert(all.end(), replace.begin(), replace.end());
    for (const auto& [key, value] : all) {
        const std::string open = "<" + key + ">";
        const std::string close = "</" + key + ">";
        const std::size_t a = text.find(open);
        const std::size_t b = text.find(close);
        if (a == std::string::npos || b == std::string::npos) continue;
        text.replace(a + open.size(), b - a - open.size(), value);
    }
    return text;
}

// Closes every modal message box that appears while it lives, and keeps their texts.
class MessageBoxCloser {
  public:
    MessageBoxCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [this]() {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text());
                if (answerYes && box->button(QMessageBox::Yes) != nullptr)
                    box->button(QMessageBox::Yes)->click();
                else
                    box->done(0);
            }
        });
        timer_.start(10);
    }
    QStringList texts;
    bool answerYes = false;  // a question is answered Yes (else it is closed: No)

  private:
    QTimer timer_;
};

double FieldValue(QLineEdit* edit) { return edit->text().toDouble(); }

// The pixels of the widget drawn in the wheat ground of the Calculate button, rgb(245,222,179)
// as the style shades it: a warm light colour, red well above blue.
int WheatPixels(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() >= 235 && c.green() >= 200 && c.red() - c.blue() >= 15) ++count;
        }
    return count;
}

// While a run goes on: Calculate, the tabs, the settings, the swap and the other zone are
// disabled.
bool RunGuardHolds(const MainWindow& window) {
    return !window.buttonProcess->isEnabled() && !window.tabwidgetSourceDataFile->isEnabled() &&
           !window.comboboxSourceFormat->isEnabled() &&
           !window.groupboxSourceGeodeticCRS->isEnabled() && !window.actionSwap->isEnabled() &&
           !window.menuZone->actions().at(1)->isEnabled();
}

// Shows the window and makes it the active one, so that keys and shortcuts reach its focus
// widget as they reach a person's.
bool ShowActive(QWidget* window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return false;
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Types `text` over the edit's text, key by key (the first key replaces the selected text).
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// Puts `text` on the clipboard and pastes it over the edit's text with the paste shortcut.
void PasteInto(QLineEdit* edit, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Chooses the entry `index` of the combo from the keyboard, as a person steps through it.
void ChooseInCombo(QComboBox* combo, int index) {
    combo->setFocus();
    for (int k = 0; k < 50 && combo->currentIndex() < index; ++k)
        QTest::keyClick(combo, Qt::Key_Down);
    for (int k = 0; k < 50 && combo->currentIndex() > index; ++k)
        QTest::keyClick(combo, Qt::Key_Up);
}

// Clicks the tab `index` of the tab widget's bar.
void ClickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

int IndexOf(const std::vector<std::string>& ids, const std::string& id) {
    for (std::size_t k = 0; k < ids.size(); ++k)
        if (ids[k] == id) return static_cast<int>(k);
    return -1;
}

// A zone on the 4D catalogue of tests/data/gui: ETRF (4D) at 2015 to ITRF (4D, the key frame)
// at 2020, both geographic, with the authoritative vertical frames offered.
std::string FourDOptions(const std::vector<std::pair<std::string, std::string>>& more = {}) {
    std::vector<std::pair<std::string, std::string>> replace = {
        {"metadataFile", (SourceDir + "/tests/data/gui/epochs4d.xml").toStdString()},
        {"appTitle", "Orvex - ETRF to ITRF"},
        {"sourceGeodeticFrameId", "ETRF"},
        {"sourceGeodeticCRSid", "ETRFG"},
        {"targetGeodeticFrameId", "ITRF"},
        {"targetGeodeticCRSid", "ITRFG"},
        {"targetGeodeticCRStype", "2"},
        {"sourceDataFormat", "ILPH"},
        {"targetDataFormat", "ILPH"},
        {"sourceEpoch", "2015."},
        {"targetEpoch", "2020."},
        {"noUseVerticalFrameAuthoritative", "0"}};
    replace.insert(replace.end(), more.begin(), more.end());
    return ZoneOptions("lambert93", replace);
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    QString startDir;
    std::unique_ptr<QTemporaryDir> scratch;

    // A start directory holding the zone folders `zones` (name -> options text).
    QString MakeStartDir(const std::vector<std::pair<QString, std::string>>& zones) {
        const QString base = scratch->path() + "/start";
        QDir().mkpath(base);
        for (const auto& [name, text] : zones) {
            QDir().mkpath(base + "/" + name);
            WriteWhole(base + "/" + name + "/orvex_options.xml", text);
        }
        QDir::setCurrent(base);
        return base;
    }

    // Two zones: "zone" in file mode on many.txt, 2500 points of which the run reports its
    // progress twice, the newer; and "zone2".
    QString MakeTwoZonesWithManyPoints() {
        const QString base = MakeStartDir(
            {{"zone", ZoneOptions("lambert93", {{"dataMode", "1"},
                                                {"sourceDataPathname", "many.txt"},
                                                {"targetDataPathname", "many_out.txt"}})},
             {"zone2", ZoneOptions("utm31")}});
        SetModificationTime(base + "/zone2/orvex_options.xml",
                            QDateTime(QDate(2001, 1, 1), QTime()));
        std::string many;
        for (int k = 0; k < 2500; ++k)
            many += "P" + std::to_string(k) + " 2.35 48.85 " + std::to_string(k % 100) + "\n";
        WriteWhole(base + "/zone/many.txt", many);
        return base;
    }

  private slots:
    void init() {
        startDir = QDir::currentPath();
        scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch->isValid());
    }
    void cleanup() {
        QDir::setCurrent(startDir);
        scratch.reset();
    }

    void classicLocaleAfterConfiguration() {
        ConfigureApplication(qApp);
        QCOMPARE(QString::fromStdString(std::locale().name()), QString("C"));
        QCOMPARE(QString(std::localeconv()->decimal_point), QString("."));
        QCOMPARE(qApp->style()->objectName().toLower(), QString("fusion"));
    }

    // The ramp of the status label over a run's progress counts, in the order a run sends them.
    void progressColourRamp() {
        QString base = MakeStartDir({{"zone", ZoneOptions("lambert93")}});
        MainWindow window("");
        struct Step {
            const char* message;
            int value;
            bool toggleAfter;
        };
        const std::vector<Step> steps = {
            {"1000", 127, false},
            {"2000", 130, false},
            {"99000", 253, false},
            {"100000", 255, true},
            {"101000", 253, true},
            {"no digits", 255, true},
            {"200000", 127, false},
            {"no digits", 127, false},
            {"523", 156, false},
            {"line 7 of 99999999999", 127, false},  // too long for an int: 0
            {"3 of 523", 156, false},               // the last number counts
        };
        window.progressToggle = false;
        for (const Step& step : steps) {
            window.displayMessageFromOrvexlib(step.message);
            const QString v = QString::number(step.value);
            QCOMPARE(window.labelStatus->text(), QString(step.message));
            QCOMPARE(window.labelStatus->styleSheet(), "QLabel { background-color : rgb(0," + v +
                                                           "," + v +
                                                           "); color : black; font: bold 12px;}");
            QCOMPARE(window.progressToggle, step.toggleAfter);
        }
        // The herald keeps the text and reaches the window through its signal.
        window.herald.DisplayMessage("4000");
        QCOMPARE(QString::fromStdString(window.herald.message), QString("4000"));
        QCOMPARE(window.labelStatus->text(), QString("4000"));
        QVERIFY(window.geodeticSet.messageBearer == &window.herald);
        Q_UNUSED(base);
    }

    void findOptionsFileByNameIgnoringCase() {
        const QString dir = scratch->path() + "/several";
        QDir().mkpath(dir);
        for (const char* name : {"orvex_options_b.xml", "Orvex_options_a.xml",
                                 "orvex_options_A2.xml", "other.xml", ".orvex_options.tmp"})
            WriteWhole(dir + "/" + name, "x");
        SetModificationTime(dir + "/Orvex_options_a.xml",
                            QDateTime(QDate(2011, 5, 6), QTime(7, 8)));
        // Ignoring case, "..._a.xml" comes before "..._A2.xml" and "..._b.xml".
        QCOMPARE(findOptionsFile(dir), QString("Orvex_options_a.xml"));
        QCOMPARE(QDir::currentPath(), QDir(dir).canonicalPath());
        QCOMPARE(optionsFileDate(dir), QDateTime(QDate(2011, 5, 6), QTime(7, 8)));
        const QString empty = scratch->path() + "/empty";
        QDir().mkpath(empty);
        QCOMPARE(findOptionsFile(empty), QString());
        QCOMPARE(optionsFileDate(empty), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    }

    // The zone of the newest options file is opened; a tie goes to the first in name order.
    void zoneChoiceByDateAndName_data() {
        QTest::addColumn<QStringList>("zones");
        QTest::addColumn<QList<int>>("years");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("newest wins")
            << QStringList{"alpha", "Beta", "gamma"} << QList<int>{2010, 2020, 2015} << "Beta";
        QTest::newRow("tie: first in name order ignoring case")
            << QStringList{"zeta", "Beta", "alpha"} << QList<int>{2020, 2020, 2020} << "alpha";
        QTest::newRow("only zone, dated before 2000")
            << QStringList{"old"} << QList<int>{1990} << "old";
        QTest::newRow("first zone, before 2000, against older")
            << QStringList{"a", "b"} << QList<int>{1995, 1990} << "a";
    }
    void zoneChoiceByDateAndName() {
        QFETCH(QStringList, zones);
        QFETCH(QList<int>, years);
        QFETCH(QString, chosen);
        std::vector<std::pair<QString, std::string>> folders;
        for (const QString& zone : zones)
            folders.push_back(
                {zone, ZoneOptions("lambert93", {{"appTitle", "Zone " + zone.toStdString()}})});
        const QString base = MakeStartDir(folders);
        QDir().mkpath(base + "/no_zone");  // a folder without options file is no zone
        for (int k = 0; k < zones.size(); ++k)
            SetModificationTime(base + "/" + zones[k] + "/orvex_options.xml",
                                QDateTime(QDate(years[k], 3, 1), QTime(12, 0)));
        MainWindow window("");
        QCOMPARE(window.windowTitle(), "Zone " + chosen);
        QCOMPARE(QDir::currentPath(), QDir(base + "/" + chosen).canonicalPath());
        QCOMPARE(window.baseDir, QDir(base).canonicalPath() + "/");
        QVERIFY(window.menuZone != nullptr);
        QStringList names;
        for (QAction* action : window.menuZone->actions()) names << action->objectName();
        QStringList sorted = zones;
        sorted.sort(Qt::CaseInsensitive);
        QCOMPARE(names, sorted);
    }

    void titleAndMenus() {
        MakeStartDir({{"lambert93", ZoneOptions("lambert93", {{"menuTitle_tool", "Outils"}})}});
        MainWindow window("");
        QCOMPARE(window.windowTitle(), QString("Orvex - RGF93 v1 to Lambert-93"));
        QStringList titles;
        for (QAction* action : window.menuBar()->actions()) titles << action->text();
        QCOMPARE(titles, (QStringList{"Zone", "Display", "Outils", "Help"}));
        struct Entry {
            QAction* action;
            int label;
            const char* shortcut;
            bool checkable;
        };
        const std::vector<Entry> entries = {
            {window.actionLayout, LABEL_LAYOUT, "", false},
            {window.actionBounding, LABEL_SHOW_BOUNDING_BOXES, "", true},
            {window.actionCS, LABEL_PRINT_MORE_RESULTS, "", true},
            {window.actionDMS, LABEL_PLAIN_DMS, "", true},
            {window.actionScrollArea, LABEL_SCROLL_AREA, "", true},
            {window.actionCopyCL, LABEL_COPY_COMMAND_LINE, "Ctrl+C", false},
            {window.actionClear, LABEL_CLEAR_COORDINATES, "Ctrl+E", false},
            {window.actionSwap, LABEL_SWAP, "Ctrl+I", false},
            {window.actionCopyTargetPoint, LABEL_COPY_TARGET_POINT, "Ctrl+T", false},
            {window.actionAuthoritative, LABEL_USE_AUTHORITATIVE_VERTICAL_FRAMES, "Ctrl+V", true},
            {window.actionDoc, LABEL_DOCUMENTATION, "Ctrl+D", false},
            {window.actionUser, LABEL_USER_MANUAL, "Ctrl+U", false},
            {window.actionAbout, LABEL_ABOUT, "Ctrl+A", false}};
        for (const Entry& entry : entries) {
            QCOMPARE(entry.action->text(), QString::fromStdString(GuiLabel[entry.label]));
            QCOMPARE(entry.action->shortcut().toString(), QString(entry.shortcut));
            QCOMPARE(entry.action->isCheckable(), entry.checkable);
        }
        QCOMPARE(window.menuSeparator->title(),
                 QString::fromStdString(GuiLabel[LABEL_FILE_FIELD_SEPARATOR]));
        QStringList separators;
        for (int k = 0; k < window.comboboxSeparator->count(); ++k)
            separators << window.comboboxSeparator->itemText(k);
        QCOMPARE(separators, (QStringList{"_", "Space", "Comma", "Semicolon", "Tabulation"}));
        // Check marks follow the options; the sample catalogue has one vertical frame, so the
        // authoritative frames are not offered.
        QVERIFY(window.actionBounding->isChecked());
        QVERIFY(!window.actionCS->isChecked());
        QVERIFY(!window.actionAuthoritative->isVisible());
        QVERIFY(window.options.noUseVerticalFrameAuthoritative);
        QVERIFY(window.checkboxSourceVerticalAuthoritative->isHidden());
        QVERIFY(!window.groupboxSourceVerticalCRS->isHidden());
        // The key geodetic frame (WGS 84) enables the target epoch.
        QVERIFY(window.lineditTargetEpoch->isEnabled());
        QCOMPARE(window.tabwidgetSourceDataFile->currentIndex(), 1);
        QCOMPARE(window.tabwidgetSourceDataFile->tabText(1), QString("Point"));
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleRunning));
        QVERIFY(window.labelStatus->text().startsWith("--metadataFile="));
    }

    // An argument ending in "xml" is the options file (no Zone menu); another one is ignored.
    void argumentExtension() {
        const QString base =
            MakeStartDir({{"zone", ZoneOptions("lambert93", {{"appTitle", "From the zone"}})}});
        WriteWhole(base + "/direct.xml", ZoneOptions("utm31", {{"appTitle", "Direct"}}));
        WriteWhole(base + "/direct.XML", ZoneOptions("utm31", {{"appTitle", "Upper"}}));
        {
            MainWindow window("direct.xml");
            QCOMPARE(window.windowTitle(), QString("Direct"));
            QVERIFY(window.menuZone == nullptr);
            QCOMPARE(window.menuBar()->actions().first()->text(), QString("Display"));
            QCOMPARE(QDir::currentPath(), QDir(base).canonicalPath());
        }
        {
            MainWindow window("direct.XML");
            QCOMPARE(window.windowTitle(), QString("From the zone"));
            QVERIFY(window.menuZone != nullptr);
        }
    }

    // The options are written back on exit, and before another zone is opened; relative paths
    // then resolve in the new zone.
    void optionsWrittenBackOnExitAndZoneChange() {
        const QString base = MakeStartDir(
            {{"a_zone", ZoneOptions("lambert93")},
             {"b_zone", ZoneOptions("utm31", {{"metadataFile", "../catalogue.xml"}})}});
        QFile::copy(SampleCatalogue, base + "/catalogue.xml");
        SetModificationTime(base + "/a_zone/orvex_options.xml",
                            QDateTime(QDate(2024, 1, 1), QTime()));
        SetModificationTime(base + "/b_zone/orvex_options.xml",
                            QDateTime(QDate(2023, 1, 1), QTime()));
        {
            MainWindow window("");
            QCOMPARE(QDir::currentPath(), QDir(base + "/a_zone").canonicalPath());
            window.menuDisplay_DMS_triggered();  // plainDMS 0 -> 1
            window.lineditSourceI->setText("CHANGED");
            QAction* zoneB = window.menuZone->actions().at(1);
            QCOMPARE(zoneB->objectName(), QString("b_zone"));
            zoneB->trigger();
            QCOMPARE(QDir::currentPath(), QDir(base + "/b_zone").canonicalPath());
            QCOMPARE(window.windowTitle(), QString("Orvex - WGS 84 to UTM zone 31N"));
            QCOMPARE(window.options.metadataFile, std::string("../catalogue.xml"));
            QVERIFY(!window.geodeticSet.geodeticFrames.empty());
            OptionsRecord first;
            ReadOptionsFile(&first, (base + "/a_zone/orvex_options.xml").toStdString());
            QVERIFY(first.plainDMS);
            QCOMPARE(first.point.id, std::string("CHANGED"));
            window.lineditSourceI->setText("ON EXIT");
        }
        OptionsRecord second;
        ReadOptionsFile(&second, (base + "/b_zone/orvex_options.xml").toStdString());
        QCOMPARE(second.point.id, std::string("ON EXIT"));
        QCOMPARE(second.appTitle, std::string("Orvex - WGS 84 to UTM zone 31N"));
    }

    // A write that fails on exit is shown in a message box, and the window still closes.
    void failedWriteOnExitIsShown() {
        MakeStartDir({{"zone", ZoneOptions("lambert93")}});
        MessageBoxCloser closer;
        {
            MainWindow window("");
            window.options.optionsFilename =
                (scratch->path() + "/missing/dir/options.xml").toStdString();
        }
        QCOMPARE(closer.texts.size(), 1);
        QVERIFY(closer.texts.first().startsWith(QString::fromStdString(OptionsFileCannotWrite)));
    }

    // The same on a zone change, which then goes on to the new zone.
    void failedWriteOnZoneChangeIsShown() {
        MakeStartDir({{"a", ZoneOptions("lambert93")}, {"b", ZoneOptions("utm31")}});
        MessageBoxCloser closer;
        MainWindow window("");
        window.options.optionsFilename =
            (scratch->path() + "/missing/dir/options.xml").toStdString();
        QAction* other = window.menuZone->actions().at(
            window.windowTitle() == "Orvex - RGF93 v1 to Lambert-93" ? 1 : 0);
        const QString name = other->objectName();
        other->trigger();
        QCOMPARE(closer.texts.size(), 1);
        QVERIFY(closer.texts.first().startsWith(QString::fromStdString(OptionsFileCannotWrite)));
        QCOMPARE(QDir::currentPath(), QDir(scratch->path() + "/start/" + name).canonicalPath());
    }

    // A point of Paris in RGF93 v1 to Lambert-93; cs2cs EPSG:4171 EPSG:2154 gives
    // 652301.5648 6861302.7259 for 48.85 N 2.35 E.
    void pointCalculation() {
        MakeStartDir({{"zone", ZoneOptions("lambert93")}});
        MainWindow window("");
        QCOMPARE(window.options.dataMode, 2);
        QCOMPARE(window.lineditSourceL->text().toDouble(), 2.35);
        window.lineditTargetE->setText("stale");
        window.buttonProcess->click();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        QVERIFY(std::fabs(FieldValue(window.lineditTargetE) - 652301.5648) < 0.001);
        QVERIFY(std::fabs(FieldValue(window.lineditTargetN) - 6861302.7259) < 0.001);
        QCOMPARE(window.lineditTargetE->text(), QString("652301.565"));
        QCOMPARE(window.lineditTargetN->text(), QString("6861302.726"));
        QCOMPARE(window.lineditTargetH->text(), QString("100.000"));
        QCOMPARE(window.lineditTargetI->text(), QString("PARIS"));
        // A conversion alone carries no precision information and no vertical information: the
        // text ends in the blank after the vertical precision.
        const QString none = QString::fromStdString(PrecisionCodeText(0));
        QCOMPARE(window.labelStatus->text(), "geod.prec. " + none + "   vert.prec. " + none + " ");
        // The scale error as a factor.
        window.options.noPrintSppm = true;
        window.buttonProcess_clicked();
        const double factor = window.lineditTargetS->text().toDouble();
        QVERIFY(factor > 0.999 && factor < 1.001);
        QCOMPARE(window.lineditTargetS->text().section('.', 1).size(), 7);
    }

    // The shipped zones name the sample catalogue relative to their folders; Lyon in the UTM
    // zone: cs2cs EPSG:4326 EPSG:32631 gives 642744.9849 5069465.4559 for 45.764 N 4.8357 E.
    void shippedZonesLoadFromTheirFolders() {
        const QString data = scratch->path() + "/data";
        QDir().mkpath(data + "/zones");
        QVERIFY(QFile::copy(SampleCatalogue, data + "/orvex_sample.xml"));
        for (const char* zone : {"lambert93", "utm31"}) {
            QDir().mkpath(data + "/zones/" + zone);
            const QDir from(SourceDir + "/data/zones/" + zone);
            for (const QString& name : from.entryList(QDir::Files))
                QVERIFY(QFile::copy(from.filePath(name), data + "/zones/" + zone + "/" + name));
        }
        SetModificationTime(data + "/zones/lambert93/orvex_options.xml",
                            QDateTime(QDate(2020, 1, 1), QTime()));
        SetModificationTime(data + "/zones/utm31/orvex_options.xml",
                            QDateTime(QDate(2021, 1, 1), QTime()));
        QDir::setCurrent(data + "/zones");
        MainWindow window("");
        QCOMPARE(window.windowTitle(), QString("Orvex - WGS 84 to UTM zone 31N"));
        QCOMPARE(window.menuZone->actions().size(), 2);
        window.buttonProcess_clicked();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        QVERIFY(std::fabs(FieldValue(window.lineditTargetE) - 642744.9849) < 0.001);
        QVERIFY(std::fabs(FieldValue(window.lineditTargetN) - 5069465.4559) < 0.001);
        window.menuZone->actions().at(0)->trigger();
        QCOMPARE(window.windowTitle(), QString("Orvex - RGF93 v1 to Lambert-93"));
        window.buttonProcess_clicked();
        QVERIFY(std::fabs(FieldValue(window.lineditTargetE) - 652301.5648) < 0.001);
    }

    void findCompatibleFormat_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("expected");
        QTest::newRow("id and height") << "IENH" << 5;
        QTest::newRow("vertical") << "NEV" << 1;
        QTest::newRow("id only") << "IEN" << 2;
        QTest::newRow("neither") << "NE" << 0;
        QTest::newRow("id and vertical: none, index kept") << "IXYZV" << -7;
    }
    void findCompatibleFormat() {
        QFETCH(QString, format);
        QFETCH(int, expected);
        MakeStartDir({{"zone", ZoneOptions("lambert93")}});
        MainWindow window("");
        const std::vector<std::string> ids = {"EN", "ENV", "IEN", "IENV", "ENH", "IENH"};
        std::vector<std::string> list = ids;
        if (format == "IXYZV") list = {"EN", "ENH"};
        int index = -7;
        window.findCompatibleFormat(format.toStdString(), index, list);
        QCOMPARE(index, expected);
    }

    // Print more results on a projected target adds the convergence and scale columns (CS) and
    // lays the target Point tab out one coordinate per row with the results beside them.
    void printMoreResultsOnProjectedTarget() {
        MakeStartDir({{"zone", ZoneOptions("lambert93")}});
        MainWindow window("");
        QCOMPARE(window.options.target.formatId, std::string("IENH"));
        QVERIFY(window.comboboxTargetAngularUnit->isHidden());
        window.actionCS->trigger();
        QCOMPARE(window.options.target.formatId, std::string("IENHCS"));
        QVERIFY(window.options.printCS);
        QVERIFY(!window.comboboxTargetAngularUnit->isHidden());
        QWidget* page = window.tabwidgetTargetDataFile->widget(1);
        for (QLineEdit* edit :
             {window.lineditTargetI, window.lineditTargetE, window.lineditTargetN,
              window.lineditTargetH, window.lineditTargetC, window.lineditTargetS})
            QVERIFY(edit->parentWidget() == page && !edit->isHidden());
        QVERIFY(window.lineditTargetX->isHidden());
        QVERIFY(window.lineditTargetE->y() > window.lineditTargetI->y());  // one per row
        window.buttonProcess_clicked();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        QVERIFY(!window.lineditTargetC->text().isEmpty());
        window.actionCS->trigger();
        QCOMPARE(window.options.target.formatId, std::string("IENH"));
        QVERIFY(window.lineditTargetC->isHidden());
    }

    // Going from File to Point on the source tab loads the data file, whose points are then
    // picked by id; the target tab follows.
    void sourceTabLoadsThePoints() {
        const QString base =
            MakeStartDir({{"zone", ZoneOptions("lambert93", {{"dataMode", "1"}, {"id", "X"}})}});
        QFile::copy(SourceDir + "/data/zones/lambert93/points_rgf93.txt",
                    base + "/zone/points_rgf93.txt");
        MainWindow window("");
        window.tabwidgetSourceDataFile->setCurrentIndex(1);
        QCOMPARE(window.options.dataMode, 2);
        QCOMPARE(window.tabwidgetTargetDataFile->currentIndex(), 1);
        QCOMPARE(static_cast<int>(window.points.size()), 3);
        QCOMPARE(window.lineditSourceI->text(), QString("PARIS"));
        window.lineditSourceI->setText("BREST");
        QCOMPARE(window.options.point.L, -4.4861);
        window.lineditSourceI->setText("brest");  // ids match exactly
        QCOMPARE(window.options.point.L, -4.4861);
        QCOMPARE(window.options.point.id, std::string("brest"));
    }

    // The layout choices act when the window is built; the Display menu only changes them, with
    // a notice.
    void horizontalLayoutInAScrollArea() {
        MakeStartDir({{"zone", ZoneOptions("utm31", {{"scrollArea", "1"}})}});
        MessageBoxCloser closer;
        MainWindow window("");
        auto* scroll = qobject_cast<QScrollArea*>(window.centralWidget());
        QVERIFY(scroll != nullptr);
        QCOMPARE(scroll->minimumSize(), QSize(850, 450));
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.groupboxOutput->mapTo(&window, QPoint(0, 0)).x() >
                window.groupboxInput->mapTo(&window, QPoint(0, 0)).x());
        for (const char* expected : {"Vertical", "Horizontal"}) {
            window.actionLayout->trigger();
            QCOMPARE(window.options.appStyle, std::string(expected));
        }
        window.options.appStyle = "";
        window.actionLayout->trigger();
        QCOMPARE(window.options.appStyle, std::string("Horizontal"));
        QCOMPARE(closer.texts.size(), 3);
        QCOMPARE(closer.texts.first(), QString::fromStdString(RestartNotice));
    }

    // A line of coordinates pasted into one edit fills the point in the order of the format.
    void pastedLineAndClear() {
        MakeStartDir({{"zone", ZoneOptions("lambert93")}});
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        PasteInto(window.lineditSourceL, "7.7521 48.5734 140");
        QCOMPARE(window.options.point.L, 7.7521);
        QCOMPARE(window.options.point.P, 48.5734);
        QCOMPARE(window.options.point.H, 140.0);
        QCOMPARE(window.lineditSourceH->text(), QString("140.000"));
        window.options.target.pathname = "results/out.txt";
        window.menuTool_Clear_triggered();
        QCOMPARE(window.options.point.L, 0.0);
        QCOMPARE(window.options.source.pathname, std::string());
        QCOMPARE(window.options.target.pathname, std::string("results/"));
    }

    // A point through a frame transformation (NTF to RGF93 v1 via WGS 84): the window shows what
    // orvexCmd prints for the same command line, precision text included.
    void pointThroughFrameTransformationAsOrvexCmd() {
        const QString base =
            MakeStartDir({{"zone", ZoneOptions("lambert93", {
                                                                {"sourceGeodeticFrameId", "NTF"},
                                                                {"sourceGeodeticCRSid", "NTFG"},
                                                            })}});
        MainWindow window("");
        QCOMPARE(window.options.source.geodeticCRSid, std::string("NTFG"));
        window.buttonProcess_clicked();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        QProcess console;
        console.setWorkingDirectory(base + "/zone");
        console.start(ORVEX_CMD_PATH, QString::fromStdString(BuildCommandLine(&window.options))
                                          .split(' ', Qt::SkipEmptyParts));
        QVERIFY(console.waitForFinished(60000));
        const QString printed = QString::fromUtf8(console.readAllStandardOutput()).trimmed();
        const QStringList fields = printed.split(' ', Qt::SkipEmptyParts);
        QVERIFY2(fields.size() >= 5, qPrintable(printed));
        QCOMPARE(fields[0], QString("PARIS"));
        QCOMPARE(window.lineditTargetE->text(), fields[1]);
        QCOMPARE(window.lineditTargetN->text(), fields[2]);
        QCOMPARE(window.lineditTargetH->text(), fields[3]);
        const QString precision = fields.mid(4).join(' ');
        QVERIFY(precision != QString::fromStdString(PrecisionCodeText(0)));
        QCOMPARE(window.labelStatus->text(), "geod.prec. " + precision + "   vert.prec. " +
                                                 QString::fromStdString(PrecisionCodeText(0)) +
                                                 " ");
    }

    // A height through the synthetic grid of the sample catalogue: the ascii grid is first
    // converted to its binary copy, whose progress reaches the status label through the herald;
    // the message held before ("...") comes back at its end. The grid gives N = 43.50645 m at
    // 2.35 E 48.85 N (data/grids/README.md), so H = 100 - N.
    void heightThroughGridReportsItsProgress() {
        const QString catalogue = scratch->path() + "/catalogue";
        QDir().mkpath(catalogue + "/grids");
        QVERIFY(QFile::copy(SampleCatalogue, catalogue + "/orvex_sample.xml"));
        QVERIFY(QFile::copy(SourceDir + "/data/grids/synthetic_height.tac",
                            catalogue + "/grids/synthetic_height.tac"));
        MakeStartDir(
            {{"zone", ZoneOptions("lambert93", {{"metadataFile",
                                                 (catalogue + "/orvex_sample.xml").toStdString()},
                                                {"targetVerticalFrameId", "SYNTHV"},
                                                {"targetVerticalCRSid", "SYNTHH"},
                                                {"useTargetVerticalCRS", "1"},
                                                {"targetDataFormat", "IENV"}})}});
        MainWindow window("");
        QStringList messages;
        QObject::connect(&window.herald, &MessageHerald::messageSignal,
                         [&](const QString& m) { messages << m; });
        window.buttonProcess_clicked();
        QVERIFY2(window.labelStatus->styleSheet() == StatusStyleSuccess,
                 qPrintable(window.labelStatus->text()));
        QCOMPARE(window.options.target.formatId, std::string("IENV"));
        QVERIFY(std::fabs(FieldValue(window.lineditTargetV) - (100 - 43.50645)) < 0.001);
        QVERIFY(messages.size() >= 2);
        QCOMPARE(messages.last(), QString::fromStdString(RunningText));
        QVERIFY(
            window.labelStatus->text().endsWith(" [ Synthetic vertical frame (test only) via "
                                                "synthetic_height ] "));
        QVERIFY(QFileInfo(catalogue + "/grids").dir().entryList().size() > 0);
    }

    // The sexagesimal input is read strictly on Calculate; a bad angle is shown in red and every
    // target value but the id becomes "0".
    void pointErrorsInRed() {
        MakeStartDir({{"zone", ZoneOptions("lambert93")}});
        MainWindow window("");
        window.buttonProcess_clicked();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        window.options.source.angularUnit = "DMS";
        window.lineditSourceL->setText("2.2100");   // 2°21'00"
        window.lineditSourceP->setText("48.5100");  // 48°51'00"
        window.buttonProcess_clicked();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        QVERIFY(std::fabs(FieldValue(window.lineditTargetE) - 652301.5648) < 0.001);
        {
            // The edit alone changes (no setting does), so that the id shown stays.
            const QSignalBlocker block(window.lineditSourceL);
            window.lineditSourceL->setText("2.6100");  // 61 minutes
        }
        QCOMPARE(window.lineditTargetI->text(), QString("PARIS"));
        window.buttonProcess_clicked();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
        QVERIFY(window.labelStatus->text().startsWith(
            QString::fromStdString(ErrorCode[ERR_BAD_DMS_VALUE])));
        for (QLineEdit* edit :
             {window.lineditTargetX, window.lineditTargetE, window.lineditTargetN,
              window.lineditTargetH, window.lineditTargetS, window.lineditTargetD})
            QCOMPARE(edit->text(), QString("0"));
        QCOMPARE(window.lineditTargetI->text(), QString("PARIS"));
        // A point outside the source CRS.
        window.options.source.angularUnit = "DEGREES";
        window.lineditSourceL->setText("120");
        window.buttonProcess_clicked();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
        QCOMPARE(window.labelStatus->text(),
                 QString::fromStdString(OperateResult[OP_OUTSIDE_SOURCE_CRS]));
    }

    // Swap in point mode: the transformed point becomes the source, the sides are exchanged and
    // written, and the calculation brings back the starting coordinates.
    void swapInPointMode() {
        const QString base = MakeStartDir({{"zone", ZoneOptions("lambert93")}});
        MainWindow window("");
        window.actionSwap->trigger();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        QCOMPARE(window.options.source.geodeticCRSid, std::string("LAMB93"));
        QCOMPARE(window.options.target.geodeticCRSid, std::string("RGF93G"));
        QVERIFY(std::fabs(FieldValue(window.lineditSourceE) - 652301.5648) < 0.001);
        QVERIFY(std::fabs(FieldValue(window.lineditTargetL) - 2.35) < 1e-8);
        QVERIFY(std::fabs(FieldValue(window.lineditTargetP) - 48.85) < 1e-8);
        OptionsRecord written;
        ReadOptionsFile(&written, (base + "/zone/orvex_options.xml").toStdString());
        QCOMPARE(written.source.geodeticCRSid, std::string("LAMB93"));
        QVERIFY(std::fabs(written.point.N - 6861302.7259) < 0.001);
    }

    // A file of three points and a comment line.
    void fileCalculation() {
        const QString base =
            MakeStartDir({{"zone", ZoneOptions("lambert93", {{"dataMode", "1"}})}});
        QFile::copy(SourceDir + "/data/zones/lambert93/points_rgf93.txt",
                    base + "/zone/points_rgf93.txt");
        MainWindow window("");
        QCOMPARE(window.options.dataMode, 1);
        QCOMPARE(window.tabwidgetSourceDataFile->currentIndex(), 0);
        window.lineditTargetE->setText("kept");
        window.buttonProcess->click();
        QCOMPARE(window.labelStatus->text(),
                 QString::fromStdString(OperateResult[OP_POINTS_PROCESSED]) + ": 3/3");
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        QCOMPARE(window.lineditTargetE->text(), QString("kept"));
        // cs2cs EPSG:4171 EPSG:2154: PARIS 652301.5648 6861302.7259.
        const std::string target = ReadWhole(base + "/zone/points_lambert93.txt");
        std::istringstream lines(target);
        std::string line;
        bool found = false;
        while (std::getline(lines, line)) {
            if (line.rfind("PARIS", 0) != 0) continue;
            std::istringstream fields(line);
            std::string id;
            double e = 0, n = 0, h = 0;
            fields >> id >> e >> n >> h;
            QVERIFY(std::fabs(e - 652301.5648) < 0.001);
            QVERIFY(std::fabs(n - 6861302.7259) < 0.001);
            found = true;
        }
        QVERIFY2(found, target.c_str());
    }

    // A target that is the source is refused; a run that fails before its set-up is complete
    // leaves an existing target as it was.
    void fileRunsThatMustNotTouchTheTarget() {
        const QString base =
            MakeStartDir({{"zone", ZoneOptions("lambert93", {{"dataMode", "1"}})}});
        const QString source = base + "/zone/points_rgf93.txt";
        QFile::copy(SourceDir + "/data/zones/lambert93/points_rgf93.txt", source);
        const std::string sourceText = ReadWhole(source);
        const QString target = base + "/zone/existing.txt";
        const std::string previous = "previous results\n";
        MainWindow window("");

        window.options.target.pathname = "./points_rgf93.txt";
        window.buttonProcess_clicked();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
        QVERIFY(
            window.labelStatus->text().startsWith(QString::fromStdString(TargetIsSourceMessage)));
        QCOMPARE(ReadWhole(source), sourceText);

        struct Case {
            const char* name;
            std::function<void(OptionsRecord&)> change;
        };
        const std::vector<Case> cases = {
            {"missing source", [](OptionsRecord& o) { o.source.pathname = "absent.txt"; }},
            {"unknown target CRS", [](OptionsRecord& o) { o.target.geodeticCRSid = "NOWHERE"; }},
        };
        for (const Case& c : cases) {
            WriteWhole(target, previous);
            OptionsRecord saved = window.options;
            window.options.target.pathname = target.toStdString();
            c.change(window.options);
            window.buttonProcess_clicked();
            QVERIFY2(window.labelStatus->styleSheet() == StatusStyleFailure, c.name);
            QVERIFY2(ReadWhole(target) == previous, c.name);
            window.options = saved;
        }
    }

    // While a file run reports progress (events are processed then), nothing starts a second
    // run, changes the mode, swaps the sides or changes the zone.
    void noSecondRunWhileRunning() {
        const QString base = MakeTwoZonesWithManyPoints();
        MainWindow window("");
        QCOMPARE(window.windowTitle(), QString("Orvex - RGF93 v1 to Lambert-93"));
        const std::string sourceCRS = window.options.source.geodeticCRSid;
        QStringList messages;
        std::vector<bool> disabled;
        QObject::connect(&window.herald, &MessageHerald::messageSignal, [&](const QString& m) {
            messages << m;
            disabled.push_back(RunGuardHolds(window));
            QVERIFY(window.calculationRunning());
            window.buttonProcess_clicked();
            window.tabwidgetSourceDataFile->setCurrentIndex(1);
            window.menuTool_Swap_triggered();
            window.menuTool_CopyTargetPoint_triggered();
            window.menuZone->actions().at(1)->activate(QAction::Trigger);
            window.menuTool_Clear_triggered();
        });
        window.buttonProcess_clicked();
        QCOMPARE(messages, (QStringList{"1000", "2000"}));
        QCOMPARE(disabled, (std::vector<bool>{true, true}));
        QVERIFY(!window.calculationRunning());
        QCOMPARE(window.labelStatus->text(),
                 QString::fromStdString(OperateResult[OP_POINTS_PROCESSED]) + ": 2500/2500");
        QCOMPARE(window.options.dataMode, 1);
        QCOMPARE(window.tabwidgetSourceDataFile->currentIndex(), 0);
        QCOMPARE(window.options.source.geodeticCRSid, sourceCRS);
        QCOMPARE(window.windowTitle(), QString("Orvex - RGF93 v1 to Lambert-93"));
        QCOMPARE(window.options.source.pathname, std::string("many.txt"));
        QVERIFY(window.buttonProcess->isEnabled());
        QVERIFY(window.actionSwap->isEnabled());
        int points = 0;
        std::istringstream lines(ReadWhole(base + "/zone/many_out.txt"));
        std::string line;
        while (std::getline(lines, line))
            if (line.rfind("P", 0) == 0) ++points;
        QCOMPARE(points, 2500);
    }

    // ---- selection cascades -----------------------------------------------------------------

    // The 4D catalogue of tests/data/gui: a source CRS of a 4D frame shows the epoch; a CRS of a
    // 3D frame hides it and sets the epoch to 0. Two vertical frames offer the authoritative
    // frames, whose check boxes move together.
    void cascadesOfA4DCatalogue() {
        MakeStartDir({{"zone", FourDOptions()}});
        MainWindow window("");
        QCOMPARE(window.options.source.geodeticCRSid, std::string("ETRFG"));
        QCOMPARE(window.lists.source.dimension, 4);
        QVERIFY(!window.lineditSourceEpoch->isHidden());
        QVERIFY(!window.lineditTargetEpoch->isHidden());
        QVERIFY(window.lineditTargetEpoch->isEnabled());  // ITRF is the key frame
        QCOMPARE(window.options.source.epoch, 2015.0);
        QCOMPARE(window.lineditSourceEpoch->text(), QString("2015.000"));
        QCOMPARE(window.labelSourceHeader->text(),
                 QString("Coordinate type, Unit, Coordinate epoch"));
        QCOMPARE(window.comboboxGeodeticTransfo->count(),
                 static_cast<int>(window.lists.geodeticTransfoTexts.size()));
        QCOMPARE(window.comboboxGeodeticTransfo->isEnabled(),
                 window.comboboxGeodeticTransfo->count() > 1);
        window.lineditSourceEpoch->setText("2018.5");
        QCOMPARE(window.options.source.epoch, 2018.5);
        QCOMPARE(window.options.target.epoch, 2020.0);  // a key frame: the target keeps its own

        // The authoritative vertical frames.
        QVERIFY(window.actionAuthoritative->isVisible());
        QVERIFY(!window.checkboxSourceVerticalAuthoritative->isHidden());
        window.checkboxSourceVerticalAuthoritative->setChecked(true);
        QVERIFY(window.checkboxTargetVerticalAuthoritative->isChecked());
        QVERIFY(window.options.source.verticalFrameAuthoritative);
        QVERIFY(window.options.target.verticalFrameAuthoritative);
        QVERIFY(window.comboboxSourceVerticalFrame->isHidden());
        QVERIFY(window.comboboxTargetVerticalFrame->isHidden());
        window.checkboxTargetVerticalAuthoritative->setChecked(false);
        QVERIFY(!window.checkboxSourceVerticalAuthoritative->isChecked());
        QVERIFY(!window.options.source.verticalFrameAuthoritative);
        QVERIFY(!window.comboboxSourceVerticalFrame->isHidden());
        window.actionAuthoritative->trigger();  // not offered any more
        QVERIFY(window.options.noUseVerticalFrameAuthoritative);
        QVERIFY(window.checkboxSourceVerticalAuthoritative->isHidden());
        QVERIFY(window.checkboxTargetVerticalAuthoritative->isHidden());

        // The source frame LOCAL (3D): its CRS replaces ETRFG and the epoch goes.
        const int local = IndexOf(window.lists.source.geodeticFrameIds, "LOCAL");
        QVERIFY(local >= 0);
        window.comboboxSourceGeodeticFrame->setCurrentIndex(local);
        QCOMPARE(window.options.source.geodeticFrameId, std::string("LOCAL"));
        QVERIFY(window.options.source.geodeticCRSid.rfind("LOCAL", 0) == 0);
        QCOMPARE(window.lists.source.dimension, 3);
        QVERIFY(window.lineditSourceEpoch->isHidden());
        QCOMPARE(window.lineditSourceEpoch->text(), QString());
        QCOMPARE(window.options.source.epoch, 0.0);
        QVERIFY(!window.labelSourceHeader->text().contains("epoch"));
        QVERIFY(window.labelStatus->text().contains(
            QString::fromStdString(window.options.source.geodeticCRSid)));
        // An emptied combo emits -1: nothing changes.
        const std::string format = window.options.source.formatId;
        window.comboboxSourceFormat->clear();
        window.comboboxSourceGeodeticCRS->clear();
        QCOMPARE(window.options.source.formatId, format);
        QVERIFY(window.options.source.geodeticCRSid.rfind("LOCAL", 0) == 0);
    }

    // A target format without V empties the target's vertical frame and CRS and unchecks the
    // vertical group, which the user cannot check then; a list of one transformation leaves
    // its combo disabled.
    void formatWithoutVerticalAndOneEntryTransformations() {
        MakeStartDir({{"zone", ZoneOptions("lambert93", {{"targetVerticalFrameId", "SYNTHV"},
                                                         {"targetVerticalCRSid", "SYNTHH"},
                                                         {"useTargetVerticalCRS", "1"},
                                                         {"targetDataFormat", "IENV"}})}});
        MainWindow window("");
        QCOMPARE(window.options.target.formatId, std::string("IENV"));
        QVERIFY(window.groupboxTargetVerticalCRS->isChecked());
        QCOMPARE(window.options.target.verticalFrameId, std::string("SYNTHV"));
        // RGF93 v1 to RGF93 v1: no transformation to choose.
        QCOMPARE(window.comboboxGeodeticTransfo->count(), 1);
        QVERIFY(!window.comboboxGeodeticTransfo->isEnabled());
        QCOMPARE(window.comboboxVerticalTransfo->count(), 1);
        QVERIFY(!window.comboboxVerticalTransfo->isEnabled());

        const int plain = IndexOf(window.lists.target.pointFormatIds, "IENH");
        QVERIFY(plain >= 0);
        window.comboboxTargetFormat->setCurrentIndex(plain);
        QCOMPARE(window.options.target.formatId, std::string("IENH"));
        QCOMPARE(window.options.target.verticalFrameId, std::string());
        QCOMPARE(window.options.target.verticalCRSid, std::string());
        QVERIFY(!window.groupboxTargetVerticalCRS->isChecked());
        QVERIFY(!window.options.target.useVerticalCRS);
        window.groupboxTargetVerticalCRS->setChecked(true);
        QVERIFY(!window.groupboxTargetVerticalCRS->isChecked());
        QVERIFY(!window.options.target.useVerticalCRS);
        QVERIFY(window.lineditTargetV->isHidden());
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleRunning));
    }

    // Print more results appends CS to a projected target's format and shows the unit combo;
    // with a geographic target only printCS changes.
    void printMoreResultsByTargetType_data() {
        QTest::addColumn<QString>("crs");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("printed");
        QTest::newRow("projected") << "LAMB93"
                                   << "ENH"
                                   << "ENHCS";
        QTest::newRow("geographic") << "RGF93G"
                                    << "LPH"
                                    << "LPH";
    }
    void printMoreResultsByTargetType() {
        QFETCH(QString, crs);
        QFETCH(QString, format);
        QFETCH(QString, printed);
        const bool projected = crs == "LAMB93";
        MakeStartDir(
            {{"zone", ZoneOptions("lambert93", {{"targetGeodeticCRSid", crs.toStdString()},
                                                {"targetGeodeticCRStype", projected ? "3" : "2"},
                                                {"targetDataFormat", format.toStdString()}})}});
        MainWindow window("");
        QCOMPARE(QString::fromStdString(window.options.target.formatId), format);
        window.actionCS->trigger();
        QVERIFY(window.options.printCS);
        QCOMPARE(QString::fromStdString(window.options.target.formatId), printed);
        QVERIFY(!window.comboboxTargetAngularUnit->isHidden());
        QCOMPARE(window.lineditTargetC->isHidden(), !projected);
        QCOMPARE(window.labelTargetHeader->text().contains("Convergence unit"), projected);
        window.actionCS->trigger();
        QVERIFY(!window.options.printCS);
        QCOMPARE(QString::fromStdString(window.options.target.formatId), format);
        QCOMPARE(window.comboboxTargetAngularUnit->isHidden(), projected);
    }

    // A Lambert azimuthal equal-area target gives no meridian convergence and no scale error:
    // with Print more results its format gets no CS and its Point tab says so where they would
    // be; its point is calculated (proj +proj=laea +lat_0=52 +lon_0=10 +x_0=4321000
    // +y_0=3210000 +ellps=GRS80 gives E 3760536.8229 N 2888771.0210 for 2.35 E 48.85 N; cs2cs
    // EPSG:4258 EPSG:3035 gives the same in the order N E). A conformal projected target shows
    // both again.
    void laeaTargetGivesNoConvergence() {
        MakeStartDir({{"zone", ZoneOptions("lambert93", {{"sourceGeodeticFrameId", "ETRS89"},
                                                         {"sourceGeodeticCRSid", "ETRS89G"},
                                                         {"targetGeodeticFrameId", "ETRS89"},
                                                         {"targetGeodeticCRSid", "LAEA_EU"},
                                                         {"targetGeodeticCRStype", "3"},
                                                         {"targetDataFormat", "IENH"},
                                                         {"printCS", "1"}})}});
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        const QString said =
            "The target CRS LAEA_EU (Lambert azimuthal equal-area) gives no meridian convergence "
            "or scale error";
        auto shown = [&]() {
            QLabel* label =
                window.tabwidgetTargetDataFile->findChild<QLabel*>("labelTargetNoConvergence");
            return label != nullptr && label->isVisibleTo(window.tabwidgetTargetDataFile)
                       ? label->text()
                       : QString();
        };
        QCOMPARE(window.options.target.formatId, std::string("IENH"));
        QCOMPARE(shown(), said);
        QVERIFY(window.lineditTargetC->isHidden());
        QVERIFY(window.lineditTargetS->isHidden());
        QVERIFY(window.comboboxTargetAngularUnit->isHidden());
        QVERIFY(!window.labelTargetHeader->text().contains("Convergence unit"));
        QVERIFY(window.labelStatus->text().contains("--targetFormat=IENH."));
        QTest::keyClick(window.lineditSourceL, Qt::Key_Return);
        QVERIFY2(window.labelStatus->styleSheet() == StatusStyleSuccess,
                 qPrintable(window.labelStatus->text()));
        QVERIFY(std::fabs(FieldValue(window.lineditTargetE) - 3760536.8229) < 0.001);
        QVERIFY(std::fabs(FieldValue(window.lineditTargetN) - 2888771.0210) < 0.001);
        QCOMPARE(window.lineditTargetC->text(), QString());
        // Print more results off, then on again.
        window.actionCS->trigger();
        QCOMPARE(shown(), QString());
        window.actionCS->trigger();
        QCOMPARE(window.options.target.formatId, std::string("IENH"));
        QCOMPARE(shown(), said);
        // A geographic target, then Lambert-93 (a conformal projection) in RGF93 v1.
        ChooseInCombo(window.comboboxTargetGeodeticCRS,
                      IndexOf(window.lists.target.geodeticCRSIds, "ETRS89G"));
        QCOMPARE(shown(), QString());
        ChooseInCombo(window.comboboxTargetGeodeticCRS,
                      IndexOf(window.lists.target.geodeticCRSIds, "LAEA_EU"));
        QCOMPARE(shown(), said);
        ChooseInCombo(window.comboboxTargetGeodeticFrame,
                      IndexOf(window.lists.target.geodeticFrameIds, "RGF93"));
        ChooseInCombo(window.comboboxTargetGeodeticCRS,
                      IndexOf(window.lists.target.geodeticCRSIds, "LAMB93"));
        QCOMPARE(window.options.target.geodeticCRSid, std::string("LAMB93"));
        QVERIFY2(window.options.target.formatId.size() > 2 &&
                     window.options.target.formatId.substr(window.options.target.formatId.size() -
                                                           2) == "CS",
                 window.options.target.formatId.c_str());
        QCOMPARE(shown(), QString());
        QVERIFY(!window.lineditTargetC->isHidden());
        QVERIFY(window.labelTargetHeader->text().contains("Convergence unit"));
    }

    // A restart from an options file holding one bad value (tests/data/gui, written by
    // make_bad_options.py from the lambert93 zone): the window opens with every other setting
    // loaded, in point mode; the value's field or choice is left empty and the red status names
    // the key and the value; Calculate refuses until it is filled in or chosen, and the options
    // file is written back with what it held. A transformation that the catalogue does not have
    // goes to the catalogue's own choice (the empty id of the list's first entry).
    void restartFromABadStoredValue_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");  // a line of the red status
        QTest::addColumn<QString>("refusal");  // Calculate's refusal, "" when it calculates
        QTest::addColumn<QString>("retype");   // the value typed in the emptied field, "" none
        // Once filled in or chosen: 0 no calculation (it would convert a grid beside the sample
        // catalogue), 1 Calculate succeeds, 2 it refuses no more for the bad value.
        QTest::addColumn<int>("after");
        const QString empty = QString::fromStdString(EmptyFieldMessage);
        QTest::newRow("latitude 12345 in DMS")
            << "bad_latitude_dms.xml"
            << "P"
            << "The key P: Latitude 12345 cannot be shown in DMS" << empty + "Latitude"
            << "48.51" << 1;
        QTest::newRow("longitude 652301.565 in DMS")
            << "bad_longitude_dms.xml"
            << "L"
            << "The key L: Longitude 652301.565 cannot be shown in DMS" << empty + "Longitude"
            << "2.21" << 1;
        QTest::newRow("longitude of 400 degrees")
            << "longitude_beyond.xml"
            << "L"
            << "The key L: Longitude 400 is beyond \u00B1360\u00B0" << empty + "Longitude"
            << "2.35" << 1;
        QTest::newRow("latitude of 101 gons")
            << "latitude_beyond_gons.xml"
            << "P"
            << "The key P: Latitude 101 GONS is beyond \u00B190\u00B0" << empty + "Latitude"
            << "54.2777777778" << 1;
        const QString unknown = QString::fromStdString(UnknownIdText);
        const QString notOffered = QString::fromStdString(NotOfferedIdText);
        QTest::newRow("source frame") << "unknown_source_frame.xml"
                                      << "sourceGeodeticFrameId"
                                      << "The key sourceGeodeticFrameId: ZZZ" + unknown << "@"
                                      << "" << 2;
        QTest::newRow("source CRS") << "unknown_source_crs.xml"
                                    << "sourceGeodeticCRSid"
                                    << "The key sourceGeodeticCRSid: XXX" + unknown << "@"
                                    << "" << 2;
        QTest::newRow("target frame") << "unknown_target_frame.xml"
                                      << "targetGeodeticFrameId"
                                      << "The key targetGeodeticFrameId: ZZZ" + unknown << "@"
                                      << "" << 1;
        QTest::newRow("target CRS") << "unknown_target_crs.xml"
                                    << "targetGeodeticCRSid"
                                    << "The key targetGeodeticCRSid: XXX" + unknown << "@"
                                    << "" << 1;
        QTest::newRow("source format") << "unknown_source_format.xml"
                                       << "sourceDataFormat"
                                       << "The key sourceDataFormat: QQQ" + notOffered << "@"
                                       << "" << 1;
        QTest::newRow("target format") << "unknown_target_format.xml"
                                       << "targetDataFormat"
                                       << "The key targetDataFormat: QQQ" + notOffered << "@"
                                       << "" << 1;
        QTest::newRow("target vertical frame")
            << "unknown_vertical_frame.xml"
            << "targetVerticalFrameId"
            << "The key targetVerticalFrameId: ZZZ" + unknown << "@"
            << "" << 0;
        QTest::newRow("target vertical CRS") << "unknown_vertical_crs.xml"
                                             << "targetVerticalCRSid"
                                             << "The key targetVerticalCRSid: ZZZ" + unknown << "@"
                                             << "" << 0;
        QTest::newRow("source vertical frame")
            << "unknown_source_vertical_frame.xml"
            << "sourceVerticalFrameId"
            << "The key sourceVerticalFrameId: ZZZ" + unknown << "@"
            << "" << 0;
        QTest::newRow("source vertical CRS") << "unknown_source_vertical_crs.xml"
                                             << "sourceVerticalCRSid"
                                             << "The key sourceVerticalCRSid: ZZZ" + unknown << "@"
                                             << "" << 0;
        // A projected target without convergence uses no unit: the bad one is said, dropped,
        // and the point calculates.
        QTest::newRow("target unit")
            << "unknown_target_unit.xml"
            << "targetDataUnit"
            << "The key targetDataUnit: \"FURLONGS\" is not an angular unit (one of: RADIANS, "
               "SECONDS, DEGREES, DMS, DM, GONS)"
            << ""
            << "" << 1;
        QTest::newRow("geodetic transformation") << "unknown_geodetic_transfo.xml"
                                                 << "geodeticTransfoId"
                                                 << "The key geodeticTransfoId: TTT" + unknown << ""
                                                 << "" << 1;
        QTest::newRow("vertical transformation") << "unknown_vertical_transfo.xml"
                                                 << "verticalTransfoId"
                                                 << "The key verticalTransfoId: TTT" + unknown << ""
                                                 << "" << 1;
    }
    void restartFromABadStoredValue() {
        QFETCH(QString, fixture);
        QFETCH(QString, key);
        QFETCH(QString, message);
        QFETCH(QString, refusal);
        QFETCH(QString, retype);
        QFETCH(int, after);
        std::string text = ReadWhole(SourceDir + "/tests/data/gui/" + fixture);
        const std::string open = "<metadataFile>";
        const std::size_t a = text.find(open) + open.size();
        text.replace(a, text.find("</metadataFile>") - a, SampleCatalogue.toStdString());
        const QString base = MakeStartDir({{"zone", text}});
        // The stored value as the file holds it.
        const QRegularExpression element("<" + key + ">[^<]*</" + key + ">");
        const QString stored = element.match(QString::fromStdString(text)).captured(0);
        QVERIFY(!stored.isEmpty());
        const bool point = key.size() == 1;
        {
            MainWindow window("");
            QVERIFY(ShowActive(&window));
            QCOMPARE(window.windowTitle(), QString("Orvex - RGF93 v1 to Lambert-93"));
            QCOMPARE(window.options.dataMode, 2);
            QCOMPARE(window.tabwidgetSourceDataFile->currentIndex(), 1);
            QCOMPARE(window.tabwidgetTargetDataFile->currentIndex(), 1);
            QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
            QVERIFY2(window.labelStatus->text().split('\n').contains(message),
                     qPrintable(window.labelStatus->text()));
            // Every other choice is made.
            const std::vector<std::pair<QComboBox*, const char*>> combos = {
                {window.comboboxSourceGeodeticFrame, "sourceGeodeticFrameId"},
                {window.comboboxSourceGeodeticCRS, "sourceGeodeticCRSid"},
                {window.comboboxSourceFormat, "sourceDataFormat"},
                {window.comboboxTargetGeodeticFrame, "targetGeodeticFrameId"},
                {window.comboboxTargetGeodeticCRS, "targetGeodeticCRSid"},
                {window.comboboxTargetFormat, "targetDataFormat"},
                {window.comboboxGeodeticTransfo, "geodeticTransfoId"},
                {window.comboboxVerticalTransfo, "verticalTransfoId"}};
            QComboBox* flagged = nullptr;
            for (const auto& [combo, name] : combos) {
                QVERIFY(combo->count() > 0);
                // A wrong CRS leaves that side's format unoffered too (the lists are those of
                // the frame's first CRS, geocentric).
                const bool empty = combo->currentIndex() < 0;
                if (key == name) flagged = combo;
                if (key == name && refusal == "@") {
                    QVERIFY2(empty, name);
                } else if (!(key == "targetGeodeticCRSid" &&
                             combo == window.comboboxTargetFormat) &&
                           !(key == "sourceGeodeticCRSid" &&
                             combo == window.comboboxSourceFormat)) {
                    QVERIFY2(!empty, name);
                }
            }
            if (key.startsWith("targetVertical")) flagged = window.comboboxTargetVerticalFrame;
            if (key.startsWith("sourceVertical")) flagged = window.comboboxSourceVerticalFrame;
            if (refusal == "@") QVERIFY(flagged != nullptr && flagged->currentIndex() < 0);
            QCOMPARE(window.lineditSourceI->text(), QString("PARIS"));
            QCOMPARE(window.lineditSourceH->text(), QString("100.000"));
            if (point) {
                QLineEdit* edit = key == "L" ? window.lineditSourceL : window.lineditSourceP;
                QCOMPARE(edit->text(), QString());
            }
            window.buttonProcess->click();
            if (refusal.isEmpty()) {
                QVERIFY2(window.labelStatus->styleSheet() == StatusStyleSuccess,
                         qPrintable(window.labelStatus->text()));
            } else {
                QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
                QCOMPARE(window.labelStatus->text(), refusal == "@" ? message : refusal);
                QCOMPARE(window.lineditTargetE->text(), QString("0"));
            }
        }
        // Written back as it was read (a transformation went to the catalogue's own choice, an
        // unused unit is dropped).
        const bool dropped = key.endsWith("TransfoId") || key == "targetDataUnit";
        const std::string written = ReadWhole(base + "/zone/orvex_options.xml");
        const QString now = element.match(QString::fromStdString(written)).captured(0);
        auto value = [&](const QString& e) { return e.section('>', 1).section('<', 0, 0); };
        if (dropped)
            QCOMPARE(value(now), QString());
        else if (point)  // the same number, in the writer's fixed notation
            QVERIFY2(std::fabs(value(now).toDouble() - value(stored).toDouble()) < 1e-9,
                     qPrintable(now));
        else
            QCOMPARE(now, stored);

        // Again, and the field filled in or the choice made.
        QDir::setCurrent(base);
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        QCOMPARE(window.labelStatus->text().split('\n').contains(message), !dropped);
        if (point) {
            TypeInto(key == "L" ? window.lineditSourceL : window.lineditSourceP, retype);
        } else if (refusal == "@") {
            QComboBox* combo = key == "sourceGeodeticFrameId"   ? window.comboboxSourceGeodeticFrame
                               : key == "sourceGeodeticCRSid"   ? window.comboboxSourceGeodeticCRS
                               : key == "targetGeodeticFrameId" ? window.comboboxTargetGeodeticFrame
                               : key == "targetGeodeticCRSid"   ? window.comboboxTargetGeodeticCRS
                               : key == "sourceDataFormat"      ? window.comboboxSourceFormat
                               : key == "targetDataFormat"      ? window.comboboxTargetFormat
                               : key.startsWith("sourceVertical")
                                   ? window.comboboxSourceVerticalFrame
                                   : window.comboboxTargetVerticalFrame;
            ChooseInCombo(combo, 0);
            QCOMPARE(combo->currentIndex(), 0);
            // A CRS chosen anew refills its side's formats: one is chosen with it.
            QVERIFY(window.comboboxSourceFormat->currentIndex() >= 0);
            QVERIFY(window.comboboxTargetFormat->currentIndex() >= 0);
        }
        if (after == 0) return;
        window.buttonProcess->click();
        if (after == 2) {
            // The frame's first CRS is geocentric: the point of the geographic format is refused
            // there, for what it is.
            QVERIFY2(window.labelStatus->text() != message, qPrintable(message));
            return;
        }
        QVERIFY2(window.labelStatus->styleSheet() == StatusStyleSuccess,
                 qPrintable(window.labelStatus->text()));
        if (point && key == "P") {
            // cs2cs EPSG:4171 EPSG:2154: 652301.5648 6861302.7259 for 2.35 E 48.85 N.
            QVERIFY(std::fabs(FieldValue(window.lineditTargetN) - 6861302.7259) < 0.001);
        }
    }

    // A source unit of the options file that is no angular unit: the window opens with every
    // other setting, the unit choice empty and said, the stored longitude and latitude (of no
    // known unit) not shown, and no run until a unit is chosen; closed so, the file keeps what
    // it held. Once a unit is chosen the angles are typed in it, and the point calculates.
    void restartFromAnUnknownSourceUnit() {
        std::string text = ReadWhole(SourceDir + "/tests/data/gui/unknown_source_unit.xml");
        const std::string open = "<metadataFile>";
        const std::size_t a = text.find(open) + open.size();
        text.replace(a, text.find("</metadataFile>") - a, SampleCatalogue.toStdString());
        const QString base = MakeStartDir({{"zone", text}});
        const QString message =
            "The key sourceDataUnit: \"FURLONGS\" is not an angular unit (one of: RADIANS, "
            "SECONDS, DEGREES, DMS, DM, GONS)";
        {
            MainWindow window("");
            QVERIFY(ShowActive(&window));
            QCOMPARE(window.options.dataMode, 2);
            QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
            QVERIFY2(window.labelStatus->text().split('\n').contains(message),
                     qPrintable(window.labelStatus->text()));
            QVERIFY(window.comboboxSourceAngularUnit->isVisibleTo(&window));
            QCOMPARE(window.comboboxSourceAngularUnit->currentIndex(), -1);
            QCOMPARE(window.comboboxSourceGeodeticCRS->currentText(), QString("geographic"));
            QCOMPARE(window.comboboxTargetGeodeticCRS->currentText(),
                     QString("RGF93 v1 / Lambert-93"));
            QCOMPARE(window.lineditSourceI->text(), QString("PARIS"));
            QCOMPARE(window.lineditSourceL->text(), QString());
            QCOMPARE(window.lineditSourceP->text(), QString());
            QCOMPARE(window.lineditSourceH->text(), QString("100.000"));
            window.lineditSourceH->setFocus();
            QTest::keyClick(window.lineditSourceH, Qt::Key_Return);
            QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
            QCOMPARE(window.labelStatus->text(), message);
        }
        const std::string kept = ReadWhole(base + "/zone/orvex_options.xml");
        QVERIFY(kept.find("<sourceDataUnit>FURLONGS</sourceDataUnit>") != std::string::npos);
        QVERIFY(kept.find("<L>2.35</L>") != std::string::npos);
        QVERIFY(kept.find("<P>48.85</P>") != std::string::npos);

        QDir::setCurrent(base);
        {
            MainWindow window("");
            QVERIFY(ShowActive(&window));
            QComboBox* unit = window.comboboxSourceAngularUnit;
            ChooseInCombo(unit, unit->findText("decimal degrees"));
            QCOMPARE(window.options.source.angularUnit, std::string("DEGREES"));
            // The angles of no known unit are not taken for degrees.
            QCOMPARE(window.lineditSourceL->text(), QString());
            window.lineditSourceH->setFocus();
            QTest::keyClick(window.lineditSourceH, Qt::Key_Return);
            QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
            QCOMPARE(window.labelStatus->text(),
                     QString::fromStdString(EmptyFieldMessage) + "Longitude");
            TypeInto(window.lineditSourceL, "2.35");
            TypeInto(window.lineditSourceP, "48.85");
            QTest::keyClick(window.lineditSourceP, Qt::Key_Return);
            QVERIFY2(window.labelStatus->styleSheet() == StatusStyleSuccess,
                     qPrintable(window.labelStatus->text()));
            // cs2cs EPSG:4171 EPSG:2154 of 48.85 N 2.35 E: 652301.5648 6861302.7259.
            QVERIFY(std::fabs(FieldValue(window.lineditTargetE) - 652301.5648) < 0.001);
            QVERIFY(std::fabs(FieldValue(window.lineditTargetN) - 6861302.7259) < 0.001);
        }
        const std::string chosen = ReadWhole(base + "/zone/orvex_options.xml");
        QVERIFY(chosen.find("<sourceDataUnit>DEGREES</sourceDataUnit>") != std::string::npos);
        QVERIFY(chosen.find("<L>2.35</L>") != std::string::npos);
    }

    // ---- point entry ------------------------------------------------------------------------

    // A longitude or latitude that does not read strictly in the source unit, or lies beyond
    // ±360° or ±90°, is never stored: the point keeps what it held (and the options file with
    // it), and what the edit shows is refused for what it is.
    void anglesThatAreNeverStored_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("road");  // "type" or "paste"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("then");     // a unit chosen afterwards, "" none
        QTest::addColumn<QString>("said");     // the red status after the entry, "" none
        QTest::addColumn<QString>("refusal");  // Calculate's refusal
        // The point's value kept at the end, in the last unit, -1 for the one it had (2.35 E
        // 48.85 N: 2°21' E is 2.21 as a packed DMS number).
        QTest::addColumn<double>("kept");
        QTest::newRow("12345 typed in DMS")
            << "DMS"
            << "P"
            << "type"
            << "12345"
            << ""
            << "" << QString::fromStdString(ErrorCode[ERR_BAD_DMS_VALUE]) + " : 12345" << -1.0;
        QTest::newRow("652301.565 pasted in degrees, then DMS")
            << "DEGREES"
            << "L"
            << "paste"
            << "652301.565"
            << "DMS"
            << "Longitude 652301.565 cannot be shown in DMS"
            << QString::fromStdString(ErrorCode[ERR_BAD_DMS_VALUE]) + " : 652301.565" << 2.21;
        QTest::newRow("95 typed as a latitude") << "DEGREES"
                                                << "P"
                                                << "type"
                                                << "95"
                                                << ""
                                                << ""
                                                << "Latitude 95 is beyond \u00B190\u00B0" << -1.0;
        QTest::newRow("-361 typed as a longitude")
            << "DEGREES"
            << "L"
            << "type"
            << "-361"
            << ""
            << ""
            << "Longitude -361 is beyond \u00B1360\u00B0" << -1.0;
        QTest::newRow("a line pasted with a latitude beyond")
            << "DEGREES"
            << "P"
            << "paste"
            << "2.35 95 100"
            << ""
            << "Latitude 95 is beyond \u00B190\u00B0"
            << "Latitude 95 is beyond \u00B190\u00B0" << -1.0;
        QTest::newRow("101 gons typed as a latitude")
            << "GONS"
            << "P"
            << "type"
            << "101"
            << ""
            << ""
            << "Latitude 101 GONS is beyond \u00B190\u00B0" << -1.0;
    }
    void anglesThatAreNeverStored() {
        QFETCH(QString, unit);
        QFETCH(QString, letter);
        QFETCH(QString, road);
        QFETCH(QString, text);
        QFETCH(QString, then);
        QFETCH(QString, said);
        QFETCH(QString, refusal);
        QFETCH(double, kept);
        const QString base = MakeStartDir({{"zone", ZoneOptions("lambert93")}});
        {
            MainWindow window("");
            QVERIFY(ShowActive(&window));
            ChooseInCombo(window.comboboxSourceAngularUnit,
                          IndexOf(window.lists.source.unitIds, unit.toStdString()));
            QCOMPARE(QString::fromStdString(window.options.source.angularUnit), unit);
            const bool longitude = letter == "L";
            if (kept < 0) kept = longitude ? window.options.point.L : window.options.point.P;
            QLineEdit* edit = longitude ? window.lineditSourceL : window.lineditSourceP;
            if (road == "type")
                TypeInto(edit, text);
            else
                PasteInto(edit, text);
            if (!then.isEmpty())
                ChooseInCombo(window.comboboxSourceAngularUnit,
                              IndexOf(window.lists.source.unitIds, then.toStdString()));
            if (said.isEmpty()) {
                QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleRunning));
            } else {
                QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
                QCOMPARE(window.labelStatus->text(), said);
            }
            QVERIFY(std::fabs((longitude ? window.options.point.L : window.options.point.P) -
                              kept) < 1e-9);
            window.buttonProcess->click();
            QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
            QCOMPARE(window.labelStatus->text(), refusal);
            QVERIFY(std::fabs((longitude ? window.options.point.L : window.options.point.P) -
                              kept) < 1e-9);
        }
        OptionsRecord written;
        ReadOptionsFile(&written, (base + "/zone/orvex_options.xml").toStdString());
        QVERIFY(std::fabs((letter == "L" ? written.point.L : written.point.P) - kept) < 1e-9);
        // It starts without a word.
        QDir::setCurrent(base);
        MainWindow window("");
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleRunning));
    }

    // A line of easting, northing and height pasted into the E edit fills E, N and H (an id
    // column is skipped) and rewrites the edits in their display form; Calculate then gives the
    // geographic point (cs2cs EPSG:2154 EPSG:4171: 652301.5648 6861302.7259 is 2.35 E 48.85 N).
    void pastedEastingNorthingHeight_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("ENH") << "ENH";
        QTest::newRow("IENH") << "IENH";
    }
    void pastedEastingNorthingHeight() {
        QFETCH(QString, format);
        MakeStartDir({{"zone", ZoneOptions("lambert93", {{"sourceGeodeticCRSid", "LAMB93"},
                                                         {"sourceGeodeticCRStype", "3"},
                                                         {"sourceDataFormat", format.toStdString()},
                                                         {"targetGeodeticCRSid", "RGF93G"},
                                                         {"targetGeodeticCRStype", "2"},
                                                         {"targetDataFormat", "ILPH"}})}});
        MainWindow window("");
        QCOMPARE(QString::fromStdString(window.options.source.formatId), format);
        QVERIFY(ShowActive(&window));
        PasteInto(window.lineditSourceE, "652301.5648\t6861302.7259  100.25");
        QCOMPARE(window.options.point.E, 652301.5648);
        QCOMPARE(window.options.point.N, 6861302.7259);
        QCOMPARE(window.options.point.H, 100.25);
        QCOMPARE(window.options.point.id, std::string("PARIS"));
        QCOMPARE(window.lineditSourceE->text(), QString("652301.565"));
        QCOMPARE(window.lineditSourceN->text(), QString("6861302.726"));
        QCOMPARE(window.lineditSourceH->text(), QString("100.250"));
        window.buttonProcess_clicked();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        QVERIFY(std::fabs(FieldValue(window.lineditTargetL) - 2.35) < 1e-8);
        QVERIFY(std::fabs(FieldValue(window.lineditTargetP) - 48.85) < 1e-8);
        // A line that stops being numbers: the rest keep their values.
        PasteInto(window.lineditSourceE, "1000 x");
        QCOMPARE(window.options.point.E, 1000.0);
        QCOMPARE(window.options.point.N, 0.0);
        QCOMPARE(window.options.point.H, 100.25);
        QCOMPARE(window.lineditSourceN->text(), QString("0.000"));
    }

    // A unit chosen in the combo shows the point again in that unit, converted from the unit it
    // was typed in, step after step; each step computes the same point (closed forms of 2.35 E
    // 48.85 N in each unit; cs2cs EPSG:4171 EPSG:2154 gives 652301.5648 6861302.7259).
    void unitChangeShowsThePointInTheNewUnit() {
        MakeStartDir({{"zone", ZoneOptions("lambert93")}});
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        struct Expected {
            const char* unit;
            double longitude;
            double latitude;
            double tolerance;  // in the unit: 2e-9 degree
        };
        const std::vector<Expected> table = {
            {"DMS", 2.21, 48.51, 1e-9},
            {"GONS", 2.35 / 0.9, 48.85 / 0.9, 2e-9 / 0.9},
            {"RADIANS", 2.35 * M_PI / 180, 48.85 * M_PI / 180, 2e-9 * M_PI / 180},
            {"DM", 2.21, 48.51, 1e-9},
            {"SECONDS", 2.35 * 3600, 48.85 * 3600, 2e-9 * 3600},
            {"DEGREES", 2.35, 48.85, 2e-9},
        };
        for (const Expected& e : table) {
            const int index = IndexOf(window.lists.source.unitIds, e.unit);
            QVERIFY2(index >= 0, e.unit);
            ChooseInCombo(window.comboboxSourceAngularUnit, index);
            QCOMPARE(window.options.source.angularUnit, std::string(e.unit));
            QVERIFY2(std::fabs(FieldValue(window.lineditSourceL) - e.longitude) < e.tolerance,
                     qPrintable(window.lineditSourceL->text()));
            QVERIFY2(std::fabs(FieldValue(window.lineditSourceP) - e.latitude) < e.tolerance,
                     qPrintable(window.lineditSourceP->text()));
            window.buttonProcess->click();
            QVERIFY2(window.labelStatus->styleSheet() == StatusStyleSuccess, e.unit);
            QVERIFY2(std::fabs(FieldValue(window.lineditTargetE) - 652301.5648) < 0.001, e.unit);
            QVERIFY2(std::fabs(FieldValue(window.lineditTargetN) - 6861302.7259) < 0.001, e.unit);
        }
    }

    // DMS text that does not read (61 minutes) keeps its text when the unit changes; the change
    // is refused in red, and Calculate refuses what the edits show in the new unit.
    void unitChangeRefusesWhatDoesNotRead() {
        MakeStartDir({{"zone", ZoneOptions("lambert93", {{"sourceDataUnit", "DMS"},
                                                         {"L", "2.2100"},
                                                         {"P", "48.5100"}})}});
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        QCOMPARE(window.options.source.angularUnit, std::string("DMS"));
        TypeInto(window.lineditSourceL, "2 61 0");
        TypeInto(window.lineditSourceP, "48 51 0");
        ChooseInCombo(window.comboboxSourceAngularUnit,
                      IndexOf(window.lists.source.unitIds, "DEGREES"));
        QCOMPARE(window.options.source.angularUnit, std::string("DEGREES"));
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
        QVERIFY(window.labelStatus->text().startsWith(
            QString::fromStdString(ErrorCode[ERR_BAD_DMS_VALUE])));
        QCOMPARE(window.lineditSourceL->text(), QString("2 61 0"));
        window.buttonProcess->click();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
        QCOMPARE(window.labelStatus->text(),
                 QString::fromStdString(FieldNotNumberMessage) + "Longitude: 2 61 0");
        QCOMPARE(window.lineditTargetE->text(), QString("0"));
        // Whole minutes again: the point reads in the new unit.
        TypeInto(window.lineditSourceL, "2.35");
        TypeInto(window.lineditSourceP, "48.85");
        window.buttonProcess->click();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        QVERIFY(std::fabs(FieldValue(window.lineditTargetE) - 652301.5648) < 0.001);
    }

    // Typed text stays in its edit, key by key; only a paste (shortcut, context menu, drop) of a
    // line of numbers fills the point, and in DMS a pasted text stays in its edit. cs2cs
    // EPSG:4171 EPSG:2154: 2°20'30.5" E 48.85 N is 651700.2522 6861307.7071; 2.35 E 48.85 N is
    // 652301.5648 6861302.7259.
    void typedAndPastedText_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("road");  // "type", "shortcut", "menu", "drop"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shownL");  // the longitude edit afterwards
        QTest::addColumn<QString>("shownP");  // the latitude edit afterwards
        QTest::addColumn<double>("easting");  // after Calculate, 0 for a refusal
        QTest::newRow("degrees, DMS typed") << "DEGREES"
                                            << "type"
                                            << "2 20 30.5"
                                            << "2 20 30.5"
                                            << "48.850000000" << 0.0;
        QTest::newRow("DMS typed") << "DMS"
                                   << "type"
                                   << "2 20 30.5"
                                   << "2 20 30.5"
                                   << "48.510000000" << 651700.2522;
        QTest::newRow("DMS pasted") << "DMS"
                                    << "shortcut"
                                    << "2 20 30.5"
                                    << "2 20 30.5"
                                    << "48.510000000" << 651700.2522;
        QTest::newRow("DMS dropped") << "DMS"
                                     << "drop"
                                     << "2 20 30.5"
                                     << "2 20 30.5"
                                     << "48.510000000" << 651700.2522;
        QTest::newRow("degrees, line pasted") << "DEGREES"
                                              << "shortcut"
                                              << "2.35 48.85 100"
                                              << "2.350000000"
                                              << "48.850000000" << 652301.5648;
        QTest::newRow("degrees, line from the menu") << "DEGREES"
                                                     << "menu"
                                                     << "2.35 48.85 100"
                                                     << "2.350000000"
                                                     << "48.850000000" << 652301.5648;
        QTest::newRow("degrees, line dropped") << "DEGREES"
                                               << "drop"
                                               << "2.35\t48.85\t100"
                                               << "2.350000000"
                                               << "48.850000000" << 652301.5648;
    }
    void typedAndPastedText() {
        QFETCH(QString, unit);
        QFETCH(QString, road);
        QFETCH(QString, text);
        QFETCH(QString, shownL);
        QFETCH(QString, shownP);
        QFETCH(double, easting);
        MakeStartDir({{"zone", ZoneOptions("lambert93", {{"L", "7.5"}, {"H", "55."}})}});
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        ChooseInCombo(window.comboboxSourceAngularUnit,
                      IndexOf(window.lists.source.unitIds, unit.toStdString()));
        QCOMPARE(QString::fromStdString(window.options.source.angularUnit), unit);
        QLineEdit* edit = window.lineditSourceL;
        if (road == "type") {
            TypeInto(edit, text);
        } else if (road == "shortcut") {
            PasteInto(edit, text);
        } else if (road == "menu") {
            QGuiApplication::clipboard()->setText(text);
            edit->setFocus();
            edit->selectAll();
            bool pasted = false;
            QTimer::singleShot(100, [&]() {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (QAction* action : menu->actions())
                        if (action->text().section('\t', 0, 0) == QLineEdit::tr("&Paste")) {
                            action->trigger();
                            pasted = true;
                        }
                    menu->close();
                }
            });
            QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                                      edit->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(edit, &request);
            QVERIFY(pasted);
        } else {
            // A drag that enters the edit, then the drop.
            edit->clear();
            QMimeData data;
            data.setText(text);
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(edit, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit, &drop);
        }
        QCOMPARE(window.lineditSourceL->text(), shownL);
        QCOMPARE(window.lineditSourceP->text(), shownP);
        // The height is the pasted one or stays as loaded.
        QCOMPARE(window.lineditSourceH->text(),
                 QString(text.contains("100") ? "100.000" : "55.000"));
        window.buttonProcess->click();
        if (easting == 0.0) {
            QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
            QCOMPARE(window.labelStatus->text(),
                     QString::fromStdString(FieldNotNumberMessage) + "Longitude: " + text);
        } else {
            QVERIFY2(window.labelStatus->styleSheet() == StatusStyleSuccess,
                     qPrintable(window.labelStatus->text()));
            QVERIFY(std::fabs(FieldValue(window.lineditTargetE) - easting) < 0.001);
        }
    }

    // A longitude under one degree west typed in DMS stays west of Greenwich (closed form:
    // -0°34'00" is -0.5666666667°; cs2cs EPSG:4171 EPSG:2154 gives E 438356.1601 for it at
    // 48.85 N).
    void negativeLongitudeUnderOneDegree() {
        MakeStartDir({{"zone", ZoneOptions("lambert93", {{"sourceDataUnit", "DMS"},
                                                         {"L", "2.2100"},
                                                         {"P", "48.5100"}})}});
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        TypeInto(window.lineditSourceL, "-0 34 00");
        window.buttonProcess->click();
        QVERIFY2(window.labelStatus->styleSheet() == StatusStyleSuccess,
                 qPrintable(window.labelStatus->text()));
        QVERIFY2(std::fabs(FieldValue(window.lineditTargetE) - 438356.1601) < 0.001,
                 qPrintable(window.lineditTargetE->text()));
    }

    // A source file that cannot be loaded when the Point tab is clicked: the error stays in red
    // and both panels stay on the File tab.
    void failedPointLoadKeepsTheTab() {
        MakeStartDir({{"zone", ZoneOptions("lambert93", {{"dataMode", "1"},
                                                         {"sourceDataPathname", "absent.txt"}})}});
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        ClickTab(window.tabwidgetSourceDataFile, 1);
        QApplication::processEvents();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
        QVERIFY2(window.labelStatus->text().contains("absent.txt"),
                 qPrintable(window.labelStatus->text()));
        QCOMPARE(window.options.dataMode, 1);
        QCOMPARE(window.tabwidgetSourceDataFile->currentIndex(), 0);
        QCOMPARE(window.tabwidgetTargetDataFile->currentIndex(), 0);
        // The target's Point tab loads nothing: it switches both panels.
        ClickTab(window.tabwidgetTargetDataFile, 1);
        QCOMPARE(window.options.dataMode, 2);
        QCOMPARE(window.tabwidgetSourceDataFile->currentIndex(), 1);
    }

    // A change of zone, CRS or format on either side empties the target point's values: no
    // result of the former settings stays shown.
    void noStaleResultAfterAChange_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("zone") << "zone";
        QTest::newRow("source CRS") << "source CRS";
        QTest::newRow("target CRS") << "target CRS";
        QTest::newRow("source format") << "source format";
        QTest::newRow("target format") << "target format";
        QTest::newRow("target unit") << "target unit";
        QTest::newRow("source unit") << "source unit";
        QTest::newRow("source id") << "source id";
    }
    void noStaleResultAfterAChange() {
        QFETCH(QString, change);
        const QString base = MakeStartDir(
            {{"lambert93", ZoneOptions("lambert93")}, {"utm31", ZoneOptions("utm31")}});
        SetModificationTime(base + "/utm31/orvex_options.xml",
                            QDateTime(QDate(2001, 1, 1), QTime()));
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        QCOMPARE(window.windowTitle(), QString("Orvex - RGF93 v1 to Lambert-93"));
        window.buttonProcess->click();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        QVERIFY(!window.lineditTargetE->text().isEmpty());
        // A geographic target for the unit change.
        if (change == "target unit") {
            ChooseInCombo(window.comboboxTargetGeodeticCRS,
                          IndexOf(window.lists.target.geodeticCRSIds, "RGF93G"));
            window.buttonProcess->click();
            QVERIFY(!window.lineditTargetL->text().isEmpty());
        }
        auto other = [](QComboBox* combo) { return combo->currentIndex() == 0 ? 1 : 0; };
        if (change == "zone") {
            window.menuZone->actions().at(1)->trigger();
            QCOMPARE(window.windowTitle(), QString("Orvex - WGS 84 to UTM zone 31N"));
        } else if (change == "source CRS") {
            ChooseInCombo(window.comboboxSourceGeodeticCRS,
                          other(window.comboboxSourceGeodeticCRS));
        } else if (change == "target CRS") {
            ChooseInCombo(window.comboboxTargetGeodeticCRS,
                          other(window.comboboxTargetGeodeticCRS));
        } else if (change == "source format") {
            ChooseInCombo(window.comboboxSourceFormat, other(window.comboboxSourceFormat));
        } else if (change == "target format") {
            ChooseInCombo(window.comboboxTargetFormat, other(window.comboboxTargetFormat));
        } else if (change == "target unit") {
            ChooseInCombo(window.comboboxTargetAngularUnit,
                          other(window.comboboxTargetAngularUnit));
        } else if (change == "source unit") {
            ChooseInCombo(window.comboboxSourceAngularUnit,
                          other(window.comboboxSourceAngularUnit));
        } else {
            TypeInto(window.lineditSourceI, "OTHER");
        }
        for (QLineEdit* edit : {window.lineditTargetI, window.lineditTargetE, window.lineditTargetN,
                                window.lineditTargetH, window.lineditTargetL, window.lineditTargetP,
                                window.lineditTargetX})
            QCOMPARE(edit->text(), QString());
    }

    // Return in a source point edit, or on the focused Calculate button, calculates; Tab goes
    // through the source point edits, Calculate, then the target point edits in the order of
    // their formats; the target point edits show results and are not typed into, while the
    // target epoch and data file are. cs2cs EPSG:4171 EPSG:2154: 652301.5648 6861302.7259.
    void keyboardRoads_data() {
        QTest::addColumn<bool>("printCS");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("one row") << false << QStringList{"sI", "sL", "sP", "sH", "Calculate",
                                                         "tI", "tE", "tN", "tH"};
        QTest::newRow("more results")
            << true
            << QStringList{"sI", "sL", "sP", "sH", "Calculate", "tI", "tE", "tN", "tH", "tC", "tS"};
    }
    void keyboardRoads() {
        QFETCH(bool, printCS);
        QFETCH(QStringList, order);
        MakeStartDir({{"zone", ZoneOptions("lambert93", {{"printCS", printCS ? "1" : "0"}})}});
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        const std::vector<std::pair<QWidget*, QString>> names = {
            {window.lineditSourceI, "sI"},       {window.lineditSourceL, "sL"},
            {window.lineditSourceP, "sP"},       {window.lineditSourceH, "sH"},
            {window.buttonProcess, "Calculate"}, {window.lineditTargetI, "tI"},
            {window.lineditTargetE, "tE"},       {window.lineditTargetN, "tN"},
            {window.lineditTargetH, "tH"},       {window.lineditTargetC, "tC"},
            {window.lineditTargetS, "tS"}};
        auto nameOf = [&](QWidget* widget) {
            for (const auto& [w, name] : names)
                if (w == widget) return name;
            return widget == nullptr ? QString("none") : widget->metaObject()->className();
        };
        window.lineditSourceI->setFocus();
        QStringList visited{nameOf(QApplication::focusWidget())};
        for (int k = 1; k < order.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << nameOf(QApplication::focusWidget());
        }
        QCOMPARE(visited, order);

        // Return in the latitude edit.
        TypeInto(window.lineditSourceP, "48.85");
        QCOMPARE(window.lineditTargetE->text(), QString());
        QTest::keyClick(window.lineditSourceP, Qt::Key_Return);
        QVERIFY2(window.labelStatus->styleSheet() == StatusStyleSuccess,
                 qPrintable(window.labelStatus->text()));
        QVERIFY(std::fabs(FieldValue(window.lineditTargetE) - 652301.5648) < 0.001);
        // Return, then Enter, on the focused Calculate button.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            TypeInto(window.lineditSourceH, "100");
            QCOMPARE(window.lineditTargetN->text(), QString());
            window.buttonProcess->setFocus();
            QTest::keyClick(window.buttonProcess, key);
            QVERIFY(std::fabs(FieldValue(window.lineditTargetN) - 6861302.7259) < 0.001);
        }
        // The results cannot be typed over; the target epoch and data file can.
        const QString easting = window.lineditTargetE->text();
        window.lineditTargetE->setFocus();
        QTest::keyClicks(window.lineditTargetE, "9");
        QCOMPARE(window.lineditTargetE->text(), easting);
        for (QLineEdit* edit : {window.lineditTargetI, window.lineditTargetX, window.lineditTargetY,
                                window.lineditTargetZ, window.lineditTargetL, window.lineditTargetP,
                                window.lineditTargetH, window.lineditTargetE, window.lineditTargetN,
                                window.lineditTargetV, window.lineditTargetC, window.lineditTargetS,
                                window.lineditTargetD})
            QVERIFY(edit->isReadOnly());
        QVERIFY(!window.lineditTargetEpoch->isReadOnly());
        QVERIFY(!window.lineditTargetDataFile->isReadOnly());
    }

    // File tab, Select, and the dialog cancelled (Esc): the path stays as it was, in the edit
    // and in the options written on close; a file chosen in the dialog becomes the path.
    void cancelledFileChooserKeepsThePath_data() {
        QTest::addColumn<bool>("target");
        QTest::addColumn<bool>("choose");
        QTest::newRow("source, cancelled") << false << false;
        QTest::newRow("target, cancelled") << true << false;
        QTest::newRow("source, chosen") << false << true;
        QTest::newRow("target, chosen") << true << true;
    }
    void cancelledFileChooserKeepsThePath() {
        QFETCH(bool, target);
        QFETCH(bool, choose);
        const QString base = MakeStartDir(
            {{"zone", ZoneOptions("lambert93", {{"dataMode", "1"},
                                                {"sourceDataPathname", "in/points.txt"},
                                                {"targetDataPathname", "out/results.txt"}})}});
        QDir().mkpath(base + "/zone/in");
        QDir().mkpath(base + "/zone/out");
        WriteWhole(base + "/zone/in/points.txt", "");
        const QString chosen = base + "/zone/" + (target ? "out/chosen.txt" : "in/points.txt");
        {
            MainWindow window("");
            QVERIFY(ShowActive(&window));
            bool seen = false;
            QTimer timer;
            QObject::connect(&timer, &QTimer::timeout, [&]() {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr) return;
                seen = true;
                if (choose) {
                    // The name typed in the dialog's file name field, then Return.
                    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                    QVERIFY(name != nullptr);
                    name->clear();
                    QTest::keyClicks(name, chosen);
                    QTest::keyClick(name, Qt::Key_Return);
                } else {
                    QTest::keyClick(dialog, Qt::Key_Escape);
                }
            });
            timer.start(50);
            QPushButton* select =
                target ? window.selectBtnTargetDataFile : window.selectBtnSourceDataFile;
            QTest::mouseClick(select, Qt::LeftButton);
            QVERIFY(seen);
            QLineEdit* edit = target ? window.lineditTargetDataFile : window.lineditSourceDataFile;
            const std::string& path =
                target ? window.options.target.pathname : window.options.source.pathname;
            const QString kept = target ? "out/results.txt" : "in/points.txt";
            if (choose) {
                QCOMPARE(QFileInfo(edit->text()).absoluteFilePath(), chosen);
                QCOMPARE(QFileInfo(QString::fromStdString(path)).absoluteFilePath(), chosen);
            } else {
                QCOMPARE(edit->text(), kept);
                QCOMPARE(QString::fromStdString(path), kept);
            }
        }
        OptionsRecord written;
        ReadOptionsFile(&written, (base + "/zone/orvex_options.xml").toStdString());
        const std::string& path = target ? written.target.pathname : written.source.pathname;
        if (choose)
            QCOMPARE(QFileInfo(QString::fromStdString(path)).absoluteFilePath(), chosen);
        else
            QCOMPARE(path, std::string(target ? "out/results.txt" : "in/points.txt"));
    }

    // While the source Point tab loads a data file (its progress lets events through), nothing
    // changes: no zone change, no calculation, no swap, no other tab; the zones' options files
    // keep what they held. With no source file named, the tab switches without loading.
    void nothingChangesWhileAFileLoads() {
        const QString base = MakeTwoZonesWithManyPoints();
        const std::string zone2 = ReadWhole(base + "/zone2/orvex_options.xml");
        MessageBoxCloser closer;
        {
            MainWindow window("");
            QVERIFY(ShowActive(&window));
            QStringList messages;
            std::vector<bool> disabled;
            QObject::connect(&window.herald, &MessageHerald::messageSignal, [&](const QString& m) {
                messages << m;
                disabled.push_back(RunGuardHolds(window));
                window.buttonProcess_clicked();
                window.menuZone->actions().at(1)->activate(QAction::Trigger);
                window.menuTool_Swap_triggered();
                window.tabwidgetTargetDataFile->setCurrentIndex(0);
                window.tabwidgetSourceDataFile->setCurrentIndex(0);
            });
            ClickTab(window.tabwidgetSourceDataFile, 1);
            QCOMPARE(messages, (QStringList{"1000", "2000"}));
            QCOMPARE(disabled, (std::vector<bool>{true, true}));
            QVERIFY(!window.calculationRunning());
            QVERIFY(window.buttonProcess->isEnabled());
            QCOMPARE(window.windowTitle(), QString("Orvex - RGF93 v1 to Lambert-93"));
            QCOMPARE(window.options.dataMode, 2);
            QCOMPARE(window.tabwidgetSourceDataFile->currentIndex(), 1);
            QCOMPARE(window.tabwidgetTargetDataFile->currentIndex(), 1);
            QCOMPARE(window.points.size(), std::size_t(2500));
            QCOMPARE(window.lineditSourceI->text(), QString("P0"));
            QCOMPARE(window.options.source.geodeticCRSid, std::string("RGF93G"));
            QVERIFY(!QFileInfo::exists(base + "/zone/many_out.txt"));
        }
        QVERIFY(closer.texts.isEmpty());
        QCOMPARE(ReadWhole(base + "/zone2/orvex_options.xml"), zone2);
        OptionsRecord written;
        ReadOptionsFile(&written, (base + "/zone/orvex_options.xml").toStdString());
        QCOMPARE(written.point.id, std::string("P0"));
        QCOMPARE(written.source.geodeticCRSid, std::string("RGF93G"));

        // Clear Coordinates empties the source path; the Point tab then loads nothing.
        QDir::setCurrent(base);
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        ClickTab(window.tabwidgetSourceDataFile, 0);
        QCOMPARE(window.options.dataMode, 1);
        QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(window.options.source.pathname, std::string());
        ClickTab(window.tabwidgetSourceDataFile, 1);
        QCOMPARE(window.options.dataMode, 2);
        QCOMPARE(window.tabwidgetSourceDataFile->currentIndex(), 1);
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleRunning));
    }

    // No options file is ever a data-file target: not the zone's own, not another zone's, and
    // no new file that the zone search would read as a zone's options file; the files stay as
    // they were. A target of another name is written.
    void optionsFilesAreNoTargets_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");  // "" for a run that writes its target
        const QString clash = QString::fromStdString(FileClashMessage);
        QTest::newRow("the zone's own") << "orvex_options.xml" << clash;
        QTest::newRow("the zone's own, by a longer path") << "../zone/./orvex_options.xml" << clash;
        QTest::newRow("another zone's") << "../z2/orvex_options.xml" << clash;
        QTest::newRow("a new name in another zone")
            << "../z2/Orvex_Options_0.xml" << QString::fromStdString(OptionsFileNameTargetMessage);
        QTest::newRow("a new name in the zone")
            << "orvex_options_results.txt" << QString::fromStdString(OptionsFileNameTargetMessage);
        QTest::newRow("another name") << "../z2/results.txt"
                                      << "";
    }
    void optionsFilesAreNoTargets() {
        QFETCH(QString, target);
        QFETCH(QString, message);
        const QString base = MakeStartDir({{"zone", ZoneOptions("lambert93", {{"dataMode", "1"}})},
                                           {"z2", ZoneOptions("utm31")}});
        QFile::copy(SourceDir + "/data/zones/lambert93/points_rgf93.txt",
                    base + "/zone/points_rgf93.txt");
        SetModificationTime(base + "/z2/orvex_options.xml", QDateTime(QDate(2001, 1, 1), QTime()));
        const std::string own = ReadWhole(base + "/zone/orvex_options.xml");
        const std::string other = ReadWhole(base + "/z2/orvex_options.xml");
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        TypeInto(window.lineditTargetDataFile, target);
        QCOMPARE(QString::fromStdString(window.options.target.pathname), target);
        window.buttonProcess->click();
        const QString written = base + "/zone/" + target;
        if (message.isEmpty()) {
            QCOMPARE(window.labelStatus->text(),
                     QString::fromStdString(OperateResult[OP_POINTS_PROCESSED]) + ": 3/3");
            QVERIFY(ReadWhole(written).find("PARIS") != std::string::npos);
        } else {
            QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
            QVERIFY2(window.labelStatus->text().startsWith(message + ": " + target),
                     qPrintable(window.labelStatus->text()));
            if (!target.contains("orvex_options.xml")) QVERIFY(!QFileInfo::exists(written));
        }
        QCOMPARE(ReadWhole(base + "/zone/orvex_options.xml"), own);
        QCOMPARE(ReadWhole(base + "/z2/orvex_options.xml"), other);
    }

    // The status of a data-file run follows its counts: red when no point succeeded (none
    // counted too), amber when some failed, green when all did. The separator is chosen in
    // Tools > File Field Separator.
    void fileRunStatusFollowsItsCounts_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("style");
        const QString good = "A 2.35 48.85 100\nB 2.36 48.86 100\nC 2.37 48.87 100\n";
        QTest::newRow("all") << "Space" << good << "3/3" << StatusStyleSuccess;
        QTest::newRow("a comma between blank-separated fields")
            << "Comma" << good << "0/3" << StatusStyleFailure;
        QTest::newRow("no point") << "Space"
                                  << "* only a comment\n"
                                  << "0/0" << StatusStyleFailure;
        QTest::newRow("one bad line") << "Space"
                                      << "A 2.35 48.85 100\nB 2.36 x 100\nC 2.37 48.87 100\n"
                                      << "2/3" << StatusStyleWarning;
    }
    void fileRunStatusFollowsItsCounts() {
        QFETCH(QString, separator);
        QFETCH(QString, lines);
        QFETCH(QString, counts);
        QFETCH(QString, style);
        const QString base =
            MakeStartDir({{"zone", ZoneOptions("lambert93", {{"dataMode", "1"}})}});
        WriteWhole(base + "/zone/points_rgf93.txt", lines.toStdString());
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        window.comboboxSeparator->setCurrentIndex(window.comboboxSeparator->findText(separator));
        QCOMPARE(QString::fromStdString(window.options.separator), separator);
        window.buttonProcess->click();
        QCOMPARE(window.labelStatus->text(),
                 QString::fromStdString(OperateResult[OP_POINTS_PROCESSED]) + ": " + counts);
        QCOMPARE(window.labelStatus->styleSheet(), style);
    }

    // The style of a run's result text, and of texts of another form.
    void fileRunStyleOfTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style");
        const QString lead = QString::fromStdString(OperateResult[OP_POINTS_PROCESSED]) + ": ";
        QTest::newRow("all") << lead + "400/400" << StatusStyleSuccess;
        QTest::newRow("none of 400") << lead + "0/400" << StatusStyleFailure;
        QTest::newRow("none of none") << lead + "0/0" << StatusStyleFailure;
        QTest::newRow("one failed") << lead + "399/400" << StatusStyleWarning;
        QTest::newRow("more than counted") << lead + "5/4" << StatusStyleWarning;
        QTest::newRow("no counts") << lead << StatusStyleWarning;
        QTest::newRow("another text") << "done" << StatusStyleWarning;
    }
    void fileRunStyleOfTexts() {
        QFETCH(QString, text);
        QFETCH(QString, style);
        QCOMPARE(QString(FileRunStyle(text.toStdString())), style);
    }

    // Choosing a frame never changes the other side's choices: the refills of the combo boxes
    // keep every choice that is still offered, in the window, the command line and the options
    // written on close.
    void frameChoiceKeepsTheOtherSide_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("frame");  // the source frame chosen
        QTest::addColumn<QString>("targetCRS");
        QTest::addColumn<QString>("targetFormat");
        QTest::newRow("utm31, source RGF93 v1") << "utm31"
                                                << "RGF93"
                                                << "UTM31W"
                                                << "IENH";
        QTest::newRow("lambert93, source NTF") << "lambert93"
                                               << "NTF"
                                               << "LAMB93"
                                               << "IENH";
    }
    void frameChoiceKeepsTheOtherSide() {
        QFETCH(QString, zone);
        QFETCH(QString, frame);
        QFETCH(QString, targetCRS);
        QFETCH(QString, targetFormat);
        const QString base = MakeStartDir({{zone, ZoneOptions(zone)}});
        {
            MainWindow window("");
            QVERIFY(ShowActive(&window));
            const std::string targetFrame = window.options.target.geodeticFrameId;
            QCOMPARE(QString::fromStdString(window.options.target.geodeticCRSid), targetCRS);
            const QString targetCRSShown = window.comboboxTargetGeodeticCRS->currentText();
            const QString targetFormatShown = window.comboboxTargetFormat->currentText();
            const int index = IndexOf(window.lists.source.geodeticFrameIds, frame.toStdString());
            QVERIFY(index >= 0);
            ChooseInCombo(window.comboboxSourceGeodeticFrame, index);
            QCOMPARE(QString::fromStdString(window.options.source.geodeticFrameId), frame);
            QCOMPARE(window.options.target.geodeticFrameId, targetFrame);
            QCOMPARE(QString::fromStdString(window.options.target.geodeticCRSid), targetCRS);
            QCOMPARE(QString::fromStdString(window.options.target.formatId), targetFormat);
            QCOMPARE(window.comboboxTargetGeodeticCRS->currentText(), targetCRSShown);
            QCOMPARE(window.comboboxTargetFormat->currentText(), targetFormatShown);
            QVERIFY2(window.labelStatus->text().contains("--targetCRS=" + targetCRS + ". "),
                     qPrintable(window.labelStatus->text()));
            QVERIFY2(window.labelStatus->text().contains("--targetFormat=" + targetFormat + "."),
                     qPrintable(window.labelStatus->text()));
        }
        OptionsRecord written;
        ReadOptionsFile(&written, (base + "/" + zone + "/orvex_options.xml").toStdString());
        QCOMPARE(QString::fromStdString(written.source.geodeticFrameId), frame);
        QCOMPARE(QString::fromStdString(written.target.geodeticCRSid), targetCRS);
        QCOMPARE(QString::fromStdString(written.target.formatId), targetFormat);
    }

    // Unticking "Use Authoritative vertical frames" ends their use on both sides and shows the
    // vertical frame choosers again; a zone stored with the tool unticked and the frames chosen
    // starts without them.
    void untickingTheAuthoritativeTool() {
        const QString base =
            MakeStartDir({{"zone", FourDOptions({{"sourceDataFormat", "ILPV"},
                                                 {"targetDataFormat", "ILPV"},
                                                 {"useSourceVerticalCRS", "1"},
                                                 {"useTargetVerticalCRS", "1"}})}});
        {
            MainWindow window("");
            QVERIFY(ShowActive(&window));
            QCOMPARE(window.options.source.formatId, std::string("ILPV"));
            QTest::mouseClick(window.checkboxSourceVerticalAuthoritative, Qt::LeftButton);
            QVERIFY(window.options.source.verticalFrameAuthoritative);
            QVERIFY(window.options.target.verticalFrameAuthoritative);
            QVERIFY(window.comboboxSourceVerticalFrame->isHidden());
            QVERIFY(window.comboboxTargetVerticalFrame->isHidden());
            QVERIFY(window.labelStatus->text().contains(".AUTHORITATIVE "));
            QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
            QVERIFY(window.options.noUseVerticalFrameAuthoritative);
            QVERIFY(!window.options.source.verticalFrameAuthoritative);
            QVERIFY(!window.options.target.verticalFrameAuthoritative);
            QVERIFY(window.checkboxSourceVerticalAuthoritative->isHidden());
            QVERIFY(window.checkboxTargetVerticalAuthoritative->isHidden());
            QVERIFY(!window.checkboxSourceVerticalAuthoritative->isChecked());
            QVERIFY(!window.comboboxSourceVerticalFrame->isHidden());
            QVERIFY(!window.comboboxTargetVerticalFrame->isHidden());
            QVERIFY2(!window.labelStatus->text().contains("AUTHORITATIVE"),
                     qPrintable(window.labelStatus->text()));
            window.actionCopyCL->trigger();
            QVERIFY(!QGuiApplication::clipboard()->text().contains("AUTHORITATIVE"));
        }
        OptionsRecord written;
        ReadOptionsFile(&written, (base + "/zone/orvex_options.xml").toStdString());
        QVERIFY(written.noUseVerticalFrameAuthoritative);
        QVERIFY(!written.source.verticalFrameAuthoritative);
        // Stored with the tool unticked and the frames chosen (as the fault left it).
        QDir::setCurrent(base);
        WriteWhole(base + "/zone/orvex_options.xml",
                   FourDOptions({{"sourceDataFormat", "ILPV"},
                                 {"targetDataFormat", "ILPV"},
                                 {"useSourceVerticalCRS", "1"},
                                 {"useTargetVerticalCRS", "1"},
                                 {"noUseVerticalFrameAuthoritative", "1"},
                                 {"sourceVerticalFrameAuthoritative", "1"},
                                 {"targetVerticalFrameAuthoritative", "1"}}));
        MainWindow window("");
        QVERIFY(!window.options.source.verticalFrameAuthoritative);
        QVERIFY(!window.options.target.verticalFrameAuthoritative);
        QVERIFY(!window.comboboxSourceVerticalFrame->isHidden());
        QVERIFY2(!window.labelStatus->text().contains("AUTHORITATIVE"),
                 qPrintable(window.labelStatus->text()));
    }

    // While a file run reports progress, the Display actions, the point and path edits, the
    // separator chooser and the authoritative tool are disabled, and their slots change nothing.
    void everySettingWaitsWhileRunning() {
        const QString base = MakeStartDir(
            {{"zone", ZoneOptions("lambert93", {{"dataMode", "1"},
                                                {"sourceDataPathname", "many.txt"},
                                                {"targetDataPathname", "many_out.txt"}})}});
        std::string many;
        for (int k = 0; k < 1500; ++k) many += "P" + std::to_string(k) + " 2.35 48.85 10\n";
        WriteWhole(base + "/zone/many.txt", many);
        MessageBoxCloser closer;
        MainWindow window("");
        ConfigureWindowAppearance(&window);
        QVERIFY(ShowActive(&window));
        const OptionsRecord before = window.options;
        std::vector<QString> enabled;
        int calls = 0;
        int wheatWhileRunning = -1;
        QVERIFY(WheatPixels(window.buttonProcess) > 100);
        QObject::connect(&window.herald, &MessageHerald::messageSignal, [&](const QString&) {
            ++calls;
            const std::vector<std::pair<const char*, bool>> states = {
                {"Layout", window.actionLayout->isEnabled()},
                {"Bounding", window.actionBounding->isEnabled()},
                {"CS", window.actionCS->isEnabled()},
                {"DMS", window.actionDMS->isEnabled()},
                {"Scroll area", window.actionScrollArea->isEnabled()},
                {"Authoritative", window.actionAuthoritative->isEnabled()},
                {"separator", window.comboboxSeparator->isEnabled()},
                {"source path", window.lineditSourceDataFile->isEnabled()},
                {"target path", window.lineditTargetDataFile->isEnabled()},
                {"Select", window.selectBtnSourceDataFile->isEnabled()},
                {"longitude", window.lineditSourceL->isEnabled()},
                {"id", window.lineditSourceI->isEnabled()},
                {"Documentation", window.actionDoc->isEnabled()},
                {"User manual", window.actionUser->isEnabled()},
                {"About", window.actionAbout->isEnabled()},
                {"Calculate", window.buttonProcess->isEnabled()}};
            for (const auto& [name, on] : states)
                if (on) enabled.push_back(name);
            window.menuDisplay_Layout_triggered();
            window.menuDisplay_Bounding_triggered();
            window.menuDisplay_CS_triggered();
            window.menuDisplay_DMS_triggered();
            window.menuDisplay_scrollArea_triggered();
            window.menuTool_Authoritative_triggered();
            window.comboboxSeparator_currentTextChanged("Comma");
            window.lineditSourceDataFile_textChanged("other.txt");
            window.lineditTargetDataFile_textChanged("other_out.txt");
            window.lineditSourceL_textChanged("5");
            window.lineditSourceI_textChanged("OTHER");
            window.lineditSourceEpoch_textChanged("2000");
            // The modal Help boxes would hold the run: none opens.
            window.menuHelp_Doc_triggered();
            window.menuHelp_User_triggered();
            window.menuHelp_About_triggered();
            // Calculate looks disabled: none of its wheat ground is left.
            wheatWhileRunning = WheatPixels(window.buttonProcess);
        });
        window.buttonProcess->click();
        QVERIFY2(calls > 0, qPrintable(window.labelStatus->text()));
        QCOMPARE(enabled, std::vector<QString>());
        QVERIFY(closer.texts.isEmpty());
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        QCOMPARE(window.options.appStyle, before.appStyle);
        QCOMPARE(window.options.displayBoundingBox, before.displayBoundingBox);
        QCOMPARE(window.actionBounding->isChecked(), before.displayBoundingBox);
        QCOMPARE(window.options.printCS, before.printCS);
        QCOMPARE(window.options.target.formatId, before.target.formatId);
        QCOMPARE(window.options.plainDMS, before.plainDMS);
        QCOMPARE(window.options.scrollArea, before.scrollArea);
        QCOMPARE(window.options.noUseVerticalFrameAuthoritative,
                 before.noUseVerticalFrameAuthoritative);
        QCOMPARE(window.options.separator, before.separator);
        QCOMPARE(window.options.source.pathname, before.source.pathname);
        QCOMPARE(window.options.target.pathname, before.target.pathname);
        QCOMPARE(window.options.point.L, before.point.L);
        QCOMPARE(window.options.point.id, before.point.id);
        QCOMPARE(window.options.source.epoch, before.source.epoch);
        for (QAction* action :
             {window.actionLayout, window.actionBounding, window.actionCS, window.actionDMS})
            QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        QVERIFY(window.comboboxSeparator->isEnabled());
        QVERIFY(window.lineditSourceDataFile->isEnabled());
        QCOMPARE(wheatWhileRunning, 0);
        QVERIFY(WheatPixels(window.buttonProcess) > 100);
    }

    // The vertical frame chooser is disabled while its group is unchecked, also after the
    // authoritative frames are chosen and given up again.
    void verticalFrameChooserFollowsItsGroup() {
        MakeStartDir({{"zone", FourDOptions()}});
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        QVERIFY(!window.groupboxSourceVerticalCRS->isChecked());
        QVERIFY(!window.comboboxSourceVerticalFrame->isEnabled());
        QVERIFY(!window.comboboxTargetVerticalFrame->isEnabled());
        window.checkboxSourceVerticalAuthoritative->setChecked(true);
        window.checkboxSourceVerticalAuthoritative->setChecked(false);
        QVERIFY(!window.comboboxSourceVerticalFrame->isHidden());
        QVERIFY(!window.comboboxSourceVerticalFrame->isEnabled());
        QVERIFY(!window.comboboxTargetVerticalFrame->isEnabled());
        // A source format with a vertical height checks the group: the chooser is enabled.
        int withV = -1;
        for (std::size_t k = 0; k < window.lists.source.pointFormatIds.size(); ++k)
            if (FormatHasVertical(window.lists.source.pointFormatIds[k]))
                withV = static_cast<int>(k);
        QVERIFY(withV >= 0);
        ChooseInCombo(window.comboboxSourceFormat, withV);
        QVERIFY(window.groupboxSourceVerticalCRS->isChecked());
        QVERIFY(window.comboboxSourceVerticalFrame->isEnabled());
        QVERIFY(!window.comboboxTargetVerticalFrame->isEnabled());
    }

    // Fields a run needs, left empty: the message names the field.
    void emptyFieldsNamed_data() {
        QTest::addColumn<int>("dataMode");
        QTest::addColumn<QString>("field");  // "source", "target", "id"
        QTest::addColumn<QString>("message");
        QTest::newRow("source file")
            << 1 << "source" << QString::fromStdString(EmptySourceFileMessage);
        QTest::newRow("target file")
            << 1 << "target" << QString::fromStdString(EmptyTargetFileMessage);
        QTest::newRow("point id") << 2 << "id" << QString::fromStdString(MissingPointIdMessage);
    }
    void emptyFieldsNamed() {
        QFETCH(int, dataMode);
        QFETCH(QString, field);
        QFETCH(QString, message);
        const QString base = MakeStartDir(
            {{"zone", ZoneOptions("lambert93", {{"dataMode", std::to_string(dataMode)}})}});
        QFile::copy(SourceDir + "/data/zones/lambert93/points_rgf93.txt",
                    base + "/zone/points_rgf93.txt");
        WriteWhole(base + "/zone/points_lambert93.txt", "previous\n");
        MainWindow window("");
        QVERIFY(ShowActive(&window));
        TypeInto(field == "source"   ? window.lineditSourceDataFile
                 : field == "target" ? window.lineditTargetDataFile
                                     : window.lineditSourceI,
                 "");
        window.buttonProcess->click();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
        QCOMPARE(window.labelStatus->text(), message);
        QCOMPARE(ReadWhole(base + "/zone/points_lambert93.txt"), std::string("previous\n"));
    }

    // Both shipped zones, as they ship and with Print more results, laid out at the window's
    // smallest size: Calculate and the status label lie inside the window. In the vertical
    // layout the vertical CRS groups and Calculate stand beside the rows above the Point tabs,
    // not below them, which keeps the window within the height of a 1366 x 768 screen (the
    // pixel sizes of the real window are checked under Xvfb by tests/gui_screenshot.sh).
    void shippedZonesFitTheScreen_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("printCS");
        QTest::newRow("lambert93") << "lambert93" << false;
        QTest::newRow("lambert93, more results") << "lambert93" << true;
        QTest::newRow("utm31") << "utm31" << false;
        QTest::newRow("utm31, more results") << "utm31" << true;
    }
    void shippedZonesFitTheScreen() {
        QFETCH(QString, zone);
        QFETCH(bool, printCS);
        MakeStartDir({{"zone", ZoneOptions(zone, {{"printCS", printCS ? "1" : "0"}})}});
        MainWindow window("");
        ConfigureWindowAppearance(&window);
        QVERIFY(ShowActive(&window));
        window.resize(window.minimumSizeHint());
        QApplication::processEvents();
        auto at = [&](QWidget* widget) {
            return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        };
        const QRect inside(QPoint(0, 0), window.size());
        for (QWidget* widget : {static_cast<QWidget*>(window.buttonProcess),
                                static_cast<QWidget*>(window.labelStatus)}) {
            QVERIFY(widget->isVisible());
            QVERIFY(inside.contains(at(widget)));
        }
        QVERIFY(at(window.labelStatus).top() > at(window.buttonProcess).bottom());
        const bool vertical = window.options.appStyle != "Horizontal";
        QCOMPARE(vertical, zone == "lambert93");
        const struct {
            QWidget* geodetic;
            QWidget* vertical;
            QWidget* tabs;
        } panels[] = {{window.groupboxSourceGeodeticCRS, window.groupboxSourceVerticalCRS,
                       window.tabwidgetSourceDataFile},
                      {window.groupboxTargetGeodeticCRS, window.groupboxTargetVerticalCRS,
                       window.tabwidgetTargetDataFile}};
        for (const auto& panel : panels) {
            QCOMPARE(at(panel.vertical).top() == at(panel.geodetic).top(), vertical);
            QVERIFY(at(panel.vertical).bottom() < at(panel.tabs).top());
        }
        QCOMPARE(at(window.buttonProcess).bottom() < at(window.comboboxTargetFormat).bottom() + 10,
                 vertical);
        QVERIFY(at(window.buttonProcess).bottom() < at(window.tabwidgetTargetDataFile).top());
    }

    // The status label shows its whole text: the equivalent command line of file mode with long
    // paths, in the vertical layout, at the opening size and at the sizes a person resizes the
    // window to; a text longer than the area holds scrolls, whole.
    void statusTextShownWhole() {
        const std::string folder = "survey of the day/campaign of the first week/";
        MakeStartDir(
            {{"zone", ZoneOptions("lambert93",
                                  {{"dataMode", "1"},
                                   {"sourceDataPathname", folder + "points of the network.txt"},
                                   {"targetDataPathname", folder + "points in Lambert-93.txt"}})}});
        MainWindow window("");
        ConfigureWindowAppearance(&window);
        QVERIFY(ShowActive(&window));
        QApplication::processEvents();
        QCOMPARE(window.options.appStyle, std::string("Vertical"));
        QVERIFY(window.labelStatus->text().endsWith("points@in@Lambert-93.txt "));
        QScrollArea* area = window.statusArea;
        auto check = [&](const char* when) {
            QApplication::processEvents();
            QApplication::processEvents();
            const int needed = window.labelStatus->heightForWidth(area->viewport()->width());
            QVERIFY2(area->viewport()->height() >= needed,
                     qPrintable(QString(when) + ": " + QString::number(area->viewport()->height()) +
                                " < " + QString::number(needed)));
            QVERIFY2(!area->verticalScrollBar()->isVisible(), when);
            QVERIFY(QRect(QPoint(0, 0), window.size())
                        .contains(QRect(area->mapTo(&window, QPoint(0, 0)), area->size())));
        };
        check("opening size");
        window.resize(window.minimumSizeHint());
        check("smallest size");
        window.resize(window.width() + 400, window.height() + 50);
        check("wider");
        window.resize(window.minimumSizeHint().width(), window.height());
        check("narrow again");
        // A text of many lines scrolls: the label holds it whole.
        QString many;
        for (int k = 0; k < 30; ++k) many += QString("line %1\n").arg(k);
        window.showFailure(many.toStdString());
        QApplication::processEvents();
        QVERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(window.labelStatus->height() >=
                window.labelStatus->heightForWidth(area->viewport()->width()));
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QApplication::processEvents();
        const QRect last = QRect(window.labelStatus->mapTo(area->viewport(), QPoint(0, 0)),
                                 window.labelStatus->size());
        QVERIFY(last.bottom() <= area->viewport()->height() + 1);
    }

    // Clear empties the point and both paths (the target keeps its directory) and keeps the
    // epochs.
    void clearCoordinates() {
        MakeStartDir({{"zone", FourDOptions({{"sourceDataPathname", "in/points.txt"},
                                             {"targetDataPathname", "results/out.txt"}})}});
        MainWindow window("");
        window.buttonProcess_clicked();
        QVERIFY(!window.lineditTargetL->text().isEmpty());
        window.actionClear->trigger();
        QCOMPARE(window.options.point.id, std::string());
        for (double value :
             {window.options.point.X, window.options.point.L, window.options.point.P,
              window.options.point.H, window.options.point.E, window.options.point.V})
            QCOMPARE(value, 0.0);
        QCOMPARE(window.options.source.pathname, std::string());
        QCOMPARE(window.options.target.pathname, std::string("results/"));
        for (QLineEdit* edit : {window.lineditSourceDataFile, window.lineditTargetDataFile,
                                window.lineditSourceI, window.lineditSourceL, window.lineditSourceP,
                                window.lineditSourceH, window.lineditTargetI, window.lineditTargetL,
                                window.lineditTargetP, window.lineditTargetH})
            QCOMPARE(edit->text(), QString());
        QCOMPARE(window.options.source.epoch, 2015.0);
        QCOMPARE(window.lineditTargetEpoch->text(), QString("2020.000"));
    }

    // ---- tools ------------------------------------------------------------------------------

    // Copy command line puts the line shown on grey on the clipboard; orvexCmd given that line
    // prints the point that Calculate shows.
    void copyCommandLine() {
        const QString base = MakeStartDir({{"zone", ZoneOptions("lambert93")}});
        MainWindow window("");
        QClipboard* clipboard = QGuiApplication::clipboard();
        window.actionCopyCL->trigger();
        const QString line = clipboard->text();
        QCOMPARE(line, window.labelStatus->text());
        QProcess console;
        console.setWorkingDirectory(base + "/zone");
        console.start(ORVEX_CMD_PATH, line.split(' ', Qt::SkipEmptyParts));
        QVERIFY(console.waitForFinished(60000));
        const QStringList printed =
            QString::fromUtf8(console.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
        window.buttonProcess_clicked();
        QVERIFY(printed.size() >= 4);
        QCOMPARE(printed[0], QString("PARIS"));
        QCOMPARE(printed[1], window.lineditTargetE->text());
        QCOMPARE(printed[2], window.lineditTargetN->text());
    }

    // Copy target point writes the coordinates that the target's CRS type gives, the id first
    // when the target format has one and the vertical height last when it has one, and keeps the
    // target format. References for 48.85 N 2.35 E 100 m in RGF93 v1:
    //   cs2cs EPSG:4171 EPSG:2154: 652301.5648 6861302.7259 100
    //   cs2cs EPSG:4171 EPSG:4964: 4201539.3976 172423.8334 4779673.6994
    //   the synthetic grid (data/grids/README.md): N = 43.50645 m, so H = 100 - 43.50645.
    void copyTargetPointByTargetType_data() {
        QTest::addColumn<QString>("crs");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("expected");
        const QStringList geographic{"2.35", "48.85", "100"};
        QTest::newRow("projected")
            << "LAMB93" << 3 << "ILPH"
            << "IENH" << QStringList{"PARIS", "652301.5648", "6861302.7259", "100"} + geographic;
        QTest::newRow("projected, no id")
            << "LAMB93" << 3 << "LPH"
            << "ENH" << QStringList{"652301.5648", "6861302.7259", "100"} + geographic;
        QTest::newRow("projected, more results")
            << "LAMB93" << 3 << "ILPH"
            << "IENHCS" << QStringList{"PARIS", "652301.5648", "6861302.7259", "100"} + geographic;
        QTest::newRow("geographic") << "RGF93G" << 2 << "ILPH"
                                    << "ILPH" << QStringList{"PARIS"} + geographic;
        QTest::newRow("geocentric")
            << "RGF93GEO" << 1 << "ILPH"
            << "IXYZ"
            << QStringList{"PARIS", "4201539.3976", "172423.8334", "4779673.6994"} + geographic;
        QTest::newRow("projected, vertical height")
            << "LAMB93" << 3 << "ILPH"
            << "IENV"
            << QStringList{"PARIS", "652301.5648", "6861302.7259", "100"} + geographic +
                   QStringList{QString::number(100 - 43.50645, 'f', 5)};
    }
    void copyTargetPointByTargetType() {
        QFETCH(QString, crs);
        QFETCH(int, type);
        QFETCH(QString, source);
        QFETCH(QString, format);
        QFETCH(QStringList, expected);
        const bool vertical = format.endsWith('V');
        const bool more = format.endsWith("CS");
        std::vector<std::pair<std::string, std::string>> replace = {
            {"targetGeodeticCRSid", crs.toStdString()},
            {"targetGeodeticCRStype", std::to_string(type)},
            {"sourceDataFormat", source.toStdString()},
            {"targetDataFormat", (more ? format.chopped(2) : format).toStdString()},
            {"printCS", more ? "1" : "0"}};
        if (vertical) {
            // The vertical CRS through the synthetic grid, in a copy of the catalogue.
            const QString catalogue = scratch->path() + "/catalogue";
            QDir().mkpath(catalogue + "/grids");
            QVERIFY(QFile::copy(SampleCatalogue, catalogue + "/orvex_sample.xml"));
            QVERIFY(QFile::copy(SourceDir + "/data/grids/synthetic_height.tac",
                                catalogue + "/grids/synthetic_height.tac"));
            replace.push_back({"metadataFile", (catalogue + "/orvex_sample.xml").toStdString()});
            replace.push_back({"targetVerticalFrameId", "SYNTHV"});
            replace.push_back({"targetVerticalCRSid", "SYNTHH"});
            replace.push_back({"useTargetVerticalCRS", "1"});
        }
        MakeStartDir({{"zone", ZoneOptions("lambert93", replace)}});
        MainWindow window("");
        QCOMPARE(QString::fromStdString(window.options.target.formatId), format);
        QVERIFY(ShowActive(&window));
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(window.options.target.formatId), format);
        const QString copied = clipboard->text();
        const QStringList fields = copied.split(QRegExp("\\s+"), Qt::SkipEmptyParts);
        // After the coordinates, the point writer's precision texts, if any.
        QVERIFY2(fields.size() >= expected.size(), qPrintable(copied));
        const QString precision = fields.mid(expected.size()).join(' ');
        bool known = precision.isEmpty();
        for (const std::string& text : PrecisionCodeDisplay)
            known = known || precision == QString::fromStdString(text);
        QVERIFY2(known && precision.isEmpty() != vertical, qPrintable(copied));
        for (int k = 0; k < expected.size(); ++k) {
            bool number = false;
            const double want = expected[k].toDouble(&number);
            if (number)
                QVERIFY2(std::fabs(fields[k].toDouble() - want) < 0.001, qPrintable(copied));
            else
                QCOMPARE(fields[k], expected[k]);
        }

        // An error goes to the clipboard and is shown in red; the format stays.
        TypeInto(window.lineditSourceL, "120");  // outside the source CRS
        window.actionCopyTargetPoint->trigger();
        QCOMPARE(clipboard->text(), QString::fromStdString(OperateResult[OP_OUTSIDE_SOURCE_CRS]));
        QCOMPARE(window.labelStatus->text(), clipboard->text());
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
        QCOMPARE(QString::fromStdString(window.options.target.formatId), format);
    }

    // Swap twice in point mode brings the point back to where it started.
    void swapRoundTripInPointMode() {
        MakeStartDir({{"zone", ZoneOptions("lambert93")}});
        MainWindow window("");
        window.actionSwap->trigger();
        QCOMPARE(window.options.source.geodeticCRSid, std::string("LAMB93"));
        window.actionSwap->trigger();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        QCOMPARE(window.options.source.geodeticCRSid, std::string("RGF93G"));
        QCOMPARE(window.options.target.geodeticCRSid, std::string("LAMB93"));
        // The swap passes the point through the options file, which keeps E and N to 0.1 mm:
        // the point comes back within 1e-8 degree (1 mm).
        QVERIFY(std::fabs(window.options.point.L - 2.35) < 1e-8);
        QVERIFY(std::fabs(window.options.point.P - 48.85) < 1e-8);
        QVERIFY(std::fabs(window.options.point.H - 100) < 1e-4);
        QVERIFY(std::fabs(FieldValue(window.lineditTargetE) - 652301.5648) < 0.001);
    }

    // Swap in file mode: the former target file is the source; the former source file, the new
    // target, is calculated into only when the user agrees (or when it does not exist).
    void swapInFileMode_data() {
        QTest::addColumn<bool>("sourceKept");  // the former source file exists at the swap
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("calculated");
        QTest::newRow("declined") << true << false << 1 << false;
        QTest::newRow("accepted") << true << true << 1 << true;
        QTest::newRow("no file to overwrite") << false << false << 0 << true;
    }
    void swapInFileMode() {
        QFETCH(bool, sourceKept);
        QFETCH(bool, answerYes);
        QFETCH(int, questions);
        QFETCH(bool, calculated);
        const QString base =
            MakeStartDir({{"zone", ZoneOptions("lambert93", {{"dataMode", "1"}})}});
        const QString source = base + "/zone/points_rgf93.txt";
        QFile::copy(SourceDir + "/data/zones/lambert93/points_rgf93.txt", source);
        const std::string original = ReadWhole(source);
        MessageBoxCloser closer;
        closer.answerYes = answerYes;
        MainWindow window("");
        window.buttonProcess_clicked();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleSuccess));
        if (!sourceKept) QFile::remove(source);
        window.actionSwap->trigger();
        QCOMPARE(closer.texts.size(), questions);
        if (questions > 0)
            QVERIFY(
                closer.texts.first().startsWith(QString::fromStdString(OverwriteTargetQuestion)));
        QCOMPARE(window.options.source.geodeticCRSid, std::string("LAMB93"));
        QCOMPARE(window.options.source.pathname, std::string("points_lambert93.txt"));
        QCOMPARE(window.options.target.pathname, std::string("points_rgf93.txt"));
        QCOMPARE(window.labelStatus->styleSheet() == StatusStyleSuccess, calculated);
        if (!calculated) {
            QCOMPARE(ReadWhole(source), original);
            return;
        }
        QCOMPARE(window.labelStatus->text(),
                 QString::fromStdString(OperateResult[OP_POINTS_PROCESSED]) + ": 3/3");
        // PARIS comes back to 2.35 48.85.
        std::istringstream lines(ReadWhole(source));
        std::string line;
        bool found = false;
        while (std::getline(lines, line)) {
            if (line.rfind("PARIS", 0) != 0) continue;
            std::istringstream fields(line);
            std::string id;
            double l = 0, p = 0;
            fields >> id >> l >> p;
            QVERIFY(std::fabs(l - 2.35) < 1e-7 && std::fabs(p - 48.85) < 1e-7);
            found = true;
        }
        QVERIFY(found);
    }

    // A swap whose options cannot be written, or do not read back, is shown in red; the sides
    // stay as they were and no calculation follows.
    void swapThatCannotKeepItsSettings_data() {
        QTest::addColumn<int>("dataMode");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("write fails, point mode") << 2 << false;
        QTest::newRow("write fails, file mode") << 1 << false;
        QTest::newRow("read back fails") << 1 << true;
    }
    void swapThatCannotKeepItsSettings() {
        QFETCH(int, dataMode);
        QFETCH(bool, unreadable);
        const QString base = MakeStartDir(
            {{"zone", ZoneOptions("lambert93", {{"dataMode", std::to_string(dataMode)}})}});
        QFile::copy(SourceDir + "/data/zones/lambert93/points_rgf93.txt",
                    base + "/zone/points_rgf93.txt");
        MessageBoxCloser closer;
        MainWindow window("");
        const OptionsRecord before = window.options;
        if (unreadable)
            window.options.source.angularUnit = "NOUNIT";  // a unit the reader refuses
        else
            window.options.optionsFilename =
                (scratch->path() + "/missing/dir/options.xml").toStdString();
        window.actionSwap->trigger();
        QCOMPARE(window.labelStatus->styleSheet(), QString(StatusStyleFailure));
        QVERIFY(closer.texts.isEmpty());
        QCOMPARE(window.options.source.geodeticCRSid, std::string("RGF93G"));
        QCOMPARE(window.options.target.geodeticCRSid, std::string("LAMB93"));
        QCOMPARE(window.options.point.L, before.point.L);
        QCOMPARE(window.lineditTargetE->text(), QString("0"));
        QVERIFY(!QFileInfo::exists(base + "/zone/points_lambert93.txt"));
        // The file is written back as the window was, with the unit the reader refuses when one
        // was set; the reader has filled the record when it refuses that unit.
        OptionsRecord written;
        try {
            ReadOptionsFile(&written, (base + "/zone/orvex_options.xml").toStdString());
            QVERIFY(!unreadable);
        } catch (const std::string&) {
            QVERIFY(unreadable);
        }
        QCOMPARE(written.source.geodeticCRSid, std::string("RGF93G"));
    }

    // In both layouts, shown at the window's smallest size, the point edits show a 12-character
    // id and a longitude with 9 decimals whole, and the unit combo its longest unit text.
    void fieldsShowTheirWholeContent_data() {
        QTest::addColumn<QString>("style");
        QTest::newRow("vertical") << "Vertical";
        QTest::newRow("horizontal") << "Horizontal";
    }
    void fieldsShowTheirWholeContent() {
        QFETCH(QString, style);
        MakeStartDir({{"zone", ZoneOptions("lambert93", {{"appStyle", style.toStdString()},
                                                         {"targetGeodeticCRSid", "RGF93G"},
                                                         {"targetGeodeticCRStype", "2"},
                                                         {"targetDataFormat", "ILPH"}})}});
        MainWindow window("");
        ConfigureWindowAppearance(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(window.minimumSizeHint());
        QApplication::processEvents();
        // The source first: a change of the source point empties the target's values.
        window.lineditSourceI->setText("PARIS-NORD12");
        window.lineditSourceL->setText("-179.123456789");
        window.lineditTargetI->setText("PARIS-NORD12");
        window.lineditTargetL->setText("-179.123456789");
        window.lineditTargetP->setText("-89.123456789");
        QApplication::processEvents();
        for (QLineEdit* edit :
             {window.lineditSourceI, window.lineditTargetI, window.lineditSourceL,
              window.lineditTargetL, window.lineditTargetP, window.lineditTargetH}) {
            QVERIFY(edit->isVisible());
            const int needed = edit->fontMetrics().horizontalAdvance(edit->text()) + 8;
            QVERIFY2(edit->width() >= needed,
                     qPrintable(edit->text() + ": " + QString::number(edit->width()) + " < " +
                                QString::number(needed)));
        }
        QComboBox* unit = window.comboboxTargetAngularUnit;
        QVERIFY(unit->isVisible() && unit->count() > 0);
        int widest = 0;
        for (int k = 0; k < unit->count(); ++k)
            widest = std::max(widest, unit->fontMetrics().horizontalAdvance(unit->itemText(k)));
        QVERIFY2(unit->width() >= widest + 20, qPrintable(QString::number(unit->width())));
    }

    // ---- help -------------------------------------------------------------------------------

    // About shows the zone's texts and the two version lines.
    void aboutBox() {
        MakeStartDir({{"zone", ZoneOptions("lambert93")}});
        MessageBoxCloser closer;
        MainWindow window("");
        window.actionAbout->trigger();
        QCOMPARE(closer.texts.size(), 1);
        QCOMPARE(closer.texts.first(),
                 QString("Orvex - RGF93 v1 to Lambert-93\n1.0.0\nGeographic coordinates in RGF93 "
                         "v1 to RGF93 v1 / Lambert-93\nSample zone of the Orvex sources\n"
                         "orvexlib version 1.3.0\nInterface version 1.3.0\n"));
    }

    // The documentation and the user manual go to the desktop's viewer (a stand-in here) as
    // absolute file URLs; a missing file or a viewer that cannot start is said in a box.
    void helpFiles_data() {
        QTest::addColumn<QString>("action");   // "doc" or "user"
        QTest::addColumn<QString>("file");     // made, relative to the start directory
        QTest::addColumn<QString>("setting");  // appHelp or appUserManual
        QTest::addColumn<bool>("viewer");      // the stand-in starts
        QTest::addColumn<QString>("opened");   // relative to the start directory, "" none
        QTest::addColumn<QString>("message");  // "@" stands for the start directory
        QTest::newRow("doc in the zone") << "doc"
                                         << "zone/help.chm"
                                         << "help.chm" << true << "zone/help.chm"
                                         << "";
        QTest::newRow("doc missing") << "doc"
                                     << ""
                                     << "help.chm" << true << ""
                                     << "help.chm not found";
        QTest::newRow("doc, no viewer") << "doc"
                                        << "zone/help.chm"
                                        << "help.chm" << false << ""
                                        << "Install a CHM viewer";
        QTest::newRow("manual in the start directory") << "user"
                                                       << "manual.pdf"
                                                       << "manual.pdf" << true << "manual.pdf"
                                                       << "";
        QTest::newRow("manual in the parent") << "user"
                                              << "../manual.pdf"
                                              << "manual.pdf" << true << "../manual.pdf"
                                              << "";
        QTest::newRow("manual nowhere") << "user"
                                        << ""
                                        << "manual.pdf" << true << ""
                                        << "@/../manual.pdf not found";
        QTest::newRow("manual not named")
            << "user"
            << ""
            << "" << true << ""
            << "The key appUserManual is empty: no file is named to open";
        QTest::newRow("doc not named") << "doc"
                                       << ""
                                       << "" << true << ""
                                       << "The key appHelp is empty: no file is named to open";
        QTest::newRow("manual, no viewer") << "user"
                                           << "manual.pdf"
                                           << "manual.pdf" << false << ""
                                           << "Install a PDF viewer";
    }
    void helpFiles() {
        QFETCH(QString, action);
        QFETCH(QString, file);
        QFETCH(QString, setting);
        QFETCH(bool, viewer);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        const bool doc = action == "doc";
        const QString base = MakeStartDir(
            {{"zone", ZoneOptions("lambert93",
                                  {{doc ? "appHelp" : "appUserManual", setting.toStdString()}})}});
        if (!file.isEmpty()) WriteWhole(base + "/" + file, "document");
        MessageBoxCloser closer;
        MainWindow window("");
        QList<QUrl> urls;
        window.openDocument = [&](const QUrl& url) {
            urls << url;
            return viewer;
        };
        (doc ? window.actionDoc : window.actionUser)->trigger();
        if (opened.isEmpty()) {
            QCOMPARE(closer.texts.size(), 1);
            QCOMPARE(closer.texts.first(),
                     QString(message).replace("@", window.baseDir.chopped(1)));
            QCOMPARE(urls.isEmpty(), file.isEmpty());
        } else {
            QVERIFY(closer.texts.isEmpty());
            QCOMPARE(urls.size(), 1);
            QVERIFY(urls.first().isLocalFile());
            QCOMPARE(QFileInfo(urls.first().toLocalFile()).canonicalFilePath(),
                     QFileInfo(base + "/" + opened).canonicalFilePath());
            QVERIFY(QFileInfo(urls.first().toLocalFile()).isAbsolute());
        }
    }

    // A damaged options file ends the program with status 1 after its message box, and the file
    // is left as it was (run in a child process, which is this program with --child-load).
    void exitAfterBadOptionsFile_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("argument") << "bad.xml"
                                  << "bad.xml"
                                  << "XML_ERROR";
        QTest::newRow("zone") << ""
                              << "zone/orvex_options.xml"
                              << "XML_ERROR";
        QTest::newRow("no zone") << ""
                                 << "" << QString::fromStdString(MessageFragment[FRAG_CANNOT_OPEN]);
    }
    void exitAfterBadOptionsFile() {
        QFETCH(QString, argument);
        QFETCH(QString, file);
        QFETCH(QString, message);
        const QString base = scratch->path() + "/start";
        QDir().mkpath(base + "/zone");
        const std::string damaged =
            "<?xml version=\"1.0\"?>\n<ORVEX_OPTIONS>\n\t<appTitle>x</appTit>\n";
        if (!file.isEmpty()) WriteWhole(base + "/" + file, damaged);
        QProcess child;
        child.setWorkingDirectory(base);
        child.start(QCoreApplication::applicationFilePath(), {"--child-load", argument});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(output.contains(message), qPrintable(output + child.readAllStandardError()));
        if (!file.isEmpty()) QCOMPARE(ReadWhole(base + "/" + file), damaged);
        QStringList left = QDir(base + "/zone").entryList(QDir::Files | QDir::Hidden);
        if (file.isEmpty()) QVERIFY(left.isEmpty());
    }
};

// The child of `exitAfterBadOptionsFile`: opens the window on the argument; every message box is
// printed on standard output and closed.
static int ChildLoad(int argc, char** argv) {
    QApplication application(argc, argv);
    ConfigureApplication(&application);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, []() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("%s\n", box->text().toUtf8().constData());
            std::fflush(stdout);
            box->done(0);
        }
    });
    timer.start(10);
    MainWindow window(argc > 2 ? argv[2] : "");
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--child-load") return ChildLoad(argc, argv);
    QApplication application(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mainwindow_test.moc"
