// GeodeticSet::LinkObjects and the look-ups, on sets built object by object.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/names.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/projections/factory.h"
#include "tests/operations/catalogue_support.h"

using catalogue_test::ThrownText;

namespace {

// Gives the object the same text in id and idCopy and leaves its other fields as the default
// constructor made them, so each builder below sets just what its tests need.
template <class Object>
Object Named(const std::string& id) {
    Object object;
    object.id = id;
    object.idCopy = id;
    return object;
}

// Stores the bounds as given, without unit conversion, and keeps area in step with them. The box 0
// to 0.2 by 0.7 to 0.9 gets an area of about 0.04. The area matters as much as the bounds: a set
// of bounds whose area is 0 hands nothing on when the objects are linked.
void SetBox(OrvexBoundedObject& object, double west, double east, double south, double north) {
    object.WestBound = west;
    object.EastBound = east;
    object.SouthBound = south;
    object.NorthBound = north;
    object.area = (north - south) * (east - west);
}

// The system names ellipsoid E and meridian P by id, so a test that checks axes or longitudes must
// also call AddEllipsoidAndMeridian(). Without the second argument the system has no
// transformation frame of its own, and linking has to derive one.
GeodeticReferenceSystem System(const std::string& id, const std::string& transformationFrame = "") {
    GeodeticReferenceSystem system = Named<GeodeticReferenceSystem>(id);
    system.transformationFrameId = transformationFrame;
    system.ellipsoidId = "E";
    system.primeMeridianId = "P";
    system.dimension = DIM_3D;
    return system;
}

// The frame holds just its own id and that of its system. Ellipsoid values, meridian longitude and
// dimension reach it from the system during LinkObjects().
GeodeticReferenceFrame Frame(const std::string& id, const std::string& system) {
    GeodeticReferenceFrame frame = Named<GeodeticReferenceFrame>(id);
    frame.referenceSystemId = system;
    return frame;
}

// The frame id may name a geodetic or a vertical frame; the type decides in which of the two lists
// linking looks for it.
CRS Crs(const std::string& id, int type, const std::string& frame) {
    CRS crs = Named<CRS>(id);
    crs.crsType = type;
    crs.referenceFrameId = frame;
    return crs;
}

// Both ends may be given as the id of a frame or of a CRS, since linking replaces a CRS id by the
// id of its frame. The fields are set after Reset(), so that the reset cannot undo them.
Transformation Transfo(const std::string& id, const std::string& source, const std::string& target,
                       int type) {
    Transformation transformation;
    transformation.Reset();
    transformation.id = id;
    transformation.sourceFrameId = source;
    transformation.targetFrameId = target;
    transformation.crs_type = type;
    return transformation;
}

// One ellipsoid E (GRS80) and one prime meridian P (Paris).
void AddEllipsoidAndMeridian(GeodeticSet& set) {
    Ellipsoid ellipsoid = Named<Ellipsoid>("E");
    ellipsoid.name = "GRS 1980";
    ellipsoid.semiMajorAxis = 6378137.0;
    ellipsoid.squareEccentricity = 0.00669438002290;
    set.ellipsoids.push_back(ellipsoid);
    Meridian meridian = Named<Meridian>("P");
    // In radians, about 2.3372 degrees east of Greenwich.
    meridian.greenwichLongitude = 0.0407923443;
    set.meridians.push_back(meridian);
}

// A system without a transformation frame takes the id made by putting '1' in place of its last
// character, provided a system with that id exists: ABC2 gives ABC1. The frames here are called
// F_ABC2, F_ABC1 and so on, so a match can come from the systems alone.
TEST(CatalogueLink, TransformationFrameIdsOfSystems) {
    GeodeticSet set;
    AddEllipsoidAndMeridian(set);
    struct Case {
        const char* system;
        const char* given;
        const char* expected;
    };
    // ABC2 stands before ABC1 on purpose: the search has to cover the whole list of systems, not
    // just those already passed.
    const Case cases[] = {
        {"ABC2", "", "ABC1"},                              // ABC1 exists
        {"ABC1", "", "ABC1"},                              // an id ending in '1' names itself
        {"DEF2", "", ""},                                  // no DEF1
        {"XYZ1", "", "XYZ1"}, {"KEEP", "OTHER", "OTHER"},  // a given id stays
    };
    for (const Case& c : cases) {
        set.geodeticSystems.push_back(System(c.system, c.given));
        set.geodeticFrames.push_back(Frame(std::string("F_") + c.system, c.system));
    }
    // Linking comes after the last push_back, because the links are addresses of vector elements
    // and a vector that grows may move them.
    set.LinkObjects();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].system);
        EXPECT_EQ(set.geodeticSystems[i].GetTransformationFrameId(), cases[i].expected);
        // The frame was given no transformation frame; it answers with the one its system ended up
        // with.
        EXPECT_EQ(set.geodeticFrames[i].GetTransformationFrameId(), cases[i].expected);
        EXPECT_EQ(set.geodeticFrames[i].system, &set.geodeticSystems[i]);
        // These values belong to ellipsoid E and come to the frame by way of its system. They are
        // copied, not computed, so exact equality holds.
        EXPECT_EQ(set.geodeticFrames[i].semiMajorAxis, 6378137.0);
        EXPECT_EQ(set.geodeticFrames[i].squareEccentricity, 0.00669438002290);
        EXPECT_EQ(set.geodeticFrames[i].GetEllipsoidName(), "GRS 1980");
        EXPECT_EQ(set.geodeticFrames[i].primeMeridianLongitude, 0.0407923443);
        EXPECT_EQ(set.geodeticFrames[i].dimension, DIM_3D);
    }
}

// The boxes have different eastern bounds (0.2 for the system, 1.1 for F1, 0.3 for F2, 1.0 for C1,
// 0.02 for C3), so EastBound alone tells which box arrived.
TEST(CatalogueLink, BoxesPassBetweenSystemsFramesAndCrss) {
    GeodeticSet set;
    AddEllipsoidAndMeridian(set);
    GeodeticReferenceSystem boxed = System("BOXED", "BOXED");
    SetBox(boxed, 0.0, 0.2, 0.7, 0.9);
    set.geodeticSystems.push_back(boxed);
    set.geodeticSystems.push_back(System("PLAIN", "PLAIN"));
    set.geodeticSystems.push_back(System("EMPTY", "EMPTY"));

    GeodeticReferenceFrame takesSystemBox = Frame("F1", "BOXED");
    // This box lies wholly outside the system's, which shows that the system's box replaces the
    // frame's instead of being cut or merged with it.
    SetBox(takesSystemBox, 1.0, 1.1, 1.0, 1.1);
    GeodeticReferenceFrame keepsOwnBox = Frame("F2", "PLAIN");
    SetBox(keepsOwnBox, 0.1, 0.3, 0.5, 0.6);
    set.geodeticFrames.push_back(takesSystemBox);
    set.geodeticFrames.push_back(keepsOwnBox);
    set.geodeticFrames.push_back(Frame("F3", "EMPTY"));

    CRS onBoxedFrame = Crs("C1", GEOGRAPHIC, "F1");
    // Larger than the other boxes, and still replaced: the size of a CRS's own box does not
    // protect it.
    SetBox(onBoxedFrame, -1.0, 1.0, -1.0, 1.0);
    CRS givesItsBox = Crs("C3", GEOCENTRIC, "F3");
    SetBox(givesItsBox, 0.01, 0.02, 0.03, 0.04);
    set.crs.push_back(onBoxedFrame);
    set.crs.push_back(Crs("C2", GEOGRAPHIC, "F2"));
    set.crs.push_back(givesItsBox);
    // The order inside linking shows in C1: the system's box must reach F1 before F1 passes its
    // box on. The other way round C1 would end with 1.1 instead of 0.2.
    set.LinkObjects();

    EXPECT_EQ(set.geodeticFrames[0].EastBound, 0.2);  // the system's box
    EXPECT_EQ(set.geodeticFrames[1].EastBound, 0.3);  // its own box
    EXPECT_EQ(set.crs[0].EastBound, 0.2);             // the frame's box, in place of its own
    EXPECT_EQ(set.crs[1].EastBound, 0.3);
    EXPECT_EQ(set.geodeticFrames[2].EastBound, 0.02);   // the CRS's box ...
    EXPECT_EQ(set.geodeticSystems[2].EastBound, 0.02);  // ... also for the frame's system
    for (const CRS& crs : set.crs) EXPECT_NE(crs.frame, nullptr);
}

// Two frames with the same id are accepted, unlike two CRSs with the same id, and the later one
// wins. The frames use different systems but are told apart here by address.
TEST(CatalogueLink, DuplicateFrameIdsLinkToTheLastOne) {
    GeodeticSet set;
    AddEllipsoidAndMeridian(set);
    set.geodeticSystems.push_back(System("S1", "S1"));
    set.geodeticSystems.push_back(System("S2", "S2"));
    set.geodeticFrames.push_back(Frame("F", "S1"));
    set.geodeticFrames.push_back(Frame("F", "S2"));
    set.crs.push_back(Crs("G", GEOGRAPHIC, "F"));
    set.LinkObjects();
    EXPECT_EQ(set.crs[0].frame, &set.geodeticFrames[1]);
    EXPECT_EQ(set.FindGeodeticFrame("F"), &set.geodeticFrames[1]);
    // The CRS points to the second frame, so the first can have learnt of G only by comparing ids.
    EXPECT_EQ(set.geodeticFrames[0].GetGeographicCRSId(), "G");  // both frames know their CRS
}

// The three projected CRSs cover a base that exists (PROJ), a base that does not exist with a
// frame of its own to fall back on (NOBASE), and neither (NOTHING).
TEST(CatalogueLink, ProjectedCrssTakeTheirBaseFrameAndConversion) {
    GeodeticSet set;
    AddEllipsoidAndMeridian(set);
    set.geodeticSystems.push_back(System("S", "S"));
    set.geodeticFrames.push_back(Frame("F", "S"));
    set.geodeticFrames.push_back(Frame("OWN", "S"));
    Conversion conversion = Named<Conversion>("CONV");
    conversion.primeMeridianId = "P";
    set.conversions.push_back(conversion);
    set.crs.push_back(Crs("BASE", GEOGRAPHIC, "F"));
    CRS projected = Crs("PROJ", PROJECTED, "");
    projected.baseGeographicCRSId = "BASE";
    projected.definingConversionId = "CONV";
    CRS noBase = Crs("NOBASE", PROJECTED, "OWN");
    noBase.baseGeographicCRSId = "MISSING";
    noBase.definingConversionId = "MISSING";
    CRS nothing = Crs("NOTHING", PROJECTED, "");
    nothing.baseGeographicCRSId = "MISSING";
    set.crs.push_back(projected);
    set.crs.push_back(noBase);
    set.crs.push_back(nothing);
    set.LinkObjects();

    // Linking writes the base's frame id into the CRS as well as setting the pointer, so later
    // look-ups by id also find it.
    EXPECT_EQ(set.crs[1].referenceFrameId, "F");
    EXPECT_EQ(set.crs[1].frame, &set.geodeticFrames[0]);
    EXPECT_EQ(set.crs[1].definingConversion, &set.conversions[0]);
    EXPECT_EQ(set.crs[1].area, 0.0);  // no box moves to a projected CRS
    // An unknown base must not wipe out the frame id that the CRS already has.
    EXPECT_EQ(set.crs[2].referenceFrameId, "OWN");
    EXPECT_EQ(set.crs[2].frame, &set.geodeticFrames[1]);
    EXPECT_EQ(set.crs[2].definingConversion, nullptr);
    EXPECT_EQ(set.crs[3].frame, nullptr);
    // Conversions are linked to their prime meridian too; this longitude comes from P.
    EXPECT_EQ(set.conversions[0].primeMeridianLongitude, 0.0407923443);
    // The geographic CRS of a frame is a geographic one, never the projected CRS on it.
    EXPECT_EQ(set.geodeticFrames[0].GetGeographicCRSId(), "BASE");
}

// An id that names no object leaves the link null; describing such a CRS gives empty values and
// setting up its conversion is refused.
TEST(CatalogueLink, UnknownIdsLeaveLinksEmpty) {
    GeodeticSet set;
    // AddEllipsoidAndMeridian() is not called in this test, so neither E nor P can be found.
    set.geodeticSystems.push_back(System("S", "S"));  // names an ellipsoid that does not exist
    set.geodeticFrames.push_back(Frame("F", "NO_SYSTEM"));
    set.geodeticFrames.push_back(Frame("G", "S"));
    set.crs.push_back(Crs("C", GEOGRAPHIC, "NO_FRAME"));
    CRS projected = Crs("P", PROJECTED, "F");
    projected.definingConversionId = "NO_CONVERSION";
    set.crs.push_back(projected);
    set.crs.push_back(Crs("V", VERTICAL, "NO_VERTICAL_FRAME"));
    set.verticalFrames.push_back(Named<VerticalReferenceFrame>("VF"));
    set.LinkObjects();

    EXPECT_EQ(set.geodeticFrames[0].system, nullptr);
    EXPECT_EQ(set.geodeticFrames[0].semiMajorAxis, 0.0);
    EXPECT_EQ(set.geodeticFrames[1].system, &set.geodeticSystems[0]);
    // The link to the system holds, but the chain stops one step later at the missing ellipsoid
    // and the axis keeps its 0. A zero axis is thus the sign of an incomplete frame.
    EXPECT_EQ(set.geodeticFrames[1].semiMajorAxis, 0.0);  // no such ellipsoid
    EXPECT_EQ(set.crs[0].frame, nullptr);
    // A frame that lacks a system can still be linked to a CRS, so code that follows the chain
    // from a CRS must test the system separately.
    EXPECT_EQ(set.crs[1].frame, &set.geodeticFrames[0]);
    EXPECT_EQ(set.crs[1].definingConversion, nullptr);
    EXPECT_EQ(set.crs[2].frame, nullptr);
    EXPECT_EQ(set.verticalFrames[0].system, nullptr);
    // C has no frame and P has one without system or name. Both print their headings with nothing
    // behind them, and P has one more heading for the projection.
    EXPECT_EQ(set.crs[0].Describe(),
              "*!GEODETIC FRAME: \n*!COORDINATES: geographic\n"
              "*!ELLIPSOID: \n");
    EXPECT_EQ(set.crs[1].Describe(),
              "*!GEODETIC FRAME: \n*!COORDINATES: projected\n"
              "*!ELLIPSOID: \n*!PROJECTION: \n");
    // Setting up an operation on such a CRS is refused with a text.
    for (CRS& crs : set.crs) {
        if (crs.crsType == VERTICAL) continue;
        SCOPED_TRACE(crs.id);
        // Requires just the function name in the text, so the rest of the message may change.
        EXPECT_NE(ThrownText([&] { InitConversion(&crs); }).find("InitConversion"),
                  std::string::npos);
    }
}

// The fields ending in _F belong to the source end and those ending in _T to the target end; both
// are filled from the frames' ellipsoids.
TEST(CatalogueLink, GeodeticTransformationsTakeFrameIdsEllipsoidsAndBoxes) {
    GeodeticSet set;
    AddEllipsoidAndMeridian(set);
    set.geodeticSystems.push_back(System("S", "S"));
    GeodeticReferenceFrame source = Frame("A", "S");
    SetBox(source, 0.1, 0.2, 0.3, 0.4);
    set.geodeticFrames.push_back(source);
    set.geodeticFrames.push_back(Frame("B", "S"));
    set.crs.push_back(Crs("A_GEOG", GEOGRAPHIC, "A"));
    // This CRS exists but leads to no frame, so there is no id to put in place of ORPHAN, and the
    // transformation below keeps the CRS id.
    set.crs.push_back(Crs("ORPHAN", GEOGRAPHIC, ""));
    set.geodeticTransformations.push_back(Transfo("BY_CRS", "A_GEOG", "B", GEOGRAPHIC));
    set.geodeticTransformations.push_back(Transfo("ORPHAN_END", "ORPHAN", "B", GEOGRAPHIC));
    Transformation boxed = Transfo("BOXED", "A", "B", GEOCENTRIC);
    // Lies inside the box of source frame A, so 0.16 and not 0.2 shows that the transformation's
    // own bounds were kept.
    SetBox(boxed, 0.15, 0.16, 0.35, 0.36);
    set.geodeticTransformations.push_back(boxed);
    set.LinkObjects();

    const Transformation& byCrs = set.geodeticTransformations[0];
    EXPECT_EQ(byCrs.GetSourceFrameId(), "A");  // the CRS id became its frame's id
    EXPECT_EQ(byCrs.MAJOR_F, 6378137.0);
    EXPECT_EQ(byCrs.SQ_EXC_F, 0.00669438002290);
    EXPECT_EQ(byCrs.MAJOR_T, 6378137.0);
    EXPECT_EQ(byCrs.EastBound, 0.2);  // without bounds: the source frame's box
    EXPECT_EQ(set.geodeticTransformations[1].GetSourceFrameId(), "ORPHAN");
    EXPECT_EQ(set.geodeticTransformations[2].EastBound, 0.16);  // keeps its own box
}

// For a transformation without bounds the vertical frame's box comes first and the geodetic
// frame's is the fallback: TO_VBOX gets 0.6 although its source G offers 0.2, and VPLAIN_TO_G gets
// 0.2 because VPLAIN has no box.
TEST(CatalogueLink, VerticalTransformationBoxesAndEllipsoids) {
    GeodeticSet set;
    AddEllipsoidAndMeridian(set);
    set.geodeticSystems.push_back(System("S", "S"));
    GeodeticReferenceFrame geodetic = Frame("G", "S");
    SetBox(geodetic, 0.1, 0.2, 0.3, 0.4);
    set.geodeticFrames.push_back(geodetic);
    VerticalReferenceFrame boxed = Named<VerticalReferenceFrame>("VBOX");
    SetBox(boxed, 0.5, 0.6, 0.7, 0.8);
    set.verticalFrames.push_back(boxed);
    set.verticalFrames.push_back(Named<VerticalReferenceFrame>("VPLAIN"));
    set.verticalFrames.push_back(Named<VerticalReferenceFrame>("VZERO"));
    set.crs.push_back(Crs("G_GEOG", GEOGRAPHIC, "G"));

    // Without bounds, from a geodetic frame (named by its CRS) to a vertical frame with a box.
    set.verticalTransformations.push_back(Transfo("TO_VBOX", "G_GEOG", "VBOX", VERTICAL));
    // Without bounds, from a vertical frame without box to a geodetic frame with one.
    set.verticalTransformations.push_back(Transfo("VPLAIN_TO_G", "VPLAIN", "G", VERTICAL));
    // With bounds but an area of 0: gives and takes nothing.
    Transformation flat = Transfo("FLAT", "VZERO", "G", VERTICAL);
    // Set directly and not through SetBox(), with west equal to east, so the area is 0 either way
    // while the bounds themselves are not.
    flat.WestBound = 0.9;
    flat.EastBound = 0.9;
    set.verticalTransformations.push_back(flat);
    set.LinkObjects();

    const Transformation& toBox = set.verticalTransformations[0];
    EXPECT_EQ(toBox.GetSourceFrameId(), "G");
    EXPECT_EQ(toBox.EastBound, 0.6);
    EXPECT_EQ(toBox.MAJOR_F, 6378137.0);
    // The target is a vertical frame, which has no ellipsoid to give.
    EXPECT_EQ(toBox.MAJOR_T, 0.0);
    const Transformation& fromPlain = set.verticalTransformations[1];
    EXPECT_EQ(fromPlain.EastBound, 0.2);
    EXPECT_EQ(fromPlain.MAJOR_T, 6378137.0);
    EXPECT_EQ(set.verticalTransformations[2].EastBound, 0.9);
    // VZERO has no box and FLAT ends there, yet nothing was passed on.
    EXPECT_EQ(set.verticalFrames[2].area, 0.0);
    EXPECT_EQ(set.geodeticFrames[0].EastBound, 0.2);
}

// A frame counts as joined when one transformation runs directly between it and the key frame, in
// either direction: A by A_K, B by K_B. C reaches K only through B and does not count.
TEST(CatalogueLink, FramesJoinedToTheKeyFrame) {
    GeodeticSet set;
    for (const char* id : {"A", "B", "C", "K"}) set.geodeticFrames.push_back(Frame(id, id));
    set.SetKeyGeodeticFrameId("K");
    set.SetKeyGeodeticFrameId("");  // an empty id keeps the key
    EXPECT_EQ(set.GetKeyGeodeticFrameId(), "K");
    set.geodeticTransformations.push_back(Transfo("A_K", "A", "K", GEOCENTRIC));
    set.geodeticTransformations.push_back(Transfo("K_B", "K", "B", GEOCENTRIC));
    set.geodeticTransformations.push_back(Transfo("B_C", "B", "C", GEOCENTRIC));
    set.LinkObjects();
    EXPECT_TRUE(set.geodeticFrames[0].linkedToKeyFrame);
    EXPECT_TRUE(set.geodeticFrames[1].linkedToKeyFrame);
    EXPECT_FALSE(set.geodeticFrames[2].linkedToKeyFrame);
    // The key frame is not joined to itself by being the key; that takes a transformation from K
    // to K, added next.
    EXPECT_FALSE(set.geodeticFrames[3].linkedToKeyFrame);
    set.geodeticTransformations.push_back(Transfo("K_K", "K", "K", GEOCENTRIC));
    // The flag is set during linking, so the added transformation has no effect until
    // LinkObjects() runs again.
    set.LinkObjects();
    EXPECT_TRUE(set.geodeticFrames[3].linkedToKeyFrame);
}

// Both the id of the first CRS and the EPSG code of the second match "EPSG:2154". The look-ups
// differ in which one they return, and callers must not expect the same object from each.
TEST(CatalogueLookUps, FirstAndLastMatches) {
    GeodeticSet set;
    set.geodeticFrames.push_back(Frame("F", "F"));
    CRS byId = Crs("EPSG:2154", PROJECTED, "F");
    // The eastern bounds 0.1 and 0.2 tell the two matches apart in the text of GetValidityArea().
    SetBox(byId, 0.0, 0.1, 0.0, 0.1);
    CRS byCode = Crs("LAMB93", PROJECTED, "F");
    byCode.epsgCode = "2154";
    SetBox(byCode, 0.0, 0.2, 0.0, 0.2);
    set.crs.push_back(byId);
    set.crs.push_back(byCode);
    set.crs.push_back(Crs("GEO", GEOGRAPHIC, "F"));
    set.LinkObjects();
    EXPECT_EQ(set.FindCRS("EPSG:2154"), &set.crs[1]);  // the last match
    EXPECT_EQ(set.GetValidityArea("EPSG:2154", RADIANS, ""),
              "ID:EPSG:2154,W:0.,S:0.,E:0.1,N:0.1");  // the first match
    EXPECT_EQ(set.GetCRSCode("F"), "EPSG:2154");  // the first CRS on the frame, projected or not
}

// The set is not linked here: GetAuthority() gets by on the ids, codes and types stored in the
// CRSs.
TEST(CatalogueLookUps, AuthorityTestsIdsBeforeCodes) {
    GeodeticSet set;
    CRS both = Crs("2154", PROJECTED, "F");
    both.epsgCode = "2154";
    set.crs.push_back(Crs("NOCODE", GEOGRAPHIC, "F"));  // EPSG code ""
    set.crs.push_back(both);
    std::string typeName;
    EXPECT_EQ(set.GetAuthority("EPSG:2154", &typeName), "ZAVF");
    EXPECT_EQ(typeName, "projected");
    // A mark that shows the output argument is left alone when nothing matches, so a caller must
    // not read it after "none".
    typeName = "unchanged";
    EXPECT_EQ(set.GetAuthority("EPSG:", &typeName), "none");  // not the CRS without code
    EXPECT_EQ(typeName, "unchanged");
}

// A copy links to its own objects, so it stays sound when the copied set goes.
TEST(CatalogueCopy, LinksPointIntoTheCopy) {
    // Held by pointer so that the set can be destroyed before its copies are checked.
    auto original = std::make_unique<GeodeticSet>();
    AddEllipsoidAndMeridian(*original);
    original->geodeticSystems.push_back(System("S", "S"));
    original->geodeticFrames.push_back(Frame("F", "S"));
    // System, frame and CRS ids are looked up in separate lists, so a vertical system and a
    // vertical frame may share the id V.
    original->verticalSystems.push_back(Named<VerticalReferenceSystem>("V"));
    VerticalReferenceFrame vertical = Named<VerticalReferenceFrame>("V");
    vertical.referenceSystemId = "V";
    original->verticalFrames.push_back(vertical);
    original->conversions.push_back(Named<Conversion>("CONV"));
    CRS projected = Crs("P", PROJECTED, "F");
    projected.definingConversionId = "CONV";
    original->crs.push_back(projected);
    original->crs.push_back(Crs("H", VERTICAL, "V"));
    original->LinkObjects();

    // Copy constructor and assignment are separate paths and both have to link anew; copying the
    // pointers as they are would leave them aimed at the original.
    GeodeticSet copy(*original);
    GeodeticSet assigned;
    assigned = *original;
    original.reset();
    for (GeodeticSet* set : {&copy, &assigned}) {
        EXPECT_EQ(set->crs[0].frame, &set->geodeticFrames[0]);
        EXPECT_EQ(set->crs[0].definingConversion, &set->conversions[0]);
        EXPECT_EQ(set->crs[1].frame, &set->verticalFrames[0]);
        EXPECT_EQ(set->geodeticFrames[0].system, &set->geodeticSystems[0]);
        EXPECT_EQ(set->verticalFrames[0].system, &set->verticalSystems[0]);
        // Reads through the link after the original is gone, besides comparing addresses.
        EXPECT_EQ(set->crs[0].frame->id, "F");
    }
}

// Reset() drops the contents, the key frame and the message bearer, but the metadata directory
// outlives it, so the set can be filled again from the same place.
TEST(CatalogueReset, EmptiesTheObjectsAndKeepsTheDirectory) {
    GeodeticSet set;
    AddEllipsoidAndMeridian(set);
    set.crs.push_back(Crs("C", GEOGRAPHIC, "F"));
    set.SetKeyGeodeticFrameId("K");
    set.metadataDirectory = "/data/";
    struct Bearer : MessageBearer {
        void DisplayMessage(std::string text) override { message = text; }
    } bearer;
    // The set just borrows the bearer, which is a local object here, so Reset() may clear the
    // pointer but must not delete it.
    set.messageBearer = &bearer;
    set.Reset();
    EXPECT_TRUE(set.ellipsoids.empty());
    EXPECT_TRUE(set.meridians.empty());
    EXPECT_TRUE(set.crs.empty());
    EXPECT_EQ(set.GetKeyGeodeticFrameId(), "");
    EXPECT_EQ(set.messageBearer, nullptr);
    EXPECT_EQ(set.metadataDirectory, "/data/");
    set.LinkObjects();  // an empty set links to nothing
}

// The two CRSs called A differ in type and have another CRS between them; the id alone makes them
// duplicates, wherever they stand.
TEST(CatalogueLink, DuplicateCrsIdsLinkNothing) {
    GeodeticSet set;
    set.geodeticSystems.push_back(System("S", "S"));
    set.geodeticFrames.push_back(Frame("F", "S"));
    set.crs.push_back(Crs("A", GEOGRAPHIC, "F"));
    set.crs.push_back(Crs("B", GEOGRAPHIC, "F"));
    set.crs.push_back(Crs("A", GEOCENTRIC, "F"));
    EXPECT_EQ(ThrownText([&] { set.LinkObjects(); }),
              "A non-unique CRS id. This is not valid in orvex.");
    // The check runs before any link is made, so a refused set has no half-finished links: even B,
    // whose id is unique, has no frame.
    EXPECT_EQ(set.geodeticFrames[0].system, nullptr);
    EXPECT_EQ(set.crs[1].frame, nullptr);
}

}  // namespace
