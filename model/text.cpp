// Number texts in the classic locale, string clean-ups, line tokens and path splitting.
#include "model/text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <iomanip>
#include <istream>
#include <locale>
#include <sstream>
#include <utility>

#include "model/numbers.h"

namespace {

constexpr int kMaxFixedDecimals = 100;

// A stream that writes numbers in the classic locale.
std::ostringstream ClassicStream() {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    return stream;
}

// Index of the first character of the last path component.
std::size_t LastComponentStart(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

// Index of the last '.' of the last path component, or npos.
std::size_t ExtensionDot(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < LastComponentStart(path)) return std::string::npos;
    return dot;
}

}  // namespace

std::string IntToText(int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string UnsignedToText(unsigned int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string DoubleToText(double value) {
    std::ostringstream stream = ClassicStream();
    stream << value;
    return stream.str();
}

std::string_view UnsignedZeroText(std::string_view number) {
    if (number.empty() || number.front() != '-') return number;
    const std::size_t mantissaEnd = std::min(number.find_first_of("eE"), number.size());
    if (mantissaEnd <= 1) return number;
    for (std::size_t i = 1; i < mantissaEnd; ++i) {
        if (number[i] != '0' && number[i] != '.') return number;
    }
    return number.substr(1);
}

std::string DoubleToFixedText(double value, int decimals) {
    std::ostringstream stream = ClassicStream();
    stream << std::fixed << std::setprecision(std::max(decimals, 0)) << value;
    return StripTrailingZeros(std::string(UnsignedZeroText(stream.str())));
}

std::string DoubleToPaddedText(double value, int decimals, int width) {
    std::ostringstream number = ClassicStream();
    number << std::fixed << std::setprecision(std::max(decimals, 0)) << value;
    std::ostringstream stream = ClassicStream();
    stream << std::setw(width) << std::setfill(' ') << std::right << UnsignedZeroText(number.str());
    return stream.str();
}

void AppendFixed(std::string& out, double value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxFixedDecimals);
    // 309 integer digits, sign, point and the decimals.
    char buffer[320 + kMaxFixedDecimals];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return;
    const std::string_view text =
        UnsignedZeroText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    out.append(text.data(), text.size());
}

double TextToDouble(std::string_view text) {
    double value = 0.0;
    ReadNumber(text, NumberRule::kLeading, value);
    return value;
}

int TextToInt(std::string_view text) {
    int value = 0;
    ReadInteger(text, NumberRule::kLeading, value);
    return value;
}

bool ReadWholeDouble(std::string_view text, double& value) {
    return ReadNumber(text, NumberRule::kWhole, value);
}

int CountWholeNumberFields(std::string_view text) {
    int fields = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view field = text.substr(start, end - start);
        if (field.find_first_not_of(" \t\r\n") != std::string_view::npos) {
            double value = 0.0;
            if (!ReadWholeDouble(field, value)) return -1;
            ++fields;
        }
        start = end + 1;
    }
    return fields;
}

bool ReadWholeInt(std::string_view text, int& value) {
    return ReadInteger(text, NumberRule::kWhole, value);
}

std::string StripTrailingZeros(const std::string& text) {
    if (text.find('.') == std::string::npos) return text;
    std::size_t end = text.size();
    while (end > 1 && text[end - 1] == '0') --end;
    return text.substr(0, end);
}

std::string TextAfterLastChar(const std::string& text, char ch) {
    const std::size_t at = text.find_last_of(ch);
    return at == std::string::npos ? text : text.substr(at + 1);
}

void CutAtLineEnd(std::string& text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at != std::string::npos) text.erase(at);
}

namespace {

// The get area of a stream buffer, for the line reader to scan it in place. The pointers to the
// protected members are taken through a derived class, which may name them; they apply to any
// stream buffer.
struct GetArea : std::streambuf {
    static char* Next(std::streambuf* buffer) { return (buffer->*&GetArea::gptr)(); }
    static char* End(std::streambuf* buffer) { return (buffer->*&GetArea::egptr)(); }
    static void Take(std::streambuf* buffer, std::size_t count) {
        while (count > 0) {
            const int step = static_cast<int>(std::min<std::size_t>(count, INT_MAX));
            (buffer->*&GetArea::gbump)(step);
            count -= static_cast<std::size_t>(step);
        }
    }
};

// The first LF or CR of [begin, end), or `end`. The LF is looked for in windows that grow, so
// that a text of CR line ends is not searched to its end for an LF at every line.
const char* FindLineEnd(const char* begin, const char* end) {
    std::size_t window = 256;
    for (const char* from = begin;;) {
        const std::size_t left = static_cast<std::size_t>(end - from);
        const char* limit = left > window ? from + window : end;
        const void* lf = std::memchr(from, '\n', static_cast<std::size_t>(limit - from));
        const char* stop = lf != nullptr ? static_cast<const char*>(lf) : limit;
        if (const void* cr = std::memchr(from, '\r', static_cast<std::size_t>(stop - from))) {
            return static_cast<const char*>(cr);
        }
        if (lf != nullptr || limit == end) return stop;
        from = limit;
        window *= 2;
    }
}

// Takes the next line and its line end from `in`, handing the characters of the line to
// `append`(part, count), at most `keep` of them in all; see `AppendTextLine`.
template <class Append>
bool TakeTextLine(std::istream& in, std::size_t keep, bool* longer, Append append) {
    using Traits = std::istream::traits_type;
    if (longer != nullptr) *longer = false;
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr || !in.good()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    std::size_t kept = 0;
    // Keeps what fits of `count` characters of the line.
    const auto keepPart = [&](const char* part, std::size_t count) {
        const std::size_t take = std::min(count, keep - kept);
        append(part, take);
        kept += take;
        if (take < count && longer != nullptr) *longer = true;
    };
    bool any = false;  // a character or a line end was taken
    for (;;) {
        const Traits::int_type c = buffer->sgetc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            return any;
        }
        any = true;
        char first = Traits::to_char_type(c);
        const char* begin = GetArea::Next(buffer);
        const char* const end = GetArea::End(buffer);
        if (begin == end) {
            // A buffer without a get area: one character at a time.
            buffer->sbumpc();
            if (first != '\n' && first != '\r') {
                keepPart(&first, 1);
                continue;
            }
        } else {
            // The characters at hand, up to the next line end.
            const char* at = FindLineEnd(begin, end);
            keepPart(begin, static_cast<std::size_t>(at - begin));
            GetArea::Take(buffer, static_cast<std::size_t>(at - begin));
            if (at == end) continue;
            first = *at;
            GetArea::Take(buffer, 1);
        }
        // The line end: one LF, one CR, or a CR and the LF right after it.
        if (first == '\r') {
            const Traits::int_type next = buffer->sgetc();
            if (Traits::eq_int_type(next, Traits::eof())) {
                in.setstate(std::ios::eofbit);
            } else if (Traits::to_char_type(next) == '\n') {
                buffer->sbumpc();
            }
        }
        return true;
    }
}

}  // namespace

bool AppendTextLine(std::istream& in, std::string& text, std::size_t keep, bool* longer) {
    return TakeTextLine(in, keep, longer,
                        [&text](const char* part, std::size_t count) { text.append(part, count); });
}

bool ReadTextLine(std::istream& in, char* line, std::size_t capacity, std::size_t* length,
                  bool* longer) {
    *length = 0;
    return TakeTextLine(in, capacity, longer, [line, length](const char* part, std::size_t count) {
        std::memcpy(line + *length, part, count);
        *length += count;
    });
}

bool ReadTextLine(std::istream& in, std::string& line, std::size_t keep, bool* longer) {
    line.clear();
    return AppendTextLine(in, line, keep, longer);
}

bool SkipTextLine(std::istream& in) {
    std::string nothing;
    return AppendTextLine(in, nothing, 0);
}

std::string ReplaceChar(const std::string& text, char from, char to) {
    std::string result = text;
    std::replace(result.begin(), result.end(), from, to);
    return result;
}

std::string ReplaceLastChar(const std::string& text, char ch) {
    if (text.empty()) return std::string(1, ch);
    std::string result = text;
    result.back() = ch;
    return result;
}

LineTokens::LineTokens(std::string line) : line_(std::move(line)) {}

bool LineTokens::Next(std::string& token, std::string_view delimiters) {
    token.clear();
    const std::size_t n = line_.size();
    while (position_ < n && delimiters.find(line_[position_]) != std::string_view::npos) {
        ++position_;
    }
    if (position_ >= n) return false;
    const std::size_t start = position_;
    while (position_ < n && delimiters.find(line_[position_]) == std::string_view::npos) {
        ++position_;
    }
    token.assign(line_, start, position_ - start);
    if (position_ < n) ++position_;  // the delimiter that ends the token
    return true;
}

std::string LineTokens::Next(std::string_view delimiters) {
    std::string token;
    Next(token, delimiters);
    return token;
}

void AppendRemainingTokens(std::string& text, LineTokens& tokens) {
    std::string token;
    while (tokens.Next(token, " \t")) {
        text += ' ';
        text += token;
    }
    CutAtLineEnd(text);
}

std::string DirectoryOfPath(const std::string& path) {
    return path.substr(0, LastComponentStart(path));
}

std::string BaseNameOfPath(const std::string& path) {
    const std::size_t start = LastComponentStart(path);
    const std::size_t dot = path.find('.', start);
    return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

std::string ExtensionOfPath(const std::string& path) {
    const std::size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
    const std::size_t dot = ExtensionDot(path);
    return (dot == std::string::npos ? path : path.substr(0, dot)) + "." + extension;
}
