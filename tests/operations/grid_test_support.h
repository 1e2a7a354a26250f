// Shared helpers of the grid tests: a scratch directory of this process that goes with its
// object, the grid fixtures of tests/data/grids, a transformation of a grid file, and the texts
// that failures throw.
#ifndef ORVEX_TESTS_OPERATIONS_GRID_TEST_SUPPORT_H
#define ORVEX_TESTS_OPERATIONS_GRID_TEST_SUPPORT_H

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/objects.h"
#include "operations/transformation.h"

namespace grid_test {

constexpr double DegToRad = 0.017453292519943295;

// The folder of the grid fixtures, tests/data/grids.
inline std::filesystem::path GridFixtures() {
    return std::filesystem::path(ORVEX_TEST_DATA_DIR) / "grids";
}

// The temporary directory orvex_<prefix>_<name>_<pid>, made empty, and removed with the object;
// its fixtures are copied from `fixtures`.
class ScratchDirectory {
  public:
    ScratchDirectory(const std::string& prefix, const std::string& name,
                     std::filesystem::path fixtures = GridFixtures())
        : path_(std::filesystem::temp_directory_path() /
                ("orvex_" + prefix + "_" + name + "_" + std::to_string(::getpid()))),
          fixtures_(std::move(fixtures)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Writes the bytes as the whole file `name`; returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary) << bytes;
        return File(name);
    }
    // Copies a fixture here (as `as` when given), with its sidecar when it has one, over any
    // earlier copy; returns the copy's path.
    std::string Fixture(const std::string& name, const std::string& as = "") const {
        namespace fs = std::filesystem;
        const fs::path source = fixtures_ / name;
        const std::string target = File(as.empty() ? name : as);
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        fs::path sidecar = source;
        sidecar.replace_extension(".xml");
        if (fs::exists(sidecar)) {
            fs::path targetSidecar = target;
            targetSidecar.replace_extension(".xml");
            fs::copy_file(sidecar, targetSidecar, fs::copy_options::overwrite_existing);
        }
        return target;
    }
    // The names of the files here, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
    std::filesystem::path fixtures_;
};

// A message bearer that keeps every text it is given.
class RecordingBearer : public MessageBearer {
  public:
    void DisplayMessage(std::string text) override {
        message = text;
        messages.push_back(text);
    }
    std::vector<std::string> messages;
};

// The bytes of a file.
inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A transformation of the grid file as the catalogue gives it: reset, its file, its file type
// ("" to go by the extension), and the CRS type and node frame that the catalogue names.
inline Transformation GridOf(const std::string& path, const std::string& fileType = "") {
    Transformation t;
    t.Reset();
    t.SetDataFileName(path);
    t.SetFileType(fileType);
    t.SetCrsType("GEOGRAPHIC");
    t.SetNodeFrameInfo("SOURCE");
    return t;
}

// The text the action throws, or "" when it throws none.
inline std::string ThrownText(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::string& text) {
        return text;
    }
    return "";
}

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace grid_test

#endif  // ORVEX_TESTS_OPERATIONS_GRID_TEST_SUPPORT_H
