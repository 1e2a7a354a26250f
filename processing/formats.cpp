// Source and target format checks of a run.
#include "processing/formats.h"

#include "model/names.h"

namespace {

bool Has(const std::string& format, char letter) {
    return format.find(letter) != std::string::npos;
}

[[noreturn]] void ThrowInvalidFormat(const std::string& format) {
    throw std::string(ErrorCode[ERR_INVALID_GEODETIC_FORMAT] + ": " + format);
}

}  // namespace

void CheckEndpointFormat(OptionsRecord* record, const std::string& side) {
    const bool isSource = side == SourceSide;
    const bool isTarget = side == TargetSide;
    // Any other side name checks an empty format on a scratch side: nothing is set.
    EndpointOptions unnamed;
    EndpointOptions& endpoint = isSource ? record->source : isTarget ? record->target : unnamed;
    const std::string format = (isSource || isTarget) ? endpoint.formatId : std::string();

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
    if (uomQuery) {
        // The point kinds 1, 2, 3 are the CRS types GEOCENTRIC, GEOGRAPHIC, PROJECTED.
        if (hasGroup) endpoint.geodeticCRStype = groupKind;
    } else if (Has(format, 'V') && endpoint.verticalCRSid.empty()) {
        throw std::string(ErrorCode[ERR_VERTICAL_CRS_UNDEFINED]);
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
}

void CheckPointRunKinds(const OptionsRecord* record) {
    const int sourceKind = record->source.dataFileKind;
    const bool xmlSource = sourceKind == KIND_KML || sourceKind == KIND_GPX;
    if (sourceKind != KIND_BASIC && !xmlSource) {
        const bool known = sourceKind >= 0 && sourceKind < DataFileKindCount;
        throw std::string(NoPointReaderMessage + ": " +
                          (known ? DataFileKind[sourceKind] : DataFileKind[KIND_UNDEFINED]));
    }
    const int targetKind = record->target.dataFileKind;
    if (targetKind != KIND_BASIC && targetKind != KIND_KML && targetKind != KIND_GPX) {
        const bool known = targetKind >= 0 && targetKind < DataFileKindCount;
        throw std::string(NoPointWriterMessage + ": " +
                          (known ? DataFileKind[targetKind] : DataFileKind[KIND_UNDEFINED]));
    }
}
