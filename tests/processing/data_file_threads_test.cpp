// Data-file runs give the same bytes on one thread (ORVEX_THREADS=1) and on several: the target,
// the follow-up file, the result, the progress counts, the log and, through orvexCmd, standard
// output and error, for text layouts with error lines, comments and over-long lines, a follow-up
// file, a grid road in both loading modes, a KML target, a run that fails part way and a refused
// thread count. The numbers themselves are checked against PROJ in the other tests; these check
// determinism only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/names.h"
#include "model/objects.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "processing/cmdline.h"
#include "processing/data_file.h"
#include "processing/data_file_parallel.h"
#include "processing/formats.h"
#include "processing/pointfiles.h"
#include "tests/operations/file_size_limit.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

class CollectingBearer : public MessageBearer {
  public:
    void DisplayMessage(std::string text) override { received += text + "|"; }
    std::string received;
};

// A deterministic stream of numbers in [0, 1).
class Sequence {
  public:
    double Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

  private:
    unsigned long long state_ = 12345;
};

// The lines of a source with every kind of line a reader meets: points (some outside the CRS or
// its grid), fields that are no numbers, comments, empty lines, lines that begin with a carriage
// return, LF, CR LF and lone CR line ends, lines around and beyond the length a reader keeps, and
// a last line without a line end. `point(sequence)` gives the coordinate words of one point;
// `separator` sets the fields apart. Several blocks long.
template <typename Point>
std::string MixedSource(char separator, Point point) {
    Sequence sequence;
    const std::string sep(1, separator);
    std::string text;
    for (int i = 0; i < 14000; ++i) {
        const std::string id = "P" + std::to_string(i);
        std::string line;
        if (i % 97 == 5) {
            line = "* comment " + id;
        } else if (i % 89 == 7) {
            line = "";
        } else if (i % 83 == 11) {
            line = "\rcarriage return first";
        } else if (i % 71 == 13) {
            line = id + sep + "2.5" + sep + "abc" + sep + "10";
        } else if (i % 1009 == 19) {
            line = id + sep + std::string(70000, '7');
        } else if (i % 1013 == 23 || i % 1019 == 29) {
            // A point padded with blanks to the length a reader keeps, and to one more.
            line = id + sep + point(sequence);
            line.resize(MaxPointLineLength + (i % 1013 == 23 ? 0 : 1), ' ');
        } else {
            line = id + sep + point(sequence);
        }
        text += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    }
    return text + "PLAST" + sep + point(sequence);
}

std::string Number(double value) { return std::to_string(value); }

// Geographic degrees in and around France, some outside the Lambert-93 domain and the grid.
std::string Geographic(Sequence& s) {
    return Number(-9 + 22 * s.Next()) + " " + Number(40 + 12 * s.Next()) + " " +
           Number(1000 * s.Next());
}
std::string GeographicWith(char separator, Sequence& s) {
    std::string words = Geographic(s);
    for (char& c : words) {
        if (c == ' ') c = separator;
    }
    return words;
}
// NTF (Paris) / Lambert II etendu metres.
std::string LambertII(Sequence& s) {
    return Number(100000 + 1000000 * s.Next()) + " " + Number(1650000 + 1100000 * s.Next()) + " " +
           Number(500 * s.Next());
}

// Everything a run gives that must not depend on its thread count.
struct RunOutputs {
    std::string result;
    std::string target;
    std::string followUp;
    std::string messages;  // progress counts and notices, in order
    std::string log;       // without its duration line
};

// The first place where two texts differ, with a little of each; empty when they are equal.
std::string Difference(const std::string& a, const std::string& b) {
    if (a == b) return "";
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = at < 40 ? 0 : at - 40;
    return "at byte " + std::to_string(at) + ": \"" + a.substr(from, 80) + "\" vs \"" +
           b.substr(from, 80) + "\"";
}

class DataFileThreads : public testing::Test {
  protected:
    void SetUp() override { dir_ = ScratchDirectory("orvex_data_file_threads"); }

    // One run of `arguments` over `source` with ORVEX_THREADS=`threads`, verbose, its counts
    // going to a message bearer.
    RunOutputs RunWith(const std::string& threads, const std::string& arguments,
                       const fs::path& source) const {
        const ThreadsVariable variable(threads);
        const fs::path target = dir_ / ("out_" + threads + ".txt");
        const fs::path log = dir_ / ("run_" + threads + ".log");
        OptionsRecord options;
        ResetOptions(&options);
        ParseCommandString("--metadataFile=" + SampleCatalogue() + " " + arguments +
                               " --verbose --sourcePathname=" + source.string() +
                               " --targetPathname=" + target.string() +
                               " --logPathname=" + log.string(),
                           &options);
        CheckFormats(&options);
        GeodeticSet set;
        loadMetadata(SampleCatalogue(), &set, 0);
        CollectingBearer bearer;
        set.messageBearer = &bearer;
        RunOutputs outputs;
        try {
            outputs.result = processFile(options, nullptr, &set, nullptr);
        } catch (const std::string& text) {
            outputs.result = "error: " + text;
        }
        outputs.target = ReadFile(target);
        outputs.followUp = ReadFile(target.string() + FollowUpSuffix);
        outputs.messages = bearer.received;
        for (const std::string& line : Lines(ReadFile(log))) {
            if (line.rfind(DurationLabel, 0) != 0) outputs.log += line + "\n";
        }
        return outputs;
    }

    fs::path dir_;
};

TEST_F(DataFileThreads, OneAndManyThreadsWriteTheSameBytes) {
    struct ThreadsCase {
        std::string name;
        std::string arguments;
        std::string source;
    };
    const auto geographic = [](Sequence& s) { return Geographic(s); };
    const auto semicolons = [](Sequence& s) { return GeographicWith(';', s); };
    const std::string geographicArguments = "--sourceCRS=RGF93G --sourceFormat=ILPH.METERS.DEGREES";
    const std::vector<ThreadsCase> cases = {
        {"blank separator to Lambert-93",
         geographicArguments + " --targetCRS=LAMB93 --targetFormat=IENH",
         MixedSource(' ', geographic)},
        {"semicolons to Lambert-93 without ids",
         geographicArguments + " --separator=; --targetCRS=LAMB93 --targetFormat=ENH",
         MixedSource(';', semicolons)},
        {"Lambert II etendu with the follow-up file",
         "--sourceCRS=LAMB2E --sourceFormat=IENH --targetCRS=LAMB93 --targetFormat=IENH "
         "--followUpTransfos",
         MixedSource(' ', LambertII)},
        {"vertical grid, values in memory",
         "--sourceCRS=RGF93G.SYNTHH --sourceFormat=ILPV.METERS.DEGREES --targetCRS=RGF93G "
         "--targetFormat=ILPH.METERS.DEGREES --gridLoading=ARRAY --followUpTransfos",
         MixedSource(' ', geographic)},
        {"vertical grid, values read from the file",
         "--sourceCRS=RGF93G.SYNTHH --sourceFormat=ILPV.METERS.DEGREES --targetCRS=RGF93G "
         "--targetFormat=ILPH.METERS.DEGREES --gridLoading=BINARY",
         MixedSource(' ', geographic)},
        {"KML target", geographicArguments + " --targetCRS=WGS84G --targetFormat=KML",
         MixedSource(' ', geographic)},
        {"sexagesimal target",
         geographicArguments + " --targetCRS=WGS84G --targetFormat=ILPH.METERS.DMS",
         MixedSource(' ', geographic)},
    };
    for (const ThreadsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.source.size(), 3 * BlockBytes);
        const fs::path source = dir_ / "source.txt";
        WriteFile(source, c.source);
        // A first run makes what the runs after it share (the native binary copy of an ascii
        // grid read from its file, whose making sends its own notices).
        RunWith("1", c.arguments, source);
        const RunOutputs one = RunWith("1", c.arguments, source);
        // The run worked, wrote points and error lines, and counted its progress.
        const std::string prefix = OperateResult[OP_POINTS_PROCESSED] + ": ";
        ASSERT_EQ(one.result.rfind(prefix, 0), 0u) << one.result;
        const std::size_t slash = one.result.find('/');
        const unsigned long written = std::stoul(one.result.substr(prefix.size()));
        const unsigned long counted = std::stoul(one.result.substr(slash + 1));
        EXPECT_GT(written, 5000u);
        EXPECT_GT(counted - written, 200u);
        EXPECT_NE(one.messages.find("13000|"), std::string::npos) << one.messages;
        for (const std::string threads : {"2", "3", "8"}) {
            SCOPED_TRACE(threads + " threads");
            const RunOutputs many = RunWith(threads, c.arguments, source);
            EXPECT_EQ(many.result, one.result);
            EXPECT_EQ(Difference(many.target, one.target), "");
            EXPECT_EQ(Difference(many.followUp, one.followUp), "");
            EXPECT_EQ(many.messages, one.messages);
            EXPECT_EQ(many.log, one.log);
        }
    }
}

class DataFileThreadsRun : public ProgramTest {
  protected:
    DataFileThreadsRun() : ProgramTest("orvex_data_file_threads_e2e") {}

    // orvexCmd from Lambert II etendu to Lambert-93 with ORVEX_THREADS=`threads`; with
    // `fileBytes`, the files it writes may not grow beyond that size.
    CommandRun RunWith(const std::string& threads, const fs::path& source, const fs::path& target,
                       std::vector<std::string> extra = {}, rlim_t fileBytes = 0) const {
        const ThreadsVariable variable(threads);
        std::vector<std::string> arguments = {"--metadataFile=" + SampleCatalogue(),
                                              "--sourceCRS=LAMB2E",
                                              "--sourceFormat=IENH",
                                              "--targetCRS=LAMB93",
                                              "--targetFormat=IENH",
                                              "--sourcePathname=" + source.string(),
                                              "--targetPathname=" + target.string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        std::optional<FileSizeLimit> limit;
        if (fileBytes > 0) limit.emplace(fileBytes);
        return Run(arguments);
    }
};

TEST_F(DataFileThreadsRun, ConsoleRunsPrintTheSameOnEveryThreadCount) {
    const fs::path source = dir_ / "source.txt";
    WriteFile(source, MixedSource(' ', LambertII));
    const CommandRun one = RunWith("1", source, dir_ / "one.txt", {"--followUpTransfos"});
    ASSERT_EQ(one.status, 0) << one.out;
    for (const std::string threads : {"2", "6"}) {
        SCOPED_TRACE(threads);
        const fs::path target = dir_ / ("many_" + threads + ".txt");
        const CommandRun many = RunWith(threads, source, target, {"--followUpTransfos"});
        EXPECT_EQ(many.status, one.status);
        EXPECT_EQ(many.out, one.out);
        EXPECT_EQ(many.err, one.err);
        EXPECT_EQ(Difference(ReadFile(target), ReadFile(dir_ / "one.txt")), "");
        EXPECT_EQ(Difference(ReadFile(target.string() + FollowUpSuffix),
                             ReadFile(dir_ / "one.txt_transfos")),
                  "");
    }
}

TEST_F(DataFileThreadsRun, ARunThatFailsPartWayLeavesNothingOnEveryThreadCount) {
    // The files of the run may not grow beyond 100 kB: writing the target fails part way, and
    // the run ends with the target's path and leaves neither it nor its follow-up file. (The
    // progress counts sent before the failure is seen may differ: a run on one thread sees it
    // at the point whose write fails, a run on several at the block whose write fails.)
    const fs::path source = dir_ / "source.txt";
    WriteFile(source, MixedSource(' ', LambertII));
    for (const std::string threads : {"1", "2", "6"}) {
        SCOPED_TRACE(threads);
        const fs::path target = dir_ / ("out_" + threads + ".txt");
        const CommandRun run =
            RunWith(threads, source, target, {"--followUpTransfos", "--quiet"}, 100000);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.Status(),
                  MessageFragment[FRAG_OUTPUT_CREATION_FAILED] + ": " + target.string());
        EXPECT_FALSE(fs::exists(target));
        EXPECT_FALSE(fs::exists(target.string() + FollowUpSuffix));
    }
}

TEST_F(DataFileThreadsRun, AThreadCountThatIsNoWholeNumberIsRefused) {
    const fs::path source = dir_ / "source.txt";
    WriteFile(source, "A 600000 2430000 100\n");
    for (const std::string value : {"0", "257", "many", ""}) {
        SCOPED_TRACE(value);
        const fs::path target = dir_ / "out.txt";
        const CommandRun run = RunWith(value, source, target);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.Status(), ThreadCountVariable + ThreadCountRefusal + ": " + value);
        EXPECT_FALSE(fs::exists(target));
    }
}

}  // namespace
