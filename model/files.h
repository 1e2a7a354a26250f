// Files of a run: which files a run reads, the refusal of an output that is one of them, and the
// writing of a result through a temporary file beside it.
//
// File identity: an existing file is known by its device and inode, so that symbolic links, hard
// links and other spellings of a path name the same file; a path that does not exist yet is
// known by its `weakly_canonical` absolute form.
//
// Temporary files: a result is written into a file created exclusively beside its (resolved)
// target and renamed over it only when complete. The temporary file is created readable by its
// owner alone (a new target: with the mode of any new file), given the mode of the file it
// replaces, and written and flushed to the disk through the descriptor that created it; it is
// never opened again by its name. Its name is hidden: "." + the target's name with
// ".<pid>.<random>" put before the target's extension (at the end when there is none), then
// ReplacementFileSuffix: "out.txt" is written as ".out.<pid>.<random>.txt" +
// ReplacementFileSuffix. A name that would be longer than its folder takes
// (`FileNameLimit`) keeps less of the target's stem (then of its extension), never cut inside a
// UTF-8 character. A temporary file never takes the name of a result (nor one that a zone search
// or a grid look-up would take for a result), and one left by a process that no longer runs is
// removed the next time that target is written.
//
// A run stopped by a signal (`TemporaryFileCleanup`) removes its temporary files first: each is
// entered in a fixed table before it is created and taken out once it is renamed or removed,
// and the handler removes those in the table, then ends the process as the signal would have.
#ifndef ORVEX_MODEL_FILES_H
#define ORVEX_MODEL_FILES_H

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// The identity of the file that a path names.
struct FileIdentity {
    bool exists = false;
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    std::string canonical;  // for a path that does not exist
};

FileIdentity IdentityOf(const std::string& path);

// True when both paths name the same file (both empty paths name none).
bool SameFile(const FileIdentity& a, const FileIdentity& b);
bool SameFile(const std::string& a, const std::string& b);

// True when the path names something that exists and is not a regular file (a pipe, a device,
// a directory), following symbolic links.
bool IsSpecialFile(const std::string& path);

// True when the path names a regular file (following symbolic links).
bool IsRegularFilePath(const std::string& path);

// The files that the current run reads: each reader notes the files it opens (catalogue, the
// XML written from a legacy catalogue, grids, their sidecars and native binary copies, boundary
// files). The list is emptied when a run begins.
class RunInputFiles {
  public:
    struct Entry {
        std::string path;
        FileIdentity identity;
    };
    void Note(const std::string& path);
    void Clear() {
        entries_.clear();
        outputs_.clear();
    }
    // Notes a file that the run writes (its target, its follow-up file), so that the log is
    // compared with it too.
    void NoteOutput(const std::string& path);
    const std::vector<std::string>& Outputs() const { return outputs_; }
    // Notes every file of `other` too.
    void Merge(const RunInputFiles& other);
    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }
    // The paths noted from the entry `from` on.
    std::vector<std::string> PathsFrom(std::size_t from) const;

  private:
    std::vector<Entry> entries_;
    std::vector<std::string> outputs_;
};

RunInputFiles& CurrentRunInputs();

// Notes one file that the current run reads.
void NoteInputFile(const std::string& path);

// Refuses a run whose outputs clash: each non-empty output is compared with every input given,
// every file that the run noted as read, and each other output. A clash throws
// FileClashMessage + ": " + the output + FileClashJoin + the other file.
void RefuseFileClashes(const std::vector<std::string>& outputs,
                       const std::vector<std::string>& inputs);

// The most bytes a file name may have in `directory` (empty: the working directory), or 255
// when the file system does not tell.
std::size_t FileNameLimit(const std::string& directory);

// Refuses a result path whose file name has more bytes than its folder takes, before anything
// is written: FileNameTooLongMessage + ": " + the path. Empty paths are skipped.
void RefuseOverlongFileNames(const std::vector<std::string>& paths);

// The name of the temporary file for `target` (already resolved), with the given random part,
// fitted to `nameLimit` bytes.
std::string TemporaryPathFor(const std::string& target, const std::string& randomPart,
                             std::size_t nameLimit);

// Removes the temporary files of `target` (already resolved) left by processes that no longer
// run. Never throws.
void RemoveStaleTemporaries(const std::string& target);

// One result file written through a temporary file. A target that exists and is not a regular
// file (a pipe, /dev/stdout) is written directly. A symbolic link is resolved first, so that the
// file it points to is replaced and the link stays. Unless `Commit` succeeds, the destructor
// removes the temporary file and the target keeps what it held.
class ReplacementFile {
  public:
    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Prepares the writing of `target`: creates the temporary file exclusively (or nothing for a
    // direct target). False when it cannot be created, or when the target's name is longer than
    // its folder takes.
    bool Create(const std::string& target);

    // Opens `stream` on the file to write, for binary writing: the temporary file through the
    // descriptor that created it, or the target when direct (truncating). False when it cannot
    // be opened. The stream's own buffer is replaced by one of the file.
    bool Open(std::ofstream& stream, std::ios::openmode mode = std::ios::binary);

    // The file that receives the bytes.
    const std::string& WritePath() const { return writePath_; }
    const std::string& Target() const { return target_; }
    bool Direct() const { return direct_; }

    // Puts the complete temporary file in the place of the target (after flushing it to the
    // disk). False when that fails; the temporary file is removed then.
    bool Commit();

    // Removes the temporary file now.
    void Discard();

  private:
    void CloseDescriptor();
    void ForgetTemporary();

    std::string target_;     // the path as given
    std::string resolved_;   // the target with its symbolic links resolved
    std::string writePath_;  // the temporary file, or the target itself when direct
    bool direct_ = false;
    bool pending_ = false;   // a temporary file exists and is not committed
    int descriptor_ = -1;    // the temporary file's, from its creation to its commit
    int cleanupEntry_ = -1;  // its entry in the table of the signal handler, or -1
};

// Writes `bytes` into `target` through a `ReplacementFile`; false on any failure (the target is
// then as it was).
bool ReplaceFileContents(const std::string& target, const std::string& bytes);

// Held by a program's entry for as long as it may write results: SIGINT, SIGTERM, SIGHUP,
// SIGPIPE, SIGQUIT, SIGXFSZ, SIGXCPU and SIGALRM then remove the temporary files of the
// process before they end it as their default action does (the signal is raised again). Only
// signals left at their default action are taken: one that the host program handles or ignores
// (nohup, a trap) stays as it is. On leaving, each signal taken goes back to its default action
// unless someone else changed it meanwhile.
class TemporaryFileCleanup {
  public:
    TemporaryFileCleanup();
    ~TemporaryFileCleanup();
    TemporaryFileCleanup(const TemporaryFileCleanup&) = delete;
    TemporaryFileCleanup& operator=(const TemporaryFileCleanup&) = delete;

  private:
    unsigned taken_ = 0;  // bit i: the i-th signal of the list was taken
};

#endif  // ORVEX_MODEL_FILES_H
