// libFuzzer target: the string form of the command line (`ParseCommandString`), then both format
// checks and, for an error, its display form (the JSON message form when the options ask for it).
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/records.h"
#include "processing/cmdline.h"
#include "processing/dispatch.h"
#include "processing/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string commandLine(reinterpret_cast<const char*>(data), size);
    OptionsRecord record;
    ResetOptions(&record);
    try {
        ParseCommandString(commandLine, &record);
        CheckFormats(&record);
    } catch (const std::string& text) {
        (void)ErrorDisplayText(&record, text);
    }
    return 0;
}
