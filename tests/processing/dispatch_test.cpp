// The dispatcher and the library's entry points: mode order, the refusal of point-file kinds
// without reader or writer, the error and log rules, process2 in this program and through
// liborvex.so.
#include "processing/dispatch.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "model/json.h"
#include "model/log.h"
#include "model/names.h"
#include "processing/cmdline.h"
#include "processing/formats.h"
#include "processing/run_entry.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

// Gives a record with every field set by ResetOptions, so a test spells out just the options it is
// about. It is returned by value, so no test sees another's changes.
OptionsRecord Defaults() {
    OptionsRecord record;
    ResetOptions(&record);
    return record;
}

// Turns the thrown text into a return value that a test can compare. "no error" stands for a
// normal return, so a missing refusal shows up as a mismatch. An exception of another type is not
// caught here and fails the calling test.
std::string ErrorOf(const OptionsRecord& options) {
    try {
        processOptionsRecord(options);
    } catch (const std::string& text) {
        return text;
    }
    return "no error";
}

// process2 on the arguments (argv[0] is added): its status and what it wrote.
struct Process2Run {
    // What the entry point returned; the tests below expect 0 for a run that worked and 1 for one
    // that raised an error.
    int status;
    std::string out;
    std::string err;
};

using Process2Function = int (*)(int, char**);

// Takes the entry point as a pointer so that the same harness serves the process2 linked into this
// program and the one looked up in the shared library.
Process2Run RunProcess2(Process2Function function, const std::vector<std::string>& arguments) {
    // `words` owns the characters that `argv` points to, so it has to be complete before the first
    // pointer is taken: a later insertion could move the strings and leave the pointers dangling.
    std::vector<std::string> words{"caller"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The loop variable must be a reference: the address of a copy's text would be dead by the
    // time of the call.
    for (std::string& w : words) argv.push_back(w.data());
    // As for main, the array ends with a null pointer that the count leaves out: for {"--help"}
    // the count is 2 and argv has 3 entries.
    argv.push_back(nullptr);
    // Both captures span just the call. GoogleTest allows one capture per stream at a time, so
    // this helper cannot be called while a test is capturing for itself.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Process2Run run{};
    run.status = function(static_cast<int>(words.size()), argv.data());
    run.err = testing::internal::GetCapturedStderr();
    run.out = testing::internal::GetCapturedStdout();
    return run;
}

TEST(ProcessOptions, HelpComesBeforeEveryOtherMode) {
    OptionsRecord options = Defaults();
    options.displayHelp = 1;
    // The other modes are requested in the same record, so output from one of them, before or
    // after the help, would break the exact comparison with HelpText().
    options.runTest = 1;
    options.getCRSlist = 1;
    options.getZoneList = 1;
    options.getUom = 1;
    testing::internal::CaptureStdout();
    const std::string result = processOptionsRecord(options);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), HelpText());
    EXPECT_EQ(result, "");
}

// The echo is empty in plain text, and a JSON result carries its own: verbose adds nothing
// before the mode's output, which stays one JSON document.
TEST(ProcessOptions, VerboseAddsNoSeparateEcho) {
    OptionsRecord options = Defaults();
    options.displayHelp = 1;
    options.verbose = 1;
    testing::internal::CaptureStdout();
    processOptionsRecord(options);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), HelpText());

    // The second half reuses the record, with displayHelp and verbose still set, and changes the
    // output format to JSON.
    options.outputFormat = "JSON";
    options.operation = "displayHelp";
    testing::internal::CaptureStdout();
    processOptionsRecord(options);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Keeps the next check meaningful: the record does have a JSON form that could be echoed, so
    // printing the help alone means the echo was left out, not that it was empty.
    ASSERT_FALSE(OptionsToJson(&options).empty());
    EXPECT_EQ(printed, HelpText());
}

// Each row names a pair of formats and the exact refusal expected. KML to NMEA, for instance, gets
// past the source and is refused for its writer, while NMEA to IEN is refused for its reader.
TEST(ProcessOptions, RefusesPointAndFileRunsWithoutReaderOrWriter) {
    const fs::path dir = ScratchDirectory("orvex_dispatch");
    const fs::path target = dir / "out.txt";
    const std::string noReader = NoPointReaderMessage + ": ";
    const std::string noWriter = NoPointWriterMessage + ": ";
    struct KindCase {
        std::string sourceFormat;
        std::string targetFormat;
        // Empty for a single point; otherwise the data file to read. The test creates none of
        // these files, so the refusal cannot depend on opening one.
        std::string sourcePath;
        std::string error;
    };
    const std::vector<KindCase> cases = {
        // A single point with the default empty formats: the formats are not given.
        {"", "", "", SourceFormatMissingMessage},
        {"ILP", "", "", TargetFormatMissingMessage},
        {"ILP", "GDAL_OGR", (dir / "in.txt").string(), noWriter + "GDAL_OGR"},
        {"NMEA", "IEN", (dir / "in.nmea").string(), noReader + "NMEA"},
        {"KML", "NMEA", (dir / "in.kml").string(), noWriter + "NMEA"},
        {"GDAL_OGR", "ILP", (dir / "in.shp").string(), noReader + "GDAL_OGR"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.sourceFormat + " -> " + c.targetFormat);
        OptionsRecord options = Defaults();
        options.source.formatId = c.sourceFormat;
        // Units and CRS ids are filled in on both sides so that the format is what remains to be
        // refused.
        options.source.angularUnit = "DEGREES";
        options.source.geodeticCRSid = "A";
        options.target.formatId = c.targetFormat;
        options.target.angularUnit = "DEGREES";
        options.target.geodeticCRSid = "B";
        options.source.pathname = c.sourcePath;
        options.target.pathname = target.string();
        // The fields were set by hand, not parsed, so the formats are checked here before the
        // dispatch. The call stands outside ErrorOf: an error it raised would fail the test
        // instead of being compared.
        CheckFormats(&options);
        EXPECT_EQ(ErrorOf(options), c.error);
        // The same record goes through once more as a vector run, which must give the same
        // refusal.
        options.processAsVector = 1;
        EXPECT_EQ(ErrorOf(options), c.error);
        // Checked after both runs: a refusal must come before the target is created, or an empty
        // file would be left behind.
        EXPECT_FALSE(fs::exists(target));
    }
}

TEST(ProcessOptions, QueriesDoNotNeedPointFormats) {
    // A query with the default empty formats goes to its mode, not to the kind refusal.
    OptionsRecord options = Defaults();
    options.getCRSlist = 1;
    CheckFormats(&options);
    // The query has no catalogue set here and may fail for a reason of its own, so the text is
    // only searched for the reader refusal, not compared as a whole.
    const std::string error = ErrorOf(options);
    EXPECT_EQ(error.find(NoPointReaderMessage), std::string::npos) << error;
}

TEST(ErrorDisplayText, IsTheTextOrItsJsonMessageForm) {
    OptionsRecord options = Defaults();
    EXPECT_EQ(ErrorDisplayText(&options, "Bad \"quoted\" text"), "Bad \"quoted\" text");
    options.outputFormat = "json";
    // The format name is matched with its case: "json" leaves the plain text, and only "JSON"
    // below gives the document.
    EXPECT_EQ(ErrorDisplayText(&options, "x"), "x");
    options.outputFormat = "JSON";
    // Parsing the text instead of comparing it shows that the quotes inside the message are
    // escaped; unescaped ones would make parse throw.
    const nlohmann::json parsed = nlohmann::json::parse(ErrorDisplayText(&options, "Bad \"x\""));
    EXPECT_EQ(parsed["output"]["message"], "Bad \"x\"");
}

TEST(ExceptionDisplayText, NamesTheException) {
    EXPECT_EQ(ExceptionDisplayText("std::bad_alloc"), "Exception: std::bad_alloc");
    EXPECT_EQ(ExceptionDisplayText(""), "Exception: Unknown exception");
    // A null pointer gets the same fallback as an empty text, so it has to be tested before it is
    // used as a string.
    EXPECT_EQ(ExceptionDisplayText(nullptr), "Exception: Unknown exception");
}

TEST(ProcessCommandLine, RaisesTheDisplayFormOfAnError) {
    try {
        processCommandLine("--metadataFile=a.xml --bad", nullptr);
        // FAIL() returns from the test function, it does not throw, so the handler below never
        // sees it.
        FAIL() << "no error";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "Invalid long option name: --bad");
    }
    try {
        // This line parses, and the error comes afterwards from the missing CRS id. The JSON
        // format is known by then, so the thrown text is a document that also carries the source
        // options.
        processCommandLine("--outputFormat=JSON --sourceFormat=ILP", nullptr);
        FAIL() << "no error";
    } catch (const std::string& text) {
        const nlohmann::json parsed = nlohmann::json::parse(text);
        EXPECT_EQ(parsed["output"]["message"], "The geodetic CRS id should be defined");
        EXPECT_EQ(parsed["source"]["FormatId"], "ILP");
    }
}

TEST(ProcessCommandLine, LogsAnErrorAfterTheOptionsOnce) {
    const fs::path log = ScratchDirectory("orvex_dispatch") / "run.log";
    // Earlier content makes the truncation visible: the exact comparison at the end fails if the
    // old line survives or if the error is written twice.
    WriteFile(log, "a previous run\n");
    const std::string line =
        "--logPathname=" + log.string() +
        " --sourceCRS=A --sourceFormat=ILP.METERS.DEGREES --targetCRS=B --targetFormat=XY";
    EXPECT_THROW(processCommandLine(line, nullptr), std::string);
    EXPECT_EQ(ReadFile(log),
              "ORVEX ERROR\nInvalid geodetic format (must contain "
              "XYZ/EN/NE/LP/PL): XY\n");
}

TEST(Process2, WritesTheResultOrTheErrorOnStandardError) {
    Process2Run help = RunProcess2(process2, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, HelpText());
    EXPECT_EQ(help.err, "");

    Process2Run bad = RunProcess2(process2, {"--unknown"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "Invalid long option name: --unknown");

    // This option yields no help text here: it ends as an error with the general message.
    Process2Run usage = RunProcess2(process2, {"--usage"});
    EXPECT_EQ(usage.status, 1);
    EXPECT_EQ(usage.err, "Unknown error");

    // Short options carry their value in the same word. ILP takes an id and two coordinates, so "1
    // 2" is one word short, and the error comes out as JSON on standard error.
    Process2Run json = RunProcess2(process2, {"-OJSON", "-fILP", "1", "2"});
    EXPECT_EQ(json.status, 1);
    const nlohmann::json parsed = nlohmann::json::parse(json.err);
    EXPECT_EQ(parsed["output"]["message"], "Bad coordinate input.:  1 2");
}

// process2's standard error holds its result alone: a run through a grid writes no grid progress
// and no data-file counts (h = H + N, N(2, 45) = 42.16 m on the synthetic surface).
TEST(Process2, WritesNoProgressThroughAGrid) {
    const fs::path dir = ScratchDirectory("orvex_dispatch");
    std::string points;
    // Over a thousand points, so that a run sending counts along the way would have some to send;
    // each has longitude 2, latitude 45 and H = 100.
    for (int i = 1; i <= 1100; ++i) points += "p" + std::to_string(i) + " 2 45 100\n";
    WriteFile(dir / "in.txt", points);
    const std::vector<std::string> sides = {
        "--metadataFile=" + SampleCatalogue(), "--sourceCRS=RGF93G.SYNTHH",
        "--sourceFormat=ILPV.METERS.DEGREES", "--targetCRS=RGF93G",
        "--targetFormat=ILPH.METERS.DEGREES"};
    std::vector<std::string> file = sides;
    file.push_back("--sourcePathname=" + (dir / "in.txt").string());
    file.push_back("--targetPathname=" + (dir / "out.txt").string());
    const Process2Run run = RunProcess2(process2, file);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    // A data-file run that works still writes its result on standard error, so text there does not
    // by itself mean failure; the status does. The single point below goes to standard output
    // instead.
    EXPECT_EQ(run.err, OperateResult[OP_POINTS_PROCESSED] + ": 1100/1100");

    std::vector<std::string> single = sides;
    single.insert(single.end(), {"P1", "2", "45", "100"});
    const Process2Run point = RunProcess2(process2, single);
    EXPECT_EQ(point.status, 0);
    EXPECT_EQ(point.err, "");
    const std::vector<std::string> w = Words(point.out);
    ASSERT_GE(w.size(), 4u) << point.out;
    // The words are id, longitude, latitude and height, so index 3 is h = 100 + 42.16 = 142.16,
    // within a millimetre. The size is asserted first because the index is not checked.
    EXPECT_NEAR(std::stod(w[3]), 142.16, 1e-3);
}

// process2 reads its arguments as the string form does, and its callers rely on it: an '@' in a
// data-file path stands for a blank (h = H + N, N(2, 45) = 42.16 m on the synthetic surface).
TEST(Process2, AnAtSignInADataFilePathIsABlank) {
    const fs::path dir = ScratchDirectory("orvex_dispatch");
    // The file on disk has a real blank in its name while the argument has '@', so the run can
    // only find it if the sign is replaced.
    WriteFile(dir / "my points.txt", "p1 2 45 100\n");
    const Process2Run run =
        RunProcess2(process2, {"--metadataFile=" + SampleCatalogue(), "--sourceCRS=RGF93G.SYNTHH",
                               "--sourceFormat=ILPV.METERS.DEGREES", "--targetCRS=RGF93G",
                               "--targetFormat=ILPH.METERS.DEGREES",
                               "--sourcePathname=" + (dir / "my@points.txt").string(),
                               "--targetPathname=" + (dir / "my@result.txt").string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, OperateResult[OP_POINTS_PROCESSED] + ": 1/1");
    // The replacement holds for the target as well: nothing may appear under the literal name, and
    // the result is read from the name with a blank.
    EXPECT_FALSE(fs::exists(dir / "my@result.txt"));
    const std::vector<std::string> body = BodyLines(dir / "my result.txt");
    ASSERT_EQ(body.size(), 1u);
    const std::vector<std::string> w = Words(body[0]);
    ASSERT_GE(w.size(), 4u) << body[0];
    EXPECT_NEAR(std::stod(w[3]), 142.16, 1e-3);
}

// Both entry points refuse a unit that is no angular unit in the system's words, before the
// display digits are set from the target unit, and log the refusal.
TEST(EntryPoints, RefuseAUnitThatIsNoAngularUnit) {
    // Begins with the quotation mark that closes the unit's name, so each message below ends its
    // own part with an open one, as in "FURLONGS.
    const std::string notAngular =
        "\" is not an angular unit (one of: RADIANS, SECONDS, DEGREES, DMS, DM, GONS)";
    struct UnitCase {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The unit at fault is the third part of the format. The first row shows that it is checked
    // even for ENH, which has no angle among its coordinates.
    const std::vector<UnitCase> cases = {
        {{"-sA", "-fLP.METERS.DEGREES", "-SB", "--targetFormat=ENH.METERS.FURLONGS", "2.35",
          "48.85"},
         "The target format ENH.METERS.FURLONGS: \"FURLONGS" + notAngular},
        {{"-sA", "--sourceFormat=LPH.METERS.PPM", "-SB", "-FENH", "2.35", "48.85", "0"},
         "The source format LPH.METERS.PPM: \"PPM" + notAngular},
        {{"-sA", "-fLP.METERS.DEGREES", "-SB", "-FLP.METERS.INCHES", "2.35", "48.85"},
         "The target format LP.METERS.INCHES: \"INCHES" + notAngular},
    };
    const fs::path log = ScratchDirectory("orvex_dispatch") / "run.log";
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> arguments = {"--logPathname=" + log.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::string line;
        // Builds the string form of the same arguments, parted by blanks; an argument with a blank
        // inside would be split in two.
        for (const std::string& argument : arguments) line += argument + " ";
        try {
            processCommandLine(line, nullptr);
            // ADD_FAILURE, unlike FAIL, lets the test go on, so process2 and the remaining cases
            // are still tried.
            ADD_FAILURE() << "no error";
        } catch (const std::string& text) {
            EXPECT_EQ(text, c.message);
        }
        const Process2Run run = RunProcess2(process2, arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message);
        // Two runs have written to this path by now, yet the error stands there once: the second
        // run truncated what the first one logged.
        EXPECT_EQ(ReadFile(log), "ORVEX ERROR\n" + c.message + "\n");
    }
}

TEST(Process2, LogRules) {
    // The steps share one log path and their order matters: the first needs a directory without a
    // log. Other tests use the same directory name and leave a run.log, so this relies on
    // ScratchDirectory emptying it.
    const fs::path dir = ScratchDirectory("orvex_dispatch");
    const fs::path log = dir / "run.log";
    const std::string logOption = "--logPathname=" + log.string();

    // An error while parsing creates no log ...
    EXPECT_EQ(RunProcess2(process2, {logOption, "--bad"}).status, 1);
    EXPECT_FALSE(fs::exists(log));
    // ... and leaves an existing one untouched.
    WriteFile(log, "kept\n");
    EXPECT_EQ(RunProcess2(process2, {logOption, "-fLP", "1"}).status, 1);
    EXPECT_EQ(ReadFile(log), "kept\n");

    // An error after the options truncates the log and writes the error once.
    EXPECT_EQ(RunProcess2(process2, {logOption, "--sourceFormat=LP"}).status, 1);
    // The format itself parses; the missing CRS id is found only later, which is why this error
    // reaches the log and the two above do not.
    EXPECT_EQ(ReadFile(log), "ORVEX ERROR\nThe geodetic CRS id should be defined\n");

    // A run that works truncates the log too.
    WriteFile(log, "old\n");
    EXPECT_EQ(RunProcess2(process2, {logOption, "--help"}).status, 0);
    EXPECT_EQ(ReadFile(log), "");
}

TEST(Process2, DoesNotLogAnErrorALevelBelowLogged) {
    // Inside a run whose log is open, the same error text reaching the entry point again is not
    // written a second time.
    const fs::path log = ScratchDirectory("orvex_dispatch") / "run.log";
    {
        // Makes this log the one CurrentRunLog() returns until the block ends. The inner process2
        // call names no log of its own, so the outer one stays in effect.
        RunLogScope run(log.string());
        CurrentRunLog().WriteError("The geodetic CRS id should be defined");
        EXPECT_EQ(RunProcess2(process2, {"--sourceFormat=LP"}).status, 1);
    }
    // Read after the block, when the scope has ended. The error was raised twice, once by hand and
    // once by process2, and stands here once.
    EXPECT_EQ(ReadFile(log), "ORVEX ERROR\nThe geodetic CRS id should be defined\n");
}

#ifdef ORVEX_SHARED_LIBRARY_PATH
TEST(Process2, RunsThroughTheSharedLibrary) {
    // RTLD_NOW resolves the library's symbols at load time, so an unresolved function fails at the
    // assertion below and not in the middle of a call. RTLD_LOCAL keeps its symbols out of later
    // lookups by other libraries.
    void* library = dlopen(ORVEX_SHARED_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // The lookup goes through the library's handle, so it finds the library's process2 and not the
    // one linked into this program. The type is not checked: the cast must match the exported
    // signature.
    auto function = reinterpret_cast<Process2Function>(dlsym(library, "process2"));
    ASSERT_NE(function, nullptr) << dlerror();
    // The library exports process2 alone.
    EXPECT_EQ(dlsym(library, "processOptions"), nullptr);

    const fs::path log = ScratchDirectory("orvex_dispatch") / "run.log";
    Process2Run bad = RunProcess2(function, {"--logPathname=" + log.string(), "-OJSON",
                                             "--sourceCRS=A", "--sourceFormat=ENHC"});
    EXPECT_EQ(bad.status, 1);
    const nlohmann::json parsed = nlohmann::json::parse(bad.err);
    EXPECT_EQ(parsed["output"]["message"], "Invalid argument: ENHC");
    // The log holds the plain message although standard error got the JSON form of it.
    EXPECT_EQ(ReadFile(log), "ORVEX ERROR\nInvalid argument: ENHC\n");

    Process2Run help = RunProcess2(function, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, HelpText());
    EXPECT_EQ(help.err, "");
    // Comes last because `function` points into the library and must not be called once it is
    // closed.
    dlclose(library);
}
#endif

}  // namespace
