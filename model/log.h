// The run's log: a plain 8-bit text file, one entry per line (the text, then a line end), with no
// time stamp, level or prefix. An error is two lines: `ErrorTag` ("ORVEX ERROR"), then the error
// text.
//
// One run has one log. The run's entry point begins it once from the options' `logPathname`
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

// The log of one run. The file is opened when the run has learnt which files it reads
// (`Start`), so that a log path that names one of them is refused before it is truncated; the
// lines written before are kept and written then. A run that never calls `Start` opens its log
// when it ends. A log that cannot be opened or written is said once on standard error
// (LogCannotBeWritten); the run's result stays as it is.
class RunLog {
  public:
    // Begins a run: closes what was open, forgets the errors written and the run's input files,
    // and takes `path` (empty: no log). True when the run has a log path.
    bool Open(const std::string& path);

    // Opens the log file now, unless it is open already: the path is compared with the files
    // the run noted as read (`CurrentRunInputs`) and a clash throws its text (the log is then
    // never written). The lines kept so far are written.
    void Start();

    // Ends the run: opens a log that was not started yet (a clash is then said on standard
    // error), and closes the file.
    void Close();

    // A run has begun and not ended.
    bool Active() const { return active_; }
    // The run has a log: a path was given and not refused.
    bool IsOpen() const { return stream_.is_open() || pending_; }
    // The path of the run's log while it has one, else empty.
    std::string Path() const { return IsOpen() ? path_ : std::string(); }

    void WriteLine(const std::string& text);

    // Writes `ErrorTag` and the text, unless this text is the error this run last wrote (a level
    // above that catches the same error again). True when the error was written now.
    bool WriteError(const std::string& text);

    // True when `text` is the error this run last wrote.
    bool ErrorWritten(const std::string& text) const;

    std::ofstream& Stream() { return stream_; }

  private:
    void OpenFile();
    void SayNotWritten();

    std::ofstream stream_;
    std::string path_;
    std::string kept_;      // lines written before the file was opened
    bool pending_ = false;  // a path was given and the file is not opened yet
    bool said_ = false;     // the failure to write has been said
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
