// CatOperation::Operate and its two steps: one point from the source CRS pair to the target CRS
// pair of a set-up operation.
//
// The road of a point: source coordinates to geographic radians (units, inverse projection or
// geocentric to geographic), the tests against the CRS-type domain and the validity areas (whose
// longitudes count from the CRS's own prime meridian, as the point's do), the source-side
// vertical step, the frame transformation (Helmert constants or a grid), the target validity
// test, the target-side vertical steps, the forward projection or geocentric conversion
// of the target, a last vertical step between two vertical frames, and the output units.
//
// Geodetic step. Constant sets: three geocentric translations scaled by RATE_FACTOR, or the
// 7- and 14-parameter Helmert transformation (operations/helmert.cpp); a plate motion model (id
// beginning "PMM") moves the point horizontally and keeps its ellipsoidal height. Grids:
//   - NTv2 grids (binary or ascii), whatever node frame the catalogue gives them: the file's
//     nodes lie in the frame its shifts start from. The latitude shift and the longitude shift
//     (positive west), in arc seconds, are interpolated at the point and added. In reverse the
//     source point is the one whose forward shift lands on the given point, found by a
//     fixed-point iteration from the given point: each pass interpolates the shift at the
//     current estimate, until an estimate moves by less than 1e-12 rad; 10 passes without
//     converging, an estimate that leaves the grid, or a source point outside the grid's area
//     (which the forward would not take), fail the point with "Interpolation failed". The
//     ellipsoidal height is carried through;
//   - geocentric translations whose nodes lie in the frame the point arrives in (nodes in the
//     target frame applied directly, nodes in the source frame applied in reverse) are found by
//     a fixed-point iteration that starts from the grid's initial values (the catalogue's
//     estimate of its translations, a legacy TSG0 line's; zero shifts without them): each pass
//     interpolates at the point moved by the current shifts, until two passes differ by less
//     than 1e-7 m in each of the three translations (a few passes for shifts of a few hundred
//     metres over grids of 0.1 degree; at most `MaxShiftIterations`); an estimate that leaves
//     the grid fails the point with "Interpolation failed". The initial values only seed the
//     iteration: they are no shift of their own, and the other grid roads do not read them;
//   - geocentric translations whose nodes lie in the frame the point comes from are
//     interpolated at the point and added (subtracted in reverse);
//   - a geographic grid of another kind, with nodes outside the target frame, is no shift this
//     step knows: the point fails with "No geodetic transformation found for this point".
// A constant set of another value count than 3, 7 or 14 fails the point the same way.
// Every road writes all six outputs (geographic and geocentric, on the ellipsoid of the frame
// the point arrives in) or fails the point with a status.
//
// Vertical step: a constant offset, the offset-and-slope model of five constants
// (`VerticalOffsetSlope`), or the interpolated first value of a height grid, added in the
// direction of application; with the deflection request the grid also gives the deflection of
// the vertical.
//
// A height outside the domain of vertical coordinates fails the point like any coordinate outside
// its domain, and so does a result outside the domain of the target (its coordinates and both
// heights pass the tests of a source point of the target CRS); a point that the geodetic step
// moves to no finite number, or whose result holds a value that is not a finite number, fails
// with its own status.
//
// Per point nothing is allocated: the working record is a member that keeps its capacity, the
// follow-up texts are cleared (keeping their capacity) and numbers are appended to them with
// `std::to_chars`.
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/angles.h"
#include "model/names.h"
#include "model/records.h"
#include "operations/catoperation.h"
#include "operations/grids/interpolation.h"
#include "operations/projections/conversion.h"
#include "operations/projections/geocentric.h"
#include "operations/projections/latitude.h"
#include "operations/transformation.h"

namespace {

// Radians per arc second (NTv2 shifts are in arc seconds).
constexpr double RadiansPerArcSecond = 4.84813681109536e-6;
// Convergence of the reverse of an NTv2 grid: the move of the estimate in one pass, radians
// (6 micrometres on the ground).
constexpr double InverseShiftConvergence = 1e-12;
// Bound of that iteration. Its passes shrink the error by the ratio of the change of the shifts
// across a cell to the cell's size, a few thousandths on published grids, so that it converges in
// three or four passes; a grid that needs ten does not give one source point.
constexpr int MaxInverseShiftPasses = 10;
// Convergence of the fixed-point iteration of a translation grid, metres.
constexpr double ShiftConvergence = 1e-7;
// Bound of that iteration: it converges in a handful of passes wherever the shifts vary slowly
// over the grid; a grid that makes it run this long cannot give a sound shift.
constexpr int MaxShiftIterations = 50;
// Room for the values of one node and the two deflection components.
constexpr int ValueBufferSize = MaxNodeValues + 3;

bool Inside(const UnitDomain& domain, double value) {
    return !(domain.min > value || value > domain.max);
}

// The domain cell of a CRS type and unit; a unit outside the table gets the cell that passes
// only zeros.
const UnitDomain& DomainOf(int crsType, int unit) {
    if (unit < 0 || unit >= MeasureUnitCount) return CRSTypeUnitDomain[CRS_UNDEFINED][0];
    return CRSTypeUnitDomain[crsType][unit];
}

// Whether the point lies in the validity area of `crs`, its longitude counted from the CRS's own
// prime meridian as the area's are. Areas are plain boxes, which may reach beyond 180 degrees
// (170..190 is an area), while a transformation or an inverse projection gives its longitude in
// its own range (180.0001 after a shift, or -179.9999): a longitude that the box misses but one
// turn east or west brings into it becomes that longitude. Nothing else is wrapped.
bool InsideTurning(const CRS& crs, double* L, double P) {
    if (crs.IsInside(*L, P)) return true;
    for (const double turn : {-kTwoPi, kTwoPi}) {
        if (crs.IsInside(*L + turn, P)) {
            *L += turn;
            return true;
        }
    }
    return false;
}

bool IsNTv2(int gridType) {
    return gridType == GRID_NTV2_BIN_LITTLE_ENDIAN || gridType == GRID_NTV2_BIN_BIG_ENDIAN ||
           gridType == GRID_NTV2_ASCII;
}

// Appends `value` as `DoubleToText` writes it (6 significant digits, general notation) and then
// `separator`, without allocating beyond the growth of `out`.
void AppendValue(std::string& out, double value, char separator) {
    char buffer[32];
    if (std::isnan(value)) {
        out.append("nan");
    } else if (std::isinf(value)) {
        out.append(value < 0.0 ? "-inf" : "inf");
    } else {
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
        out.append(buffer, result.ptr);
    }
    out.push_back(separator);
}

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// Whether every value that the point delivers is a finite number: the coordinates of the type it
// is delivered in, both heights, the convergence and scale error when the projection gives them,
// and the deflection of the vertical when it is asked for. A NaN or infinite grid node or constant,
// or an absurd input, must fail the point rather than print as a result.
bool DeliversFiniteValues(const PointRecord& p, int targetType, bool convergenceScale,
                          bool deflection) {
    bool finite = AllFinite({p.H, p.V});
    switch (targetType) {
        case GEOCENTRIC:
            finite = finite && AllFinite({p.X, p.Y, p.Z});
            break;
        case PROJECTED:
            finite = finite && AllFinite({p.E, p.N});
            if (convergenceScale) finite = finite && AllFinite({p.C, p.S});
            break;
        default:
            finite = finite && AllFinite({p.L, p.P});
            break;
    }
    if (deflection) finite = finite && AllFinite({p.deflectionXi, p.deflectionEta});
    return finite;
}

// Whether the delivered point lies in the domain of its CRS type as a source point of the target
// CRS must: its coordinates (longitude and latitude in the target angular unit, radians when it
// is 0; easting and northing, or X^2 + Y^2 + Z^2, in metres) and both heights. A grid node or a
// constant that moves a point out of every domain (a height of -3e38 m, a distance of 1e300 m)
// fails it instead of printing as a result.
bool InTargetDomain(const PointRecord& p, int targetType, int angularUnit) {
    const UnitDomain& heights = DomainOf(VERTICAL, METERS);
    if (!Inside(heights, p.H) || !Inside(heights, p.V)) return false;
    switch (targetType) {
        case GEOCENTRIC:
            return Inside(DomainOf(GEOCENTRIC, METERS), p.X * p.X + p.Y * p.Y + p.Z * p.Z);
        case PROJECTED: {
            const UnitDomain& domain = DomainOf(PROJECTED, METERS);
            return Inside(domain, p.E) && Inside(domain, p.N);
        }
        default: {
            const UnitDomain& domain =
                DomainOf(GEOGRAPHIC, angularUnit != 0 ? angularUnit : RADIANS);
            return Inside(domain, p.L) && Inside(domain, p.P);
        }
    }
}

// The status of a geodetic step whose six outputs are written: a point moved to no number (a NaN
// or infinite node or constant) fails here, before a validity test would call it outside.
int FiniteOutputs(const double* L, const double* P, const double* H, const double* X,
                  const double* Y, const double* Z) {
    return AllFinite({*L, *P, *H, *X, *Y, *Z}) ? OP_SUCCESS : OP_RESULT_NOT_FINITE;
}

void ClearFollowUps(std::vector<Transformation>& transfos) {
    for (Transformation& transformation : transfos) transformation.followUpValues.clear();
}

// The ellipsoid of the frame a point reaches through `transformation`: its target frame's when
// applied directly, its source frame's in reverse.
void OutputEllipsoid(const Transformation& transformation, double* a, double* e2) {
    if (transformation.applicationDirection == REV_DIRECT) {
        *a = transformation.MAJOR_T;
        *e2 = transformation.SQ_EXC_T;
    } else {
        *a = transformation.MAJOR_F;
        *e2 = transformation.SQ_EXC_F;
    }
}

// Geocentric translations of a grid whose nodes lie in the frame the point arrives in: the
// shifts are interpolated at the moved point, starting from the grid's initial values (zero
// shifts when it has fewer than three). `sign` is +1 for the direct application, -1 for the
// reverse; (a, e2) is the ellipsoid of the arriving frame. Returns 0 with the translations in
// `shift`, or a failure status.
int IterateArrivalNodeShifts(Transformation& grid, double X, double Y, double Z, double sign,
                             double a, double e2, double* values, double shift[3],
                             int* precisionCode) {
    const double factor = sign * grid.RATE_FACTOR;
    const std::vector<double>& seed = grid.initValues;
    for (std::size_t i = 0; i < 3; ++i) shift[i] = seed.size() >= 3 ? seed[i] : 0.0;
    if (!AllFinite({shift[0], shift[1], shift[2]})) return OP_RESULT_NOT_FINITE;
    for (int pass = 0; pass < MaxShiftIterations; ++pass) {
        double lon = 0.0;
        double lat = 0.0;
        double h = 0.0;
        GeocentricToGeographic(X + factor * shift[0], Y + factor * shift[1], Z + factor * shift[2],
                               a, e2, &lon, &lat, &h);
        // An estimate beyond the grid (initial values far from the grid's shifts, or shifts that
        // carry it out) reads no shift.
        if (!grid.InterpolationReaches(RADIANS, lon, lat)) return OP_INTERPOLATION_FAILED;
        if (grid.Interpolate(RADIANS, lon, lat, values, precisionCode) != 0) {
            return OP_INTERPOLATION_FAILED;
        }
        // A shift that is no number would move the next pass nowhere.
        if (!AllFinite({values[0], values[1], values[2]})) return OP_RESULT_NOT_FINITE;
        bool converged = true;
        for (int i = 0; i < 3; ++i) {
            if (!(std::fabs(shift[i] - values[i]) < ShiftConvergence)) converged = false;
            shift[i] = values[i];
        }
        if (converged) return OP_SUCCESS;
    }
    return OP_INTERPOLATION_FAILED;
}

// The NTv2 shifts of the grid at (lon, lat), radians to add to the longitude and the latitude:
// values[0] is the latitude shift and values[1] the longitude shift counted positive west, both
// in arc seconds. Returns 0, or a failure status.
int NTv2ShiftAt(Transformation& grid, double lon, double lat, double* values, int* precisionCode,
                double* dLon, double* dLat) {
    if (grid.Interpolate(RADIANS, lon, lat, values, precisionCode) != 0) {
        return OP_INTERPOLATION_FAILED;
    }
    *dLon = -values[1] * RadiansPerArcSecond;
    *dLat = values[0] * RadiansPerArcSecond;
    return AllFinite({*dLon, *dLat}) ? OP_SUCCESS : OP_RESULT_NOT_FINITE;
}

// The source point of an NTv2 grid applied in reverse: the point (outLon, outLat) whose forward
// shift lands on (lon, lat). The nodes lie in the source frame, so the shift is read at the
// estimate of the source point, starting from the given point. A source point outside the
// grid's area, where the forward would not take it back, is none. Returns 0, or a failure
// status.
int InvertNTv2Shift(Transformation& grid, double lon, double lat, double* values,
                    int* precisionCode, double* outLon, double* outLat) {
    double estimateLon = lon;
    double estimateLat = lat;
    for (int pass = 0; pass < MaxInverseShiftPasses; ++pass) {
        // The given point is read as the forward reads its points; a later estimate that falls
        // beyond the grid has no shift to read.
        if (pass > 0 && !grid.InterpolationReaches(RADIANS, estimateLon, estimateLat)) {
            return OP_INTERPOLATION_FAILED;
        }
        double dLon = 0.0;
        double dLat = 0.0;
        const int status =
            NTv2ShiftAt(grid, estimateLon, estimateLat, values, precisionCode, &dLon, &dLat);
        if (status != OP_SUCCESS) return status;
        const double nextLon = lon - dLon;
        const double nextLat = lat - dLat;
        const double change = std::hypot(nextLon - estimateLon, nextLat - estimateLat);
        estimateLon = nextLon;
        estimateLat = nextLat;
        if (change < InverseShiftConvergence) {
            if (!grid.IsInside(estimateLon, estimateLat)) return OP_INTERPOLATION_FAILED;
            *outLon = estimateLon;
            *outLat = estimateLat;
            return OP_SUCCESS;
        }
    }
    return OP_INTERPOLATION_FAILED;
}

}  // namespace

int CatOperation::ApplyGeodeticTransformation(double L, double P, double H, double X, double Y,
                                              double Z, double* outL, double* outP, double* outH,
                                              double* outX, double* outY, double* outZ,
                                              std::vector<Transformation>& transfos,
                                              int* precisionCode, int followUp) {
    const auto selected = SelectSmallestCoveringGrid(L, P, transfos);
    if (selected == transfos.end()) return OP_NO_GEODETIC_TRANSFO_FOR_POINT;
    Transformation& T = *selected;
    const bool direct = T.applicationDirection == REV_DIRECT;
    const double sign = direct ? 1.0 : -1.0;
    double aOut = 0.0;
    double e2Out = 0.0;
    OutputEllipsoid(T, &aOut, &e2Out);

    if (T.Layout == LAYOUT_CONSTANT) {
        const std::vector<double>& c = T.initValues;
        const int count = T.N_val;
        if (count == 3 && c.size() >= 3) {
            const double r = sign * T.RATE_FACTOR;
            *outX = X + r * c[0];
            *outY = Y + r * c[1];
            *outZ = Z + r * c[2];
        } else if ((count == 7 || count == 14) && c.size() >= 7 &&
                   T.applicationDirection >= REV_DIRECT &&
                   T.applicationDirection <= REV_REVERSE_SAME_PARAMETERS) {
            ApplyHelmert(T.applicationDirection, c, X, Y, Z, outX, outY, outZ);
        } else {
            // A set this step cannot apply (value count, direction): the point gets no result.
            return OP_NO_GEODETIC_TRANSFO_FOR_POINT;
        }
        *precisionCode = T.PrecisionCodeInit;
        if (followUp == 1) {
            for (int i = 0; i < count; ++i) AppendValue(T.followUpValues, c[i], ' ');
        }
        GeocentricToGeographic(*outX, *outY, *outZ, aOut, e2Out, outL, outP, outH);
        if (T.id.compare(0, PlateMotionModelIdPrefix.size(), PlateMotionModelIdPrefix) == 0) {
            GeographicToGeocentric(aOut, e2Out, *outL, *outP, H, outX, outY, outZ);
            *outH = H;
        }
        return FiniteOutputs(outL, outP, outH, outX, outY, outZ);
    }

    double values[ValueBufferSize] = {};
    const int count = T.N_val;
    if (IsNTv2(T.GridType)) {
        // Latitude and longitude shifts, never translations: a node frame that the catalogue
        // gives the grid changes nothing.
        if (count < 2) return OP_INTERPOLATION_FAILED;
        double lon = 0.0;
        double lat = 0.0;
        int status = OP_SUCCESS;
        if (direct) {
            double dLon = 0.0;
            double dLat = 0.0;
            status = NTv2ShiftAt(T, L, P, values, precisionCode, &dLon, &dLat);
            lon = L + dLon;
            lat = P + dLat;
        } else {
            status = InvertNTv2Shift(T, L, P, values, precisionCode, &lon, &lat);
        }
        if (status != OP_SUCCESS) return status;
        *outL = lon;
        *outP = lat;
        *outH = H;
        GeographicToGeocentric(aOut, e2Out, *outL, *outP, H, outX, outY, outZ);
    } else if (T.NodeFrameInfo == NODEFRAME_TARGET || T.crs_type == GEOCENTRIC) {
        // Geocentric translations: the first three values of each node.
        if (count < 3) return OP_INTERPOLATION_FAILED;
        const bool nodesInArrivalFrame = (T.NodeFrameInfo == NODEFRAME_TARGET && direct) ||
                                         (T.NodeFrameInfo == NODEFRAME_SOURCE && !direct);
        double shift[3] = {0.0, 0.0, 0.0};
        if (nodesInArrivalFrame) {
            const int status = IterateArrivalNodeShifts(T, X, Y, Z, sign, aOut, e2Out, values,
                                                        shift, precisionCode);
            if (status != 0) return status;
        } else {
            // The nodes lie in the frame the point comes from: interpolate at the point itself,
            // on the ellipsoid of that frame.
            double lon = L;
            double lat = P;
            if (T.NodeFrameInfo == NODEFRAME_TARGET || T.NodeFrameInfo == NODEFRAME_SOURCE) {
                double h = 0.0;
                const double aIn = direct ? T.MAJOR_F : T.MAJOR_T;
                const double e2In = direct ? T.SQ_EXC_F : T.SQ_EXC_T;
                GeocentricToGeographic(X, Y, Z, aIn, e2In, &lon, &lat, &h);
            }
            if (T.Interpolate(RADIANS, lon, lat, values, precisionCode) != 0) {
                return OP_INTERPOLATION_FAILED;
            }
            shift[0] = values[0];
            shift[1] = values[1];
            shift[2] = values[2];
        }
        const double r = sign * T.RATE_FACTOR;
        *outX = X + r * shift[0];
        *outY = Y + r * shift[1];
        *outZ = Z + r * shift[2];
        GeocentricToGeographic(*outX, *outY, *outZ, aOut, e2Out, outL, outP, outH);
    } else {
        // A geographic grid of another kind than NTv2: no shift this step can apply.
        return OP_NO_GEODETIC_TRANSFO_FOR_POINT;
    }
    if (followUp == 1) {
        for (int i = 0; i < count && i < MaxNodeValues; ++i) {
            AppendValue(T.followUpValues, values[i], ' ');
        }
    }
    return FiniteOutputs(outL, outP, outH, outX, outY, outZ);
}

int CatOperation::ApplyVerticalTransformation(PointRecord& point, double height, double* outHeight,
                                              std::vector<Transformation>& transfos,
                                              int* requestAndCode, int followUp) {
    const auto selected = SelectSmallestCoveringGrid(point.L, point.P, transfos);
    if (selected == transfos.end()) return OP_NO_VERTICAL_TRANSFO_FOR_POINT;
    Transformation& T = *selected;
    const int request = *requestAndCode;
    point.verticalInfo = T.sourceFrameId;
    point.gridInfo = T.GridFile;
    const double sign = T.applicationDirection == REV_DIRECT ? 1.0 : -1.0;
    int status = OP_SUCCESS;

    if (T.Layout == LAYOUT_CONSTANT) {
        const std::vector<double>& c = T.initValues;
        if (T.N_val == 1 && c.size() >= 1) {
            *outHeight = sign * c[0] + height;
        } else if (T.N_val == 5 && c.size() >= 5) {
            *outHeight = sign * VerticalOffsetSlope(c[0], c[1], c[2], c[3], c[4], T.MAJOR_F,
                                                    T.SQ_EXC_F, point.L, point.P) +
                         height;
        } else {
            // A set this step cannot apply: the point gets no result.
            return OP_NO_VERTICAL_TRANSFO_FOR_POINT;
        }
        *requestAndCode = T.PrecisionCodeInit;
        if (followUp == 1) AppendValue(T.followUpValues, sign * c[0], '\n');
    } else {
        if (T.N_val < 1) return OP_NO_VERTICAL_TRANSFO_FOR_POINT;
        double values[ValueBufferSize] = {};
        if (T.Interpolate(RADIANS, point.L, point.P, values, requestAndCode) != 0) {
            status = OP_INTERPOLATION_FAILED;
        } else {
            *outHeight = sign * values[0] + height;
            if (followUp == 1) AppendValue(T.followUpValues, sign * values[0], '\n');
            if (request == DeflectionRequest) {
                point.deflectionXi = values[1];
                point.deflectionEta = values[2];
            }
        }
    }
    point.verticalPrecisionCode = *requestAndCode;
    return status;
}

namespace {

// The steps of `CatOperation::Operate`, in the order a point goes through them. Each returns 0
// or the status that ends the point's road; `current` is the CRS type the point is in.

// A set-up that failed fails every point; so does one whose conversions were never built.
int SetUpStatus(const CatOperation& op) {
    if (op.errorCode != 0) return op.errorCode;
    if (!op.sourceConversion) return OP_SOURCE_FRAMES_UNINITIALIZED;
    if (!op.targetConversion || op.targetGeodeticCRS == nullptr) {
        return OP_TARGET_FRAMES_UNINITIALIZED;
    }
    return OP_SUCCESS;
}

// The working record starts empty with the point's id, display digits and flags; the follow-up
// texts hold the values of this point only.
void StartWorkingRecord(CatOperation& op, const PointRecord& point, PointRecord& work) {
    ResetPoint(&work);
    work.id = point.id;
    work.display.linearDigits = point.display.linearDigits;
    work.display.angularDigits = point.display.angularDigits;
    work.operationFlags = point.operationFlags;
    work.withoutHeight = point.withoutHeight;
    ClearFollowUps(op.geodeticTransfos);
    ClearFollowUps(op.verticalTransfos);
    ClearFollowUps(op.sourceHeightTransfos);
    ClearFollowUps(op.targetHeightTransfos);
}

// The point's longitude and latitude from radians to the target angular unit, when one is set.
void ToTargetAngularUnit(const CatOperation& op, PointRecord& point) {
    if (op.targetAngularUnit != 0) {
        point.L = UnitConvert(point.L, RADIANS, op.targetAngularUnit);
        point.P = UnitConvert(point.P, RADIANS, op.targetAngularUnit);
    }
}

// To geographic: the input, tested against the domain of its CRS type and unit, becomes
// geographic radians (units, inverse projection, or geocentric to geographic; a geocentric
// point stays geocentric when the transformation works in that type).
int ToGeographic(const CatOperation& op, PointRecord& point, int* current) {
    point.coordinateKind = op.SourceCRStype;
    if (op.sourceWithoutHeight) point.H = point.V;
    // The heights given (not that of a geocentric source, computed below) lie in the domain of
    // vertical coordinates: an absurd height is refused, not carried through to the result.
    const UnitDomain& heights = DomainOf(VERTICAL, METERS);
    if ((op.SourceCRStype != GEOCENTRIC && !Inside(heights, point.H)) ||
        !Inside(heights, point.V)) {
        return OP_OUTSIDE_CRS_TYPE_DOMAIN;
    }
    switch (op.SourceCRStype) {
        case GEOGRAPHIC: {
            const UnitDomain& domain = DomainOf(GEOGRAPHIC, op.sourceAngularUnit);
            if (!Inside(domain, point.L) || !Inside(domain, point.P)) {
                return OP_OUTSIDE_CRS_TYPE_DOMAIN;
            }
            point.L = UnitConvert(point.L, op.sourceAngularUnit, RADIANS);
            point.P = UnitConvert(point.P, op.sourceAngularUnit, RADIANS);
            *current = GEOGRAPHIC;
            return OP_SUCCESS;
        }
        case PROJECTED: {
            const UnitDomain& domain = DomainOf(PROJECTED, op.sourceLinearUnit);
            if (!Inside(domain, point.E) || !Inside(domain, point.N)) {
                return OP_OUTSIDE_CRS_TYPE_DOMAIN;
            }
            if (op.sourceConversion->Inverse(point.E, point.N, &point.L, &point.P, &point.C,
                                             &point.S) != 0) {
                return OP_OUTSIDE_CRS_TYPE_DOMAIN;
            }
            *current = GEOGRAPHIC;
            return OP_SUCCESS;
        }
        case GEOCENTRIC: {
            const UnitDomain& domain = DomainOf(GEOCENTRIC, op.sourceLinearUnit);
            const double r2 = point.X * point.X + point.Y * point.Y + point.Z * point.Z;
            if (!Inside(domain, r2)) return OP_OUTSIDE_CRS_TYPE_DOMAIN;
            GeocentricToGeographic(point.X, point.Y, point.Z, op.sourceConversion->a,
                                   op.sourceConversion->e2, &point.L, &point.P, &point.H);
            *current = op.TransformationCRStype == GEOCENTRIC ? GEOCENTRIC : GEOGRAPHIC;
            return OP_SUCCESS;
        }
        default:
            throw std::string(OperateCurrentTypeText + MessageFragment[FRAG_UNINITIALIZED]);
    }
}

// Area tests: the validity area of the source CRS, whose area counts longitudes from its own
// prime meridian as the point's do (a longitude the point was given is taken as it stands; one
// computed here, by an inverse projection or a geocentric conversion, may turn into the area);
// then the source meridian shift; then, without a geodetic transformation, the area of the
// target CRS in the source frame, the longitude now counted from the target CRS's meridian.
// A point outside is returned in the target angular unit.
int TestAreas(const CatOperation& op, PointRecord& point, int current, bool geodetic) {
    const CRS* source = op.sourceGeodeticCRS;
    if (source != nullptr &&
        !(op.SourceCRStype == GEOGRAPHIC ? source->IsInside(point.L, point.P)
                                         : InsideTurning(*source, &point.L, point.P))) {
        ToTargetAngularUnit(op, point);
        return OP_OUTSIDE_SOURCE_CRS;
    }
    if (current == GEOGRAPHIC) point.L += op.sourceMeridianShift;
    if (!geodetic && !InsideTurning(*op.targetGeodeticCRS, &point.L, point.P)) {
        ToTargetAngularUnit(op, point);
        return OP_OUTSIDE_TARGET_CRS_IN_SOURCE_FRAME;
    }
    return OP_SUCCESS;
}

// Source-side vertical step: the first that applies of the vertical transformation whose nodes
// lie in the source frame, the source height to the target vertical frame, and the source
// vertical height to the ellipsoidal height.
int SourceVerticalStep(CatOperation& op, PointRecord& point, PointRecord& work,
                       int* requestAndCode) {
    const int flags = op.operationFlags;
    int status = OP_SUCCESS;
    if ((flags & FLAG_VERTICAL_NODES_SOURCE) != 0) {
        status = op.ApplyVerticalTransformation(point, point.V, &work.V, op.verticalTransfos,
                                                requestAndCode, op.followUpTransfos);
        if (status == OP_SUCCESS) point.V = work.V;
    } else if ((flags & FLAG_SOURCE_HEIGHT_TO_TARGET_VERTICAL) != 0) {
        status = op.ApplyVerticalTransformation(point, point.H, &point.V, op.sourceHeightTransfos,
                                                requestAndCode, op.followUpTransfos);
        if (status == OP_SUCCESS && !op.noTargetVerticalCRS) CopyPointResults(&work, &point);
    } else if ((flags & FLAG_SOURCE_VERTICAL_TO_SOURCE_HEIGHT) != 0) {
        status = op.ApplyVerticalTransformation(point, point.V, &point.H, op.sourceHeightTransfos,
                                                requestAndCode, op.followUpTransfos);
    }
    return status;
}

// The geographic point to the type in which the transformation works: geocentric on the source
// ellipsoid, or projected by the target conversion.
int ToTransformationType(const CatOperation& op, PointRecord& point, int* current) {
    if (*current == GEOGRAPHIC) {
        if (op.TransformationCRStype == GEOCENTRIC) {
            GeographicToGeocentric(op.sourceConversion->a, op.sourceConversion->e2, point.L,
                                   point.P, point.H, &point.X, &point.Y, &point.Z);
            *current = GEOCENTRIC;
        } else if (op.TransformationCRStype == PROJECTED) {
            if (op.targetConversion->Forward(point.L, point.P, &point.E, &point.N, &point.C,
                                             &point.S) != 0) {
                return OP_OUTSIDE_CRS_TYPE_DOMAIN;
            }
            *current = PROJECTED;
        }
    }
    if (*current != op.TransformationCRStype) throw std::string(OperateTypeMismatchBefore);
    return OP_SUCCESS;
}

// Geodetic step: the frame transformation of the point into the working record, which keeps
// the point's vertical height when there is a target vertical CRS. Geocentric results are kept
// for the target when no meridian shift moves the longitude.
int GeodeticStep(CatOperation& op, const PointRecord& point, PointRecord& work,
                 bool* keepGeocentric) {
    if (!op.noTargetVerticalCRS) {
        work.V = point.V;
        work.verticalPrecisionCode = point.verticalPrecisionCode;
    }
    if (op.TransformationCRStype == GEOCENTRIC) {
        const int status = op.ApplyGeodeticTransformation(
            point.L, point.P, point.H, point.X, point.Y, point.Z, &work.L, &work.P, &work.H,
            &work.X, &work.Y, &work.Z, op.geodeticTransfos, &work.geodeticPrecisionCode,
            op.followUpTransfos);
        if (status != OP_SUCCESS) return status;
        *keepGeocentric = op.targetMeridianShift == 0.0;
        GeocentricToGeographic(work.X, work.Y, work.Z, op.targetConversion->a,
                               op.targetConversion->e2, &work.L, &work.P, &work.H);
        return OP_SUCCESS;
    }
    if (op.TransformationCRStype == GEOGRAPHIC) {
        // The geocentric form of the point on its own ellipsoid, for the constant sets and the
        // translation grids.
        double X = 0.0;
        double Y = 0.0;
        double Z = 0.0;
        GeographicToGeocentric(op.sourceConversion->a, op.sourceConversion->e2, point.L, point.P,
                               point.H, &X, &Y, &Z);
        return op.ApplyGeodeticTransformation(
            point.L, point.P, point.H, X, Y, Z, &work.L, &work.P, &work.H, &work.X, &work.Y,
            &work.Z, op.geodeticTransfos, &work.geodeticPrecisionCode, op.followUpTransfos);
    }
    return OP_NO_GEODETIC_TRANSFO_FOR_POINT;
}

// Area test of the target CRS in the target frame, after the target meridian shift.
int TestTargetAreaInTargetFrame(const CatOperation& op, PointRecord& work) {
    work.L -= op.targetMeridianShift;
    if (!InsideTurning(*op.targetGeodeticCRS, &work.L, work.P)) {
        ToTargetAngularUnit(op, work);
        return OP_OUTSIDE_TARGET_CRS_IN_TARGET_FRAME;
    }
    return OP_SUCCESS;
}

// Target-side vertical step: the first that applies of the vertical transformation whose nodes
// lie in the target frame, the target height to the target vertical frame, and the source
// vertical height to the target ellipsoidal height (which then needs a new geocentric form).
int TargetVerticalStep(CatOperation& op, const PointRecord& point, PointRecord& work,
                       int* requestAndCode, bool* keepGeocentric) {
    const int flags = op.operationFlags;
    if ((flags & FLAG_VERTICAL_NODES_TARGET) != 0) {
        return op.ApplyVerticalTransformation(work, point.V, &work.V, op.verticalTransfos,
                                              requestAndCode, op.followUpTransfos);
    }
    if ((flags & FLAG_TARGET_HEIGHT_TO_TARGET_VERTICAL) != 0) {
        return op.ApplyVerticalTransformation(work, work.H, &work.V, op.targetHeightTransfos,
                                              requestAndCode, op.followUpTransfos);
    }
    if ((flags & FLAG_SOURCE_VERTICAL_TO_TARGET_HEIGHT) != 0) {
        const int status = op.ApplyVerticalTransformation(
            work, point.V, &work.H, op.targetHeightTransfos, requestAndCode, op.followUpTransfos);
        *keepGeocentric = false;
        return status;
    }
    return OP_SUCCESS;
}

// Target conversion: the working record to the target CRS type, geocentric on the target
// ellipsoid or projected by the target conversion.
int TargetConversion(const CatOperation& op, PointRecord& work, bool keepGeocentric, int* current) {
    if (op.TargetCRStype == GEOCENTRIC) {
        if (!keepGeocentric) {
            GeographicToGeocentric(op.targetConversion->a, op.targetConversion->e2, work.L, work.P,
                                   work.H, &work.X, &work.Y, &work.Z);
        }
        *current = GEOCENTRIC;
    } else if (op.TargetCRStype == PROJECTED) {
        if (op.targetConversion->Forward(work.L, work.P, &work.E, &work.N, &work.C, &work.S) != 0) {
            return OP_OUTSIDE_CRS_TYPE_DOMAIN;
        }
        *current = PROJECTED;
    } else {
        *current = GEOGRAPHIC;
    }
    if (*current != op.TargetCRStype) throw std::string(OperateTypeMismatchAfter);
    return OP_SUCCESS;
}

// The road through the target frame when a geodetic transformation was selected: geodetic
// step, area test in the target frame, target-side vertical step, target conversion, all on
// the working record.
int ThroughTargetFrame(CatOperation& op, const PointRecord& point, PointRecord& work,
                       int* requestAndCode, bool vertical, int* current) {
    bool keepGeocentric = false;
    if (const int status = GeodeticStep(op, point, work, &keepGeocentric); status != OP_SUCCESS) {
        return status;
    }
    if (const int status = TestTargetAreaInTargetFrame(op, work); status != OP_SUCCESS) {
        return status;
    }
    if (vertical) {
        const int status = TargetVerticalStep(op, point, work, requestAndCode, &keepGeocentric);
        if (status != OP_SUCCESS) return status;
    }
    return TargetConversion(op, work, keepGeocentric, current);
}

// Vertical step between two vertical frames whose transformation names no node frame, on the
// height of the record that is delivered.
int FrameToFrameVerticalStep(CatOperation& op, PointRecord& result, int* requestAndCode) {
    if ((op.operationFlags & FLAG_VERTICAL_FRAME_TO_FRAME) == 0) return OP_SUCCESS;
    return op.ApplyVerticalTransformation(result, result.V, &result.V, op.verticalTransfos,
                                          requestAndCode, op.followUpTransfos);
}

// Output units: the delivered record in the target angular unit (the convergence too, when the
// projection gives it), the deflection in arc seconds, the heights the target does not carry
// zeroed; then copied into the point when it was worked on apart. A result that is no finite
// number, or outside the domain of the target, fails.
int DeliverInOutputUnits(const CatOperation& op, PointRecord& point, PointRecord& result,
                         bool geodetic, int current) {
    result.coordinateKind = current;
    ToTargetAngularUnit(op, result);
    const bool convergenceScale = op.targetConversion->computeConvergenceScale;
    if (convergenceScale) result.C = UnitConvert(result.C, RADIANS, op.targetAngularUnit);
    result.deflectionXi = UnitConvert(result.deflectionXi, RADIANS, SECONDS);
    result.deflectionEta = UnitConvert(result.deflectionEta, RADIANS, SECONDS);
    if (op.targetWithoutHeight) result.H = 0.0;
    if (op.noTargetVerticalCRS) result.V = 0.0;
    if (geodetic) CopyPointValues(&point, &result);
    if (!DeliversFiniteValues(point, current, convergenceScale, op.computeDeflection)) {
        return OP_RESULT_NOT_FINITE;
    }
    if (!InTargetDomain(point, current, op.targetAngularUnit)) return OP_OUTSIDE_CRS_TYPE_DOMAIN;
    return OP_SUCCESS;
}

}  // namespace

int CatOperation::Operate(PointRecord& point) {
    if (const int status = SetUpStatus(*this); status != OP_SUCCESS) return status;

    // The deflection request, which the first vertical step answers with its precision code.
    int requestAndCode = computeDeflection ? DeflectionRequest : 0;
    PointRecord& work = workingPoint;
    StartWorkingRecord(*this, point, work);

    const bool geodetic = (operationFlags & FLAG_GEODETIC) != 0;
    const bool vertical = (operationFlags & FLAG_VERTICAL) != 0;
    int current = CRS_UNDEFINED;
    if (const int status = ToGeographic(*this, point, &current); status != OP_SUCCESS) {
        return status;
    }
    if (const int status = TestAreas(*this, point, current, geodetic); status != OP_SUCCESS) {
        return status;
    }
    if (vertical) {
        const int status = SourceVerticalStep(*this, point, work, &requestAndCode);
        if (status != OP_SUCCESS) return status;
    }
    if (const int status = ToTransformationType(*this, point, &current); status != OP_SUCCESS) {
        return status;
    }
    if (geodetic) {
        const int status =
            ThroughTargetFrame(*this, point, work, &requestAndCode, vertical, &current);
        if (status != OP_SUCCESS) {
            CopyPointValues(&point, &work);
            return status;
        }
    }

    // The record that is delivered: the working record when it went through the target frame.
    PointRecord& result = geodetic ? work : point;
    if (vertical) {
        const int status = FrameToFrameVerticalStep(*this, result, &requestAndCode);
        if (status != OP_SUCCESS) {
            if (geodetic) CopyPointValues(&point, &work);
            return status;
        }
    }
    return DeliverInOutputUnits(*this, point, result, geodetic, current);
}
