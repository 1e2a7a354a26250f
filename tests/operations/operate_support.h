// Shared helpers of the operation tests: the fixture catalogues, options for one run and points.
#ifndef ORVEX_TESTS_OPERATIONS_OPERATE_SUPPORT_H
#define ORVEX_TESTS_OPERATIONS_OPERATE_SUPPORT_H

#include <string>

#include "model/names.h"
#include "model/records.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"

namespace operate_test {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
constexpr double kArcSecond = kDegree / 3600.0;

inline std::string OperateFixture(const std::string& name) {
    return std::string(ORVEX_TEST_DATA_DIR) + "/operate/" + name;
}
inline std::string SampleCatalogue() {
    return std::string(ORVEX_SOURCE_DIR) + "/data/orvex_sample.xml";
}

// The linked catalogue at `path`.
inline GeodeticSet LoadCatalogue(const std::string& path) {
    GeodeticSet set;
    loadMetadata(path, &set, 0);
    return set;
}

// One side of a run: a geodetic CRS, a format and its units.
inline void SetSide(EndpointOptions* side, const std::string& crsId, const std::string& format,
                    const std::string& angularUnit = "DEGREES", double epoch = 0.0,
                    const std::string& verticalCRSid = "") {
    side->geodeticCRSid = crsId;
    side->formatId = format;
    side->angularUnit = angularUnit;
    side->linearUnit = MeasureUnit[METERS];
    side->epoch = epoch;
    side->verticalCRSid = verticalCRSid;
}

// Options of a run from `sourceCRS` to `targetCRS`, grids held in memory.
inline OptionsRecord RunOptions(const std::string& sourceCRS, const std::string& sourceFormat,
                                const std::string& targetCRS, const std::string& targetFormat) {
    OptionsRecord options;
    ResetOptions(&options);
    options.gridLoading = LoadingType[LOAD_ARRAY];
    SetSide(&options.source, sourceCRS, sourceFormat);
    SetSide(&options.target, targetCRS, targetFormat);
    return options;
}

// A point with its three input coordinates in the kind of `format` (XYZ, LPH or ENH).
inline PointRecord InputPoint(int kind, double a, double b, double c, double v = 0.0) {
    PointRecord point;
    ResetPoint(&point);
    point.coordinateKind = kind;
    SetPointCoordinates(&point, a, b, c, v);
    return point;
}

}  // namespace operate_test

#endif  // ORVEX_TESTS_OPERATIONS_OPERATE_SUPPORT_H
