// orvexCmd: the console program. One call runs one option set: the options are read from the
// arguments, a copy of them goes to the processing dispatcher with no catalogue and no open files,
// and what it returns is printed on standard output, followed by a line end. Every error is
// printed on standard output too, as its text (or its JSON message form when the options parsed
// so far ask for JSON output).
//
// Exit status: 0 when the run worked (a data file some of whose points became error lines
// included) and everything it printed reached standard output; 1 after any error, and when
// standard output could not be written (a full device, a closed standard output), which is then
// said on standard error.
//
// A run stopped by a signal (an interrupt, a hang-up, a file size or CPU time limit) removes its
// temporary files before it ends as the signal would end it; the progress line on standard
// error is blanked before the result or the error is printed.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <locale>
#include <optional>
#include <string>

#include "model/files.h"
#include "model/log.h"
#include "model/names.h"
#include "model/pointformat.h"
#include "model/progress.h"
#include "model/records.h"
#include "processing/cmdline.h"
#include "processing/dispatch.h"
#include "processing/run_entry.h"

namespace {

// A standard descriptor that the caller closed (`>&-`) would be given to the first file that the
// run opens, and what is meant for the console would be written into that file: it is held by
// /dev/null instead. True when it was closed.
bool HoldIfClosed(int descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) return false;
    const int held = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (held >= 0 && held != descriptor) {
        dup2(held, descriptor);
        close(held);
    }
    return true;
}

// Empties the console streams into standard output: "" when everything written reached it, else
// the failure in the system's words.
std::string OutputFailure(bool outputClosed) {
    errno = 0;
    std::cout.flush();
    std::wcout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int error = outputClosed ? EBADF : errno;
    if (!outputClosed && flushed && std::ferror(stdout) == 0 && std::cout.good() &&
        std::wcout.good()) {
        return std::string();
    }
    return StandardOutputCannotBeWritten +
           (error != 0 ? ": " + std::string(std::strerror(error)) : std::string());
}

}  // namespace

int main(int argc, char** argv) {
    HoldIfClosed(STDIN_FILENO);
    const bool outputClosed = HoldIfClosed(STDOUT_FILENO);
    HoldIfClosed(STDERR_FILENO);
    std::locale::global(std::locale::classic());
    const TemporaryFileCleanup cleanup;
    OptionsRecord options;
    StreamPair streams;
    int index = 0;
    std::optional<RunLogScope> log;
    try {
        ResetOptions(&options);
        // Each argument carries its own blanks: an '@' in a path is a character of it.
        ParseCommandLine(&options, argc, argv, &index, PATH_AT_KEPT);
        options.progressOnStandardError = true;
        OpenParsedRun(&options, &log);
        SetDisplayDigits(options.displayPrecision, options.target.angularUnit,
                         &options.point.display);
        const std::string result = processOptions(options, nullptr, &streams);
        // A run that did not open its log yet opens it now, before its result is shown.
        CurrentRunLog().Start();
        ConsoleProgressLine().Clear();
        std::cout << result << '\n';
        // A result that did not reach standard output is a failure of the run.
        const std::string failure = OutputFailure(outputClosed);
        if (failure.empty()) {
            log.reset();
            return 0;
        }
        CurrentRunLog().WriteError(failure);
        log.reset();
        std::cerr << failure << '\n';
        return 1;
    } catch (const std::string& text) {
        if (log) CurrentRunLog().WriteError(text);
        log.reset();
        ConsoleProgressLine().Clear();
        std::cout << ErrorDisplayText(&options, text) << '\n';
    } catch (const std::exception& e) {
        ConsoleProgressLine().Clear();
        std::cout << ExceptionDisplayText(e.what()) << '\n';
    } catch (...) {
        ConsoleProgressLine().Clear();
        std::cout << NonProcessedExceptionText << '\n';
    }
    const std::string failure = OutputFailure(outputClosed);
    if (!failure.empty()) std::cerr << failure << '\n';
    return 1;
}
