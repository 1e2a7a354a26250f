// The user-interface lists over a small catalogue built in code (frames, CRSs and
// transformations chosen so that each rule of the lists decides an entry), and over the sample
// catalogue.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/json.h"
#include "model/names.h"
#include "operations/catalogue/lists.h"
#include "operations/catalogue/load.h"
#include "tests/operations/catalogue_support.h"

namespace {

using catalogue_test::kDegree;
using catalogue_test::SampleCatalogue;
using Ids = std::vector<std::string>;

// Takes degrees and stores radians, as boundsUnit records. The last factor of the area is west
// minus east, which is negative for an ordinary box, so fabs makes the area positive: 0 to 10 by
// 40 to 50 gives 100 square degrees, about 0.0305 in radians.
void SetBox(OrvexBoundedObject& object, double west, double east, double south, double north) {
    object.WestBound = west * kDegree;
    object.EastBound = east * kDegree;
    object.SouthBound = south * kDegree;
    object.NorthBound = north * kDegree;
    object.area =
        std::fabs((object.NorthBound - object.SouthBound) * (object.WestBound - object.EastBound));
    object.boundsUnit = RADIANS;
}

// The transformation frame and dimension are given directly, because these frames name no system
// from which linking could take them.
GeodeticReferenceFrame GeodeticFrame(const std::string& id, const std::string& through,
                                     int dimension, double west, double east, double south,
                                     double north) {
    GeodeticReferenceFrame frame;
    frame.id = id;
    frame.name = "Frame " + id;
    frame.transformationFrameId = through;
    frame.dimension = dimension;
    SetBox(frame, west, east, south, north);
    return frame;
}

// No system is named, so a vertical frame has neither a transformation frame nor a dimension of
// its own to offer.
VerticalReferenceFrame VerticalFrame(const std::string& id, double west, double east, double south,
                                     double north) {
    VerticalReferenceFrame frame;
    frame.id = id;
    frame.name = "Vertical " + id;
    SetBox(frame, west, east, south, north);
    return frame;
}

// The box is left out: a geodetic or vertical CRS gets that of its frame when the set is linked,
// and a projected one has to be given its own.
CRS MakeCRS(const std::string& id, const std::string& name, int type, const std::string& frameId) {
    CRS crs;
    crs.id = id;
    crs.name = name;
    crs.crsType = type;
    crs.referenceFrameId = frameId;
    return crs;
}

// The status decides whether a transformation shares the first entry of a list or gets an entry of
// its own. For LAYOUT_CONSTANT the number of values shows in the list text, 7 giving "CONSTANT
// 7-param".
Transformation MakeTransformation(const std::string& id, const std::string& from,
                                  const std::string& to, int status, int layout, int values) {
    Transformation t;
    t.id = id;
    t.SetSourceFrameId(from);
    t.SetTargetFrameId(to);
    t.status = status;
    t.Layout = layout;
    t.N_val = values;
    return t;
}

// Frames A and A2 (both transformed through A), B, the key frame K, C (joined to K) and D (joined
// to nothing, far away); vertical frames V1 and V3 over A and B, V2 over D.
GeodeticSet MakeCatalogue() {
    // The order of the objects is part of the tests: the lists follow catalogue order, and several
    // expected indices count positions in it.
    GeodeticSet set;
    set.geodeticFrames = {
        GeodeticFrame("A", "A", DIM_3D, 0, 10, 40, 50),
        GeodeticFrame("A2", "A", DIM_2D, 0, 10, 40, 50),
        GeodeticFrame("B", "B", DIM_3D, 0, 10, 40, 50),
        GeodeticFrame("K", "K", DIM_3D, -180, 180, -90, 90),
        GeodeticFrame("C", "C", DIM_4D, 20, 30, 40, 50),
        GeodeticFrame("D", "D", DIM_3D, 100, 110, -10, -1),
    };
    // Must come before LinkObjects(), which marks the frames joined to the key frame: here A by
    // TAK and C by TCK.
    set.SetKeyGeodeticFrameId("K");
    set.verticalFrames = {VerticalFrame("V1", 0, 10, 40, 50),
                          VerticalFrame("V2", 100, 110, -10, -1),
                          VerticalFrame("V3", 0, 10, 40, 50)};
    // A CRS without frame comes first, and a vertical CRS before most geodetic ones.
    set.crs = {
        MakeCRS("ORPHAN", "Orphan", GEOGRAPHIC, "NOFRAME"),
        MakeCRS("AX", "A geocentric", GEOCENTRIC, "A"),
        MakeCRS("H2", "Heights 2", VERTICAL, "V2"),
        MakeCRS("AG", "A geographic", GEOGRAPHIC, "A"),
        MakeCRS("AP", "A / Grid", PROJECTED, ""),
        MakeCRS("A2G", "A2 geographic", GEOGRAPHIC, "A2"),
        MakeCRS("BX", "B geocentric", GEOCENTRIC, "B"),
        MakeCRS("BG", "B geographic", GEOGRAPHIC, "B"),
        MakeCRS("CG", "C geographic", GEOGRAPHIC, "C"),
        MakeCRS("DG", "D \"quoted\" \\ name", GEOGRAPHIC, "D"),
        MakeCRS("H1", "Heights 1", VERTICAL, "V1"),
    };
    // Index 4 is AP, so a CRS inserted before it shifts this. AP has no frame id and gets frame A
    // through its base AG during linking.
    set.crs[4].baseGeographicCRSId = "AG";
    set.crs[4].epsgCode = "9001";
    // A projected CRS does not get its frame's box, so without this one AP would overlap no
    // vertical CRS and drop out of the compound list.
    SetBox(set.crs[4], 1, 9, 41, 49);
    // The derived G1 stands between two authoritative ones and runs from B to A, the opposite way,
    // so the tests see both the grouping and the indifference to direction.
    set.geodeticTransformations = {
        MakeTransformation("T7", "A", "B", STATUS_AUTHORITATIVE, LAYOUT_CONSTANT, 7),
        MakeTransformation("G1", "B", "A", STATUS_DERIVED, LAYOUT_SW2N2E, 2),
        MakeTransformation("R3", "A", "B", STATUS_AUTHORITATIVE, LAYOUT_CONSTANT, 3),
        MakeTransformation("TCK", "C", "K", STATUS_AUTHORITATIVE, LAYOUT_CONSTANT, 7),
        MakeTransformation("TAK", "A", "K", STATUS_AUTHORITATIVE, LAYOUT_CONSTANT, 7),
    };
    set.verticalTransformations = {
        MakeTransformation("VA", "V1", "A", STATUS_AUTHORITATIVE, LAYOUT_SW2N2E, 1),
        MakeTransformation("VV", "V3", "V1", STATUS_DERIVED, LAYOUT_SW2N2E, 1),
        MakeTransformation("VX", "V2", "K", STATUS_AUTHORITATIVE, LAYOUT_SW2N2E, 1),
    };
    // VV's nodes are given in frame B.
    set.verticalTransformations[1].SetNodeFrameInfo("OTHER");
    // VV has vertical frames at both ends; this node frame is what ties it to a geodetic frame.
    set.verticalTransformations[1].SetNodeFrameId("B");
    // Comes last, since frames, CRSs and transformations are joined by the ids set above.
    set.LinkObjects();
    return set;
}

// Both sides on A and B, each with the completed transformation frame.
OptionsRecord SidesAB() {
    // Fills in by hand the transformation frames that CompleteEndpointOptions() would find, so the
    // list functions can be tested without it. ResetOptions() goes first because it would clear
    // them.
    OptionsRecord options;
    ResetOptions(&options);
    options.source.transformationFrameId = "A";
    options.target.transformationFrameId = "B";
    return options;
}

// A side may come in with a frame, a CRS, both or neither match. It leaves with a CRS that exists
// in the catalogue and with the frame, transformation frame, type and dimension belonging to that
// CRS.
TEST(CompleteEndpointOptions, SettlesOnACatalogueCRSWithItsFrame) {
    const GeodeticSet set = MakeCatalogue();
    struct Case {
        std::string frame, crs;  // given
        std::string expectedCRS, expectedFrame, expectedThrough;
        int expectedType, expectedDimension;
    };
    const std::vector<Case> cases = {
        // The first CRS on the given frame.
        {"B", "", "BX", "B", "B", GEOCENTRIC, DIM_3D},
        {"A2", "", "A2G", "A2", "A", GEOGRAPHIC, DIM_2D},
        // An unknown CRS: the first CRS that has a frame (ORPHAN has none), whatever the frame.
        {"B", "NOPE", "AX", "A", "A", GEOCENTRIC, DIM_3D},
        {"", "ORPHAN", "AX", "A", "A", GEOCENTRIC, DIM_3D},
        // A vertical CRS: its vertical frame, which has no system, counts as 1D.
        {"", "H2", "H2", "V2", "", VERTICAL, DIM_1D},
        // An EPSG id selects by code; the side keeps the catalogue's own id.
        {"", "EPSG:9001", "AP", "A", "A", PROJECTED, DIM_3D},
        {"", "CG", "CG", "C", "C", GEOGRAPHIC, DIM_4D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame + "/" + c.crs);
        // A fresh side and fresh lists in each round, because the function writes into both and
        // the results of one case would become the input of the next.
        EndpointOptions side;
        side.geodeticFrameId = c.frame;
        side.geodeticCRSid = c.crs;
        EndpointLists lists;
        CompleteEndpointOptions(set, &side, &lists);
        EXPECT_EQ(side.geodeticCRSid, c.expectedCRS);
        // The CRS has the last word: in the case B with NOPE the given frame B is overwritten by
        // A, the frame of the CRS that was chosen instead.
        EXPECT_EQ(side.geodeticFrameId, c.expectedFrame);
        EXPECT_EQ(side.transformationFrameId, c.expectedThrough);
        // The type is an output as well. Format and unit lists depend on it, so the side has to be
        // completed before they are asked for.
        EXPECT_EQ(side.geodeticCRStype, c.expectedType);
        EXPECT_EQ(lists.dimension, c.expectedDimension);
    }
}

// A vertical frame that was given stays, even when the vertical CRS lies on another one: V3 is
// kept although H1 is on V1. Otherwise the frame comes from the CRS, and a CRS that is unknown or
// has no frame gives none.
TEST(CompleteEndpointOptions, TakesTheVerticalFrameOfTheVerticalCRS) {
    const GeodeticSet set = MakeCatalogue();
    struct Case {
        std::string verticalFrame, verticalCRS, expected;
    };
    const std::vector<Case> cases = {
        {"", "H1", "V1"}, {"V3", "H1", "V3"}, {"", "NOPE", ""}, {"", "ORPHAN", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verticalFrame + "/" + c.verticalCRS);
        EndpointOptions side;
        // A valid geodetic CRS, so that the geodetic half of the side settles without trouble and
        // just the vertical half varies.
        side.geodeticCRSid = "AG";
        side.verticalFrameId = c.verticalFrame;
        side.verticalCRSid = c.verticalCRS;
        EndpointLists lists;
        CompleteEndpointOptions(set, &side, &lists);
        EXPECT_EQ(side.verticalFrameId, c.expected);
    }
}

TEST(CompleteEndpointOptions, AnEmptyCatalogueLeavesTheSide) {
    const GeodeticSet empty;
    EndpointOptions side;
    side.geodeticFrameId = "F";
    side.geodeticCRSid = "X";
    side.geodeticCRStype = PROJECTED;
    EndpointLists lists;
    // Set beforehand to show that the dimension is cleared even when there is no CRS to settle on;
    // the options of the side are left as they were.
    lists.dimension = DIM_3D;
    CompleteEndpointOptions(empty, &side, &lists);
    EXPECT_EQ(side.geodeticFrameId, "F");
    EXPECT_EQ(side.geodeticCRSid, "X");
    EXPECT_EQ(side.geodeticCRStype, PROJECTED);
    EXPECT_EQ(lists.dimension, 0);
}

// Source frames are offered without regard to the target. The side's frame just selects the index.
TEST(GeodeticFrameLists, SourceOffersEveryFrame) {
    const GeodeticSet set = MakeCatalogue();
    EndpointOptions side;
    side.geodeticFrameId = "K";
    EndpointLists lists;
    std::string out;
    GetSourceGeodeticFrameList(set, &lists, side, &out, "");
    EXPECT_EQ(lists.geodeticFrameIds, (Ids{"A", "A2", "B", "K", "C", "D"}));
    EXPECT_EQ(lists.geodeticFrameTexts[3], "Frame K");
    EXPECT_EQ(lists.geodeticFrameIndex, 3);
    EXPECT_EQ(out, "A:Frame A,A2:Frame A2,B:Frame B,K:Frame K,C:Frame C,D:Frame D");

    side.geodeticFrameId = "NOPE";
    // An unknown frame selects entry 0. The null output pointer means that the lists are wanted
    // without the text.
    GetSourceGeodeticFrameList(set, &lists, side, nullptr, "");
    EXPECT_EQ(lists.geodeticFrameIndex, 0);
    // The lists still hold six frames from the calls before, so this also shows that old entries
    // are removed. An index of -1 stands for an empty list, as opposed to 0 for a missing
    // selection.
    GetSourceGeodeticFrameList(GeodeticSet(), &lists, side, nullptr, "");
    EXPECT_TRUE(lists.geodeticFrameIds.empty());
    EXPECT_EQ(lists.geodeticFrameIndex, -1);
}

// The source's transformation frame decides which frames are offered. A frame qualifies by having
// that transformation frame itself, by a direct transformation, or by both ends being joined to
// the key frame.
TEST(GeodeticFrameLists, TargetOffersTheFramesReachableFromTheSource) {
    const GeodeticSet set = MakeCatalogue();
    struct Case {
        std::string through, targetFrame;
        Ids expected;
        int expectedIndex;
    };
    const std::vector<Case> cases = {
        // A itself and A2 (same transformation frame), B and K (ends of transformations from
        // A), C (joined to the key frame, as A is); not D.
        {"A", "C", {"A", "A2", "B", "K", "C"}, 4},
        // B is not joined to the key frame: C is not offered.
        {"B", "A2", {"A", "A2", "B"}, 1},
        // C reaches K directly and A through the key frame (A2 is not joined to it itself).
        {"C", "D", {"A", "K", "C"}, 0},
        {"D", "D", {"D"}, 0},
        {"NOPE", "A", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.through);
        OptionsRecord options;
        ResetOptions(&options);
        options.source.transformationFrameId = c.through;
        // The target's present frame affects the index alone: in the case C with D, D is not among
        // the offered frames and the index falls back to 0.
        options.target.geodeticFrameId = c.targetFrame;
        EndpointLists lists;
        GetTargetGeodeticFrameList(set, &lists, options, nullptr, "");
        EXPECT_EQ(lists.geodeticFrameIds, c.expected);
        // Ids and texts are parallel lists that share one index, so their lengths must agree.
        EXPECT_EQ(lists.geodeticFrameTexts.size(), c.expected.size());
        EXPECT_EQ(lists.geodeticFrameIndex, c.expectedIndex);
    }
}

// Geocentric and geographic CRSs are shown by type, and a projected one by its name, since the
// type alone would not tell two grids on the same frame apart.
TEST(GeodeticCRSList, NamesGeocentricAndGeographicByTheirType) {
    const GeodeticSet set = MakeCatalogue();
    EndpointOptions side;
    side.geodeticFrameId = "A";
    side.geodeticCRSid = "AP";
    EndpointLists lists;
    std::string out;
    GetGeodeticCRSList(set, &lists, side, &out, "");
    // AP belongs here through the frame it took from its base AG. A2G does not, although A2 is
    // transformed through A: the frame itself is compared, not the transformation frame.
    EXPECT_EQ(lists.geodeticCRSIds, (Ids{"AX", "AG", "AP"}));
    EXPECT_EQ(lists.geodeticCRSTexts, (Ids{"geocentric", "geographic", "A / Grid"}));
    EXPECT_EQ(lists.geodeticCRSIndex, 2);
    EXPECT_EQ(out, "AX:geocentric,AG:geographic,AP:A / Grid");

    side.geodeticFrameId = "NOPE";
    // The same lists object again, now with a frame that has no CRS, so the three earlier entries
    // must disappear.
    GetGeodeticCRSList(set, &lists, side, nullptr, "");
    EXPECT_TRUE(lists.geodeticCRSTexts.empty());
    EXPECT_EQ(lists.geodeticCRSIndex, -1);
}

// With useGeodeticCRS set, a vertical frame is offered when its box overlaps that of the CRS: AG
// at 0 to 10 degrees east meets V1 and V3, DG at 100 to 110 meets V2. Without it the boxes are not
// compared.
TEST(VerticalCRSLists, SourceOffersTheVerticalFramesOverTheGeodeticCRS) {
    const GeodeticSet set = MakeCatalogue();
    struct Case {
        std::string format, crs;
        bool useGeodeticCRS;
        Ids expected;
        int expectedIndex;
    };
    const std::vector<Case> cases = {
        {"ILPV", "AG", true, {"V1", "V3"}, 1},
        {"ILPV", "DG", true, {"V2"}, 0},
        {"ILPV", "AG", false, {"V1", "V2", "V3"}, 2},
        {"ILPV", "NOPE", true, {}, -1},
        // Without a 'V' in the format nothing is offered, and the index stays 0.
        {"ILPH", "AG", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format + " " + c.crs);
        EndpointOptions side;
        side.formatId = c.format;
        side.geodeticCRSid = c.crs;
        side.useGeodeticCRS = c.useGeodeticCRS;
        // V3 is the selection in each case. It stands at 1 behind V1, at 2 in the full list, and
        // is absent for DG, where the index falls back to 0.
        side.verticalFrameId = "V3";
        EndpointLists lists;
        GetSourceVerticalCRSList(set, &lists, side, nullptr, "");
        EXPECT_EQ(lists.verticalFrameIds, c.expected);
        // An empty list has two meanings here: -1 when frames were looked for and none fitted, and
        // 0 when the format asks for no vertical frame.
        EXPECT_EQ(lists.verticalFrameIndex, c.expectedIndex);
    }
}

// A vertical frame is offered when a vertical transformation joins it to the transformation frame
// of either side, by its other end or by its node frame. VX does not help V2 here, as it ends at
// K, which is neither side's frame.
TEST(VerticalCRSLists, TargetOffersTheFramesOfJoiningTransformations) {
    const GeodeticSet set = MakeCatalogue();
    struct Case {
        std::string through, sourceFormat, sourceVertical, targetFormat;
        Ids expected;
        int expectedIndex;  // of V3
    };
    const std::vector<Case> cases = {
        // VA ends at A, VV has its nodes in B: V1 and V3.
        {"A", "LP", "", "LPV", {"V1", "V3"}, 1},
        // The source's vertical frame is offered when the source format has a 'V'.
        {"A", "LPV", "V2", "ENV", {"V1", "V2", "V3"}, 2},
        {"A", "LP", "V2", "ENV", {"V1", "V3"}, 1},
        // C and D: no vertical transformation ends there.
        {"C", "LP", "", "LPV", {}, -1},
        {"A", "LPV", "V2", "LPH", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.through + " " + c.sourceFormat + " " + c.targetFormat);
        OptionsRecord options;
        ResetOptions(&options);
        options.source.transformationFrameId = c.through;
        // Pairs A with B, and C with D, so the case of C has no side that a vertical
        // transformation touches.
        options.target.transformationFrameId = c.through == "A" ? "B" : "D";
        options.source.formatId = c.sourceFormat;
        options.source.verticalFrameId = c.sourceVertical;
        options.target.formatId = c.targetFormat;
        options.target.verticalFrameId = "V3";
        EndpointLists lists;
        GetTargetVerticalCRSList(set, &lists, options, nullptr, "");
        // The source's own frame V2 appears between V1 and V3, in catalogue order, and is not
        // appended at the end.
        EXPECT_EQ(lists.verticalFrameIds, c.expected);
        EXPECT_EQ(lists.verticalFrameIndex, c.expectedIndex);
    }
}

// Three conditions shape the list: formats with V need vertical frames in the catalogue, formats
// with H need a dimension of at least 3D, and the swapped orders such as PL and NE are offered for
// data files but not for points. The geocentric formats depend on none of them.
TEST(FormatList, FitsTheCRSTypeAndDimension) {
    const GeodeticSet set = MakeCatalogue();
    GeodeticSet withoutVertical = MakeCatalogue();
    withoutVertical.verticalFrames.clear();
    struct Case {
        int type, dimension, kind;
        bool verticalFrames;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {GEOGRAPHIC, DIM_3D, FormatListDataFile, true,
         "LP LPV ILP ILPV PL PLV IPL IPLV LPH ILPH PLH IPLH"},
        {GEOGRAPHIC, DIM_3D, FormatListPoint, true, "LP LPV ILP ILPV LPH ILPH"},
        {GEOGRAPHIC, DIM_3D, FormatListDataFile, false, "LP ILP PL IPL LPH ILPH PLH IPLH"},
        {GEOGRAPHIC, DIM_2D, FormatListPoint, true, "LP LPV ILP ILPV"},
        {PROJECTED, DIM_2D, FormatListDataFile, true, "EN ENV IEN IENV NE NEV INE INEV"},
        {PROJECTED, DIM_4D, FormatListPoint, true, "EN ENV IEN IENV ENH IENH"},
        {PROJECTED, DIM_3D, FormatListDataFile, true,
         "EN ENV IEN IENV NE NEV INE INEV ENH IENH NEH INEH"},
        {GEOCENTRIC, DIM_3D, FormatListDataFile, true, "XYZ IXYZ"},
        {GEOCENTRIC, DIM_2D, FormatListPoint, false, "XYZ IXYZ"},
        {VERTICAL, DIM_3D, FormatListDataFile, true, ""},
        {CRS_UNDEFINED, DIM_3D, FormatListPoint, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EndpointOptions side;
        side.geodeticCRStype = c.type;
        // Old entries, of different number in the two lists, and an old index; the function must
        // replace them and not add to them.
        std::vector<std::string> ids{"stale"};
        std::vector<std::string> texts{"stale", "entries"};
        int index = 5;
        GetFormatList(c.verticalFrames ? set : withoutVertical, &index, &ids, &texts, c.dimension,
                      side, c.kind, nullptr, "");
        std::string joined;
        // Joined with single blanks, so the whole list can be compared with one readable string,
        // order included.
        for (const std::string& id : ids) joined += (joined.empty() ? "" : " ") + id;
        EXPECT_EQ(joined, c.expected);
        EXPECT_EQ(texts.size(), ids.size());
        // The side names no format from the list, which selects entry 0; for the types without
        // formats the index is 0 as well.
        EXPECT_EQ(index, 0);
    }
}

// The side's format may carry letters behind the part that the list knows. ILPHCS is found as
// ILPH, the tenth entry, so the index is 9.
TEST(FormatList, DescribesEachFormatAndFindsTheSideFormatWithoutSuffixes) {
    const GeodeticSet set = MakeCatalogue();
    EndpointOptions side;
    side.geodeticCRStype = GEOGRAPHIC;
    side.formatId = "ILPHCS";
    EndpointLists lists;
    std::string out;
    GetFormatList(set, &lists.dataFileFormatIndex, &lists.dataFileFormatIds,
                  &lists.dataFileFormatTexts, DIM_3D, side, FormatListDataFile, &out, "");
    EXPECT_EQ(lists.dataFileFormatIndex, 9);
    EXPECT_EQ(lists.dataFileFormatIds[9], "ILPH");
    EXPECT_EQ(lists.dataFileFormatTexts[9], "id longitude latitude ell.height");
    // Compares the first 55 characters, which end within the text of the second entry; that is
    // enough to show the form id:text and the comma between entries.
    EXPECT_EQ(out.substr(0, 55), "LP:longitude latitude,LPV:longitude latitude orthometri");
}

// A projected side has no angular coordinates, so the units are offered to it only as target,
// where the convergence is an angle. The side name therefore changes the result for PROJECTED but
// not for GEOGRAPHIC.
TEST(UnitList, AngularUnitsForGeographicSidesAndTheTargetConvergence) {
    const GeodeticSet set = MakeCatalogue();
    struct Case {
        int type;
        std::string sideName;
        bool offered;
    };
    const std::vector<Case> cases = {{GEOGRAPHIC, UnitListSource, true},
                                     {GEOGRAPHIC, UnitListTarget, true},
                                     {PROJECTED, UnitListSource, false},
                                     {PROJECTED, UnitListTarget, true},
                                     {GEOCENTRIC, UnitListTarget, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.sideName);
        EndpointOptions side;
        side.geodeticCRStype = c.type;
        side.angularUnit = "DMS";
        EndpointLists lists;
        std::string out;
        GetUnitList(set, c.sideName, &lists, side, &out, "");
        if (c.offered) {
            EXPECT_EQ(lists.unitIds, (Ids{"RADIANS", "SECONDS", "DEGREES", "DMS", "DM", "GONS"}));
            // DMS is the fourth unit. The order of the list has to stay fixed, because the index
            // is all that marks the selection.
            EXPECT_EQ(lists.unitIndex, 3);
            EXPECT_EQ(out,
                      "RADIANS:radians,SECONDS:seconds,DEGREES:decimal degrees,DMS:DMS,DM:DM,"
                      "GONS:gons");
        } else {
            EXPECT_TRUE(lists.unitIds.empty());
            // A list that is not offered has the index 0, not -1, and adds nothing to the text.
            EXPECT_EQ(lists.unitIndex, 0);
            EXPECT_EQ(out, "");
        }
    }
}

// The authoritative transformations are not offered singly: they share the first entry, which has
// an empty id, and their descriptions follow one another in its text. A derived one such as G1
// gets its own entry behind it.
TEST(TransformationLists, GeodeticJoinsTheAuthoritativeOnesInTheFirstEntry) {
    const GeodeticSet set = MakeCatalogue();
    OptionsRecord options = SidesAB();
    GeodeticSubsetLists lists;
    std::string out;
    GetGeodeticTransfoList(set, &lists, options, &out, "");
    EXPECT_EQ(lists.geodeticTransfoIds, (Ids{"", "G1"}));
    // Each description is followed by two blanks, the last one too, so the text ends in blanks. T7
    // and R3 stand in catalogue order.
    EXPECT_EQ(lists.geodeticTransfoTexts, (Ids{"CONSTANT 7-param  CONSTANT 3-param  ", "G1"}));
    EXPECT_EQ(lists.geodeticTransfoIndex, 0);
    EXPECT_EQ(out, ":CONSTANT 7-param  CONSTANT 3-param  ,G1:G1");

    // The required transformation is chosen; an authoritative one is the first entry.
    options.geodeticTransfoId = "G1";
    GetGeodeticTransfoList(set, &lists, options, nullptr, "");
    EXPECT_EQ(lists.geodeticTransfoIndex, 1);
    options.geodeticTransfoId = "T7";
    GetGeodeticTransfoList(set, &lists, options, nullptr, "");
    // T7 has no entry of its own, so asking for it selects the shared first entry.
    EXPECT_EQ(lists.geodeticTransfoIndex, 0);

    // Either way round; no transformation leaves the first entry alone.
    std::swap(options.source.transformationFrameId, options.target.transformationFrameId);
    GetGeodeticTransfoList(set, &lists, options, nullptr, "");
    EXPECT_EQ(lists.geodeticTransfoIds, (Ids{"", "G1"}));
    // After the swap the source is B, so this asks for B to D, which no transformation joins.
    options.target.transformationFrameId = "D";
    // The list functions append to the text they are given, so it has to be emptied before it is
    // used again.
    out.clear();
    GetGeodeticTransfoList(set, &lists, options, &out, JsonOutputFormat);
    // The first entry is there even when it stands for nothing, so index 0 stays valid.
    EXPECT_EQ(lists.geodeticTransfoIds, (Ids{""}));
    EXPECT_EQ(lists.geodeticTransfoTexts, (Ids{""}));
    EXPECT_EQ(out, "\"\":\"\"");
}

// A transformation is listed when it joins the vertical frames of both sides, or a vertical frame
// of one side to a transformation frame of the two sides. Authoritative ones again share the first
// entry, where these are named by their ids.
TEST(TransformationLists, VerticalMatchesAVerticalEndAndAFrameOfTheOtherSide) {
    const GeodeticSet set = MakeCatalogue();
    struct Case {
        std::string sourceVertical, targetVertical;
        bool sourceAuthoritative;
        Ids expectedIds;
        std::string expectedFirstText;
    };
    const std::vector<Case> cases = {
        // VA: V1 to A, the source frame.
        {"V1", "", false, {""}, "VA  "},
        // VV: V3 to V1, the two vertical ends; VA: V1 (target's vertical end) to A.
        {"V3", "V1", false, {"", "VV"}, "VA  "},
        // An authoritative vertical frame on the source side takes every authoritative
        // transformation with an end in A or K: VA and VX.
        {"", "", true, {""}, "VA  VX  "},
        {"", "", false, {""}, ""},
        // VX: V2 to K, the target frame.
        {"V2", "", false, {""}, "VX  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sourceVertical + "/" + c.targetVertical);
        OptionsRecord options = SidesAB();
        // Replaces the B of SidesAB(), so that VX, which ends at K, can be matched.
        options.target.transformationFrameId = "K";
        options.source.verticalFrameId = c.sourceVertical;
        options.target.verticalFrameId = c.targetVertical;
        options.source.verticalFrameAuthoritative = c.sourceAuthoritative;
        // Asked for in each case but listed in one. There it is the last of two entries, index 1;
        // elsewhere the index falls back to 0, which is also the last of one entry. This is why
        // size minus 1 fits throughout.
        options.verticalTransfoId = "VV";
        GeodeticSubsetLists lists;
        GetVerticalTransfoList(set, &lists, options, nullptr, "");
        EXPECT_EQ(lists.verticalTransfoIds, c.expectedIds);
        EXPECT_EQ(lists.verticalTransfoTexts.front(), c.expectedFirstText);
        EXPECT_EQ(lists.verticalTransfoIndex, static_cast<int>(c.expectedIds.size()) - 1);
        // The two kinds of transformation have separate lists in the same structure, and filling
        // one must leave the other alone.
        EXPECT_TRUE(lists.geodeticTransfoIds.empty());
    }
}

TEST(OutputText, JsonEntriesAreQuotedAndEscapedAndTheMarkKeepsTheTextEmpty) {
    const GeodeticSet set = MakeCatalogue();
    EndpointOptions side;
    side.geodeticFrameId = "D";
    EndpointLists lists;
    // The text already holds an entry, so the new one must be added behind a comma and not replace
    // it.
    std::string out = "\"earlier\":\"entry\"";
    GetGeodeticCRSList(set, &lists, side, &out, JsonOutputFormat);
    EXPECT_EQ(out, "\"earlier\":\"entry\",\"DG\":\"geographic\"");
    std::string plain;
    // A format name other than JsonOutputFormat, such as "json" here, gives the plain form without
    // quotes.
    GetGeodeticCRSList(set, &lists, side, &plain, "json");
    EXPECT_EQ(plain, "DG:geographic");

    // With the mark, every list is filled and the text stays the mark.
    OptionsRecord options = SidesAB();
    options.source.formatId = "LPV";
    options.target.formatId = "LPV";
    options.source.geodeticFrameId = "A";
    options.source.geodeticCRSid = "AG";
    options.source.geodeticCRStype = GEOGRAPHIC;
    // Passed through all nine calls below; if one of them appended to it, the comparison with the
    // mark at the end would fail.
    std::string mark = SubsetListsOnlyMark;
    GeodeticSubsetLists all;
    GetSourceGeodeticFrameList(set, &all.source, options.source, &mark, JsonOutputFormat);
    GetTargetGeodeticFrameList(set, &all.target, options, &mark, JsonOutputFormat);
    GetGeodeticCRSList(set, &all.source, options.source, &mark, JsonOutputFormat);
    GetSourceVerticalCRSList(set, &all.source, options.source, &mark, JsonOutputFormat);
    GetTargetVerticalCRSList(set, &all.target, options, &mark, JsonOutputFormat);
    GetFormatList(set, &all.source.pointFormatIndex, &all.source.pointFormatIds,
                  &all.source.pointFormatTexts, DIM_3D, options.source, FormatListPoint, &mark,
                  JsonOutputFormat);
    GetUnitList(set, UnitListSource, &all.source, options.source, &mark, JsonOutputFormat);
    GetGeodeticTransfoList(set, &all, options, &mark, JsonOutputFormat);
    GetVerticalTransfoList(set, &all, options, &mark, JsonOutputFormat);
    EXPECT_EQ(mark, SubsetListsOnlyMark);
    EXPECT_EQ(all.source.geodeticFrameIds.size(), 6u);
    // One less than the source list: D cannot be reached from A.
    EXPECT_EQ(all.target.geodeticFrameIds.size(), 5u);
    EXPECT_EQ(all.source.geodeticCRSIds.size(), 3u);
    // V1 and V3. The count is 2 and not 3, so the comparison of boxes is in force for options that
    // come straight from ResetOptions().
    EXPECT_EQ(all.source.verticalFrameIds.size(), 2u);
    EXPECT_EQ(all.target.verticalFrameIds.size(), 2u);
    EXPECT_EQ(all.source.pointFormatIds.size(), 6u);
    EXPECT_EQ(all.source.unitIds.size(), 6u);
    EXPECT_EQ(all.geodeticTransfoIds.size(), 2u);
    // Just the shared first entry, as neither side names a vertical frame.
    EXPECT_EQ(all.verticalTransfoIds.size(), 1u);
}

// CRSs are listed under their own names here, geocentric and geographic ones included, and ORPHAN
// appears although it has no frame. A compound entry joins the two ids and the two names with a
// dot: AX.H1 is "A geocentric.Heights 1".
TEST(CRSList, GroupsByKindInCatalogueOrder) {
    const GeodeticSet set = MakeCatalogue();
    OptionsRecord options;
    ResetOptions(&options);
    const std::string geodetic =
        "ORPHAN:Orphan,AX:A geocentric,AG:A geographic,AP:A / Grid,A2G:A2 geographic,"
        "BX:B geocentric,BG:B geographic,CG:C geographic,DG:D \"quoted\" \\ name";
    const std::string vertical = "H2:Heights 2,H1:Heights 1";
    // Each non-vertical CRS with each vertical CRS whose box overlaps its own (ORPHAN has no
    // box; C lies beside both vertical frames).
    const std::string compound =
        "AX.H1:A geocentric.Heights 1,AG.H1:A geographic.Heights 1,AP.H1:A / Grid.Heights 1,"
        "A2G.H1:A2 geographic.Heights 1,BX.H1:B geocentric.Heights 1,"
        "BG.H1:B geographic.Heights 1,DG.H2:D \"quoted\" \\ name.Heights 2";
    EXPECT_EQ(GetCRSList(set, CRSListGeodetic, options), geodetic);
    EXPECT_EQ(GetCRSList(set, CRSListVertical, options), vertical);
    EXPECT_EQ(GetCRSList(set, CRSListCompound, options), compound);
    // The full list is the three groups one after the other with commas between them, not one pass
    // in catalogue order.
    EXPECT_EQ(GetCRSList(set, CRSListAll, options), geodetic + "," + vertical + "," + compound);
    // A kind that is not known gives an empty text and no error.
    EXPECT_EQ(GetCRSList(set, "ALL", options), "");

    // A vertical CRS that overlaps no geodetic CRS gives no compound entry.
    GeodeticSet apart = MakeCatalogue();
    // Index 9 is DG and 10 is H1. What remains is H2, whose box begins at 100 degrees east, and
    // CRSs that reach no further than 30. Erasing from the end onwards leaves the remaining
    // elements at their addresses, so their links still hold.
    apart.crs.erase(apart.crs.begin() + 9, apart.crs.end());  // drops DG and H1
    EXPECT_EQ(GetCRSList(apart, CRSListCompound, options), "");
}

// The names with quotes and a backslash have to come back unchanged after parsing, both alone and
// inside a compound name.
TEST(CRSList, JsonIsOneDocumentWithEscapedNames) {
    const GeodeticSet set = MakeCatalogue();
    OptionsRecord options;
    ResetOptions(&options);
    options.outputFormat = JsonOutputFormat;
    // Set because the document repeats the operation beside the output.
    options.operation = "getCRSlist";
    const std::string text = GetCRSList(set, CRSListAll, options);
    // The ordered type keeps the keys in the order in which they were written; the plain json type
    // sorts them, and the check of the first key below would say nothing about the list.
    nlohmann::ordered_json parsed;
    // ASSERT and not EXPECT: the lines below read from the parsed value and are pointless without
    // it. The text is printed to show what failed to parse.
    ASSERT_NO_THROW(parsed = nlohmann::ordered_json::parse(text)) << text;
    const nlohmann::ordered_json& output = parsed["output"];
    EXPECT_EQ(output["DG"], "D \"quoted\" \\ name");
    EXPECT_EQ(output["DG.H2"], "D \"quoted\" \\ name.Heights 2");
    EXPECT_EQ(output.begin().key(), "ORPHAN");
    EXPECT_EQ(parsed["operation"], "getCRSlist");
    // With an unknown kind the JSON form is still a complete document, whose output is an empty
    // object, so a reader need not handle an empty text.
    EXPECT_EQ(nlohmann::json::parse(GetCRSList(set, "none", options))["output"],
              nlohmann::json::object());
}

// The same functions on a catalogue that is loaded instead of built, in the order in which a
// caller would use them: complete both sides first, then ask for the lists that depend on the
// settled frames.
TEST(CatalogueLists, SampleCatalogue) {
    GeodeticSet set;
    loadMetadata(SampleCatalogue(), &set, 0);
    OptionsRecord options;
    ResetOptions(&options);
    // The two sides are given in different ways: the source by its frame, for which the first CRS
    // on it is chosen, and the target by an EPSG id, which is replaced by the catalogue's own id
    // WGS84G.
    options.source.geodeticFrameId = "NTF";
    options.target.geodeticCRSid = "EPSG:4326";
    GeodeticSubsetLists lists;
    CompleteEndpointOptions(set, &options.source, &lists.source);
    CompleteEndpointOptions(set, &options.target, &lists.target);
    EXPECT_EQ(options.source.geodeticCRSid, "NTFG");
    EXPECT_EQ(options.target.geodeticCRSid, "WGS84G");
    EXPECT_EQ(lists.source.dimension, DIM_3D);

    std::string out;
    GetGeodeticTransfoList(set, &lists, options, &out, "");
    // One authoritative transformation joins the two sides and there is no derived one, so the
    // list is the first entry alone.
    EXPECT_EQ(out, ":CONSTANT 7-param  ");
    // From RGF93 every frame but NTF (Paris) is reached: RGF93 and WGS 84 by RGF93 v1 to WGS 84,
    // ETRS89 and NTF through the key frame.
    options.source.transformationFrameId = "RGF93";
    GetTargetGeodeticFrameList(set, &lists.target, options, nullptr, "");
    EXPECT_EQ(lists.target.geodeticFrameIds, (Ids{"RGF93", "ETRS89", "WGS84", "NTF"}));
    // The target frame was not set by hand: completing the target from its CRS gave it WGS84, the
    // third of the offered frames.
    EXPECT_EQ(lists.target.geodeticFrameIndex, 2);
}

}  // namespace
