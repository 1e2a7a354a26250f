// Data-file runs of the built orvexCmd: the sample data file (NTF (Paris) / Lambert II etendu) in
// the main text layouts, KML and GPX in and out, the follow-up file, error lines, the status line
// and exit status, hostile input, and heights from global grids across the antimeridian (against
// PROJ). File runs are checked against PROJ's values of their points, and the text layouts
// against each other, never against earlier output.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "model/names.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

const std::string Catalogue = "--metadataFile=" + SampleCatalogue();
const fs::path SampleFile = fs::path(ORVEX_SOURCE_DIR) / "data" / "sample_ntf_lambert2e.txt";
const fs::path RunsData = TestData("runs");
const std::vector<std::string> Lambert2eToLambert93 = {Catalogue, "--sourceCRS=LAMB2E",
                                                       "--sourceFormat=IENH", "--targetCRS=LAMB93",
                                                       "--targetFormat=IENH"};

// The point lines of a sample-like file: id -> its other words.
std::map<std::string, std::vector<std::string>> PointsById(const std::vector<std::string>& lines) {
    std::map<std::string, std::vector<std::string>> points;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '*') continue;
        std::vector<std::string> w = Words(line);
        const std::string id = w[0];
        w.erase(w.begin());
        points[id] = w;
    }
    return points;
}

// A point line of a text target: the id, then easting, northing and height to 1 mm.
void ExpectPoint(const std::string& line, const std::string& id, double e, double n, double h) {
    const std::vector<std::string> w = Words(line);
    ASSERT_GE(w.size(), 4u) << line;
    EXPECT_EQ(w[0], id) << line;
    EXPECT_NEAR(std::stod(w[1]), e, 0.001) << line;
    EXPECT_NEAR(std::stod(w[2]), n, 0.001) << line;
    EXPECT_NEAR(std::stod(w[3]), h, 0.001) << line;
}

class DataFileRun : public ProgramTest {
  protected:
    DataFileRun() : ProgramTest("orvex_data_file_e2e") {}

    CommandRun RunFile(std::vector<std::string> arguments, const fs::path& source,
                       const fs::path& target) {
        arguments.push_back("--sourcePathname=" + source.string());
        arguments.push_back("--targetPathname=" + target.string());
        return Run(arguments);
    }
};

// The whole sample file against PROJ's values of its points (sample_lamb93_reference.txt, with
// the cct pipeline that wrote it), easting, northing and height to 1 mm.
TEST_F(DataFileRun, SampleFileAgreesWithProj) {
    const fs::path target = dir_ / "lamb93.txt";
    const CommandRun run = RunFile(Lambert2eToLambert93, SampleFile, target);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.Status(), PointsProcessed(400, 400));
    const std::vector<std::string> body = BodyLines(target);
    std::vector<std::vector<std::string>> reference;
    for (const std::string& line : Lines(ReadFile(RunsData / "sample_lamb93_reference.txt"))) {
        if (!line.empty() && line[0] != '*') reference.push_back(Words(line));
    }
    ASSERT_EQ(reference.size(), 400u);
    ASSERT_EQ(body.size(), reference.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        const std::vector<std::string> got = Words(body[i]);
        const std::vector<std::string>& want = reference[i];
        ASSERT_GE(got.size(), 4u) << body[i];
        ASSERT_EQ(want.size(), 4u);
        EXPECT_EQ(got[0], want[0]);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_NEAR(std::stod(got[k]), std::stod(want[k]), 0.001) << body[i];
        }
    }
}

TEST_F(DataFileRun, EverySamplePointLiesInItsCrs) {
    // The sample points lie in mainland France, inside the domain of Lambert II etendu.
    const CommandRun run = RunFile(Lambert2eToLambert93, SampleFile, dir_ / "lamb93.txt");
    EXPECT_EQ(run.Status(), PointsProcessed(400, 400));
}

TEST_F(DataFileRun, TextLayoutsGiveTheSamePoints) {
    const std::vector<std::string> sample = Lines(ReadFile(SampleFile));
    std::string noId;
    std::string semicolon;
    for (const std::string& line : sample) {
        if (line[0] == '*') continue;
        const std::vector<std::string> w = Words(line);
        noId += w[1] + " " + w[2] + " " + w[3] + "\n";
        semicolon += w[0] + ";" + w[1] + ";" + w[2] + ";" + w[3] + "\n";
    }
    WriteFile(dir_ / "noid.txt", noId);
    WriteFile(dir_ / "semicolon.txt", semicolon);

    ASSERT_EQ(RunFile(Lambert2eToLambert93, SampleFile, dir_ / "direct.txt").status, 0);
    const auto direct = PointsById(BodyLines(dir_ / "direct.txt"));
    ASSERT_FALSE(direct.empty());

    // A separator.
    std::vector<std::string> arguments = Lambert2eToLambert93;
    arguments.push_back("--separator=;");
    ASSERT_EQ(RunFile(arguments, dir_ / "semicolon.txt", dir_ / "semicolon_out.txt").status, 0);
    EXPECT_EQ(PointsById(BodyLines(dir_ / "semicolon_out.txt")), direct);

    // No id: the same numbers in the same order.
    arguments = {Catalogue, "--sourceCRS=LAMB2E", "--sourceFormat=ENH", "--targetCRS=LAMB93",
                 "--targetFormat=ENH"};
    ASSERT_EQ(RunFile(arguments, dir_ / "noid.txt", dir_ / "noid_out.txt").status, 0);
    std::vector<std::string> withId;
    for (const std::string& line : BodyLines(dir_ / "direct.txt")) {
        if (line[0] == '*') continue;
        const std::vector<std::string> w = Words(line);
        withId.push_back(w[1] + " " + w[2] + " " + w[3]);
    }
    std::vector<std::string> withoutId;
    for (const std::string& line : BodyLines(dir_ / "noid_out.txt")) {
        if (line[0] == '*') continue;
        const std::vector<std::string> w = Words(line);
        withoutId.push_back(w[0] + " " + w[1] + " " + w[2]);
    }
    EXPECT_EQ(withoutId, withId);

    // DMS angles: the sample to RGF93 v1 geographic in DMS, read back and projected to
    // Lambert-93, agrees with the direct run to the millimetre.
    arguments = {Catalogue, "--sourceCRS=LAMB2E", "--sourceFormat=IENH", "--targetCRS=RGF93G",
                 "--targetFormat=ILPH.METERS.DMS"};
    ASSERT_EQ(RunFile(arguments, SampleFile, dir_ / "dms.txt").status, 0);
    arguments = {Catalogue, "--sourceCRS=RGF93G", "--sourceFormat=ILPH.METERS.DMS",
                 "--targetCRS=LAMB93", "--targetFormat=IENH"};
    ASSERT_EQ(RunFile(arguments, dir_ / "dms.txt", dir_ / "dms_out.txt").status, 0);
    const auto viaDms = PointsById(BodyLines(dir_ / "dms_out.txt"));
    ASSERT_EQ(viaDms.size(), direct.size());
    for (const auto& [id, words] : direct) {
        SCOPED_TRACE(id);
        ASSERT_EQ(viaDms.count(id), 1u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(std::stod(viaDms.at(id)[k]), std::stod(words[k]), 0.0015);
        }
    }
}

TEST_F(DataFileRun, ErrorLinesCarryLineAndFieldNumbers) {
    const std::vector<std::string> arguments = {Catalogue, "--sourceCRS=RGF93G",
                                                "--sourceFormat=ILPH.METERS.DEGREES",
                                                "--targetCRS=LAMB93", "--targetFormat=IENH"};
    const fs::path target = dir_ / "out.txt";
    const CommandRun run = RunFile(arguments, RunsData / "mixed.txt", target);
    EXPECT_EQ(run.status, 0);  // some points became error lines: the run worked
    EXPECT_EQ(run.Status(), PointsProcessed(2, 4));
    const std::vector<std::string> body = BodyLines(target);
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[1], "*P7 2:3:" + PointReadStatus[READ_BAD_FORMAT]);
    EXPECT_EQ(body[2], "*P8  " + OperateResult[OP_OUTSIDE_SOURCE_CRS]);
    // P9 against PROJ: echo "44.1 6.5 1000" | cs2cs -f %.4f EPSG:4171 EPSG:2154
    ExpectPoint(body[3], "P9", 980137.4346, 6339653.5934, 1000.0);
}

TEST_F(DataFileRun, FollowUpFileAndMachineReadOutput) {
    std::vector<std::string> arguments = Lambert2eToLambert93;
    arguments.insert(arguments.end(), {"--followUpTransfos", "--outputFormat=JSON"});
    const fs::path target = dir_ / "out.txt";
    const CommandRun run = RunFile(arguments, SampleFile, target);
    EXPECT_EQ(run.status, 0);
    nlohmann::json parsed;
    ASSERT_NO_THROW(parsed = nlohmann::json::parse(run.out)) << run.out;
    const std::string status = parsed["output"].value("message", "");
    unsigned written = 0;
    for (const std::string& line : BodyLines(target)) written += line[0] != '*';
    EXPECT_EQ(status, PointsProcessed(written, 400));
    const std::vector<std::string> followUp = Lines(ReadFile(target.string() + "_transfos"));
    EXPECT_EQ(followUp.size(), written);
    for (const std::string& line : followUp) EXPECT_EQ(line.rfind(TransfosUsedPrefix, 0), 0u);

    // quiet: the status line alone.
    arguments = Lambert2eToLambert93;
    arguments.push_back("--quiet");
    EXPECT_EQ(RunFile(arguments, SampleFile, target).out, PointsProcessed(written, 400) + "\n");

    // verbose with JSON output, a file run and a single point through the synthetic height grid
    // (its loading reports progress): one JSON document each on standard output.
    arguments = Lambert2eToLambert93;
    arguments.insert(arguments.end(), {"--verbose", "--outputFormat=JSON"});
    const CommandRun verboseFile = RunFile(arguments, SampleFile, target);
    EXPECT_EQ(verboseFile.status, 0);
    EXPECT_NO_THROW(nlohmann::json::parse(verboseFile.out)) << verboseFile.out;
    const CommandRun verbosePoint =
        Run({Catalogue, "--verbose", "--outputFormat=JSON", "--sourceCRS=RGF93G.SYNTHH",
             "--sourceFormat=LPV.METERS.DEGREES", "--targetCRS=RGF93G",
             "--targetFormat=LPH.METERS.DEGREES", "2", "46", "57.55"});
    EXPECT_EQ(verbosePoint.status, 0);
    nlohmann::json point;
    ASSERT_NO_THROW(point = nlohmann::json::parse(verbosePoint.out)) << verbosePoint.out;
    // h = H + N, N = 42.45 m at 2 E 46 N on the synthetic surface.
    EXPECT_EQ(point["output"].value("H", ""), "100.000");
}

TEST_F(DataFileRun, KmlAndGpxInAndOut) {
    struct XmlCase {
        std::string source;
        std::string sourceFormat;
        std::string targetFormat;
        std::string targetCRS;
        std::string element;  // of the target; empty for a text target
        unsigned written;
        unsigned count;
    };
    const std::vector<XmlCase> cases = {
        {"points.kml", "KML", "KML", "WGS84G", "Placemark", 2, 4},
        {"points.gpx", "GPX", "GPX", "WGS84G", "wpt", 3, 4},
        {"points.kml", "KML", "GPX", "WGS84G", "wpt", 2, 4},
        {"points.gpx", "GPX", "IENH", "LAMB93", "", 3, 4},
    };
    for (const XmlCase& c : cases) {
        SCOPED_TRACE(c.source + " -> " + c.targetFormat);
        const fs::path target = dir_ / ("out_" + c.targetFormat + "_" + c.source);
        const CommandRun run =
            RunFile({Catalogue, "--sourceCRS=RGF93G", "--sourceFormat=" + c.sourceFormat,
                     "--targetCRS=" + c.targetCRS, "--targetFormat=" + c.targetFormat},
                    RunsData / c.source, target);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.Status(), PointsProcessed(c.written, c.count));
        if (c.element.empty()) {
            // The waypoint Paris against PROJ:
            //   echo "48.85 2.35 100" | cs2cs -f %.4f EPSG:4171 EPSG:2154
            const std::vector<std::string> body = BodyLines(target);
            ASSERT_EQ(body.size(), 4u);
            ExpectPoint(body[0], "Paris", 652301.5648, 6861302.7259, 100.0);
            continue;
        }
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.LoadFile(target.c_str()), tinyxml2::XML_SUCCESS) << ReadFile(target);
        unsigned elements = 0;
        const std::string text = ReadFile(target);
        for (std::size_t at = text.find("<" + c.element + ">"); at != std::string::npos;
             at = text.find("<" + c.element + ">", at + 1)) {
            ++elements;
        }
        for (std::size_t at = text.find("<" + c.element + " "); at != std::string::npos;
             at = text.find("<" + c.element + " ", at + 1)) {
            ++elements;
        }
        EXPECT_EQ(elements, c.written) << text;
    }
}

// One geographic point of a KML, GPX or text file: id, longitude, latitude (degrees), height.
struct GeoPoint {
    std::string id;
    double lon = 0.0;
    double lat = 0.0;
    double height = 0.0;
};

// The points of a text file of "id lon lat height" lines ('*' lines skipped).
std::vector<GeoPoint> TextPoints(const fs::path& path) {
    std::vector<GeoPoint> points;
    for (const std::string& line : Lines(ReadFile(path))) {
        const std::vector<std::string> w = Words(line);
        if (w.empty() || w[0][0] == '*') continue;
        EXPECT_GE(w.size(), 4u) << line;
        if (w.size() < 4) continue;
        points.push_back({w[0], std::stod(w[1]), std::stod(w[2]), std::stod(w[3])});
    }
    return points;
}

// The points of a KML (placemark coordinates, whose description must give the same height) or
// GPX (waypoint lon, lat, ele) file, read by the XML parser.
std::vector<GeoPoint> XmlPoints(const fs::path& path) {
    std::vector<GeoPoint> points;
    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << ReadFile(path);
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr) return points;
    if (std::string(root->Name()) == "gpx") {
        for (const tinyxml2::XMLElement* w = root->FirstChildElement("wpt"); w != nullptr;
             w = w->NextSiblingElement("wpt")) {
            const tinyxml2::XMLElement* ele = w->FirstChildElement("ele");
            const tinyxml2::XMLElement* name = w->FirstChildElement("name");
            EXPECT_NE(ele, nullptr);
            points.push_back({name != nullptr && name->GetText() ? name->GetText() : "",
                              w->DoubleAttribute("lon"), w->DoubleAttribute("lat"),
                              ele != nullptr ? ele->DoubleText() : std::nan("")});
        }
        return points;
    }
    const tinyxml2::XMLElement* folder = root->FirstChildElement("Document");
    for (const tinyxml2::XMLElement* p = folder->FirstChildElement("Placemark"); p != nullptr;
         p = p->NextSiblingElement("Placemark")) {
        GeoPoint point;
        point.id = p->FirstChildElement("name")->GetText();
        const char* text =
            p->FirstChildElement("Point")->FirstChildElement("coordinates")->GetText();
        char comma1 = 0;
        char comma2 = 0;
        std::istringstream in(text);
        in >> point.lon >> comma1 >> point.lat >> comma2 >> point.height;
        EXPECT_TRUE(in && comma1 == ',' && comma2 == ',') << text;
        if (const tinyxml2::XMLElement* description = p->FirstChildElement("description")) {
            EXPECT_NEAR(description->DoubleText(), point.height, 1e-9) << point.id;
        }
        points.push_back(point);
    }
    return points;
}

// 1e-8 degree is about 1 mm on the ground.
void ExpectSamePoints(const std::vector<GeoPoint>& got, const std::vector<GeoPoint>& expected,
                      double heightTolerance = 1e-3) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(got[i].id, expected[i].id);
        EXPECT_NEAR(got[i].lon, expected[i].lon, 1e-8);
        EXPECT_NEAR(got[i].lat, expected[i].lat, 1e-8);
        EXPECT_NEAR(got[i].height, expected[i].height, heightTolerance);
    }
}

// KML and GPX points carry their heights both ways: WGS 84 points with heights from -50 m to
// 3000 m against PROJ's NTF values (heights_ntf.txt, with the cct command), the written files
// parsed by an XML parser and read back; and with a vertical CRS, the height in that CRS.
TEST_F(DataFileRun, KmlAndGpxCarryHeights) {
    const std::vector<GeoPoint> wgs84 = XmlPoints(RunsData / "heights.kml");
    ExpectSamePoints(XmlPoints(RunsData / "heights.gpx"), wgs84, 0.0);
    const std::vector<GeoPoint> ntf = TextPoints(RunsData / "heights_ntf.txt");
    const std::vector<std::string> toNtf = {Catalogue, "--sourceCRS=WGS84G", "--targetCRS=NTFG",
                                            "--targetFormat=ILPH.METERS.DEGREES",
                                            "--displayPrecision=0.0001"};
    const std::vector<std::string> fromNtf = {
        Catalogue, "--sourceCRS=NTFG", "--sourceFormat=ILPH.METERS.DEGREES", "--targetCRS=WGS84G"};
    for (const std::string kind : {"KML", "GPX"}) {
        SCOPED_TRACE(kind);
        const std::string extension = kind == "KML" ? ".kml" : ".gpx";
        // In: KML or GPX to text.
        std::vector<std::string> in = toNtf;
        in.push_back("--sourceFormat=" + kind);
        const fs::path text = dir_ / ("in" + extension + ".txt");
        CommandRun run = RunFile(in, RunsData / ("heights" + extension), text);
        EXPECT_EQ(run.Status(), PointsProcessed(5, 5));
        ExpectSamePoints(TextPoints(text), ntf);
        // Out: text to KML or GPX.
        std::vector<std::string> out = fromNtf;
        out.push_back("--targetFormat=" + kind);
        const fs::path written = dir_ / ("out" + extension);
        run = RunFile(out, RunsData / "heights_ntf.txt", written);
        EXPECT_EQ(run.Status(), PointsProcessed(5, 5));
        ExpectSamePoints(XmlPoints(written), wgs84);
        // The written file read back keeps its heights.
        const fs::path again = dir_ / ("again" + extension + ".txt");
        run = RunFile(in, written, again);
        EXPECT_EQ(run.Status(), PointsProcessed(5, 5));
        ExpectSamePoints(TextPoints(again), ntf);
    }

    // A side with a vertical CRS carries the height in that CRS: on the synthetic surface
    // h = H + N, N = 40 + 0.5 lon + 0.25 (lat - 41) + 0.02 lon (lat - 41) (data/grids/README.md).
    std::vector<GeoPoint> ellipsoidal = wgs84;
    for (GeoPoint& p : ellipsoidal) {
        p.height += 40 + 0.5 * p.lon + 0.25 * (p.lat - 41) + 0.02 * p.lon * (p.lat - 41);
    }
    const fs::path fromSynth = dir_ / "synth.txt";
    CommandRun run =
        RunFile({Catalogue, "--sourceCRS=RGF93G.SYNTHH", "--sourceFormat=KML", "--targetCRS=RGF93G",
                 "--targetFormat=ILPH.METERS.DEGREES", "--displayPrecision=0.0001"},
                RunsData / "heights.kml", fromSynth);
    EXPECT_EQ(run.Status(), PointsProcessed(5, 5));
    ExpectSamePoints(TextPoints(fromSynth), ellipsoidal);
    const fs::path toSynth = dir_ / "synth.gpx";
    run = RunFile({Catalogue, "--sourceCRS=RGF93G", "--sourceFormat=ILPH.METERS.DEGREES",
                   "--targetCRS=RGF93G.SYNTHH", "--targetFormat=GPX"},
                  fromSynth, toSynth);
    EXPECT_EQ(run.Status(), PointsProcessed(5, 5));
    ExpectSamePoints(XmlPoints(toSynth), wgs84);
}

// Sexagesimal data files: every angle form, signed or with its hemisphere letter, below one
// degree too, lands where PROJ puts the same angle (sexagesimal_lambert93.txt, to 1 mm); a
// trailing sign is an error line, never a shifted point.
TEST_F(DataFileRun, SexagesimalFilesAgreeWithProj) {
    std::map<std::string, std::pair<double, double>> expected;
    for (const std::string& line : Lines(ReadFile(RunsData / "sexagesimal_lambert93.txt"))) {
        const std::vector<std::string> w = Words(line);
        if (w.size() == 3 && w[0][0] != '*') expected[w[0]] = {std::stod(w[1]), std::stod(w[2])};
    }
    ASSERT_EQ(expected.size(), 19u);
    struct SexagesimalCase {
        std::string file;
        std::string unit;
        unsigned written;
        unsigned count;
    };
    const std::vector<SexagesimalCase> cases = {{"sexagesimal_dms.txt", "DMS", 11, 12},
                                                {"sexagesimal_dm.txt", "DM", 8, 8}};
    unsigned compared = 0;
    for (const SexagesimalCase& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path target = dir_ / (c.unit + ".txt");
        const CommandRun run =
            RunFile({Catalogue, "--sourceCRS=RGF93G", "--sourceFormat=ILP.METERS." + c.unit,
                     "--separator=Semicolon", "--targetCRS=LAMB93", "--targetFormat=IEN",
                     "--displayPrecision=0.0001"},
                    RunsData / c.file, target);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.Status(), PointsProcessed(c.written, c.count));
        for (const std::string& line : BodyLines(target)) {
            const std::vector<std::string> w = Words(line);
            if (w[0] == "*r1") {
                EXPECT_EQ(line, "*r1 12:2:" + PointReadStatus[READ_BAD_FORMAT]);
                continue;
            }
            ASSERT_EQ(w.size(), 3u) << line;
            const auto found = expected.find(w[0]);
            ASSERT_NE(found, expected.end()) << line;
            EXPECT_NEAR(std::stod(w[1]), found->second.first, 0.001) << line;
            EXPECT_NEAR(std::stod(w[2]), found->second.second, 0.001) << line;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 19u);
}

TEST_F(DataFileRun, HostileInputEndsCleanly) {
    const std::vector<std::string> geographic = {Catalogue, "--sourceCRS=RGF93G",
                                                 "--sourceFormat=ILPH.METERS.DEGREES",
                                                 "--targetCRS=LAMB93", "--targetFormat=IENH"};
    const fs::path target = dir_ / "out.txt";
    struct ErrorCase {
        std::vector<std::string> arguments;
        fs::path source;
        fs::path target;
        std::string printed;
    };
    const fs::path missing = dir_ / "missing.txt";
    const fs::path unwritable = dir_ / "no_dir" / "out.txt";
    std::vector<std::string> kml = geographic;
    kml[2] = "--sourceFormat=KML";
    const std::vector<ErrorCase> cases = {
        {geographic, missing, target, MessageFragment[FRAG_CANNOT_OPEN] + missing.string()},
        {geographic, RunsData / "mixed.txt", unwritable,
         PointReadStatus[READ_CANNOT_OPEN_OUTPUT] + ": " + unwritable.string()},
        {kml, RunsData / "malformed.kml", target, XmlPointFileMark},
        {geographic, RunsData / "mixed.txt", RunsData / "mixed.txt",
         TargetIsSourceMessage + ": " + (RunsData / "mixed.txt").string() + FileClashJoin +
             (RunsData / "mixed.txt").string()},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.printed);
        const CommandRun run = RunFile(c.arguments, c.source, c.target);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.Status().rfind(c.printed, 0), 0u) << run.out;
        EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_EQ(ReadFile(RunsData / "mixed.txt").rfind("* Points in RGF93", 0), 0u);

    // A line of a million characters and binary garbage are error lines; the run works.
    std::string text = "P0 " + std::string(1000000, '9') + " 48.85 100\nP1 2.35 48.85 100\n";
    for (int i = 0; i < 65536; ++i) text += static_cast<char>((i * 104729LL) % 251);
    text += "\nP2 6.5 44.1 1000\n";
    WriteFile(dir_ / "hostile.txt", text);
    const CommandRun run = RunFile(geographic, dir_ / "hostile.txt", target);
    EXPECT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> body = BodyLines(target);
    ASSERT_GE(body.size(), 3u);
    EXPECT_EQ(body[0].rfind("*P0 1:", 0), 0u) << body[0].substr(0, 80);
    EXPECT_EQ(Words(body[1])[0], "P1");
    EXPECT_EQ(Words(body.back())[0], "P2");
    unsigned written = 0;
    for (const std::string& line : body) written += line[0] != '*';
    EXPECT_EQ(run.Status().rfind(
                  OperateResult[OP_POINTS_PROCESSED] + ": " + std::to_string(written) + "/", 0),
              0u);
}

// Heights from global grids across the antimeridian: a point at 179.8 E, 180, 180 W or 179.9 W
// gets the height that PROJ's vgridshift gives there (tests/data/grids/proj_reference.txt), in
// ARRAY and BINARY loading; the points of Debian's egm96_15.gtx only where proj-data is installed.
TEST_F(DataFileRun, GlobalGridsGiveHeightsAcrossTheAntimeridian) {
    struct Grid {
        std::string reference;  // the grid's name in the reference table
        std::string verticalCRS;
        fs::path file;
    };
    const std::vector<Grid> grids = {
        {"fixture:world.gtx", "WVH", TestData("grids") / "formats" / "world.gtx"},
        {"proj:egm96_15.gtx", "EVH", "/usr/share/proj/egm96_15.gtx"}};
    fs::copy_file(TestData("antimeridian") / "globe.xml", dir_ / "globe.xml");
    fs::copy_file(grids[0].file, dir_ / "world.gtx");
    const double h = 100.0;
    int compared = 0;
    for (const Grid& grid : grids) {
        if (!fs::exists(grid.file)) continue;  // proj-data not installed
        std::string points;
        std::vector<double> geoid;
        for (const std::string& line : Lines(ReadFile(TestData("grids") / "proj_reference.txt"))) {
            const std::vector<std::string> w = Words(line);
            if (w.size() < 6 || w[0] != grid.reference || std::fabs(std::stod(w[1])) > 180.0) {
                continue;
            }
            points += "P" + std::to_string(geoid.size()) + " " + w[1] + " " + w[2] + " 100\n";
            geoid.push_back(std::stod(w[5]));
        }
        ASSERT_GE(geoid.size(), 6u) << grid.reference;
        WriteFile(dir_ / "in.txt", points);
        for (const char* loading : {"ARRAY", "BINARY"}) {
            SCOPED_TRACE(grid.reference + " " + loading);
            const CommandRun run =
                RunFile({"--metadataFile=" + (dir_ / "globe.xml").string(),
                         std::string("--gridLoading=") + loading, "-sWG", "-fILPH.METERS.DEGREES",
                         "-SWG." + grid.verticalCRS, "-FILPV.METERS.DEGREES"},
                        dir_ / "in.txt", dir_ / "out.txt");
            EXPECT_EQ(run.status, 0) << run.out;
            EXPECT_EQ(run.Status(), PointsProcessed(geoid.size(), geoid.size()));
            const std::vector<std::string> body = BodyLines(dir_ / "out.txt");
            ASSERT_EQ(body.size(), geoid.size());
            for (std::size_t i = 0; i < body.size(); ++i) {
                const std::vector<std::string> w = Words(body[i]);
                ASSERT_GE(w.size(), 4u) << body[i];
                // The height in the vertical CRS: h - N, printed to the millimetre.
                EXPECT_NEAR(std::stod(w[3]), h - geoid[i], 1e-3) << body[i];
            }
        }
        ++compared;
    }
    EXPECT_GE(compared, 1);
}

}  // namespace
