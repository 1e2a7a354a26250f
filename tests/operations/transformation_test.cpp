// The Transformation record: defaults, copies, setters, comma lists, the grid-header sidecar and
// the header check.
#include "operations/transformation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/names.h"
#include "tests/operations/grid_test_support.h"

namespace {

namespace fs = std::filesystem;

using namespace grid_test;

// A scratch directory removed at the end of the test.
class ScratchDir : public ScratchDirectory {
  public:
    // The fixed first argument groups the directories of this test file, so a test gives just its
    // own name.
    explicit ScratchDir(const std::string& name) : ScratchDirectory("transformation", name) {}
};

// A header that passes every check: 0..10 E, 40..50 N in degrees, 0.5 and 0.25 degree spacing.
Transformation SoundHeader() {
    Transformation t;
    // Reset comes first, since it supplies what is not set below, such as degrees for both the
    // bounds and the increments.
    t.Reset();
    t.GridFile = "grid.tac";
    t.Encoding = ENC_ASCII;
    t.LoadingType = LOAD_ARRAY;
    t.GridType = GRID_ORVEX_ASCII;
    t.Layout = LAYOUT_NW2E2S;
    t.WestBound = 0;
    t.EastBound = 10;
    t.SouthBound = 40;
    t.NorthBound = 50;
    t.WE_inc = 0.5;
    t.SN_inc = 0.25;
    // Nodes lie on both edges, hence the one added: 10 / 0.5 + 1 = 21 columns and 10 / 0.25 + 1 =
    // 41 lines. A test that changes bounds or increments has to keep these counts in step, or it
    // gets an extra line in the report.
    t.N_col = 21;
    t.N_lines = 41;
    t.crs_type = GEOGRAPHIC;
    t.N_val = 1;
    t.ValueType = VALUE_REAL8;
    t.valueSize = 8;
    t.InterpolationType = INTERP_BILINEAR;
    // The source frame serves as node frame, so no NodeFrameId has to be given. NODEFRAME_OTHER
    // would need one.
    t.NodeFrameInfo = NODEFRAME_SOURCE;
    return t;
}

}  // namespace

TEST(TransformationRecord, ResetGivesTheDefaults) {
    Transformation t;
    // The fields are first given values other than their defaults, so that the checks below cannot
    // pass by what the constructor left.
    t.GridFile = "x";
    t.SEP = 0;
    t.RATE_FACTOR = 3;
    t.ValueUnit = DEGREES;
    t.N_val = 5;
    // This address is not a real MessageBearer. It merely has to be non-null, and Reset has to
    // clear it without calling anything through it.
    t.messageBearer = reinterpret_cast<MessageBearer*>(&t);
    t.initValues = {1, 2, 3};
    t.Reset();
    EXPECT_EQ(t.GridFile, "UNDEFINED");
    EXPECT_EQ(t.DESC, "UNDEFINED");
    EXPECT_EQ(t.METADATANAME, "UNDEFINED");
    EXPECT_EQ(t.SEP, YESNO_YES);
    // The factor multiplies values, so its neutral default is 1 and not 0.
    EXPECT_EQ(t.RATE_FACTOR, 1.0);
    EXPECT_EQ(t.ValueUnit, METERS);
    EXPECT_EQ(t.NODE_COORD_UNIT, DEGREES);
    EXPECT_EQ(t.INC_UNIT, DEGREES);
    EXPECT_EQ(t.N_val, 0);
    EXPECT_EQ(t.messageBearer, nullptr);
    EXPECT_EQ(t.sourceFrameId, "");
    // Reset leaves the vectors.
    EXPECT_EQ(t.initValues.size(), 3u);
}

TEST(TransformationRecord, CopiesCarryValuesHeldInMemoryOnly) {
    Transformation t;
    t.ValueType = VALUE_REAL4;
    // OwnValues gives access for writing and HeldValues for reading. The difference matters once
    // copies share one set of values.
    t.OwnValues().floatValues = {1.5f, 2.5f};
    t.OwnValues().precisionCodes = {3, 4};
    t.initValues = {1, 2, 3};
    t.TRANSLATION = {0.5};
    t.dataOffset = 85;
    t.recordSize = 4;
    t.valueSize = 4;

    // Values read from a text grid exist in memory only, so a copy that dropped them would have no
    // other way to get them.
    t.Encoding = ENC_ASCII;
    Transformation inMemory(t);
    EXPECT_EQ(inMemory.HeldValues().floatValues, t.HeldValues().floatValues);
    EXPECT_EQ(inMemory.memoryValues, t.memoryValues);  // shared, not copied
    // Filling a copy's values gives it a set of its own and leaves the other's.
    inMemory.OwnValues().floatValues[0] = 7.0f;
    // The write above has separated the two records: the copy now points to its own set, while t
    // keeps 1.5 in its first element.
    EXPECT_NE(inMemory.memoryValues, t.memoryValues);
    EXPECT_EQ(t.HeldValues().floatValues, (std::vector<float>{1.5f, 2.5f}));
    // Separating the copy has to bring the whole set along, precision codes included, and not only
    // the vector written to.
    EXPECT_EQ(inMemory.HeldValues().precisionCodes, t.HeldValues().precisionCodes);
    EXPECT_EQ(inMemory.initValues, t.initValues);
    EXPECT_EQ(inMemory.TRANSLATION, t.TRANSLATION);

    t.Encoding = ENC_LITTLE_ENDIAN;  // read on demand: the copy reads the file (or its map)
    Transformation onDemand(t);
    EXPECT_TRUE(onDemand.HeldValues().floatValues.empty());
    EXPECT_TRUE(onDemand.HeldValues().precisionCodes.empty());
    // The place and size of the records have to survive the copy, since without them it could not
    // find a value in the file.
    EXPECT_EQ(onDemand.dataOffset, 85);
    EXPECT_EQ(onDemand.recordSize, 4);
    EXPECT_EQ(onDemand.valueSize, 4);
    EXPECT_TRUE(onDemand.readValue == t.readValue);
}

TEST(TransformationRecord, CopyAssignmentClosesTheTargetsStream) {
    ScratchDir dir("assign");
    // The content is irrelevant. The test needs a file that can be opened.
    const std::string path = dir.Write("a.bin", "abc");
    Transformation target;
    target.gridStream.open(path, std::ios::binary);
    ASSERT_TRUE(target.gridStream.is_open());
    Transformation source;
    source.gridStream.open(path, std::ios::binary);
    source.GridFile = path;
    // A stream cannot be copied, and the target's old one belongs to the file it had before. Left
    // open, it would deliver values of another grid than GridFile names.
    target = source;
    EXPECT_FALSE(target.gridStream.is_open());
    // The source is only read, so its own stream must stay usable.
    EXPECT_TRUE(source.gridStream.is_open());
    EXPECT_EQ(target.GridFile, path);
    // The copy constructor follows the same rule: the name is taken over and the stream starts
    // closed.
    Transformation copy(source);
    EXPECT_FALSE(copy.gridStream.is_open());
}

TEST(TransformationRecord, GetEpochsSwapsForAReverseDirection) {
    Transformation t;
    t.sourceEpoch = 2000;
    t.targetEpoch = 2010;
    double s = 0, e = 0;
    t.applicationDirection = REV_DIRECT;
    t.GetEpochs(&s, &e);
    EXPECT_EQ(s, 2000);
    EXPECT_EQ(e, 2010);
    // Applied backwards, the transformation leads from its stored target to its stored source, so
    // 2010 becomes the start and 2000 the end. The stored fields keep their order.
    t.applicationDirection = REV_REVERSE_SAME_PARAMETERS;
    t.GetEpochs(&s, &e);
    EXPECT_EQ(s, 2010);
    EXPECT_EQ(e, 2000);
}

TEST(TransformationSetters, NamesNumbersAndEmptyTexts) {
    Transformation t;
    t.Reset();
    t.SetFileType("NTV2 bin big endian");
    EXPECT_EQ(t.GridType, GRID_NTV2_BIN_BIG_ENDIAN);
    // An unknown name sets the type back to undefined, so the type set just before does not
    // survive a misspelt one.
    t.SetFileType("gsb");  // extensions are not names
    EXPECT_EQ(t.GridType, GRID_UNDEFINED);
    t.SetEndianness("BIG_ENDIAN");
    EXPECT_EQ(t.Encoding, ENC_BIG_ENDIAN);
    t.SetLayout("SE2W2N");
    EXPECT_EQ(t.Layout, LAYOUT_SE2W2N);
    t.SetLayout("");  // empty: unchanged
    EXPECT_EQ(t.Layout, LAYOUT_SE2W2N);
    t.SetSep("NO");
    EXPECT_EQ(t.SEP, YESNO_NO);
    t.SetSep("yes");  // unknown: NO
    EXPECT_EQ(t.SEP, YESNO_NO);
    t.SetValuesLocation("PIXEL_CENTER");
    EXPECT_EQ(t.VALUES_LOCATION, LOCATION_PIXEL_CENTER);
    t.SetIncUnit("SECONDS");
    EXPECT_EQ(t.INC_UNIT, SECONDS);
    t.SetNodeFrameInfo("OTHER");
    EXPECT_EQ(t.NodeFrameInfo, NODEFRAME_OTHER);
    // The setters read the leading number and ignore what follows it, so a unit after the number
    // does no harm and has no effect.
    t.SetXMin("-5.5 degrees");
    EXPECT_EQ(t.WestBound, -5.5);
    // Text without a leading number gives 0 here. The sidecar reader is stricter and refuses such
    // text.
    t.SetXMax("abc");
    EXPECT_EQ(t.EastBound, 0.0);
    t.SetNColumns("12x");
    EXPECT_EQ(t.N_col, 12);
    // The value set from text is the rate factor, despite the general name of the setter.
    t.SetValueFromText("2.5");
    EXPECT_EQ(t.RATE_FACTOR, 2.5);
    t.SetSourceFrameId("");
    EXPECT_EQ(t.sourceFrameId, "");
    t.SetSourceFrameId("RGF93");
    EXPECT_EQ(t.sourceFrameId, "RGF93");
}

TEST(TransformationSetters, ListsFollowTheValueCount) {
    Transformation t;
    t.Reset();
    // The count has to be set before the list, because SetTranslation reads as many numbers as
    // N_val says.
    t.SetValuesNumber("3");
    t.SetTranslation("1,2,3");
    EXPECT_EQ(t.TRANSLATION, (std::vector<double>{1, 2, 3}));
    // A count outside 0..14 reads no list at all.
    t.SetValuesNumber("2000000000");
    // Used as a list size, that count would ask for some 16 GB of doubles. The call therefore
    // returns with the old list in place.
    t.SetTranslation("4,5");
    EXPECT_EQ(t.TRANSLATION, (std::vector<double>{1, 2, 3}));
}

TEST(ParseDoubleListTest, Cases) {
    struct Case {
        std::string text;
        // This is what the vector holds before the call. It matters because a field that cannot be
        // read keeps the element already there: on {9, 9, 9} the text "1,x,3" writes the first and
        // third elements and leaves the 9 between them.
        std::vector<double> before;
        // The count decides the final size. Elements added to reach it start at zero, which is why
        // "1" with count 3 gives {1, 0, 0}.
        int count;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"1,2,3", {}, 0, {}},                // count 0: nothing
        {"", {7}, 3, {0, 0, 0}},             // empty text: zeros
        {"1,2,3", {}, 3, {1, 2, 3}},         //
        {"1,,2", {}, 2, {1, 2}},             // two commas count as one
        {" 1.5e1, -2", {}, 2, {15, -2}},     // blanks before a number are skipped
        {"1,x,3", {9, 9, 9}, 3, {1, 9, 3}},  // a field that is no number leaves its element
        {"1", {}, 3, {1, 0, 0}},             // fewer fields: the rest stays
        {"1,2,3,4", {}, 2, {1, 2}},          // extra fields are ignored
        {",,5", {}, 1, {5}},                 // leading commas
    };
    for (const Case& c : cases) {
        // The list is parsed in place, so the row's own vector is copied first.
        std::vector<double> values = c.before;
        ParseDoubleList(c.text, values, c.count);
        EXPECT_EQ(values, c.expected) << "text [" << c.text << "] count " << c.count;
    }
}

// ---- sidecar
// --------------------------------------------------------------------------------------

TEST(GridSidecar, MissingOrUnparsableIsNoSidecar) {
    ScratchDir dir("sidecar_missing");
    Transformation t;
    t.Reset();
    // File only forms the path. The grid itself is not created, and the sidecar reader does not
    // need it.
    t.GridFile = dir.File("grid.tac");
    // An empty argument makes the reader look beside the grid for the same name ending in .xml. A
    // return of 1 means that there is no sidecar, 0 that one was read.
    EXPECT_EQ(t.ReadXmlGridHeader(""), 1);
    dir.Write("grid.xml", "this is not XML <<<");
    // A file that is not XML at all counts as absent, whereas readable XML with the wrong root is
    // an error, as the next test shows.
    EXPECT_EQ(t.ReadXmlGridHeader(""), 1);
    EXPECT_EQ(t.GridFile, dir.File("grid.tac"));
}

TEST(GridSidecar, WrongRootElementThrowsUnlessTheDocumentIsACatalogue) {
    // A catalogue named like a grid (codes.xml beside codes.tac) is no sidecar of it; any other
    // document without GRID_HEADER is refused, naming the file.
    struct Case {
        const char* document;
        // True marks the documents that are passed over with a return of 1, false those that make
        // the reader throw.
        bool catalogue;
    };
    const Case cases[] = {
        {"<GRID_HEAD N_COLUMNS=\"3\"/>", false},
        {"<?xml version=\"1.0\"?>\n<ORVEX_OPTIONS><appTitle>x</appTitle></ORVEX_OPTIONS>", false},
        {"<?xml version=\"1.0\"?>\n<!-- a catalogue -->\n<ORVEX "
         "xmlns:gml=\"http://www.opengis.net/gml\">"
         "<CT_CrsCatalogue><N_COLUMNS>3</N_COLUMNS></CT_CrsCatalogue></ORVEX>",
         true},
        {"<CT_CrsCatalogue><N_COLUMNS>3</N_COLUMNS></CT_CrsCatalogue>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // Each row gets a new directory, so no grid.xml from an earlier row can be read by
        // mistake.
        ScratchDir dir("sidecar_root");
        Transformation t;
        t.Reset();
        t.GridFile = dir.File("grid.tac");
        dir.Write("grid.xml", c.document);
        if (c.catalogue) {
            EXPECT_EQ(t.ReadXmlGridHeader(""), 1);
            EXPECT_EQ(t.N_col, 0);  // nothing of it was read
            continue;
        }
        const std::string text = ThrownText([&] { t.ReadXmlGridHeader(""); });
        // rfind with position 0 can match only at the start of the text, so this is a test of the
        // prefix. The name of the file may follow anywhere after it.
        EXPECT_EQ(text.rfind("GRID_HEADER tag not found", 0), 0u) << text;
        EXPECT_NE(text.find(dir.File("grid.xml")), std::string::npos);
    }
}

TEST(GridSidecar, KeysAttributesAndOrder) {
    ScratchDir dir("sidecar_keys");
    Transformation t;
    t.Reset();
    t.GridFile = dir.File("grid.tac");
    // INIT_VALUES is read before VALUES_NUMBER takes effect and TRANSLATION after it. The two
    // counts, 3 here and 2 in the document, make that order visible.
    t.N_val = 3;  // the count INIT_VALUES is read with
    t.DESC = "before";
    // Both lists hold one number more than they may keep: four are cut to three for INIT_VALUES
    // and three to two for TRANSLATION.
    dir.Write("grid.xml",
              "<GRID_HEADER N_COLUMNS=\"7\" DESC=\"\">\n"
              "  <N_COLUMNS>9</N_COLUMNS>\n"
              "  <INIT_VALUES>1,2,3,4</INIT_VALUES>\n"
              "  <VALUES_NUMBER>2</VALUES_NUMBER>\n"
              "  <TRANSLATION>0.5,0.25,9</TRANSLATION>\n"
              "  <LAYOUT>SW2E2N</LAYOUT>\n"
              "  <X_INC>0.125</X_INC>\n"
              "  <Y_MAX>51.5</Y_MAX>\n"
              "  <INC_UNIT>SECONDS</INC_UNIT>\n"
              "  <SEP>NO</SEP>\n"
              "  <VALUES_TYPE>INTEGER2</VALUES_TYPE>\n"
              "  <VALUE_UNK>-88.8888</VALUE_UNK>\n"
              "  <source_frame>RGF93</source_frame>\n"
              "  <node_frame_info>TARGET</node_frame_info>\n"
              "  <MAJOR_T>6378137</MAJOR_T>\n"
              "</GRID_HEADER>\n");
    EXPECT_EQ(t.ReadXmlGridHeader(""), 0);
    EXPECT_EQ(t.N_col, 7);        // the attribute wins over the child element
    EXPECT_EQ(t.DESC, "before");  // an empty text changes nothing
    EXPECT_EQ(t.initValues, (std::vector<double>{1, 2, 3}));  // with the N_val held before
    EXPECT_EQ(t.N_val, 2);
    EXPECT_EQ(t.TRANSLATION, (std::vector<double>{0.5, 0.25}));  // with the sidecar's N_val
    EXPECT_EQ(t.Layout, LAYOUT_SW2E2N);
    EXPECT_EQ(t.WE_inc, 0.125);
    EXPECT_EQ(t.NorthBound, 51.5);
    EXPECT_EQ(t.INC_UNIT, SECONDS);
    EXPECT_EQ(t.SEP, YESNO_NO);
    EXPECT_EQ(t.ValueType, VALUE_INTEGER2);
    // Exact equality is fair here, as the same decimal text converts to the same double on both
    // sides.
    EXPECT_EQ(t.VALUE_UNK, -88.8888);
    EXPECT_EQ(t.sourceFrameId, "RGF93");
    EXPECT_EQ(t.NodeFrameInfo, NODEFRAME_TARGET);
    EXPECT_EQ(t.MAJOR_T, 6378137.0);
}

// A number of the sidecar that does not read whole is refused with the key, the text and the
// file, never read as 0 (a bound of "abc" would move the grid to the equator).
TEST(GridSidecar, NumbersThatDoNotReadAreRefused) {
    ScratchDir dir("sidecar_numbers");
    // The rows cover text that is no number, overflow (1e400 exceeds the range of a double), the
    // words nan and inf, and integers with something left over. One bad item in a list refuses the
    // whole list.
    const struct {
        const char* element;
        const char* expected;
    } cases[] = {
        {"<X_MIN>abc</X_MIN>", "X_MIN \"abc\" is not a finite number"},
        {"<Y_INC>1e400</Y_INC>", "Y_INC \"1e400\" is not a finite number"},
        {"<VALUE_UNK>nan</VALUE_UNK>", "VALUE_UNK \"nan\" is not a finite number"},
        {"<N_COLUMNS>12x</N_COLUMNS>", "N_COLUMNS \"12x\" is not an integer"},
        {"<N_LINES>2.5</N_LINES>", "N_LINES \"2.5\" is not an integer"},
        {"<TRANSLATION>1,inf,3</TRANSLATION>", "TRANSLATION \"1,inf,3\" is not a finite number"},
        {"<INIT_VALUES>0.5,x</INIT_VALUES>", "INIT_VALUES \"0.5,x\" is not a finite number"},
    };
    for (const auto& c : cases) {
        // A new record per row makes sure that the error comes from this row's element. The
        // sidecar file is simply overwritten.
        Transformation t;
        t.Reset();
        t.GridFile = dir.File("grid.tac");
        dir.Write("grid.xml", std::string("<GRID_HEADER>") + c.element + "</GRID_HEADER>");
        const std::string text = ThrownText([&] { t.ReadXmlGridHeader(""); });
        // The message also carries the file name, so the expected part is searched for and not
        // compared whole.
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_NE(text.find(dir.File("grid.xml")), std::string::npos) << text;
    }
    // Blank texts keep the defaults, and numbers with blanks around them read.
    Transformation t;
    // Reset gives the bounds their defaults, which the blank X_MIN below has to leave alone
    // without an error.
    t.Reset();
    t.GridFile = dir.File("grid.tac");
    dir.Write("grid.xml", "<GRID_HEADER><X_MIN> </X_MIN><Y_MAX> 51.5 </Y_MAX></GRID_HEADER>");
    EXPECT_EQ(t.ReadXmlGridHeader(""), 0);
    EXPECT_EQ(t.NorthBound, 51.5);
}

TEST(GridSidecar, ThreeValuesPerNodeGiveThreeOffsets) {
    ScratchDir dir("sidecar_three");
    Transformation t;
    t.Reset();
    // The name has nothing to do with a grid file. GridFile is still "UNDEFINED" here, so only the
    // path passed in can lead to the document.
    const std::string path =
        dir.Write("other.xml",
                  "<GRID_HEADER><VALUES_NUMBER>3</VALUES_NUMBER><TRANSLATION>1,2,3</TRANSLATION>"
                  "<NAME>renamed.tac</NAME></GRID_HEADER>");
    EXPECT_EQ(t.ReadXmlGridHeader(path), 0);  // a name given is used as it is
    EXPECT_EQ(t.TRANSLATION, (std::vector<double>{1, 2, 3}));
    // NAME replaces the grid file name exactly as written, without the sidecar's directory in
    // front.
    EXPECT_EQ(t.GridFile, "renamed.tac");
}

// ---- header check
// ---------------------------------------------------------------------------------

TEST(GridHeaderCheck, SoundHeaderIsConvertedToRadians) {
    Transformation t = SoundHeader();
    // An empty string means that every check passed. The call also changes the record, converting
    // it to radians in place.
    EXPECT_EQ(t.CheckHeader(true), "");
    EXPECT_DOUBLE_EQ(t.WestBound, 0.0);
    EXPECT_DOUBLE_EQ(t.EastBound, 10 * DegToRad);
    EXPECT_DOUBLE_EQ(t.SouthBound, 40 * DegToRad);
    EXPECT_DOUBLE_EQ(t.NorthBound, 50 * DegToRad);
    EXPECT_DOUBLE_EQ(t.WE_inc, 0.5 * DegToRad);
    EXPECT_DOUBLE_EQ(t.SN_inc, 0.25 * DegToRad);
    EXPECT_EQ(t.NODE_COORD_UNIT, RADIANS);
    // After the check this field no longer describes WE_inc and SN_inc, which are in radians by
    // then. Code that runs later must not convert them by it a second time.
    EXPECT_EQ(t.INC_UNIT, DEGREES);  // keeps the unit the increments were read in
    // The record size is the number of values per node times the size of one: 1 x 8 bytes.
    EXPECT_EQ(t.recordSize, 8);
    // The area is 10 by 10 degrees as a plain product in square radians, about 0.0305.
    EXPECT_DOUBLE_EQ(t.area, 100 * DegToRad * DegToRad);
}

TEST(GridHeaderCheck, BoundsAreBroughtIntoRange) {
    Transformation t = SoundHeader();
    // Both bounds lie beyond a full turn and are moved by the same 360 degrees, to 2 and 8, which
    // keeps the width. The column count is 6 / 1 + 1 = 7.
    t.WestBound = 362;
    t.EastBound = 368;
    t.WE_inc = 1;
    t.N_col = 7;
    EXPECT_EQ(t.CheckHeader(true), "");
    EXPECT_DOUBLE_EQ(t.WestBound, 2 * DegToRad);
    EXPECT_DOUBLE_EQ(t.EastBound, 8 * DegToRad);

    Transformation flipped = SoundHeader();
    // Longitudes counted positive to the west change sign, and the bounds trade places so that
    // west stays below east: 10 and 20 become -20 and -10.
    flipped.EAST_TO_WEST = YESNO_YES;
    flipped.WestBound = 10;
    flipped.EastBound = 20;
    EXPECT_EQ(flipped.CheckHeader(true), "");
    EXPECT_DOUBLE_EQ(flipped.WestBound, -20 * DegToRad);
    EXPECT_DOUBLE_EQ(flipped.EastBound, -10 * DegToRad);

    // The same grid is given in seconds of arc: 36000 / 3600 = 10 degrees, and increments of 1800
    // and 900 are 0.5 and 0.25 degrees. The counts of 21 and 41 therefore still fit.
    Transformation seconds = SoundHeader();
    seconds.NODE_COORD_UNIT = SECONDS;
    seconds.INC_UNIT = SECONDS;
    seconds.WestBound = 0;
    seconds.EastBound = 36000;
    seconds.SouthBound = 144000;
    seconds.NorthBound = 180000;
    seconds.WE_inc = 1800;
    seconds.SN_inc = 900;
    EXPECT_EQ(seconds.CheckHeader(true), "");
    EXPECT_DOUBLE_EQ(seconds.EastBound, 10 * DegToRad);
}

TEST(GridHeaderCheck, EachCheckGivesItsLine) {
    struct Case {
        const char* what;
        // Each function spoils one aspect of a sound header, so the report has to hold the lines
        // of that fault and no others.
        std::function<void(Transformation&)> spoil;
        // An empty text marks a change that has to pass: epoch 0 and interpolation type 0 are
        // accepted, while epoch 2100 is not.
        std::string lines;
    };
    const std::string inv = " invalid\n";
    const std::string inc = " inconsistent\n";
    // Neither count can be confirmed without usable bounds and increments, so one bad unit brings
    // both of these lines along.
    const std::string counts = "+ N_col / EastBound / WestBound / WE_inc" + inc +
                               "+ N_lines / NorthBound / SouthBound / SN_inc" + inc;
    const Case cases[] = {
        {"encoding", [](Transformation& t) { t.Encoding = 0; }, "+ Encoding 0" + inv},
        {"loading", [](Transformation& t) { t.LoadingType = 5; }, "+ LoadingType 5" + inv},
        {"grid type", [](Transformation& t) { t.GridType = 13; }, "+ GridType 13" + inv},
        {"layout", [](Transformation& t) { t.Layout = 0; }, "+ Layout 0" + inv},
        // increments or bounds that cannot be converted leave the counts inconsistent too
        {"inc unit", [](Transformation& t) { t.INC_UNIT = 12; },
         "+ IncCoordUnit 12" + inv + counts},
        // a unit that has no angle conversion cannot give radians
        {"inc unit inches", [](Transformation& t) { t.INC_UNIT = INCHES; },
         "+ IncCoordUnit 8" + inv + counts},
        {"coord unit", [](Transformation& t) { t.NODE_COORD_UNIT = 0; },
         "+ NodeIncCoordUnit 0" + inv + counts},
        {"south north",
         [](Transformation& t) {
             t.SouthBound = 50;
             t.NorthBound = 40;
             // With the bounds swapped the count formula gives -10 / 0.25 + 1 = -39. Setting that
             // value keeps the count check quiet and leaves only the line about the order of the
             // bounds.
             t.N_lines = -39;
         },
         "+ SouthBound >= NorthBound" + inc},
        {"out of range",
         [](Transformation& t) {
             t.SouthBound = 80;
             t.NorthBound = 100;
             // 20 / 0.25 + 1 = 81 lines match the new bounds, so only the range check objects to a
             // north bound of 100 degrees.
             t.N_lines = 81;
         },
         "+ WestBound / EastBound / SouthBound / NorthBound" + inc},
        {"we inc", [](Transformation& t) { t.WE_inc = 0; },
         "+ WE_inc 0" + inv + "+ N_col / EastBound / WestBound / WE_inc" + inc},
        {"n col", [](Transformation& t) { t.N_col = 22; },
         "+ N_col / EastBound / WestBound / WE_inc" + inc},
        {"n lines", [](Transformation& t) { t.N_lines = 40; },
         "+ N_lines / NorthBound / SouthBound / SN_inc" + inc},
        {"crs type", [](Transformation& t) { t.crs_type = 0; }, "+ crs_type 0" + inv},
        {"epoch 2100", [](Transformation& t) { t.Epoch = 2100; }, "+ Epoch 2100" + inv},
        {"epoch 0", [](Transformation& t) { t.Epoch = 0; }, ""},
        {"precision", [](Transformation& t) { t.PrecisionCodeInit = 9; },
         "+ PrecisionCodeInit 9" + inv},
        {"n val", [](Transformation& t) { t.N_val = 15; }, "+ N_val 15" + inv},
        {"value type", [](Transformation& t) { t.ValueType = 0; }, "+ ValueType 0" + inv},
        {"value unit", [](Transformation& t) { t.ValueUnit = 12; }, "+ ValueUnit 12" + inv},
        {"interpolation 0", [](Transformation& t) { t.InterpolationType = 0; }, ""},
        {"spline order",
         [](Transformation& t) {
             t.InterpolationType = INTERP_SPLINE;
             t.InterpolationOrder = 3;
         },
         "+ InterpolationOrder 3" + inv},
        // a spline window larger than the grid
        {"spline window",
         [](Transformation& t) {
             t.InterpolationType = INTERP_SPLINE;
             // An order of 22 needs more nodes than the 21 columns of the sound header.
             t.InterpolationOrder = 22;
         },
         "+ InterpolationOrder 22" + inv},
        {"node frame info", [](Transformation& t) { t.NodeFrameInfo = 4; },
         "+ NodeFrameInfo 4" + inv},
        {"node frame id", [](Transformation& t) { t.NodeFrameInfo = NODEFRAME_OTHER; },
         "+ NodeFrameId uninitialized\n"},
    };
    for (const Case& c : cases) {
        Transformation t = SoundHeader();
        c.spoil(t);
        // The line with the file name heads the report only if there is something to report, so a
        // sound header gives an entirely empty text.
        const std::string expected = c.lines.empty() ? "" : "grid.tac :\n" + c.lines;
        EXPECT_EQ(t.CheckHeader(true), expected) << c.what;
    }
    Transformation t = SoundHeader();
    // Type 0 passes the check because the check itself replaces it by bilinear interpolation.
    t.InterpolationType = 0;
    t.CheckHeader(true);
    EXPECT_EQ(t.InterpolationType, INTERP_BILINEAR);
}

TEST(GridHeaderCheck, EveryFailureIsReportedInTableOrder) {
    Transformation t;
    // Encoding, grid type, layout, increments and value type are left as Reset sets them, and
    // those values count as invalid. A header that was never filled in therefore cannot pass.
    t.Reset();
    t.GridFile = "bad.tac";
    t.WestBound = 5;
    // Equal bounds fail the order check and the range check as well, so the report holds both
    // lines for them.
    t.EastBound = 5;
    t.SouthBound = 45;
    t.NorthBound = 45;
    t.LoadingType = 9;
    t.Epoch = 1850;
    t.N_val = -1;
    t.ValueUnit = 0;
    t.PrecisionCodeInit = 12;
    // Reset leaves the spline order at 0, which is refused only because a spline is asked for
    // here.
    t.InterpolationType = INTERP_SPLINE;
    t.NodeFrameInfo = NODEFRAME_OTHER;
    // The order of the lines is part of the result. A check that is added or moved changes this
    // text, and no check may stop the ones after it.
    const std::string expected =
        "bad.tac :\n"
        "+ Encoding 0 invalid\n"
        "+ LoadingType 9 invalid\n"
        "+ GridType 0 invalid\n"
        "+ Layout 0 invalid\n"
        "+ WestBound >= EastBound inconsistent\n"
        "+ SouthBound >= NorthBound inconsistent\n"
        "+ WestBound / EastBound / SouthBound / NorthBound inconsistent\n"
        "+ WE_inc 0 invalid\n"
        "+ SN_inc 0 invalid\n"
        "+ N_col / EastBound / WestBound / WE_inc inconsistent\n"
        "+ N_lines / NorthBound / SouthBound / SN_inc inconsistent\n"
        "+ crs_type 0 invalid\n"
        "+ Epoch 1850 invalid\n"
        "+ PrecisionCodeInit 12 invalid\n"
        "+ N_val -1 invalid\n"
        "+ ValueType 0 invalid\n"
        "+ ValueUnit 0 invalid\n"
        "+ InterpolationOrder 0 invalid\n"
        "+ NodeFrameId uninitialized\n";
    EXPECT_EQ(t.CheckHeader(true), expected);
}

TEST(GridHeaderCheck, NaNNeverPasses) {
    // Every ordered comparison with NaN is false. A check written as "fail if west >= east" would
    // let it through, so the checks have to ask for what is valid and refuse the rest.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(Transformation&)> spoil;
    };
    // The functions refer to nan and inf by reference, which is sound because both live until the
    // end of the test.
    const Case cases[] = {
        {"west", [&](Transformation& t) { t.WestBound = nan; }},
        {"east", [&](Transformation& t) { t.EastBound = nan; }},
        {"south", [&](Transformation& t) { t.SouthBound = nan; }},
        {"north", [&](Transformation& t) { t.NorthBound = nan; }},
        {"we inc", [&](Transformation& t) { t.WE_inc = nan; }},
        {"sn inc", [&](Transformation& t) { t.SN_inc = nan; }},
        {"we inc infinite", [&](Transformation& t) { t.WE_inc = inf; }},
        {"epoch", [&](Transformation& t) { t.Epoch = nan; }},
    };
    for (const Case& c : cases) {
        Transformation t = SoundHeader();
        c.spoil(t);
        // Only the presence of a report is asked for, as a NaN may upset several checks at once.
        EXPECT_NE(t.CheckHeader(true), "") << c.what;
    }
}

TEST(GridHeaderCheck, EqualBoundsInDegreesGetBothLines) {
    Transformation t = SoundHeader();
    t.EastBound = 0;
    // With both bounds at 0 the formula gives 0 / 0.5 + 1 = 1, so this count keeps the column
    // check from adding a line of its own.
    t.N_col = 1;
    const std::string report = t.CheckHeader(true);
    // The lines are searched for one by one, which leaves the test open to further lines in the
    // report.
    EXPECT_NE(report.find("+ WestBound >= EastBound inconsistent\n"), std::string::npos);
    EXPECT_NE(report.find("+ WestBound / EastBound / SouthBound / NorthBound inconsistent\n"),
              std::string::npos);
    // Without a file name the lines stand alone.
    Transformation unnamed = SoundHeader();
    // The name is removed after SoundHeader has set it, so the heading with the file name has to
    // disappear while the fault is still reported.
    unnamed.GridFile = "";
    unnamed.crs_type = 0;
    EXPECT_EQ(unnamed.CheckHeader(true), "+ crs_type 0 invalid\n");
}
