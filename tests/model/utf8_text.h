// Texts for the tests of file names: a piece repeated, and the check that bytes are well-formed
// UTF-8 (no character cut).
#ifndef ORVEX_TESTS_MODEL_UTF8_TEXT_H
#define ORVEX_TESTS_MODEL_UTF8_TEXT_H

#include <cstddef>
#include <string>

namespace utf8_test {

inline std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

inline bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace utf8_test

#endif  // ORVEX_TESTS_MODEL_UTF8_TEXT_H
