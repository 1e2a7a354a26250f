// Run records: defaults, copies, swap, point coordinates, format letters and separators.
#include "model/records.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "model/names.h"

namespace {

// A point with every member set to a distinct value.
PointRecord FilledPoint() {
    // With a different number in each coordinate, a copy that mixes up two of them shows as a
    // wrong value and not only as a missing one.
    PointRecord p;
    p.id = "pt7";
    p.X = 1;
    p.Y = 2;
    p.Z = 3;
    p.L = 4;
    p.P = 5;
    p.H = 6;
    p.E = 7;
    p.N = 8;
    p.V = 9;
    p.C = 10;
    p.S = 11;
    p.deflectionXi = 12;
    p.deflectionEta = 13;
    p.coordinateKind = POINT_KIND_ENH;
    p.geodeticPrecisionCode = 7;
    p.verticalPrecisionCode = 8;
    p.display.linearDigits = 4;
    p.display.angularDigits = 9;
    p.display.angularUnit = "DMS";
    p.display.plainDMS = true;
    p.verticalInfo = "vertical";
    p.gridInfo = "grid";
    p.operationFlags = 3;
    p.withoutHeight = true;
    return p;
}

// The tag goes into the texts, so a mix-up of two sides is visible. The flags are the opposite of
// what ResetOptions sets, so a reset that skips one of them is noticed.
EndpointOptions FilledSide(const std::string& tag, const std::string& format) {
    EndpointOptions s;
    s.geodeticFrameId = tag + "frame";
    s.geodeticCRSid = tag + "crs";
    s.verticalFrameId = tag + "vframe";
    s.verticalCRSid = tag + "vcrs";
    s.transformationFrameId = tag + "tframe";
    s.formatId = format;
    s.linearUnit = "METERS";
    s.angularUnit = tag + "unit";
    s.pathname = tag + ".txt";
    // The epoch depends on the length of the tag: "a" gives 2001.5 and "bb" gives 2002.5. Tags of
    // equal length give equal epochs, so a test that has to tell the epochs apart needs tags of
    // different lengths.
    s.epoch = tag.size() + 2000.5;
    s.dataFileKind = KIND_KML;
    s.useGeodeticCRS = false;
    s.useVerticalCRS = true;
    s.verticalFrameAuthoritative = true;
    s.geodeticCRStype = PROJECTED;
    return s;
}

// The format id is left out because the copy functions may shorten it; callers check it
// themselves. The members are listed by hand, so a new member of EndpointOptions is compared only
// once it is added here.
void ExpectSameSideButFormat(const EndpointOptions& a, const EndpointOptions& b) {
    EXPECT_EQ(a.geodeticFrameId, b.geodeticFrameId);
    EXPECT_EQ(a.geodeticCRSid, b.geodeticCRSid);
    EXPECT_EQ(a.verticalFrameId, b.verticalFrameId);
    EXPECT_EQ(a.verticalCRSid, b.verticalCRSid);
    EXPECT_EQ(a.transformationFrameId, b.transformationFrameId);
    EXPECT_EQ(a.linearUnit, b.linearUnit);
    EXPECT_EQ(a.angularUnit, b.angularUnit);
    EXPECT_EQ(a.pathname, b.pathname);
    EXPECT_EQ(a.epoch, b.epoch);
    EXPECT_EQ(a.dataFileKind, b.dataFileKind);
    EXPECT_EQ(a.useGeodeticCRS, b.useGeodeticCRS);
    EXPECT_EQ(a.useVerticalCRS, b.useVerticalCRS);
    EXPECT_EQ(a.verticalFrameAuthoritative, b.verticalFrameAuthoritative);
    EXPECT_EQ(a.geodeticCRStype, b.geodeticCRStype);
}

// Construction alone gives zeros, false and null pointers, not the run defaults: useGeodeticCRS is
// false and displayPrecision 0 here, while ResetOptions makes them true and 0.001. Declaring the
// objects const also makes the compiler reject a type whose default construction would leave
// scalars uninitialised.
TEST(Records, ConstructorsValueInitialiseEveryScalar) {
    const PointRecord p;
    for (double v :
         {p.X, p.Y, p.Z, p.L, p.P, p.H, p.E, p.N, p.V, p.C, p.S, p.deflectionXi, p.deflectionEta}) {
        EXPECT_EQ(v, 0.0);
    }
    EXPECT_EQ(p.coordinateKind, 0);
    EXPECT_EQ(p.geodeticPrecisionCode + p.verticalPrecisionCode + p.operationFlags, 0);
    EXPECT_EQ(p.display.linearDigits + p.display.angularDigits, 0);
    EXPECT_FALSE(p.display.plainDMS);

    const EndpointOptions s;
    EXPECT_EQ(s.epoch, 0.0);
    EXPECT_EQ(s.dataFileKind + s.geodeticCRStype, 0);
    EXPECT_FALSE(s.useGeodeticCRS || s.useVerticalCRS || s.verticalFrameAuthoritative);

    const OptionsRecord o;
    EXPECT_EQ(o.displayPrecision, 0.0);
    EXPECT_EQ(o.dataMode + o.displayHelp + o.runTest + o.verbose + o.getZoneList, 0);
    EXPECT_FALSE(o.printCS || o.noPrintSppm || o.plainDMS || o.scrollArea);

    const EndpointLists lists;
    EXPECT_TRUE(lists.geodeticFrameIds.empty() && lists.unitTexts.empty());
    EXPECT_EQ(lists.dimension + lists.unitIndex, 0);
    const GeodeticSubsetLists subset;
    EXPECT_EQ(subset.geodeticTransfoIndex + subset.verticalTransfoIndex, 0);
    const StreamPair streams;
    EXPECT_EQ(streams.in, nullptr);
    EXPECT_EQ(streams.out, nullptr);
}

TEST(Records, PointRecordMovesForVectorGrowth) {
    // When a std::vector grows, it moves its elements only if their move constructor is noexcept;
    // otherwise it copies a copyable type. Losing noexcept would thus silently turn each growth
    // into a copy of all the strings.
    static_assert(std::is_nothrow_move_constructible_v<PointRecord>);
    static_assert(std::is_nothrow_move_assignable_v<PointRecord>);
    PointVector points;
    // A hundred insertions without a reserve make the vector reallocate several times, so the
    // element checked below has been moved along with its strings.
    for (int i = 0; i < 100; ++i) {
        PointRecord p = FilledPoint();
        p.id = "p" + std::to_string(i);
        p.E = i;
        points.push_back(std::move(p));
    }
    EXPECT_EQ(points[57].id, "p57");
    EXPECT_EQ(points[57].E, 57.0);
    EXPECT_EQ(points[57].display.angularUnit, "DMS");
}

// The members are first given values other than their defaults, so a member that the reset leaves
// alone keeps a wrong value and fails its check.
TEST(ResetOptions, SetsTheRunDefaults) {
    OptionsRecord r;
    r.source = FilledSide("s", "ILPCS");
    r.target = FilledSide("t", "ENH");
    r.metadataFile = "cat.xml";
    r.appTitle = "title";
    r.menuTitle_help = "help";
    r.operation = "getCRSlist";
    r.outputFormat = "JSON";
    r.geodeticTransfoId = "T1";
    r.verbose = 1;
    r.getZoneList = 1;
    r.plainDMS = true;
    r.dataMode = DATAMODE_POINT;
    r.displayPrecision = 5;
    r.separator = ";";
    r.gridLoading = "BINARY";
    r.point = FilledPoint();

    ResetOptions(&r);

    EXPECT_EQ(r.gridLoading, "UNDEFINED");
    // SeparatorChar turns this default "_" into a blank.
    EXPECT_EQ(r.separator, "_");
    EXPECT_EQ(r.displayPrecision, 0.001);
    EXPECT_EQ(r.dataMode, 0);
    EXPECT_EQ(r.metadataFile, "");
    EXPECT_EQ(r.appTitle, "");
    EXPECT_EQ(r.menuTitle_help, "");
    EXPECT_EQ(r.operation, "");
    EXPECT_EQ(r.outputFormat, "");
    EXPECT_EQ(r.geodeticTransfoId, "");
    EXPECT_EQ(r.verbose + r.getZoneList, 0);
    EXPECT_FALSE(r.plainDMS);
    for (const EndpointOptions* side : {&r.source, &r.target}) {
        EXPECT_EQ(side->linearUnit, "METERS");
        EXPECT_EQ(side->dataFileKind, KIND_BASIC);
        EXPECT_TRUE(side->useGeodeticCRS);
        EXPECT_FALSE(side->useVerticalCRS);
        EXPECT_FALSE(side->verticalFrameAuthoritative);
        EXPECT_EQ(side->geodeticCRStype, CRS_UNDEFINED);
        EXPECT_EQ(side->epoch, 0.0);
        // The joined text is empty only if every one of the ids, units and paths is empty.
        EXPECT_EQ(side->geodeticCRSid + side->verticalCRSid + side->geodeticFrameId +
                      side->verticalFrameId + side->transformationFrameId + side->formatId +
                      side->angularUnit + side->pathname,
                  "");
    }
    // The point is reset too, but keeps its display unit and plain flag.
    EXPECT_EQ(r.point.id, "");
    EXPECT_EQ(r.point.E, 0.0);
    // These are the digits for precision zero, not for the displayPrecision of 0.001 just set,
    // which would give 9 angular digits. SetDisplayDigits has to be called after a reset to bring
    // the digits in line with the precision.
    EXPECT_EQ(r.point.display.linearDigits, 3);
    EXPECT_EQ(r.point.display.angularDigits, 0);
    EXPECT_EQ(r.point.display.angularUnit, "DMS");
    EXPECT_TRUE(r.point.display.plainDMS);
}

// The log path is the text member that survives a reset. Two resets in a row show that it is
// neither cleared nor altered when the function runs again.
TEST(ResetOptions, KeepsTheLogPath) {
    OptionsRecord r;
    r.logPathname = "/tmp/run.log";
    ResetOptions(&r);
    ResetOptions(&r);
    EXPECT_EQ(r.logPathname, "/tmp/run.log");
}

TEST(ResetPoint, ClearsValuesAndSetsDigitsForPrecisionZero) {
    // Starting from a filled point proves that the members are cleared and were not just zero from
    // construction. The display unit and the plain flag are expected to keep their filled values.
    PointRecord p = FilledPoint();
    ResetPoint(&p);
    for (double v :
         {p.X, p.Y, p.Z, p.L, p.P, p.H, p.E, p.N, p.V, p.C, p.S, p.deflectionXi, p.deflectionEta}) {
        EXPECT_EQ(v, 0.0);
    }
    EXPECT_EQ(p.id + p.verticalInfo + p.gridInfo, "");
    EXPECT_EQ(p.coordinateKind, 0);
    EXPECT_EQ(p.geodeticPrecisionCode, 0);
    EXPECT_EQ(p.verticalPrecisionCode, 0);
    EXPECT_EQ(p.operationFlags, 0);
    EXPECT_FALSE(p.withoutHeight);
    EXPECT_EQ(p.display.linearDigits, 3);
    EXPECT_EQ(p.display.angularDigits, 0);
    EXPECT_EQ(p.display.angularUnit, "DMS");
    EXPECT_TRUE(p.display.plainDMS);
}

TEST(CopyOptions, StripsFormatSuffixesAndKeepsTheDisplayUnit) {
    OptionsRecord source;
    ResetOptions(&source);
    source.source = FilledSide("s", "ILPD");
    source.target = FilledSide("t", "ENHCS");
    source.metadataFile = "cat.xml";
    source.logPathname = "run.log";
    source.outputFormat = "JSON";
    source.getCRSlist = 1;
    source.noPrintSppm = true;
    source.displayPrecision = 0.01;
    source.point = FilledPoint();

    OptionsRecord destination;
    // A unit that differs from the source's DMS shows that the destination keeps its own. Every
    // other checked member, apart from the two format ids, has to equal the source.
    destination.point.display.angularUnit = "GONS";
    CopyOptions(&destination, &source);

    EXPECT_EQ(destination.target.formatId, "ENH");
    EXPECT_EQ(destination.source.formatId, "ILP");
    // The suffixes are removed in the destination only; the source keeps its formats as long as it
    // is a different record.
    EXPECT_EQ(source.target.formatId, "ENHCS");
    EXPECT_EQ(source.source.formatId, "ILPD");
    ExpectSameSideButFormat(destination.source, source.source);
    ExpectSameSideButFormat(destination.target, source.target);
    EXPECT_EQ(destination.metadataFile, "cat.xml");
    EXPECT_EQ(destination.logPathname, "run.log");
    EXPECT_EQ(destination.outputFormat, "JSON");
    EXPECT_EQ(destination.getCRSlist, 1);
    EXPECT_TRUE(destination.noPrintSppm);
    EXPECT_EQ(destination.displayPrecision, 0.01);
    EXPECT_EQ(destination.point.id, "pt7");
    EXPECT_EQ(destination.point.deflectionEta, 13.0);
    EXPECT_EQ(destination.point.display.angularUnit, "GONS");

    // Copying a record onto itself strips its suffixes and loses nothing else.
    CopyOptions(&source, &source);
    EXPECT_EQ(source.target.formatId, "ENH");
    EXPECT_EQ(source.point.display.angularUnit, "DMS");
    EXPECT_EQ(source.metadataFile, "cat.xml");
}

TEST(CopyEndpointOptions, CopiesEveryMemberWithTheFormatStripped) {
    const EndpointOptions source = FilledSide("a", "IENHCSD");
    EndpointOptions destination;
    // The source comes first here, while CopyOptions, CopyPointValues and CopyPointResults take
    // the destination first. Both arguments have related types, so check the order when changing a
    // call.
    CopyEndpointOptions(&source, &destination);
    ExpectSameSideButFormat(destination, source);
    EXPECT_EQ(destination.formatId, "IENH");
}

TEST(SwapEndpointOptions, ExchangesSidesAndStripsBothFormats) {
    EndpointOptions a = FilledSide("a", "ILP");
    EndpointOptions b = FilledSide("bb", "ENHCSD");
    // The originals are saved because the swap overwrites both sides. Each side is then compared
    // with the saved other one, including the epochs, which differ thanks to the tags of different
    // lengths.
    const EndpointOptions a0 = a;
    const EndpointOptions b0 = b;
    SwapEndpointOptions(&a, &b);
    EXPECT_EQ(a.formatId, "ENH");
    EXPECT_EQ(b.formatId, "ILP");
    ExpectSameSideButFormat(a, b0);
    ExpectSameSideButFormat(b, a0);
}

// Of the display members the two digit counts and the plain flag are copied, while the angular
// unit stays with the destination. RADIANS is set beforehand so that an overwritten unit would
// show.
TEST(CopyPointValues, CopiesValuesButNotTheDisplayUnit) {
    const PointRecord source = FilledPoint();
    PointRecord destination;
    destination.display.angularUnit = "RADIANS";
    CopyPointValues(&destination, &source);
    EXPECT_EQ(destination.id, "pt7");
    EXPECT_EQ(destination.X, 1.0);
    EXPECT_EQ(destination.H, 6.0);
    EXPECT_EQ(destination.V, 9.0);
    EXPECT_EQ(destination.S, 11.0);
    EXPECT_EQ(destination.deflectionXi, 12.0);
    EXPECT_EQ(destination.deflectionEta, 13.0);
    EXPECT_EQ(destination.coordinateKind, POINT_KIND_ENH);
    EXPECT_EQ(destination.geodeticPrecisionCode, 7);
    EXPECT_EQ(destination.verticalPrecisionCode, 8);
    EXPECT_EQ(destination.display.linearDigits, 4);
    EXPECT_EQ(destination.display.angularDigits, 9);
    EXPECT_TRUE(destination.display.plainDMS);
    EXPECT_EQ(destination.verticalInfo, "vertical");
    EXPECT_EQ(destination.gridInfo, "grid");
    EXPECT_EQ(destination.operationFlags, 3);
    EXPECT_TRUE(destination.withoutHeight);
    EXPECT_EQ(destination.display.angularUnit, "RADIANS");
}

// The vertical results are V, the deflection pair, the vertical precision code and the two
// information texts. The flags stay at 1 although the source has 3, so this copy alone does not
// make WritePointRecord show the deflection, which needs bit 2.
TEST(CopyPointResults, CopiesOnlyTheVerticalResults) {
    const PointRecord source = FilledPoint();
    PointRecord destination;
    destination.id = "keep";
    destination.E = -1;
    destination.geodeticPrecisionCode = 2;
    destination.operationFlags = 1;
    CopyPointResults(&destination, &source);
    EXPECT_EQ(destination.V, 9.0);
    EXPECT_EQ(destination.deflectionXi, 12.0);
    EXPECT_EQ(destination.deflectionEta, 13.0);
    EXPECT_EQ(destination.verticalPrecisionCode, 8);
    EXPECT_EQ(destination.verticalInfo, "vertical");
    EXPECT_EQ(destination.gridInfo, "grid");
    EXPECT_EQ(destination.id, "keep");
    EXPECT_EQ(destination.E, -1.0);
    EXPECT_EQ(destination.geodeticPrecisionCode, 2);
    EXPECT_EQ(destination.operationFlags, 1);
}

// The kind has to be set before the call, as it decides where the first three numbers go; the
// fourth goes to V for every kind tested, even the unknown 7. H receives the third number for both
// LPH and ENH.
TEST(SetPointCoordinates, FillsTheCoordinatesOfThePointKind) {
    struct Case {
        int kind;
        std::vector<double> xyzlphenv;  // expected X Y Z L P H E N V
    };
    const std::vector<Case> cases = {
        {POINT_KIND_NONE, {0, 0, 0, 0, 0, 0, 0, 0, 40}},
        {POINT_KIND_XYZ, {10, 20, 30, 0, 0, 0, 0, 0, 40}},
        {POINT_KIND_LPH, {0, 0, 0, 10, 20, 30, 0, 0, 40}},
        {POINT_KIND_ENH, {0, 0, 0, 0, 0, 30, 10, 20, 40}},
        {7, {0, 0, 0, 0, 0, 0, 0, 0, 40}},
    };
    for (const auto& c : cases) {
        // The filled point holds old values in every coordinate, so the zeros expected below show
        // that the call clears what the kind does not use. The kind and the display unit must
        // survive that clearing.
        PointRecord p = FilledPoint();
        p.coordinateKind = c.kind;
        SetPointCoordinates(&p, 10, 20, 30, 40);
        const std::vector<double> got = {p.X, p.Y, p.Z, p.L, p.P, p.H, p.E, p.N, p.V};
        EXPECT_EQ(got, c.xyzlphenv) << "kind " << c.kind;
        EXPECT_EQ(p.id + p.verticalInfo + p.gridInfo, "") << "kind " << c.kind;
        EXPECT_EQ(p.C + p.S + p.deflectionXi + p.deflectionEta, 0.0) << "kind " << c.kind;
        EXPECT_EQ(p.coordinateKind, c.kind);
        EXPECT_EQ(p.display.angularUnit, "DMS");
    }
}

// One "D" is removed first, then one "CS", each only at the end: "ENHCSD" becomes "ENHCS" and then
// "ENH". In "ENHDCS" the D is not last when it is looked for, so only "CS" goes and "ENHD"
// remains. A lone "C" or "S" stays.
TEST(StripFormatSuffixes, RemovesDThenCS) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ENHCSD", "ENH"}, {"ENHD", "ENH"}, {"ILPCS", "ILP"}, {"ENHDCS", "ENHD"},
        {"", ""},          {"D", ""},       {"CS", ""},       {"C", "C"},
        {"S", "S"},        {"ENH", "ENH"},  {"CSD", ""},      {"ENHDD", "ENHD"}};
    for (const auto& [format, expected] : cases) {
        EXPECT_EQ(StripFormatSuffixes(format), expected) << format;
    }
}

TEST(FormatLetters, SearchOneUpperCaseLetter) {
    struct Case {
        std::string format;
        bool convergence, height, id, vertical;
    };
    // The searches are case-sensitive, so "ilp" and "h" match nothing. "XYZ" counts as having a
    // height although it contains no H, while "LPV" has none and carries one only through its V.
    const std::vector<Case> cases = {
        {"IENHCS", true, true, true, false}, {"XYZ", false, true, false, false},
        {"LPV", false, false, false, true},  {"ilp", false, false, false, false},
        {"", false, false, false, false},    {"ILPV", false, false, true, true},
        {"ENC", true, false, false, false},  {"h", false, false, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatHasConvergence(c.format), c.convergence) << c.format;
        EXPECT_EQ(FormatHasHeight(c.format), c.height) << c.format;
        EXPECT_EQ(FormatHasId(c.format), c.id) << c.format;
        EXPECT_EQ(FormatHasVertical(c.format), c.vertical) << c.format;
        // A point read in the format has a height of its own with H, X or V.
        EXPECT_EQ(FormatCarriesHeight(c.format), c.height || c.vertical) << c.format;
    }
}

TEST(SeparatorChar, NamesCharactersAndEscapes) {
    // Names match only in full and in this spelling; other texts give their first character, so
    // "comma" gives 'c' and "Comma " gives 'C'. An empty text and a single "_" give a blank, but
    // "__" gives '_'. The two characters backslash and t mean a tab, whereas backslash and n are
    // no known escape and give the backslash.
    const std::vector<std::pair<std::string, char>> cases = {
        {"Comma", ','}, {"Semicolon", ';'}, {"Tabulation", '\t'}, {"Space", ' '}, {"\\t", '\t'},
        {"xyz", 'x'},   {"", ' '},          {" ", ' '},           {"_", ' '},     {";", ';'},
        {"\t", '\t'},   {"comma", 'c'},     {"Comma ", 'C'},      {"__", '_'},    {"\\n", '\\'}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(SeparatorChar(text), expected) << "[" << text << "]";
    }
}

}  // namespace
