// Point data files: text line readers in every layout, the text header and points, KML and GPX
// in and out, whole files from vectors, the follow-up file, XML escaping.
#include "processing/pointfiles.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "model/names.h"
#include "model/pointformat.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

// Prefix of the input files that the tests only read. It ends with a slash, so a bare file name
// can be appended to it. Files that a test writes get their path from ScratchPath instead.
const std::string kData = std::string(ORVEX_TEST_DATA_DIR) + "/points/";

// The name is glued to a common prefix, so a slash inside it changes the directory part as well:
// "no_such_dir/out.txt" asks for a directory called pointfiles_test_no_such_dir. The tests here
// use different names, so one test does not overwrite the file of another. Keep that up when
// adding a test.
std::string ScratchPath(const std::string& name) {
    return std::string(ORVEX_BINARY_DIR) + "/pointfiles_test_" + name;
}

// ResetOptions has to run before the two assignments, or it would wipe them. The default separator
// "_" stands for blanks and TABs. The unit given here is that of the source; tests that write set
// the target members themselves on the returned copy.
OptionsRecord Options(const std::string& separator = "_", const std::string& unit = "") {
    OptionsRecord record;
    ResetOptions(&record);
    record.separator = separator;
    record.source.angularUnit = unit;
    return record;
}

// The number member of a letter (X Y Z L P H E N V C S), or null.
template <class Point>
auto MemberOf(Point& point, char letter) -> decltype(&point.X) {
    // The return type is taken from &point.X, so one template serves both uses: a const
    // PointRecord gives a const double* for reading, a plain one gives a double* through which a
    // test can store a value. For this to compile, the members listed must have the same type as
    // X.
    switch (letter) {
        case 'X':
            return &point.X;
        case 'Y':
            return &point.Y;
        case 'Z':
            return &point.Z;
        case 'L':
            return &point.L;
        case 'P':
            return &point.P;
        case 'H':
            return &point.H;
        case 'E':
            return &point.E;
        case 'N':
            return &point.N;
        case 'V':
            return &point.V;
        case 'C':
            return &point.C;
        case 'S':
            return &point.S;
        default:
            return nullptr;
    }
}

// An unknown letter gives NAN, which compares unequal to all numbers, itself included. A mistyped
// letter in a table therefore fails the EXPECT that uses it instead of passing by chance.
double Member(const PointRecord& point, char letter) {
    const double* member = MemberOf(point, letter);
    return member != nullptr ? *member : NAN;
}

// Selects the function under test. FIELDS goes to ReadPointFields and is paired in the tables with
// the blank separator; LINE goes to ReadPointLine and is paired with a separator character.
enum Reader { FIELDS, LINE };

// The two readers take the same arguments, so one table or one loop can drive both. The status and
// the position come back exactly as the chosen reader gives them.
int Read(Reader reader, std::istream& in, const OptionsRecord& record, const std::string& format,
         PointRecord* point, int* position) {
    return reader == FIELDS ? ReadPointFields(in, &record, format, point, position)
                            : ReadPointLine(in, &record, format, point, position);
}

struct LineCase {
    Reader reader;
    std::string separator;
    std::string unit;  // source angular unit
    std::string format;
    std::string input;
    int status;
    int position;
    std::string id;
    std::map<char, double> values;  // checked only when the status is 0
};

// Sexagesimal values are kept packed, not converted to decimal degrees: 2 degrees 20 minutes
// 14.025 seconds becomes 2.2014025, and in DM 2 degrees 20.5 minutes West becomes -2.205. The
// input literals are split after the degree sign because a hex escape takes all hex digits that
// follow, so the "20" would otherwise become part of \xB0.
TEST(ReadPointLines, EveryLayout) {
    // The status numbers are 0 for a point, 1 for a refused or absent field, 4 for the end of the
    // input and 5 for a comment or an empty line. Status 2 is an angle that the field reader
    // refuses under a sexagesimal unit; the line reader answers 1 for the same 75 minutes. A line
    // of blanks is not empty, so it gives 1 and not 5.
    const std::vector<LineCase> cases = {
        // Blank separator: runs of blanks and TABs, CR line ends, with and without id.
        {FIELDS,
         "_",
         "",
         "IENH",
         "p1  651000.125\t6862000.25   35.5\n",
         0,
         4,
         "p1",
         {{'E', 651000.125}, {'N', 6862000.25}, {'H', 35.5}}},
        {FIELDS, "_", "", "IENH", "p1 1 2 3\r\n", 0, 4, "p1", {{'H', 3.0}}},
        {FIELDS, "Space", "", "ENH", "  100 200 3", 0, 3, "", {{'E', 100}, {'N', 200}, {'H', 3}}},
        {FIELDS,
         "_",
         "",
         "XYZ",
         "4.2e6 +1.5E5 -4.7e6\n",
         0,
         3,
         "",
         {{'X', 4.2e6}, {'Y', 1.5e5}, {'Z', -4.7e6}}},
        {FIELDS,
         "_",
         "",
         "IPLV",
         "b7 48.5 -2.25 .5 trailing words\n",
         0,
         4,
         "b7",
         {{'P', 48.5}, {'L', -2.25}, {'V', 0.5}}},
        // An unknown letter takes one field and discards it.
        {FIELDS, "_", "", "IQEN", "p1 junk 100 200\n", 0, 4, "p1", {{'E', 100}, {'N', 200}}},
        // Sexagesimal longitude and latitude.
        {FIELDS,
         "_",
         "DMS",
         "ILPH",
         "p1 2\xC2\xB0"
         "20'14.025\"E 48\xC2\xB0"
         "50'11.2\"N 35\n",
         0,
         4,
         "p1",
         {{'L', 2.2014025}, {'P', 48.50112}, {'H', 35}}},
        {FIELDS,
         "_",
         "DM",
         "ILP",
         "p1 2\xC2\xB0"
         "20.5'W 48\xC2\xB0"
         "50.25'N\n",
         0,
         3,
         "p1",
         {{'L', -2.205}, {'P', 48.5025}}},
        {FIELDS,
         "_",
         "DMS",
         "ILP",
         "p1 2.2014 -48.5011\n",
         0,
         3,
         "p1",
         {{'L', 2.2014}, {'P', -48.5011}}},
        // Refused values: not numbers, decimal comma, non-finite, out of range, bad DMS.
        {FIELDS, "_", "", "IENH", "p1 100 abc 3\n", 1, 2, "p1", {}},
        {FIELDS, "_", "", "IENH", "p1 100 1,5 3\n", 1, 2, "p1", {}},
        {FIELDS, "_", "", "IENH", "p1 100 12m 3\n", 1, 2, "p1", {}},
        {FIELDS, "_", "", "ENH", "nan 1 2\n", 1, 0, "", {}},
        {FIELDS, "_", "", "ENH", "1 inf 2\n", 1, 1, "", {}},
        {FIELDS, "_", "", "ENH", "1 2 1e999\n", 1, 2, "", {}},
        {FIELDS,
         "_",
         "DMS",
         "ILP",
         "p1 2\xC2\xB0"
         "75'00\"E 48\xC2\xB0"
         "50'11\"N\n",
         2,
         1,
         "p1",
         {}},
        {FIELDS, "_", "DM", "ILP", "p1 2.1 north\n", 2, 2, "p1", {}},
        // Too few fields, a line of blanks.
        {FIELDS, "_", "", "IENH", "p2 651001.0\n", 1, 2, "p2", {}},
        {FIELDS, "_", "", "IENH", "   \t \n", 1, 0, "", {}},
        // Separator characters: ';', ',', TAB, named separators.
        {LINE,
         ";",
         "",
         "IENH",
         "p1;651000.125;6862000.25;35.5\n",
         0,
         4,
         "p1",
         {{'E', 651000.125}, {'N', 6862000.25}, {'H', 35.5}}},
        {LINE,
         "Semicolon",
         "",
         "IENH",
         "p1; 100.5 ;200.25; 30\r\n",
         0,
         4,
         "p1",
         {{'E', 100.5}, {'N', 200.25}, {'H', 30}}},
        {LINE, ";", "", "IENH", "p1;1;2;3;extra;fields\n", 0, 4, "p1", {{'H', 3}}},
        {LINE, ";", "", "IENH", ";100;200;3\n", 0, 4, "", {{'E', 100}}},
        {LINE,
         "\\t",
         "",
         "IXYZ",
         "p 9\t4201000.5\t168000\t4780000\n",
         0,
         4,
         "p 9",
         {{'X', 4201000.5}, {'Y', 168000}, {'Z', 4780000}}},
        {LINE,
         "Comma",
         "DMS",
         "ILP",
         "p1,2\xC2\xB0"
         "20'14\"E,48\xC2\xB0"
         "50'11\"N\n",
         0,
         3,
         "p1",
         {{'L', 2.2014}, {'P', 48.5011}}},
        {LINE, ";", "", "IENH", "p1;100.5;abc;30\n", 1, 2, "p1", {}},
        {LINE, ";", "", "IENH", "p1;100.5;;30\n", 1, 2, "p1", {}},
        {LINE, ";", "", "IENH", "p1;100.5\n", 1, 2, "p1", {}},
        {LINE, ";", "", "IENH", "p1;100,5;200;3\n", 1, 1, "p1", {}},
        {LINE,
         ",",
         "DMS",
         "ILP",
         "p1,2\xC2\xB0"
         "75'00\"E,48\xC2\xB0"
         "50'11\"N\n",
         1,
         1,
         "p1",
         {}},
        {LINE, ";", "", "I", "\r", 5, 0, "", {}},
        // Comments and the end of the input, for both readers.
        {FIELDS, "_", "", "IENH", "*! description\n", 5, 0, "", {}},
        {FIELDS, "_", "", "IENH", "* p1 1 2 3\n", 5, 0, "", {}},
        {FIELDS, "_", "", "IENH", "\n", 5, 0, "", {}},
        {FIELDS, "_", "", "IENH", "\r\n", 5, 0, "", {}},
        {FIELDS, "_", "", "IENH", "", 4, 0, "", {}},
        {LINE, ";", "", "IENH", "*!;1;2;3\n", 5, 0, "", {}},
        {LINE, ";", "", "IENH", "\n", 5, 0, "", {}},
        {LINE, ";", "", "IENH", "\r\n", 5, 0, "", {}},
        {LINE, ";", "", "IENH", "", 4, 0, "", {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE((c.reader == FIELDS ? "fields " : "line ") + c.format + " [" + c.input + "]");
        const OptionsRecord record = Options(c.separator, c.unit);
        PointRecord point;
        // Without these leftovers the check for cleared members would prove little. In the "XYZ"
        // case, for example, all three 99s must have become 0.0 after the read, because the format
        // names none of them.
        point.E = point.N = point.H = 99.0;  // left from an earlier line
        point.verticalInfo = "earlier";
        std::istringstream in(c.input);
        // No case expects -1, so a reader that returns without setting the position is caught,
        // also where the expected position is 0.
        int position = -1;
        EXPECT_EQ(Read(c.reader, in, record, c.format, &point, &position), c.status);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(point.id, c.id);
        EXPECT_TRUE(point.verticalInfo.empty());
        // After a refusal the coordinates are not compared. The status, the position, the id and
        // the emptied verticalInfo have been checked by then and hold for failures as well.
        if (c.status != 0) continue;
        for (const auto& [letter, value] : c.values) {
            // The tolerance grows with the value: about 0.007 for a northing of 6862000.25 but
            // only about 3e-9 for the packed angle 2.2014025, where a coarser limit would hide a
            // wrong digit of the seconds.
            EXPECT_NEAR(Member(point, letter), value, 1e-9 * (1 + std::fabs(value))) << letter;
        }
        // Looks at the coordinate letters that the format leaves out. C and S are not in this
        // list, so nothing is claimed about them here.
        for (const char letter : std::string("XYZLPHENV")) {
            if (c.format.find(letter) == std::string::npos) {
                EXPECT_EQ(Member(point, letter), 0.0) << letter << " not cleared";
            }
        }
    }
}

// A line with too few fields is an error line of its own: the next line is its own point, and
// comment lines are not points.
TEST(ReadPointLines, LineByLineWithCrLfAndComments) {
    // The easting is compared only for status 0. The id is compared on each read, so a comment or
    // the end of the file must also empty the id of the point before.
    struct Expected {
        int status;
        int position;
        std::string id;
        double e;
    };
    // One entry for each call, comments included, since a comment line is returned to the caller
    // and not skipped. There are two entries for the end of the file because reading again after
    // the end must give the end again.
    const std::vector<Expected> expected = {{5, 0, "", 0},          {0, 4, "p1", 651000.125},
                                            {5, 0, "", 0},          {1, 2, "p2", 651001.0},
                                            {0, 4, "p3", 651002.5}, {5, 0, "", 0},
                                            {5, 0, "", 0},          {0, 4, "p4", 651003},
                                            {4, 0, "", 0},          {4, 0, "", 0}};
    const OptionsRecord record = Options();
    // Binary mode hands the CR bytes to the reader unchanged, also on platforms where text mode
    // would turn CR LF into LF and so hide what is tested.
    std::ifstream in(kData + "crlf_points.txt", std::ios::binary);
    ASSERT_TRUE(in.is_open());
    PointRecord point;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("read " + std::to_string(i));
        int position = -1;
        EXPECT_EQ(ReadPointFields(in, &record, "IENH", &point, &position), expected[i].status);
        EXPECT_EQ(position, expected[i].position);
        EXPECT_EQ(point.id, expected[i].id);
        if (expected[i].status == 0) {
            EXPECT_DOUBLE_EQ(point.E, expected[i].e);
        }
    }
    // The last two reads found no point, and the same record served for all of them, so no
    // northing may be left in it.
    EXPECT_DOUBLE_EQ(point.N, 0.0);

    // The same file read with the TAB separator: only the last line has TABs.
    const OptionsRecord tabs = Options("Tabulation");
    std::ifstream again(kData + "crlf_points.txt", std::ios::binary);
    std::vector<int> statuses;
    int position = 0;
    // The status starts at 0 only to enter the loop. The end-of-file status is stored before the
    // condition is tested, which is why the expected list closes with a 4.
    for (int status = 0; status != READ_END_OF_FILE;) {
        status = ReadPointLine(again, &tabs, "IENH", &point, &position);
        statuses.push_back(status);
    }
    // Lines up with the list for the blank separator: comments are 5 in both. The lines of p1, p2
    // and p3 have no TAB, so each is a single field and is refused with 1. Only the line of p4
    // still gives a point.
    EXPECT_EQ(statuses, (std::vector<int>{5, 1, 5, 1, 1, 5, 5, 0, 4}));
    EXPECT_EQ(point.id, "");
}

// A lone CR ends a line as LF and CR LF do, in any mix and at the very end; a line end that
// begins a line makes an empty line, a comment. The point says whether its format has a height.
TEST(ReadPointLines, LoneCarriageReturnsEndLines) {
    struct Expected {
        int status;
        std::string id;
        double e;
    };
    // Traced through the text below: "\r\n" after p2 is one line end, so p3 follows at once.
    // "\n\r" after p3 is two, so an empty line (5) comes before the comment "*c" (5). "\r\r\n"
    // after p4 is a CR and then a CR LF, which makes one empty line, not two. The CR after p6
    // closes its line and adds no empty one.
    const std::vector<Expected> expected = {{0, "p1", 1},  {0, "p2", 4}, {0, "p3", 7},  {5, "", 0},
                                            {5, "", 0},    {1, "p5", 0}, {0, "p4", 10}, {5, "", 0},
                                            {0, "p6", 12}, {4, "", 0},   {4, "", 0}};
    const std::string text =
        "p1 1 2 3\rp2 4 5 6\r\np3 7 8 9\n\r*c\rp5 abc 1 1\rp4 10 1 1\r\r\np6 12 1 1\r";
    for (const Reader reader : {FIELDS, LINE}) {
        for (const std::string format : {"IENH", "IEN"}) {
            SCOPED_TRACE(std::string(reader == FIELDS ? "fields " : "line ") + format);
            std::string input = text;
            // The line reader gets the same text with semicolons for blanks, so both readers must
            // cut the lines at the same places and give the same list.
            if (reader == LINE) std::replace(input.begin(), input.end(), ' ', ';');
            const OptionsRecord record = Options(reader == LINE ? ";" : "_");
            std::istringstream in(input);
            PointRecord point;
            for (const Expected& e : expected) {
                SCOPED_TRACE(e.id);
                int position = -1;
                // Set to the opposite of what is expected, true for "IENH" and false for "IEN", so
                // that a reader which leaves the flag alone fails. It is set again before each
                // call because the call before may have changed it.
                point.withoutHeight = format == "IENH";
                EXPECT_EQ(Read(reader, in, record, format, &point, &position), e.status);
                if (e.status == 0) {
                    EXPECT_EQ(point.id, e.id);
                    EXPECT_DOUBLE_EQ(point.E, e.e);
                    EXPECT_EQ(point.withoutHeight, format == "IEN");
                }
            }
        }
    }
}

// What a line of a text source is, whichever road reads it: the end of the input, a comment (not
// counted) or a line that holds a point. Only the first character of the line as read decides,
// also for a line longer than the array that keeps it.
TEST(ReadSourceLine, TellsTheEndCommentsAndPoints) {
    // Longer than the ten characters of the array used below. The comment ends with a CR and the
    // point with a LF, so dropping the unread rest of a long line is tried with both line ends.
    const std::string longComment = "*" + std::string(40, 'x');
    const std::string longPoint = std::string(40, 'p');
    const std::string text =
        "p1 1 2\n\n*c\n *not a comment\r\r\n\t\n" + longComment + "\r" + longPoint + "\n**\nlast";
    struct Expected {
        int kind;
        std::string kept;
        bool longer;
    };
    // The kept text is cut at ten characters: " *not a comment" leaves " *not a co" and reports
    // that the line was longer. That line counts as a point because its first character is a blank
    // and not the star; the line holding only a TAB is a point line for the same reason. "last"
    // has no line end and is still a full line.
    const std::vector<Expected> expected = {
        {READ_OK, "p1 1 2", false},         {READ_COMMENT, "", false},
        {READ_COMMENT, "*c", false},        {READ_OK, " *not a co", true},
        {READ_COMMENT, "", false},          {READ_OK, "\t", false},
        {READ_COMMENT, "*xxxxxxxxx", true}, {READ_OK, "pppppppppp", true},
        {READ_COMMENT, "**", false},        {READ_OK, "last", false},
        {READ_END_OF_FILE, "", false},      {READ_END_OF_FILE, "", false}};
    std::istringstream in(text);
    // Small on purpose, so that short texts overflow it. All ten characters can be filled, as "
    // *not a co" shows, which leaves no place for a closing NUL. The string compared below is
    // therefore built from the array and the length.
    char line[10];
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        // A length of 99 cannot come from an array of ten, so a call that does not set it shows
        // up.
        std::size_t length = 99;
        bool longer = false;
        EXPECT_EQ(ReadSourceLine(in, line, sizeof line, &length, &longer), expected[i].kind);
        // At the end of the input only the kind is checked. The array, the length and the flag are
        // not part of what this test demands there.
        if (expected[i].kind == READ_END_OF_FILE) continue;
        EXPECT_EQ(std::string(line, length), expected[i].kept);
        EXPECT_EQ(longer, expected[i].longer);
    }
}

// The format letters of coordinates name the point members of the same name; the id, the output
// letters and the others name none.
TEST(PointCoordinate, EachLetterNamesItsMember) {
    PointRecord point;
    // The addresses are compared, not the values. In a fresh point several members may hold the
    // same number, and a mixed-up letter would then go unnoticed.
    for (const char letter : std::string("XYZLPHENV")) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(PointCoordinate(&point, letter), MemberOf(point, letter));
    }
    // MemberOf knows C and S, but PointCoordinate must give null for them because they are written
    // and not read as coordinates. The small x and l show that the case of a letter matters.
    for (const char letter : std::string("ICSDxlQ *")) {
        EXPECT_EQ(PointCoordinate(&point, letter), nullptr) << letter;
    }
    EXPECT_EQ(PointCoordinate(&point, '\0'), nullptr);
}

TEST(ReadPointLines, HostileLines) {
    const OptionsRecord record = Options();
    const OptionsRecord semicolons = Options(";");
    const std::string good = "p9 1 2 3\n";
    // A line that must not disturb the reader, with the status and the position expected from both
    // readers.
    struct HostileCase {
        std::string line;
        int status;  // -1: any error status
        int position;
    };
    // The lengths 21 and 12 are needed because a string built from a plain literal stops at its
    // first NUL. 21 is 14 characters up to "300", three NULs and four more. The second literal is
    // split after \0 because the two zeros that follow would be taken into the octal escape.
    const std::vector<HostileCase> cases = {
        // Coordinates after a million characters of id are beyond the kept part of the line.
        {std::string(1000000, 'x') + " 1 2 3\n", 1, 0},
        // A number cut at the end of the kept part is refused, not read short.
        {"p1 100 200 " + std::string(1000000, '9') + "\n", 1, 3},
        // Fields beyond the letters may be as long as they like.
        {"p1 100 200 300 " + std::string(1000000, 'z') + "\n", 0, 4},
        // NUL bytes after a number make it no number.
        {std::string("p1 100 200 300\0\0\0 zz\n", 21), 1, 3},
        {std::string("p1 1\0"
                     "00 2 3\n",
                     12),
         1, 1},
    };
    for (const Reader reader : {FIELDS, LINE}) {
        for (const HostileCase& c : cases) {
            SCOPED_TRACE(c.line.size());
            std::string text = c.line;
            // Only the hostile line is converted. The good line after it keeps its blanks, so with
            // semicolons it is one single field and has to be refused.
            if (reader == LINE) {
                for (char& ch : text) {
                    if (ch == ' ') ch = ';';
                }
            }
            std::istringstream in(text + good);
            PointRecord point;
            int position = -1;
            EXPECT_EQ(
                Read(reader, in, reader == LINE ? semicolons : record, "IENH", &point, &position),
                c.status);
            EXPECT_EQ(position, c.position);
            // However long the line was, the id holds no more than the part of the line that is
            // kept.
            EXPECT_LE(point.id.size(), MaxPointLineLength);
            // The second read shows that the unread rest of the long line was dropped up to its
            // line end. Had any of it been left, this call would read that rest instead of the
            // good line. Fields split at blanks give p9; with semicolons the same line is a bad
            // format.
            EXPECT_EQ(
                Read(reader, in, reader == LINE ? semicolons : record, "IENH", &point, &position),
                reader == LINE ? READ_BAD_FORMAT : READ_OK);
            if (reader == FIELDS) {
                EXPECT_EQ(point.id, "p9");
            }
        }
    }

    // Binary garbage: every byte value, lines cut at the line feeds in it; the reader ends.
    std::string garbage;
    // 7919 is odd and so shares no factor with 256: any 256 steps in a row run through all byte
    // values, and 4096 steps give each of them 16 times. Line feeds, CRs, NULs and stars are all
    // among them, in an order that is the same on each run.
    for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 7919 + 13) % 256));
    // The line feed closes whatever the garbage leaves open, so the good line starts at the
    // beginning of a line.
    std::istringstream in(garbage + "\n" + good);
    PointRecord point;
    int position = 0;
    int lines = 0;
    int last = 0;
    // The cap is well above the number of lines that some four thousand bytes can hold. Reaching
    // it means that the reader returns without consuming input, and the test then fails instead of
    // hanging.
    for (int status = 0; status != READ_END_OF_FILE && lines < 10000; ++lines) {
        status = ReadPointFields(in, &record, "IENH", &point, &position);
        EXPECT_TRUE(status == 0 || status == 1 || status == 5 || status == 4) << status;
        // Keeps the status of the read before the end, which must be that of the good line. The id
        // is empty afterwards because the read that found the end cleared it.
        if (status != READ_END_OF_FILE) last = status;
    }
    EXPECT_LT(lines, 10000);
    EXPECT_EQ(last, READ_OK);
    EXPECT_EQ(point.id, "");
}

// ---------------------------------------------------------------------------------------------
// Text output
// ---------------------------------------------------------------------------------------------

TEST(WriteTextHeader, LabelsOfTheTargetLetters) {
    // The flags add the precision columns: bit 1 gives "geod.prec." and bit 2 "vert.prec.", so 3
    // gives both in that order.
    struct HeaderCase {
        std::string format;
        std::string verticalCRSid;
        bool noPrintSppm;
        int flags;
        std::string description;
        std::string expected;
    };
    // The columns follow the letters of the format in order, and D takes two of them, eta and xi.
    // With noPrintSppm the label of S is "Scale Factor" instead of the error in ppm. The expected
    // lines start with "*!", so the readers take them as comments when the file is used as a
    // source. The blanks and the doubled blank before "Meridian" are part of the comparison.
    const std::vector<HeaderCase> cases = {
        {"IENH", "", false, 0, "", "*!\n*!id; E; N; he; \n"},
        {"IXYZ", "", false, 1, "*!CODE: A\n", "*!CODE: A\n*!\n*!id; X; Y; Z; geod.prec.; \n"},
        {"ILPVCS", "AUTHORITATIVE", false, 3, "*!SOURCE: S\n*!TARGET: T\n",
         "*!SOURCE: S\n*!TARGET: T\n*!\n*!id; Longitude; Latitude; H;  Meridian Convergence; "
         "Scale error (ppm);[ vert.info. ]; geod.prec.; vert.prec.; \n"},
        {"PLHCSD", "", true, 2, "",
         "*!\n*!Latitude; Longitude; he;  Meridian Convergence; Scale Factor; Vert. Deflection "
         "eta (\"); Vert. Deflection xi (\"); vert.prec.; \n"},
        {"NED", "", false, 1, "", "*!\n*!N; E; geod.prec.; \n"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.format);
        OptionsRecord record = Options();
        record.target.formatId = c.format;
        record.target.verticalCRSid = c.verticalCRSid;
        record.noPrintSppm = c.noPrintSppm;
        std::ostringstream out;
        WriteTextHeader(out, &record, c.description, c.flags);
        EXPECT_EQ(out.str(), c.expected);
    }
}

// ResetPoint comes first, because what is assigned before it would be lost. Only the id and E, N
// and H are set; a test that cares about the digits shown sets the display itself.
PointRecord ProjectedPoint(const std::string& id, double e, double n, double h) {
    PointRecord point;
    ResetPoint(&point);
    point.id = id;
    point.E = e;
    point.N = n;
    point.H = h;
    return point;
}

// Written text points read back as they were, to the display precision.
TEST(TextOutputFile, HeaderPointsAndReadBack) {
    // The same record serves for writing and for reading back, so the separator is the same in
    // both directions.
    OptionsRecord record = Options();
    record.target.formatId = "IENH";
    record.target.dataFileKind = KIND_BASIC;
    record.target.pathname = ScratchPath("text_out.txt");
    // Chosen to strain the columns: an id longer than the usual, large values, and values near
    // zero. At three decimals -12.0006 is written as -12.001, and -1e-4 rounds to zero.
    const std::vector<PointRecord> points = {
        ProjectedPoint("p1", 651000.1234, 6862000.9876, 35.5),
        ProjectedPoint("a-very-long-point-id", -12.0006, 0.0004, -1e-4),
        ProjectedPoint("p3", 1.5e6, 7.25e6, 1234.5678)};
    std::ofstream out;
    OpenOutputFile(out, &record, "*!CODE: demo\n", 0);
    // The loop takes copies, so the display settings do not reach the list that is compared after
    // reading back.
    for (PointRecord point : points) {
        SetDisplayDigits(0.001, "", &point.display);
        int position = 0;
        WritePoint(out, &record, &point, &position);
        EXPECT_EQ(position, 4);
    }
    CloseOutputFile(out, &record);
    EXPECT_FALSE(out.is_open());

    const std::string text = ReadFile(record.target.pathname);
    // With 0 as its start, rfind can only match at the beginning of the text, so this tests the
    // prefix without searching the rest.
    EXPECT_EQ(text.rfind("*!CODE: demo\n*!\n*!id; E; N; he; \n", 0), 0u) << text;

    std::ifstream in(record.target.pathname);
    PointRecord point;
    int position = 0;
    // The three comments are the description line, the bare "*!" and the line of labels. They have
    // to be read one by one before the first point.
    for (int comment = 0; comment < 3; ++comment) {
        EXPECT_EQ(ReadPointFields(in, &record, "IENH", &point, &position), READ_COMMENT);
    }
    for (const PointRecord& expected : points) {
        ASSERT_EQ(ReadPointFields(in, &record, "IENH", &point, &position), READ_OK);
        EXPECT_EQ(point.id, expected.id);
        // Half of the last digit written: the display was set for 0.001, so rounding moves a value
        // by at most 0.0005.
        EXPECT_NEAR(point.E, expected.E, 0.0005);
        EXPECT_NEAR(point.N, expected.N, 0.0005);
        EXPECT_NEAR(point.H, expected.H, 0.0005);
    }
    EXPECT_EQ(ReadPointFields(in, &record, "IENH", &point, &position), READ_END_OF_FILE);
    std::remove(record.target.pathname.c_str());
}

// For these kinds WritePointsFile still creates the target, but neither a header nor a point goes
// into it. The open check proves that the file is there; the comparison then shows that it holds
// nothing.
TEST(TextOutputFile, KindsWithoutWriterGiveAnEmptyFile) {
    for (const int kind : {KIND_UNDEFINED, KIND_GDAL_OGR, KIND_NMEA}) {
        OptionsRecord record = Options();
        record.target.dataFileKind = kind;
        record.target.formatId = "IENH";
        record.target.pathname = ScratchPath("empty_" + std::to_string(kind));
        const PointVector points = {ProjectedPoint("p1", 1, 2, 3)};
        WritePointsFile(&record, points);
        std::ifstream in(record.target.pathname);
        EXPECT_TRUE(in.is_open());
        EXPECT_EQ(ReadFile(record.target.pathname), "");
        std::remove(record.target.pathname.c_str());
    }
}

// The directory in the path does not exist, so opening has to fail. The errors are thrown as
// std::string and not as a class derived from std::exception, so a handler for the latter would
// not catch them. Both messages name the file that could not be opened, the second one with the
// suffix of the follow-up file.
TEST(TextOutputFile, UnwritablePathFails) {
    OptionsRecord record = Options();
    record.target.dataFileKind = KIND_BASIC;
    record.target.pathname = ScratchPath("no_such_dir/out.txt");
    std::ofstream out;
    try {
        OpenOutputFile(out, &record, "", 0);
        FAIL() << "no error";
    } catch (const std::string& error) {
        EXPECT_EQ(error, "Cannot open output.: " + record.target.pathname);
    }
    try {
        WriteFollowUpFile(&record, "x\n");
        FAIL() << "no error";
    } catch (const std::string& error) {
        EXPECT_EQ(error, "Cannot open output.: " + record.target.pathname + "_transfos");
    }
}

TEST(TextOutputFile, WritePointsFileFromVector) {
    OptionsRecord record = Options();
    record.target.formatId = "IEN";
    record.target.dataFileKind = KIND_BASIC;
    record.target.pathname = ScratchPath("vector.txt");
    PointVector points = {ProjectedPoint("p1", 1.5, 2.25, 0), ProjectedPoint("p2", -3, 4, 0)};
    // The digits belong to the points, not to the options, so they must be set before the points
    // are handed to WritePointsFile.
    for (PointRecord& point : points) SetDisplayDigits(0.01, "", &point.display);
    WritePointsFile(&record, points);
    std::ostringstream lines;
    // Gives the string stream the number formatting that the expected lines need. The lines are
    // then built with WritePointRecord and an explicit format, and the file must hold exactly them
    // after the header.
    PrepareOutputStream(lines);
    for (const PointRecord& point : points) {
        int position = 0;
        WritePointRecord(lines, &record, &point, &position, "IEN");
        lines << '\n';
    }
    EXPECT_EQ(ReadFile(record.target.pathname), "*!\n*!id; E; N; \n" + lines.str());
    // The expected lines come from the project's own writer, so the comparison above would pass if
    // the digits were ignored on both sides. This ties the result to a known text: 1.5 at 0.01 is
    // "1.50".
    EXPECT_NE(lines.str().find("1.50"), std::string::npos);
    std::remove(record.target.pathname.c_str());
}

// The second text is shorter than the first, 26 characters against 34. If the file were appended
// to, or overwritten without being cut, the end of the first text would still be there. The two
// equal lines must both stay, so repeated lines are not merged.
TEST(FollowUpFile, NamedAfterTheTargetAndReplaced) {
    OptionsRecord record = Options();
    record.target.pathname = ScratchPath("out.txt");
    EXPECT_EQ(FollowUpPathname(&record), record.target.pathname + "_transfos");
    WriteFollowUpFile(&record, "a longer earlier text\nsecond line\n");
    WriteFollowUpFile(&record, "T1 ( 1 2 3 )\nT1 ( 1 2 3 )\n");
    EXPECT_EQ(ReadFile(record.target.pathname + "_transfos"), "T1 ( 1 2 3 )\nT1 ( 1 2 3 )\n");
    std::remove(FollowUpPathname(&record).c_str());
}

// ---------------------------------------------------------------------------------------------
// KML and GPX
// ---------------------------------------------------------------------------------------------

OptionsRecord XmlSource(int kind, const std::string& path) {
    // Builds the options from which LoadXmlPointFile and ReadXmlPoint learn the kind and the path
    // of the file.
    OptionsRecord record = Options();
    record.source.dataFileKind = kind;
    record.source.pathname = path;
    return record;
}

// The placemarks of a loaded KML source, walked as a run walks them.
std::vector<const tinyxml2::XMLElement*> Placemarks(const tinyxml2::XMLElement* root) {
    std::vector<const tinyxml2::XMLElement*> placemarks;
    // NextXmlPoint is given the root as well as the current element, so that it can climb out of a
    // folder and go on without leaving the tree. The pointers collected belong to the XMLDocument,
    // which must outlive the vector.
    for (const tinyxml2::XMLElement* e = FirstXmlPoint(root, KIND_KML); e != nullptr;
         e = NextXmlPoint(root, e, KIND_KML)) {
        placemarks.push_back(e);
    }
    return placemarks;
}

TEST(KmlInput, PlacemarksOfAFolder) {
    struct Expected {
        std::string id;
        int status;
        double l, p, h;
        bool withoutHeight;
    };
    // Status 7 means that there is no Point or no coordinates element to read, status 1 that the
    // coordinates are there but refused. In both cases the three numbers must come back as zero
    // and withoutHeight as false, while the id is still filled in. Two numbers are a full point
    // without a height.
    const std::vector<Expected> expected = {{"Tour & Eiffel", 0, 2.2945, 48.8584, 35.5, false},
                                            {"no point", 7, 0, 0, 0, false},
                                            {"two numbers", 0, 2.1, 48.2, 0, true},
                                            {"not a number", 1, 0, 0, 0, false},
                                            {"two tuples", 1, 0, 0, 0, false},
                                            {"empty", 1, 0, 0, 0, false},
                                            {"no coordinates", 7, 0, 0, 0, false}};
    const OptionsRecord record = XmlSource(KIND_KML, kData + "placemarks.kml");
    // The first argument makes the parser resolve entities, so "&amp;" in a name arrives as "&".
    // The whitespace mode keeps blanks and line feeds in the text, so the readers have to deal
    // with them.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = LoadXmlPointFile(&document, &record);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Name(), "kml");
    const std::vector<const tinyxml2::XMLElement*> placemarks = Placemarks(root);
    ASSERT_EQ(placemarks.size(), expected.size());
    PointRecord point;
    for (std::size_t i = 0; i < placemarks.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        point.L = point.P = point.H = 77.0;  // from the point before
        point.verticalInfo = "earlier";
        // The opposite of the expected flag, so the reader has to write it in both directions and
        // also when it refuses the point.
        point.withoutHeight = !expected[i].withoutHeight;
        EXPECT_EQ(ReadXmlPoint(placemarks[i], &record, &point), expected[i].status);
        EXPECT_EQ(point.id, expected[i].id);
        EXPECT_EQ(point.verticalInfo, "");
        EXPECT_DOUBLE_EQ(point.L, expected[i].l);
        EXPECT_DOUBLE_EQ(point.P, expected[i].p);
        EXPECT_DOUBLE_EQ(point.H, expected[i].h);
        EXPECT_EQ(point.withoutHeight, expected[i].withoutHeight);
    }
    // A null element is answered like a placemark without a point, so a caller can pass on the
    // result of a search that found nothing.
    EXPECT_EQ(ReadKmlPlacemark(nullptr, &point), READ_TAG_NOT_FOUND);
}

// A Point's coordinates are one tuple of two or three whole numbers; anything else is refused.
TEST(KmlInput, CoordinatesAreOneTupleOfWholeNumbers) {
    struct TupleCase {
        std::string text;
        int status;
        double l, p, h;
    };
    // Blanks around a number are accepted, as in " 2.35 , 48.85 ", but blanks between numbers
    // start a second tuple, which is refused. Decimal commas are caught by the count:
    // "2.35,48.85,35,4" has four parts. 1e999 is too large for a double and is refused, not read
    // as infinity.
    const std::vector<TupleCase> cases = {
        {"2.35,48.85,35.5", 0, 2.35, 48.85, 35.5},
        {"2.35,48.85", 0, 2.35, 48.85, 0},
        {"\n\t  -0.5,-45.25,-12\n  ", 0, -0.5, -45.25, -12},
        {" 2.35 , 48.85 ", 0, 2.35, 48.85, 0},
        {"+2.35,.5,1e2", 0, 2.35, 0.5, 100},
        {"2.35", 1, 0, 0, 0},
        {"2.35,48.85,35,4", 1, 0, 0, 0},
        {"2.35,48.85,0 2.36,48.86,0", 1, 0, 0, 0},
        {"2.35,48.85 2.36,48.86", 1, 0, 0, 0},
        {"2.35,,48.85", 1, 0, 0, 0},
        {"2.35,48.85,", 1, 0, 0, 0},
        {",2.35,48.85", 1, 0, 0, 0},
        {"0x10,48.85", 1, 0, 0, 0},
        {"2.35abc,48.85", 1, 0, 0, 0},
        {"2.35,48.85m", 1, 0, 0, 0},
        {"2,35;48,85", 1, 0, 0, 0},
        {"nan,48.85", 1, 0, 0, 0},
        {"2.35,inf", 1, 0, 0, 0},
        {"2.35,48.85,1e999", 1, 0, 0, 0},
        {"--2.35,48.85", 1, 0, 0, 0},
        {"", 1, 0, 0, 0},
        {" ", 1, 0, 0, 0},
    };
    for (const TupleCase& c : cases) {
        SCOPED_TRACE("[" + c.text + "]");
        const std::string xml = "<Placemark><name>p</name><Point><coordinates>" + c.text +
                                "</coordinates></Point></Placemark>";
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        ASSERT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        PointRecord point;
        point.L = point.P = point.H = 77.0;
        // The Placemark is the root of this small document, so it goes to the reader directly and
        // the search for placemarks is not involved. After a refusal the three 77s must have
        // become zeros.
        EXPECT_EQ(ReadKmlPlacemark(document.FirstChildElement(), &point), c.status);
        EXPECT_DOUBLE_EQ(point.L, c.l);
        EXPECT_DOUBLE_EQ(point.P, c.p);
        EXPECT_DOUBLE_EQ(point.H, c.h);
        // One comma means two numbers and so no height, but only if the text was accepted:
        // "2.35,48.85m" also has one comma and is refused, so its flag must be false.
        EXPECT_EQ(point.withoutHeight,
                  c.status == 0 && std::count(c.text.begin(), c.text.end(), ',') == 1);
    }
}

// Every placemark of a file in the layout Google Earth writes: beside the folders, in several
// folders and in nested ones, in document order; a placemark without a Point is one element too,
// and only Document and Folder elements are walked into.
TEST(KmlInput, EveryPlacemarkOfNestedFolders) {
    const OptionsRecord record = XmlSource(KIND_KML, kData + "folders.kml");
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = LoadXmlPointFile(&document, &record);
    struct Expected {
        std::string id;
        int status;
        double l, p;
    };
    // The order is that of the document. "after the inner folder" stands behind "innermost", so
    // the walk must return to the outer folder once the nested ones are done. "a line" has no
    // Point but keeps its place in the list with status 7, so the count includes it.
    const std::vector<Expected> expected = {{"beside the folders", 0, 2.2945, 48.8584},
                                            {"first of Paris", 0, 2.35, 48.85},
                                            {"inner", 0, 2.36, 48.86},
                                            {"innermost", 0, 2.37, 48.87},
                                            {"after the inner folder", 0, 2.38, 48.88},
                                            {"a line", 7, 0, 0},
                                            {"Nice", 0, 7.27, 43.7},
                                            {"last", 0, -1.55, 47.22}};
    const std::vector<const tinyxml2::XMLElement*> placemarks = Placemarks(root);
    ASSERT_EQ(placemarks.size(), expected.size());
    for (std::size_t i = 0; i < placemarks.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        PointRecord point;
        EXPECT_EQ(ReadKmlPlacemark(placemarks[i], &point), expected[i].status);
        EXPECT_EQ(point.id, expected[i].id);
        EXPECT_DOUBLE_EQ(point.L, expected[i].l);
        EXPECT_DOUBLE_EQ(point.P, expected[i].p);
    }
    // A document that holds no placemark, and one whose only placemark is at the root.
    for (const auto& [xml, count] : std::vector<std::pair<std::string, std::size_t>>{
             {"<kml><Document><Folder><Folder/></Folder><Style/></Document></kml>", 0},
             {"<kml/>", 0},
             {"<kml><Placemark><name>root</name></Placemark></kml>", 1}}) {
        // Only the number of placemarks is compared here, so the default whitespace mode of the
        // document is enough.
        tinyxml2::XMLDocument small;
        ASSERT_EQ(small.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        EXPECT_EQ(Placemarks(small.RootElement()).size(), count) << xml;
    }
}

// Folders nested as deep as the XML parser takes them are walked to the bottom; deeper nesting
// is refused with the parser's error naming the file, never a crash.
TEST(KmlInput, DeepFoldersAreWalkedOrRefused) {
    struct DepthCase {
        int folders;
        std::string error;  // empty: the placemark at the bottom is read
    };
    // The name is taken from the library itself, so the test does not depend on how tinyxml2
    // spells it.
    const std::string tooDeep =
        tinyxml2::XMLDocument::ErrorIDToName(tinyxml2::XML_ELEMENT_DEPTH_EXCEEDED);
    // With kml and Document above, and Placemark, Point and coordinates below, 90 folders make 95
    // nested elements, which the parser is expected to accept. 100000 folders go far beyond its
    // limit and must end in the thrown error.
    for (const DepthCase& c : std::vector<DepthCase>{{90, ""}, {100000, tooDeep}}) {
        SCOPED_TRACE(c.folders);
        std::string text = "<kml><Document>";
        for (int i = 0; i < c.folders; ++i) text += "<Folder>";
        text +=
            "<Placemark><name>bottom</name><Point><coordinates>1,2,3</coordinates></Point>"
            "</Placemark>";
        for (int i = 0; i < c.folders; ++i) text += "</Folder>";
        // This placemark follows all the closing tags. To find it, the walk has to climb from the
        // deepest folder back up to Document.
        text +=
            "<Placemark><name>after</name><Point><coordinates>4,5</coordinates></Point>"
            "</Placemark></Document></kml>";
        const std::string path = ScratchPath("deep.kml");
        WriteFile(path, text);
        const OptionsRecord record = XmlSource(KIND_KML, path);
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        try {
            const tinyxml2::XMLElement* root = LoadXmlPointFile(&document, &record);
            // This is reached only when loading succeeded, so it fails for the case that should
            // have been refused. In the other direction, an error thrown for the shallow case
            // fails the comparison in the handler.
            EXPECT_EQ(c.error, "");
            const std::vector<const tinyxml2::XMLElement*> placemarks = Placemarks(root);
            ASSERT_EQ(placemarks.size(), 2u);
            PointRecord point;
            EXPECT_EQ(ReadKmlPlacemark(placemarks[0], &point), READ_OK);
            EXPECT_EQ(point.id, "bottom");
            EXPECT_EQ(ReadKmlPlacemark(placemarks[1], &point), READ_OK);
            EXPECT_EQ(point.id, "after");
        } catch (const std::string& error) {
            EXPECT_EQ(error, ":::" + c.error + ":::\n" + path);
        }
        std::remove(path.c_str());
    }
}

TEST(GpxInput, Waypoints) {
    struct Expected {
        std::string id;
        int status;
        double l, p, h;
    };
    // A waypoint without a latitude gives status 1, like one whose number is not valid, and not
    // the 7 of a KML placemark without coordinates. Without "ele" the point is still accepted,
    // with a height of zero and the flag set.
    const std::vector<Expected> expected = {{"Tour <E>", 0, 2.2945, 48.8584, 35.5},
                                            {"no ele", 0, 151.2, -33.85, 0},
                                            {"no lat", 1, 0, 0, 0},
                                            {"decimal comma", 1, 0, 0, 0},
                                            {"children", 0, -1.25, 44.5, 12.25}};
    // Only the waypoint without "ele" has no height of its own.
    const std::string withoutHeight = "no ele";
    const OptionsRecord record = XmlSource(KIND_GPX, kData + "waypoints.gpx");
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* points = LoadXmlPointFile(&document, &record);
    ASSERT_NE(points, nullptr);
    PointRecord point;
    std::size_t i = 0;
    // The loader returns the element whose direct children are the waypoints, so plain sibling
    // steps are enough here. The index moves along in the loop header; the ASSERT keeps it inside
    // the list, and the check after the loop catches waypoints that were not met.
    for (const tinyxml2::XMLElement* element = points->FirstChildElement("wpt"); element != nullptr;
         element = element->NextSiblingElement("wpt"), ++i) {
        ASSERT_LT(i, expected.size());
        SCOPED_TRACE(expected[i].id);
        point.H = 5.0;
        // Both leftovers come from no waypoint in the file. The flag must be turned off for points
        // with a height and for refused ones, and stay on only for "no ele".
        point.withoutHeight = true;
        EXPECT_EQ(ReadXmlPoint(element, &record, &point), expected[i].status);
        EXPECT_EQ(point.id, expected[i].id);
        EXPECT_DOUBLE_EQ(point.L, expected[i].l);
        EXPECT_DOUBLE_EQ(point.P, expected[i].p);
        EXPECT_DOUBLE_EQ(point.H, expected[i].h);
        EXPECT_EQ(point.withoutHeight, expected[i].id == withoutHeight);
    }
    EXPECT_EQ(i, expected.size());
}

TEST(XmlInput, FilesThatCannotBeRead) {
    using tinyxml2::XMLDocument;
    struct FileCase {
        int kind;
        std::string path;
        std::string error;
    };
    const std::string missing = ScratchPath("missing.kml");
    // Three kinds of failure: the parser's own error, whose name is put between colons; a
    // well-formed file whose root does not fit the kind asked for, which gives "tag not found";
    // and a kind that is not XML at all, which is refused although the file itself could be
    // loaded.
    const std::vector<FileCase> cases = {
        {KIND_KML, kData + "malformed.kml",
         ":::" + std::string(XMLDocument::ErrorIDToName(tinyxml2::XML_ERROR_MISMATCHED_ELEMENT)) +
             ":::\n" + kData + "malformed.kml"},
        {KIND_GPX, kData + "malformed.gpx",
         ":::" + std::string(XMLDocument::ErrorIDToName(tinyxml2::XML_ERROR_MISMATCHED_ELEMENT)) +
             ":::\n" + kData + "malformed.gpx"},
        {KIND_GPX, missing,
         ":::" + std::string(XMLDocument::ErrorIDToName(tinyxml2::XML_ERROR_FILE_NOT_FOUND)) +
             ":::\n" + missing},
        {KIND_KML, kData + "waypoints.gpx", ":::tag not found:::\n" + kData + "waypoints.gpx"},
        {KIND_GPX, kData + "placemarks.kml", ":::tag not found:::\n" + kData + "placemarks.kml"},
        {KIND_BASIC, kData + "placemarks.kml", "not a orvex XML file.\n"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.path);
        const OptionsRecord record = XmlSource(c.kind, c.path);
        XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        try {
            LoadXmlPointFile(&document, &record);
            // ADD_FAILURE records the failure and goes on, where FAIL would return from the test
            // and leave the remaining cases untried.
            ADD_FAILURE() << "no error";
        } catch (const std::string& error) {
            EXPECT_EQ(error, c.error);
        }
    }
}

// The order of the numbers is longitude, latitude, height, as in KML coordinates. A GPX waypoint
// writes the latitude first, so take care when comparing the two.
PointRecord GeographicPoint(const std::string& id, double l, double p, double h) {
    PointRecord point;
    ResetPoint(&point);
    point.id = id;
    point.L = l;
    point.P = p;
    point.H = h;
    return point;
}

TEST(KmlOutput, HeaderPlacemarksAndTrailer) {
    OptionsRecord record = Options();
    record.source.pathname = "in & out.txt";
    record.target.dataFileKind = KIND_KML;
    record.target.pathname = ScratchPath("out.kml");
    // The first id needs escaping, the second longitude has 13 decimals that must survive, and its
    // latitude is a whole number, which is written with its point as "-45.". The third point has a
    // height of -43.5 that must not appear, since its flag is set below.
    PointVector points = {GeographicPoint("A&B <1>", 2.35, 48.85, 35.5),
                          GeographicPoint("p2", -0.1234567890123, -45, 0),
                          GeographicPoint("no height", 7.27, 43.7, -43.5)};
    points[2].withoutHeight = true;
    WritePointsFile(&record, points);
    const std::string text = ReadFile(record.target.pathname);
    // Compared byte for byte, including the blank before most line feeds. The source path also
    // passes through the escaping, so "in & out.txt" appears with "&amp;".
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> \n<kml> \n<Document> \n"
        "<name> from orvex in &amp; out.txt</name>  \n<StyleMap id=\"orvex_point\"> \n<Pair> \n"
        "    <key>normal</key> \n    <styleUrl>#orvex_point_normal</styleUrl> \n</Pair> \n"
        "<Pair> \n    <key>highlight</key> \n    <styleUrl>#orvex_point_highlight</styleUrl> \n"
        "</Pair> \n</StyleMap> \n<Style id=\"orvex_point_highlight\"> \n<IconStyle> \n"
        "    <color>ff00ffff</color> \n    <scale>1.1</scale> \n    <Icon> \n        <href>" +
        KmlMarkerIconUrl +
        "</href> \n    </Icon> \n</IconStyle> \n<LabelStyle> \n    <color>ffffffff</color> \n"
        "    <scale>0.8</scale> \n</LabelStyle> \n</Style> \n"
        "<Style id=\"orvex_point_normal\"> \n<IconStyle> \n    <color>ff00ffff</color> \n"
        "    <scale>0.8</scale> \n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // The height appears twice, as the description and as the third coordinate. For the point
    // without a height the description stays empty and the tuple has two numbers.
    const std::string placemark =
        "\t<Placemark>\n        <name>A&amp;B &lt;1&gt;</name> \n"
        "        <styleUrl>#orvex_point</styleUrl> \n"
        "            <description>35.5</description> \n        <Point> \n"
        "            <coordinates>2.35,48.85,35.5</coordinates> \n        </Point> \n"
        "\t</Placemark> \n";
    // The end of the style is part of the search, so the first placemark must follow the header
    // directly.
    EXPECT_NE(text.find("</Style> \n" + placemark), std::string::npos) << text;
    EXPECT_NE(text.find("<coordinates>-0.1234567890123,-45.,0.</coordinates>"), std::string::npos);
    // A point read without a height is written without one.
    EXPECT_NE(text.find("<name>no height</name> \n        <styleUrl>#orvex_point</styleUrl> \n"
                        "            <description></description> \n        <Point> \n"
                        "            <coordinates>7.27,43.7</coordinates> \n"),
              std::string::npos)
        << text;
    const std::string trailer = "</Document> \n</kml> \n";
    // Compares the last characters of the text, so nothing may follow the closing tags.
    EXPECT_EQ(text.substr(text.size() - trailer.size()), trailer);

    // The written file is a KML source of the same points.
    const OptionsRecord again = XmlSource(KIND_KML, record.target.pathname);
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const std::vector<const tinyxml2::XMLElement*> placemarks =
        Placemarks(LoadXmlPointFile(&document, &again));
    ASSERT_EQ(placemarks.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        PointRecord point;
        EXPECT_EQ(ReadKmlPlacemark(placemarks[i], &point), READ_OK);
        EXPECT_EQ(point.id, points[i].id);
        EXPECT_DOUBLE_EQ(point.L, points[i].L);
        EXPECT_DOUBLE_EQ(point.P, points[i].P);
        // The height that was not written comes back as 0.0 together with the flag, so the -43.5
        // is lost on purpose.
        EXPECT_DOUBLE_EQ(point.H, points[i].withoutHeight ? 0.0 : points[i].H);
        EXPECT_EQ(point.withoutHeight, points[i].withoutHeight);
    }
    std::remove(record.target.pathname.c_str());
}

TEST(GpxOutput, WaypointsReadBack) {
    OptionsRecord record = Options();
    record.target.dataFileKind = KIND_GPX;
    record.target.pathname = ScratchPath("out.gpx");
    // The height shows the rounding to four decimals, 35.56789 to 35.5679. In the second id the
    // control character 01 and the stray byte FF are each replaced by the three bytes of U+FFFD,
    // since neither may stand in an XML text. The third height is dropped because of the flag.
    PointVector points = {GeographicPoint("Tour \"E\" & 'co'", 2.2945, 48.8584, 35.56789),
                          GeographicPoint("bad\x01\xFFid", 151.2, -33.85, 0),
                          GeographicPoint("no ele", 3, 46.5, -0.0001)};
    points[2].withoutHeight = true;
    std::ofstream out;
    // The description and the flags add text columns and comment lines to a text file. The full
    // comparison below shows that neither leaves a trace in GPX.
    OpenOutputFile(out, &record, "ignored", 3);
    int position = 0;
    for (const PointRecord& point : points) WritePoint(out, &record, &point, &position);
    CloseOutputFile(out, &record);
    const std::string text = ReadFile(record.target.pathname);
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?> \n<gpx> \n"
              "<wpt lat=\"48.8584\" lon=\"2.2945\"><ele>35.5679</ele>"
              "<name>Tour &quot;E&quot; &amp; &apos;co&apos;</name></wpt>\n"
              "<wpt lat=\"-33.85\" lon=\"151.2\"><ele>0.</ele>"
              "<name>bad\xEF\xBF\xBD\xEF\xBF\xBDid</name></wpt>\n"
              "<wpt lat=\"46.5\" lon=\"3.\"><name>no ele</name></wpt>\n</gpx> \n");

    const OptionsRecord again = XmlSource(KIND_GPX, record.target.pathname);
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = LoadXmlPointFile(&document, &again);
    PointRecord point;
    ASSERT_EQ(ReadGpxWaypoint(root->FirstChildElement("wpt"), &point), READ_OK);
    EXPECT_EQ(point.id, points[0].id);
    EXPECT_DOUBLE_EQ(point.P, 48.8584);
    // The value read back is the rounded one from the file, not the 35.56789 of the original
    // point.
    EXPECT_DOUBLE_EQ(point.H, 35.5679);
    EXPECT_FALSE(point.withoutHeight);
    ASSERT_EQ(ReadGpxWaypoint(root->LastChildElement("wpt"), &point), READ_OK);
    EXPECT_EQ(point.id, "no ele");
    EXPECT_TRUE(point.withoutHeight);
    std::remove(record.target.pathname.c_str());
}

// A height, coordinate, convergence, scale error or deflection that rounds to zero at the digits
// written has no minus sign, in every form: the text line, the JSON members of a single point,
// the field of the graphical program, KML and GPX; a plain sexagesimal angle that rounds to zero
// takes the positive hemisphere letter. Each value is negative by less than half of its last
// shown digit.
TEST(SignedZeros, AValueThatRoundsToZeroHasNoSign) {
    const std::string deg = "\xC2\xB0";
    // One value and the text it must give in one form of output. The digits go into both the
    // linear and the angular setting, and the letter decides which of the two counts.
    struct Case {
        const char* form;  // "text", "json", "field", "kml" or "gpx"
        char letter;
        double value;
        const char* unit;  // the target angular unit
        bool plain;
        int digits;  // linear digits, or angular digits for L and P
        std::string expected;
    };
    // The angular digits of a plain DMS or DM angle count from the minutes on. In DMS, 9 gives two
    // for the minutes, two for the seconds and five decimals, 2 leaves the minutes only; in DM, 4
    // gives minutes with two decimals and 0 just the degrees. Degrees have three places for L and
    // two for P. C keeps six decimals and S one with three linear digits.
    const Case cases[] = {
        {"text", 'H', -0.0004, "DEGREES", false, 3, "0.000"},
        {"text", 'X', -0.0004, "DEGREES", false, 3, "0.000"},
        {"text", 'Y', -0.04, "DEGREES", false, 1, "0.0"},
        {"text", 'Z', -0.4, "DEGREES", false, 0, "0"},
        {"text", 'E', -0.0004, "DEGREES", false, 3, "0.000"},
        {"text", 'N', -0.0004, "DEGREES", false, 3, "0.000"},
        {"text", 'V', -0.0004, "DEGREES", false, 3, "0.000"},
        {"text", 'C', -4e-7, "DEGREES", false, 3, "0.000000"},
        {"text", 'S', -0.04, "DEGREES", false, 3, "0.0"},
        {"text", 'D', -0.0, "DEGREES", false, 3, "0.0e+00 0.0e+00"},
        {"text", 'L', -4e-10, "DEGREES", false, 9, "0.000000000"},
        {"text", 'P', -4e-6, "SECONDS", false, 5, "0.00000"},
        {"text", 'L', -4e-10, "DMS", false, 9, "0.000000000"},
        {"text", 'L', -4e-10, "DMS", true, 9, "000" + deg + "00'00.00000\"E"},
        {"text", 'P', -4e-10, "DMS", true, 9, "00" + deg + "00'00.00000\"N"},
        {"text", 'P', -0.0000004, "DMS", true, 2, "00" + deg + "00'N"},
        {"text", 'L', -4e-7, "DM", false, 4, "0.0000"},
        {"text", 'L', -4e-7, "DM", true, 4, "000" + deg + "00.00'E"},
        {"text", 'P', -0.004, "DM", true, 0, "00" + deg + "N"},
        {"json", 'H', -0.0004, "DEGREES", false, 3, "0.000"},
        {"json", 'C', -4e-7, "DEGREES", false, 3, "0.000000"},
        {"json", 'S', -0.04, "DEGREES", false, 3, "0.0"},
        {"json", 'P', -4e-10, "DEGREES", false, 9, "0.000000000"},
        {"json", 'L', -4e-10, "DMS", true, 9, "000" + deg + "00'00.00000\"E "},
        {"field", 'E', -0.0004, "DEGREES", false, 3, "0.000"},
        {"field", 'C', -4e-7, "DEGREES", false, 3, "0.000000"},
        {"field", 'L', -4e-10, "DMS", true, 9, "000" + deg + "00'00.00000\"E "},
        {"kml", 'H', -4e-14, "DEGREES", false, 3, "0."},
        {"kml", 'L', -4e-14, "DEGREES", false, 3, "0."},
        {"kml", 'P', -4e-14, "DEGREES", false, 3, "0."},
        {"gpx", 'H', -0.00004, "DEGREES", false, 3, "0."},
        {"gpx", 'L', -4e-14, "DEGREES", false, 3, "0."},
        {"gpx", 'P', -4e-14, "DEGREES", false, 3, "0."},
    };
    for (const Case& c : cases) {
        const std::string form = c.form;
        SCOPED_TRACE(form + " " + c.letter + " " + c.unit + (c.plain ? " plain" : ""));
        OptionsRecord record = Options();
        record.target.angularUnit = c.unit;
        record.target.formatId = std::string(1, c.letter);
        record.plainDMS = c.plain;
        PointRecord point;
        ResetPoint(&point);
        point.display.linearDigits = c.digits;
        point.display.angularDigits = c.digits;
        point.display.angularUnit = c.unit;
        point.display.plainDMS = c.plain;
        // D has no member of its own, and MemberOf gives null for it, so this case must be handled
        // before the pointer is used. Both deflections take the value, and the expected text holds
        // both numbers.
        if (c.letter == 'D') {
            point.operationFlags = 2;
            point.deflectionEta = c.value;
            point.deflectionXi = c.value;
        } else {
            *MemberOf(point, c.letter) = c.value;
        }
        std::ostringstream out;
        PrepareOutputStream(out);
        int position = 0;
        // PointFieldText returns its text directly, so the stream and the options play no part in
        // this form.
        if (form == "field") {
            EXPECT_EQ(PointFieldText(&point, c.letter), c.expected);
            continue;
        }
        if (form == "text" || form == "json") {
            if (form == "json") record.outputFormat = "JSON";
            WritePoint(out, &record, &point, &position);
            std::string text = out.str();
            if (form == "json") {
                // WritePoint gives the members of a JSON object without the braces around them, so
                // they are added before parsing. The value compared is a string, which keeps the
                // digits and the trailing blank of an angle.
                const nlohmann::json members = nlohmann::json::parse("{" + text + "}");
                EXPECT_EQ(members[record.target.formatId], c.expected) << text;
            } else {
                // The field, after its padding (the deflection is followed by its precision).
                const std::size_t first = text.find_first_not_of(' ');
                // Only the start of the field is compared, because the deflection is followed by
                // more text. The search for a minus sign then covers the whole line.
                EXPECT_EQ(text.substr(first, c.expected.size()), c.expected) << text;
                EXPECT_EQ(text.find('-'), std::string::npos) << text;
            }
            continue;
        }
        record.target.dataFileKind = form == "kml" ? KIND_KML : KIND_GPX;
        WritePoint(out, &record, &point, &position);
        const std::string text = out.str();
        std::string expected;
        if (form == "kml") {
            // KML and GPX write the longitude, the latitude and the height whatever the format
            // says. The two that the case does not set are zero from ResetPoint and are therefore
            // expected as "0.".
            const std::string l = c.letter == 'L' ? c.expected : "0.";
            const std::string p = c.letter == 'P' ? c.expected : "0.";
            const std::string h = c.letter == 'H' ? c.expected : "0.";
            expected = "<coordinates>" + l + "," + p + "," + h + "</coordinates>";
        } else {
            expected = "lat=\"" + std::string(c.letter == 'P' ? c.expected : "0.") + "\" lon=\"" +
                       (c.letter == 'L' ? c.expected : "0.") + "\"><ele>" +
                       (c.letter == 'H' ? c.expected : "0.") + "</ele>";
        }
        EXPECT_NE(text.find(expected), std::string::npos) << text;
        EXPECT_EQ(text.find('-'), std::string::npos) << text;
    }
}

TEST(XmlEscape, EntitiesAndCharactersXmlRefuses) {
    // Replacement works byte by byte: the three bytes of a surrogate give three U+FFFD, the
    // overlong pair gives two. Valid sequences of two, three and four bytes pass unchanged, and so
    // do TAB, LF and CR, which are the control characters below the blank that XML 1.0 allows. The
    // length 5 keeps the NUL and the x behind it in the string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain id 12", "plain id 12"},
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&apos;f"},
        {"tab\tand\nlines\r", "tab\tand\nlines\r"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {std::string("nul\0x", 5), "nul\xEF\xBF\xBDx"},
        {"\x01", "\xEF\xBF\xBD"},
        {"\xFF\xC3", "\xEF\xBF\xBD\xEF\xBF\xBD"},                    // not UTF-8, cut sequence
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                    // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},    // surrogate
        {"\xEF\xBF\xBF!", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"},  // U+FFFF
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(XmlEscape(text), escaped) << text;
}

}  // namespace
