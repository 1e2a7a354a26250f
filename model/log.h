// The run's log: a plain 8-bit text file, one entry per line (the text, then a line end), with no
// time stamp, level or prefix. An error is two lines: `ErrorTag` ("ORVEX ERROR"), then the error
// text.
//
// One run has one log. The run's entry point opens it once from the options' `logPathname`
// (truncating an existing file; an empty path means no log) by holding a `RunLogScope`; every
// level below writes into `CurrentRunLog()` and never opens the path itself. A level that catches
// an error writes it with `RunLog::WriteError`, which writes each error of the run once, so that
// the levels above that catch the same text again add nothing. Writing to a log that is not open
// is silent and harmless.
//
// The run's log is process-wide: runs execute one at a time on the caller's thread.
#ifndef ORVEX_MODEL_LOG_H
#define ORVEX_MODEL_LOG_H

#include <fstream>
#include <string>

// When `path` is not empty, opens `log` on that file for writing, truncating it (a stream that
// was open is closed first); an empty path leaves the stream closed. True when the stream is open
// afterwards.
bool OpenLogFile(std::ofstream& log, const std::string& path);

// When `log` is open and in a good state (neither its fail nor its bad flag set), writes the text
// and a line end and flushes; otherwise writes nothing.
void WriteLogLine(std::ofstream& log, const std::string& text);

// Writes the error as the two lines `ErrorTag` and the text (through `WriteLogLine`).
void WriteLogError(std::ofstream& log, const std::string& text);

// The log of one run.
class RunLog {
  public:
    // Begins a run: closes what was open, forgets the errors written, and opens `path` when it is
    // not empty (truncating the file). True when the log file is open.
    bool Open(const std::string& path);

    // Ends the run: closes the file.
    void Close();

    // A run has begun and not ended.
    bool Active() const { return active_; }
    // The log file is open.
    bool IsOpen() const { return stream_.is_open(); }

    void WriteLine(const std::string& text);

    // Writes `ErrorTag` and the text, unless this text is the error this run last wrote (a level
    // above that catches the same error again). True when the error was written now.
    bool WriteError(const std::string& text);

    // True when `text` is the error this run last wrote.
    bool ErrorWritten(const std::string& text) const;

    std::ofstream& Stream() { return stream_; }

  private:
    std::ofstream stream_;
    std::string lastError_;
    bool errorWritten_ = false;
    bool active_ = false;
};

// The log of the current run.
RunLog& CurrentRunLog();

// Held by a run's entry point for the whole run: opens `CurrentRunLog()` from `path` when no run
// is active, and closes it on leaving when it opened it. A mode called inside a run (a nested
// scope) leaves the open log as it is.
class RunLogScope {
  public:
    explicit RunLogScope(const std::string& path);
    ~RunLogScope();
    RunLogScope(const RunLogScope&) = delete;
    RunLogScope& operator=(const RunLogScope&) = delete;

    // True when this scope began the run.
    bool BeganRun() const { return began_; }

  private:
    bool began_ = false;
};

#endif  // ORVEX_MODEL_LOG_H
