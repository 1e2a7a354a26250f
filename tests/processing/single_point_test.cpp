// Single points: the printed text and JSON forms, the point returned to the graphical program,
// the errors and their log, and the two helpers of the point road. Reference values are PROJ's
// (proj -V with the Lambert-93 parameters: E 652301.5648, N 6861302.7259, convergence
// -0.47164505 degrees, scale -0.01122 %); this system gives the convergence as (lambda0 -
// lambda) n, the opposite sign of PROJ's.
#include "processing/single_point.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "model/log.h"
#include "model/names.h"
#include "model/pointformat.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "processing/formats.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

// Options of one point from RGF93 v1 geographic (degrees) to Lambert-93 with convergence and
// scale, the formats checked as the entry points check them.
OptionsRecord PointOptions(double lon, double lat, double h) {
    OptionsRecord options;
    ResetOptions(&options);
    options.metadataFile = SampleCatalogue();
    options.source.geodeticCRSid = "RGF93G";
    options.source.formatId = "ILPH";
    options.source.angularUnit = "DEGREES";
    options.target.geodeticCRSid = "LAMB93";
    options.target.formatId = "IENHCS";
    options.target.angularUnit = "DEGREES";
    CheckFormats(&options);
    SetDisplayDigits(options.displayPrecision, options.target.angularUnit, &options.point.display);
    options.point.id = "P1";
    options.point.L = lon;
    options.point.P = lat;
    options.point.H = h;
    return options;
}

// Options of one point from NTF (Paris) Lambert II etendu (IENH) to Lambert-93 in
// `targetFormat`, the formats checked.
OptionsRecord LambertIIPointOptions(double e, double n, double h, const std::string& targetFormat) {
    OptionsRecord options = PointOptions(0, 0, 0);
    options.source.geodeticCRSid = "LAMB2E";
    options.source.formatId = "IENH";
    options.target.formatId = targetFormat;
    CheckFormats(&options);
    options.point.E = e;
    options.point.N = n;
    options.point.H = h;
    return options;
}

std::string PrintedBy(const OptionsRecord& options, GeodeticSet* set = nullptr) {
    return PrintedOnStdout([&] { processSinglePoint(options, set); });
}

TEST(SinglePoint, TextLineAgreesWithProj) {
    const std::string printed = PrintedBy(PointOptions(2.35, 48.85, 100.0));
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), '\n');
    const std::vector<std::string> w = Words(printed);
    ASSERT_EQ(w.size(), 6u) << printed;
    EXPECT_EQ(w[0], "P1");
    EXPECT_NEAR(std::stod(w[1]), 652301.5648, 0.0006);
    EXPECT_NEAR(std::stod(w[2]), 6861302.7259, 0.0006);
    EXPECT_EQ(w[3], "100.000");
    EXPECT_NEAR(std::stod(w[4]), 0.47164505, 6e-7);
    EXPECT_EQ(w[5], "-112.2");
}

// A KML or GPX target gets the point in degrees with its height, as a data file does; in JSON
// the placemark or waypoint is one string member. Reference: PROJ,
//   echo 652301.565 6861302.726 100 | cs2cs -f %.10f EPSG:2154 EPSG:4171
//   48.8500000009	2.3500000023 100.0000000000
// and, with the synthetic vertical CRS, the height 100 - N(2.35, 48.85) = 56.49355 m
// (N = 40 + 0.5 lon + 0.25 (lat - 41) + 0.02 lon (lat - 41), data/grids/README.md).
TEST(SinglePoint, KmlAndGpxTargetsInDegreesWithTheHeight) {
    struct XmlTargetCase {
        std::string format;
        std::string targetCRS;
        bool json;
        double height;
    };
    const std::vector<XmlTargetCase> cases = {
        {"KML", "RGF93G", false, 100.0},
        {"GPX", "RGF93G", false, 100.0},
        {"KML", "RGF93G", true, 100.0},
        {"GPX", "RGF93G", true, 100.0},
        {"GPX", "RGF93G.SYNTHH", false, 56.49355},
        {"KML", "RGF93G.SYNTHH", true, 56.49355},
    };
    for (const XmlTargetCase& c : cases) {
        SCOPED_TRACE(c.format + " " + c.targetCRS + (c.json ? " JSON" : ""));
        OptionsRecord options;
        ResetOptions(&options);
        options.metadataFile = SampleCatalogue();
        options.source.geodeticCRSid = "LAMB93";
        options.source.formatId = "IENH";
        const std::size_t dot = c.targetCRS.find('.');
        options.target.geodeticCRSid = c.targetCRS.substr(0, dot);
        if (dot != std::string::npos) options.target.verticalCRSid = c.targetCRS.substr(dot + 1);
        options.target.formatId = c.format;
        if (c.json) options.outputFormat = "JSON";
        CheckFormats(&options);
        options.point.id = "P1";
        options.point.E = 652301.565;
        options.point.N = 6861302.726;
        options.point.H = 100.0;
        const std::string printed = PrintedBy(options);
        std::string element = printed;
        if (c.json) {
            nlohmann::json document;
            ASSERT_NO_THROW(document = nlohmann::json::parse(printed)) << printed;
            ASSERT_TRUE(document["output"][c.format].is_string()) << printed;
            element = document["output"][c.format].get<std::string>();
        }
        tinyxml2::XMLDocument xml;
        ASSERT_EQ(xml.Parse(element.c_str()), tinyxml2::XML_SUCCESS) << element;
        double lon = 0.0;
        double lat = 0.0;
        double height = 0.0;
        if (c.format == "GPX") {
            const tinyxml2::XMLElement* wpt = xml.FirstChildElement("wpt");
            ASSERT_NE(wpt, nullptr) << element;
            lon = wpt->DoubleAttribute("lon");
            lat = wpt->DoubleAttribute("lat");
            height = wpt->FirstChildElement("ele")->DoubleText();
            EXPECT_STREQ(wpt->FirstChildElement("name")->GetText(), "P1");
        } else {
            const tinyxml2::XMLElement* placemark = xml.FirstChildElement("Placemark");
            ASSERT_NE(placemark, nullptr) << element;
            std::istringstream in(
                placemark->FirstChildElement("Point")->FirstChildElement("coordinates")->GetText());
            char comma = 0;
            in >> lon >> comma >> lat >> comma >> height;
            EXPECT_DOUBLE_EQ(placemark->FirstChildElement("description")->DoubleText(), height);
        }
        EXPECT_NEAR(lon, 2.3500000023, 1e-9);
        EXPECT_NEAR(lat, 48.8500000009, 1e-9);
        EXPECT_NEAR(height, c.height, 1e-4);
    }
}

TEST(SinglePoint, JsonIsOneDocumentWithTheOperationAndThePrecision) {
    struct JsonCase {
        std::string sourceCRS;
        std::string sourceFormat;
        std::vector<double> values;
        std::string operation;
        bool precision;
    };
    const std::vector<JsonCase> cases = {
        // A change of projection in one frame.
        {"RGF93G", "ILPH", {2.35, 48.85, 100.0}, OperationConversion, false},
        // NTF (Paris) Lambert II etendu to Lambert-93: through WGS 84, Helmert sets of 2 m and
        // 1 m, whose root-sum-square 2.24 m is the class "2 / 5 m".
        {"LAMB2E", "IENH", {600000.0, 2430000.0, 100.0}, OperationTransformation, true},
    };
    for (const JsonCase& c : cases) {
        SCOPED_TRACE(c.sourceCRS);
        OptionsRecord options = PointOptions(0, 0, 0);
        options.source.geodeticCRSid = c.sourceCRS;
        options.source.formatId = c.sourceFormat;
        options.target.formatId = "IENH";
        options.outputFormat = "JSON";
        options.followUpTransfos = 1;
        CheckFormats(&options);
        options.point.E = options.point.L = c.values[0];
        options.point.N = options.point.P = c.values[1];
        options.point.H = c.values[2];
        const std::string printed = PrintedBy(options);
        nlohmann::json parsed;
        ASSERT_NO_THROW(parsed = nlohmann::json::parse(printed)) << printed;
        EXPECT_EQ(parsed["operation"].get<std::string>(), c.operation);
        const nlohmann::json& output = parsed["output"];
        EXPECT_EQ(output["I"].get<std::string>(), "P1");
        EXPECT_TRUE(output.contains("E") && output.contains("N") && output.contains("H"));
        ASSERT_TRUE(output["followUpTransfos"].is_string()) << printed;
        if (c.precision) {
            EXPECT_EQ(output.value("geodetic_precision", ""), PrecisionCodeText(6)) << printed;
        } else {
            EXPECT_FALSE(output.contains("geodetic_precision")) << printed;
        }
        // The same point as text: the same easting.
        options.outputFormat.clear();
        options.followUpTransfos = 0;
        const std::vector<std::string> w = Words(PrintedBy(options));
        ASSERT_GE(w.size(), 3u);
        EXPECT_EQ(output.value("E", ""), w[1]);
    }
}

// Over the three CRS types and the letters of a target: a letter that the run accepts is written
// with its value, never as an unfilled 0; a letter the CRS cannot fill is refused before anything
// is printed. The point is RGF93 v1 2.35 E 48.85 N 100 m; references from PROJ:
//   echo 48.85 2.35 100 | cs2cs -f %.4f EPSG:4965 EPSG:4964
//   4201539.3976  172423.8334 4779673.6994
//   echo 48.85 2.35 | cs2cs -f %.4f EPSG:4171 EPSG:2154
//   652301.5648  6861302.7259
//   echo 2.35 48.85 | proj -V +proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000
//        +y_0=6600000 +ellps=GRS80
//   Convergence -0.47164505 (this system gives the opposite sign), scale -0.01122 % (-112.2 ppm)
TEST(SinglePoint, EveryAcceptedTargetLetterIsFilled) {
    struct Target {
        const char* crs;
        std::map<char, double> values;  // the letters the CRS gives, with their reference
    };
    const std::map<char, double> geographic = {{'L', 2.35}, {'P', 48.85}, {'H', 100.0}};
    std::map<char, double> geocentric = geographic;
    geocentric.insert({{'X', 4201539.3976}, {'Y', 172423.8334}, {'Z', 4779673.6994}});
    std::map<char, double> projected = geographic;
    projected.insert({{'E', 652301.5648}, {'N', 6861302.7259}, {'C', 0.47164505}, {'S', -112.2}});
    const Target targets[] = {
        {"RGF93GEO", geocentric}, {"RGF93G", geographic}, {"LAMB93", projected}};
    const std::map<char, double> tolerance = {{'X', 6e-4}, {'Y', 6e-4}, {'Z', 6e-4}, {'E', 6e-4},
                                              {'N', 6e-4}, {'H', 6e-4}, {'L', 1e-9}, {'P', 1e-9},
                                              {'C', 6e-7}, {'S', 0.051}};
    for (const Target& target : targets) {
        for (const std::string group : {"XYZ", "LP", "H", "EN", "CS"}) {
            SCOPED_TRACE(std::string(target.crs) + " " + group);
            OptionsRecord options = PointOptions(2.35, 48.85, 100.0);
            options.target.geodeticCRSid = target.crs;
            options.target.formatId = "I" + group;
            CheckFormats(&options);
            bool gives = true;
            for (const char letter : group) gives = gives && target.values.count(letter) > 0;
            std::string printed;
            std::string error;
            try {
                printed = PrintedBy(options);
            } catch (const std::string& text) {
                error = text;
            }
            if (!gives) {
                EXPECT_EQ(error.rfind("The target format I" + group + " does not fit the ", 0), 0u)
                    << error;
                EXPECT_EQ(printed, "");
                continue;
            }
            ASSERT_EQ(error, "");
            const std::vector<std::string> w = Words(printed);
            ASSERT_EQ(w.size(), group.size() + 1) << printed;
            for (std::size_t k = 0; k < group.size(); ++k) {
                const char letter = group[k];
                EXPECT_NEAR(std::stod(w[k + 1]), target.values.at(letter), tolerance.at(letter))
                    << letter << " in " << printed;
            }
        }
    }
}

// The run's own formats are checked, on every road of a single point: a chain through the key
// frame (whose legs read and write geographic degrees) keeps its projected formats, the
// graphical program's point is refused like the console's, and so is an LAEA target asked for
// convergence and scale (proj -V gives 16.994 deg of convergence at 30 E 60 N, and a meridian
// scale of 1.0042 for a parallel scale of 0.9959: no single scale error).
TEST(SinglePoint, FormatsThatDoNotFitTheirCRSAreRefusedOnEveryRoad) {
    GeodeticSet set;
    loadMetadata(SampleCatalogue(), &set, 0);
    // NTF (Paris) Lambert II etendu to Lambert-93, chained through WGS 84. PROJ row
    // lamb2e_to_lamb93 of tests/data/operate: 632543.21 2428765.43 gives 683839.2502 6861841.0271.
    const OptionsRecord chain = LambertIIPointOptions(632543.21, 2428765.43, 100.0, "IENHCS");
    const std::vector<std::string> w = Words(PrintedBy(chain, &set));
    ASSERT_GE(w.size(), 3u);
    EXPECT_NEAR(std::stod(w[1]), 683839.2502, 1e-3);
    EXPECT_NEAR(std::stod(w[2]), 6861841.0271, 1e-3);
    EXPECT_NEAR(processPoint(chain, &set).E, 683839.2502, 1e-3);

    OptionsRecord geographicTarget = PointOptions(2.35, 48.85, 100.0);
    geographicTarget.target.geodeticCRSid = "WGS84G";
    geographicTarget.target.formatId = "IENH";
    OptionsRecord projectedSource = PointOptions(2.35, 48.85, 100.0);
    projectedSource.source.geodeticCRSid = "LAMB93";
    OptionsRecord laea = PointOptions(30.0, 60.0, 0.0);
    laea.source.geodeticCRSid = "ETRS89G";
    laea.target.geodeticCRSid = "LAEA_EU";
    OptionsRecord chainToGeographic = chain;
    chainToGeographic.target.geodeticCRSid = "RGF93G";
    const std::pair<OptionsRecord, std::string> cases[] = {
        {geographicTarget,
         "The target format IENH does not fit the geographic CRS WGS84G: E and N "
         "are only for a projected CRS"},
        {projectedSource,
         "The source format ILPH does not fit the projected CRS LAMB93: a point "
         "of a projected CRS is read from E and N"},
        {laea,
         "The target CRS LAEA_EU (Lambert azimuthal equal-area) gives no meridian "
         "convergence or scale error"},
        {chainToGeographic,
         "The target format IENHCS does not fit the geographic CRS RGF93G: E "
         "and N are only for a projected CRS"},
    };
    for (const auto& [options, message] : cases) {
        SCOPED_TRACE(message);
        std::string error;
        try {
            EXPECT_EQ(PrintedBy(options, &set), "");
        } catch (const std::string& text) {
            error = text;
        }
        EXPECT_EQ(error, message);
        error.clear();
        try {
            processPoint(options, &set);
        } catch (const std::string& text) {
            error = text;
        }
        EXPECT_EQ(error, message);
    }
}

TEST(SinglePoint, FollowUpTextFollowsThePointLineDirectly) {
    OptionsRecord options = LambertIIPointOptions(600000.0, 2430000.0, 0.0, "IENH");
    const std::string line = PrintedBy(options);
    options.followUpTransfos = 1;
    const std::string printed = PrintedBy(options);
    ASSERT_EQ(printed.compare(0, line.size(), line), 0) << printed;
    EXPECT_EQ(printed.compare(line.size(), TransfosUsedPrefix.size(), TransfosUsedPrefix), 0)
        << printed;
}

TEST(SinglePoint, AFailedPointPrintsNothingAndIsLoggedOnce) {
    const fs::path log = fs::path(testing::TempDir()) / "orvex_single_point_failure.log";
    struct FailureCase {
        OptionsRecord options;
        std::string error;
    };
    OptionsRecord outside = PointOptions(-20.0, 48.0, 0.0);
    OptionsRecord unknownCRS = PointOptions(2.35, 48.85, 0.0);
    unknownCRS.target.geodeticCRSid = "NO_SUCH_CRS";
    OptionsRecord noCatalogue = PointOptions(2.35, 48.85, 0.0);
    noCatalogue.metadataFile = "/nonexistent/catalogue.xml";
    const std::vector<FailureCase> cases = {
        {outside, OperateResult[OP_OUTSIDE_SOURCE_CRS]},
        {unknownCRS, OperateResult[OP_TARGET_GEODETIC_CRS_NOT_FOUND]},
        {noCatalogue, ErrorCode[ERR_BAD_METADATA_FILENAME] + ": /nonexistent/catalogue.xml"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.error);
        std::string error = "no error";
        {
            RunLogScope scope(log.string());
            testing::internal::CaptureStdout();
            try {
                processSinglePoint(c.options, nullptr);
            } catch (const std::string& text) {
                error = text;
            }
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
            // The entry point above would write it again: it is written once.
            EXPECT_FALSE(CurrentRunLog().WriteError(error));
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(ReadFile(log), ErrorTag + "\n" + c.error + "\n");
    }
}

TEST(ProcessPoint, ReturnsThePointWithItsDescription) {
    GeodeticSet set;
    loadMetadata(SampleCatalogue(), &set, 0);
    const OptionsRecord options = PointOptions(2.35, 48.85, 100.0);
    const PointRecord point = processPoint(options, &set);
    EXPECT_NEAR(point.E, 652301.5648, 0.0006);
    EXPECT_NEAR(point.N, 6861302.7259, 0.0006);
    EXPECT_EQ(point.gridInfo.rfind("*!", 0), 0u) << point.gridInfo;
    EXPECT_NE(point.gridInfo.find("Lambert-93"), std::string::npos) << point.gridInfo;
    // The caller's catalogue stays usable for the next point.
    EXPECT_NEAR(processPoint(PointOptions(3.0, 46.5, 0.0), &set).E, 700000.0, 0.0006);
}

TEST(ProcessPointCommandLine, ReturnsThePointOrRaisesTheDisplayForm) {
    GeodeticSet set;
    loadMetadata(SampleCatalogue(), &set, 0);
    const std::string line =
        "--sourceCRS=RGF93G --sourceFormat=ILPH.METERS.DEGREES "
        "--targetCRS=LAMB93 --targetFormat=IENH P1 3 46.5 10";
    const PointRecord point = processPointCommandLine(line, &set);
    EXPECT_EQ(point.id, "P1");
    EXPECT_NEAR(point.E, 700000.0, 0.0006);
    EXPECT_NEAR(point.N, 6600000.0, 0.0006);

    const std::string outside =
        "--outputFormat=JSON --sourceCRS=RGF93G "
        "--sourceFormat=ILPH.METERS.DEGREES --targetCRS=LAMB93 "
        "--targetFormat=IENH P1 -30 46.5 10";
    try {
        processPointCommandLine(outside, &set);
        ADD_FAILURE() << "no error";
    } catch (const std::string& text) {
        const nlohmann::json parsed = nlohmann::json::parse(text);
        EXPECT_EQ(parsed["output"].value("message", ""), OperateResult[OP_OUTSIDE_SOURCE_CRS]);
    }
}

TEST(SetTransformationVia, NamesTheVerticalFrameAndTheGrid) {
    GeodeticSet set;
    loadMetadata(SampleCatalogue(), &set, 0);
    struct ViaCase {
        std::string verticalInfo;
        std::string gridInfo;
        std::string result;
    };
    const std::vector<ViaCase> cases = {
        {"", "", ""},
        {"kept", "", "kept"},  // no frame of that id, no grid: unchanged
        {"", "dir/geoid_v2.gra", " via geoid_v2"},
        {"SYNTHV", "grids/synthetic_height.tac",
         "Synthetic vertical frame (test only) via synthetic_height"},
        {"SYNTHV", "", "Synthetic vertical frame (test only) via "},
    };
    TransformationVia via(&set);
    for (int pass = 0; pass < 2; ++pass) {
        for (const ViaCase& c : cases) {
            SCOPED_TRACE(c.verticalInfo + " | " + c.gridInfo);
            PointRecord point;
            point.verticalInfo = c.verticalInfo;
            point.gridInfo = c.gridInfo;
            PointRecord cached = point;
            setTransformationVia(&set, &point);
            EXPECT_EQ(point.verticalInfo, c.result);
            EXPECT_EQ(point.gridInfo, c.gridInfo);
            // The run's form gives the same text, whatever came before.
            via.Apply(&cached);
            EXPECT_EQ(cached.verticalInfo, c.result);
            via.Apply(&cached);  // the same point again: the texts repeat
            PointRecord again;
            again.verticalInfo = c.verticalInfo;
            again.gridInfo = c.gridInfo;
            via.Apply(&again);
            EXPECT_EQ(again.verticalInfo, c.result);
        }
    }
}

TEST(AdjustNmeaKmlFormat, FitsOnlyNmeaAndKmlSides) {
    GeodeticSet set;
    loadMetadata(SampleCatalogue(), &set, 0);
    struct SideCase {
        int kind;
        std::string format;
        std::string crs;
        bool changed;
        std::string unit;
        std::string crsAfter;
    };
    const std::vector<SideCase> cases = {
        {KIND_BASIC, "NMEA", "LAMB93", true, "DM", "RGF93G"},
        {KIND_NMEA, "NMEA", "LAMB2E", true, "DM", "NTFPG"},
        {KIND_BASIC, "KML", "UTM31W", true, "DEGREES", "WGS84G"},
        {KIND_KML, "KML", "NO_SUCH_CRS", true, "DEGREES", "NO_SUCH_CRS"},
        {KIND_GPX, "KML", "LAMB93", false, "SECONDS", "LAMB93"},
        {KIND_KML, "NMEA", "LAMB93", false, "SECONDS", "LAMB93"},
        {KIND_BASIC, "IENH", "LAMB93", false, "SECONDS", "LAMB93"},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.format + " " + c.crs);
        EndpointOptions side;
        side.dataFileKind = c.kind;
        side.formatId = c.format;
        side.geodeticCRSid = c.crs;
        side.angularUnit = "SECONDS";
        side.geodeticCRStype = PROJECTED;
        EXPECT_EQ(adjustNmeaKmlFormat(&side, &set), c.changed);
        EXPECT_EQ(side.angularUnit, c.unit);
        EXPECT_EQ(side.geodeticCRSid, c.crsAfter);
        EXPECT_EQ(side.geodeticCRStype, c.changed ? GEOGRAPHIC : PROJECTED);
    }
}

}  // namespace
