// Data-file runs: text files, KML and GPX files, point vectors, and the completion lines.
#include "processing/data_file.h"

#include <tinyxml2.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "model/files.h"
#include "model/json.h"
#include "model/log.h"
#include "model/names.h"
#include "model/objects.h"
#include "model/pointformat.h"
#include "model/progress.h"
#include "model/text.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/compound.h"
#include "processing/data_file_parallel.h"
#include "processing/formats.h"
#include "processing/pointfiles.h"
#include "processing/single_point.h"

namespace fs = std::filesystem;

namespace {

// Bytes of the buffer of each file stream that a run opens itself.
constexpr std::size_t FileBufferSize = std::size_t{1} << 20;

// Points between two progress counts.
constexpr unsigned long ProgressInterval = 1000;

// The description part that every data-file run writes at the head of its target.
const std::string DescriptionPartAll = "all";

std::string KindName(int kind) {
    return kind >= 0 && kind < DataFileKindCount ? DataFileKind[kind]
                                                 : DataFileKind[KIND_UNDEFINED];
}

// A file stream of the run with a large buffer of its own (set before the file is opened).
class RunFile {
  public:
    RunFile() : buffer_(FileBufferSize) {}
    std::ofstream& Out() {
        if (!prepared_) out_.rdbuf()->pubsetbuf(buffer_.data(), std::streamsize(buffer_.size()));
        prepared_ = true;
        return out_;
    }
    std::ifstream& In() {
        if (!prepared_) in_.rdbuf()->pubsetbuf(buffer_.data(), std::streamsize(buffer_.size()));
        prepared_ = true;
        return in_;
    }

  private:
    std::vector<char> buffer_;
    bool prepared_ = false;
    std::ofstream out_;
    std::ifstream in_;
};

// A result file of the run (the target or the follow-up file), written through a temporary file
// beside it when the run opens it, and put in its place only when the run has ended well. Unless
// `Finish` succeeds, the temporary file is removed and the file keeps what it held.
class ResultFile {
  public:
    ResultFile() = default;
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;
    ~ResultFile() {
        if (stream_ == nullptr || finished_) return;
        try {
            if (stream_->is_open()) stream_->close();
        } catch (...) {
            // The temporary file is removed below whatever its stream did.
        }
    }

    // Opens `stream` on the file that receives `path`, unless it is open already (a caller's
    // stream is then written as it is). Fails with "Cannot open output." + ": " + the path.
    void Open(std::ofstream& stream, const std::string& path) {
        if (stream.is_open()) return;
        stream_ = &stream;
        path_ = path;
        if (!file_.Create(path) || !file_.Open(stream)) {
            throw PointReadStatus[READ_CANNOT_OPEN_OUTPUT] + ": " + path;
        }
    }

    // Puts the complete file in its place; the stream was closed and checked by its writer.
    void Finish() {
        if (stream_ == nullptr || finished_) return;
        if (!file_.Commit()) throw MessageFragment[FRAG_OUTPUT_CREATION_FAILED] + ": " + path_;
        finished_ = true;
    }

  private:
    ReplacementFile file_;
    std::ofstream* stream_ = nullptr;
    std::string path_;
    bool finished_ = false;
};

// Opens the target of the run on `stream` (through `file` when the run opens it) and writes its
// header.
void OpenTarget(std::ofstream& stream, const OptionsRecord& options, const std::string& description,
                int flags, ResultFile* file) {
    // Prepared before anything is written: a stream imbued after writing flushes first, and a
    // flush that fails there would leave it without a code conversion for the writes after.
    PrepareOutputStream(stream);
    file->Open(stream, options.target.pathname);
    OpenOutputFile(stream, &options, description, flags);
}

// What a data-file run writes besides its log: nothing (a point vector loaded for display), the
// target alone (a point vector transformed and written), or the target and, when asked, the
// follow-up file.
enum class RunResults { NONE, TARGET, TARGET_AND_FOLLOW_UP };

// The outputs of a data-file run: the target, the follow-up file and the log.
std::vector<std::string> RunOutputs(const OptionsRecord& options, RunResults results) {
    std::vector<std::string> outputs;
    if (results != RunResults::NONE) {
        outputs.push_back(options.target.pathname);
        if (results == RunResults::TARGET_AND_FOLLOW_UP && options.followUpTransfos &&
            !options.target.pathname.empty()) {
            outputs.push_back(FollowUpPathname(&options));
        }
    }
    outputs.push_back(CurrentRunLog().Path());
    return outputs;
}

// Refuses result names longer than their folders take, and outputs that clash with the source,
// the files known before the catalogue loads (the catalogue named by the options, the XML
// written from a legacy one, or the files of the caller's catalogue) and each other; then, once
// the set-up has run, the same with every file that it read.
void RefuseClashesBeforeLoading(const OptionsRecord& options, const GeodeticSet* set,
                                RunResults results) {
    std::vector<std::string> outputs = RunOutputs(options, results);
    RefuseOverlongFileNames(std::vector<std::string>(outputs.begin(), outputs.end() - 1));
    // Noted first, so that a log refused here is never opened over one of them at the end.
    NoteInputFile(options.source.pathname);
    if (set != nullptr) {
        for (const std::string& path : set->inputFiles) NoteInputFile(path);
    } else if (!options.metadataFile.empty()) {
        NoteInputFile(options.metadataFile);
        NoteInputFile(ReplaceExtension(options.metadataFile, "xml"));
    }
    for (std::size_t i = 0; i + 1 < outputs.size(); ++i) CurrentRunInputs().NoteOutput(outputs[i]);
    RefuseFileClashes(outputs, {});
}

void RefuseClashesAfterSetUp(const OptionsRecord& options, RunResults results) {
    RefuseFileClashes(RunOutputs(options, results), {options.source.pathname});
    CurrentRunLog().Start();
}

// The progress of a run: every 1000 counted points to the catalogue's message bearer, or, when
// there is none, on the progress line of standard error for a console run that a person reads
// (`WantsConsoleProgress`), so that standard output holds the results alone. The line is
// blanked when the run ends, whether it worked or failed.
class Progress {
  public:
    Progress(const GeodeticSet* set, const OptionsRecord& options)
        : bearer_(set != nullptr ? set->messageBearer : nullptr),
          console_(bearer_ == nullptr && WantsConsoleProgress(options)) {}
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    ~Progress() {
        if (console_) ConsoleProgressLine().Clear();
    }

    void Count(unsigned long count) {
        if (count == 0 || count % ProgressInterval != 0) return;
        if (bearer_ != nullptr) {
            bearer_->DisplayMessage(std::to_string(count));
        } else if (console_) {
            ConsoleProgressLine().Show(std::to_string(count));
        }
    }

  private:
    MessageBearer* bearer_;
    bool console_;
};

// The error lines of a run, in the form of its target kind.
class ErrorLines {
  public:
    explicit ErrorLines(const OptionsRecord& options)
        : xml_(options.target.dataFileKind == KIND_KML || options.target.dataFileKind == KIND_GPX),
          hasId_(FormatHasId(options.target.formatId)) {}

    // A point that cannot be read: prefix, count ":" field ":" reading status.
    std::string ReadError(const PointRecord& point, unsigned long count, int field,
                          int status) const {
        return Prefix(point) + std::to_string(count) + ":" + std::to_string(field) + ":" +
               StatusText(status);
    }

    // A point that cannot be transformed: prefix, a blank and the status text.
    std::string OperateError(const PointRecord& point, int status) const {
        return Prefix(point) + " " + OperateResultText(status);
    }

    // An element of a KML or GPX source that cannot be read: prefix, its number ":" status.
    std::string ElementError(const PointRecord& point, unsigned long count, int status) const {
        return Prefix(point) + std::to_string(count) + ":" + StatusText(status);
    }

    // `ReadError` and `OperateError` written to `out`; a text target gets them with no text
    // built on the way.
    void WriteReadError(std::ostream& out, const PointRecord& point, unsigned long count, int field,
                        int status) const {
        if (xml_) return Write(out, ReadError(point, count, field, status));
        WritePrefix(out, point);
        out << count << ':' << field << ':' << StatusText(status) << '\n';
    }
    void WriteOperateError(std::ostream& out, const PointRecord& point, int status) const {
        if (xml_ || status < 0 || status >= OperateResultCount) {
            return Write(out, OperateError(point, status));
        }
        WritePrefix(out, point);
        out << ' ' << OperateResult[status] << '\n';
    }

    void Write(std::ostream& out, const std::string& text) const {
        if (!xml_) {
            out << text << '\n';
            return;
        }
        std::string comment = XmlEscape(text);
        for (std::size_t at = comment.find("--"); at != std::string::npos;
             at = comment.find("--", at)) {
            comment.replace(at, 2, "- -");
        }
        out << "<!-- " << comment << " -->\n";
    }

  private:
    void WritePrefix(std::ostream& out, const PointRecord& point) const {
        out << '*';
        if (hasId_) out << point.id << ' ';
    }
    std::string Prefix(const PointRecord& point) const {
        return hasId_ ? "*" + point.id + " " : std::string("*");
    }
    static std::string StatusText(int status) {
        return status >= 0 && status < PointReadStatusCount ? PointReadStatus[status]
                                                            : ErrorCode[ERR_UNKNOWN];
    }

    bool xml_;
    bool hasId_;
};

// "Points processed with success: N/M" in the message form of the JSON wrapper.
std::string ResultText(const OptionsRecord& options, unsigned long written, unsigned long count) {
    const std::string text = OperateResult[OP_POINTS_PROCESSED] + ": " + std::to_string(written) +
                             "/" + std::to_string(count);
    return WrapOutputMessage(&options, text, "{", "}", true);
}

// The end of a run that cannot get the memory for its points: PointsMemoryMessage + ": " + the
// source path.
std::string PointsMemoryText(const OptionsRecord& options) {
    return PointsMemoryMessage + ": " + options.source.pathname;
}

// Writes one point to the target; a target whose stream failed (a full disk) is "Creation of
// output file failed" + ": " + its path rather than the writer's text.
void WriteTargetPoint(std::ostream& out, const OptionsRecord& run, const PointRecord& point) {
    int position = 0;
    try {
        WritePoint(out, &run, &point, &position);
    } catch (const std::string&) {
        if (out) throw;
        throw MessageFragment[FRAG_OUTPUT_CREATION_FAILED] + ": " + run.target.pathname;
    }
}

// Reads every line of a text source, each into a fresh copy of `prototype`, and calls
// `handle(status, position)` for each counted line (not a comment) once `*count` counts it:
// `status` is the reading status, `position` the index of the field that failed.
template <typename Handle>
void ForEachCountedLine(std::istream& in, const OptionsRecord& options,
                        const PointRecord& prototype, PointRecord* point, unsigned long* count,
                        Handle&& handle) {
    const bool blankSeparator = SeparatorChar(options.separator) == ' ';
    const std::string& format = options.source.formatId;
    while (in.good()) {
        ++*count;
        // Each line starts from the same record, so that no point inherits what the operation
        // left in the one before it.
        *point = prototype;
        int position = 0;
        const int status = blankSeparator ? ReadPointFields(in, &options, format, point, &position)
                                          : ReadPointLine(in, &options, format, point, &position);
        if (status == READ_END_OF_FILE) {
            --*count;
            break;
        }
        if (status == READ_COMMENT) {
            --*count;
            continue;
        }
        handle(status, position);
    }
}

// What the threads of a streaming run share, read-only.
struct StreamedRun {
    const OptionsRecord& options;  // as given: the source side is read with these
    const OptionsRecord& run;      // with the KML and GPX sides fitted: the target is written so
    const ErrorLines& errors;
    const PointRecord& prototype;  // every line is read into a copy of it
};

// What one counted line of a streaming run becomes in the target: its error line, or the
// transformed point and, when `followUp` is given, its line of the follow-up file. True when a
// point was written.
bool StreamPoint(const StreamedRun& shared, int status, int position, unsigned long count,
                 PointRecord& point, CompoundOperation& compound, TransformationVia& via,
                 std::ostream& out, std::ostream* followUp) {
    if (status != READ_OK) {
        shared.errors.WriteReadError(out, point, count, position + 1, status);
        return false;
    }
    const int result = compound.Operate(point);
    via.Apply(&point);
    if (result != 0) {
        shared.errors.WriteOperateError(out, point, result);
        return false;
    }
    WriteTargetPoint(out, shared.run, point);
    if (followUp != nullptr) {
        compound.WriteTransformationsUsed(*followUp);
        *followUp << '\n';
    }
    return true;
}

// A worker thread of a streaming run: its own copy of the operation (the grid values shared
// with the others), its own point and buffers.
class PointsWorker : public BlockWorker {
  public:
    PointsWorker(const StreamedRun& shared, const CompoundOperation& compound,
                 const GeodeticSet* set, bool followUp)
        : shared_(shared),
          compound_(compound),
          via_(set),
          point_(shared.prototype),
          followUp_(followUp) {
        PrepareOutputStream(target_);
    }

    // A text of the block that could not grow is a memory failure, never a failed file: the
    // run ends with PointsMemoryMessage.
    void Process(LineBlock* block) override {
        source_.Reset(block->text);
        in_.clear();
        targetSink_.Reset(&block->target);
        followUpSink_.Reset(&block->followUp);
        target_.clear();
        followUpText_.clear();
        try {
            unsigned long count = block->firstCount;
            ForEachCountedLine(
                in_, shared_.options, shared_.prototype, &point_, &count,
                [&](int status, int position) {
                    block->counted = count - block->firstCount;
                    if (StreamPoint(shared_, status, position, count, point_, compound_, via_,
                                    target_, followUp_ ? &followUpText_ : nullptr)) {
                        ++block->written;
                    }
                    if (OutOfMemory()) throw PointsMemoryText(shared_.options);
                });
        } catch (const std::bad_alloc&) {
            Finish();
            throw PointsMemoryText(shared_.options);
        } catch (...) {
            Finish();
            if (OutOfMemory()) throw PointsMemoryText(shared_.options);
            throw;
        }
        Finish();
    }

  private:
    bool OutOfMemory() const { return targetSink_.OutOfMemory() || followUpSink_.OutOfMemory(); }

    void Finish() {
        targetSink_.Finish();
        followUpSink_.Finish();
    }

    const StreamedRun& shared_;
    CompoundOperation compound_;
    TransformationVia via_;
    PointRecord point_;
    bool followUp_;
    TextSource source_;
    std::istream in_{&source_};
    TextSink targetSink_;
    TextSink followUpSink_;
    std::ostream target_{&targetSink_};
    std::ostream followUpText_{&followUpSink_};
};

// Transforms every point of the vector with the run's operation; the first status other than 0
// raises its text.
void OperateVectorWith(CompoundOperation& compound, TransformationVia* via, PointVector* vector) {
    for (PointRecord& point : *vector) {
        const int status = compound.Operate(point);
        if (status != 0) throw OperateResultText(status);
        via->Apply(&point);
    }
}

// Closes the follow-up file; a stream that failed at any point is "Creation of output file
// failed" + ": " + its path.
void CloseFollowUp(std::ofstream& file, const OptionsRecord& options) {
    file.flush();
    const bool failed = !file;
    file.close();
    if (failed || file.fail()) {
        throw MessageFragment[FRAG_OUTPUT_CREATION_FAILED] + ": " + FollowUpPathname(&options);
    }
}

// The modes of a `processFile` call: a run that streams its points into the target (and the
// follow-up file), the transformation of a point vector that is then written at once, and the
// loading of a point vector for display.
enum class FileMode { STREAM, VECTOR_TRANSFORM, VECTOR_LOAD };

FileMode FileModeOf(const OptionsRecord& options, const PointVector* vector) {
    if (vector != nullptr && options.processAsVector != 0) return FileMode::VECTOR_TRANSFORM;
    if (vector != nullptr && options.loadAsVector != 0) return FileMode::VECTOR_LOAD;
    return FileMode::STREAM;
}

// Every mode but the loading of a vector writes its target; only a run that streams its points
// writes the follow-up file.
RunResults ResultsOf(FileMode mode) {
    switch (mode) {
        case FileMode::VECTOR_LOAD:
            return RunResults::NONE;
        case FileMode::VECTOR_TRANSFORM:
            return RunResults::TARGET;
        default:
            return RunResults::TARGET_AND_FOLLOW_UP;
    }
}

// The kinds and paths of a run, before anything is opened: only a text source has a point
// reader here; a run that writes refuses the kinds that have no reader or writer and a target
// over its source; then the clashes of the outputs with the files known before the catalogue
// loads.
void RefuseBeforeOpening(OptionsRecord* options, FileMode mode, const GeodeticSet* set) {
    if (options->source.dataFileKind != KIND_BASIC) {
        throw NoPointReaderMessage + ": " + KindName(options->source.dataFileKind);
    }
    if (mode != FileMode::VECTOR_LOAD) {
        CheckPointRunKinds(options);
        RefuseTargetOverSource(*options);
    }
    RefuseClashesBeforeLoading(*options, set, ResultsOf(mode));
}

// The point that every line or element of a run is read into a copy of: the options' point with
// the display digits of the run.
PointRecord PrototypePoint(const OptionsRecord& run) {
    PointRecord prototype = run.point;
    SetDisplayDigits(run.displayPrecision, run.target.angularUnit, &prototype.display);
    return prototype;
}

// The source of a text run: the caller's input stream, or `file` opened on the source path (a
// folder is not opened). Fails with "Cannot open " + the path.
std::ifstream& OpenSource(const OptionsRecord& options, StreamPair* streams, RunFile* file) {
    std::ifstream* in = streams != nullptr ? streams->in : nullptr;
    if (in == nullptr) {
        in = &file->In();
        std::error_code error;
        if (!fs::is_directory(options.source.pathname, error)) {
            in->open(options.source.pathname, std::ios::in | std::ios::binary);
        }
    }
    if (!in->is_open()) throw MessageFragment[FRAG_CANNOT_OPEN] + options.source.pathname;
    return *in;
}

// The end of the reading: a source whose reading failed is "Cannot open " + its path; then it is
// closed.
void CloseSource(std::ifstream& in, const OptionsRecord& options) {
    if (in.bad()) throw MessageFragment[FRAG_CANNOT_OPEN] + options.source.pathname;
    in.close();
}

// What the steps of one `processFile` call share: the run's options and error lines, its
// operation, its progress and its counts.
struct FileRun {
    const StreamedRun& shared;
    CompoundOperation& compound;
    TransformationVia& via;
    const GeodeticSet* set;  // the run's catalogue
    std::optional<Progress>& progress;
    PointRecord point;          // the point of the lines read on the calling thread
    unsigned long count = 0;    // points counted: lines read, comments and the end not counted
    unsigned long written = 0;  // points written (or loaded)

    // The progress counts start once the outputs are open.
    void StartProgress() { progress.emplace(set, shared.options); }

    // `ForEachCountedLine` over the source into `point` and `count`.
    template <typename Handle>
    void ForEachLine(std::istream& in, Handle&& handle) {
        ForEachCountedLine(in, shared.options, shared.prototype, &point, &count,
                           std::forward<Handle>(handle));
    }
};

// Streams the points on the calling thread: each counted line becomes its error line, or its
// point and follow-up line, as it is read.
void StreamOnOneThread(FileRun& file, std::istream& in, std::ostream& out, std::ostream* followUp) {
    file.ForEachLine(in, [&](int status, int position) {
        if (StreamPoint(file.shared, status, position, file.count, file.point, file.compound,
                        file.via, out, followUp)) {
            ++file.written;
        }
        file.progress->Count(file.count);
    });
}

// Streams the points on `threads` threads: the workers transform blocks of lines; their texts
// are written here, in order.
void StreamOnThreads(FileRun& file, std::istream& in, int threads, std::ostream& out,
                     std::ostream* followUp) {
    const auto makeWorker = [&]() -> std::unique_ptr<BlockWorker> {
        return std::make_unique<PointsWorker>(file.shared, file.compound, file.set,
                                              followUp != nullptr);
    };
    const auto write = [&](const LineBlock& block) {
        out.write(block.target.data(), static_cast<std::streamsize>(block.target.size()));
        if (followUp != nullptr) {
            followUp->write(block.followUp.data(),
                            static_cast<std::streamsize>(block.followUp.size()));
        }
        // The counts of the lines handled, as a run on one thread sends them: none for a line
        // that failed.
        const unsigned long end = block.firstCount + block.counted;
        const unsigned long last = block.error && end > file.count ? end - 1 : end;
        for (unsigned long next = (file.count / ProgressInterval + 1) * ProgressInterval;
             next <= last; next += ProgressInterval) {
            file.progress->Count(next);
        }
        file.count = end;
        file.written += block.written;
        if (!out) {
            throw MessageFragment[FRAG_OUTPUT_CREATION_FAILED] + ": " +
                file.shared.run.target.pathname;
        }
    };
    ProcessInBlocks(in, threads, makeWorker, write);
}

// A run that streams its points: the target (the caller's output stream, or a file of the run)
// and the follow-up file are opened, written as the lines are read, on one thread or several,
// closed, and put in their places.
void StreamFile(FileRun& file, std::ifstream& in, StreamPair* streams, int threads) {
    const OptionsRecord& options = file.shared.options;
    const OptionsRecord& run = file.shared.run;
    RunFile targetFile;
    RunFile followUpFile;
    ResultFile targetResult;
    ResultFile followUpResult;
    const bool ours = streams == nullptr || streams->out == nullptr;
    std::ofstream& out = ours ? targetFile.Out() : *streams->out;
    OpenTarget(out, run, file.compound.Describe(run, DescriptionPartAll),
               file.compound.operationFlags, &targetResult);
    std::ofstream* followUp = nullptr;
    if (options.followUpTransfos) {
        followUp = &followUpFile.Out();
        followUpResult.Open(*followUp, FollowUpPathname(&options));
    }
    file.StartProgress();
    if (threads > 1) {
        StreamOnThreads(file, in, threads, out, followUp);
    } else {
        StreamOnOneThread(file, in, out, followUp);
    }
    CloseSource(in, options);
    CloseOutputFile(out, &run);
    if (followUp != nullptr) CloseFollowUp(*followUp, options);
    targetResult.Finish();
    followUpResult.Finish();
}

// A run that transforms a point vector: the lines are read into the vector (the error lines of
// those that cannot be read kept with their places), the vector is transformed, and the target
// is written at once, each error line where its line stood.
void TransformVectorFile(FileRun& file, std::ifstream& in, PointVector* vector) {
    const OptionsRecord& run = file.shared.run;
    const ErrorLines& errors = file.shared.errors;
    vector->clear();
    file.StartProgress();
    std::vector<std::pair<std::size_t, std::string>> vectorErrors;  // (points before, line)
    file.ForEachLine(in, [&](int status, int position) {
        if (status != READ_OK) {
            vectorErrors.emplace_back(
                vector->size(), errors.ReadError(file.point, file.count, position + 1, status));
        } else {
            vector->push_back(file.point);
        }
        file.progress->Count(file.count);
    });
    CloseSource(in, file.shared.options);

    OperateVectorWith(file.compound, &file.via, vector);
    RunFile targetFile;
    ResultFile targetResult;
    std::ofstream& out = targetFile.Out();
    OpenTarget(out, run, std::string(), 0, &targetResult);
    std::size_t nextError = 0;
    for (std::size_t i = 0; i <= vector->size(); ++i) {
        while (nextError < vectorErrors.size() && vectorErrors[nextError].first == i) {
            errors.Write(out, vectorErrors[nextError++].second);
        }
        if (i == vector->size()) break;
        WriteTargetPoint(out, run, (*vector)[i]);
        ++file.written;
    }
    CloseOutputFile(out, &run);
    targetResult.Finish();
}

// A run that loads a point vector for display: the points that can be read, in file order;
// nothing is written.
void LoadVectorFile(FileRun& file, std::ifstream& in, PointVector* vector) {
    vector->clear();
    file.StartProgress();
    file.ForEachLine(in, [&](int status, int) {
        if (status == READ_OK) {
            vector->push_back(file.point);
            ++file.written;
        }
        file.progress->Count(file.count);
    });
    CloseSource(in, file.shared.options);
}

}  // namespace

void RefuseTargetOverSource(const OptionsRecord& options) {
    const std::string& source = options.source.pathname;
    // A source that does not exist is no file to lose.
    if (!IdentityOf(source).exists) return;
    if (!IsSpecialFile(options.target.pathname) && SameFile(source, options.target.pathname)) {
        throw TargetIsSourceMessage + ": " + options.target.pathname + FileClashJoin + source;
    }
    if (options.followUpTransfos && !options.target.pathname.empty()) {
        const std::string followUp = FollowUpPathname(&options);
        if (SameFile(source, followUp)) {
            throw TargetIsSourceMessage + ": " + followUp + FileClashJoin + source;
        }
    }
}

std::string durationText(const OptionsRecord& options, std::time_t start) {
    if (!options.verbose) return std::string();
    const long long seconds = static_cast<long long>(std::time(nullptr) - start);
    if (seconds == 0) return DurationBelowOneSecond + "\n";
    return DurationLabel + std::to_string(seconds) + DurationSecondsSuffix + "\n";
}

void logCompletion(RunLog& log, const OptionsRecord& options, std::time_t start,
                   unsigned long count) {
    if (!options.verbose) return;
    log.WriteLine("\n" + std::to_string(count) + CompletedText + "\n");
    log.WriteLine(durationText(options, start) + "\n");
}

void operateVector(OptionsRecord options, PointVector* vector, GeodeticSet* set) {
    try {
        const ModeCatalogue catalogue(set, options);
        CheckFormatsFitCRS(options, *catalogue.Get());
        CompoundOperation compound(options, catalogue.Get());
        if (compound.status != 0) throw OperateResultText(compound.status);
        TransformationVia via(catalogue.Get());
        OperateVectorWith(compound, &via, vector);
    } catch (const std::string& text) {
        CurrentRunLog().WriteError(text);
        throw;
    }
}

void processVector(OptionsRecord options, PointVector* vector) {
    operateVector(std::move(options), vector, nullptr);
}

std::string processFile(OptionsRecord options, PointVector* vector, GeodeticSet* set,
                        StreamPair* streams) {
    RunLogScope scope(options.logPathname);
    std::optional<Progress> progress;
    try {
        const FileMode mode = FileModeOf(options, vector);
        RefuseBeforeOpening(&options, mode, set);
        const int threads = mode == FileMode::STREAM ? DataFileThreadCount() : 1;
        const std::time_t start = std::time(nullptr);
        const OptionsRecord run = XmlSidesFitted(options);
        const PointRecord prototype = PrototypePoint(run);

        RunFile inputFile;
        std::ifstream& in = OpenSource(options, streams, &inputFile);

        // The operation. Loading points for display transforms nothing: their formats are not
        // held to the CRSs, and a set-up that failed does not stop it.
        const ModeCatalogue catalogue(set, options);
        const bool transforms = mode != FileMode::VECTOR_LOAD;
        if (transforms) CheckFormatsFitCRS(run, *catalogue.Get());
        CompoundOperation compound(run, catalogue.Get());
        if (transforms && compound.status != 0) throw OperateResultText(compound.status);
        RefuseClashesAfterSetUp(options, ResultsOf(mode));

        const ErrorLines errors(run);
        const StreamedRun shared{options, run, errors, prototype};
        TransformationVia via(catalogue.Get());
        FileRun file{shared, compound, via, catalogue.Get(), progress, prototype};
        switch (mode) {
            case FileMode::STREAM:
                StreamFile(file, in, streams, threads);
                break;
            case FileMode::VECTOR_TRANSFORM:
                TransformVectorFile(file, in, vector);
                break;
            case FileMode::VECTOR_LOAD:
                LoadVectorFile(file, in, vector);
                break;
        }

        logCompletion(CurrentRunLog(), options, start, file.count);
        return ResultText(options, file.written, file.count);
    } catch (const std::string& text) {
        CurrentRunLog().WriteError(text);
        throw;
    } catch (const std::bad_alloc&) {
        // The points, their texts or the blocks of the threads found no memory.
        const std::string text = PointsMemoryText(options);
        CurrentRunLog().WriteError(text);
        throw text;
    }
}

std::string processXmlPointFile(OptionsRecord options, GeodeticSet* set, StreamPair* streams) {
    (void)streams;
    RunLogScope scope(options.logPathname);
    std::optional<Progress> progress;
    unsigned long count = 0;  // elements read
    try {
        CheckPointRunKinds(&options);
        RefuseTargetOverSource(options);
        RefuseClashesBeforeLoading(options, set, RunResults::TARGET);
        const std::time_t start = std::time(nullptr);
        const OptionsRecord run = XmlSidesFitted(options);
        PointRecord point = PrototypePoint(run);

        tinyxml2::XMLDocument document;
        const tinyxml2::XMLElement* root = LoadXmlPointFile(&document, &options);
        const int kind = options.source.dataFileKind;

        const ModeCatalogue catalogue(set, options);
        CheckFormatsFitCRS(run, *catalogue.Get());
        CompoundOperation compound(run, catalogue.Get());
        if (compound.status != 0) throw OperateResultText(compound.status);
        RefuseClashesAfterSetUp(options, RunResults::TARGET);

        RunFile targetFile;
        ResultFile targetResult;
        std::ofstream& out = targetFile.Out();
        OpenTarget(out, run, std::string(), compound.operationFlags, &targetResult);

        const ErrorLines errors(run);
        TransformationVia via(catalogue.Get());
        progress.emplace(catalogue.Get(), options);
        unsigned long written = 0;
        for (const tinyxml2::XMLElement* element = FirstXmlPoint(root, kind); element != nullptr;
             element = NextXmlPoint(root, element, kind)) {
            ++count;
            const int status = ReadXmlPoint(element, &options, &point);
            if (status != READ_OK) {
                errors.Write(out, errors.ElementError(point, count, status));
            } else {
                const int result = compound.Operate(point);
                via.Apply(&point);
                if (result != 0) {
                    errors.Write(out, errors.OperateError(point, result));
                } else {
                    WriteTargetPoint(out, run, point);
                    ++written;
                }
            }
            progress->Count(count);
        }
        CloseOutputFile(out, &run);
        targetResult.Finish();

        logCompletion(CurrentRunLog(), options, start, count);
        return ResultText(options, written, count);
    } catch (const std::string& text) {
        CurrentRunLog().WriteError(text);
        throw;
    }
}
