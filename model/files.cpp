// File identities, the run's input files, and results written through temporary files.
#include "model/files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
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

namespace fs = std::filesystem;

namespace {

// Hexadecimal digits of the random part of a temporary name.
constexpr std::size_t RandomPartLength = 8;
// Names tried before the creation of a temporary file is given up.
constexpr int TemporaryNameAttempts = 16;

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

bool SyncFile(const std::string& path) {
#ifndef _WIN32
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#else
    (void)path;
    return true;
#endif
}

void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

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

std::string TemporaryPathFor(const std::string& target, const std::string& randomPart) {
    const NameParts parts = SplitName(target);
    std::string name = parts.directory + "." + parts.stem + "." + std::to_string(ORVEX_GETPID()) +
                       "." + randomPart;
    if (parts.hasExtension) name += "." + parts.extension;
    return name + ReplacementFileSuffix;
}

namespace {

// The process id in the name of a temporary file of the target split into `parts`, or an empty
// text when the name is none: "." + stem + ".<pid>.<random>" + extension + suffix, or, as
// earlier versions named the copies of grids, stem + ".<pid>" + extension + suffix.
std::string TemporaryNamePid(const std::string& name, const NameParts& parts) {
    const std::string tail =
        (parts.hasExtension ? "." + parts.extension : std::string()) + ReplacementFileSuffix;
    const bool hidden = !name.empty() && name[0] == '.' &&
                        name.compare(1, parts.stem.size() + 1, parts.stem + ".") == 0;
    const std::string head = (hidden ? "." : "") + parts.stem + ".";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
        return std::string();
    }
    const std::string middle = name.substr(head.size(), name.size() - head.size() - tail.size());
    const std::size_t dot = middle.find('.');
    const std::string pid = middle.substr(0, dot);
    if (!AllOf(pid, "0123456789") || pid.size() > 9) return std::string();
    if (hidden) {
        if (dot == std::string::npos) return std::string();
        const std::string random = middle.substr(dot + 1);
        if (random.size() != RandomPartLength || !AllOf(random, "0123456789abcdef")) {
            return std::string();
        }
    } else if (dot != std::string::npos) {
        return std::string();
    }
    return pid;
}

}  // namespace

void RemoveStaleTemporaries(const std::string& target) {
    try {
        const NameParts parts = SplitName(target);
        const fs::path directory =
            parts.directory.empty() ? fs::path(".") : fs::path(parts.directory);
        std::error_code error;
        for (fs::directory_iterator it(directory, error), end; !error && it != end;
             it.increment(error)) {
            const std::string pid = TemporaryNamePid(it->path().filename().string(), parts);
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
    RemoveStaleTemporaries(resolved_);
#ifndef _WIN32
    struct stat previous {};
    const bool replaces = ::stat(resolved_.c_str(), &previous) == 0;
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        const std::string path = TemporaryPathFor(resolved_, RandomPart());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (replaces) ::fchmod(fd, previous.st_mode & 07777);
        ::close(fd);
        writePath_ = path;
        pending_ = true;
        return true;
    }
    return false;
#else
    writePath_ = TemporaryPathFor(resolved_, RandomPart());
    std::ofstream probe(writePath_, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!probe.is_open()) return false;
    pending_ = true;
    return true;
#endif
}

bool ReplacementFile::Open(std::ofstream& stream, std::ios::openmode mode) {
    if (writePath_.empty()) return false;
    stream.open(writePath_, std::ios::out | std::ios::trunc | mode);
    return stream.is_open();
}

bool ReplacementFile::Commit() {
    if (direct_) return true;
    if (!pending_) return false;
    if (!SyncFile(writePath_)) {
        Discard();
        return false;
    }
    std::error_code error;
    fs::rename(writePath_, resolved_, error);
    if (error) {
        Discard();
        return false;
    }
    pending_ = false;
    const std::string directory = SplitName(resolved_).directory;
    SyncPath(directory.empty() ? std::string(".") : directory);
    return true;
}

void ReplacementFile::Discard() {
    if (!pending_) return;
    RemoveQuietly(writePath_);
    pending_ = false;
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
