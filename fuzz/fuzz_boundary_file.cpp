// Fuzz target of the boundary file reader: any input is written to a scratch file and read;
// the reader must either append polygons or throw a text, and never crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "model/objects.h"

namespace {

// One scratch file per fuzzing process, removed at exit.
const std::string& ScratchPath() {
    static const std::string path = [] {
        char name[] = "/tmp/fuzz_boundary_file_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        std::atexit([] { std::remove(ScratchPath().c_str()); });
        return std::string(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = ScratchPath();
    if (!fuzz_support::WriteInput(path, data, size)) return 0;

    std::vector<BoundaryPolygon> polygons;
    try {
        ReadBoundaryFile(path, polygons);
    } catch (const std::string&) {
        return 0;
    }
    // Every polygon read can be queried.
    for (const BoundaryPolygon& polygon : polygons) {
        if (polygon.label.size() > 2) std::abort();
        IsInsidePolygon(0.01, 0.01, polygon);
    }
    return 0;
}
