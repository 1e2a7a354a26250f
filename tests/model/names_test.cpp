// Name tables and the two look-up rules.
#include "model/names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The table and its length are separate members so that a row can pass a length that does not fit
// the table, or no table at all. The label identifies a failing row, since the name itself may be
// empty or differ only by a blank.
struct LookupCase {
    const char* label;
    const std::string* table;
    int count;
    std::string name;
    int expected;
};

TEST(NameToIndex, FindsExactNamesAndGivesZeroOtherwise) {
    // The comparison is exact, including case and blanks. The result 0 means either that nothing
    // was found or that the entry at 0 was found, so "yes" in lower case reads as YESNO_NO and an
    // unknown location reads as LOCATION_NODE. A count equal to DEGREES covers the entries 0 to
    // DEGREES - 1, so that name is just out of reach. The row with the null table has a count of
    // 5, so the pointer must be checked before an entry is read.
    const std::vector<LookupCase> cases = {
        {"unit", MeasureUnit, MeasureUnitCount, "DEGREES", DEGREES},
        {"unit lower case", MeasureUnit, MeasureUnitCount, "degrees", 0},
        {"unit trailing blank", MeasureUnit, MeasureUnitCount, "DEGREES ", 0},
        {"unit leading blank", MeasureUnit, MeasureUnitCount, " DEGREES", 0},
        {"unit last entry", MeasureUnit, MeasureUnitCount, "MASPERY", MASPERY},
        {"unit display name is no name", MeasureUnit, MeasureUnitCount, "decimal degrees", 0},
        {"yes", YesNo, YesNoCount, "YES", YESNO_YES},
        {"yes lower case reads NO", YesNo, YesNoCount, "yes", YESNO_NO},
        {"empty reads NO", YesNo, YesNoCount, "", YESNO_NO},
        {"grid name", GridType, GridTypeCount, "NTV2 bin big endian", GRID_NTV2_BIN_BIG_ENDIAN},
        {"grid extension is no name", GridType, GridTypeCount, "gsb", 0},
        {"grid last entry", GridType, GridTypeCount, "GTX bin (big endian)", GRID_GTX_BIN},
        {"values location", ValuesLocation, ValuesLocationCount, "PIXEL_CENTER",
         LOCATION_PIXEL_CENTER},
        {"values location unknown reads NODE", ValuesLocation, ValuesLocationCount, "CENTER",
         LOCATION_NODE},
        {"crs type", CRStype, CRStypeCount, "PROJECTED", PROJECTED},
        {"crs type display name is no name", CRStype, CRStypeCount, "projected", 0},
        {"layout", Layout, LayoutCount, "CONSTANT", LAYOUT_CONSTANT},
        {"encoding", Encoding, EncodingCount, "BIG_ENDIAN", ENC_BIG_ENDIAN},
        {"loading", LoadingType, LoadingTypeCount, "XML", LOAD_XML},
        {"interpolation", InterpolationType, InterpolationTypeCount, "SPLINE", INTERP_SPLINE},
        {"value type", ValueType, ValueTypeCount, "REAL4", VALUE_REAL4},
        {"node frame", NodeFrameInfo, NodeFrameInfoCount, "TARGET", NODEFRAME_TARGET},
        {"data file kind", DataFileKind, DataFileKindCount, "GPX", KIND_GPX},
        {"format code", CoordinateFormat, CoordinateFormatCount, "IENH", FMT_IENH},
        // The empty group separators are found at their first place.
        {"empty format", CoordinateFormat, CoordinateFormatCount, "", 0},
        {"count zero", MeasureUnit, 0, "UNDEFINED", 0},
        {"count zero, later name", MeasureUnit, 0, "DEGREES", 0},
        {"negative count", MeasureUnit, -3, "DEGREES", 0},
        {"count shorter than the entry", MeasureUnit, DEGREES, "DEGREES", 0},
        {"null table", nullptr, 5, "DEGREES", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameToIndex(c.name, c.table, c.count), c.expected) << c.label;
    }
}

TEST(NameToIndex, ArrayFormUsesTheFullCount) {
    // MASPERY is the last entry of its table, so this look-up fails if the array form stops one
    // entry too early.
    EXPECT_EQ(NameToIndex("MASPERY", MeasureUnit), MASPERY);
    EXPECT_EQ(NameToIndex("4D", Dimension), DIM_4D);
    EXPECT_EQ(NameToIndex("Tabulation", FieldSeparator), SEP_TABULATION);
}

TEST(NameToIndex, TextWithEmbeddedNulIsNoName) {
    // The length 9 covers the seven letters, the NUL and the X. A comparison that stopped at the
    // NUL would see only "DEGREES" and wrongly find the unit.
    const std::string withNul("DEGREES\0X", 9);
    EXPECT_EQ(NameToIndex(withNul, MeasureUnit), 0);
}

TEST(SetIndexWhenFound, StoresOnlyWhenAnEntryIsEqual) {
    // The row holds the member's value before and after the call as well as the returned flag,
    // because an unchanged member alone does not tell a missing name from an entry equal to the
    // old value.
    struct Case {
        const char* label;
        const std::string* table;
        int count;
        std::string name;
        int before;
        bool found;
        int after;
    };
    // A missing name returns false and keeps the old value: "5D" leaves DIM_2D in place.
    // "UNDEFINED" is a real entry, so it returns true and overwrites DIM_4D. With a count of zero
    // even that name is not found, and GONS stays.
    const std::vector<Case> cases = {
        {"dimension found", Dimension, DimensionCount, "3D", DIM_2D, true, DIM_3D},
        {"dimension unknown keeps value", Dimension, DimensionCount, "5D", DIM_2D, false, DIM_2D},
        {"UNDEFINED is an entry", Dimension, DimensionCount, "UNDEFINED", DIM_4D, true,
         DIM_UNDEFINED},
        {"status lower case keeps value", OperationStatus, OperationStatusCount, "derived",
         STATUS_ROUGH, false, STATUS_ROUGH},
        {"status found", OperationStatus, OperationStatusCount, "DERIVED", STATUS_ROUGH, true,
         STATUS_DERIVED},
        {"reversibility", Reversibility, ReversibilityCount, "REVERSE_SAME_PARAMETERS", REV_DIRECT,
         true, REV_REVERSE_SAME_PARAMETERS},
        {"unit empty keeps value", MeasureUnit, MeasureUnitCount, "", GONS, false, GONS},
        {"count zero keeps value", MeasureUnit, 0, "UNDEFINED", GONS, false, GONS},
    };
    for (const auto& c : cases) {
        // The function writes to its last argument, so a fresh variable is used for each row and
        // the table itself stays constant.
        int member = c.before;
        EXPECT_EQ(SetIndexWhenFound(c.name, c.table, c.count, member), c.found) << c.label;
        EXPECT_EQ(member, c.after) << c.label;
    }
    // The same text under NameToIndex reads as 0.
    EXPECT_EQ(NameToIndex("5D", Dimension), 0);
}

TEST(NameTables, DisplayTextsAndSpecialEntries) {
    // The size is counted in bytes: the degree sign takes two in UTF-8 and "/My" takes three,
    // which makes 5. Saving the table in a one-byte encoding would give 4.
    EXPECT_EQ(MeasureUnitText[DEGPERMY].size(), 5u);
    EXPECT_EQ(MeasureUnitText[DEGPERMY], "\xC2\xB0/My");
    EXPECT_EQ(MeasureUnitText[DEGREES], "decimal degrees");
    EXPECT_EQ(CRStypeText[CRS_UNDEFINED], "");
    EXPECT_EQ(CRStypeText[GEOGRAPHIC], "geographic");
    // The text for the space separator is an underscore and not a blank, whereas the tabulation
    // entry below holds the real tab character.
    EXPECT_EQ(SeparatorText[SEP_SPACE], "_");
    EXPECT_EQ(SeparatorText[SEP_TABULATION], "\t");
    // Both byte orders of the binary NTv2 grid share one extension, so the extension alone does
    // not tell which of the two types a file has.
    EXPECT_EQ(GridTypeExtension[GRID_NTV2_BIN_LITTLE_ENDIAN], "gsb");
    EXPECT_EQ(GridTypeExtension[GRID_NTV2_BIN_BIG_ENDIAN], "gsb");
    EXPECT_EQ(GridTypeExtension[GRID_GTX_BIN], "gtx");
    EXPECT_EQ(CoordinateFormatText[FMT_ILPV], "id longitude latitude orthometric-height");
    EXPECT_EQ(CoordinateFormatText[FMT_GPX], "GPX points");
}

TEST(NameTables, EveryFormatCodeSitsAtItsConstant) {
    // The constants and the table are written separately, so inserting or moving an entry in one
    // of them shifts the codes against each other. This list ties the 29 codes to their positions.
    const std::vector<std::pair<int, std::string>> codes = {
        {FMT_XYZ, "XYZ"}, {FMT_IXYZ, "IXYZ"}, {FMT_LP, "LP"},     {FMT_LPV, "LPV"},
        {FMT_ILP, "ILP"}, {FMT_ILPV, "ILPV"}, {FMT_PL, "PL"},     {FMT_PLV, "PLV"},
        {FMT_IPL, "IPL"}, {FMT_IPLV, "IPLV"}, {FMT_LPH, "LPH"},   {FMT_ILPH, "ILPH"},
        {FMT_PLH, "PLH"}, {FMT_IPLH, "IPLH"}, {FMT_EN, "EN"},     {FMT_ENV, "ENV"},
        {FMT_IEN, "IEN"}, {FMT_IENV, "IENV"}, {FMT_NE, "NE"},     {FMT_NEV, "NEV"},
        {FMT_INE, "INE"}, {FMT_INEV, "INEV"}, {FMT_ENH, "ENH"},   {FMT_IENH, "IENH"},
        {FMT_NEH, "NEH"}, {FMT_INEH, "INEH"}, {FMT_NMEA, "NMEA"}, {FMT_KML, "KML"},
        {FMT_GPX, "GPX"}};
    std::set<int> named;
    for (const auto& [value, code] : codes) {
        EXPECT_EQ(CoordinateFormat[value], code);
        // Looking the code up again must lead back to the same index. This fails if an earlier
        // entry has the same text, because the first match is the one returned.
        EXPECT_EQ(NameToIndex(code, CoordinateFormat), value);
        named.insert(value);
    }
    // Every other entry is an empty group separator with an empty description.
    for (int i = 0; i < CoordinateFormatCount; ++i) {
        // The positions not listed above must be empty in both tables. A new format that is added
        // to the table but not to the list in this test fails here.
        if (named.count(i)) continue;
        EXPECT_EQ(CoordinateFormat[i], "") << i;
        EXPECT_EQ(CoordinateFormatText[i], "") << i;
    }
}

TEST(MessageTables, EntriesThatOthersBuildOn) {
    EXPECT_EQ(PointReadStatusCount, 8);
    EXPECT_EQ(PointReadStatus[READ_BAD_COORDINATES], "bad coordinates");
    EXPECT_EQ(PointReadStatus[READ_CANNOT_OPEN_OUTPUT], "Cannot open output.");
    EXPECT_EQ(PointReadStatus[READ_TAG_NOT_FOUND], "tag not found");
    // The eight reading statuses are distinct texts.
    EXPECT_EQ(std::set<std::string>(PointReadStatus, PointReadStatus + PointReadStatusCount).size(),
              8u);

    EXPECT_EQ(ErrorCode[ERR_BAD_DMS_VALUE], "Bad DMS value");
    EXPECT_EQ(ErrorCode[ERR_BAD_METADATA_EXTENSION],
              "Bad metadata file extension (must be txt or xml).");
    EXPECT_EQ(OperateResult[OP_POINTS_PROCESSED], "Points processed with success");
    EXPECT_EQ(OperateResult[OP_TARGET_EPOCH_PREDEFINED],
              "Target epoch has changed to its predefined value");
    EXPECT_EQ(OperateResult[OP_AMBIGUOUS_VERTICAL_TRANSFORMATIONS],
              "Ambiguous vertical transformations with both source and target geodetic frames "
              "(maybe remove the vertical CRS information)");
    // Fragments keep their blanks.
    EXPECT_EQ(MessageFragment[FRAG_CANNOT_OPEN], "Cannot open ");
    // The blank is part of the fragment, at the end of "Cannot open " and at the start of this
    // one. Trimming the entries would make text joined to them run together.
    EXPECT_EQ(MessageFragment[FRAG_NOT_FOUND], " not found");
    EXPECT_EQ(MessageFragment[FRAG_UNFORESEEN], " unforeseen");
    EXPECT_EQ(DescriptionKey[DESC_VERTICAL_GRID], "VERTICAL GRID");
    // The help texts are wide strings, unlike the other tables checked here, so they are compared
    // with wide literals. The entry for no help is empty.
    EXPECT_EQ(OptionHelp[HELP_NONE], L"");
    EXPECT_EQ(OptionHelp[HELP_SEPARATOR], L"Field separator");
    EXPECT_EQ(OptionHelp[HELP_GET_ZONE_LIST], L"Get the zone list");
    EXPECT_EQ(GuiLabel[LABEL_MERIDIAN_CONVERGENCE], "Meridian Convergence");
    EXPECT_EQ(GuiLabel[LABEL_FILE_FIELD_SEPARATOR], "File Field Separator");
    EXPECT_EQ(ErrorTag, "ORVEX ERROR");
}

TEST(ReferenceDate, IsMidnightOfTheFirstOfJanuary2000LocalTime) {
    // The moment is midnight in local time, so the number of seconds in t depends on the time zone
    // of the machine. The test therefore compares calendar fields and not the number itself.
    const std::time_t t = ReferenceDateTime();
    std::tm local{};
    // localtime_r returns null when it cannot convert the time. The assertion stops the test then,
    // so that the fields below are not read from an unfilled structure.
    ASSERT_NE(localtime_r(&t, &local), nullptr);
    // tm_year counts from 1900, so 2000 is 100, and tm_mon counts from 0, so January is 0. The day
    // of the month starts at 1.
    EXPECT_EQ(local.tm_year, 100);
    EXPECT_EQ(local.tm_mon, 0);
    EXPECT_EQ(local.tm_mday, 1);
    EXPECT_EQ(local.tm_hour, 0);
    EXPECT_EQ(local.tm_min, 0);
    EXPECT_EQ(local.tm_sec, 0);
}

}  // namespace
