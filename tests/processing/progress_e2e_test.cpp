// The progress of a run of the built orvexCmd on standard error is one line that a person
// watches on a terminal: each text is a carriage return and the text, with no line end; the
// line is blanked (a carriage return, blanks as wide as the last text, a carriage return) when
// the progress ends, when the run fails, and before a notice; a file or a pipe gets no progress
// at all, and quiet and JSON runs write none. Standard output holds the results alone.
//
// Points: RGF93 geographic to Lambert-93,
//   echo "45.0 2.0 100" | cs2cs -f %.4f EPSG:4171 EPSG:2154   -> 621202.7315 6433917.9460 100
// heights on the sample's synthetic surface, h = H + N, N(2, 45) = 42.16 m (data/grids/README.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/names.h"
#include "tests/processing/run_support.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

// `count` lines of the same point, ids P1 to P<count>.
std::string SamePoints(int count, const std::string& coordinates) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "P" + std::to_string(i) + " " + coordinates + "\n";
    return text;
}

// The texts of a progress line: the parts between carriage returns, in order. A part that holds
// a line end (a notice written on a line of its own) is kept as it is.
std::vector<std::string> Shown(const std::string& bytes) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t next = bytes.find('\r', at + 1);
        parts.push_back(
            bytes.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next;
    }
    return parts;
}

// The blanking of a text of `width` characters.
std::string Blanking(std::size_t width) { return "\r" + std::string(width, ' ') + "\r"; }

class ConsoleProgress : public ProgramTest {
  protected:
    ConsoleProgress() : ProgramTest("orvex_progress_e2e") {}

    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        work_ = dir_ / "work";
        CopySample(work_);
    }

    std::string Work(const std::string& name) const { return (work_ / name).string(); }

    // A Lambert-93 run of `source` into out.txt.
    std::vector<std::string> LambertRun(const std::string& source) const {
        return {"--metadataFile=" + Work("orvex_sample.xml"),
                "--sourceCRS=RGF93G",
                "--sourceFormat=ILPH..DEGREES",
                "--targetCRS=LAMB93",
                "--targetFormat=IENH",
                "--sourcePathname=" + Work(source),
                "--targetPathname=" + Work("out.txt")};
    }

    // The synthetic grid road: orthometric heights to ellipsoidal heights.
    std::vector<std::string> GridRun(const std::string& loading) const {
        return {"--metadataFile=" + Work("orvex_sample.xml"),
                "--sourceCRS=RGF93G.SYNTHH",
                "--sourceFormat=ILPV..DEGREES",
                "--targetCRS=RGF93G",
                "--targetFormat=ILPH..DEGREES",
                "--gridLoading=" + loading};
    }

    SpawnedEnd OnTerminal(const std::vector<std::string>& arguments) const {
        SpawnSpec spec;
        spec.arguments = arguments;
        spec.workingDirectory = work_;
        spec.errorOnTerminal = true;
        return RunSpawned(dir_, spec);
    }

    // Every body line of out.txt is the Lambert-93 point of (2, 45, 100).
    void ExpectLambertPoints(std::size_t count) const {
        const std::vector<std::string> body = BodyLines(work_ / "out.txt");
        ASSERT_EQ(body.size(), count);
        for (const std::string& line : body) {
            const std::vector<std::string> w = Words(line);
            ASSERT_GE(w.size(), 4u) << line;
            EXPECT_NEAR(std::stod(w[1]), 621202.7315, 0.001) << line;
            EXPECT_NEAR(std::stod(w[2]), 6433917.9460, 0.001) << line;
            EXPECT_NEAR(std::stod(w[3]), 100.0, 0.001) << line;
        }
    }

    fs::path work_;
};

TEST_F(ConsoleProgress, DataFileCountsAreOneLineOnATerminal) {
    WriteFile(work_ / "in.txt", SamePoints(2500, "2.0 45.0 100.0"));
    const SpawnedEnd end = OnTerminal(LambertRun("in.txt"));
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.err, "\r1000\r2000" + Blanking(4));
    EXPECT_EQ(end.out, PointsProcessed(2500, 2500) + "\n");
    ExpectLambertPoints(2500);

    // The same run on a file, quiet or JSON on a terminal: no progress at all.
    struct Case {
        const char* what;
        std::string option;
        bool terminal;
    };
    for (const Case& c : std::vector<Case>{{"file", "", false},
                                           {"quiet", "--quiet", true},
                                           {"JSON", "--outputFormat=JSON", true}}) {
        SCOPED_TRACE(c.what);
        SpawnSpec spec;
        spec.arguments = LambertRun("in.txt");
        if (!c.option.empty()) spec.arguments.push_back(c.option);
        spec.workingDirectory = work_;
        spec.errorOnTerminal = c.terminal;
        const SpawnedEnd quiet = RunSpawned(dir_, spec);
        EXPECT_EQ(quiet.status, 0);
        EXPECT_EQ(quiet.err, "");
        ExpectLambertPoints(2500);
    }
}

TEST_F(ConsoleProgress, GridCopyProgressIsBlankedBeforeThePointIsPrinted) {
    std::vector<std::string> arguments = GridRun("BINARY");
    arguments.insert(arguments.end(), {"P1", "2", "45", "100"});
    const SpawnedEnd end = OnTerminal(arguments);
    EXPECT_EQ(end.status, 0);
    const std::string ascii = Work("grids/synthetic_height.tac");
    const std::string native = Work("grids/synthetic_height.tbc");
    const std::vector<std::string> parts = Shown(end.err);
    // A text per percent, then the blanking: "\r" + blanks, then the closing "\r".
    ASSERT_GE(parts.size(), 3u) << end.err;
    EXPECT_EQ(end.err.find('\n'), std::string::npos);
    const std::string last = "\r" + ascii + " => " + native + " ... 100%";
    EXPECT_EQ(parts[parts.size() - 3], last);
    EXPECT_EQ(parts[parts.size() - 2] + parts.back(), Blanking(last.size() - 1));
    for (std::size_t i = 0; i + 2 < parts.size(); ++i) {
        EXPECT_EQ(parts[i].rfind("\r" + ascii + " => " + native + " ... ", 0), 0u) << parts[i];
        EXPECT_EQ(parts[i].back(), '%') << parts[i];
    }
    const std::vector<std::string> w = Words(end.out);
    ASSERT_GE(w.size(), 4u) << end.out;
    EXPECT_EQ(w[0], "P1");
    EXPECT_NEAR(std::stod(w[3]), 142.16, 1e-3);

    // The copy is made: the next run has no progress to show, and on a file none is written.
    SpawnSpec onFile;
    onFile.arguments = arguments;
    onFile.workingDirectory = work_;
    fs::remove(native);
    const SpawnedEnd file = RunSpawned(dir_, onFile);
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(file.err, "");
    EXPECT_EQ(OnTerminal(arguments).err, "");
}

TEST_F(ConsoleProgress, GridAndDataFileProgressFollowOneAnother) {
    // An ascii grid read into memory shows its percentages, blanked before the counts start.
    WriteFile(work_ / "in.txt", SamePoints(1200, "2.0 45.0 100.0"));
    std::vector<std::string> arguments = GridRun("ARRAY");
    arguments.insert(arguments.end(),
                     {"--sourcePathname=" + Work("in.txt"), "--targetPathname=" + Work("out.txt")});
    const SpawnedEnd end = OnTerminal(arguments);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.out, PointsProcessed(1200, 1200) + "\n");
    const std::string grid = "\r => " + Work("grids/synthetic_height.tac") + " ... 100%";
    const std::string tail = grid + Blanking(grid.size() - 1) + "\r1000" + Blanking(4);
    ASSERT_GE(end.err.size(), tail.size()) << end.err;
    EXPECT_EQ(end.err.substr(end.err.size() - tail.size()), tail);
    EXPECT_EQ(end.err.find('\n'), std::string::npos);
    const std::vector<std::string> body = BodyLines(work_ / "out.txt");
    ASSERT_EQ(body.size(), 1200u);
    EXPECT_NEAR(std::stod(Words(body.back())[3]), 142.16, 1e-3);
}

TEST_F(ConsoleProgress, TheLineIsBlankedBeforeAnErrorOrANotice) {
    // A run that fails after its first thousand points (vector mode stops at the first point
    // outside the grid); the error alone on standard output.
    WriteFile(work_ / "broken.txt", SamePoints(1500, "2.0 45.0 100.0") + "OUT 20.0 45.0 100.0\n");
    std::vector<std::string> failing = GridRun("ARRAY");
    failing.insert(failing.end(), {"--sourcePathname=" + Work("broken.txt"),
                                   "--targetPathname=" + Work("out.txt"), "--processAsVector"});
    const SpawnedEnd failed = OnTerminal(failing);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, OperateResult[OP_OUTSIDE_SOURCE_CRS] + "\n");
    const std::string tail = "\r1000" + Blanking(4);
    ASSERT_GE(failed.err.size(), tail.size()) << failed.err;
    EXPECT_EQ(failed.err.substr(failed.err.size() - tail.size()), tail);
    EXPECT_FALSE(fs::exists(work_ / "out.txt"));

    // A log that cannot be written is said once the counts are shown: on a line of its own,
    // after the blanking.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    WriteFile(work_ / "in.txt", SamePoints(2500, "2.0 45.0 100.0"));
    std::vector<std::string> logged = LambertRun("in.txt");
    logged.insert(logged.end(), {"--logPathname=/dev/full", "--verbose"});
    const SpawnedEnd said = OnTerminal(logged);
    EXPECT_EQ(said.status, 0);
    EXPECT_EQ(said.err, "\r1000\r2000" + Blanking(4) + LogCannotBeWritten + ": /dev/full\n");
    ExpectLambertPoints(2500);
}

}  // namespace
