// Single-point runs and the helpers of the point road.
#include "processing/single_point.h"

#include <iostream>
#include <sstream>
#include <utility>

#include "model/files.h"
#include "model/json.h"
#include "model/log.h"
#include "model/names.h"
#include "model/pointformat.h"
#include "model/text.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "operations/compound.h"
#include "processing/formats.h"
#include "processing/pointfiles.h"
#include "processing/run_entry.h"

std::string OperateResultText(int code) {
    if (code >= 0 && code < OperateResultCount) return OperateResult[code];
    return ErrorCode[ERR_UNKNOWN] + ": " + IntToText(code);
}

ModeCatalogue::ModeCatalogue(GeodeticSet* callerSet, const OptionsRecord& options)
    : set_(callerSet) {
    if (set_ != nullptr) {
        // The caller's catalogue was loaded before the run: its files are the run's as well.
        for (const std::string& path : set_->inputFiles) NoteInputFile(path);
        return;
    }
    own_ = std::make_unique<GeodeticSet>();
    // The loading notice is for a person reading plain text; JSON output is read by programs.
    const bool notice = options.verbose != 0 && !IsJsonOutput(options.outputFormat);
    loadMetadata(options.metadataFile, own_.get(), notice ? 1 : 0);
    set_ = own_.get();
}

ModeCatalogue::~ModeCatalogue() = default;

namespace {

// The vertical information that `setTransformationVia` writes for the two texts of a point;
// false when the point keeps its own.
bool ViaText(const GeodeticSet* set, const std::string& verticalInfo, const std::string& gridInfo,
             std::string* result) {
    const std::string frameName =
        set != nullptr ? set->GetVerticalFrameName(verticalInfo) : std::string();
    const std::string gridName = gridInfo.empty() ? std::string() : BaseNameOfPath(gridInfo);
    if (frameName.empty() && gridName.empty()) return false;
    *result = frameName + TransformationViaText + gridName;
    return true;
}

// Operates the options' embedded point with a compound built over `set`; raises the status text
// of a set-up or point status other than 0. The point was given in the letters of `sourceFormat`,
// which tell whether it has a height.
void OperateEmbeddedPoint(CompoundOperation& compound, GeodeticSet* set,
                          const std::string& sourceFormat, PointRecord* point) {
    point->withoutHeight = !FormatCarriesHeight(sourceFormat);
    const int status = compound.Operate(*point);
    if (status != 0) throw OperateResultText(status);
    setTransformationVia(set, point);
}

}  // namespace

void setTransformationVia(const GeodeticSet* set, PointRecord* point) {
    std::string text;
    if (ViaText(set, point->verticalInfo, point->gridInfo, &text)) {
        point->verticalInfo = std::move(text);
    }
}

void TransformationVia::Apply(PointRecord* point) {
    if (!known_ || point->verticalInfo != verticalInfo_ || point->gridInfo != gridInfo_) {
        verticalInfo_ = point->verticalInfo;
        gridInfo_ = point->gridInfo;
        changes_ = ViaText(set_, verticalInfo_, gridInfo_, &result_);
        known_ = true;
    }
    if (changes_) point->verticalInfo = result_;
}

void processSinglePoint(OptionsRecord options, GeodeticSet* set) {
    try {
        const bool json = IsJsonOutput(options.outputFormat);
        const int targetKind = options.target.dataFileKind;
        const bool xmlTarget = targetKind == KIND_KML || targetKind == KIND_GPX;
        // A KML or GPX target gets its point in degrees with its height, as a data file does.
        OptionsRecord run = XmlSidesFitted(options);
        std::ostringstream buffer;
        const ModeCatalogue catalogue(set, options);
        CheckFormatsFitCRS(run, *catalogue.Get());
        CompoundOperation compound(run, catalogue.Get());
        options.operation =
            compound.operationFlags != 0 ? OperationTransformation : OperationConversion;
        if (json) buffer << "{\n" << OptionsToJson(&options);
        OperateEmbeddedPoint(compound, catalogue.Get(), options.source.formatId, &run.point);
        PrepareOutputStream(buffer);
        if (json) buffer << JsonQuoted(JsonOutputMember) << ":{";
        int position = 0;
        if (json && xmlTarget) {
            // The placemark or waypoint text is one JSON string, named after its kind.
            std::ostringstream element;
            PrepareOutputStream(element);
            WritePoint(element, &run, &run.point, &position);
            buffer << JsonQuoted(DataFileKind[targetKind]) << ':' << JsonQuoted(element.str());
        } else {
            WritePoint(buffer, &run, &run.point, &position);
        }
        if (options.followUpTransfos) {
            const std::string used = compound.GetTransformationsUsed();
            if (json) {
                buffer << ",\n" << JsonQuoted(FollowUpJsonMember) << ':' << JsonQuoted(used);
            } else {
                buffer << used;
            }
        }
        if (json) buffer << "}\n}";
        // The log opens once the files that the run reads are known, before anything is shown.
        CurrentRunLog().Start();
        std::cout << buffer.str();
        std::cout.flush();
    } catch (const std::string& text) {
        CurrentRunLog().WriteError(text);
        throw;
    }
}

PointRecord processPoint(OptionsRecord options, GeodeticSet* set) {
    try {
        const ModeCatalogue catalogue(set, options);
        OptionsRecord run = XmlSidesFitted(options);
        CheckFormatsFitCRS(run, *catalogue.Get());
        CompoundOperation compound(run, catalogue.Get());
        OperateEmbeddedPoint(compound, catalogue.Get(), options.source.formatId, &run.point);
        run.point.gridInfo = compound.GetDescription();
        CurrentRunLog().Start();
        return run.point;
    } catch (const std::string& text) {
        CurrentRunLog().WriteError(text);
        throw;
    }
}

PointRecord processPointCommandLine(const std::string& commandLine, GeodeticSet* set) {
    PointRecord result;
    RunCommandString(commandLine,
                     [&](OptionsRecord* options) { result = processPoint(*options, set); });
    return result;
}

OptionsRecord XmlSidesFitted(const OptionsRecord& options) {
    OptionsRecord fitted = options;
    for (EndpointOptions* side : {&fitted.source, &fitted.target}) {
        if (side->dataFileKind == KIND_KML || side->dataFileKind == KIND_GPX) {
            side->formatId = CoordinateFormat[XmlHeightIsVertical(*side) ? FMT_ILPV : FMT_ILPH];
            side->angularUnit = MeasureUnit[DEGREES];
        }
    }
    return fitted;
}

bool adjustNmeaKmlFormat(EndpointOptions* side, const GeodeticSet* set) {
    const int kind = side->dataFileKind;
    std::string unit;
    if ((kind == KIND_BASIC || kind == KIND_NMEA) && side->formatId == CoordinateFormat[FMT_NMEA]) {
        unit = MeasureUnit[DM];
    } else if ((kind == KIND_BASIC || kind == KIND_KML) &&
               side->formatId == CoordinateFormat[FMT_KML]) {
        unit = MeasureUnit[DEGREES];
    } else {
        return false;
    }
    side->angularUnit = unit;
    side->geodeticCRStype = GEOGRAPHIC;
    const CRS* crs = set != nullptr ? set->FindCRS(side->geodeticCRSid) : nullptr;
    const auto* frame =
        crs != nullptr ? dynamic_cast<const GeodeticReferenceFrame*>(crs->frame) : nullptr;
    if (frame != nullptr && !frame->GetGeographicCRSId().empty()) {
        side->geodeticCRSid = frame->GetGeographicCRSId();
    }
    return true;
}
