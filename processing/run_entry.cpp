// What the entry points share: error display texts, the opening of a run, command-string entries.

#include "processing/run_entry.h"

#include <locale>

#include "model/json.h"
#include "model/names.h"
#include "processing/cmdline.h"
#include "processing/formats.h"

std::string ErrorDisplayText(const OptionsRecord* record, const std::string& text) {
    // Runs inside the catch handler of `RunCommandString`, so a failure while wrapping must not
    // replace the error being reported.
    try {
        return WrapOutputMessage(record, text, "{", "}", true);
    } catch (...) {
        return text;
    }
}

std::string ExceptionDisplayText(const char* description) {
    // The null test comes first: it guards both the read of the first character and the string
    // built below.
    const bool has = description != nullptr && description[0] != '\0';
    return ExceptionPrefix + (has ? std::string(description) : UnknownExceptionText);
}

void OpenParsedRun(OptionsRecord* options, std::optional<RunLogScope>* scope) {
    // Opened before the format check, so that a format error already finds a log to go to.
    scope->emplace(options->logPathname);
    CheckFormats(options);
}

void RunCommandString(const std::string& commandLine,
                      const std::function<void(OptionsRecord* options)>& run) {
    // Process-wide, and not restored on return.
    std::locale::global(std::locale::classic());
    OptionsRecord options;
    std::optional<RunLogScope> scope;
    try {
        ResetOptions(&options);
        ParseCommandString(commandLine, &options);
        OpenParsedRun(&options, &scope);
        run(&options);
    } catch (const std::string& text) {
        // `scope` is still empty when resetting or parsing threw. Exceptions of other types pass
        // through unlogged.
        if (scope) CurrentRunLog().WriteError(text);
        scope.reset();
        throw ErrorDisplayText(&options, text);
    }
}
