// The grid files of a run of the built orvexCmd (and, on threads, of the copies of one grid that a
// run's workers hold): a native binary copy is reused only when it was
// written from its grid as the grid is now (it has the grid's modification time); a catalogue
// named like a grid is not read as the grid's sidecar; a native copy never replaces a file of
// the run nor one that is no copy; a grid read on demand is read from the file that was loaded,
// whatever is renamed over it during the run and whatever the number of threads; a grid that
// does not fit in memory is an error naming it. Every run has a time limit; the inputs are
// compared byte for byte after each run and the heights with the closed form of the grids.
//
// The catalogue is tests/data/grid_files/heights.xml; each case writes the grid files it names
// beside a copy of it. The height grids hold N(lon, lat) = 40 + 2 (lon - 5) + 4 (lat - 45) +
// 0.5 (lon - 5) (lat - 45) metres (plus an offset where a case changes the grid) on nodes from
// 5 E to 8 E every degree and from 45 N to 46 N every half degree. N is bilinear, so bilinear
// interpolation gives it exactly anywhere in the grid, and a height H in a vertical CRS is
// h - N for an ellipsoidal height h in HGG.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "model/names.h"
#include "operations/transformation.h"
#include "tests/processing/test_support.h"

// Runs under AddressSanitizer or ThreadSanitizer reserve more address space than any limit that
// makes a grid unmappable leaves: the runs under such a limit need a build without them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVEX_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVEX_TEST_SANITIZED 1
#endif
#endif

namespace {

using namespace processing_test;

constexpr int TimeLimitSeconds = 120;

// The nodes of the height grids: 4 columns from 5 E to 8 E, 3 lines from 45 N to 46 N.
constexpr int GridColumns = 4;
constexpr int GridLines = 3;

double Undulation(double lon, double lat) {
    return 40.0 + 2.0 * (lon - 5.0) + 4.0 * (lat - 45.0) + 0.5 * (lon - 5.0) * (lat - 45.0);
}

// The points of the runs: longitude, latitude (degrees), ellipsoidal height in HGG (metres).
struct Point {
    double lon, lat, h;
};
const std::vector<Point> Points = {{5.5, 45.3, 100.0}, {7.25, 45.8, 250.5}, {6.0, 45.0, 0.0}};

// The height in the vertical CRS of a grid that holds N + offset: h - N - offset.
double ExpectedHeight(const Point& p, double offset) {
    return p.h - Undulation(p.lon, p.lat) - offset;
}

// The node values, south-west node first, eastwards along each line, lines from south to north.
std::vector<double> NodeValues(double offset) {
    std::vector<double> values;
    for (int row = 0; row < GridLines; ++row) {
        for (int col = 0; col < GridColumns; ++col) {
            values.push_back(Undulation(5.0 + col, 45.0 + 0.5 * row) + offset);
        }
    }
    return values;
}

// The native ascii height grid (layout SW2E2N) holding N + offset; every value is a multiple of
// 1/4 m and is written exactly.
std::string AsciiHeights(double offset) {
    std::string text = "5 8 45 46 1 0.5 4 0 1 0 0.0 heights\n";
    char value[32];
    for (double v : NodeValues(offset)) {
        std::snprintf(value, sizeof value, "%.4f ", v);
        text += value;
    }
    return text + "\n";
}

// A native binary height grid holding N + offset.
std::string NativeHeights(double offset) {
    return NativeBinaryGrid(5.0, 8.0, 45.0, 46.0, 1.0, 0.5, NodeValues(offset));
}

// The arguments of a single point from HGG to the vertical CRS `vertical`.
std::vector<std::string> PointRun(const fs::path& catalogue, const std::string& loading,
                                  const std::string& vertical, const Point& p) {
    return {"--metadataFile=" + catalogue.string(),
            "--gridLoading=" + loading,
            "-sHGG",
            "-fLPH.METERS.DEGREES",
            "-SHGG." + vertical,
            "-FLPV.METERS.DEGREES",
            std::to_string(p.lon),
            std::to_string(p.lat),
            std::to_string(p.h)};
}

// The arguments of a data-file run from HGG to the vertical CRS `vertical`, with point ids.
std::vector<std::string> FileRun(const fs::path& catalogue, const std::string& loading,
                                 const std::string& vertical, const fs::path& source,
                                 const fs::path& target) {
    return {"--metadataFile=" + catalogue.string(),
            "--gridLoading=" + loading,
            "-sHGG",
            "-fILPH.METERS.DEGREES",
            "-SHGG." + vertical,
            "-FILPV.METERS.DEGREES",
            "--sourcePathname=" + source.string(),
            "--targetPathname=" + target.string()};
}

// The points as the lines of a source file, with ids P0, P1, ...
std::string PointLines(int count) {
    std::string text;
    char line[96];
    for (int i = 0; i < count; ++i) {
        const Point& p = Points[static_cast<std::size_t>(i) % Points.size()];
        std::snprintf(line, sizeof line, "P%d %.6f %.6f %.3f\n", i, p.lon, p.lat, p.h);
        text += line;
    }
    return text;
}

// The height that a single-point run printed (the third word of its line), or NaN.
double PrintedHeight(const std::string& out) {
    const std::vector<std::string> words = Words(out);
    return words.size() >= 3 ? std::atof(words[2].c_str()) : std::nan("");
}

// Checks that the body of a target written from PointLines(count) holds, line after line, the
// heights of a grid holding N + offset.
void ExpectTargetHeights(const fs::path& target, int count, double offset) {
    const std::vector<std::string> body = BodyLines(target);
    ASSERT_EQ(body.size(), static_cast<std::size_t>(count)) << target;
    int wrong = 0;
    for (int i = 0; i < count && wrong < 5; ++i) {
        const std::vector<std::string> words = Words(body[static_cast<std::size_t>(i)]);
        const Point& p = Points[static_cast<std::size_t>(i) % Points.size()];
        if (words.size() < 4 || words[0] != "P" + std::to_string(i) ||
            std::abs(std::atof(words[3].c_str()) - ExpectedHeight(p, offset)) > 5e-4) {
            ADD_FAILURE() << "line " << i << ": " << body[static_cast<std::size_t>(i)]
                          << ", expected " << ExpectedHeight(p, offset);
            ++wrong;
        }
    }
}

// The modification time of a file, to the nanosecond, and its inode.
struct FileStamp {
    long long seconds = -1;
    long nanoseconds = -1;
    unsigned long long inode = 0;
};

FileStamp StampOf(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {};
    return {static_cast<long long>(status.st_mtim.tv_sec), status.st_mtim.tv_nsec,
            static_cast<unsigned long long>(status.st_ino)};
}

void SetTime(const fs::path& path, long long seconds, long nanoseconds) {
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = nanoseconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// 2020-01-01 00:00:00 UTC.
constexpr long long Year2020 = 1577836800;

// Starts orvexCmd with the arguments under an address-space limit of `limitKiB` (none for 0),
// its standard output and error going to `dir` as stdout.txt and stderr.txt. The process id, or
// -1.
pid_t StartUnderLimit(const fs::path& dir, const std::vector<std::string>& arguments,
                      long limitKiB) {
#ifdef ORVEX_CMD_PATH
    if (limitKiB == 0) return StartOrvexCmd(dir, arguments);
    std::vector<std::string> words = {
        "/bin/sh", "-c", "ulimit -v " + std::to_string(limitKiB) + " && exec \"$0\" \"$@\"",
        ORVEX_CMD_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return StartProgram(dir, std::move(words));
#else
    (void)dir;
    (void)arguments;
    (void)limitKiB;
    return -1;
#endif
}

#ifndef ORVEX_TEST_SANITIZED
// Runs orvexCmd as RunOrvexCmd does, under an address-space limit of `limitKiB`.
CommandRun RunUnderLimit(const fs::path& dir, const std::vector<std::string>& arguments,
                         long limitKiB) {
    CommandRun run;
    const pid_t pid = StartUnderLimit(dir, arguments, limitKiB);
    if (pid < 0) {
        ADD_FAILURE() << "cannot start orvexCmd";
        return run;
    }
    run.status = WaitForExit(pid, TimeLimitSeconds);
    run.out = ReadFile(dir / "stdout.txt");
    run.err = ReadFile(dir / "stderr.txt");
    return run;
}
#endif

// Makes `path` a file of `size` bytes that begins with `head`, the rest a hole that takes no
// disk space.
void WriteSparse(const fs::path& path, const std::string& head, std::uintmax_t size) {
    WriteFile(path, head);
    fs::resize_file(path, size);
}

// Whether the file holds `head` and then only zero bytes up to `size`.
bool HoldsSparse(const fs::path& path, const std::string& head, std::uintmax_t size) {
    std::error_code error;
    if (fs::file_size(path, error) != size || error) return false;
    std::ifstream in(path, std::ios::binary);
    std::string first(head.size(), '\0');
    if (!in.read(first.data(), static_cast<std::streamsize>(first.size())) || first != head) {
        return false;
    }
    std::vector<char> block(1 << 20);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            if (block[static_cast<std::size_t>(i)] != 0) return false;
        }
        if (in.eof()) break;
    }
    return true;
}

class GridFiles : public ProgramTest {
  protected:
    GridFiles() : ProgramTest("orvex_grid_files") {}

    // A folder of its own for one case, holding a copy of the catalogue as `catalogueName`.
    fs::path CaseFolder(const std::string& name,
                        const std::string& catalogueName = "grids.xml") const {
        const fs::path folder = dir_ / name;
        fs::create_directories(folder);
        fs::copy_file(TestData("grid_files") / "heights.xml", folder / catalogueName);
        return folder;
    }
};

TEST_F(GridFiles, ANativeCopyIsReusedOnlyWhenWrittenFromTheGridAsItIsNow) {
    // After a first run has made the copy, every node of the ascii grid gains 10 m and the grid
    // is given a time other than its copy's: set back to 2020 (as a file restored from an
    // archive is), or one second before the copy was written. BINARY must then give what ARRAY
    // gives: the heights of the edited grid. The copy has the grid's time after each run.
    struct Case {
        const char* what;
        bool setBackTo2020;  // else one second before the copy's time
    };
    const Case cases[] = {{"grid set back to 2020", true},
                          {"grid one second older than its copy", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = CaseFolder(c.what);
        const fs::path grid = folder / "heights.tac";
        const fs::path copy = folder / "heights.tbc";
        const std::string catalogue = ReadFile(folder / "grids.xml");
        WriteFile(grid, AsciiHeights(0.0));
        const Point& p = Points[0];

        const CommandRun first =
            Run(PointRun(folder / "grids.xml", "BINARY", "HV2H", p), folder, TimeLimitSeconds);
        ASSERT_EQ(first.status, 0) << first.out;
        EXPECT_NEAR(PrintedHeight(first.out), ExpectedHeight(p, 0.0), 5e-4) << first.out;
        const FileStamp written = StampOf(copy);
        EXPECT_EQ(written.seconds, StampOf(grid).seconds);
        EXPECT_EQ(written.nanoseconds, StampOf(grid).nanoseconds);

        const std::string edited = AsciiHeights(10.0);
        WriteFile(grid, edited);
        if (c.setBackTo2020) {
            SetTime(grid, Year2020, 0);
        } else {
            SetTime(grid, written.seconds - 1, written.nanoseconds);
        }
        const FileStamp gridTime = StampOf(grid);
        for (const char* loading : {"BINARY", "ARRAY", "BINARY"}) {
            SCOPED_TRACE(loading);
            const CommandRun run =
                Run(PointRun(folder / "grids.xml", loading, "HV2H", p), folder, TimeLimitSeconds);
            ASSERT_EQ(run.status, 0) << run.out;
            EXPECT_NEAR(PrintedHeight(run.out), ExpectedHeight(p, 10.0), 5e-4) << run.out;
            EXPECT_EQ(ReadFile(grid), edited);
            EXPECT_EQ(ReadFile(folder / "grids.xml"), catalogue);
            const FileStamp now = StampOf(grid);
            EXPECT_EQ(now.seconds, gridTime.seconds);
            EXPECT_EQ(now.nanoseconds, gridTime.nanoseconds);
            EXPECT_EQ(StampOf(copy).seconds, gridTime.seconds);
            EXPECT_EQ(StampOf(copy).nanoseconds, gridTime.nanoseconds);
        }
        // The copy was rebuilt once, by the first BINARY run after the edit.
        EXPECT_NE(StampOf(copy).inode, written.inode);
    }
}

TEST_F(GridFiles, ACatalogueNamedLikeAGridIsNotItsSidecar) {
    // The catalogue heights.xml beside the grid heights.tac is no sidecar of it: the queries and
    // the points work. Another XML document there without GRID_HEADER is refused, naming it.
    struct Case {
        const char* what;
        std::string catalogueName;
        std::string sidecar;  // written as heights.xml when not empty
        std::vector<std::string> arguments;
        int status;
        std::string printed;  // the end of standard output; empty: a height is printed
    };
    const Point& p = Points[1];
    const std::vector<Case> cases = {
        {"CRS list",
         "heights.xml",
         "",
         {"--getCRSlist"},
         0,
         "HGG.HV1H:HGG.HV1H,HGG.HV2H:HGG.HV2H,HGG.HV3H:HGG.HV3H\n"},
        {"point, ARRAY", "heights.xml", "", {"ARRAY"}, 0, ""},
        {"point, BINARY", "heights.xml", "", {"BINARY"}, 0, ""},
        {"notes beside the grid",
         "grids.xml",
         "<?xml version=\"1.0\"?>\n<notes>heights</notes>\n",
         {"--getCRSlist"},
         1,
         "GRID_HEADER tag not found\n({dir}/heights.xml)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = CaseFolder(c.what, c.catalogueName);
        const fs::path catalogue = folder / c.catalogueName;
        WriteFile(folder / "heights.tac", AsciiHeights(0.0));
        if (!c.sidecar.empty()) WriteFile(folder / "heights.xml", c.sidecar);
        const std::string catalogueBytes = ReadFile(catalogue);
        const std::string sidecarBytes = ReadFile(folder / "heights.xml");
        std::vector<std::string> arguments;
        if (c.printed.empty()) {
            arguments = PointRun(catalogue, c.arguments[0], "HV2H", p);
        } else {
            arguments = {"--metadataFile=" + catalogue.string()};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        }
        const CommandRun run = Run(arguments, folder, TimeLimitSeconds);
        EXPECT_EQ(run.status, c.status) << run.out;
        if (c.printed.empty()) {
            EXPECT_NEAR(PrintedHeight(run.out), ExpectedHeight(p, 0.0), 5e-4) << run.out;
        } else {
            std::string expected = c.printed;
            const std::size_t at = expected.find("{dir}");
            if (at != std::string::npos) expected.replace(at, 5, folder.string());
            ASSERT_GE(run.out.size(), expected.size()) << run.out;
            EXPECT_EQ(run.out.substr(run.out.size() - expected.size()), expected) << run.out;
        }
        EXPECT_EQ(ReadFile(catalogue), catalogueBytes);
        EXPECT_EQ(ReadFile(folder / "heights.xml"), sidecarBytes);
        EXPECT_EQ(ReadFile(folder / "heights.tac"), AsciiHeights(0.0));
    }
}

TEST_F(GridFiles, ANativeCopyNeverReplacesAFileOfTheRunOrOneThatIsNoCopy) {
    // Where the copy of heights.tac would go, heights.tbc, stands the run's source, its target,
    // its log or its follow-up file (through a link to an earlier one), or a file of the user's
    // that is no grid.
    // The copy is not written: the grid is read into memory with the notice, the points are
    // right, and heights.tbc holds what the run was asked to leave there.
    const int count = 4;
    const std::string points = PointLines(count);
    const std::string strangers = "my own notes, not a grid\n";
    struct Case {
        const char* what;
        std::string source;      // the source's name
        std::string target;      // the target's name
        std::string log;         // the log's name, or empty
        bool followUpLink;       // out.txt_transfos is a link to heights.tbc
        std::string existing;    // written as heights.tbc before the run, when not empty
        std::string afterwards;  // "source", "target", "log", "follow-up", "copy" or "kept"
    };
    const std::vector<Case> cases = {
        {"source", "heights.tbc", "out.txt", "", false, "", "source"},
        {"target", "in.txt", "heights.tbc", "", false, "previous results\n", "target"},
        {"log", "in.txt", "out.txt", "heights.tbc", false, "previous log\n", "log"},
        {"follow-up file", "in.txt", "out.txt", "", true, "previous follow-up\n", "follow-up"},
        {"a file of the user's", "in.txt", "out.txt", "", false, strangers, "kept"},
        {"nothing there", "in.txt", "out.txt", "", false, "", "copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = CaseFolder(c.what);
        const fs::path copy = folder / "heights.tbc";
        WriteFile(folder / "heights.tac", AsciiHeights(0.0));
        if (!c.existing.empty()) WriteFile(copy, c.existing);
        WriteFile(folder / c.source, points);
        if (c.followUpLink) fs::create_symlink("heights.tbc", folder / "out.txt_transfos");
        std::vector<std::string> arguments =
            FileRun(folder / "grids.xml", "BINARY", "HV2H", folder / c.source, folder / c.target);
        if (!c.log.empty()) arguments.push_back("--logPathname=" + (folder / c.log).string());
        if (c.followUpLink) arguments.push_back("--followUpTransfos");
        const std::string catalogue = ReadFile(folder / "grids.xml");

        const CommandRun run = Run(arguments, folder, TimeLimitSeconds);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.Status(), PointsProcessed(count, count)) << run.out;
        ExpectTargetHeights(folder / c.target, count, 0.0);
        EXPECT_EQ(ReadFile(folder / "heights.tac"), AsciiHeights(0.0));
        EXPECT_EQ(ReadFile(folder / "grids.xml"), catalogue);
        if (c.source != "heights.tbc") {
            EXPECT_EQ(ReadFile(folder / c.source), points);
        }
        const bool notice =
            run.err.find(GridCopyFallbackNotice + copy.string()) != std::string::npos;
        EXPECT_EQ(notice, c.afterwards != "copy") << run.err;

        const std::string left = ReadFile(copy);
        const bool isCopy = left.compare(0, 5, std::string("GRID", 5)) == 0;
        EXPECT_EQ(isCopy, c.afterwards == "copy") << left.substr(0, 40);
        if (c.afterwards == "source") {
            EXPECT_EQ(left, points);
        } else if (c.afterwards == "kept") {
            EXPECT_EQ(left, strangers);
        } else if (c.afterwards == "log") {
            EXPECT_NE(left, c.existing);  // the run's log replaced the previous one
        } else if (c.afterwards == "follow-up") {
            // One entry of the vertical transformation per point.
            std::size_t entries = 0;
            for (const std::string& line : Lines(left)) entries += line == "HV_TAC" ? 1 : 0;
            EXPECT_EQ(entries, static_cast<std::size_t>(count)) << left;
            EXPECT_TRUE(fs::is_symlink(folder / "out.txt_transfos"));
        }
    }
}

TEST_F(GridFiles, AGridRenamedOverDuringARunIsNotRead) {
    // A binary grid read on demand, and another grid (every node 10 m higher) renamed over it
    // while the run reads its points from a pipe: once the set-up has loaded the grid (the run
    // reads the pipe), before the first block of points is whole. Every point gives the height
    // of the grid that was loaded, on one thread as on two and eight, from the grid's memory map
    // and, where the address space is too small to map it (a grid with a large tail of holes),
    // from its file read on demand.
    const int count = 12000;
    const std::string lines = PointLines(count);
    std::vector<long> limits = {0};
#ifndef ORVEX_TEST_SANITIZED
    limits.push_back(768 * 1024);  // KiB: less than the grid's size
#endif
    signal(SIGPIPE, SIG_IGN);
    for (long limit : limits) {
        for (const char* threads : {"1", "2", "8"}) {
            const std::string what =
                std::string(threads) + " threads" + (limit ? ", not mappable" : "");
            SCOPED_TRACE(what);
            const fs::path folder = CaseFolder(what);
            const fs::path grid = folder / "native.tbc";
            const std::string loaded = NativeHeights(0.0);
            const std::string other = NativeHeights(10.0);
            // Not mappable: the nodes, then a hole of 1 GiB.
            const std::uintmax_t gridSize = limit ? std::uintmax_t{1} << 30 : loaded.size();
            WriteSparse(grid, loaded, gridSize);
            WriteSparse(folder / "other.tbc", other, gridSize);
            const fs::path source = folder / "in.txt";
            ASSERT_EQ(::mkfifo(source.c_str(), 0644), 0);

            setenv(ThreadCountVariable.c_str(), threads, 1);
            const pid_t pid = StartUnderLimit(
                folder, FileRun(folder / "grids.xml", "BINARY", "HV3H", source, folder / "out.txt"),
                limit);
            unsetenv(ThreadCountVariable.c_str());
            ASSERT_GT(pid, 0);

            // The pipe, once the run opens it (it opens its source before its catalogue).
            int pipe = -1;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (pipe < 0 && std::chrono::steady_clock::now() < deadline) {
                pipe = ::open(source.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (pipe < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (pipe < 0) {
                WaitForExit(pid, 0);
                FAIL() << "the run did not open its source";
            }
            ::fcntl(pipe, F_SETFL, ::fcntl(pipe, F_GETFL) & ~O_NONBLOCK);
#ifdef F_SETPIPE_SZ
            // A small pipe: what the run has read of it shows that its set-up is over.
            ::fcntl(pipe, F_SETPIPE_SZ, 4096);
#endif
            const auto write = [&](std::size_t from, std::size_t to) {
                while (from < to) {
                    const ssize_t n = ::write(pipe, lines.data() + from, to - from);
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) return false;
                    from += static_cast<std::size_t>(n);
                }
                return true;
            };
            // 24 KiB: more than the pipe and the run's stream buffer hold, less than a block.
            const std::size_t first = 24 * 1024;
            const bool before = write(0, first);
            fs::rename(folder / "other.tbc", grid);
            const bool after = before && write(first, lines.size());
            ::close(pipe);
            const int status = WaitForExit(pid, TimeLimitSeconds);
            EXPECT_TRUE(after);
            EXPECT_EQ(status, 0) << ReadFile(folder / "stdout.txt")
                                 << ReadFile(folder / "stderr.txt");
            CommandRun run;
            run.out = ReadFile(folder / "stdout.txt");
            EXPECT_EQ(run.Status(), PointsProcessed(count, count)) << run.out;
            ExpectTargetHeights(folder / "out.txt", count, 0.0);
            EXPECT_TRUE(HoldsSparse(grid, other, gridSize));
        }
    }
}

TEST(GridReadsOnThreads, CopiesReadTheFileThatWasLoadedAtOnce) {
    // The copies that a run's workers hold of a grid read on demand, here without its memory map
    // (as where it cannot be mapped), read the file that was loaded at the same time on eight
    // threads, after another grid has been renamed over it. Each value is the closed form.
    const fs::path dir = ScratchDirectory("orvex_grid_files");
    const fs::path grid = dir / "native.tbc";
    WriteFile(grid, NativeHeights(0.0));
    WriteFile(dir / "other.tbc", NativeHeights(10.0));
    Transformation loaded;
    loaded.Reset();
    loaded.SetDataFileName(grid.string());
    loaded.SetCrsType("VERTICAL");
    loaded.SetNodeFrameInfo("TARGET");
    ASSERT_EQ(loaded.LoadGrid(LOAD_BINARY), 0);
    loaded.mappedGrid.reset();
    fs::rename(dir / "other.tbc", grid);
    std::vector<Transformation> copies(8, loaded);
    std::vector<int> wrong(copies.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < copies.size(); ++k) {
        threads.emplace_back([&copies, &wrong, k] {
            for (int i = 0; i < 2000; ++i) {
                const double lon = 5.0 + 3.0 * ((i * 7 + k * 13) % 97) / 96.0;
                const double lat = 45.0 + ((i * 11 + k * 5) % 89) / 88.0;
                double values[3];
                int code = 0;
                const int status = copies[k].Interpolate(DEGREES, lon, lat, values, &code);
                if (status != 0 || std::abs(values[0] - Undulation(lon, lat)) > 1e-9) ++wrong[k];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t k = 0; k < copies.size(); ++k) EXPECT_EQ(wrong[k], 0) << "copy " << k;
}

TEST_F(GridFiles, AGridThatDoesNotFitInMemoryIsAnErrorNamingIt) {
#ifdef ORVEX_TEST_SANITIZED
    GTEST_SKIP() << "an address-space limit needs a build without sanitizers";
#else
    // A GTX grid of 16384 x 16384 nodes (1 GiB of float32 values, a hole on disk) read into
    // memory under an address-space limit of 512 MiB: the run ends with the error in the
    // system's words, as text or wrapped in JSON, and the grid is left as it was.
    std::string header;
    const auto big = [&header](auto value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (std::size_t i = sizeof value; i-- > 0;) header.push_back(static_cast<char>(bytes[i]));
    };
    const std::uint16_t one = 1;
    unsigned char low = 0;
    std::memcpy(&low, &one, 1);
    ASSERT_EQ(low, 1) << "the GTX header below is written for a little-endian machine";
    for (double d : {45.0, 5.0, 1e-4, 1e-4}) big(d);
    big(std::int32_t{16384});
    big(std::int32_t{16384});
    const std::uintmax_t size = header.size() + (std::uintmax_t{16384} * 16384) * 4;
    struct Case {
        const char* what;
        bool json;
    };
    for (const Case& c : {Case{"text", false}, Case{"JSON", true}}) {
        SCOPED_TRACE(c.what);
        const fs::path folder = CaseFolder(c.what);
        const fs::path grid = folder / "heights.gtx";
        WriteSparse(grid, header, size);
        std::vector<std::string> arguments =
            PointRun(folder / "grids.xml", "ARRAY", "HV1H", Points[0]);
        if (c.json) arguments.insert(arguments.begin() + 2, "--outputFormat=JSON");
        const CommandRun run = RunUnderLimit(folder, arguments, 512 * 1024);
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        const std::string message = GridNotEnoughMemory + grid.string();
        const std::string expected =
            c.json ? "\"output\":{\"message\":\"" + message + "\"}\n}\n" : message + "\n";
        ASSERT_GE(run.out.size(), expected.size()) << run.out;
        EXPECT_EQ(run.out.substr(run.out.size() - expected.size()), expected) << run.out;
        EXPECT_EQ(run.out.find("bad_alloc"), std::string::npos) << run.out;
        EXPECT_TRUE(HoldsSparse(grid, header, size));
    }
#endif
}

}  // namespace
