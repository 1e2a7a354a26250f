// orvexCmd run as a program: what it prints on standard output, its exit status and its log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "model/names.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

class Console : public ProgramTest {
  protected:
    Console() : ProgramTest("orvex_console") {}
};

TEST_F(Console, HelpIsTheHelpTextAndAnEmptyLine) {
    const std::string help = ReadFile(TestData("console") / "help.txt");
    ASSERT_FALSE(help.empty());
    for (const std::string option : {"--help", "--helpme", "-h"}) {
        SCOPED_TRACE(option);
        const CommandRun run = Run({option});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, help + "\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(Console, PrintsEachErrorOnStandardOutputAndExitsWithOne) {
    struct ErrorCase {
        std::vector<std::string> arguments;
        std::string printed;
    };
    const std::vector<ErrorCase> cases = {
        {{"--usage"}, "Unknown error"},
        {{"--source=1"}, "Invalid long option name: --source=1"},
        {{"-m"}, "Invalid option without argument: -m"},
        {{"-K"}, "Invalid short option name: -K"},
        {{"-sA", "-fLP", "2,35", "48.85"}, "Invalid option or argument:  2,35"},
        {{"-sA", "-fLP", "2.35", "48.85abc"}, "Invalid option or argument:  2.35 48.85abc"},
        {{"-sA", "-fLPH", "2.35", "48.85"}, "Bad coordinate input.:  2.35 48.85"},
        {{"--sourceFormat=LP"}, "The geodetic CRS id should be defined"},
        {{"-sA", "-SB", "--targetFormat=ENHC"}, "Invalid argument: ENHC"},
        // A single point without a target format, a data file without a source format.
        {{"-sA", "-fLP.METERS.DEGREES", "-SB", "2.35", "48.85"}, TargetFormatMissingMessage},
        {{"-pin.txt", "-SB", "-FENH"}, SourceFormatMissingMessage},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.printed);
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, c.printed + "\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(Console, RefusesAFileRunBeforeWritingTheTarget) {
    const fs::path source = dir_ / "in.txt";
    const fs::path target = dir_ / "out.txt";
    WriteFile(source, "p1 2.35 48.85\n");
    const CommandRun run =
        Run({"--sourceCRS=A", "--sourceFormat=ILP.METERS.DEGREES", "--targetCRS=B",
             "--sourcePathname=" + source.string(), "--targetPathname=" + target.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, TargetFormatMissingMessage + "\n");
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(Console, LogsAnErrorAfterTheOptionsOnce) {
    const fs::path log = dir_ / "run.log";
    WriteFile(log, "an earlier run\n");
    const CommandRun run =
        Run({"--logPathname=" + log.string(), "--sourceCRS=A", "--sourceFormat=ENV"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "The vertical CRS id should be defined\n");
    EXPECT_EQ(ReadFile(log), "ORVEX ERROR\nThe vertical CRS id should be defined\n");
}

TEST_F(Console, AParseErrorLeavesTheLogAlone) {
    const fs::path log = dir_ / "run.log";
    EXPECT_EQ(Run({"--logPathname=" + log.string(), "--bad"}).status, 1);
    EXPECT_FALSE(fs::exists(log));
    WriteFile(log, "kept\n");
    EXPECT_EQ(Run({"-o", log.string(), "-fLP", "1"}).status, 1);
    EXPECT_EQ(ReadFile(log), "kept\n");
}

TEST_F(Console, JsonErrorIsOneDocument) {
    struct JsonCase {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<JsonCase> cases = {
        {{"--outputFormat=JSON", "--bad"}, "Invalid long option name: --bad"},
        {{"--outputFormat=JSON", "--sourceCRS=A", "--sourceFormat=LP", "1"},
         "Bad coordinate input.:  1"},
        {{"-OJSON", "-sA", "--sourcePathname=in@put.txt", "--sourceFormat=IXY"},
         "Invalid geodetic format (must contain XYZ/EN/NE/LP/PL): IXY"},
        {{"-OJSON", "--sourceCRS=A\"B", "--sourceFormat=LPV"},
         "The vertical CRS id should be defined"},
    };
    for (const JsonCase& c : cases) {
        SCOPED_TRACE(c.message);
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.status, 1);
        ASSERT_FALSE(run.out.empty());
        EXPECT_EQ(run.out.back(), '\n');
        nlohmann::json parsed;
        ASSERT_NO_THROW(parsed = nlohmann::json::parse(run.out)) << run.out;
        EXPECT_EQ(parsed["output"]["message"], c.message);
        EXPECT_TRUE(parsed.contains("source")) << run.out;
    }
}

TEST_F(Console, JsonOnlyWhenGivenBeforeTheFault) {
    const CommandRun run = Run({"--bad", "--outputFormat=JSON"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Invalid long option name: --bad\n");
}

}  // namespace
