// Grid file formats: Gravsoft, Surfer, NTv2 binary (both byte orders) and ascii, ESRI, EGM2008,
// Kaspel DIS and GTX ascii and binary. The fixtures of tests/data/grids/formats/ hold known
// functions of the node coordinates (tests/make_grid_format_fixtures.py); the published grids of
// proj-data are checked against PROJ's values in tests/data/grids/proj_reference.txt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/names.h"
#include "operations/grids/interpolation.h"
#include "operations/transformation.h"
#include "tests/line_ends.h"
#include "tests/operations/grid_test_support.h"

namespace {

namespace fs = std::filesystem;

using namespace grid_test;

// A scratch directory of the format tests, with the fixtures of tests/data/grids/formats.
class ScratchDir : public ScratchDirectory {
  public:
    explicit ScratchDir(const std::string& name)
        : ScratchDirectory("grid_formats", name, GridFixtures() / "formats") {}
    static std::string FixturePath(const std::string& name) {
        return (GridFixtures() / "formats" / name).string();
    }
    static std::string FixtureBytes(const std::string& name) {
        return FileBytes(FixturePath(name));
    }
};

// The known functions of the fixtures (degrees in, metres or arc seconds out).
double Height(double lon, double lat) { return 10 + 0.5 * lon - 0.25 * lat + 0.125 * lon * lat; }
double LatShift(double lon, double lat) { return 0.25 * lon + 0.125 * lat + 0.0625 * lon * lat; }
double LonShift(double lon, double lat) {
    return -2 + 0.5 * lon - 0.125 * lat - 0.03125 * lon * lat;
}
double DisValue(double lon, double lat) { return 1000 + 20 * lon - 8 * lat; }

struct Point {
    double lon, lat;
};

struct FormatCase {
    const char* fixture;
    const char* fileType;  // the catalogue's file type; "" to go by the extension
    int gridType;
    int columns, lines, layout;
    double west, east, south, north;  // degrees
    std::vector<std::function<double(double, double)>> values;
    std::vector<Point> points;  // inside cells whose nodes are all known
};

const std::vector<FormatCase>& FormatCases() {
    static const std::vector<FormatCase> cases = {
        {"plane.gra",
         "",
         GRID_GRAVSOFT_ASCII,
         4,
         5,
         LAYOUT_NW2E2S,
         5,
         8,
         45,
         47,
         {Height},
         {{5, 45}, {8, 47}, {6.3, 46.7}, {7.99, 45.01}}},
        {"plane.grd",
         "",
         GRID_SURFER_ASCII,
         4,
         3,
         LAYOUT_SW2E2N,
         5,
         8,
         45,
         46,
         {Height},
         {{5, 46}, {5.5, 45.25}, {7.2, 45.9}}},
        {"shifts.gsb",
         "",
         GRID_NTV2_BIN_LITTLE_ENDIAN,
         4,
         3,
         LAYOUT_SE2W2N,
         5,
         8,
         45,
         46,
         {LatShift, LonShift, [](double, double) { return 0.01; },
          [](double, double) { return 0.02; }},
         {{8, 45}, {5, 46}, {6.3, 45.7}, {7.9, 45.1}}},
        {"shifts_be.gsb",
         "NTV2 bin big endian",
         GRID_NTV2_BIN_BIG_ENDIAN,
         4,
         3,
         LAYOUT_SE2W2N,
         5,
         8,
         45,
         46,
         {LatShift, LonShift},
         {{8, 45}, {6.3, 45.7}}},
        {"shifts.gsa",
         "",
         GRID_NTV2_ASCII,
         4,
         3,
         LAYOUT_SE2W2N,
         5,
         8,
         45,
         46,
         {LatShift, LonShift, [](double, double) { return 0.01; }},
         {{8, 45}, {5.25, 45.75}}},
        {"heights.asc",
         "",
         GRID_ESRI,
         7,
         3,
         LAYOUT_NW2E2S,
         5,
         8,
         45,
         46,
         {[](double lon, double lat) { return Height(lon, lat) + 0.001; }},
         {{5, 45}, {7.5, 46}, {6.7, 45.3}, {5.2, 45.1}}},
        {"geoid.egm",
         "",
         GRID_EGM,
         4,
         3,
         LAYOUT_NW2E2S,
         5,
         8,
         45,
         46,
         {Height},
         {{5, 46}, {6.5, 45.75}, {7.9, 45.2}}},
        {"heights.dis",
         "",
         GRID_DIS,
         4,
         3,
         LAYOUT_NW2E2S,
         5,
         8,
         45,
         47,
         {DisValue},
         {{5, 47}, {8, 45}, {6.5, 46.5}, {7.25, 45.75}}},
        {"geoid.gta",
         "",
         GRID_GTX_ASCII,
         4,
         3,
         LAYOUT_SW2E2N,
         5,
         8,
         45,
         46,
         {Height},
         {{5, 45}, {5.5, 45.25}, {5.75, 45.8}}},
        {"geoid.gtx",
         "",
         GRID_GTX_BIN,
         4,
         3,
         LAYOUT_SW2E2N,
         5,
         8,
         45,
         46,
         {Height},
         {{5, 45}, {8, 46}, {5.5, 45.25}, {5.1, 45.9}}},
    };
    return cases;
}

// Loads the grid in `mode`; a thrown text fails the test with that text.
::testing::AssertionResult Loads(Transformation& t, int mode) {
    try {
        t.LoadGrid(mode);
    } catch (const std::string& text) {
        return ::testing::AssertionFailure() << text;
    }
    return ::testing::AssertionSuccess();
}

// Interpolated values at (lon, lat) in degrees; the status is checked.
std::vector<double> ValuesAt(Transformation& t, double lon, double lat) {
    std::vector<double> values(16, 0.0);
    int code = 0;
    EXPECT_EQ(t.Interpolate(RADIANS, lon * DegToRad, lat * DegToRad, values.data(), &code), 0)
        << t.GridFile << " at " << lon << " " << lat;
    return values;
}

}  // namespace

// ---- every format: header, values, interpolation, in ARRAY and BINARY mode --------------------

TEST(GridFormats, EveryFormatReadsItsHeaderAndInterpolatesItsFunction) {
    for (const FormatCase& c : FormatCases()) {
        for (int mode : {LOAD_ARRAY, LOAD_BINARY}) {
            SCOPED_TRACE(std::string(c.fixture) + (mode == LOAD_ARRAY ? " ARRAY" : " BINARY"));
            ScratchDir dir("every");
            const std::string path = dir.Fixture(c.fixture);
            Transformation t = GridOf(path, c.fileType);
            ASSERT_TRUE(Loads(t, mode));
            EXPECT_EQ(t.N_col, c.columns);
            EXPECT_EQ(t.N_lines, c.lines);
            EXPECT_EQ(t.N_nodes, c.columns * c.lines);
            EXPECT_EQ(
                t.N_val,
                c.gridType >= GRID_NTV2_BIN_LITTLE_ENDIAN && c.gridType <= GRID_NTV2_ASCII ? 4 : 1);
            EXPECT_NEAR(t.WestBound, c.west * DegToRad, 1e-12);
            EXPECT_NEAR(t.EastBound, c.east * DegToRad, 1e-12);
            EXPECT_NEAR(t.SouthBound, c.south * DegToRad, 1e-12);
            EXPECT_NEAR(t.NorthBound, c.north * DegToRad, 1e-12);

            const bool asciiGrid = c.gridType != GRID_NTV2_BIN_LITTLE_ENDIAN &&
                                   c.gridType != GRID_NTV2_BIN_BIG_ENDIAN &&
                                   c.gridType != GRID_GTX_BIN;
            if (mode == LOAD_BINARY && c.gridType == GRID_NTV2_ASCII) {
                // An NTv2 ascii grid is held in memory.
                EXPECT_EQ(t.LoadingType, LOAD_ARRAY);
                EXPECT_EQ(t.GridFile, path);
                EXPECT_FALSE(fs::exists(fs::path(path).replace_extension(".tbc")));
            } else if (mode == LOAD_BINARY && asciiGrid) {
                // Read on demand from the native binary copy beside the ascii grid.
                EXPECT_EQ(t.LoadingType, LOAD_BINARY);
                EXPECT_EQ(t.GridType, GRID_ORVEX_BIN);
                EXPECT_EQ(t.GridFile, fs::path(path).replace_extension(".tbc").string());
                EXPECT_NE(t.gridDescriptor, nullptr);
                EXPECT_EQ(t.Layout, c.layout);
            } else {
                EXPECT_EQ(t.LoadingType, mode);
                EXPECT_EQ(t.GridType, c.gridType);
                EXPECT_EQ(t.GridFile, path);
                EXPECT_EQ(t.Layout, c.layout);
            }

            for (const Point& p : c.points) {
                SCOPED_TRACE(std::to_string(p.lon) + " " + std::to_string(p.lat));
                const std::vector<double> values = ValuesAt(t, p.lon, p.lat);
                for (std::size_t i = 0; i < c.values.size(); ++i) {
                    EXPECT_NEAR(values[i], c.values[i](p.lon, p.lat), 1e-7) << "value " << i;
                }
            }
            // A copy reads the same values (from memory, or from its own open of the file).
            Transformation copy(t);
            const Point& p = c.points.back();
            EXPECT_NEAR(ValuesAt(copy, p.lon, p.lat)[0], c.values[0](p.lon, p.lat), 1e-7);
        }
    }
}

// Every ascii format read from a file whose lines end with CR LF, with lone CRs, or with LF, CR
// LF and CR in turn, holds the same grid: the fixture's known function at its points.
TEST(GridFormats, AsciiFormatsReadLinesOfEveryEnd) {
    for (const FormatCase& c : FormatCases()) {
        if (c.gridType == GRID_NTV2_BIN_LITTLE_ENDIAN || c.gridType == GRID_NTV2_BIN_BIG_ENDIAN ||
            c.gridType == GRID_GTX_BIN) {
            continue;
        }
        const std::string bytes = ScratchDir::FixtureBytes(c.fixture);
        for (const line_ends::LineEnds ends : {line_ends::CRLF, line_ends::CR, line_ends::MIXED}) {
            const std::string text = line_ends::WithLineEnds(bytes, ends);
            for (int mode : {LOAD_ARRAY, LOAD_BINARY}) {
                SCOPED_TRACE(std::string(c.fixture) + ", " + line_ends::LineEndsName(ends) +
                             (mode == LOAD_ARRAY ? ", ARRAY" : ", BINARY"));
                ScratchDir dir("line_ends");
                const std::string path = dir.Write(c.fixture, text);
                Transformation t = GridOf(path, c.fileType);
                ASSERT_TRUE(Loads(t, mode));
                EXPECT_EQ(t.N_col, c.columns);
                EXPECT_EQ(t.N_lines, c.lines);
                for (const Point& p : c.points) {
                    const std::vector<double> values = ValuesAt(t, p.lon, p.lat);
                    for (std::size_t i = 0; i < c.values.size(); ++i) {
                        EXPECT_NEAR(values[i], c.values[i](p.lon, p.lat), 1e-7) << "value " << i;
                    }
                }
            }
        }
    }
}

// The native ascii grid too: heights.tac (v = 40 + 0.5 lon - 0.25 lat, its description
// " heights" at the end of the header line) with CR LF or lone CR line ends.
TEST(GridFormats, NativeAsciiReadsLinesOfEveryEnd) {
    const std::string bytes = FileBytes((GridFixtures() / "heights.tac").string());
    for (const line_ends::LineEnds ends : {line_ends::CRLF, line_ends::CR}) {
        const std::string text = line_ends::WithLineEnds(bytes, ends);
        for (int mode : {LOAD_ARRAY, LOAD_BINARY}) {
            SCOPED_TRACE(std::string(line_ends::LineEndsName(ends)) +
                         (mode == LOAD_ARRAY ? ", ARRAY" : ", BINARY"));
            ScratchDir dir("native_line_ends");
            Transformation t = GridOf(dir.Write("heights.tac", text));
            ASSERT_TRUE(Loads(t, mode));
            EXPECT_EQ(t.DESC, " heights");  // with the blank before it
            for (const Point& p : {Point{10, 45}, Point{12, 46}, Point{10.5, 45.75}}) {
                EXPECT_NEAR(ValuesAt(t, p.lon, p.lat)[0], 40 + 0.5 * p.lon - 0.25 * p.lat, 1e-9);
            }
        }
    }
}

// A Kaspel DIS row whose last field is shorter than the field width ends at its line end, which
// may be LF, CR LF or a lone CR: the field never takes the line end or the next row's marker.
TEST(GridFormats, DisShortLastFieldsEndAtEveryLineEnd) {
    const std::string bytes =
        "ORTH 5 47 8 47 5 45 8 45 1 1 DEGREES 4 3 HEIGHTS 0 0 KASPEL 724 800 METRES 6 rest\n"
        "   724   744   764784\n"
        "R2   732   752   772792\n"
        "R3   740   760   780   800\n";
    for (const line_ends::LineEnds ends : {line_ends::LF, line_ends::CRLF, line_ends::CR}) {
        const std::string text = line_ends::WithLineEnds(bytes, ends);
        for (int mode : {LOAD_ARRAY, LOAD_BINARY}) {
            SCOPED_TRACE(std::string(line_ends::LineEndsName(ends)) +
                         (mode == LOAD_ARRAY ? ", ARRAY" : ", BINARY"));
            ScratchDir dir("dis_short_fields");
            Transformation t = GridOf(dir.Write("short.dis", text));
            ASSERT_TRUE(Loads(t, mode));
            for (const Point& p :
                 {Point{5, 47}, Point{8, 47}, Point{8, 46}, Point{8, 45}, Point{6.5, 45.5}}) {
                EXPECT_NEAR(ValuesAt(t, p.lon, p.lat)[0], DisValue(p.lon, p.lat), 1e-9);
            }
        }
    }
}

// ---- BINARY and ARRAY: the same values at every node --------------------------------------------

TEST(GridFormats, BinaryAndArrayGiveTheSameValuesAtEveryNode) {
    struct Fixture {
        std::string name;      // under tests/data/grids/formats
        const char* fileType;  // "" to go by the extension
    };
    std::vector<Fixture> fixtures;
    for (const FormatCase& c : FormatCases()) fixtures.push_back({c.fixture, c.fileType});
    // The native ascii grids of tests/data/grids (with precision codes, with a sidecar, with
    // fixed-width fields).
    for (const char* name : {"shifts.tac", "heights.tac", "fixed.tac"}) {
        fixtures.push_back({std::string("../") + name, ""});
    }
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        ScratchDir dir("binary_array");
        const std::string path = dir.Fixture(f.name, fs::path(f.name).filename().string());
        Transformation inMemory = GridOf(path, f.fileType);
        ASSERT_TRUE(Loads(inMemory, LOAD_ARRAY));
        Transformation onDemand = GridOf(path, f.fileType);
        ASSERT_TRUE(Loads(onDemand, LOAD_BINARY));
        const bool readOnDemand = onDemand.LoadingType == LOAD_BINARY;  // not NTv2 ascii
        if (readOnDemand) {
            EXPECT_NE(onDemand.mappedGrid, nullptr);
        }
        // A copy shares the map; a copy without it reads the file through its stream.
        Transformation sharing(onDemand);
        EXPECT_EQ(sharing.mappedGrid, onDemand.mappedGrid);
        Transformation streaming(onDemand);
        streaming.mappedGrid.reset();
        ASSERT_EQ(onDemand.N_col, inMemory.N_col);
        ASSERT_EQ(onDemand.N_lines, inMemory.N_lines);
        ASSERT_EQ(onDemand.N_val, inMemory.N_val);
        for (int col = 0; col < inMemory.N_col; ++col) {
            for (int row = 0; row < inMemory.N_lines; ++row) {
                double expected[16];
                int expectedCode = -1;
                ASSERT_TRUE(inMemory.Element(col, row, expected, &expectedCode));
                for (Transformation* t : {&onDemand, &sharing, &streaming}) {
                    double values[16];
                    int code = -1;
                    ASSERT_TRUE(t->Element(col, row, values, &code)) << col << " " << row;
                    EXPECT_EQ(code, expectedCode) << col << " " << row;
                    for (int i = 0; i < inMemory.N_val; ++i) {
                        EXPECT_EQ(values[i], expected[i]) << col << " " << row << " value " << i;
                    }
                }
            }
        }
    }
}

// ---- header members of each format -------------------------------------------------------------

TEST(GridFormats, Ntv2HeaderGivesFramesEllipsoidsAndNodeOffset) {
    // The ascii form with its lines ended by CR LF, by lone CRs or by the three in turn too.
    const std::string ascii = ScratchDir::FixtureBytes("shifts.gsa");
    struct HeaderCase {
        const char* name;
        line_ends::LineEnds ends;  // of the ascii form
    };
    for (const HeaderCase& c :
         {HeaderCase{"shifts.gsb", line_ends::LF}, HeaderCase{"shifts.gsa", line_ends::LF},
          HeaderCase{"shifts.gsa", line_ends::CRLF}, HeaderCase{"shifts.gsa", line_ends::CR},
          HeaderCase{"shifts.gsa", line_ends::MIXED}}) {
        const std::string name = c.name;
        SCOPED_TRACE(name + ", " + line_ends::LineEndsName(c.ends));
        ScratchDir dir("ntv2_header");
        const std::string path = c.ends == line_ends::LF
                                     ? dir.Fixture(name)
                                     : dir.Write(name, line_ends::WithLineEnds(ascii, c.ends));
        Transformation t = GridOf(path);
        ASSERT_TRUE(Loads(t, LOAD_HEADER));
        EXPECT_EQ(t.sourceFrameId, "FROMSYS");
        EXPECT_EQ(t.targetFrameId, "TOSYS");
        EXPECT_DOUBLE_EQ(t.MAJOR_F, 6378388.0);
        EXPECT_NEAR(t.SQ_EXC_F, 1 - std::pow(6356911.946 / 6378388.0, 2), 1e-15);
        EXPECT_NEAR(t.SQ_EXC_T, 1 - std::pow(6356752.314 / 6378137.0, 2), 1e-15);
        EXPECT_EQ(t.ValueUnit, SECONDS);
        EXPECT_EQ(t.INC_UNIT, SECONDS);
        EXPECT_EQ(t.EAST_TO_WEST, YESNO_YES);
        EXPECT_EQ(t.ValueType, VALUE_REAL4);
        EXPECT_EQ(t.TRANSLATION, std::vector<double>(4, 0.0));
        EXPECT_NEAR(t.WE_inc, 1 * DegToRad, 1e-15);
        EXPECT_NEAR(t.SN_inc, 0.5 * DegToRad, 1e-15);
        if (name == "shifts.gsb") {
            EXPECT_EQ(t.dataOffset, 352);
            EXPECT_EQ(t.DESC, "FIXTURE");
        }
    }
}

TEST(GridFormats, HeaderRulesOfTheAsciiFormats) {
    ScratchDir dir("ascii_headers");
    // Surfer: 5 columns and 3 lines over 0..4 and 0..1 give increments 1 and 0.5.
    Transformation surfer =
        GridOf(dir.Write("s.grd", "DSAA 5 3 0 4 0 1 0 9\n" + std::string(15, '1') + "\n"));
    ASSERT_TRUE(Loads(surfer, LOAD_HEADER));
    EXPECT_NEAR(surfer.WE_inc, 1 * DegToRad, 1e-15);
    EXPECT_NEAR(surfer.SN_inc, 0.5 * DegToRad, 1e-15);

    // ESRI: cellsize 3600 and xllcorner 0 put the first node at 0.5 degree east; the keywords
    // come in any order and NODATA_value is a real number.
    Transformation esri =
        GridOf(dir.Write("e.asc",
                         "yllcorner 0\ncellsize 3600\nnrows 2\nxllcorner 0\nncols 2\n"
                         "NODATA_value -9999.25\n1.5 2.5\n3.5 -9999.25\n"));
    ASSERT_TRUE(Loads(esri, LOAD_ARRAY));
    EXPECT_NEAR(esri.WestBound, 0.5 * DegToRad, 1e-15);
    EXPECT_NEAR(esri.EastBound, 1.5 * DegToRad, 1e-15);
    EXPECT_EQ(esri.VALUE_UNK, -9999.25);
    EXPECT_EQ(esri.ValueType, VALUE_REAL8);
    EXPECT_EQ(esri.InterpolationType, INTERP_BILINEAR);
    double values[4];
    int code = 0;
    esri.Element(0, 1, values, &code);  // the north-west node, first in the file
    EXPECT_EQ(values[0], 1.5);
    esri.Element(1, 0, values, &code);
    EXPECT_EQ(values[0], -9999.25);
    EXPECT_EQ(esri.Interpolate(RADIANS, 1.2 * DegToRad, 0.7 * DegToRad, values, &code),
              InterpolationFailedStatus);

    // EGM: increments in minutes; the south bound lies (N_lines - 1) increments below the north.
    Transformation egm = GridOf(dir.Write("g.egm", "46 5 1 1 3 2\n1 2 3 4 5 6\n"));
    ASSERT_TRUE(Loads(egm, LOAD_HEADER));
    EXPECT_NEAR(egm.WE_inc, DegToRad / 60, 1e-15);
    EXPECT_NEAR(egm.SouthBound, (46 - 2.0 / 60) * DegToRad, 1e-15);

    // Kaspel DIS in metres: the unit word puts the bounds and increments in METERS.
    Transformation dis = GridOf(
        dir.Write("m.dis",
                  "ORTH 100 300 200 300 100 200 200 200 50 50 METRES 3 3 X 0 0 Y 1 9 METRES 4 .\n"
                  "   1   2   3\nR2   4   5   6\nR3   7   8   9\n"));
    ASSERT_TRUE(Loads(dis, LOAD_ARRAY));
    EXPECT_EQ(dis.INC_UNIT, METERS);  // metres stay metres through the unit conversion
    EXPECT_EQ(dis.WestBound, 100);
    EXPECT_EQ(dis.WE_inc, 50);
    EXPECT_EQ(dis.VALUES_MAX, 9);
    dis.Element(0, 2, values, &code);
    EXPECT_EQ(values[0], 1);
    dis.Element(2, 0, values, &code);
    EXPECT_EQ(values[0], 9);
}

// ---- unknown values ----------------------------------------------------------------------------

// The marker of an unknown node is recognised in the type the values are stored in (float32 for
// binary GTX, REAL8 for the ascii formats), held in memory and read from the binary file.
TEST(GridFormats, UnknownNodesAreRecognisedInTheStoredType) {
    struct Unknown {
        const char* fixture;
        int valueType;
        Point node;  // the node that holds the marker
        double marker;
    };
    const Unknown cases[] = {{"geoid.gtx", VALUE_REAL4, {7, 45.5}, -88.8888},
                             {"geoid.gta", VALUE_REAL8, {7, 45.5}, -88.8888},
                             {"heights.asc", VALUE_REAL8, {6, 45.5}, -9999.5}};
    for (const Unknown& c : cases) {
        for (int mode : {LOAD_ARRAY, LOAD_BINARY}) {
            SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(mode));
            ScratchDir dir("unknown");
            Transformation t = GridOf(dir.Fixture(c.fixture));
            ASSERT_TRUE(Loads(t, mode));
            EXPECT_EQ(t.ValueType, c.valueType);
            EXPECT_DOUBLE_EQ(t.VALUE_UNK, c.marker);
            double values[4];
            int code = 0;
            // On the node and in cells around it.
            for (Point p : {c.node, Point{c.node.lon - 0.25, c.node.lat - 0.2},
                            Point{c.node.lon + 0.25, c.node.lat + 0.2}}) {
                EXPECT_EQ(t.Interpolate(RADIANS, p.lon * DegToRad, p.lat * DegToRad, values, &code),
                          InterpolationFailedStatus);
                EXPECT_NEAR(values[0], c.marker, 1e-4);
            }
        }
    }
}

TEST(GridFormats, GtxSidecarChoosesTheValueType) {
    ScratchDir dir("gtx_real8");
    std::string bytes;
    auto big = [&bytes](auto value) {
        unsigned char raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        for (std::size_t i = sizeof value; i > 0; --i)
            bytes.push_back(static_cast<char>(raw[i - 1]));
    };
    for (double d : {45.0, 5.0, 0.5, 1.0}) big(d);
    big(std::int32_t{2});
    big(std::int32_t{2});
    for (double v : {1.25, 2.123456789012, 3.5, 4.75}) big(v);
    const std::string path = dir.Write("g.gtx", bytes);
    dir.Write("g.xml", "<GRID_HEADER VALUES_TYPE=\"REAL8\"/>\n");
    for (int mode : {LOAD_ARRAY, LOAD_BINARY}) {
        Transformation t = GridOf(path);
        ASSERT_TRUE(Loads(t, mode));
        EXPECT_EQ(t.ValueType, VALUE_REAL8);
        EXPECT_EQ(ValuesAt(t, 6, 45)[0], 2.123456789012);
        EXPECT_NEAR(ValuesAt(t, 5.5, 45.25)[0], (1.25 + 2.123456789012 + 3.5 + 4.75) / 4, 1e-12);
    }
}

// The overview names the source and target systems SYSTEM_F and SYSTEM_T or, as some published
// files do, DATUM_F and DATUM_T; either gives the frames, and the shifts read the same.
TEST(GridFormats, Ntv2SystemsNamedEitherWay) {
    struct Case {
        std::string grid;  // a fixture, or a published grid
        std::string source, target;
    };
    const std::vector<Case> cases = {{"shifts.gsb", "FROMSYS", "TOSYS"},
                                     {"shifts.gsa", "FROMSYS", "TOSYS"},
                                     {"shifts_datum.gsb", "FROMSYS", "TOSYS"},
                                     {"shifts_datum.gsa", "FROMSYS", "TOSYS"},
                                     {"/usr/share/proj/CHENYX06a.gsb", "CH1903", "CH1903+"}};
    ScratchDir dir("systems");
    for (const Case& c : cases) {
        const bool published = c.grid[0] == '/';
        if (published && !fs::exists(c.grid)) continue;  // proj-data not installed
        for (int mode : {LOAD_HEADER, LOAD_ARRAY, LOAD_BINARY}) {
            SCOPED_TRACE(c.grid + " mode " + std::to_string(mode));
            Transformation t = GridOf(published ? c.grid : dir.Fixture(c.grid));
            ASSERT_TRUE(Loads(t, mode));
            EXPECT_EQ(t.sourceFrameId, c.source);
            EXPECT_EQ(t.targetFrameId, c.target);
            if (published || mode == LOAD_HEADER) continue;  // the values: PROJ's table
            const std::vector<double> values = ValuesAt(t, 6.3, 45.7);
            EXPECT_NEAR(values[0], LatShift(6.3, 45.7), 1e-5);
            EXPECT_NEAR(values[1], LonShift(6.3, 45.7), 1e-5);
        }
    }
}

// ---- refusals with their messages --------------------------------------------------------------

namespace {

// The little-endian NTv2 fixture with the record `key` given a new 8-byte value.
std::string Ntv2WithRecord(const std::string& key, const std::string& value,
                           std::string bytes = ScratchDir::FixtureBytes("shifts.gsb")) {
    for (std::size_t at = 0; at < 352; at += 16) {
        if (bytes.compare(at, 8, key) == 0) bytes.replace(at + 8, 8, value);
    }
    return bytes;
}

std::string Int32Value(std::int32_t value) {
    std::string bytes(8, '\0');
    std::memcpy(&bytes[0], &value, sizeof value);  // the fixture is little-endian
    return bytes;
}

}  // namespace

TEST(GridFormats, FormatRulesRefuseWithTheirTexts) {
    struct Refusal {
        const char* name;
        std::string bytes;
        std::string text;  // the start of the thrown text, before the file's name
    };
    const std::string fixture = ScratchDir::FixtureBytes("shifts.gsb");
    std::string renamedKey = fixture;
    renamedKey.replace(16 * 4, 8, "VERSIOM ");
    std::string firstKey = fixture;
    firstKey.replace(0, 8, "NUM_ORAC");
    // DATUM_F and DATUM_T stand for SYSTEM_F and SYSTEM_T; other names stay unknown.
    std::string datumKey = fixture;
    datumKey.replace(16 * 5, 8, "DATUM_X ");
    const std::vector<Refusal> refusals = {
        {"one_column.grd", "DSAA 1 3 5 5 45 46 0 1\n1\n2\n3\n",
         LoadGridPrefix + GridColumnsLines + "1 x 3" + MessageFragment[FRAG_INVALID]},
        {"one_line.grd", "DSAA 3 1 5 7 45 45 0 1\n1 2 3\n",
         LoadGridPrefix + GridColumnsLines + "3 x 1" + MessageFragment[FRAG_INVALID]},
        {"two_files.gsb", Ntv2WithRecord("NUM_FILE", Int32Value(2)),
         Ntv2NumFileText + MessageFragment[FRAG_UNFORESEEN]},
        {"minutes.gsb", Ntv2WithRecord("GS_TYPE ", "MINUTES "),
         Ntv2GsTypeText + MessageFragment[FRAG_UNFORESEEN]},
        {"count.gsb", Ntv2WithRecord("GS_COUNT", Int32Value(13)),
         Ntv2NodeCountText + MessageFragment[FRAG_INCONSISTENT]},
        {"records.gsb", Ntv2WithRecord("NUM_OREC", Int32Value(10)),
         Ntv2FirstDataElementPrefix + "MINOR_T " + MessageFragment[FRAG_UNFORESEEN]},
        {"short.gsb", Ntv2WithRecord("NUM_SREC", Int32Value(10)),
         Ntv2OffsetLabel + MessageFragment[FRAG_INCONSISTENT]},
        {"key.gsb", renamedKey,
         Ntv2FirstDataElementPrefix + "VERSIOM " + MessageFragment[FRAG_UNFORESEEN]},
        {"first.gsb", firstKey, Ntv2OverviewTag + PointReadStatus[READ_TAG_NOT_FOUND]},
        {"datum.gsb", datumKey,
         Ntv2FirstDataElementPrefix + "DATUM_X " + MessageFragment[FRAG_UNFORESEEN]},
        {"datum.gsa", "NUM_OREC 11\nDATUM_S  FROMSYS\n",
         "DATUM_S " + MessageFragment[FRAG_UNFORESEEN] + GridWordInFile},
        {"first.gsa", "NUM_ORAC 11\n", Ntv2OverviewTag + PointReadStatus[READ_TAG_NOT_FOUND]},
        {"key.gsa", "NUM_OREC 11\nNUM_SREC 11\nNUM_FILX 1\n",
         "NUM_FILX" + MessageFragment[FRAG_UNFORESEEN] + GridWordInFile},
        {"two_files.gsa", "NUM_OREC 11\nNUM_FILE 2\n",
         Ntv2NumFileText + MessageFragment[FRAG_UNFORESEEN]},
        {"minutes.gsa", "NUM_OREC 11\nGS_TYPE  MINUTES\n",
         Ntv2GsTypeText + MessageFragment[FRAG_UNFORESEEN]},
        // Lone CRs end the records as line feeds do.
        {"two_files_cr.gsa", "NUM_OREC 11\rNUM_FILE 2\r",
         Ntv2NumFileText + MessageFragment[FRAG_UNFORESEEN]},
        // A record line longer than any record fails the header.
        {"long.gsa", "NUM_OREC 11\nNUM_SREC " + std::string(5000, '1') + "\n", LoadGridHeaderError},
        {"nodata.asc", "ncols 2 nrows 2 xllcorner 0 yllcorner 0 cellsize 60\n1 2 3 4\n",
         "1" + MessageFragment[FRAG_UNFORESEEN] + GridWordInFile},
        {"nocell.asc", "ncols 2 nrows 2 xllcorner 0 yllcorner 0 NODATA_value 0\n1 2 3 4\n",
         LoadGridPrefix + "cellsize" + MessageFragment[FRAG_NOT_FOUND]},
        {"tag.dis", "ORTO 5 47 8 47 5 45 8 45 1 1 D 4 3 H 0 0 K 0 9 M 6\n",
         DisOrthTag + PointReadStatus[READ_TAG_NOT_FOUND]},
        {"skew.dis", "ORTH 5 47 8 47 5 45 8.5 45 1 1 D 4 3 H 0 0 K 0 9 M 6\n",
         DisNonOrthogonalText},
    };
    ScratchDir dir("refusals");
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const std::string path = dir.Write(r.name, r.bytes);
        Transformation t = GridOf(path);
        const std::string text = ThrownText([&] { t.LoadGrid(LOAD_HEADER); });
        EXPECT_EQ(text.rfind(r.text, 0), 0u) << text;
        EXPECT_TRUE(Contains(text, path)) << text;
    }
}

// Damaged and hostile files of every format: a clear text that names the file, in every mode,
// with nothing sized from the header before it is checked.
TEST(GridFormats, DamagedFilesOfEveryFormatAreRefusedNamingTheFile) {
    struct Damaged {
        std::string name;
        std::string bytes;
    };
    std::vector<Damaged> files;
    for (const FormatCase& c : FormatCases()) {
        const std::string bytes = ScratchDir::FixtureBytes(c.fixture);
        const std::string extension = fs::path(c.fixture).extension().string();
        // Truncated: the header and part of the values.
        const std::size_t header = std::string(c.fixture).find(".gsb") != std::string::npos ? 352
                                   : std::string(c.fixture) == "geoid.gtx"                  ? 40
                                                                                            : 0;
        files.push_back({"cut_half" + extension, bytes.substr(0, bytes.size() / 2)});
        if (header > 0) files.push_back({"cut_header" + extension, bytes.substr(0, header - 3)});
        // Without the last values: the last line of an ascii grid, the last bytes of a binary
        // one (an NTv2 file ends with a 16-byte END record).
        const std::size_t kept = header == 0           ? bytes.rfind('\n', bytes.size() - 2) + 1
                                 : extension == ".gsb" ? bytes.size() - 22
                                                       : bytes.size() - 6;
        files.push_back({"cut_last" + extension, bytes.substr(0, kept)});
        // Garbage in place of the header.
        files.push_back({"garbage" + extension,
                         std::string("\x01\x7f garbage ~~ \xff\xfe not a grid at all\n", 35) +
                             std::string(400, 'x')});
    }
    // Absurd sizes: counts that would ask for terabytes, negative and zero counts.
    const std::string huge = "2000000000";
    files.push_back({"huge.gra", "0 1 0 1 1e-9 1e-9\n1 2 3 4\n"});
    files.push_back({"huge.grd", "DSAA " + huge + " " + huge + " 0 1 0 1 0 0\n1 2 3 4\n"});
    files.push_back({"negative.grd", "DSAA -5 -7 0 1 0 1 0 0\n1 2 3 4\n"});
    files.push_back({"huge.asc", "ncols " + huge + " nrows " + huge +
                                     " xllcorner 0 yllcorner 0 cellsize 1e-6 NODATA_value 0\n1\n"});
    files.push_back({"zero.asc",
                     "ncols 0 nrows 0 xllcorner 0 yllcorner 0 cellsize 60 "
                     "NODATA_value 0\n1\n"});
    files.push_back({"huge.egm", "1 0 1e-6 1e-6 " + huge + " " + huge + "\n1 2\n"});
    files.push_back({"huge.gta", "0 0 1e-9 1e-9 " + huge + " " + huge + "\n1 2\n"});
    files.push_back({"huge.dis", "ORTH 0 1 1 1 0 0 1 0 1e-9 1e-9 D " + huge + " " + huge +
                                     " H 0 0 K 0 9 M 6\n     1\n"});
    files.push_back({"wide.dis", "ORTH 5 47 8 47 5 45 8 45 1 1 D 4 3 H 0 0 K 0 9 M 99\n1\n"});
    {
        std::string gtx = ScratchDir::FixtureBytes("geoid.gtx");
        gtx.replace(32, 8, std::string("\x40\x00\x00\x00\x40\x00\x00\x00", 8));  // 2^30 x 2^30
        files.push_back({"huge.gtx", gtx});
        gtx.replace(32, 8, std::string("\xff\xff\xff\xfd\x00\x00\x00\x04", 8));  // -3 lines
        files.push_back({"negative.gtx", gtx});
    }
    {
        // A zero increment; an increment that asks for 2^31 nodes and a negative GS_COUNT.
        std::string gsb = Ntv2WithRecord("LAT_INC ", std::string("\0\0\0\0\0\0\0\0", 8));
        files.push_back({"zero_inc.gsb", gsb});
        double tiny = 1e-6;
        std::string value(8, '\0');
        std::memcpy(&value[0], &tiny, 8);
        gsb = Ntv2WithRecord("LAT_INC ", value);
        gsb = Ntv2WithRecord("GS_COUNT", Int32Value(-1), gsb);
        files.push_back({"huge_count.gsb", gsb});
    }
    files.push_back({"huge.gsa",
                     "NUM_OREC 11\nNUM_SREC 11\nNUM_FILE 1\nGS_TYPE  SECONDS\n"
                     "VERSION  x\nSYSTEM_F a\nSYSTEM_T b\nMAJOR_F  1\nMINOR_F  1\n"
                     "MAJOR_T  1\nMINOR_T  1\nSUB_NAMEs\nPARENT  n\nCREATED x\n"
                     "UPDATED x\nS_LAT   0\nN_LAT   1e12\nE_LONG  0\nW_LONG  1e12\n"
                     "LAT_INC 1\nLONG_INC1\nGS_COUNT2147483647\n1 2 3 4\n"});

    ScratchDir dir("damaged");
    for (const Damaged& f : files) {
        for (int mode : {LOAD_HEADER, LOAD_ARRAY, LOAD_BINARY}) {
            SCOPED_TRACE(f.name + " mode " + std::to_string(mode));
            const std::string path = dir.Write(f.name, f.bytes);
            std::error_code error;
            fs::remove(fs::path(path).replace_extension(".tbc"), error);
            Transformation t =
                GridOf(path, f.name.find("_be") != std::string::npos ? "NTV2 bin big endian" : "");
            const bool truncatedAscii = f.name.rfind("cut_", 0) == 0 && mode == LOAD_HEADER;
            std::string text;
            try {
                t.LoadGrid(mode);
            } catch (const std::string& thrown) {
                text = thrown;
            }
            // An ascii header read alone does not look at every value.
            if (truncatedAscii && text.empty()) continue;
            EXPECT_TRUE(Contains(text, path)) << "[" << text << "]";
            EXPECT_FALSE(t.gridStream.is_open());
        }
    }
}

// ---- published grids against PROJ --------------------------------------------------------------

namespace {

struct ProjRow {
    std::string grid;     // the path of a published grid
    std::string fixture;  // or the name of a fixture, loaded from a scratch copy
    double lon, lat, outLon, outLat, outZ;
    std::string command;
};

std::vector<ProjRow> ProjRows() {
    std::ifstream in(fs::path(ORVEX_TEST_DATA_DIR) / "grids" / "proj_reference.txt");
    std::vector<ProjRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        ProjRow row;
        std::string grid;
        fields >> grid >> row.lon >> row.lat >> row.outLon >> row.outLat >> row.outZ;
        const std::size_t bar = line.find(" | ");
        row.command = bar == std::string::npos ? "" : line.substr(bar + 3);
        if (grid.rfind("proj:", 0) == 0) {
            row.grid = "/usr/share/proj/" + grid.substr(5);
        } else {
            row.fixture = grid.substr(grid.find(':') + 1);
            row.grid = ScratchDir::FixturePath(row.fixture);
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// The NTv2 shifts agree with PROJ's hgridshift to 1e-5 arc second, the GTX heights with its
// vgridshift to 1 mm, in ARRAY and BINARY mode; global grids also across the antimeridian.
TEST(GridFormats, PublishedGridsAgreeWithProj) {
    const std::vector<ProjRow> rows = ProjRows();
    ASSERT_FALSE(rows.empty());
    ScratchDir dir("proj");
    int compared = 0;
    for (const ProjRow& row : rows) {
        if (!fs::exists(row.grid)) continue;
        SCOPED_TRACE(row.command);
        const bool ntv2 = fs::path(row.grid).extension() == ".gsb";
        for (int mode : {LOAD_ARRAY, LOAD_BINARY}) {
            // A fixture is read from a copy, so that its native binary copy stays out of the tree.
            Transformation t = GridOf(row.fixture.empty() ? row.grid : dir.Fixture(row.fixture));
            ASSERT_TRUE(Loads(t, mode));
            const std::vector<double> values = ValuesAt(t, row.lon, row.lat);
            if (ntv2) {
                EXPECT_NEAR(values[0], (row.outLat - row.lat) * 3600, 1e-5);
                // The grid's longitude shift is positive to the west.
                EXPECT_NEAR(values[1], -(row.outLon - row.lon) * 3600, 1e-5);
            } else {
                EXPECT_NEAR(values[0], row.outZ, 1e-3);
            }
        }
        ++compared;
    }
    if (compared == 0) GTEST_SKIP() << "the grids of proj-data are not installed";
}

// The nodes of the global fixtures (tests/make_grid_format_fixtures.py): column c from 180 W and
// line r from 60 S, 30 degrees apart.
double WorldNode(int col, int row) { return 10 + 0.5 * ((5 * col) % 12) - 0.25 * row; }

// A grid whose columns span the circle covers every longitude of its lines and brings a
// longitude into its turn before its column is found; a grid that does not keeps its edges (the
// band one cell wide beyond them repeats the edge column) and covers only its bounds. The values
// are those of the nodes at latitude 15 N (halfway between lines 2 and 3).
TEST(GridFormats, GlobalGridsWrapAndOthersKeepTheirEdges) {
    auto at15 = [](int col) { return (WorldNode(col, 2) + WorldNode(col, 3)) / 2; };
    const double lastEdge = (40 - 2 + 40 - 3) / 2.0;  // the last column of world_edge.gtx
    struct Case {
        const char* fixture;
        double lon;
        bool covered;
        double value;  // NaN: out of grid
    };
    const double outside = std::nan("");
    const std::vector<Case> cases = {
        // 190 E is 170 W: a third of the way from column 0 to column 1.
        {"world.gtx", 190.0, true, at15(0) + (at15(1) - at15(0)) / 3},
        {"world.gtx", -190.0, true, at15(11) + (at15(0) - at15(11)) * 2 / 3},
        {"world.gtx", 180.0, true, at15(0)},
        {"world.gtx", 359.9, true, at15(5) + (at15(6) - at15(5)) * (179.9 / 30 - 5)},
        {"world.gtx", -540.0, true, at15(0)},
        {"world_repeat.gta", 190.0, true, at15(0) + (at15(1) - at15(0)) / 3},
        {"world_repeat.gta", -185.0, true, at15(11) + (at15(0) - at15(11)) * 5 / 6},
        {"world_repeat.gta", 180.0, true, at15(0)},
        // The last column of world_edge.gtx is not the first: the grid has edges.
        {"world_edge.gtx", 180.0, true, lastEdge},
        {"world_edge.gtx", -180.0, true, at15(0)},
        {"world_edge.gtx", 179.0, true, at15(11) + (lastEdge - at15(11)) * 29 / 30},
        {"world_edge.gtx", 190.0, false, lastEdge},
        {"world_edge.gtx", -190.0, false, at15(0)},
        {"world_edge.gtx", 215.0, false, outside},
    };
    ScratchDir dir("wrap");
    for (const Case& c : cases) {
        for (int mode : {LOAD_ARRAY, LOAD_BINARY}) {
            SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.lon) +
                         (mode == LOAD_ARRAY ? " ARRAY" : " BINARY"));
            std::vector<Transformation> grids(1, GridOf(dir.Fixture(c.fixture)));
            Transformation& t = grids.front();
            ASSERT_TRUE(Loads(t, mode));
            const double lon = c.lon * DegToRad;
            const double lat = 15 * DegToRad;
            EXPECT_EQ(SelectSmallestCoveringGrid(lon, lat, grids) != grids.end(), c.covered);
            double values[16] = {};
            int code = 0;
            if (std::isnan(c.value)) {
                EXPECT_TRUE(
                    Contains(ThrownText([&] { t.Interpolate(RADIANS, lon, lat, values, &code); }),
                             "out of grid"));
                continue;
            }
            ASSERT_EQ(t.Interpolate(RADIANS, lon, lat, values, &code), 0);
            EXPECT_NEAR(values[0], c.value, 1e-9);
        }
    }
}
