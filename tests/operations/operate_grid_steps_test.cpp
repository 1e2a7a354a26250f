// The grid roads of the geodetic step: NTv2 grids applied both ways, whatever node frame the
// catalogue gives them. Reference values: PROJ's cct hgridshift, forward and reverse
// (tests/data/operate/ntv2_reference.txt, with its commands), on the NTv2 fixtures of
// tests/data/operate/make_ntv2_fixtures.py and on the published grids of /usr/share/proj.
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

}  // namespace
