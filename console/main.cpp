// orvexCmd: the console program. One call runs one option set: the options are read from the
// arguments, a copy of them goes to the processing dispatcher with no catalogue and no open files,
// and what it returns is printed on standard output, followed by a line end. Every error is
// printed on standard output too, as its text (or its JSON message form when the options parsed
// so far ask for JSON output).
//
// Exit status: 0 when the run worked (a data file some of whose points became error lines
// included), 1 after any error.
//
// A run stopped by a signal (an interrupt, a hang-up, a file size or CPU time limit) removes its
// temporary files before it ends as the signal would end it; the progress line on standard
// error is blanked before the result or the error is printed.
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
#include "processing/formats.h"

int main(int argc, char** argv) {
    std::locale::global(std::locale::classic());
    const TemporaryFileCleanup cleanup;
    OptionsRecord options;
    StreamPair streams;
    int index = 0;
    std::optional<RunLogScope> log;
    try {
        ResetOptions(&options);
        ParseCommandLine(&options, argc, argv, &index);
        options.progressOnStandardError = true;
        log.emplace(options.logPathname);
        CheckFormats(&options);
        SetDisplayDigits(options.displayPrecision, options.target.angularUnit,
                         &options.point.display);
        const std::string result = processOptions(options, nullptr, &streams);
        // A run that did not open its log yet opens it now, before its result is shown.
        CurrentRunLog().Start();
        ConsoleProgressLine().Clear();
        std::cout << result << '\n';
        log.reset();
        return 0;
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
    return 1;
}
