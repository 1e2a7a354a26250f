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

#include <limits>
#include <string_view>

enum class NumberRule { kLeading, kScanned, kWhole, kWholeBlanked };

// Reads `text` as a double by `rule`: true with `value` set, or false with `value` left alone.
// `kLeading` is always true.
bool ReadNumber(std::string_view text, NumberRule rule, double& value);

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
