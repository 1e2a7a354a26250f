// Grid loading: the native ascii and binary formats, the loading modes, the native binary copy
// of an ascii grid, the header limits and the failures of hostile or damaged files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/names.h"
#include "model/objects.h"
#include "operations/transformation.h"
#include "tests/operations/grid_test_support.h"

namespace {

namespace fs = std::filesystem;

using namespace grid_test;

// A scratch directory of the loading tests, with the fixtures of tests/data/grids.
class ScratchDir : public ScratchDirectory {
  public:
    explicit ScratchDir(const std::string& name) : ScratchDirectory("grids", name) {}
};

// The closed forms of tests/data/grids/shifts.tac (see tests/make_grid_fixtures.py).
constexpr int ShiftsColumns = 5;
constexpr int ShiftsLines = 4;
double ShiftsV0(int col, int row) { return 0.1 * col + 0.01 * (40 + row); }
double ShiftsV1(int col, int row) { return col * (40.0 + row) / 1000; }
int ShiftsCode(int col, int row) { return (col + row) % 8 + 1; }
// File-order index of node (col, row) in shifts.tac, whose nodes run east along each line,
// lines from north to south.
int ShiftsFileIndex(int col, int row) { return col + (ShiftsLines - 1 - row) * ShiftsColumns; }

double HeightsValue(int col, int row) { return 40 + 0.5 * (10 + col) - 0.25 * (45 + 0.5 * row); }

// A native binary grid file written field by field from the format's table.
struct NativeFile {
    static constexpr std::int32_t NoLength = std::numeric_limits<std::int32_t>::min();
    std::int32_t version = 3;
    std::int32_t dataOffset = -1;  // -1: where the header ends
    double west = 0, east = 2, south = 0, north = 1, weInc = 1, snInc = 1;
    std::int32_t layout = LAYOUT_SW2E2N, coordWritten = 0, nVal = 1, valueType = VALUE_REAL8,
                 codePrec = 0;
    std::vector<double> translation = {0.0};
    std::string desc = "native";
    std::int32_t descLength = NoLength;               // the length of desc unless given
    std::vector<double> values = {1, 2, 3, 4, 5, 6};  // written as REAL8

    std::string Bytes() const {
        std::string out("GRID", 5);
        auto put = [&out](const auto& v) {
            out.append(reinterpret_cast<const char*>(&v), sizeof v);
        };
        put(version);
        const std::size_t offsetAt = out.size();
        put(std::int32_t{0});
        for (double d : {west, east, south, north, weInc, snInc}) put(d);
        put(layout);
        put(coordWritten);
        put(nVal);
        if (version == 3) put(valueType);
        put(codePrec);
        for (double d : translation) put(d);
        put(descLength == NoLength ? static_cast<std::int32_t>(desc.size()) : descLength);
        out += desc;
        const std::int32_t offset =
            dataOffset < 0 ? static_cast<std::int32_t>(out.size()) : dataOffset;
        std::memcpy(&out[offsetAt], &offset, sizeof offset);
        for (double v : values) put(v);
        return out;
    }
};

long long SizeOf(const std::string& path) { return static_cast<long long>(fs::file_size(path)); }

// A native ascii text of `columns` by `lines` nodes, one REAL8 value per node, 1 degree apart.
std::string AsciiGrid(int columns, int lines) {
    std::ostringstream text;
    text << "0 " << columns - 1 << " 0 " << lines - 1 << " 1 1 4 0 1 0 0 generated\n";
    for (int i = 0; i < columns * lines; ++i) text << i * 0.5 << (i % 10 == 9 ? "\n" : " ");
    text << "\n";
    return text.str();
}

}  // namespace

// ---- native ascii -------------------------------------------------------------------------------

TEST(NativeAsciiGrid, HeaderGivesCountsLayoutAndDescription) {
    ScratchDir dir("tac_header");
    std::string text = "0 10 40 50 0.5 0.25 2 0 1 0 0.0  a few words\n";
    for (int i = 0; i < 21 * 41; ++i) text += "0\n";
    Transformation t = GridOf(dir.Write("g.tac", text));
    EXPECT_EQ(t.LoadGrid(LOAD_HEADER), 0);
    EXPECT_EQ(t.GridType, GRID_ORVEX_ASCII);
    EXPECT_EQ(t.N_col, 21);
    EXPECT_EQ(t.N_lines, 41);
    EXPECT_EQ(t.N_nodes, 21 * 41);
    EXPECT_EQ(t.Layout, LAYOUT_NW2E2S);
    EXPECT_EQ(t.N_val, 1);
    EXPECT_EQ(t.TRANSLATION, std::vector<double>{0.0});
    EXPECT_EQ(t.DESC, "  a few words");
    EXPECT_EQ(t.Encoding, ENC_ASCII);
    EXPECT_DOUBLE_EQ(t.EastBound, 10 * DegToRad);
    EXPECT_DOUBLE_EQ(t.NorthBound, 50 * DegToRad);
    EXPECT_DOUBLE_EQ(t.area, 10 * 10 * DegToRad * DegToRad);
    EXPECT_FALSE(t.gridStream.is_open());
    EXPECT_TRUE(t.HeldValues().doubleValues.empty());
}

TEST(NativeAsciiGrid, ArrayHoldsEveryValueAndCode) {
    ScratchDir dir("tac_array");
    Transformation t = GridOf(dir.Fixture("shifts.tac"));
    ASSERT_EQ(t.LoadGrid(LOAD_ARRAY), 0);
    EXPECT_EQ(t.Encoding, ENC_ASCII);
    EXPECT_EQ(t.DESC, " test shifts grid");
    EXPECT_EQ(t.TRANSLATION, (std::vector<double>{0.5, -0.25}));
    ASSERT_EQ(t.HeldValues().doubleValues.size(), 40u);
    ASSERT_EQ(t.HeldValues().precisionCodes.size(), 20u);
    EXPECT_FALSE(t.gridStream.is_open());
    for (int col = 0; col < ShiftsColumns; ++col) {
        for (int row = 0; row < ShiftsLines; ++row) {
            const std::size_t k = static_cast<std::size_t>(ShiftsFileIndex(col, row));
            EXPECT_DOUBLE_EQ((t.*t.arrayGet)(2 * k), ShiftsV0(col, row));
            EXPECT_DOUBLE_EQ((t.*t.arrayGet)(2 * k + 1), ShiftsV1(col, row));
            EXPECT_EQ(t.HeldValues().precisionCodes[k], ShiftsCode(col, row));
            double values[2];
            int code = -1;
            ASSERT_TRUE(t.Element(col, row, values, &code));
            EXPECT_DOUBLE_EQ(values[0], ShiftsV0(col, row)) << col << "," << row;
            EXPECT_EQ(code, ShiftsCode(col, row));
        }
    }
}

TEST(NativeAsciiGrid, FixedWidthFieldsInArrayAndBinary) {
    ScratchDir dir("tac_fixed");
    const std::vector<double> expected = {1, -2, 30, 400, 5, 6};
    for (int mode : {LOAD_ARRAY, LOAD_BINARY}) {
        Transformation t = GridOf(dir.Fixture("fixed.tac"));
        ASSERT_EQ(t.LoadGrid(mode), 0) << mode;
        for (int k = 0; k < 6; ++k) {
            double value = 0;
            int code = 0;
            if (mode == LOAD_ARRAY) {
                value = (t.*t.arrayGet)(static_cast<std::size_t>(k));
            } else {
                ASSERT_TRUE(t.ReadNodeRecord(k, &value, &code));
            }
            EXPECT_EQ(value, expected[static_cast<std::size_t>(k)]) << "mode " << mode;
        }
    }
}

// ---- native binary copy
// ---------------------------------------------------------------------------

TEST(NativeBinaryCopy, RoundTripGivesTheSameHeaderAndValues) {
    ScratchDir dir("tbc_roundtrip");
    const std::string ascii = dir.Fixture("shifts.tac");
    Transformation inMemory = GridOf(ascii);
    ASSERT_EQ(inMemory.LoadGrid(LOAD_ARRAY), 0);

    RecordingBearer bearer;
    bearer.message = "before";
    Transformation onDemand = GridOf(ascii);
    onDemand.messageBearer = &bearer;
    ASSERT_EQ(onDemand.LoadGrid(LOAD_BINARY), 0);
    const std::string native = dir.File("shifts.tbc");
    EXPECT_EQ(onDemand.GridFile, native);
    EXPECT_EQ(onDemand.GridType, GRID_ORVEX_BIN);
    EXPECT_EQ(onDemand.Encoding, HostEncoding());
    EXPECT_NE(onDemand.gridDescriptor, nullptr);  // the copy is held open for node reads
    ASSERT_FALSE(bearer.messages.empty());
    EXPECT_EQ(bearer.messages.front(), ascii + " => " + native + " ...");
    EXPECT_EQ(bearer.message, "before");  // the bearer's text is given back
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"shifts.tac", "shifts.tbc"}));

    // The file: header as the ascii header gave it, data offset 85 + 8 N_val + L, then records.
    const std::string desc = " test shifts grid";
    const long long offset = 85 + 8 * 2 + static_cast<long long>(desc.size());
    EXPECT_EQ(onDemand.dataOffset, offset);
    EXPECT_EQ(SizeOf(native), offset + 20 * (2 * 8 + 4));
    Transformation header = GridOf(native);
    ASSERT_EQ(header.LoadGrid(LOAD_HEADER), 0);
    EXPECT_EQ(header.DESC, desc);
    EXPECT_EQ(header.TRANSLATION, inMemory.TRANSLATION);
    EXPECT_EQ(header.Layout, LAYOUT_NW2E2S);
    EXPECT_EQ(header.NODE_COORD_WRITTEN, YESNO_YES);
    EXPECT_EQ(header.CODE_PREC, YESNO_YES);
    EXPECT_EQ(header.ValueType, VALUE_REAL8);
    EXPECT_EQ(header.WestBound, inMemory.WestBound);
    EXPECT_EQ(header.EastBound, inMemory.EastBound);
    EXPECT_EQ(header.SouthBound, inMemory.SouthBound);
    EXPECT_EQ(header.NorthBound, inMemory.NorthBound);
    EXPECT_EQ(header.WE_inc, inMemory.WE_inc);
    EXPECT_EQ(header.SN_inc, inMemory.SN_inc);

    // Every node: the same values and codes from the file as from memory.
    for (int k = 0; k < 20; ++k) {
        double values[2];
        int code = 0;
        ASSERT_TRUE(onDemand.ReadNodeRecord(k, values, &code));
        EXPECT_EQ(values[0], inMemory.HeldValues().doubleValues[2 * k]);
        EXPECT_EQ(values[1], inMemory.HeldValues().doubleValues[2 * k + 1]);
        EXPECT_EQ(code, inMemory.HeldValues().precisionCodes[static_cast<std::size_t>(k)]);
    }
}

TEST(NativeBinaryCopy, SecondLoadReusesTheCopy) {
    ScratchDir dir("tbc_reuse");
    const std::string ascii = dir.Fixture("shifts.tac");
    Transformation first = GridOf(ascii);
    ASSERT_EQ(first.LoadGrid(LOAD_BINARY), 0);
    const std::string native = dir.File("shifts.tbc");
    const auto written = fs::last_write_time(native);

    RecordingBearer bearer;
    Transformation second = GridOf(ascii);
    second.messageBearer = &bearer;
    ASSERT_EQ(second.LoadGrid(LOAD_BINARY), 0);
    EXPECT_EQ(second.GridFile, native);
    EXPECT_EQ(fs::last_write_time(native), written);
    for (const std::string& m : bearer.messages) EXPECT_FALSE(Contains(m, " => ")) << m;
    double values[2];
    int code = 0;
    ASSERT_TRUE(second.Element(4, 0, values, &code));
    EXPECT_DOUBLE_EQ(values[0], ShiftsV0(4, 0));
    EXPECT_DOUBLE_EQ(values[1], ShiftsV1(4, 0));
    EXPECT_EQ(code, ShiftsCode(4, 0));
}

TEST(NativeBinaryCopy, DamagedCopiesAreRebuilt) {
    // A file in the copy's place that does not begin as a native binary grid is no copy: it may
    // be the user's, and is left as it is while the grid is read into memory.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
        bool rebuilt = true;
    };
    const Case cases[] = {
        {"truncated", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 3); }},
        {"too long", [](const std::string& p) { std::ofstream(p, std::ios::app) << "extra"; }},
        {"empty", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }},
        {"magic",
         [](const std::string& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.write("GRIT", 4);
         },
         false},
        {"a text file", [](const std::string& p) { std::ofstream(p) << "P1 2.25 47.5 10\n"; },
         false},
        {"version",
         [](const std::string& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(5);
             const std::int32_t version = 9;
             f.write(reinterpret_cast<const char*>(&version), 4);
         }},
        // a sound native file of another grid
        {"other grid",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << NativeFile().Bytes(); }},
    };
    for (const Case& c : cases) {
        ScratchDir dir(std::string("tbc_damaged"));
        const std::string ascii = dir.Fixture("shifts.tac");
        const std::string native = dir.File("shifts.tbc");
        {
            Transformation t = GridOf(ascii);
            ASSERT_EQ(t.LoadGrid(LOAD_BINARY), 0);
        }
        const long long soundSize = SizeOf(native);
        c.damage(native);
        const std::string damaged = FileBytes(native);
        RecordingBearer bearer;
        Transformation t = GridOf(ascii);
        t.messageBearer = &bearer;
        ASSERT_EQ(t.LoadGrid(LOAD_BINARY), 0) << c.what;
        ASSERT_FALSE(bearer.messages.empty()) << c.what;
        if (c.rebuilt) {
            EXPECT_EQ(bearer.messages.front(), ascii + " => " + native + " ...") << c.what;
            EXPECT_EQ(SizeOf(native), soundSize) << c.what;
        } else {
            EXPECT_EQ(bearer.messages.front(), GridCopyFallbackNotice + native) << c.what;
            EXPECT_EQ(t.LoadingType, LOAD_ARRAY) << c.what;
            EXPECT_EQ(FileBytes(native), damaged) << c.what;
        }
        double values[2];
        int code = 0;
        ASSERT_TRUE(t.Element(2, 3, values, &code)) << c.what;
        EXPECT_DOUBLE_EQ(values[1], ShiftsV1(2, 3)) << c.what;
    }
}

TEST(NativeBinaryCopy, AnAsciiGridNamedLikeItsCopyIsNotOverwritten) {
    ScratchDir dir("tbc_same_name");
    const std::string path = dir.Fixture("shifts.tac", "shifts.tbc");
    const long long size = SizeOf(path);
    Transformation t = GridOf(path);
    t.SetFileType("Orvex ascii");
    const std::string text = ThrownText([&] { t.LoadGrid(LOAD_BINARY); });
    EXPECT_TRUE(Contains(text, "native binary copy would replace the grid")) << text;
    EXPECT_TRUE(Contains(text, path));
    EXPECT_EQ(SizeOf(path), size);
}

// ---- native binary files
// --------------------------------------------------------------------------

TEST(NativeBinaryGrid, WrittenFieldByFieldReadsBack) {
    ScratchDir dir("tbc_read");
    NativeFile file;
    file.nVal = 2;
    file.translation = {0.5, 1.5};
    file.values = {1, 10, 2, 20, 3, 30, 4, 40, 5, 50, 6, 60};
    file.codePrec = 0;
    const std::string path = dir.Write("n.tbc", file.Bytes());
    for (int mode : {LOAD_ARRAY, LOAD_BINARY}) {
        Transformation t = GridOf(path);
        ASSERT_EQ(t.LoadGrid(mode), 0);
        EXPECT_EQ(t.N_col, 3);
        EXPECT_EQ(t.N_lines, 2);
        EXPECT_EQ(t.DESC, "native");
        EXPECT_EQ(t.TRANSLATION, (std::vector<double>{0.5, 1.5}));
        EXPECT_EQ(t.Encoding, mode == LOAD_ARRAY ? ENC_UNDEFINED : HostEncoding());
        for (int col = 0; col < 3; ++col) {
            for (int row = 0; row < 2; ++row) {
                double values[2];
                int code = -1;
                ASSERT_TRUE(t.Element(col, row, values, &code));
                const double expected = 1 + col + 3 * row;  // SW2E2N
                EXPECT_EQ(values[0], expected);
                EXPECT_EQ(values[1], 10 * expected);
                EXPECT_EQ(code, 0);
            }
        }
    }
}

TEST(NativeBinaryGrid, VersionTwoHoldsReal8Values) {
    ScratchDir dir("tbc_v2");
    NativeFile file;
    file.version = 2;
    file.valueType = 0;  // not written in a version 2 file
    Transformation t = GridOf(dir.Write("v2.tbc", file.Bytes()));
    ASSERT_EQ(t.LoadGrid(LOAD_ARRAY), 0);
    EXPECT_EQ(t.ValueType, VALUE_REAL8);
    EXPECT_EQ(t.HeldValues().doubleValues, file.values);
}

TEST(NativeBinaryGrid, DamagedFilesAreRefusedNamingTheFile) {
    struct Case {
        const char* what;
        std::function<void(NativeFile&)> spoil;
        std::string expected;  // a part of the error text
        std::function<std::string(std::string)> cut = nullptr;
    };
    const Case cases[] = {
        {"magic", [](NativeFile&) {}, "tag not found GRID[GRIX](",
         [](std::string b) {
             b[3] = 'X';
             return b;
         }},
        {"version", [](NativeFile& f) { f.version = 4; }, "4 bad version number\n("},
        {"values per node", [](NativeFile& f) { f.nVal = 20; }, "values per node 20 invalid"},
        {"negative values per node", [](NativeFile& f) { f.nVal = -3; },
         "values per node -3 invalid"},
        {"description", [](NativeFile& f) { f.descLength = 300; },
         "description length 300 invalid"},
        {"negative description", [](NativeFile& f) { f.descLength = -1000; },
         "description length -1000 invalid"},
        {"offset inside header", [](NativeFile& f) { f.dataOffset = 20; },
         "data offset 20 invalid"},
        {"offset beyond file", [](NativeFile& f) { f.dataOffset = 100000; },
         "data beyond the end of the file"},
        {"fewer nodes than header", [](NativeFile& f) { f.values.pop_back(); },
         "data beyond the end of the file"},
        {"huge grid",
         [](NativeFile& f) {
             f.east = 1e6;
             f.north = 1e6;
             f.weInc = 1e-3;
             f.snInc = 1e-3;
         },
         " :\n"},
        {"nan increment", [](NativeFile& f) { f.weInc = std::nan(""); }, "+ WE_inc"},
        {"zero increment", [](NativeFile& f) { f.snInc = 0; }, "+ SN_inc 0 invalid"},
        {"value type", [](NativeFile& f) { f.valueType = 7; }, "+ ValueType 7 invalid"},
        {"header cut", [](NativeFile&) {}, "Transformation::LoadGrid: error reading header",
         [](std::string b) { return b.substr(0, 40); }},
    };
    for (const Case& c : cases) {
        ScratchDir dir("tbc_bad");
        NativeFile file;
        c.spoil(file);
        std::string bytes = file.Bytes();
        if (c.cut) bytes = c.cut(bytes);
        const std::string path = dir.Write("bad.tbc", bytes);
        for (int mode : {LOAD_HEADER, LOAD_ARRAY, LOAD_BINARY}) {
            Transformation t = GridOf(path);
            const std::string text = ThrownText([&] { t.LoadGrid(mode); });
            EXPECT_TRUE(Contains(text, c.expected)) << c.what << ": " << text;
            EXPECT_TRUE(Contains(text, path)) << c.what << ": " << text;
        }
    }
}

// ---- loading modes
// --------------------------------------------------------------------------------

TEST(GridLoading, SameNodeValuesInArrayAndBinary) {
    ScratchDir dir("modes");
    const std::string ascii = dir.Fixture("heights.tac");
    Transformation inMemory = GridOf(ascii);
    ASSERT_EQ(inMemory.LoadGrid(LOAD_ARRAY), 0);  // a first load, no header load before it
    EXPECT_EQ(inMemory.ValueType, VALUE_REAL4);
    EXPECT_EQ(inMemory.HeldValues().floatValues.size(), 9u);
    EXPECT_EQ(inMemory.crs_type, VERTICAL);  // from the sidecar
    Transformation onDemand = GridOf(ascii);
    ASSERT_EQ(onDemand.LoadGrid(LOAD_BINARY), 0);
    Transformation nativeInMemory = GridOf(dir.File("heights.tbc"));
    ASSERT_EQ(nativeInMemory.LoadGrid(LOAD_ARRAY), 0);
    EXPECT_EQ(nativeInMemory.Encoding, ENC_UNDEFINED);
    EXPECT_EQ(nativeInMemory.HeldValues().floatValues, inMemory.HeldValues().floatValues);
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            double a = 0, b = 0;
            int codeA = 0, codeB = 0;
            ASSERT_TRUE(inMemory.Element(col, row, &a, &codeA));
            ASSERT_TRUE(onDemand.Element(col, row, &b, &codeB));
            EXPECT_EQ(a, b);
            EXPECT_EQ(a, static_cast<float>(HeightsValue(col, row)));
        }
    }
}

TEST(GridLoading, RepeatedLoadsOfOneObject) {
    ScratchDir dir("repeat");
    Transformation t = GridOf(dir.Fixture("shifts.tac"));
    const int modes[] = {LOAD_HEADER, LOAD_ARRAY, LOAD_ARRAY,  LOAD_BINARY,
                         LOAD_BINARY, LOAD_ARRAY, LOAD_HEADER, LOAD_BINARY};
    for (int mode : modes) {
        ASSERT_EQ(t.LoadGrid(mode), 0) << mode;
        EXPECT_EQ(t.N_col, ShiftsColumns);
        EXPECT_DOUBLE_EQ(t.EastBound, 4 * DegToRad) << mode;
        EXPECT_DOUBLE_EQ(t.WE_inc, DegToRad) << mode;
        if (mode == LOAD_HEADER) continue;
        double values[2];
        int code = 0;
        ASSERT_TRUE(t.Element(3, 1, values, &code)) << mode;
        EXPECT_DOUBLE_EQ(values[0], ShiftsV0(3, 1)) << mode;
        EXPECT_EQ(code, ShiftsCode(3, 1)) << mode;
    }
}

// The initial values that the catalogue gives with a grid (those of a legacy GR3D grid's TSG0
// line) seed the iteration of a translation grid and are no offset: the interpolated values are
// the grid's own with its header's TRANSLATION (0.5 and -0.25 in shifts.tac), in each loading
// mode, when a native binary copy is built or reused (the copy keeps the header's offsets), when
// no copy can be written and the grid is read into memory, and in copies of the transformation.
TEST(GridLoading, InitialValuesGivenWithAGridLeaveItsValues) {
    ScratchDir dir("initial_values");
    const std::string path = dir.Fixture("shifts.tac");
    struct Case {
        std::vector<int> loads;  // one after the other on the same object
        bool withInitialValues;
        bool copyPathTaken = false;
    };
    const std::vector<Case> cases = {
        {{LOAD_ARRAY}, false},
        {{LOAD_ARRAY}, true},
        {{LOAD_BINARY}, true},              // builds the native binary copy
        {{LOAD_BINARY}, true},              // reuses it
        {{LOAD_BINARY}, false},             // the copy holds the header's offsets
        {{LOAD_HEADER, LOAD_ARRAY}, true},  // the catalogue's header load, then the run's
        {{LOAD_HEADER, LOAD_BINARY, LOAD_BINARY}, true},
        {{LOAD_BINARY}, true, true},  // no copy can be written: read into memory
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const std::string copyPath = fs::path(path).replace_extension("tbc").string();
        if (cases[i].copyPathTaken) {
            fs::remove(copyPath);
            fs::create_directory(copyPath);  // a folder where the copy would go
        }
        Transformation t = GridOf(path, "Orvex ascii");
        t.SetValuesNumber("2");
        if (cases[i].withInitialValues) t.SetInitValues("1.5,-2.5");
        for (int mode : cases[i].loads) ASSERT_EQ(t.LoadGrid(mode), 0) << mode;
        EXPECT_EQ(t.TRANSLATION, (std::vector<double>{0.5, -0.25}));
        Transformation copy = t;
        for (Transformation* g : {&t, &copy}) {
            for (const auto& [lon, lat] : {std::pair{2.25, 41.5}, {0.3, 40.1}, {3.9, 42.75}}) {
                double values[2];
                int code = 0;
                ASSERT_EQ(g->Interpolate(DEGREES, lon, lat, values, &code), 0);
                EXPECT_NEAR(values[0], 0.1 * lon + 0.01 * lat + 0.5, 1e-9) << lon << " " << lat;
                EXPECT_NEAR(values[1], lon * lat / 1000 - 0.25, 1e-9) << lon << " " << lat;
            }
        }
    }
}

TEST(GridLoading, CopiesShareTheMapAndTheFileThatWasLoaded) {
    ScratchDir dir("copies");
    Transformation original = GridOf(dir.Fixture("shifts.tac"));
    ASSERT_EQ(original.LoadGrid(LOAD_BINARY), 0);
    ASSERT_NE(original.gridDescriptor, nullptr);
    EXPECT_FALSE(original.gridStream.is_open());
    Transformation copy(original);
    EXPECT_FALSE(copy.gridStream.is_open());
    ASSERT_NE(original.mappedGrid, nullptr);
    EXPECT_EQ(copy.mappedGrid, original.mappedGrid);
    EXPECT_EQ(copy.gridDescriptor, original.gridDescriptor);
    // Without the map, the copy reads the file that was loaded, never the path again: another
    // grid renamed over it changes nothing.
    copy.mappedGrid.reset();
    const std::string other = dir.Write("other.tbc", NativeFile().Bytes());
    fs::rename(other, dir.File("shifts.tbc"));
    double values[2];
    int code = 0;
    ASSERT_TRUE(copy.Element(0, 0, values, &code));
    EXPECT_FALSE(copy.gridStream.is_open());
    EXPECT_DOUBLE_EQ(values[0], ShiftsV0(0, 0));
    EXPECT_DOUBLE_EQ(values[1], ShiftsV1(0, 0));
    EXPECT_EQ(code, ShiftsCode(0, 0));
    ASSERT_TRUE(original.Element(1, 1, values, &code));
    EXPECT_DOUBLE_EQ(values[0], ShiftsV0(1, 1));
    // The file stays open while a copy holds it, after the original has gone.
    {
        Transformation last(copy);
        copy = Transformation();
        original = Transformation();
        ASSERT_TRUE(last.Element(4, 3, values, &code));
        EXPECT_DOUBLE_EQ(values[1], ShiftsV1(4, 3));
        original = last;
    }

    Transformation assigned = GridOf(dir.File("shifts.tbc"));
    ASSERT_EQ(assigned.LoadGrid(LOAD_BINARY), 0);
    ASSERT_NE(assigned.gridDescriptor, nullptr);
    assigned = original;
    EXPECT_FALSE(assigned.gridStream.is_open());
    EXPECT_EQ(assigned.mappedGrid, original.mappedGrid);
    EXPECT_EQ(assigned.gridDescriptor, original.gridDescriptor);
    ASSERT_TRUE(assigned.Element(2, 2, values, &code));
    EXPECT_DOUBLE_EQ(values[1], ShiftsV1(2, 2));

    // Copies of a grid held in memory carry its values.
    Transformation inMemory = GridOf(dir.File("shifts.tac"));
    ASSERT_EQ(inMemory.LoadGrid(LOAD_ARRAY), 0);
    std::vector<Transformation> held{inMemory, inMemory};
    held.push_back(inMemory);                                // the vector grows
    EXPECT_EQ(held[2].memoryValues, inMemory.memoryValues);  // shared, not copied
    ASSERT_TRUE(held[1].Element(4, 3, values, &code));
    EXPECT_DOUBLE_EQ(values[0], ShiftsV0(4, 3));
}

namespace {

// Whether two members hold the same value (for the member list of the copy test below).
template <class T>
bool SameMember(const T& a, const T& b) {
    return a == b;
}

// Every member of the member list and of the bounded-object part of `copy` equals that of
// `original`, and the copy holds no open stream.
void ExpectSameMembers(const Transformation& copy, const Transformation& original,
                       const std::string& what) {
#define EXPECT_SAME_MEMBER(type, name, value) \
    EXPECT_TRUE(SameMember(copy.name, original.name)) << what << ": " #name;
#define EXPECT_SAME_TEXT(name, value) EXPECT_EQ(copy.name, original.name) << what << ": " #name;
    ORVEX_TRANSFORMATION_MEMBERS(EXPECT_SAME_MEMBER, EXPECT_SAME_TEXT, EXPECT_SAME_MEMBER)
#undef EXPECT_SAME_MEMBER
#undef EXPECT_SAME_TEXT
    EXPECT_EQ(copy.WestBound, original.WestBound) << what;
    EXPECT_EQ(copy.EastBound, original.EastBound) << what;
    EXPECT_EQ(copy.SouthBound, original.SouthBound) << what;
    EXPECT_EQ(copy.NorthBound, original.NorthBound) << what;
    EXPECT_EQ(copy.area, original.area) << what;
    EXPECT_EQ(copy.messageBearer, original.messageBearer) << what;
    EXPECT_FALSE(copy.gridStream.is_open()) << what;
    EXPECT_FALSE(copy.cacheStream.is_open()) << what;
}

}  // namespace

// A copy of a loaded transformation, in each loading mode, made by the copy constructor, by
// copy assignment over a transformation that holds another grid, and moved on from a copy: every
// member is the original's, the values are shared by the rule of the mode, and a point goes
// through each as through the original, to the closed form of the fixture: shifts.tac holds
// v0 = 0.1 lon + 0.01 lat and v1 = lon lat / 1000 at its nodes, with the offsets 0.5 and -0.25
// and the precision code (col + row) % 8 + 1; bilinear interpolation is exact for both between
// nodes. The constant set carries a 14-parameter Helmert set from its epoch 2010, after the
// original was carried to 2015: P(2020) = P(2010) + 10 x rate whatever was carried before.
TEST(GridLoading, CopiesOfALoadedTransformationInEachModeCarryEveryMember) {
    ScratchDir dir("copies_every_member");
    const std::string shifts = dir.Fixture("shifts.tac");
    const std::string heights = dir.Fixture("heights.tac");
    enum Mode { Array, BinaryMapped, BinaryStreamed, Constants };
    RecordingBearer bearer;
    for (Mode mode : {Array, BinaryMapped, BinaryStreamed, Constants}) {
        const std::string what = "mode " + std::to_string(mode);
        SCOPED_TRACE(what);
        Transformation original;
        if (mode == Constants) {
            original.Reset();
            original.SetLayout("CONSTANT");
            original.SetCrsType("GEOCENTRIC");
            original.SetValuesUnit("SECONDS");
            original.SetValuesNumber("14");
            original.SetEpoch("2010");
            original.SetPrecisionCodeInit("2");
            original.SetInitValues("0.1,-0.2,0.3,1.5,0,0,0,0.01,0.02,-0.03,0.1,0,0,0");
            ASSERT_EQ(original.LoadGrid(LOAD_ARRAY), 0);  // a constant set loads nothing
            original.PropagateParametersToEpoch(2015);
        } else {
            original = GridOf(shifts);
            ASSERT_EQ(original.LoadGrid(mode == Array ? LOAD_ARRAY : LOAD_BINARY), 0);
            // A grid whose file could not be mapped (an address-space limit) reads its nodes
            // through the descriptor of the file that was loaded.
            if (mode == BinaryStreamed) original.mappedGrid.reset();
        }
        original.messageBearer = &bearer;
        original.followUpValues = "last point";

        Transformation constructed(original);
        Transformation assigned = GridOf(heights);
        ASSERT_EQ(assigned.LoadGrid(LOAD_ARRAY), 0);
        assigned.followUpValues = "another";
        assigned = original;
        Transformation carried(original);
        Transformation moved(std::move(carried));

        for (const Transformation* copy : {&constructed, &assigned, &moved}) {
            ExpectSameMembers(*copy, original, what);
            if (mode == Array) {
                EXPECT_NE(copy->memoryValues, nullptr);
                EXPECT_EQ(copy->memoryValues, original.memoryValues);  // shared, not copied
            } else {
                EXPECT_EQ(copy->memoryValues, nullptr);
            }
            const bool onDemand = mode == BinaryMapped || mode == BinaryStreamed;
            EXPECT_EQ(copy->gridDescriptor != nullptr, onDemand);
            EXPECT_EQ(copy->gridDescriptor, original.gridDescriptor);
            EXPECT_EQ(copy->mappedGrid != nullptr, mode == BinaryMapped);
            EXPECT_EQ(copy->mappedGrid, original.mappedGrid);
        }

        for (Transformation* t : {&original, &constructed, &assigned, &moved}) {
            if (mode == Constants) {
                t->PropagateParametersToEpoch(2020);
                const double tx = 0.1 + 10 * 0.01, ty = -0.2 + 10 * 0.02, tz = 0.3 - 10 * 0.03;
                const double scale = (1.5 + 10 * 0.1) * 1e-6;
                const double x = 4201575.0, y = 168933.0, z = 4780000.0;
                double out[3];
                ApplyHelmert(1, t->initValues, x, y, z, &out[0], &out[1], &out[2]);
                EXPECT_NEAR(out[0], x + tx + scale * x, 1e-6);
                EXPECT_NEAR(out[1], y + ty + scale * y, 1e-6);
                EXPECT_NEAR(out[2], z + tz + scale * z, 1e-6);
                EXPECT_EQ(t->PrecisionCodeInit, 2);
                continue;
            }
            for (const auto& [lon, lat] : {std::pair{3.0, 42.0}, {2.25, 41.4}, {0.3, 40.1}}) {
                double values[2] = {};
                int code = 0;
                ASSERT_EQ(t->Interpolate(DEGREES, lon, lat, values, &code), 0) << lon << " " << lat;
                EXPECT_NEAR(values[0], 0.1 * lon + 0.01 * lat + 0.5, 1e-12) << lon << " " << lat;
                EXPECT_NEAR(values[1], lon * lat / 1000 - 0.25, 1e-12) << lon << " " << lat;
            }
            double values[2] = {};
            int code = 0;
            ASSERT_TRUE(t->Element(3, 2, values, &code));
            EXPECT_NEAR(values[0], 0.3 + 0.42, 1e-12);
            EXPECT_NEAR(values[1], 3 * 42.0 / 1000, 1e-12);
            EXPECT_EQ(code, ShiftsCode(3, 2));
        }
    }
}

TEST(GridLoading, FileTypeNamedByTheCatalogue) {
    ScratchDir dir("named_type");
    Transformation ascii = GridOf(dir.Fixture("shifts.tac", "shifts.dat"));
    ascii.SetFileType("Orvex ascii");
    ASSERT_EQ(ascii.LoadGrid(LOAD_ARRAY), 0);
    EXPECT_EQ(ascii.Encoding, ENC_ASCII);
    EXPECT_EQ(ascii.HeldValues().doubleValues.size(), 40u);

    Transformation binary = GridOf(dir.Write("native.bin", NativeFile().Bytes()));
    binary.SetFileType("Orvex bin");
    ASSERT_EQ(binary.LoadGrid(LOAD_BINARY), 0);
    double value = 0;
    int code = 0;
    ASSERT_TRUE(binary.Element(2, 1, &value, &code));
    EXPECT_EQ(value, 6);

    Transformation copied = GridOf(dir.File("shifts.dat"));
    copied.SetFileType("Orvex ascii");
    ASSERT_EQ(copied.LoadGrid(LOAD_BINARY), 0);
    EXPECT_EQ(copied.GridFile, dir.File("shifts.tbc"));
}

TEST(GridLoading, DamagedAsciiGridsAreErrorsNamingTheFile) {
    std::string shifts;
    {
        std::ifstream in(fs::path(ORVEX_TEST_DATA_DIR) / "grids" / "shifts.tac");
        shifts.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string truncated = shifts.substr(0, shifts.rfind("\n", shifts.size() - 2) + 1);
    std::string unreadable = shifts;
    const std::size_t third = unreadable.find("0.63");
    unreadable.replace(third, 4, "abcd");
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"truncated", truncated, "grid ends before node 20 of 20"},
        {"unreadable", unreadable, "value that cannot be read at node 3 of 20"},
        {"header only", "0 40 40 83 1 1 2 0 1 0 0 x\n",
         "data beyond the end of the file"},  // refused before anything is sized
        {"values per node", "0 4 40 43 1 1 2 0 99 0\n", "values per node 99 invalid"},
        {"header cut", "0 4 40 43 1 1", "Transformation::LoadGrid: error reading header"},
        {"nan", "0 4 40 nan 1 1 2 0 1 0 0\n", "Transformation::LoadGrid: error reading header"},
        {"huge grid", "0 100000 0 100000 1e-4 1e-4 2 0 1 0 0\n1 2 3\n", "grid.tac"},
        {"zero increment", "0 4 40 43 0 1 2 0 1 0 0\n1 2 3\n", " invalid"},
    };
    for (const Case& c : cases) {
        for (int mode : {LOAD_ARRAY, LOAD_BINARY}) {
            ScratchDir dir("ascii_damaged");
            const std::string path = dir.Write("grid.tac", c.text);
            Transformation t = GridOf(path);
            const std::string text = ThrownText([&] { t.LoadGrid(mode); });
            EXPECT_TRUE(Contains(text, c.expected)) << c.what << " " << mode << ": " << text;
            EXPECT_TRUE(Contains(text, path)) << c.what << " " << mode << ": " << text;
            // Nothing is left beside the grid, and the object names its grid again.
            EXPECT_EQ(dir.Names(), std::vector<std::string>{"grid.tac"}) << c.what;
            EXPECT_EQ(t.GridFile, path) << c.what;
        }
    }
}

TEST(GridLoading, ReadPastTheEndFailsAndLeavesTheStreamUsable) {
    ScratchDir dir("past_end");
    const std::string path = dir.Write("n.tbc", NativeFile().Bytes());
    Transformation t = GridOf(path);
    ASSERT_EQ(t.LoadGrid(LOAD_BINARY), 0);
    // A mapped grid must not be cut short while it is used; the stream road copes with it.
    ASSERT_NE(t.mappedGrid, nullptr);
    t.mappedGrid.reset();
    fs::resize_file(path, fs::file_size(path) - 8);  // the last node is gone
    double value = 0;
    int code = 0;
    EXPECT_FALSE(t.ReadNodeRecord(5, &value, &code));
    EXPECT_FALSE(t.Element(2, 1, &value, &code));
    ASSERT_TRUE(t.ReadNodeRecord(4, &value, &code));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(t.ReadNodeRecord(6, &value, &code));  // beyond the grid
    EXPECT_FALSE(t.ReadNodeRecord(-1, &value, &code));
    ASSERT_TRUE(t.Element(0, 0, &value, &code));
    EXPECT_EQ(value, 1);

    // A grid said to be read on demand that was never loaded has no file to read: an error
    // naming it, never a file opened by its path at the first point.
    Transformation never = GridOf(path);
    never.LoadingType = LOAD_BINARY;
    never.N_col = 3;
    never.N_lines = 2;
    never.N_nodes = 6;
    never.N_val = 1;
    never.Layout = LAYOUT_SW2E2N;
    EXPECT_EQ(ThrownText([&] { never.Element(0, 0, &value, &code); }),
              "Transformation::Element: Cannot open  " + path);
}

TEST(GridLoading, BinaryMapsOnlyAFileThatHoldsEveryNodeOfItsHeader) {
    ScratchDir dir("map_size");
    const std::string path = dir.Write("n.tbc", NativeFile().Bytes());
    Transformation t = GridOf(path);
    ASSERT_EQ(t.LoadGrid(LOAD_BINARY), 0);
    ASSERT_NE(t.mappedGrid, nullptr);
    double value = 0;
    int code = 0;
    ASSERT_TRUE(t.ReadNodeRecord(5, &value, &code));
    EXPECT_EQ(value, 6);
    // A header that counts a third line of nodes, which the file does not hold: no map, and the
    // stream reads what there is.
    t.N_lines = 3;
    t.N_nodes = 9;
    t.gridStream.close();
    t.LoadBinaryFile();
    EXPECT_EQ(t.mappedGrid, nullptr);
    ASSERT_TRUE(t.ReadNodeRecord(5, &value, &code));
    EXPECT_EQ(value, 6);
    EXPECT_FALSE(t.ReadNodeRecord(6, &value, &code));
}

TEST(GridLoading, ProgressIsReportedPerHundredthOfTheNodes) {
    ScratchDir dir("progress");
    RecordingBearer bearer;
    bearer.message = "kept";
    Transformation t = GridOf(dir.Write("p.tac", AsciiGrid(25, 10)));
    t.messageBearer = &bearer;
    ASSERT_EQ(t.LoadGrid(LOAD_ARRAY), 0);
    // Every second node (250 / 100) may report; each message gives the share of nodes read,
    // once per percent, from 0 % (2 of 250 nodes) to 100 %, then the kept text comes back.
    ASSERT_EQ(bearer.messages.size(), 102u);
    for (int k = 0; k <= 100; ++k) {
        EXPECT_EQ(bearer.messages[static_cast<std::size_t>(k)],
                  " => " + dir.File("p.tac") + " ... " + std::to_string(k) + "%");
    }
    EXPECT_EQ(bearer.messages.back(), "kept");
    EXPECT_DOUBLE_EQ(t.HeldValues().doubleValues[249], 124.5);

    RecordingBearer small;
    Transformation few = GridOf(dir.Write("q.tac", AsciiGrid(11, 9)));
    few.messageBearer = &small;
    ASSERT_EQ(few.LoadGrid(LOAD_ARRAY), 0);
    EXPECT_EQ(small.messages, std::vector<std::string>{""});

    RecordingBearer binary;
    Transformation copy = GridOf(dir.File("p.tac"));
    copy.messageBearer = &binary;
    ASSERT_EQ(copy.LoadGrid(LOAD_BINARY), 0);
    ASSERT_EQ(binary.messages.size(), 103u);
    EXPECT_EQ(binary.messages[1], dir.File("p.tac") + " => " + dir.File("p.tbc") + " ... 0%");
}

TEST(GridLoading, LoadErrors) {
    ScratchDir dir("errors");
    const std::string grid = dir.Fixture("shifts.tac");
    struct Case {
        const char* what;
        std::function<void(Transformation&)> prepare;
        int mode;
        std::string expected;  // "" : success
    };
    const Case cases[] = {
        {"constant",
         [&](Transformation& t) {
             t.SetLayout("CONSTANT");
             t.SetDataFileName(dir.File("missing.tac"));
         },
         LOAD_ARRAY, ""},
        {"empty name", [](Transformation& t) { t.GridFile = ""; }, LOAD_ARRAY,
         "GridFile uninitialized"},
        {"missing", [&](Transformation& t) { t.GridFile = dir.File("missing.tac"); }, LOAD_ARRAY,
         "Transformation::LoadGrid: " + dir.File("missing.tac") + " not found\n"},
        {"extension", [&](Transformation& t) { t.GridFile = dir.Write("g.xyz", "1"); }, LOAD_HEADER,
         "Transformation::InitGridType: GridType 0 invalid\n(" + dir.File("g.xyz") + ")"},
        {"xml without sidecar", [](Transformation&) {}, LOAD_XML, "XML  not found"},
        {"unreadable header", [&](Transformation& t) { t.GridFile = dir.Write("g.gra", "1"); },
         LOAD_HEADER,
         "Transformation::LoadGrid: error reading header\n(" + dir.File("g.gra") + ")"},
        {"mode", [](Transformation&) {}, 7, grid + " :\n+ LoadingType 7 invalid\n"},
        {"header check", [](Transformation& t) { t.crs_type = 0; }, LOAD_HEADER,
         grid + " :\n+ crs_type 0 invalid\n"},
    };
    for (const Case& c : cases) {
        Transformation t = GridOf(grid);
        c.prepare(t);
        const std::string text = ThrownText([&] { t.LoadGrid(c.mode); });
        if (c.expected.empty()) {
            EXPECT_EQ(text, "") << c.what;
        } else {
            EXPECT_EQ(text.rfind(c.expected, 0), 0u) << c.what << ": " << text;
        }
    }
}

TEST(GridLoading, XmlModeReadsTheSidecarOnly) {
    ScratchDir dir("xml_mode");
    const std::string grid = dir.Fixture("heights.tac");
    Transformation t = GridOf(grid);
    ASSERT_EQ(t.LoadGrid(LOAD_XML), 0);
    EXPECT_EQ(t.crs_type, VERTICAL);
    EXPECT_EQ(t.sourceFrameId, "RGF93");
    EXPECT_EQ(t.N_col, 0);  // no header read
    EXPECT_FALSE(t.gridStream.is_open());

    // A failing check names the sidecar as a possible source.
    dir.Write("heights.xml", "<GRID_HEADER CRS_TYPE=\"PROJECTED\" node_frame_info=\"NONE\"/>");
    Transformation checked = GridOf(grid);
    const std::string text = ThrownText([&] { checked.LoadGrid(LOAD_HEADER); });
    EXPECT_EQ(text, grid + " :\n+ NodeFrameInfo 0 invalid\n\n(from header or XML)");
}

// ---- formats and accessors
// ------------------------------------------------------------------------

TEST(GridFormat, ExtensionGivesTypeEncodingAndDefaults) {
    const int host = HostEncoding();
    const int hostNtv2 =
        host == ENC_LITTLE_ENDIAN ? GRID_NTV2_BIN_LITTLE_ENDIAN : GRID_NTV2_BIN_BIG_ENDIAN;
    struct Case {
        std::string file;
        int type;
        int encoding;
        int coordUnit;
        int valueUnit;
    };
    const Case cases[] = {
        {"a/grid.tac", GRID_ORVEX_ASCII, ENC_ASCII, DEGREES, METERS},
        {"grid.TBC", GRID_ORVEX_BIN, host, DEGREES, METERS},
        {"grid.gra", GRID_GRAVSOFT_ASCII, ENC_ASCII, DEGREES, METERS},
        {"grid.Grd", GRID_SURFER_ASCII, ENC_ASCII, DEGREES, METERS},
        {"grid.gsb", hostNtv2, host, SECONDS, SECONDS},
        {"grid.gsa", GRID_NTV2_ASCII, ENC_ASCII, SECONDS, SECONDS},
        {"grid.asc", GRID_ESRI, ENC_ASCII, DEGREES, METERS},
        {"grid.egm", GRID_EGM, ENC_ASCII, DEGREES, METERS},
        {"grid.dis", GRID_DIS, ENC_ASCII, DEGREES, METERS},
        {"grid.gta", GRID_GTX_ASCII, ENC_ASCII, DEGREES, METERS},
        {"grid.gtx", GRID_GTX_BIN, ENC_BIG_ENDIAN, DEGREES, METERS},
    };
    for (const Case& c : cases) {
        Transformation t;
        t.Reset();
        t.GridFile = c.file;
        t.InitGridType(0);
        EXPECT_EQ(t.GridType, c.type) << c.file;
        EXPECT_EQ(t.Encoding, c.encoding) << c.file;
        EXPECT_EQ(t.NODE_COORD_UNIT, c.coordUnit) << c.file;
        EXPECT_EQ(t.INC_UNIT, c.coordUnit) << c.file;
        EXPECT_EQ(t.ValueUnit, c.valueUnit) << c.file;
    }
    // A type the catalogue names gives its encoding whatever the extension.
    Transformation named;
    named.Reset();
    named.GridFile = "grid.bin";
    named.InitGridType(GRID_NTV2_BIN_BIG_ENDIAN);
    EXPECT_EQ(named.Encoding, ENC_BIG_ENDIAN);
    EXPECT_EQ(named.Layout, LAYOUT_SE2W2N);
    EXPECT_EQ(named.N_val, 4);
    EXPECT_EQ(named.ValueType, VALUE_REAL4);
    EXPECT_EQ(named.EAST_TO_WEST, YESNO_YES);
    // Native grids with two values per node hold shifts in seconds.
    named.N_val = 2;
    named.InitGridType(GRID_ORVEX_ASCII);
    EXPECT_EQ(named.ValueUnit, SECONDS);

    Transformation unknown;
    unknown.Reset();
    unknown.GridFile = "grid.txt";
    EXPECT_EQ(ThrownText([&] { unknown.InitGridType(0); }),
              "Transformation::InitGridType: GridType 0 invalid\n(grid.txt)");
    EXPECT_EQ(unknown.GridType, GRID_UNDEFINED);
}

TEST(GridFormat, AccessorsReadBothByteOrders) {
    ScratchDir dir("accessors");
    // An int32, a float64 and two REAL4 node records of two values, in big-endian order.
    auto big = [](auto value) {
        std::string bytes(reinterpret_cast<const char*>(&value), sizeof value);
        if (HostEncoding() == ENC_LITTLE_ENDIAN) std::reverse(bytes.begin(), bytes.end());
        return bytes;
    };
    const std::string bytes =
        big(std::int32_t{-123456}) + big(2.75) + big(1.5f) + big(-2.5f) + big(3.25f) + big(4.0f);
    const std::string path = dir.Write("big.bin", bytes);
    for (int encoding : {ENC_BIG_ENDIAN, ENC_LITTLE_ENDIAN}) {
        Transformation t;
        t.Reset();
        t.GridFile = path;
        t.Encoding = encoding;
        t.ValueType = VALUE_REAL4;
        t.InitAccesElement(false);
        EXPECT_EQ(t.valueSize, 4);
        t.gridStream.open(path, std::ios::binary);
        const std::int32_t i = (t.*t.readInt)();
        const double d = (t.*t.readDouble)();
        const double v = (t.*t.readValue)();
        if (encoding == ENC_BIG_ENDIAN) {
            EXPECT_EQ(i, -123456);
            EXPECT_EQ(d, 2.75);
            EXPECT_EQ(v, 1.5);
        } else {
            EXPECT_NE(i, -123456);  // read in the other order
        }
    }
    // Node records of a binary grid read into memory from the file's byte order.
    Transformation t;
    t.Reset();
    t.GridFile = path;
    t.Encoding = ENC_BIG_ENDIAN;
    t.LoadingType = LOAD_ARRAY;
    t.ValueType = VALUE_REAL4;
    t.N_val = 2;
    t.N_col = 2;
    t.N_lines = 1;
    t.N_nodes = 2;
    t.dataOffset = 12;
    t.InitAccesElement(false);
    t.LoadBinaryFile();
    EXPECT_EQ(t.HeldValues().floatValues, (std::vector<float>{1.5f, -2.5f, 3.25f, 4.0f}));
    EXPECT_EQ(t.Encoding, ENC_UNDEFINED);
    EXPECT_FALSE(t.gridStream.is_open());

    Transformation invalid;
    invalid.Reset();
    invalid.GridFile = "g.tbc";
    invalid.Encoding = 7;
    EXPECT_EQ(ThrownText([&] { invalid.InitAccesElement(false); }),
              "Transformation::InitAccesElement: Encoding 7 invalid\n(g.tbc)");
    invalid.ValueType = 9;
    invalid.Encoding = ENC_ASCII;
    invalid.InitAccesElement(false);
    EXPECT_EQ(invalid.ValueType, VALUE_REAL8);
    EXPECT_EQ(invalid.valueSize, 8);
}
