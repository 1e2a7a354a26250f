// What the library's entry points share: the display form of an error (text errors and other
// exceptions), the steps that open a run once its options are parsed, and the frame of the
// graphical program's entries over one command string (`processCommandLine`, processing/
// dispatch.h; `processPointCommandLine`, processing/single_point.h).
#ifndef ORVEX_PROCESSING_RUN_ENTRY_H
#define ORVEX_PROCESSING_RUN_ENTRY_H

#include <functional>
#include <optional>
#include <string>

#include "model/log.h"
#include "model/records.h"

// The display form of an error text: `WrapOutputMessage` in its message form with "{" and "}",
// which leaves the text unchanged unless the record asks for JSON output. Never throws: when the
// echo of the options cannot be written, the text is returned as it is.
std::string ErrorDisplayText(const OptionsRecord* record, const std::string& text);

// The text shown for an exception that is not a text: "Exception: " and its description, or
// "Unknown exception" when the description is empty or missing.
std::string ExceptionDisplayText(const char* description);

// The steps of an entry point right after its options are parsed: opens the run's log from
// `logPathname` (held by `scope`) and checks both formats (`CheckFormats`).
void OpenParsedRun(OptionsRecord* options, std::optional<RunLogScope>* scope);

// An entry over one command string: sets the global locale to the classic one, resets the
// options and parses the command string into them (`ParseCommandString`), opens the run
// (`OpenParsedRun`) and calls `run` with the options; the run's log is closed when it returns.
// A text error is written to the log (when no level below did) and raised again in its display
// form (`ErrorDisplayText` with the options parsed so far).
void RunCommandString(const std::string& commandLine,
                      const std::function<void(OptionsRecord* options)>& run);

#endif  // ORVEX_PROCESSING_RUN_ENTRY_H
