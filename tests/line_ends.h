// Texts of LF lines rewritten with other line ends, for the tests of the line readers: every
// reader must find the same lines, with the same numbers, whatever ends them.
#ifndef ORVEX_TESTS_LINE_ENDS_H
#define ORVEX_TESTS_LINE_ENDS_H

#include <string>
#include <vector>

namespace line_ends {

// How the lines of a text end: LF, CR LF, a lone CR, or the three in turn (LF first).
enum LineEnds { LF, CRLF, CR, MIXED };

inline const std::vector<LineEnds>& EveryLineEnds() {
    static const std::vector<LineEnds> all = {LF, CRLF, CR, MIXED};
    return all;
}

inline const char* LineEndsName(LineEnds ends) {
    switch (ends) {
        case LF:
            return "LF";
        case CRLF:
            return "CR LF";
        case CR:
            return "CR";
        default:
            return "LF, CR LF and CR in turn";
    }
}

// The text with each of its LF line ends made `ends`.
inline std::string WithLineEnds(const std::string& text, LineEnds ends) {
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    int line = 0;
    for (const char c : text) {
        if (c != '\n') {
            result += c;
            continue;
        }
        const LineEnds kind = ends == MIXED ? static_cast<LineEnds>(line % 3) : ends;
        result += kind == LF ? "\n" : kind == CRLF ? "\r\n" : "\r";
        ++line;
    }
    return result;
}

}  // namespace line_ends

#endif  // ORVEX_TESTS_LINE_ENDS_H
