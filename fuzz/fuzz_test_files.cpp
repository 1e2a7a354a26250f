// libFuzzer target: the readers of the test runner's list file (`ReadTestList`) and test file
// (`ReadTestFile`, with the option lines of its blocks) on the same input.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "processing/test_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        std::istringstream list(text);
        (void)ReadTestList(list, "fuzz.lst");
    } catch (const std::string&) {
    }
    try {
        std::istringstream test(text);
        (void)ReadTestFile(test, "fuzz.txt", nullptr);
    } catch (const std::string&) {
    }
    return 0;
}
