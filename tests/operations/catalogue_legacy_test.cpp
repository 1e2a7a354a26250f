// The legacy text catalogue: its reader, its rewriting as an XML catalogue and the loading of
// that catalogue, checked against the same catalogue written by hand in the own form and against
// the shipped sample.
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/angles.h"
#include "model/names.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/legacy_reader.h"
#include "operations/catalogue/legacy_writer.h"
#include "operations/catalogue/load.h"
#include "operations/catoperation.h"
#include "operations/compound.h"
#include "operations/projections/factory.h"
#include "tests/line_ends.h"
#include "tests/operations/catalogue_compare.h"
#include "tests/operations/catalogue_support.h"
#include "tests/operations/file_size_limit.h"
#include "tests/operations/operate_support.h"

using catalogue_test::ById;
using catalogue_test::ExpectSameCatalogue;
using catalogue_test::kDegree;
using catalogue_test::ScratchDirectory;
using catalogue_test::ThrownText;

namespace {

std::string LegacyFixture(const std::string& name) {
    return std::string(ORVEX_TEST_DATA_DIR) + "/legacy/" + name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Copies the fixture `name` into the scratch directory as `as` and returns the copy's path.
std::string CopyFixture(const ScratchDirectory& scratch, const std::string& name,
                        const std::string& as) {
    return scratch.Write(as, ReadFile(LegacyFixture(name)));
}

std::string Load(const std::string& path, GeodeticSet& set) {
    return ThrownText([&] { loadMetadata(path, &set, 0); });
}

// The names of the files in the directory.
std::set<std::string> FilesIn(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

double Parsed(const char* text) {
    double value = 0.0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

LegacyMetadataSet ReadText(const ScratchDirectory& scratch, const std::string& text) {
    LegacyMetadataSet lms;
    ReadLegacyMetadata(scratch.Write("cat.txt", text), lms);
    return lms;
}

// A small sound catalogue, to which a test adds its lines.
const std::string kMinimal =
    "ORVEX V5\n"
    "ELG 01 6378137.0 0 298.257222101 0 GRS 1980\n"
    "LGO 01 02 0 Greenwich\n"
    "REG 001 01 01 3D RGF93 RGF93 v1\n"
    "ZNE 001 02 -9.86 41.15 10.38 51.56\n";

TEST(LegacyCatalogue, RewrittenCatalogueLoadsTheObjectsOfItsHandWrittenTwin) {
    ScratchDirectory scratch;
    const std::string legacy = CopyFixture(scratch, "france.txt", "france.txt");
    const std::string twin = CopyFixture(scratch, "france_twin.xml", "france_twin.xml");
    GeodeticSet rewritten;
    ASSERT_EQ(Load(legacy, rewritten), "");
    GeodeticSet byHand;
    ASSERT_EQ(Load(twin, byHand), "");
    ExpectSameCatalogue(byHand, rewritten);

    // Values checked against the legacy file itself.
    const Transformation* ntf = ById(rewritten.geodeticTransformations, "NTF_WGS84");
    ASSERT_NE(ntf, nullptr);
    EXPECT_EQ(ntf->initValues, (std::vector<double>{-168.0, -60.0, 320.0}));
    EXPECT_EQ(ntf->reversibility, REV_DIRECT);
    const Transformation* itrf = ById(rewritten.geodeticTransformations, "ITRF2014_ETRF2000");
    ASSERT_NE(itrf, nullptr);
    ASSERT_EQ(itrf->initValues.size(), 14u);
    EXPECT_EQ(itrf->initValues[0], 0.0537);
    EXPECT_EQ(itrf->initValues[6], UnitConvert(-0.008712, SECONDS, RADIANS));
    EXPECT_EQ(itrf->initValues[13], UnitConvert(-0.000792, SECONDS, RADIANS));
    EXPECT_EQ(itrf->sourceEpoch, 2010.0);
    EXPECT_EQ(ById(rewritten.geodeticTransformations, "SAME"), nullptr);  // source = target
    const Ellipsoid* clarke = ById(rewritten.ellipsoids, "ELG02");
    ASSERT_NE(clarke, nullptr);
    EXPECT_EQ(clarke->squareEccentricity, 1.0 - std::pow(6356515.0 / 6378249.2, 2));
    const GeodeticReferenceFrame* paris = rewritten.FindGeodeticFrame("REG0020003");
    ASSERT_NE(paris, nullptr);
    EXPECT_NEAR(paris->primeMeridianLongitude, 2.33722917 * kDegree, 1e-15);
    EXPECT_EQ(rewritten.GetKeyGeodeticFrameId(), "REG0030001");

    // The XML catalogue stays beside the text file, marked, and nothing else was left there.
    const std::string written = scratch.Directory() + "france.xml";
    const std::string xml = ReadFile(written);
    EXPECT_EQ(xml.substr(xml.find('\n') + 1, LegacyXmlMark.size()), LegacyXmlMark);
    EXPECT_EQ(xml.substr(xml.size() - 8), "</ORVEX>");  // no line end after the footer
    EXPECT_EQ(FilesIn(scratch.Directory()),
              (std::set<std::string>{"france.txt", "france.xml", "france_twin.xml"}));
}

// The Lambert zone II of the rewritten catalogue projects a point as PROJ does for EPSG:27572.
TEST(LegacyCatalogue, RewrittenLambertZoneProjectsLikeTheReference) {
    ScratchDirectory scratch;
    GeodeticSet set;
    ASSERT_EQ(Load(CopyFixture(scratch, "france.txt", "france.txt"), set), "");
    CRS* crs = set.FindCRS("LAMB2E");
    ASSERT_NE(crs, nullptr);
    ASSERT_NE(crs->frame, nullptr);
    ASSERT_NE(crs->definingConversion, nullptr);
    std::unique_ptr<Conversion> conversion = InitConversion(crs);
    ASSERT_NE(conversion, nullptr);
    // 0.5 gon east of Paris, 51 gon north (0.45 and 45.9 degrees): PROJ's cs2cs -f %.4f
    // EPSG:4807 EPSG:27572 on "45.9 0.45" gives 634922.6273 2100066.4401.
    double easting = 0.0;
    double northing = 0.0;
    double convergence = 0.0;
    double scale = 0.0;
    ASSERT_EQ(conversion->Forward(0.5 * 0.9 * kDegree, 51.0 * 0.9 * kDegree, &easting, &northing,
                                  &convergence, &scale),
              0);
    EXPECT_NEAR(easting, 634922.6273, 0.001);
    EXPECT_NEAR(northing, 2100066.4401, 0.001);
}

// Single points through the rewritten catalogue and through its hand-written twin give the same
// coordinates; the Lambert zone II point agrees with PROJ.
TEST(LegacyCatalogue, PointsThroughTheRewrittenCatalogueAndItsTwinAgree) {
    ScratchDirectory scratch;
    GeodeticSet rewritten;
    ASSERT_EQ(Load(CopyFixture(scratch, "france.txt", "france.txt"), rewritten), "");
    GeodeticSet byHand;
    ASSERT_EQ(Load(CopyFixture(scratch, "france_twin.xml", "twin.xml"), byHand), "");
    struct Case {
        const char* source;
        const char* sourceFormat;
        const char* target;
        const char* targetFormat;
        double a, b, c;
        double epoch;
    };
    const Case cases[] = {
        {"LAMB2E", "ENH", "WGS84G", "LPH", 600000.0, 2200000.0, 0.0, 0.0},
        {"WGS84", "XYZ", "NTFPG", "LPH", 4201000.0, 168000.0, 4780000.0, 0.0},
        {"LAMB93", "ENH", "RGF93G", "LPH", 651234.567, 6862345.678, 50.0, 0.0},
        {"ITRF2014", "XYZ", "ETRF2000", "XYZ", 4201000.0, 168000.0, 4780000.0, 2015.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        OptionsRecord options =
            operate_test::RunOptions(c.source, c.sourceFormat, c.target, c.targetFormat);
        options.source.epoch = c.epoch;
        options.target.epoch = c.epoch;
        CompoundOperation throughRewritten(options, &rewritten);
        CompoundOperation throughTwin(options, &byHand);
        ASSERT_EQ(throughRewritten.status, 0) << OperateResult[throughRewritten.status];
        ASSERT_EQ(throughTwin.status, 0) << OperateResult[throughTwin.status];
        const int kind = std::string(c.sourceFormat) == "XYZ"   ? POINT_KIND_XYZ
                         : std::string(c.sourceFormat) == "ENH" ? POINT_KIND_ENH
                                                                : POINT_KIND_LPH;
        PointRecord first = operate_test::InputPoint(kind, c.a, c.b, c.c);
        PointRecord second = first;
        ASSERT_EQ(throughRewritten.Operate(first), 0);
        ASSERT_EQ(throughTwin.Operate(second), 0);
        for (auto member : {&PointRecord::X, &PointRecord::Y, &PointRecord::Z, &PointRecord::L,
                            &PointRecord::P, &PointRecord::H}) {
            EXPECT_NEAR(first.*member, second.*member, 1e-9);
        }
        if (std::string(c.source) == "LAMB2E") {
            // cs2cs -f %.9f +proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=0 +k_0=0.99987742
            // +x_0=600000 +y_0=2200000 +a=6378249.2 +b=6356515 +pm=paris
            // +towgs84=-168,-60,320 +to +proj=longlat +datum=WGS84 on "600000 2200000 0"
            // gives 2.336533608 46.799948781.
            const double metresPerDegree = 6378137.0 * kDegree;
            EXPECT_NEAR(first.L * metresPerDegree * std::cos(first.P * kDegree),
                        2.336533608 * metresPerDegree * std::cos(first.P * kDegree), 0.001);
            EXPECT_NEAR(first.P * metresPerDegree, 46.799948781 * metresPerDegree, 0.001);
        }
    }
}

// The areas of a system on the Paris meridian count from Paris: the writer stores the zone less
// the meridian, the sample gives its EPSG boxes less it too, and each catalogue takes and refuses
// the same points in Lambert II etendu (area 4.87 W to 8.23 E of Greenwich). Strasbourg (7.75 E)
// and Nice (7.27 E) lie east of the area's Paris-counted east bound and were refused by a test
// that added the meridian; 6 W, west of the area, was taken by the rewritten catalogue.
// References: cs2cs -f %.4f +proj=longlat +datum=WGS84 +to +proj=lcc +lat_1=46.8 +lat_0=46.8
// +lon_0=0 +k_0=0.99987742 +x_0=600000 +y_0=2200000 +a=6378249.2 +b=6356515 +pm=paris
// +towgs84=-168,-60,320 (and the same with the two CRSs swapped and -f %.9f for the inverse).
TEST(LegacyCatalogue, ParisCountedAreasTakeTheSamePointsInEveryCatalogue) {
    ScratchDirectory scratch;
    GeodeticSet legacy;
    ASSERT_EQ(Load(CopyFixture(scratch, "france.txt", "france.txt"), legacy), "");
    GeodeticSet written;
    ASSERT_EQ(Load(scratch.Directory() + "france.xml", written), "");
    GeodeticSet sample;
    ASSERT_EQ(Load(catalogue_test::SampleCatalogue(), sample), "");
    constexpr int kRefused = -1;
    struct Row {
        const char* what;
        bool toLambert;
        double a, b;              // WGS 84 degrees, or Lambert II etendu metres
        double expectA, expectB;  // the other side
        int status;
    };
    const Row rows[] = {
        {"Strasbourg", true, 7.75, 48.58, 999267.0115, 2411674.3244, 0},
        {"Brest", true, -4.49, 48.39, 94918.5849, 2398740.5806, 0},
        {"Nice", true, 7.27, 43.70, 997942.4936, 1867846.4991, 0},
        // Refused by the area of Lambert II etendu, or first by that of the sample's NTF to
        // WGS 84 set (the same west bound).
        {"6 W, at sea", true, -6.0, 48.0, 0.0, 0.0, kRefused},
        {"Strasbourg", false, 999267.0115, 2411674.3244, 7.750000003, 48.580000000, 0},
        {"Brest", false, 94918.5849, 2398740.5806, -4.489999992, 48.390000001, 0},
        {"Nice", false, 997942.4936, 1867846.4991, 7.270000003, 43.700000000, 0},
        {"6 W, at sea", false, -21014.6936, 2366384.9497, 0.0, 0.0, OP_OUTSIDE_SOURCE_CRS},
    };
    const std::pair<const char*, GeodeticSet*> catalogues[] = {
        {"legacy text", &legacy}, {"written XML", &written}, {"sample", &sample}};
    for (const auto& [name, set] : catalogues) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(name) + ": " + row.what + (row.toLambert ? " to" : " from") +
                         " Lambert II etendu");
            const OptionsRecord options =
                row.toLambert ? operate_test::RunOptions("WGS84G", "LPH", "LAMB2E", "ENH")
                              : operate_test::RunOptions("LAMB2E", "ENH", "WGS84G", "LPH");
            CompoundOperation operation(options, set);
            ASSERT_EQ(operation.status, 0) << OperateResult[operation.status];
            PointRecord point = operate_test::InputPoint(
                row.toLambert ? POINT_KIND_LPH : POINT_KIND_ENH, row.a, row.b, 0.0);
            const int status = operation.Operate(point);
            if (row.status == kRefused) {
                EXPECT_TRUE(status == OP_OUTSIDE_TARGET_CRS_IN_TARGET_FRAME ||
                            status == OP_NO_GEODETIC_TRANSFO_FOR_POINT)
                    << status;
                continue;
            }
            ASSERT_EQ(status, row.status) << OperateResult[status];
            if (row.status != 0) continue;
            if (row.toLambert) {
                EXPECT_NEAR(point.E, row.expectA, 0.001);
                EXPECT_NEAR(point.N, row.expectB, 0.001);
            } else {
                EXPECT_NEAR(point.L, row.expectA, 1e-8);
                EXPECT_NEAR(point.P, row.expectB, 1e-8);
            }
        }
    }
}

TEST(LegacyCatalogue, UtmLinesExpandToTheZonesOfTheSample) {
    ScratchDirectory scratch;
    GeodeticSet set;
    ASSERT_EQ(Load(CopyFixture(scratch, "utm.txt", "utm.txt"), set), "");
    EXPECT_EQ(set.conversions.size(), 120u);
    GeodeticSet sample;
    ASSERT_EQ(Load(catalogue_test::SampleCatalogue(), sample), "");
    for (int zone : {30, 31, 32}) {
        const std::string name = "UTM" + std::to_string(zone) + "N";
        SCOPED_TRACE(name);
        const Conversion* expected = ById(sample.conversions, name);
        const Conversion* actual = ById(set.conversions, "PRC" + name);
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(actual, nullptr);
        EXPECT_EQ(actual->initParamMethodId, expected->initParamMethodId);
        EXPECT_EQ(actual->LAMBDA0, expected->LAMBDA0);
        EXPECT_EQ(actual->K0, expected->K0);
        EXPECT_EQ(actual->X0, expected->X0);
        EXPECT_EQ(actual->Y0, expected->Y0);
        EXPECT_EQ(actual->primeMeridianLongitude, expected->primeMeridianLongitude);
        const CRS* crs = set.FindCRS("WGS84" + name);
        ASSERT_NE(crs, nullptr);
        EXPECT_NEAR(crs->WestBound, (6 * zone - 186) * kDegree, 1e-15);
        EXPECT_NEAR(crs->EastBound, (6 * zone - 180) * kDegree, 1e-15);
        EXPECT_NEAR(crs->NorthBound, 90 * kDegree, 1e-15);
        EXPECT_EQ(crs->GetReferenceFrameId(), "REG0030001");
        EXPECT_EQ(crs->definingConversion, actual);
    }
    const Conversion* last = ById(set.conversions, "PRCUTM60S");
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->LAMBDA0, 177 * kDegree, 1e-15);
    EXPECT_EQ(last->Y0, 1e7);
    const CRS* south = set.FindCRS("WGS84UTM60S");
    ASSERT_NE(south, nullptr);
    EXPECT_NEAR(south->SouthBound, -90 * kDegree, 1e-15);
}

// The records of a legacy catalogue come only from its lines, with no cap of their own: 83
// systems, each with its UTM zones (more than 10000 records), load whole.
TEST(LegacyCatalogue, ManySystemsWithTheirUtmZonesLoad) {
    ScratchDirectory scratch;
    std::string text = kMinimal + "PRC UTM 999999\n";
    constexpr int kSystems = 83;
    for (int i = 2; i <= kSystems; ++i) {
        const std::string code = std::to_string(100 + i);
        text += "REG " + code + " 01 01 3D S" + code + " system " + code + "\n";
        text += "ZNE " + code + " 02 -9.86 41.15 10.38 51.56\n";
    }
    for (int i = 1; i <= kSystems; ++i) {
        const std::string code = i == 1 ? "001" : std::to_string(100 + i);
        text += "PROJ " + code + " UTM S" + code + "\n";
    }
    GeodeticSet set;
    ASSERT_EQ(Load(scratch.Write("many.txt", text), set), "");
    EXPECT_EQ(set.conversions.size(), 120u);
    EXPECT_EQ(set.geodeticFrames.size(), static_cast<std::size_t>(kSystems));
    std::size_t projected = 0;
    for (const CRS& crs : set.crs) projected += crs.crsType == PROJECTED ? 1 : 0;
    EXPECT_EQ(projected, 120u * kSystems);
    const CRS* last = set.FindCRS("S183UTM60S");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetReferenceFrameId(), "REG1830001");
}

TEST(LegacyCatalogue, ReaderFields) {
    ScratchDirectory scratch;
    // Version, the CRS id base and names, and lines that are no key lines.
    struct Case {
        const char* header;
        const char* base;
        const char* name;
    };
    for (const Case& c :
         {Case{"ORVEX V5\n", "DAT", "Datum one"},
          Case{"", "DAT", "DAT Datum one"},  // no header: V4
          Case{"TT V4\n", "DAT", "DAT Datum one"}, Case{"ORVEX V3\n", "", "DAT Datum one"}}) {
        SCOPED_TRACE(c.header);
        const LegacyMetadataSet lms =
            ReadText(scratch, std::string(c.header) +
                                  "* comment\n\n\tREG 99 1 01 3D X Y\nREG 12 1 01 3D "
                                  "DAT Datum\t  one\r\nREA 7 H69 heights\n");
        ASSERT_EQ(lms.vREG.size(), 1u);
        EXPECT_EQ(lms.vREG[0].crsIdBase, c.base);
        EXPECT_EQ(lms.vREG[0].name, c.name);
        EXPECT_EQ(lms.vREG[0].dimension, "3D");
        ASSERT_EQ(lms.vREA.size(), 1u);
    }

    const LegacyMetadataSet lms =
        ReadText(scratch,
                 "ORVEX V4\nKEYREG 003\nKEYREG\n"
                 "TSV V1 0 0 02 7 0.25 1 2 3 4\n"
                 "TSV V2 003 05 02 7 0.25\n"
                 "PRC 0123 2 skipped 600000 200000 03 03 0 52 0.99987742 0 0 0 1 Lambert zone II\n"
                 "PROJ 12 UTM BASE\nPROJ 12 UTM\n"
                 "GR3D grids/gr3df97a.txt 002 001 @2000\n"
                 "PMM 003 EURA 0 0 0 0.1 0.2 0.3 ITRF2014 plate\n"
                 "UNIT a b  c\nTYPCOOR x\n" +
                     std::string(300, 'x') + "\nZNE 001 02 1 2 3 4\n");
    EXPECT_EQ(lms.KEYREG, "003");
    ASSERT_EQ(lms.vTSV.size(), 2u);
    EXPECT_EQ(lms.vTSV[0].geodeticCode, "");
    EXPECT_EQ(lms.vTSV[0].secondVerticalCode, "");
    EXPECT_EQ(lms.vTSV[0].verticalCode, "02");
    EXPECT_EQ(lms.vTSV[0].values[0], 0.25);
    EXPECT_EQ(lms.vTSV[0].values[1], UnitConvert(3.0, SECONDS, RADIANS));
    EXPECT_EQ(lms.vTSV[0].values[3], UnitConvert(1.0, DEGREES, RADIANS));
    EXPECT_EQ(lms.vTSV[1].geodeticCode, "003");
    EXPECT_EQ(lms.vTSV[1].secondVerticalCode, "05");
    EXPECT_EQ(lms.vTSV[1].values[4], 0.0);  // missing at the end of the line
    ASSERT_EQ(lms.vPRC.size(), 1u);
    EXPECT_EQ(lms.vPRC[0].x0, 600000.0);  // the V4 field after the variant is skipped
    EXPECT_EQ(lms.vPRC[0].projectionType, 1);
    EXPECT_EQ(lms.vPRC[0].name, "Lambert zone II");
    ASSERT_EQ(lms.vPROJ.size(), 240u);
    EXPECT_EQ(lms.vPROJ[0].crsId, "BASEUTM1N");
    EXPECT_EQ(lms.vPROJ[0].west, -180.0);
    EXPECT_EQ(lms.vPROJ[119].crsId, "BASEUTM60S");
    EXPECT_EQ(lms.vPROJ[119].name, "UTM 60S");
    EXPECT_EQ(lms.vPROJ[120].crsId, "12UTM1N");
    ASSERT_EQ(lms.vGR3D.size(), 1u);
    EXPECT_EQ(lms.vGR3D[0].target, "001 @2000");
    ASSERT_EQ(lms.vPMM.size(), 1u);
    EXPECT_EQ(lms.vPMM[0].systemCode, "003");
    EXPECT_EQ(lms.vPMM[0].plateCode, "EURA");
    EXPECT_EQ(lms.vPMM[0].rates[5], 0.3);
    EXPECT_EQ(lms.vPMM[0].further, "ITRF2014 plate");
    ASSERT_EQ(lms.vUNIT.size(), 1u);
    EXPECT_EQ(lms.vUNIT[0].second, "b c");
    // A long line is read whole and does not end the reading.
    ASSERT_EQ(lms.vZNE.size(), 1u);
    EXPECT_EQ(lms.vZNE[0].north, 4.0);
}

TEST(LegacyCatalogue, ReaderErrorsNameTheLine) {
    ScratchDirectory scratch;
    const std::string path = scratch.Directory() + "cat.txt";
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"not a number", "ORVEX V5\n* x\nELG 01 6378137,0 0 298.25 0 GRS",
         path + ":3: ELG 01 field 2 is not a number: 6378137,0"},
        {"not finite", "ZNE 1 02 nan 0 1 1", path + ":1: ZNE 1 field 3 is not a number: nan"},
        {"not an integer", "TSG T 1 2 1.5 0 0 0 0 0 0 0",
         path + ":1: TSG T field 4 is not a number: 1.5"},
        {"short line", "ORVEX\nREG 001 01 01\n",
         path + ":2: REG line too short: fields 3, needed 4"},
        {"short PRC", "PRC 0001 2 1 2 01 02", path + ":1: PRC line too short: fields 6, needed 14"},
        {"line too long", "ELG 01 1 0 1 0 x\n" + std::string(LegacyMaxLineLength + 1, 'x'),
         path + ":2: line too long, characters at most " + std::to_string(LegacyMaxLineLength)},
        // The unit of an angle must be the code of an angular unit.
        {"a zone unit that names no unit", "ORVEX V5\nZNE 002 xx -5 41 10 51\n",
         path + ":2: ZNE 002 field 2 is not the code of an angular unit: xx"},
        {"a meridian in metres", "LGO 03 m 2.5 Paris",
         path + ":1: LGO 03 field 2 is not the code of an angular unit: m"},
        {"a projection's bounds in ppm", "PROJ 001 093 ppm -9.86 41.15 10.38 51.56 LAMB93 L",
         path + ":1: PROJ 001 field 3 is not the code of an angular unit: ppm"},
        {"projection angles in an unknown code",
         "ORVEX V5\nPRC 0093 3 700000 6600000 01 04 3 46.5 0 49 44 0 1 Lambert-93",
         path + ":2: PRC 0093 field 6 is not the code of an angular unit: 04"},
    };
    // Lines ended by LF, CR LF or a lone CR, or all three in turn, are the same lines.
    for (const Case& c : cases) {
        for (const line_ends::LineEnds ends : line_ends::EveryLineEnds()) {
            SCOPED_TRACE(std::string(c.name) + ", " + line_ends::LineEndsName(ends));
            scratch.Write("cat.txt", line_ends::WithLineEnds(c.text, ends));
            LegacyMetadataSet lms;
            EXPECT_EQ(ThrownText([&] { ReadLegacyMetadata(path, lms); }), c.message);
        }
    }
    LegacyMetadataSet lms;
    const std::string missing = scratch.Directory() + "missing.txt";
    EXPECT_EQ(ThrownText([&] { ReadLegacyMetadata(missing, lms); }),
              "Bad Metadata filename.: " + missing);
}

// Every reference the writer needs, missing: the error, and neither an XML file nor a temporary
// file left behind.
TEST(LegacyCatalogue, WriterErrorsWriteNothing) {
    const std::string prefix = "WriteXMlfromOrvexLegacyMetadata: ";
    const std::string ellipsoid = "ELG 01 6378137.0 0 298.257222101 0 GRS 1980\n";
    const std::string meridian = "LGO 01 02 0 Greenwich\n";
    const std::string system = "REG 001 01 01 3D RGF93 RGF93 v1\n";
    const std::string zone = "ZNE 001 02 -9.86 41.15 10.38 51.56\n";
    const std::string lambert = "PRC 0093 3 700000 6600000 01 02 3 46.5 0 49 44 0 1 Lambert-93\n";
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"no ELG", "ORVEX V5\n" + meridian + system + zone, prefix + "vELG.size()==0"},
        {"no LGO", "ORVEX V5\n" + ellipsoid + system + zone, prefix + "vLG0.size()==0"},
        {"no REG", "ORVEX V5\n" + ellipsoid + meridian + zone, prefix + "vREG.size()==0"},
        {"REG without ZNE", kMinimal + "REG 002 01 01 3D OTHER Other\n",
         prefix + "REG OTHER: ZNE not found"},
        {"no ZNE nor PROJ", "ORVEX V5\n" + ellipsoid + meridian + system,
         prefix + "vZNE.size()==lms.vPROJ.size()==0"},
        {"REG without PROJ",
         "ORVEX V5\n" + ellipsoid + meridian + "REG 002 01 01 3D OTHER Other\n" + system + lambert +
             "PROJ 001 093 02 -9.86 41.15 10.38 51.56 LAMB93 Lambert-93\n",
         prefix + "REG OTHER: PROJ not found"},
        {"REG without LGO", kMinimal + "REG 002 01 03 3D NTF NTF\nZNE 002 02 -5 41 10 51\n",
         prefix + "REG NTF: LGO not found"},
        {"PROJ without PRC", kMinimal + "PROJ 001 093 02 -9.86 41.15 10.38 51.56 LAMB93 L\n",
         prefix + "PROJ LAMB93: PRC not found"},
        {"PROJ without REG",
         kMinimal + lambert + "PROJ 009 093 02 -9.86 41.15 10.38 51.56 LAMB93 L\n",
         prefix + "PROJ LAMB93: REG not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        GeodeticSet set;
        EXPECT_EQ(Load(scratch.Write("cat.txt", c.text), set), c.message);
        EXPECT_EQ(FilesIn(scratch.Directory()), std::set<std::string>{"cat.txt"});
    }
}

TEST(LegacyCatalogue, XmlFileIsReplacedOnlyWhenTheWriterMadeIt) {
    ScratchDirectory scratch;
    const std::string legacy = scratch.Write("cat.txt", kMinimal);
    const std::string xml = scratch.Directory() + "cat.xml";

    // A file of that name written by someone else stays as it is.
    const std::string foreign =
        "<?xml version=\"1.0\"?>\n<ORVEX><CT_CrsCatalogue></CT_CrsCatalogue></ORVEX>\n";
    scratch.Write("cat.xml", foreign);
    GeodeticSet set;
    EXPECT_EQ(Load(legacy, set), LegacyXmlNotOurs + xml);
    EXPECT_EQ(ReadFile(xml), foreign);

    // One it wrote itself is rewritten from the current text file.
    std::filesystem::remove(xml);
    ASSERT_EQ(Load(legacy, set), "");
    EXPECT_EQ(set.ellipsoids.size(), 1u);
    scratch.Write("cat.txt", kMinimal + "ELG 02 6378249.2 6356515.0 0 0 Clarke 1880 (EPSG:7011)\n");
    ASSERT_EQ(Load(legacy, set), "");
    EXPECT_EQ(set.ellipsoids.size(), 2u);

    // A write that fails (a file size limit stands in for a full disk) is an error naming the
    // file; the older catalogue is neither loaded nor changed, and no temporary file is left.
    const std::string previous = ReadFile(xml);
    scratch.Write("cat.txt", kMinimal);
    GeodeticSet failed;
    {
        const FileSizeLimit limit(16);
        EXPECT_EQ(Load(legacy, failed), LegacyXmlCannotWrite + xml);
    }
    EXPECT_TRUE(failed.ellipsoids.empty());
    EXPECT_EQ(ReadFile(xml), previous);
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Directory())) {
        EXPECT_NE(entry.path().extension(), ReplacementFileSuffix) << entry.path();
    }

    // A folder that cannot be written.
    LegacyMetadataSet lms;
    ReadLegacyMetadata(legacy, lms);
    const std::string unwritable = "/proc/orvex_legacy_test/cat.xml";
    EXPECT_EQ(ThrownText([&] { WriteXMlfromOrvexLegacyMetadata(unwritable, lms); }),
              LegacyXmlCannotWrite + unwritable);
}

// Names are escaped, numbers keep every digit, and a Helmert set keeps all its parameters.
TEST(LegacyCatalogue, NamesAndNumbersSurviveTheRewriting) {
    ScratchDirectory scratch;
    const std::string text =
        "ORVEX V5\nKEYREG 002\n"
        "ELG 01 6378137.123456789012 0 298.25722210088133 0 GRS <1980> & \"Co\" 'x'\n"
        "LGO 01 02 0 Greenwich\n"
        "REG 001 01 01 3D A A&B <frame>\nREG 002 01 01 3D B B\n"
        "ZNE 001 02 -9.86 41.15 10.38 51.56\nZNE 002 02 -9.86 41.15 10.38 51.56\n"
        "TSG ROT 001 002 1 0 0 0 0 0.1234567890123456 -0.5 1e-7 0 0 0 0 0 0 0 0\n"
        "TSG SCALE 002 001 1 0.123456789012345678 0 0 -1.1 0 0 0 0 0 0 0 0 0 0 0\n";
    GeodeticSet set;
    ASSERT_EQ(Load(scratch.Write("cat.txt", text), set), "");
    ASSERT_EQ(set.ellipsoids.size(), 1u);
    EXPECT_EQ(set.ellipsoids[0].name, "GRS <1980> & \"Co\" 'x'");
    EXPECT_EQ(set.ellipsoids[0].semiMajorAxis, Parsed("6378137.123456789012"));
    EXPECT_EQ(set.geodeticFrames.front().name, "A&B <frame>");

    const Transformation* rotations = ById(set.geodeticTransformations, "ROT");
    ASSERT_NE(rotations, nullptr);
    ASSERT_EQ(rotations->initValues.size(), 7u);  // rotations only: none of them lost
    EXPECT_EQ(rotations->initValues[4], UnitConvert(0.1234567890123456, SECONDS, RADIANS));
    EXPECT_EQ(rotations->initValues[6], UnitConvert(1e-7, SECONDS, RADIANS));
    const Transformation* scale = ById(set.geodeticTransformations, "SCALE");
    ASSERT_NE(scale, nullptr);
    ASSERT_EQ(scale->initValues.size(), 7u);
    EXPECT_EQ(scale->initValues[0], Parsed("0.123456789012345678"));
    EXPECT_EQ(scale->initValues[3], -1.1e-6);
    EXPECT_EQ(rotations->reversibility, REV_DIRECT);  // the two sets join the same frames
}

// A legacy GR3D grid and the TSG0 line that gives its translations: the TSG0 values seed the
// iteration of the grid, whose nodes lie in the target frame, and add nothing. A grid of the
// constant NTF to RGF93 translations -168 -60 320 m (tests/data/operate/constant_translations.tac)
// thus moves points as those translations do, with the TSG0 line and without it (initial values
// 0,0,0), from the Clarke 1880 frame to RGF93 and back. PROJ's values:
//   echo lon lat h 0 | cct -d 10 +proj=pipeline +step +proj=cart +a=6378249.2 +b=6356515
//     +step +proj=helmert +x=-168 +y=-60 +z=320 +step +inv +proj=cart +ellps=GRS80
// and, for the way back, the same with cct -I.
TEST(LegacyCatalogue, TranslationsOfATsg0LineSeedTheirGrid) {
    const std::string lines =
        "ORVEX V5\n"
        "ELG 01 6378137.0 0 298.257222101 0 GRS 1980\n"
        "ELG 02 6378249.2 6356515.0 0 0 Clarke 1880 (EPSG:7011)\n"
        "LGO 01 02 0 Greenwich\n"
        "REG 001 01 01 3D RGF93 RGF93 v1\n"
        "REG 002 02 01 3D NTFB Clarke 1880 test frame\n"
        "ZNE 001 02 -9.86 41.15 10.38 51.56\n"
        "ZNE 002 02 -5 41 10 52\n"
        "GR3D constant.tac 002 001\n";
    struct Row {
        bool reverse;
        double in[3];   // longitude, latitude (degrees), ellipsoidal height
        double out[3];  // PROJ's result
    };
    const Row rows[] = {
        {false, {2.35, 48.85, 100.0}, {2.3492770305, 48.8499307624, 143.2000596747}},
        {false, {-1.5, 47.0, 10.0}, {-1.5008464356, 46.9999205926, 56.1152602723}},
        {false, {7.9, 43.2, 500.0}, {7.8995529205, 43.2000367107, 540.4499061285}},
        {true, {2.35, 48.85, 100.0}, {2.3507229461, 48.8500692340, 56.8003901979}},
        {true, {-1.5, 47.0, 10.0}, {-1.4991535893, 47.0000794027, -36.1145994337}},
        {true, {7.9, 43.2, 500.0}, {7.9004470653, 43.1999632866, 459.5503031937}},
    };
    for (const bool withTsg0 : {false, true}) {
        SCOPED_TRACE(withTsg0 ? "with the TSG0 line" : "without it");
        ScratchDirectory scratch;
        scratch.Write("constant.tac",
                      ReadFile(operate_test::OperateFixture("constant_translations.tac")));
        GeodeticSet set;
        ASSERT_EQ(
            Load(scratch.Write("grid.txt", lines + (withTsg0 ? "TSG0 002 001 -168 -60 320\n" : "")),
                 set),
            "");
        const Transformation* grid = ById(set.geodeticTransformations, "CONSTANT");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->initValues, withTsg0 ? (std::vector<double>{-168, -60, 320})
                                             : (std::vector<double>{0, 0, 0}));
        for (const Row& row : rows) {
            OptionsRecord options = row.reverse
                                        ? operate_test::RunOptions("RGF93G", "LPH", "NTFBG", "LPH")
                                        : operate_test::RunOptions("NTFBG", "LPH", "RGF93G", "LPH");
            CatOperation operation;
            ASSERT_EQ(operation.Init(options, &set), 0) << OperateResult[operation.errorCode];
            PointRecord point =
                operate_test::InputPoint(POINT_KIND_LPH, row.in[0], row.in[1], row.in[2]);
            ASSERT_EQ(operation.Operate(point), 0);
            const double metresPerDegree = 6378137.0 * kDegree;
            EXPECT_NEAR((point.L - row.out[0]) * metresPerDegree * std::cos(row.out[1] * kDegree),
                        0.0, 1e-4)
                << row.in[0];
            EXPECT_NEAR((point.P - row.out[1]) * metresPerDegree, 0.0, 1e-4) << row.in[0];
            EXPECT_NEAR(point.H, row.out[2], 1e-4) << row.in[0];
        }
    }
}

// A legacy catalogue whose name begins with the grouped form's prefix is written in the own form
// and read back in it.
TEST(LegacyCatalogue, LegacyCatalogueNamedLikeTheGroupedForm) {
    ScratchDirectory scratch;
    GeodeticSet set;
    ASSERT_EQ(Load(scratch.Write("ZAVF_legacy.txt", kMinimal), set), "");
    EXPECT_EQ(set.ellipsoids.size(), 1u);
    EXPECT_EQ(set.geodeticFrames.size(), 1u);
    EXPECT_NE(set.FindCRS("RGF93G"), nullptr);
}

}  // namespace

// The writer's vertical constants, motion models and geocentric grid with its translations:
// motion.txt, rewritten, loads to the objects of its hand-written twin motion_twin.xml and takes
// points where the twin takes them; a second rewriting gives the same file byte for byte.
class LegacyMotionCatalogue : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string grid = ReadFile(operate_test::OperateFixture("translations.tac"));
        scratch.Write("gr3d.tac", grid);
        scratch.Write("velocities.tac", grid);
        scratch.Write("plates.txt", ReadFile(operate_test::OperateFixture("plates.txt")));
        legacy = CopyFixture(scratch, "motion.txt", "motion.txt");
        ASSERT_EQ(Load(legacy, rewritten), "");
        ASSERT_EQ(Load(CopyFixture(scratch, "motion_twin.xml", "motion_twin.xml"), byHand), "");
    }

    ScratchDirectory scratch;
    std::string legacy;
    GeodeticSet rewritten;
    GeodeticSet byHand;
};

TEST_F(LegacyMotionCatalogue, LoadsTheObjectsOfItsTwin) {
    ExpectSameCatalogue(byHand, rewritten);

    // The written values, read in the XML file itself.
    const std::string xml = ReadFile(scratch.Directory() + "motion.xml");
    const std::size_t grid = xml.find("<orvex:frameTransformation gml:id=\"GR3D\"");
    ASSERT_NE(grid, std::string::npos) << xml;
    const std::string gridElement =
        xml.substr(grid, xml.find("</orvex:frameTransformation>", grid) - grid);
    EXPECT_NE(gridElement.find("<orvex:init_values>1.5,-2.5,3.5</orvex:init_values>"),
              std::string::npos)
        << gridElement;
    EXPECT_NE(gridElement.find("<orvex:data_file_name>gr3d.tac</orvex:data_file_name>"),
              std::string::npos);
    EXPECT_NE(
        xml.find("<orvex:init_values>0,0,0,0,0,0,0,0,0,0,0,-0.085,-0.531,0.77</orvex:init_values>"),
        std::string::npos);

    // The loaded objects, against the legacy lines.
    const Transformation* gr3d = ById(rewritten.geodeticTransformations, "GR3D");
    ASSERT_NE(gr3d, nullptr);
    EXPECT_EQ(gr3d->GetSourceFrameId(), "REG0020001");
    EXPECT_EQ(gr3d->GetTargetFrameId(), "REG0010001");
    EXPECT_EQ(gr3d->GridFile, scratch.Directory() + "gr3d.tac");
    EXPECT_EQ(gr3d->N_val, 3);
    const Transformation* heights = ById(rewritten.verticalTransformations, "TSV_HEIGHTS");
    ASSERT_NE(heights, nullptr);
    EXPECT_EQ(heights->initValues,
              (std::vector<double>{
                  43.5, UnitConvert(1.5, SECONDS, RADIANS), UnitConvert(-2.5, SECONDS, RADIANS),
                  UnitConvert(2.0, DEGREES, RADIANS), UnitConvert(47.0, DEGREES, RADIANS)}));
    const Transformation* plate = ById(rewritten.geodeticTransformations, "PMMEU");
    ASSERT_NE(plate, nullptr);
    ASSERT_EQ(plate->initValues.size(), 14u);
    EXPECT_EQ(plate->initValues[13], UnitConvert(0.770, MASPERY, RADIANS));
    const Transformation* velocities = ById(rewritten.geodeticTransformations, "VELOCITIES");
    ASSERT_NE(velocities, nullptr);
    EXPECT_EQ(velocities->GetDescription(), "grid motion model");
}

TEST_F(LegacyMotionCatalogue, TakesPointsWhereItsTwinTakesThem) {
    struct Side {
        const char* crs;
        const char* format;
        const char* vertical;
        double epoch;
    };
    struct Case {
        const char* what;
        Side source, target;
        int kind;
        double in[4];  // the three coordinates of the kind, and V
    };
    const Case cases[] = {
        {"ellipsoidal height to NGF69 (TSV with slopes)",
         {"RGF93G", "LPH", "", 0},
         {"RGF93G", "LPV", "NGF69", 0},
         POINT_KIND_LPH,
         {2.5, 47.5, 100.0, 0.0}},
        {"NGF69 to TESTH (TSV between vertical frames)",
         {"RGF93G", "LPV", "NGF69", 0},
         {"RGF93G", "LPV", "TESTH", 0},
         POINT_KIND_LPH,
         {2.5, 47.5, 0.0, 57.25}},
        {"plate motion 2010 to 2015",
         {"ITRF", "XYZ", "", 2010},
         {"ITRF", "XYZ", "", 2015},
         POINT_KIND_XYZ,
         {2768773.790866, 1598552.293482, 5500477.133825, 0.0}},
        {"grid motion 2010 to 2015",
         {"ITRF", "XYZ", "", 2010},
         {"ITRF", "XYZ", "", 2015},
         POINT_KIND_XYZ,
         {4355033.123708, 152081.107842, 4641764.788708, 0.0}},
        {"geocentric grid with its translations",
         {"LOCBG", "LPH", "", 0},
         {"RGF93G", "LPH", "", 0},
         POINT_KIND_LPH,
         {2.0, 47.0, 50.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsRecord options =
            operate_test::RunOptions(c.source.crs, c.source.format, c.target.crs, c.target.format);
        options.source.verticalCRSid = c.source.vertical;
        options.target.verticalCRSid = c.target.vertical;
        options.source.epoch = c.source.epoch;
        options.target.epoch = c.target.epoch;
        options.boundaryFile = "plates.txt";
        CompoundOperation throughRewritten(options, &rewritten);
        CompoundOperation throughTwin(options, &byHand);
        ASSERT_EQ(throughRewritten.status, 0) << OperateResult[throughRewritten.status];
        ASSERT_EQ(throughTwin.status, 0) << OperateResult[throughTwin.status];
        PointRecord first = operate_test::InputPoint(c.kind, c.in[0], c.in[1], c.in[2], c.in[3]);
        PointRecord second = first;
        ASSERT_EQ(throughRewritten.Operate(first), 0);
        ASSERT_EQ(throughTwin.Operate(second), 0);
        for (auto member : {&PointRecord::X, &PointRecord::Y, &PointRecord::Z, &PointRecord::L,
                            &PointRecord::P, &PointRecord::H, &PointRecord::V}) {
            EXPECT_NEAR(first.*member, second.*member, 1e-9);
        }
        if (std::string(c.what) == "NGF69 to TESTH (TSV between vertical frames)") {
            EXPECT_NEAR(first.V, 57.5, 1e-9);  // the offset 0.25 m, no slope
        }
        if (std::string(c.what) == "plate motion 2010 to 2015") {
            // cct -d 10 +proj=helmert +convention=position_vector +drx=-0.000085 +dry=-0.000531
            // +drz=0.00077 +t_epoch=2010 on "2768773.790866 1598552.293482 5500477.133825 2015"
            // (30 degrees east, 60 north) gives 2768773.6902274401 1598552.3564955702
            // 5500477.1661703615.
            EXPECT_NEAR(first.X, 2768773.6902274401, 0.001);
            EXPECT_NEAR(first.Y, 1598552.3564955702, 0.001);
            EXPECT_NEAR(first.Z, 5500477.1661703615, 0.001);
        }
    }
}

TEST_F(LegacyMotionCatalogue, RewritingGivesTheSameFileByteForByte) {
    const std::string first = ReadFile(scratch.Directory() + "motion.xml");
    GeodeticSet again;
    ASSERT_EQ(Load(legacy, again), "");
    EXPECT_EQ(ReadFile(scratch.Directory() + "motion.xml"), first);
    // Exact numbers are written in plain digits.
    EXPECT_EQ(first.find("e+"), std::string::npos);
}
