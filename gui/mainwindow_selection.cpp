// The choices of frames, CRSs, vertical frames, formats, units and transformations. Each choice
// is written into `options` at once; a choice on which other lists depend rebuilds `lists`
// through the library and refills the dependent combo boxes, whose own slots then run in turn
// (the refill emits their index signals).
#include <QSignalBlocker>
#include <algorithm>

#include "gui/commandline.h"
#include "gui/mainwindow.h"
#include "model/names.h"
#include "operations/projections/conversion.h"
#include "processing/dispatch.h"
#include "processing/queries.h"
#include "processing/single_point.h"

namespace {

// The entry at `index`, "" when the index is outside the list.
std::string At(const std::vector<std::string>& ids, int index) {
    if (index < 0 || index >= static_cast<int>(ids.size())) return std::string();
    return ids[static_cast<std::size_t>(index)];
}

}  // namespace

// The clearing and the filling make Qt pick the first item for a moment; the combo's slot never
// sees that pick, which would store an entry nobody chose (and clear or refill what depends on
// it). It runs once, on the entry that the refill selects: the entry that was chosen when it is
// still in the list, so that a refill selecting the same entry changes nothing.
void MainWindow::populateComboBox(QComboBox* combo, const std::vector<std::string>& texts,
                                  int index) {
    struct Filling {
        int& fills;
        explicit Filling(int& count) : fills(count) { ++fills; }
        ~Filling() { --fills; }
    } filling(comboFills);
    const bool quiet = combo->signalsBlocked();
    {
        const QSignalBlocker block(combo);
        combo->clear();
        // A copy: `texts` may be a list that a slot rebuilds.
        const std::vector<std::string> copy = texts;
        for (const std::string& text : copy) combo->addItem(tr(text.c_str()));
        combo->setCurrentIndex(copy.empty() ? -1 : index);
    }
    const int chosen = combo->currentIndex();
    if (!quiet && chosen >= 0) emit combo->currentIndexChanged(chosen);
}

void MainWindow::rebuildLists() {
    getAllGeodeticSubsetLists(&lists, &options, &geodeticSet);
    // The library completes empty choices; those the options file named wrongly stay empty
    // until they are chosen.
    for (const UnresolvedChoice& choice : unresolved) choice.clear(options);
}

void MainWindow::resolveChoice(QComboBox* combo) {
    unresolved.erase(std::remove_if(unresolved.begin(), unresolved.end(),
                                    [&](const UnresolvedChoice& choice) {
                                        return this->*(choice.combo) == combo;
                                    }),
                     unresolved.end());
}

void MainWindow::populateFormat(const SidePanel& side) {
    if (options.dataMode == 1)
        populateComboBox(side.format, side.lists.dataFileFormatTexts,
                         side.lists.dataFileFormatIndex);
    else
        populateComboBox(side.format, side.lists.pointFormatTexts, side.lists.pointFormatIndex);
    displayIOHeader(side.header);
}

void MainWindow::populateSourceFormat() { populateFormat(sourcePanel()); }

void MainWindow::populateTargetFormat() { populateFormat(targetPanel()); }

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

void MainWindow::displayValidityArea(const SidePanel& side) {
    if (!options.displayBoundingBox) {
        side.geodeticInfo->hide();
        side.verticalInfo->hide();
        return;
    }
    if (side.options.useGeodeticCRS) {
        side.geodeticInfo->setText(QString::fromStdString(
            getValidityArea(side.options.angularUnit, side.options.geodeticCRSid)));
        side.geodeticInfo->show();
    }
    if (side.options.useVerticalCRS && !side.options.verticalFrameAuthoritative &&
        !side.options.verticalFrameId.empty()) {
        side.verticalInfo->setText(QString::fromStdString(
            getValidityArea(side.options.angularUnit, side.options.verticalCRSid)));
        side.verticalInfo->show();
    } else {
        side.verticalInfo->clear();
        side.verticalInfo->hide();
    }
}

void MainWindow::displaySourceValidityArea() { displayValidityArea(sourcePanel()); }

void MainWindow::displayTargetValidityArea() { displayValidityArea(targetPanel()); }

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
    enableVerticalFrameChooser(sourcePanel());
    enableVerticalFrameChooser(targetPanel());
    displayCommandLine();
}

void MainWindow::enableVerticalFrameChooser(const SidePanel& side) {
    const bool authoritative = side.options.verticalFrameAuthoritative;
    side.verticalFrame->setEnabled(!authoritative && side.verticalGroup->isChecked());
    side.verticalFrame->setVisible(!authoritative);
}

// ---- geodetic frames and CRSs --------------------------------------------------------------

void MainWindow::chooseGeodeticFrame(const SidePanel& side, int i) {
    const std::string id = At(side.lists.geodeticFrameIds, i);
    if (id != side.options.geodeticFrameId) {
        side.options.geodeticFrameId = id;
        if (widgetsInitialised) side.options.geodeticCRSid.clear();
        rebuildLists();
    }
    populateComboBox(side.geodeticCRS, side.lists.geodeticCRSTexts, side.lists.geodeticCRSIndex);
}

void MainWindow::comboboxSourceGeodeticFrame_currentIndexChanged(int i) {
    if (i < 0) return;
    resolveChoice(comboboxSourceGeodeticFrame);
    try {
        chooseGeodeticFrame(sourcePanel(), i);
        populateComboBox(comboboxTargetGeodeticFrame, lists.target.geodeticFrameTexts,
                         lists.target.geodeticFrameIndex);
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxTargetGeodeticFrame_currentIndexChanged(int i) {
    if (i < 0) return;
    resolveChoice(comboboxTargetGeodeticFrame);
    try {
        chooseGeodeticFrame(targetPanel(), i);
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

void MainWindow::chooseGeodeticCRS(const SidePanel& side, int i, bool refillVerticalFrames) {
    const std::string id = At(side.lists.geodeticCRSIds, i);
    if (id != side.options.geodeticCRSid) {
        side.options.geodeticCRSid = id;
        rebuildLists();
    }
    populateFormat(side);
    populateComboBox(side.angularUnit, side.lists.unitTexts, side.lists.unitIndex);
    const std::string unitError = &side.options == &options.source ? followSourceUnit() : "";
    if (side.lists.dimension == 4) {
        side.epoch->show();
    } else {
        side.epoch->hide();
        side.epoch->clear();
        side.options.epoch = 0.0;
    }
    if (refillVerticalFrames)
        populateComboBox(side.verticalFrame, side.lists.verticalFrameTexts,
                         side.lists.verticalFrameIndex);
    displayCommandLine();
    side.geodeticInfo->setText(QString::fromStdString(
        getValidityArea(side.options.angularUnit, side.options.geodeticCRSid)));
    displayIOHeader(side.header);
    if (!unitError.empty()) showFailure(unitError);
}

void MainWindow::comboboxSourceGeodeticCRS_currentIndexChanged(int i) {
    if (i < 0) return;
    resolveChoice(comboboxSourceGeodeticCRS);
    try {
        chooseGeodeticCRS(sourcePanel(), i, true);
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxTargetGeodeticCRS_currentIndexChanged(int i) {
    if (i < 0) return;
    resolveChoice(comboboxTargetGeodeticCRS);
    try {
        chooseGeodeticCRS(targetPanel(), i, false);
    } catch (const std::string& text) {
        showFailure(text);
    }
}

// ---- vertical frames -----------------------------------------------------------------------

void MainWindow::chooseVerticalFrame(const SidePanel& side, int i) {
    const std::string id = At(side.lists.verticalFrameIds, i);
    if (id != side.options.verticalFrameId) {
        side.options.verticalFrameId = id;
        rebuildLists();
    }
}

void MainWindow::comboboxSourceVerticalFrame_currentIndexChanged(int i) {
    if (i < 0) return;
    resolveChoice(comboboxSourceVerticalFrame);
    try {
        const SidePanel side = sourcePanel();
        chooseVerticalFrame(side, i);
        populateComboBox(comboboxTargetVerticalFrame, lists.target.verticalFrameTexts,
                         lists.target.verticalFrameIndex);
        displayCommandLine();
        displayValidityArea(side);
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxTargetVerticalFrame_currentIndexChanged(int i) {
    if (i < 0) return;
    resolveChoice(comboboxTargetVerticalFrame);
    try {
        const SidePanel side = targetPanel();
        chooseVerticalFrame(side, i);
        populateComboBox(comboboxVerticalTransfo, lists.verticalTransfoTexts,
                         lists.verticalTransfoIndex);
        comboboxVerticalTransfo->setEnabled(lists.verticalTransfoTexts.size() > 1);
        displayCommandLine();
        displayValidityArea(side);
    } catch (const std::string& text) {
        showFailure(text);
    }
}

// ---- formats -------------------------------------------------------------------------------

void MainWindow::chooseFormat(const SidePanel& side, int i) {
    if (widgetsInitialised)
        side.options.formatId =
            At(options.dataMode == 1 ? side.lists.dataFileFormatIds : side.lists.pointFormatIds, i);
}

void MainWindow::rebuildCoordinateGrid(const SidePanel& side) {
    if (formatSlotsEnabled)
        buildCoordinateGrid(side.name, side.tabs, side.options.formatId, side.pointEdits);
}

// The two sides differ here: the source checks its vertical group and rebuilds the lists with
// its format combo blocked, and may turn an NMEA or KML format into another; the target clears
// the vertical choices of both sides and shows its unit combo also for a projected CRS whose
// convergence is printed.
void MainWindow::comboboxSourceFormat_currentIndexChanged(int i) {
    if (i < 0) return;
    resolveChoice(comboboxSourceFormat);
    try {
        const SidePanel side = sourcePanel();
        comboboxSourceAngularUnit->setVisible(options.source.geodeticCRStype == GEOGRAPHIC);
        chooseFormat(side, i);
        groupboxSourceVerticalCRS->setChecked(FormatHasVertical(options.source.formatId));
        if (!FormatHasVertical(options.source.formatId)) {
            options.source.verticalCRSid.clear();
            options.source.verticalFrameId.clear();
        }
        const bool blocked = comboboxSourceFormat->blockSignals(true);
        try {
            rebuildLists();
            populateComboBox(comboboxSourceVerticalFrame, lists.source.verticalFrameTexts,
                             lists.source.verticalFrameIndex);
            if (options.dataMode == 1 && adjustNmeaKmlFormat(&options.source, &geodeticSet)) {
                rebuildLists();
                comboboxSourceGeodeticCRS->setCurrentText(
                    QString::fromStdString(CRStypeText[options.source.geodeticCRStype]));
                comboboxSourceAngularUnit->setVisible(options.source.geodeticCRStype == GEOGRAPHIC);
                followSourceUnit();
            }
            rebuildCoordinateGrid(side);
            comboboxSourceFormat->setCurrentIndex(i);
        } catch (...) {
            comboboxSourceFormat->blockSignals(blocked);
            throw;
        }
        comboboxSourceFormat->blockSignals(blocked);
        displayValidityArea(side);
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxTargetFormat_currentIndexChanged(int i) {
    if (i < 0) return;
    resolveChoice(comboboxTargetFormat);
    try {
        const SidePanel side = targetPanel();
        chooseFormat(side, i);
        if (!FormatHasVertical(options.source.formatId)) {
            options.source.verticalFrameId.clear();
            options.source.verticalCRSid.clear();
        }
        if (!FormatHasVertical(options.target.formatId)) {
            options.target.verticalFrameId.clear();
            options.target.verticalCRSid.clear();
        }
        rebuildLists();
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
            rebuildCoordinateGrid(side);
            comboboxTargetFormat->setCurrentIndex(i);
        }
        displayValidityArea(side);
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

std::string MainWindow::targetWithoutConvergence() const {
    if (options.target.geodeticCRStype != PROJECTED) return std::string();
    const CRS* crs = geodeticSet.FindCRS(options.target.geodeticCRSid);
    if (crs == nullptr || crs->definingConversion == nullptr) return std::string();
    const std::string projection =
        ProjectionWithoutConvergenceScale(crs->definingConversion->GetInitParamMethodId());
    if (projection.empty()) return std::string();
    return NoConvergenceScaleStart + crs->GetId() + " (" + projection + ")" +
           NoConvergenceScaleText;
}

// A projected target whose projection gives no convergence and no scale error (Lambert
// azimuthal equal-area) gets no CS: its Point tab says so in their place.
void MainWindow::checkboxPrintCS_stateChanged(int state) {
    try {
        options.target.formatId = StripFormatSuffixes(options.target.formatId);
        if (state != 0) {
            if (options.target.geodeticCRStype == PROJECTED) {
                const bool convergence = targetWithoutConvergence().empty();
                comboboxTargetAngularUnit->setVisible(convergence);
                if (convergence) options.target.formatId += "CS";
            }
            options.printCS = true;
        } else {
            options.printCS = false;
            if (options.target.geodeticCRStype == PROJECTED) comboboxTargetAngularUnit->hide();
        }
        {
            const QSignalBlocker block(comboboxTargetFormat);
            const int kept = comboboxTargetFormat->currentIndex();
            rebuildCoordinateGrid(targetPanel());
            comboboxTargetFormat->setCurrentIndex(kept);
        }
        displayIOHeader("Output");
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

// ---- units and transformations -------------------------------------------------------------

// A unit chosen for the source converts the point shown into it; the transient choices of a
// refill do not (the refill's caller converts once it is done).
void MainWindow::chooseAngularUnit(const SidePanel& side, int i) {
    side.options.angularUnit = At(side.lists.unitIds, i);
    const bool source = &side.options == &options.source;
    const std::string error = source && comboFills == 0 ? followSourceUnit() : "";
    displayCommandLine();
    displayValidityArea(side);
    if (!error.empty()) showFailure(error);
}

void MainWindow::comboboxSourceAngularUnit_currentIndexChanged(int i) {
    if (i < 0) return;
    resolveChoice(comboboxSourceAngularUnit);
    // A unit chosen for a stored point of no known unit: its longitude and latitude are dropped,
    // unless they have been typed anew (they are read in the unit chosen).
    if (sourceUnitUnknown && widgetsInitialised) {
        sourceUnitUnknown = false;
        if (lineditSourceL->text().trimmed().isEmpty()) options.point.L = 0.0;
        if (lineditSourceP->text().trimmed().isEmpty()) options.point.P = 0.0;
        rememberAngles();
    }
    try {
        chooseAngularUnit(sourcePanel(), i);
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxTargetAngularUnit_currentIndexChanged(int i) {
    if (i < 0) return;
    resolveChoice(comboboxTargetAngularUnit);
    try {
        chooseAngularUnit(targetPanel(), i);
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxGeodeticTransfo_currentIndexChanged(int i) {
    if (i < 0) return;
    resolveChoice(comboboxGeodeticTransfo);
    try {
        options.geodeticTransfoId = At(lists.geodeticTransfoIds, i);
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::comboboxVerticalTransfo_currentIndexChanged(int i) {
    if (i < 0) return;
    resolveChoice(comboboxVerticalTransfo);
    try {
        options.verticalTransfoId = At(lists.verticalTransfoIds, i);
        displayCommandLine();
    } catch (const std::string& text) {
        showFailure(text);
    }
}

// ---- groups and check boxes ----------------------------------------------------------------

void MainWindow::keepVerticalGroupToFormat(const SidePanel& side) {
    const bool c = FormatHasVertical(side.options.formatId);
    {
        const QSignalBlocker block(side.verticalGroup);
        side.verticalGroup->setChecked(c);
    }
    side.options.useVerticalCRS = c;
    enableVerticalFrameChooser(side);
    displayCommandLine();
}

void MainWindow::groupboxSourceVerticalCRS_toggled(bool) {
    try {
        keepVerticalGroupToFormat(sourcePanel());
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::groupboxTargetVerticalCRS_toggled(bool) {
    try {
        keepVerticalGroupToFormat(targetPanel());
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::groupboxSourceGeodeticCRS_toggled(bool checked) {
    try {
        options.source.useGeodeticCRS = checked;
        groupboxTargetGeodeticCRS->setChecked(checked);
        rebuildLists();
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
        displayValidityArea(sourcePanel());
    } catch (const std::string& text) {
        showFailure(text);
    }
}

void MainWindow::checkboxTargetVerticalAuthoritative_stateChanged(int state) {
    try {
        setVerticalAuthoritative(state);
        displayValidityArea(targetPanel());
    } catch (const std::string& text) {
        showFailure(text);
    }
}
