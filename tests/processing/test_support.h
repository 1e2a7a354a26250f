// Shared helpers of the processing tests: files read and written whole, text cut into lines and
// words, a scratch directory per test, and runs of the built orvexCmd with their standard output,
// standard error and exit status.
#ifndef ORVEX_TESTS_PROCESSING_TEST_SUPPORT_H
#define ORVEX_TESTS_PROCESSING_TEST_SUPPORT_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/names.h"

extern char** environ;

namespace processing_test {

namespace fs = std::filesystem;

// The shipped sample catalogue.
inline std::string SampleCatalogue() {
    return std::string(ORVEX_SOURCE_DIR) + "/data/orvex_sample.xml";
}

// A folder of tests/data.
inline fs::path TestData(const std::string& folder) {
    return fs::path(ORVEX_TEST_DATA_DIR) / folder;
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the text as the whole file, making its directory first when it has none.
inline void WriteFile(const fs::path& path, const std::string& text) {
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The lines of a written text target after its "*!" header.
inline std::vector<std::string> BodyLines(const fs::path& path) {
    std::vector<std::string> body;
    for (const std::string& line : Lines(ReadFile(path))) {
        if (line.rfind("*!", 0) != 0) body.push_back(line);
    }
    return body;
}

// The count line of a data-file run: points written out of points read.
inline std::string PointsProcessed(unsigned written, unsigned count) {
    return OperateResult[OP_POINTS_PROCESSED] + ": " + std::to_string(written) + "/" +
           std::to_string(count);
}

// What the action prints on standard output; the capture ends also when the action throws, and
// the exception goes on.
inline std::string PrintedOnStdout(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    try {
        action();
    } catch (...) {
        testing::internal::GetCapturedStdout();
        throw;
    }
    return testing::internal::GetCapturedStdout();
}

// Sets ORVEX_THREADS (none: removes it) for the life of the object; the runs of orvexCmd that
// a test starts meanwhile inherit it.
class ThreadsVariable {
  public:
    explicit ThreadsVariable(std::optional<std::string> value) {
        if (const char* old = std::getenv("ORVEX_THREADS")) old_ = old;
        Set(value);
    }
    ~ThreadsVariable() { Set(old_); }
    ThreadsVariable(const ThreadsVariable&) = delete;
    ThreadsVariable& operator=(const ThreadsVariable&) = delete;

  private:
    static void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv("ORVEX_THREADS", value->c_str(), 1);
        } else {
            unsetenv("ORVEX_THREADS");
        }
    }
    std::optional<std::string> old_;
};

// The scratch directories of this test program, removed when it ends unless a test failed (they
// are then left for a look).
class ScratchDirectories {
  public:
    static ScratchDirectories& Instance() {
        static ScratchDirectories instance;
        return instance;
    }
    void Add(const fs::path& dir) { dirs_.push_back(dir); }
    ~ScratchDirectories() {
        if (!testing::UnitTest::GetInstance()->Passed()) return;
        std::error_code error;
        for (const fs::path& dir : dirs_) fs::remove_all(dir, error);
    }

  private:
    std::vector<fs::path> dirs_;
};

// A fresh directory for the running test, below `folder` of the test temporary directory; the
// process id keeps apart the runs of two builds of the suite on one machine.
inline fs::path ScratchDirectory(const std::string& folder) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const fs::path top = fs::path(testing::TempDir()) / (folder + "_" + std::to_string(::getpid()));
    fs::path dir = top / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    ScratchDirectories::Instance().Add(top);
    return dir;
}

// What a run of orvexCmd gave: its exit status (-1 when it did not exit) and its two streams.
struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
    // Standard output without the progress erasure: what a reader of the status line sees.
    std::string Status() const {
        const std::size_t at = out.find_last_of('\r');
        std::string text = at == std::string::npos ? out : out.substr(at + 1);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
};

// The `standardOutput` of a run that closes it.
inline const std::string ClosedStandardOutput = "-";

// Starts orvexCmd with the arguments, its standard output and error going to `dir` as stdout.txt
// and stderr.txt, in `workingDirectory` (this process's own when empty). A `standardOutput` that
// is not empty names the file its standard output goes to instead (/dev/full), or is
// `ClosedStandardOutput` for a run whose standard output is closed. The process id, or -1 when it
// cannot start or orvexCmd is not built.
inline pid_t StartOrvexCmd(const fs::path& dir, const std::vector<std::string>& arguments,
                           const fs::path& workingDirectory = {},
                           const std::string& standardOutput = {}) {
#ifdef ORVEX_CMD_PATH
    const std::string outPath =
        standardOutput.empty() ? (dir / "stdout.txt").string() : standardOutput;
    const std::string errPath = (dir / "stderr.txt").string();
    std::vector<std::string> words{ORVEX_CMD_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outPath == ClosedStandardOutput) {
        posix_spawn_file_actions_addclose(&actions, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
#else
    (void)dir;
    (void)arguments;
    (void)workingDirectory;
    (void)standardOutput;
    return -1;
#endif
}

// Runs orvexCmd with the arguments, its standard output and error kept in `dir` as stdout.txt
// and stderr.txt, in `workingDirectory` (this process's own when empty). With `timeoutSeconds`
// above 0 a run that has not ended by then is killed and fails the test (status -1). Without a
// built orvexCmd nothing runs and the status is -1. `standardOutput` as for `StartOrvexCmd`
// (then `out` is empty).
inline CommandRun RunOrvexCmd(const fs::path& dir, const std::vector<std::string>& arguments,
                              const fs::path& workingDirectory = {}, int timeoutSeconds = 0,
                              const std::string& standardOutput = {}) {
    CommandRun run;
#ifdef ORVEX_CMD_PATH
    fs::remove(dir / "stdout.txt");
    const pid_t pid = StartOrvexCmd(dir, arguments, workingDirectory, standardOutput);
    if (pid < 0) {
        ADD_FAILURE() << "cannot start " << ORVEX_CMD_PATH;
        return run;
    }
    int wstatus = 0;
    if (timeoutSeconds > 0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        while (waitpid(pid, &wstatus, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &wstatus, 0);
                ADD_FAILURE() << "orvexCmd did not end within " << timeoutSeconds << " s";
                return run;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    } else {
        waitpid(pid, &wstatus, 0);
    }
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = ReadFile(dir / "stdout.txt");
    run.err = ReadFile(dir / "stderr.txt");
#else
    (void)dir;
    (void)arguments;
    (void)workingDirectory;
    (void)timeoutSeconds;
    (void)standardOutput;
#endif
    return run;
}

// A test that runs orvexCmd in a scratch directory of its own below `folder`; skipped when
// orvexCmd is not built.
class ProgramTest : public testing::Test {
  protected:
    explicit ProgramTest(std::string folder) : folder_(std::move(folder)) {}

    void SetUp() override {
#ifndef ORVEX_CMD_PATH
        GTEST_SKIP() << "orvexCmd is not built";
#else
        dir_ = ScratchDirectory(folder_);
#endif
    }

    // Runs orvexCmd with the arguments; see RunOrvexCmd.
    CommandRun Run(const std::vector<std::string>& arguments, const fs::path& workingDirectory = {},
                   int timeoutSeconds = 0) const {
        return RunOrvexCmd(dir_, arguments, workingDirectory, timeoutSeconds);
    }

    fs::path dir_;

  private:
    std::string folder_;
};

}  // namespace processing_test

#endif  // ORVEX_TESTS_PROCESSING_TEST_SUPPORT_H
