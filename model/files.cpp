// File identities, the run's input files, and results written through temporary files.
#include "model/files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <system_error>

#include "model/names.h"

#ifdef _WIN32
#include <process.h>
#define ORVEX_GETPID _getpid
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#define ORVEX_GETPID getpid
#endif
#ifdef __GLIBCXX__
#include <ext/stdio_filebuf.h>
#endif

namespace fs = std::filesystem;

namespace {

// Hexadecimal digits of the random part of a temporary name.
constexpr std::size_t RandomPartLength = 8;
// Names tried before the creation of a temporary file is given up.
constexpr int TemporaryNameAttempts = 16;
// The name length of a file system that does not tell its own.
constexpr std::size_t DefaultFileNameLimit = 255;
// The most digits of a process id in a temporary name.
constexpr std::size_t MaxPidDigits = 9;
// Bytes of the buffer of a stream that writes a temporary file.
constexpr std::size_t TemporaryBufferBytes = std::size_t{1} << 20;

std::string RandomPart() {
    static const char digits[] = "0123456789abcdef";
    std::random_device device;
    std::uniform_int_distribution<int> pick(0, 15);
    std::string part;
    for (std::size_t i = 0; i < RandomPartLength; ++i) part += digits[pick(device)];
    return part;
}

// The file name of a path split at the last '.' of its name: stem and extension (without '.';
// `hasExtension` false when the name has none).
struct NameParts {
    std::string directory;  // with its last separator, or empty
    std::string stem;
    std::string extension;
    bool hasExtension = false;
};

NameParts SplitName(const std::string& path) {
    NameParts parts;
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.directory = path.substr(0, nameStart);
    const std::string name = path.substr(nameStart);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        parts.stem = name;
    } else {
        parts.stem = name.substr(0, dot);
        parts.extension = name.substr(dot + 1);
        parts.hasExtension = true;
    }
    return parts;
}

// The first `bytes` bytes of a text, fewer when the cut would fall inside a UTF-8 character.
std::string Utf8Prefix(const std::string& text, std::size_t bytes) {
    if (bytes >= text.size()) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return text.substr(0, bytes);
}

// What a temporary name keeps of its target's stem and extension so that the whole name,
// with a process id of `pidDigits` digits, has at most `limit` bytes: the stem is cut first,
// then the extension.
struct KeptName {
    std::string stem;
    std::string extension;
};

KeptName FitTemporaryName(const NameParts& parts, std::size_t limit, std::size_t pidDigits) {
    const std::size_t fixed = 1 + 1 + pidDigits + 1 + RandomPartLength +
                              (parts.hasExtension ? 1 : 0) + ReplacementFileSuffix.size();
    KeptName kept{parts.stem, parts.extension};
    if (fixed + kept.stem.size() + kept.extension.size() <= limit) return kept;
    const std::size_t room = limit > fixed ? limit - fixed : 0;
    if (kept.extension.size() <= room) {
        kept.stem = Utf8Prefix(kept.stem, room - kept.extension.size());
    } else {
        kept.stem.clear();
        kept.extension = Utf8Prefix(kept.extension, room);
    }
    return kept;
}

bool AllOf(const std::string& text, const char* allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
}

// True when a process of that id runs (or may run: one that we may not signal counts).
bool ProcessRuns(long pid) {
#ifdef _WIN32
    (void)pid;
    return true;
#else
    if (pid <= 0) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#endif
}

void SyncPath(const std::string& path) {
#ifndef _WIN32
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)path;
#endif
}

void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// The temporary files that a signal removes. An entry is claimed (FILLING) by the thread that
// writes its path and then made LIVE; the handler takes a LIVE entry (REMOVING) before it reads
// the path, and a thread gives an entry back (FREE) only from LIVE, so that the handler never
// reads a path that is being written and no path is rewritten while the handler reads it.
enum CleanupState : int { ENTRY_FREE, ENTRY_FILLING, ENTRY_LIVE, ENTRY_REMOVING };
constexpr int CleanupEntries = 64;
#ifdef PATH_MAX
constexpr std::size_t CleanupPathBytes = PATH_MAX;
#else
constexpr std::size_t CleanupPathBytes = 4096;
#endif
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free state");

struct CleanupEntry {
    std::atomic<int> state{ENTRY_FREE};
    char path[CleanupPathBytes];
};
CleanupEntry cleanupTable[CleanupEntries];

// Enters a path in the table; its index, or -1 when the table is full or the path too long
// (the file is then written without that protection).
int EnterTemporary(const std::string& path) {
    if (path.size() >= CleanupPathBytes) return -1;
    for (int i = 0; i < CleanupEntries; ++i) {
        int expected = ENTRY_FREE;
        if (cleanupTable[i].state.compare_exchange_strong(expected, ENTRY_FILLING,
                                                          std::memory_order_acquire)) {
            std::memcpy(cleanupTable[i].path, path.c_str(), path.size() + 1);
            cleanupTable[i].state.store(ENTRY_LIVE, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

// Gives an entry back, unless the handler has taken it (the process is ending then).
void LeaveTemporary(int entry) {
    if (entry < 0 || entry >= CleanupEntries) return;
    int expected = ENTRY_LIVE;
    cleanupTable[entry].state.compare_exchange_strong(expected, ENTRY_FREE,
                                                      std::memory_order_acq_rel);
}

#ifndef _WIN32
// The signals that end a run and leave no temporary file behind.
constexpr int CleanupSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGPIPE,
                                  SIGQUIT, SIGXFSZ, SIGXCPU, SIGALRM};

// Only async-signal-safe calls: unlink, sigaction, raise, sigprocmask.
extern "C" void RemoveTemporariesAndEnd(int signal) {
    for (CleanupEntry& entry : cleanupTable) {
        int expected = ENTRY_LIVE;
        if (entry.state.compare_exchange_strong(expected, ENTRY_REMOVING,
                                                std::memory_order_acquire)) {
            ::unlink(entry.path);
        }
    }
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
}
#endif

}  // namespace

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity identity;
    if (path.empty()) return identity;
#ifndef _WIN32
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        identity.exists = true;
        identity.device = static_cast<std::uintmax_t>(info.st_dev);
        identity.inode = static_cast<std::uintmax_t>(info.st_ino);
        return identity;
    }
#endif
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(fs::absolute(path, error), error);
    identity.canonical = error ? fs::absolute(path, error).lexically_normal().string()
                               : canonical.lexically_normal().string();
    if (identity.canonical.empty()) identity.canonical = path;
    return identity;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    if (a.exists != b.exists) return false;
    if (a.exists) return a.device == b.device && a.inode == b.inode;
    return !a.canonical.empty() && a.canonical == b.canonical;
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    return SameFile(IdentityOf(a), IdentityOf(b));
}

bool IsSpecialFile(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    return !error && fs::exists(status) && !fs::is_regular_file(status);
}

bool IsRegularFilePath(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

void RunInputFiles::Note(const std::string& path) {
    if (path.empty()) return;
    Entry entry{path, IdentityOf(path)};
    for (const Entry& known : entries_) {
        if (SameFile(known.identity, entry.identity)) return;
    }
    entries_.push_back(std::move(entry));
}

void RunInputFiles::NoteOutput(const std::string& path) {
    if (!path.empty()) outputs_.push_back(path);
}

void RunInputFiles::Merge(const RunInputFiles& other) {
    for (const Entry& entry : other.entries_) {
        bool known = false;
        for (const Entry& mine : entries_) known = known || SameFile(mine.identity, entry.identity);
        if (!known) entries_.push_back(entry);
    }
}

std::vector<std::string> RunInputFiles::PathsFrom(std::size_t from) const {
    std::vector<std::string> paths;
    for (std::size_t i = from; i < entries_.size(); ++i) paths.push_back(entries_[i].path);
    return paths;
}

RunInputFiles& CurrentRunInputs() {
    static RunInputFiles inputs;
    return inputs;
}

void NoteInputFile(const std::string& path) { CurrentRunInputs().Note(path); }

void RefuseFileClashes(const std::vector<std::string>& outputs,
                       const std::vector<std::string>& inputs) {
    std::vector<RunInputFiles::Entry> others;
    for (const std::string& path : inputs) {
        if (!path.empty()) others.push_back({path, IdentityOf(path)});
    }
    for (const RunInputFiles::Entry& entry : CurrentRunInputs().Entries()) others.push_back(entry);
    std::vector<RunInputFiles::Entry> written;
    for (const std::string& output : outputs) {
        // A pipe or a device is written as a stream: writing it destroys no file.
        if (output.empty() || IsSpecialFile(output)) continue;
        const FileIdentity identity = IdentityOf(output);
        for (const auto* list : {&others, &written}) {
            for (const RunInputFiles::Entry& other : *list) {
                if (SameFile(identity, other.identity)) {
                    throw FileClashMessage + ": " + output + FileClashJoin + other.path;
                }
            }
        }
        written.push_back({output, identity});
    }
}

std::size_t FileNameLimit(const std::string& directory) {
#ifndef _WIN32
    const long limit = ::pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
    if (limit > 0) return static_cast<std::size_t>(limit);
#else
    (void)directory;
#endif
    return DefaultFileNameLimit;
}

void RefuseOverlongFileNames(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        const NameParts parts = SplitName(path);
        const std::size_t bytes =
            path.size() - parts.directory.size();  // the name after the last separator
        if (bytes > FileNameLimit(parts.directory)) throw FileNameTooLongMessage + ": " + path;
    }
}

std::string TemporaryPathFor(const std::string& target, const std::string& randomPart,
                             std::size_t nameLimit) {
    const NameParts parts = SplitName(target);
    const std::string pid = std::to_string(ORVEX_GETPID());
    const KeptName kept = FitTemporaryName(parts, nameLimit, pid.size());
    std::string name = parts.directory + "." + kept.stem + "." + pid + "." + randomPart;
    if (parts.hasExtension) name += "." + kept.extension;
    return name + ReplacementFileSuffix;
}

namespace {

// The process id in a hidden temporary name "." + stem + ".<pid>.<random>" + extension +
// suffix, where stem and extension are what `FitTemporaryName` keeps for a process id of the
// digits found; empty when the name is none.
std::string HiddenTemporaryPid(const std::string& name, const NameParts& parts, std::size_t limit) {
    if (name.empty() || name[0] != '.') return std::string();
    for (std::size_t digits = 1; digits <= MaxPidDigits; ++digits) {
        const KeptName kept = FitTemporaryName(parts, limit, digits);
        const std::string head = "." + kept.stem + ".";
        const std::string tail =
            (parts.hasExtension ? "." + kept.extension : std::string()) + ReplacementFileSuffix;
        if (name.size() != head.size() + digits + 1 + RandomPartLength + tail.size() ||
            name.compare(0, head.size(), head) != 0 ||
            name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
            continue;
        }
        const std::string pid = name.substr(head.size(), digits);
        const std::string random = name.substr(head.size() + digits + 1, RandomPartLength);
        if (AllOf(pid, "0123456789") && name[head.size() + digits] == '.' &&
            AllOf(random, "0123456789abcdef")) {
            return pid;
        }
    }
    return std::string();
}

// The process id in the name of a temporary file of the target split into `parts`, or an empty
// text when the name is none: the hidden form above, or, as earlier versions named the copies of
// grids, stem + ".<pid>" + extension + suffix.
std::string TemporaryNamePid(const std::string& name, const NameParts& parts, std::size_t limit) {
    const std::string hidden = HiddenTemporaryPid(name, parts, limit);
    if (!hidden.empty()) return hidden;
    const std::string head = parts.stem + ".";
    const std::string tail =
        (parts.hasExtension ? "." + parts.extension : std::string()) + ReplacementFileSuffix;
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
        return std::string();
    }
    const std::string pid = name.substr(head.size(), name.size() - head.size() - tail.size());
    if (!AllOf(pid, "0123456789") || pid.size() > MaxPidDigits) return std::string();
    return pid;
}

}  // namespace

void RemoveStaleTemporaries(const std::string& target) {
    try {
        const NameParts parts = SplitName(target);
        const fs::path directory =
            parts.directory.empty() ? fs::path(".") : fs::path(parts.directory);
        const std::size_t limit = FileNameLimit(parts.directory);
        std::error_code error;
        for (fs::directory_iterator it(directory, error), end; !error && it != end;
             it.increment(error)) {
            const std::string pid = TemporaryNamePid(it->path().filename().string(), parts, limit);
            if (pid.empty()) continue;
            std::error_code typeError;
            if (!it->is_regular_file(typeError) || typeError) continue;
            if (ProcessRuns(std::stol(pid))) continue;
            RemoveQuietly(it->path().string());
        }
    } catch (...) {
        // Cleaning up is a courtesy: a folder that cannot be listed changes nothing.
    }
}

ReplacementFile::~ReplacementFile() { Discard(); }

bool ReplacementFile::Create(const std::string& target) {
    Discard();
    target_ = target;
    resolved_ = target;
    direct_ = false;
    std::error_code error;
    const fs::file_status link = fs::symlink_status(target, error);
    if (!error && fs::is_symlink(link)) {
        const fs::path resolved = fs::weakly_canonical(fs::path(target), error);
        if (!error) resolved_ = resolved.string();
    }
    if (IsSpecialFile(resolved_)) {
        direct_ = true;
        writePath_ = target;
        return true;
    }
    const NameParts parts = SplitName(resolved_);
    const std::size_t limit = FileNameLimit(parts.directory);
    if (resolved_.size() - parts.directory.size() > limit) return false;
    RemoveStaleTemporaries(resolved_);
#ifndef _WIN32
    struct stat previous {};
    const bool replaces = ::stat(resolved_.c_str(), &previous) == 0;
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        const std::string path = TemporaryPathFor(resolved_, RandomPart(), limit);
        // Entered before it exists, so that no signal can leave it behind.
        cleanupEntry_ = EnterTemporary(path);
        // Readable by its owner alone until it has the mode of the file it replaces; a new
        // target's file takes the mode of any new file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              replaces ? 0600 : 0666);
        if (fd < 0) {
            LeaveTemporary(cleanupEntry_);
            cleanupEntry_ = -1;
            if (errno == EEXIST) continue;
            return false;
        }
        if (replaces && ::fchmod(fd, previous.st_mode & 0777) != 0) {
            ::close(fd);
            ::unlink(path.c_str());
            LeaveTemporary(cleanupEntry_);
            cleanupEntry_ = -1;
            return false;
        }
        descriptor_ = fd;
        writePath_ = path;
        pending_ = true;
        return true;
    }
    return false;
#else
    writePath_ = TemporaryPathFor(resolved_, RandomPart(), limit);
    std::ofstream probe(writePath_, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!probe.is_open()) return false;
    pending_ = true;
    return true;
#endif
}

bool ReplacementFile::Open(std::ofstream& stream, std::ios::openmode mode) {
    if (writePath_.empty()) return false;
    const std::ios::openmode writing = std::ios::out | std::ios::trunc | mode;
#ifdef __GLIBCXX__
    if (descriptor_ >= 0) {
        if (stream.is_open()) return false;
        // The stream writes through a duplicate of the creating descriptor (one open file):
        // closing the stream leaves the descriptor for the flush to the disk.
        if (::ftruncate(descriptor_, 0) != 0 || ::lseek(descriptor_, 0, SEEK_SET) != 0) {
            return false;
        }
        const int duplicate = ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
        if (duplicate < 0) return false;
        __gnu_cxx::stdio_filebuf<char> file(duplicate, writing, TemporaryBufferBytes);
        if (!file.is_open()) {
            ::close(duplicate);
            return false;
        }
        stream.rdbuf()->swap(file);
        stream.rdbuf()->pubimbue(stream.getloc());
        stream.clear();
        return true;
    }
#endif
    stream.open(writePath_, writing);
    return stream.is_open();
}

bool ReplacementFile::Commit() {
    if (direct_) return true;
    if (!pending_) return false;
#ifndef _WIN32
    const bool synced = descriptor_ >= 0 && ::fsync(descriptor_) == 0;
    CloseDescriptor();
    if (!synced) {
        Discard();
        return false;
    }
#endif
    std::error_code error;
    fs::rename(writePath_, resolved_, error);
    if (error) {
        Discard();
        return false;
    }
    pending_ = false;
    ForgetTemporary();
    const std::string directory = SplitName(resolved_).directory;
    SyncPath(directory.empty() ? std::string(".") : directory);
    return true;
}

void ReplacementFile::Discard() {
    CloseDescriptor();
    if (pending_) {
        RemoveQuietly(writePath_);
        pending_ = false;
    }
    ForgetTemporary();
}

void ReplacementFile::CloseDescriptor() {
#ifndef _WIN32
    if (descriptor_ >= 0) ::close(descriptor_);
#endif
    descriptor_ = -1;
}

void ReplacementFile::ForgetTemporary() {
    LeaveTemporary(cleanupEntry_);
    cleanupEntry_ = -1;
}

bool ReplaceFileContents(const std::string& target, const std::string& bytes) {
    ReplacementFile file;
    if (!file.Create(target)) return false;
    std::ofstream out;
    if (!file.Open(out)) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return false;
    return file.Commit();
}

TemporaryFileCleanup::TemporaryFileCleanup() {
#ifndef _WIN32
    static_assert(std::size(CleanupSignals) <= sizeof(taken_) * CHAR_BIT, "too many signals");
    struct sigaction cleanup {};
    cleanup.sa_handler = RemoveTemporariesAndEnd;
    sigemptyset(&cleanup.sa_mask);
    // No second signal interrupts the removal.
    for (const int signal : CleanupSignals) sigaddset(&cleanup.sa_mask, signal);
    for (std::size_t i = 0; i < std::size(CleanupSignals); ++i) {
        struct sigaction current {};
        if (::sigaction(CleanupSignals[i], nullptr, &current) != 0) continue;
        const bool byDefault =
            (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
        if (byDefault && ::sigaction(CleanupSignals[i], &cleanup, nullptr) == 0) {
            taken_ |= 1u << i;
        }
    }
#endif
}

TemporaryFileCleanup::~TemporaryFileCleanup() {
#ifndef _WIN32
    for (std::size_t i = 0; i < std::size(CleanupSignals); ++i) {
        if ((taken_ & (1u << i)) == 0) continue;
        struct sigaction current {};
        if (::sigaction(CleanupSignals[i], nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != RemoveTemporariesAndEnd) {
            continue;
        }
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        ::sigaction(CleanupSignals[i], &byDefault, nullptr);
    }
#endif
}
