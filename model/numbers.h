// The one reader of number texts: '.' as decimal mark whatever the locale, under a rule named
// by each caller.
//
// Every rule first skips white space and takes one optional sign. What follows decides:
//
// - `NumberRule::kLeading`, the leading number (`TextToDouble`, `TextToInt`): the longest start
//   that reads as a decimal number (digits with an optional '.' and fraction, at least one
//   digit, an optional exponent of 'e' or 'E', an optional sign and digits); the rest is
//   ignored. Always reads: a text that does not begin with a number gives 0, a magnitude beyond
//   the range gives the limit of its sign (an infinity for a double), one below the smallest
//   double gives 0.
// - `NumberRule::kScanned`, as the scan formats "%lf" and "%d" read a field (the lists of
//   transformation values, fixed-width grid values): the leading number, where for a double the
//   words "inf", "infinity" and "nan" (in any case) read too; a second sign, no number, or a
//   number out of the range of the type does not read.
// - `NumberRule::kWhole`, the whole text (options, catalogue values, point fields): one decimal
//   number with nothing but white space after it, in the range of the type.
// - `NumberRule::kWholeBlanked`, the same where only blanks and TABs surround the number (the
//   columns of boundary files).
//
// Out of the range of a double is above it or below it ("1e400", "1e-400"; a denormal value
// such as 4e-320 is in the range). White space is blank, TAB, CR, LF, VT and FF, but for
// `kWholeBlanked`. Hexadecimal forms never read ("0x10" is the number 0 followed by "x10"), nor
// does a ',' as decimal mark. No rule allocates or throws.
#ifndef ORVEX_MODEL_NUMBERS_H
#define ORVEX_MODEL_NUMBERS_H

#include <charconv>
#include <limits>
#include <string_view>

enum class NumberRule { kLeading, kScanned, kWhole, kWholeBlanked };

// How the rules read; callers use the functions after this namespace.
namespace number_reading {

inline bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool IsWholeRule(NumberRule rule) {
    return rule == NumberRule::kWhole || rule == NumberRule::kWholeBlanked;
}

// Whether `c` is white space under `Rule`.
template <NumberRule Rule>
inline bool IsWhiteUnder(char c) {
    if constexpr (Rule == NumberRule::kWholeBlanked) {
        return c == ' ' || c == '\t';
    } else {
        return IsWhite(c);
    }
}

// The power of ten of the leading significant digit of a decimal number text beyond the range
// of a double: positive when too large. [p, end) is the number without its sign.
long long DecimalMagnitude(const char* p, const char* end);

// `ReadNumber` under `Rule` over [p, end).
template <NumberRule Rule>
inline bool ReadNumberBy(const char* p, const char* const end, double& value) {
    while (p < end && IsWhiteUnder<Rule>(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if constexpr (Rule == NumberRule::kScanned) {
        // As "%lf": anything but a second sign goes to the conversion, which also reads the
        // words of the infinities and NaN.
        if (p == end || *p == '+' || *p == '-') return false;
    } else if (p == end || !(IsDigit(*p) || *p == '.')) {
        if constexpr (Rule != NumberRule::kLeading) return false;
        value = 0.0;
        return true;
    }
    double parsed = 0.0;
    const auto result = std::from_chars(p, end, parsed, std::chars_format::general);
    if constexpr (Rule == NumberRule::kLeading) {
        if (result.ec == std::errc::result_out_of_range) {
            parsed =
                DecimalMagnitude(p, result.ptr) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        } else if (result.ec != std::errc()) {
            value = 0.0;
            return true;
        }
    } else {
        if (result.ec != std::errc()) return false;
        if constexpr (IsWholeRule(Rule)) {
            const char* after = result.ptr;
            while (after < end && IsWhiteUnder<Rule>(*after)) ++after;
            if (after != end) return false;
        }
    }
    value = negative ? -parsed : parsed;
    return true;
}

}  // namespace number_reading

// Reads `text` as a double by `rule`: true with `value` set, or false with `value` left alone.
// `kLeading` is always true. Inline, so that a caller with one rule reads without a call.
inline bool ReadNumber(std::string_view text, NumberRule rule, double& value) {
    using number_reading::ReadNumberBy;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    switch (rule) {
        case NumberRule::kLeading:
            return ReadNumberBy<NumberRule::kLeading>(begin, end, value);
        case NumberRule::kScanned:
            return ReadNumberBy<NumberRule::kScanned>(begin, end, value);
        case NumberRule::kWhole:
            return ReadNumberBy<NumberRule::kWhole>(begin, end, value);
        case NumberRule::kWholeBlanked:
            return ReadNumberBy<NumberRule::kWholeBlanked>(begin, end, value);
    }
    return false;
}

// Reads `text` as an integer in [low, high] by `rule`, as `ReadNumber` does; `kLeading` holds a
// value beyond the range to `low` or `high`, the other rules refuse it.
bool ReadIntegerIn(std::string_view text, NumberRule rule, long long low, long long high,
                   long long& value);

// `ReadIntegerIn` over the range of `Integer`.
template <class Integer>
bool ReadInteger(std::string_view text, NumberRule rule, Integer& value) {
    long long read = 0;
    if (!ReadIntegerIn(text, rule, std::numeric_limits<Integer>::min(),
                       std::numeric_limits<Integer>::max(), read)) {
        return false;
    }
    value = static_cast<Integer>(read);
    return true;
}

#endif  // ORVEX_MODEL_NUMBERS_H
