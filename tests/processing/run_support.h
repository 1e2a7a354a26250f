// Runs of the built orvexCmd that the plain runs of test_support.h do not give: standard error on
// a terminal (a pseudo-terminal in raw mode, read while the run goes on), variables added to the
// environment, shell commands run first (resource limits, ignored signals), a run fed through a
// pipe while the test looks at its files or stops it with a signal of its choice; and the files
// of a run's folder: their bytes before and after, the temporary files among them.
#ifndef ORVEX_TESTS_PROCESSING_RUN_SUPPORT_H
#define ORVEX_TESTS_PROCESSING_RUN_SUPPORT_H

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/names.h"
#include "tests/processing/test_support.h"

extern char** environ;

namespace processing_test {

struct SpawnSpec {
    std::vector<std::string> arguments;    // orvexCmd's
    fs::path workingDirectory;             // empty: this process's own
    std::vector<std::string> environment;  // "NAME=value", added or replacing
    std::string shellFirst;        // shell commands run before orvexCmd (ulimit, trap); empty: none
    bool errorOnTerminal = false;  // standard error on a pseudo-terminal, else in stderr.txt
};

// How a run ended: its exit status (-1 when it did not exit), the signal that ended it (0 when
// none), standard output (stdout.txt) and standard error (the terminal's bytes or stderr.txt).
struct SpawnedEnd {
    int status = -1;
    int signal = 0;
    bool timedOut = false;
    std::string out;
    std::string err;
};

class SpawnedRun {
  public:
    // Starts orvexCmd as `spec` says, its standard output in `dir`/stdout.txt. `Started` tells
    // whether it runs.
    SpawnedRun(const fs::path& dir, const SpawnSpec& spec) : dir_(dir), spec_(spec) { Start(); }
    ~SpawnedRun() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    SpawnedRun(const SpawnedRun&) = delete;
    SpawnedRun& operator=(const SpawnedRun&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Waits for the end, at most `seconds` (then the run is killed and `timedOut` set).
    SpawnedEnd Wait(int seconds) {
        SpawnedEnd end;
        if (pid_ <= 0) return end;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int wstatus = 0;
        bool ended = false;
        while (!ended) {
            ReadTerminal(10);
            ended = ::waitpid(pid_, &wstatus, WNOHANG) == pid_;
            if (!ended && std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &wstatus, 0);
                end.timedOut = true;
                ended = true;
            }
        }
        pid_ = -1;
        // What the run wrote last is still in the terminal.
        while (master_ >= 0 && ReadTerminal(0)) {
        }
        end.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        end.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
        end.out = ReadFile(dir_ / "stdout.txt");
        end.err = spec_.errorOnTerminal ? terminal_ : ReadFile(dir_ / "stderr.txt");
        return end;
    }

  private:
    void Start() {
#ifdef ORVEX_CMD_PATH
        std::vector<std::string> words;
        if (!spec_.shellFirst.empty()) {
            words = {"/bin/sh", "-c", spec_.shellFirst + "; exec \"$0\" \"$@\""};
        }
        words.push_back(ORVEX_CMD_PATH);
        words.insert(words.end(), spec_.arguments.begin(), spec_.arguments.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);

        std::vector<std::string> variables = spec_.environment;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const std::string& v : spec_.environment) {
                replaced = replaced || v.compare(0, name.size() + 1, name + "=") == 0;
            }
            if (!replaced) variables.push_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);

        int slave = -1;
        if (spec_.errorOnTerminal) {
            if (::openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) return;
            termios raw{};
            ::tcgetattr(slave, &raw);
            ::cfmakeraw(&raw);
            ::tcsetattr(slave, TCSANOW, &raw);
            ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        }
        const std::string outPath = (dir_ / "stdout.txt").string();
        const std::string errPath = (dir_ / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (slave >= 0) {
            posix_spawn_file_actions_adddup2(&actions, slave, 2);
            posix_spawn_file_actions_addclose(&actions, slave);
            posix_spawn_file_actions_addclose(&actions, master_);
        } else {
            posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        if (!spec_.workingDirectory.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, spec_.workingDirectory.c_str());
        }
        // The run starts with the signals that stop a run at their default action and none
        // blocked, whatever this process does with them (it may ignore SIGPIPE while it feeds
        // a pipe); `shellFirst` may change that.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal :
             {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGXFSZ, SIGXCPU, SIGALRM}) {
            sigaddset(&defaults, signal);
        }
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) == 0) {
            pid_ = pid;
        }
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (slave >= 0) ::close(slave);
#endif
    }

    // Reads what the terminal holds, waiting at most `milliseconds` for it; false when nothing
    // more will come.
    bool ReadTerminal(int milliseconds) {
        if (master_ < 0) {
            if (milliseconds > 0) ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
            return false;
        }
        pollfd ready{master_, POLLIN, 0};
        if (::poll(&ready, 1, milliseconds) <= 0) return false;
        char buffer[4096];
        const ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got > 0) {
            terminal_.append(buffer, static_cast<std::size_t>(got));
            return true;
        }
        return false;
    }

    fs::path dir_;
    SpawnSpec spec_;
    pid_t pid_ = -1;
    int master_ = -1;
    std::string terminal_;
};

// Runs orvexCmd as `spec` says and waits at most `seconds` for its end.
inline SpawnedEnd RunSpawned(const fs::path& dir, const SpawnSpec& spec, int seconds = 120) {
    SpawnedRun run(dir, spec);
    EXPECT_TRUE(run.Started());
    return run.Wait(seconds);
}

// A run whose source is a pipe that the test feeds: `spec.arguments` name `pipe` as the source
// pathname. The pipe is made before the run starts and removed when the object goes.
class FedRun {
  public:
    FedRun(const fs::path& dir, const fs::path& pipe, const SpawnSpec& spec) : pipe_(pipe) {
        made_ = ::mkfifo(pipe.c_str(), 0644) == 0;
        if (made_) run_.emplace(dir, spec);
        if (run_ && run_->Started()) feed_ = std::fopen(pipe.c_str(), "w");
    }
    ~FedRun() {
        Close();
        run_.reset();
        std::error_code ignored;
        if (made_) fs::remove(pipe_, ignored);
    }
    FedRun(const FedRun&) = delete;
    FedRun& operator=(const FedRun&) = delete;

    // True when the run is started and its pipe open.
    bool Started() const { return feed_ != nullptr; }
    pid_t Pid() const { return run_ ? run_->Pid() : -1; }

    // Writes the text into the pipe, waiting for the run to read it but for the last bytes.
    void Feed(const std::string& text) {
        if (feed_ == nullptr) return;
        std::fwrite(text.data(), 1, text.size(), feed_);
        std::fflush(feed_);
    }
    // Closes the pipe: the run reads the end of its source.
    void Close() {
        if (feed_ != nullptr) std::fclose(feed_);
        feed_ = nullptr;
    }
    SpawnedEnd Wait(int seconds) { return run_ ? run_->Wait(seconds) : SpawnedEnd{}; }

  private:
    fs::path pipe_;
    bool made_ = false;
    std::optional<SpawnedRun> run_;
    std::FILE* feed_ = nullptr;
};

// Every regular file below a folder with its bytes (links are not followed).
using Files = std::map<std::string, std::string>;

inline Files FilesBelow(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_symlink() || !entry.is_regular_file()) continue;
        files[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path());
    }
    return files;
}

// The names whose bytes differ between two lists (added, removed or changed), one per line.
inline std::string Changed(const Files& before, const Files& after) {
    std::string names;
    for (const auto& [name, bytes] : before) {
        const auto found = after.find(name);
        if (found == after.end() || found->second != bytes) names += name + "\n";
    }
    for (const auto& entry : after) {
        if (before.count(entry.first) == 0) names += entry.first + "\n";
    }
    return names;
}

// The names of the temporary files in a folder.
inline std::vector<std::string> TemporariesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > ReplacementFileSuffix.size() &&
            name.compare(name.size() - ReplacementFileSuffix.size(), ReplacementFileSuffix.size(),
                         ReplacementFileSuffix) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// Waits until a temporary file exists in the folder (with `bytes`: one that holds bytes); false
// after `seconds`.
inline bool WaitForTemporary(const fs::path& folder, bool bytes, int seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const std::string& name : TemporariesIn(folder)) {
            std::error_code error;
            const auto size = fs::file_size(folder / name, error);
            if (!error && (!bytes || size > 0)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// `count` points inside the synthetic grid of the sample catalogue (W -5, E 10, S 41, N 52) and
// the domain of Lambert-93, ids P0 to P<count - 1>.
inline std::string ManyPoints(int count) {
    std::string text;
    char line[96];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "P%d %.6f %.6f %.3f\n", i, 1.0 + (i % 1000) * 0.003,
                      42.0 + (i / 1000 % 400) * 0.02, 100.0 + i % 50);
        text += line;
    }
    return text;
}

// A work folder with the sample catalogue and its synthetic grid (grids/synthetic_height.tac).
inline void CopySample(const fs::path& work) {
    fs::create_directories(work / "grids");
    const fs::path data = fs::path(ORVEX_SOURCE_DIR) / "data";
    fs::copy_file(data / "orvex_sample.xml", work / "orvex_sample.xml");
    fs::copy_file(data / "grids" / "synthetic_height.tac", work / "grids" / "synthetic_height.tac");
}

// The arguments of a grid run in a work folder made by `CopySample`: heights of the synthetic
// vertical frame to ellipsoidal heights through the sample's synthetic grid, loaded as ARRAY.
inline std::vector<std::string> SampleGridRun(const fs::path& work, const std::string& source,
                                              const std::string& target) {
    return {"--metadataFile=" + (work / "orvex_sample.xml").string(),
            "--sourceCRS=RGF93G.SYNTHH",
            "--sourceFormat=ILPV..DEGREES",
            "--targetCRS=RGF93G",
            "--targetFormat=ILPH..DEGREES",
            "--gridLoading=ARRAY",
            "--sourcePathname=" + source,
            "--targetPathname=" + target};
}

}  // namespace processing_test

#endif  // ORVEX_TESTS_PROCESSING_RUN_SUPPORT_H
