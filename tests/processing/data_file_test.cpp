// Data-file runs in the library: text files with error lines, counts and progress, the
// follow-up file, the vector modes, the caller's streams, KML and GPX files, the completion lines
// of the log, and hostile input. Points are checked against PROJ's values of the same points,
// never against earlier output.
#include "processing/data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "model/log.h"
#include "model/names.h"
#include "model/objects.h"
#include "model/pointformat.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "processing/formats.h"
#include "processing/single_point.h"
#include "tests/operations/file_size_limit.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

const fs::path RunsData = TestData("runs");

// Keeps each displayed text in call order, so a test can compare the whole sequence; the inherited
// message member holds just the latest one.
class CollectingBearer : public MessageBearer {
  public:
    void DisplayMessage(std::string text) override {
        message = text;
        received.push_back(text);
    }
    std::vector<std::string> received;
};

// Standard error on a pseudo-terminal (raw: the bytes as written) while the object lives.
class StandardErrorOnTerminal {
  public:
    StandardErrorOnTerminal() = default;
    // A copy would restore and close the same descriptors a second time, so copying is ruled out.
    StandardErrorOnTerminal(const StandardErrorOnTerminal&) = delete;
    StandardErrorOnTerminal& operator=(const StandardErrorOnTerminal&) = delete;
    // Covers a test that leaves early, for example on a failed ASSERT before Written() was called:
    // standard error must not stay on a terminal that is about to be closed.
    ~StandardErrorOnTerminal() {
        Restore();
        if (master_ >= 0) ::close(master_);
    }

    // Returns false when no terminal could be opened or the old standard error could not be saved;
    // the caller must check this before it runs anything that writes.
    bool Open() {
        int slave = -1;
        if (::openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) return false;
        // Raw mode turns off output processing, which by default would turn each "\n" into "\r\n"
        // and make an exact comparison of the bytes impossible.
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        // Text still buffered must go out through the old descriptor; flushed after the switch it
        // would turn up in Written().
        std::fflush(stderr);
        // The saved duplicate is the way back to the old standard error. Once descriptor 2 refers
        // to the terminal the extra slave descriptor is not needed, and closing it leaves 2 as
        // this object's one hold on the slave side.
        saved_ = ::dup(2);
        ::dup2(slave, 2);
        ::close(slave);
        return saved_ >= 0;
    }

    // What was written so far (standard error goes back to where it was).
    std::string Written() {
        // Going back first means that failure messages printed after this call reach the real
        // standard error. The later Restore() in the destructor then finds saved_ at -1 and does
        // nothing.
        Restore();
        std::string bytes;
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        char buffer[4096];
        // The master side is non-blocking by now, so the loop ends with an error or 0 when the
        // terminal has no more bytes, where a blocking read could wait for ever.
        for (ssize_t got; (got = ::read(master_, buffer, sizeof buffer)) > 0;) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }

  private:
    // Can be called more than once: saved_ is -1 before Open() and again after the first restore,
    // and both cases return at once.
    void Restore() {
        if (saved_ < 0) return;
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    int master_ = -1;
    int saved_ = -1;
};

// SetUp fills dir_ before the body of each test runs. Options() places the default target there,
// so a test that compares the targets of several runs has to give them different path names.
class DataFile : public testing::Test {
  protected:
    void SetUp() override { dir_ = ScratchDirectory("orvex_data_file"); }

    // RGF93 v1 geographic degrees (ILPH) to Lambert-93 (IENH), the formats checked.
    OptionsRecord Options(const fs::path& source, const std::string& sourceFormat = "ILPH",
                          const std::string& targetFormat = "IENH") const {
        OptionsRecord options;
        // The reset comes first because it would undo fields set before it. CheckFormats comes
        // last, when the format ids and units of both sides are in place.
        ResetOptions(&options);
        options.metadataFile = SampleCatalogue();
        options.source.geodeticCRSid = "RGF93G";
        options.source.formatId = sourceFormat;
        options.source.angularUnit = "DEGREES";
        options.source.pathname = source.string();
        options.target.geodeticCRSid = "LAMB93";
        options.target.formatId = targetFormat;
        options.target.angularUnit = "DEGREES";
        options.target.pathname = (dir_ / "out.txt").string();
        options.quiet = 1;
        CheckFormats(&options);
        return options;
    }

    // A point line of a Lambert-93 text target: the id (none when empty), then easting,
    // northing and height to 1 mm. The values are PROJ's, from
    //   echo "lat lon h" | cs2cs -f %.4f EPSG:4171 EPSG:2154
    // (2.35 48.85 100: 652301.5648 6861302.7259; 6.5 44.1 1000: 980137.4346 6339653.5934;
    // 7.27 43.7 12.5: 1044115.3993 6298302.9742).
    static void ExpectPoint(const std::string& line, const std::string& id, double e, double n,
                            double h) {
        // rfind with position 0 is a prefix test, and an empty id matches every line. The id is
        // then cut off by its length and not as a word, so an id with blanks in it, such as "Nice
        // -- coast", still leaves exactly three numbers. A failed ASSERT here leaves this function
        // only; the calling test goes on.
        ASSERT_EQ(line.rfind(id, 0), 0u) << line;
        const std::vector<std::string> w = Words(line.substr(id.size()));
        ASSERT_EQ(w.size(), 3u) << line;
        EXPECT_NEAR(std::stod(w[0]), e, 0.001) << line;
        EXPECT_NEAR(std::stod(w[1]), n, 0.001) << line;
        EXPECT_NEAR(std::stod(w[2]), h, 0.001) << line;
    }

    // Runs the file without a caller's set or streams and gives back the thrown text, or "no
    // error" when the run ends normally. Exceptions that are not a std::string pass through and
    // fail the test. Pass a vector when a vector mode is set in the options.
    std::string ErrorOf(const OptionsRecord& options, PointVector* vector = nullptr) const {
        try {
            processFile(options, vector, nullptr, nullptr);
        } catch (const std::string& text) {
            return text;
        }
        return "no error";
    }

    fs::path dir_;
};

TEST_F(DataFile, WritesPointsAndErrorLinesInFileOrder) {
    struct LayoutCase {
        std::string targetFormat;
        std::string badLine;
        std::string outsideLine;
    };
    // The two cases differ in the id only: a target format with an id names the point after the
    // star, and one without it keeps the same error text with no name. For P7 that gives "*P7
    // 2:3:bad format" against "*2:3:bad format".
    const std::vector<LayoutCase> cases = {
        {"IENH", "*P7 2:3:bad format", "*P8  " + OperateResult[OP_OUTSIDE_SOURCE_CRS]},
        {"ENH", "*2:3:bad format", "* " + OperateResult[OP_OUTSIDE_SOURCE_CRS]},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.targetFormat);
        const OptionsRecord options = Options(RunsData / "mixed.txt", "ILPH", c.targetFormat);
        // The first number counts the points written and the second the point lines read: P1 and
        // P9 are written, P7 and P8 become error lines, hence 2 of 4.
        EXPECT_EQ(processFile(options, nullptr, nullptr, nullptr), PointsProcessed(2, 4));
        const std::vector<std::string> body = BodyLines(options.target.pathname);
        ASSERT_EQ(body.size(), 4u);
        ExpectPoint(body[0], c.targetFormat == "IENH" ? "P1" : "", 652301.5648, 6861302.7259, 100);
        EXPECT_EQ(body[1], c.badLine);
        EXPECT_EQ(body[2], c.outsideLine);
        ExpectPoint(body[3], c.targetFormat == "IENH" ? "P9" : "", 980137.4346, 6339653.5934, 1000);
    }
}

TEST_F(DataFile, EmptyAndCommentOnlySourcesCountNothing) {
    // The second text has a comment, an empty line, a line with just a carriage return and a
    // header line; none of them may count as a point, not even as a failed one.
    for (const std::string text : {"", "* only a comment\n\n\r\n*! and a header line\n"}) {
        WriteFile(dir_ / "in.txt", text);
        const OptionsRecord options = Options(dir_ / "in.txt");
        EXPECT_EQ(processFile(options, nullptr, nullptr, nullptr), PointsProcessed(0, 0));
        // The target is still created, with its "*!" header. BodyLines leaves that header out,
        // which is why the body is empty while the file is not.
        EXPECT_TRUE(BodyLines(options.target.pathname).empty());
        EXPECT_EQ(ReadFile(options.target.pathname).rfind("*!", 0), 0u);
    }
}

TEST_F(DataFile, SeparatorAndLayoutsGiveTheSamePoints) {
    // The same two points with the blank separator and with ";", with and without the id.
    WriteFile(dir_ / "blank.txt", "A 2.35   48.85\t100\nB 6.5 44.1 1000\n");
    WriteFile(dir_ / "semicolon.txt", "A;2.35;48.85;100\nB;6.5;44.1;1000\n");
    WriteFile(dir_ / "noid.txt", "2.35 48.85 100\n6.5 44.1 1000\n");
    // All three targets use ENH, without an id, because the third source has no ids to write; with
    // IENH the bodies could not be equal.
    OptionsRecord blank = Options(dir_ / "blank.txt", "ILPH", "ENH");
    OptionsRecord semicolon = Options(dir_ / "semicolon.txt", "ILPH", "ENH");
    semicolon.separator = ";";
    semicolon.target.pathname = (dir_ / "out_semicolon.txt").string();
    OptionsRecord noId = Options(dir_ / "noid.txt", "LPH", "ENH");
    noId.target.pathname = (dir_ / "out_noid.txt").string();
    for (const OptionsRecord* options : {&blank, &semicolon, &noId}) {
        EXPECT_EQ(processFile(*options, nullptr, nullptr, nullptr), PointsProcessed(2, 2));
    }
    const std::vector<std::string> expected = BodyLines(blank.target.pathname);
    // Without this count, three empty bodies would also compare as equal.
    EXPECT_EQ(expected.size(), 2u);
    EXPECT_EQ(BodyLines(semicolon.target.pathname), expected);
    EXPECT_EQ(BodyLines(noId.target.pathname), expected);
}

TEST_F(DataFile, ProgressNeverMixesIntoMachineReadOutput) {
    std::string text;
    // 2500 points pass the count steps at 1000 and 2000 and stop between steps, so the tests below
    // also show that no count is written for the remainder.
    for (int i = 0; i < 2500; ++i) text += "3 46.5 0\n";
    WriteFile(dir_ / "in.txt", text);
    OptionsRecord options = Options(dir_ / "in.txt", "LPH", "ENH");

    // A console run with standard error on a terminal: each count after a carriage return,
    // with no line end, and the count erased at the end; nothing on standard output.
    options.quiet = 0;
    options.progressOnStandardError = true;
    {
        // The block limits the terminal's life, so standard error is back in place before the next
        // part captures it.
        StandardErrorOnTerminal terminal;
        ASSERT_TRUE(terminal.Open());
        testing::internal::CaptureStdout();
        EXPECT_EQ(processFile(options, nullptr, nullptr, nullptr), PointsProcessed(2500, 2500));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        // The erasing step writes as many blanks as the last count has digits, four for "2000",
        // between two carriage returns, so the cursor ends at the start of an empty line.
        EXPECT_EQ(terminal.Written(), "\r1000\r2000\r    \r");
    }
    // On a file (not a terminal): no count at all.
    testing::internal::CaptureStderr();
    EXPECT_EQ(processFile(options, nullptr, nullptr, nullptr), PointsProcessed(2500, 2500));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Quiet and JSON console runs, and a run of another caller, write no count anywhere.
    const auto noCounts = [&](const OptionsRecord& run) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // The result is handed back because the JSON run below needs it; both captures are read
        // first, so a failed comparison is reported on the normal streams.
        const std::string result = processFile(run, nullptr, nullptr, nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        return result;
    };
    // The runs share one record that is changed step by step, so quiet must go back to 0 before
    // the next run or that run would be silent for the wrong reason.
    options.quiet = 1;
    noCounts(options);
    options.quiet = 0;
    options.progressOnStandardError = false;
    noCounts(options);
    options.progressOnStandardError = true;
    options.outputFormat = "JSON";
    // In JSON form the returned string is a document, and the usual count text sits in the message
    // of its output object.
    const std::string json = noCounts(options);
    EXPECT_EQ(nlohmann::json::parse(json)["output"].value("message", ""),
              PointsProcessed(2500, 2500));

    // With a message bearer the counts go there only.
    options.outputFormat.clear();
    GeodeticSet set;
    loadMetadata(SampleCatalogue(), &set, 0);
    CollectingBearer bearer;
    // The run finds the bearer through the set, so the set must be loaded and given its bearer
    // before it is passed in.
    set.messageBearer = &bearer;
    testing::internal::CaptureStdout();
    processFile(options, nullptr, &set, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Exact equality also shows that the texts are bare numbers, in rising order, with no closing
    // text for the 2500 points.
    EXPECT_EQ(bearer.received, (std::vector<std::string>{"1000", "2000"}));
}

TEST_F(DataFile, FollowUpFileHasOneLinePerTransformedPoint) {
    // NTF (Paris) / Lambert II etendu to Lambert-93 uses two transformations.
    WriteFile(dir_ / "in.txt",
              "A 600000 2430000 100\nB 600000 x 100\nC 700000 2300000 50\nD 1e9 1e9 0\n");
    OptionsRecord options = Options(dir_ / "in.txt", "IENH", "IENH");
    // Replaces the geographic source of Options(). Of the four lines, B has a northing that is not
    // a number and D lies far away at 1e9, so A and C are the two that get through.
    options.source.geodeticCRSid = "LAMB2E";
    options.followUpTransfos = 1;
    const std::string result = processFile(options, nullptr, nullptr, nullptr);
    const std::vector<std::string> body = BodyLines(options.target.pathname);
    ASSERT_EQ(body.size(), 4u);
    unsigned written = 0;
    // Error lines start with a star, so the other lines are the points written. The count taken
    // from the file is then compared with the one the run reports, and with the fixed value 2.
    for (const std::string& line : body) written += line[0] != '*';
    EXPECT_EQ(result, PointsProcessed(written, 4));
    EXPECT_EQ(written, 2u);
    const std::vector<std::string> followUp =
        Lines(ReadFile(options.target.pathname + "_transfos"));
    // A and C have one line each here; the failed B and D must leave no line, or the follow-up
    // file would no longer match the written points one to one.
    ASSERT_EQ(followUp.size(), written);
    for (const std::string& line : followUp) {
        EXPECT_EQ(line.rfind(TransfosUsedPrefix, 0), 0u) << line;
    }
}

TEST_F(DataFile, TargetThatIsTheSourceIsRefusedAndTheSourceKept) {
    const std::string text = "P1 2.35 48.85 100\n";
    WriteFile(dir_ / "in.txt", text);
    // Both links have a path that differs from in.txt, so a comparison of path names alone would
    // miss them. The hard link cannot even be resolved to the other name, as both are equal names
    // of one file.
    fs::create_hard_link(dir_ / "in.txt", dir_ / "hardlink.txt");
    fs::create_symlink(dir_ / "in.txt", dir_ / "symlink.txt");
    // This source has the name that a follow-up file gets when the target is x.txt, so the clash
    // is with the second output and not with the target itself.
    WriteFile(dir_ / "x.txt_transfos", text);
    struct SameCase {
        fs::path source;
        fs::path target;
        bool followUp;
        // The path that the message must name; empty means the target exactly as it was spelled,
        // as for the path with "." and ".." in it.
        fs::path refused;
    };
    const std::vector<SameCase> cases = {
        {dir_ / "in.txt", dir_ / "in.txt", false, dir_ / "in.txt"},
        {dir_ / "in.txt", dir_ / "." / ".." / dir_.filename() / "in.txt", false, {}},
        {dir_ / "in.txt", dir_ / "hardlink.txt", false, dir_ / "hardlink.txt"},
        {dir_ / "symlink.txt", dir_ / "in.txt", false, dir_ / "in.txt"},
        {dir_ / "x.txt_transfos", dir_ / "x.txt", true, dir_ / "x.txt_transfos"},
    };
    for (const SameCase& c : cases) {
        SCOPED_TRACE(c.target.string());
        OptionsRecord options = Options(c.source);
        options.target.pathname = c.target.string();
        options.followUpTransfos = c.followUp ? 1 : 0;
        const fs::path refused = c.refused.empty() ? c.target : c.refused;
        const std::string message =
            TargetIsSourceMessage + ": " + refused.string() + FileClashJoin + c.source.string();
        EXPECT_EQ(ErrorOf(options), message);
        // The vector-transform mode also writes the target, so the same refusal with the same text
        // is expected there.
        options.processAsVector = 1;
        PointVector vector;
        EXPECT_EQ(ErrorOf(options, &vector), message);
        // Opening the source for writing would already empty it, so an unchanged text shows that
        // the refusal came before that.
        EXPECT_EQ(ReadFile(c.source), text);
    }
    // In the follow-up case the target x.txt is a new file. It must not appear, which means that
    // the follow-up name is checked before the target is created.
    EXPECT_FALSE(fs::exists(dir_ / "x.txt"));
}

TEST_F(DataFile, VectorModesCountWrittenPointsAndKeepErrorLines) {
    // The header line is not counted and P2 has a longitude-latitude pair that cannot be read, so
    // each mode below reports 2 of 3.
    WriteFile(dir_ / "in.txt", "* header\nP1 2.35 48.85 100\nP2 2.5 abc 0\nP3 6.5 44.1 1000\n");
    const OptionsRecord normal = Options(dir_ / "in.txt");
    EXPECT_EQ(processFile(normal, nullptr, nullptr, nullptr), PointsProcessed(2, 3));

    OptionsRecord transform = normal;
    transform.processAsVector = 1;
    transform.target.pathname = (dir_ / "vector.txt").string();
    PointVector vector;
    EXPECT_EQ(processFile(transform, &vector, nullptr, nullptr), PointsProcessed(2, 3));
    EXPECT_EQ(vector.size(), 2u);
    // The vector holds the two good points only, yet the body must be the same as in the normal
    // run, with the error line of P2 in its place between P1 and P3.
    EXPECT_EQ(BodyLines(transform.target.pathname), BodyLines(normal.target.pathname));

    // This mode only reads: the points end up in the vector and the target path stays unused.
    OptionsRecord load = normal;
    load.loadAsVector = 1;
    load.target.pathname = (dir_ / "not_written.txt").string();
    PointVector loaded;
    EXPECT_EQ(processFile(load, &loaded, nullptr, nullptr), PointsProcessed(2, 3));
    ASSERT_EQ(loaded.size(), 2u);
    // P2 is left out and not stored as an empty entry, so P3 moves up to index 1.
    EXPECT_EQ(loaded[1].id, "P3");
    EXPECT_DOUBLE_EQ(loaded[1].L, 6.5);  // as read, not transformed
    EXPECT_FALSE(fs::exists(load.target.pathname));

    // A point that cannot be transformed ends a vector-transform run; no target is left.
    WriteFile(dir_ / "outside.txt", "P1 2.35 48.85 100\nP8 -20 48 0\n");
    OptionsRecord outside = Options(dir_ / "outside.txt");
    // A normal run would write an error line for P8 and go on; here the first point that fails is
    // thrown as the error of the whole run, although P1 before it is good.
    outside.processAsVector = 1;
    outside.target.pathname = (dir_ / "outside_out.txt").string();
    EXPECT_EQ(ErrorOf(outside, &vector), OperateResult[OP_OUTSIDE_SOURCE_CRS]);
    EXPECT_FALSE(fs::exists(outside.target.pathname));
}

TEST_F(DataFile, UsesAndClosesTheCallersStreams) {
    const OptionsRecord options = Options(RunsData / "mixed.txt");
    std::ifstream in(options.source.pathname);
    std::ofstream out;  // not open: the run opens it on the target path
    // The input comes first and the output second. The pair holds pointers to the caller's
    // streams, which is why their state can be checked after the run.
    StreamPair streams{&in, &out};
    EXPECT_EQ(processFile(options, nullptr, nullptr, &streams), PointsProcessed(2, 4));
    EXPECT_FALSE(in.is_open());
    EXPECT_FALSE(out.is_open());
    EXPECT_EQ(BodyLines(options.target.pathname).size(), 4u);

    // An input stream that is not open is an error, not a request to open the source path, even
    // though that file exists; this differs from the output stream above.
    std::ifstream closed;
    StreamPair notOpen{&closed, nullptr};
    // ErrorOf cannot be used here because it passes no streams.
    try {
        processFile(options, nullptr, nullptr, &notOpen);
        ADD_FAILURE() << "no error";
    } catch (const std::string& text) {
        EXPECT_EQ(text, MessageFragment[FRAG_CANNOT_OPEN] + options.source.pathname);
    }
}

TEST_F(DataFile, ACallersTargetStreamReplacesTheTargetOnlyWhenTheRunEndsWell) {
    // The desktop program passes a target stream that is not open: a run that fails (here on a
    // write beyond a file size limit, as on a full disk) leaves the previous target and no
    // temporary file; a run that ends well replaces the target.
    const OptionsRecord options = Options(RunsData / "mixed.txt");
    WriteFile(options.target.pathname, "previous\n");
    // Looks at every entry of the scratch directory, so a leftover is found whatever its base name
    // is.
    const auto noTemporaries = [this] {
        for (const auto& entry : fs::directory_iterator(dir_)) {
            EXPECT_NE(entry.path().extension(), ReplacementFileSuffix) << entry.path();
        }
    };
    {
        std::ifstream in(options.source.pathname);
        std::ofstream out;
        StreamPair streams{&in, &out};
        std::string text;
        {
            // The limit lives in this inner block only, so it no longer applies when the results
            // are checked and when the second run has to write its full target.
            const FileSizeLimit limit(64);
            try {
                processFile(options, nullptr, nullptr, &streams);
            } catch (const std::string& error) {
                text = error;
            }
        }
        EXPECT_EQ(text,
                  MessageFragment[FRAG_OUTPUT_CREATION_FAILED] + ": " + options.target.pathname);
        EXPECT_FALSE(out.is_open());
    }
    // The failure came in the middle of writing, so the old text can survive only if the new
    // output went to another file first.
    EXPECT_EQ(ReadFile(options.target.pathname), "previous\n");
    noTemporaries();

    std::ifstream in(options.source.pathname);
    std::ofstream out;
    StreamPair streams{&in, &out};
    EXPECT_EQ(processFile(options, nullptr, nullptr, &streams), PointsProcessed(2, 4));
    EXPECT_EQ(BodyLines(options.target.pathname).size(), 4u);
    noTemporaries();
}

TEST_F(DataFile, VerboseRunLogsItsCompletion) {
    OptionsRecord options = Options(RunsData / "mixed.txt");
    options.verbose = 1;
    options.logPathname = (dir_ / "run.log").string();
    // Captured and thrown away to keep the verbose text out of the test output; the log file is
    // what is checked.
    testing::internal::CaptureStdout();
    processFile(options, nullptr, nullptr, nullptr);
    testing::internal::GetCapturedStdout();
    const std::string log = ReadFile(options.logPathname);
    // The log counts all four point lines, the two failed ones included. Two texts are accepted
    // because a short run can still cross the change of a second and then be timed as 1 s.
    const bool quick = log == "\n4 completed\n\n" + DurationBelowOneSecond + "\n\n\n";
    const bool slow = log == "\n4 completed\n\nDuration: 1 s\n\n\n";
    EXPECT_TRUE(quick || slow) << log;

    // The start time is set ten seconds back, so the duration is known without waiting. With
    // verbose off the text is empty, not a zero duration.
    EXPECT_EQ(durationText(options, std::time(nullptr) - 10), "Duration: 10 s\n");
    options.verbose = 0;
    EXPECT_EQ(durationText(options, std::time(nullptr) - 10), "");
}

TEST_F(DataFile, KmlAndGpxSources) {
    // KML placemarks to a text target: the points at PROJ's values, an error line for the
    // placemark without a point and for the one outside the CRS.
    OptionsRecord kml = Options(RunsData / "points.kml", "KML", "IENH");
    EXPECT_EQ(processXmlPointFile(kml, nullptr, nullptr), PointsProcessed(2, 4));
    const std::vector<std::string> body = BodyLines(kml.target.pathname);
    ASSERT_EQ(body.size(), 4u);
    ExpectPoint(body[0], "Paris", 652301.5648, 6861302.7259, 100);
    EXPECT_EQ(body[1], "*no point 2:" + PointReadStatus[READ_TAG_NOT_FOUND]);
    EXPECT_EQ(body[2], "*Atlantic  " + OperateResult[OP_OUTSIDE_SOURCE_CRS]);
    // The name has blanks and dashes, so it also shows that a placemark name is written to a text
    // target unchanged.
    ExpectPoint(body[3], "Nice -- coast", 1044115.3993, 6298302.9742, 12.5);

    // GPX to GPX and KML to KML, RGF93 v1 to WGS 84 (a null Helmert set): the coordinates come
    // back, the documents stay well-formed with their error comments.
    struct XmlCase {
        std::string source;
        std::string format;
        std::string element;
        // The points expected in the target, then the elements read: the GPX source gives 3 of 4
        // and the KML source 2 of 4.
        int points;
        int elements;
    };
    const std::vector<XmlCase> cases = {{"points.gpx", "GPX", "wpt", 3, 4},
                                        {"points.kml", "KML", "Placemark", 2, 4}};
    for (const XmlCase& c : cases) {
        SCOPED_TRACE(c.format);
        OptionsRecord options = Options(RunsData / c.source, c.format, c.format);
        options.target.geodeticCRSid = "WGS84G";
        options.target.pathname = (dir_ / ("out." + c.source)).string();
        EXPECT_EQ(processXmlPointFile(options, nullptr, nullptr),
                  PointsProcessed(c.points, c.elements));
        // Parsing the target again catches an error comment or a missing closing tag that breaks
        // the document, which a search in the text would not show.
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.LoadFile(options.target.pathname.c_str()), tinyxml2::XML_SUCCESS)
            << ReadFile(options.target.pathname);
        const std::string written = ReadFile(options.target.pathname);
        // In an XML target an error line, star included, becomes a comment, so it stays in the
        // file without being taken for a point.
        EXPECT_NE(written.find("<!-- *"), std::string::npos) << written;
        // Sub-millimetre agreement with the source coordinates (the operation treats KML and GPX
        // points as two-dimensional).
        EXPECT_NE(written.find("2.35"), std::string::npos) << written;
        EXPECT_NE(written.find("48.849999"), std::string::npos) << written;
    }
}

TEST_F(DataFile, XmlSourceErrorsComeBeforeTheTargetIsOpened) {
    struct XmlErrorCase {
        std::string source;
        std::string targetCRS;
        // Compared as the start of the thrown text only, so that details after the mark, such as
        // the parser's own message, may vary.
        std::string error;
    };
    const std::string missing = (RunsData / "missing.kml").string();
    const std::vector<XmlErrorCase> cases = {
        {"malformed.kml", "LAMB93", XmlPointFileMark},
        {"no_root.kml", "LAMB93",
         XmlPointFileMark + PointReadStatus[READ_TAG_NOT_FOUND] + XmlPointFileMark},
        {"missing.kml", "LAMB93", XmlPointFileMark},
        {"points.kml", "NO_SUCH_CRS", OperateResult[OP_TARGET_GEODETIC_CRS_NOT_FOUND]},
    };
    for (const XmlErrorCase& c : cases) {
        SCOPED_TRACE(c.source + " " + c.targetCRS);
        OptionsRecord options = Options(RunsData / c.source, "KML", "IENH");
        options.target.geodeticCRSid = c.targetCRS;
        std::string error = "no error";
        try {
            processXmlPointFile(options, nullptr, nullptr);
        } catch (const std::string& text) {
            error = text;
        }
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // Both the reading of the XML source and the lookup of the target CRS must be done before
        // the target is created; a target file here would mean the order has changed.
        EXPECT_FALSE(fs::exists(options.target.pathname));
    }
}

TEST_F(DataFile, XmlRunLogsTheNumberOfElements) {
    OptionsRecord options = Options(RunsData / "points.gpx", "GPX", "GPX");
    options.target.geodeticCRSid = "WGS84G";
    options.verbose = 1;
    options.logPathname = (dir_ / "run.log").string();
    testing::internal::CaptureStdout();
    processXmlPointFile(options, nullptr, nullptr);
    testing::internal::GetCapturedStdout();
    // Only the start is compared because the duration after it varies. The 4 is the number of
    // elements, including the one that gives no point.
    EXPECT_EQ(ReadFile(options.logPathname).rfind("\n4 completed\n", 0), 0u);
}

TEST_F(DataFile, HostileInputGivesErrorsOrErrorLines) {
    // A source that is missing or a directory, a target that cannot be written.
    OptionsRecord missing = Options(dir_ / "missing.txt");
    EXPECT_EQ(ErrorOf(missing), MessageFragment[FRAG_CANNOT_OPEN] + missing.source.pathname);
    // On Linux a directory can be opened for reading and fails only at the first read, so a check
    // of the open call alone would not give this error.
    OptionsRecord directory = Options(dir_);
    EXPECT_EQ(ErrorOf(directory), MessageFragment[FRAG_CANNOT_OPEN] + directory.source.pathname);
    OptionsRecord unwritable = Options(RunsData / "mixed.txt");
    unwritable.target.pathname = (dir_ / "no_dir" / "out.txt").string();
    EXPECT_EQ(ErrorOf(unwritable),
              PointReadStatus[READ_CANNOT_OPEN_OUTPUT] + ": " + unwritable.target.pathname);

    // A follow-up file that cannot be opened fails the run after the target was opened: the
    // target is removed.
    OptionsRecord followUp = Options(RunsData / "mixed.txt");
    // A directory under the follow-up name makes opening that file fail whoever runs the test,
    // where file permissions would not stop a privileged user.
    fs::create_directories(followUp.target.pathname + "_transfos");
    followUp.followUpTransfos = 1;
    EXPECT_EQ(ErrorOf(followUp), PointReadStatus[READ_CANNOT_OPEN_OUTPUT] + ": " +
                                     followUp.target.pathname + "_transfos");
    EXPECT_FALSE(fs::exists(followUp.target.pathname));

    // A full disk: the run fails with the target's path, in every target kind.
    if (fs::exists("/dev/full")) {
        std::string many;
        // Each line has 17 characters, 340000 in all, so the output does not fit in a stream
        // buffer and writes already fail during the run, not just when the file is closed.
        for (int i = 0; i < 20000; ++i) many += "P 2.35 48.85 100\n";
        WriteFile(dir_ / "many.txt", many);
        for (const std::string format : {"IENH", "KML", "GPX"}) {
            SCOPED_TRACE(format);
            OptionsRecord full = Options(dir_ / "many.txt", "ILPH", format);
            // KML and GPX hold geographic coordinates, so these targets stay in RGF93 degrees and
            // only the text target is projected.
            full.target.geodeticCRSid = format == "IENH" ? "LAMB93" : "RGF93G";
            full.target.pathname = "/dev/full";
            EXPECT_EQ(ErrorOf(full), MessageFragment[FRAG_OUTPUT_CREATION_FAILED] + ": /dev/full");
            full.processAsVector = 1;
            PointVector vector;
            EXPECT_EQ(ErrorOf(full, &vector),
                      MessageFragment[FRAG_OUTPUT_CREATION_FAILED] + ": /dev/full");
        }
    }

    // A line of a million characters and binary garbage: error lines, the run goes on.
    std::string text = std::string(1000000, '7') + " 48.85 100\nP1 2.35 48.85 100\n";
    // 7919 is odd, so the products run through all 256 byte values, each 16 times in 4096 steps.
    // The garbage therefore has line ends, stars, semicolons and zero bytes in it and falls into
    // several lines.
    for (int i = 0; i < 4096; ++i) text += static_cast<char>((i * 7919) % 256);
    // The leading line end closes the last piece of garbage, so that P2 starts on a line of its
    // own and can be read.
    text += "\nP2 6.5 44.1 1000\n";
    WriteFile(dir_ / "hostile.txt", text);
    for (const std::string separator : {"_", ";"}) {
        SCOPED_TRACE(separator);
        OptionsRecord hostile = Options(dir_ / "hostile.txt");
        hostile.separator = separator;
        const std::string result = processFile(hostile, nullptr, nullptr, nullptr);
        const std::vector<std::string> body = BodyLines(hostile.target.pathname);
        ASSERT_FALSE(body.empty());
        // The body follows the order of the source, so its first line belongs to the
        // million-character line, which has three words where the good lines have four.
        EXPECT_EQ(body[0].rfind("*", 0), 0u);
        unsigned written = 0;
        for (const std::string& line : body) written += line[0] != '*';
        // The slash ends the number, so that 2 cannot match a count such as 20. The total after it
        // is left open, as it depends on how the garbage splits into lines.
        EXPECT_EQ(result.rfind(
                      OperateResult[OP_POINTS_PROCESSED] + ": " + std::to_string(written) + "/", 0),
                  0u)
            << result;
        // P1 and P2 are separated by blanks, which "_" stands for, so exact points are expected in
        // this pass only. P2 as the last line shows that the run got through all the garbage.
        if (separator == "_") {
            EXPECT_EQ(written, 2u);
            ExpectPoint(body.back(), "P2", 980137.4346, 6339653.5934, 1000);
        }
    }
}

// Source and target have the same path, but with no file there is nothing to overwrite, so this
// check stays silent and a missing source is left to the step that opens it.
TEST(RefuseTargetOverSource, IgnoresFilesThatDoNotExist) {
    OptionsRecord options;
    ResetOptions(&options);
    options.source.pathname = "/nonexistent/a.txt";
    options.target.pathname = "/nonexistent/a.txt";
    EXPECT_NO_THROW(RefuseTargetOverSource(options));
}

}  // namespace
