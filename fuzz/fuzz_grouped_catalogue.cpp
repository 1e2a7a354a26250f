// libFuzzer target of the grouped XML catalogue form: each input is written to a catalogue file
// whose name chooses that form ("ZAVF_catalogue.xml") in a scratch directory of its own, then
// loaded and linked. Every bad input must end in a thrown text, never in a crash, a hang or
// unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path =
        (fuzz_support::ProcessDirectory("grouped") / "ZAVF_catalogue.xml").string();
    fuzz_support::LoadCatalogueInput(path, data, size);
    return 0;
}
