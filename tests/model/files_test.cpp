// Files of a run: identities through other spellings and links, the refusal of clashing
// outputs, results written through temporary files, and a log that opens once the run's inputs
// are known and that says once when it cannot be written.
#include "model/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/log.h"
#include "model/names.h"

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

}  // namespace
