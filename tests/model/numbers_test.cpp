// The one reader of number texts, a table of texts for each of its rules.
#include "model/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Runs tables of short texts through ReadNumber and ReadInteger and checks, row by row, whether
// the text is accepted and what the caller's variable holds afterwards. Two helpers do this for
// floating and integer targets: they preload the variable with a marker, so a refused text must
// leave the marker and not a zero. The tests differ in the rule they pass: kLeading accepts all
// its rows, kScanned wants a number at the start, and the two whole rules refuse other text around
// the number. Texts repeated between tables, such as "1,5" and "0x10", show where the rules part.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// No table expects this value, so a read that wrongly reports success without storing anything
// also fails. It has an exact binary form, so comparing it with == is sound.
constexpr double kLeft = -777.25;  // the value before a read, left alone when the text does not
                                   // read

struct Case {
    std::string text;
    bool read;
    double value;  // kNaN for a NaN; the sign of a zero counts
};

// Compares exactly, with no tolerance, so the reader must give the same double as the compiler
// does for the literal in the table. The text is quoted in each failure message because blanks and
// empty texts would otherwise be invisible.
void ExpectReads(NumberRule rule, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        double value = kLeft;
        EXPECT_EQ(ReadNumber(c.text, rule, value), c.read) << '"' << c.text << '"';
        const double expected = c.read ? c.value : kLeft;
        // A NaN is unequal to itself, so the equality check below could not succeed for such a
        // row.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(value)) << '"' << c.text << "\" gave " << value;
        } else {
            EXPECT_EQ(value, expected) << '"' << c.text << '"';
            // Since -0.0 == 0.0 holds, equality alone would let "-0" or "-1e-400" lose its sign.
            EXPECT_EQ(std::signbit(value), std::signbit(expected)) << '"' << c.text << '"';
        }
    }
}

struct IntegerCase {
    std::string text;
    bool read;
    long long value;
};

// Integer cannot be deduced from the arguments, so each call names it; that choice sets the range
// the reader has to respect. Results are widened to long long so that one table type serves 16-bit
// and 32-bit targets.
template <class Integer>
void ExpectIntegers(NumberRule rule, const std::vector<IntegerCase>& cases) {
    for (const IntegerCase& c : cases) {
        // The marker must fit the narrowest type tested, std::int16_t, and must not be a value
        // that a table expects.
        Integer value = 77;
        EXPECT_EQ(ReadInteger(c.text, rule, value), c.read) << '"' << c.text << '"';
        EXPECT_EQ(static_cast<long long>(value), c.read ? c.value : 77) << '"' << c.text << '"';
    }
}

// A digit, then `zeros` zeros, then the exponent: 10^(zeros + exponent).
std::string PowerOfTen(std::size_t zeros, const std::string& exponent) {
    // PowerOfTen(3, "-5") gives "1000e-5", which is 10^-2. With 200000 zeros and "-300000" the
    // value is 10^-100000, so digits that alone lie far above the largest double still have to end
    // as zero. The exponent is passed as text and carries its own sign.
    return "1" + std::string(zeros, '0') + "e" + exponent;
}

// This rule has no refusal: a text without a leading number gives 0, and reading stops at the
// first character that cannot continue the number. So "2e+" is 2, because an exponent without
// digits is dropped, and "0x10" is 0, because the x ends it. The words nan and inf do not count as
// numbers here. Overflow gives a signed infinity, underflow a signed zero, while the subnormal
// 4e-320 is kept.
TEST(NumberRuleTest, LeadingNumberAlwaysReads) {
    ExpectReads(NumberRule::kLeading,
                {
                    {"1e400", true, kInf},
                    {"-1e400", true, -kInf},
                    {"nan", true, 0.0},
                    {"inf", true, 0.0},
                    {"0x10", true, 0.0},
                    {"1,5", true, 1.0},
                    {"", true, 0.0},
                    {" 4", true, 4.0},
                    {"4 ", true, 4.0},
                    {"+.5", true, 0.5},
                    {"\v\f-2.5e3m", true, -2500.0},
                    {"2e", true, 2.0},
                    {"2e+", true, 2.0},
                    {"5.", true, 5.0},
                    {".", true, 0.0},
                    {"-", true, 0.0},
                    {"+-5", true, 0.0},
                    {"1.2.3", true, 1.2},
                    {"4e-320", true, 4e-320},
                    {"1e-400", true, 0.0},
                    {"-1e-400", true, -0.0},
                    // Below the smallest double however the digits stand: 10^-501 and
                    // 10^-99999 give 0, not an infinity.
                    {"0." + std::string(1000, '0') + "1e500", true, 0.0},
                    {"-0." + std::string(1000, '0') + "1e500", true, -0.0},
                    {PowerOfTen(200000, "-300000"), true, 0.0},
                    // Above the largest double: 10^99999 and 10^400.
                    {"0." + std::string(200000, '0') + "1e300000", true, kInf},
                    {std::string(400, '9'), true, kInf},
                });
}

// Trailing text is ignored as in the leading rule, but a text with no number at its start is
// refused, and so are results out of range in either direction: "1e400" and "1e-400" both fail,
// while the subnormal 4e-320 reads. Unlike the leading rule this one takes nan and inf as values.
// "0x10" still stops at the x and gives 0.
TEST(NumberRuleTest, ScannedNumberReadsAsPercentLf) {
    ExpectReads(NumberRule::kScanned,
                {
                    {"1e400", false, 0.0},      {"nan", true, kNaN},         {"inf", true, kInf},
                    {"-Infinity", true, -kInf}, {"0x10", true, 0.0},         {"1,5", true, 1.0},
                    {"", false, 0.0},           {" 4", true, 4.0},           {"4 ", true, 4.0},
                    {"+.5", true, 0.5},         {"\t-12.5abc", true, -12.5}, {"+-5", false, 0.0},
                    {"--5", false, 0.0},        {"- 5", false, 0.0},         {"abc", false, 0.0},
                    {"   ", false, 0.0},        {".", false, 0.0},           {"1e-400", false, 0.0},
                    {"4e-320", true, 4e-320},
                });
}

// The number must fill the text apart from white space at both ends, where tabs, vertical tabs and
// line ends are allowed too. What the leading rule cuts short is refused here: "1e", "1,5" and
// "2015.5x" leave characters over. Inner blanks, as in "4 5", are not skipped. nan, infinities and
// out-of-range numbers fail, but "-0" keeps its sign.
TEST(NumberRuleTest, WholeNumberReadsNothingElse) {
    ExpectReads(NumberRule::kWhole, {
                                        {"1e400", false, 0.0},  {"nan", false, 0.0},
                                        {"-inf", false, 0.0},   {"0x10", false, 0.0},
                                        {"1,5", false, 0.0},    {"", false, 0.0},
                                        {" 4", true, 4.0},      {"4 ", true, 4.0},
                                        {"+.5", true, 0.5},     {"\t\v-2.5e3\r\n", true, -2500.0},
                                        {"-0", true, -0.0},     {"5.", true, 5.0},
                                        {"4 5", false, 0.0},    {"+-5", false, 0.0},
                                        {"+", false, 0.0},      {".", false, 0.0},
                                        {"1e", false, 0.0},     {"2015.5x", false, 0.0},
                                        {"1e-400", false, 0.0}, {"4e-320", true, 4e-320},
                                    });
}

// Differs from the whole rule in the surrounding characters: a vertical tab, carriage return or
// form feed makes the text fail, so a line end left on a field is an error. A field of blanks
// alone is refused and does not count as zero.
TEST(NumberRuleTest, WholeBlankedFieldAllowsOnlyBlanksAndTabsAround) {
    ExpectReads(NumberRule::kWholeBlanked, {
                                               {"1e400", false, 0.0},
                                               {"nan", false, 0.0},
                                               {"0x10", false, 0.0},
                                               {"1,5", false, 0.0},
                                               {"", false, 0.0},
                                               {" 4", true, 4.0},
                                               {"4 ", true, 4.0},
                                               {"+.5", true, 0.5},
                                               {"\t  -2.25\t ", true, -2.25},
                                               {"  47.5E-1  ", true, 4.75},
                                               {"\v4", false, 0.0},
                                               {"4\r", false, 0.0},
                                               {"4\f", false, 0.0},
                                               {"1e+", false, 0.0},
                                               {"           ", false, 0.0},
                                           });
}

TEST(NumberRuleTest, IntegersUnderEachRule) {
    // Held as long long to match the value column of the tables. The texts with 2147483648 lie one
    // past the largest value of a 32-bit int, so the rows assume that width.
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    constexpr long long kIntMin = std::numeric_limits<int>::min();
    // An integer read stops at a point or an exponent, so "1e400" is 1 and "+.5" is 0. Values
    // beyond the type are clamped to its nearest limit: "2147483648" gives 2147483647.
    ExpectIntegers<int>(NumberRule::kLeading, {
                                                  {"1e400", true, 1},
                                                  {"nan", true, 0},
                                                  {"0x10", true, 0},
                                                  {"1,5", true, 1},
                                                  {"", true, 0},
                                                  {" 4", true, 4},
                                                  {"4 ", true, 4},
                                                  {"+.5", true, 0},
                                                  {"-17 apples", true, -17},
                                                  {"99999999999999999999", true, kIntMax},
                                                  {"-99999999999999999999", true, kIntMin},
                                                  {"2147483648", true, kIntMax},
                                                  {"-2147483648", true, kIntMin},
                                              });
    // "%d" and "%hd": the leading integer, refused beyond the range of the type.
    ExpectIntegers<std::int32_t>(NumberRule::kScanned, {
                                                           {"1e400", true, 1},
                                                           {"nan", false, 0},
                                                           {"0x10", true, 0},
                                                           {"1,5", true, 1},
                                                           {"", false, 0},
                                                           {" 4", true, 4},
                                                           {"4 ", true, 4},
                                                           {"+.5", false, 0},
                                                           {"12.7", true, 12},
                                                           {"+-4", false, 0},
                                                           {"2147483647", true, kIntMax},
                                                           {"2147483648", false, 0},
                                                           {"-2147483648", true, kIntMin},
                                                       });
    // The range checked is that of the target type: 32768 would fit an int but is refused for 16
    // bits, while -32768 is the lowest value and reads.
    ExpectIntegers<std::int16_t>(NumberRule::kScanned, {
                                                           {"32767", true, 32767},
                                                           {"32768", false, 0},
                                                           {"-32768", true, -32768},
                                                           {"-32769", false, 0},
                                                           {"  -7   ", true, -7},
                                                       });
    // "12.7" is refused and not truncated to 12, because the point and the 7 are left over.
    // Out-of-range values are refused as in the scanned rule, not clamped as in the leading one.
    ExpectIntegers<int>(NumberRule::kWhole, {
                                                {"1e400", false, 0},
                                                {"nan", false, 0},
                                                {"0x10", false, 0},
                                                {"1,5", false, 0},
                                                {"", false, 0},
                                                {" 4", true, 4},
                                                {"4 ", true, 4},
                                                {"+.5", false, 0},
                                                {"12.7", false, 0},
                                                {"+12", true, 12},
                                                {"+-12", false, 0},
                                                {"2147483648", false, 0},
                                                {"-2147483648", true, kIntMin},
                                            });
}

}  // namespace
