// libFuzzer target of the legacy text catalogue: each input is written to a legacy catalogue
// (".txt") in a scratch directory of its own, then read, rewritten as XML beside itself, loaded
// and linked. Every bad input must end in a thrown text, never in a crash, a hang or unbounded
// memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path =
        (fuzz_support::ProcessDirectory("legacy") / "catalogue.txt").string();
    fuzz_support::LoadCatalogueInput(path, data, size);
    return 0;
}
