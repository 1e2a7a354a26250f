// Number texts, string clean-ups and path splitting shared by the whole library.
//
// Numbers: every text written here uses the classic locale ('.' as decimal mark, no digit
// grouping), whatever the program's global locale is, and every reader accepts '.' as decimal
// mark only. Conversions never allocate beyond the returned text and never throw.
//
// Paths: both '/' and '\' separate directories; every search is a plain byte search. The
// extension of a path is looked for in its last component only.
#ifndef ORVEX_MODEL_TEXT_H
#define ORVEX_MODEL_TEXT_H

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------------------------
// Numbers to text (classic locale)
// ---------------------------------------------------------------------------------------------

// Decimal text of an integer: -12 gives "-12".
std::string IntToText(int value);
std::string UnsignedToText(unsigned int value);

// The default stream notation: 6 significant digits, general notation (0.1 gives "0.1",
// 1234567 gives "1.23457e+06", 3 gives "3"); "nan", "inf" and "-inf" for non-finite values.
std::string DoubleToText(double value);

// A number text in fixed or scientific notation without the minus sign of a value that rounds
// to zero at the digits written: "-0.000" gives "0.000", "-0.0e+00" gives "0.0e+00"; any other
// text ("-0.001", "-nan") is returned as it is. A zero has no side, so no number this system
// writes shows "-0".
std::string_view UnsignedZeroText(std::string_view number);

// Fixed notation with `decimals` decimals (a negative count is 0), then `StripTrailingZeros`:
// (3, 3) gives "3.", (2.5, 3) gives "2.5", (10, 0) gives "10"; a value that rounds to zero has no
// sign (`UnsignedZeroText`).
std::string DoubleToFixedText(double value, int decimals);

// Fixed notation with `decimals` decimals (a negative count is 0), right-aligned in a field of
// `width` characters padded with blanks; a longer text is not cut. (3.14159, 2, 8) gives
// "    3.14"; a value that rounds to zero has no sign.
std::string DoubleToPaddedText(double value, int decimals, int width);

// Appends `value` in fixed notation with `decimals` decimals to `out`, without allocating more
// than the text needs. `decimals` is held to the range 0 to 100. A value that rounds to zero has
// no sign.
void AppendFixed(std::string& out, double value, int decimals);

// ---------------------------------------------------------------------------------------------
// Texts to numbers ('.' as decimal mark whatever the locale)
// ---------------------------------------------------------------------------------------------

// The leading number of the text (`NumberRule::kLeading` of "model/numbers.h"): after leading
// white space (blank, TAB, CR, LF, VT, FF), the longest start of the text that reads as a decimal
// number: optional sign, digits with an optional '.' and fraction (at least one digit), optional
// exponent ('e' or 'E', optional sign, digits). The rest is ignored. A text that does not begin
// with a number gives 0. A magnitude beyond the range of a double gives an infinity of its sign;
// one below the smallest double gives 0.
double TextToDouble(std::string_view text);

// The same for an optionally signed decimal integer ("12.7" gives 12); 0 when the text does not
// begin with one. A value beyond the range of int is held to INT_MIN or INT_MAX.
int TextToInt(std::string_view text);

// Strict forms for values that must read whole (`NumberRule::kWhole`): after white space at
// either end is set aside, the whole text must be a decimal number (optional sign, no second
// sign) that is finite and in the range of a double (of int for the second); infinities, NaN,
// "1e400" and texts with anything after the number do not read. On success the value is stored
// and true returned; on failure `value` is left alone.
bool ReadWholeDouble(std::string_view text, double& value);
bool ReadWholeInt(std::string_view text, int& value);

// The fields of a comma-separated list of numbers that are not blank (runs of commas count as
// one), or -1 when one of them does not read whole (`ReadWholeDouble`).
int CountWholeNumberFields(std::string_view text);

// ---------------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------------

// In a text that contains '.', removes the '0' characters at its end, stopping at the first
// other character; the '.' stays and the first character is never removed ("3.000" gives "3.",
// "2.50" gives "2.5"). A text without '.' is returned unchanged.
std::string StripTrailingZeros(const std::string& text);

// The part after the last `ch`; the whole text when `ch` does not occur ("EPSG:4326" and ':'
// give "4326").
std::string TextAfterLastChar(const std::string& text, char ch);

// Removes everything from the first CR or LF on.
void CutAtLineEnd(std::string& text);

// ---------------------------------------------------------------------------------------------
// Lines of text files
// ---------------------------------------------------------------------------------------------

// Every line reader of the library (point files and their threads, catalogues, boundary files,
// grid headers, test files) cuts lines by one rule: a line ends at a line feed (LF), at a
// carriage return (CR), or at a CR followed by an LF, which is one line end; the last line of a
// file may have none. So files written with LF, CR LF or CR line ends, or a mix of them, hold
// the same lines and the same line numbers.
//
// Appends the characters of the next line of `in` to `text`, at most `keep` of them, and takes
// the rest of the line and its line end from the input. `*longer`, when given, tells whether the
// line had more than `keep` characters. False, with nothing appended, when the input holds no
// character more (the stream then has its eof and fail states, as after std::getline); a line
// whose end is the end of the input sets the eof state.
bool AppendTextLine(std::istream& in, std::string& text, std::size_t keep = std::string::npos,
                    bool* longer = nullptr);

// `AppendTextLine` into an emptied `line`.
bool ReadTextLine(std::istream& in, std::string& line, std::size_t keep = std::string::npos,
                  bool* longer = nullptr);

// The same into the caller's array `line` of `capacity` characters, of which `*length` are the
// line's (at most `capacity`; no terminating NUL). For a reader whose buffer must have no
// destructor (a thread-local one, whose destructor the C library would have to register).
bool ReadTextLine(std::istream& in, char* line, std::size_t capacity, std::size_t* length,
                  bool* longer = nullptr);

// Takes the next line and its line end from the input, keeping nothing; false at the end.
bool SkipTextLine(std::istream& in);

// A copy with every `from` replaced by `to`.
std::string ReplaceChar(const std::string& text, char from, char to);

// The text without its last character, followed by `ch`; an empty text gives `ch` alone.
std::string ReplaceLastChar(const std::string& text, char ch);

// The tokens of one line, read one after the other. A token is a run of characters that are not
// delimiters; the delimiters are given per call (the legacy catalogue delimits its first token
// by blanks only and the others by blanks and TABs). Reading never goes past the end of the line.
class LineTokens {
  public:
    explicit LineTokens(std::string line);

    // Skips delimiters, then reads the next token and the one delimiter that ends it. False, and
    // `token` empty, when only delimiters remain.
    bool Next(std::string& token, std::string_view delimiters = " \t");

    // The next token, or "" when there is none.
    std::string Next(std::string_view delimiters = " \t");

    const std::string& Line() const { return line_; }

  private:
    std::string line_;
    std::size_t position_ = 0;
};

// Appends to `text`, for every further token of `tokens` (delimiters blank and TAB), one blank
// and the token, then `CutAtLineEnd`: the rest of a line taken as one text, its runs of blanks
// and TABs made single blanks (for names that contain blanks).
void AppendRemainingTokens(std::string& text, LineTokens& tokens);

// ---------------------------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------------------------

// The path up to and including its last '/' or '\'; "" when it has none
// ("C:\data\grid.gsb" gives "C:\data\").
std::string DirectoryOfPath(const std::string& path);

// The last component of the path up to, not including, its first '.'
// ("/a/b.c/name.tar.gz" gives "name").
std::string BaseNameOfPath(const std::string& path);

// The part of the last component after its last '.'; "" when the last component has no '.'
// ("/a/b.c/name" gives "", "grid.gsb" gives "gsb").
std::string ExtensionOfPath(const std::string& path);

// The path up to, not including, the last '.' of its last component, then "." and `extension`;
// a last component without '.' gets "." + `extension` appended ("grid" and "tbc" give
// "grid.tbc", "/a/b.c/grid" gives "/a/b.c/grid.tbc").
std::string ReplaceExtension(const std::string& path, const std::string& extension);

#endif  // ORVEX_MODEL_TEXT_H
