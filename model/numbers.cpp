// The one reader of number texts and its rules.
#include "model/numbers.h"

#include <charconv>
#include <limits>

namespace number_reading {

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

}  // namespace number_reading

namespace {

using number_reading::IsDigit;
using number_reading::IsWhiteUnder;
using number_reading::IsWholeRule;

template <NumberRule Rule>
bool ReadIntegerBy(const char* p, const char* const end, long long low, long long high,
                   long long& value) {
    constexpr bool leading = Rule == NumberRule::kLeading;
    while (p < end && IsWhiteUnder<Rule>(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || !IsDigit(*p)) {
        if (!leading) return false;
        value = 0;
        return true;
    }
    unsigned long long magnitude = 0;
    const auto result = std::from_chars(p, end, magnitude);
    bool inRange = result.ec == std::errc();
    if (!inRange && !leading) return false;
    if constexpr (IsWholeRule(Rule)) {
        const char* after = result.ptr;
        while (after < end && IsWhiteUnder<Rule>(*after)) ++after;
        if (after != end) return false;
    }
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

}  // namespace

bool ReadIntegerIn(std::string_view text, NumberRule rule, long long low, long long high,
                   long long& value) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    switch (rule) {
        case NumberRule::kLeading:
            return ReadIntegerBy<NumberRule::kLeading>(begin, end, low, high, value);
        case NumberRule::kScanned:
            return ReadIntegerBy<NumberRule::kScanned>(begin, end, low, high, value);
        case NumberRule::kWhole:
            return ReadIntegerBy<NumberRule::kWhole>(begin, end, low, high, value);
        case NumberRule::kWholeBlanked:
            return ReadIntegerBy<NumberRule::kWholeBlanked>(begin, end, low, high, value);
    }
    return false;
}
