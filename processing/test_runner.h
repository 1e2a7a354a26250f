// The test runner: checks the library against reference coordinates.
//
// A list file names test files; each test file gives a catalogue, CRS definitions as option
// lines in the command-line syntax and, per CRS, the coordinates of the same numbered points.
// Mode 1 (`runTest`) transforms every point from each CRS to each CRS (the identity pairs
// included) and writes the residuals against the expected coordinates, in millimetres, to one
// log per test; mode 2 (`multipleCRS`) transforms the points from the first CRS to every CRS
// and writes the results.
//
// List file: whitespace-separated words, an integer n, then n test names. The test directory is
// the list file's directory part (with its separator; empty for a bare name). Test t is read
// from directory + t + ".txt" and logged to directory + "test" + t + ".log" (truncated).
//
// Test file, line by line:
//   1. the title (the whole line);
//   2. the catalogue path as its first word (relative paths are taken from the working
//      directory); the rest of the line is ignored;
//   3. when its first non-blank character is not a digit, a word: the boundary file name; then
//      the number of CRS definitions C (0 to MaxTestCRSCount), the number of points P (0 to
//      MaxTestPointCount) and the maximum expected shift S in millimetres; the rest is ignored;
//   4. C blocks, numbered 1 to C in file order: one line of options (the command-line syntax of
//      processing/cmdline.h), then, when the next line begins with a digit, a count k
//      (0 to P) and k point entries, words that may run over several lines; the rest of the line
//      after the last entry is ignored. An entry is the point number j (1 to P), three numbers
//      a b c and, when the block's options set the convergence flag (format letters "CS" or
//      "D"), two more. When the block's source format has the letter V, c is the vertical height
//      and the third coordinate is 0; otherwise c is the third coordinate and the height is 0.
//      A later entry of the same number replaces the earlier one.
// Lines end at LF, CR or CR LF (`ReadTextLine`, model/text.h). Every fault of a list or test file
// (a missing or unreadable value, a count out of range, a point number outside 1 to P, a file that
// ends early, a line longer than MaxTestLineLength) is thrown as a text that names the file and the
// line.
//
// Errors are texts. The runner writes an error to its open test log (without a line end) and
// raises it again; it does not write it to the run's log, where the run's entry point writes it
// once as "ORVEX ERROR" and the text.
#ifndef ORVEX_PROCESSING_TEST_RUNNER_H
#define ORVEX_PROCESSING_TEST_RUNNER_H

#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "model/records.h"

// Largest number of CRS definitions of a test file (a test runs up to its square of pairs).
inline constexpr int MaxTestCRSCount = 1000;
// Largest number of points of a test file.
inline constexpr int MaxTestPointCount = 10000000;
// Longest line of a list or test file, in characters (without its line end).
inline constexpr int MaxTestLineLength = 65536;
// A coordinate that no entry gives.
inline constexpr double NoTestValue = 9999.0;

// The expected values of one point in one CRS: coordinates in the units of the block's options
// (angles in its angular unit, lengths in metres), vertical height V in metres, and the two
// further values of a block with convergence and scale.
struct TestPoint {
    int number = 0;  // 1 to P
    double first = NoTestValue;
    double second = NoTestValue;
    double third = NoTestValue;
    double V = 0.0;
    double further1 = 0.0;
    double further2 = 0.0;
};

// One CRS definition of a test file.
struct TestBlock {
    std::string optionLine;           // the options, in the command-line syntax
    std::map<int, TestPoint> points;  // by point number; a number absent has no value
};

// One test file as read.
struct TestDefinition {
    std::string title;
    std::string cataloguePath;
    std::string boundaryFile;       // empty when line 3 begins with a digit
    int crsCount = 0;               // C
    int pointCount = 0;             // P
    double maxShift = 0.0;          // S, millimetres
    std::vector<TestBlock> blocks;  // C blocks, in file order
};

// Reads a list file from `in`: the test names in list order. `path` names the file in errors.
// Throws TestListCountUnreadable + path when the count cannot be read as an integer, and a text
// naming the file and line for a negative count or a list that ends before its last name.
std::vector<std::string> ReadTestList(std::istream& in, const std::string& path);

// Reads a test file from `in`; `path` names the file in errors. Each block's option line is
// parsed (`ParseCommandString`; its errors pass through) to learn its format. When `echo` is not
// null, each entry is written to it as it is read (j, the first, the second and the third stored
// value, blank-separated, default number formatting, a line end), and " completed" and a line
// end after the entries of a block.
TestDefinition ReadTestFile(std::istream& in, const std::string& path, std::ostream* echo);

// Runs the tests of the list file at `listPath`: mode 1 residuals against every CRS, mode 2
// results from the first CRS; any other mode throws ErrorCode[ERR_INVALID_ARGUMENT] + ": " + the
// mode. Prints each title, the entries read, a progress heading per pair (after a carriage
// return), every "larger than expected" line and, at the end, "\n\nTest completed. Check log
// files.\n" on standard output. Throws "Cannot open " + the path of a list or test file that
// cannot be opened, or of a test log that cannot be created; the texts of `ReadTestList`,
// `ReadTestFile`, the catalogue loader, the option parser and the operation set-up pass through.
void runTest(const std::string& listPath, int mode);

// The source geodetic CRS id, with "@" and the source epoch (3 decimals, trailing zeros
// stripped) when that epoch is not 0; "."; the source vertical CRS id; " to "; the target
// geodetic CRS id, with "@" and the target epoch (default formatting) when it is not 0; "."; the
// target vertical CRS id.
std::string DescribeOperation(OptionsRecord options);

// Copies `from`'s source geodetic and vertical CRS ids, format id, data-file kind, linear and
// angular unit, epoch and pathname into `to`'s target side, and `from`'s convergence flag
// (`printCSflag`) into `to`.
void CopySourceToTarget(OptionsRecord from, OptionsRecord* to);

// Residuals of a computed point against the expected values x y z and vertical height v, in
// millimetres. `a` (metres) and `e2` are the target ellipsoid's semi-major axis and squared
// eccentricity; `angularUnit` (a `MeasureUnit` index) is the unit of the point's and the
// expected angles. By the point's `coordinateKind`: geocentric X Y Z differences ("  X:" "  Y:"
// "  Z:"); geographic differences along the parallel and the meridian and of H ("  L:" "  P:"
// "  H:"; the longitude difference brought into [-pi, pi]); projected E N differences ("  E:"
// "  N:"); any other kind none. Then the V difference ("  W:"). Each value has 1 decimal in a
// field of 5. *text receives the residuals, *maxResidual the largest absolute residual; true when
// it is 1 mm or more. Throws the `UnitConvert` text for an angular unit without conversion.
bool ComputeTestResiduals(double a, double e2, const PointRecord& point, double x, double y,
                          double z, double v, int angularUnit, std::string* text,
                          double* maxResidual);

#endif  // ORVEX_PROCESSING_TEST_RUNNER_H
