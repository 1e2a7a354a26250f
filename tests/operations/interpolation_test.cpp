// Grid interpolation: node layouts, bilinear and spline interpolation on grids of known
// functions, edge band, out-of-grid points, unknown nodes, node reads from a native binary file,
// the deflection of the vertical, grid selection and the precision codes.
#include "operations/grids/interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/names.h"

namespace {

// Bounds and spacings (radians) with few binary digits, so that positions such as 2.5 cells are
// exact.
constexpr double West = 0.0625;
constexpr double South = 0.75;
constexpr double WeInc = 0.001953125;
constexpr double SnInc = 0.0009765625;

// A node value as a function of the position in cells (u from the west column, v from the south
// row) and of the value's index k.
using NodeFunction = std::function<double(double u, double v, int k)>;

// Storage order of a layout read from its name: the first corner, the direction of the fastest
// running index, then the slowest ("SW2N2E": from the south-west corner northwards, then
// eastwards).
std::vector<std::pair<int, int>> StorageOrder(const std::string& name, int nCol, int nLines) {
    const bool fromSouth = name[0] == 'S';
    const bool fromWest = name[1] == 'W';
    const bool rowsFast = name[3] == 'N' || name[3] == 'S';
    std::vector<std::pair<int, int>> order;
    const int nSlow = rowsFast ? nCol : nLines;
    const int nFast = rowsFast ? nLines : nCol;
    for (int s = 0; s < nSlow; ++s) {
        for (int f = 0; f < nFast; ++f) {
            int col = rowsFast ? s : f;
            int row = rowsFast ? f : s;
            if (!fromWest) col = nCol - 1 - col;
            if (!fromSouth) row = nLines - 1 - row;
            order.emplace_back(col, row);
        }
    }
    return order;
}

double Lon(double u) { return West + u * WeInc; }
double Lat(double v) { return South + v * SnInc; }

// A grid held in memory (ARRAY loading, REAL8 values) whose node (col, row) holds f(col, row, k).
// The node codes are 100 + 10 col + row.
Transformation MemoryGrid(int layout, int nCol, int nLines, int nVal, const NodeFunction& f) {
    Transformation t;
    t.GridFile = "memory.tac";
    t.Layout = layout;
    t.N_col = nCol;
    t.N_lines = nLines;
    t.N_nodes = nCol * nLines;
    t.N_val = nVal;
    t.WestBound = West;
    t.SouthBound = South;
    t.EastBound = Lon(nCol - 1);
    t.NorthBound = Lat(nLines - 1);
    t.WE_inc = WeInc;
    t.SN_inc = SnInc;
    t.NODE_COORD_UNIT = RADIANS;
    t.LoadingType = LOAD_ARRAY;
    t.ValueType = VALUE_REAL8;
    t.arrayGet = &Transformation::GetDouble;
    t.InterpolationType = INTERP_BILINEAR;
    t.CODE_PREC = YESNO_YES;
    const auto order = StorageOrder(Layout[layout], nCol, nLines);
    t.OwnValues().doubleValues.resize(order.size() * nVal);
    t.OwnValues().precisionCodes.resize(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto [col, row] = order[i];
        for (int k = 0; k < nVal; ++k) t.OwnValues().doubleValues[i * nVal + k] = f(col, row, k);
        t.OwnValues().precisionCodes[i] = 100 + 10 * col + row;
    }
    return t;
}

// Bilinear in (u, v): reproduced exactly by the bilinear interpolation and by the spline.
double Bilinear(double u, double v, int k) {
    return (k + 1) * (3.0 + 0.7 * u - 1.3 * v) + 0.25 * u * v;
}

// A general cubic.
double Cubic(double u, double v, int k) {
    return 2.0 + 0.3 * u * u * u - 0.8 * u * u * v + 0.05 * v * v * v + u * v + k * u * u;
}

// The natural cubic spline through y[0..n-1] at unit spacing, evaluated at the 0-based position
// s in [0, n - 1], from its textbook form: second derivatives M solving
// M[i-1] + 4 M[i] + M[i+1] = 6 (y[i+1] - 2 y[i] + y[i-1]), M[0] = M[n-1] = 0, by Gaussian
// elimination of the full system.
double NaturalSpline(const std::vector<double>& y, double s) {
    const int n = static_cast<int>(y.size());
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
    a[0][0] = 1.0;
    a[n - 1][n - 1] = 1.0;
    for (int i = 1; i < n - 1; ++i) {
        a[i][i - 1] = 1.0;
        a[i][i] = 4.0;
        a[i][i + 1] = 1.0;
        a[i][n] = 6.0 * (y[i + 1] - 2.0 * y[i] + y[i - 1]);
    }
    for (int p = 0; p < n; ++p) {
        for (int r = p + 1; r < n; ++r) {
            const double m = a[r][p] / a[p][p];
            for (int c = p; c <= n; ++c) a[r][c] -= m * a[p][c];
        }
    }
    std::vector<double> M(n);
    for (int r = n - 1; r >= 0; --r) {
        double sum = a[r][n];
        for (int c = r + 1; c < n; ++c) sum -= a[r][c] * M[c];
        M[r] = sum / a[r][r];
    }
    int k = static_cast<int>(std::floor(s));
    if (k > n - 2) k = n - 2;
    const double t = s - k;
    return (1 - t) * y[k] + t * y[k + 1] +
           (M[k] * ((1 - t) * (1 - t) * (1 - t) - (1 - t)) + M[k + 1] * (t * t * t - t)) / 6.0;
}

// The bicubic natural spline of f over the window of n x n nodes from (c0, r0): splines along
// the rows, then along the column of row results.
double WindowSpline(const NodeFunction& f, int k, int n, int c0, int r0, double u, double v) {
    std::vector<double> rows;
    for (int j = 0; j < n; ++j) {
        std::vector<double> line;
        for (int i = 0; i < n; ++i) line.push_back(f(c0 + i, r0 + j, k));
        rows.push_back(NaturalSpline(line, u - c0));
    }
    return NaturalSpline(rows, v - r0);
}

std::string Thrown(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::string& text) {
        return text;
    }
    return "";
}

constexpr int FirstLayout = LAYOUT_SW2N2E;
constexpr int LastLayout = LAYOUT_SE2W2N;

// ---------------------------------------------------------------------------------------------
// Node layouts
// ---------------------------------------------------------------------------------------------

TEST(NodeIndex, EveryLayoutAddressesTheNodeWhereItsNameStoresIt) {
    for (int layout = FirstLayout; layout <= LastLayout; ++layout) {
        SCOPED_TRACE(Layout[layout]);
        Transformation t = MemoryGrid(layout, 5, 3, 1, Bilinear);
        const auto order = StorageOrder(Layout[layout], 5, 3);
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(t.NodeIndex(order[i].first, order[i].second), static_cast<int>(i));
        }
    }
}

TEST(NodeIndex, GridWithoutNodeLayoutHasNoIndex) {
    Transformation t = MemoryGrid(LAYOUT_SW2N2E, 5, 3, 1, Bilinear);
    for (int layout : {int(LAYOUT_UNDEFINED), int(LAYOUT_CONSTANT), 42}) {
        t.Layout = layout;
        EXPECT_EQ(t.NodeIndex(1, 1), -1);
        double value[1];
        int code = 7;
        EXPECT_FALSE(t.Element(1, 1, value, &code));
        EXPECT_EQ(code, 0);
    }
}

TEST(Element, NodeOutsideTheGridReadsAsUnknownWithCodeZero) {
    Transformation t = MemoryGrid(LAYOUT_SW2E2N, 4, 3, 2, Bilinear);
    t.VALUE_UNK = -88.8888;
    for (const auto& [col, row] :
         std::vector<std::pair<int, int>>{{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) {
        double values[2] = {0, 0};
        int code = 5;
        EXPECT_TRUE(t.Element(col, row, values, &code));
        EXPECT_EQ(values[0], -88.8888);
        EXPECT_EQ(values[1], -88.8888);
        EXPECT_EQ(code, 0);
    }
}

TEST(Element, LoadingTypeWithoutValuesIsRefused) {
    Transformation t = MemoryGrid(LAYOUT_SW2E2N, 4, 3, 1, Bilinear);
    t.LoadingType = LOAD_HEADER;
    double value[1];
    int code = 0;
    EXPECT_EQ(Thrown([&] { t.Element(1, 1, value, &code); }),
              "Transformation::Element: LoadingType=3 (shouldn't occur)\n");
}

// ---------------------------------------------------------------------------------------------
// Bilinear and spline interpolation of known functions, in every layout
// ---------------------------------------------------------------------------------------------

TEST(BilinearInterpolation, ExactOnABilinearFunctionInEveryLayout) {
    const std::vector<std::pair<double, double>> points = {
        {0.0, 0.0}, {3.0, 2.0}, {0.37, 0.81}, {2.5, 1.5}, {4.99, 3.01}, {5.0, 4.0}, {1.2, 3.7}};
    for (int layout = FirstLayout; layout <= LastLayout; ++layout) {
        SCOPED_TRACE(Layout[layout]);
        Transformation t = MemoryGrid(layout, 6, 5, 3, Bilinear);
        t.TRANSLATION = {0.0, 10.0, -1.5};
        for (const auto& [u, v] : points) {
            double values[3];
            int code = 0;
            ASSERT_EQ(t.BilinearInterpolation(Lon(u), Lat(v), values, &code), 0);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(values[k], Bilinear(u, v, k) + t.TRANSLATION[k], 1e-9)
                    << "u=" << u << " v=" << v << " k=" << k;
            }
        }
    }
}

TEST(SplineInterpolation, ExactOnABilinearFunctionAndMatchesTheNaturalSplineOfACubic) {
    // Point (u, v) with the 4 x 4 window that the grid of 8 x 7 nodes gives it.
    struct Case {
        double u, v;
        int c0, r0;
    };
    const std::vector<Case> cases = {
        {3.3, 2.6, 2, 1},  // interior: the point between the two middle nodes of the window
        {0.4, 0.3, 0, 0},  // south-west corner: the window starts at node (0, 0)
        {6.7, 5.4, 4, 3},  // north-east corner: the window ends at the last column and line
        {7.0, 6.0, 4, 3},  // on the north-east node
        {1.0, 4.0, 0, 3},  // on a node
    };
    for (int layout = FirstLayout; layout <= LastLayout; ++layout) {
        SCOPED_TRACE(Layout[layout]);
        Transformation bilinear = MemoryGrid(layout, 8, 7, 2, Bilinear);
        Transformation cubic = MemoryGrid(layout, 8, 7, 2, Cubic);
        for (const Case& c : cases) {
            double values[2];
            int code = 0;
            ASSERT_EQ(bilinear.SplineInterpolation(4, Lon(c.u), Lat(c.v), values, &code), 0);
            for (int k = 0; k < 2; ++k) EXPECT_NEAR(values[k], Bilinear(c.u, c.v, k), 1e-9);
            ASSERT_EQ(cubic.SplineInterpolation(4, Lon(c.u), Lat(c.v), values, &code), 0);
            for (int k = 0; k < 2; ++k) {
                EXPECT_NEAR(values[k], WindowSpline(Cubic, k, 4, c.c0, c.r0, c.u, c.v), 1e-9)
                    << "u=" << c.u << " v=" << c.v << " k=" << k;
            }
            // The code of the node within half a cell.
            const int col = static_cast<int>(std::floor(c.u + 0.5));
            const int row = static_cast<int>(std::floor(c.v + 0.5));
            EXPECT_EQ(code, 100 + 10 * col + row);
        }
    }
}

TEST(SplineInterpolation, NodesOfACubicAreReproduced) {
    Transformation t = MemoryGrid(LAYOUT_NW2E2S, 9, 9, 1, Cubic);
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            double value[1];
            int code = 0;
            ASSERT_EQ(t.SplineInterpolation(6, Lon(col), Lat(row), value, &code), 0);
            EXPECT_NEAR(value[0], Cubic(col, row, 0), 1e-9);
        }
    }
}

TEST(SplineInterpolation, OrderIsBoundedByTheGridSize) {
    // 3 columns and 5 lines with order 4: a 3 x 4 window.
    Transformation t = MemoryGrid(LAYOUT_SW2N2E, 3, 5, 1, Cubic);
    double value[1];
    int code = 0;
    ASSERT_EQ(t.SplineInterpolation(4, Lon(1.4), Lat(2.2), value, &code), 0);
    std::vector<double> rows;
    for (int j = 1; j < 5; ++j) {
        rows.push_back(NaturalSpline({Cubic(0, j, 0), Cubic(1, j, 0), Cubic(2, j, 0)}, 1.4));
    }
    EXPECT_NEAR(value[0], NaturalSpline(rows, 2.2 - 1), 1e-9);

    // An order larger than the grid uses the whole grid.
    Transformation small = MemoryGrid(LAYOUT_SW2N2E, 3, 3, 1, Bilinear);
    ASSERT_EQ(small.SplineInterpolation(50, Lon(0.5), Lat(1.5), value, &code), 0);
    EXPECT_NEAR(value[0], Bilinear(0.5, 1.5, 0), 1e-9);

    // An order beyond the largest window fails the point.
    Transformation large = MemoryGrid(LAYOUT_SW2N2E, 70, 70, 1, Bilinear);
    EXPECT_EQ(large.SplineInterpolation(MaxSplineOrder + 1, Lon(30.5), Lat(30.5), value, &code),
              InterpolationFailedStatus);
}

TEST(SplineFunctions, MatchTheTextbookNaturalSpline) {
    const std::vector<double> y = {1.0, 3.0, 2.0, -1.0, 0.5, 4.0};
    const int n = static_cast<int>(y.size());
    double y2[6];
    double work[6];
    SplineSecondDerivatives(y.data(), n, y2, work);
    EXPECT_EQ(y2[0], 0.0);
    EXPECT_EQ(y2[n - 1], 0.0);
    for (double x : {1.0, 1.25, 2.5, 3.0, 4.75, 5.9, 6.0}) {
        EXPECT_NEAR(SplineEvaluate(x, y.data(), n, y2), NaturalSpline(y, x - 1.0), 1e-12) << x;
    }
    // Three points: M1 = -3, and S(0.5) = 0.5 + 3 (0.5 - 0.125) / 6 = 0.6875.
    const double three[3] = {0.0, 1.0, 0.0};
    double m[3];
    SplineSecondDerivatives(three, 3, m, work);
    EXPECT_DOUBLE_EQ(m[1], -3.0);
    EXPECT_DOUBLE_EQ(SplineEvaluate(1.5, three, 3, m), 0.6875);
}

TEST(SplineFunctions, BeyondTheEndsTheSplineContinuesAlongItsEndSlope) {
    const double y[4] = {0.0, 2.0, 1.0, 3.0};
    double y2[4];
    double work[4];
    SplineSecondDerivatives(y, 4, y2, work);
    EXPECT_EQ(SplineEvaluate(4.0, y, 4, y2), 3.0);
    // Slopes at the ends from centred differences of the spline itself.
    const double h = 1e-6;
    const double endSlope = (SplineEvaluate(4.0, y, 4, y2) - SplineEvaluate(4.0 - h, y, 4, y2)) / h;
    const double startSlope =
        (SplineEvaluate(1.0 + h, y, 4, y2) - SplineEvaluate(1.0, y, 4, y2)) / h;
    EXPECT_NEAR(SplineEvaluate(4.5, y, 4, y2), 3.0 + 0.5 * endSlope, 1e-5);
    EXPECT_NEAR(SplineEvaluate(0.0, y, 4, y2), 0.0 - startSlope, 1e-5);
}

// ---------------------------------------------------------------------------------------------
// Positions: nodes, edge band, out of grid
// ---------------------------------------------------------------------------------------------

TEST(BilinearInterpolation, PointOnANodeGivesTheNodeAndItsCode) {
    Transformation t = MemoryGrid(LAYOUT_NE2S2W, 6, 5, 1, Cubic);
    // A whole number of cells less a rounding error lands on the node.
    const double lon = West + 3.0 * WeInc - 1e-17;
    const double lat = South + 2.0 * SnInc;
    double value[1];
    int code = 0;
    ASSERT_EQ(t.BilinearInterpolation(lon, lat, value, &code), 0);
    EXPECT_NEAR(value[0], Cubic(3, 2, 0), 1e-9);
    EXPECT_EQ(code, 132);
}

TEST(BilinearInterpolation, CodeIsThatOfTheNearestNode) {
    Transformation t = MemoryGrid(LAYOUT_SW2N2E, 6, 5, 1, Bilinear);
    struct Case {
        double u, v;
        int code;
    };
    for (const Case& c : std::vector<Case>{{2.3, 1.2, 121},
                                           {2.7, 1.2, 131},
                                           {2.3, 1.8, 122},
                                           {2.7, 1.8, 132},
                                           {2.5, 1.5, 132},   // a half goes east and north
                                           {-0.7, 1.2, 101},  // west band: column 0
                                           {5.6, 3.6, 154},   // north-east band
                                           {5.4, 4.4, 154}}) {
        double value[1];
        int code = 0;
        ASSERT_EQ(t.BilinearInterpolation(Lon(c.u), Lat(c.v), value, &code), 0);
        EXPECT_EQ(code, c.code) << "u=" << c.u << " v=" << c.v;
    }
}

TEST(BilinearInterpolation, EdgeBandRepeatsTheEdgeNodes) {
    // The band one cell wide beyond each edge: the value of the nearest edge, interpolated
    // along it (a corner of the band takes the corner node).
    struct Case {
        double u, v;    // point
        double eu, ev;  // where the bilinear function gives its value
    };
    const std::vector<Case> cases = {
        {-0.4, 2.3, 0.0, 2.3}, {-1.0, 1.5, 0.0, 1.5}, {5.6, 1.7, 5.0, 1.7},
        {2.2, -0.5, 2.2, 0.0}, {3.9, 4.99, 3.9, 4.0}, {-0.3, -0.7, 0.0, 0.0},
        {5.2, 4.8, 5.0, 4.0},  {-0.9, 4.5, 0.0, 4.0}, {5.5, -0.5, 5.0, 0.0}};
    for (int layout = FirstLayout; layout <= LastLayout; ++layout) {
        SCOPED_TRACE(Layout[layout]);
        Transformation t = MemoryGrid(layout, 6, 5, 1, Bilinear);
        for (const Case& c : cases) {
            double value[1];
            int code = 0;
            ASSERT_EQ(t.BilinearInterpolation(Lon(c.u), Lat(c.v), value, &code), 0);
            EXPECT_NEAR(value[0], Bilinear(c.eu, c.ev, 0), 1e-9) << "u=" << c.u << " v=" << c.v;
        }
    }
}

TEST(BilinearInterpolation, PointBeyondTheBandThrowsAfterSettingTheValues) {
    Transformation t = MemoryGrid(LAYOUT_SW2N2E, 6, 5, 2, Bilinear);
    t.VALUE_UNK = -88.8888;
    const std::vector<std::pair<double, double>> outside = {
        {-1.01, 2.0}, {6.0, 2.0}, {2.0, -1.2}, {2.0, 5.0}, {NAN, 2.0}, {2.0, INFINITY}};
    for (int toZero : {YESNO_NO, YESNO_YES}) {
        t.VALUE_UNK_TO_ZERO = toZero;
        for (const auto& [u, v] : outside) {
            double values[2] = {1.0, 1.0};
            int code = 0;
            EXPECT_EQ(Thrown([&] { t.BilinearInterpolation(Lon(u), Lat(v), values, &code); }),
                      "Transformation::BilinearInterpolation: out of grid memory.tac");
            const double expected = toZero == YESNO_YES ? 0.0 : -88.8888;
            EXPECT_EQ(values[0], expected);
            EXPECT_EQ(values[1], expected);
        }
    }
}

TEST(SplineInterpolation, PointOutsideTheNodesThrows) {
    Transformation t = MemoryGrid(LAYOUT_SW2N2E, 6, 5, 1, Bilinear);
    t.VALUE_UNK = -88.8888;
    for (const auto& [u, v] :
         std::vector<std::pair<double, double>>{{-0.2, 2.0}, {2.0, -0.1}, {6.0, 2.0}, {2.0, 5.0}}) {
        double value[1] = {1.0};
        int code = 0;
        EXPECT_EQ(Thrown([&] { t.SplineInterpolation(4, Lon(u), Lat(v), value, &code); }),
                  "Transformation::SplineInterpolation: out of grid memory.tac");
        EXPECT_EQ(value[0], -88.8888);
    }
}

// ---------------------------------------------------------------------------------------------
// Unknown values
// ---------------------------------------------------------------------------------------------

// A grid of 4 x 4 nodes holding 1 (value 0) and 2 (value 1) everywhere, but node (1, 1) whose
// value 0 is `special`.
Transformation GridWithSpecialNode(double special) {
    return MemoryGrid(LAYOUT_SW2E2N, 4, 4, 2, [special](double u, double v, int k) {
        return (k == 0 && u == 1 && v == 1) ? special : 1.0 + k;
    });
}

TEST(UnknownValues, WithoutAMarkerEveryCornerTakesPart) {
    Transformation t = GridWithSpecialNode(0.0);
    double values[2];
    int code = 0;
    ASSERT_EQ(t.BilinearInterpolation(Lon(1.5), Lat(1.5), values, &code), 0);
    EXPECT_DOUBLE_EQ(values[0], 0.75);
    EXPECT_DOUBLE_EQ(values[1], 2.0);
}

TEST(UnknownValues, AnUnknownCornerFailsThePointWithTheMarkerAsValue) {
    Transformation t = GridWithSpecialNode(-88.8888);
    t.VALUE_UNK = -88.8888;
    double values[2];
    int code = 0;
    EXPECT_EQ(t.BilinearInterpolation(Lon(1.5), Lat(1.5), values, &code),
              InterpolationFailedStatus);
    EXPECT_EQ(values[0], -88.8888);
    EXPECT_DOUBLE_EQ(values[1], 2.0);  // the other value is known
    // A cell without the unknown node is interpolated.
    EXPECT_EQ(t.BilinearInterpolation(Lon(2.5), Lat(2.5), values, &code), 0);
    EXPECT_DOUBLE_EQ(values[0], 1.0);
    // Interpolate passes the failure on.
    t.InterpolationType = INTERP_BILINEAR;
    code = 0;
    EXPECT_EQ(t.Interpolate(RADIANS, Lon(1.2), Lat(0.7), values, &code), InterpolationFailedStatus);
}

TEST(UnknownValues, WithUnknownToZeroTheMarkerCountsAsZero) {
    Transformation t = GridWithSpecialNode(-88.8888);
    t.VALUE_UNK = -88.8888;
    t.VALUE_UNK_TO_ZERO = YESNO_YES;
    double values[2];
    int code = 0;
    ASSERT_EQ(t.BilinearInterpolation(Lon(1.5), Lat(1.5), values, &code), 0);
    EXPECT_DOUBLE_EQ(values[0], 0.75);
}

TEST(UnknownValues, MarkerIsRecognisedInTheStoredValueType) {
    // REAL4 holds -88.8888 as -88.88880157...; INTEGER2 and INTEGER4 hold -9999.
    struct Case {
        int valueType;
        double marker;
    };
    for (const Case& c : std::vector<Case>{
             {VALUE_REAL4, -88.8888}, {VALUE_INTEGER2, -9999.0}, {VALUE_INTEGER4, -9999.0}}) {
        SCOPED_TRACE(ValueType[c.valueType]);
        Transformation t = GridWithSpecialNode(c.marker);
        t.VALUE_UNK = c.marker;
        t.ValueType = c.valueType;
        for (double value : t.OwnValues().doubleValues) {
            if (c.valueType == VALUE_REAL4)
                t.OwnValues().floatValues.push_back(static_cast<float>(value));
            if (c.valueType == VALUE_INTEGER2)
                t.OwnValues().shortValues.push_back(std::int16_t(value));
            if (c.valueType == VALUE_INTEGER4)
                t.OwnValues().intValues.push_back(std::int32_t(value));
        }
        t.OwnValues().doubleValues.clear();
        t.arrayGet = c.valueType == VALUE_REAL4      ? &Transformation::GetFloat
                     : c.valueType == VALUE_INTEGER2 ? &Transformation::GetShort
                                                     : &Transformation::GetInt;
        double values[2];
        int code = 0;
        EXPECT_EQ(t.BilinearInterpolation(Lon(1.5), Lat(1.5), values, &code),
                  InterpolationFailedStatus);
        EXPECT_EQ(values[0], c.marker);
        t.InterpolationType = INTERP_SPLINE;
        t.InterpolationOrder = 4;
        EXPECT_EQ(t.Interpolate(RADIANS, Lon(2.5), Lat(2.5), values, &code),
                  InterpolationFailedStatus);
        t.VALUE_UNK_TO_ZERO = YESNO_YES;
        EXPECT_EQ(t.BilinearInterpolation(Lon(1.5), Lat(1.5), values, &code), 0);
        EXPECT_DOUBLE_EQ(values[0], 0.75);
    }
}

TEST(UnknownValues, AnUnknownNodeInTheSplineWindowFailsThePoint) {
    Transformation t = GridWithSpecialNode(-88.8888);
    t.VALUE_UNK = -88.8888;
    double values[2];
    int code = 0;
    // The 4 x 4 window covers the whole grid, so every point sees node (1, 1).
    EXPECT_EQ(t.SplineInterpolation(4, Lon(2.5), Lat(2.5), values, &code),
              InterpolationFailedStatus);
    EXPECT_EQ(values[0], -88.8888);
    EXPECT_EQ(values[1], -88.8888);
    // A 2 x 2 window away from it is interpolated.
    ASSERT_EQ(t.SplineInterpolation(2, Lon(2.5), Lat(2.5), values, &code), 0);
    EXPECT_DOUBLE_EQ(values[0], 1.0);
}

TEST(UnknownValues, ValuesHeldInMemoryThatEndEarlyFailThePoint) {
    Transformation t = MemoryGrid(LAYOUT_SW2E2N, 4, 4, 1, Bilinear);
    t.OwnValues().doubleValues.resize(10);  // nodes 10 to 15 were never read
    double value[1];
    int code = 0;
    EXPECT_EQ(t.BilinearInterpolation(Lon(1.5), Lat(2.5), value, &code), InterpolationFailedStatus);
    ASSERT_EQ(t.BilinearInterpolation(Lon(0.5), Lat(0.5), value, &code), 0);
    EXPECT_NEAR(value[0], Bilinear(0.5, 0.5, 0), 1e-12);
}

// ---------------------------------------------------------------------------------------------
// Interpolate: types, units, deflection
// ---------------------------------------------------------------------------------------------

TEST(Interpolate, ChoosesByInterpolationType) {
    Transformation t = MemoryGrid(LAYOUT_SE2N2W, 6, 5, 2, Cubic);
    t.TRANSLATION = {1.0, 2.0};
    const double u = 2.3;
    const double v = 3.6;
    double values[2];
    int code = 0;

    t.InterpolationType = INTERP_BILINEAR;
    ASSERT_EQ(t.Interpolate(RADIANS, Lon(u), Lat(v), values, &code), 0);
    double expected[2];
    int expectedCode = 0;
    t.BilinearInterpolation(Lon(u), Lat(v), expected, &expectedCode);
    EXPECT_EQ(values[0], expected[0]);
    EXPECT_EQ(code, expectedCode);

    // The nearest node's values, with the translation.
    t.InterpolationType = INTERP_NODE_VALUE;
    ASSERT_EQ(t.Interpolate(RADIANS, Lon(u), Lat(v), values, &code), 0);
    EXPECT_NEAR(values[0], Cubic(2, 4, 0) + 1.0, 1e-12);
    EXPECT_NEAR(values[1], Cubic(2, 4, 1) + 2.0, 1e-12);
    EXPECT_EQ(code, 124);
    ASSERT_EQ(t.Interpolate(RADIANS, Lon(-0.8), Lat(v), values, &code), 0);
    EXPECT_NEAR(values[0], Cubic(0, 4, 0) + 1.0, 1e-12);
    EXPECT_EQ(Thrown([&] { t.Interpolate(RADIANS, Lon(-1.5), Lat(v), values, &code); }),
              "Transformation::Interpolate: out of grid memory.tac");

    // The spline adds the translation as well.
    t.InterpolationType = INTERP_SPLINE;
    t.InterpolationOrder = 4;
    ASSERT_EQ(t.Interpolate(RADIANS, Lon(u), Lat(v), values, &code), 0);
    EXPECT_NEAR(values[0], WindowSpline(Cubic, 0, 4, 1, 1, u, v) + 1.0, 1e-9);
    EXPECT_NEAR(values[1], WindowSpline(Cubic, 1, 4, 1, 1, u, v) + 2.0, 1e-9);

    // No interpolation type: the point fails, its values untouched.
    t.InterpolationType = INTERP_UNDEFINED;
    values[0] = 12.5;
    EXPECT_EQ(t.Interpolate(RADIANS, Lon(u), Lat(v), values, &code), InterpolationFailedStatus);
    EXPECT_EQ(values[0], 12.5);
}

TEST(Interpolate, ConvertsThePointToTheNodeUnit) {
    Transformation t = MemoryGrid(LAYOUT_SW2N2E, 6, 5, 1, Bilinear);
    const double degrees = 57.29577951308232;
    double values[1];
    int code = 0;
    ASSERT_EQ(t.Interpolate(DEGREES, Lon(1.7) * degrees, Lat(2.2) * degrees, values, &code), 0);
    EXPECT_NEAR(values[0], Bilinear(1.7, 2.2, 0), 1e-9);
}

TEST(Interpolate, DeflectionOfTheVerticalFromAHeightPlane) {
    // h = 40 + b (lon - West) + c (lat - South): the deflection is -dh/dy over the meridian
    // radius (north) and -dh/dx over N cos(lat) (east), constant over each cell.
    const double a = 6378137.0;
    const double e2 = 0.0066943800229;
    const double b = 120.0;  // metres per radian of longitude
    const double c = -75.0;  // metres per radian of latitude
    auto height = [&](double u, double v, int k) {
        return k == 0 ? 40.0 + b * u * WeInc + c * v * SnInc : 0.0;
    };
    for (int type : {INTERP_BILINEAR, INTERP_SPLINE}) {
        for (int nVal : {1, 3}) {
            SCOPED_TRACE(InterpolationType[type] + " N_val " + std::to_string(nVal));
            Transformation t = MemoryGrid(LAYOUT_SW2E2N, 6, 6, nVal, height);
            t.MAJOR_T = a;
            t.SQ_EXC_T = e2;
            t.InterpolationType = type;
            t.InterpolationOrder = 4;
            const double lat = Lat(2.4);
            double values[3];
            int request = DeflectionRequest;
            ASSERT_EQ(t.Interpolate(RADIANS, Lon(3.3), lat, values, &request), 0);
            const double w = 1.0 - e2 * std::sin(lat) * std::sin(lat);
            const double n = a / std::sqrt(w);
            const double meridian = a * (1.0 - e2) / (w * std::sqrt(w));
            EXPECT_NEAR(values[0], 40.0 + b * 3.3 * WeInc + c * 2.4 * SnInc, 1e-9);
            EXPECT_NEAR(values[1], -c / meridian, 1e-15);
            EXPECT_NEAR(values[2], -b / (n * std::cos(lat)), 1e-15);
            EXPECT_EQ(request, 100 + 10 * 3 + 2);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Node reads from a native binary grid file
// ---------------------------------------------------------------------------------------------

class BinaryGrid : public ::testing::Test {
  protected:
    void SetUp() override {
        directory = std::filesystem::path(ORVEX_BINARY_DIR) / "interpolation_test";
        std::filesystem::create_directories(directory);
        path = (directory /
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 ".tbc"))
                   .string();
    }

    template <typename T>
    static void Put(std::ofstream& out, T value) {
        out.write(reinterpret_cast<const char*>(&value), sizeof value);
    }

    // A native binary file (version 3, machine byte order, REAL8 values with precision codes)
    // of 6 x 5 nodes stored SW2E2N, bounds in degrees: node (col, row) holds Bilinear(col, row,
    // k) for k = 0, 1 and the code 100 + 10 col + row.
    void WriteGrid() {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::string desc = "test grid";
        out.write("GRID", 5);
        Put<std::int32_t>(out, 3);
        Put<std::int32_t>(out, static_cast<std::int32_t>(85 + 8 * 2 + desc.size()));
        for (double bound : {2.0, 7.0, 45.0, 49.0, 1.0, 1.0}) Put(out, bound);
        for (int field : {int(LAYOUT_SW2E2N), 0, 2, int(VALUE_REAL8), 1})
            Put<std::int32_t>(out, field);
        Put(out, 0.0);
        Put(out, 0.0);
        Put<std::int32_t>(out, static_cast<std::int32_t>(desc.size()));
        out.write(desc.data(), static_cast<std::streamsize>(desc.size()));
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 6; ++col) {
                Put(out, Bilinear(col, row, 0));
                Put(out, Bilinear(col, row, 1));
                Put<std::int32_t>(out, 100 + 10 * col + row);
            }
        }
    }

    static double Radians(double degrees) { return degrees * 0.017453292519943295; }

    // The grid file loaded in `mode`, bilinear.
    Transformation Load(int mode) {
        Transformation t;
        t.Reset();
        t.SetDataFileName(path);
        t.SetCrsType("VERTICAL");
        t.SetNodeFrameInfo("SOURCE");
        EXPECT_EQ(Thrown([&] { t.LoadGrid(mode); }), "");
        t.InterpolationType = INTERP_BILINEAR;
        return t;
    }

    std::filesystem::path directory;
    std::string path;
};

TEST_F(BinaryGrid, BinaryAndArrayLoadingInterpolateTheSameValues) {
    WriteGrid();
    for (int mode : {LOAD_BINARY, LOAD_ARRAY}) {
        SCOPED_TRACE(LoadingType[mode]);
        Transformation t = Load(mode);
        for (const auto& [u, v] : std::vector<std::pair<double, double>>{
                 {0.0, 0.0}, {2.25, 1.75}, {4.9, 3.1}, {5.0, 4.0}}) {
            double values[2];
            int code = 0;
            ASSERT_EQ(t.Interpolate(RADIANS, Radians(2.0 + u), Radians(45.0 + v), values, &code),
                      0);
            EXPECT_NEAR(values[0], Bilinear(u, v, 0), 1e-9);
            EXPECT_NEAR(values[1], Bilinear(u, v, 1), 1e-9);
            EXPECT_EQ(code, 100 + 10 * static_cast<int>(std::floor(u + 0.5)) +
                                static_cast<int>(std::floor(v + 0.5)));
        }
    }
}

TEST_F(BinaryGrid, ReadPastTheEndFailsThePointAndTheNextPointIsRead) {
    WriteGrid();
    Transformation t = Load(LOAD_BINARY);
    // A mapped grid must not be cut short while it is used; the stream road copes with it.
    ASSERT_NE(t.mappedGrid, nullptr);
    t.mappedGrid.reset();
    // The file loses its last two lines of nodes after the grid was opened.
    const auto recordSize = 2 * 8 + 4;
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 2 * 6 * recordSize);
    double values[2];
    int code = 0;
    EXPECT_EQ(t.Interpolate(RADIANS, Radians(4.5), Radians(48.5), values, &code),
              InterpolationFailedStatus);
    ASSERT_EQ(t.Interpolate(RADIANS, Radians(4.5), Radians(45.5), values, &code), 0);
    EXPECT_NEAR(values[0], Bilinear(2.5, 0.5, 0), 1e-9);
    EXPECT_EQ(t.Interpolate(RADIANS, Radians(3.5), Radians(47.5), values, &code),
              InterpolationFailedStatus);
    ASSERT_EQ(t.Interpolate(RADIANS, Radians(3.5), Radians(46.5), values, &code), 0);
    EXPECT_NEAR(values[1], Bilinear(1.5, 1.5, 1), 1e-9);
}

TEST_F(BinaryGrid, ACopyReadsTheFileThroughItsOwnStream) {
    WriteGrid();
    Transformation original = Load(LOAD_BINARY);
    original.InterpolationType = INTERP_SPLINE;
    original.InterpolationOrder = 4;
    Transformation copy(original);
    double values[2];
    int code = 0;
    ASSERT_EQ(copy.Interpolate(RADIANS, Radians(3.3), Radians(46.6), values, &code), 0);
    EXPECT_NEAR(values[0], Bilinear(1.3, 1.6, 0), 1e-9);
    ASSERT_EQ(original.Interpolate(RADIANS, Radians(3.3), Radians(46.6), values, &code), 0);
    EXPECT_NEAR(values[1], Bilinear(1.3, 1.6, 1), 1e-9);
}

// ---------------------------------------------------------------------------------------------
// Grid selection and node frame
// ---------------------------------------------------------------------------------------------

Transformation Box(double west, double east, double south, double north) {
    Transformation t;
    t.WestBound = west;
    t.EastBound = east;
    t.SouthBound = south;
    t.NorthBound = north;
    t.area = std::fabs((north - south) * (west - east));
    return t;
}

TEST(SelectSmallestCoveringGrid, TakesTheCoveringGridOfSmallestAreaAndTheEarlierOfEqualOnes) {
    struct Case {
        std::vector<Transformation> grids;
        int expected;  // index, -1 for none
    };
    // Bounds with few binary digits, so that equal areas are equal to the last bit.
    const Transformation large = Box(0.0, 0.25, 0.5, 0.75);
    const Transformation small = Box(0.0625, 0.125, 0.5625, 0.625);
    const Transformation sameArea = Box(0.09375, 0.15625, 0.59375, 0.65625);
    const Transformation elsewhere = Box(0.5, 0.5625, 0.5, 0.5625);
    const std::vector<Case> cases = {{{large, small}, 1},
                                     {{small, large}, 0},
                                     {{small, sameArea}, 0},
                                     {{sameArea, small}, 0},
                                     {{elsewhere, large}, 1},
                                     {{elsewhere}, -1},
                                     {{}, -1}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::vector<Transformation> grids = cases[i].grids;
        const auto selected = SelectSmallestCoveringGrid(0.1, 0.6, grids);
        const int index = selected == grids.end() ? -1 : static_cast<int>(selected - grids.begin());
        EXPECT_EQ(index, cases[i].expected) << "case " << i;
    }
}

// A grid held in memory whose columns, 30 degrees apart, span the circle from `firstColumn`
// x 30 degrees east of 180 W: node (c, r) holds CircleNode((c + firstColumn) mod 12, r). With 13
// columns the last one repeats the first, unless `lastDiffers`.
double CircleNode(int col, int row) {
    return 10.0 + 0.5 * ((5 * col) % 12) - 0.25 * row + 0.1 * row * row;
}
Transformation CircleGrid(int nCol, int firstColumn, bool lastDiffers = false) {
    const double pi = 3.141592653589793;
    Transformation t = MemoryGrid(LAYOUT_SW2E2N, nCol, 6, 1, [&](double c, double r, int) {
        if (lastDiffers && c == nCol - 1) return 40.0 - r;
        return CircleNode((static_cast<int>(c) + firstColumn) % 12, static_cast<int>(r));
    });
    t.WE_inc = pi / 6.0;
    t.SN_inc = 0.25;
    t.WestBound = -pi + firstColumn * t.WE_inc;
    t.EastBound = t.WestBound + (nCol - 1) * t.WE_inc;
    t.SouthBound = -0.625;
    t.NorthBound = t.SouthBound + 5 * t.SN_inc;
    return t;
}

// Bilinear and spline values next to the antimeridian and beyond a turn are those of a grid whose
// seam lies elsewhere (its first column at 0 degrees), where the points are far from any edge:
// the interpolation runs across the last column into the first. A grid whose last column does
// not repeat its first keeps its edges.
TEST(Interpolate, GridSpanningTheCircleWrapsAcrossItsSeam) {
    const double degree = 0.017453292519943295;
    const double lat = -0.2;
    for (int type : {INTERP_BILINEAR, INTERP_SPLINE}) {
        Transformation reference = CircleGrid(12, 6);
        Transformation turn = CircleGrid(12, 0);
        Transformation repeated = CircleGrid(13, 0);
        for (Transformation* t : {&reference, &turn, &repeated}) {
            t->InterpolationType = type;
            t->InterpolationOrder = 4;
        }
        for (double lonDegrees :
             {179.8, 179.99, 180.0, -180.0, -179.9, 165.0, 190.0, -190.0, 540.5, -365.0, 359.9}) {
            SCOPED_TRACE(std::to_string(type) + " at " + std::to_string(lonDegrees));
            const double lon = lonDegrees * degree;
            double expected[1];
            double value[1];
            int code = 0;
            ASSERT_EQ(reference.Interpolate(RADIANS, lon, lat, expected, &code), 0);
            for (Transformation* t : {&turn, &repeated}) {
                ASSERT_EQ(t->Interpolate(RADIANS, lon, lat, value, &code), 0);
                EXPECT_NEAR(value[0], expected[0], 1e-9);
            }
        }
        // Across the seam a bilinear value lies between the last column's and the first's.
        if (type == INTERP_BILINEAR) {
            double value[1];
            int code = 0;
            const double v = (lat - turn.SouthBound) / turn.SN_inc;  // 1.7 lines
            auto column = [&](int c) {
                return (1 - (v - 1)) * CircleNode(c, 1) + (v - 1) * CircleNode(c, 2);
            };
            ASSERT_EQ(turn.Interpolate(RADIANS, 170.0 * degree, lat, value, &code), 0);
            EXPECT_NEAR(value[0], column(11) + (column(0) - column(11)) * 2.0 / 3.0, 1e-9);
        }
        // A longitude that is not a number is out of the grid, never a value.
        double value[1];
        int code = 0;
        EXPECT_NE(Thrown([&] {
                      turn.Interpolate(RADIANS, std::nan(""), lat, value, &code);
                  }).find("out of grid"),
                  std::string::npos);
    }

    // The grids spanning the circle cover every longitude of their lines; one whose last column
    // differs from its first covers its bounds only, and a spline there meets its east edge.
    std::vector<Transformation> grids = {CircleGrid(12, 0)};
    EXPECT_NE(SelectSmallestCoveringGrid(3.2, lat, grids), grids.end());
    EXPECT_EQ(SelectSmallestCoveringGrid(std::nan(""), lat, grids), grids.end());
    EXPECT_EQ(SelectSmallestCoveringGrid(3.2, 1.0, grids), grids.end());
    grids = {CircleGrid(13, 0, true)};
    EXPECT_EQ(SelectSmallestCoveringGrid(3.2, lat, grids), grids.end());
    EXPECT_NE(SelectSmallestCoveringGrid(3.1, lat, grids), grids.end());
    Transformation edged = CircleGrid(13, 0, true);
    edged.InterpolationType = INTERP_SPLINE;
    edged.InterpolationOrder = 4;
    double value[1];
    int code = 0;
    EXPECT_NE(
        Thrown([&] { edged.Interpolate(RADIANS, 3.8, lat, value, &code); }).find("out of grid"),
        std::string::npos);
}

TEST(GetNodeFrameId, FrameOfTheNodesByNodeFrameInfo) {
    Transformation t;
    t.sourceFrameId = "RGF93";
    t.targetFrameId = "NTF";
    t.NodeFrameId = "ED50";
    const std::vector<std::pair<int, std::string>> cases = {{NODEFRAME_UNDEFINED, ""},
                                                            {NODEFRAME_SOURCE, "RGF93"},
                                                            {NODEFRAME_TARGET, "NTF"},
                                                            {NODEFRAME_OTHER, "ED50"},
                                                            {7, ""}};
    for (const auto& [info, id] : cases) {
        t.NodeFrameInfo = info;
        EXPECT_EQ(t.GetNodeFrameId(), id) << info;
    }
}

// ---------------------------------------------------------------------------------------------
// Rounding and precision codes
// ---------------------------------------------------------------------------------------------

TEST(RoundHalfAway, RoundsHalvesAwayFromZero) {
    const std::vector<std::pair<double, double>> cases = {
        {2.5, 3.0}, {-2.5, -3.0}, {2.4999, 2.0}, {-0.5, -1.0},
        {0.0, 0.0}, {-0.0, 0.0},  {0.49, 0.0},   {1e15 + 0.5, 1e15 + 1.0}};
    for (const auto& [x, rounded] : cases) EXPECT_EQ(RoundHalfAway(x), rounded) << x;
}

TEST(PrecisionCodes, CodeToMetresAndValidity) {
    struct Case {
        int code;
        double metres;
        bool valid;
    };
    const std::vector<Case> cases = {
        {0, 0.0, true},   {1, 0.05, true}, {2, 0.1, true},   {3, 0.2, true},
        {4, 0.5, true},   {5, 2.0, true},  {6, 5.0, true},   {7, 0.02, true},
        {8, 0.01, true},  {9, 0.0, false}, {10, 1.0, true},  {11, 0.05, true},
        {12, 0.0, false}, {99, 0.0, true}, {-1, 0.0, false}, {100, 0.0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(PrecisionCodeToValue(c.code), c.metres) << c.code;
        EXPECT_EQ(IsValidPrecisionCode(c.code), c.valid) << c.code;
    }
}

TEST(PrecisionCodes, MetresToTheSmallestCodeThatHoldsThem) {
    const std::vector<std::pair<double, int>> cases = {
        {0.0, 8}, {0.01, 8}, {0.0101, 7}, {0.02, 7},    {0.05, 1}, {0.050001, 2},
        {0.1, 2}, {0.15, 3}, {0.2, 3},    {0.5, 4},     {0.7, 10}, {1.0, 10},
        {1.5, 5}, {2.0, 5},  {5.0, 6},    {5.0001, 99}, {7.0, 99}, {NAN, 99}};
    for (const auto& [metres, code] : cases) {
        EXPECT_EQ(PrecisionValueToCode(metres), code) << metres;
    }
}

TEST(PrecisionCodes, CombinationIsTheRootSumSquareKeepingNoInfoAndBeyondFiveMetres) {
    struct Case {
        int a, b, combined;
    };
    const std::vector<Case> cases = {
        {8, 8, 7},                              // 1.4 cm
        {7, 8, 1},                              // 2.2 cm
        {1, 11, 2},                             // 7.1 cm
        {2, 2, 3},                              // 14 cm
        {4, 4, 10},                             // 71 cm
        {10, 10, 5},                            // 1.4 m
        {5, 5, 6},                              // 2.8 m
        {6, 6, 99},                             // 7.1 m
        {6, 8, 99},                             // 5.00001 m
        {4, 0, 4},                              // no info adds nothing
        {0, 3, 3},   {9, 2, 2},   {0, 0, 0},    // two unknowns stay unknown
        {9, 0, 0},   {42, 9, 0},  {99, 8, 99},  // beyond 5 m stays beyond 5 m
        {8, 99, 99}, {99, 0, 99}, {99, 99, 99}};
    for (const Case& c : cases) {
        EXPECT_EQ(CombinePrecisionCodes(c.a, c.b), c.combined) << c.a << " + " << c.b;
    }
}

}  // namespace
