// The processing dispatcher and the library's entry points.
//
// One option set, however it arrives (an argument vector, one command-line string, or an options
// record filled by a program), ends in `processOptions`, which hands the run to exactly one mode:
// the help text, the test runner, a catalogue query, a KML or GPX point file, a single point, a
// point vector or a text data file.
//
// Errors are texts (`throw std::string`). Each error is written to the run's log once
// (`CurrentRunLog`, model/log.h), by the innermost level that logs errors; an entry point writes
// it only when no level below did. The dispatcher itself logs nothing.
#ifndef ORVEX_PROCESSING_DISPATCH_H
#define ORVEX_PROCESSING_DISPATCH_H

#include <string>

#include "model/records.h"
// The display forms of the errors that `process2` and the programs show.
#include "processing/run_entry.h"

class GeodeticSet;

// Runs one option set; the record is the run's own copy. `set` is the caller's catalogue or null
// (a mode that needs one then loads it from `metadataFile`); `streams` are the caller's data-file
// streams or null. Tests in this order, the first that holds deciding the mode:
//  1. `verbose`: the options echo (`OptionsToJson`, empty unless the output is JSON) is written
//     on standard output with no line end (not for a query run), and the tests go on;
//  2. `displayHelp`: the help text; 3. `runTest`: the test runner, mode 1; 4. `multipleCRS`: the
//     test runner, mode 2; 5. `getCRSlist`; 6. `getZoneList`; 7. `getValidityArea`, in the
//     source angular unit (DEGREES when it names no unit); 8. `getAuthority`; 9. any of the
//     eleven list queries;
//  10. a KML or GPX source; 11. no source pathname: a single point; 12. `processAsVector`: the
//     data file through a point vector owned by this call (the caller's streams are not used);
//  13. otherwise a text data file.
// Before a point or data-file mode (KML or GPX, single point, point vector, text data file) opens
// or writes anything, a source or target kind with no point reader or writer is refused
// (`CheckPointRunKinds`). Returns the mode's result text, empty for the
// modes that print their own output (help, test runner, zone list, single point).
std::string processOptions(OptionsRecord options, GeodeticSet* set, StreamPair* streams);

// `processOptions` with no catalogue and no stream pair.
std::string processOptionsRecord(OptionsRecord options);

// The graphical program's entry for file runs and validity-area queries: sets the global locale
// to the classic one, parses the command string (`ParseCommandString`), opens the run's log from
// `logPathname`, checks both formats and runs `processOptions`. A text error is logged (when no
// level below did) and raised again in its display form: the message form of the JSON wrapper
// when the options parsed so far ask for JSON output, the text itself otherwise.
std::string processCommandLine(const std::string& commandLine, GeodeticSet* set,
                               StreamPair* streams);
std::string processCommandLine(const std::string& commandLine, GeodeticSet* set);

extern "C" {
// The exported entry for another program that loads orvexCmd's library or liborvex.so (C
// linkage, plain name). Runs one option set given as argc and argv (argv[0] is not read): sets
// the global locale to the classic one, parses the arguments (an '@' in a data-file path
// becomes a blank, as in the string form, for the callers that rely on it), sets the display
// digits of the point, opens the run's log, checks both formats and runs `processOptionsRecord`.
// The result text is written on standard error with no line end and 0 is returned. On an error
// nothing escapes to the caller: a text error is logged (when no level below did) and its display
// form (`ErrorDisplayText`) is written on standard error with no line end; any other exception is
// written the same way as `ExceptionDisplayText`, or as "Non-processed exception!"; then 1 is
// returned.
int process2(int argc, char** argv);
}

#endif  // ORVEX_PROCESSING_DISPATCH_H
