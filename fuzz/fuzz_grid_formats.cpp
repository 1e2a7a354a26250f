// Fuzz target: the header and value readers of the grid formats beyond the native ones. The first
// byte of the input chooses the format (its value modulo the number of formats: Gravsoft, Surfer,
// NTv2 binary little- and big-endian, NTv2 ascii, ESRI, EGM2008, Kaspel DIS, GTX ascii, GTX
// binary); the rest is the grid file, loaded in HEADER, ARRAY and BINARY mode (an ascii grid in
// BINARY mode is copied to its native binary file), and a few nodes and points are read back.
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

struct Format {
    const char* extension;
    const char* fileType;  // the catalogue's file type, "" to go by the extension
};
const Format Formats[] = {{"gra", ""}, {"grd", ""}, {"gsb", ""}, {"gsb", "NTV2 bin big endian"},
                          {"gsa", ""}, {"asc", ""}, {"egm", ""}, {"dis", ""},
                          {"gta", ""}, {"gtx", ""}};
constexpr std::size_t FormatCount = sizeof Formats / sizeof Formats[0];

class SilentBearer : public MessageBearer {
  public:
    void DisplayMessage(std::string text) override { message = std::move(text); }
};

struct ScratchRemover {
    std::filesystem::path path;
    ~ScratchRemover() {
        std::error_code error;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
        std::filesystem::remove_all(path, error);
    }
};

// A scratch directory of this process, made the current directory.
const std::filesystem::path& ScratchDirectory() {
    static const std::filesystem::path directory = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("orvex_fuzz_grid_formats_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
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
    const Format& format = Formats[data[0] % FormatCount];
    const std::string path = (directory / (std::string("grid.") + format.extension)).string();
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
        t.SetFileType(format.fileType);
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
            const double lon = t.WestBound + 0.37 * (t.EastBound - t.WestBound);
            const double lat = t.SouthBound + 0.61 * (t.NorthBound - t.SouthBound);
            t.Interpolate(RADIANS, lon, lat, values, &code);
            Transformation copy(t);
            copy.Element(0, 0, values, &code);
        } catch (const std::string&) {
        }
    }
    return 0;
}
