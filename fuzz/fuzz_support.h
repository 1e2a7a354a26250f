// Shared helpers of the fuzz targets: a scratch directory of the fuzzing process, the input
// written there as a file, the removal of the directory when the process ends, a catalogue
// file loaded, and a grid file set up and read back.
#ifndef ORVEX_FUZZ_FUZZ_SUPPORT_H
#define ORVEX_FUZZ_FUZZ_SUPPORT_H

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>

#include "model/objects.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "operations/transformation.h"

namespace fuzz_support {

// The temporary directory orvex_fuzz_<name>_<pid> of this process, made when missing.
inline std::filesystem::path ProcessDirectory(const std::string& name) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() /
        ("orvex_fuzz_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    return directory;
}

// Writes the bytes as the whole file at `path`; false when the file cannot be written.
inline bool WriteInput(const std::filesystem::path& path, const std::uint8_t* data,
                       std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// Removes a scratch directory when it goes, as a static object at the end of the process. A
// target that made the directory its current one leaves it first.
class ScratchRemover {
  public:
    explicit ScratchRemover(std::filesystem::path path, bool leaveFirst = false)
        : path_(std::move(path)), leaveFirst_(leaveFirst) {}
    ~ScratchRemover() {
        std::error_code error;
        if (leaveFirst_) {
            std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
        }
        std::filesystem::remove_all(path_, error);
    }
    ScratchRemover(const ScratchRemover&) = delete;
    ScratchRemover& operator=(const ScratchRemover&) = delete;

  private:
    std::filesystem::path path_;
    bool leaveFirst_;
};

// The scratch directory orvex_fuzz_<name>_<pid> of a grid target, made on the first call (a
// target calls it with one name), removed when the process ends; the loader's progress texts on
// standard output are silenced. With `makeCurrent` it becomes the current directory, and is left
// before its removal.
inline const std::filesystem::path& GridScratchDirectory(const std::string& name,
                                                         bool makeCurrent = false) {
    static const std::filesystem::path directory = [&] {
        auto path = ProcessDirectory(name);
        if (makeCurrent) std::filesystem::current_path(path);
        std::cout.setstate(std::ios::badbit);
        static ScratchRemover remover{path, makeCurrent};
        return path;
    }();
    return directory;
}

// Writes the input as the grid file at `path` of a grid target's scratch directory, after removing
// the native binary copy ("grid.tbc") that an earlier input's loading may have left there.
inline void WriteGridInput(const std::filesystem::path& directory,
                           const std::filesystem::path& path, const std::uint8_t* data,
                           std::size_t size) {
    std::error_code error;
    std::filesystem::remove(directory / "grid.tbc", error);
    WriteInput(path, data, size);
}

// Writes the input as the catalogue file at `path`, then loads and links it. A bad catalogue is
// reported as a thrown text: that is the expected outcome.
inline void LoadCatalogueInput(const std::string& path, const std::uint8_t* data,
                               std::size_t size) {
    WriteInput(path, data, size);
    GeodeticSet set;
    try {
        loadMetadata(path, &set, 0);
    } catch (const std::string&) {
    }
}

// Keeps the loader's messages to itself.
class SilentBearer : public MessageBearer {
  public:
    void DisplayMessage(std::string text) override { message = std::move(text); }
};

// A transformation of the grid file as the catalogue gives it: its file, its file type ("" to go
// by the extension), a geographic CRS and nodes in the source frame; messages go to `bearer`.
inline Transformation GridTransformation(const std::string& path, const std::string& fileType,
                                         MessageBearer* bearer) {
    Transformation t;
    t.Reset();
    t.SetDataFileName(path);
    t.SetFileType(fileType);
    t.SetCrsType("GEOGRAPHIC");
    t.SetNodeFrameInfo("SOURCE");
    t.messageBearer = bearer;
    return t;
}

// Reads the nodes of the first, middle and last column and line of a loaded grid, and those
// just past its edges.
inline void ReadEdgeNodes(Transformation& t, double* values, int* code) {
    const int cols[] = {0, t.N_col / 2, t.N_col - 1, t.N_col};
    const int rows[] = {0, t.N_lines / 2, t.N_lines - 1, -1};
    for (int col : cols) {
        for (int row : rows) t.Element(col, row, values, code);
    }
}

}  // namespace fuzz_support

#endif  // ORVEX_FUZZ_FUZZ_SUPPORT_H
