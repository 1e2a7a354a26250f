// The run's log: opened once per run, plain lines, each error written once as "ORVEX ERROR" and
// its text.
#include "model/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "model/names.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = std::string(ORVEX_BINARY_DIR) + "/log_test_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
        std::remove(path_.c_str());
    }
    void TearDown() override {
        CurrentRunLog().Close();
        std::remove(path_.c_str());
    }
    std::string path_;
};

TEST_F(LogTest, EmptyPathOpensNothingAndWritingIsSilent) {
    std::ofstream log;
    EXPECT_FALSE(OpenLogFile(log, ""));
    WriteLogLine(log, "nothing");
    WriteLogError(log, "no error");
    EXPECT_FALSE(log.is_open());

    RunLogScope run("");
    EXPECT_TRUE(CurrentRunLog().Active());
    EXPECT_FALSE(CurrentRunLog().IsOpen());
    CurrentRunLog().WriteLine("nothing");
    CurrentRunLog().WriteError("no error");
}

TEST_F(LogTest, OpeningTruncatesAndEveryEntryIsOneLine) {
    {
        std::ofstream old(path_);
        old << "a previous run\n";
    }
    std::ofstream log;
    ASSERT_TRUE(OpenLogFile(log, path_));
    WriteLogLine(log, "first");
    WriteLogError(log, "Bad DMS value : 45 75 00");
    WriteLogLine(log, "");
    log.close();
    EXPECT_EQ(ReadFile(path_), "first\n" + ErrorTag + "\nBad DMS value : 45 75 00\n\n");
}

TEST_F(LogTest, AFailedStreamAcceptsNothing) {
    std::ofstream log;
    ASSERT_TRUE(OpenLogFile(log, path_));
    WriteLogLine(log, "kept");
    log.setstate(std::ios::failbit);
    WriteLogLine(log, "lost");
    log.close();
    EXPECT_EQ(ReadFile(path_), "kept\n");
}

TEST_F(LogTest, AnUnwritablePathGivesAClosedLog) {
    std::ofstream log;
    EXPECT_FALSE(OpenLogFile(log, std::string(ORVEX_BINARY_DIR) + "/no/such/dir/run.log"));
    WriteLogLine(log, "nothing");
}

TEST_F(LogTest, OneRunOpensTheLogOnceAndWritesEachErrorOnce) {
    {
        RunLogScope run(path_);
        ASSERT_TRUE(run.BeganRun());
        ASSERT_TRUE(CurrentRunLog().IsOpen());
        CurrentRunLog().WriteLine("1000");
        {
            // A mode called inside the run neither reopens nor truncates the log.
            RunLogScope nested(path_);
            EXPECT_FALSE(nested.BeganRun());
            EXPECT_TRUE(CurrentRunLog().WriteError("Interpolation failed"));
        }
        EXPECT_TRUE(CurrentRunLog().IsOpen());
        // The levels above that catch the same error again add nothing.
        EXPECT_TRUE(CurrentRunLog().ErrorWritten("Interpolation failed"));
        EXPECT_FALSE(CurrentRunLog().WriteError("Interpolation failed"));
        EXPECT_FALSE(CurrentRunLog().ErrorWritten("another"));
    }
    EXPECT_FALSE(CurrentRunLog().Active());
    EXPECT_FALSE(CurrentRunLog().IsOpen());
    EXPECT_EQ(ReadFile(path_), "1000\n" + ErrorTag + "\nInterpolation failed\n");

    // The next run truncates the file and starts with no error written.
    {
        RunLogScope run(path_);
        EXPECT_TRUE(CurrentRunLog().WriteError("Interpolation failed"));
    }
    EXPECT_EQ(ReadFile(path_), ErrorTag + "\nInterpolation failed\n");
}

TEST_F(LogTest, ARunWithoutLogPathCreatesNoFile) {
    {
        RunLogScope run("");
        CurrentRunLog().WriteError("Unknown error");
        // A nested scope with a path does not open a log inside a run that has none.
        RunLogScope nested(path_);
        EXPECT_FALSE(nested.BeganRun());
        CurrentRunLog().WriteLine("text");
    }
    EXPECT_FALSE(FileExists(path_));
}

}  // namespace
