// The files of a run of the built orvexCmd are never lost: an output that is one of the run's
// files (its source, catalogue, grid, boundary file, or another output) is refused before
// anything is written, whatever the spelling of its path; a run killed or failed part way leaves
// the previous target as it was; a log that cannot be written is said once; a pipe in the place
// of a grid or a sidecar gives an error instead of blocking.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "model/names.h"
#include "tests/processing/run_support.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

// Two points inside the synthetic height grid of the sample catalogue (W -5, E 10, S 41, N 52).
const std::string TwoPoints = "P1 2.0 45.0 100.0\nP2 3.0 46.0 200.0\n";

class RunFiles : public ProgramTest {
  protected:
    RunFiles() : ProgramTest("orvex_run_files_e2e") {}

    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        work_ = dir_ / "work";
        fs::create_directories(work_ / "grids");
        const fs::path data = fs::path(ORVEX_SOURCE_DIR) / "data";
        fs::copy_file(data / "orvex_sample.xml", work_ / "orvex_sample.xml");
        fs::copy_file(data / "grids" / "synthetic_height.tac",
                      work_ / "grids" / "synthetic_height.tac");
        fs::copy_file(TestData("operate") / "epochs.xml", work_ / "epochs.xml");
        fs::copy_file(TestData("operate") / "plates.txt", work_ / "plates.txt");
        WriteFile(work_ / "pts.txt", TwoPoints);
        WriteFile(work_ / "t.txt_transfos", TwoPoints);
        WriteFile(work_ / "xyz.txt", "P1 4201000 170000 4780000\n");
        WriteFile(work_ / "out.txt", "previous\n");
    }

    std::string Work(const std::string& name) const { return (work_ / name).string(); }

    // The grid run: heights of the synthetic vertical frame to ellipsoidal heights through the
    // sample's synthetic grid.
    std::vector<std::string> GridRun(const std::string& source, const std::string& target) const {
        return SampleGridRun(work_, source, target);
    }

    // The epoch run: a change of epoch in the key frame, through the plate motion models of the
    // boundary file plates.txt.
    std::vector<std::string> BoundaryRun(const std::string& target) const {
        return {"--metadataFile=" + Work("epochs.xml"),
                "--sourceCRS=ETRFGEO",
                "--sourceFormat=IXYZ",
                "--sourceEpoch=2015.5",
                "--targetCRS=ITRFGEO",
                "--targetFormat=IXYZ",
                "--targetEpoch=2020",
                "--boundaryFile=plates.txt",
                "--sourcePathname=" + Work("xyz.txt"),
                "--targetPathname=" + target};
    }

    // Every regular file below the work folder with its bytes (links are not followed).
    std::map<std::string, std::string> Snapshot() const { return FilesBelow(work_); }

    // The names in the work folder that are temporary files.
    std::vector<std::string> Temporaries() const { return TemporariesIn(work_); }

    fs::path work_;
};

TEST_F(RunFiles, OutputsThatAreFilesOfTheRunAreRefusedBeforeAnythingIsWritten) {
    enum Road { GRID_RUN, BOUNDARY_RUN };
    enum Output { LOG, TARGET, FOLLOW_UP };
    struct Case {
        const char* what;
        Road road;
        Output output;
        std::string file;  // the file of the work folder that the output names
        std::string message;
    };
    const std::vector<Case> cases = {
        {"log = source", GRID_RUN, LOG, "pts.txt", FileClashMessage},
        {"log = catalogue", GRID_RUN, LOG, "orvex_sample.xml", FileClashMessage},
        {"log = target", GRID_RUN, LOG, "out.txt", FileClashMessage},
        {"target = catalogue", GRID_RUN, TARGET, "orvex_sample.xml", FileClashMessage},
        {"target = grid", GRID_RUN, TARGET, "grids/synthetic_height.tac", FileClashMessage},
        {"target = boundary file", BOUNDARY_RUN, TARGET, "plates.txt", FileClashMessage},
        {"follow-up file = source", GRID_RUN, FOLLOW_UP, "t.txt_transfos", TargetIsSourceMessage},
    };
    enum Spelling { PATH, DOT_SLASH, LINK };
    int links = 0;
    for (const Case& c : cases) {
        for (const Spelling spelling : {PATH, DOT_SLASH, LINK}) {
            SCOPED_TRACE(std::string(c.what) + ", spelling " + std::to_string(spelling));
            // The follow-up file is named by its target: the file without "_transfos".
            const std::string suffix = c.output == FOLLOW_UP ? FollowUpSuffix : "";
            const std::string named = c.file.substr(0, c.file.size() - suffix.size());
            std::string spelled;
            if (spelling == PATH) {
                spelled = Work(named);
            } else if (spelling == DOT_SLASH) {
                spelled = "./" + named;
            } else {
                const std::string link =
                    "link" + std::to_string(++links) + "_" + fs::path(named).filename().string();
                fs::create_symlink(work_ / c.file, work_ / (link + suffix));
                spelled = Work(link);
            }
            const std::string source = c.output == FOLLOW_UP ? Work(c.file) : Work("pts.txt");
            std::vector<std::string> arguments;
            if (c.road == BOUNDARY_RUN) {
                arguments = BoundaryRun(c.output == TARGET ? spelled : Work("out.txt"));
            } else {
                arguments = GridRun(source, c.output == LOG ? Work("out.txt") : spelled);
            }
            if (c.output == LOG) arguments.push_back("--logPathname=" + spelled);
            if (c.output == FOLLOW_UP) arguments.push_back("--followUpTransfos");

            const std::map<std::string, std::string> before = Snapshot();
            const CommandRun run = Run(arguments, work_);
            EXPECT_EQ(run.status, 1) << run.out;
            EXPECT_EQ(run.Status().rfind(c.message + ": ", 0), 0u) << run.Status();
            EXPECT_NE(run.Status().find(FileClashJoin), std::string::npos) << run.Status();
            EXPECT_EQ(Snapshot(), before);  // no byte written, no file made
        }
    }
}

TEST_F(RunFiles, AKilledRunLeavesThePreviousTarget) {
    // The source is a pipe that this test feeds: the run has written part of its target when it
    // is killed, whatever the speed of the machine.
    const std::string pipe = Work("feed.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const pid_t pid = StartOrvexCmd(dir_, GridRun(pipe, Work("out.txt")), work_);
    ASSERT_GT(pid, 0);
    void (*previousHandler)(int) = std::signal(SIGPIPE, SIG_IGN);
    std::FILE* feed = std::fopen(pipe.c_str(), "w");
    ASSERT_NE(feed, nullptr);
    const std::string part = ManyPoints(100000);
    std::fwrite(part.data(), 1, part.size(), feed);
    std::fflush(feed);
    // Wait until the run's temporary target holds bytes.
    bool writing = false;
    for (int i = 0; i < 3000 && !writing; ++i) {
        for (const std::string& name : Temporaries()) {
            std::error_code error;
            writing = writing || fs::file_size(work_ / name, error) > 0;
        }
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(writing);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::fclose(feed);
    std::signal(SIGPIPE, previousHandler);
    EXPECT_EQ(ReadFile(work_ / "out.txt"), "previous\n");
    EXPECT_FALSE(Temporaries().empty());  // the killed run's file, under its own name

    // The same run to its end: the full target, and no temporary file left.
    const int count = 100000;
    WriteFile(work_ / "all.txt", ManyPoints(count));
    const CommandRun run = Run(GridRun(Work("all.txt"), Work("out.txt")), work_);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.Status(), PointsProcessed(count, count));
    const std::vector<std::string> body = BodyLines(work_ / "out.txt");
    ASSERT_EQ(body.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(Words(body.back())[0], "P" + std::to_string(count - 1));
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(RunFiles, AFailedRunLeavesThePreviousTarget) {
    // A point file that breaks half way: in vector mode the first point that cannot be
    // transformed (outside the grid) ends the run; a full disk, simulated by a file size limit.
    std::string broken = ManyPoints(500);
    broken += "OUT 20.0 45.0 100.0\n";
    broken += ManyPoints(500);
    WriteFile(work_ / "broken.txt", broken);
    std::vector<std::string> vector = GridRun(Work("broken.txt"), Work("out.txt"));
    vector.push_back("--processAsVector");
    const CommandRun failed = Run(vector, work_);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.Status(), OperateResult[OP_OUTSIDE_SOURCE_CRS]);
    EXPECT_EQ(ReadFile(work_ / "out.txt"), "previous\n");
    EXPECT_TRUE(Temporaries().empty());

    WriteFile(work_ / "many.txt", ManyPoints(20000));
#ifdef ORVEX_CMD_PATH
    std::vector<std::string> limited = {"-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\"",
                                        ORVEX_CMD_PATH};
    const std::vector<std::string> run = GridRun(Work("many.txt"), Work("out.txt"));
    limited.insert(limited.end(), run.begin(), run.end());
    std::vector<char*> argv;
    std::string shell = "/bin/sh";
    argv.push_back(shell.data());
    for (std::string& w : limited) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    const int status = WaitForExit(pid, 120);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ReadFile(work_ / "out.txt"), "previous\n");
    EXPECT_TRUE(Temporaries().empty());
#endif
}

TEST_F(RunFiles, ALogThatCannotBeWrittenIsSaidOnceAndTheRunGoesOn) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::vector<std::string> arguments = GridRun(Work("pts.txt"), Work("out.txt"));
    arguments.push_back("--logPathname=/dev/full");
    arguments.push_back("--verbose");
    const CommandRun run = Run(arguments, work_);
    EXPECT_EQ(run.status, 0);
    // Standard output ends with the result (a verbose run names the catalogue it loads first);
    // standard error holds the grid's notices and the one line about the log.
    const std::string result = PointsProcessed(2, 2) + "\n";
    ASSERT_GE(run.out.size(), result.size());
    EXPECT_EQ(run.out.substr(run.out.size() - result.size()), result) << run.out;
    const std::string said = LogCannotBeWritten + ": /dev/full\n";
    const std::size_t first = run.err.find(said);
    ASSERT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(said, first + 1), std::string::npos) << run.err;
    EXPECT_EQ(BodyLines(work_ / "out.txt").size(), 2u);
}

TEST_F(RunFiles, APipeAsGridOrSidecarGivesAnErrorInsteadOfBlocking) {
    struct Case {
        const char* what;
        std::string pipe;
        std::vector<std::string> arguments;
    };
    const std::string catalogue = "--metadataFile=" + Work("orvex_sample.xml");
    const std::vector<Case> cases = {
        {"grid, point file", "grids/synthetic_height.tac",
         GridRun(Work("pts.txt"), Work("out.txt"))},
        {"sidecar, point file", "grids/synthetic_height.xml",
         GridRun(Work("pts.txt"), Work("out.txt"))},
        {"sidecar, CRS list", "grids/synthetic_height.xml", {catalogue, "--getCRSlist"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path pipe = work_ / c.pipe;
        const fs::path saved = work_ / "saved";
        if (fs::exists(pipe)) fs::rename(pipe, saved);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
        const pid_t pid = StartOrvexCmd(dir_, c.arguments, work_);
        ASSERT_GT(pid, 0);
        const int status = WaitForExit(pid, 60);
        EXPECT_NE(status, -1) << "the run did not end";
        const std::string out = ReadFile(dir_ / "stdout.txt");
        if (c.arguments.size() > 2) {
            EXPECT_EQ(status, 1) << out;
            EXPECT_NE(out.find(MessageFragment[FRAG_CANNOT_OPEN]), std::string::npos) << out;
            EXPECT_NE(out.find(pipe.filename().string()), std::string::npos) << out;
            EXPECT_EQ(ReadFile(work_ / "out.txt"), "previous\n");
        }
        fs::remove(pipe);
        if (fs::exists(saved)) fs::rename(saved, pipe);
    }
}

}  // namespace
