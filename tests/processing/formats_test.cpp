// Source and target format checks.
#include "processing/formats.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/names.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "tests/processing/test_support.h"

namespace {

// The table rows fill these members by position, so a member added in the middle shifts every
// value after it. coordinateKind and printCSflag have no "not looked at" value: they are compared
// in every row, and the rows that expect a refusal want 0 for both.
struct FormatCase {
    std::string side;
    std::string format;
    std::string geodeticCRSid;
    std::string verticalCRSid;
    bool uomQuery;
    std::string error;  // "" when the check passes
    int dataFileKind;   // of the side checked, -1 when not looked at
    int coordinateKind;
    int printCSflag;
    int crsType;  // geodeticCRStype of the side, -1 when not looked at
};

// Starts from the reset state and fills one side only, so whatever a row observes comes from that
// side and the other keeps its defaults.
OptionsRecord RecordFor(const FormatCase& c) {
    OptionsRecord record;
    ResetOptions(&record);
    // Only the exact name "target" picks the target. The "both" row therefore writes XY into the
    // source, where a check under the name "source" would refuse it; its empty error shows that an
    // unknown side name does not fall back to the source.
    EndpointOptions& side = c.side == "target" ? record.target : record.source;
    side.formatId = c.format;
    side.geodeticCRSid = c.geodeticCRSid;
    side.verticalCRSid = c.verticalCRSid;
    // Set in all rows, since none of them is about units: no row can be refused for lack of an
    // angular unit.
    side.angularUnit = "DEGREES";
    record.getUom = c.uomQuery ? 1 : 0;
    return record;
}

TEST(CheckEndpointFormat, InterpretsEachSide) {
    const std::string badGroup = "Invalid geodetic format (must contain XYZ/EN/NE/LP/PL): ";
    // The same letters give different results by side and query. ILP on the source gives
    // coordinate kind 2, on the target 0, because only source rows set the kind of the point. With
    // uomQuery the CRS ids may be empty and the CRS type follows from the letters (XYZ 1, ILP 2,
    // ENHV 3); without it the type stays 0. C and S count only together and in that order: ENHCS
    // passes, ENHC and ENHSC do not.
    const std::vector<FormatCase> cases = {
        // Point-file kinds.
        {"source", "", "", "", false, "", 2, 0, 0, -1},
        {"target", "", "", "", false, "", 2, 0, 0, -1},
        {"target", "GDAL_OGR", "", "", false, "", 2, 0, 0, -1},
        {"source", "GDAL_OGR", "", "", false, "", 2, 0, 0, -1},
        {"source", "KML", "", "", false, "", 3, 0, 0, -1},
        {"target", "GPX", "", "", false, "", 4, 0, 0, -1},
        {"source", "NMEA", "", "", false, "", 5, 0, 0, -1},
        // Coordinate groups and the point kind.
        {"source", "ILPH", "RGF93G", "", false, "", 1, 2, 0, 0},
        {"source", "XYZ", "RGF93", "", false, "", 1, 1, 0, 0},
        {"source", "ENHV", "LAMB93", "NGF", false, "", 1, 3, 0, 0},
        {"source", "NE", "LAMB93", "", false, "", 1, 3, 0, 0},
        {"source", "IH", "RGF93G", "", false, "", 1, 2, 0, 0},
        {"target", "ILP", "RGF93G", "", false, "", 1, 0, 0, 0},
        {"source", "I", "", "", false, "", 1, 0, 0, 0},
        {"source", "XY", "A", "", false, badGroup + "XY", -1, 0, 0, -1},
        {"source", "YZ", "A", "", false, badGroup + "YZ", -1, 0, 0, -1},
        {"source", "LH", "A", "", false, badGroup + "LH", -1, 0, 0, -1},
        {"target", "PH", "A", "", false, badGroup + "PH", -1, 0, 0, -1},
        {"source", "EH", "A", "", false, badGroup + "EH", -1, 0, 0, -1},
        {"target", "NV", "A", "B", false, badGroup + "NV", -1, 0, 0, -1},
        // CRS ids the letters need.
        {"source", "LP", "", "", false, "The geodetic CRS id should be defined", -1, 0, 0, -1},
        {"target", "ENV", "A", "", false, "The vertical CRS id should be defined", -1, 0, 0, -1},
        {"source", "ENHV", "", "", true, "", 1, 3, 0, 3},
        {"target", "XYZ", "", "", true, "", 1, 0, 0, 1},
        {"source", "ILP", "", "", true, "", 1, 2, 0, 2},
        // Convergence, scale and deflection.
        {"target", "ENHCS", "A", "", false, "", 1, 0, 1, 0},
        {"target", "ENHD", "A", "", false, "", 1, 0, 1, 0},
        {"target", "ENHC", "A", "", false, "Invalid argument: ENHC", -1, 0, 0, -1},
        {"target", "ENHSC", "A", "", false, "Invalid argument: ENHSC", -1, 0, 0, -1},
        {"source", "BASIC", "", "", false, "Invalid argument: BASIC", 1, 0, 0, -1},
        // Another side name checks nothing.
        {"both", "XY", "", "", false, "", -1, 0, 0, -1},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.side + " " + c.format);
        OptionsRecord record = RecordFor(c);
        std::string error;
        // The check throws its message as a std::string, so error stays empty when nothing is
        // thrown and one comparison covers both outcomes. An exception of another type is not
        // caught here and fails the test through gtest.
        try {
            CheckEndpointFormat(&record, c.side);
        } catch (const std::string& text) {
            error = text;
        }
        EXPECT_EQ(error, c.error);
        // Must pick the side by the same rule as RecordFor, or the expectations would look at the
        // side that was left at its defaults.
        const EndpointOptions& side = c.side == "target" ? record.target : record.source;
        // The BASIC row expects both a message and kind 1, so the kind is compared after a refusal
        // too, wherever the row gives one.
        if (c.dataFileKind >= 0) {
            EXPECT_EQ(side.dataFileKind, c.dataFileKind);
        }
        EXPECT_EQ(record.point.coordinateKind, c.coordinateKind);
        EXPECT_EQ(record.printCSflag, c.printCSflag);
        // Refused rows and point-file rows hold -1 here; the type is compared only where a
        // coordinate format passes.
        if (c.crsType >= 0) {
            EXPECT_EQ(side.geodeticCRStype, c.crsType);
        }
        // The check may interpret the format but must not rewrite its text. An empty format gets
        // kind 2 and still has to read as empty, because CheckPointRunKinds tells "no format
        // given" from a named GDAL_OGR by that text.
        EXPECT_EQ(side.formatId, c.format);
    }
}

// The flag belongs to the whole record, not to a side, so checking a side without C and S must not
// undo what the other side asked for.
TEST(CheckEndpointFormat, NeverClearsTheConvergenceFlag) {
    OptionsRecord record;
    ResetOptions(&record);
    record.source.formatId = "ILP";
    record.source.angularUnit = "DEGREES";
    record.source.geodeticCRSid = "A";
    record.target.formatId = "ENHCS";
    record.target.angularUnit = "DEGREES";
    record.target.geodeticCRSid = "B";
    // Checks both sides; the target's ENHCS raises the flag while the source's ILP has nothing to
    // do with it.
    CheckFormats(&record);
    EXPECT_EQ(record.printCSflag, 1);
    // Checks the ILP side once more on its own, now after the flag is up. An implementation that
    // assigned the flag from the letters of the current side would set it back to 0 here.
    CheckEndpointFormat(&record, "source");
    EXPECT_EQ(record.printCSflag, 1);
}

// Both sides are wrong in different ways, so the message tells which was checked first: LP without
// a CRS id gives the text expected below, while XY on the target would give the one about invalid
// geodetic formats.
TEST(CheckFormats, ChecksTheSourceFirst) {
    OptionsRecord record;
    ResetOptions(&record);
    record.source.formatId = "LP";
    record.target.formatId = "XY";
    try {
        CheckFormats(&record);
        // FAIL returns from the test body, so a check that throws nothing is reported here and
        // does not reach the handler.
        FAIL() << "no error";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "The geodetic CRS id should be defined");
    }
}

// What a run's format checks refuse before anything is opened, and what they let through: each
// case changes a run from RGF93 v1 geographic degrees (ILPH) to Lambert-93 (IENH).
TEST(CheckFormats, RefusesWhatTheRunCannotServe) {
    // A row is one change to a run that passes unchanged, as the first row proves, so an error
    // comes from that change alone.
    struct RunCase {
        std::string what;
        std::function<void(OptionsRecord&)> change;
        std::string error;  // "" when the checks pass
    };
    // Follows the refused text in the message. Names are matched by case: "Tabulation" passes and
    // "tabulation" does not. A backslash followed by t and an empty separator pass as well.
    const std::string separatorNames =
        " (one character, or one of: Space, Comma, Semicolon, "
        "Tabulation)";
    const std::string noUnit = " needs an angular unit for the convergence (";
    const std::string lpUnit = " needs an angular unit for the longitude and latitude (";
    // Begins with the closing quote of the unit that a row has just written: a row ending in
    // "METERS plus this text reads "METERS" is not an angular unit, and so on.
    const std::string notAngular =
        "\" is not an angular unit (one of: RADIANS, SECONDS, DEGREES, DMS, DM, GONS)";
    const std::vector<RunCase> cases = {
        {"the run itself", [](OptionsRecord&) {}, ""},
        // A vertical CRS needs the V column.
        {"source vertical CRS, no V", [](OptionsRecord& r) { r.source.verticalCRSid = "SYNTHH"; },
         "The source format ILPH has no V column for the vertical CRS SYNTHH"},
        {"target vertical CRS, no V", [](OptionsRecord& r) { r.target.verticalCRSid = "SYNTHH"; },
         "The target format IENH has no V column for the vertical CRS SYNTHH"},
        {"source vertical CRS with V",
         [](OptionsRecord& r) {
             // Both halves are needed: the id alone is refused against ILPH in the row above, and
             // a V alone is refused for want of an id further down.
             r.source.verticalCRSid = "SYNTHH";
             r.source.formatId = "ILPV";
         },
         ""},
        {"the authoritative vertical frame names no CRS",
         [](OptionsRecord& r) { r.source.verticalCRSid = "AUTHORITATIVE"; }, ""},
        {"a KML side carries the height of its vertical CRS",
         [](OptionsRecord& r) {
             // The text KML holds no V, yet the vertical CRS is accepted: the column rule applies
             // to coordinate letters, not to this kind of file.
             r.source.formatId = "KML";
             r.source.verticalCRSid = "SYNTHH";
         },
         ""},
        // The vertical CRS lists are asked for before a vertical CRS is chosen.
        {"source vertical CRS list",
         [](OptionsRecord& r) {
             // The list flag lifts the need for an id: ILPV passes here without a vertical CRS,
             // while IENHV without the flag is refused below.
             r.getSourceVerticalCRS = 1;
             r.source.formatId = "ILPV";
         },
         ""},
        {"target vertical CRS list",
         [](OptionsRecord& r) {
             r.getTargetVerticalCRS = 1;
             r.target.formatId = "IENHV";
         },
         ""},
        {"a list query with a vertical CRS and no V",
         [](OptionsRecord& r) {
             // The flag lifts the opposite rule too: the vertical CRS is set while the format is
             // still ILPH, which has no V.
             r.getSourceVerticalCRS = 1;
             r.source.verticalCRSid = "SYNTHH";
         },
         ""},
        {"a V without a vertical CRS outside the lists",
         [](OptionsRecord& r) { r.target.formatId = "IENHV"; },
         "The vertical CRS id should be defined"},
        // Longitudes and latitudes need an angular unit.
        {"source without angular unit", [](OptionsRecord& r) { r.source.angularUnit.clear(); },
         "The source format ILPH.METERS" + lpUnit + "ILPH.METERS.DEGREES)"},
        {"target LP in metres",
         [](OptionsRecord& r) {
             // METERS sits in the angular place here. The message shows format, linear unit and
             // angular unit joined by dots, and the first METERS is the linear unit that
             // ResetOptions leaves.
             r.target.geodeticCRSid = "RGF93G";
             r.target.formatId = "ILP";
             r.target.angularUnit = "METERS";
         },
         "The target format ILP.METERS.METERS: \"METERS" + notAngular},
        {"target in feet",
         [](OptionsRecord& r) {
             // No angular unit is set on the target, so the message has two parts only, ENH.FEET,
             // and proposes ENH.METERS.
             r.target.formatId = "ENH";
             r.target.linearUnit = "FEET";
         },
         "The target format ENH.FEET needs the linear unit METERS (ENH.METERS)"},
        {"source heights in inches", [](OptionsRecord& r) { r.source.linearUnit = "INCHES"; },
         "The source format ILPH.INCHES.DEGREES needs the linear unit METERS "
         "(ILPH.METERS.DEGREES)"},
        {"no length, no linear unit needed",
         [](OptionsRecord& r) {
             // ILP has neither H nor V, so nothing is measured in the linear unit and INCHES
             // passes; the same unit with ILPH is refused in the row above.
             r.source.formatId = "ILP";
             r.source.linearUnit = "INCHES";
         },
         ""},
        {"a unit query with no unit yet",
         [](OptionsRecord& r) {
             // A unit query lifts the need for an angular unit but not the check of one that is
             // named: FURLONGS is still refused under getUom further down.
             r.getUom = 1;
             r.source.angularUnit.clear();
         },
         ""},
        // Separators: one character or a name.
        {"separator TAB", [](OptionsRecord& r) { r.separator = "TAB"; },
         "Unknown field separator: TAB" + separatorNames},
        {"separator tabulation", [](OptionsRecord& r) { r.separator = "tabulation"; },
         "Unknown field separator: tabulation" + separatorNames},
        {"separator ;;", [](OptionsRecord& r) { r.separator = ";;"; },
         "Unknown field separator: ;;" + separatorNames},
        {"separator ;", [](OptionsRecord& r) { r.separator = ";"; }, ""},
        {"separator Tabulation", [](OptionsRecord& r) { r.separator = "Tabulation"; }, ""},
        {"separator backslash t", [](OptionsRecord& r) { r.separator = "\\t"; }, ""},
        {"separator empty", [](OptionsRecord& r) { r.separator.clear(); }, ""},
        // Convergence and scale need an angular unit on the target side.
        {"ENHCS.METERS", [](OptionsRecord& r) { r.target.formatId = "ENHCS"; },
         "The target format ENHCS.METERS" + noUnit + "ENHCS.METERS.DEGREES)"},
        {"ENHD.METERS", [](OptionsRecord& r) { r.target.formatId = "ENHD"; },
         "The target format ENHD.METERS" + noUnit + "ENHD.METERS.DEGREES)"},
        {"ENHCS.METERS.METERS",
         [](OptionsRecord& r) {
             // A unit is present but is not an angle, so the message is about the name and not
             // about a missing unit as for plain ENHCS.
             r.target.formatId = "ENHCS";
             r.target.angularUnit = "METERS";
         },
         "The target format ENHCS.METERS.METERS: \"METERS" + notAngular},
        {"ENHCS.METERS.GONS",
         [](OptionsRecord& r) {
             r.target.formatId = "ENHCS";
             r.target.angularUnit = "GONS";
         },
         ""},
        // A unit that is named must be one of the angular units, whatever the format asks for.
        {"ENH.METERS.FURLONGS",
         [](OptionsRecord& r) {
             // ENH has no angle to express, so the unit would not be used; it is refused all the
             // same because it is named.
             r.target.formatId = "ENH";
             r.target.angularUnit = "FURLONGS";
         },
         "The target format ENH.METERS.FURLONGS: \"FURLONGS" + notAngular},
        {"LPH.METERS.PPM",
         [](OptionsRecord& r) {
             r.source.formatId = "LPH";
             r.source.angularUnit = "PPM";
         },
         "The source format LPH.METERS.PPM: \"PPM" + notAngular},
        {"unit names are case-sensitive",
         [](OptionsRecord& r) { r.target.angularUnit = "degrees"; },
         "The target format IENH.METERS.degrees: \"degrees" + notAngular},
        {"a KML target with a unit of no angle",
         [](OptionsRecord& r) {
             r.target.formatId = "KML";
             r.target.angularUnit = "INCHES";
         },
         "The target format KML.METERS.INCHES: \"INCHES" + notAngular},
        {"a validity area in a unit of no angle",
         [](OptionsRecord& r) {
             // Empty parts keep their dots when an angular unit follows: an empty format, an empty
             // linear unit and PPM are shown as "..PPM".
             r.getValidityArea = 1;
             r.source.formatId.clear();
             r.source.linearUnit.clear();
             r.source.angularUnit = "PPM";
         },
         "The source format ..PPM: \"PPM" + notAngular},
        {"a list query with an unknown unit",
         [](OptionsRecord& r) {
             r.getUom = 1;
             r.target.angularUnit = "FURLONGS";
         },
         "The target format IENH.METERS.FURLONGS: \"FURLONGS" + notAngular},
        {"ENH.METERS.SECONDS", [](OptionsRecord& r) { r.target.angularUnit = "SECONDS"; }, ""},
        {"a unit query asks for the units",
         [](OptionsRecord& r) {
             // ENHCS without an angular unit is refused outside a query; here the run is asking
             // which units exist, so it passes.
             r.getUom = 1;
             r.target.formatId = "ENHCS";
         },
         ""},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for each row keeps one change from reaching the next. The linear unit is
        // not set below: it is the METERS of ResetOptions, which the expected messages show.
        OptionsRecord record;
        ResetOptions(&record);
        record.source.geodeticCRSid = "RGF93G";
        record.source.formatId = "ILPH";
        record.source.angularUnit = "DEGREES";
        record.target.geodeticCRSid = "LAMB93";
        record.target.formatId = "IENH";
        // Runs after the base values are in place, so a change can replace or clear them.
        c.change(record);
        std::string error;
        try {
            CheckFormats(&record);
        } catch (const std::string& text) {
            error = text;
        }
        EXPECT_EQ(error, c.error);
    }
}

// The letters of each side against the type of its CRS in the sample catalogue: RGF93GEO
// geocentric, RGF93G and WGS84G geographic, LAMB93 and LAEA_EU projected (LAEA_EU by the Lambert
// azimuthal equal-area, which gives no convergence and no scale error).
TEST(CheckFormatsFitCRS, LettersFitTheCRSOfTheirSide) {
    GeodeticSet set;
    // Loaded once and shared by the rows. A CRS that the set lacks passes the check, so with an
    // empty set only the rows that expect an error would fail.
    loadMetadata(processing_test::SampleCatalogue(), &set, 0);
    struct FitCase {
        std::string side;
        std::string crs;
        std::string format;
        std::string error;  // the text after "The <side> format <format> does not fit the ", or
                            // a whole message when it begins with "The "
        int kind = KIND_BASIC;
    };
    const std::string geocentric = "geocentric CRS RGF93GEO: ";
    const std::string geographic = "geographic CRS RGF93G: ";
    const std::string projected = "projected CRS LAMB93: ";
    const std::string onlyEN = "E and N are only for a projected CRS";
    const std::string onlyCS = "C and S are only for a projected CRS";
    const std::string onlyXYZ = "X, Y and Z are only for a geocentric CRS";
    const std::string laea =
        "The target CRS LAEA_EU (Lambert azimuthal equal-area) gives no meridian convergence or "
        "scale error";
    // The rows also fix which complaint wins. XYZLPHEN breaks two rules on RGF93G and is refused
    // for E and N, so those letters are tested before X, Y and Z; on LAMB93, where E and N fit,
    // the same format is refused for X, Y and Z. C and S on LAEA_EU are refused for a target only,
    // while D alone passes there.
    const std::vector<FitCase> cases = {
        // Targets: geocentric X Y Z and L P H, geographic L P H, projected E N, L P H and C S.
        {"target", "RGF93GEO", "IXYZ", ""},
        {"target", "RGF93GEO", "XYZLPHV", ""},  // the desktop's copy of a geocentric target point
        {"target", "RGF93GEO", "ILPHD", ""},
        {"target", "RGF93GEO", "XYZEN", geocentric + onlyEN},
        {"target", "RGF93GEO", "IXYZCS", geocentric + onlyCS},
        {"target", "RGF93G", "ILPH", ""},
        {"target", "RGF93G", "ILPV", ""},
        {"target", "RGF93G", "LPHV", ""},  // the desktop's copy of a geographic target point
        {"target", "RGF93G", "IH", ""},
        {"target", "RGF93G", "IENH", geographic + onlyEN},
        {"target", "RGF93G", "NE", geographic + onlyEN},
        {"target", "RGF93G", "ILPCS", geographic + onlyCS},
        {"target", "RGF93G", "IXYZ", geographic + onlyXYZ},
        {"target", "RGF93G", "XYZLPHEN", geographic + onlyEN},
        {"target", "LAMB93", "IENHCS", ""},
        {"target", "LAMB93", "ENHLPH", ""},
        {"target", "LAMB93", "ENHLPHV", ""},  // the desktop's copy of a projected target point
        {"target", "LAMB93", "ENHVLPHV", ""},
        {"target", "LAMB93", "IENHD", ""},
        {"target", "LAMB93", "IXYZ", projected + onlyXYZ},
        {"target", "LAMB93", "XYZLPHEN", projected + onlyXYZ},
        {"target", "LAEA_EU", "ENH", ""},
        {"target", "LAEA_EU", "IENHD", ""},
        {"target", "LAEA_EU", "IENHCS", laea},
        {"target", "LAEA_EU", "LPCS", laea},
        // The letters that KML and GPX are written with fit every CRS type.
        {"target", "LAMB93", "ILPH", "", KIND_KML},
        {"target", "RGF93GEO", "ILPV", "", KIND_GPX},
        // Sources: read by the coordinates of their CRS, which the format must hold.
        {"source", "RGF93GEO", "IXYZ", ""},
        {"source", "RGF93GEO", "XYZLPH", ""},
        {"source", "RGF93GEO", "ILPH",
         "geocentric CRS RGF93GEO: a point of a geocentric CRS is "
         "read from X, Y and Z"},
        {"source", "RGF93GEO", "ENH", geocentric + onlyEN},
        {"source", "RGF93G", "ILPH", ""},
        {"source", "RGF93G", "PLV", ""},
        {"source", "WGS84G", "ENH", "geographic CRS WGS84G: " + onlyEN},
        {"source", "RGF93G", "IH", geographic + "a point of a geographic CRS is read from L and P"},
        {"source", "RGF93G", "LPHCS", geographic + onlyCS},
        {"source", "RGF93G", "XYZ", geographic + onlyXYZ},
        {"source", "LAMB93", "IENH", ""},
        {"source", "LAMB93", "ENHCS", ""},  // a file this system wrote: C and S are skipped
        {"source", "LAEA_EU", "ENCS", ""},
        {"source", "LAMB93", "ILPH", projected + "a point of a projected CRS is read from E and N"},
        {"source", "LAMB93", "IXYZ", projected + onlyXYZ},
        {"source", "LAMB93", "ILPH", projected + "a point of a projected CRS is read from E and N",
         KIND_KML},
        {"source", "RGF93G", "ILPH", "", KIND_GPX},
        // A CRS that the catalogue lacks, or one that is no geodetic CRS, is the set-up's affair.
        {"source", "NOT_A_CRS", "ENH", ""},
        {"target", "SYNTHH", "ENH", ""},
        {"target", "", "ENH", ""},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.side + " " + c.crs + " " + c.format);
        OptionsRecord record;
        ResetOptions(&record);
        EndpointOptions& side = c.side == "target" ? record.target : record.source;
        side.geodeticCRSid = c.crs;
        side.formatId = c.format;
        // The fit check is called on its own here, without the format checks that would derive the
        // kind from the format, so the row supplies it.
        side.dataFileKind = c.kind;
        // For a KML or GPX side the message names the kind and not the letters: ILPH with KIND_KML
        // on LAMB93 is reported as "The source format KML does not fit the projected CRS LAMB93:
        // ...". DataFileKind is indexed by the kind.
        const std::string shown = c.kind == KIND_BASIC ? c.format : DataFileKind[c.kind];
        std::string expected = c.error;
        // rfind with position 0 can match only at the start, so this is a "begins with" test.
        // Empty texts stay empty and whole messages stay whole; the rest get their opening here,
        // for example "The target format NE does not fit the geographic CRS RGF93G: E and N are
        // only for a projected CRS".
        if (!expected.empty() && expected.rfind("The ", 0) != 0) {
            expected = "The " + c.side + " format " + shown + " does not fit the " + expected;
        }
        std::string error;
        try {
            CheckFormatsFitCRS(record, set);
        } catch (const std::string& text) {
            error = text;
        }
        EXPECT_EQ(error, expected);
    }
}

TEST(CheckPointRunKinds, RefusesKindsWithoutReaderOrWriter) {
    // The format texts come last and default to "F", which stands for any text that is not empty;
    // only the rows about a missing format override them.
    struct KindCase {
        int source;
        int target;
        std::string error;
        std::string sourceFormat = "F";  // the format texts that gave the kinds
        std::string targetFormat = "F";
    };
    const std::string noReader = NoPointReaderMessage + ": ";
    const std::string noWriter = NoPointWriterMessage + ": ";
    // A missing format outranks a kind without reader: GDAL_OGR with the text "F" is refused by
    // name, with an empty text as not given. When both sides are missing, the source is reported.
    // A number outside the known kinds, 99, is shown as UNDEFINED.
    const std::vector<KindCase> cases = {
        {KIND_BASIC, KIND_BASIC, ""},
        {KIND_KML, KIND_GPX, ""},
        {KIND_GPX, KIND_KML, ""},
        {KIND_BASIC, KIND_KML, ""},
        {KIND_GDAL_OGR, KIND_BASIC, noReader + "GDAL_OGR"},
        {KIND_NMEA, KIND_BASIC, noReader + "NMEA"},
        {KIND_UNDEFINED, KIND_BASIC, noReader + "UNDEFINED"},
        {KIND_BASIC, KIND_GDAL_OGR, noWriter + "GDAL_OGR"},
        {KIND_KML, KIND_NMEA, noWriter + "NMEA"},
        {KIND_BASIC, 99, noWriter + "UNDEFINED"},
        // An empty format (which the format check makes GDAL_OGR) is a format not given.
        {KIND_GDAL_OGR, KIND_BASIC, SourceFormatMissingMessage, ""},
        {KIND_BASIC, KIND_GDAL_OGR, TargetFormatMissingMessage, "F", ""},
        {KIND_GDAL_OGR, KIND_GDAL_OGR, SourceFormatMissingMessage, "", ""},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.error);
        OptionsRecord record;
        ResetOptions(&record);
        // Kinds and texts are set by hand, with no format check in between, so a row can pair
        // values freely, such as KIND_NMEA with the text "F".
        record.source.dataFileKind = c.source;
        record.target.dataFileKind = c.target;
        record.source.formatId = c.sourceFormat;
        record.target.formatId = c.targetFormat;
        std::string error;
        try {
            CheckPointRunKinds(&record);
        } catch (const std::string& text) {
            error = text;
        }
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
