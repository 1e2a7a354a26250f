// The native binary copy of an ascii grid against its grid: a copy takes its grid's modification
// time and is reused only when it agrees with the grid in full and has that time to the
// nanosecond; temporary copies of dead processes are removed; a folder that takes no copy reads
// the grid into memory; only regular files are opened as grids, sidecars and copies (each such
// load runs in a child process under a time limit, so that a load that blocks fails the test
// instead of hanging it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "model/files.h"
#include "model/names.h"
#include "model/objects.h"
#include "operations/transformation.h"
#include "tests/operations/file_size_limit.h"
#include "tests/operations/grid_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace grid_test;

// A scratch directory of these tests, with the fixtures of tests/data/grids.
class ScratchDir : public ScratchDirectory {
  public:
    explicit ScratchDir(const std::string& name) : ScratchDirectory("native_copy", name) {}
};

// The closed forms of tests/data/grids/shifts.tac (see tests/make_grid_fixtures.py): 5 columns
// by 4 lines, nodes from north to south, each line from west to east.
double ShiftsV1(int col, int row) { return col * (40.0 + row) / 1000; }

// The text of shifts.tac with its header line replaced.
std::string WithHeader(const std::string& text, const std::string& header) {
    return header + text.substr(text.find('\n'));
}

// The modification time of a file, to the nanosecond.
struct FileTime {
    long long seconds = 0;
    long nanoseconds = 0;
    bool operator==(const FileTime& other) const {
        return seconds == other.seconds && nanoseconds == other.nanoseconds;
    }
};

FileTime TimeOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {-1, -1};
    return {static_cast<long long>(status.st_mtim.tv_sec), status.st_mtim.tv_nsec};
}

void SetTime(const std::string& path, FileTime time) {
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(time.seconds);
    times[1].tv_nsec = time.nanoseconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// One nanosecond later or earlier than `time`.
FileTime Shifted(FileTime time, long nanoseconds) {
    long long total = time.nanoseconds + nanoseconds;
    long long seconds = time.seconds;
    while (total < 0) {
        total += 1000000000;
        --seconds;
    }
    while (total >= 1000000000) {
        total -= 1000000000;
        ++seconds;
    }
    return {seconds, static_cast<long>(total)};
}

// 2020-01-01 00:00:00 UTC.
constexpr long long Year2020 = 1577836800;

// Runs `action` in a child process (as `uid` when it is not -1) and gives its exit status, or
// -1 when it has not ended within `seconds` (it is then killed) or did not exit normally.
int InChild(const std::function<int()>& action, int seconds, int uid = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (uid >= 0 &&
            (setgid(static_cast<gid_t>(uid)) != 0 || setuid(static_cast<uid_t>(uid)) != 0)) {
            _exit(90);
        }
        int status = 91;
        try {
            status = action();
        } catch (...) {
            status = 92;
        }
        _exit(status);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// The id of a process that has ended.
long DeadProcessId() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return static_cast<long>(pid);
}

}  // namespace

TEST(NativeBinaryCopy, ACopyThatDoesNotMatchItsGridIsRebuilt) {
    // Each edit leaves the node counts as they were, so that only the full header or the times
    // tell the copy from its grid; the edited grid is given a time other than its copy's (later,
    // set back to 2020 as a restored file is, or one nanosecond off). Expected: the copy's header
    // after the next BINARY load, node (2, 3) of the grid as edited, and the copy with the time
    // of the grid.
    const std::string original = grid_test::FileBytes(GridFixtures() / "shifts.tac");
    struct Case {
        const char* what;
        std::string header;  // "" keeps the header and changes node (2, 3) instead
        double west, south, weInc, snInc;
        double node23;
        // The edited grid's time from its copy's time (0: set to 2020).
        long nanosecondsAfterCopy;
    };
    const long twoSeconds = 2000000000;
    const std::vector<Case> cases = {
        {"bounds moved by 1 degree", "1 5 40 43 1 1 2 1 2 1 0.5 -0.25 test shifts grid", 1, 40, 1,
         1, ShiftsV1(2, 3), twoSeconds},
        {"increments changed", "0 8 40 46 2 2 2 1 2 1 0.5 -0.25 test shifts grid", 0, 40, 2, 2,
         ShiftsV1(2, 3), twoSeconds},
        {"grid newer than its copy", "", 0, 40, 1, 1, 7.25, twoSeconds},
        {"grid set back to 2020", "", 0, 40, 1, 1, 7.25, 0},
        {"grid one nanosecond older than its copy", "", 0, 40, 1, 1, 7.25, -1},
        {"grid one nanosecond newer than its copy", "", 0, 40, 1, 1, 7.25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir("rebuilt");
        const std::string ascii = dir.Write("shifts.tac", original);
        const std::string native = dir.File("shifts.tbc");
        {
            Transformation first = GridOf(ascii);
            ASSERT_EQ(first.LoadGrid(LOAD_BINARY), 0);
        }
        std::string edited = original;
        if (!c.header.empty()) {
            edited = WithHeader(original, c.header);
        } else {
            // Node (2, 3) is the third node of the first (northern) line: "2 43 0.63 0.086 6".
            const std::string node = "2 43 0.63 0.086 6";
            const std::size_t at = edited.find(node);
            ASSERT_NE(at, std::string::npos);
            edited.replace(at, node.size(), "2 43 0.63 7.25 6");
        }
        dir.Write("shifts.tac", edited);
        SetTime(ascii, c.nanosecondsAfterCopy == 0
                           ? FileTime{Year2020, 0}
                           : Shifted(TimeOf(native), c.nanosecondsAfterCopy));

        RecordingBearer bearer;
        Transformation t = GridOf(ascii);
        t.messageBearer = &bearer;
        ASSERT_EQ(t.LoadGrid(LOAD_BINARY), 0);
        ASSERT_FALSE(bearer.messages.empty());
        EXPECT_EQ(bearer.messages.front(), ascii + " => " + native + " ...");
        double values[2];
        int code = 0;
        ASSERT_TRUE(t.Element(2, 3, values, &code));
        EXPECT_DOUBLE_EQ(values[1], c.node23);
        EXPECT_EQ(TimeOf(native), TimeOf(ascii));

        Transformation copy = GridOf(native);
        ASSERT_EQ(copy.LoadGrid(LOAD_HEADER), 0);
        EXPECT_DOUBLE_EQ(copy.WestBound / DegToRad, c.west);
        EXPECT_DOUBLE_EQ(copy.SouthBound / DegToRad, c.south);
        EXPECT_DOUBLE_EQ(copy.WE_inc / DegToRad, c.weInc);
        EXPECT_DOUBLE_EQ(copy.SN_inc / DegToRad, c.snInc);
    }
}

TEST(NativeBinaryCopy, ACopyTakesItsGridsTimeAndAnyOtherTimeIsRebuiltOnce) {
    // A copy as earlier versions left it: sound, but with a time of its own (later than its
    // grid's). It is rebuilt once; the rebuilt copy has the grid's time, to the nanosecond, and
    // the next load reuses it.
    ScratchDir dir("time");
    const std::string ascii = dir.Fixture("shifts.tac");
    const std::string native = dir.File("shifts.tbc");
    SetTime(ascii, {Year2020, 123456789});
    {
        Transformation first = GridOf(ascii);
        ASSERT_EQ(first.LoadGrid(LOAD_BINARY), 0);
    }
    EXPECT_EQ(TimeOf(native), (FileTime{Year2020, 123456789}));
    SetTime(native, {Year2020 + 3600, 0});
    for (const bool rebuilt : {true, false}) {
        SCOPED_TRACE(rebuilt ? "rebuilt" : "reused");
        RecordingBearer bearer;
        Transformation t = GridOf(ascii);
        t.messageBearer = &bearer;
        ASSERT_EQ(t.LoadGrid(LOAD_BINARY), 0);
        EXPECT_EQ(t.GridFile, native);
        const bool copied =
            !bearer.messages.empty() && bearer.messages.front() == ascii + " => " + native + " ...";
        EXPECT_EQ(copied, rebuilt);
        EXPECT_EQ(TimeOf(native), (FileTime{Year2020, 123456789}));
        double values[2];
        int code = 0;
        ASSERT_TRUE(t.Element(2, 3, values, &code));
        EXPECT_DOUBLE_EQ(values[1], ShiftsV1(2, 3));
    }
}

TEST(NativeBinaryCopy, TemporaryCopiesOfDeadProcessesAreRemoved) {
    ScratchDir dir("leftovers");
    const std::string ascii = dir.Fixture("shifts.tac");
    const std::string dead = std::to_string(DeadProcessId());
    const std::string alive = std::to_string(::getpid());
    const std::vector<std::string> removed = {
        "." + std::string("shifts.") + dead + ".0123abcd.tbc" + ReplacementFileSuffix,
        "shifts." + dead + ".tbc" + ReplacementFileSuffix,  // as earlier versions named them
    };
    const std::vector<std::string> kept = {
        ".shifts." + alive + ".0123abcd.tbc" + ReplacementFileSuffix,  // a process that runs
        ".other." + dead + ".0123abcd.tbc" + ReplacementFileSuffix,    // another grid's
        "shifts.notapid.tbc" + ReplacementFileSuffix,
    };
    for (const std::string& name : removed) dir.Write(name, "partial");
    for (const std::string& name : kept) dir.Write(name, "partial");

    Transformation t = GridOf(ascii);
    ASSERT_EQ(t.LoadGrid(LOAD_BINARY), 0);
    for (const std::string& name : removed) EXPECT_FALSE(fs::exists(dir.File(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir.File(name))) << name;
    // The copy of this run has its own name and no temporary file of this run is left.
    EXPECT_TRUE(fs::exists(dir.File("shifts.tbc")));
    std::vector<std::string> expected = {"shifts.tac", "shifts.tbc"};
    expected.insert(expected.end(), kept.begin(), kept.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Names(), expected);
}

TEST(NativeBinaryCopy, AFolderThatTakesNoCopyReadsTheGridIntoMemory) {
    // A copy that cannot be written: a folder that the user cannot write (as root, whom
    // permissions do not stop, the load runs as the user "nobody"), a disk that fills up, and a
    // copy path that is taken by a folder. Each time the grid is read into memory, with the
    // notice, and no partial copy is left.
    const auto load = [](const std::string& ascii, const std::string& native) {
        RecordingBearer bearer;
        Transformation t = GridOf(ascii);
        t.messageBearer = &bearer;
        if (t.LoadGrid(LOAD_BINARY) != 0) return 10;
        if (t.LoadingType != LOAD_ARRAY || t.GridFile != ascii) return 11;
        if (t.HeldValues().doubleValues.size() != 40u) return 12;
        double values[2];
        int code = 0;
        if (!t.Element(2, 3, values, &code) || values[1] != ShiftsV1(2, 3)) return 13;
        bool notice = false;
        for (const std::string& m : bearer.messages) {
            notice = notice || m == GridCopyFallbackNotice + native;
        }
        return notice ? 0 : 14;
    };
    {
        ScratchDir dir("unwritable");
        const std::string ascii = dir.Fixture("shifts.tac");
        const std::string native = dir.File("shifts.tbc");
        const fs::path folder = fs::path(ascii).parent_path();
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        const bool root = ::geteuid() == 0;
        EXPECT_EQ(InChild([&] { return load(ascii, native); }, 60, root ? 65534 : -1), 0);
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"shifts.tac"}));
    }
    {
        // A disk that fills up while the copy is written (a file size limit stands in for it).
        ScratchDir dir("copy_disk_full");
        const std::string ascii = dir.Fixture("shifts.tac");
        const std::string native = dir.File("shifts.tbc");
        EXPECT_EQ(InChild(
                      [&] {
                          const FileSizeLimit limit(200);
                          return load(ascii, native);
                      },
                      60),
                  0);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"shifts.tac"}));
    }
    {
        ScratchDir dir("copy_is_folder");
        const std::string ascii = dir.Fixture("shifts.tac");
        const std::string native = dir.File("shifts.tbc");
        fs::create_directory(native);
        EXPECT_EQ(InChild([&] { return load(ascii, native); }, 60), 0);
        EXPECT_TRUE(fs::is_directory(native));
    }
}

TEST(GridLoading, OnlyRegularFilesAreOpenedAsGridsSidecarsAndCopies) {
    // A pipe in the place of a grid, of its sidecar or of its native copy would block the load
    // for ever. Expected: "Cannot open" with the pipe's path for the grid and the sidecar; a pipe
    // where the copy goes is no copy, and the grid is read into memory.
    struct Case {
        const char* what;
        const char* pipe;  // the name made a pipe, beside shifts.tac
        int mode;
        bool fails;
    };
    const std::vector<Case> cases = {
        {"grid", "shifts.tac", LOAD_HEADER, true},    {"grid", "shifts.tac", LOAD_BINARY, true},
        {"sidecar", "shifts.xml", LOAD_HEADER, true}, {"sidecar", "shifts.xml", LOAD_ARRAY, true},
        {"copy", "shifts.tbc", LOAD_BINARY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.mode));
        ScratchDir dir("pipes");
        const std::string ascii = dir.Fixture("shifts.tac");
        const std::string pipe = dir.File(c.pipe);
        fs::remove(pipe);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
        const int status = InChild(
            [&] {
                Transformation t = GridOf(ascii);
                const std::string text = ThrownText([&] { t.LoadGrid(c.mode); });
                if (!c.fails) return text.empty() && t.LoadingType == LOAD_ARRAY ? 0 : 20;
                return Contains(text, MessageFragment[FRAG_CANNOT_OPEN]) && Contains(text, pipe)
                           ? 0
                           : 21;
            },
            30);
        EXPECT_EQ(status, 0);
    }
}
