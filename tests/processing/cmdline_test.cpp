// Command-line parser, option rules, point values, string form and help text.
#include "processing/cmdline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/names.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

// Parses the arguments (argv[0] is added) into a fresh record; returns the thrown text, or ""
// when the parse succeeded.
std::string Parse(const std::vector<std::string>& arguments, OptionsRecord* record,
                  int* index = nullptr) {
    // The string "orvexCmd" stands at index 0, so the first real argument has index 1. The vector
    // stores pointers into the strings of `arguments`, which must outlive the call.
    std::vector<const char*> argv{"orvexCmd"};
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    // Stands in when the caller does not ask for the index, so the parser is handed a valid
    // pointer in either case.
    int localIndex = -1;
    try {
        ParseCommandLine(record, static_cast<int>(argv.size()), argv.data(),
                         index != nullptr ? index : &localIndex);
    } catch (const std::string& text) {
        // The parser reports errors by throwing a std::string. Another exception type is not
        // caught here and fails the running test.
        return text;
    }
    return std::string();
}

// One successful parse: the arguments to pass and the expectations to run on the record they
// produce. The name appears in the failure trace.
struct ParseCase {
    const char* name;
    std::vector<std::string> arguments;
    std::function<void(const OptionsRecord&)> check;
};

TEST(ParseCommandLine, AppliesOptions) {
    // Long enough to show up a fixed buffer of 256 bytes or less on the way to the record.
    const std::string longValue(300, 'a');
    const std::vector<ParseCase> cases = {
        {"a later CRS option sets only the parts it gives",
         {"--sourceCRS=A.B", "--sourceCRS=C"},
         [](const OptionsRecord& r) {
             // The second value has no dot, so it carries a geodetic part alone: "A" is replaced
             // by "C" while "B" stays from the first option.
             EXPECT_EQ(r.source.geodeticCRSid, "C");
             EXPECT_EQ(r.source.verticalCRSid, "B");
         }},
        {"a trailing dot empties the vertical CRS",
         {"--sourceCRS=A.B", "--sourceCRS=NTFLAMB3."},
         [](const OptionsRecord& r) {
             // Here the dot is present with nothing behind it, which counts as giving an empty
             // vertical part. Without the dot, "B" would have stayed.
             EXPECT_EQ(r.source.geodeticCRSid, "NTFLAMB3");
             EXPECT_EQ(r.source.verticalCRSid, "");
         }},
        {"UNDEFINED frames and CRSs become empty",
         {"--targetCRS=UNDEFINED.UNDEFINED", "-iUNDEFINED.RAF09"},
         [](const OptionsRecord& r) {
             // The word UNDEFINED is stored as an empty string, part by part: in the frame option
             // the geodetic half is emptied while RAF09 is kept.
             EXPECT_EQ(r.target.geodeticCRSid, "");
             EXPECT_EQ(r.target.verticalCRSid, "");
             EXPECT_EQ(r.source.geodeticFrameId, "");
             EXPECT_EQ(r.source.verticalFrameId, "RAF09");
         }},
        {"required transformations keep UNDEFINED",
         {"--transfoRequired=UNDEFINED.T2"},
         [](const OptionsRecord& r) {
             // Unlike the CRS and frame options, this one stores the word itself, so code reading
             // these two members has to tell "UNDEFINED" from an empty string.
             EXPECT_EQ(r.geodeticTransfoId, "UNDEFINED");
             EXPECT_EQ(r.verticalTransfoId, "T2");
         }},
        {"a format alone keeps the units",
         {"--sourceFormat=ENH"},
         [](const OptionsRecord& r) {
             // METERS and the empty angular unit were not given by the option, so they are what
             // the reset left in the record.
             EXPECT_EQ(r.source.formatId, "ENH");
             EXPECT_EQ(r.source.linearUnit, "METERS");
             EXPECT_EQ(r.source.angularUnit, "");
         }},
        {"a format with both units",
         {"-F", "ILP.METERS.DEGREES"},
         [](const OptionsRecord& r) {
             EXPECT_EQ(r.target.formatId, "ILP");
             EXPECT_EQ(r.target.linearUnit, "METERS");
             EXPECT_EQ(r.target.angularUnit, "DEGREES");
         }},
        {"empty format parts before a unit",
         {"--sourceFormat=..SECONDS"},
         [](const OptionsRecord& r) {
             // Two dots mean all three parts are given, so the empty middle part overwrites the
             // default METERS. Compare the case of a format alone, where the missing parts leave
             // the units untouched.
             EXPECT_EQ(r.source.formatId, "");
             EXPECT_EQ(r.source.linearUnit, "");
             EXPECT_EQ(r.source.angularUnit, "SECONDS");
         }},
        {"epochs and precision",
         {"--sourceEpoch=2015.5", "-E", "2010.25", "-n0.01"},
         [](const OptionsRecord& r) {
             // Exact comparison works here: 2015.5 and 2010.25 have exact binary forms, and 0.01
             // has to be read to the same nearest double as the literal.
             EXPECT_EQ(r.source.epoch, 2015.5);
             EXPECT_EQ(r.target.epoch, 2010.25);
             EXPECT_EQ(r.displayPrecision, 0.01);
         }},
        {"a short option takes the next argument whatever it looks like",
         {"-e", "-5", "-s", "-weird"},
         [](const OptionsRecord& r) {
             // A short option without a joined value consumes the next argument before anything
             // looks at its dash. So "-5" becomes the epoch and "-weird" a CRS id, not an unknown
             // option.
             EXPECT_EQ(r.source.epoch, -5.0);
             EXPECT_EQ(r.source.geodeticCRSid, "-weird");
         }},
        {"joined short value",
         {"-mfile.xml"},
         [](const OptionsRecord& r) { EXPECT_EQ(r.metadataFile, "file.xml"); }},
        {"separate short value",
         {"-m", "file.xml"},
         [](const OptionsRecord& r) { EXPECT_EQ(r.metadataFile, "file.xml"); }},
        {"plain text options",
         {"-bzone.txt", "--gridLoading=BINARY", "-olog.txt", "-OJSON", "--separator=;"},
         [](const OptionsRecord& r) {
             // Case matters for short letters: -o sets the log path and -O the output format in
             // the same command line.
             EXPECT_EQ(r.boundaryFile, "zone.txt");
             EXPECT_EQ(r.gridLoading, "BINARY");
             EXPECT_EQ(r.logPathname, "log.txt");
             EXPECT_EQ(r.outputFormat, "JSON");
             EXPECT_EQ(r.separator, ";");
         }},
        {"a long name followed by more letters is that option",
         {"--helpme"},
         [](const OptionsRecord& r) {
             // A long name is matched by its beginning, so "--helpme" selects help. This is why no
             // name in the option table may begin another one, which the OptionTable test checks.
             EXPECT_EQ(r.displayHelp, 1);
             EXPECT_EQ(r.operation, "displayHelp");
         }},
        {"what follows a long option without value is ignored",
         {"--verbose=yes"},
         [](const OptionsRecord& r) { EXPECT_EQ(r.verbose, 1); }},
        {"the rest of a short option without value is ignored",
         {"-qQ"},
         [](const OptionsRecord& r) {
             // Short flags cannot be bundled: the "Q" after "-q" is dropped and not read as a
             // second option.
             EXPECT_EQ(r.quiet, 1);
             EXPECT_EQ(r.verbose, 0);
         }},
        {"verbose after quiet",
         {"-q", "--verbose"},
         [](const OptionsRecord& r) {
             // Verbose clears the quiet flag set before it, so the two are not both on after this
             // parse.
             EXPECT_EQ(r.quiet, 0);
             EXPECT_EQ(r.verbose, 1);
         }},
        {"flag options",
         {"-c", "-C", "-d", "-D", "-R"},
         [](const OptionsRecord& r) {
             EXPECT_EQ(r.processAsVector, 1);
             EXPECT_EQ(r.loadAsVector, 1);
             EXPECT_TRUE(r.plainDMS);
             EXPECT_TRUE(r.noPrintSppm);
             EXPECT_EQ(r.followUpTransfos, 1);
         }},
        {"a query names the operation",
         {"--getCRSlist"},
         [](const OptionsRecord& r) {
             EXPECT_EQ(r.getCRSlist, 1);
             EXPECT_EQ(r.operation, "getCRSlist");
         }},
        {"the last query names the operation",
         {"-t", "-Z"},
         [](const OptionsRecord& r) {
             // Both flags stay set, but the operation is a single name that each query overwrites,
             // so -Z wins over the earlier -t.
             EXPECT_EQ(r.runTest, 1);
             EXPECT_EQ(r.getTargetVerticalCRS, 1);
             EXPECT_EQ(r.operation, "getTargetVerticalCRS");
         }},
        {"a value of 300 characters is kept whole",
         {"--metadataFile=" + longValue},
         [longValue](const OptionsRecord& r) { EXPECT_EQ(r.metadataFile, longValue); }},
        {"point values in the order of the format",
         {"--sourceFormat=ILPH", "p1", "2.35", "48.85", "100"},
         [](const OptionsRecord& r) {
             EXPECT_EQ(r.point.id, "p1");
             EXPECT_EQ(r.point.L, 2.35);
             EXPECT_EQ(r.point.P, 48.85);
             EXPECT_EQ(r.point.H, 100.0);
             EXPECT_EQ(r.point.coordinateKind, 0);
         }},
        {"negative numbers are values",
         {"-fENV", "-12.5", "-1e3", "+7"},
         [](const OptionsRecord& r) {
             // An argument that starts with a dash but reads as a number opens the list of values:
             // -1e3 gives -1000. Compare "-Hvalue" in the error table, which is refused as a short
             // option.
             EXPECT_EQ(r.point.E, -12.5);
             EXPECT_EQ(r.point.N, -1000.0);
             EXPECT_EQ(r.point.V, 7.0);
         }},
        {"an option after the first value is a value",
         {"-fXYZI", "1", "2", "3", "--help"},
         [](const OptionsRecord& r) {
             EXPECT_EQ(r.point.X, 1.0);
             EXPECT_EQ(r.point.Z, 3.0);
             EXPECT_EQ(r.point.id, "--help");
             EXPECT_EQ(r.displayHelp, 0);
         }},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsRecord record;
        int index = 0;
        // ASSERT stops the whole test at the first parse that throws, because the index and the
        // record would then mean nothing to the checks below.
        ASSERT_EQ(Parse(c.arguments, &record, &index), "");
        // On success the index ends one past the last argument, which equals argc: five arguments
        // give 6, counting the program name.
        EXPECT_EQ(index, static_cast<int>(c.arguments.size()) + 1);
        c.check(record);
    }
}

// The string form has no quoting: an '@' in a data-file path stands for a blank there, and in the
// exported entry that parses the same way. An argument vector of orvexCmd carries its own
// blanks, and its '@' is a character of the path.
TEST(ParseCommandLine, AnAtSignInAPathIsABlankOnlyWhereAsked) {
    // Covers the long form and the joined short form, plus a path that is not a data file and must
    // keep its '@' in both modes.
    const std::vector<std::string> arguments = {"--sourcePathname=my@data@file.txt",
                                                "-Pout@put.txt", "--metadataFile=cat@1.xml"};
    struct AtCase {
        PathAtSign atSign;
        std::string source, target;
    };
    for (const AtCase& c : {AtCase{PATH_AT_IS_BLANK, "my data file.txt", "out put.txt"},
                            AtCase{PATH_AT_KEPT, "my@data@file.txt", "out@put.txt"}}) {
        SCOPED_TRACE(c.source);
        std::vector<const char*> argv{"orvexCmd"};
        for (const std::string& a : arguments) argv.push_back(a.c_str());
        OptionsRecord record;
        int index = 0;
        // Called directly because the Parse helper has no parameter for the '@' mode. A thrown
        // error would fail the test by escaping.
        ParseCommandLine(&record, static_cast<int>(argv.size()), argv.data(), &index, c.atSign);
        EXPECT_EQ(record.source.pathname, c.source);
        EXPECT_EQ(record.target.pathname, c.target);
        EXPECT_EQ(record.metadataFile, "cat@1.xml");  // only the data-file paths
    }
    OptionsRecord record;
    ParseCommandString("--sourcePathname=my@data@file.txt -Pout@put.txt", &record);
    EXPECT_EQ(record.source.pathname, "my data file.txt");
    EXPECT_EQ(record.target.pathname, "out put.txt");
}

TEST(ParseCommandLine, ResetsTheRecordButKeepsTheLogPath) {
    OptionsRecord record;
    // Gives every member a known start before three of them are changed, so a later difference can
    // come from the parse alone.
    ResetOptions(&record);
    record.logPathname = "run.log";
    record.metadataFile = "old.xml";
    record.getCRSlist = 1;
    // Starts at a value the parser cannot leave by accident: the 1 expected below has to be
    // written by the call, even with no arguments at all.
    int index = -1;
    ASSERT_EQ(Parse({}, &record, &index), "");
    EXPECT_EQ(index, 1);
    // Of the three members changed above, the log path alone survives the reset at the start of a
    // parse. The other two return to their defaults.
    EXPECT_EQ(record.logPathname, "run.log");
    EXPECT_EQ(record.metadataFile, "");
    EXPECT_EQ(record.getCRSlist, 0);
    EXPECT_EQ(record.gridLoading, "UNDEFINED");
    EXPECT_EQ(record.separator, "_");
    EXPECT_EQ(record.displayPrecision, 0.001);
    EXPECT_EQ(record.source.dataFileKind, 1);
    EXPECT_EQ(record.target.linearUnit, "METERS");
}

// One failing parse and its full message, compared character by character, blanks included.
struct ErrorCase {
    std::vector<std::string> arguments;
    std::string message;
};

TEST(ParseCommandLine, ThrowsItsMessages) {
    // Coordinate errors list the values up to the one where reading stopped, each preceded by a
    // blank: "2,35" is refused before 48.85 is reached, so 48.85 is not listed. That also explains
    // the double blank after the colon, and why an empty value leaves the message ending in two
    // blanks. A set that ends too early gives "Bad coordinate input." instead, as LPH with two
    // values does.
    const std::vector<ErrorCase> cases = {
        {{"-m"}, "Invalid option without argument: -m"},
        {{"--sourceCRS="}, "Invalid option without argument: --sourceCRS="},
        {{"--source=1"}, "Invalid long option name: --source=1"},
        {{"--sourceCRS"}, "Invalid long option name: --sourceCRS"},
        {{"--sourceCRS:A.B"}, "Invalid long option name: --sourceCRS:A.B"},
        {{"--"}, "Invalid long option name: --"},
        {{"--usage"}, "Unknown error"},
        {{"--quiet", "-K"}, "Invalid short option name: -K"},
        {{"-sA", "-Hvalue", "1"}, "Invalid short option name: -Hvalue"},
        {{"-fLP", "2.35", "48.85", "100"}, "Invalid option or argument:  2.35 48.85 100"},
        {{"-fLPH", "2.35", "48.85"}, "Bad coordinate input.:  2.35 48.85"},
        {{"-fENHCS", "1", "2"}, "Bad coordinate input.:  1 2"},
        {{"-fENHCS", "1", "2", "3"}, "Bad coordinate input.:  1 2 3"},
        {{"-fENHCS", "1", "2", "3", "4"}, "Invalid option or argument:  1 2 3 4"},
        {{"2.35"}, "Invalid option or argument:  2.35"},
        {{"-fLP", "2,35", "48.85"}, "Invalid option or argument:  2,35"},
        {{"-fLP", "2.35", "48.85abc"}, "Invalid option or argument:  2.35 48.85abc"},
        {{"-fLP", "", "1"}, "Invalid option or argument:  "},
        {{"-fLP", "abc", "1"}, "Invalid option or argument:  abc"},
        {{"-fIL", "", "1"}, "Invalid option or argument:  "},
        {{"-fLP", "nan", "1"}, "Invalid option or argument:  nan"},
        {{"-fLP", "inf", "1"}, "Invalid option or argument:  inf"},
        {{"-fLP", "1e400", "1"}, "Invalid option or argument:  1e400"},
        {{"-fLP", "0x10", "1"}, "Invalid option or argument:  0x10"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.message);
        OptionsRecord record;
        // The record needs no preparation, since the parse resets it before applying options.
        EXPECT_EQ(Parse(c.arguments, &record), c.message);
    }
}

// The epochs and the display precision are numbers that make up the whole value, as the
// coordinates are: "2015,5" read as its leading 2015 would lose half a year of motion, "0,001"
// as 0 would print whole units. Every form of the option gives the same message, in the long
// form, and the member keeps its value.
TEST(ParseCommandLine, NumericOptionsAreReadWhole) {
    // The member is read through a function because the epochs lie inside the nested source and
    // target parts, where a plain pointer to a member of OptionsRecord does not reach.
    struct NumericOption {
        const char* longName;
        char letter;
        std::function<double(const OptionsRecord&)> member;
    };
    const std::vector<NumericOption> options = {
        {"sourceEpoch", 'e', [](const OptionsRecord& r) { return r.source.epoch; }},
        {"targetEpoch", 'E', [](const OptionsRecord& r) { return r.target.epoch; }},
        {"displayPrecision", 'n', [](const OptionsRecord& r) { return r.displayPrecision; }},
    };
    // The number counts when `reads` is true; the refused rows carry a 0 that is never compared.
    struct ValueCase {
        std::string value;
        bool reads;
        double number;
    };
    // Blanks around a number are accepted, as are a missing digit before or after the point and a
    // leading plus. Refused are a comma, trailing letters, words for infinity or not-a-number,
    // hexadecimal, an exponent without digits, and 1e400, which overflows a double.
    const std::vector<ValueCase> values = {
        {"2015.5", true, 2015.5}, {"-5", true, -5.0},  {"+.5", true, 0.5}, {"1e3", true, 1000.0},
        {"2010.", true, 2010.0},  {" 4", true, 4.0},   {"4 ", true, 4.0},  {"0.001", true, 0.001},
        {"2015,5", false, 0},     {"0,001", false, 0}, {"abc", false, 0},  {"2010.25xyz", false, 0},
        {"nan", false, 0},        {"inf", false, 0},   {"-inf", false, 0}, {"1e400", false, 0},
        {"0x10", false, 0},       {"++1", false, 0},   {"1e", false, 0},   {".", false, 0},
        {"", false, 0},
    };
    for (const NumericOption& option : options) {
        const std::string name = option.longName;
        // Holds the defaults that a refused value must leave in place.
        OptionsRecord reset;
        ResetOptions(&reset);
        for (const ValueCase& v : values) {
            std::vector<std::vector<std::string>> forms = {
                {"-" + std::string(1, option.letter), v.value}};
            // An empty value can be passed as a separate argument alone. Joined, it would leave
            // "--sourceEpoch=" or a bare "-e", which fail earlier with "Invalid option without
            // argument".
            if (!v.value.empty()) {
                forms.push_back({"--" + name + "=" + v.value});
                forms.push_back({"-" + std::string(1, option.letter) + v.value});
            }
            for (const std::vector<std::string>& form : forms) {
                SCOPED_TRACE(form[0] + (form.size() > 1 ? " [" + form[1] + "]" : ""));
                OptionsRecord record;
                const std::string error = Parse(form, &record);
                if (v.reads) {
                    EXPECT_EQ(error, "");
                    EXPECT_EQ(option.member(record), v.number);
                } else {
                    // The short forms are reported under the long name too: "-e" with "2015,5"
                    // gives "--sourceEpoch=2015,5" in the message.
                    EXPECT_EQ(error, "Invalid option or argument: --" + name + "=" + v.value);
                    EXPECT_EQ(option.member(record), option.member(reset));
                }
            }
        }
    }
    // The string form reads them the same way.
    OptionsRecord record;
    // ADD_FAILURE records the failure and goes on, so the catch below handles nothing but the text
    // thrown by the parser.
    try {
        ParseCommandString("--sourceCRS=A --displayPrecision=0,001", &record);
        ADD_FAILURE() << "no error";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "Invalid option or argument: --displayPrecision=0,001");
    }
}

// gridLoading takes the names of the loading modes as written; a misspelt or lower-case name is
// refused, never run in the default mode. HEADER and XML pass here: the operation set-up refuses
// them for a run that transforms points, and the queries load no grid.
TEST(ParseCommandLine, GridLoadingTakesTheNamesOfTheModes) {
    for (const std::string name : {"UNDEFINED", "BINARY", "ARRAY", "HEADER", "XML"}) {
        SCOPED_TRACE(name);
        OptionsRecord record;
        EXPECT_EQ(Parse({"--gridLoading=" + name}, &record), "");
        EXPECT_EQ(record.gridLoading, name);
        // The same record serves twice. Each parse resets gridLoading to UNDEFINED first, so this
        // check does not pass on the value left by the long form.
        EXPECT_EQ(Parse({"-g", name}, &record), "");
        EXPECT_EQ(record.gridLoading, name);
    }
    // Near misses: a typing error, wrong case, a blank at either end, a longer name and an empty
    // one. The match is exact, with no trimming, unlike the numeric options, which accept blanks.
    for (const std::string name :
         {"BINAY", "binary", "Array", "ARRAY ", " XML", "LOAD_ARRAY", ""}) {
        SCOPED_TRACE("[" + name + "]");
        // The message is the same for each form of the option and offers three of the five
        // accepted names.
        const std::string refusal = "Invalid option or argument: --gridLoading=" + name +
                                    " (one of: BINARY, ARRAY, UNDEFINED)";
        OptionsRecord record;
        EXPECT_EQ(Parse({"-g", name}, &record), refusal);
        EXPECT_EQ(record.gridLoading, "UNDEFINED");
        // An empty name works as a separate argument alone; the joined forms would count as an
        // option without argument.
        if (name.empty()) continue;
        EXPECT_EQ(Parse({"--gridLoading=" + name}, &record), refusal);
        // The string form splits at white space, so "ARRAY " would arrive there as the accepted
        // name ARRAY, and " XML" as a bare "-g" followed by "XML".
        if (name.find(' ') != std::string::npos) continue;
        try {
            ParseCommandString("-g" + name, &record);
            ADD_FAILURE() << "no error";
        } catch (const std::string& text) {
            EXPECT_EQ(text, refusal);
        }
    }
}

TEST(ParseCommandLine, KeepsWhatWasAppliedBeforeAnError) {
    OptionsRecord record;
    EXPECT_EQ(Parse({"-OJSON", "--bad"}, &record), "Invalid long option name: --bad");
    // Options take effect one by one as they are read, and an error does not roll them back. A
    // caller that catches the text is left with a partly filled record.
    EXPECT_EQ(record.outputFormat, "JSON");
}

TEST(ApplyOption, RefusesTheOptionWithoutLetter) {
    OptionsRecord record;
    // ApplyOption is called here without the parser, which would otherwise have reset the record.
    ResetOptions(&record);
    try {
        ApplyOption('\0', "", &record);
        FAIL() << "no error";
    } catch (const std::string& text) {
        EXPECT_EQ(text, ErrorCode[ERR_UNKNOWN]);
    }
}

// Each mode and query option, long or short, sets its own flag and no other, and names the
// operation after its long name.
TEST(ApplyOption, EachModeAndQueryOptionSetsItsOwnFlag) {
    // Pairs an option with the flag it owns. The pointer to member lets the loop below read any of
    // the flags from any record.
    struct FlagCase {
        const char* longName;
        char letter;
        int OptionsRecord::*flag;
    };
    const std::vector<FlagCase> cases = {
        {"runTest", 't', &OptionsRecord::runTest},
        {"multipleCRS", 'T', &OptionsRecord::multipleCRS},
        {"getValidityArea", 'a', &OptionsRecord::getValidityArea},
        {"getCRSlist", 'l', &OptionsRecord::getCRSlist},
        {"getZoneList", 'L', &OptionsRecord::getZoneList},
        {"getAuthority", 'u', &OptionsRecord::getAuthority},
        {"getUom", 'U', &OptionsRecord::getUom},
        {"getDataFileFormat", 'v', &OptionsRecord::getDataFileFormat},
        {"getDataPointFormat", 'V', &OptionsRecord::getDataPointFormat},
        {"getGeodeticTransfo", 'w', &OptionsRecord::getGeodeticTransfo},
        {"getVerticalTransfo", 'W', &OptionsRecord::getVerticalTransfo},
        {"getSourceGeodeticFrame", 'x', &OptionsRecord::getSourceGeodeticFrame},
        {"getTargetGeodeticFrame", 'X', &OptionsRecord::getTargetGeodeticFrame},
        {"getSourceGeodeticCRS", 'y', &OptionsRecord::getSourceGeodeticCRS},
        {"getTargetGeodeticCRS", 'Y', &OptionsRecord::getTargetGeodeticCRS},
        {"getSourceVerticalCRS", 'z', &OptionsRecord::getSourceVerticalCRS},
        {"getTargetVerticalCRS", 'Z', &OptionsRecord::getTargetVerticalCRS},
    };
    for (const FlagCase& c : cases) {
        for (const std::string& argument :
             {std::string("--") + c.longName, std::string("-") + c.letter}) {
            SCOPED_TRACE(argument);
            OptionsRecord record;
            ASSERT_EQ(Parse({argument}, &record), "");
            EXPECT_EQ(record.operation, c.longName);
            for (const FlagCase& other : cases) {
                // Compares the flag pointers, so exactly one of the 17 is expected to be 1. An
                // option wired to its neighbour's flag, such as x to that of X, fails on both
                // rows.
                EXPECT_EQ(record.*other.flag, other.flag == c.flag ? 1 : 0) << other.longName;
            }
            // Help has its own flag outside the table, so it is checked separately.
            EXPECT_EQ(record.displayHelp, 0);
        }
    }
}

TEST(OptionTable, LongNamesAndLettersAreUnambiguous) {
    for (int i = 0; i < OptionCount; ++i) {
        for (int j = 0; j < OptionCount; ++j) {
            if (i == j) continue;
            const std::string a = OptionTable[i].longName;
            const std::string b = OptionTable[j].longName;
            // True when b does not start with a. The loops visit each pair in both orders because
            // one name can begin the other in one direction only.
            EXPECT_NE(b.compare(0, a.size(), a), 0) << a << " begins " << b;
            // A letter of '\0' marks an entry without short form, and several entries may share
            // it.
            if (OptionTable[i].shortName != '\0') {
                EXPECT_NE(OptionTable[i].shortName, OptionTable[j].shortName) << a << " " << b;
            }
        }
        // Index 0 is not allowed for an option, so valid entries run from 1 to OptionHelpCount -
        // 1.
        EXPECT_GT(OptionTable[i].helpIndex, 0);
        EXPECT_LT(OptionTable[i].helpIndex, OptionHelpCount);
    }
}

TEST(ParseCommandString, SplitsAtWhiteSpaceAndChecksTheSource) {
    OptionsRecord record;
    // Runs of blanks, a tab, a newline and a trailing blank all act as one separator. An empty
    // argument among the values would be refused as a coordinate or id.
    ParseCommandString("--sourceCRS=RGF93G.  \t--sourceFormat=ILP.METERS.DEGREES\n p1 2.35 48.85 ",
                       &record);
    EXPECT_EQ(record.source.geodeticCRSid, "RGF93G");
    EXPECT_EQ(record.point.id, "p1");
    EXPECT_EQ(record.point.P, 48.85);
    EXPECT_EQ(record.point.coordinateKind, 2);  // set by the source format check
    // Display digits for the default precision of 0.001 m in degrees.
    EXPECT_EQ(record.point.display.linearDigits, 3);
    // A degree of latitude is about 111 km, so the eighth decimal is worth about 1.1 mm, just too
    // coarse for 0.001 m, and the ninth about 0.1 mm.
    EXPECT_EQ(record.point.display.angularDigits, 9);

    ParseCommandString("--targetFormat=ENH..SECONDS --displayPrecision=0.01", &record);
    EXPECT_EQ(record.point.display.linearDigits, 2);
    // A second of arc is about 31 m: three decimals give 3 cm, four give 3 mm, which is finer than
    // 0.01 m. The digits are worked out again on each call.
    EXPECT_EQ(record.point.display.angularDigits, 4);
}

TEST(ParseCommandString, ChecksTheSourceFormatOnly) {
    OptionsRecord record;
    // The target format comes without a target CRS and still passes, while the source has both its
    // CRS and its format.
    EXPECT_NO_THROW(ParseCommandString(
        "--sourceCRS=A --sourceFormat=LP.METERS.DEGREES --targetFormat=XY", &record));
    try {
        // The CRS "A" of the call before does not carry over, since each parse resets the record.
        // The geographic format therefore stands without a CRS and is refused.
        ParseCommandString("--sourceFormat=LP 1 2", &record);
        FAIL() << "no error";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "The geodetic CRS id should be defined");
    }
}

TEST(HelpText, IsTheFixtureByteForByte) {
    const std::string expected = ReadFile(TestData("console") / "help.txt");
    // Stops an empty fixture from matching an empty help text.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(HelpText(), expected);
}

TEST(PrintHelp, WritesTheHelpOnStandardOutput) {
    // Capturing has to start before the call and end before the comparison, or the help would go
    // to the test's own output.
    testing::internal::CaptureStdout();
    const std::string result = PrintHelp();
    const std::string printed = testing::internal::GetCapturedStdout();
    // The returned string is empty: the text goes to standard output, with nothing added before or
    // after it.
    EXPECT_EQ(result, "");
    EXPECT_EQ(printed, HelpText());
}

}  // namespace
