// The test runner: list and test files, the pairs of CRSs, the residuals and the test logs.
#include "processing/test_runner.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <utility>

#include "model/angles.h"
#include "model/files.h"
#include "model/log.h"
#include "model/names.h"
#include "model/pointformat.h"
#include "model/text.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "operations/catoperation.h"
#include "operations/compound.h"
#include "operations/projections/latitude.h"
#include "processing/cmdline.h"
#include "processing/data_file.h"
#include "processing/single_point.h"

namespace {

constexpr double kMillimetre = 0.001;     // metres
constexpr int kHeadingPadding = 22;       // blanks after the progress heading
constexpr int kFailedResidualWidth = 38;  // blanks in place of the residuals of a failed point

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a list or test file line by line and word by word, counting lines for its messages.
// A word is a run of characters other than blank and TAB; words may be read across lines.
class FileScanner {
  public:
    FileScanner(std::istream& in, const std::string& path) : in_(in), path_(path) {}

    // A text about the current line: path:line: + what.
    std::string Fault(const std::string& what) const {
        const int line = atEnd_ ? lineNumber_ + 1 : lineNumber_;
        return path_ + TestFileLineSeparator + IntToText(line) + ": " + what;
    }
    [[noreturn]] void ThrowEndsBefore(int item) const {
        throw Fault(TestFileEndsBefore + TestFileItem[item]);
    }
    [[noreturn]] void ThrowMissing(int item) const {
        throw Fault(TestFileMissing + TestFileItem[item]);
    }
    [[noreturn]] void ThrowInvalid(int item, const std::string& word) const {
        throw Fault(TestFileInvalid + TestFileItem[item] + ": " + word);
    }

    // The rest of the current line, or the next whole line. False at the end of the file.
    bool RestOfLine(std::string* text) {
        if (!Load()) return false;
        *text = line_.substr(position_);
        loaded_ = false;
        return true;
    }

    // The next word, on this line or a later one. False at the end of the file.
    bool Word(std::string* word) {
        for (;;) {
            if (!Load()) return false;
            while (position_ < line_.size() && IsBlank(line_[position_])) ++position_;
            if (position_ < line_.size()) break;
            loaded_ = false;
        }
        const std::size_t begin = position_;
        while (position_ < line_.size() && !IsBlank(line_[position_])) ++position_;
        *word = line_.substr(begin, position_ - begin);
        return true;
    }

    // Whether the first non-blank character of what remains of the current line (or, at a line
    // end, of the next line) is a digit. Consumes nothing.
    bool NextIsDigit() {
        if (!Load()) return false;
        std::size_t at = position_;
        while (at < line_.size() && IsBlank(line_[at])) ++at;
        return at < line_.size() && IsDigit(line_[at]);
    }

    // Drops what remains of the current line.
    void SkipRestOfLine() { loaded_ = false; }

    // The next word read as a finite number, or throws.
    double Number(int item) {
        std::string word;
        if (!Word(&word)) ThrowEndsBefore(item);
        return ToNumber(word, item);
    }

    // A count word read as an integer in 0..max, or throws.
    int Count(const std::string& word, int item, int max) const {
        const int value = ToInteger(word, item);
        if (value < 0 || value > max) {
            throw Fault(TestFileItem[item] + TestFileCountRange + IntToText(max) + ": " + word);
        }
        return value;
    }

    int ToInteger(const std::string& word, int item) const {
        const char* begin = word.data();
        const char* end = begin + word.size();
        if (begin != end && *begin == '+') ++begin;
        int value = 0;
        const auto result = std::from_chars(begin, end, value);
        if (begin == end || result.ec != std::errc() || result.ptr != end) {
            ThrowInvalid(item, word);
        }
        return value;
    }

    double ToNumber(const std::string& word, int item) const {
        const char* begin = word.data();
        const char* end = begin + word.size();
        if (begin != end && *begin == '+') ++begin;
        double value = 0.0;
        const auto result = std::from_chars(begin, end, value, std::chars_format::general);
        if (begin == end || result.ec != std::errc() || result.ptr != end ||
            !std::isfinite(value)) {
            ThrowInvalid(item, word);
        }
        return value;
    }

  private:
    // Makes a line current: the one being read, or the next of the file. False at its end.
    bool Load() {
        if (loaded_) return true;
        line_.clear();
        position_ = 0;
        bool longer = false;
        if (!ReadTextLine(in_, line_, static_cast<std::size_t>(MaxTestLineLength), &longer)) {
            atEnd_ = true;
            return false;
        }
        ++lineNumber_;
        if (longer) throw Fault(LegacyLineTooLong + IntToText(MaxTestLineLength));
        loaded_ = true;
        return true;
    }

    std::istream& in_;
    const std::string& path_;
    std::string line_;
    std::size_t position_ = 0;
    int lineNumber_ = 0;
    bool loaded_ = false;
    bool atEnd_ = false;  // the file ended where a line was wanted
};

// A record that gives its three coordinates.
bool HasCoordinates(const TestPoint& point) {
    return point.first != NoTestValue && point.second != NoTestValue && point.third != NoTestValue;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool StartsWithEither(const std::string& text, const std::string& a, const std::string& b) {
    return StartsWith(text, a) || StartsWith(text, b);
}

// The fixed geodetic transformations of some pairs of CRSs.
void SetSpecialTransformation(OptionsRecord* options) {
    const std::string& source = options->source.geodeticCRSid;
    const std::string& target = options->target.geodeticCRSid;
    if (StartsWithEither(source, TestCrsPrefixNea74, TestCrsPrefixRgnc91) &&
        StartsWithEither(target, TestCrsPrefixNea74, TestCrsPrefixRgnc91)) {
        options->geodeticTransfoId = TestTransfoNea74Rgnc91;
    }
    if (StartsWithEither(source, TestCrsPrefixZav72, TestCrsPrefixRgnc91) &&
        StartsWithEither(target, TestCrsPrefixZav72, TestCrsPrefixRgnc91)) {
        options->geodeticTransfoId = TestTransfoZav72Rgnc91;
    }
}

// Appends one residual: "  " + letter + ":" + the value with 1 decimal in a field of 5.
void AppendResidual(std::string* text, char letter, double millimetres) {
    *text += TestResidualPrefix;
    *text += letter;
    *text += TestResidualSeparator;
    *text += DoubleToPaddedText(millimetres, 1, 5);
}

// Reads the k entries of one block.
void ReadEntries(FileScanner& scanner, const OptionsRecord& blockOptions, int pointCount,
                 TestBlock* block, std::ostream* echo) {
    std::string word;
    if (!scanner.Word(&word)) scanner.ThrowEndsBefore(TEST_ITEM_ENTRY_COUNT);
    const int entries = scanner.Count(word, TEST_ITEM_ENTRY_COUNT, pointCount);
    const bool vertical = FormatHasVertical(blockOptions.source.formatId);
    const bool further = blockOptions.printCSflag != 0;
    for (int i = 0; i < entries; ++i) {
        if (!scanner.Word(&word)) scanner.ThrowEndsBefore(TEST_ITEM_POINT_NUMBER);
        const int number = scanner.ToInteger(word, TEST_ITEM_POINT_NUMBER);
        if (number < 1 || number > pointCount) {
            throw scanner.Fault(TestPointNumberRange + IntToText(pointCount) + ": " + word);
        }
        TestPoint point;
        point.number = number;
        point.first = scanner.Number(TEST_ITEM_COORDINATE);
        point.second = scanner.Number(TEST_ITEM_COORDINATE);
        const double c = scanner.Number(TEST_ITEM_COORDINATE);
        if (vertical) {
            point.third = 0.0;
            point.V = c;
        } else {
            point.third = c;
            point.V = 0.0;
        }
        if (further) {
            point.further1 = scanner.Number(TEST_ITEM_COORDINATE);
            point.further2 = scanner.Number(TEST_ITEM_COORDINATE);
        }
        block->points[number] = point;
        if (echo != nullptr) {
            *echo << IntToText(number) << ' ' << DoubleToText(point.first) << ' '
                  << DoubleToText(point.second) << ' ' << DoubleToText(point.third) << '\n';
        }
    }
    if (echo != nullptr) *echo << CompletedText << '\n';
    scanner.SkipRestOfLine();
}

// What the points of one pair share.
struct PairContext {
    int mode = 1;
    double maxShift = 0.0;
    GeodeticSet* set = nullptr;
    std::ofstream* log = nullptr;
};

// Transforms one point of a pair with the pair's operation over A's options and writes its line
// to the test log: the point number, the point in the target format, then (mode 1) its residuals
// when one reaches 1 mm and its status text, and the "larger than expected" mark; a point that
// fails in mode 2 is left out.
void RunPoint(const PairContext& context, CompoundOperation& compound, const OptionsRecord& A,
              const TestPoint& source, const TestPoint* target, PointRecord* point) {
    point->coordinateKind = compound.firstLeg.SourceCRStype;
    SetPointCoordinates(point, source.first, source.second, source.third, source.V);
    point->display.linearDigits = A.point.display.linearDigits;
    point->display.angularDigits = A.point.display.angularDigits;

    const int status = compound.Operate(*point);
    setTransformationVia(context.set, point);
    const std::string statusText = status == 0 ? std::string() : OperateResultText(status);
    const bool transformed = (compound.operationFlags & FLAG_GEODETIC) != 0 || !compound.isDirect;
    point->coordinateKind = transformed ? compound.TargetCRStype : compound.TransformationCRStype;

    std::string residuals;
    double maxResidual = 0.0;
    bool flagged = false;
    if (context.mode == 1 && target != nullptr) {
        const Conversion* conversion = compound.targetConversion;
        const double a = conversion != nullptr ? conversion->a : 0.0;
        const double e2 = conversion != nullptr ? conversion->e2 : 0.0;
        flagged =
            ComputeTestResiduals(a, e2, *point, target->first, target->second, target->third,
                                 target->V, compound.targetAngularUnit, &residuals, &maxResidual);
    }
    if (!statusText.empty()) residuals.assign(kFailedResidualWidth, ' ');
    if (context.mode != 1 && !statusText.empty()) return;

    std::ofstream& log = *context.log;
    log << IntToText(source.number) << ' ';
    point->operationFlags = 0;
    int position = 0;
    WritePointRecord(log, &A, point, &position, A.target.formatId);
    if (flagged) {
        log << residuals << ' ' << statusText;
    } else {
        log << statusText;
    }
    // Only residuals against expected values can exceed the expected shift.
    if (context.mode == 1 && maxResidual >= context.maxShift && statusText.empty()) {
        const std::string mark = TestShiftMarkOpen + DoubleToText(maxResidual) +
                                 TestShiftMarkMiddle + DoubleToText(context.maxShift) +
                                 TestShiftMarkClose;
        log << mark << '\n';
        std::cout << mark << '\n';
    } else {
        log << '\n';
    }
}

// The log of one test: written through a temporary file beside it, and put in its place when the
// test ends (or ends with its error text), never over a file that the run reads.
struct TestLog {
    std::ofstream stream;
    ReplacementFile file;
    std::string path;

    void RefuseClashes() const { RefuseFileClashes({path}, {CurrentRunLog().Path()}); }

    void Open(const std::string& logPath) {
        path = logPath;
        RefuseClashes();
        if (!file.Create(path) || !file.Open(stream)) {
            throw MessageFragment[FRAG_CANNOT_OPEN] + path;
        }
    }

    // Closes the log and puts it in its place; false when it cannot be (a clash included).
    bool Finish() {
        if (!stream.is_open()) return true;
        stream.close();
        if (!stream) return false;
        try {
            RefuseClashes();
        } catch (const std::string&) {
            return false;
        }
        return file.Commit();
    }
};

// Runs one test file.
void RunTestFile(const std::string& directory, const std::string& name, int mode, GeodeticSet* set,
                 OptionsRecord* A, OptionsRecord* B, PointRecord* point, TestLog* testLog) {
    const std::string testPath = directory + name + "." + TestFileExtension;
    if (IsSpecialFile(testPath)) throw MessageFragment[FRAG_CANNOT_OPEN] + testPath;
    std::ifstream in(testPath, std::ios::binary);
    if (!in.is_open()) throw MessageFragment[FRAG_CANNOT_OPEN] + testPath;
    NoteInputFile(testPath);
    const TestDefinition test = ReadTestFile(in, testPath, &std::cout);
    in.close();

    A->metadataFile = test.cataloguePath;
    loadMetadata(test.cataloguePath, set, A->verbose);

    testLog->Open(directory + TestLogPrefix + name + "." + TestLogExtension);
    std::ofstream* log = &testLog->stream;
    PrepareOutputStream(*log);

    if (mode == 1) {
        *log << test.title << '\n'
             << TestMaxShiftLabel << DoubleToText(test.maxShift) << '\n'
             << TestResidualsLine << '\n';
    } else {
        *log << test.title << '\n' << test.cataloguePath << '\n';
        if (!test.boundaryFile.empty()) *log << test.boundaryFile << '\n';
        *log << IntToText(test.crsCount) << ' ' << IntToText(test.pointCount) << '\n';
    }

    PairContext context;
    context.mode = mode;
    context.maxShift = test.maxShift;
    context.set = set;
    context.log = log;
    const int sourceBlocks = mode == 1 ? test.crsCount : (test.crsCount > 0 ? 1 : 0);
    for (int s = 1; s <= sourceBlocks; ++s) {
        const TestBlock& sourceBlock = test.blocks[static_cast<std::size_t>(s - 1)];
        for (int t = 1; t <= test.crsCount; ++t) {
            const TestBlock& targetBlock = test.blocks[static_cast<std::size_t>(t - 1)];
            ParseCommandString(sourceBlock.optionLine, A);
            ParseCommandString(targetBlock.optionLine, B);
            CopySourceToTarget(*B, A);

            const std::string heading = "(" + IntToText(s) + TestPairSeparator + IntToText(t) +
                                        ") " + DescribeOperation(*A);
            std::cout << '\r' << heading << std::string(kHeadingPadding, ' ');
            std::cout.flush();
            if (mode == 1) {
                *log << heading << '\n';
            } else {
                *log << targetBlock.optionLine << '\n' << IntToText(test.pointCount) << '\n';
            }

            SetSpecialTransformation(A);
            A->boundaryFile = test.boundaryFile;
            A->runTest = 1;

            CompoundOperation compound(*A, set);
            if (compound.status != 0) {
                *log << OperateResultText(compound.status) << '\n';
                continue;
            }
            for (const auto& entry : sourceBlock.points) {
                const TestPoint& source = entry.second;
                if (!HasCoordinates(source)) continue;
                const TestPoint* target = nullptr;
                const auto found = targetBlock.points.find(entry.first);
                if (found != targetBlock.points.end() && HasCoordinates(found->second)) {
                    target = &found->second;
                }
                if (mode == 1 && target == nullptr) continue;
                RunPoint(context, compound, *A, source, target, point);
            }
            compound.Reset();
        }
    }
    // Grids and boundary files read by the pairs count too.
    testLog->RefuseClashes();
    if (!testLog->Finish())
        throw MessageFragment[FRAG_OUTPUT_CREATION_FAILED] + ": " + testLog->path;
}

}  // namespace

std::vector<std::string> ReadTestList(std::istream& in, const std::string& path) {
    FileScanner scanner(in, path);
    std::string word;
    if (!scanner.Word(&word)) throw TestListCountUnreadable + path;
    const char* begin = word.data();
    const char* end = begin + word.size();
    int count = 0;
    const auto result = std::from_chars(begin, end, count);
    if (result.ec != std::errc() || result.ptr != end) throw TestListCountUnreadable + path;
    if (count < 0) {
        throw scanner.Fault(TestFileItem[TEST_ITEM_TEST_COUNT] + TestFileCountRange +
                            IntToText(INT_MAX) + ": " + word);
    }
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        if (!scanner.Word(&word)) scanner.ThrowEndsBefore(TEST_ITEM_TEST_NAME);
        names.push_back(word);
    }
    return names;
}

TestDefinition ReadTestFile(std::istream& in, const std::string& path, std::ostream* echo) {
    FileScanner scanner(in, path);
    TestDefinition test;

    // 1. The title.
    if (!scanner.RestOfLine(&test.title)) scanner.ThrowEndsBefore(TEST_ITEM_TITLE);
    if (echo != nullptr) *echo << test.title << '\n';

    // 2. The catalogue path.
    std::string line;
    if (!scanner.RestOfLine(&line)) scanner.ThrowEndsBefore(TEST_ITEM_CATALOGUE_PATH);
    LineTokens pathTokens(line);
    test.cataloguePath = pathTokens.Next();
    if (test.cataloguePath.empty()) scanner.ThrowMissing(TEST_ITEM_CATALOGUE_PATH);

    // 3. The boundary file, C, P and S, all on this line.
    if (!scanner.RestOfLine(&line)) scanner.ThrowEndsBefore(TEST_ITEM_CRS_COUNT);
    LineTokens tokens(line);
    std::string word;
    if (!tokens.Next(word)) scanner.ThrowMissing(TEST_ITEM_CRS_COUNT);
    if (!IsDigit(word[0])) {
        test.boundaryFile = word;
        if (!tokens.Next(word)) scanner.ThrowMissing(TEST_ITEM_CRS_COUNT);
    }
    test.crsCount = scanner.Count(word, TEST_ITEM_CRS_COUNT, MaxTestCRSCount);
    if (!tokens.Next(word)) scanner.ThrowMissing(TEST_ITEM_POINT_COUNT);
    test.pointCount = scanner.Count(word, TEST_ITEM_POINT_COUNT, MaxTestPointCount);
    if (!tokens.Next(word)) scanner.ThrowMissing(TEST_ITEM_MAX_SHIFT);
    test.maxShift = scanner.ToNumber(word, TEST_ITEM_MAX_SHIFT);

    // 4. The blocks: the table grows with the blocks the file holds.
    OptionsRecord blockOptions;
    ResetOptions(&blockOptions);
    for (int b = 1; b <= test.crsCount; ++b) {
        TestBlock block;
        if (!scanner.RestOfLine(&block.optionLine)) scanner.ThrowEndsBefore(TEST_ITEM_OPTION_LINE);
        ParseCommandString(block.optionLine, &blockOptions);
        if (scanner.NextIsDigit()) {
            ReadEntries(scanner, blockOptions, test.pointCount, &block, echo);
        }
        test.blocks.push_back(std::move(block));
    }
    return test;
}

void runTest(const std::string& listPath, int mode) {
    if (mode != 1 && mode != 2) {
        throw ErrorCode[ERR_INVALID_ARGUMENT] + ": " + IntToText(mode);
    }
    GeodeticSet set;
    PointRecord point;
    ResetPoint(&point);
    OptionsRecord A;
    OptionsRecord B;
    ResetOptions(&A);
    ResetOptions(&B);
    // A was just reset: a run that has no log yet gets none from the runner.
    const RunLogScope scope(A.logPathname);
    const std::time_t start = std::time(nullptr);
    std::optional<TestLog> testLog;
    try {
        if (IsSpecialFile(listPath)) throw MessageFragment[FRAG_CANNOT_OPEN] + listPath;
        std::ifstream list(listPath, std::ios::binary);
        if (!list.is_open()) throw MessageFragment[FRAG_CANNOT_OPEN] + listPath;
        NoteInputFile(listPath);
        const std::vector<std::string> names = ReadTestList(list, listPath);
        list.close();
        const std::string directory = DirectoryOfPath(listPath);
        for (const std::string& name : names) {
            testLog.emplace();
            RunTestFile(directory, name, mode, &set, &A, &B, &point, &*testLog);
        }
    } catch (const std::string& text) {
        // The error ends the test's log, which then says why it stops there.
        if (testLog && testLog->stream.is_open()) {
            testLog->stream << text;
            testLog->Finish();
        }
        throw;
    }
    logCompletion(CurrentRunLog(), A, start, 1);
    std::cout << TestRunCompleted;
    std::cout.flush();
}

std::string DescribeOperation(OptionsRecord options) {
    std::string text = options.source.geodeticCRSid;
    if (options.source.epoch != 0.0) {
        text += TestEpochMark + DoubleToFixedText(options.source.epoch, 3);
    }
    text += "." + options.source.verticalCRSid + TestPairSeparator + options.target.geodeticCRSid;
    if (options.target.epoch != 0.0) text += TestEpochMark + DoubleToText(options.target.epoch);
    text += "." + options.target.verticalCRSid;
    return text;
}

void CopySourceToTarget(OptionsRecord from, OptionsRecord* to) {
    to->target.geodeticCRSid = std::move(from.source.geodeticCRSid);
    to->target.verticalCRSid = std::move(from.source.verticalCRSid);
    to->target.formatId = std::move(from.source.formatId);
    to->target.dataFileKind = from.source.dataFileKind;
    to->target.linearUnit = std::move(from.source.linearUnit);
    to->target.angularUnit = std::move(from.source.angularUnit);
    to->target.epoch = from.source.epoch;
    to->target.pathname = std::move(from.source.pathname);
    to->printCSflag = from.printCSflag;
}

bool ComputeTestResiduals(double a, double e2, const PointRecord& point, double x, double y,
                          double z, double v, int angularUnit, std::string* text,
                          double* maxResidual) {
    text->clear();
    *maxResidual = 0.0;
    double d1 = 0.0;
    double d2 = 0.0;
    double d3 = 0.0;
    switch (point.coordinateKind) {
        case POINT_KIND_XYZ:
            d1 = (point.X - x) / kMillimetre;
            d2 = (point.Y - y) / kMillimetre;
            d3 = (point.Z - z) / kMillimetre;
            AppendResidual(text, 'X', d1);
            AppendResidual(text, 'Y', d2);
            AppendResidual(text, 'Z', d3);
            break;
        case POINT_KIND_LPH: {
            const double lambda = UnitConvert(point.L, angularUnit, RADIANS);
            const double phi = UnitConvert(point.P, angularUnit, RADIANS);
            const double lambdaX = UnitConvert(x, angularUnit, RADIANS);
            const double phiY = UnitConvert(y, angularUnit, RADIANS);
            double dLambda = lambda - lambdaX;
            if (dLambda > kPi) {
                dLambda -= 2.0 * kPi;
            } else if (dLambda < -kPi) {
                dLambda += 2.0 * kPi;
            }
            const double dPhi = phi - phiY;
            const double N = GrandNormal(phi, a, e2);
            const double sinPhi = std::sin(phi);
            d1 = std::cos(phi) * N * dLambda / kMillimetre;
            d2 = (1.0 - e2) * N / (1.0 - e2 * sinPhi * sinPhi) * dPhi / kMillimetre;
            d3 = (point.H - z) / kMillimetre;
            AppendResidual(text, 'L', d1);
            AppendResidual(text, 'P', d2);
            AppendResidual(text, 'H', d3);
            break;
        }
        case POINT_KIND_ENH:
            d1 = (point.E - x) / kMillimetre;
            d2 = (point.N - y) / kMillimetre;
            AppendResidual(text, 'E', d1);
            AppendResidual(text, 'N', d2);
            break;
        default:
            break;
    }
    const double dW = (point.V - v) / kMillimetre;
    AppendResidual(text, 'W', dW);
    *maxResidual =
        std::fmax(std::fmax(std::fabs(d1), std::fabs(d2)), std::fmax(std::fabs(d3), std::fabs(dW)));
    return *maxResidual >= 1.0;
}
