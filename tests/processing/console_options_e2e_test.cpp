// orvexCmd's options as the built program reads them: a data-file path is taken as it is given,
// an '@' included; the epochs and the display precision are numbers that make up their whole
// value; the grid loading modes are the modes a run can use; a result that cannot be written on
// standard output is a failure. Every run has a time limit, and the
// files of its folder are compared byte for byte before and after it; the points it writes are
// checked against PROJ's values.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/names.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

constexpr int TimeLimitSeconds = 60;

// Two points of RGF93 v1 (longitude, latitude in degrees, ellipsoidal height) and their Lambert-93
// coordinates from PROJ:
//   echo "48.85 2.35 100" | cs2cs -f %.4f EPSG:4171 EPSG:2154   -> 652301.5648 6861302.7259 100
//   echo "45.5 3.25 50" | cs2cs -f %.4f EPSG:4171 EPSG:2154     -> 719524.0021 6488979.1428 50
struct ReferencePoint {
    const char* id;
    const char* line;  // the source line
    double e, n, h;
};
const ReferencePoint Paris{"P1", "P1 2.35 48.85 100\n", 652301.5648, 6861302.7259, 100.0};
const ReferencePoint Auvergne{"Q1", "Q1 3.25 45.5 50\n", 719524.0021, 6488979.1428, 50.0};

class ConsoleOptions : public ProgramTest {
  protected:
    ConsoleOptions() : ProgramTest("orvex_console_options") {}

    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        work_ = dir_ / "work";
        fs::create_directories(work_);
    }

    std::string Work(const std::string& name) const { return (work_ / name).string(); }

    // A run from RGF93 v1 geographic to Lambert-93 through the sample catalogue, with `more`
    // options after the sides.
    std::vector<std::string> LambertRun(const std::vector<std::string>& more) const {
        std::vector<std::string> arguments = {"--metadataFile=" + SampleCatalogue(),
                                              "--sourceCRS=RGF93G",
                                              "--sourceFormat=ILPH.METERS.DEGREES",
                                              "--targetCRS=LAMB93", "--targetFormat=IENH.METERS"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    // Every regular file of the work folder with its bytes.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(work_)) {
            if (!entry.is_regular_file()) continue;
            files[fs::relative(entry.path(), work_).string()] = ReadFile(entry.path());
        }
        return files;
    }

    CommandRun RunTimed(const std::vector<std::string>& arguments) const {
        return Run(arguments, work_, TimeLimitSeconds);
    }

    fs::path work_;
};

// The one body line of a written target is the point, within a millimetre of PROJ's values.
void ExpectTargetPoint(const fs::path& target, const ReferencePoint& point) {
    const std::vector<std::string> body = BodyLines(target);
    ASSERT_EQ(body.size(), 1u) << ReadFile(target);
    const std::vector<std::string> w = Words(body[0]);
    ASSERT_EQ(w.size(), 4u) << body[0];
    EXPECT_EQ(w[0], point.id);
    EXPECT_NEAR(std::stod(w[1]), point.e, 1e-3) << body[0];
    EXPECT_NEAR(std::stod(w[2]), point.n, 1e-3) << body[0];
    EXPECT_NEAR(std::stod(w[3]), point.h, 1e-3) << body[0];
}

// The point line of a run of one point: the line that a single point prints (followed by the
// empty result line), or the one body line of the target of a data-file run (whose status line
// counts one point); "" when the run gave no such line.
std::string PointLine(const CommandRun& run, bool single, const fs::path& target) {
    if (single) {
        const std::vector<std::string> lines = Lines(run.out);
        EXPECT_EQ(lines.size(), 2u) << run.out;
        return lines.size() == 2 ? lines[0] : std::string();
    }
    EXPECT_EQ(run.Status(), PointsProcessed(1, 1));
    const std::vector<std::string> body = BodyLines(target);
    EXPECT_EQ(body.size(), 1u) << ReadFile(target);
    return body.size() == 1 ? body[0] : std::string();
}

// An '@' in a path of orvexCmd's arguments is a character of the path: the run reads and writes
// the files so named, never a file with a blank in its place. A path with a blank, given as one
// argument, is that path.
TEST_F(ConsoleOptions, APathIsTakenAsGivenWithItsAtSign) {
    const std::string keptTarget = "kept target\n";
    struct PathCase {
        const char* what;
        std::vector<std::string> paths;  // the path options, names below the work folder
        std::string written;             // the target the run writes
        const ReferencePoint* point;
    };
    const std::vector<PathCase> cases = {
        {"long options",
         {"--sourcePathname=a@b.in", "--targetPathname=site@1.txt"},
         "site@1.txt",
         &Paris},
        {"short options, joined", {"-pa@b.in", "-Psite@2.txt"}, "site@2.txt", &Paris},
        {"short options, apart", {"-p", "a@b.in", "-P", "site@3.txt"}, "site@3.txt", &Paris},
        {"blanks in one argument",
         {"--sourcePathname=a b.in", "-P", "site 4.txt"},
         "site 4.txt",
         &Auvergne},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(work_);
        fs::create_directories(work_);
        WriteFile(work_ / "a@b.in", Paris.line);
        WriteFile(work_ / "a b.in", Auvergne.line);
        for (const char* name : {"site 1.txt", "site 2.txt", "site 3.txt"}) {
            WriteFile(work_ / name, keptTarget);
        }
        std::map<std::string, std::string> expected = Snapshot();
        const CommandRun run = RunTimed(LambertRun(c.paths));
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out, PointsProcessed(1, 1) + "\n");
        ExpectTargetPoint(work_ / c.written, *c.point);
        std::map<std::string, std::string> after = Snapshot();
        after.erase(c.written);
        EXPECT_EQ(after, expected);  // the sources and the files with blanks as they were
    }

    // A source whose name holds an '@' and does not exist is not read from the file with a blank
    // in its place.
    fs::remove_all(work_);
    fs::create_directories(work_);
    WriteFile(work_ / "x y.in", Paris.line);
    const std::map<std::string, std::string> before = Snapshot();
    const CommandRun run = RunTimed(LambertRun({"-px@y.in", "-Pout.txt"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, MessageFragment[FRAG_CANNOT_OPEN] + "x@y.in\n");
    EXPECT_EQ(Snapshot(), before);
}

// A point of the 4D frame ETRF at epoch 2015.5 into the 3D frame LOCAL of chain4d.xml, through
// the plate motion of plates.txt in the key frame, from PROJ (tests/data/operate/
// chain4d_reference.txt, row etrf_2015_5_to_local):
//   echo 4201575.5 189856.1 4779066.2 2015.5 | cct -d 10 +proj=pipeline
//     +step +proj=helmert +convention=position_vector +x=0.054 +y=0.051 +z=-0.048 +s=0.0014
//       +rx=0.000891 +ry=0.00539 +rz=-0.008712 +dx=0.0001 +dy=0.0001 +dz=-0.0019 +ds=0.00011
//       +drx=0.000081 +dry=0.00049 +drz=-0.000792 +t_epoch=2010
//     +step +proj=helmert +convention=position_vector +drx=-0.000085 +dry=-0.000531 +drz=0.00077
//       +t_epoch=2021
//     +step +inv +proj=helmert +x=1 +y=2 +z=3
//   -> 4201574.8338933354 189853.7576738859 4779062.9286125358
// The written values are within a millimetre of these (and of the last digit's rounding); at
// epoch 2015 the same point lands some 24 mm away: an epoch read as its leading 2015 is a wrong
// coordinate.
TEST_F(ConsoleOptions, NumericOptionsAreReadWhole) {
    fs::copy_file(TestData("operate") / "chain4d.xml", work_ / "chain4d.xml");
    fs::copy_file(TestData("operate") / "plates.txt", work_ / "plates.txt");
    WriteFile(work_ / "xyz.txt", "P1 4201575.5 189856.1 4779066.2\n");
    WriteFile(work_ / "out.txt", "previous\n");
    const double expected[] = {4201574.8338933354, 189853.7576738859, 4779062.9286125358};
    const std::vector<std::string> point = {"P1", "4201575.5", "189856.1", "4779066.2"};
    const std::vector<std::string> file = {"--sourcePathname=xyz.txt", "--targetPathname=out.txt"};
    struct NumericCase {
        std::vector<std::string> options;
        std::string refusal;  // "" for a run that works
        int decimals;         // of the coordinates written
    };
    const std::string invalid = ErrorCode[ERR_INVALID_OPTION_OR_ARGUMENT] + ": ";
    const std::vector<NumericCase> cases = {
        {{"--sourceEpoch=2015.5"}, "", 3},
        {{"-e2015.5"}, "", 3},
        {{"-e", "2015.5", "-n0.0001"}, "", 4},
        {{"--sourceEpoch=2015.5", "--displayPrecision=0.1"}, "", 1},
        {{"--sourceEpoch=2015,5"}, invalid + "--sourceEpoch=2015,5", 0},
        {{"-e", "2015,5"}, invalid + "--sourceEpoch=2015,5", 0},
        {{"-e2015.5y"}, invalid + "--sourceEpoch=2015.5y", 0},
        {{"--sourceEpoch=2015.5", "--targetEpoch=2020,0"}, invalid + "--targetEpoch=2020,0", 0},
        {{"--sourceEpoch=2015.5", "--displayPrecision=0,001"},
         invalid + "--displayPrecision=0,001",
         0},
        {{"--sourceEpoch=2015.5", "-n", "1e-3m"}, invalid + "--displayPrecision=1e-3m", 0},
        {{"--sourceEpoch=nan"}, invalid + "--sourceEpoch=nan", 0},
    };
    for (const bool single : {true, false}) {
        for (const NumericCase& c : cases) {
            SCOPED_TRACE(c.options[0] + (single ? ", single point" : ", data file"));
            std::vector<std::string> arguments = {
                "--metadataFile=chain4d.xml", "--sourceCRS=ETRFGEO", "--sourceFormat=IXYZ",
                "--targetCRS=LOCALGEO",       "--targetFormat=IXYZ", "--boundaryFile=plates.txt"};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            const std::vector<std::string>& tail = single ? point : file;
            arguments.insert(arguments.end(), tail.begin(), tail.end());
            WriteFile(work_ / "out.txt", "previous\n");
            const std::map<std::string, std::string> before = Snapshot();
            const CommandRun run = RunTimed(arguments);
            if (!c.refusal.empty()) {
                EXPECT_EQ(run.status, 1);
                EXPECT_EQ(run.out, c.refusal + "\n");
                EXPECT_EQ(Snapshot(), before);
                continue;
            }
            EXPECT_EQ(run.status, 0) << run.out;
            const std::string line = PointLine(run, single, work_ / "out.txt");
            const std::vector<std::string> w = Words(line);
            ASSERT_GE(w.size(), 4u) << line;
            EXPECT_EQ(w[0], "P1");
            for (int i = 0; i < 3; ++i) {
                const std::string& number = w[static_cast<std::size_t>(i) + 1];
                EXPECT_NEAR(std::stod(number), expected[i],
                            1e-3 + 0.5 * std::pow(10.0, -c.decimals))
                    << line;
                const std::size_t dot = number.find('.');
                ASSERT_NE(dot, std::string::npos) << number;
                EXPECT_EQ(number.size() - dot - 1, static_cast<std::size_t>(c.decimals)) << line;
            }
        }
    }
}

// A point run through the synthetic height grid of the sample catalogue takes BINARY, ARRAY or
// UNDEFINED; HEADER and XML (a grid's header only) and names of no mode are refused before any
// grid is read or converted, whichever road the point takes. The heights against the grid's
// closed form (data/grids/README.md): h = H + N, N(3.5, 46.25) = 40 + 0.5 * 3.5 + 0.25 * 5.25 +
// 0.02 * 3.5 * 5.25 = 43.43 m.
TEST_F(ConsoleOptions, GridLoadingModesThatNoPointRunUsesAreRefused) {
    fs::create_directories(work_ / "grids");
    fs::copy_file(SampleCatalogue(), work_ / "sample.xml");
    fs::copy_file(fs::path(ORVEX_SOURCE_DIR) / "data" / "grids" / "synthetic_height.tac",
                  work_ / "grids" / "synthetic_height.tac");
    WriteFile(work_ / "in.txt", "P2 3.5 46.25 10\n");
    WriteFile(work_ / "out.txt", "previous\n");
    const std::vector<std::string> sides = {
        "--metadataFile=sample.xml", "--sourceCRS=RGF93G.SYNTHH",
        "--sourceFormat=ILPV.METERS.DEGREES", "--targetCRS=RGF93G",
        "--targetFormat=ILPH.METERS.DEGREES"};
    enum Road { SINGLE_POINT, DATA_FILE, POINT_VECTOR };
    const std::vector<std::vector<std::string>> roads = {
        {"P2", "3.5", "46.25", "10"},
        {"--sourcePathname=in.txt", "--targetPathname=out.txt"},
        {"--processAsVector", "--sourcePathname=in.txt", "--targetPathname=out.txt"}};
    const std::string refusedStart = ErrorCode[ERR_INVALID_OPTION_OR_ARGUMENT] + ": --gridLoading=";
    const std::string names = " (one of: BINARY, ARRAY, UNDEFINED)";
    struct ModeCase {
        std::vector<std::string> options;
        bool refused;
        std::string named;  // the value that a refusal names
    };
    const std::vector<ModeCase> cases = {
        {{}, false, ""},
        {{"--gridLoading=UNDEFINED"}, false, ""},
        {{"--gridLoading=ARRAY"}, false, ""},
        {{"-g", "BINARY"}, false, ""},
        {{"--gridLoading=HEADER"}, true, "HEADER"},
        {{"-gXML"}, true, "XML"},
        {{"--gridLoading=BINAY"}, true, "BINAY"},
        {{"--gridLoading=binary"}, true, "binary"},
        {{"-g", ""}, true, ""},
    };
    for (int road = SINGLE_POINT; road <= POINT_VECTOR; ++road) {
        for (const ModeCase& c : cases) {
            SCOPED_TRACE((c.options.empty() ? std::string("no option") : c.options.back()) +
                         ", road " + std::to_string(road));
            std::vector<std::string> arguments = sides;
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            arguments.insert(arguments.end(), roads[road].begin(), roads[road].end());
            fs::remove(work_ / "grids" / "synthetic_height.tbc");
            WriteFile(work_ / "out.txt", "previous\n");
            const std::map<std::string, std::string> before = Snapshot();
            const CommandRun run = RunTimed(arguments);
            if (c.refused) {
                EXPECT_EQ(run.status, 1);
                EXPECT_EQ(run.out, refusedStart + c.named + names + "\n");
                EXPECT_EQ(run.err, "");
                EXPECT_EQ(Snapshot(), before);  // no grid copy, no target
                continue;
            }
            EXPECT_EQ(run.status, 0) << run.out;
            const std::string line = PointLine(run, road == SINGLE_POINT, work_ / "out.txt");
            const std::vector<std::string> w = Words(line);
            ASSERT_GE(w.size(), 4u) << line;
            EXPECT_EQ(w[0], "P2");
            EXPECT_NEAR(std::stod(w[1]), 3.5, 1e-9);
            EXPECT_NEAR(std::stod(w[2]), 46.25, 1e-9);
            EXPECT_NEAR(std::stod(w[3]), 53.43, 1e-3);
            // Only BINARY writes the native copy of the ascii grid.
            EXPECT_EQ(fs::exists(work_ / "grids" / "synthetic_height.tbc"),
                      c.options.size() == 2 && c.options[1] == "BINARY");
        }
    }

    // The runs that load no grid ignore the header modes, and refuse a name of no mode.
    const CommandRun list = RunTimed({"--metadataFile=sample.xml", "--getCRSlist"});
    ASSERT_EQ(list.status, 0) << list.out;
    for (const std::string mode : {"HEADER", "XML"}) {
        SCOPED_TRACE(mode);
        const CommandRun run =
            RunTimed({"--metadataFile=sample.xml", "--getCRSlist", "--gridLoading=" + mode});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, list.out);
        const CommandRun area = RunTimed(
            {"--metadataFile=sample.xml", "--getValidityArea", "-sRGF93G.SYNTHH", "-g" + mode});
        EXPECT_EQ(area.status, 0) << area.out;
    }
    const CommandRun misspelt =
        RunTimed({"--metadataFile=sample.xml", "--getCRSlist", "--gridLoading=ARRAYS"});
    EXPECT_EQ(misspelt.status, 1);
    EXPECT_EQ(misspelt.out, refusedStart + "ARRAYS" + names + "\n");
}

// What orvexCmd prints must reach standard output: into a full device (/dev/full) or a closed
// standard output (`>&-`) the run exits with 1 and says so on standard error, whatever the mode
// that printed. The files of the run are written all the same, and a closed standard output
// lends its descriptor to none of them: the data-file target holds its point alone, against
// PROJ's values, and the log its error, never the point or the status line meant for standard
// output.
TEST_F(ConsoleOptions, AResultThatCannotBeWrittenIsAFailure) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fs::create_directories(work_ / "zone");
    WriteFile(work_ / "zone" / "orvex_options.xml", "<ORVEX_OPTIONS/>\n");
    WriteFile(work_ / "in.txt", Paris.line);
    struct OutputCase {
        std::vector<std::string> command;
        bool writesTarget;  // out.txt
    };
    const std::vector<OutputCase> cases = {
        {{"--metadataFile=" + SampleCatalogue(), "--getCRSlist"}, false},
        {{"--help"}, false},
        {{"--getZoneList"}, false},
        {{"--metadataFile=" + SampleCatalogue(), "--getValidityArea", "-sLAMB93", "-OJSON"}, false},
        {LambertRun({"P1", "2.35", "48.85", "100"}), false},
        {LambertRun({"--logPathname=run.log", "P1", "2.35", "48.85", "100"}), false},
        {LambertRun({"-pin.txt", "-Pout.txt"}), true},
        {LambertRun({"-pin.txt", "-Pout.txt", "--logPathname=run.log"}), true},
        {{"--bad"}, false},
    };
    const std::string said = StandardOutputCannotBeWritten;
    for (const std::string& output : {std::string("/dev/full"), ClosedStandardOutput}) {
        for (const OutputCase& c : cases) {
            SCOPED_TRACE(output + " " + c.command.back());
            fs::remove(work_ / "out.txt");
            fs::remove(work_ / "run.log");
            const std::map<std::string, std::string> before = Snapshot();
            const CommandRun run = RunOrvexCmd(dir_, c.command, work_, TimeLimitSeconds, output);
            EXPECT_EQ(run.status, 1);
            const std::vector<std::string> err = Lines(run.err);
            ASSERT_FALSE(err.empty());
            EXPECT_EQ(err.back().rfind(said, 0), 0u) << run.err;
            if (output == ClosedStandardOutput) {
                EXPECT_EQ(err.back(), said + ": " + std::strerror(EBADF));
            }
            std::map<std::string, std::string> after = Snapshot();
            if (c.writesTarget) {
                ExpectTargetPoint(work_ / "out.txt", Paris);
                EXPECT_EQ(ReadFile(work_ / "out.txt").find(OperateResult[OP_POINTS_PROCESSED]),
                          std::string::npos);
                after.erase("out.txt");
            }
            if (after.count("run.log") != 0) {
                EXPECT_EQ(after["run.log"], ErrorTag + "\n" + err.back() + "\n");
                after.erase("run.log");
            }
            EXPECT_EQ(after, before);
        }
    }

    // The same runs into a file that can be written exit with 0 and say nothing.
    for (const OutputCase& c : cases) {
        if (c.command.front() == "--bad") continue;
        SCOPED_TRACE(c.command.back());
        const CommandRun run = RunTimed(c.command);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.err.find(said), std::string::npos) << run.err;
    }
}

}  // namespace
