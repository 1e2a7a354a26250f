// Hostile grids and constants, run through orvexCmd: a grid whose nodes hold NaN, infinite or
// absurd values (GTX, native binary and NTv2 binary grids), an ascii grid whose values are no
// numbers, constants too large for a finite or a sound result and an absurd height each end with
// the failed point's status or an error naming the file, never with a result made of NaN or
// infinite numbers or outside the domain of the target CRS, and never hang (each run has a time
// limit). The catalogue is tests/data/hostile/grids.xml; each case writes the grid files it names
// beside a copy of it.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "model/names.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

constexpr int TimeLimitSeconds = 60;

// The nodes of the height grids: 4 columns from 5 E to 8 E, 3 lines from 45 N to 46 N.
constexpr int Columns = 4;
constexpr int Lines = 3;

template <class T>
void AppendBigEndian(std::string& out, T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    const std::uint16_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<char>(first == 1 ? bytes[sizeof(T) - 1 - i] : bytes[i]));
    }
}

template <class T>
void AppendNative(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A GTX binary height grid whose nodes all hold `value` (big-endian float32).
std::string GtxGrid(float value) {
    std::string out;
    for (double d : {45.0, 5.0, 0.5, 1.0}) AppendBigEndian(out, d);
    AppendBigEndian(out, std::int32_t{Lines});
    AppendBigEndian(out, std::int32_t{Columns});
    for (int i = 0; i < Columns * Lines; ++i) AppendBigEndian(out, value);
    return out;
}

// A native binary height grid (version 3, REAL8 values, south-west first, lines south to north)
// whose nodes all hold `value`.
std::string NativeGrid(double value) {
    std::string out("GRID", 5);
    AppendNative(out, std::int32_t{3});
    const std::size_t offsetAt = out.size();
    AppendNative(out, std::int32_t{0});
    for (double d : {5.0, 8.0, 45.0, 46.0, 1.0, 0.5}) AppendNative(out, d);
    const int fields[] = {LAYOUT_SW2E2N, 0, 1, VALUE_REAL8, 0};  // layout ... precision codes
    for (int field : fields) AppendNative(out, std::int32_t{field});
    AppendNative(out, 0.0);  // TRANSLATION
    AppendNative(out, std::int32_t{0});
    const std::int32_t offset = static_cast<std::int32_t>(out.size());
    std::memcpy(&out[offsetAt], &offset, sizeof offset);
    for (int i = 0; i < Columns * Lines; ++i) AppendNative(out, value);
    return out;
}

// A native ascii height grid whose values are the word `value`.
std::string AsciiGrid(const std::string& value) {
    std::string out = "5 8 45 46 1 0.5 4 0 1 0 0.0 heights\n";
    for (int i = 0; i < Columns * Lines; ++i) out += value + " ";
    return out + "\n";
}

// The NTv2 fixture (little-endian float32 nodes from byte 352, four per node) whose latitude
// shifts all hold `value`.
std::string Ntv2Grid(float value) {
    std::string bytes = ReadFile(TestData("grids") / "formats" / "shifts.gsb");
    for (std::size_t at = 352; at + 16 <= bytes.size(); at += 16) {
        std::memcpy(&bytes[at], &value, sizeof value);
    }
    return bytes;
}

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// One hostile case: the grid files it writes, the arguments after the catalogue, and what the
// run must end with (its exit status and the end of what it prints, in which "{dir}" stands for
// the folder of the run).
struct HostileCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> arguments;
    int status;
    std::string printed;
};

std::vector<std::string> Arguments(std::initializer_list<std::string> words) { return words; }

// Whether a word of the text is a number that is not finite, as a stream prints it.
bool PrintsANonFiniteNumber(const std::string& text) {
    for (std::string word : Words(text)) {
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (word.front() == '-' || word.front() == '+') word.erase(0, 1);
        if (word == "nan" || word == "inf" || word == "infinity") return true;
    }
    return false;
}

class HostileGrids : public ProgramTest {
  protected:
    HostileGrids() : ProgramTest("orvex_hostile_grids") {}
};

TEST_F(HostileGrids, EachEndsWithTheFailedPointOrAnErrorNamingTheFile) {
    const std::string notFinite = OperateResult[OP_RESULT_NOT_FINITE];
    const std::string unreadable =
        ReadAsciiGridPrefix + GridUnreadableValue + "1 of 12\n({dir}/heights.tac)";
    const std::vector<HostileCase> cases = {
        {"NaN nodes in a GTX grid",
         {{"heights.gtx", GtxGrid(NaN)}},
         Arguments({"-sHGG", "-fLPH.METERS.DEGREES", "-SHGG.HV1H", "-FLPV.METERS.DEGREES", "5.5",
                    "45.25", "100"}),
         1,
         notFinite},
        {"infinite nodes in a GTX grid",
         {{"heights.gtx", GtxGrid(-Inf)}},
         Arguments({"-sHGG", "-fLPH.METERS.DEGREES", "-SHGG.HV1H", "-FLPV.METERS.DEGREES", "5.5",
                    "45.25", "100"}),
         1,
         notFinite},
        {"NaN nodes in a native binary grid",
         {{"native.tbc", NativeGrid(std::nan(""))}},
         Arguments({"-sHGG", "-fLPH.METERS.DEGREES", "-SHGG.HV3H", "-FLPV.METERS.DEGREES", "6.5",
                    "45.75", "100"}),
         1,
         notFinite},
        {"infinite heights from the vertical CRS",
         {{"native.tbc", NativeGrid(std::numeric_limits<double>::infinity())}},
         Arguments({"-sHGG.HV3H", "-fLPV.METERS.DEGREES", "-SHGG", "-FLPH.METERS.DEGREES", "6.5",
                    "45.75", "100"}),
         1,
         notFinite},
        {"NaN shifts in an NTv2 grid",
         {{"shifts.gsb", Ntv2Grid(NaN)}},
         Arguments({"-sHNG", "-fLPH.METERS.DEGREES", "-SHGG", "-FLPH.METERS.DEGREES", "6.3", "45.7",
                    "100"}),
         1,
         notFinite},
        {"infinite shifts in an NTv2 grid, to the other frame",
         {{"shifts.gsb", Ntv2Grid(Inf)}},
         Arguments({"-sHGG", "-fLPH.METERS.DEGREES", "-SHNG", "-FLPH.METERS.DEGREES", "6.3", "45.7",
                    "100"}),
         1,
         notFinite},
        {"a scale too large for a finite result",
         {},
         Arguments({"-sHBG", "-fLPH.METERS.DEGREES", "-SHGG", "-FLPH.METERS.DEGREES", "6.3", "45.7",
                    "100"}),
         1,
         notFinite},
        // Results outside the domain of the target are refused as a source point of it would
        // be. A node of 3e38 m would give V = 100 - 3e38 m; PROJ reads it as no data (cct
        // +proj=vgridshift +grids=heights.gtx on "5.5 45.25 100": "falls into a grid cell that
        // evaluates to nodata"). A scale of 1e300 ppm moves the point 1e300 m away (h of about
        // 6.4e300 m, never -6378137 m).
        {"a GTX node of 3e38",
         {{"heights.gtx", GtxGrid(3e38f)}},
         Arguments({"-sHGG", "-fLPH.METERS.DEGREES", "-SHGG.HV1H", "-FLPV.METERS.DEGREES", "5.5",
                    "45.25", "100"}),
         1,
         OperateResult[OP_OUTSIDE_CRS_TYPE_DOMAIN]},
        {"a scale that moves the point 1e300 m away",
         {},
         Arguments({"-sHSG", "-fLPH.METERS.DEGREES", "-SHGG", "-FLPH.METERS.DEGREES", "6.3", "45.7",
                    "100"}),
         1,
         OperateResult[OP_OUTSIDE_CRS_TYPE_DOMAIN]},
        {"ascii values that are no numbers",
         {{"heights.tac", AsciiGrid("nan")}},
         Arguments({"-sHGG", "-fLPH.METERS.DEGREES", "-SHGG.HV2H", "-FLPV.METERS.DEGREES", "5.5",
                    "45.25", "100"}),
         1,
         unreadable},
        {"ascii values that are infinite",
         {{"heights.tac", AsciiGrid("inf")}},
         Arguments({"-sHGG", "-fLPH.METERS.DEGREES", "-SHGG.HV2H", "-FLPV.METERS.DEGREES", "5.5",
                    "45.25", "100"}),
         1,
         unreadable},
        {"an absurd height",
         {{"heights.gtx", GtxGrid(50.0f)}},
         Arguments({"-sHGG", "-fLPH.METERS.DEGREES", "-SHGG.HV1H", "-FLPV.METERS.DEGREES", "5.5",
                    "45.25", "1e300"}),
         1,
         OperateResult[OP_OUTSIDE_CRS_TYPE_DOMAIN]},
        {"an absurd height in the vertical CRS",
         {{"heights.gtx", GtxGrid(50.0f)}},
         Arguments({"-sHGG.HV1H", "-fLPV.METERS.DEGREES", "-SHGG", "-FLPH.METERS.DEGREES", "5.5",
                    "45.25", "-3e15"}),
         1,
         OperateResult[OP_OUTSIDE_CRS_TYPE_DOMAIN]},
        // The sound grid gives its value: 100 - 50.
        {"a sound grid",
         {{"heights.gtx", GtxGrid(50.0f)}},
         Arguments({"-sHGG", "-fLPH.METERS.DEGREES", "-SHGG.HV1H", "-FLPV.METERS.DEGREES", "5.5",
                    "45.25", "100"}),
         0,
         "50.000     no info\n"},
    };
    for (const HostileCase& c : cases) {
        for (const char* loading : {"ARRAY", "BINARY"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + loading);
            const fs::path folder = dir_ / (std::string(c.what) + " " + loading);
            fs::create_directories(folder);
            fs::copy_file(TestData("hostile") / "grids.xml", folder / "grids.xml");
            for (const auto& [name, bytes] : c.files) WriteFile(folder / name, bytes);
            std::vector<std::string> arguments = {
                "--metadataFile=" + (folder / "grids.xml").string(),
                std::string("--gridLoading=") + loading};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            const CommandRun run = RunOrvexCmd(folder, arguments, {}, TimeLimitSeconds);
            std::string expected = c.printed;
            const std::size_t at = expected.find("{dir}");
            if (at != std::string::npos) expected.replace(at, 5, folder.string());
            EXPECT_EQ(run.status, c.status) << run.out;
            const std::string printed = run.out.size() >= expected.size() + 1
                                            ? run.out.substr(run.out.size() - expected.size() - 1)
                                            : run.out;
            EXPECT_EQ(printed, expected + "\n") << run.out;
            EXPECT_FALSE(PrintsANonFiniteNumber(run.out)) << run.out;
        }
    }
}

// In a data file the point becomes an error line and the run goes on.
TEST_F(HostileGrids, APointOfADataFileBecomesAnErrorLine) {
    fs::copy_file(TestData("hostile") / "grids.xml", dir_ / "grids.xml");
    WriteFile(dir_ / "heights.gtx", GtxGrid(NaN));
    WriteFile(dir_ / "in.txt", "P1 5.5 45.25 100\nP2 6.5 45.75 120\n");
    const CommandRun run = Run(
        {"--metadataFile=" + (dir_ / "grids.xml").string(), "-sHGG", "-fILPH.METERS.DEGREES",
         "-SHGG.HV1H", "-FILPV.METERS.DEGREES", "--sourcePathname=" + (dir_ / "in.txt").string(),
         "--targetPathname=" + (dir_ / "out.txt").string()},
        {}, TimeLimitSeconds);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.Status(), PointsProcessed(0, 2));
    const std::string notFinite = OperateResult[OP_RESULT_NOT_FINITE];
    EXPECT_EQ(BodyLines(dir_ / "out.txt"),
              (std::vector<std::string>{"*P1  " + notFinite, "*P2  " + notFinite}));
}

}  // namespace
