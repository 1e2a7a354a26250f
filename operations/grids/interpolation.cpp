// Grid interpolation: node index by layout, node reads from memory or from the binary grid file,
// bilinear interpolation with its edge band, nearest-node values, the natural bicubic spline,
// the deflection of the vertical from a height grid, the choice among covering grids, and the
// precision codes.
//
// A grid whose columns span the whole circle (N_col increments of 360 degrees, or N_col - 1 with
// the last column repeating the first) has no west or east edge: a longitude is brought into
// [WestBound, WestBound + 360 degrees) before its column is found, the cell after the last
// column reaches back to the first, and the grid covers every longitude of its lines. Other
// grids keep their edges.
//
// The per-point functions allocate nothing: their working arrays are fixed-size arrays on the
// stack, bounded by `MaxNodeValues` and `MaxSplineOrder` (operations/grids/interpolation.h).
#include "operations/grids/interpolation.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "model/angles.h"
#include "model/names.h"
#include "model/text.h"
#include "operations/projections/geocentric.h"

namespace {

// Offset that moves a position lying a rounding error below a whole number of cells onto the
// node.
constexpr double NodeSnap = 1e-10;

constexpr double FullTurn = 6.283185307179586;  // 360 degrees, radians
// How near whole columns must come to 360 degrees for a grid to span the circle: 1e-9 degree.
constexpr double TurnTolerance = 1e-9 * 0.017453292519943295;

// One node as the interpolations read it.
struct GridNode {
    double v[MaxNodeValues];
    int code;
};

// The unknown-value marker as a node value of the grid's `ValueType` reads back, so that a
// stored marker is recognised whatever the precision of the type (-88.8888 stored as REAL4
// reads back as -88.88880157...). NaN, which equals no value, when the grid has no marker
// (VALUE_UNK 0) or when the marker cannot be stored in the type.
double StoredUnknownMarker(const Transformation& t) {
    const double marker = t.VALUE_UNK;
    if (marker == 0.0 || !std::isfinite(marker)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    switch (t.ValueType) {
        case VALUE_INTEGER2:
            if (marker <= -32769.0 || marker >= 32768.0) {
                return std::numeric_limits<double>::quiet_NaN();
            }
            return static_cast<double>(static_cast<std::int16_t>(marker));
        case VALUE_INTEGER4:
            if (marker <= -2147483649.0 || marker >= 2147483648.0) {
                return std::numeric_limits<double>::quiet_NaN();
            }
            return static_cast<double>(static_cast<std::int32_t>(marker));
        case VALUE_REAL4:
            if (std::fabs(marker) > static_cast<double>(std::numeric_limits<float>::max())) {
                return std::numeric_limits<double>::quiet_NaN();
            }
            return static_cast<double>(static_cast<float>(marker));
        default:
            return marker;
    }
}

// Number of values held in memory in the vector that `arrayGet` reads.
std::size_t StoredValueCount(const Transformation& t, const GridValues& held) {
    if (t.arrayGet == &Transformation::GetShort) {
        return held.shortValues.size();
    }
    if (t.arrayGet == &Transformation::GetInt) {
        return held.intValues.size();
    }
    if (t.arrayGet == &Transformation::GetFloat) {
        return held.floatValues.size();
    }
    if (t.arrayGet == &Transformation::GetDouble) {
        return held.doubleValues.size();
    }
    return 0;
}

// Every one of the first `count` values := `value`.
void FillValues(double* values, int count, double value) {
    for (int i = 0; i < count; ++i) {
        values[i] = value;
    }
}

// The values of a point outside the grid: 0 with VALUE_UNK_TO_ZERO, else VALUE_UNK.
void FillOutside(const Transformation& t, double* values) {
    FillValues(values, t.N_val, t.VALUE_UNK_TO_ZERO == YESNO_YES ? 0.0 : t.VALUE_UNK);
}

double TranslationOf(const Transformation& t, int i) {
    return static_cast<std::size_t>(i) < t.TRANSLATION.size() ? t.TRANSLATION[i] : 0.0;
}

// Whether column `last` holds the same values as column 0 on every line.
bool LastColumnRepeatsFirst(Transformation& t, int last) {
    GridNode first;
    GridNode repeat;
    for (int row = 0; row < t.N_lines; ++row) {
        if (!t.Element(0, row, first.v, &first.code) ||
            !t.Element(last, row, repeat.v, &repeat.code)) {
            return false;
        }
        for (int i = 0; i < t.N_val; ++i) {
            if (!(first.v[i] == repeat.v[i])) return false;
        }
    }
    return true;
}

// The columns in one turn of longitude when the grid's columns span the whole circle: N_col when
// N_col increments make 360 degrees (the last column is followed by the first), N_col - 1 when
// N_col - 1 increments do and the last column repeats the first; 0 for any other grid, which
// keeps its edges. Worked out once per load (`turnColumns`); a grid whose values are not loaded
// yet is answered from its header alone and asked again later.
int ColumnsPerTurn(Transformation& t) {
    if (t.turnColumns >= 0) return t.turnColumns;
    const bool angular = t.NODE_COORD_UNIT == RADIANS && t.INC_UNIT != METERS &&
                         t.Layout != LAYOUT_CONSTANT && t.N_col >= 1 && t.N_val >= 0 &&
                         t.N_val <= MaxNodeValues && t.WE_inc > 0.0;
    int columns = 0;
    if (angular && std::fabs(t.N_col * t.WE_inc - FullTurn) <= TurnTolerance) {
        columns = t.N_col;
    } else if (angular && t.N_col >= 2 &&
               std::fabs((t.N_col - 1) * t.WE_inc - FullTurn) <= TurnTolerance) {
        if (t.LoadingType != LOAD_ARRAY && t.LoadingType != LOAD_BINARY) return 0;
        if (LastColumnRepeatsFirst(t, t.N_col - 1)) columns = t.N_col - 1;
    }
    t.turnColumns = columns;
    return columns;
}

// The position of longitude x in columns from the western bound: for a grid spanning the circle
// (`turn` columns) x is first brought into [WestBound, WestBound + 360 degrees). NaN stays NaN.
double ColumnPosition(const Transformation& t, double x, int turn) {
    double offset = x - t.WestBound;
    if (turn > 0) {
        offset -= FullTurn * std::floor(offset / FullTurn);
        if (offset >= FullTurn) offset -= FullTurn;
    }
    return offset / t.WE_inc;
}

// Whether the position (u columns, v lines) from the south-west node lies where the grid gives
// values: within its nodes, or, with `band`, up to one cell beyond each edge. A grid spanning the
// circle (`turn` columns) has no west or east edge. Compared as doubles before any conversion to
// int, so that NaN and huge positions land outside.
bool InGridArea(const Transformation& t, double u, double v, int turn, bool band) {
    const double edge = band ? -1.0 : 0.0;
    const double westLimit = turn > 0 ? 0.0 : edge;
    const double eastLimit = turn > 0 ? turn + 1.0 : t.N_col;
    return t.N_col >= 1 && t.N_lines >= 1 && u + NodeSnap >= westLimit &&
           u + NodeSnap < eastLimit && v + NodeSnap >= edge && v + NodeSnap < t.N_lines;
}

// Column `col` of a grid spanning the circle (`turn` > 0) counted within one turn.
int WrappedColumn(int col, int turn) {
    if (turn <= 0) return col;
    const int wrapped = col % turn;
    return wrapped < 0 ? wrapped + turn : wrapped;
}

// Bilinear interpolation (nearest = false) or the values of the nearest node (nearest = true)
// in the cell that holds (x, y), with the edge band one cell wide beyond each edge.
int CellInterpolation(Transformation& t, double x, double y, double* values, int* requestAndCode,
                      bool nearest, const std::string& outOfGridText) {
    const int request = *requestAndCode;
    const int nVal = t.N_val;
    if (nVal < 0 || nVal > MaxNodeValues) {
        return InterpolationFailedStatus;
    }
    const int turn = ColumnsPerTurn(t);
    double u = ColumnPosition(t, x, turn);
    const double v = (y - t.SouthBound) / t.SN_inc;
    if (!InGridArea(t, u, v, turn, true)) {
        FillOutside(t, values);
        throw outOfGridText + t.GridFile;
    }
    int col = static_cast<int>(std::floor(u + NodeSnap));
    if (turn > 0 && col >= turn) {
        col -= turn;
        u -= turn;
    }
    const int row = static_cast<int>(std::floor(v + NodeSnap));
    const double fu = u - col;
    const double fv = v - row;
    // Across the last column of a grid spanning the circle lies its first.
    const int east = WrappedColumn(col + 1, turn);

    GridNode a, b, c, d;  // (col, row), (col, row + 1), (east, row), (east, row + 1)
    const bool read = t.Element(col, row, a.v, &a.code) && t.Element(col, row + 1, b.v, &b.code) &&
                      t.Element(east, row, c.v, &c.code) && t.Element(east, row + 1, d.v, &d.code);
    if (!read) {
        FillValues(values, nVal, t.VALUE_UNK);
        *requestAndCode = 0;
        return InterpolationFailedStatus;
    }
    // Edge band: the nodes beyond the edge repeat the edge nodes.
    if (turn > 0) {
        // no west or east edge
    } else if (col == -1) {
        a = c;
        b = d;
    } else if (col == t.N_col - 1) {
        c = a;
        d = b;
    }
    if (row == -1) {
        a = b;
        c = d;
    } else if (row == t.N_lines - 1) {
        b = a;
        d = c;
    }

    const GridNode& nearestNode = fu < 0.5 ? (fv < 0.5 ? a : b) : (fv < 0.5 ? c : d);
    *requestAndCode = nearestNode.code;

    const double marker = StoredUnknownMarker(t);
    bool unknown = false;
    for (int i = 0; i < nVal; ++i) {
        if (nearest) {
            if (nearestNode.v[i] == marker) {
                values[i] = t.VALUE_UNK;
                unknown = true;
            } else {
                values[i] = nearestNode.v[i] + TranslationOf(t, i);
            }
        } else if (a.v[i] == marker || b.v[i] == marker || c.v[i] == marker || d.v[i] == marker) {
            values[i] = t.VALUE_UNK;
            unknown = true;
        } else {
            values[i] = (1.0 - fu) * (1.0 - fv) * a.v[i] + (1.0 - fu) * fv * b.v[i] +
                        fu * (1.0 - fv) * c.v[i] + fu * fv * d.v[i] + TranslationOf(t, i);
        }
    }
    if (unknown) {
        return InterpolationFailedStatus;
    }
    if (request == DeflectionRequest && nVal >= 1) {
        // Half-sums of the height differences across the cell, west minus east and south
        // minus north.
        const double east = (a.v[0] - c.v[0] + b.v[0] - d.v[0]) / 2.0;
        const double north = (a.v[0] - b.v[0] + c.v[0] - d.v[0]) / 2.0;
        double northAngle = 0.0;
        double eastAngle = 0.0;
        MetricToAngularShift(t.MAJOR_T, t.SQ_EXC_T, y, t.SN_inc, t.WE_inc, east, north, &northAngle,
                             &eastAngle);
        values[1] = northAngle;
        values[2] = eastAngle;
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Node access
// ---------------------------------------------------------------------------------------------

int Transformation::NodeIndex(int col, int row) const {
    const long long a = col;
    const long long b = row;
    const long long nc = N_col;
    const long long nl = N_lines;
    long long index = -1;
    switch (Layout) {
        case LAYOUT_SW2N2E:
            index = b + a * nl;
            break;
        case LAYOUT_NW2E2S:
            index = a + (nl - 1 - b) * nc;
            break;
        case LAYOUT_NW2S2E:
            index = (a + 1) * nl - b - 1;
            break;
        case LAYOUT_SW2E2N:
            index = a + b * nc;
            break;
        case LAYOUT_SE2N2W:
            index = b + (nc - 1 - a) * nl;
            break;
        case LAYOUT_NE2W2S:
            index = (nl - b) * nc - a - 1;
            break;
        case LAYOUT_NE2S2W:
            index = (nc - a) * nl - b - 1;
            break;
        case LAYOUT_SE2W2N:
            index = (b + 1) * nc - a - 1;
            break;
        default:
            return -1;
    }
    if (index < 0 || index > INT_MAX) {
        return -1;
    }
    return static_cast<int>(index);
}

bool Transformation::Element(int col, int row, double* values, int* code) {
    if (N_val < 0 || N_val > MaxNodeValues) {
        *code = 0;
        return false;
    }
    if (col < 0 || col >= N_col || row < 0 || row >= N_lines) {
        FillValues(values, N_val, VALUE_UNK);
        *code = 0;
        return true;
    }
    const int index = NodeIndex(col, row);
    if (index < 0) {
        FillValues(values, N_val, VALUE_UNK);
        *code = 0;
        return false;
    }
    if (LoadingType == LOAD_ARRAY) {
        const GridValues& held = HeldValues();
        const std::size_t first = static_cast<std::size_t>(index) * static_cast<std::size_t>(N_val);
        const bool codeMissing =
            CODE_PREC == YESNO_YES && static_cast<std::size_t>(index) >= held.precisionCodes.size();
        if (first + static_cast<std::size_t>(N_val) > StoredValueCount(*this, held) ||
            codeMissing) {
            FillValues(values, N_val, VALUE_UNK);
            *code = 0;
            return false;
        }
        for (int i = 0; i < N_val; ++i) {
            values[i] = (this->*arrayGet)(first + static_cast<std::size_t>(i));
        }
        *code = CODE_PREC == YESNO_YES ? held.precisionCodes[static_cast<std::size_t>(index)] : 0;
    } else if (LoadingType == LOAD_BINARY) {
        if (!ReadNodeRecord(index, values, code)) {
            FillValues(values, N_val, VALUE_UNK);
            *code = 0;
            return false;
        }
    } else {
        throw ElementPrefix + ElementLoadingTypeText + IntToText(LoadingType) +
            ElementLoadingTypeSuffix;
    }
    if (VALUE_UNK_TO_ZERO == YESNO_YES) {
        const double marker = StoredUnknownMarker(*this);
        for (int i = 0; i < N_val; ++i) {
            if (values[i] == marker) {
                values[i] = 0.0;
            }
        }
    }
    return true;
}

std::string Transformation::GetNodeFrameId() const {
    switch (NodeFrameInfo) {
        case NODEFRAME_SOURCE:
            return sourceFrameId;
        case NODEFRAME_TARGET:
            return targetFrameId;
        case NODEFRAME_OTHER:
            return NodeFrameId;
        default:
            return "";
    }
}

// ---------------------------------------------------------------------------------------------
// Interpolation
// ---------------------------------------------------------------------------------------------

int Transformation::Interpolate(int unit, double lon, double lat, double* values,
                                int* requestAndCode) {
    const int request = *requestAndCode;
    const double x = UnitConvert(lon, unit, NODE_COORD_UNIT);
    const double y = UnitConvert(lat, unit, NODE_COORD_UNIT);
    switch (InterpolationType) {
        case INTERP_BILINEAR:
            return BilinearInterpolation(x, y, values, requestAndCode);
        case INTERP_NODE_VALUE:
            return CellInterpolation(*this, x, y, values, requestAndCode, true,
                                     NodeValueOutOfGridText);
        case INTERP_SPLINE: {
            // The deflection and its precision code come from the bilinear cell; the spline then
            // gives the values and keeps the deflection in values[1] and values[2].
            int deflectionStatus = 0;
            double deflectionNorth = 0.0;
            double deflectionEast = 0.0;
            if (request == DeflectionRequest) {
                deflectionStatus = BilinearInterpolation(x, y, values, requestAndCode);
                deflectionNorth = values[1];
                deflectionEast = values[2];
            }
            const int status =
                SplineInterpolation(InterpolationOrder, x, y, values, requestAndCode);
            if (request == DeflectionRequest) {
                values[1] = deflectionNorth;
                values[2] = deflectionEast;
            }
            return status != 0 ? status : deflectionStatus;
        }
        default:
            return InterpolationFailedStatus;
    }
}

bool Transformation::InterpolationReaches(int unit, double lon, double lat) {
    const double x = UnitConvert(lon, unit, NODE_COORD_UNIT);
    const double y = UnitConvert(lat, unit, NODE_COORD_UNIT);
    const int turn = ColumnsPerTurn(*this);
    return InGridArea(*this, ColumnPosition(*this, x, turn), (y - SouthBound) / SN_inc, turn,
                      InterpolationType != INTERP_SPLINE);
}

int Transformation::BilinearInterpolation(double x, double y, double* values, int* requestAndCode) {
    return CellInterpolation(*this, x, y, values, requestAndCode, false, BilinearOutOfGridText);
}

int Transformation::SplineInterpolation(int order, double x, double y, double* values, int* code) {
    const int nVal = N_val;
    if (nVal < 0 || nVal > MaxNodeValues) {
        return InterpolationFailedStatus;
    }
    const int turn = ColumnsPerTurn(*this);
    double u = ColumnPosition(*this, x, turn);
    const double v = (y - SouthBound) / SN_inc;
    if (!InGridArea(*this, u, v, turn, false)) {
        FillOutside(*this, values);
        throw SplineOutOfGridText + " " + GridFile;
    }
    int col = static_cast<int>(std::floor(u + NodeSnap));
    if (turn > 0 && col >= turn) {
        col -= turn;
        u -= turn;
    }
    const int row = static_cast<int>(std::floor(v + NodeSnap));

    // The window: order nodes each way, fewer where the grid has fewer columns or lines. On a
    // grid spanning the circle the window runs on across the last column into the first.
    const int columns = turn > 0 ? turn : N_col;
    const int nx = order < columns ? order : columns;
    const int ny = order < N_lines ? order : N_lines;
    if (nx < 2 || ny < 2 || nx > MaxSplineOrder || ny > MaxSplineOrder) {
        FillValues(values, nVal, VALUE_UNK);
        *code = 0;
        return InterpolationFailedStatus;
    }
    int c0 = col + 1 - nx / 2;
    if (turn == 0 && c0 < 0) {
        c0 = 0;
    }
    if (turn == 0 && c0 + nx > N_col) {
        c0 = N_col - nx;
    }
    int r0 = row + 1 - ny / 2;
    if (r0 < 0) {
        r0 = 0;
    }
    if (r0 + ny > N_lines) {
        r0 = N_lines - ny;
    }
    const double px = u - c0 + 1.0;  // 1-based positions in the window
    const double py = v - r0 + 1.0;

    double line[MaxNodeValues][MaxSplineOrder];
    double rowResult[MaxNodeValues][MaxSplineOrder];
    double y2[MaxSplineOrder];
    double work[MaxSplineOrder];
    double node[MaxNodeValues];
    const double marker = StoredUnknownMarker(*this);
    bool unknown = false;
    int nearestCode = 0;
    int nearestI = -1;
    int nearestJ = -1;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            int nodeCode = 0;
            if (!Element(WrappedColumn(c0 + i, turn), r0 + j, node, &nodeCode)) {
                FillValues(values, nVal, VALUE_UNK);
                *code = 0;
                return InterpolationFailedStatus;
            }
            for (int k = 0; k < nVal; ++k) {
                if (node[k] == marker) {
                    unknown = true;
                }
                line[k][i] = node[k];
            }
            // The code of the node within half a cell of the point; of two such nodes, the one
            // further east, then further north.
            if (std::fabs(u - c0 - i) <= 0.5 && std::fabs(v - r0 - j) <= 0.5 &&
                (i > nearestI || (i == nearestI && j > nearestJ))) {
                nearestI = i;
                nearestJ = j;
                nearestCode = nodeCode;
            }
        }
        for (int k = 0; k < nVal; ++k) {
            SplineSecondDerivatives(line[k], nx, y2, work);
            rowResult[k][j] = SplineEvaluate(px, line[k], nx, y2);
        }
    }
    *code = nearestCode;
    if (unknown) {
        FillValues(values, nVal, VALUE_UNK);
        return InterpolationFailedStatus;
    }
    for (int k = 0; k < nVal; ++k) {
        SplineSecondDerivatives(rowResult[k], ny, y2, work);
        values[k] = SplineEvaluate(py, rowResult[k], ny, y2) + TranslationOf(*this, k);
    }
    return 0;
}

void SplineSecondDerivatives(const double* y, int n, double* y2, double* work) {
    if (n < 1) {
        return;
    }
    y2[0] = 0.0;
    work[0] = 0.0;
    for (int i = 1; i < n - 1; ++i) {
        const double p = 0.5 * y2[i - 1] + 2.0;
        y2[i] = -0.5 / p;
        work[i] = (3.0 * (y[i + 1] - 2.0 * y[i] + y[i - 1]) - 0.5 * work[i - 1]) / p;
    }
    y2[n - 1] = 0.0;
    for (int i = n - 2; i >= 0; --i) {
        y2[i] = y2[i] * y2[i + 1] + work[i];
    }
}

double SplineEvaluate(double x, const double* y, int n, const double* y2) {
    if (n < 2) {
        return n == 1 ? y[0] : std::numeric_limits<double>::quiet_NaN();
    }
    if (x < 1.0) {
        return (y[1] - y[0] - y2[1] / 6.0) * (x - 1.0) + y[0];
    }
    if (x > n) {
        return (y[n - 1] - y[n - 2] + y2[n - 2] / 6.0) * (x - n) + y[n - 1];
    }
    if (!(x >= 1.0 && x <= n)) {  // NaN
        return std::numeric_limits<double>::quiet_NaN();
    }
    const int k = static_cast<int>(std::floor(x));
    if (k == n) {
        return y[n - 1];
    }
    const double t = x - k;
    const double ya = y[k - 1];
    const double yb = y[k];
    const double sa = y2[k - 1];
    const double sb = y2[k];
    return ya + (yb - ya - sa / 3.0 - sb / 6.0) * t + (sa / 2.0) * t * t +
           ((sb - sa) / 6.0) * t * t * t;
}

std::vector<Transformation>::iterator SelectSmallestCoveringGrid(
    double lon, double lat, std::vector<Transformation>& transformations) {
    auto selected = transformations.end();
    double smallestArea = 1e99;
    for (auto it = transformations.begin(); it != transformations.end(); ++it) {
        // A grid spanning the circle covers every longitude of its lines.
        const bool covers =
            !it->hasPolygon && ColumnsPerTurn(*it) > 0
                ? std::isfinite(lon) && lat >= it->SouthBound && lat <= it->NorthBound
                : it->IsInside(lon, lat);
        if (covers && it->area < smallestArea) {
            selected = it;
            smallestArea = it->area;
        }
    }
    return selected;
}

// ---------------------------------------------------------------------------------------------
// Rounding and precision codes
// ---------------------------------------------------------------------------------------------

double RoundHalfAway(double x) {
    if (x > 0.0) {
        return std::floor(x + 0.5);
    }
    if (x < 0.0) {
        return std::ceil(x - 0.5);
    }
    return 0.0;
}

bool IsValidPrecisionCode(int code) {
    return (code >= 0 && code <= 8) || code == 10 || code == 11 || code == PrecisionCodeBeyond5m;
}

double PrecisionCodeToValue(int code) {
    switch (code) {
        case 8:
            return 0.01;
        case 7:
            return 0.02;
        case 1:
        case 11:
            return 0.05;
        case 2:
            return 0.1;
        case 3:
            return 0.2;
        case 4:
            return 0.5;
        case 10:
            return 1.0;
        case 5:
            return 2.0;
        case 6:
            return 5.0;
        default:
            return 0.0;
    }
}

int PrecisionValueToCode(double metres) {
    if (metres <= 0.01) {
        return 8;
    }
    if (metres <= 0.02) {
        return 7;
    }
    if (metres <= 0.05) {
        return 1;
    }
    if (metres <= 0.1) {
        return 2;
    }
    if (metres <= 0.2) {
        return 3;
    }
    if (metres <= 0.5) {
        return 4;
    }
    if (metres <= 1.0) {
        return 10;
    }
    if (metres <= 2.0) {
        return 5;
    }
    if (metres <= 5.0) {
        return 6;
    }
    return PrecisionCodeBeyond5m;  // also NaN
}

int CombinePrecisionCodes(int a, int b) {
    if (a == PrecisionCodeBeyond5m || b == PrecisionCodeBeyond5m) {
        return PrecisionCodeBeyond5m;
    }
    const double ma = PrecisionCodeToValue(a);
    const double mb = PrecisionCodeToValue(b);
    if (ma == 0.0 && mb == 0.0) {
        return PrecisionCodeNoInfo;
    }
    return PrecisionValueToCode(std::sqrt(ma * ma + mb * mb));
}
