// Fuzz target: the native grid readers. The first byte of the input chooses the format (even:
// native ascii "tac", odd: native binary "tbc"); the rest is the grid file, loaded in HEADER,
// ARRAY and BINARY mode (an ascii grid in BINARY mode is copied to its native binary file), and
// a few nodes are read back.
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
                    ("orvex_fuzz_grid_native_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::cout.setstate(std::ios::badbit);  // the loader's progress texts
        static ScratchRemover remover{path};
        return path;
    }();
    return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto& directory = ScratchDirectory();
    const std::string extension = (data[0] & 1) != 0 ? "tbc" : "tac";
    const std::string path = (directory / ("grid." + extension)).string();
    std::error_code error;
    std::filesystem::remove(directory / "grid.tbc", error);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    SilentBearer bearer;
    for (int mode : {LOAD_HEADER, LOAD_ARRAY, LOAD_BINARY}) {
        Transformation t;
        t.Reset();
        t.SetDataFileName(path);
        t.SetCrsType("GEOGRAPHIC");
        t.SetNodeFrameInfo("SOURCE");
        t.messageBearer = &bearer;
        try {
            t.LoadGrid(mode);
            if (mode == LOAD_HEADER) continue;
            double values[16];
            int code = 0;
            const int cols[] = {0, t.N_col / 2, t.N_col - 1, t.N_col};
            const int rows[] = {0, t.N_lines / 2, t.N_lines - 1, -1};
            for (int col : cols) {
                for (int row : rows) t.Element(col, row, values, &code);
            }
            Transformation copy(t);
            copy.Element(0, 0, values, &code);
        } catch (const std::string&) {
        }
    }
    return 0;
}
