// The options file of the graphical program: written and read back, its number forms and escapes,
// the reading rules (attribute over child, missing keys, loose values) and its errors.
#include "gui/optionsfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/names.h"

#ifdef _WIN32
#include <process.h>
// Windows offers the process id as _getpid, declared in process.h; with this alias ScratchDir can
// call ::getpid() on either platform.
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// ORVEX_TEST_DATA_DIR must be defined by the build as a string literal. The closing slash is part
// of the value, so tests append a bare file name.
const std::string DataDir = std::string(ORVEX_TEST_DATA_DIR) + "/options/";

// A scratch directory of its own for each test, removed at the end.
class ScratchDir {
  public:
    // The process id keeps two test runs on one machine apart, and `name` keeps the tests of one
    // process apart. Two live instances with the same name would share a folder, and the second
    // would empty it under the first.
    explicit ScratchDir(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("orvex_optionsfile_" + name + "_" + std::to_string(::getpid()))) {
        // A process id can come back after a run that was cut short, so leftovers are removed
        // first. Names() must list only what the test itself made.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        // With an error code, remove_all does not report a failed removal by throwing; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Only builds the path. Nothing is created, so a test can use it for a file that must not
    // exist.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Lists the top level only, without descending into folders. The order of directory_iterator
    // is unspecified, so a caller that expects several names has to sort them.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

  private:
    fs::path path_;
};

// Binary mode keeps the line ends as they are on disk, so texts can be compared byte for byte. A
// file that cannot be opened gives "", the same as an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any earlier content. The stream closes on return, so the text is on disk before the
// code under test opens the file.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The thrown text of `call`, or "" when it returned.
std::string ErrorOf(const std::function<void()>& call) {
    // Only std::string is caught, the type in which the options functions throw their messages.
    // Anything else passes through and GoogleTest reports it as a failure. A thrown empty string
    // could not be told from a normal return.
    try {
        call();
    } catch (const std::string& text) {
        return text;
    }
    return std::string();
}

OptionsRecord ResetRecord() {
    OptionsRecord record;
    ResetOptions(&record);
    return record;
}

// Every member that the options file holds, and those it leaves at their reset values.
void ExpectSameSettings(const OptionsRecord& a, const OptionsRecord& b) {
    // Numbers are compared exactly, with no tolerance. A record used for a round trip may
    // therefore hold only values that fit the decimals the file keeps: four for epochs and metric
    // coordinates, ten for L and P.
    EXPECT_EQ(a.appTitle, b.appTitle);
    EXPECT_EQ(a.appCopyright, b.appCopyright);
    EXPECT_EQ(a.appVersion, b.appVersion);
    EXPECT_EQ(a.appDescription, b.appDescription);
    EXPECT_EQ(a.appHelp, b.appHelp);
    EXPECT_EQ(a.appStyle, b.appStyle);
    EXPECT_EQ(a.appUserManual, b.appUserManual);
    EXPECT_EQ(a.dataMode, b.dataMode);
    EXPECT_EQ(a.logoFilename, b.logoFilename);
    EXPECT_EQ(a.imageFilename, b.imageFilename);
    EXPECT_EQ(a.iconFilename, b.iconFilename);
    EXPECT_EQ(a.source.pathname, b.source.pathname);
    EXPECT_EQ(a.target.pathname, b.target.pathname);
    EXPECT_EQ(a.metadataFile, b.metadataFile);
    EXPECT_EQ(a.boundaryFile, b.boundaryFile);
    EXPECT_EQ(a.menuTitle_help, b.menuTitle_help);
    EXPECT_EQ(a.menuTitle_tool, b.menuTitle_tool);
    EXPECT_EQ(a.menuTitle_zone, b.menuTitle_zone);
    EXPECT_EQ(a.menuTitle_display, b.menuTitle_display);
    EXPECT_EQ(a.source.geodeticFrameId, b.source.geodeticFrameId);
    EXPECT_EQ(a.source.verticalFrameId, b.source.verticalFrameId);
    EXPECT_EQ(a.target.geodeticFrameId, b.target.geodeticFrameId);
    EXPECT_EQ(a.target.verticalFrameId, b.target.verticalFrameId);
    EXPECT_EQ(a.source.geodeticCRSid, b.source.geodeticCRSid);
    EXPECT_EQ(a.source.verticalCRSid, b.source.verticalCRSid);
    EXPECT_EQ(a.target.geodeticCRSid, b.target.geodeticCRSid);
    EXPECT_EQ(a.target.verticalCRSid, b.target.verticalCRSid);
    EXPECT_EQ(a.geodeticTransfoId, b.geodeticTransfoId);
    EXPECT_EQ(a.verticalTransfoId, b.verticalTransfoId);
    EXPECT_EQ(a.source.geodeticCRStype, b.source.geodeticCRStype);
    EXPECT_EQ(a.target.geodeticCRStype, b.target.geodeticCRStype);
    EXPECT_EQ(a.source.formatId, b.source.formatId);
    EXPECT_EQ(a.source.epoch, b.source.epoch);
    EXPECT_EQ(a.target.formatId, b.target.formatId);
    EXPECT_EQ(a.target.epoch, b.target.epoch);
    EXPECT_EQ(a.source.angularUnit, b.source.angularUnit);
    EXPECT_EQ(a.target.angularUnit, b.target.angularUnit);
    EXPECT_EQ(a.source.verticalFrameAuthoritative, b.source.verticalFrameAuthoritative);
    EXPECT_EQ(a.target.verticalFrameAuthoritative, b.target.verticalFrameAuthoritative);
    EXPECT_EQ(a.source.useGeodeticCRS, b.source.useGeodeticCRS);
    EXPECT_EQ(a.target.useGeodeticCRS, b.target.useGeodeticCRS);
    EXPECT_EQ(a.source.useVerticalCRS, b.source.useVerticalCRS);
    EXPECT_EQ(a.target.useVerticalCRS, b.target.useVerticalCRS);
    EXPECT_EQ(a.printCS, b.printCS);
    EXPECT_EQ(a.displayBoundingBox, b.displayBoundingBox);
    EXPECT_EQ(a.noPrintSppm, b.noPrintSppm);
    EXPECT_EQ(a.noUseVerticalFrameAuthoritative, b.noUseVerticalFrameAuthoritative);
    EXPECT_EQ(a.scrollArea, b.scrollArea);
    EXPECT_EQ(a.plainDMS, b.plainDMS);
    EXPECT_EQ(a.displayPrecision, b.displayPrecision);
    EXPECT_EQ(a.separator, b.separator);
    EXPECT_EQ(a.point.id, b.point.id);
    EXPECT_EQ(a.point.X, b.point.X);
    EXPECT_EQ(a.point.Y, b.point.Y);
    EXPECT_EQ(a.point.Z, b.point.Z);
    EXPECT_EQ(a.point.L, b.point.L);
    EXPECT_EQ(a.point.P, b.point.P);
    EXPECT_EQ(a.point.H, b.point.H);
    EXPECT_EQ(a.point.E, b.point.E);
    EXPECT_EQ(a.point.N, b.point.N);
    EXPECT_EQ(a.point.V, b.point.V);
}

// What the file never holds keeps its reset value.
void ExpectOutsideFileReset(const OptionsRecord& r) {
    // These checks say something only when the record held other values before the read, which is
    // why the round trip test sets gridLoading and getCRSlist beforehand.
    EXPECT_EQ(r.source.linearUnit, "METERS");
    EXPECT_EQ(r.target.linearUnit, "METERS");
    EXPECT_EQ(r.gridLoading, "UNDEFINED");
    EXPECT_EQ(r.outputFormat, "");
    EXPECT_EQ(r.operation, "");
    EXPECT_EQ(r.source.dataFileKind, 1);
    EXPECT_EQ(r.target.dataFileKind, 1);
    EXPECT_EQ(r.source.transformationFrameId, "");
    EXPECT_EQ(r.getCRSlist, 0);
    EXPECT_EQ(r.runTest, 0);
}

// A record with every setting of the file away from its default.
OptionsRecord FullRecord() {
    // Starting from a reset record leaves the members without a key, such as linearUnit, at the
    // values that ExpectOutsideFileReset wants. A new key of the file needs a value here that
    // differs from its default, and a line in ExpectSameSettings.
    OptionsRecord r = ResetRecord();
    r.appTitle = "Orvex France";
    r.appCopyright = "(c) survey office";
    r.appVersion = "2.1";
    r.appDescription = "Transformations for the zone";
    r.appHelp = "help/orvex.chm";
    r.appStyle = "Fusion";
    r.appUserManual = "help/manual.pdf";
    r.dataMode = 2;
    r.logoFilename = "img/logo.png";
    r.imageFilename = "img/map.png";
    r.iconFilename = "img/icon.ico";
    r.source.pathname = "in/points.txt";
    r.target.pathname = "out/points.txt";
    r.metadataFile = "data/catalogue.xml";
    r.boundaryFile = "france.bnd";
    r.menuTitle_help = "Help";
    r.menuTitle_tool = "Tools";
    r.menuTitle_zone = "Zone";
    r.menuTitle_display = "Display";
    r.source.geodeticFrameId = "RGF93";
    r.source.verticalFrameId = "IGN69";
    r.target.geodeticFrameId = "NTF";
    r.target.verticalFrameId = "IGN78";
    r.source.geodeticCRSid = "RGF93G";
    r.source.verticalCRSid = "IGN69H";
    r.target.geodeticCRSid = "NTFLAMB2E";
    r.target.verticalCRSid = "IGN78H";
    r.geodeticTransfoId = "TSG1240";
    r.verticalTransfoId = "RAF20";
    r.source.geodeticCRStype = 2;
    r.target.geodeticCRStype = 3;
    r.source.formatId = "ILPH";
    r.source.epoch = 2010.5;
    r.target.formatId = "IENHV";
    r.target.epoch = 2015.25;
    r.source.angularUnit = "DMS";
    r.target.angularUnit = "GONS";
    r.source.verticalFrameAuthoritative = true;
    r.target.verticalFrameAuthoritative = true;
    // The geodetic flags are true after a reset and the vertical ones false, so away from the
    // default means false here and true below.
    r.source.useGeodeticCRS = false;
    r.target.useGeodeticCRS = false;
    r.source.useVerticalCRS = true;
    r.target.useVerticalCRS = true;
    r.printCS = true;
    r.displayBoundingBox = true;
    r.noPrintSppm = true;
    r.noUseVerticalFrameAuthoritative = true;
    r.scrollArea = true;
    r.plainDMS = true;
    r.displayPrecision = 0.0001;
    r.separator = "Semicolon";
    r.point.id = "p1";
    // Each number stays within the decimals that the file keeps, four here and ten for L and P;
    // one more digit would be rounded on writing and break the exact comparison.
    r.point.X = 4201575.1234;
    r.point.Y = -168001.5;
    r.point.Z = 4779239.0001;
    r.point.L = -2.3456789012;
    r.point.P = 48.8500000001;
    r.point.H = 120.5;
    r.point.E = 600000.25;
    r.point.N = 2428000.75;
    r.point.V = -3.125;
    return r;
}

// `set` changes a reset record in place, so a case names only what differs, or assigns a whole new
// record.
struct RoundTripCase {
    const char* name;
    std::function<void(OptionsRecord&)> set;
};

TEST(OptionsFile, WrittenRecordsReadBackEqual) {
    const std::vector<RoundTripCase> cases = {
        {"a reset record", [](OptionsRecord&) {}},
        {"every setting away from its default", [](OptionsRecord& r) { r = FullRecord(); }},
        {"texts with markup, entities, line ends, TABs and outer blanks",
         [](OptionsRecord& r) {
             // The literal "&amp;" and "&#13;" must come back as typed. If their ampersands were
             // written bare, the parser would decode them to "&" and a carriage return.
             r.appDescription = "A & B <C> \"q\" 'a' &amp; &#13; ]]>";
             r.appTitle = "  padded title\t";
             // An XML parser turns "\r\n" and a lone "\r" into "\n". The three kinds of line end
             // survive only if carriage returns are written as character references.
             r.appHelp = "line 1\nline 2\r\nline 3\rend";
             r.appCopyright = "\xC2\xB0 degr\xC3\xA9";  // UTF-8
             r.source.pathname = "my data/points in.txt";
             r.menuTitle_zone = "<>";
         }},
        {"separators made of white space only",
         [](OptionsRecord& r) {
             // White space alone between two tags can be taken for layout and dropped by an XML
             // parser, which would lose the separator.
             r.separator = "\t";
             r.appStyle = " ";
             r.appVersion = "\r\n";
         }},
        {"other separators", [](OptionsRecord& r) { r.separator = "Tabulation"; }},
        {"empty texts and zero numbers in place of defaults",
         [](OptionsRecord& r) {
             // The defaults are "_" and 0.001. An empty text and a zero must be written and read
             // as values of their own; a reader that took empty for absent would bring "_" back.
             r.separator = "";
             r.displayPrecision = 0.0;
             // This member has no key in the file. It is set to the value it already has after a
             // reset, so the check after reading still holds.
             r.source.linearUnit = "METERS";
             r.source.useGeodeticCRS = false;
         }},
        {"extreme numbers",
         [](OptionsRecord& r) {
             r.displayPrecision = 1e-05;
             r.point.E = -123456789.5;
             // Uses all ten decimals and lies just below 360: rounding to fewer would carry it
             // over to 360.
             r.point.L = 359.9999999999;
             r.point.P = -89.0000000001;
             // The whole part is zero, so the minus sign has to survive without a digit of its own
             // to the left of the point.
             r.source.epoch = -0.5;
             r.target.epoch = 1e6;
             r.dataMode = -7;
             // The largest 32-bit signed integer, which has to pass through text without
             // overflowing.
             r.target.geodeticCRStype = 2147483647;
         }},
    };
    ScratchDir dir("roundtrip");
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsRecord written = ResetRecord();
        c.set(written);
        // Set after c.set because a case may replace the whole record, as FullRecord does, and a
        // path set earlier would be lost.
        written.optionsFilename = dir.File("orvex_options.xml");
        // Two channels are checked: a thrown text reaches the outer ASSERT_EQ, a returned one the
        // inner EXPECT_EQ. The inner check cannot be an ASSERT, since that would only leave the
        // lambda and not the test.
        ASSERT_EQ(ErrorOf([&] { EXPECT_EQ(WriteOptionsFile(&written), ""); }), "");

        OptionsRecord read = ResetRecord();
        read.gridLoading = "ARRAY";  // reading resets what the file does not hold
        read.getCRSlist = 1;
        ASSERT_EQ(ErrorOf([&] { EXPECT_EQ(ReadOptionsFile(&read, written.optionsFilename), ""); }),
                  "");
        ExpectSameSettings(written, read);
        ExpectOutsideFileReset(read);
        // The read record was never given a path by the test, so this one was set by the reader.
        EXPECT_EQ(read.optionsFilename, written.optionsFilename);
    }
}

TEST(OptionsFile, NumbersAreCutToTheirDecimals) {
    OptionsRecord r = ResetRecord();
    // Rounded at the fourth decimal, not truncated: 2010.123456 becomes 2010.1235, where
    // truncation would give 2010.1234.
    r.source.epoch = 2010.123456;
    // The rounding carries through all the nines into the whole part, giving 2000.
    r.target.epoch = 1999.99996;
    // Angles keep ten decimals: 2.123456789012 becomes 2.1234567890. The 4 in the eleventh decimal
    // of P is dropped in the same way and leaves 48.
    r.point.L = 2.123456789012;
    r.point.P = 48.00000000004;
    // Less than half of the last kept decimal, 0.0001, so it becomes zero.
    r.point.H = 0.00004;
    r.point.E = 1234.567891;
    r.displayPrecision = 0.00123456789;
    ScratchDir dir("decimals");
    r.optionsFilename = dir.File("orvex_options.xml");
    WriteOptionsFile(&r);
    // Not reset here, because the reader resets the record itself before it fills it.
    OptionsRecord read;
    ReadOptionsFile(&read, r.optionsFilename);
    EXPECT_DOUBLE_EQ(read.source.epoch, 2010.1235);
    EXPECT_DOUBLE_EQ(read.target.epoch, 2000.0);
    EXPECT_DOUBLE_EQ(read.point.L, 2.123456789);
    EXPECT_DOUBLE_EQ(read.point.P, 48.0);
    EXPECT_EQ(read.point.H, 0.0);
    EXPECT_DOUBLE_EQ(read.point.E, 1234.5679);
    EXPECT_DOUBLE_EQ(read.displayPrecision, 0.00123457);
}

TEST(OptionsFile, WrittenLinesInKeyOrder) {
    OptionsRecord r = FullRecord();
    r.source.epoch = 2010.5;
    // A zero, and below a whole number for X, show how values without a fraction are written: "0."
    // and "3.", with the point but no digit after it.
    r.target.epoch = 0.0;
    r.point.L = 2.35;
    r.point.P = 48.85;
    r.point.X = 3.0;
    r.displayPrecision = 0.001;
    r.appDescription = "A & B <C>";
    // The source flag stays false from FullRecord, so the text shows both forms of a flag, 0 and
    // 1.
    r.target.useGeodeticCRS = true;
    const std::string text = OptionsFileText(&r);

    // The order is part of what is tested: keys[i] must stand on line i + 2 of the text. A key
    // added to the writer has to be added here at the same place.
    const char* const keys[] = {"appTitle",
                                "appCopyright",
                                "appVersion",
                                "appDescription",
                                "appHelp",
                                "appStyle",
                                "appUserManual",
                                "dataMode",
                                "logoFilename",
                                "imageFilename",
                                "iconFilename",
                                "sourceDataPathname",
                                "targetDataPathname",
                                "metadataFile",
                                "boundaryFile",
                                "menuTitle_help",
                                "menuTitle_tool",
                                "menuTitle_zone",
                                "menuTitle_display",
                                "sourceGeodeticFrameId",
                                "sourceVerticalFrameId",
                                "targetGeodeticFrameId",
                                "targetVerticalFrameId",
                                "sourceGeodeticCRSid",
                                "sourceVerticalCRSid",
                                "targetGeodeticCRSid",
                                "targetVerticalCRSid",
                                "geodeticTransfoId",
                                "verticalTransfoId",
                                "sourceGeodeticCRStype",
                                "targetGeodeticCRStype",
                                "sourceDataFormat",
                                "sourceEpoch",
                                "targetDataFormat",
                                "targetEpoch",
                                "sourceDataUnit",
                                "targetDataUnit",
                                "sourceVerticalFrameAuthoritative",
                                "targetVerticalFrameAuthoritative",
                                "useSourceGeodeticCRS",
                                "useTargetGeodeticCRS",
                                "useSourceVerticalCRS",
                                "useTargetVerticalCRS",
                                "printCS",
                                "displayBoundingBox",
                                "noPrintSppm",
                                "noUseVerticalFrameAuthoritative",
                                "scrollArea",
                                "plainDMS",
                                "displayPrecision",
                                "separator",
                                "id",
                                "X",
                                "Y",
                                "Z",
                                "L",
                                "P",
                                "H",
                                "E",
                                "N",
                                "V"};
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Three lines surround the keys: the XML declaration and the opening and closing root tags.
    // The count holds only while no text of the record contains a line end. It is an ASSERT
    // because the loop below indexes `lines` by key number.
    ASSERT_EQ(lines.size(), std::size(keys) + 3);
    EXPECT_EQ(lines.front(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(lines[1], "<ORVEX_OPTIONS>");
    EXPECT_EQ(lines.back(), "</ORVEX_OPTIONS>");
    // getline gives no extra empty line for a final line end, so its presence is checked on the
    // text itself.
    EXPECT_EQ(text.back(), '\n');
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const std::string open = std::string("\t<") + keys[i] + ">";
        const std::string close = std::string("</") + keys[i] + ">";
        const std::string& line = lines[i + 2];
        // rfind with position 0 can match only at the start, so this is a test for a prefix.
        EXPECT_EQ(line.rfind(open, 0), 0u) << line;
        // A test for a suffix: the last closing tag must begin exactly its own length before the
        // end. For "\t<X>3.</X>", 10 characters less the 4 of "</X>" is 6, which is where the tag
        // starts.
        EXPECT_EQ(line.size() - close.size(), line.rfind(close)) << line;
    }
    // Whole lines with their exact text. Of the markup characters, "&" and "<" are escaped while
    // ">" stays as it is. Decimal numbers drop trailing zeros but keep the point, whereas integers
    // and flags have none.
    const std::vector<std::string> expected = {
        "\t<appDescription>A &amp; B &lt;C></appDescription>",
        "\t<dataMode>2</dataMode>",
        "\t<targetGeodeticCRStype>3</targetGeodeticCRStype>",
        "\t<sourceEpoch>2010.5</sourceEpoch>",
        "\t<targetEpoch>0.</targetEpoch>",
        "\t<useSourceGeodeticCRS>0</useSourceGeodeticCRS>",
        "\t<useTargetGeodeticCRS>1</useTargetGeodeticCRS>",
        "\t<displayPrecision>0.001</displayPrecision>",
        "\t<separator>Semicolon</separator>",
        "\t<X>3.</X>",
        "\t<Y>-168001.5</Y>",
        "\t<L>2.35</L>",
        "\t<P>48.85</P>",
        "\t<V>-3.125</V>",
    };
    for (const std::string& line : expected) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

TEST(OptionsFile, WhiteSpaceOnlyTextsAreCharacterReferences) {
    OptionsRecord r = ResetRecord();
    r.separator = "\t";
    r.appTitle = " ";
    // The carriage return sits between letters, so here it is the character itself that needs the
    // reference, not the fact that the text is blank.
    r.appHelp = "a\rb";
    const std::string text = OptionsFileText(&r);
    EXPECT_NE(text.find("\t<separator>&#9;</separator>\n"), std::string::npos);
    EXPECT_NE(text.find("\t<appTitle>&#32;</appTitle>\n"), std::string::npos);
    EXPECT_NE(text.find("\t<appHelp>a&#13;b</appHelp>\n"), std::string::npos);
}

TEST(OptionsFile, AttributeWinsOverChild) {
    OptionsRecord r;
    // The read is not wrapped in ErrorOf: an error would leave the test as an exception and fail
    // it, though without showing the message.
    ReadOptionsFile(&r, DataDir + "attribute_over_child.xml");
    EXPECT_EQ(r.appTitle, "A");
    EXPECT_EQ(r.dataMode, 2);
    EXPECT_TRUE(r.plainDMS);
    EXPECT_EQ(r.source.epoch, 2010.5);
    EXPECT_EQ(r.separator, ";");
    EXPECT_EQ(r.appVersion, "1.3");
}

TEST(OptionsFile, MissingKeysKeepTheirDefaults) {
    struct Case {
        const char* file;
        std::function<void(const OptionsRecord&)> check;
    };
    const std::vector<Case> cases = {
        {"empty_root.xml",
         [](const OptionsRecord& r) {
             // The record passed to the reader came from FullRecord, so equality with a reset
             // record proves that nothing of the earlier settings survives a read.
             OptionsRecord reset = ResetRecord();
             ExpectSameSettings(reset, r);
             EXPECT_EQ(r.displayPrecision, 0.001);
             EXPECT_EQ(r.separator, "_");
             EXPECT_TRUE(r.source.useGeodeticCRS);
             EXPECT_TRUE(r.target.useGeodeticCRS);
             EXPECT_FALSE(r.source.useVerticalCRS);
             // Reading also derives the digits for display from displayPrecision: 0.001 m needs 3
             // decimals of a metre. A degree is about 111 km on the ground, so the same length is
             // about 9e-9 degrees, which explains the 9 below.
             EXPECT_EQ(r.point.display.linearDigits, 3);
             EXPECT_EQ(r.point.display.angularDigits, 9);  // 0.001 m in degrees
         }},
        {"missing_keys.xml",
         [](const OptionsRecord& r) {
             EXPECT_EQ(r.appTitle, "Zone without display settings");
             EXPECT_EQ(r.metadataFile, "data/catalogue.xml");
             EXPECT_EQ(r.source.geodeticCRSid, "RGF93G");
             EXPECT_EQ(r.source.formatId, "ILP");
             EXPECT_EQ(r.target.angularUnit, "SECONDS");
             EXPECT_EQ(r.displayPrecision, 0.001);
             EXPECT_EQ(r.separator, "_");
             EXPECT_TRUE(r.source.useGeodeticCRS);
             EXPECT_EQ(r.dataMode, 0);
             EXPECT_EQ(r.point.display.linearDigits, 3);
             EXPECT_EQ(r.point.display.angularDigits, 5);  // 1e-9 degrees is 3.6e-6"
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Starts from values that differ from the defaults. With a reset record, a reader that
        // forgot to reset would pass unnoticed.
        OptionsRecord r = FullRecord();
        r.logPathname = "";
        // ASSERT stops the test here if the read fails, before the checks run on a record that was
        // only reset.
        ASSERT_EQ(ErrorOf([&] { ReadOptionsFile(&r, DataDir + c.file); }), "");
        c.check(r);
        ExpectOutsideFileReset(r);
    }
}

TEST(OptionsFile, LooseValuesReadAsTheirConvertersGiveThem) {
    OptionsRecord r;
    ReadOptionsFile(&r, DataDir + "loose_values.xml");
    EXPECT_EQ(r.target.geodeticCRSid, "LAMB93");
    // Integer keys are read more loosely than decimal ones: leading digits count and a text
    // without digits gives 0, where a decimal key would be refused.
    EXPECT_EQ(r.source.geodeticCRStype, 2);  // "2a"
    EXPECT_EQ(r.target.geodeticCRStype, 0);  // "three"
    // A flag is set by "true" or by a number other than zero, negative ones included. Other words,
    // "yes" among them, leave it unset, even where the default is true, as for useGeodeticCRS.
    EXPECT_TRUE(r.printCS);                  // "true"
    EXPECT_FALSE(r.scrollArea);              // "yes"
    EXPECT_TRUE(r.plainDMS);                 // "-3"
    EXPECT_FALSE(r.source.useGeodeticCRS);   // "false"
    EXPECT_EQ(r.displayPrecision, 0.0001);   // its unit is ignored
    EXPECT_EQ(r.point.L, 2.5);               // the first of two
    EXPECT_EQ(r.appDescription, "First line\nsecond line");
    EXPECT_EQ(r.appCopyright, "A & B <C> \xC3\xA9");
    // An empty element is a value and replaces the default "_", which applies only when the key is
    // absent.
    EXPECT_EQ(r.separator, "");  // present and empty
    EXPECT_EQ(r.point.display.linearDigits, 4);
}

TEST(OptionsFile, BadFilesGiveTheirMessages) {
    ScratchDir dir("bad");
    const std::string tooLarge = dir.File("orvex_options_large.xml");
    // The padding alone is as long as the limit, so the 15 and 16 characters of the two tags put
    // the file 31 over it. The XML is well formed, which leaves the size as the only cause for
    // refusal.
    WriteText(tooLarge,
              "<ORVEX_OPTIONS>" + std::string(OptionsFileMaxBytes, ' ') + "</ORVEX_OPTIONS>");
    const std::string missing = dir.File("orvex_options_missing.xml");
    const std::string directory = dir.File("orvex_options_dir");
    // On Linux a file stream can open a directory and fails only on reading, so this case needs
    // its own check apart from the file that does not exist.
    fs::create_directory(directory);

    struct Case {
        std::string path;
        std::string message;
    };
    // Each message has the cause on its first line and the path on the second. The blank before
    // the line end in "Cannot open \n" belongs to the text and is compared too.
    const std::vector<Case> cases = {
        {missing, "Cannot open \n" + missing},
        {directory, "Cannot open \n" + directory},
        {tooLarge, "Options file too large\n" + tooLarge},
        {DataDir + "malformed.xml", "XML_ERROR_MISMATCHED_ELEMENT\n" + DataDir + "malformed.xml"},
        {DataDir + "empty.xml", "XML_ERROR_EMPTY_DOCUMENT\n" + DataDir + "empty.xml"},
        {DataDir + "rootless.xml", "ORVEX_OPTIONS tag not found\n" + DataDir + "rootless.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        OptionsRecord r = FullRecord();
        // Set before the read, since the reader must keep the log path through its reset to know
        // where to write the error.
        r.logPathname = dir.File("run.log");
        EXPECT_EQ(ErrorOf([&] { ReadOptionsFile(&r, c.path); }), c.message);
        // The record is reset, keeps its log path and names the file it tried.
        EXPECT_EQ(r.optionsFilename, c.path);
        EXPECT_EQ(r.logPathname, dir.File("run.log"));
        EXPECT_EQ(r.appTitle, "");
        EXPECT_EQ(r.displayPrecision, 0.001);
        // All cases share one log file, which is not removed between them. Equality with a single
        // message therefore also shows that each error replaces the log and does not append to it.
        EXPECT_EQ(ReadFile(dir.File("run.log")), "ORVEX ERROR\n" + c.message + "\n");
    }
}

TEST(OptionsFile, UnitsThatAreNoAngularUnitAreRefused) {
    // Begins with the quote that closes the refused value and ends with a line end, so a message
    // is the key, the value, this text and the file name joined together.
    const std::string notAngular =
        "\" is not an angular unit (one of: RADIANS, SECONDS, DEGREES, DMS, DM, GONS)\n";
    OptionsRecord r;
    const std::string file = DataDir + "unknown_unit.xml";
    EXPECT_EQ(ErrorOf([&] { ReadOptionsFile(&r, file); }),
              "The key targetDataUnit: \"FURLONGS" + notAngular + file);

    struct Case {
        std::string keys;
        std::string message;  // "" when the file reads
    };
    // A correct source unit does not hide a wrong target unit, names are matched by case ("gons"
    // is refused, GONS is read), and an empty unit is accepted. METERS is a unit of length, so it
    // does not pass as an angular one.
    const std::vector<Case> cases = {
        {"<sourceDataUnit>PPM</sourceDataUnit>",
         "The key sourceDataUnit: \"PPM" + notAngular + "zone.xml"},
        {"<sourceDataUnit>DMS</sourceDataUnit><targetDataUnit>METERS</targetDataUnit>",
         "The key targetDataUnit: \"METERS" + notAngular + "zone.xml"},
        {"<targetDataUnit>gons</targetDataUnit>",
         "The key targetDataUnit: \"gons" + notAngular + "zone.xml"},
        {"<sourceDataUnit>DM</sourceDataUnit><targetDataUnit>GONS</targetDataUnit>", ""},
        {"<sourceDataUnit></sourceDataUnit><targetDataUnit>RADIANS</targetDataUnit>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // "zone.xml" is only the name that appears in the message; the text comes from memory and
        // no such file has to exist. The record is reused between cases because each read resets
        // it.
        EXPECT_EQ(ErrorOf([&] {
                      ReadOptionsText(&r, "<ORVEX_OPTIONS>" + c.keys + "</ORVEX_OPTIONS>",
                                      "zone.xml");
                  }),
                  c.message);
    }
}

// The window's reading: the unit that names no angular unit is not refused but handed back with
// its key and the refusal, its member empty; every other key is read, the other unit included.
TEST(OptionsFile, UnitsThatAreNoAngularUnitHandedBackToTheWindow) {
    OptionsRecord r;
    const std::string file = DataDir + "unknown_unit.xml";
    // Begins with an entry left over from before. Exactly one problem after the read means that
    // the reader replaces the list and does not add to it.
    std::vector<UnitKeyProblem> problems = {{"stale", "", ""}};
    // Passing the list is what turns the refusal into a report: without it, the same file throws
    // in the test above.
    EXPECT_EQ(ErrorOf([&] { ReadOptionsFile(&r, file, &problems); }), "");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].key, "targetDataUnit");
    EXPECT_EQ(problems[0].value, "FURLONGS");
    // Unlike the thrown text, this message has no line end and no file name after it.
    EXPECT_EQ(problems[0].message,
              "The key targetDataUnit: \"FURLONGS\" is not an angular unit (one of: RADIANS, "
              "SECONDS, DEGREES, DMS, DM, GONS)");
    EXPECT_EQ(r.target.angularUnit, "");
    EXPECT_EQ(r.optionsFilename, file);
    // Both units wrong, with other keys around them: each said, the others read.
    const std::string both =
        "<ORVEX_OPTIONS><appTitle>A</appTitle><sourceDataUnit>PPM</sourceDataUnit>"
        "<targetDataUnit>METERS</targetDataUnit><L>2.35</L></ORVEX_OPTIONS>";
    const std::string path = ::testing::TempDir() + "both_units_orvex_options.xml";
    // The unnamed stream is destroyed at the end of this statement, so the file is complete and
    // closed before it is read.
    std::ofstream(path) << both;
    EXPECT_EQ(ErrorOf([&] { ReadOptionsFile(&r, path, &problems); }), "");
    ASSERT_EQ(problems.size(), 2u);
    // Problems come in the order source, then target.
    EXPECT_EQ(problems[0].key + " " + problems[0].value, "sourceDataUnit PPM");
    EXPECT_EQ(problems[1].key + " " + problems[1].value, "targetDataUnit METERS");
    // The joined text is empty only if both members are.
    EXPECT_EQ(r.source.angularUnit + r.target.angularUnit, "");
    EXPECT_EQ(r.appTitle, "A");
    EXPECT_DOUBLE_EQ(r.point.L, 2.35);
    // Removed by hand, because this file lies in GoogleTest's temporary folder and not in a
    // ScratchDir.
    std::remove(path.c_str());
}

// A number of the file is the whole text of its key, as on the command line: "2015,5" read as
// 2015 would lose half a year of motion, "12 m" or "north" a coordinate. The refusal names the
// key and the file; white space around the number is no fault.
TEST(OptionsFile, NumbersThatDoNotReadWholeAreRefused) {
    struct Case {
        std::string keys;
        std::string message;  // "" when the file reads
    };
    const std::string notNumber = "\" is not a finite number\nzone.xml";
    // Several of these would pass a plain strtod: it stops at the comma and gives 2015, reads
    // "nan", and takes "0x10" as 16. "1e400" is beyond the range of a double, about 1.8e308. An
    // empty number is refused too, although an empty text is accepted. The last case shows what is
    // allowed: outer blanks, a plus sign, and no digit before the point.
    const std::vector<Case> cases = {
        {"<sourceEpoch>2015,5</sourceEpoch>", "The key sourceEpoch: \"2015,5" + notNumber},
        {"<targetEpoch>2010.25xyz</targetEpoch>", "The key targetEpoch: \"2010.25xyz" + notNumber},
        {"<displayPrecision>0,001</displayPrecision>",
         "The key displayPrecision: \"0,001" + notNumber},
        {"<E>12 m</E>", "The key E: \"12 m" + notNumber},
        {"<N>north</N>", "The key N: \"north" + notNumber},
        {"<L>nan</L>", "The key L: \"nan" + notNumber},
        {"<V>1e400</V>", "The key V: \"1e400" + notNumber},
        {"<X>0x10</X>", "The key X: \"0x10" + notNumber},
        {"<Z></Z>", "The key Z: \"" + notNumber},
        {"<sourceEpoch> 2015.5 </sourceEpoch><P>+.5</P><H>-12.25</H>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        OptionsRecord r;
        EXPECT_EQ(ErrorOf([&] {
                      ReadOptionsText(&r, "<ORVEX_OPTIONS>" + c.keys + "</ORVEX_OPTIONS>",
                                      "zone.xml");
                  }),
                  c.message);
    }
    // An attribute of the root is read the same way.
    OptionsRecord r;
    EXPECT_EQ(ErrorOf([&] {
                  ReadOptionsText(&r, "<ORVEX_OPTIONS targetEpoch=\"2020,0\"/>", "zone.xml");
              }),
              "The key targetEpoch: \"2020,0" + notNumber);
    // The table above only checks that such numbers raise no error; here their values are checked
    // as well.
    ASSERT_EQ(ErrorOf([&] {
                  ReadOptionsText(&r,
                                  "<ORVEX_OPTIONS><sourceEpoch> 2015.5 </sourceEpoch><P>+.5</P>"
                                  "</ORVEX_OPTIONS>",
                                  "zone.xml");
              }),
              "");
    EXPECT_EQ(r.source.epoch, 2015.5);
    EXPECT_EQ(r.point.P, 0.5);
}

TEST(OptionsFile, TextInMemoryReadsAsTheFile) {
    const OptionsRecord full = FullRecord();
    OptionsRecord r;
    // The third argument is stored as optionsFilename although no file is opened, so a later write
    // would go to that path.
    EXPECT_EQ(ReadOptionsText(&r, OptionsFileText(&full), "zone/orvex_options.xml"), "");
    ExpectSameSettings(full, r);
    EXPECT_EQ(r.optionsFilename, "zone/orvex_options.xml");
    // A root that is never closed is reported as a mismatched element, with the given name on the
    // second line.
    EXPECT_EQ(ErrorOf([&] { ReadOptionsText(&r, "<ORVEX_OPTIONS>", "x.xml"); }),
              "XML_ERROR_MISMATCHED_ELEMENT\nx.xml");
}

TEST(OptionsFile, MissingFileIsCreatedByTheNextWrite) {
    ScratchDir dir("create");
    const std::string path = dir.File("orvex_options.xml");
    OptionsRecord r;
    // The failed read still leaves the path in optionsFilename. The write below depends on that,
    // as it takes its target from the record and the test sets none.
    EXPECT_NE(ErrorOf([&] { ReadOptionsFile(&r, path); }), "");
    // Has to follow the read, which resets the record even when it fails.
    r.appTitle = "new zone";
    EXPECT_EQ(WriteOptionsFile(&r), "");
    OptionsRecord read;
    ReadOptionsFile(&read, path);
    EXPECT_EQ(read.appTitle, "new zone");
}

TEST(OptionsFile, WriteReplacesTheFileWhole) {
    ScratchDir dir("replace");
    const std::string path = dir.File("orvex_options.xml");
    // Not XML at all, which shows that the writer does not need to understand what it replaces.
    WriteText(path, "previous settings");
    // Narrower than the mode a new file usually gets, so finding it again after the write shows
    // that the permissions are carried over to the new content.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    OptionsRecord r = FullRecord();
    r.optionsFilename = path;
    EXPECT_EQ(WriteOptionsFile(&r), "");
    EXPECT_EQ(ReadFile(path), OptionsFileText(&r));
    // The mask keeps the read, write and execute bits and leaves out special ones such as
    // set-user-ID.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Only the options file is left in the folder.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"orvex_options.xml"});
}

TEST(OptionsFile, UnwritableFileIsAnError) {
    ScratchDir dir("unwritable");
    // A plain file used below as if it were a folder, so that no file can be created under it.
    const std::string notADirectory = dir.File("plain.txt");
    WriteText(notADirectory, "x");
    // A directory that is not empty cannot be replaced by the new file.
    const std::string occupied = dir.File("orvex_options_occupied");
    fs::create_directories(occupied + "/inside");

    // Four ways to fail: no path at all, a folder that does not exist and is not created, a file
    // in the place of a folder, and a target that is itself a folder with content.
    const std::vector<std::string> paths = {
        "",
        dir.File("no/such/dir/orvex_options.xml"),
        notADirectory + "/orvex_options.xml",
        occupied,
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        OptionsRecord r = FullRecord();
        r.optionsFilename = path;
        r.logPathname = dir.File("run.log");
        const std::string message = "Cannot write \n" + path;
        EXPECT_EQ(ErrorOf([&] { WriteOptionsFile(&r); }), message);
        // The log is shared by all the paths, so it must hold this error alone, without those of
        // the earlier cases.
        EXPECT_EQ(ReadFile(dir.File("run.log")), "ORVEX ERROR\n" + message + "\n");
    }
    // The failed write must leave what stood at the target untouched.
    EXPECT_TRUE(fs::is_directory(occupied + "/inside"));
    // No partial file is left behind.
    std::vector<std::string> names = dir.Names();
    // Sorted because the folder is listed in no fixed order. run.log is expected, as the errors
    // were logged there; a folder "no" would show that the writer had created missing parents.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"orvex_options_occupied", "plain.txt", "run.log"}));
}

}  // namespace
