// The one reader of number texts and its rules.
#include "model/numbers.h"

#include <charconv>
#include <limits>

namespace {

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsWholeRule(NumberRule rule) {
    return rule == NumberRule::kWhole || rule == NumberRule::kWholeBlanked;
}

// The first character of [p, end) that is not white space under `rule`, or `end`.
const char* SkipWhite(const char* p, const char* end, NumberRule rule) {
    if (rule == NumberRule::kWholeBlanked) {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
    } else {
        while (p < end && IsWhite(*p)) ++p;
    }
    return p;
}

// After white space, the optional sign: `*negative` tells whether it was a '-'.
const char* SkipWhiteAndSign(const char* p, const char* end, NumberRule rule, bool* negative) {
    p = SkipWhite(p, end, rule);
    *negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        *negative = *p == '-';
        ++p;
    }
    return p;
}

// A number text whose value lies beyond the range of a double either way: the power of ten of
// its leading significant digit (counting the units digit as 1), which is positive for a
// magnitude too large and not positive for one too small. [p, end) is the decimal number
// without its sign: digits with an optional '.' and fraction, an optional exponent.
long long DecimalMagnitude(const char* p, const char* end) {
    // Beyond any text length, so that the sum below neither overflows nor is cut.
    constexpr long long kExponentCap = 1000000000000LL;
    long long significantAt = 0;  // the power of the leading significant digit so far
    bool significant = false;
    for (; p < end && IsDigit(*p); ++p) {
        if (!significant && *p != '0') significant = true;
        if (significant) ++significantAt;
    }
    if (p < end && *p == '.') {
        for (++p; p < end && IsDigit(*p); ++p) {
            if (significant) continue;
            if (*p != '0') {
                significant = true;
            } else {
                --significantAt;
            }
        }
    }
    long long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        for (; p < end && IsDigit(*p); ++p) {
            if (exponent < kExponentCap) exponent = exponent * 10 + (*p - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    return significantAt + exponent;
}

}  // namespace

bool ReadNumber(std::string_view text, NumberRule rule, double& value) {
    const char* const end = text.data() + text.size();
    bool negative = false;
    const char* p = SkipWhiteAndSign(text.data(), end, rule, &negative);
    if (rule == NumberRule::kScanned) {
        // As "%lf": anything but a second sign goes to the conversion, which also reads the
        // words of the infinities and NaN.
        if (p == end || *p == '+' || *p == '-') return false;
    } else if (p == end || !(IsDigit(*p) || *p == '.')) {
        if (rule != NumberRule::kLeading) return false;
        value = 0.0;
        return true;
    }
    double parsed = 0.0;
    const auto result = std::from_chars(p, end, parsed, std::chars_format::general);
    if (rule == NumberRule::kLeading) {
        if (result.ec == std::errc::result_out_of_range) {
            parsed =
                DecimalMagnitude(p, result.ptr) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        } else if (result.ec != std::errc()) {
            value = 0.0;
            return true;
        }
    } else {
        if (result.ec != std::errc()) return false;
        if (IsWholeRule(rule) && SkipWhite(result.ptr, end, rule) != end) return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

bool ReadIntegerIn(std::string_view text, NumberRule rule, long long low, long long high,
                   long long& value) {
    const char* const end = text.data() + text.size();
    bool negative = false;
    const char* p = SkipWhiteAndSign(text.data(), end, rule, &negative);
    const bool leading = rule == NumberRule::kLeading;
    if (p == end || !IsDigit(*p)) {
        if (!leading) return false;
        value = 0;
        return true;
    }
    unsigned long long magnitude = 0;
    const auto result = std::from_chars(p, end, magnitude);
    bool inRange = result.ec == std::errc();
    if (!inRange && !leading) return false;
    if (IsWholeRule(rule) && SkipWhite(result.ptr, end, rule) != end) return false;
    long long read = 0;
    if (negative) {
        const unsigned long long lowMagnitude =
            low < 0 ? 0ULL - static_cast<unsigned long long>(low) : 0ULL;
        inRange = inRange && magnitude <= lowMagnitude;
        if (inRange) read = magnitude == 0 ? 0 : -static_cast<long long>(magnitude - 1) - 1;
    } else {
        inRange = inRange && high >= 0 && magnitude <= static_cast<unsigned long long>(high);
        if (inRange) read = static_cast<long long>(magnitude);
    }
    inRange = inRange && read >= low && read <= high;
    if (!inRange) {
        if (!leading) return false;
        read = negative ? low : high;
    }
    value = read;
    return true;
}
