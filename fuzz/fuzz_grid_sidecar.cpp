// Fuzz target: the grid-header sidecar. The input is the XML sidecar of a small sound native
// ascii grid; the grid is loaded in XML, HEADER, ARRAY and BINARY mode and a node is read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "model/names.h"
#include "model/objects.h"
#include "operations/transformation.h"

namespace {

class SilentBearer : public MessageBearer {
  public:
    void DisplayMessage(std::string text) override { message = std::move(text); }
};

// 3 by 3 nodes, two values per node and a precision code.
const char* const Grid =
    "10 12 45 46 1 0.5 4 0 2 1 0.5 0.25 fuzz grid\n"
    "1 2 1  3 4 2  5 6 3\n7 8 4  9 10 5  11 12 6\n13 14 7  15 16 8  17 18 1\n";

// Removes the scratch directory when the fuzzer exits.
struct ScratchRemover {
    std::filesystem::path path;
    ~ScratchRemover() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

// A scratch directory of this process.
const std::filesystem::path& ScratchDirectory() {
    static const std::filesystem::path directory = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("orvex_fuzz_grid_sidecar_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::ofstream(path / "grid.tac", std::ios::binary) << Grid;
        std::cout.setstate(std::ios::badbit);  // the loader's progress texts
        static ScratchRemover remover{path};
        return path;
    }();
    return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& directory = ScratchDirectory();
    std::error_code error;
    std::filesystem::remove(directory / "grid.tbc", error);
    {
        std::ofstream file(directory / "grid.xml", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SilentBearer bearer;
    for (int mode : {LOAD_XML, LOAD_HEADER, LOAD_ARRAY, LOAD_BINARY}) {
        Transformation t;
        t.Reset();
        t.SetDataFileName((directory / "grid.tac").string());
        t.SetCrsType("GEOGRAPHIC");
        t.SetNodeFrameInfo("SOURCE");
        t.messageBearer = &bearer;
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
