// orvexCmd's options as the built program reads them: a data-file path is taken as it is given,
// an '@' included. Every run has a time limit, and the files of its folder are compared byte for
// byte before and after it; the points it writes are checked against PROJ's values.
#include <gtest/gtest.h>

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

}  // namespace
