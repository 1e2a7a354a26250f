// The grid roads of the geodetic step: NTv2 grids applied both ways, whatever node frame the
// catalogue gives them, and the motion models of an epoch change in the key frame. Reference
// values: PROJ's cct hgridshift, forward and reverse (tests/data/operate/ntv2_reference.txt, with
// its commands), on the NTv2 fixtures of tests/data/operate/make_ntv2_fixtures.py and on the
// published grids of /usr/share/proj; cct's Helmert transformation of the plate rotation rates;
// the closed form of the velocity grids of tests/data/operate/make_fixtures.py and round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "model/names.h"
#include "model/records.h"
#include "operate_support.h"
#include "operations/catoperation.h"
#include "operations/projections/geocentric.h"
#include "operations/transformation.h"

namespace {

using namespace operate_test;
namespace fs = std::filesystem;

constexpr double kEarthRadius = 6378137.0;
constexpr int kNodeFrames[] = {NODEFRAME_SOURCE, NODEFRAME_TARGET, NODEFRAME_OTHER};

struct NTv2Row {
    std::string grid;  // path of the grid file
    double lon, lat;   // degrees
    double forwardLon, forwardLat, reverseLon, reverseLat;
    std::string command;
};

std::vector<NTv2Row> NTv2Rows() {
    std::ifstream in(OperateFixture("ntv2_reference.txt"));
    std::vector<NTv2Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        NTv2Row row;
        std::string grid;
        fields >> grid >> row.lon >> row.lat >> row.forwardLon >> row.forwardLat >>
            row.reverseLon >> row.reverseLat;
        row.command = line.substr(line.find(" | ") + 3);
        const std::string name = grid.substr(grid.find(':') + 1);
        row.grid = grid.rfind("proj:", 0) == 0 ? "/usr/share/proj/" + name : OperateFixture(name);
        rows.push_back(row);
    }
    return rows;
}

// The grid as the catalogue gives it, loaded, applied in `direction`.
Transformation NTv2Grid(const std::string& path, int mode, int nodeFrameInfo, int direction) {
    Transformation t;
    t.Reset();
    t.id = "NTV2_TEST";
    t.SetDataFileName(path);
    t.SetCrsType("GEOGRAPHIC");
    t.NodeFrameInfo = nodeFrameInfo;
    if (nodeFrameInfo == NODEFRAME_OTHER) t.NodeFrameId = "ELSEWHERE";
    try {
        t.LoadGrid(mode);
    } catch (const std::string& text) {
        ADD_FAILURE() << text;
    }
    t.applicationDirection = direction;
    t.area = 1.0;
    return t;
}

struct LonLat {
    double lon, lat;  // radians
};

// The geodetic step on one point (degrees in, radians out); its status.
int Step(Transformation& grid, double lonDeg, double latDeg, double h, LonLat* out,
         double* outH = nullptr) {
    CatOperation op;
    std::vector<Transformation> transfos{grid};
    const double lon = lonDeg * kDegree;
    const double lat = latDeg * kDegree;
    double X = 0, Y = 0, Z = 0;
    GeographicToGeocentric(grid.MAJOR_F, grid.SQ_EXC_F, lon, lat, h, &X, &Y, &Z);
    double L = 0, P = 0, H = 0, oX = 0, oY = 0, oZ = 0;
    int code = 0;
    const int status = op.ApplyGeodeticTransformation(lon, lat, h, X, Y, Z, &L, &P, &H, &oX, &oY,
                                                      &oZ, transfos, &code, 0);
    out->lon = L;
    out->lat = P;
    if (outH != nullptr) *outH = H;
    return status;
}

// Metres on the ground between two points given in radians and degrees.
double Metres(const LonLat& a, double lonDeg, double latDeg) {
    const double dLat = a.lat - latDeg * kDegree;
    const double dLon = (a.lon - lonDeg * kDegree) * std::cos(a.lat);
    return kEarthRadius * std::hypot(dLat, dLon);
}

// Forward within 0.05 mm of PROJ's hgridshift, reverse within 0.05 mm of cct -I, and the forward
// of the reverse back at the start within 0.01 mm; in memory and read on demand, with every node
// frame the catalogue can give the grid; the ellipsoidal height carried through.
TEST(NTv2Step, BothWaysAgreeWithProj) {
    int compared = 0;
    for (const NTv2Row& row : NTv2Rows()) {
        if (!fs::exists(row.grid)) continue;  // proj-data not installed
        SCOPED_TRACE(row.command);
        for (const int mode : {LOAD_ARRAY, LOAD_BINARY}) {
            for (const int nodes : kNodeFrames) {
                SCOPED_TRACE("mode " + std::to_string(mode) + " node frame " +
                             std::to_string(nodes));
                Transformation forward = NTv2Grid(row.grid, mode, nodes, REV_DIRECT);
                Transformation reverse =
                    NTv2Grid(row.grid, mode, nodes, REV_REVERSE_SAME_PARAMETERS);
                LonLat out{};
                double h = 0.0;
                ASSERT_EQ(Step(forward, row.lon, row.lat, 123.25, &out, &h), 0);
                EXPECT_LT(Metres(out, row.forwardLon, row.forwardLat), 5e-5);
                EXPECT_EQ(h, 123.25);

                LonLat source{};
                ASSERT_EQ(Step(reverse, row.lon, row.lat, -42.5, &source, &h), 0);
                EXPECT_LT(Metres(source, row.reverseLon, row.reverseLat), 5e-5);
                EXPECT_EQ(h, -42.5);
                LonLat back{};
                ASSERT_EQ(Step(forward, source.lon / kDegree, source.lat / kDegree, 0.0, &back), 0);
                EXPECT_LT(Metres(back, row.lon, row.lat), 1e-5);
            }
        }
        ++compared;
    }
    EXPECT_GT(compared, 0);  // the fixture rows at least
}

// Where the iteration finds no source point in the grid the point fails with "Interpolation
// failed": estimates that swing between two points for ten passes (ntv2_cycle.gsb, whose eastward
// shift grows by one cell across each cell; cct -I reports an error there too), an estimate
// beyond the grid and its edge band (ntv2_offset.gsb shifts every point half a degree east,
// beyond its 0.2 degree; cct -I answers its first estimate, 9.6 E, where it reads no shift), and
// a source point a fraction of a cell beyond the west or south edge of ntv2_steep.gsb, which the
// forward would not take (cct -I answers a point there whose forward it refuses itself). The
// fixed point of the cycle grid converges at once.
TEST(NTv2Step, ReverseWithoutASourcePointFails) {
    struct Case {
        const char* grid;
        double lon, lat;
        int status;
    };
    const Case cases[] = {
        {"ntv2_cycle.gsb", 10.25, 50.1, OP_INTERPOLATION_FAILED},
        {"ntv2_cycle.gsb", 10.15, 50.05, OP_INTERPOLATION_FAILED},
        {"ntv2_offset.gsb", 10.1, 50.1, OP_INTERPOLATION_FAILED},
        {"ntv2_steep.gsb", 2.0003, 44.5, OP_INTERPOLATION_FAILED},
        {"ntv2_steep.gsb", 2.5, 44.0002, OP_INTERPOLATION_FAILED},
        {"ntv2_steep.gsb", 2.0002, 44.0003, OP_INTERPOLATION_FAILED},
        {"ntv2_cycle.gsb", 10.2, 50.1, OP_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " " + std::to_string(c.lon));
        for (const int mode : {LOAD_ARRAY, LOAD_BINARY}) {
            Transformation reverse = NTv2Grid(OperateFixture(c.grid), mode, NODEFRAME_SOURCE,
                                              REV_REVERSE_SAME_PARAMETERS);
            LonLat source{};
            EXPECT_EQ(Step(reverse, c.lon, c.lat, 0.0, &source), c.status);
            if (c.status == OP_SUCCESS) {
                EXPECT_NEAR(source.lon, c.lon * kDegree, 1e-12);
                EXPECT_NEAR(source.lat, c.lat * kDegree, 1e-12);
            }
        }
    }
}

// Each row's point through the operation of `options` on `set`: PROJ's forward or reverse
// result within 0.05 mm, the ellipsoidal height kept.
void ExpectRowsThrough(const OptionsRecord& options, GeodeticSet& set,
                       const std::vector<NTv2Row>& rows, bool reverse) {
    CatOperation operation;
    ASSERT_EQ(operation.Init(options, &set), 0) << OperateResult[operation.errorCode];
    for (const NTv2Row& row : rows) {
        SCOPED_TRACE(row.command);
        PointRecord point = InputPoint(POINT_KIND_LPH, row.lon, row.lat, 100.0);
        ASSERT_EQ(operation.Operate(point), 0);
        const LonLat result{point.L * kDegree, point.P * kDegree};
        EXPECT_LT(Metres(result, reverse ? row.reverseLon : row.forwardLon,
                         reverse ? row.reverseLat : row.forwardLat),
                  5e-5);
        EXPECT_EQ(point.H, 100.0);
    }
}

// Through a catalogue: the NTv2 grid joining HAYF to GRSF, given with each node frame, takes
// points from HAYF to GRSF and back as PROJ does, and keeps their ellipsoidal height (a node
// frame TARGET once sent the grid down the road of geocentric translations, which read its arc
// seconds as metres). Initial values given with the grid change nothing.
TEST(NTv2Step, CatalogueGridWithAnyNodeFrame) {
    const GeodeticSet catalogue = LoadCatalogue(OperateFixture("ntv2.xml"));
    std::vector<NTv2Row> rows;
    for (const NTv2Row& row : NTv2Rows()) {
        if (row.grid == OperateFixture("ntv2_steep.gsb")) rows.push_back(row);
    }
    ASSERT_FALSE(rows.empty());
    for (const char* initialValues : {"", "1.5,-2.5,3.5,4.5"}) {
        GeodeticSet set = catalogue;
        for (Transformation& t : set.geodeticTransformations) t.SetInitValues(initialValues);
        for (const char* id : {"STEEP_SOURCE", "STEEP_TARGET", "STEEP_OTHER"}) {
            for (const bool reverse : {false, true}) {
                SCOPED_TRACE(std::string(id) + (reverse ? " reverse" : " forward") +
                             ", initial values '" + initialValues + "'");
                OptionsRecord options = reverse ? RunOptions("GRSFG", "LPH", "HAYFG", "LPH")
                                                : RunOptions("HAYFG", "LPH", "GRSFG", "LPH");
                options.geodeticTransfoId = id;
                ExpectRowsThrough(options, set, rows, reverse);
            }
        }
    }
}

// ---- epoch changes in the key frame ------------------------------------------------------------

// The velocities of velocities_west.tac and velocities_east.tac (m/yr; lon, lat in degrees).
void Velocity(double lon, double lat, double v[3]) {
    v[0] = 0.02 + 0.001 * lon;
    v[1] = 0.015 - 0.0005 * (lat - 40.0);
    v[2] = 0.01 + 0.0004 * lon;
}

// A change of epoch within the key frame ITRF of velocities.xml, from `from` to `to`.
OptionsRecord EpochChange(const char* sourceCRS, const char* format, const char* targetCRS,
                          double from, double to) {
    OptionsRecord options = RunOptions(sourceCRS, format, targetCRS, format);
    options.source.epoch = from;
    options.target.epoch = to;
    options.boundaryFile = "plates.txt";
    return options;
}

// Every grid motion model of the key frame moves a point by its velocities times the time span,
// the one listed after the plate motion model (GMM_EAST) as well as the one before it
// (GMM_WEST): the velocities at the point of arrival (the closed form of the grids) times 10
// years, twice that for 20 years, and back from 2020 to 2010 within 0.1 mm of the start.
TEST(EpochChange, EveryGridMotionModelScalesWithTheTimeSpan) {
    GeodeticSet set = LoadCatalogue(OperateFixture("velocities.xml"));
    auto move = [&](double from, double to, double X, double Y, double Z, double out[3]) {
        CatOperation operation;
        ASSERT_EQ(operation.Init(EpochChange("ITRFGEO", "XYZ", "ITRFGEO", from, to), &set), 0)
            << OperateResult[operation.errorCode];
        PointRecord point = InputPoint(POINT_KIND_XYZ, X, Y, Z);
        ASSERT_EQ(operation.Operate(point), 0);
        out[0] = point.X;
        out[1] = point.Y;
        out[2] = point.Z;
    };
    constexpr double kGrs80A = 6378137.0;
    constexpr double kGrs80E2 = 0.00669438002290;
    // In GMM_WEST, in GMM_EAST.
    for (const auto& [lon, lat] :
         {std::pair{0.0, 48.0}, {-7.5, 52.25}, {15.0, 50.0}, {22.5, 41.5}}) {
        SCOPED_TRACE(std::to_string(lon) + " " + std::to_string(lat));
        double start[3];
        GeographicToGeocentric(kGrs80A, kGrs80E2, lon * kDegree, lat * kDegree, 250.0, &start[0],
                               &start[1], &start[2]);
        double ten[3], twenty[3], back[3];
        move(2010.0, 2020.0, start[0], start[1], start[2], ten);
        move(2010.0, 2030.0, start[0], start[1], start[2], twenty);
        move(2020.0, 2010.0, ten[0], ten[1], ten[2], back);
        double arrivalLon = 0, arrivalLat = 0, h = 0;
        GeocentricToGeographic(ten[0], ten[1], ten[2], kGrs80A, kGrs80E2, &arrivalLon, &arrivalLat,
                               &h);
        double v[3];
        Velocity(arrivalLon / kDegree, arrivalLat / kDegree, v);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(ten[i] - start[i], 10.0 * v[i], 1e-6) << i;
            EXPECT_NEAR(twenty[i] - start[i], 2.0 * (ten[i] - start[i]), 1e-6) << i;
            EXPECT_NEAR(back[i], start[i], 1e-4) << i;
        }
    }
}

// Outside the grids the plate motion model of the same list moves the point as PROJ's Helmert
// transformation of its rotation rates does, keeping its ellipsoidal height:
//   echo lon lat h t | cct -d 12 +proj=pipeline +step +proj=cart +ellps=GRS80 +step +proj=helmert
//     +convention=position_vector +drx=-0.000085 +dry=-0.000531 +drz=0.00077 +t_epoch=2010
//     +step +inv +proj=cart +ellps=GRS80
TEST(EpochChange, PlateMotionBesideTheGridMotionModels) {
    GeodeticSet set = LoadCatalogue(OperateFixture("velocities.xml"));
    struct Row {
        double lon, lat, h, to;
        double outLon, outLat;  // cct
    };
    const Row rows[] = {
        {30.0, 60.0, 150.0, 2020.0, 30.000003759521, 60.000001155455},
        {-15.0, 35.0, 0.0, 2020.0, -14.999997968007, 35.000001489283},
        {30.0, 60.0, 150.0, 2000.0, 29.999996240479, 59.999998844545},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.lon) + " " + std::to_string(row.to));
        CatOperation operation;
        ASSERT_EQ(operation.Init(EpochChange("ITRFG", "LPH", "ITRFG", 2010.0, row.to), &set), 0)
            << OperateResult[operation.errorCode];
        PointRecord point = InputPoint(POINT_KIND_LPH, row.lon, row.lat, row.h);
        ASSERT_EQ(operation.Operate(point), 0);
        EXPECT_LT(Metres({point.L * kDegree, point.P * kDegree}, row.outLon, row.outLat), 1e-4);
        EXPECT_NEAR(point.H, row.h, 1e-6);
    }
}

}  // namespace
