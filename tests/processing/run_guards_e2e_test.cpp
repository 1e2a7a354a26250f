// Guards of a run of the built orvexCmd around the files it writes: a target name as long as the
// file system takes works (its temporary name is fitted, a left-over one is still recognised),
// a longer one is refused before anything is written; the vector modes refuse outputs that are
// files of the run as every run does; a temporary file is never wider than its target; a run
// stopped by a signal removes its temporary files and ends as the signal would end it, leaving
// the previous target; a run that cannot start its threads goes on in the calling thread, and
// one that finds no memory says so. After every run the inputs are checked byte for byte.
//
// Points: RGF93 geographic to Lambert-93 (PROJ):
//   echo "45.0 2.0 100" | cs2cs -f %.4f EPSG:4171 EPSG:2154   -> 621202.7315 6433917.9460 100
//   echo "46.0 3.0 200" | cs2cs -f %.4f EPSG:4171 EPSG:2154   -> 700000.0000 6544473.8555 200
// heights on the sample's synthetic surface, h = H + N, N(2, 45) = 42.16 m (data/grids/README.md).
#include <gtest/gtest.h>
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
#include "tests/model/utf8_text.h"
#include "tests/processing/run_support.h"
#include "tests/processing/test_support.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVEX_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVEX_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ORVEX_UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVEX_UNDER_THREAD_SANITIZER 1
#endif
#endif

namespace {

using namespace processing_test;

const std::string TwoPoints = "P1 2.0 45.0 100.0\nP2 3.0 46.0 200.0\n";

using utf8_test::IsUtf8;
using utf8_test::Repeat;

class RunGuards : public ProgramTest {
  protected:
    RunGuards() : ProgramTest("orvex_run_guards_e2e") {}

    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        work_ = dir_ / "work";
        CopySample(work_);
        WriteFile(work_ / "pts.txt", TwoPoints);
        WriteFile(work_ / "out.txt", "previous\n");
    }

    std::string Work(const std::string& name) const { return (work_ / name).string(); }

    std::vector<std::string> LambertRun(const std::string& source,
                                        const std::string& target) const {
        return {"--metadataFile=" + Work("orvex_sample.xml"),
                "--sourceCRS=RGF93G",
                "--sourceFormat=ILPH..DEGREES",
                "--targetCRS=LAMB93",
                "--targetFormat=IENH",
                "--sourcePathname=" + source,
                "--targetPathname=" + target};
    }

    std::vector<std::string> GridRun(const std::string& source, const std::string& target) const {
        return SampleGridRun(work_, source, target);
    }

    SpawnedEnd RunWith(const std::vector<std::string>& arguments,
                       const std::string& shellFirst = "",
                       const std::vector<std::string>& environment = {}) const {
        SpawnSpec spec;
        spec.arguments = arguments;
        spec.workingDirectory = work_;
        spec.shellFirst = shellFirst;
        spec.environment = environment;
        return RunSpawned(dir_, spec);
    }

    Files Snapshot() const { return FilesBelow(work_); }
    std::vector<std::string> Temporaries() const { return TemporariesIn(work_); }

    // A run of `arguments` (with source Work("feed.txt"), a pipe) in the work folder.
    SpawnSpec Fed(const std::vector<std::string>& arguments,
                  const std::string& shellFirst = "") const {
        SpawnSpec spec;
        spec.arguments = arguments;
        spec.workingDirectory = work_;
        spec.shellFirst = shellFirst;
        return spec;
    }

    // The Lambert-93 points of TwoPoints in a target.
    void ExpectTwoLambertPoints(const fs::path& target) const {
        const std::vector<std::string> body = BodyLines(target);
        ASSERT_EQ(body.size(), 2u) << target;
        const double want[2][3] = {{621202.7315, 6433917.9460, 100.0},
                                   {700000.0000, 6544473.8555, 200.0}};
        for (int i = 0; i < 2; ++i) {
            const std::vector<std::string> w = Words(body[i]);
            ASSERT_GE(w.size(), 4u) << body[i];
            EXPECT_EQ(w[0], "P" + std::to_string(i + 1));
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(std::stod(w[k + 1]), want[i][k], 0.001);
        }
    }

    fs::path work_;
};

TEST_F(RunGuards, TargetNamesAsLongAsTheFileSystemTakesWork) {
    struct Case {
        const char* what;
        std::string name;  // the target's file name
        bool followUp;
        bool refused;  // the name, or its follow-up file's, is longer than 255 bytes
    };
    const std::string e = "\xC3\xA9";  // é, two bytes
    const std::vector<Case> cases = {
        {"240 bytes", Repeat("a", 236) + ".txt", false, false},
        {"230 bytes with its follow-up file", Repeat("b", 226) + ".txt", true, false},
        {"246 bytes with its follow-up file (255)", Repeat("c", 242) + ".txt", true, false},
        {"255 bytes", Repeat("d", 251) + ".txt", false, false},
        {"254 bytes of two-byte characters", Repeat(e, 125) + ".txt", false, false},
        {"a 250-byte extension", "x." + Repeat("y", 250), false, false},
        {"no extension, 255 bytes", Repeat("z", 255), false, false},
        {"256 bytes", Repeat("f", 252) + ".txt", false, true},
        {"247 bytes with its follow-up file (256)", Repeat("g", 243) + ".txt", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = Work(c.name);
        std::vector<std::string> arguments = LambertRun(Work("pts.txt"), target);
        if (c.followUp) arguments.push_back("--followUpTransfos");
        const Files before = Snapshot();
        const SpawnedEnd end = RunWith(arguments);
        if (c.refused) {
            const std::string named = c.followUp ? target + FollowUpSuffix : target;
            EXPECT_EQ(end.status, 1);
            EXPECT_EQ(end.out, FileNameTooLongMessage + ": " + named + "\n");
            EXPECT_EQ(Changed(before, Snapshot()), "");  // nothing written
            continue;
        }
        EXPECT_EQ(end.status, 0) << end.out;
        EXPECT_EQ(end.out, PointsProcessed(2, 2) + "\n");
        ExpectTwoLambertPoints(target);
        if (c.followUp) {
            EXPECT_EQ(Lines(ReadFile(target + FollowUpSuffix)).size(), 2u);
        }
        EXPECT_TRUE(Temporaries().empty());
        Files after = Snapshot();
        after.erase(c.name);
        after.erase(c.name + FollowUpSuffix);
        EXPECT_EQ(Changed(before, after), "");
        std::error_code ignored;
        fs::remove(target, ignored);
        fs::remove(target + FollowUpSuffix, ignored);
    }
}

TEST_F(RunGuards, AKilledRunsTemporaryBesideALongTargetIsFittedAndRemovedLater) {
    // The temporary files of a run killed while it writes: one beside a 230-byte target of
    // two-byte characters, one beside its 239-byte follow-up file.
    const std::string target = Work(Repeat("\xC3\xA9", 113) + ".txt");
    std::vector<std::string> arguments = LambertRun(Work("feed.txt"), target);
    arguments.push_back("--followUpTransfos");
    {
        FedRun run(dir_, work_ / "feed.txt", Fed(arguments));
        ASSERT_TRUE(run.Started());
        run.Feed(ManyPoints(100000));
        EXPECT_TRUE(WaitForTemporary(work_, true));
        ::kill(run.Pid(), SIGKILL);
        EXPECT_EQ(run.Wait(30).signal, SIGKILL);
    }
    const std::vector<std::string> left = Temporaries();
    EXPECT_EQ(left.size(), 2u);
    for (const std::string& name : left) {
        EXPECT_LE(name.size(), 255u) << name;
        EXPECT_TRUE(IsUtf8(name)) << name;
        EXPECT_EQ(name[0], '.') << name;
    }
    EXPECT_FALSE(fs::exists(target));

    // The next run of that target removes what the killed one left.
    arguments = LambertRun(Work("pts.txt"), target);
    arguments.push_back("--followUpTransfos");
    const SpawnedEnd end = RunWith(arguments);
    EXPECT_EQ(end.status, 0) << end.out;
    ExpectTwoLambertPoints(target);
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(RunGuards, VectorModesRefuseOutputsThatAreFilesOfTheRun) {
    // The follow-up name of out.txt is a link to the catalogue: a run that writes its follow-up
    // file would overwrite the catalogue; the vector mode writes none, so it is no output there.
    fs::create_symlink(work_ / "orvex_sample.xml", work_ / "out.txt_transfos");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string clash;  // empty: the run works
    };
    const std::string vector = "--processAsVector";
    std::vector<Case> cases = {
        {"target = catalogue", LambertRun(Work("pts.txt"), Work("orvex_sample.xml")),
         FileClashMessage},
        {"target = grid", GridRun(Work("pts.txt"), Work("grids/synthetic_height.tac")),
         FileClashMessage},
        {"target = source", LambertRun(Work("pts.txt"), Work("pts.txt")), TargetIsSourceMessage},
        {"log = catalogue", LambertRun(Work("pts.txt"), Work("new.txt")), FileClashMessage},
        {"log = target", LambertRun(Work("pts.txt"), Work("new.txt")), FileClashMessage},
        {"follow-up = catalogue, streamed", LambertRun(Work("pts.txt"), Work("out.txt")),
         FileClashMessage},
        {"follow-up = catalogue, as a vector", LambertRun(Work("pts.txt"), Work("out.txt")), ""},
    };
    cases[3].arguments.push_back("--logPathname=" + Work("orvex_sample.xml"));
    cases[4].arguments.push_back("--logPathname=" + Work("new.txt"));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (i != 5) cases[i].arguments.push_back(vector);
        if (i >= 5) cases[i].arguments.push_back("--followUpTransfos");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Files before = Snapshot();
        const SpawnedEnd end = RunWith(c.arguments);
        if (!c.clash.empty()) {
            EXPECT_EQ(end.status, 1) << end.out;
            EXPECT_EQ(end.out.rfind(c.clash + ": ", 0), 0u) << end.out;
            EXPECT_EQ(Changed(before, Snapshot()), "");
            continue;
        }
        EXPECT_EQ(end.status, 0) << end.out;
        EXPECT_EQ(end.out, PointsProcessed(2, 2) + "\n");
        ExpectTwoLambertPoints(work_ / "out.txt");
        Files after = Snapshot();
        after.erase("out.txt");
        Files kept = before;
        kept.erase("out.txt");
        EXPECT_EQ(Changed(kept, after), "");  // the catalogue untouched
        EXPECT_TRUE(fs::is_symlink(work_ / "out.txt_transfos"));
    }
}

TEST_F(RunGuards, ATemporaryFileIsNeverWiderThanItsTarget) {
    // While the run waits for the rest of its source (a pipe), its temporary file is looked at.
    struct Case {
        const char* what;
        bool exists;
        mode_t mode;  // of the existing target
    };
    const mode_t mask = ::umask(022);
    for (const Case& c : std::vector<Case>{{"0600 target", true, 0600},
                                           {"0640 target", true, 0640},
                                           {"0644 target", true, 0644},
                                           {"new target", false, 0644}}) {
        SCOPED_TRACE(c.what);
        const fs::path target = work_ / "secret.txt";
        fs::remove(target);
        if (c.exists) {
            WriteFile(target, "previous\n");
            ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        }
        FedRun run(dir_, work_ / "feed.txt", Fed(LambertRun(Work("feed.txt"), target.string())));
        ASSERT_TRUE(run.Started());
        run.Feed("P1 2.0 45.0 100.0\n");
        EXPECT_TRUE(WaitForTemporary(work_, false));
        for (const std::string& name : Temporaries()) {
            struct stat info {};
            ASSERT_EQ(::stat((work_ / name).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777 & ~c.mode, 0u) << std::oct << info.st_mode;
        }
        run.Feed("P2 3.0 46.0 200.0\n");
        run.Close();
        const SpawnedEnd end = run.Wait(60);
        EXPECT_EQ(end.status, 0) << end.out;
        ExpectTwoLambertPoints(target);
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.mode);
    }
    ::umask(mask);
}

TEST_F(RunGuards, ARunStoppedByASignalRemovesItsTemporaryFiles) {
    struct Case {
        const char* what;
        int signal;
    };
    const std::vector<Case> cases = {
        {"SIGINT", SIGINT},   {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},   {"SIGPIPE", SIGPIPE},
        {"SIGQUIT", SIGQUIT}, {"SIGXFSZ", SIGXFSZ}, {"SIGXCPU", SIGXCPU}, {"SIGALRM", SIGALRM},
    };
    WriteFile(work_ / "out.txt_transfos", "previous follow-up\n");
    const Files before = Snapshot();
    // More points than the blocks in flight of every thread hold, so that bytes are written.
    const std::string points = ManyPoints(150000);
    std::vector<std::string> arguments = GridRun(Work("feed.txt"), Work("out.txt"));
    arguments.push_back("--followUpTransfos");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SIGQUIT's default action writes a core file: none here.
        FedRun run(dir_, work_ / "feed.txt", Fed(arguments, "ulimit -c 0"));
        ASSERT_TRUE(run.Started());
        run.Feed(points);
        EXPECT_TRUE(WaitForTemporary(work_, true));
        EXPECT_EQ(Temporaries().size(), 2u);  // the target's and the follow-up file's
        ::kill(run.Pid(), c.signal);
        const SpawnedEnd end = run.Wait(30);
        EXPECT_EQ(end.signal, c.signal) << end.out << end.err;
        EXPECT_TRUE(Temporaries().empty());
        run.Close();
        EXPECT_EQ(Changed(before, Snapshot()), "");
    }
}

TEST_F(RunGuards, AFileSizeLimitEndsTheRunWithoutTemporaryFiles) {
    // The limit raises SIGXFSZ: the run ends by it and leaves the previous target; with the
    // signal ignored (a trap before the run) the write fails instead and the run says so.
    WriteFile(work_ / "many.txt", ManyPoints(20000));
    const Files before = Snapshot();
    const SpawnedEnd stopped = RunWith(GridRun(Work("many.txt"), Work("out.txt")), "ulimit -f 64");
    EXPECT_EQ(stopped.signal, SIGXFSZ) << stopped.out;
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_EQ(Changed(before, Snapshot()), "");

    const SpawnedEnd failed =
        RunWith(GridRun(Work("many.txt"), Work("out.txt")), "trap '' XFSZ; ulimit -f 64");
    EXPECT_EQ(failed.signal, 0);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out.rfind(MessageFragment[FRAG_OUTPUT_CREATION_FAILED] + ": ", 0), 0u)
        << failed.out;
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_EQ(Changed(before, Snapshot()), "");
}

TEST_F(RunGuards, AnIgnoredHangUpStaysIgnored) {
    // A run started under nohup (SIGHUP ignored) goes on to its end when the terminal hangs up.
    FedRun run(dir_, work_ / "feed.txt",
               Fed(LambertRun(Work("feed.txt"), Work("out.txt")), "trap '' HUP"));
    ASSERT_TRUE(run.Started());
    run.Feed("P1 2.0 45.0 100.0\n");
    EXPECT_TRUE(WaitForTemporary(work_, false));
    ::kill(run.Pid(), SIGHUP);
    run.Feed("P2 3.0 46.0 200.0\n");
    run.Close();
    const SpawnedEnd end = run.Wait(60);
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.status, 0) << end.out;
    ExpectTwoLambertPoints(work_ / "out.txt");
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(RunGuards, ARunWhoseThreadsCannotStartGoesOnInTheCallingThread) {
#ifdef ORVEX_UNDER_THREAD_SANITIZER
    GTEST_SKIP() << "the thread sanitizer does not start under so large a stack limit";
#endif
    // A stack limit larger than the memory of the machine: no thread can get its stack.
    const int count = 30000;  // several blocks of lines
    std::string source;
    for (int i = 0; i < count; ++i) {
        source +=
            "P" + std::to_string(i) + (i % 2 == 0 ? " 2.0 45.0 100.0\n" : " 3.0 46.0 200.0\n");
    }
    WriteFile(work_ / "many.txt", source);
    const Files before = Snapshot();
    for (const std::string threads : {"2", "15"}) {
        SCOPED_TRACE(threads);
        const SpawnedEnd end = RunWith(LambertRun(Work("many.txt"), Work("out.txt")),
                                       "ulimit -s 1000000000", {"ORVEX_THREADS=" + threads});
        EXPECT_EQ(end.status, 0) << end.out;
        EXPECT_EQ(end.out, PointsProcessed(count, count) + "\n");
        const std::vector<std::string> body = BodyLines(work_ / "out.txt");
        ASSERT_EQ(body.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; i += 997) {
            const std::vector<std::string> w = Words(body[i]);
            ASSERT_GE(w.size(), 4u);
            EXPECT_EQ(w[0], "P" + std::to_string(i));
            EXPECT_NEAR(std::stod(w[1]), i % 2 == 0 ? 621202.7315 : 700000.0000, 0.001);
            EXPECT_NEAR(std::stod(w[2]), i % 2 == 0 ? 6433917.9460 : 6544473.8555, 0.001);
        }
        Files after = Snapshot();
        after.erase("out.txt");
        Files kept = before;
        kept.erase("out.txt");
        EXPECT_EQ(Changed(kept, after), "");
        EXPECT_TRUE(Temporaries().empty());
    }
}

TEST_F(RunGuards, ARunWithoutMemoryForItsPointsSaysSo) {
#ifdef ORVEX_UNDER_SANITIZER
    GTEST_SKIP() << "a sanitizer's allocator ends the process instead of failing an allocation";
#else
    // Fifteen threads under an address-space limit: the points either come out right or the run
    // ends with the memory message, never with a file's message; the previous target stays.
    WriteFile(work_ / "many.txt", ManyPoints(200000));
    const Files before = Snapshot();
    bool failed = false;
    // (One thread runs in 30 MB; fifteen do not: their stacks, blocks and copies of the
    // operation are what fails.)
    for (const int megabytes : {30, 40, 65, 90, 170}) {
        SCOPED_TRACE(megabytes);
        const SpawnedEnd end =
            RunWith(LambertRun(Work("many.txt"), Work("out.txt")),
                    "ulimit -v " + std::to_string(megabytes * 1024), {"ORVEX_THREADS=15"});
        EXPECT_EQ(end.signal, 0) << end.err;
        if (end.status != 0) {
            failed = true;
            EXPECT_EQ(end.out, PointsMemoryMessage + ": " + Work("many.txt") + "\n") << end.err;
            EXPECT_EQ(Changed(before, Snapshot()), "");
            EXPECT_TRUE(Temporaries().empty());
            continue;
        }
        EXPECT_EQ(end.out, PointsProcessed(200000, 200000) + "\n");
        const std::vector<std::string> body = BodyLines(work_ / "out.txt");
        ASSERT_EQ(body.size(), 200000u);
        // P0 (1.0 42.0 100): echo "42.0 1.0 100" | cs2cs -f %.4f EPSG:4171 EPSG:2154
        const std::vector<std::string> w = Words(body[0]);
        ASSERT_GE(w.size(), 4u);
        EXPECT_NEAR(std::stod(w[1]), 533972.4469, 0.001);
        EXPECT_NEAR(std::stod(w[2]), 6102041.2268, 0.001);
        WriteFile(work_ / "out.txt", "previous\n");
    }
    EXPECT_TRUE(failed) << "no limit was tight enough";
#endif
}

}  // namespace
