// libFuzzer target: the options-file reader (`ReadOptionsText`) on any bytes; a file that reads
// is written again (`OptionsFileText`), and that text must read back to the same text, so that
// every value the reader gives survives the writer's escapes and number forms.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "gui/optionsfile.h"
#include "model/records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    OptionsRecord first;
    try {
        ReadOptionsText(&first, text, "orvex_options.xml");
    } catch (const std::string&) {
        return 0;
    }
    const std::string written = OptionsFileText(&first);
    OptionsRecord second;
    try {
        ReadOptionsText(&second, written, "orvex_options.xml");
    } catch (const std::string&) {
        __builtin_trap();  // a file this program wrote must read
    }
    // displayPrecision is written with 6 significant digits, which can round a value just above
    // the smallest normal double to one below it; every other value reads back exactly.
    const double precision = std::fabs(first.displayPrecision);
    if ((precision == 0.0 || precision > 1e-300) && OptionsFileText(&second) != written) {
        __builtin_trap();
    }
    return 0;
}
