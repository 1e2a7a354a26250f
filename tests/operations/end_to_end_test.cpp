// Whole operations through the catalogues, point by point, against PROJ: the reference table
// tests/data/operate/proj_reference.txt holds each point with the cs2cs or cct command that gave
// its target coordinates (written by make_proj_reference.sh beside it).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/names.h"
#include "model/records.h"
#include "operate_support.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/compound.h"

namespace {

using namespace operate_test;

// One line of a reference table. The three numbers of in and out follow the kind of the case that
// uses the row: X Y Z, E N H, or L P H with the angles in degrees. The row doesn't record its
// kind; the Case or Run found under the same name supplies it.
struct ReferenceRow {
    std::string name;
    double in[3];
    double out[3];
    std::string command;
};

// A file that can't be opened gives an empty vector and a malformed row is dropped without a
// message, so callers assert the number of rows before they loop over them.
std::vector<ReferenceRow> ReadReferenceTable(const std::string& name = "proj_reference.txt") {
    std::ifstream file(OperateFixture(name));
    std::vector<ReferenceRow> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        ReferenceRow row;
        // Everything after the first semicolon is the command. Without one, find returns npos and
        // substr(0, npos) takes the whole line as fields.
        const std::size_t semicolon = line.find(';');
        std::istringstream fields(line.substr(0, semicolon));
        // The classic locale fixes the decimal point as '.', whatever the global locale is.
        fields.imbue(std::locale::classic());
        fields >> row.name >> row.in[0] >> row.in[1] >> row.in[2] >> row.out[0] >> row.out[1] >>
            row.out[2];
        // Running out of characters on the seventh value sets only the end-of-file state, so a
        // complete row passes. A missing or non-numeric field sets the fail state and the row is
        // skipped.
        if (!fields) continue;
        // npos is tested first because npos + 1 wraps to 0, and the whole line would then be taken
        // as the command.
        row.command = semicolon == std::string::npos ? "" : line.substr(semicolon + 1);
        rows.push_back(row);
    }
    return rows;
}

// How one reference case runs through the catalogue.
struct Case {
    std::string catalogue;  // fixture path
    std::string sourceCRS, sourceFormat;
    std::string targetCRS, targetFormat;
    double sourceEpoch = 0.0;
    double targetEpoch = 0.0;
    bool compareHeight = true;  // cs2cs keeps the height of a 2D geographic source
    // Compared with the negation of isDirect, so a case fails if it reaches the right coordinates
    // by the other route.
    bool expectChain = false;
    // Set for the cases whose legs end at different epochs, where the plate motion model needs its
    // boundaries; empty for the rest.
    std::string boundaryFile;
};

// Looks for a telltale letter, so prefixed formats work too: "IENH" contains E and gives ENH.
// Anything with neither X nor E, an empty string included, counts as LPH.
int KindOf(const std::string& format) {
    if (format.find('X') != std::string::npos) return POINT_KIND_XYZ;
    if (format.find('E') != std::string::npos) return POINT_KIND_ENH;
    return POINT_KIND_LPH;
}

// Distance in metres between two results of the target kind.
void ExpectWithinMillimetre(int kind, const PointRecord& point, const double expected[3],
                            bool compareHeight, const std::string& what) {
    constexpr double kTolerance = 0.001;
    // Geocentric results return early: all three axes are always compared and compareHeight has no
    // effect on them.
    if (kind == POINT_KIND_XYZ) {
        EXPECT_NEAR(point.X, expected[0], kTolerance) << what;
        EXPECT_NEAR(point.Y, expected[1], kTolerance) << what;
        EXPECT_NEAR(point.Z, expected[2], kTolerance) << what;
        return;
    }
    if (kind == POINT_KIND_ENH) {
        EXPECT_NEAR(point.E, expected[0], kTolerance) << what;
        EXPECT_NEAR(point.N, expected[1], kTolerance) << what;
    } else {
        // Angles are scaled to metres so that one tolerance serves all kinds. A degree of latitude
        // is about 111 319 m on this sphere, so 1 mm is about 9e-9 degrees. Longitude also shrinks
        // with the cosine of latitude: at 48.8 degrees a degree is about 73 300 m. Both longitudes
        // use the point's own latitude, so a latitude error doesn't show up as a longitude error.
        const double metresPerDegree = 6378137.0 * kDegree;
        EXPECT_NEAR(point.L * metresPerDegree * std::cos(point.P * kDegree),
                    expected[0] * metresPerDegree * std::cos(point.P * kDegree), kTolerance)
            << what;
        EXPECT_NEAR(point.P * metresPerDegree, expected[1] * metresPerDegree, kTolerance) << what;
    }
    if (compareHeight) {
        EXPECT_NEAR(point.H, expected[2], kTolerance) << what;
    }
}

// These paths are also the keys under which the first test keeps its loaded catalogues.
const std::string kSample = SampleCatalogue();
const std::string kOperate = OperateFixture("operate.xml");
const std::string kEpochs = OperateFixture("epochs.xml");

// Fields not passed here keep their defaults: epochs 0.0, height compared, direct operation
// expected, no boundary file. Callers then set what differs.
Case MakeCase(const std::string& catalogue, const std::string& sourceCRS,
              const std::string& sourceFormat, const std::string& targetCRS,
              const std::string& targetFormat) {
    Case c;
    c.catalogue = catalogue;
    c.sourceCRS = sourceCRS;
    c.sourceFormat = sourceFormat;
    c.targetCRS = targetCRS;
    c.targetFormat = targetFormat;
    return c;
}

// Every reference case, with each catalogue that can carry it: the sample catalogue joins NTF and
// RGF93 only through WGS 84 (a chain), the test catalogue directly.
std::multimap<std::string, Case> Cases() {
    // A multimap, because one reference name may stand for two cases: the same points through the
    // chain and through the direct operation.
    std::multimap<std::string, Case> cases;
    // The case is taken by value, so c can be changed and added again without altering the entries
    // already stored.
    auto add = [&cases](const std::string& name, Case c) { cases.emplace(name, c); };
    add("lamb93_to_rgf93g", MakeCase(kSample, "LAMB93", "ENH", "RGF93G", "LPH"));
    add("rgf93g_to_lamb93", MakeCase(kSample, "RGF93G", "LPH", "LAMB93", "ENH"));
    Case c = MakeCase(kSample, "NTFPG", "LPH", "LAMB93", "ENH");
    c.compareHeight = false;
    c.expectChain = true;
    add("ntfpg_to_lamb93", c);
    // Only the catalogue and the expected route change; the height stays out of the comparison, as
    // set above.
    c.catalogue = kOperate;
    c.expectChain = false;
    add("ntfpg_to_lamb93", c);
    c = MakeCase(kSample, "LAMB2E", "ENH", "LAMB93", "ENH");
    c.compareHeight = false;
    c.expectChain = true;
    add("lamb2e_to_lamb93", c);
    c.catalogue = kOperate;
    c.expectChain = false;
    add("lamb2e_to_lamb93", c);
    // MakeCase starts again from the defaults, so the height is compared here: a geocentric source
    // determines it.
    c = MakeCase(kSample, "RGF93GEO", "XYZ", "NTFPG", "LPH");
    c.expectChain = true;
    add("rgf93geo_to_ntfpg", c);
    c.catalogue = kOperate;
    c.expectChain = false;
    add("rgf93geo_to_ntfpg", c);
    add("ntfgeo_to_rgf93geo", MakeCase(kOperate, "NTFGEO", "XYZ", "RGF93GEO", "XYZ"));
    c = MakeCase(kEpochs, "ETRFGEO", "XYZ", "ITRFGEO", "XYZ");
    // Equal epochs need no plate motion, so the operation is direct.
    c.sourceEpoch = c.targetEpoch = 2015.5;
    add("etrfgeo_to_itrfgeo_2015_5", c);
    // The source stays at 2015.5. Moving only the target to 2020.0 turns the same pair of frames
    // into a chain with an epoch leg.
    c.targetEpoch = 2020.0;
    c.expectChain = true;
    c.boundaryFile = "plates.txt";
    add("etrfgeo_2015_5_to_itrfgeo_2020", c);
    c = MakeCase(kEpochs, "LOCALGEO", "XYZ", "ETRFGEO", "XYZ");
    // The source epoch stays 0.0: the first leg takes its epoch, 2010, from the transformation,
    // and the epoch leg goes on from there to 2015.5.
    c.targetEpoch = 2015.5;
    c.expectChain = true;
    c.boundaryFile = "plates.txt";
    add("localgeo_to_etrfgeo_2015_5", c);
    return cases;
}

TEST(EndToEnd, PointsAgreeWithProjToTheMillimetre) {
    const std::vector<ReferenceRow> rows = ReadReferenceTable();
    // An unreadable table would otherwise pass with nothing checked.
    ASSERT_GE(rows.size(), 13u);
    const std::multimap<std::string, Case> cases = Cases();
    std::map<std::string, GeodeticSet> catalogues;
    int checked = 0;
    for (const ReferenceRow& row : rows) {
        // Equal iterators mean that the name has no case, so a row added to the table without one
        // fails.
        const auto range = cases.equal_range(row.name);
        ASSERT_NE(range.first, range.second) << "no case for " << row.name;
        for (auto it = range.first; it != range.second; ++it) {
            const Case& c = it->second;
            // Each catalogue is loaded once. The count is tested first because emplace would
            // evaluate LoadCatalogue even for a key already present. References into a std::map
            // stay valid as others are added.
            if (catalogues.count(c.catalogue) == 0) {
                catalogues.emplace(c.catalogue, LoadCatalogue(c.catalogue));
            }
            GeodeticSet& set = catalogues.at(c.catalogue);
            OptionsRecord options =
                RunOptions(c.sourceCRS, c.sourceFormat, c.targetCRS, c.targetFormat);
            options.source.epoch = c.sourceEpoch;
            options.target.epoch = c.targetEpoch;
            options.boundaryFile = c.boundaryFile;
            const std::string what = row.name + " through " + c.catalogue + ":" + row.command;

            CompoundOperation operation(options, &set);
            // ASSERT leaves the test here, so no point goes through an operation that failed to
            // build.
            ASSERT_EQ(operation.status, 0) << what << "\n" << OperateResult[operation.status];
            EXPECT_EQ(operation.isDirect, !c.expectChain) << what;
            PointRecord point = InputPoint(KindOf(c.sourceFormat), row.in[0], row.in[1], row.in[2]);
            ASSERT_EQ(operation.Operate(point), 0) << what;
            EXPECT_EQ(point.coordinateKind, KindOf(c.targetFormat)) << what;
            ExpectWithinMillimetre(KindOf(c.targetFormat), point, row.out, c.compareHeight, what);
            ++checked;
        }
    }
    // Counts row and case pairs, not rows: a row whose name has two cases counts twice.
    EXPECT_GE(checked, 18);
}

// Chains between 3D frames through the 4D key frame of chain4d.xml, and between a 3D and a 4D
// frame, against the cct pipelines of chain4d_reference.txt. Each leg takes the key frame's epoch
// from its transformations (the other leg's when it has none); the plate motion model carries the
// points between two such epochs.
TEST(EndToEnd, ChainsThroughA4DKeyFrameAgreeWithProj) {
    // An epoch of 0.0 leaves that end without one, as for the 3D frames. epochLeg is true where
    // the legs meet the key frame at different epochs: LOCAL at 2010 and MOVE at 2015 need it,
    // while STAT has no epoch and takes the other leg's.
    struct Run {
        const char* source;
        double sourceEpoch;
        const char* target;
        double targetEpoch;
        bool epochLeg;
    };
    const std::map<std::string, Run> runs = {
        {"local_to_stat", {"LOCALGEO", 0.0, "STATGEO", 0.0, false}},
        {"stat_to_local", {"STATGEO", 0.0, "LOCALGEO", 0.0, false}},
        {"stat_to_move", {"STATGEO", 0.0, "MOVEGEO", 0.0, false}},
        {"free_to_stat", {"FREEGEO", 0.0, "STATGEO", 0.0, false}},
        {"free_to_local", {"FREEGEO", 0.0, "LOCALGEO", 0.0, false}},
        {"local_to_move", {"LOCALGEO", 0.0, "MOVEGEO", 0.0, true}},
        {"move_to_local", {"MOVEGEO", 0.0, "LOCALGEO", 0.0, true}},
        {"local_to_etrf_2015_5", {"LOCALGEO", 0.0, "ETRFGEO", 2015.5, true}},
        {"etrf_2015_5_to_local", {"ETRFGEO", 2015.5, "LOCALGEO", 0.0, true}},
    };
    GeodeticSet set = LoadCatalogue(OperateFixture("chain4d.xml"));
    const std::vector<ReferenceRow> rows = ReadReferenceTable("chain4d_reference.txt");
    // Together with the lookup below, equal sizes pair rows and runs one to one as long as no name
    // repeats in the table.
    ASSERT_EQ(rows.size(), runs.size());
    for (const ReferenceRow& row : rows) {
        const auto found = runs.find(row.name);
        ASSERT_NE(found, runs.end()) << "no run for " << row.name;
        const Run& run = found->second;
        OptionsRecord options = RunOptions(run.source, "XYZ", run.target, "XYZ");
        options.source.epoch = run.sourceEpoch;
        options.target.epoch = run.targetEpoch;
        // Given to all runs, so whether the epoch leg is used depends on the epochs and not on the
        // presence of the file.
        options.boundaryFile = "plates.txt";
        const std::string what = row.name + ":" + row.command;

        CompoundOperation operation(options, &set);
        ASSERT_EQ(operation.status, 0) << what << "\n" << OperateResult[operation.status];
        EXPECT_FALSE(operation.isDirect) << what;
        EXPECT_EQ(operation.epochLegUsed, run.epochLeg) << what;
        PointRecord point = InputPoint(POINT_KIND_XYZ, row.in[0], row.in[1], row.in[2]);
        ASSERT_EQ(operation.Operate(point), 0) << what;
        ExpectWithinMillimetre(POINT_KIND_XYZ, point, row.out, true, what);
    }
}

// Projected to geographic and back in one frame, and across the two frames and back: the round
// trip returns to the starting point.
TEST(EndToEnd, RoundTripsReturnToTheStart) {
    // a, b and c are the starting E, N and H; the via format decides the kind of the intermediate
    // point.
    struct Trip {
        std::string catalogue, crs, format, viaCRS, viaFormat;
        double a, b, c;
    };
    // The LAMB2E trip runs twice with the same numbers, directly through one catalogue and as a
    // chain through the other.
    const Trip trips[] = {
        {kSample, "LAMB93", "ENH", "RGF93G", "LPH", 651234.567, 6862345.678, 50.0},
        {kOperate, "LAMB2E", "ENH", "LAMB93", "ENH", 632543.21, 2428765.43, 100.0},
        {kSample, "LAMB2E", "ENH", "LAMB93", "ENH", 632543.21, 2428765.43, 100.0},
        {kOperate, "UTM31B", "ENH", "LAMB93", "ENH", 448251.9, 5411932.7, 75.0},
    };
    for (const Trip& trip : trips) {
        GeodeticSet set = LoadCatalogue(trip.catalogue);
        CompoundOperation there(RunOptions(trip.crs, trip.format, trip.viaCRS, trip.viaFormat),
                                &set);
        CompoundOperation back(RunOptions(trip.viaCRS, trip.viaFormat, trip.crs, trip.format),
                               &set);
        ASSERT_EQ(there.status, 0) << trip.crs << " " << OperateResult[there.status];
        ASSERT_EQ(back.status, 0) << trip.viaCRS << " " << OperateResult[back.status];
        PointRecord point = InputPoint(POINT_KIND_ENH, trip.a, trip.b, trip.c);
        ASSERT_EQ(there.Operate(point), 0) << trip.crs;
        // The same point goes on into the second operation, whose source format is the via format,
        // so its kind must match that.
        point.coordinateKind = KindOf(trip.viaFormat);
        ASSERT_EQ(back.Operate(point), 0) << trip.viaCRS;
        // The tolerance is 0.1 mm, tighter than against PROJ, because only the inversion is
        // tested: a wrong parameter used consistently both ways would cancel out here and show up
        // only against the reference tables.
        EXPECT_NEAR(point.E, trip.a, 1e-4) << trip.crs << " via " << trip.viaCRS;
        EXPECT_NEAR(point.N, trip.b, 1e-4) << trip.crs << " via " << trip.viaCRS;
        EXPECT_NEAR(point.H, trip.c, 1e-4) << trip.crs << " via " << trip.viaCRS;
    }
}

}  // namespace
