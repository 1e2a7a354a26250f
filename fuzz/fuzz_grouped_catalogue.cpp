// libFuzzer target of the grouped XML catalogue form: each input is written to a catalogue file
// whose name chooses that form ("ZAVF_catalogue.xml") in a scratch directory of its own, then
// loaded and linked. Every bad input must end in a thrown text, never in a crash, a hang or
// unbounded memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"

namespace {

const std::string& CataloguePath() {
    static const std::string path = [] {
        const std::filesystem::path directory =
            std::filesystem::temp_directory_path() /
            ("orvex_fuzz_grouped_" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        return (directory / "ZAVF_catalogue.xml").string();
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = CataloguePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    GeodeticSet set;
    try {
        loadMetadata(path, &set, 0);
    } catch (const std::string&) {
        // A bad catalogue is reported as a text: that is the expected outcome.
    }
    return 0;
}
