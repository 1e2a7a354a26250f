// Fuzz target: the header and value readers of the grid formats beyond the native ones. The first
// byte of the input chooses the format (its value modulo the number of formats: Gravsoft, Surfer,
// NTv2 binary little- and big-endian, NTv2 ascii, ESRI, EGM2008, Kaspel DIS, GTX ascii, GTX
// binary); the rest is the grid file, loaded in HEADER, ARRAY and BINARY mode (an ascii grid in
// BINARY mode is copied to its native binary file), and a few nodes and points are read back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // A scratch directory of this process, made the current directory.
    const auto& directory = fuzz_support::GridScratchDirectory("grid_formats", true);
    const Format& format = Formats[data[0] % FormatCount];
    const std::string path = (directory / (std::string("grid.") + format.extension)).string();
    fuzz_support::WriteGridInput(directory, path, data + 1, size - 1);
    fuzz_support::SilentBearer bearer;
    for (int mode : {LOAD_HEADER, LOAD_ARRAY, LOAD_BINARY}) {
        Transformation t = fuzz_support::GridTransformation(path, format.fileType, &bearer);
        try {
            t.LoadGrid(mode);
            if (mode == LOAD_HEADER) continue;
            double values[16];
            int code = 0;
            fuzz_support::ReadEdgeNodes(t, values, &code);
            const double lon = t.WestBound + 0.37 * (t.EastBound - t.WestBound);
            const double lat = t.SouthBound + 0.61 * (t.NorthBound - t.SouthBound);
            t.Interpolate(RADIANS, lon, lat, values, &code);
            // Half a cell beyond the east edge: the edge band, or across the seam of a grid
            // whose columns span the circle.
            t.Interpolate(RADIANS, t.EastBound + 0.5 * t.WE_inc, lat, values, &code);
            Transformation copy(t);
            copy.Element(0, 0, values, &code);
        } catch (const std::string&) {
        }
    }
    return 0;
}
