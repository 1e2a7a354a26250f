// The main window: construction, layout, menus, zones, the loading of the options and the
// catalogue, the setting of every widget from the options, and the writing back on exit.
#include "gui/mainwindow.h"

#include <QApplication>
#include <QBrush>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QStyleFactory>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <exception>
#include <locale>

#include "gui/optionsfile.h"
#include "model/names.h"
#include "model/pointformat.h"
#include "model/text.h"
#include "operations/catalogue/load.h"
#include "processing/queries.h"

namespace {

// `index` is a position in GuiLabel and is used without a range check, so callers pass the LABEL_
// constants. The table's text is itself the key of the translation lookup: where no translation is
// installed for it, the text comes back as it stands.
QString Label(int index) { return QObject::tr(GuiLabel[index].c_str()); }

QString FromText(const std::string& text) { return QString::fromStdString(text); }

// The grids of the window are tight, so that both layouts fit a screen of 1366 x 768 pixels with
// room for a title bar and a panel.
void Compact(QGridLayout* grid) {
    // Left, top, right and bottom, in pixels. layoutFileRow sets narrower margins after calling
    // this, so the call has to come before any margins of the caller's own.
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setSpacing(3);
}

// A choice list as wide as its minimum, or as `characters` characters, not as its longest entry:
// the window's width does not follow the catalogue's names (the open list shows them whole).
void LimitWidth(QComboBox* combo, int characters) {
    // This policy is what makes the minimum contents length below count; under a policy that
    // follows the contents, the longest entry would set the width again.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(characters);
}

// Applied twice: by buildDataPanel when the label is laid out, and by InitWidgetValues on each
// load, so that a change of zone also changes the logo.
QString LogoStyleSheet(const std::string& logo) {
    return FromText("background-image:url(" + logo +
                    "); background-position: center; background-repeat: no;");
}

}  // namespace

// ---- program settings ----------------------------------------------------------------------

void ConfigureApplication(QApplication* application) {
    // The application takes ownership of the style, so nothing here keeps or deletes it.
    application->setStyle(QStyleFactory::create("Fusion"));
    // The application object has adopted the desktop's locale; numbers are read and written
    // with a decimal point everywhere.
    std::locale::global(std::locale::classic());
    // This covers the C functions that read and write numbers, as the line above covers the C++
    // streams. Both have to come after the QApplication is constructed, because on Unix its
    // constructor sets the C locale from the environment and would undo an earlier call.
    std::setlocale(LC_NUMERIC, "C");
}

// main calls this after the window is built, so the widths fitted in the constructor were measured
// with the former font. Setting the font here sends a FontChange event, and changeEvent then fits
// the fields again.
void ConfigureWindowAppearance(QWidget* window) {
    QPalette palette;
    const QBrush brush(QColor(222, 222, 255), Qt::SolidPattern);
    // The brush goes into all three groups, so the ground keeps its colour when the window loses
    // the focus or is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, window->backgroundRole(), brush);
    // A palette set on the window is also taken over by child widgets that have none of their own;
    // the same holds for the font below.
    window->setPalette(palette);
    QFont font("Verdana", 8, QFont::Normal, false);
    window->setFont(font);
}

// ---- message boxes -------------------------------------------------------------------------

void showMessage(const QString& text) {
    // exec() runs its own event loop and returns when the box is closed, so the caller waits here.
    // That is why loadOptions can show its message through such a box and end the program straight
    // afterwards.
    QMessageBox box;
    box.setText(text);
    box.exec();
}

// A path that cannot be loaded gives a null pixmap: the box then appears without a picture, and
// the text is still shown.
void showMessageWithIcon(const QString& text, const QString& title, const QString& iconPath) {
    QMessageBox box;
    box.setText(text);
    box.setWindowTitle(title);
    box.setIconPixmap(QPixmap(iconPath));
    box.exec();
}

// Returns true when Yes was chosen. No is both the default and the escape button, so Return
// pressed straight away, Escape and closing the box all give false; a caller can put a destructive
// step behind this answer.
bool askQuestion(const QString& text, const QString& title) {
    QMessageBox box;
    box.setText(text);
    box.setWindowTitle(title);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

// ---- zones ---------------------------------------------------------------------------------

namespace {

// Changes the current directory of the whole process and leaves it changed. Callers that need
// another directory afterwards must set it themselves, as buildZoneMenu does after its scan. The
// list is sorted by name without regard to case, so where a folder holds several options files,
// the first by name is the one the callers take.
QFileInfoList OptionsFiles(const QString& dir) {
    QDir::setCurrent(dir);
    const QDir here(QDir::currentPath());
    return here.entryInfoList(QStringList{FromText(OptionsFilePrefix) + "*"}, QDir::Files,
                              QDir::Name | QDir::IgnoreCase);
}

}  // namespace

// The result is a bare file name, not a path. It can be opened because OptionsFiles has just made
// `dir` the current directory; once that changes, the name no longer points to the same file. A
// folder without an options file gives an empty string.
QString findOptionsFile(const QString& dir) {
    const QFileInfoList files = OptionsFiles(dir);
    return files.isEmpty() ? QString() : files.first().fileName();
}

// The date belongs to the same file that findOptionsFile returns, the first by name, and not to
// the newest file of the folder. A folder without one gets ReferenceDate, the value from which
// buildZoneMenu starts its search.
QDateTime optionsFileDate(const QString& dir) {
    const QFileInfoList files = OptionsFiles(dir);
    if (files.isEmpty())
        return QDateTime(QDate(ReferenceDate.year, ReferenceDate.month, ReferenceDate.day),
                         QTime(ReferenceDate.hour, ReferenceDate.minute, ReferenceDate.second));
    return files.first().lastModified();
}

// Adds one menu entry for each subfolder that holds an options file and returns the name of the
// file changed last, leaving its folder as the current directory. Without any such subfolder the
// result is empty. The subfolders are listed before the loop, because each call of findOptionsFile
// changes the current directory; baseDir, an absolute path, keeps the later lookups independent of
// that.
std::string MainWindow::buildZoneMenu() {
    QString result;
    QString chosenDir;
    const QStringList names =
        QDir(QDir::currentPath())
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    menuZone = new QMenu(Label(LABEL_ZONE), this);
    menuZone->setObjectName("menuZone");
    ui.menuBar->addMenu(menuZone);
    QDateTime best =
        QDateTime(QDate(ReferenceDate.year, ReferenceDate.month, ReferenceDate.day),
                  QTime(ReferenceDate.hour, ReferenceDate.minute, ReferenceDate.second));
    for (const QString& name : names) {
        const QString f = findOptionsFile(baseDir + name);
        if (f.isEmpty()) continue;
        QAction* action = menuZone->addAction(name);
        // The object name carries the folder's name to menuZone_triggered, which reads it back
        // from the sender.
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, &MainWindow::menuZone_triggered);
        const QDateTime t = optionsFileDate(baseDir + name);
        // The first zone found is taken whatever its date; a later one replaces it if it is
        // strictly newer. With A changed at 10:00, B at 12:00 and C also at 12:00, A is taken
        // first, B replaces it, and C, being no newer, leaves B chosen.
        if (result.isEmpty() || best < t) {
            best = t;
            result = f;
            chosenDir = baseDir + name;
        }
    }
    // The scan has left the process in the last folder it looked at. The returned name is
    // relative, so the chosen folder has to become the current one again before loadOptions reads
    // the file.
    if (!result.isEmpty()) QDir::setCurrent(chosenDir);
    return result.toStdString();
}

// Switches to the zone whose menu entry was triggered; while a run goes on the request is ignored.
// The options in use are written first, because InitWidgetValues replaces them with those of the
// new zone. A failure to write is shown and does not stop the switch.
void MainWindow::menuZone_triggered() {
    if (running) return;
    try {
        // False when no set of options has been read completely; there is then nothing fit to be
        // written.
        if (optionsLoaded) {
            const OptionsRecord written = optionsToWrite();
            WriteOptionsFile(&written);
        }
    } catch (const std::string& text) {
        showMessage(FromText(text));
    }
    // sender() is set while a signal is being delivered to this slot. A plain call of the function
    // gives null and ends here, after the writing but before any change of zone.
    QObject* action = sender();
    if (action == nullptr) return;
    const QString name = action->objectName();
    QDir::setCurrent(baseDir + name);
    InitWidgetValues(findOptionsFile(baseDir + name).toStdString());
    // loadOptions set this to false at the start of the load. It becomes true again when the
    // widgets hold the values of the new zone.
    widgetsInitialised = true;
}

// ---- the form ------------------------------------------------------------------------------

void Ui_MainWindow::setupUi(QMainWindow* window) {
    if (window->objectName().isEmpty()) window->setObjectName("MainWindow");
    window->resize(400, 300);
    // A placeholder: the constructor later installs the real central widget, which makes the main
    // window delete this one, and points ui.centralWidget to the new one.
    centralWidget = new QWidget(window);
    centralWidget->setObjectName("centralWidget");
    window->setCentralWidget(centralWidget);
    menuBar = new QMenuBar(window);
    menuBar->setObjectName("menuBar");
    menuBar->setGeometry(QRect(0, 0, 400, 21));
    window->setMenuBar(menuBar);
    statusBar = new QStatusBar(window);
    statusBar->setObjectName("statusBar");
    window->setStatusBar(statusBar);
    retranslateUi(window);
    // Connects slots whose names follow the pattern on_object_signal. The slots that
    // makeConnections wires have no such prefix, so they are not connected a second time here.
    QMetaObject::connectSlotsByName(window);
}

void Ui_MainWindow::retranslateUi(QMainWindow* window) {
    // A first title; loadOptions replaces it with the title from the options.
    window->setWindowTitle(QCoreApplication::translate("MainWindow", "MainWindow"));
}

// ---- construction --------------------------------------------------------------------------

MainWindow::MainWindow(const std::string& path) : QMainWindow(nullptr) {
    // The edits and labels; they join the widget tree when the panels are laid out.
    std::vector<QLineEdit**> edits = {
        &lineditSourceDataFile, &lineditTargetDataFile, &lineditSourceI, &lineditSourceX,
        &lineditSourceY,        &lineditSourceZ,        &lineditSourceL, &lineditSourceP,
        &lineditSourceH,        &lineditSourceE,        &lineditSourceN, &lineditSourceV,
        &lineditSourceC,        &lineditSourceS,        &lineditSourceD, &lineditTargetI,
        &lineditTargetX,        &lineditTargetY,        &lineditTargetZ, &lineditTargetL,
        &lineditTargetP,        &lineditTargetH,        &lineditTargetE, &lineditTargetN,
        &lineditTargetV,        &lineditTargetC,        &lineditTargetS, &lineditTargetD,
        &lineditSourceEpoch,    &lineditTargetEpoch};
    // Each edit gets the window as its parent and is therefore deleted with it. They are made
    // before the options are loaded and the panels built, since sourcePanel and targetPanel hand
    // them on.
    for (QLineEdit** edit : edits) *edit = new QLineEdit(this);
    for (QLineEdit* edit :
         {lineditSourceX, lineditSourceY, lineditSourceZ, lineditSourceL, lineditSourceP,
          lineditSourceH, lineditSourceE, lineditSourceN, lineditSourceV})
        edit->installEventFilter(this);
    // The target point shows a result: it is read and copied, never typed.
    for (QLineEdit* edit :
         {lineditTargetI, lineditTargetX, lineditTargetY, lineditTargetZ, lineditTargetL,
          lineditTargetP, lineditTargetH, lineditTargetE, lineditTargetN, lineditTargetV,
          lineditTargetC, lineditTargetS, lineditTargetD})
        edit->setReadOnly(true);
    for (QLabel** label : {&labelStatus, &labelSourceGeodeticInfo, &labelSourceVerticalInfo,
                           &labelTargetGeodeticInfo, &labelTargetVerticalInfo, &labelSourceHeader,
                           &labelTargetHeader})
        *label = new QLabel(this);
    // Has to come before buildZoneMenu and buildMenus, which add their menus to the menu bar
    // created here.
    ui.setupUi(this);
    openDocument = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    // With a direct connection the slot runs inside the emitting call, in the emitting thread, and
    // has finished when that call returns; a queued one would wait for the event loop, which is
    // not yet running during the constructor. loadOptions later hands the herald to the catalogue
    // as its message bearer.
    connect(&herald, &MessageHerald::messageSignal, this, &MainWindow::displayMessageFromOrvexlib,
            Qt::DirectConnection);
    formatSlotsEnabled = true;
    // Taken before the zone scan, which changes the current directory. The zone folders are found
    // as baseDir + name for as long as the window lives.
    baseDir = QDir::currentPath() + "/";

    std::string optionsPath = path;
    // An xml path names the options file directly, and no zone menu is built. Any other argument,
    // or none, leads to the zone search. The options are read at this early point because the
    // menus' titles, the separator, the layout and the point formats depend on them;
    // InitWidgetValues reads the same file again once the widgets exist.
    if (ExtensionOfPath(path) == "xml") {
        loadOptions(optionsPath);
    } else {
        optionsPath = buildZoneMenu();
        loadOptions(optionsPath);
        // The zone menu had to be built before the options were known, since it is what finds
        // their file, so a title of its own can be set only now.
        if (!options.menuTitle_zone.empty()) menuZone->setTitle(FromText(options.menuTitle_zone));
    }
    buildMenus();

    // The widgets of the panels.
    groupboxSourceGeodeticCRS = new QGroupBox(this);
    groupboxTargetGeodeticCRS = new QGroupBox(this);
    groupboxInput = new QGroupBox(this);
    groupboxOutput = new QGroupBox(this);
    groupboxSourceVerticalCRS = new QGroupBox(this);
    groupboxTargetVerticalCRS = new QGroupBox(this);
    groupboxGeodeticTransfo = new QGroupBox(this);
    groupboxVerticalTransfo = new QGroupBox(this);
    checkboxSourceVerticalAuthoritative = new QCheckBox(this);
    checkboxTargetVerticalAuthoritative = new QCheckBox(this);
    selectBtnSourceDataFile = new QPushButton(this);
    selectBtnTargetDataFile = new QPushButton(this);
    for (QComboBox** combo :
         {&comboboxSourceGeodeticFrame, &comboboxSourceGeodeticCRS, &comboboxTargetGeodeticFrame,
          &comboboxTargetGeodeticCRS, &comboboxSourceVerticalFrame, &comboboxTargetVerticalFrame,
          &comboboxGeodeticTransfo, &comboboxVerticalTransfo, &comboboxSourceAngularUnit,
          &comboboxSourceFormat, &comboboxTargetAngularUnit, &comboboxTargetFormat})
        *combo = new QComboBox(this);
    tabwidgetSourceDataFile = new QTabWidget(this);
    tabwidgetTargetDataFile = new QTabWidget(this);
    buttonProcess = new QToolButton(this);
    buttonProcess->installEventFilter(this);
    labelLogo = new QLabel(this);

    // Both panels need the loaded options and all the widgets created above. The field widths are
    // fitted after the second panel, when the edits of both sides are in place.
    buildDataPanel("Input");
    transformationSplitter = buildTransformationSplitter();
    buildDataPanel("Output");
    fitFieldWidths();
    // displayCommandLine can throw a std::string. Caught here, it becomes a message; if it left
    // the constructor, there would be no window.
    try {
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }

    // The main splitter.
    QSplitter* mainSplitter = new QSplitter(Qt::Vertical);
    // addWidget gives each group box to its splitter, which replaces the window as its parent. In
    // the end all of them belong to the central widget. buildDataPanel tests the same option, so
    // the placing inside the panels and the placing of the panels agree.
    if (options.appStyle == LayoutHorizontal) {
        QSplitter* panels = new QSplitter(Qt::Horizontal);
        QSplitter* left = new QSplitter(Qt::Vertical);
        left->addWidget(new QSplitter(Qt::Vertical));
        left->addWidget(groupboxInput);
        QSplitter* right = new QSplitter(Qt::Vertical);
        right->addWidget(new QSplitter(Qt::Vertical));
        right->addWidget(groupboxOutput);
        panels->addWidget(left);
        panels->addWidget(right);
        mainSplitter->addWidget(panels);
    } else {
        mainSplitter->addWidget(new QSplitter(Qt::Vertical));
        mainSplitter->addWidget(groupboxInput);
        mainSplitter->addWidget(new QSplitter(Qt::Vertical));
        mainSplitter->addWidget(groupboxOutput);
    }
    QSplitter* transformationRow = new QSplitter(Qt::Horizontal);
    transformationRow->addWidget(transformationSplitter);
    mainSplitter->addWidget(transformationRow);
    // The status label in an area that grows with its text, up to StatusLinesShown lines, and
    // scrolls beyond: a long command line (file paths) or several messages are read whole.
    statusArea = new QScrollArea;
    statusArea->setObjectName("statusArea");
    statusArea->setFrameShape(QFrame::NoFrame);
    statusArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    statusArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    statusArea->setWidgetResizable(true);
    labelStatus->setWordWrap(true);
    // A margin of its ground around the text: a line is never drawn against the label's edge.
    labelStatus->setMargin(2);
    statusArea->setWidget(labelStatus);
    // The height the label needs depends on the viewport's width, so the events of the viewport
    // are watched and not just those of the area around it.
    statusArea->viewport()->installEventFilter(this);
    mainSplitter->addWidget(statusArea);
    fitStatusArea();

    if (options.scrollArea) {
        QScrollArea* scroll = new QScrollArea;
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setWidgetResizable(true);
        scroll->setWidget(mainSplitter);
        if (options.appStyle == LayoutHorizontal) {
            scroll->setMinimumWidth(850);
            scroll->setMinimumHeight(450);
        } else {
            scroll->setMinimumWidth(600);
            scroll->setMinimumHeight(600);
            // There may be no screen, and then no upper limit is set. Otherwise the area is never
            // taller than the screen, and what does not fit is reached by scrolling.
            if (QScreen* screen = QGuiApplication::primaryScreen())
                scroll->setMaximumHeight(screen->geometry().height());
        }
        // The main window takes ownership of the new widget and deletes the placeholder from
        // setupUi. The pointer in `ui` would be left dangling without the assignment below.
        setCentralWidget(scroll);
        ui.centralWidget = scroll;
    } else {
        setCentralWidget(mainSplitter);
        ui.centralWidget = mainSplitter;
    }

    // The connections are made after the panels are built, so the building does not run the slots,
    // and before InitWidgetValues, so that changes it makes to the widgets reach them.
    makeConnections();

    InitWidgetValues(optionsPath);
    widgetsInitialised = true;
    statusBar()->showMessage(QString());
    // The focus goes to the window itself, so no edit starts with the cursor in it.
    setFocus();
}

// Writes the options back when the window is destroyed, provided they were loaded. Both kinds of
// exception are caught because one that leaves a destructor ends the program at once; the
// program's own failures are thrown as std::string, which the handler for std::exception would not
// catch.
MainWindow::~MainWindow() {
    if (!optionsLoaded) return;
    try {
        const OptionsRecord written = optionsToWrite();
        WriteOptionsFile(&written);
    } catch (const std::string& text) {
        showMessage(FromText(text));
    } catch (const std::exception& error) {
        showMessage(FromText(ExceptionPrefix + error.what()));
    }
}

// Needs the loaded options for the menu titles and the separator. The check marks are not set
// here: InitWidgetValues sets them on each load, so they also follow a change of zone.
void MainWindow::buildMenus() {
    // A title given in the options wins over the built-in label; an empty one means that none was
    // given.
    auto title = [](int label, const std::string& custom) {
        return custom.empty() ? Label(label) : FromText(custom);
    };
    auto add = [this](QMenu* menu, int label, const char* shortcut, bool checkable,
                      void (MainWindow::*slot)()) {
        QAction* action = menu->addAction(Label(label));
        if (shortcut != nullptr) action->setShortcut(QKeySequence(tr(shortcut)));
        action->setCheckable(checkable);
        // `triggered` comes from the user's choice or a shortcut, not from setChecked().
        // InitWidgetValues can therefore set the check marks without running the slots.
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    menuDisplay = ui.menuBar->addMenu(title(LABEL_DISPLAY, options.menuTitle_display));
    actionLayout =
        add(menuDisplay, LABEL_LAYOUT, nullptr, false, &MainWindow::menuDisplay_Layout_triggered);
    actionBounding = add(menuDisplay, LABEL_SHOW_BOUNDING_BOXES, nullptr, true,
                         &MainWindow::menuDisplay_Bounding_triggered);
    actionCS = add(menuDisplay, LABEL_PRINT_MORE_RESULTS, nullptr, true,
                   &MainWindow::menuDisplay_CS_triggered);
    actionDMS =
        add(menuDisplay, LABEL_PLAIN_DMS, nullptr, true, &MainWindow::menuDisplay_DMS_triggered);
    actionScrollArea = add(menuDisplay, LABEL_SCROLL_AREA, nullptr, true,
                           &MainWindow::menuDisplay_scrollArea_triggered);

    menuTool = ui.menuBar->addMenu(title(LABEL_TOOLS, options.menuTitle_tool));
    actionCopyCL = add(menuTool, LABEL_COPY_COMMAND_LINE, "Ctrl+c", false,
                       &MainWindow::menuTool_CopyCL_triggered);
    actionClear = add(menuTool, LABEL_CLEAR_COORDINATES, "Ctrl+e", false,
                      &MainWindow::menuTool_Clear_triggered);
    actionSwap = add(menuTool, LABEL_SWAP, "Ctrl+i", false, &MainWindow::menuTool_Swap_triggered);
    actionCopyTargetPoint = add(menuTool, LABEL_COPY_TARGET_POINT, "Ctrl+t", false,
                                &MainWindow::menuTool_CopyTargetPoint_triggered);
    actionAuthoritative = add(menuTool, LABEL_USE_AUTHORITATIVE_VERTICAL_FRAMES, "Ctrl+v", true,
                              &MainWindow::menuTool_Authoritative_triggered);
    menuSeparator = menuTool->addMenu(Label(LABEL_FILE_FIELD_SEPARATOR));
    comboboxSeparator = new QComboBox(this);
    comboboxSeparator->setEditable(true);
    // The separator in use is added first and so becomes the current entry; the loop then leaves
    // it out of the standard list to avoid showing it twice. With a, b, c as the list and b in
    // use, the entries are b, a, c. A separator outside the list is kept as well, as an extra
    // first entry.
    comboboxSeparator->addItem(FromText(options.separator));
    for (const std::string& name : FieldSeparator)
        if (name != options.separator) comboboxSeparator->addItem(FromText(name));
    separatorAction = new QWidgetAction(this);
    separatorAction->setDefaultWidget(comboboxSeparator);
    menuSeparator->addAction(separatorAction);
    // Connected after the list is filled, as adding the first entry already changes the current
    // text and would run the slot.
    connect(comboboxSeparator, &QComboBox::currentTextChanged, this,
            &MainWindow::comboboxSeparator_currentTextChanged);

    menuHelp = ui.menuBar->addMenu(title(LABEL_HELP, options.menuTitle_help));
    actionDoc =
        add(menuHelp, LABEL_DOCUMENTATION, "Ctrl+d", false, &MainWindow::menuHelp_Doc_triggered);
    actionUser =
        add(menuHelp, LABEL_USER_MANUAL, "Ctrl+u", false, &MainWindow::menuHelp_User_triggered);
    actionAbout =
        add(menuHelp, LABEL_ABOUT, "Ctrl+a", false, &MainWindow::menuHelp_About_triggered);
}

// Lays out one group box. `kind` is compared by its beginning, and a text that matches none of the
// three known ones is taken as the vertical transformation. combo2, checkbox and label may be null
// and are then left out; combo2 is placed in the geodetic CRS group and checkbox in the vertical
// one, while the other kinds do not place them. `label` goes to row 2, below either.
void MainWindow::layoutCRSGroupBox(const QString& kind, QGroupBox* group, QComboBox* combo1,
                                   QCheckBox* checkbox, QComboBox* combo2, QLabel* label,
                                   bool checkable) {
    QGridLayout* grid = new QGridLayout(group);
    Compact(grid);
    LimitWidth(combo1, 16);
    if (combo2 != nullptr) LimitWidth(combo2, 22);
    if (kind.left(12) == "Geodetic CRS") {
        group->setTitle(Label(LABEL_GEODETIC_REFERENCE_SYSTEM));
        combo1->setMinimumWidth(150);
        grid->addWidget(combo1, 0, 0);
        if (combo2 != nullptr) {
            combo2->setMinimumWidth(200);
            grid->addWidget(combo2, 0, 1);
        }
    } else if (kind.left(12) == "Vertical CRS") {
        group->setTitle(Label(LABEL_VERTICAL_REFERENCE_SYSTEM));
        combo1->setMinimumWidth(150);
        grid->addWidget(combo1, 0, 0);
        if (checkbox != nullptr) {
            checkbox->setMinimumWidth(200);
            checkbox->setText(Label(LABEL_AUTHORITATIVE_VERTICAL_FRAMES));
            grid->addWidget(checkbox, 1, 0);
        }
    } else {
        group->setTitle(Label(kind.left(23) == "Geodetic transformation"
                                  ? LABEL_GEODETIC_TRANSFORMATION
                                  : LABEL_VERTICAL_TRANSFORMATION));
        combo1->setMinimumWidth(200);
        grid->addWidget(combo1, 0, 0);
    }
    combo1->setCurrentIndex(0);
    if (label != nullptr) grid->addWidget(label, 2, 0, 1, 2, Qt::AlignLeft);
    group->setCheckable(checkable);
    if (checkable) group->setChecked(true);
}

void MainWindow::layoutFileRow(QTabWidget* tabs, QLineEdit* edit, QPushButton* button) {
    QWidget* page = new QWidget;
    QGridLayout* grid = new QGridLayout(page);
    Compact(grid);
    grid->setContentsMargins(2, 0, 2, 0);
    grid->addWidget(edit, 0, 0, 1, 2);
    button->setText(Label(LABEL_SELECT));
    button->setMaximumWidth(100);
    grid->addWidget(button, 0, 2);
    // The file page must be the first tab: InitWidgetValues selects a tab by options.dataMode - 1,
    // and mode 1, the file mode, has to give index 0. buildDataPanel therefore calls this before
    // buildCoordinateGrid.
    tabs->addTab(page, Label(LABEL_FILE));
}

// Gathers the parts of the source side so that one piece of code can serve both sides. `options`
// in the result refers to the window's own record: what is written through it, as in
// adoptShownUnit, changes options.source. The values are given by position, and many neighbours
// have the same type, so a swapped pair would still compile; keep this order equal to the
// declaration and to targetPanel. Call it after the widgets have been created.
MainWindow::SidePanel MainWindow::sourcePanel() {
    return SidePanel{
        options.source,
        lists.source,
        "source",
        "Input",
        groupboxSourceGeodeticCRS,
        comboboxSourceGeodeticFrame,
        comboboxSourceGeodeticCRS,
        labelSourceGeodeticInfo,
        groupboxSourceVerticalCRS,
        comboboxSourceVerticalFrame,
        checkboxSourceVerticalAuthoritative,
        labelSourceVerticalInfo,
        labelSourceHeader,
        comboboxSourceFormat,
        comboboxSourceAngularUnit,
        lineditSourceEpoch,
        tabwidgetSourceDataFile,
        lineditSourceDataFile,
        selectBtnSourceDataFile,
        {lineditSourceI, lineditSourceX, lineditSourceY, lineditSourceZ, lineditSourceL,
         lineditSourceP, lineditSourceH, lineditSourceE, lineditSourceN, lineditSourceV,
         lineditSourceC, lineditSourceS, lineditSourceD}};
}

// The counterpart of sourcePanel, with the same order of fields. The thirteen point edits also
// stand in the same order on both sides, I, X, Y, Z, L, P, H, E, N, V, C, S, D, so that code
// indexing them needs no distinction of side.
MainWindow::SidePanel MainWindow::targetPanel() {
    return SidePanel{
        options.target,
        lists.target,
        "target",
        "Output",
        groupboxTargetGeodeticCRS,
        comboboxTargetGeodeticFrame,
        comboboxTargetGeodeticCRS,
        labelTargetGeodeticInfo,
        groupboxTargetVerticalCRS,
        comboboxTargetVerticalFrame,
        checkboxTargetVerticalAuthoritative,
        labelTargetVerticalInfo,
        labelTargetHeader,
        comboboxTargetFormat,
        comboboxTargetAngularUnit,
        lineditTargetEpoch,
        tabwidgetTargetDataFile,
        lineditTargetDataFile,
        selectBtnTargetDataFile,
        {lineditTargetI, lineditTargetX, lineditTargetY, lineditTargetZ, lineditTargetL,
         lineditTargetP, lineditTargetH, lineditTargetE, lineditTargetN, lineditTargetV,
         lineditTargetC, lineditTargetS, lineditTargetD}};
}

// Builds one panel; a name other than "Input" gives the output panel. The Calculate button and the
// logo are placed in the output panel alone, which is why its rows differ from those of the input
// panel.
void MainWindow::buildDataPanel(const QString& name) {
    const bool input = name == "Input";
    const SidePanel side = input ? sourcePanel() : targetPanel();
    QGroupBox* panel = input ? groupboxInput : groupboxOutput;
    panel->setTitle(Label(input ? LABEL_INPUT : LABEL_OUTPUT));
    panel->setContentsMargins(2, 0, 2, 0);
    panel->setAlignment(Qt::AlignHCenter);
    panel->setStyleSheet("QGroupBox {font: bold}");
    QGridLayout* grid = new QGridLayout(panel);
    Compact(grid);
    LimitWidth(side.format, 30);

    // The panels stand side by side in the horizontal layout, one above the other in the
    // vertical one: there the vertical CRS group, the Calculate button and the logo go to the
    // right of the rows that the horizontal layout has them below, so that the window keeps to
    // the height of a 1366 x 768 screen.
    const bool wide = options.appStyle != LayoutHorizontal;
    layoutCRSGroupBox("Geodetic CRS", side.geodeticGroup, side.geodeticFrame, nullptr,
                      side.geodeticCRS, side.geodeticInfo, false);
    grid->addWidget(side.geodeticGroup, 0, 0, 2, 3);
    grid->addWidget(side.headerLabel, 2, 0, 1, 3);
    side.format->setMinimumWidth(300);
    grid->addWidget(side.format, 3, 0);
    grid->addWidget(side.angularUnit, 3, 1);
    side.epoch->setMinimumWidth(100);
    grid->addWidget(side.epoch, 3, 2);
    layoutCRSGroupBox("Vertical CRS", side.verticalGroup, side.verticalFrame,
                      side.verticalAuthoritative, nullptr, side.verticalInfo, true);
    // The geodetic group fills columns 0 to 2 of rows 0 and 1. The vertical group goes beside it
    // from column 3 in the wide form, and otherwise below the format row, in rows 4 and 5.
    if (wide)
        grid->addWidget(side.verticalGroup, 0, 3, 2, 2);
    else
        grid->addWidget(side.verticalGroup, 4, 0, 2, 2);
    QTabWidget* tabs = side.tabs;
    if (!input) {
        buttonProcess->setText(FromText(CalculateButtonText));
        // Disabled (while a run goes on) it looks as disabled as the settings around it.
        buttonProcess->setStyleSheet(
            "QToolButton { background-color : rgb(245,222,179); color : green; font: bold 14px; "
            "padding: 5px } QToolButton:disabled { background-color : rgb(224,224,224); "
            "color : rgb(150,150,150); }");
        labelLogo->setStyleSheet(LogoStyleSheet(options.logoFilename));
        labelLogo->setScaledContents(false);
        labelLogo->setMinimumSize(100, 110);
        if (wide) {
            grid->addWidget(buttonProcess, 2, 3, 2, 2, Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(labelLogo, 0, 5, 4, 1);
            grid->addWidget(tabs, 4, 0, 2, 6);
        } else {
            grid->addWidget(buttonProcess, 6, 0, 1, 2);
            grid->addWidget(labelLogo, 4, 2, 3, 2);
            grid->addWidget(tabs, 7, 0, 2, 3);
        }
    } else {
        // In the wide form the tabs start at row 4 in both panels. In the other form the input
        // tabs start at row 6, right after the vertical group, and the output tabs at row 7,
        // because row 6 holds the Calculate button there.
        grid->addWidget(tabs, wide ? 4 : 6, 0, 2, wide ? 6 : 3);
    }
    layoutFileRow(tabs, side.dataFile, side.selectDataFile);
    buildCoordinateGrid(side.name, tabs, side.options.formatId, side.pointEdits);
}

// Neither transformation group has a second list, an information label or a check mark, hence the
// null arguments and the false. The groups become children of the splitter, which the constructor
// puts in the last row above the status area.
QSplitter* MainWindow::buildTransformationSplitter() {
    QSplitter* splitter = new QSplitter(Qt::Horizontal);
    layoutCRSGroupBox("Geodetic transformation", groupboxGeodeticTransfo, comboboxGeodeticTransfo,
                      nullptr, nullptr, nullptr, false);
    layoutCRSGroupBox("Vertical transformation", groupboxVerticalTransfo, comboboxVerticalTransfo,
                      nullptr, nullptr, nullptr, false);
    groupboxGeodeticTransfo->setContentsMargins(2, 0, 2, 0);
    groupboxVerticalTransfo->setContentsMargins(2, 0, 2, 0);
    splitter->addWidget(groupboxGeodeticTransfo);
    splitter->addWidget(groupboxVerticalTransfo);
    return splitter;
}

// To be called once: a second call would connect every signal again and run each slot twice for
// one change. Of the target side's edits, the epoch and the data file are connected; its point
// edits are read-only and show results.
void MainWindow::makeConnections() {
    using W = MainWindow;
    // Picks the signal that carries the index, since Qt 5 also has one of the same name that
    // carries the text.
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(groupboxSourceGeodeticCRS, &QGroupBox::toggled, this,
            &W::groupboxSourceGeodeticCRS_toggled);
    connect(groupboxTargetGeodeticCRS, &QGroupBox::toggled, this,
            &W::groupboxTargetGeodeticCRS_toggled);
    connect(groupboxSourceVerticalCRS, &QGroupBox::toggled, this,
            &W::groupboxSourceVerticalCRS_toggled);
    connect(groupboxTargetVerticalCRS, &QGroupBox::toggled, this,
            &W::groupboxTargetVerticalCRS_toggled);
    connect(selectBtnSourceDataFile, &QPushButton::clicked, this,
            &W::selectBtnSourceDataFile_clicked);
    connect(selectBtnTargetDataFile, &QPushButton::clicked, this,
            &W::selectBtnTargetDataFile_clicked);
    connect(tabwidgetSourceDataFile, &QTabWidget::currentChanged, this,
            &W::tabwidgetSourceDataFile_currentChanged);
    connect(tabwidgetTargetDataFile, &QTabWidget::currentChanged, this,
            &W::tabwidgetTargetDataFile_currentChanged);
    connect(comboboxSourceGeodeticFrame, indexChanged, this,
            &W::comboboxSourceGeodeticFrame_currentIndexChanged);
    connect(comboboxSourceVerticalFrame, indexChanged, this,
            &W::comboboxSourceVerticalFrame_currentIndexChanged);
    connect(comboboxTargetGeodeticFrame, indexChanged, this,
            &W::comboboxTargetGeodeticFrame_currentIndexChanged);
    connect(comboboxTargetVerticalFrame, indexChanged, this,
            &W::comboboxTargetVerticalFrame_currentIndexChanged);
    connect(comboboxSourceGeodeticCRS, indexChanged, this,
            &W::comboboxSourceGeodeticCRS_currentIndexChanged);
    connect(comboboxTargetGeodeticCRS, indexChanged, this,
            &W::comboboxTargetGeodeticCRS_currentIndexChanged);
    connect(comboboxSourceFormat, indexChanged, this, &W::comboboxSourceFormat_currentIndexChanged);
    connect(comboboxTargetFormat, indexChanged, this, &W::comboboxTargetFormat_currentIndexChanged);
    connect(checkboxSourceVerticalAuthoritative, &QCheckBox::stateChanged, this,
            &W::checkboxSourceVerticalAuthoritative_stateChanged);
    connect(checkboxTargetVerticalAuthoritative, &QCheckBox::stateChanged, this,
            &W::checkboxTargetVerticalAuthoritative_stateChanged);
    connect(comboboxSourceAngularUnit, indexChanged, this,
            &W::comboboxSourceAngularUnit_currentIndexChanged);
    connect(comboboxTargetAngularUnit, indexChanged, this,
            &W::comboboxTargetAngularUnit_currentIndexChanged);
    connect(comboboxVerticalTransfo, indexChanged, this,
            &W::comboboxVerticalTransfo_currentIndexChanged);
    connect(comboboxGeodeticTransfo, indexChanged, this,
            &W::comboboxGeodeticTransfo_currentIndexChanged);
    connect(lineditSourceI, &QLineEdit::textChanged, this, &W::lineditSourceI_textChanged);
    connect(lineditSourceX, &QLineEdit::textChanged, this, &W::lineditSourceX_textChanged);
    connect(lineditSourceY, &QLineEdit::textChanged, this, &W::lineditSourceY_textChanged);
    connect(lineditSourceZ, &QLineEdit::textChanged, this, &W::lineditSourceZ_textChanged);
    connect(lineditSourceE, &QLineEdit::textChanged, this, &W::lineditSourceE_textChanged);
    connect(lineditSourceN, &QLineEdit::textChanged, this, &W::lineditSourceN_textChanged);
    connect(lineditSourceH, &QLineEdit::textChanged, this, &W::lineditSourceH_textChanged);
    connect(lineditSourceL, &QLineEdit::textChanged, this, &W::lineditSourceL_textChanged);
    connect(lineditSourceP, &QLineEdit::textChanged, this, &W::lineditSourceP_textChanged);
    connect(lineditSourceV, &QLineEdit::textChanged, this, &W::lineditSourceV_textChanged);
    connect(lineditSourceEpoch, &QLineEdit::textChanged, this, &W::lineditSourceEpoch_textChanged);
    connect(lineditTargetEpoch, &QLineEdit::textChanged, this, &W::lineditTargetEpoch_textChanged);
    connect(lineditSourceDataFile, &QLineEdit::textChanged, this,
            &W::lineditSourceDataFile_textChanged);
    connect(lineditTargetDataFile, &QLineEdit::textChanged, this,
            &W::lineditTargetDataFile_textChanged);
    connect(buttonProcess, &QToolButton::clicked, this, &W::buttonProcess_clicked);
    // Return in a source point edit calculates, as it does on the focused Calculate button.
    for (QLineEdit* edit :
         {lineditSourceI, lineditSourceX, lineditSourceY, lineditSourceZ, lineditSourceL,
          lineditSourceP, lineditSourceH, lineditSourceE, lineditSourceN, lineditSourceV})
        connect(edit, &QLineEdit::returnPressed, this, &W::buttonProcess_clicked);
}

// ---- options and catalogue -----------------------------------------------------------------

void MainWindow::loadOptions(std::string path) {
    // Reads the options, then the catalogue they name, and derives the lists of choices from both.
    // The order matters: ids are checked against the catalogue once it is loaded, unknown ones are
    // emptied before the lists are computed, and the remaining ones are compared with those lists.
    // A std::string thrown on the way is shown and ends the program.
    std::locale::global(std::locale::classic());
    // False until everything has been read, so that a load broken off halfway cannot lead to a
    // half-filled record being written over the options file.
    optionsLoaded = false;
    try {
        ReadOptionsFile(&options, path, &unitProblems);
        // The unit in which the longitude and latitude of the stored point are given. It is kept
        // apart from the unit of the options, which may change with the choices;
        // leaveUnresolvedChoicesEmpty clears it when the unit of the file is unknown.
        sourcePointUnit = options.source.angularUnit;
        sourceUnitUnknown = false;
        for (const UnitKeyProblem& problem : unitProblems)
            if (problem.key == "sourceDataUnit") sourceUnitUnknown = true;
        widgetsInitialised = false;
        options.getAllGeodeticSubsetLists = 1;
        // Mode 1 is a data file and mode 2 a single point. A different value, such as 0 or 7,
        // becomes 2; the tab index dataMode - 1 thus stays at 0 or 1.
        if (options.dataMode != 1 && options.dataMode != 2) options.dataMode = 2;
        loadMetadata(options.metadataFile, &geodeticSet, 0);
        // Both lists describe the options read last. After a change of zone, entries of the former
        // zone would otherwise be written into the new zone's file by optionsToWrite.
        foundChoices.clear();
        unresolved.clear();
        findUnknownIds();
        getAllGeodeticSubsetLists(&lists, &options, &geodeticSet);
        findChoicesNotOffered();
        geodeticSet.messageBearer = &herald;
        setWindowTitle(FromText(options.appTitle));
    } catch (const std::string& text) {
        showMessageWithIcon(FromText(text), FromText(options.appTitle),
                            FromText(options.imageFilename));
        // std::exit does not destroy the window in main, so its destructor, which writes the
        // options, does not run.
        std::exit(1);
    }
    optionsLoaded = true;
}

namespace {

using Member = std::string& (*)(OptionsRecord&);

// The settings that the options file names by id, with their keys and combo boxes.
struct IdSetting {
    // The key as it is written in the options file, quoted in the messages so that the user can
    // find the entry.
    const char* key;
    // Returns the field in whichever record it is given. The same setting can thus be read and
    // emptied in the window's options and filled again in the copy made by optionsToWrite.
    Member member;
    // A second field that goes with the first, or null. The two vertical frame settings have one:
    // the id of the vertical CRS of the same side.
    Member derived;
    // A pointer to member, so that these constants can exist without a window; it is applied to a
    // window as this->*combo. Two settings with the same value here share one list, which
    // findChoicesNotOffered relies on.
    QComboBox* MainWindow::*combo;
};

const IdSetting SourceFrame{
    "sourceGeodeticFrameId",
    [](OptionsRecord& o) -> std::string& { return o.source.geodeticFrameId; }, nullptr,
    &MainWindow::comboboxSourceGeodeticFrame};
const IdSetting TargetFrame{
    "targetGeodeticFrameId",
    [](OptionsRecord& o) -> std::string& { return o.target.geodeticFrameId; }, nullptr,
    &MainWindow::comboboxTargetGeodeticFrame};
const IdSetting SourceCRS{"sourceGeodeticCRSid",
                          [](OptionsRecord& o) -> std::string& { return o.source.geodeticCRSid; },
                          nullptr, &MainWindow::comboboxSourceGeodeticCRS};
const IdSetting TargetCRS{"targetGeodeticCRSid",
                          [](OptionsRecord& o) -> std::string& { return o.target.geodeticCRSid; },
                          nullptr, &MainWindow::comboboxTargetGeodeticCRS};
const IdSetting SourceVerticalFrame{
    "sourceVerticalFrameId",
    [](OptionsRecord& o) -> std::string& { return o.source.verticalFrameId; },
    [](OptionsRecord& o) -> std::string& { return o.source.verticalCRSid; },
    &MainWindow::comboboxSourceVerticalFrame};
const IdSetting TargetVerticalFrame{
    "targetVerticalFrameId",
    [](OptionsRecord& o) -> std::string& { return o.target.verticalFrameId; },
    [](OptionsRecord& o) -> std::string& { return o.target.verticalCRSid; },
    &MainWindow::comboboxTargetVerticalFrame};
// Shares its combo box with SourceVerticalFrame, as the vertical CRS has no list of its own. The
// target side is arranged in the same way.
const IdSetting SourceVerticalCRS{
    "sourceVerticalCRSid", [](OptionsRecord& o) -> std::string& { return o.source.verticalCRSid; },
    nullptr, &MainWindow::comboboxSourceVerticalFrame};
const IdSetting TargetVerticalCRS{
    "targetVerticalCRSid", [](OptionsRecord& o) -> std::string& { return o.target.verticalCRSid; },
    nullptr, &MainWindow::comboboxTargetVerticalFrame};
const IdSetting SourceFormat{"sourceDataFormat",
                             [](OptionsRecord& o) -> std::string& { return o.source.formatId; },
                             nullptr, &MainWindow::comboboxSourceFormat};
const IdSetting TargetFormat{"targetDataFormat",
                             [](OptionsRecord& o) -> std::string& { return o.target.formatId; },
                             nullptr, &MainWindow::comboboxTargetFormat};
const IdSetting SourceUnit{"sourceDataUnit",
                           [](OptionsRecord& o) -> std::string& { return o.source.angularUnit; },
                           nullptr, &MainWindow::comboboxSourceAngularUnit};
const IdSetting TargetUnit{"targetDataUnit",
                           [](OptionsRecord& o) -> std::string& { return o.target.angularUnit; },
                           nullptr, &MainWindow::comboboxTargetAngularUnit};
const IdSetting GeodeticTransfo{
    "geodeticTransfoId", [](OptionsRecord& o) -> std::string& { return o.geodeticTransfoId; },
    nullptr, &MainWindow::comboboxGeodeticTransfo};
const IdSetting VerticalTransfo{
    "verticalTransfoId", [](OptionsRecord& o) -> std::string& { return o.verticalTransfoId; },
    nullptr, &MainWindow::comboboxVerticalTransfo};

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Looks up the ids of the options file in the catalogue. Each one that is set but unknown is
// recorded in foundChoices, with its message and its old value, and then emptied in the options.
// An empty id counts as no choice and is passed over.
void MainWindow::findUnknownIds() {
    auto check = [&](const IdSetting& setting, bool known) {
        std::string& id = setting.member(options);
        if (id.empty() || known) return;
        foundChoices.push_back({setting.combo,
                                OptionsFileKeyStart + setting.key + ": " + id + UnknownIdText, id,
                                setting.member, setting.derived});
        // `id` refers to the field inside the options, so the record above has to be made first;
        // emptied earlier, the old value would be lost to both the message and the later writing
        // back.
        id.clear();
    };
    // An id is good for a geodetic list if its CRS has a frame and is not vertical. The id of a
    // vertical CRS under a geodetic key is therefore reported as unknown, although the catalogue
    // contains it.
    auto geodeticCRS = [&](const std::string& id) {
        const CRS* crs = geodeticSet.FindCRS(id);
        return crs != nullptr && crs->frame != nullptr && crs->crsType != VERTICAL;
    };
    // The id for authoritative vertical frames is accepted without a catalogue entry; any other id
    // must name a vertical CRS that has a frame.
    auto verticalCRS = [&](const std::string& id) {
        const CRS* crs = geodeticSet.FindCRS(id);
        return id == AuthoritativeVerticalCRSId ||
               (crs != nullptr && crs->frame != nullptr && crs->crsType == VERTICAL);
    };
    auto verticalFrame = [&](const std::string& id) {
        for (const VerticalReferenceFrame& frame : geodeticSet.verticalFrames)
            if (frame.GetId() == id) return true;
        return false;
    };
    auto transformation = [&](const std::vector<Transformation>& all, const std::string& id) {
        for (const Transformation& t : all)
            if (t.GetId() == id) return true;
        return false;
    };
    check(SourceFrame, geodeticSet.FindGeodeticFrame(options.source.geodeticFrameId) != nullptr);
    check(TargetFrame, geodeticSet.FindGeodeticFrame(options.target.geodeticFrameId) != nullptr);
    check(SourceCRS, geodeticCRS(options.source.geodeticCRSid));
    check(TargetCRS, geodeticCRS(options.target.geodeticCRSid));
    check(SourceVerticalFrame, verticalFrame(options.source.verticalFrameId));
    check(TargetVerticalFrame, verticalFrame(options.target.verticalFrameId));
    check(SourceVerticalCRS, verticalCRS(options.source.verticalCRSid));
    check(TargetVerticalCRS, verticalCRS(options.target.verticalCRSid));
    check(GeodeticTransfo,
          transformation(geodeticSet.geodeticTransformations, options.geodeticTransfoId));
    // A unit key that names no angular unit, left empty by the reader.
    for (const UnitKeyProblem& problem : unitProblems) {
        // A key other than that of the source unit is taken as the target unit. The field is
        // already empty, so the old value comes from the problem itself and not from the options.
        const IdSetting& setting = problem.key == SourceUnit.key ? SourceUnit : TargetUnit;
        foundChoices.push_back(
            {setting.combo, problem.message, problem.value, setting.member, setting.derived});
    }
    check(VerticalTransfo,
          transformation(geodeticSet.verticalTransformations, options.verticalTransfoId));
}

// The second check, for ids that the catalogue knows but the current lists do not contain, for
// example a target CRS that does not go with the chosen source. Unlike findUnknownIds it leaves
// the options as they are; the ids are emptied later, by leaveUnresolvedChoicesEmpty.
void MainWindow::findChoicesNotOffered() {
    auto check = [&](const IdSetting& setting, const std::string& id,
                     const std::vector<std::string>& offered) {
        if (id.empty() || Contains(offered, id)) return;
        // One message for each combo box. If the source's vertical CRS id was unknown and its
        // vertical frame is now found not to be offered, both belong to the same list, and the
        // first message stands.
        for (const UnresolvedChoice& found : foundChoices)
            if (found.combo == setting.combo) return;
        // For a format, `id` is the name without its suffixes, as the lists hold it, while the
        // value kept is the whole one from the options. What is written back is then exactly what
        // the file had.
        foundChoices.push_back({setting.combo,
                                OptionsFileKeyStart + setting.key + ": " + id + NotOfferedIdText,
                                setting.member(options), setting.member, setting.derived});
    };
    // The formats offered differ between a data file and a single point, so the id is compared
    // with the list of the current mode.
    const bool file = options.dataMode == 1;
    check(TargetFrame, options.target.geodeticFrameId, lists.target.geodeticFrameIds);
    check(SourceCRS, options.source.geodeticCRSid, lists.source.geodeticCRSIds);
    check(TargetCRS, options.target.geodeticCRSid, lists.target.geodeticCRSIds);
    // Without a height or vertical part in the format, the vertical frame plays no role, and one
    // that is not offered is not reported.
    if (FormatHasVertical(options.source.formatId))
        check(SourceVerticalFrame, options.source.verticalFrameId, lists.source.verticalFrameIds);
    if (FormatHasVertical(options.target.formatId))
        check(TargetVerticalFrame, options.target.verticalFrameId, lists.target.verticalFrameIds);
    check(SourceFormat, StripFormatSuffixes(options.source.formatId),
          file ? lists.source.dataFileFormatIds : lists.source.pointFormatIds);
    check(TargetFormat, StripFormatSuffixes(options.target.formatId),
          file ? lists.target.dataFileFormatIds : lists.target.pointFormatIds);
    check(GeodeticTransfo, options.geodeticTransfoId, lists.geodeticTransfoIds);
    check(VerticalTransfo, options.verticalTransfoId, lists.verticalTransfoIds);
}

// Empties the settings recorded by the two checks, shows their lists without a selection and
// returns the messages. It has to run after the lists are filled, since filling them would select
// an entry again. What stays open for the user to choose is kept in `unresolved`.
std::vector<std::string> MainWindow::leaveUnresolvedChoicesEmpty() {
    unresolved.clear();
    std::vector<std::string> messages;
    for (const UnresolvedChoice& choice : foundChoices) {
        choice.clear(options);
        messages.push_back(choice.message);
        QComboBox* combo = this->*(choice.combo);
        // The change of index below must not look like a choice by the user: the slot would store
        // an entry in the options or work with an index of -1.
        const QSignalBlocker block(combo);
        // An empty transformation id is the first entry of its list, the catalogue's own choice:
        // shown, and what a run without a required transformation uses.
        if (choice.combo == &MainWindow::comboboxGeodeticTransfo ||
            choice.combo == &MainWindow::comboboxVerticalTransfo) {
            // Not added to `unresolved`, so optionsToWrite does not bring the old transformation
            // id back.
            combo->setCurrentIndex(0);
            continue;
        }
        const bool unit = choice.combo == &MainWindow::comboboxSourceAngularUnit ||
                          choice.combo == &MainWindow::comboboxTargetAngularUnit;
        // A side that takes no angular unit (a geocentric or projected source, a projected
        // target without convergence) offers none to choose: the unit is said and not used.
        if (unit && (combo->count() == 0 || combo->isHidden())) {
            if (choice.combo == &MainWindow::comboboxSourceAngularUnit) sourceUnitUnknown = false;
            continue;
        }
        // Index -1 shows an empty box, so no entry appears to have been chosen. The old value
        // stays in `unresolved` for optionsToWrite.
        combo->setCurrentIndex(-1);
        unresolved.push_back(choice);
        // The stored longitude and latitude have no unit to be converted from.
        if (choice.combo == &MainWindow::comboboxSourceAngularUnit) sourcePointUnit.clear();
    }
    // A format that was just emptied no longer matches the coordinate fields on display; the grid
    // is built again for the empty format id.
    for (const SidePanel& side : {sourcePanel(), targetPanel()})
        if (side.options.formatId.empty())
            buildCoordinateGrid(side.name, side.tabs, side.options.formatId, side.pointEdits);
    return messages;
}

// Works on a copy, so the options in use keep their empty settings while the file gets back the
// values it had. Opening a zone with an unknown id and closing it again thus does not erase that
// id. Both places that write the options, the destructor and the change of zone, go through here.
OptionsRecord MainWindow::optionsToWrite() const {
    OptionsRecord record = options;
    for (const UnresolvedChoice& choice : unresolved) choice.member(record) = choice.stored;
    return record;
}

void MainWindow::setPanelFromOptions(const SidePanel& side) {
    side.geodeticGroup->setChecked(side.options.useGeodeticCRS);
    side.verticalGroup->setChecked(side.options.useVerticalCRS);
    side.verticalAuthoritative->setChecked(side.options.verticalFrameAuthoritative);
    // Called directly, because the check box sends its signal only when its state changes: a box
    // that already had the wanted state would leave the rest of the panel as it was.
    setVerticalAuthoritative(side.verticalAuthoritative->checkState());
    displayValidityArea(side);
    side.verticalAuthoritative->setVisible(!options.noUseVerticalFrameAuthoritative);
    side.dataFile->setText(FromText(side.options.pathname));
}

// Takes the unit shown in the list into the options. The entry at position i stands for
// unitIds[i]; an empty list has index -1 and changes nothing.
void MainWindow::adoptShownUnit(const SidePanel& side) {
    const int unit = side.angularUnit->currentIndex();
    if (unit >= 0 && unit < static_cast<int>(side.lists.unitIds.size())) {
        side.options.angularUnit = side.lists.unitIds[static_cast<std::size_t>(unit)];
        // Just the source side has a typed point that must follow the unit; comparing addresses
        // tells which side this is. The error is held back until the command line and the validity
        // area have been brought up to date, and is then thrown for the caller's step to collect.
        const std::string error = &side.options == &options.source ? followSourceUnit() : "";
        displayCommandLine();
        displayValidityArea(side);
        if (!error.empty()) throw error;
    }
}

// Loads the options file and sets the widgets from it, both at the start and on a change of zone.
// It returns true when no problem was met. The problems are gathered and shown together at the
// end, so one bad entry does not hide the others. widgetsInitialised is false during the whole
// call; the caller sets it to true afterwards.
bool MainWindow::InitWidgetValues(std::string path) {
    loadOptions(path);
    setWindowIcon(QIcon(FromText(options.iconFilename)));
    // Authoritative vertical frames that are not offered (the tool unticked, or fewer than two
    // vertical frames) are not used either.
    if (options.noUseVerticalFrameAuthoritative || geodeticSet.verticalFrames.size() <= 1) {
        options.source.verticalFrameAuthoritative = false;
        options.target.verticalFrameAuthoritative = false;
    }
    // Each setting on its own: one that fails is said and leaves the others to load.
    std::vector<std::string> errors;
    // Catches std::string, the type in which the program reports its failures; other exceptions
    // pass on to the caller. The part of a body after the throw is skipped, and the next step
    // still runs.
    auto step = [&errors](auto&& body) {
        try {
            body();
        } catch (const std::string& text) {
            errors.push_back(text);
        }
    };
    std::string pointProblems;
    // Source side; only it shows the point of the options.
    step([&] { setPanelFromOptions(sourcePanel()); });
    // Problems with the point are returned and not thrown; they are kept aside and listed after
    // those of the choices.
    step([&] { pointProblems = displaySourcePoint(options.point, true); });
    lineditSourceEpoch->setText(FromText(FormatThreeDecimals(options.source.epoch)));
    // Target side.
    step([&] { setPanelFromOptions(targetPanel()); });
    lineditTargetEpoch->setText(FromText(FormatThreeDecimals(options.target.epoch)));

    step([&] { checkboxPrintCS_stateChanged(options.printCS ? Qt::Checked : Qt::Unchecked); });
    step([&] {
        populateComboBox(comboboxSourceGeodeticFrame, lists.source.geodeticFrameTexts,
                         lists.source.geodeticFrameIndex);
    });
    // The slot is called directly, so it runs even if the list already stands at this index and
    // would send no signal. The index comes from the list of the current mode. The format has to
    // be set before adoptShownUnit, as the unit list depends on it.
    step([&] {
        comboboxSourceFormat_currentIndexChanged(options.dataMode == 2
                                                     ? lists.source.pointFormatIndex
                                                     : lists.source.dataFileFormatIndex);
    });
    step([&] { adoptShownUnit(sourcePanel()); });
    step([&] {
        comboboxTargetFormat_currentIndexChanged(options.dataMode == 2
                                                     ? lists.target.pointFormatIndex
                                                     : lists.target.dataFileFormatIndex);
    });
    step([&] { adoptShownUnit(targetPanel()); });
    // Mode 1 selects tab 0, the file, and mode 2 selects tab 1, the point.
    tabwidgetSourceDataFile->setCurrentIndex(options.dataMode - 1);
    tabwidgetTargetDataFile->setCurrentIndex(options.dataMode - 1);
    step([&] { displaySourceValidityArea(); });
    step([&] { displayTargetValidityArea(); });
    // Kept until the lists, units and tabs are set, because those steps select entries. The
    // command line is displayed again afterwards, so that it shows the options with the unresolved
    // ones emptied.
    for (const std::string& message : leaveUnresolvedChoicesEmpty()) errors.push_back(message);
    if (!pointProblems.empty()) errors.push_back(pointProblems);
    step([&] { displayCommandLine(); });
    if (!errors.empty()) {
        std::string text;
        // A line break goes between messages and not before the first: two errors a and b give two
        // lines, with no empty one at the top.
        for (const std::string& error : errors) text += (text.empty() ? "" : "\n") + error;
        showFailure(text);
    }
    const bool complete = errors.empty();

    actionBounding->setChecked(options.displayBoundingBox);
    actionCS->setChecked(options.printCS);
    actionDMS->setChecked(options.plainDMS);
    actionScrollArea->setChecked(options.scrollArea);
    actionAuthoritative->setChecked(!options.noUseVerticalFrameAuthoritative);
    labelLogo->setStyleSheet(LogoStyleSheet(options.logoFilename));

    // With no vertical frame the vertical groups are hidden altogether. With one, they are shown
    // but the choice of authoritative frames is not. From two on, the tool is offered and the
    // check boxes follow the option.
    const std::size_t verticalFrames = geodeticSet.verticalFrames.size();
    if (verticalFrames <= 1) options.noUseVerticalFrameAuthoritative = true;
    actionAuthoritative->setVisible(verticalFrames > 1);
    checkboxSourceVerticalAuthoritative->setVisible(!options.noUseVerticalFrameAuthoritative);
    checkboxTargetVerticalAuthoritative->setVisible(!options.noUseVerticalFrameAuthoritative);
    groupboxSourceVerticalCRS->setVisible(verticalFrames != 0);
    groupboxTargetVerticalCRS->setVisible(verticalFrames != 0);
    groupboxVerticalTransfo->setVisible(verticalFrames != 0);

    // The target epoch can be edited when the catalogue names a key geodetic frame; without one
    // the field is greyed out but still shows the value from the options.
    lineditTargetEpoch->setEnabled(!geodeticSet.GetKeyGeodeticFrameId().empty());
    return complete;
}

void MainWindow::fitStatusArea() {
    // Messages can be displayed while the constructor is still building the panels, before this
    // area exists; it fits the height itself once the area is made.
    if (statusArea == nullptr) return;
    // The lines of the label's font (bold, 12 pixels).
    QFont font = labelStatus->font();
    font.setPixelSize(12);
    font.setBold(true);
    const int line = QFontMetrics(font).lineSpacing();
    // The 4 is the label's margin of 2 pixels above and below. With a line spacing of 15 the least
    // height is 3 * 15 + 4 = 49: a text needing 34 gets 49, and one needing 64 gets 64 unless the
    // upper limit is lower. std::clamp requires least <= most, so StatusLinesShown must not go
    // below 3.
    const int least = 3 * line + 4;
    const int most = StatusLinesShown * line + 4;
    // The wrapped height for the present width. It changes when the window is made narrower as
    // well as when the text changes, so the fitting has to be repeated in both cases.
    const int needed = labelStatus->heightForWidth(statusArea->viewport()->width());
    statusArea->setMinimumHeight(std::clamp(needed, least, most));
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A font event can arrive before the constructor has made the edits; the null test keeps
    // fitFieldWidths from touching them then. The base class handles the event first, so the
    // measuring is done with the new font in place.
    if (event->type() == QEvent::FontChange && lineditSourceI != nullptr) fitFieldWidths();
}
