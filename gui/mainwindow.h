// The main window of orvexWidget: the source panel ("Input"), the transformation row, the target
// panel ("Output") with the Calculate button, the status label, and the Zone, Display, Tools and
// Help menus.
//
// The window works in one zone at a time: a sub-directory of the start directory holding an
// options file (a name beginning with "orvex_options"). That directory is the process's current
// directory, so the relative paths of the options file (catalogue, grids, boundary file,
// pictures, data files) resolve against it. The options are read when the zone is opened and
// written back when the window closes, before another zone is opened and on a swap of the sides.
//
// Every slot writes its setting into `options` at once and shows the equivalent command line in
// the status label on grey; Calculate shows its result on green and library errors on red. No
// exception leaves a slot: library errors are texts, caught and shown.
//
// Source files: mainwindow.cpp (construction, layout, zones, options), mainwindow_selection.cpp
// (frame, CRS, format and unit choices), mainwindow_points.cpp (point and data-file panels),
// mainwindow_calculation.cpp (Calculate, messages and the status label), mainwindow_menus.cpp
// (Display, Tools and Help).
#ifndef ORVEX_GUI_MAINWINDOW_H
#define ORVEX_GUI_MAINWINDOW_H

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QString>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QWidgetAction>
#include <functional>
#include <string>
#include <vector>

#include "gui/messageherald.h"
#include "gui/optionsfile.h"
#include "model/records.h"
#include "operations/catalogue/geodeticset.h"

class QApplication;

// Style sheets of the status label.
inline const char* const StatusStyleRunning =
    "QLabel { background-color : grey; color : black; font: bold 12px;}";
inline const char* const StatusStyleSuccess =
    "QLabel { background-color : green; color : black; font: bold 12px;}";
inline const char* const StatusStyleFailure =
    "QLabel { background-color : red; color : black; font: bold 12px;}";
// A data-file run in which some points failed: amber text on a pale ground.
inline const char* const StatusStyleWarning =
    "QLabel { background-color : rgb(255,243,214); color : #b36b00; font: bold 12px;}";

// The style of a data-file run's result text ("Points processed with success: n/m"): failure
// when no point succeeded (0/0 too), warning when some failed, success when all did; a text of
// another form takes the warning style.
const char* FileRunStyle(const std::string& result);

// The form: central widget, menu bar and status bar of the window.
class Ui_MainWindow {
  public:
    QWidget* centralWidget = nullptr;
    QMenuBar* menuBar = nullptr;
    QStatusBar* statusBar = nullptr;
    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);
};

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // `path`: the first command-line argument, or "". A path whose extension is exactly "xml" is
    // the options file to load (no Zone menu); otherwise the zones of the current directory are
    // searched and the newest options file is loaded.
    explicit MainWindow(const std::string& path);
    // Writes the options back to the zone's file; a failure is shown in a message box.
    ~MainWindow() override;

    // Reads the options file and the catalogue. On an error the text is shown in a message box
    // and the process ends with status 1. The path is a copy: it may be the record's own
    // `optionsFilename`, which the reading resets.
    void loadOptions(std::string path);
    // `loadOptions`, then every widget set from `options`. Returns false when a library error
    // stopped the setting of the widgets (the error is then shown in red in the status label).
    bool InitWidgetValues(std::string path);
    // Builds the Zone menu from the sub-directories of the current directory and makes the
    // directory of the newest options file the current one; returns that file's name, "" when no
    // zone holds one.
    std::string buildZoneMenu();

    void buildDataPanel(const QString& name);
    void layoutCRSGroupBox(const QString& kind, QGroupBox* group, QComboBox* combo1,
                           QCheckBox* checkbox, QComboBox* combo2, QLabel* label, bool checkable);
    QSplitter* buildTransformationSplitter();
    void layoutFileRow(QTabWidget* tabs, QLineEdit* edit, QPushButton* button);
    void buildMenus();

    // Selection (frames, CRSs, formats, units).
    void populateComboBox(QComboBox* combo, const std::vector<std::string>& texts, int index);
    void populateSourceFormat();
    void populateTargetFormat();
    void findCompatibleFormat(const std::string& format, int& index,
                              const std::vector<std::string>& formatIds);
    std::string getValidityArea(const std::string& unit, const std::string& crsId);
    void displaySourceValidityArea();
    void displayTargetValidityArea();
    void setVerticalAuthoritative(int state);

    // Point and data-file panels.
    void buildCoordinateGrid(const QString& side, QTabWidget* tabs, const std::string& format,
                             const std::vector<QLineEdit*>& edits);
    // The point becomes the source point and the source edits show it. A longitude or latitude
    // that cannot be shown in the source unit, or lies beyond ±360° or ±90°, leaves its edit
    // empty; returns the messages that say so for the letters of the source format, one a line,
    // each preceded by OptionsFileKeyStart + the key + ": " when the point is `stored` (the
    // options file's); "" when every field is shown.
    std::string displaySourcePoint(const PointRecord& point, bool stored = false);
    // Returns the messages of a pasted longitude or latitude beyond its limits, which are shown
    // as pasted and not stored.
    std::string parsePastedPoint(const QString& text);
    void displayIOHeader(const QString& name);
    // Minimum widths of the point edits and the unit combos that show their whole content (a
    // 12-character id, a longitude with 9 decimals, the longest unit text) in the window's font.
    void fitFieldWidths();

    // Help. The three places where the user manual is looked for, in order: the application's
    // directory, the start directory, its parent.
    QStringList userManualCandidates() const;
    // Opens the file at `path` with the desktop's default viewer (`openDocument` on its absolute
    // file URL). A path that is no file: the message box "<path> not found"; a viewer that cannot
    // be started: the message box `failure`. Returns true when the viewer was started.
    bool openHelpFile(const QString& path, const std::string& failure);
    // Opens a local file URL with the desktop's default viewer; QDesktopServices::openUrl unless
    // a test puts a stand-in here.
    std::function<bool(const QUrl&)> openDocument;

    // Status label. Every change of a setting ends in `displayCommandLine`, which also empties
    // the target point's value edits: they showed the result of the former settings.
    void displayCommandLine();
    // The status label's text and style sheet; its area fits the text.
    void setStatus(const QString& text, const QString& styleSheet);
    // The status area as high as its text needs, from 3 to StatusLinesShown lines (it scrolls
    // beyond); run on every change of the text and of the area's width.
    void fitStatusArea();
    static constexpr int StatusLinesShown = 8;
    void showFailure(const std::string& text);
    // The calculation's error display: the text in red and every target value edit "0".
    void showCalculationError(const std::string& text);

    // True while a calculation runs; no second calculation, tab change, swap, copy of the target
    // point or zone change starts then, and no setting changes (the Display actions, the point
    // and path edits, the separator and the authoritative tool wait too).
    bool calculationRunning() const { return running; }

    GeodeticSet geodeticSet;
    OptionsRecord options;
    GeodeticSubsetLists lists;
    PointVector points;
    QString baseDir;
    bool widgetsInitialised = false;
    bool progressToggle = false;
    MessageHerald herald;

    QLabel* labelLogo = nullptr;
    QMenu* menuZone = nullptr;
    QMenu* menuDisplay = nullptr;
    QMenu* menuTool = nullptr;
    QMenu* menuHelp = nullptr;
    QMenu* menuSeparator = nullptr;
    QAction* actionLayout = nullptr;
    QAction* actionBounding = nullptr;
    QAction* actionCS = nullptr;
    QAction* actionDMS = nullptr;
    QAction* actionScrollArea = nullptr;
    QAction* actionCopyCL = nullptr;
    QAction* actionCopyTargetPoint = nullptr;
    QAction* actionClear = nullptr;
    QAction* actionSwap = nullptr;
    QAction* actionAuthoritative = nullptr;
    QAction* actionDoc = nullptr;
    QAction* actionUser = nullptr;
    QAction* actionAbout = nullptr;
    QWidgetAction* separatorAction = nullptr;
    QComboBox* comboboxSeparator = nullptr;

    QGroupBox* groupboxSourceGeodeticCRS = nullptr;
    QGroupBox* groupboxTargetGeodeticCRS = nullptr;
    QGroupBox* groupboxInput = nullptr;
    QGroupBox* groupboxOutput = nullptr;
    QGroupBox* groupboxSourceVerticalCRS = nullptr;
    QGroupBox* groupboxTargetVerticalCRS = nullptr;
    QGroupBox* groupboxGeodeticTransfo = nullptr;
    QGroupBox* groupboxVerticalTransfo = nullptr;
    QCheckBox* checkboxSourceVerticalAuthoritative = nullptr;
    QCheckBox* checkboxTargetVerticalAuthoritative = nullptr;
    QPushButton* selectBtnSourceDataFile = nullptr;
    QPushButton* selectBtnTargetDataFile = nullptr;
    QComboBox* comboboxSourceGeodeticFrame = nullptr;
    QComboBox* comboboxSourceGeodeticCRS = nullptr;
    QComboBox* comboboxTargetGeodeticFrame = nullptr;
    QComboBox* comboboxTargetGeodeticCRS = nullptr;
    QComboBox* comboboxSourceVerticalFrame = nullptr;
    QComboBox* comboboxTargetVerticalFrame = nullptr;
    QComboBox* comboboxGeodeticTransfo = nullptr;
    QComboBox* comboboxVerticalTransfo = nullptr;
    QComboBox* comboboxSourceAngularUnit = nullptr;
    QComboBox* comboboxSourceFormat = nullptr;
    QComboBox* comboboxTargetAngularUnit = nullptr;
    QComboBox* comboboxTargetFormat = nullptr;
    QTabWidget* tabwidgetSourceDataFile = nullptr;
    QTabWidget* tabwidgetTargetDataFile = nullptr;
    QToolButton* buttonProcess = nullptr;

    QLineEdit* lineditSourceDataFile = nullptr;
    QLineEdit* lineditTargetDataFile = nullptr;
    QLineEdit* lineditSourceI = nullptr;
    QLineEdit* lineditSourceX = nullptr;
    QLineEdit* lineditSourceY = nullptr;
    QLineEdit* lineditSourceZ = nullptr;
    QLineEdit* lineditSourceL = nullptr;
    QLineEdit* lineditSourceP = nullptr;
    QLineEdit* lineditSourceH = nullptr;
    QLineEdit* lineditSourceE = nullptr;
    QLineEdit* lineditSourceN = nullptr;
    QLineEdit* lineditSourceV = nullptr;
    QLineEdit* lineditSourceC = nullptr;
    QLineEdit* lineditSourceS = nullptr;
    QLineEdit* lineditSourceD = nullptr;
    QLineEdit* lineditTargetI = nullptr;
    QLineEdit* lineditTargetX = nullptr;
    QLineEdit* lineditTargetY = nullptr;
    QLineEdit* lineditTargetZ = nullptr;
    QLineEdit* lineditTargetL = nullptr;
    QLineEdit* lineditTargetP = nullptr;
    QLineEdit* lineditTargetH = nullptr;
    QLineEdit* lineditTargetE = nullptr;
    QLineEdit* lineditTargetN = nullptr;
    QLineEdit* lineditTargetV = nullptr;
    QLineEdit* lineditTargetC = nullptr;
    QLineEdit* lineditTargetS = nullptr;
    QLineEdit* lineditTargetD = nullptr;
    QLineEdit* lineditSourceEpoch = nullptr;
    QLineEdit* lineditTargetEpoch = nullptr;

    QLabel* labelStatus = nullptr;
    QScrollArea* statusArea = nullptr;  // holds labelStatus
    QLabel* labelSourceGeodeticInfo = nullptr;
    QLabel* labelSourceVerticalInfo = nullptr;
    QLabel* labelTargetGeodeticInfo = nullptr;
    QLabel* labelTargetVerticalInfo = nullptr;
    QLabel* labelSourceHeader = nullptr;
    QLabel* labelTargetHeader = nullptr;

    Ui_MainWindow ui;
    bool formatSlotsEnabled = false;

  public slots:
    void groupboxSourceGeodeticCRS_toggled(bool checked);
    void groupboxTargetGeodeticCRS_toggled(bool checked);
    void groupboxSourceVerticalCRS_toggled(bool checked);
    void groupboxTargetVerticalCRS_toggled(bool checked);
    void selectBtnSourceDataFile_clicked();
    void selectBtnTargetDataFile_clicked();
    void tabwidgetSourceDataFile_currentChanged(int index);
    void tabwidgetTargetDataFile_currentChanged(int index);
    void comboboxSourceGeodeticFrame_currentIndexChanged(int index);
    void comboboxSourceVerticalFrame_currentIndexChanged(int index);
    void comboboxTargetGeodeticFrame_currentIndexChanged(int index);
    void comboboxTargetVerticalFrame_currentIndexChanged(int index);
    void comboboxSourceGeodeticCRS_currentIndexChanged(int index);
    void comboboxTargetGeodeticCRS_currentIndexChanged(int index);
    void comboboxSourceFormat_currentIndexChanged(int index);
    void comboboxTargetFormat_currentIndexChanged(int index);
    void checkboxSourceVerticalAuthoritative_stateChanged(int state);
    void checkboxTargetVerticalAuthoritative_stateChanged(int state);
    void comboboxSourceAngularUnit_currentIndexChanged(int index);
    void comboboxTargetAngularUnit_currentIndexChanged(int index);
    void checkboxPrintCS_stateChanged(int state);
    void comboboxVerticalTransfo_currentIndexChanged(int index);
    void comboboxGeodeticTransfo_currentIndexChanged(int index);
    void lineditSourceI_textChanged(const QString& text);
    void lineditSourceX_textChanged(const QString& text);
    void lineditSourceY_textChanged(const QString& text);
    void lineditSourceZ_textChanged(const QString& text);
    void lineditSourceE_textChanged(const QString& text);
    void lineditSourceN_textChanged(const QString& text);
    void lineditSourceH_textChanged(const QString& text);
    void lineditSourceL_textChanged(const QString& text);
    void lineditSourceP_textChanged(const QString& text);
    void lineditSourceV_textChanged(const QString& text);
    void lineditSourceEpoch_textChanged(const QString& text);
    void lineditTargetEpoch_textChanged(const QString& text);
    void lineditSourceDataFile_textChanged(const QString& text);
    void lineditTargetDataFile_textChanged(const QString& text);
    void buttonProcess_clicked();
    void menuZone_triggered();
    void menuDisplay_Layout_triggered();
    void menuDisplay_Bounding_triggered();
    void menuDisplay_CS_triggered();
    void menuDisplay_DMS_triggered();
    void menuDisplay_scrollArea_triggered();
    void menuTool_CopyCL_triggered();
    void menuTool_Clear_triggered();
    void menuTool_Swap_triggered();
    void menuTool_CopyTargetPoint_triggered();
    void menuTool_Authoritative_triggered();
    void menuHelp_Doc_triggered();
    void menuHelp_User_triggered();
    void menuHelp_About_triggered();
    void comboboxSeparator_currentTextChanged(const QString& text);
    void displayMessageFromOrvexlib(const QString& message);

  protected:
    // A change of the window's font fits the field widths again.
    void changeEvent(QEvent* event) override;
    // A paste into a source point edit (the paste shortcut, the context menu's Paste, a drop)
    // goes through `pasteIntoSourceEdit`; typed text never does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Marks a calculation as running for its lifetime and keeps the widgets that could start
    // another run, or change the options or the catalogue, disabled meanwhile.
    class RunGuard {
      public:
        explicit RunGuard(MainWindow* window);
        ~RunGuard();
        RunGuard(const RunGuard&) = delete;
        RunGuard& operator=(const RunGuard&) = delete;

      private:
        MainWindow* window_;
        std::vector<QWidget*> widgets_;
        std::vector<QAction*> actions_;
    };

    // The widgets of one panel, with that side's options and lists. The two panels are laid out
    // alike and many of their slots do the same on their own side: those slots call the helpers
    // below with `sourcePanel()` or `targetPanel()`. Built afresh for each call, so that nothing
    // outlives the widgets or the records it names.
    struct SidePanel {
        EndpointOptions& options;  // options.source or options.target
        EndpointLists& lists;      // lists.source or lists.target
        const char* name;          // "source" or "target", as buildCoordinateGrid takes it
        const char* header;        // "Input" or "Output", as displayIOHeader takes it
        QGroupBox* geodeticGroup;
        QComboBox* geodeticFrame;
        QComboBox* geodeticCRS;
        QLabel* geodeticInfo;
        QGroupBox* verticalGroup;
        QComboBox* verticalFrame;
        QCheckBox* verticalAuthoritative;
        QLabel* verticalInfo;
        QLabel* headerLabel;
        QComboBox* format;
        QComboBox* angularUnit;
        QLineEdit* epoch;
        QTabWidget* tabs;
        QLineEdit* dataFile;
        QPushButton* selectDataFile;
        std::vector<QLineEdit*> pointEdits;  // the edits of the letters I X Y Z L P H E N V C S D
    };
    SidePanel sourcePanel();
    SidePanel targetPanel();

    // Fills the side's format combo from the list of the current data mode, then its header.
    void populateFormat(const SidePanel& side);
    void displayValidityArea(const SidePanel& side);
    // The frame at `index` becomes the side's geodetic frame (after the first setting of the
    // widgets its CRS is then chosen anew) and the side's CRS combo is refilled.
    void chooseGeodeticFrame(const SidePanel& side, int index);
    // The CRS at `index` becomes the side's geodetic CRS; its formats, units, epoch edit,
    // validity area and header follow. The vertical frames are refilled only where
    // `refillVerticalFrames` (the source side).
    void chooseGeodeticCRS(const SidePanel& side, int index, bool refillVerticalFrames);
    // The frame at `index` becomes the side's vertical frame.
    void chooseVerticalFrame(const SidePanel& side, int index);
    // After the first setting of the widgets, the format at `index` of the current data mode's
    // list becomes the side's format.
    void chooseFormat(const SidePanel& side, int index);
    // The side's Point tab built anew for its format, while the format slots are enabled.
    void rebuildCoordinateGrid(const SidePanel& side);
    void chooseAngularUnit(const SidePanel& side, int index);
    // The side's vertical group stays checked exactly when its format has a vertical part, and
    // the vertical CRS is used then.
    void keepVerticalGroupToFormat(const SidePanel& side);
    // The unit that the side's unit combo shows becomes the side's unit, when it is in the list.
    void adoptShownUnit(const SidePanel& side);
    // The side's check boxes, groups, validity area and data-file path set from the options.
    void setPanelFromOptions(const SidePanel& side);
    // The points of the source data file read into `points` (not transformed), under the run
    // guard. Throws the error of the reading.
    void loadSourcePoints();
    // While a calculation runs, the tab shown goes back to the data mode; returns true then.
    bool keepModeTabWhileRunning(QTabWidget* tabs);
    // After a failed change of tab: the data mode `mode` again (its format lists refilled when
    // it had changed), and both tab widgets show its tab, without running their slots.
    void restoreMode(int mode);
    // The file dialog of the side's Select button, opening in the directory of the side's path
    // or else of `other`'s; `save` chooses a file to write rather than one to read.
    void selectDataFile(const SidePanel& side, const EndpointOptions& other, bool save);

    void makeConnections();
    // "" when the target CRS gives a meridian convergence and a scale error (a projected CRS
    // whose projection computes them); for a Lambert azimuthal equal-area target, the message
    // that says it gives none, as a run refuses C and S for it. Any other CRS type gives "" too (it
    // has no convergence to print).
    std::string targetWithoutConvergence() const;
    // The format in which Copy Target Point writes the target point: the coordinates that the
    // target's CRS type gives (X Y Z and L P H for a geocentric target, L P H for a geographic
    // one, E N H and L P H for a projected one), with the id first when the target format has
    // one and the vertical height V last when it has one.
    std::string copyTargetPointFormat() const;
    // The focus order of the point panels: the source point edits in the order of the source
    // format, then Calculate, then the target point edits in the order of the target format.
    void orderPointFocus();
    // The target point's value edits emptied (the id is kept).
    void clearTargetPoint();
    // The source point as the source edits show it: the display unit, digits and plain-DMS flag
    // of the source side.
    PointRecord sourceShown(const PointRecord& point) const;
    // A pasted text: a line of several numbers, in a unit other than DMS and DM, fills the point
    // in the order of the source format (`parsePastedPoint`); any other text goes into `edit`.
    void pasteIntoSourceEdit(QLineEdit* edit, const QString& text);
    // After a change of the source angular unit, the longitude and latitude are converted from
    // the unit they were typed in and shown again in the new one. An edit that does not read in
    // its former unit keeps its text and is read again in the new unit.
    // Returns that error, "" when there is none.
    std::string followSourceUnit();
    // The source edits of the source format's letters read strictly in the current unit into
    // the point: the calculation computes what the edits show. Throws the error of an edit that
    // does not read (a bad angle, a text that is not a number).
    void readSourceEdits();
    // The fields a run needs: the data-file paths in file mode, the point's id in point mode
    // when the source format has one. Throws the message that names the empty field.
    void checkRunFields() const;
    // The side's vertical frame combo: enabled while its vertical group is checked and the
    // authoritative frames are not chosen, visible unless they are.
    void enableVerticalFrameChooser(const SidePanel& side);
    void numericSourceEdit(double PointRecord::*member, const QString& text);
    void angleSourceEdit(bool longitude, const QString& text);
    // Refuses a target data file that is an options file: the one in use, or that of any zone of
    // the start directory (FileClashMessage + ": " + the target + FileClashJoin + the options
    // file), or a new file whose name begins with the options-file prefix in a zone directory,
    // which would be taken for that zone's options file (OptionsFileNameTargetMessage + ": " +
    // the target).
    void refuseOptionsFileTarget() const;
    void runFileCalculation();
    void runPointCalculation();
    void calculate();

    // A choice that the options file names with an id the catalogue does not have, or does not
    // offer for the other choices: its combo box shows nothing and its setting stays empty (the
    // lists' rebuilds do not complete it) until it is chosen; meanwhile no run starts, and the
    // options file is written back with the value it held.
    struct UnresolvedChoice {
        QComboBox* MainWindow::*combo;
        std::string message;  // OptionsFileKeyStart + the key + ": " + the value + why
        std::string stored;   // the value of the options file
        std::string& (*member)(OptionsRecord&);
        std::string& (*derived)(OptionsRecord&);  // a setting that follows it, or null
        void clear(OptionsRecord& record) const {
            member(record).clear();
            if (derived != nullptr) derived(record).clear();
        }
    };
    // The ids of the options just read that name nothing in the catalogue, emptied so that the
    // lists are completed from the other choices (before the lists are built).
    void findUnknownIds();
    // The choices that the lists just built do not offer.
    void findChoicesNotOffered();
    // The choices found by the two above made empty in the window (a transformation goes to
    // the first entry of its list, whose id is empty); returns their messages.
    std::vector<std::string> leaveUnresolvedChoicesEmpty();
    // `getAllGeodeticSubsetLists` on the window's options, the unresolved choices kept empty.
    void rebuildLists();
    // The combo's choice is made: it is no longer unresolved.
    void resolveChoice(QComboBox* combo);
    // The options as the options file is to hold them: the unresolved choices with the values
    // they were read with.
    OptionsRecord optionsToWrite() const;
    std::vector<UnresolvedChoice> foundChoices;
    std::vector<UnresolvedChoice> unresolved;
    // The unit keys of the options file just read that name no angular unit.
    std::vector<UnitKeyProblem> unitProblems;
    // The source unit of the options file names no angular unit: the stored longitude and
    // latitude, of a unit nobody knows, are not shown; once a unit is chosen they are dropped
    // unless typed anew.
    bool sourceUnitUnknown = false;

    bool running = false;
    // The unit in which the longitude and latitude of `options.point` are held: the source unit
    // they were typed or loaded in.
    std::string sourcePointUnit;
    // The longitude and latitude of `options.point` before their edits were last edited (set
    // when an edit takes the focus, and whenever the point is set otherwise), in the source
    // unit: an edit whose text is refused gives the point back that value.
    struct {
        double L = 0.0;
        double P = 0.0;
    } angleBeforeEdit;
    void rememberAngles();
    // Non-zero while `populateComboBox` fills a combo: the transient choices of a fill do not
    // convert the source point.
    int comboFills = 0;
    // The options in memory came from a file that was read whole; only then are they written
    // back, so that a file that failed to load is never overwritten.
    bool optionsLoaded = false;
    QSplitter* transformationSplitter = nullptr;
};

// A modal message box with the text.
void showMessage(const QString& text);
// A modal message box with the text, the window title and the picture at iconPath as its icon.
void showMessageWithIcon(const QString& text, const QString& title, const QString& iconPath);
// A modal question with Yes and No buttons (No by default, also when the box is closed); true
// for Yes.
bool askQuestion(const QString& text, const QString& title);

// Makes `dir` the current directory and returns the name of its first entry (in name order,
// ignoring case) whose name begins with "orvex_options", or "" when there is none.
QString findOptionsFile(const QString& dir);
// Makes `dir` the current directory and returns the modification time of that entry, or
// 1 January 2000 (local time) when there is none.
QDateTime optionsFileDate(const QString& dir);

// The program's settings made after the QApplication is built: the Fusion style and the classic
// numeric locale (the application object adopts the desktop's locale, but catalogues and options
// files are read with a decimal point).
void ConfigureApplication(QApplication* application);
// The window's palette (a solid rgb(222,222,255) background) and font (Verdana, 8 points).
void ConfigureWindowAppearance(QWidget* window);

#endif  // ORVEX_GUI_MAINWINDOW_H
