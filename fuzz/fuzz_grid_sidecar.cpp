// Fuzz target: the grid-header sidecar. The input is the XML sidecar of a small sound native
// ascii grid; the grid is loaded in XML, HEADER, ARRAY and BINARY mode and a node is read back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "model/names.h"
#include "model/objects.h"
#include "operations/transformation.h"

namespace {

// 3 by 3 nodes, two values per node and a precision code.
const char* const Grid =
    "10 12 45 46 1 0.5 4 0 2 1 0.5 0.25 fuzz grid\n"
    "1 2 1  3 4 2  5 6 3\n7 8 4  9 10 5  11 12 6\n13 14 7  15 16 8  17 18 1\n";

// A scratch directory of this process, with the grid.
const std::filesystem::path& ScratchDirectory() {
    static const std::filesystem::path directory = [] {
        const auto& path = fuzz_support::GridScratchDirectory("grid_sidecar");
        std::ofstream(path / "grid.tac", std::ios::binary) << Grid;
        return path;
    }();
    return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& directory = ScratchDirectory();
    fuzz_support::WriteGridInput(directory, directory / "grid.xml", data, size);
    fuzz_support::SilentBearer bearer;
    for (int mode : {LOAD_XML, LOAD_HEADER, LOAD_ARRAY, LOAD_BINARY}) {
        Transformation t =
            fuzz_support::GridTransformation((directory / "grid.tac").string(), "", &bearer);
        try {
            t.LoadGrid(mode);
            if (mode != LOAD_ARRAY && mode != LOAD_BINARY) continue;
            double values[16];
            int code = 0;
            t.Element(1, 1, values, &code);
            t.Element(t.N_col - 1, t.N_lines - 1, values, &code);
        } catch (const std::string&) {
        }
    }
    return 0;
}
