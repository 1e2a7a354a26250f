// The run's log file and the process-wide log of the current run.
#include "model/log.h"

#include "model/names.h"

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
    lastError_.clear();
    errorWritten_ = false;
    active_ = true;
    return OpenLogFile(stream_, path);
}

void RunLog::Close() {
    if (stream_.is_open()) stream_.close();
    stream_.clear();
    active_ = false;
}

void RunLog::WriteLine(const std::string& text) { WriteLogLine(stream_, text); }

bool RunLog::WriteError(const std::string& text) {
    if (ErrorWritten(text)) return false;
    WriteLogError(stream_, text);
    lastError_ = text;
    errorWritten_ = true;
    return true;
}

bool RunLog::ErrorWritten(const std::string& text) const {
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
