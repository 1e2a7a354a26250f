// Number texts in the classic locale, string clean-ups, line tokens and path splitting.
#include "model/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A global locale with ',' as decimal mark and '.' grouping by threes, as a German one has.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Sets a non-classic global locale for the life of the object.
class GlobalLocale {
  public:
    explicit GlobalLocale(const std::locale& locale) : previous_(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(previous_); }

  private:
    std::locale previous_;
};

void ExpectNumberTexts() {
    EXPECT_EQ(DoubleToText(1234567), "1.23457e+06");
    EXPECT_EQ(DoubleToText(0.1), "0.1");
    EXPECT_EQ(DoubleToText(-2.5), "-2.5");
    EXPECT_EQ(DoubleToText(3), "3");
    EXPECT_EQ(IntToText(1234567), "1234567");
    EXPECT_EQ(IntToText(-42), "-42");
    EXPECT_EQ(UnsignedToText(4000000000u), "4000000000");
    EXPECT_EQ(DoubleToFixedText(1234.5, 2), "1234.5");
    EXPECT_EQ(DoubleToPaddedText(12345.678, 1, 10), "   12345.7");
    std::string appended = "x=";
    AppendFixed(appended, 6600000.125, 3);
    EXPECT_EQ(appended, "x=6600000.125");
    EXPECT_DOUBLE_EQ(TextToDouble("1234.5"), 1234.5);
    EXPECT_DOUBLE_EQ(TextToDouble("1,5"), 1.0);
}

TEST(NumberTextTest, FixedAndPaddedTexts) {
    struct Case {
        double value;
        int decimals;
        const char* fixed;
    };
    const Case cases[] = {
        {3, 3, "3."},         {2.5, 3, "2.5"},      {10, 0, "10"},
        {100.5, 3, "100.5"},  {-0.125, 2, "-0.12"}, {0.0, 4, "0."},
        {1e6, 1, "1000000."}, {2.5, -3, "2"},  // a negative count of decimals is 0 (2.5 rounds to
                                               // even)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DoubleToFixedText(c.value, c.decimals), c.fixed) << c.value << " " << c.decimals;
    }
    EXPECT_EQ(DoubleToPaddedText(3.14159, 2, 8), "    3.14");
    EXPECT_EQ(DoubleToPaddedText(-3.14159, 1, 2), "-3.1");  // a longer text is not cut
}

// A value that rounds to zero at the digits written has no sign in any of the number texts; a
// value that does not keeps it.
TEST(NumberTextTest, ZeroHasNoSign) {
    struct Case {
        double value;
        int decimals;
        const char* fixed;   // DoubleToFixedText
        const char* padded;  // DoubleToPaddedText in 6
        const char* appended;
    };
    const Case cases[] = {
        {-0.0004, 3, "0.", " 0.000", "0.000"},
        {-0.0, 1, "0.", "   0.0", "0.0"},
        {-0.4, 0, "0", "     0", "0"},
        {-0.0005001, 3, "-0.001", "-0.001", "-0.001"},
        {-1e-300, 8, "0.", "0.00000000", "0.00000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DoubleToFixedText(c.value, c.decimals), c.fixed) << c.value;
        EXPECT_EQ(DoubleToPaddedText(c.value, c.decimals, 6), c.padded) << c.value;
        std::string appended;
        AppendFixed(appended, c.value, c.decimals);
        EXPECT_EQ(appended, c.appended) << c.value;
    }
    EXPECT_EQ(UnsignedZeroText("-0.0e+00"), "0.0e+00");
    EXPECT_EQ(UnsignedZeroText("-1.0e-05"), "-1.0e-05");
    EXPECT_EQ(UnsignedZeroText("-nan"), "-nan");
    EXPECT_EQ(UnsignedZeroText("-"), "-");
    EXPECT_EQ(DoubleToText(std::numeric_limits<double>::infinity()), "inf");
}

TEST(NumberTextTest, ClassicLocaleWhateverTheGlobalLocale) {
    {
        GlobalLocale comma(std::locale(std::locale::classic(), new CommaDecimal));
        ExpectNumberTexts();
    }
    // An installed German locale, when there is one, also changes the C library's locale.
    try {
        GlobalLocale german(std::locale("de_DE.UTF-8"));
        ExpectNumberTexts();
    } catch (const std::runtime_error&) {
        GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed; the named-locale case is skipped";
    }
}

TEST(TextToNumberTest, LongestNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"12.5", 12.5},
        {"  -3.25xyz", -3.25},
        {"+4", 4},
        {"\t\n7e2", 700},
        {"1.5e-3m", 1.5e-3},
        {"2e", 2},
        {"2e+", 2},
        {".5", 0.5},
        {"5.", 5},
        {"-.25", -0.25},
        {"abc", 0},
        {"", 0},
        {".", 0},
        {"-", 0},
        {"+.e5", 0},
        {"1.2.3", 1.2},
        {"0x10", 0},
        {"1e-400", 0},
        {"inf", 0},
        {"nan", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.value) << c.text;
    EXPECT_EQ(TextToDouble("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(TextToDouble("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(TextToDouble(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(TextToDouble("0." + std::string(400, '0') + "1e400"), 0.1);
    // 10^-501: below the smallest double, whatever the exponent's sign.
    EXPECT_EQ(TextToDouble("0." + std::string(1000, '0') + "1e500"), 0.0);
}

TEST(TextToNumberTest, IntegersAreHeldToTheRangeOfInt) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"42", 42},
        {"  -17 apples", -17},
        {"+8", 8},
        {"12.7", 12},
        {"x1", 0},
        {"", 0},
        {"-", 0},
        {"99999999999999999999", std::numeric_limits<int>::max()},
        {"-99999999999999999999", std::numeric_limits<int>::min()},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
}

TEST(TextTest, CleanUps) {
    struct StripCase {
        const char* text;
        const char* stripped;
    };
    const StripCase strips[] = {{"3.000", "3."}, {"2.50", "2.5"}, {"100", "100"},     {"0.0", "0."},
                                {"0", "0"},      {"", ""},        {"10.010", "10.01"}};
    for (const StripCase& c : strips) EXPECT_EQ(StripTrailingZeros(c.text), c.stripped) << c.text;

    EXPECT_EQ(TextAfterLastChar("EPSG:4326", ':'), "4326");
    EXPECT_EQ(TextAfterLastChar("4326", ':'), "4326");
    EXPECT_EQ(TextAfterLastChar("a:b:", ':'), "");

    const std::pair<std::string, std::string> cuts[] = {
        {"\r", ""}, {"name\r\n", "name"}, {"a\nb", "a"}, {"plain", "plain"}, {"", ""}};
    for (const auto& [text, cut] : cuts) {
        std::string t = text;
        CutAtLineEnd(t);
        EXPECT_EQ(t, cut);
    }

    EXPECT_EQ(ReplaceChar("a.b.c", '.', '_'), "a_b_c");
    EXPECT_EQ(ReplaceLastChar("", 'x'), "x");
    EXPECT_EQ(ReplaceLastChar("ab,", ';'), "ab;");
}

TEST(TextTest, LineTokensAndTheRestOfALine) {
    LineTokens tokens("ELG  GRS80\t6378137.0   Geodetic   Reference\tSystem 1980\r\n");
    EXPECT_EQ(tokens.Next(" "), "ELG");
    EXPECT_EQ(tokens.Next(), "GRS80");
    EXPECT_EQ(tokens.Next(), "6378137.0");
    std::string name = tokens.Next();
    AppendRemainingTokens(name, tokens);
    EXPECT_EQ(name, "Geodetic Reference System 1980");
    std::string token = "stale";
    EXPECT_FALSE(tokens.Next(token));
    EXPECT_EQ(token, "");

    // A first token delimited by blanks only keeps a leading TAB.
    LineTokens tabbed("\tREG x");
    EXPECT_EQ(tabbed.Next(" "), "\tREG");

    LineTokens empty("   \t ");
    EXPECT_EQ(empty.Next(), "");
    std::string rest = "name";
    AppendRemainingTokens(rest, empty);
    EXPECT_EQ(rest, "name");
}

// The lines of a text as ReadTextLine gives them, each with whether it was longer than `keep`.
std::vector<std::pair<std::string, bool>> LinesOf(std::istream& in, std::size_t keep) {
    std::vector<std::pair<std::string, bool>> lines;
    std::string line = "stale";
    bool longer = false;
    while (ReadTextLine(in, line, keep, &longer)) lines.emplace_back(line, longer);
    EXPECT_EQ(line, "");
    EXPECT_TRUE(in.eof());
    return lines;
}

TEST(TextLinesTest, LfCrAndCrLfEndLinesAlike) {
    using Lines = std::vector<std::pair<std::string, bool>>;
    struct LineCase {
        std::string text;
        Lines lines;
    };
    const std::vector<LineCase> cases = {
        {"a\nb\n", {{"a", false}, {"b", false}}},
        {"a\r\nb\r\n", {{"a", false}, {"b", false}}},
        {"a\rb\r", {{"a", false}, {"b", false}}},
        // Mixed ends; CR LF is one line end, LF CR two, CR CR two.
        {"a\nb\r\nc\rd", {{"a", false}, {"b", false}, {"c", false}, {"d", false}}},
        {"a\n\rb", {{"a", false}, {"", false}, {"b", false}}},
        {"a\r\rb\r\n\r\n", {{"a", false}, {"", false}, {"b", false}, {"", false}}},
        {"\r", {{"", false}}},
        {"\r\n", {{"", false}}},
        {"\n\n", {{"", false}, {"", false}}},
        {"last", {{"last", false}}},
        {"", {}},
        // Only `keep` characters are kept; the rest of the line and its end are taken.
        {"abcdef\rxy\r\nabcd", {{"abcd", true}, {"xy", false}, {"abcd", false}}},
        // Other control characters belong to the line.
        {std::string("\0\t\f\v\n", 5), {{std::string("\0\t\f\v", 4), false}}},
    };
    for (const LineCase& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(LinesOf(in, 4), c.lines) << "[" << c.text << "]";
    }
}

TEST(TextLinesTest, ReadingGoesOnAfterTheLineEnd) {
    // What follows a line end is read from its first character: a CR LF leaves nothing behind,
    // a lone CR takes nothing of the next line.
    std::istringstream in("12 3\r\n45 6\r78\n");
    std::string line;
    ASSERT_TRUE(ReadTextLine(in, line));
    EXPECT_EQ(line, "12 3");
    int number = 0;
    in >> number;
    EXPECT_EQ(number, 45);
    ASSERT_TRUE(ReadTextLine(in, line));
    EXPECT_EQ(line, " 6");
    ASSERT_TRUE(SkipTextLine(in));
    EXPECT_FALSE(SkipTextLine(in));

    // AppendTextLine appends; a stream in a failed state gives no line.
    std::istringstream two("x\ry");
    std::string text = "<";
    ASSERT_TRUE(AppendTextLine(two, text));
    ASSERT_TRUE(AppendTextLine(two, text));
    EXPECT_EQ(text, "<xy");
    std::istringstream failed("z\n");
    failed.setstate(std::ios::failbit);
    EXPECT_FALSE(ReadTextLine(failed, line));
}

TEST(PathTest, DirectoriesBaseNamesAndExtensions) {
    struct Case {
        const char* path;
        const char* directory;
        const char* baseName;
        const char* extension;
        const char* replaced;  // ReplaceExtension(path, "tbc")
    };
    const Case cases[] = {
        {"C:\\data\\grid.gsb", "C:\\data\\", "grid", "gsb", "C:\\data\\grid.tbc"},
        {"grid.gsb", "", "grid", "gsb", "grid.tbc"},
        {"grid", "", "grid", "", "grid.tbc"},
        {"/a/b.c/name.tar.gz", "/a/b.c/", "name", "gz", "/a/b.c/name.tar.tbc"},
        {"name", "", "name", "", "name.tbc"},
        // A file without an extension under a folder with a dot keeps its folder.
        {"/a/b.c/name", "/a/b.c/", "name", "", "/a/b.c/name.tbc"},
        {"grids.v2\\RAF09", "grids.v2\\", "RAF09", "", "grids.v2\\RAF09.tbc"},
        {"dir/", "dir/", "", "", "dir/.tbc"},
        {"mixed\\dir/file.tac", "mixed\\dir/", "file", "tac", "mixed\\dir/file.tbc"},
        {"", "", "", "", ".tbc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryOfPath(c.path), c.directory) << c.path;
        EXPECT_EQ(BaseNameOfPath(c.path), c.baseName) << c.path;
        EXPECT_EQ(ExtensionOfPath(c.path), c.extension) << c.path;
        EXPECT_EQ(ReplaceExtension(c.path, "tbc"), c.replaced) << c.path;
    }
}

}  // namespace
