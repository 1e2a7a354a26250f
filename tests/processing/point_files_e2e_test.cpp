// Point files and the other line files through the built orvexCmd. Lines end at LF, CR LF or a
// lone CR, in any mix: data files on one thread and on four (with line ends across the places
// where the reading and the threads cut the file), legacy catalogues, boundary files, test files
// and NTv2 ascii grids. KML and GPX points read without a height are written without one, on
// every road. Every placemark of a KML file is read, through folders nested as Google Earth
// writes them, and hostile KML ends cleanly. Every run has a time limit, its input files are
// compared byte for byte after it, and the points are checked against PROJ's values (the command
// beside each) or closed forms.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/names.h"
#include "tests/line_ends.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;
using namespace line_ends;

constexpr int TimeLimitSeconds = 120;

const std::string Catalogue = "--metadataFile=" + SampleCatalogue();

// The bytes of files, to be compared after a run.
std::map<fs::path, std::string> Contents(const std::vector<fs::path>& paths) {
    std::map<fs::path, std::string> contents;
    for (const fs::path& path : paths) contents[path] = ReadFile(path);
    return contents;
}

class PointFilesRun : public ProgramTest {
  protected:
    PointFilesRun() : ProgramTest("orvex_point_files_e2e") {}

    // Runs orvexCmd within the time limit; the `inputs` hold the same bytes after the run.
    CommandRun RunReading(const std::vector<std::string>& arguments,
                          const std::vector<fs::path>& inputs) const {
        const std::map<fs::path, std::string> before = Contents(inputs);
        const CommandRun run = Run(arguments, {}, TimeLimitSeconds);
        for (const auto& [path, bytes] : before) {
            EXPECT_EQ(ReadFile(path), bytes) << path << " changed";
        }
        return run;
    }

    // A data-file run of the sample catalogue from `source` to `target`.
    CommandRun RunFile(std::vector<std::string> arguments, const fs::path& source,
                       const fs::path& target) const {
        arguments.insert(arguments.begin(), Catalogue);
        arguments.push_back("--sourcePathname=" + source.string());
        arguments.push_back("--targetPathname=" + target.string());
        return RunReading(arguments, {source, SampleCatalogue()});
    }
};

// A point line of a text target: id, easting, northing, height to 1 mm.
void ExpectProjected(const std::string& line, const std::string& id, double e, double n, double h) {
    const std::vector<std::string> w = Words(line);
    ASSERT_EQ(w.size(), 4u) << line;
    EXPECT_EQ(w[0], id);
    EXPECT_NEAR(std::stod(w[1]), e, 0.001) << line;
    EXPECT_NEAR(std::stod(w[2]), n, 0.001) << line;
    EXPECT_NEAR(std::stod(w[3]), h, 0.001) << line;
}

// RGF93 v1 geographic points and their Lambert-93 coordinates:
//   printf '48.85 2.35 100\n43.4832 -1.6778 12.5\n45.0 5.0 500\n47.5 1.0 0\n' |
//   cs2cs -f %.4f EPSG:4171 EPSG:2154
struct Lambert93Point {
    const char* words;  // longitude latitude height
    double e, n, h;
};
const Lambert93Point Lambert93Points[] = {{"2.35 48.85 100", 652301.5648, 6861302.7259, 100},
                                          {"-1.6778 43.4832 12.5", 321630.5529, 6276111.8268, 12.5},
                                          {"5.0 45.0 500", 857581.8993, 6435414.7478, 500},
                                          {"1.0 47.5 0", 549449.8464, 6712977.3724, 0}};
const std::vector<std::string> ToLambert93 = {"--sourceCRS=RGF93G",
                                              "--sourceFormat=ILPH.METERS.DEGREES",
                                              "--targetCRS=LAMB93", "--targetFormat=IENH"};

// ---------------------------------------------------------------------------------------------
// Line ends
// ---------------------------------------------------------------------------------------------

// 1200 points, with comments and empty lines among them, in files of every kind of line end (and
// one whose last line ends with a lone CR): every point is read, on one thread and on four.
TEST_F(PointFilesRun, DataFilesOfEveryLineEndOnOneThreadAndOnFour) {
    std::string text = "* 1200 points in RGF93 v1\n\n";
    for (int i = 0; i < 1200; ++i) {
        text += "P" + std::to_string(i) + " " + Lambert93Points[i % 4].words + "\n";
        if (i % 250 == 7) text += "* a comment\n\n";
    }
    for (const LineEnds ends : EveryLineEnds()) {
        for (const char* threads : {"1", "4"}) {
            SCOPED_TRACE(std::string(LineEndsName(ends)) + ", " + threads + " threads");
            const ThreadsVariable variable{std::string(threads)};
            const fs::path source = dir_ / (std::string("in_") + std::to_string(ends) + ".txt");
            WriteFile(source, WithLineEnds(text, ends));
            const fs::path target = dir_ / "out.txt";
            const CommandRun run = RunFile(ToLambert93, source, target);
            EXPECT_EQ(run.status, 0) << run.out;
            EXPECT_EQ(run.Status(), PointsProcessed(1200, 1200));
            const std::vector<std::string> body = BodyLines(target);
            ASSERT_EQ(body.size(), 1200u);
            for (std::size_t i = 0; i < body.size(); ++i) {
                const Lambert93Point& p = Lambert93Points[i % 4];
                ExpectProjected(body[i], "P" + std::to_string(i), p.e, p.n, p.h);
            }
        }
    }
}

// Error lines carry the number of their line among the counted ones, the same on one thread and
// on four, in a file of mixed line ends whose CR LF and lone CR line ends stand across the places
// where a reading of the file and a block of lines end (64 KiB, 1 MiB and their multiples).
TEST_F(PointFilesRun, ErrorLineNumbersAreTheSameOnEveryRoad) {
    std::string text;
    std::vector<std::string> expected;  // the target lines
    unsigned long counted = 0;
    const Lambert93Point& paris = Lambert93Points[0];
    // A point, or a line whose latitude is no number, ended by `end`.
    const auto addLine = [&](bool good, const std::string& end) {
        ++counted;
        const std::string id = (good ? "P" : "BAD") + std::to_string(counted);
        text += id + " " + (good ? paris.words : "2.35 abc 100") + end;
        expected.push_back(good ? id : "*" + id + " " + std::to_string(counted) + ":3:bad format");
    };
    // Comment lines that bring the text to `size` characters.
    const auto padTo = [&](std::size_t size) {
        while (text.size() < size) {
            const std::size_t left = size - text.size();
            const std::size_t length = std::min<std::size_t>(left, 4000);
            if (length == 1) {
                text += "\n";  // an empty line
            } else {
                text += "*" + std::string(length - 2, 'c') + "\n";
            }
        }
    };
    std::size_t line = 0;
    for (const std::size_t boundary :
         {std::size_t{1} << 16, std::size_t{3} << 16, std::size_t{1} << 20,
          (std::size_t{1} << 20) + (std::size_t{1} << 16), std::size_t{2} << 20}) {
        // Comments, then points and bad lines with every line end up to the boundary, then a
        // line whose CR ends the text before the boundary and whose LF (or the next line) comes
        // after it.
        padTo(boundary - 12000);
        for (int i = 0; i < 300; ++i, ++line) {
            addLine(line % 7 != 3, line % 3 == 0 ? "\n" : line % 3 == 1 ? "\r\n" : "\r");
        }
        const bool crlf = (boundary >> 16) % 2 == 1;
        padTo(boundary - 1 -
              (std::string("P") + std::to_string(counted + 1) + " " + paris.words).size());
        addLine(true, crlf ? "\r\n" : "\r");
        EXPECT_EQ(text[boundary - 1], '\r');
        addLine(false, "\n");
    }
    addLine(false, "\r");  // a lone CR at the very end
    const fs::path source = dir_ / "mixed.txt";
    WriteFile(source, text);

    for (const char* threads : {"1", "4"}) {
        SCOPED_TRACE(std::string(threads) + " threads");
        const ThreadsVariable variable{std::string(threads)};
        const fs::path target = dir_ / (std::string("out_") + threads + ".txt");
        const CommandRun run = RunFile(ToLambert93, source, target);
        EXPECT_EQ(run.status, 0) << run.out;
        const std::vector<std::string> body = BodyLines(target);
        ASSERT_EQ(body.size(), expected.size());
        unsigned long good = 0;
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (expected[i][0] == '*') {
                EXPECT_EQ(body[i], expected[i]);
            } else {
                ExpectProjected(body[i], expected[i], paris.e, paris.n, paris.h);
                ++good;
            }
        }
        EXPECT_EQ(run.Status(),
                  PointsProcessed(static_cast<unsigned>(good), static_cast<unsigned>(counted)));
    }
}

// The other line files of a run: a legacy catalogue, a boundary file, an NTv2 ascii grid and a
// test runner's list and test files, each with every kind of line end.
TEST_F(PointFilesRun, CataloguesBoundariesGridsAndTestFilesOfEveryLineEnd) {
    // The single-point line of orvexCmd: the easting, northing and height, or the three
    // coordinates, then the precision.
    const auto numbers = [](const std::string& out) {
        std::vector<double> values;
        for (const std::string& w : Words(out)) {
            char* end = nullptr;
            const double value = std::strtod(w.c_str(), &end);
            if (end != w.c_str() && *end == '\0') values.push_back(value);
        }
        return values;
    };
    for (const LineEnds ends : EveryLineEnds()) {
        SCOPED_TRACE(LineEndsName(ends));
        const fs::path folder = dir_ / std::to_string(ends);
        fs::create_directories(folder);

        // The legacy catalogue, rewritten as XML beside itself: RGF93 v1 to Lambert-93,
        //   echo "48.85 2.35 100" | cs2cs -f %.4f EPSG:4171 EPSG:2154
        const fs::path legacy = folder / "france.txt";
        WriteFile(legacy, WithLineEnds(ReadFile(TestData("legacy") / "france.txt"), ends));
        CommandRun run =
            RunReading({"--metadataFile=" + legacy.string(), "-sRGF93G", "-fLPH.METERS.DEGREES",
                        "-SLAMB93", "-FENH", "--displayPrecision=0.0001", "2.35", "48.85", "100"},
                       {legacy});
        EXPECT_EQ(run.status, 0) << run.out;
        std::vector<double> values = numbers(run.out);
        ASSERT_GE(values.size(), 3u) << run.out;
        EXPECT_NEAR(values[0], 652301.5648, 0.001);
        EXPECT_NEAR(values[1], 6861302.7259, 0.001);
        EXPECT_NEAR(values[2], 100.0, 0.001);

        // The boundary file of the plates: ETRF at 2015.5 to ITRF at 2020 through the plate
        // motion of the polygon EU (tests/data/operate/proj_reference.txt, the row
        // etrfgeo_2015_5_to_itrfgeo_2020, with its cct pipeline).
        fs::copy_file(TestData("operate") / "epochs.xml", folder / "epochs.xml");
        const fs::path plates = folder / "plates.txt";
        WriteFile(plates, WithLineEnds(ReadFile(TestData("operate") / "plates.txt"), ends));
        run = RunReading({"--metadataFile=" + (folder / "epochs.xml").string(), "-sETRFGEO",
                          "-fXYZ", "--sourceEpoch=2015.5", "-SITRFGEO", "-FXYZ",
                          "--targetEpoch=2020", "--boundaryFile=plates.txt",
                          "--displayPrecision=0.0001", "4201575.5", "189856.1", "4779066.2"},
                         {plates, folder / "epochs.xml"});
        EXPECT_EQ(run.status, 0) << run.out;
        values = numbers(run.out);
        ASSERT_GE(values.size(), 3u) << run.out;
        EXPECT_NEAR(values[0], 4201575.7037754981, 0.001);
        EXPECT_NEAR(values[1], 189855.9342155854, 0.001);
        EXPECT_NEAR(values[2], 4779066.0359938694, 0.001);

        // The NTv2 ascii grid of the hostile-grid catalogue in place of its binary twin, which
        // PROJ reads:
        //   echo "6.3 45.7 0 0" | cct -d 10 +proj=hgridshift
        //       +grids=tests/data/grids/formats/shifts.gsb
        std::string grids = ReadFile(TestData("hostile") / "grids.xml");
        const std::string binary = "<orvex:data_file_name>shifts.gsb<";
        const std::size_t at = grids.find(binary);
        ASSERT_NE(at, std::string::npos);
        grids.replace(at, binary.size(), "<orvex:data_file_name>shifts.gsa<");
        WriteFile(folder / "grids.xml", grids);
        const fs::path gsa = folder / "shifts.gsa";
        WriteFile(gsa, WithLineEnds(ReadFile(TestData("grids") / "formats" / "shifts.gsa"), ends));
        run = RunReading(
            {"--metadataFile=" + (folder / "grids.xml").string(), "-sHNG", "-fLPH.METERS.DEGREES",
             "-SHGG", "-FLPH.METERS.DEGREES", "--displayPrecision=0.000001", "6.3", "45.7", "0"},
            {gsa, folder / "grids.xml"});
        EXPECT_EQ(run.status, 0) << run.out;
        values = numbers(run.out);
        ASSERT_GE(values.size(), 2u) << run.out;
        EXPECT_NEAR(values[0], 6.3037665799, 1e-8);
        EXPECT_NEAR(values[1], 45.7070227431, 1e-8);

        // The test runner's files: NTF, WGS 84 and Lambert-93 points whose expected values come
        // from PROJ (tests/data/testrunner/README.md), but for the WGS 84 latitude of point 2,
        // 11.1 mm off on purpose: every pair of the 3 CRSs gives its 3 points, and point 2 is
        // "larger than expected" in the pairs 1 to 2, 2 to 1, 2 to 3 and 3 to 2 only.
        const std::string relative = "data/orvex_sample.xml";
        std::string helmert = ReadFile(TestData("testrunner") / "helmert.txt");
        helmert.replace(helmert.find(relative), relative.size(), SampleCatalogue());
        const fs::path list = folder / "list.txt";
        WriteFile(list, WithLineEnds("1\nhelmert\n", ends));
        WriteFile(folder / "helmert.txt", WithLineEnds(helmert, ends));
        run = RunReading({"--runTest", "--sourcePathname=" + list.string()},
                         {list, folder / "helmert.txt"});
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(TestRunCompleted), std::string::npos) << run.out;
        const std::vector<std::string> log = Lines(ReadFile(folder / "testhelmert.log"));
        int pairs = 0;
        int points = 0;
        std::string heading;
        std::vector<std::string> flagged;  // heading and point number of each flagged line
        for (std::size_t i = 3; i < log.size(); ++i) {
            if (log[i].rfind("(", 0) == 0) {
                heading = log[i].substr(0, log[i].find(')') + 1);
                ++pairs;
                continue;
            }
            ++points;
            if (log[i].find("larger than expected") != std::string::npos) {
                flagged.push_back(heading + " " + Words(log[i])[0]);
            }
        }
        EXPECT_EQ(flagged, (std::vector<std::string>{"(1 to 2) 2", "(2 to 1) 2", "(2 to 3) 2",
                                                     "(3 to 2) 2"}));
        EXPECT_EQ(pairs, 9);
        EXPECT_EQ(points, 27);
    }
}

// ---------------------------------------------------------------------------------------------
// Points without a height
// ---------------------------------------------------------------------------------------------

// One point of a KML or GPX file as an XML parser reads it.
struct XmlPoint {
    std::string id;
    double lon = 0.0;
    double lat = 0.0;
    bool hasHeight = false;
    double height = 0.0;
};

std::vector<XmlPoint> ReadXmlPoints(const std::string& text) {
    std::vector<XmlPoint> points;
    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.Parse(text.c_str()), tinyxml2::XML_SUCCESS) << text;
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* first = nullptr;
    if (root != nullptr && std::string(root->Name()) == "gpx") {
        first = root->FirstChildElement("wpt");
    } else if (root != nullptr && std::string(root->Name()) == "kml") {
        const tinyxml2::XMLElement* features = root->FirstChildElement("Document");
        first = features != nullptr ? features->FirstChildElement("Placemark") : nullptr;
    } else if (root != nullptr) {
        first = root;  // one element alone, as a single point prints it
    }
    for (const tinyxml2::XMLElement* e = first; e != nullptr; e = e->NextSiblingElement()) {
        XmlPoint point;
        const tinyxml2::XMLElement* name = e->FirstChildElement("name");
        point.id = name != nullptr && name->GetText() != nullptr ? name->GetText() : "";
        if (std::string(e->Name()) == "wpt") {
            point.lon = e->DoubleAttribute("lon");
            point.lat = e->DoubleAttribute("lat");
            const tinyxml2::XMLElement* ele = e->FirstChildElement("ele");
            point.hasHeight = ele != nullptr;
            if (ele != nullptr) point.height = ele->DoubleText();
        } else {
            const tinyxml2::XMLElement* where = e->FirstChildElement("Point");
            const tinyxml2::XMLElement* tuple =
                where != nullptr ? where->FirstChildElement("coordinates") : nullptr;
            const char* coordinates =
                tuple != nullptr && tuple->GetText() != nullptr ? tuple->GetText() : "";
            std::vector<double> numbers;
            std::string part;
            for (const char* c = coordinates;; ++c) {
                if (*c == ',' || *c == '\0') {
                    numbers.push_back(std::strtod(part.c_str(), nullptr));
                    part.clear();
                    if (*c == '\0') break;
                } else {
                    part += *c;
                }
            }
            const bool tupleRead = numbers.size() == 2 || numbers.size() == 3;
            EXPECT_TRUE(tupleRead) << coordinates;
            if (!tupleRead) continue;
            point.lon = numbers[0];
            point.lat = numbers[1];
            point.hasHeight = numbers.size() == 3;
            if (point.hasHeight) point.height = numbers[2];
            // The description holds the height, or nothing.
            const tinyxml2::XMLElement* description = e->FirstChildElement("description");
            EXPECT_NE(description, nullptr);
            if (description != nullptr) {
                const char* held = description->GetText();
                if (point.hasHeight) {
                    EXPECT_NEAR(description->DoubleText(), point.height, 1e-9);
                } else {
                    EXPECT_EQ(held, nullptr) << held;
                }
            }
        }
        points.push_back(point);
    }
    return points;
}

// A point to be found in a KML or GPX target; `hasHeight` false: written without one.
struct ExpectedPoint {
    std::string id;
    double lon, lat;
    bool hasHeight;
    double height;
};

void ExpectXmlPoints(const std::string& text, const std::vector<ExpectedPoint>& expected) {
    const std::vector<XmlPoint> got = ReadXmlPoints(text);
    ASSERT_EQ(got.size(), expected.size()) << text;
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(got[i].id, expected[i].id);
        EXPECT_NEAR(got[i].lon, expected[i].lon, 1e-8);  // about 1 mm
        EXPECT_NEAR(got[i].lat, expected[i].lat, 1e-8);
        EXPECT_EQ(got[i].hasHeight, expected[i].hasHeight);
        if (expected[i].hasHeight) {
            EXPECT_NEAR(got[i].height, expected[i].height, 1e-3);
        }
    }
}

// WGS 84 points to NTF through EPSG:1193 reversed, the one without a height taken at h = 0:
//   printf '2.35 48.85 0\n2.35 48.85 100\n' | cct -d 10 +proj=pipeline +step +proj=cart
//       +ellps=WGS84 +step +proj=helmert +x=168 +y=60 +z=-320 +step +inv +proj=cart
//       +ellps=clrk80ign
const ExpectedPoint NtfWithout = {"p1", 2.3507229574, 48.8500692360, false, 0};
const ExpectedPoint NtfWith = {"p2", 2.3507229461, 48.8500692349, true, 56.8004495455};

// A KML or GPX file of the point p1 (2.35, 48.85) without a height and p2 with the height 100.
std::string KmlTwoPoints() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n"
           "<Placemark><name>p1</name><Point><coordinates>2.35,48.85</coordinates></Point>"
           "</Placemark>\n"
           "<Placemark><name>p2</name><Point><coordinates>2.35,48.85,100</coordinates></Point>"
           "</Placemark>\n</Document></kml>\n";
}
std::string GpxTwoPoints() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"hand\">\n"
           "<wpt lat=\"48.85\" lon=\"2.35\"><name>p1</name></wpt>\n"
           "<wpt lat=\"48.85\" lon=\"2.35\"><ele>100</ele><name>p2</name></wpt>\n</gpx>\n";
}

// KML and GPX sources without a height, and text sources whose format has none, give KML and
// GPX targets without one: by the file road, the thread road, the single-point road, through a
// chain of operations and through a vertical CRS. A text target keeps its format's columns.
TEST_F(PointFilesRun, PointsWithoutAHeightKeepNone) {
    WriteFile(dir_ / "two.kml", KmlTwoPoints());
    WriteFile(dir_ / "two.gpx", GpxTwoPoints());
    WriteFile(dir_ / "two.txt", "p1 2.35 48.85\n");
    // NTF to RGF93 v1 goes through the key frame WGS 84 in the sample catalogue:
    //   echo "2.35 48.85 0" | cct -d 10 +proj=pipeline +step +proj=cart +ellps=clrk80ign
    //       +step +proj=helmert +x=-168 +y=-60 +z=320 +step +inv +proj=cart +ellps=GRS80
    //   echo "2.35 48.85 100" | cct -d 10 (the same pipeline)
    const ExpectedPoint chained = {"p1", 2.3492770192, 48.8499307613, false, 0};
    const ExpectedPoint chainedWith = {"p2", 2.3492770305, 48.8499307624, true, 143.2000596747};
    // On the synthetic height surface of the sample, N = 40 + 0.5 lon + 0.25 (lat - 41)
    // + 0.02 lon (lat - 41) (data/grids/README.md): the height 100 at (2.35, 48.85) is
    // 100 - 43.50645 in SYNTHH.
    const ExpectedPoint synthetic = {"p2", 2.35, 48.85, true, 100 - 43.50645};
    struct HeightCase {
        const char* what;
        std::string source;  // a file of dir_
        std::vector<std::string> arguments;
        std::vector<ExpectedPoint> expected;
    };
    const std::vector<HeightCase> cases = {
        {"KML to KML", "two.kml", {"-sWGS84G", "-fKML", "-SNTFG", "-FKML"}, {NtfWithout, NtfWith}},
        {"KML to GPX", "two.kml", {"-sWGS84G", "-fKML", "-SNTFG", "-FGPX"}, {NtfWithout, NtfWith}},
        {"GPX to GPX", "two.gpx", {"-sWGS84G", "-fGPX", "-SNTFG", "-FGPX"}, {NtfWithout, NtfWith}},
        {"GPX to KML", "two.gpx", {"-sWGS84G", "-fGPX", "-SNTFG", "-FKML"}, {NtfWithout, NtfWith}},
        {"text without H to KML",
         "two.txt",
         {"-sWGS84G", "-fILP..DEGREES", "-SNTFG", "-FKML"},
         {NtfWithout}},
        {"a chain, KML to KML",
         "two.kml",
         {"-sNTFG", "-fKML", "-SRGF93G", "-FKML"},
         {chained, chainedWith}},
        {"to a vertical CRS",
         "two.gpx",
         {"-sRGF93G", "-fGPX", "-SRGF93G.SYNTHH", "-FGPX"},
         {{"p1", 2.35, 48.85, false, 0}, synthetic}},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.what);
        const bool kml = c.arguments.back() == "-FKML";
        const fs::path target = dir_ / (std::string(c.what) + (kml ? ".kml" : ".gpx"));
        const CommandRun run = RunFile(c.arguments, dir_ / c.source, target);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.Status(), PointsProcessed(static_cast<unsigned>(c.expected.size()),
                                                static_cast<unsigned>(c.expected.size())));
        ExpectXmlPoints(ReadFile(target), c.expected);
    }

    // The thread road: 3000 points of a text source without H, on four threads.
    std::string many;
    for (int i = 0; i < 3000; ++i) many += "p" + std::to_string(i) + " 2.35 48.85\n";
    WriteFile(dir_ / "many.txt", many);
    {
        const ThreadsVariable variable{std::string("4")};
        const CommandRun run = RunFile({"-sWGS84G", "-fILP..DEGREES", "-SNTFG", "-FGPX"},
                                       dir_ / "many.txt", dir_ / "many.gpx");
        EXPECT_EQ(run.Status(), PointsProcessed(3000, 3000));
        const std::vector<XmlPoint> got = ReadXmlPoints(ReadFile(dir_ / "many.gpx"));
        ASSERT_EQ(got.size(), 3000u);
        for (const XmlPoint& p : got) {
            EXPECT_FALSE(p.hasHeight) << p.id;
            EXPECT_NEAR(p.lon, NtfWithout.lon, 1e-8) << p.id;
        }
    }

    // The single-point road, KML and GPX.
    for (const char* kind : {"KML", "GPX"}) {
        SCOPED_TRACE(kind);
        const CommandRun run = RunReading({Catalogue, "-sWGS84G", "-fILP..DEGREES", "-SNTFG",
                                           std::string("-F") + kind, "p1", "2.35", "48.85"},
                                          {SampleCatalogue()});
        EXPECT_EQ(run.status, 0) << run.out;
        ExpectXmlPoints(run.out, {NtfWithout});
    }

    // A text target writes the height of its format: the height the operation gives h = 0.
    const CommandRun run = RunFile(
        {"-sWGS84G", "-fKML", "-SNTFG", "-FILPH.METERS.DEGREES", "--displayPrecision=0.0001"},
        dir_ / "two.kml", dir_ / "two_ntf.txt");
    EXPECT_EQ(run.Status(), PointsProcessed(2, 2));
    const std::vector<std::string> body = BodyLines(dir_ / "two_ntf.txt");
    ASSERT_EQ(body.size(), 2u);
    ASSERT_GE(Words(body[0]).size(), 4u) << body[0];
    ASSERT_GE(Words(body[1]).size(), 4u) << body[1];
    EXPECT_NEAR(std::stod(Words(body[0])[3]), -43.1995504508, 0.001) << body[0];
    EXPECT_NEAR(std::stod(Words(body[1])[3]), NtfWith.height, 0.001) << body[1];
}

// ---------------------------------------------------------------------------------------------
// Every placemark of a KML file
// ---------------------------------------------------------------------------------------------

// A file in the layout Google Earth writes (tests/data/points/folders.kml): placemarks beside
// the folders, in two folders and nested ones, a line among them and one inside an element that
// is no folder, read in document order.
TEST_F(PointFilesRun, EveryPlacemarkOfAKmlFileIsRead) {
    const fs::path source = TestData("points") / "folders.kml";
    const fs::path target = dir_ / "folders.txt";
    const CommandRun run = RunFile({"-sRGF93G", "-fKML", "-SLAMB93", "-FIENH"}, source, target);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.Status(), PointsProcessed(7, 8));
    const std::vector<std::string> body = BodyLines(target);
    ASSERT_EQ(body.size(), 8u);
    // printf '48.8584 2.2945 0\n48.85 2.35 35.5\n48.86 2.36 0\n48.87 2.37 10\n48.88 2.38 20\n
    //   43.7 7.27 12.5\n47.22 -1.55 5\n' | cs2cs -f %.4f EPSG:4171 EPSG:2154
    const std::vector<std::vector<std::string>> names = {{"beside", "the", "folders"},
                                                         {"first", "of", "Paris"},
                                                         {"inner"},
                                                         {"innermost"},
                                                         {"after", "the", "inner", "folder"}};
    struct Row {
        std::size_t line;
        std::string id;
        double e, n, h;
    };
    const std::vector<Row> rows = {{0, "beside the folders", 648237.3015, 6862271.6816, 0},
                                   {1, "first of Paris", 652301.5648, 6861302.7259, 35.5},
                                   {2, "inner", 653044.3831, 6862408.6437, 0},
                                   {3, "innermost", 653786.9206, 6863514.6668, 10},
                                   {4, "after the inner folder", 654529.1772, 6864620.7950, 20},
                                   {6, "Nice", 1044115.3993, 6298302.9742, 12.5},
                                   {7, "last", 355860.0297, 6689884.8361, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const std::string& line = body[row.line];
        ASSERT_EQ(line.rfind(row.id + " ", 0), 0u) << line;
        const std::vector<std::string> w = Words(line.substr(row.id.size()));
        ASSERT_EQ(w.size(), 3u) << line;
        EXPECT_NEAR(std::stod(w[0]), row.e, 0.001) << line;
        EXPECT_NEAR(std::stod(w[1]), row.n, 0.001) << line;
        EXPECT_NEAR(std::stod(w[2]), row.h, 0.001) << line;
    }
    EXPECT_EQ(body[5], "*a line 6:" + PointReadStatus[READ_TAG_NOT_FOUND]);
}

// Hostile KML: placemarks only in nested folders, folders nested deeper than the XML parser
// takes, coordinates that are no tuple of whole numbers. Each run ends within its time limit with
// its points, error lines or an error naming the file.
TEST_F(PointFilesRun, HostileKmlEndsCleanly) {
    const auto folders = [](int depth, const std::string& inside) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<Folder><name>f</name>";
        text += inside;
        for (int i = 0; i < depth; ++i) text += "</Folder>";
        return text;
    };
    const auto nested = [&](int depth, const std::string& inside) {
        return "<kml><Document>" + folders(depth, inside) + "</Document></kml>";
    };
    const auto placemark = [](const std::string& id, const std::string& coordinates) {
        return "<Placemark><name>" + id + "</name><Point><coordinates>" + coordinates +
               "</coordinates></Point></Placemark>";
    };
    const std::string paris = placemark("paris", "2.35,48.85,100");
    const std::string depthExceeded =
        tinyxml2::XMLDocument::ErrorIDToName(tinyxml2::XML_ELEMENT_DEPTH_EXCEEDED);
    struct HostileCase {
        const char* what;
        std::string text;
        int status;
        std::string printed;  // the status line, or the error with "{path}" for the source
        std::vector<std::string> body;  // the target lines; "paris" stands for its point line
    };
    const std::vector<HostileCase> cases = {
        {"five placemarks beside and in folders",
         "<kml><Document>" + paris + "<Folder>" + paris + paris + "</Folder>" + paris + "<Folder>" +
             paris + "</Folder></Document></kml>",
         0,
         PointsProcessed(5, 5),
         {"paris", "paris", "paris", "paris", "paris"}},
        {"placemarks in nested folders only",
         nested(3, paris + folders(2, paris)),
         0,
         PointsProcessed(2, 2),
         {"paris", "paris"}},
        {"folders 90 deep", nested(90, paris), 0, PointsProcessed(1, 1), {"paris"}},
        {"folders 200000 deep",
         nested(200000, paris),
         1,
         ":::" + depthExceeded + ":::\n{path}",
         {}},
        {"coordinates that are no tuple of whole numbers",
         "<kml><Document>" + placemark("hex", "0x10,45") + placemark("suffix", "2.35abc,48.85") +
             placemark("two tuples", "2.35,48.85,0 2.36,48.86,0") + placemark("one", "2.35") +
             paris + "</Document></kml>",
         0,
         PointsProcessed(1, 5),
         {"*hex 1:bad format", "*suffix 2:bad format", "*two tuples 3:bad format",
          "*one 4:bad format", "paris"}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path source = dir_ / (std::string(c.what) + ".kml");
        WriteFile(source, c.text);
        const fs::path target = dir_ / (std::string(c.what) + ".txt");
        const CommandRun run = RunFile({"-sRGF93G", "-fKML", "-SLAMB93", "-FIENH"}, source, target);
        EXPECT_EQ(run.status, c.status) << run.out;
        std::string printed = c.printed;
        const std::size_t at = printed.find("{path}");
        if (at != std::string::npos) printed.replace(at, 6, source.string());
        EXPECT_EQ(run.Status(), printed);
        if (c.status != 0) {
            EXPECT_FALSE(fs::exists(target));
            continue;
        }
        const std::vector<std::string> body = BodyLines(target);
        ASSERT_EQ(body.size(), c.body.size());
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (c.body[i] == "paris") {
                ExpectProjected(body[i], "paris", 652301.5648, 6861302.7259, 100);
            } else {
                EXPECT_EQ(body[i], c.body[i]);
            }
        }
    }
}

}  // namespace
