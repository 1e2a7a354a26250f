// The test runner: residuals, descriptions, the list and test file readers, both modes over the
// sample catalogue (tests/data/testrunner, expected values from PROJ), bad input, the dispatcher
// and orvexCmd.
#include "processing/test_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/log.h"
#include "model/names.h"
#include "model/records.h"
#include "processing/dispatch.h"
#include "tests/line_ends.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

// Read-only source of the fixtures. Runs work on copies, because runTest writes its logs beside
// the list it is given.
const fs::path kFixtures = TestData("testrunner");

// compare limits the length to what text holds, so a text shorter than the prefix gives false
// instead of an exception; an empty line is therefore a valid argument.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The fixtures copied into `dir`, their catalogue path made absolute (the committed files name
// it relative to the source tree, for runs from there).
void CopyFixtures(const fs::path& dir) {
    // copy_file throws when the destination exists, so dir must not already hold files of these
    // names.
    fs::copy_file(kFixtures / "list.txt", dir / "list.txt");
    for (const char* name : {"projgeo.txt", "helmert.txt"}) {
        std::string text = ReadFile(kFixtures / name);
        const std::string relative = "data/orvex_sample.xml";
        const std::size_t at = text.find(relative);
        // The fatal assertion needs a void function, and it leaves just this helper: the calling
        // test goes on. It also keeps npos from reaching replace, which would throw out_of_range.
        ASSERT_NE(at, std::string::npos) << name;
        // Replaces the first occurrence alone; a fixture that names the catalogue a second time
        // would keep the relative path there.
        text.replace(at, relative.size(), SampleCatalogue());
        WriteFile(dir / name, text);
    }
}

// The point lines of a mode-1 log, by the heading of their pair.
std::map<std::string, std::vector<std::string>> PairSections(const std::string& log) {
    std::map<std::string, std::vector<std::string>> sections;
    std::string heading;
    const std::vector<std::string> lines = Lines(log);
    // Starts at 3 because a mode-1 log opens with three lines that belong to no pair: the title,
    // the maximum shift and the residuals line.
    for (std::size_t i = 3; i < lines.size(); ++i) {
        if (StartsWith(lines[i], "(")) {
            heading = lines[i];
            // Creates the entry even when no point line follows, so a pair without points still
            // counts in the size checks of the callers.
            sections[heading];
        } else {
            sections[heading].push_back(lines[i]);
        }
    }
    return sections;
}

// The numbers of a point line after its point number.
std::vector<double> Numbers(const std::string& line) {
    // Reading stops at the first word that is not a number, so a residual text or shift mark after
    // the coordinates ends the list. A line "4 10.5 20 30" gives 10.5, 20 and 30; an empty line
    // gives an empty vector.
    std::istringstream in(line);
    int number = 0;
    in >> number;
    std::vector<double> values;
    double value = 0.0;
    while (in >> value) values.push_back(value);
    return values;
}

// For runs that should succeed: an error text thrown by runTest is not caught here, so it is not
// mistaken for output. RunError is the counterpart for runs that should fail.
std::string RunCapturingStdout(const std::string& list, int mode) {
    return PrintedOnStdout([&] { runTest(list, mode); });
}

// The text runTest throws, or "no error".
std::string RunError(const std::string& list, int mode) {
    testing::internal::CaptureStdout();
    std::string error = "no error";
    try {
        runTest(list, mode);
    } catch (const std::string& text) {
        error = text;
    }
    // Reached with or without an error, because the text is caught above. GoogleTest allows one
    // capture of standard output at a time, so a capture left open would abort the next one.
    testing::internal::GetCapturedStdout();
    return error;
}

// ---------------------------------------------------------------------------------------------

TEST(ComputeTestResiduals, ResidualsInMillimetresByCoordinateKind) {
    const double a = 6378137.0;  // GRS80
    const double e2 = 0.00669438002290;
    const double rad = 3.14159265358979323846 / 180.0;
    // The computed point and the expected one are both in `unit` where they are angles, and in
    // metres otherwise. max and tolerance are in millimetres; max is a magnitude, while the
    // residuals in text keep their signs, computed minus expected.
    struct Case {
        const char* name;
        int kind;
        double c1, c2, c3, V;  // computed point
        double x, y, z, v;     // expected
        int unit;
        const char* text;
        bool flagged;
        double max;
        double tolerance;
    };
    // The limit for the flag lies between 0.4 mm (not flagged) and 1.2 mm (flagged). Latitude:
    // 1e-8 rad times 6367381.8 m is 63.674 mm. Antimeridian: the raw difference of 360 - 2e-8
    // degrees has to wrap to -2e-8 degrees, which on the equator is -2.2264 mm. The projected case
    // differs by 1 m in its third coordinate, yet neither the text nor max shows it: that kind
    // compares E, N and W. The kind without coordinates compares the height V alone, so 1, 2, 3
    // against 7, 8, 9 does not count.
    const Case cases[] = {
        {"geocentric 1.2 mm in X", POINT_KIND_XYZ, 4201539.3988, 172423.8334, 4779673.6994, 0,
         4201539.3976, 172423.8334, 4779673.6994, 0, METERS, "  X:  1.2  Y:  0.0  Z:  0.0  W:  0.0",
         true, 1.2, 1e-3},
        {"geocentric 0.4 mm everywhere", POINT_KIND_XYZ, 1.0004, 2.0004, 3.0004, 4.0004, 1, 2, 3, 4,
         METERS, "  X:  0.4  Y:  0.4  Z:  0.4  W:  0.4", false, 0.4, 1e-3},
        // 1e-8 rad of latitude at 45 degrees on GRS80: the meridian radius 6367381.8 m.
        {"latitude at 45 degrees", POINT_KIND_LPH, 0.1, 45 * rad + 1e-8, 10, 0, 0.1, 45 * rad, 10,
         0, RADIANS, "  L:  0.0  P: 63.7  H:  0.0  W:  0.0", true, 63.674, 2e-3},
        // Two longitudes 2e-8 degrees apart across the antimeridian, on the equator.
        {"longitude across 180 degrees", POINT_KIND_LPH, 180 - 1e-8, 0, 5, 0, -180 + 1e-8, 0, 5, 0,
         DEGREES, "  L: -2.2  P:  0.0  H:  0.0  W:  0.0", true, 2.2264, 1e-3},
        {"projected", POINT_KIND_ENH, 652301.5668, 6861302.7249, 99, 0, 652301.5648, 6861302.7259,
         100, 0, METERS, "  E:  2.0  N: -1.0  W:  0.0", true, 2.0, 1e-3},
        {"no coordinates, a height", POINT_KIND_NONE, 1, 2, 3, 10.0015, 7, 8, 9, 10, METERS,
         "  W:  1.5", true, 1.5, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointRecord point;
        point.coordinateKind = c.kind;
        SetPointCoordinates(&point, c.c1, c.c2, c.c3, c.V);
        // Values that no case expects, so the checks fail if the function appends to the text or
        // leaves either output unset.
        std::string text = "left over";
        double max = -1;
        EXPECT_EQ(ComputeTestResiduals(a, e2, point, c.x, c.y, c.z, c.v, c.unit, &text, &max),
                  c.flagged);
        EXPECT_EQ(text, c.text);
        EXPECT_NEAR(max, c.max, c.tolerance);
    }
}

TEST(DescribeOperation, CrsIdsWithTheirEpochs) {
    struct Case {
        double sourceEpoch;
        double targetEpoch;
        const char* text;
    };
    // An epoch of 0 means none and is left out with its @. The two sides round differently: the
    // source 2010.12345 keeps three decimals, the target 2021.123456 keeps two. The dot before the
    // vertical CRS id stays when there is no such id, which is why the pair headings in the logs
    // read "RGF93G. to LAMB93.".
    const Case cases[] = {
        {0, 0, "ITRF2014G.SYNTHH to RGF93G."},
        {2010.12345, 2015.25, "ITRF2014G@2010.123.SYNTHH to RGF93G@2015.25."},
        {2010.5, 0, "ITRF2014G@2010.5.SYNTHH to RGF93G."},
        {0, 2021.123456, "ITRF2014G.SYNTHH to RGF93G@2021.12."},
    };
    for (const Case& c : cases) {
        OptionsRecord options;
        ResetOptions(&options);
        options.source.geodeticCRSid = "ITRF2014G";
        options.source.verticalCRSid = "SYNTHH";
        options.target.geodeticCRSid = "RGF93G";
        options.source.epoch = c.sourceEpoch;
        options.target.epoch = c.targetEpoch;
        EXPECT_EQ(DescribeOperation(options), c.text);
    }
}

TEST(CopySourceToTarget, CopiesTheSourceSideAndTheConvergenceFlag) {
    OptionsRecord from;
    ResetOptions(&from);
    from.source.geodeticCRSid = "LAMB93";
    from.source.verticalCRSid = "SYNTHH";
    from.source.formatId = "ENHCS";
    from.source.dataFileKind = KIND_KML;
    from.source.linearUnit = "INCHES";
    from.source.angularUnit = "GONS";
    from.source.epoch = 2012.5;
    from.source.pathname = "points.txt";
    from.source.geodeticFrameId = "RGF93";
    // This flag belongs to the whole record and not to one side, so copying the source side alone
    // would lose it.
    from.printCSflag = 1;
    OptionsRecord to;
    ResetOptions(&to);
    // Differs from the id in `from`, so the last check shows that the copy leaves the receiver's
    // own source side alone.
    to.source.geodeticCRSid = "NTFG";
    to.target.geodeticFrameId = "WGS84";
    CopySourceToTarget(from, &to);
    EXPECT_EQ(to.target.geodeticCRSid, "LAMB93");
    EXPECT_EQ(to.target.verticalCRSid, "SYNTHH");
    EXPECT_EQ(to.target.formatId, "ENHCS");
    EXPECT_EQ(to.target.dataFileKind, KIND_KML);
    EXPECT_EQ(to.target.linearUnit, "INCHES");
    EXPECT_EQ(to.target.angularUnit, "GONS");
    EXPECT_EQ(to.target.epoch, 2012.5);
    EXPECT_EQ(to.target.pathname, "points.txt");
    EXPECT_EQ(to.printCSflag, 1);
    EXPECT_EQ(to.target.geodeticFrameId, "WGS84");  // frames are not copied
    EXPECT_EQ(to.source.geodeticCRSid, "NTFG");
}

// ---------------------------------------------------------------------------------------------

TEST(ReadTestFile, ReadsBlocksEntriesAndTheirEcho) {
    // Three header lines, then three blocks. The first number after an option line counts the
    // entries, which may start on the same line: "2 3 1 2 3 0.1 5" announces two entries and gives
    // point 3 as 1, 2, 3 with the further values 0.1 and 5. The third block has no count at all.
    // Surplus words, mixed line ends and a repeated --sourceCRS are there to be tolerated.
    const std::string text =
        "Title with  blanks\r\n"
        "some/catalogue.xml rest ignored\r\n"
        "france.bnd 3 4 0.5 rest\r\n"
        "--sourceCRS=LAMB93 --sourceFormat=ENHCS\r\n"
        "2 3 1 2 3 0.1 5\r\n"
        "  1 10 20 30 0.2 6 ignored\r\n"
        "--sourceCRS=LAMB93 --targetCRS=X --sourceFormat=ENV --sourceCRS=LAMB93.SYNTHH\n"
        "1\n"
        "4 600000 6600000 12.5\n"
        "--sourceCRS=RGF93G --sourceFormat=LPH.METERS.DEGREES\n";
    // The counts line reads as boundary file, 3 CRSs, up to 4 points and a shift of 0.5. The 3
    // fixes how many option lines must follow; the 4 is the highest point number an entry may
    // carry.
    std::istringstream in(text);
    std::ostringstream echo;
    const TestDefinition test = ReadTestFile(in, "t.txt", &echo);
    EXPECT_EQ(test.title, "Title with  blanks");
    EXPECT_EQ(test.cataloguePath, "some/catalogue.xml");
    EXPECT_EQ(test.boundaryFile, "france.bnd");
    EXPECT_EQ(test.crsCount, 3);
    EXPECT_EQ(test.pointCount, 4);
    EXPECT_EQ(test.maxShift, 0.5);
    ASSERT_EQ(test.blocks.size(), 3u);
    EXPECT_EQ(test.blocks[0].optionLine, "--sourceCRS=LAMB93 --sourceFormat=ENHCS");
    // A later entry of the same number replaces the earlier one; CS blocks carry two more.
    ASSERT_EQ(test.blocks[0].points.size(), 2u);
    const TestPoint& p1 = test.blocks[0].points.at(1);
    EXPECT_EQ(p1.first, 10);
    EXPECT_EQ(p1.third, 30);
    EXPECT_EQ(p1.further1, 0.2);
    EXPECT_EQ(p1.further2, 6);
    EXPECT_EQ(test.blocks[0].points.at(3).first, 1);
    // With V in the source format the third number is the vertical height.
    const TestPoint& p4 = test.blocks[1].points.at(4);
    EXPECT_EQ(p4.third, 0);
    EXPECT_EQ(p4.V, 12.5);
    // The file may end right after the last option line: that is a block without points. Ending
    // before an announced option line is a fault, as the next test checks.
    EXPECT_TRUE(test.blocks[2].points.empty());
    // The echo repeats the title and, for an entry, its number and three coordinates in default
    // stream form, so 6600000 becomes 6.6e+06. The further values are left out, and the entry with
    // V shows its third number as 0 and not 12.5. A block without entries adds nothing, not even
    // the completed text.
    EXPECT_EQ(echo.str(), "Title with  blanks\n3 1 2 3\n1 10 20 30\n" + CompletedText +
                              "\n4 600000 6.6e+06 0\n" + CompletedText + "\n");
}

TEST(ReadTestFile, FaultsNameTheFileAndTheLine) {
    const std::string head = "T\ncat.xml\n";
    const std::string oneBlock = head + "1 2 1\n--sourceCRS=A --sourceFormat=XYZ\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", "t.txt:1: file ends before the title"},
        {"T\n", "t.txt:2: file ends before the catalogue path"},
        {"T\n  \n", "t.txt:2: missing catalogue path"},
        {head, "t.txt:3: file ends before the number of CRS definitions"},
        {head + "bound.bnd\n", "t.txt:3: missing number of CRS definitions"},
        {head + "2 3\n4\n", "t.txt:3: missing maximum expected shift"},
        // A first word that does not begin with a digit is the boundary file.
        {head + "-1 3 1\n", "t.txt:3: missing maximum expected shift"},
        {head + "b.bnd -1 3 1\n", "t.txt:3: number of CRS definitions outside 0 to 1000: -1"},
        {head + "1 -3 1\n", "t.txt:3: number of points outside 0 to 10000000: -3"},
        {head + "1001 3 1\n", "t.txt:3: number of CRS definitions outside 0 to 1000: 1001"},
        {head + "1 20000000 1\n", "t.txt:3: number of points outside 0 to 10000000: 20000000"},
        {head + "1 99999999999 1\n", "t.txt:3: invalid number of points: 99999999999"},
        {head + "1 2.5 1\n", "t.txt:3: invalid number of points: 2.5"},
        {head + "1 2 x\n", "t.txt:3: invalid maximum expected shift: x"},
        {head + "1 2 nan\n", "t.txt:3: invalid maximum expected shift: nan"},
        {head + "2 2 1\n--sourceCRS=A --sourceFormat=XYZ\n",
         "t.txt:5: file ends before the option line"},
        {oneBlock + "3\n", "t.txt:5: number of point entries outside 0 to 2: 3"},
        {oneBlock + "1\n3 1 2 3\n", "t.txt:6: point number outside 1 to 2: 3"},
        {oneBlock + "1\n0 1 2 3\n", "t.txt:6: point number outside 1 to 2: 0"},
        {oneBlock + "1\n-1 1 2 3\n", "t.txt:6: point number outside 1 to 2: -1"},
        {oneBlock + "1\nx 1 2 3\n", "t.txt:6: invalid point number: x"},
        {oneBlock + "2\n1 1 2 3\n2 1 2\n", "t.txt:8: file ends before the coordinate"},
        {oneBlock + "2\n1 1 2 3\n", "t.txt:7: file ends before the point number"},
        {oneBlock + "1\n1 1 abc 3\n", "t.txt:6: invalid coordinate: abc"},
        {oneBlock + "1\n1 1 2 1e999\n", "t.txt:6: invalid coordinate: 1e999"},
        {head + "1 2 1\n--sourceCRS=A --sourceFormat=ENHCS\n1\n1 1 2 3 4\n",
         "t.txt:7: file ends before the coordinate"},
        {std::string(MaxTestLineLength + 1, 'a') + "\n",
         "t.txt:1: " + LegacyLineTooLong + std::to_string(MaxTestLineLength)},
    };
    // The same lines ended by CR LF, by lone CRs or by the three in turn are named by the same
    // numbers.
    for (const line_ends::LineEnds ends : line_ends::EveryLineEnds()) {
        for (const Case& c : cases) {
            const std::string text = line_ends::WithLineEnds(c.text, ends);
            // Cut to 80 characters because one case is a line longer than MaxTestLineLength, which
            // would swamp a failure message.
            SCOPED_TRACE(std::string(line_ends::LineEndsName(ends)) + ": " + text.substr(0, 80));
            std::istringstream in(text);
            std::string error = "no error";
            try {
                // The echo is optional; a null pointer asks for none.
                ReadTestFile(in, "t.txt", nullptr);
            } catch (const std::string& thrown) {
                error = thrown;
            }
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST(ReadTestList, NamesAndFaults) {
    // The names are plain words after the count, spread over lines and separated by blanks or
    // tabs. Reading ends with the third name, so the remaining words are not taken as tests.
    std::istringstream good("3 a\n\tb  \r\nc extra words are ignored\n");
    EXPECT_EQ(ReadTestList(good, "l.txt"), (std::vector<std::string>{"a", "b", "c"}));
    std::istringstream none("0\n");
    EXPECT_TRUE(ReadTestList(none, "l.txt").empty());

    struct Case {
        std::string text;
        std::string error;
    };
    // A count that cannot be read as an integer gives the general text with the file name and no
    // line. One that reads but is out of range, such as -2, gives file and line. The upper limit
    // is the largest 32-bit int.
    const std::vector<Case> cases = {
        {"", TestListCountUnreadable + "l.txt"},
        {"two a b", TestListCountUnreadable + "l.txt"},
        {"2.5 a b", TestListCountUnreadable + "l.txt"},
        {"-2 a b", "l.txt:1: number of test files outside 0 to 2147483647: -2"},
        {"3\na b\n", "l.txt:3: file ends before the test name"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::string error = "no error";
        try {
            ReadTestList(in, "l.txt");
        } catch (const std::string& text) {
            error = text;
        }
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// ---------------------------------------------------------------------------------------------

TEST(RunTest, ResidualsOfEveryPairOnTheSampleCatalogue) {
    // The RunTest cases share this directory name and leave list.txt and logs behind. A later case
    // expects list.txt to be missing, so the directory has to come back empty.
    const fs::path dir = ScratchDirectory("orvex_test_runner");
    CopyFixtures(dir);
    const std::string out = RunCapturingStdout((dir / "list.txt").string(), 1);

    // Projected, geographic and geocentric CRSs: 16 pairs, every residual below 1 mm.
    const std::string projgeo = ReadFile(dir / "testprojgeo.log");
    const std::vector<std::string> lines = Lines(projgeo);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Projected, geographic and geocentric CRSs on RGF93 v1 and WGS 84");
    EXPECT_EQ(lines[1], TestMaxShiftLabel + "1");
    EXPECT_EQ(lines[2], TestResidualsLine);
    const auto sections = PairSections(projgeo);
    // Four CRSs paired in both directions and with themselves: 4 x 4.
    EXPECT_EQ(sections.size(), 16u);
    EXPECT_EQ(projgeo.find("larger than expected"), std::string::npos);
    // Residual texts carry labels such as "E:", so a log without a single colon has no point line
    // with a residual text.
    EXPECT_EQ(projgeo.find(":"), std::string::npos) << "no residual text expected";
    // Checked first because the map is const: a missing heading would make at() throw instead of
    // giving a readable failure.
    ASSERT_EQ(sections.count("(1 to 2) RGF93G. to LAMB93."), 1u);
    const std::vector<std::string>& toLambert = sections.at("(1 to 2) RGF93G. to LAMB93.");
    ASSERT_EQ(toLambert.size(), 4u);
    EXPECT_EQ(toLambert[0], "1    652301.565  6861302.726   100.000");
    // Point 4 has no expected value in the geocentric and UTM blocks: skipped for those pairs.
    EXPECT_EQ(sections.at("(1 to 3) RGF93G. to RGF93GEO.").size(), 3u);
    EXPECT_EQ(sections.at("(2 to 4) LAMB93. to UTM31W.").size(), 3u);
    EXPECT_EQ(sections.at("(4 to 1) UTM31W. to RGF93G.").size(), 3u);
    EXPECT_EQ(sections.at("(2 to 1) LAMB93. to RGF93G.").size(), 4u);

    // The Helmert test: its deliberately wrong expected latitude of point 2 in WGS 84 (11 mm)
    // shows in every pair that reads or checks it, and only there.
    const std::string helmert = ReadFile(dir / "testhelmert.log");
    const auto pairs = PairSections(helmert);
    // Three CRSs, so 3 x 3 pairs.
    EXPECT_EQ(pairs.size(), 9u);
    int marks = 0;
    for (const auto& [heading, points] : pairs) {
        for (const std::string& line : points) {
            if (line.find(TestShiftMarkMiddle) == std::string::npos) continue;
            ++marks;
            EXPECT_TRUE(StartsWith(line, "2 ")) << heading << ": " << line;
            EXPECT_NE(line.find(TestShiftMarkClose), std::string::npos);
        }
    }
    // The wrong latitude belongs to CRS 2. It is the expected value in 1 to 2 and 3 to 2, and the
    // input in 2 to 1 and 2 to 3, which makes four marks. The pair 2 to 2 does not show it.
    EXPECT_EQ(marks, 4);
    const std::vector<std::string>& toWgs = pairs.at("(1 to 2) NTFG. to WGS84G.");
    ASSERT_EQ(toWgs.size(), 3u);
    EXPECT_EQ(toWgs[0], "1      2.349277031   48.849930761   143.200");
    // A tiny negative residual keeps its sign when it rounds to zero, so both -0.0 and 0.0 are
    // right here. Changing the number formatting would break this match.
    EXPECT_NE(toWgs[1].find("  L: -0.0  P:-11.1  H: -0.0  W:  0.0 **** shift (11.0"),
              std::string::npos)
        << toWgs[1];
    // Input and expected value are the same wrong number here, so the error cancels and no mark is
    // written.
    EXPECT_EQ(pairs.at("(2 to 2) WGS84G. to WGS84G.")[1].find("shift"), std::string::npos);
    const std::vector<std::string>& toLambert93 = pairs.at("(1 to 3) NTFG. to LAMB93.");
    ASSERT_EQ(toLambert93.size(), 3u);
    EXPECT_EQ(toLambert93[2], "3    940518.572  6326903.218  1041.430");

    // Standard output: titles, entries, headings, the marks and the end.
    EXPECT_NE(out.find("NTF to WGS 84 and RGF93 v1 through EPSG:1193"), std::string::npos);
    EXPECT_NE(out.find("1 2.35 48.85 100\n"), std::string::npos);
    // The carriage return puts the heading at the start of the current console line. Its 25
    // characters and the 22 blanks place the mark after 47 characters.
    EXPECT_NE(out.find("\r(1 to 2) NTFG. to WGS84G." + std::string(22, ' ') + TestShiftMarkOpen),
              std::string::npos);
    // Compares the very end of the output, so nothing may be printed after the closing text.
    EXPECT_EQ(out.substr(out.size() - TestRunCompleted.size()), TestRunCompleted);
}

TEST(RunTest, MultipleCrsModeFromTheFirstCrs) {
    const fs::path dir = ScratchDirectory("orvex_test_runner");
    CopyFixtures(dir);
    // Mode 2 transforms the points of the first CRS to all the CRSs of the test, the first
    // included, and compares nothing. Its log is laid out much like a test file: title, catalogue,
    // counts, then one block per target.
    RunCapturingStdout((dir / "list.txt").string(), 2);
    const std::vector<std::string> lines = Lines(ReadFile(dir / "testprojgeo.log"));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Projected, geographic and geocentric CRSs on RGF93 v1 and WGS 84");
    EXPECT_EQ(lines[1], SampleCatalogue());
    EXPECT_EQ(lines[2], "4 4");

    // Sections: the target block's option line, P, the points.
    std::map<std::string, std::vector<std::string>> sections;
    std::string current;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        if (StartsWith(lines[i], "--")) {
            current = lines[i];
            ASSERT_LT(i + 1, lines.size());
            // Steps over the count line so that the loop continues with the points. The count is
            // the number of points the test declares, not of lines written: the UTM block says 4
            // and lists 3.
            EXPECT_EQ(lines[++i], "4");
            sections[current];
        } else {
            sections[current].push_back(lines[i]);
        }
    }
    // Counted before the lookups below, because operator[] would quietly add a section for a
    // missing option line.
    ASSERT_EQ(sections.size(), 4u);
    // Point 4 has no geocentric expected value but is transformed (PROJ: cs2cs, see README).
    const std::vector<std::string>& geocentric =
        sections["--sourceCRS=RGF93GEO --sourceFormat=XYZ"];
    ASSERT_EQ(geocentric.size(), 4u);
    const std::vector<double> xyz = Numbers(geocentric[3]);
    ASSERT_EQ(xyz.size(), 3u);
    EXPECT_NEAR(xyz[0], 4339932.6365, 1e-3);
    EXPECT_NEAR(xyz[1], -113645.1356, 1e-3);
    EXPECT_NEAR(xyz[2], 4656922.3206, 1e-3);
    // Point 4 lies west of UTM zone 31: its failure is left out.
    EXPECT_EQ(sections["--sourceCRS=UTM31W --sourceFormat=ENH"].size(), 3u);
    // Mode 2 checks no expected values, so not even a large difference may leave a mark.
    EXPECT_EQ(ReadFile(dir / "testprojgeo.log").find("shift"), std::string::npos);

    const std::vector<std::string> helmert = Lines(ReadFile(dir / "testhelmert.log"));
    // Three header lines, then for three targets an option line, a count and three points: 3 + 3 x
    // 5 = 18.
    ASSERT_EQ(helmert.size(), 3u + 3u * 5u);
    EXPECT_EQ(helmert[2], "3 3");
}

TEST(RunTest, BadInputGivesTheTextsAndWritesTheOpenTestLog) {
    const fs::path dir = ScratchDirectory("orvex_test_runner");
    const std::string list = (dir / "list.txt").string();
    EXPECT_EQ(RunError(list, 1), MessageFragment[FRAG_CANNOT_OPEN] + list);
    // The list does not exist yet, so this text also shows that the mode is checked before the
    // list is opened.
    EXPECT_EQ(RunError(list, 3), ErrorCode[ERR_INVALID_ARGUMENT] + ": 3");

    WriteFile(list, "1\nmissing\n");
    // A name in the list stands for a .txt file in the directory of the list, not in the working
    // directory.
    EXPECT_EQ(RunError(list, 1),
              MessageFragment[FRAG_CANNOT_OPEN] + (dir / "missing.txt").string());

    // A truncated test file: nothing is run and no log is written.
    WriteFile(list, "1 short");
    WriteFile(dir / "short.txt", "Short\n" + SampleCatalogue() +
                                     "\n2 3 1\n--sourceCRS=LAMB93 "
                                     "--sourceFormat=ENH\n2\n1 1 2 3\n");
    EXPECT_EQ(RunError(list, 1), (dir / "short.txt").string() + ":7: " + TestFileEndsBefore +
                                     TestFileItem[TEST_ITEM_POINT_NUMBER]);
    EXPECT_FALSE(fs::exists(dir / "testshort.log"));

    // A missing catalogue: the loader's text passes.
    WriteFile(dir / "short.txt", "Short\nnone.xml\n0 0 1\n");
    // Zero CRSs and zero points pass the reader, so the run gets as far as loading the catalogue.
    // The path appears in the error as the test file wrote it.
    EXPECT_EQ(RunError(list, 1), ErrorCode[ERR_BAD_METADATA_FILENAME] + ": none.xml");

    // A CRS the catalogue lacks gives its pair a status line; a test whose block asks for
    // longitudes and latitudes without an angular unit ends the run with the format check's text
    // as its file is read, before its log is opened, the earlier tests' logs complete. The runner
    // itself writes nothing to the run's log.
    WriteFile(list, "3 good bad nounit");
    WriteFile(dir / "good.txt", "Good\n" + SampleCatalogue() +
                                    "\n1 1 1\n--sourceCRS=LAMB93 --sourceFormat=ENH\n1\n"
                                    "1 652301.5648 6861302.7259 100\n");
    // The option line for NOSUCH is followed directly by the next one, which the reader takes as a
    // block without points. The status line must therefore come from the pair and not from
    // transforming a point.
    WriteFile(dir / "bad.txt", "Bad\n" + SampleCatalogue() +
                                   "\n2 1 1\n--sourceCRS=NOSUCH --sourceFormat=ENH\n"
                                   "--sourceCRS=LAMB93 --sourceFormat=ENH\n1\n"
                                   "1 652301.5648 6861302.7259 100\n");
    WriteFile(dir / "nounit.txt",
              "No unit\n" + SampleCatalogue() +
                  "\n2 1 1\n--sourceCRS=LAMB93 --sourceFormat=ENH\n1\n"
                  "1 652301.5648 6861302.7259 100\n"
                  "--sourceCRS=RGF93G --sourceFormat=LPH\n1\n1 2.35 48.85 100\n");
    const fs::path runLog = dir / "run.log";
    std::string error;
    {
        // The inner block ends this scope before the log is read below.
        const RunLogScope scope(runLog.string());
        error = RunError(list, 1);
    }
    // The block wrote plain LPH; the message shows the format with its linear unit, METERS, filled
    // in.
    EXPECT_EQ(error,
              "The source format LPH.METERS needs an angular unit for the longitude and latitude "
              "(LPH.METERS.DEGREES)");
    EXPECT_EQ(ReadFile(runLog), "");
    const std::string good = ReadFile(dir / "testgood.log");
    // Three header lines, the heading of the pair 1 to 1 and its one point.
    EXPECT_EQ(Lines(good).size(), 5u) << good;
    const std::string bad = ReadFile(dir / "testbad.log");
    EXPECT_NE(bad.find("(1 to 1) NOSUCH. to NOSUCH.\n" +
                       OperateResult[OP_SOURCE_GEODETIC_CRS_NOT_FOUND] + "\n"),
              std::string::npos)
        << bad;
    EXPECT_FALSE(fs::exists(dir / "testnounit.log"));
}

TEST(RunTest, ATestLogNeverReplacesAFileTheRunReads) {
    // The test log of the first test is a link to the catalogue that the test loads: the run is
    // refused with both names, before the log is written; no file changes, none is left behind.
    const fs::path dir = ScratchDirectory("orvex_test_runner");
    CopyFixtures(dir);
    const fs::path catalogue = dir / "catalogue.xml";
    // A private copy, so that a run which did write through the link would damage this file and
    // not the sample catalogue the other tests load.
    fs::copy_file(SampleCatalogue(), catalogue);
    for (const char* name : {"projgeo.txt", "helmert.txt"}) {
        std::string text = ReadFile(dir / name);
        text.replace(text.find(SampleCatalogue()), SampleCatalogue().size(), catalogue.string());
        WriteFile(dir / name, text);
    }
    // The two paths differ as text. The clash is found only if the link is followed to the file it
    // names.
    fs::create_symlink(catalogue, dir / "testprojgeo.log");
    // An earlier log of the other test: it has to survive, because a clash in one test stops the
    // run before the logs of the others are replaced.
    WriteFile(dir / "testhelmert.log", "previous\n");
    const std::string before = ReadFile(catalogue);
    const std::string error = RunError((dir / "list.txt").string(), 1);
    // The message names the link itself, not its target, followed by the catalogue path as the
    // test file gives it.
    EXPECT_EQ(error, FileClashMessage + ": " + (dir / "testprojgeo.log").string() + FileClashJoin +
                         catalogue.string());
    EXPECT_EQ(ReadFile(catalogue), before);
    EXPECT_EQ(ReadFile(dir / "testhelmert.log"), "previous\n");
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_NE(entry.path().extension(), ReplacementFileSuffix) << entry.path();
    }
}

TEST(RunTest, TheDispatcherRunsBothModes) {
    const fs::path dir = ScratchDirectory("orvex_test_runner");
    CopyFixtures(dir);
    OptionsRecord options;
    ResetOptions(&options);
    // The dispatcher takes the list from the source pathname, the field that otherwise names a
    // data file.
    options.source.pathname = (dir / "list.txt").string();
    options.multipleCRS = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(processOptionsRecord(options), "");
    testing::internal::GetCapturedStdout();
    // The second line tells the modes apart: mode 2 writes the catalogue path there, mode 1 the
    // maximum shift.
    EXPECT_EQ(Lines(ReadFile(dir / "testhelmert.log"))[1], SampleCatalogue());

    // multipleCRS stays set, so the check below shows which of the two flags wins. The run also
    // replaces the log of the one before.
    options.runTest = 1;  // before multipleCRS
    testing::internal::CaptureStdout();
    EXPECT_EQ(processOptionsRecord(options), "");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Lines(ReadFile(dir / "testhelmert.log"))[1], TestMaxShiftLabel + "1");

    options.source.pathname = (dir / "none.txt").string();
    std::string error;
    try {
        processOptionsRecord(options);
    } catch (const std::string& text) {
        error = text;
    }
    // The runner's text passes through the dispatcher unchanged, with no prefix added.
    EXPECT_EQ(error, MessageFragment[FRAG_CANNOT_OPEN] + options.source.pathname);
}

// orvexCmd with the arguments; returns its standard output and sets its exit status.
std::string RunOrvexCmd(const fs::path& dir, const std::vector<std::string>& arguments,
                        int* exitStatus) {
    // The qualification is required: this function has the same name and hides the helper of
    // processing_test, so an unqualified call would find just the three-parameter form and not
    // compile.
    const CommandRun run = processing_test::RunOrvexCmd(dir, arguments);
    *exitStatus = run.status;
    return run.out;
}

TEST(RunTest, ThroughOrvexCmd) {
#ifndef ORVEX_CMD_PATH
    // GTEST_SKIP returns from the test, so nothing below runs, though it must still compile
    // without the program.
    GTEST_SKIP() << "orvexCmd is not built";
#endif
    const fs::path dir = ScratchDirectory("orvex_test_runner");
    CopyFixtures(dir);
    const std::string list = (dir / "list.txt").string();
    // Starts at a value that fails the checks below if the helper does not set it.
    int status = -1;
    const std::string out = RunOrvexCmd(dir, {"--runTest", "--sourcePathname=" + list}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find(TestRunCompleted), std::string::npos) << out;
    EXPECT_EQ(PairSections(ReadFile(dir / "testhelmert.log")).size(), 9u);

    // The short options select mode 2 on the same list: its third line holds the counts, where
    // mode 1 writes TestResidualsLine.
    RunOrvexCmd(dir, {"-T", "-p", list}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Lines(ReadFile(dir / "testprojgeo.log"))[2], "4 4");

    // An error is printed and written once to the run's log, as "ORVEX ERROR" and the text.
    const std::string missing = (dir / "none.txt").string();
    const std::string log = (dir / "run.log").string();
    const std::string printed = RunOrvexCmd(
        dir, {"--runTest", "--sourcePathname=" + missing, "--logPathname=" + log}, &status);
    const std::string text = MessageFragment[FRAG_CANNOT_OPEN] + missing;
    EXPECT_NE(printed.find(text), std::string::npos) << printed;
    EXPECT_EQ(ReadFile(log), ErrorTag + "\n" + text + "\n");
}

}  // namespace
