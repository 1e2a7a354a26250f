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
    const std::string notAngular =
        "\" is not an angular unit (one of: RADIANS, SECONDS, DEGREES, DMS, DM, GONS)";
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
        // A unit that is no angular unit, before the display digits are set from it.
        {{"-sA", "-fLP.METERS.DEGREES", "-SB", "--targetFormat=ENH.METERS.FURLONGS", "2.35",
          "48.85"},
         "The target format ENH.METERS.FURLONGS: \"FURLONGS" + notAngular},
        {{"-sA", "--sourceFormat=LPH.METERS.PPM", "-SB", "-FENH", "2.35", "48.85", "0"},
         "The source format LPH.METERS.PPM: \"PPM" + notAngular},
        {{"--getValidityArea", "--sourceFormat=..PPM", "--sourceCRS=A"},
         "The source format ..PPM: \"PPM" + notAngular},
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

// Through a grid, standard output holds the result lines alone: the grid's loading notice goes
// to standard error on a line of its own, and not at all for quiet or JSON runs; standard error
// on a file gets no progress (the copy of the ascii grid to its binary form, the data-file
// counts: progress_e2e_test.cpp shows them on a terminal). Heights on the synthetic surface:
// h = H + N, N(2, 45) = 40 + 0.5 * 2 + 0.25 * 4 + 0.02 * 2 * 4 = 42.16 m (data/grids/README.md).
TEST_F(Console, StandardOutputHoldsTheResultsAlone) {
    const fs::path catalogue = dir_ / "cat" / "sample.xml";
    const fs::path asciiGrid = dir_ / "cat" / "grids" / "synthetic_height.tac";
    const fs::path binaryGrid = dir_ / "cat" / "grids" / "synthetic_height.tbc";
    const std::string sample = ReadFile(SampleCatalogue());
    WriteFile(catalogue, sample);
    WriteFile(asciiGrid,
              ReadFile(fs::path(ORVEX_SOURCE_DIR) / "data" / "grids" / "synthetic_height.tac"));
    const std::vector<std::string> sides = {
        "--sourceCRS=RGF93G.SYNTHH", "--sourceFormat=ILPV.METERS.DEGREES", "--targetCRS=RGF93G",
        "--targetFormat=ILPH.METERS.DEGREES"};
    const std::vector<std::string> values = {"P1", "2", "45", "100"};
    // The options, `more` of them, then the values of the single point when `single`.
    const auto command = [&](const fs::path& path, const std::vector<std::string>& more,
                             bool single) {
        std::vector<std::string> arguments = sides;
        arguments.insert(arguments.begin(), "--metadataFile=" + path.string());
        arguments.insert(arguments.end(), more.begin(), more.end());
        if (single) arguments.insert(arguments.end(), values.begin(), values.end());
        return arguments;
    };
    // The point's line, then the empty result of the mode that printed it.
    const auto expectPointLine = [](const std::string& out) {
        const std::vector<std::string> lines = Lines(out);
        ASSERT_EQ(lines.size(), 2u) << out;
        EXPECT_EQ(lines[1], "");
        const std::vector<std::string> w = Words(lines[0]);
        ASSERT_GE(w.size(), 4u) << out;
        EXPECT_EQ(w[0], "P1");
        EXPECT_NEAR(std::stod(w[1]), 2.0, 1e-9);
        EXPECT_NEAR(std::stod(w[2]), 45.0, 1e-9);
        EXPECT_NEAR(std::stod(w[3]), 142.16, 1e-3);
    };

    // The ascii grid copied to its binary form, with no progress on a file.
    CommandRun run = Run(command(catalogue, {"--gridLoading=BINARY"}, true));
    EXPECT_EQ(run.status, 0);
    expectPointLine(run.out);
    EXPECT_EQ(run.err, "");
    ASSERT_TRUE(fs::exists(binaryGrid));

    // A catalogue that names the binary grid (its type told by its extension): its loading
    // notice, on a line of its own.
    const fs::path binaryCatalogue = dir_ / "cat" / "binary.xml";
    std::string text = sample;
    const auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("<orvex:data_file_name>grids/synthetic_height.tac<",
            "<orvex:data_file_name>grids/synthetic_height.tbc<");
    replace("<orvex:file_type>Orvex ascii</orvex:file_type>", "");
    WriteFile(binaryCatalogue, text);
    const std::string notice = "Loading grid  " + binaryGrid.string() + "...\n";
    run = Run(command(binaryCatalogue, {}, true));
    EXPECT_EQ(run.status, 0);
    expectPointLine(run.out);
    EXPECT_EQ(run.err, notice);

    // A data file of 1500 points: the status line alone on standard output.
    std::string points;
    for (int i = 1; i <= 1500; ++i) points += "p" + std::to_string(i) + " 2 45 100\n";
    const fs::path source = dir_ / "points.txt";
    const fs::path target = dir_ / "out.txt";
    WriteFile(source, points);
    const std::vector<std::string> paths = {"--sourcePathname=" + source.string(),
                                            "--targetPathname=" + target.string()};
    run = Run(command(binaryCatalogue, paths, false));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, PointsProcessed(1500, 1500) + "\n");
    EXPECT_EQ(run.err, notice);
    const std::vector<std::string> body = BodyLines(target);
    ASSERT_EQ(body.size(), 1500u);
    EXPECT_NEAR(std::stod(Words(body.back())[3]), 142.16, 1e-3);

    // Quiet and JSON runs write nothing on standard error.
    for (const std::string option : {"--quiet", "--outputFormat=JSON"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> more = paths;
        more.push_back(option);
        run = Run(command(binaryCatalogue, more, false));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        run = Run(command(binaryCatalogue, {option}, true));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
    }

    // A grid whose native copy cannot be written (a folder stands where it would go) is read
    // into memory, with a notice on standard error; the result alone on standard output.
    fs::remove(binaryGrid);
    fs::create_directory(binaryGrid);
    run = Run(command(catalogue, {"--gridLoading=BINARY"}, true));
    EXPECT_EQ(run.status, 0);
    expectPointLine(run.out);
    EXPECT_NE(run.err.find(GridCopyFallbackNotice + binaryGrid.string() + "\n"), std::string::npos)
        << run.err;
    fs::remove(binaryGrid);
}

TEST_F(Console, JsonOnlyWhenGivenBeforeTheFault) {
    const CommandRun run = Run({"--bad", "--outputFormat=JSON"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Invalid long option name: --bad\n");
}

}  // namespace
