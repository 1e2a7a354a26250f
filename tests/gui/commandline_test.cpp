// The equivalent command line: exact texts for a table of records, each parsed back by the
// string form to the same settings, and the values that the line cannot carry.
#include "gui/commandline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/names.h"
#include "processing/cmdline.h"

#ifdef _WIN32
#include <process.h>
// The Windows C runtime names this call `_getpid`; the alias lets the scratch file names below be
// built by the same `::getpid()` on both platforms.
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

// Every case starts from a fresh reset record, so a case lists only what it changes and the first
// table entry shows what the defaults produce on the line.
OptionsRecord ResetRecord() {
    OptionsRecord record;
    ResetOptions(&record);
    return record;
}

// Turns a thrown `std::string` into a return value, with an empty result meaning that nothing was
// thrown. Only that type is caught: any other exception leaves the helper and fails the test that
// called it.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::string& text) {
        return text;
    }
    return std::string();
}

// Reads the bytes untranslated. A file that cannot be opened yields an empty string, so a missing
// log shows up as a failed comparison and not as an error here.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One row of the table: `set` edits a reset record, and `expected` is the whole line, including
// the blank that follows its last word.
struct LineCase {
    const char* name;
    std::function<void(OptionsRecord&)> set;
    std::string expected;
};

// The table is built on the first call and then shared by reference; callers must apply `set` to a
// record of their own.
const std::vector<LineCase>& LineCases() {
    static const std::vector<LineCase> cases = {
        {"a reset record", [](OptionsRecord& r) { r.metadataFile = "m.xml"; },
         "--metadataFile=m.xml --sourceCRS=. --sourceFormat=.METERS. --targetCRS=. "
         "--targetFormat=.METERS. --displayPrecision=0.001 --gridLoading=BINARY "},
        {"a point with an authoritative vertical frame and a whole-year epoch",
         [](OptionsRecord& r) {
             r.metadataFile = "data/catalogue.xml";
             r.source.geodeticCRSid = "RGF93G";
             r.source.verticalCRSid = "IGN69H";
             r.source.useVerticalCRS = true;
             // The flag wins over the id set above: the line gets AUTHORITATIVE after the dot, and
             // IGN69H is not written for the source.
             r.source.verticalFrameAuthoritative = true;
             r.source.formatId = "ILPH";
             r.source.angularUnit = "DEGREES";
             // Trailing zeros go but the decimal point stays, hence "2010." on the line.
             r.source.epoch = 2010.0;
             // An `@` in a pathname is refused in file mode, so this value also shows that point
             // mode does not check what it leaves out.
             r.source.pathname = "not@written because of the mode";
             r.target.geodeticCRSid = "NTFLAMB2E";
             r.target.verticalCRSid = "IGN69H";
             r.target.useVerticalCRS = true;
             r.target.formatId = "IENHV";
             r.dataMode = DATAMODE_POINT;
             r.point.id = "p1";
             r.point.L = 2.35;
             r.point.P = 48.85;
             r.point.H = 120.5;
             r.point.E = 1.0;  // no letter E in the source format
         },
         "--metadataFile=data/catalogue.xml --sourceCRS=RGF93G.AUTHORITATIVE "
         "--sourceFormat=ILPH.METERS.DEGREES --sourceEpoch=2010. --targetCRS=NTFLAMB2E.IGN69H "
         "--targetFormat=IENHV.METERS. --displayPrecision=0.001 --gridLoading=BINARY p1 2.35 48.85 "
         "120.5 "},
        {"a data file with every optional piece",
         [](OptionsRecord& r) {
             r.metadataFile = "cat.xml";
             r.boundaryFile = "zone.bnd";
             r.logPathname = "run.log";
             r.source.geodeticCRSid = "RGF93G";
             r.source.formatId = "ILP";
             r.source.angularUnit = "DMS";
             // With the geodetic side switched off, the part before the dot stays empty
             // (".IGN69H"), and the id below, whose blank would otherwise be refused, is ignored.
             r.target.useGeodeticCRS = false;
             r.target.geodeticCRSid = "ignored id";
             r.target.verticalCRSid = "IGN69H";
             r.target.useVerticalCRS = true;
             r.target.formatId = "ENHV";
             r.target.epoch = 2015.25;
             r.geodeticTransfoId = "TSG1240";
             r.verticalTransfoId = "RAF20";
             r.displayPrecision = 0.0001;
             r.separator = "Tabulation";
             r.plainDMS = true;
             r.noPrintSppm = true;
             r.dataMode = DATAMODE_FILE;
             r.source.pathname = "my data/in points.txt";
             r.target.pathname = "out/result.txt";
         },
         "--metadataFile=cat.xml --boundaryFile=zone.bnd --logPathname=run.log "
         "--sourceCRS=RGF93G. --sourceFormat=ILP.METERS.DMS --targetCRS=.IGN69H "
         "--targetFormat=ENHV.METERS. --targetEpoch=2015.25 --transfoRequired=TSG1240.RAF20 "
         "--displayPrecision=0.0001 --separator=Tabulation --plainDMS --noPrintSppm "
         "--gridLoading=BINARY --sourcePathname=my@data/in@points.txt "
         "--targetPathname=out/result.txt "},
        {"a geocentric point led by a negative value",
         [](OptionsRecord& r) {
             r.metadataFile = "m.xml";
             r.source.geodeticCRSid = "RGF93GEOC";
             r.source.formatId = "XYZ";
             r.target.geodeticCRSid = "RGF93G";
             r.target.formatId = "ILPH";
             r.target.angularUnit = "DEGREES";
             // With a vertical operation alone the dot is still written (".RAF20"), since the dot
             // tells the parser which of the two ids it is reading.
             r.verticalTransfoId = "RAF20";
             r.separator = ";";
             r.dataMode = DATAMODE_POINT;
             // The format has no letter I, so this number is the first word after the options; its
             // leading minus must not make the parser take it for an option.
             r.point.X = -4201575.1234;
             r.point.Y = -168001.5;
             // Four decimals are kept: 4779239.00004 rounds to 4779239.0000, and stripping the
             // zeros leaves "4779239.".
             r.point.Z = 4779239.00004;
         },
         "--metadataFile=m.xml --sourceCRS=RGF93GEOC. --sourceFormat=XYZ.METERS. "
         "--targetCRS=RGF93G. --targetFormat=ILPH.METERS.DEGREES --transfoRequired=.RAF20 "
         "--displayPrecision=0.001 --separator=; --gridLoading=BINARY -4201575.1234 -168001.5 "
         "4779239. "},
        {"angles with 10 decimals and a height of 0",
         [](OptionsRecord& r) {
             r.metadataFile = "m.xml";
             r.source.geodeticCRSid = "RGF93G";
             r.source.formatId = "LPH";
             r.source.angularUnit = "DMS";
             // Rounding to four decimals carries into the whole part: 2009.99996 becomes
             // 2010.0000, written "2010.".
             r.source.epoch = 2009.99996;
             r.target.geodeticCRSid = "LAMB93";
             r.target.formatId = "ENH";
             // Unlike epochs and coordinates, a whole precision is written without a decimal
             // point: "1", not "1.".
             r.displayPrecision = 1.0;
             r.separator = "Comma";
             r.dataMode = DATAMODE_POINT;
             r.point.L = 2.1234567891;
             r.point.P = -48.0000000001;
             r.point.H = 0.0;
         },
         "--metadataFile=m.xml --sourceCRS=RGF93G. --sourceFormat=LPH.METERS.DMS "
         "--sourceEpoch=2010. --targetCRS=LAMB93. --targetFormat=ENH.METERS. "
         "--displayPrecision=1 --separator=Comma --gridLoading=BINARY 2.1234567891 "
         "-48.0000000001 0. "},
        {"a projected point and separators holding white space",
         [](OptionsRecord& r) {
             r.metadataFile = "m.xml";
             r.source.geodeticCRSid = "LAMB93";
             r.source.verticalCRSid = "IGN69H";
             r.source.useVerticalCRS = true;
             r.source.formatId = "IENV";
             r.target.geodeticCRSid = "RGF93G";
             // A raw tab would be white space between words, so the line carries the name
             // Tabulation instead.
             r.separator = "\t";
             r.dataMode = DATAMODE_POINT;
             r.point.id = "A-12";
             r.point.E = 652000.25;
             r.point.N = 6862000.75;
             r.point.V = 35.1;
         },
         "--metadataFile=m.xml --sourceCRS=LAMB93.IGN69H --sourceFormat=IENV.METERS. "
         "--targetCRS=RGF93G. --targetFormat=.METERS. --displayPrecision=0.001 "
         "--separator=Tabulation --gridLoading=BINARY A-12 652000.25 6862000.75 35.1 "},
        {"a mode with neither point nor files",
         [](OptionsRecord& r) {
             r.metadataFile = "m.xml";
             // The blanks after the semicolon are dropped, which is why the parsed separator is
             // compared by its character and not by its text.
             r.separator = ";  ";
             // This mode writes neither pathnames nor point values, so the pathname and the id set
             // below must not appear.
             r.dataMode = DATAMODE_LIST;
             r.source.pathname = "in.txt";
             r.point.id = "p1";
         },
         "--metadataFile=m.xml --sourceCRS=. --sourceFormat=.METERS. --targetCRS=. "
         "--targetFormat=.METERS. --displayPrecision=0.001 --separator=; --gridLoading=BINARY "},
    };
    return cases;
}

// The settings of `p`, parsed from the command line of `r`, are those that `r` asks for.
void ExpectParsedBack(const OptionsRecord& r, const OptionsRecord& p) {
    EXPECT_EQ(p.metadataFile, r.metadataFile);
    EXPECT_EQ(p.boundaryFile, r.boundaryFile);
    EXPECT_EQ(p.logPathname, r.logPathname);
    using Sides = std::pair<const EndpointOptions*, const EndpointOptions*>;
    for (const auto& [side, parsed] : {Sides{&r.source, &p.source}, Sides{&r.target, &p.target}}) {
        EXPECT_EQ(parsed->geodeticCRSid, side->useGeodeticCRS ? side->geodeticCRSid : "");
        // Same precedence as on the line: nothing when the vertical side is off, then the
        // authoritative flag, and only then the id.
        const std::string vertical = !side->useVerticalCRS              ? ""
                                     : side->verticalFrameAuthoritative ? "AUTHORITATIVE"
                                                                        : side->verticalCRSid;
        EXPECT_EQ(parsed->verticalCRSid, vertical);
        EXPECT_EQ(parsed->formatId, side->formatId);
        EXPECT_EQ(parsed->linearUnit, side->linearUnit);
        EXPECT_EQ(parsed->angularUnit, side->angularUnit);
    }
    // The line keeps four decimals of an epoch, so the expected value is rounded likewise; the
    // tolerant comparison absorbs the last-bit difference between this division and parsing the
    // decimal text.
    EXPECT_DOUBLE_EQ(p.source.epoch, std::round(r.source.epoch * 1e4) / 1e4);
    EXPECT_DOUBLE_EQ(p.target.epoch, std::round(r.target.epoch * 1e4) / 1e4);
    EXPECT_EQ(p.geodeticTransfoId, r.geodeticTransfoId);
    EXPECT_EQ(p.verticalTransfoId, r.verticalTransfoId);
    EXPECT_EQ(p.displayPrecision, r.displayPrecision);
    EXPECT_EQ(SeparatorChar(p.separator), SeparatorChar(r.separator));
    EXPECT_EQ(p.plainDMS, r.plainDMS);
    EXPECT_EQ(p.noPrintSppm, r.noPrintSppm);
    EXPECT_EQ(p.gridLoading, "BINARY");
    const bool point = r.dataMode == DATAMODE_POINT;
    const bool file = r.dataMode == DATAMODE_FILE;
    EXPECT_EQ(p.source.pathname, file ? r.source.pathname : "");
    EXPECT_EQ(p.target.pathname, file ? r.target.pathname : "");
    const PointRecord& a = r.point;
    const PointRecord& b = p.point;
    const std::string& format = r.source.formatId;
    // A point value is expected back only in point mode and only when the source format holds its
    // letter; otherwise the parsed field must keep its empty or zero value.
    auto has = [&](char letter) { return point && format.find(letter) != std::string::npos; };
    EXPECT_EQ(b.id, has('I') ? a.id : "");
    EXPECT_EQ(b.X, has('X') ? a.X : 0.0);
    EXPECT_EQ(b.Y, has('Y') ? a.Y : 0.0);
    // Z alone is rounded because it is the only coordinate in the table with more decimals than
    // the line keeps. A new case with a longer value in another field needs the same treatment
    // there.
    EXPECT_DOUBLE_EQ(b.Z, has('Z') ? std::round(a.Z * 1e4) / 1e4 : 0.0);
    EXPECT_EQ(b.L, has('L') ? a.L : 0.0);
    EXPECT_EQ(b.P, has('P') ? a.P : 0.0);
    EXPECT_EQ(b.H, has('H') ? a.H : 0.0);
    EXPECT_EQ(b.E, has('E') ? a.E : 0.0);
    EXPECT_EQ(b.N, has('N') ? a.N : 0.0);
    EXPECT_EQ(b.V, has('V') ? a.V : 0.0);
}

TEST(BuildCommandLine, GivesTheExactLineThatParsesBack) {
    for (const LineCase& c : LineCases()) {
        SCOPED_TRACE(c.name);
        OptionsRecord record = ResetRecord();
        c.set(record);
        std::string line;
        // An ASSERT ends the whole test, so later cases do not run; without a line there would be
        // nothing meaningful to parse.
        ASSERT_EQ(ErrorOf([&] { line = BuildCommandLine(&record); }), "");
        EXPECT_EQ(line, c.expected);

        // Deliberately not passed through `ResetRecord`: whatever the line omits has to come from
        // the parser or from the member defaults.
        OptionsRecord parsed;
        ASSERT_EQ(ErrorOf([&] { ParseCommandString(line, &parsed); }), "");
        ExpectParsedBack(record, parsed);
    }
}

TEST(BuildCommandLine, BlankSeparatorsAreNotWritten) {
    for (const std::string separator : {"_", "Space", " ", "", "   "}) {
        // The brackets make empty and all-blank separators visible in a failure message.
        SCOPED_TRACE("[" + separator + "]");
        OptionsRecord record = ResetRecord();
        record.separator = separator;
        EXPECT_EQ(BuildCommandLine(&record).find("--separator"), std::string::npos);
    }
}

// Building accepts an empty id although the format asks for one. The empty word leaves two blanks
// before 2.35, and the parser then reports the coordinates instead of taking 2.35 as the id.
TEST(BuildCommandLine, EmptyPointIdMakesTheLineFailToParse) {
    OptionsRecord record = ResetRecord();
    record.metadataFile = "m.xml";
    record.source.geodeticCRSid = "RGF93G";
    record.source.formatId = "ILP";
    record.dataMode = DATAMODE_POINT;
    record.point.L = 2.35;
    record.point.P = 48.85;
    const std::string line = BuildCommandLine(&record);
    EXPECT_EQ(line,
              "--metadataFile=m.xml --sourceCRS=RGF93G. --sourceFormat=ILP.METERS. --targetCRS=. "
              "--targetFormat=.METERS. --displayPrecision=0.001 --gridLoading=BINARY  2.35 48.85 ");
    OptionsRecord parsed;
    EXPECT_EQ(ErrorOf([&] { ParseCommandString(line, &parsed); }),
              ErrorCode[ERR_BAD_COORDINATE_INPUT] + ":  2.35 48.85");
}

// `option` is the name the message gives: an option name without its dashes, or `id` or the
// coordinate letter for a point value. `value` is the refused text as printed.
struct RefusalCase {
    std::function<void(OptionsRecord&)> set;
    std::string option;
    std::string value;
};

TEST(BuildCommandLine, RefusesValuesTheLineCannotCarry) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::filesystem::path scratch = std::filesystem::temp_directory_path();
    // The process id keeps test processes that run at the same time from sharing a log file.
    const std::string pid = std::to_string(::getpid());
    const std::string log = (scratch / ("orvex_commandline_" + pid + ".log")).string();
    const std::string blankLog = (scratch / ("orvex commandline " + pid + ".log")).string();
    const std::vector<RefusalCase> cases = {
        {[](OptionsRecord& r) { r.metadataFile = "my catalogue.xml"; }, "metadataFile",
         "my catalogue.xml"},
        {[](OptionsRecord& r) { r.boundaryFile = "zone\t1.bnd"; }, "boundaryFile", "zone\t1.bnd"},
        {[&](OptionsRecord& r) { r.logPathname = blankLog; }, "logPathname", blankLog},
        {[](OptionsRecord& r) {
             r.dataMode = DATAMODE_FILE;
             // Since `@` stands for a blank, a real one would come back as "points 2024.txt".
             r.source.pathname = "points@2024.txt";
         },
         "sourcePathname", "points@2024.txt"},
        {[](OptionsRecord& r) {
             r.dataMode = DATAMODE_FILE;
             r.source.pathname = "in.txt";
             // Only the blank has a substitute; a line feed in a pathname is refused.
             r.target.pathname = "out\nfile.txt";
         },
         "targetPathname", "out\nfile.txt"},
        {[](OptionsRecord& r) { r.source.geodeticCRSid = "RGF93.G"; }, "sourceCRS", "RGF93.G"},
        {[](OptionsRecord& r) {
             r.target.verticalCRSid = "IGN 69";
             r.target.useVerticalCRS = true;
         },
         "targetCRS", "IGN 69"},
        {[](OptionsRecord& r) { r.target.geodeticCRSid = "X --getCRSlist"; }, "targetCRS",
         "X --getCRSlist"},
        {[](OptionsRecord& r) { r.source.angularUnit = "DEG REES"; }, "sourceFormat", "DEG REES"},
        {[](OptionsRecord& r) { r.target.formatId = "EN.H"; }, "targetFormat", "EN.H"},
        {[](OptionsRecord& r) { r.geodeticTransfoId = "T.1"; }, "transfoRequired", "T.1"},
        {[&](OptionsRecord& r) { r.source.epoch = nan; }, "sourceEpoch", "nan"},
        {[&](OptionsRecord& r) { r.displayPrecision = inf; }, "displayPrecision", "inf"},
        {[](OptionsRecord& r) { r.separator = "\n"; }, "separator", "\n"},
        {[](OptionsRecord& r) {
             r.dataMode = DATAMODE_POINT;
             r.source.formatId = "ILP";
             // A hyphen is refused only at the start of an id, where it would look like an option;
             // "A-12" in the table above passes.
             r.point.id = "-a";
         },
         "id", "-a"},
        {[](OptionsRecord& r) {
             r.dataMode = DATAMODE_POINT;
             r.source.formatId = "ILP";
             r.point.id = "--help";
         },
         "id", "--help"},
        {[](OptionsRecord& r) {
             r.dataMode = DATAMODE_POINT;
             r.source.formatId = "ILP";
             r.point.id = "p 1";
         },
         "id", "p 1"},
        {[&](OptionsRecord& r) {
             r.dataMode = DATAMODE_POINT;
             r.source.formatId = "LP";
             // The sign is kept in the message, so negative infinity is reported as "-inf".
             r.point.L = -inf;
         },
         "L", "-inf"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.option);
        OptionsRecord record = ResetRecord();
        record.metadataFile = "m.xml";
        c.set(record);
        // The case that refuses the log path itself keeps its own path, and its message is still
        // expected in that file.
        if (record.logPathname.empty()) record.logPathname = log;
        const std::string message = CommandLineValueRefused + c.option + ": " + c.value;
        EXPECT_EQ(ErrorOf([&] { BuildCommandLine(&record); }), message);
        // Most cases share one log file, so exact equality also shows that each refusal replaces
        // the earlier content and does not append to it.
        EXPECT_EQ(ReadFile(record.logPathname), ErrorTag + "\n" + message + "\n");
    }
    std::filesystem::remove(log);
    std::filesystem::remove(blankLog);
}

// Each value here would be refused if it were written; a switched-off side or the mode keeps it
// off the line, and checks apply only to what is written.
TEST(BuildCommandLine, UnwrittenValuesAreNotRefused) {
    OptionsRecord record = ResetRecord();
    record.metadataFile = "m.xml";
    record.source.useGeodeticCRS = false;
    record.source.geodeticCRSid = "has a blank";
    record.target.verticalCRSid = "IGN.69";
    record.point.id = "--help";
    record.source.formatId = "ILP";
    record.source.pathname = "a@b.txt";
    record.dataMode = 0;
    EXPECT_EQ(ErrorOf([&] { BuildCommandLine(&record); }), "");
}

}  // namespace
