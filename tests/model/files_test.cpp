// Files of a run: identities through other spellings and links, the refusal of clashing
// outputs, results written through temporary files, and a log that opens once the run's inputs
// are known and that says once when it cannot be written.
#include "model/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/log.h"
#include "model/names.h"
#include "tests/model/utf8_text.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / "orvex_files" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        CurrentRunLog().Close();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_;
};

TEST_F(FilesTest, OneFileThroughEverySpelling) {
    const fs::path file = dir_ / "a.txt";
    WriteFile(file, "a\n");
    WriteFile(dir_ / "b.txt", "b\n");
    fs::create_symlink(file, dir_ / "link.txt");
    fs::create_hard_link(file, dir_ / "hard.txt");
    fs::create_directories(dir_ / "sub");
    struct Case {
        std::string a, b;
        bool same;
    };
    const std::string d = dir_.string();
    const std::vector<Case> cases = {
        {d + "/a.txt", d + "/a.txt", true},
        {d + "/a.txt", d + "/./sub/../a.txt", true},
        {d + "/a.txt", d + "/link.txt", true},
        {d + "/a.txt", d + "/hard.txt", true},
        {d + "/a.txt", d + "/b.txt", false},
        // Paths that do not exist yet: by their canonical form.
        {d + "/new.txt", d + "/sub/../new.txt", true},
        {d + "/new.txt", d + "/other.txt", false},
        {d + "/a.txt", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " | " + c.b);
        EXPECT_EQ(SameFile(c.a, c.b), c.same);
        EXPECT_EQ(SameFile(c.b, c.a), c.same);
    }
    // The same through a relative spelling from the working directory.
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    EXPECT_TRUE(SameFile("./a.txt", d + "/link.txt"));
    EXPECT_TRUE(SameFile("./new.txt", d + "/new.txt"));
    fs::current_path(cwd);
}

TEST_F(FilesTest, ClashingOutputsAreRefusedNamingBothFiles) {
    const std::string source = (dir_ / "in.txt").string();
    const std::string grid = (dir_ / "grid.tac").string();
    WriteFile(source, "1 2 3\n");
    WriteFile(grid, "grid\n");
    fs::create_symlink(grid, dir_ / "grid_link.tac");
    RunLogScope run("");
    NoteInputFile(grid);
    const std::string out = (dir_ / "out.txt").string();
    struct Case {
        std::vector<std::string> outputs;
        std::string refused;  // empty: no clash
    };
    const std::vector<Case> cases = {
        {{out, out + "_transfos", ""}, ""},
        {{source}, source + FileClashJoin + source},
        {{(dir_ / "grid_link.tac").string()},
         (dir_ / "grid_link.tac").string() + FileClashJoin + grid},
        {{out, (dir_ / "." / "out.txt").string()},
         (dir_ / "." / "out.txt").string() + FileClashJoin + out},
        // A pipe or a device is written as a stream and never clashes.
        {{"/dev/null", "/dev/null"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        std::string text;
        try {
            RefuseFileClashes(c.outputs, {source});
        } catch (const std::string& error) {
            text = error;
        }
        EXPECT_EQ(text, c.refused.empty() ? "" : FileClashMessage + ": " + c.refused);
    }
    EXPECT_EQ(ReadFile(grid), "grid\n");
}

TEST_F(FilesTest, AResultReplacesItsTargetOnlyWhenCommitted) {
    const fs::path target = dir_ / "out.txt";
    WriteFile(target, "previous\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        // Not committed: the target keeps what it held and no temporary file is left.
        ReplacementFile file;
        ASSERT_TRUE(file.Create(target.string()));
        EXPECT_FALSE(file.Direct());
        EXPECT_NE(file.WritePath(), target.string());
        EXPECT_EQ(fs::path(file.WritePath()).parent_path(), dir_);
        std::ofstream out;
        ASSERT_TRUE(file.Open(out));
        out << "partial";
        out.close();
        EXPECT_EQ(ReadFile(target), "previous\n");
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});

    // Committed: the new bytes, with the mode of the file it replaced.
    ASSERT_TRUE(ReplaceFileContents(target.string(), "new\n"));
    EXPECT_EQ(ReadFile(target), "new\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});

    // A symbolic link: the file it points to is replaced, the link stays.
    fs::create_symlink(target, dir_ / "link.txt");
    ASSERT_TRUE(ReplaceFileContents((dir_ / "link.txt").string(), "through the link\n"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
    EXPECT_EQ(ReadFile(target), "through the link\n");

    // A folder that does not exist takes no temporary file.
    ReplacementFile missing;
    EXPECT_FALSE(missing.Create((dir_ / "no_dir" / "out.txt").string()));
}

TEST_F(FilesTest, APipeIsWrittenDirectly) {
    const fs::path pipe = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    ReplacementFile file;
    ASSERT_TRUE(file.Create(pipe.string()));
    EXPECT_TRUE(file.Direct());
    EXPECT_EQ(file.WritePath(), pipe.string());
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(Names(), std::vector<std::string>{"pipe"});
}

TEST_F(FilesTest, TheLogOpensOnceTheInputsAreKnown) {
    const fs::path catalogue = dir_ / "catalogue.xml";
    WriteFile(catalogue, "<ORVEX/>\n");
    const fs::path log = dir_ / "run.log";
    WriteFile(log, "a previous run\n");
    {
        // Lines written before the log is started reach it when it starts.
        RunLogScope run(log.string());
        CurrentRunLog().WriteLine("early");
        EXPECT_EQ(ReadFile(log), "a previous run\n");
        NoteInputFile(catalogue.string());
        CurrentRunLog().Start();
        CurrentRunLog().WriteLine("late");
    }
    EXPECT_EQ(ReadFile(log), "early\nlate\n");
    {
        // A log that names a file the run reads is refused before it is opened.
        RunLogScope run(catalogue.string());
        CurrentRunLog().WriteLine("never written");
        NoteInputFile(catalogue.string());
        std::string text;
        try {
            CurrentRunLog().Start();
        } catch (const std::string& error) {
            text = error;
        }
        EXPECT_EQ(text, FileClashMessage + ": " + catalogue.string() + FileClashJoin +
                            catalogue.string());
        EXPECT_FALSE(CurrentRunLog().IsOpen());
    }
    EXPECT_EQ(ReadFile(catalogue), "<ORVEX/>\n");
}

TEST_F(FilesTest, ALogThatCannotBeWrittenIsSaidOnce) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    testing::internal::CaptureStderr();
    {
        RunLogScope run("/dev/full");
        CurrentRunLog().Start();
        for (int i = 0; i < 3; ++i) CurrentRunLog().WriteLine("lost");
        CurrentRunLog().WriteError("an error");
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, LogCannotBeWritten + ": /dev/full\n");
}

using utf8_test::IsUtf8;
using utf8_test::Repeat;

TEST_F(FilesTest, TemporaryNamesFitTheFolder) {
    struct Case {
        std::string name;        // the target's
        std::size_t limit;       // bytes a name may have
        std::string startsWith;  // what the temporary name keeps of the stem
        std::string endsWith;    // and of the extension, with the suffix
    };
    const std::string e = "\xC3\xA9";      // two bytes
    const std::string k = "\xE6\xBC\xA2";  // three bytes
    const std::string suffix = ReplacementFileSuffix;
    const std::vector<Case> cases = {
        {"out.txt", 255, ".out.", ".txt" + suffix},
        {"noext", 255, ".noext.", suffix},
        {Repeat("a", 236) + ".txt", 255, "." + Repeat("a", 20), ".txt" + suffix},
        {Repeat(e, 125) + ".txt", 255, "." + e, ".txt" + suffix},
        {Repeat(k, 83) + ".txt", 255, "." + k, ".txt" + suffix},
        {"x." + Repeat("y", 250), 255, "..", "yyyy" + suffix},
        {Repeat("b", 60) + "." + Repeat(e, 20), 40, "..", e + suffix},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " in " + std::to_string(c.limit));
        const std::string path = TemporaryPathFor((dir_ / c.name).string(), "0123abcd", c.limit);
        const std::string name = fs::path(path).filename().string();
        EXPECT_EQ(fs::path(path).parent_path(), dir_);
        EXPECT_LE(name.size(), c.limit) << name;
        EXPECT_TRUE(IsUtf8(name)) << name;
        EXPECT_EQ(name.rfind(c.startsWith, 0), 0u) << name;
        ASSERT_GE(name.size(), c.endsWith.size());
        EXPECT_EQ(name.substr(name.size() - c.endsWith.size()), c.endsWith) << name;
        const std::string pid = "." + std::to_string(::getpid()) + ".0123abcd";
        EXPECT_NE(name.find(pid), std::string::npos) << name;
    }
    // A name that fits is left whole.
    EXPECT_EQ(fs::path(TemporaryPathFor((dir_ / "out.txt").string(), "0123abcd", 255))
                  .filename()
                  .string(),
              ".out." + std::to_string(::getpid()) + ".0123abcd.txt" + suffix);
}

TEST_F(FilesTest, ANameLongerThanTheFolderTakesIsRefused) {
    const std::size_t limit = FileNameLimit(dir_.string());
    ASSERT_GT(limit, 10u);
    const std::string fits = (dir_ / (Repeat("a", limit - 4) + ".txt")).string();
    const std::string over = (dir_ / (Repeat("b", limit - 3) + ".txt")).string();
    EXPECT_NO_THROW(RefuseOverlongFileNames({fits, ""}));
    std::string text;
    try {
        RefuseOverlongFileNames({fits, over});
    } catch (const std::string& error) {
        text = error;
    }
    EXPECT_EQ(text, FileNameTooLongMessage + ": " + over);
    ASSERT_TRUE(ReplaceFileContents(fits, "fits\n"));
    EXPECT_EQ(ReadFile(fits), "fits\n");
    ReplacementFile refused;
    EXPECT_FALSE(refused.Create(over));
    EXPECT_EQ(Names(), std::vector<std::string>{fs::path(fits).filename().string()});
}

TEST_F(FilesTest, ATemporaryFileIsWrittenThroughTheDescriptorThatMadeIt) {
    // Once created, the temporary file's name is given to another file (a link to a victim):
    // the result still goes into the file that was created, and the victim keeps its bytes.
    const fs::path target = dir_ / "out.txt";
    const fs::path victim = dir_ / "victim.txt";
    WriteFile(target, "previous\n");
    WriteFile(victim, "victim\n");
    ReplacementFile file;
    ASSERT_TRUE(file.Create(target.string()));
    const fs::path made = file.WritePath();
    fs::rename(made, dir_ / "made.tmp");
    fs::create_symlink(victim, made);
    std::ofstream out;
    ASSERT_TRUE(file.Open(out));
    out << "result\n";
    out.close();
    EXPECT_TRUE(out.good());
    EXPECT_EQ(ReadFile(victim), "victim\n");
    EXPECT_EQ(ReadFile(dir_ / "made.tmp"), "result\n");
}

TEST_F(FilesTest, ATemporaryFileIsNeverWiderThanItsTarget) {
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
    for (const fs::perms mode :
         {rw, rw | fs::perms::group_read, rw | fs::perms::group_read | fs::perms::others_read}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const fs::path target = dir_ / "out.txt";
        WriteFile(target, "previous\n");
        fs::permissions(target, mode);
        ReplacementFile file;
        ASSERT_TRUE(file.Create(target.string()));
        EXPECT_EQ(fs::status(file.WritePath()).permissions() & fs::perms::all, mode);
        std::ofstream out;
        ASSERT_TRUE(file.Open(out));
        out << "new\n";
        out.close();
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(ReadFile(target), "new\n");
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, mode);
    }
    // A new target takes the mode of any new file.
    const mode_t mask = ::umask(027);
    ASSERT_TRUE(ReplaceFileContents((dir_ / "new.txt").string(), "new\n"));
    ::umask(mask);
    EXPECT_EQ(fs::status(dir_ / "new.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The action of a signal as this process sees it.
void (*HandlerOf(int signal))(int) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

extern "C" void HostHandler(int) {}

TEST_F(FilesTest, TheCleanupTakesOnlySignalsLeftAtTheirDefault) {
    // A host program that handles SIGTERM and ignores SIGHUP keeps both; SIGINT, at its default,
    // is taken for the scope and given back after.
    void (*term)(int) = std::signal(SIGTERM, HostHandler);
    void (*hup)(int) = std::signal(SIGHUP, SIG_IGN);
    void (*interrupt)(int) = std::signal(SIGINT, SIG_DFL);
    {
        const TemporaryFileCleanup cleanup;
        EXPECT_EQ(HandlerOf(SIGTERM), HostHandler);
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
        EXPECT_NE(HandlerOf(SIGINT), SIG_DFL);
        EXPECT_NE(HandlerOf(SIGINT), SIG_IGN);
    }
    EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGTERM), HostHandler);
    std::signal(SIGTERM, term);
    std::signal(SIGHUP, hup);
    std::signal(SIGINT, interrupt);
}

TEST_F(FilesTest, ASignalRemovesTheTemporaryFilesAndEndsTheProcess) {
    const fs::path target = dir_ / "out.txt";
    WriteFile(target, "previous\n");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const TemporaryFileCleanup cleanup;
        ReplacementFile first;
        ReplacementFile second;
        if (!first.Create(target.string()) || !second.Create((dir_ / "other.txt").string())) {
            ::_exit(2);
        }
        ::raise(SIGTERM);
        ::_exit(3);  // not reached: the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(ReadFile(target), "previous\n");
}

}  // namespace
