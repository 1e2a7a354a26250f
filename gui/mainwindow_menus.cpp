// The Display, Tools and Help menus.
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QUrl>
#include <iostream>
#include <sstream>

#include "gui/commandline.h"
#include "gui/mainwindow.h"
#include "gui/optionsfile.h"
#include "model/names.h"
#include "model/pointformat.h"
#include "processing/single_point.h"

namespace {

QString FromText(const std::string& text) { return QString::fromStdString(text); }

void SetClipboard(const std::string& text) {
    // A missing clipboard object is skipped silently, so callers get no sign that nothing was
    // copied.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(FromText(text));
}

// A checkable action triggered while a calculation runs: its mark goes back to the option.
void KeepMark(QAction* action, bool option) {
    // Qt flips the mark of a checkable action before it emits triggered, so the flip is undone
    // here. With its signals blocked, the action does not announce this correction to connected
    // slots as another toggle.
    const QSignalBlocker block(action);
    action->setChecked(option);
}

}  // namespace

// ---- Display -------------------------------------------------------------------------------

void MainWindow::menuDisplay_Layout_triggered() {
    if (running) return;
    // Any value other than LayoutHorizontal becomes LayoutHorizontal. Only the option changes
    // here; the window keeps its present layout and the user gets the restart notice.
    options.appStyle = options.appStyle == LayoutHorizontal ? LayoutVertical : LayoutHorizontal;
    showMessageWithIcon(FromText(RestartNotice), FromText(options.appTitle),
                        FromText(options.imageFilename));
}

void MainWindow::menuDisplay_scrollArea_triggered() {
    // The mark has already flipped but the option has not, so the mark is set back from the option
    // and the two stay in step.
    if (running) return KeepMark(actionScrollArea, options.scrollArea);
    options.scrollArea = !options.scrollArea;
    showMessageWithIcon(FromText(RestartNotice), FromText(options.appTitle),
                        FromText(options.imageFilename));
}

void MainWindow::menuDisplay_Bounding_triggered() {
    if (running) return KeepMark(actionBounding, options.displayBoundingBox);
    options.displayBoundingBox = !options.displayBoundingBox;
    // The option is flipped before both areas are redrawn. A string thrown for the source area
    // skips the target area and ends up in the status label.
    try {
        displaySourceValidityArea();
        displayTargetValidityArea();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::menuDisplay_CS_triggered() {
    if (running) return KeepMark(actionCS, options.printCS);
    options.printCS = !options.printCS;
    // The checkbox slot is called directly with a state derived from the option, so the option has
    // to be flipped first.
    checkboxPrintCS_stateChanged(options.printCS ? Qt::Checked : Qt::Unchecked);
}

void MainWindow::menuDisplay_DMS_triggered() {
    if (running) return KeepMark(actionDMS, options.plainDMS);
    options.plainDMS = !options.plainDMS;
    try {
        // This also clears the target edits, so no result written under the former plainDMS
        // setting stays on display beside the new command line.
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

// ---- Tools ---------------------------------------------------------------------------------

void MainWindow::menuTool_CopyCL_triggered() {
    try {
        // The line is built from options, not read from the status label. If building it throws,
        // SetClipboard is never reached and the clipboard keeps its content.
        SetClipboard(BuildCommandLine(&options));
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::menuTool_Clear_triggered() {
    if (running) return;
    options.point.id.clear();
    // Pointers to members let one loop reset the nine stored values to 0, while the edits below
    // become empty instead of showing 0.
    for (double PointRecord::*member :
         {&PointRecord::X, &PointRecord::Y, &PointRecord::Z, &PointRecord::L, &PointRecord::P,
          &PointRecord::H, &PointRecord::E, &PointRecord::N, &PointRecord::V})
        options.point.*member = 0.0;
    rememberAngles();
    for (QLineEdit* edit :
         {lineditSourceDataFile, lineditTargetDataFile, lineditSourceI, lineditSourceX,
          lineditSourceY,        lineditSourceZ,        lineditSourceL, lineditSourceP,
          lineditSourceH,        lineditSourceE,        lineditSourceN, lineditSourceV,
          lineditSourceC,        lineditSourceS,        lineditSourceD, lineditTargetI,
          lineditTargetX,        lineditTargetY,        lineditTargetZ, lineditTargetL,
          lineditTargetP,        lineditTargetH,        lineditTargetE, lineditTargetN,
          lineditTargetV,        lineditTargetC,        lineditTargetS, lineditTargetD})
        edit->clear();
}

// Builds the field letters from the target's CRS type, keeping only the id and vertical choices of
// the current format. A geocentric target whose format has both gives "I" + "XYZLPH" + "V" =
// "IXYZLPHV"; with neither it gives "XYZLPH".
std::string MainWindow::copyTargetPointFormat() const {
    const std::string& format = options.target.formatId;
    std::string copy = FormatHasId(format) ? "I" : "";
    switch (options.target.geodeticCRStype) {
        case GEOCENTRIC:
            copy += "XYZLPH";
            break;
        case PROJECTED:
            copy += "ENHLPH";
            break;
        default:
            copy += "LPH";
            break;
    }
    if (FormatHasVertical(format)) copy += "V";
    return copy;
}

void MainWindow::menuTool_CopyTargetPoint_triggered() {
    if (running) return;
    // Holds running set and the inputs disabled until the method returns, by either path, so the
    // options cannot be changed from those widgets while the format is temporarily replaced.
    const RunGuard guard(this);
    const std::string saved = options.target.formatId;
    // The right-hand side still reads the user's format, so saved must be taken before and the
    // assignment comes last.
    options.target.formatId = copyTargetPointFormat();
    try {
        checkRunFields();
        readSourceEdits();
        const PointRecord r = processPointCommandLine(BuildCommandLine(&options), &geodeticSet);
        std::ostringstream stream;
        PrepareOutputStream(stream);
        int position = 0;
        WritePointRecord(stream, &options, &r, &position, options.target.formatId);
        // Put back only now, because both the command line and WritePointRecord take the temporary
        // format from options. The catch block does the same for a run that throws.
        options.target.formatId = saved;
        SetClipboard(stream.str());
    } catch (const std::string& text) {
        options.target.formatId = saved;
        // The error text replaces the clipboard content, so a paste after a failed copy does not
        // yield an earlier point.
        SetClipboard(text);
        showFailure(text);
    }
}

void MainWindow::menuTool_Swap_triggered() {
    if (running) return;
    // A full copy taken before the point values and the sides change, so that one assignment
    // undoes both.
    const OptionsRecord before = options;
    try {
        // A choice left empty at start-up has no side to go to.
        if (!unresolved.empty()) throw unresolved.front().message;
        {
            // The inner block ends the guard before the window is refilled and before
            // buttonProcess_clicked, which returns at once while running is set.
            const RunGuard guard(this);
            if (options.dataMode == 2) {
                checkRunFields();
                readSourceEdits();
                const PointRecord r =
                    processPointCommandLine(BuildCommandLine(&options), &geodeticSet);
                // The calculated target values become the source point, so after the swap the run
                // goes back from the former target. This needs the sides still unswapped; file
                // mode skips it.
                CopyPointValues(&options.point, &r);
            }
        }
        SwapEndpointOptions(&options.source, &options.target);
        try {
            // The swapped settings must be in the file and read back as they were written
            // before the window is set from that file.
            WriteOptionsFile(&options);
            OptionsRecord written;
            ReadOptionsFile(&written, options.optionsFilename);
            // The two records are compared through their options file text, so a setting that
            // changes between writing and reading counts as a failure.
            if (OptionsFileText(&written) != OptionsFileText(&options))
                throw OptionsReadBackMessage + "\n" + options.optionsFilename;
        } catch (const std::string&) {
            // The sides stay as they were, in the window and, as far as it can be written, in
            // the file.
            options = before;
            // A second failure to write is swallowed so that it cannot replace the first error,
            // which the bare throw then passes to the outer catch.
            try {
                WriteOptionsFile(&options);
            } catch (const std::string&) {
            }
            throw;
        }
        const bool complete = InitWidgetValues(options.optionsFilename);
        widgetsInitialised = true;
        // A window that could not be set from the swapped settings keeps its error in red.
        if (!complete) return;
    } catch (const std::string& text) {
        showCalculationError(text);
        return;
    }
    // In file mode the new target is the former source file: it is not overwritten unasked.
    if (options.dataMode == 1) {
        const QString target = FromText(options.target.pathname);
        // Only an existing file prompts the question. Answering no skips the run but leaves the
        // sides swapped.
        if (QFileInfo::exists(target) &&
            !askQuestion(FromText(OverwriteTargetQuestion) + "\n" + target,
                         FromText(options.appTitle)))
            return;
    }
    buttonProcess_clicked();
}

void MainWindow::menuTool_Authoritative_triggered() {
    // The option is stated negatively, so the mark is its opposite.
    if (running) return KeepMark(actionAuthoritative, !options.noUseVerticalFrameAuthoritative);
    options.noUseVerticalFrameAuthoritative = !options.noUseVerticalFrameAuthoritative;
    checkboxSourceVerticalAuthoritative->setVisible(!options.noUseVerticalFrameAuthoritative);
    checkboxTargetVerticalAuthoritative->setVisible(!options.noUseVerticalFrameAuthoritative);
    // Authoritative frames no longer offered are no longer used: both sides go back to their
    // vertical frames, whose choosers are shown again.
    if (options.noUseVerticalFrameAuthoritative) {
        try {
            setVerticalAuthoritative(Qt::Unchecked);
            displaySourceValidityArea();
            displayTargetValidityArea();
        } catch (const std::string& text) {
            showFailure(text);
        }
    }
}

// ---- Help ----------------------------------------------------------------------------------

bool MainWindow::openHelpFile(const QString& path, const std::string& failure) {
    const QFileInfo file(path);
    // A directory fails this test as well as a missing path.
    if (!file.isFile()) {
        showMessage(path + FromText(MessageFragment[FRAG_NOT_FOUND]));
        return false;
    }
    // An absolute URL: a relative one ("file:help.chm") opens nothing.
    if (!openDocument || !openDocument(QUrl::fromLocalFile(file.absoluteFilePath()))) {
        showMessage(FromText(failure));
        return false;
    }
    return true;
}

QStringList MainWindow::userManualCandidates() const {
    const QString manual = FromText(options.appUserManual);
    // baseDir is joined without a separator, so it must end with one: "a/" and "m.pdf" give
    // "a/m.pdf" and "a/../m.pdf".
    return {QCoreApplication::applicationDirPath() + "/" + manual, baseDir + manual,
            baseDir + "../" + manual};
}

void MainWindow::menuHelp_Doc_triggered() {
    if (running) return;
    // No file named: the setting is said, not an empty path.
    if (options.appHelp.empty())
        return showMessage(FromText(OptionsFileKeyStart + "appHelp" + HelpKeyEmptyText));
    openHelpFile(FromText(options.appHelp), MessageFragment[FRAG_INSTALL_CHM_VIEWER]);
}

void MainWindow::menuHelp_User_triggered() {
    if (running) return;
    if (options.appUserManual.empty())
        return showMessage(FromText(OptionsFileKeyStart + "appUserManual" + HelpKeyEmptyText));
    const QStringList candidates = userManualCandidates();
    // If no candidate exists, the last one is kept and openHelpFile reports that path as not
    // found.
    QString path = candidates.last();
    for (int k = 0; k < candidates.size(); ++k) {
        // The second candidate is printed to standard output only when the first, beside the
        // executable, was not found.
        if (k == 1) std::cout << candidates[k].toStdString() << std::endl;
        if (QFileInfo(candidates[k]).isFile()) {
            path = candidates[k];
            break;
        }
    }
    openHelpFile(path, MessageFragment[FRAG_INSTALL_PDF_VIEWER]);
}

void MainWindow::menuHelp_About_triggered() {
    if (running) return;
    const std::string text = options.appTitle + "\n" + options.appVersion + "\n" +
                             options.appDescription + "\n" + options.appCopyright + "\n" +
                             LibraryVersionLabel + LibraryVersion + "\n" + InterfaceVersionLabel +
                             LibraryVersion + "\n";
    showMessageWithIcon(FromText(text), FromText(options.appTitle),
                        FromText(options.imageFilename));
}
