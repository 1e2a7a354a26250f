// Guards of a run of the built orvexCmd around the files it writes and its threads: the vector
// modes refuse outputs that are files of the run as every run does; a run that cannot start its
// threads goes on in the calling thread, and one that finds no memory says so. After every run
// the inputs are checked byte for byte.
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
        return {"--metadataFile=" + Work("orvex_sample.xml"),
                "--sourceCRS=RGF93G.SYNTHH",
                "--sourceFormat=ILPV..DEGREES",
                "--targetCRS=RGF93G",
                "--targetFormat=ILPH..DEGREES",
                "--gridLoading=ARRAY",
                "--sourcePathname=" + source,
                "--targetPathname=" + target};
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
