// The run's log file and the process-wide log of the current run.
#include "model/log.h"

#include <iostream>

#include "model/files.h"
#include "model/names.h"
#include "model/progress.h"

// Lines logged before the file is open collect in memory; Start writes them out once the path has
// passed the clash check, and Close does the same for a run that never started its log. Code that
// logs through CurrentRunLog shares one static RunLog, which the outermost RunLogScope opens and
// closes. A log that cannot be opened or written costs one message on standard error, and the run
// goes on.
bool OpenLogFile(std::ofstream& log, const std::string& path) {
    if (log.is_open()) log.close();
    log.clear();
    if (!path.empty()) log.open(path, std::ios::out | std::ios::trunc);
    return log.is_open();
}

void WriteLogLine(std::ofstream& log, const std::string& text) {
    if (!log.is_open() || log.fail()) return;
    log << text << '\n';
    log.flush();
}

void WriteLogError(std::ofstream& log, const std::string& text) {
    WriteLogLine(log, ErrorTag);
    WriteLogLine(log, text);
}

bool RunLog::Open(const std::string& path) {
    // Must come first: closing may still open and fill the previous run's log, which needs the old
    // path_, kept_ and noted inputs.
    Close();
    lastError_.clear();
    errorWritten_ = false;
    active_ = true;
    said_ = false;
    kept_.clear();
    path_ = path;
    pending_ = !path.empty();
    CurrentRunInputs().Clear();
    return pending_;
}

void RunLog::Start() {
    if (!pending_) return;
    try {
        RefuseFileClashes({path_}, CurrentRunInputs().Outputs());
    } catch (const std::string&) {
        // With pending_ off, a later Close does not try the refused path again, and further lines
        // are dropped.
        pending_ = false;
        kept_.clear();
        throw;
    }
    OpenFile();
}

void RunLog::OpenFile() {
    pending_ = false;
    stream_.clear();
    stream_.open(path_, std::ios::out | std::ios::trunc);
    if (!stream_.is_open()) {
        stream_.clear();
        kept_.clear();
        SayNotWritten();
        return;
    }
    if (!kept_.empty()) {
        stream_ << kept_;
        stream_.flush();
        kept_.clear();
    }
    if (!stream_) SayNotWritten();
}

void RunLog::SayNotWritten() {
    if (said_) return;
    said_ = true;
    ConsoleProgressLine().Clear();
    std::cerr << LogCannotBeWritten << ": " << path_ << std::endl;
}

void RunLog::Close() {
    if (pending_) {
        try {
            Start();
        } catch (const std::string& text) {
            // A clash that the run already gave as its error is not said again.
            if (!said_ && !ErrorWritten(text)) {
                ConsoleProgressLine().Clear();
                std::cerr << text << std::endl;
            }
            said_ = true;
        }
    }
    if (stream_.is_open()) {
        // Buffered bytes may fail only at the flush, so the state is tested right after it, before
        // clear() below erases it.
        stream_.flush();
        if (!stream_) SayNotWritten();
        stream_.close();
    }
    stream_.clear();
    pending_ = false;
    kept_.clear();
    active_ = false;
}

void RunLog::WriteLine(const std::string& text) {
    if (pending_) {
        kept_ += text;
        kept_ += '\n';
        return;
    }
    if (!stream_.is_open()) return;
    WriteLogLine(stream_, text);
    if (!stream_) SayNotWritten();
}

bool RunLog::WriteError(const std::string& text) {
    // Compares with the last error only: texts A, A, B, A give three entries.
    if (ErrorWritten(text)) return false;
    WriteLine(ErrorTag);
    WriteLine(text);
    lastError_ = text;
    errorWritten_ = true;
    return true;
}

bool RunLog::ErrorWritten(const std::string& text) const {
    // The flag keeps an empty text from matching the empty lastError_ of a run without errors.
    return errorWritten_ && lastError_ == text;
}

RunLog& CurrentRunLog() {
    static RunLog log;
    return log;
}

RunLogScope::RunLogScope(const std::string& path) {
    RunLog& log = CurrentRunLog();
    if (!log.Active()) {
        log.Open(path);
        began_ = true;
    }
}

RunLogScope::~RunLogScope() {
    if (began_) CurrentRunLog().Close();
}
