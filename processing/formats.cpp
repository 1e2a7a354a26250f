// Source and target format checks of a run.
#include "processing/formats.h"

#include "model/angles.h"
#include "model/names.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/projections/conversion.h"

namespace {

bool Has(const std::string& format, char letter) {
    return format.find(letter) != std::string::npos;
}

[[noreturn]] void ThrowInvalidFormat(const std::string& format) {
    throw std::string(ErrorCode[ERR_INVALID_GEODETIC_FORMAT] + ": " + format);
}

// A format of letters, not the name of a point-file kind.
bool IsLetterFormat(const std::string& format) {
    return !format.empty() && NameToIndex(format, DataFileKind) <= KIND_BASIC;
}

// The format with its units as the command line writes it: "ENH.METERS", "LPH.METERS.DEGREES".
std::string FormatWithUnits(const std::string& format, const std::string& linearUnit,
                            const std::string& angularUnit) {
    const std::string units = format + "." + linearUnit;
    return angularUnit.empty() ? units : units + "." + angularUnit;
}

// Refuses a side without an angular unit for what `reason` names (ConvergenceUnitText or
// CoordinatesUnitText): the message gives the format with its units, then the same with DEGREES.
[[noreturn]] void ThrowNoAngularUnit(const std::string& side, const EndpointOptions& endpoint,
                                     const std::string& reason) {
    throw FormatSideStart + side + FormatSideWord +
        FormatWithUnits(endpoint.formatId, endpoint.linearUnit, endpoint.angularUnit) + reason +
        FormatWithUnits(endpoint.formatId, endpoint.linearUnit, MeasureUnit[DEGREES]) + ")";
}

// Convergence and scale (and the deflection, which computes them) are given in the target's
// angular unit: a target format of letters without one cannot show them.
void CheckConvergenceUnit(const OptionsRecord& record) {
    const EndpointOptions& target = record.target;
    if (record.printCSflag == 0 || !IsLetterFormat(target.formatId) ||
        IsAngularUnitName(target.angularUnit)) {
        return;
    }
    ThrowNoAngularUnit(TargetSide, target, ConvergenceUnitText);
}

// A separator is one character, a `FieldSeparator` name, the two characters backslash and 't',
// or empty (the blank).
void CheckSeparator(const std::string& separator) {
    if (separator.size() <= 1 || separator == "\\t") return;
    std::string names;
    for (const std::string& name : FieldSeparator) {
        if (separator == name) return;
        names += (names.empty() ? "" : ", ") + name;
    }
    throw UnknownSeparatorMessage + ": " + separator + UnknownSeparatorHint + names + ")";
}

// Refuses the letters of one side that its CRS cannot fill (target) or read (source).
void CheckSideFitsCRS(const OptionsRecord& run, const GeodeticSet& set, bool isSource) {
    const EndpointOptions& side = isSource ? run.source : run.target;
    const std::string& format = side.formatId;
    if (!IsLetterFormat(format)) return;
    const CRS* crs = set.FindCRS(side.geodeticCRSid);
    if (crs == nullptr) return;
    const int type = crs->crsType;
    if (type != GEOCENTRIC && type != GEOGRAPHIC && type != PROJECTED) return;

    const bool xml = side.dataFileKind == KIND_KML || side.dataFileKind == KIND_GPX;
    const std::string start = FormatSideStart + (isSource ? SourceSide : TargetSide) +
                              FormatSideWord + (xml ? DataFileKind[side.dataFileKind] : format) +
                              FormatFitText + CRStypeText[type] + FormatFitCRSWord +
                              side.geodeticCRSid + ": ";
    const auto refuse = [&](const std::string& letters, int needed) {
        throw start + letters + FitOnlyForText + CRStypeText[needed] + FitCRSWord;
    };
    if (type != PROJECTED && format.find_first_of("EN") != std::string::npos) {
        refuse(FitLettersEN, PROJECTED);
    }
    if (type != PROJECTED && format.find_first_of("CS") != std::string::npos) {
        refuse(FitLettersCS, PROJECTED);
    }
    if (type != GEOCENTRIC && format.find_first_of("XYZ") != std::string::npos) {
        refuse(FitLettersXYZ, GEOCENTRIC);
    }
    if (isSource) {
        const char needed = type == PROJECTED ? 'E' : type == GEOGRAPHIC ? 'L' : 'X';
        if (!Has(format, needed)) {
            const std::string& letters = type == PROJECTED    ? FitLettersEN
                                         : type == GEOGRAPHIC ? FitLettersLP
                                                              : FitLettersXYZ;
            throw start + FitReadFromText + CRStypeText[type] + FitReadFromMiddle + letters;
        }
        return;
    }
    if (type == PROJECTED && format.find_first_of("CS") != std::string::npos &&
        crs->definingConversion != nullptr) {
        const std::string projection =
            ProjectionWithoutConvergenceScale(crs->definingConversion->GetInitParamMethodId());
        if (!projection.empty()) {
            throw NoConvergenceScaleStart + side.geodeticCRSid + " (" + projection + ")" +
                NoConvergenceScaleText;
        }
    }
}

}  // namespace

void CheckFormatsFitCRS(const OptionsRecord& run, const GeodeticSet& set) {
    CheckSideFitsCRS(run, set, true);
    CheckSideFitsCRS(run, set, false);
}

void CheckAngularUnit(const OptionsRecord* record, const std::string& side) {
    const EndpointOptions* endpoint = side == SourceSide   ? &record->source
                                      : side == TargetSide ? &record->target
                                                           : nullptr;
    if (endpoint == nullptr || endpoint->angularUnit.empty() ||
        IsAngularUnitName(endpoint->angularUnit)) {
        return;
    }
    throw FormatSideStart + side + FormatSideWord +
        FormatWithUnits(endpoint->formatId, endpoint->linearUnit, endpoint->angularUnit) + ": " +
        NotAngularUnitMessage(endpoint->angularUnit);
}

void CheckEndpointFormat(OptionsRecord* record, const std::string& side) {
    const bool isSource = side == SourceSide;
    const bool isTarget = side == TargetSide;
    // Any other side name checks an empty format on a scratch side: nothing is set.
    EndpointOptions unnamed;
    EndpointOptions& endpoint = isSource ? record->source : isTarget ? record->target : unnamed;
    const std::string format = (isSource || isTarget) ? endpoint.formatId : std::string();
    CheckAngularUnit(record, side);

    // Point-file kinds.
    if (isSource && format.empty()) {
        endpoint.dataFileKind = KIND_GDAL_OGR;
        return;
    }
    if (isTarget && (format.empty() || format == DataFileKind[KIND_GDAL_OGR])) {
        endpoint.dataFileKind = KIND_GDAL_OGR;
        return;
    }
    const int kind = NameToIndex(format, DataFileKind);
    if (kind > KIND_BASIC) {
        endpoint.dataFileKind = kind;
        return;
    }

    // Coordinate groups.
    bool hasXYZ = false;
    const std::size_t x = format.find('X');
    if (x != std::string::npos) {
        if (format.compare(x, 3, "XYZ") != 0) ThrowInvalidFormat(format);
        hasXYZ = true;
    } else if (Has(format, 'Y') || Has(format, 'Z')) {
        ThrowInvalidFormat(format);
    }
    if (Has(format, 'L') != Has(format, 'P')) ThrowInvalidFormat(format);
    bool hasLP = Has(format, 'L');
    if (Has(format, 'E') != Has(format, 'N')) ThrowInvalidFormat(format);
    const bool hasEN = Has(format, 'E');
    // A height alone counts as geographic.
    if (!hasLP && !hasEN && Has(format, 'H')) hasLP = true;

    const bool hasGroup = hasXYZ || hasLP || hasEN;
    const int groupKind = hasXYZ  ? POINT_KIND_XYZ
                          : hasLP ? POINT_KIND_LPH
                          : hasEN ? POINT_KIND_ENH
                                  : POINT_KIND_NONE;
    const bool uomQuery = record->getUom != 0;

    if (!uomQuery && hasGroup && endpoint.geodeticCRSid.empty()) {
        throw std::string(ErrorCode[ERR_GEODETIC_CRS_UNDEFINED]);
    }
    if (isSource && hasGroup) record->point.coordinateKind = groupKind;
    // The point kinds 1, 2, 3 are the CRS types GEOCENTRIC, GEOGRAPHIC, PROJECTED.
    if (uomQuery && hasGroup) endpoint.geodeticCRStype = groupKind;
    // A vertical CRS and the V column go together: without a V the height in the vertical CRS
    // would be neither read nor written ("AUTHORITATIVE" names no CRS: it asks for the side's
    // authoritative vertical frame). A list query asks what to choose and needs neither.
    if (!IsListQuery(*record)) {
        if (Has(format, 'V') && endpoint.verticalCRSid.empty()) {
            throw std::string(ErrorCode[ERR_VERTICAL_CRS_UNDEFINED]);
        }
        if (!Has(format, 'V') && !endpoint.verticalCRSid.empty() &&
            endpoint.verticalCRSid != AuthoritativeVerticalCRSId) {
            throw FormatSideStart + side + FormatSideWord + format + NoVerticalColumnText +
                endpoint.verticalCRSid;
        }
        // Longitudes and latitudes are read and written in the side's angular unit.
        if (Has(format, 'L') && !IsAngularUnitName(endpoint.angularUnit)) {
            ThrowNoAngularUnit(side, endpoint, CoordinatesUnitText);
        }
        // Lengths are in metres: no other linear unit is converted.
        const std::string& metres = MeasureUnit[METERS];
        if (format.find_first_of("XYZENHV") != std::string::npos && !endpoint.linearUnit.empty() &&
            endpoint.linearUnit != metres) {
            throw FormatSideStart + side + FormatSideWord +
                FormatWithUnits(format, endpoint.linearUnit, endpoint.angularUnit) +
                LinearUnitText + FormatWithUnits(format, metres, endpoint.angularUnit) + ")";
        }
    }

    // Convergence and scale, deflection.
    const std::size_t c = format.find('C');
    if (c != std::string::npos) {
        if (c + 1 >= format.size() || format[c + 1] != 'S') {
            record->printCSflag = 0;
            throw std::string(ErrorCode[ERR_INVALID_ARGUMENT] + ": " + format);
        }
        record->printCSflag = 1;
    }
    if (Has(format, 'D')) record->printCSflag = 1;
}

void CheckFormats(OptionsRecord* record) {
    CheckEndpointFormat(record, SourceSide);
    CheckEndpointFormat(record, TargetSide);
    CheckSeparator(record->separator);
    if (!IsListQuery(*record)) CheckConvergenceUnit(*record);
}

void CheckPointRunKinds(const OptionsRecord* record) {
    const int sourceKind = record->source.dataFileKind;
    const bool xmlSource = sourceKind == KIND_KML || sourceKind == KIND_GPX;
    if (sourceKind != KIND_BASIC && !xmlSource) {
        if (record->source.formatId.empty()) throw SourceFormatMissingMessage;
        const bool known = sourceKind >= 0 && sourceKind < DataFileKindCount;
        throw std::string(NoPointReaderMessage + ": " +
                          (known ? DataFileKind[sourceKind] : DataFileKind[KIND_UNDEFINED]));
    }
    const int targetKind = record->target.dataFileKind;
    if (targetKind != KIND_BASIC && targetKind != KIND_KML && targetKind != KIND_GPX) {
        if (record->target.formatId.empty()) throw TargetFormatMissingMessage;
        const bool known = targetKind >= 0 && targetKind < DataFileKindCount;
        throw std::string(NoPointWriterMessage + ": " +
                          (known ? DataFileKind[targetKind] : DataFileKind[KIND_UNDEFINED]));
    }
}
