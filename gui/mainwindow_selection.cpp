// The choices of frames, CRSs, vertical frames, formats, units and transformations. Each choice
// is written into `options` at once; a choice on which other lists depend rebuilds `lists`
// through the library and refills the dependent combo boxes, whose own slots then run in turn
// (the refill emits their index signals).
#include <QSignalBlocker>

#include "gui/commandline.h"
#include "gui/mainwindow.h"
#include "model/names.h"
#include "processing/dispatch.h"
#include "processing/queries.h"
#include "processing/single_point.h"

namespace {

// The entry at `index`, "" when the index is outside the list.
std::string At(const std::vector<std::string>& ids, int index) {
    if (index < 0 || index >= static_cast<int>(ids.size())) return std::string();
    return ids[static_cast<std::size_t>(index)];
}

void Rebuild(GeodeticSubsetLists* lists, OptionsRecord* options, GeodeticSet* set) {
    getAllGeodeticSubsetLists(lists, options, set);
}

}  // namespace

void MainWindow::populateComboBox(QComboBox* combo, const std::vector<std::string>& texts,
                                  int index) {
    combo->clear();
    if (texts.empty()) return;
    // A slot run by an insertion may refill the combo itself: stop once it is full.
    const std::vector<std::string> copy = texts;
    for (const std::string& text : copy) {
        if (combo->count() >= static_cast<int>(copy.size())) break;
        combo->addItem(tr(text.c_str()));
    }
    combo->setCurrentIndex(index);
}

void MainWindow::populateSourceFormat() {
    if (options.dataMode == 1)
        populateComboBox(comboboxSourceFormat, lists.source.dataFileFormatTexts,
                         lists.source.dataFileFormatIndex);
    else
        populateComboBox(comboboxSourceFormat, lists.source.pointFormatTexts,
                         lists.source.pointFormatIndex);
    displayIOHeader("Input");
}

void MainWindow::populateTargetFormat() {
    if (options.dataMode == 1)
        populateComboBox(comboboxTargetFormat, lists.target.dataFileFormatTexts,
                         lists.target.dataFileFormatIndex);
    else
        populateComboBox(comboboxTargetFormat, lists.target.pointFormatTexts,
                         lists.target.pointFormatIndex);
    displayIOHeader("Output");
}

void MainWindow::findCompatibleFormat(const std::string& format, int& index,
                                      const std::vector<std::string>& formatIds) {
    const bool I = FormatHasId(format);
    const bool V = FormatHasVertical(format);
    const bool H = FormatHasHeight(format);
    for (std::size_t k = 0; k < formatIds.size(); ++k) {
        const std::string& e = formatIds[k];
        bool match;
        if (I && V)
            match = FormatHasId(e) && FormatHasVertical(e);
        else if (V)
            match = FormatHasVertical(e) && !FormatHasId(e);
        else if (I && H)
            match = FormatHasId(e) && FormatHasHeight(e);
        else if (H)
            match = FormatHasHeight(e) && !FormatHasId(e);
        else
            match = FormatHasId(e) == I;
        if (match) {
            index = static_cast<int>(k);
            return;
        }
    }
}

std::string MainWindow::getValidityArea(const std::string& unit, const std::string& crsId) {
    const std::string line = "--getValidityArea --metadataFile=" + options.metadataFile + " " +
                             "--sourceFormat=.." + unit + " " + "--sourceCRS=" + crsId;
    return processCommandLine(line, &geodeticSet);
}

void MainWindow::displaySourceValidityArea() {
    if (!options.displayBoundingBox) {
        labelSourceGeodeticInfo->hide();
        labelSourceVerticalInfo->hide();
        return;
    }
    if (options.source.useGeodeticCRS) {
        labelSourceGeodeticInfo->setText(QString::fromStdString(
            getValidityArea(options.source.angularUnit, options.source.geodeticCRSid)));
        labelSourceGeodeticInfo->show();
    }
    if (options.source.useVerticalCRS && !options.source.verticalFrameAuthoritative &&
        !options.source.verticalFrameId.empty()) {
        labelSourceVerticalInfo->setText(QString::fromStdString(
            getValidityArea(options.source.angularUnit, options.source.verticalCRSid)));
        labelSourceVerticalInfo->show();
    } else {
        labelSourceVerticalInfo->clear();
        labelSourceVerticalInfo->hide();
    }
}

void MainWindow::displayTargetValidityArea() {
    if (!options.displayBoundingBox) {
        labelTargetGeodeticInfo->hide();
        labelTargetVerticalInfo->hide();
        return;
    }
    if (options.target.useGeodeticCRS) {
        labelTargetGeodeticInfo->setText(QString::fromStdString(
            getValidityArea(options.target.angularUnit, options.target.geodeticCRSid)));
        labelTargetGeodeticInfo->show();
    }
    if (options.target.useVerticalCRS && !options.target.verticalFrameAuthoritative &&
        !options.target.verticalFrameId.empty()) {
        labelTargetVerticalInfo->setText(QString::fromStdString(
            getValidityArea(options.target.angularUnit, options.target.verticalCRSid)));
        labelTargetVerticalInfo->show();
    } else {
        labelTargetVerticalInfo->clear();
        labelTargetVerticalInfo->hide();
    }
}

void MainWindow::setVerticalAuthoritative(int state) {
    const bool a = state != 0;
    {
        const QSignalBlocker s(checkboxSourceVerticalAuthoritative);
        const QSignalBlocker t(checkboxTargetVerticalAuthoritative);
        checkboxSourceVerticalAuthoritative->setChecked(a);
        checkboxTargetVerticalAuthoritative->setChecked(a);
    }
    options.source.verticalFrameAuthoritative = a;
    options.target.verticalFrameAuthoritative = a;
    for (QComboBox* combo : {comboboxSourceVerticalFrame, comboboxTargetVerticalFrame}) {
        combo->setEnabled(!a);
        combo->setVisible(!a);
    }
    displayCommandLine();
}

// ---- geodetic frames and CRSs --------------------------------------------------------------

void MainWindow::comboboxSourceGeodeticFrame_currentIndexChanged(int i) {
    if (i < 0) return;
    try {
        const std::string id = At(lists.source.geodeticFrameIds, i);
        if (id != options.source.geodeticFrameId) {
            options.source.geodeticFrameId = id;
            if (widgetsInitialised) options.source.geodeticCRSid.clear();
            Rebuild(&lists, &options, &geodeticSet);
        }
        populateComboBox(comboboxSourceGeodeticCRS, lists.source.geodeticCRSTexts,
                         lists.source.geodeticCRSIndex);
        populateComboBox(comboboxTargetGeodeticFrame, lists.target.geodeticFrameTexts,
                         lists.target.geodeticFrameIndex);
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxTargetGeodeticFrame_currentIndexChanged(int i) {
    if (i < 0) return;
    try {
        const std::string id = At(lists.target.geodeticFrameIds, i);
        if (id != options.target.geodeticFrameId) {
            options.target.geodeticFrameId = id;
            if (widgetsInitialised) options.target.geodeticCRSid.clear();
            Rebuild(&lists, &options, &geodeticSet);
        }
        populateComboBox(comboboxTargetGeodeticCRS, lists.target.geodeticCRSTexts,
                         lists.target.geodeticCRSIndex);
        populateComboBox(comboboxTargetVerticalFrame, lists.target.verticalFrameTexts,
                         lists.target.verticalFrameIndex);
        populateComboBox(comboboxGeodeticTransfo, lists.geodeticTransfoTexts,
                         lists.geodeticTransfoIndex);
        populateComboBox(comboboxVerticalTransfo, lists.verticalTransfoTexts,
                         lists.verticalTransfoIndex);
        comboboxGeodeticTransfo->setEnabled(lists.geodeticTransfoTexts.size() > 1);
        comboboxVerticalTransfo->setEnabled(lists.verticalTransfoTexts.size() > 1);
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxSourceGeodeticCRS_currentIndexChanged(int i) {
    if (i < 0) return;
    try {
        const std::string id = At(lists.source.geodeticCRSIds, i);
        if (id != options.source.geodeticCRSid) {
            options.source.geodeticCRSid = id;
            Rebuild(&lists, &options, &geodeticSet);
        }
        populateSourceFormat();
        populateComboBox(comboboxSourceAngularUnit, lists.source.unitTexts, lists.source.unitIndex);
        if (lists.source.dimension == 4) {
            lineditSourceEpoch->show();
        } else {
            lineditSourceEpoch->hide();
            lineditSourceEpoch->clear();
            options.source.epoch = 0.0;
        }
        populateComboBox(comboboxSourceVerticalFrame, lists.source.verticalFrameTexts,
                         lists.source.verticalFrameIndex);
        displayCommandLine();
        labelSourceGeodeticInfo->setText(QString::fromStdString(
            getValidityArea(options.source.angularUnit, options.source.geodeticCRSid)));
        displayIOHeader("Input");
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxTargetGeodeticCRS_currentIndexChanged(int i) {
    if (i < 0) return;
    try {
        const std::string id = At(lists.target.geodeticCRSIds, i);
        if (id != options.target.geodeticCRSid) {
            options.target.geodeticCRSid = id;
            Rebuild(&lists, &options, &geodeticSet);
        }
        populateTargetFormat();
        populateComboBox(comboboxTargetAngularUnit, lists.target.unitTexts, lists.target.unitIndex);
        if (lists.target.dimension == 4) {
            lineditTargetEpoch->show();
        } else {
            lineditTargetEpoch->hide();
            lineditTargetEpoch->clear();
            options.target.epoch = 0.0;
        }
        displayCommandLine();
        labelTargetGeodeticInfo->setText(QString::fromStdString(
            getValidityArea(options.target.angularUnit, options.target.geodeticCRSid)));
        displayIOHeader("Output");
    } catch (const std::string& text) {
        showFailure(text);
    }
}

// ---- vertical frames -----------------------------------------------------------------------

void MainWindow::comboboxSourceVerticalFrame_currentIndexChanged(int i) {
    if (i < 0) return;
    try {
        const std::string id = At(lists.source.verticalFrameIds, i);
        if (id != options.source.verticalFrameId) {
            options.source.verticalFrameId = id;
            Rebuild(&lists, &options, &geodeticSet);
        }
        populateComboBox(comboboxTargetVerticalFrame, lists.target.verticalFrameTexts,
                         lists.target.verticalFrameIndex);
        displayCommandLine();
        displaySourceValidityArea();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxTargetVerticalFrame_currentIndexChanged(int i) {
    if (i < 0) return;
    try {
        const std::string id = At(lists.target.verticalFrameIds, i);
        if (id != options.target.verticalFrameId) {
            options.target.verticalFrameId = id;
            Rebuild(&lists, &options, &geodeticSet);
        }
        populateComboBox(comboboxVerticalTransfo, lists.verticalTransfoTexts,
                         lists.verticalTransfoIndex);
        comboboxVerticalTransfo->setEnabled(lists.verticalTransfoTexts.size() > 1);
        displayCommandLine();
        displayTargetValidityArea();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

// ---- formats -------------------------------------------------------------------------------

void MainWindow::comboboxSourceFormat_currentIndexChanged(int i) {
    if (i < 0) return;
    try {
        comboboxSourceAngularUnit->setVisible(options.source.geodeticCRStype == GEOGRAPHIC);
        if (widgetsInitialised)
            options.source.formatId = At(options.dataMode == 1 ? lists.source.dataFileFormatIds
                                                               : lists.source.pointFormatIds,
                                         i);
        groupboxSourceVerticalCRS->setChecked(FormatHasVertical(options.source.formatId));
        if (!FormatHasVertical(options.source.formatId)) {
            options.source.verticalCRSid.clear();
            options.source.verticalFrameId.clear();
        }
        const bool blocked = comboboxSourceFormat->blockSignals(true);
        try {
            Rebuild(&lists, &options, &geodeticSet);
            populateComboBox(comboboxSourceVerticalFrame, lists.source.verticalFrameTexts,
                             lists.source.verticalFrameIndex);
            if (options.dataMode == 1 && adjustNmeaKmlFormat(&options.source, &geodeticSet)) {
                Rebuild(&lists, &options, &geodeticSet);
                comboboxSourceGeodeticCRS->setCurrentText(
                    QString::fromStdString(CRStypeText[options.source.geodeticCRStype]));
                comboboxSourceAngularUnit->setVisible(options.source.geodeticCRStype == GEOGRAPHIC);
            }
            if (formatSlotsEnabled)
                buildCoordinateGrid(
                    "source", tabwidgetSourceDataFile, options.source.formatId,
                    {lineditSourceI, lineditSourceX, lineditSourceY, lineditSourceZ, lineditSourceL,
                     lineditSourceP, lineditSourceH, lineditSourceE, lineditSourceN, lineditSourceV,
                     lineditSourceC, lineditSourceS, lineditSourceD});
            comboboxSourceFormat->setCurrentIndex(i);
        } catch (...) {
            comboboxSourceFormat->blockSignals(blocked);
            throw;
        }
        comboboxSourceFormat->blockSignals(blocked);
        displaySourceValidityArea();
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxTargetFormat_currentIndexChanged(int i) {
    if (i < 0) return;
    try {
        if (widgetsInitialised)
            options.target.formatId = At(options.dataMode == 1 ? lists.target.dataFileFormatIds
                                                               : lists.target.pointFormatIds,
                                         i);
        if (!FormatHasVertical(options.source.formatId)) {
            options.source.verticalFrameId.clear();
            options.source.verticalCRSid.clear();
        }
        if (!FormatHasVertical(options.target.formatId)) {
            options.target.verticalFrameId.clear();
            options.target.verticalCRSid.clear();
        }
        Rebuild(&lists, &options, &geodeticSet);
        populateComboBox(comboboxTargetVerticalFrame, lists.target.verticalFrameTexts,
                         lists.target.verticalFrameIndex);
        if (options.target.geodeticCRStype == GEOGRAPHIC ||
            (options.target.geodeticCRStype == PROJECTED && options.printCS)) {
            comboboxTargetAngularUnit->show();
            checkboxPrintCS_stateChanged(options.printCS ? Qt::Checked : Qt::Unchecked);
        } else {
            comboboxTargetAngularUnit->hide();
        }
        groupboxTargetVerticalCRS->setChecked(FormatHasVertical(options.target.formatId));
        {
            const QSignalBlocker block(comboboxTargetFormat);
            if (formatSlotsEnabled)
                buildCoordinateGrid(
                    "target", tabwidgetTargetDataFile, options.target.formatId,
                    {lineditTargetI, lineditTargetX, lineditTargetY, lineditTargetZ, lineditTargetL,
                     lineditTargetP, lineditTargetH, lineditTargetE, lineditTargetN, lineditTargetV,
                     lineditTargetC, lineditTargetS, lineditTargetD});
            comboboxTargetFormat->setCurrentIndex(i);
        }
        displayTargetValidityArea();
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::checkboxPrintCS_stateChanged(int state) {
    try {
        options.target.formatId = StripFormatSuffixes(options.target.formatId);
        if (state != 0) {
            if (options.target.geodeticCRStype == PROJECTED) {
                comboboxTargetAngularUnit->show();
                options.target.formatId += "CS";
            }
            options.printCS = true;
        } else {
            options.printCS = false;
            if (options.target.geodeticCRStype == PROJECTED) comboboxTargetAngularUnit->hide();
        }
        {
            const QSignalBlocker block(comboboxTargetFormat);
            const int kept = comboboxTargetFormat->currentIndex();
            if (formatSlotsEnabled)
                buildCoordinateGrid(
                    "target", tabwidgetTargetDataFile, options.target.formatId,
                    {lineditTargetI, lineditTargetX, lineditTargetY, lineditTargetZ, lineditTargetL,
                     lineditTargetP, lineditTargetH, lineditTargetE, lineditTargetN, lineditTargetV,
                     lineditTargetC, lineditTargetS, lineditTargetD});
            comboboxTargetFormat->setCurrentIndex(kept);
        }
        displayIOHeader("Output");
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

// ---- units and transformations -------------------------------------------------------------

void MainWindow::comboboxSourceAngularUnit_currentIndexChanged(int i) {
    if (i < 0) return;
    try {
        options.source.angularUnit = At(lists.source.unitIds, i);
        displayCommandLine();
        displaySourceValidityArea();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxTargetAngularUnit_currentIndexChanged(int i) {
    if (i < 0) return;
    try {
        options.target.angularUnit = At(lists.target.unitIds, i);
        displayCommandLine();
        displayTargetValidityArea();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxGeodeticTransfo_currentIndexChanged(int i) {
    if (i < 0) return;
    try {
        options.geodeticTransfoId = At(lists.geodeticTransfoIds, i);
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxVerticalTransfo_currentIndexChanged(int i) {
    if (i < 0) return;
    try {
        options.verticalTransfoId = At(lists.verticalTransfoIds, i);
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

// ---- groups and check boxes ----------------------------------------------------------------

void MainWindow::groupboxSourceVerticalCRS_toggled(bool) {
    try {
        const bool c = FormatHasVertical(options.source.formatId);
        {
            const QSignalBlocker block(groupboxSourceVerticalCRS);
            groupboxSourceVerticalCRS->setChecked(c);
        }
        options.source.useVerticalCRS = c;
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::groupboxTargetVerticalCRS_toggled(bool) {
    try {
        const bool c = FormatHasVertical(options.target.formatId);
        {
            const QSignalBlocker block(groupboxTargetVerticalCRS);
            groupboxTargetVerticalCRS->setChecked(c);
        }
        options.target.useVerticalCRS = c;
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::groupboxSourceGeodeticCRS_toggled(bool checked) {
    try {
        options.source.useGeodeticCRS = checked;
        groupboxTargetGeodeticCRS->setChecked(checked);
        Rebuild(&lists, &options, &geodeticSet);
        populateComboBox(comboboxSourceVerticalFrame, lists.source.verticalFrameTexts,
                         lists.source.verticalFrameIndex);
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::groupboxTargetGeodeticCRS_toggled(bool checked) {
    try {
        options.target.useGeodeticCRS = checked;
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::checkboxSourceVerticalAuthoritative_stateChanged(int state) {
    try {
        setVerticalAuthoritative(state);
        displaySourceValidityArea();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::checkboxTargetVerticalAuthoritative_stateChanged(int state) {
    try {
        setVerticalAuthoritative(state);
        displayTargetValidityArea();
    } catch (const std::string& text) {
        showFailure(text);
    }
}
