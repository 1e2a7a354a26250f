// Angle texts as users type them: every kind in both modes; a value accepted strictly is
// formatted at every precision and the texts are read back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/angles.h"

namespace {

const char* const kKinds[] = {"longitude DMS", "latitude DMS", "longitude DM",
                              "latitude DM",   "DMS",          ""};

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* kind : kKinds) {
        const std::string_view k(kind);
        const bool dms = k.find("DMS") != std::string_view::npos;
        const double lenient = ParseAngleText(text, kind, false);
        Check(!std::isnan(lenient));
        double strict = 0.0;
        try {
            strict = ParseAngleText(text, kind, true);
        } catch (const std::string&) {
            continue;
        }
        // Accepted strictly: the value can be split and written, and every text written reads
        // back strictly (no 60 minutes or seconds, nothing out of range).
        Check(std::fabs(strict) < 10000.0);
        // A value that rounds up to 10000 degrees cannot be read again.
        const bool readBack = std::fabs(strict) < 9999.0;
        for (int precision = 0; precision <= 12; ++precision) {
            for (const bool plain : {false, true}) {
                const std::string out = dms ? FormatDMS(strict, "lat", precision, plain)
                                            : FormatDM(strict, "lon", precision, plain);
                Check(!out.empty());
                if (!readBack) continue;
                try {
                    ParseAngleText(out, dms ? "latitude DMS" : "longitude DM", true);
                } catch (const std::string&) {
                    Check(false);
                }
            }
        }
        (void)UnitConvert(strict, dms ? 4 : 5, 3);
    }
    return 0;
}
