// libFuzzer target of the catalogue loader: each input is written to a catalogue file (".xml")
// in a scratch directory of its own, then loaded and linked. Every bad input must end in a
// thrown text, never in a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The catalogue file of this process, in a directory that holds nothing else, so that the
    // grid and sidecar names of an input find no file unless they are absolute.
    static const std::string path =
        (fuzz_support::ProcessDirectory("catalogue") / "catalogue.xml").string();
    fuzz_support::LoadCatalogueInput(path, data, size);
    return 0;
}
