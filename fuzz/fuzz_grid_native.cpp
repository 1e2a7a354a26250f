// Fuzz target: the native grid readers. The first byte of the input chooses the format (even:
// native ascii "tac", odd: native binary "tbc"); the rest is the grid file, loaded in HEADER,
// ARRAY and BINARY mode (an ascii grid in BINARY mode is copied to its native binary file), and
// a few nodes are read back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "model/names.h"
#include "model/objects.h"
#include "operations/transformation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto& directory = fuzz_support::GridScratchDirectory("grid_native");
    const std::string extension = (data[0] & 1) != 0 ? "tbc" : "tac";
    const std::string path = (directory / ("grid." + extension)).string();
    fuzz_support::WriteGridInput(directory, path, data + 1, size - 1);
    fuzz_support::SilentBearer bearer;
    for (int mode : {LOAD_HEADER, LOAD_ARRAY, LOAD_BINARY}) {
        Transformation t = fuzz_support::GridTransformation(path, "", &bearer);
        try {
            t.LoadGrid(mode);
            if (mode == LOAD_HEADER) continue;
            double values[16];
            int code = 0;
            fuzz_support::ReadEdgeNodes(t, values, &code);
            Transformation copy(t);
            copy.Element(0, 0, values, &code);
        } catch (const std::string&) {
        }
    }
    return 0;
}
