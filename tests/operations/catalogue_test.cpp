// The shipped sample catalogue: it loads and links, its objects carry the EPSG parameters they
// were written from, and the catalogue look-ups answer on it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "model/names.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "operations/projections/factory.h"
#include "tests/operations/catalogue_support.h"

using catalogue_test::kDegree;

namespace {

// Radians in one grad: 200 grads make a half turn, so one grad is 0.9 degree. The Paris meridian,
// 2.5969213 grads east of Greenwich, is 2.33722917 degrees or about 0.0407923443 radians.
constexpr double kGon = 3.14159265358979323846 / 200.0;

// e2 from the inverse flattening.
double SquareEccentricityFromInverseFlattening(double inverseFlattening) {
    // The squared eccentricity is 1 - (1 - f)^2, which expands to f * (2 - f). For 298.257222101,
    // f is about 0.00335281 and the result about 0.00669438. The argument must not be zero.
    const double f = 1.0 / inverseFlattening;
    return f * (2.0 - f);
}

// One catalogue is loaded for the whole suite and shared by its tests through `set_`. The expected
// counts, links and values hold in whatever order the tests run, so a test must not alter the set
// in a way another can notice.
class SampleCatalogue : public ::testing::Test {
  protected:
    // Runs once, before the first test of the suite. The load is not wrapped in `ThrownText`, so
    // an error text leaves here as an exception instead of being compared.
    static void SetUpTestSuite() {
        set_ = new GeodeticSet();
        loadMetadata(catalogue_test::SampleCatalogue(), set_, 0);
    }
    static void TearDownTestSuite() {
        delete set_;
        set_ = nullptr;
    }

    // Takes any form that `FindCRS` accepts, such as "LAMB93" or "EPSG:3031", and the id must
    // exist in the sample. The check is an EXPECT because gtest's ASSERT macros cannot be used in
    // a function that returns a value. The reference points into the shared set and ends with it.
    static const CRS& Crs(const std::string& id) {
        const CRS* crs = set_->FindCRS(id);
        EXPECT_NE(crs, nullptr) << id;
        return *crs;
    }
    static const GeodeticReferenceFrame& Frame(const std::string& id) {
        const GeodeticReferenceFrame* frame = set_->FindGeodeticFrame(id);
        EXPECT_NE(frame, nullptr) << id;
        return *frame;
    }
    // Searches only the geodetic transformations, by exact id; the vertical grid transformation is
    // in another list. An unknown id records a failure and yields the first transformation, so the
    // caller still has a valid reference, but its later checks may then fail too.
    static const Transformation& GeodeticTransformation(const std::string& id) {
        for (const Transformation& transformation : set_->geodeticTransformations) {
            if (transformation.id == id) return transformation;
        }
        ADD_FAILURE() << id;
        return set_->geodeticTransformations.front();
    }

    // Static because gtest builds a new fixture object for each test, while the catalogue has to
    // outlive them all and be reachable from the static set-up and tear-down.
    static GeodeticSet* set_;
};

GeodeticSet* SampleCatalogue::set_ = nullptr;

TEST_F(SampleCatalogue, HoldsEveryObjectAndTheKeyFrame) {
    EXPECT_EQ(set_->ellipsoids.size(), 3u);
    EXPECT_EQ(set_->meridians.size(), 2u);
    EXPECT_EQ(set_->geodeticSystems.size(), 5u);
    EXPECT_EQ(set_->geodeticFrames.size(), 5u);
    EXPECT_EQ(set_->verticalSystems.size(), 1u);
    EXPECT_EQ(set_->verticalFrames.size(), 1u);
    EXPECT_EQ(set_->geodeticTransformations.size(), 3u);
    EXPECT_EQ(set_->verticalTransformations.size(), 1u);
    EXPECT_EQ(set_->conversions.size(), 10u);
    EXPECT_EQ(set_->crs.size(), 19u);
    EXPECT_EQ(set_->GetKeyGeodeticFrameId(), "WGS84");
    // The directory keeps its trailing slash; the grid test below expects a data file path that is
    // this directory followed directly by the relative grid name.
    EXPECT_EQ(set_->metadataDirectory, catalogue_test::SampleDirectory());
}

TEST_F(SampleCatalogue, EveryCrsIsLinkedToItsFrameAndConversion) {
    for (const CRS& crs : set_->crs) {
        SCOPED_TRACE(crs.id);
        // An ASSERT, so that an unlinked CRS ends the test before the next line dereferences the
        // pointer.
        ASSERT_NE(crs.frame, nullptr);
        // A non-null link is not enough: it must lead to the object whose id the CRS names, which
        // would expose links made to the wrong element.
        EXPECT_EQ(crs.frame->id, crs.referenceFrameId);
        // Only a vertical CRS may lack an EPSG code. SYNTHH passes whether it has one or not,
        // while LAMB93 without a code would fail.
        EXPECT_FALSE(crs.epsgCode.empty() && crs.crsType != VERTICAL);
        EXPECT_GT(crs.area, 0.0);
        if (crs.crsType == PROJECTED) {
            ASSERT_NE(crs.definingConversion, nullptr);
            EXPECT_EQ(crs.definingConversion->id, crs.definingConversionId);
            EXPECT_FALSE(crs.definingConversion->initParamMethodId.empty());
        }
    }
    EXPECT_EQ(Crs("LAMB93").referenceFrameId, "RGF93");
    EXPECT_EQ(Crs("LAMB2E").referenceFrameId, "NTFP");
    EXPECT_EQ(Crs("LAEA_EU").referenceFrameId, "ETRS89");
    EXPECT_EQ(Crs("ANTARCTIC_PS").referenceFrameId, "WGS84");
    EXPECT_EQ(Crs("SYNTHH").crsType, VERTICAL);
}

// Frames carry the constants of their ellipsoid and prime meridian (EPSG 7019, 7030, 7011, 8903).
TEST_F(SampleCatalogue, FramesTakeTheirEllipsoidAndMeridian) {
    struct Case {
        const char* frame;
        double a;
        double e2;
        double meridian;
        const char* transformationFrame;
    };
    // This ellipsoid is given by its two semi-axes instead of an inverse flattening, so e2 is 1 -
    // (b/a)^2. The ratio is about 0.9965925 and e2 about 0.0068035.
    const double clarkeRatio = 6356515.0 / 6378249.2;
    // NTFP has the ellipsoid of NTF and differs in its prime meridian. Its transformation frame is
    // therefore expected to be NTF, whereas the other frames name themselves.
    const Case cases[] = {
        {"RGF93", 6378137.0, SquareEccentricityFromInverseFlattening(298.257222101), 0.0, "RGF93"},
        {"ETRS89", 6378137.0, SquareEccentricityFromInverseFlattening(298.257222101), 0.0,
         "ETRS89"},
        {"WGS84", 6378137.0, SquareEccentricityFromInverseFlattening(298.257223563), 0.0, "WGS84"},
        {"NTF", 6378249.2, 1.0 - clarkeRatio * clarkeRatio, 0.0, "NTF"},
        {"NTFP", 6378249.2, 1.0 - clarkeRatio * clarkeRatio, 2.5969213 * kGon, "NTF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const GeodeticReferenceFrame& frame = Frame(c.frame);
        ASSERT_NE(frame.system, nullptr);
        // The axis is compared exactly, as the same decimal number must come back; e2 and the
        // meridian go through arithmetic and get a small tolerance.
        EXPECT_EQ(frame.semiMajorAxis, c.a);
        EXPECT_NEAR(frame.squareEccentricity, c.e2, 1e-15);
        EXPECT_NEAR(frame.primeMeridianLongitude, c.meridian, 1e-15);
        EXPECT_EQ(frame.GetTransformationFrameId(), c.transformationFrame);
        EXPECT_EQ(frame.dimension, DIM_3D);
        EXPECT_GT(frame.area, 0.0);
    }
    EXPECT_EQ(Frame("NTF").GetEllipsoidName(), "Clarke 1880 (EPSG:7011)");
    // The table above computes its expectation with `kGon`, so this literal in radians checks the
    // conversion factor independently.
    EXPECT_NEAR(Frame("NTFP").primeMeridianLongitude, 0.0407923443, 1e-10);
    EXPECT_EQ(Frame("RGF93").GetGeographicCRSId(), "RGF93G");
    EXPECT_EQ(Frame("NTFP").GetGeographicCRSId(), "NTFPG");
}

TEST_F(SampleCatalogue, FramesJoinedToTheKeyFrame) {
    EXPECT_TRUE(Frame("NTF").linkedToKeyFrame);
    EXPECT_TRUE(Frame("RGF93").linkedToKeyFrame);
    EXPECT_TRUE(Frame("ETRS89").linkedToKeyFrame);
    EXPECT_FALSE(Frame("NTFP").linkedToKeyFrame);   // it transforms through NTF
    EXPECT_FALSE(Frame("WGS84").linkedToKeyFrame);  // no transformation from itself to itself
}

// EPSG:1193 NTF to WGS 84 (1): tX -168, tY -60, tZ +320 m, between Clarke 1880 (EPSG:7011) and
// WGS 84.
TEST_F(SampleCatalogue, HelmertTransformationsCarryTheirParameters) {
    const Transformation& ntf = GeodeticTransformation("NTF_WGS84");
    // The size is asserted first because the checks below index up to element 6.
    ASSERT_EQ(ntf.initValues.size(), 7u);
    EXPECT_EQ(ntf.initValues[0], -168.0);
    EXPECT_EQ(ntf.initValues[1], -60.0);
    EXPECT_EQ(ntf.initValues[2], 320.0);
    // A translation-only transformation still fills all seven values. The rotations and the scale
    // are zero, so "no scaling" is held as a zero difference and not as a factor of 1.
    for (int i = 3; i < 7; ++i) EXPECT_EQ(ntf.initValues[i], 0.0);
    EXPECT_EQ(ntf.Layout, LAYOUT_CONSTANT);
    EXPECT_EQ(ntf.crs_type, GEOCENTRIC);
    EXPECT_EQ(ntf.status, STATUS_AUTHORITATIVE);
    EXPECT_TRUE(ntf.IsReversible());
    EXPECT_EQ(ntf.PrecisionCodeInit, 5);
    // The _F constants belong to the source ellipsoid and the _T constants to the target. The two
    // axes differ by 112.2 m, so swapped ends would show here.
    EXPECT_EQ(ntf.MAJOR_F, 6378249.2);
    EXPECT_EQ(ntf.MAJOR_T, 6378137.0);
    EXPECT_EQ(ntf.epsgCode, "1193");
    // Bounds are held in radians with west negative: 4.87 degrees W becomes about -0.0850.
    EXPECT_NEAR(ntf.WestBound, -4.87 * kDegree, 1e-12);
    EXPECT_NEAR(ntf.NorthBound, 51.14 * kDegree, 1e-12);
}

// The synthetic height grid: its extent comes from the grid header, its ellipsoid from RGF93.
TEST_F(SampleCatalogue, VerticalGridTransformationTakesItsHeaderExtent) {
    ASSERT_EQ(set_->verticalTransformations.size(), 1u);
    const Transformation& grid = set_->verticalTransformations.front();
    EXPECT_EQ(grid.GetDataFileName(),
              catalogue_test::SampleDirectory() + "grids/synthetic_height.tac");
    // Loading the catalogue reads only the grid's header. That is enough for the size and extent
    // checked below; the values are loaded separately through `LoadGrid`.
    EXPECT_EQ(grid.LoadingType, LOAD_HEADER);
    // Nodes lie on both edges, so there is one more column than there are steps: 16 columns span
    // the 15 degrees from -5 to 10, and 12 lines span the 11 degrees from 41 to 52, a spacing of 1
    // degree each way.
    EXPECT_EQ(grid.N_col, 16);
    EXPECT_EQ(grid.N_lines, 12);
    EXPECT_NEAR(grid.WestBound, -5.0 * kDegree, 1e-12);
    EXPECT_NEAR(grid.EastBound, 10.0 * kDegree, 1e-12);
    EXPECT_NEAR(grid.SouthBound, 41.0 * kDegree, 1e-12);
    EXPECT_NEAR(grid.NorthBound, 52.0 * kDegree, 1e-12);
    // The area is the plain product of the longitude and latitude spans in square radians, with no
    // cosine of latitude: 165 square degrees, about 0.05026.
    EXPECT_NEAR(grid.area, 15.0 * 11.0 * kDegree * kDegree, 1e-12);
    EXPECT_EQ(grid.GetSourceFrameId(), "SYNTHV");
    EXPECT_EQ(grid.GetTargetFrameId(), "RGF93");
    EXPECT_EQ(grid.MAJOR_T, 6378137.0);
    EXPECT_NEAR(grid.SQ_EXC_T, SquareEccentricityFromInverseFlattening(298.257222101), 1e-15);
    ASSERT_EQ(set_->verticalFrames.size(), 1u);
    EXPECT_NE(set_->verticalFrames.front().system, nullptr);
    EXPECT_EQ(set_->GetVerticalFrameName("SYNTHV"), "Synthetic vertical frame (test only)");
}

// Conversion parameters in radians from degrees and grads (EPSG 18085, 18082, 19992).
TEST_F(SampleCatalogue, ConversionParametersAreInInternalUnits) {
    const Conversion& lambert93 = *Crs("LAMB93").definingConversion;
    EXPECT_EQ(lambert93.initParamMethodId, "PRCM013from2Dto2D");
    EXPECT_NEAR(lambert93.LAMBDA0, 3.0 * kDegree, 1e-15);
    EXPECT_NEAR(lambert93.PHI0, 46.5 * kDegree, 1e-15);
    EXPECT_NEAR(lambert93.PHI1, 49.0 * kDegree, 1e-15);
    EXPECT_NEAR(lambert93.PHI2, 44.0 * kDegree, 1e-15);
    EXPECT_EQ(lambert93.X0, 700000.0);
    EXPECT_EQ(lambert93.Y0, 6600000.0);

    // Looked up by its EPSG code, this is the conversion of LAMB2E. Its latitude of origin, 46.8
    // degrees, is 52 grads.
    const Conversion& zone2 = *Crs("EPSG:27572").definingConversion;
    EXPECT_NEAR(zone2.PHI0, 46.8 * kDegree, 1e-15);
    // The central meridian is zero because longitudes count from Paris; the offset from Greenwich
    // is kept apart in `primeMeridianLongitude`, checked below.
    EXPECT_EQ(zone2.LAMBDA0, 0.0);
    EXPECT_EQ(zone2.K0, 0.99987742);
    EXPECT_EQ(zone2.Y0, 2200000.0);
    EXPECT_EQ(zone2.GetPrimeMeridianId(), "PARIS");
    EXPECT_NEAR(zone2.primeMeridianLongitude, 2.5969213 * kGon, 1e-15);

    const Conversion& polar = *Crs("EPSG:3031").definingConversion;
    EXPECT_EQ(polar.initParamMethodId, "PRCM095from2Dto2D");
    EXPECT_NEAR(polar.PHI0, -71.0 * kDegree, 1e-15);
    EXPECT_EQ(polar.Y0, 2082760.108543);  // false origin on the standard parallel
}

// The projected CRSs of the sample, set up from the catalogue, give the coordinates that PROJ
// (cs2cs 9.1, with the EPSG definitions of the same CRSs) gives for the same points. Longitudes
// of the NTF (Paris) zones are counted from the Paris meridian.
TEST_F(SampleCatalogue, ProjectedCrssReproduceProj) {
    struct Case {
        const char* crs;
        double lon, lat;  // degrees, in the base geographic CRS
        double easting, northing;
    };
    // Signs and origins can be checked by eye. LAMB93 at 2.5 E lies west of its central meridian
    // of 3 E, so its easting is below the false easting of 700000. For LAMB2E, longitude 1.0 means
    // 1 degree east of Paris, or about 3.337 E of Greenwich.
    const Case cases[] = {
        {"LAMB93", 2.5, 47.0, 662007.0061, 6655651.1488},
        {"LAMB1", 0.5, 49.8, 635993.9661, 1233482.2834},
        {"LAMB2E", 1.0, 46.0, 677462.7599, 2111574.0540},
        {"LAMB3", 2.0, 44.0, 760384.2618, 3190838.2950},
        {"LAMB4", 6.5, 42.0, 538239.0644, 4188030.5638},
        {"UTM30W", -3.5, 40.0, 457320.0550, 4427876.9244},
        {"UTM31W", 2.0, 45.0, 421184.6971, 4983436.7683},
        {"UTM32W", 10.0, 50.0, 571666.4475, 5539109.8153},
        {"LAEA_EU", 5.0, 48.0, 3948000.6577, 2777782.3602},
        {"ANTARCTIC_PS", 30.0, -75.0, 819391.6192, 1419227.9158},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crs);
        CRS* crs = set_->FindCRS(c.crs);
        ASSERT_NE(crs, nullptr);
        // The projection is a separate object owned by this loop pass, built from a CRS that stays
        // in the shared set.
        const std::unique_ptr<Conversion> projection = InitConversion(crs);
        double easting = 0.0, northing = 0.0, convergence = 0.0, scale = 0.0;
        // `Forward` takes longitude before latitude, in radians, and returns 0 on success.
        // Asserting that keeps the zero-initialised outputs from being compared after a failure.
        ASSERT_EQ(projection->Forward(c.lon * kDegree, c.lat * kDegree, &easting, &northing,
                                      &convergence, &scale),
                  0);
        // The references are rounded to 0.1 mm, well inside the 1 mm tolerance.
        EXPECT_NEAR(easting, c.easting, 1e-3);
        EXPECT_NEAR(northing, c.northing, 1e-3);
    }
}

TEST_F(SampleCatalogue, FindCrsByIdAndAuthority) {
    struct Case {
        const char* query;
        const char* id;  // nullptr: not found
    };
    // The authority prefix ignores case, as "epsg:4326" is found, but a catalogue id does not, as
    // "lamb93" is not. A bare code such as "2154" is not tried as an EPSG code, and the ZAVF
    // prefix is followed by a catalogue id. Empty queries and empty codes find nothing.
    const Case cases[] = {
        {"LAMB93", "LAMB93"},
        {"EPSG:2154", "LAMB93"},
        {"urn:ogc:def:crs:EPSG::27572", "LAMB2E"},
        {"ZAVF:UTM31W", "UTM31W"},
        {"epsg:4326", "WGS84G"},
        {"lamb93", nullptr},
        {"2154", nullptr},
        {"EPSG:", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const CRS* crs = set_->FindCRS(c.query);
        if (c.id == nullptr) {
            EXPECT_EQ(crs, nullptr);
        } else {
            ASSERT_NE(crs, nullptr);
            EXPECT_EQ(crs->id, c.id);
        }
    }
    EXPECT_EQ(set_->FindGeodeticFrame("NTFP")->GetName(), "NTF (Paris)");
    EXPECT_EQ(set_->FindGeodeticFrame("ntfp"), nullptr);
    // The first CRS on a frame in catalogue order: geocentric CRSs are read before geographic.
    EXPECT_EQ(set_->GetCRSCode("RGF93"), "RGF93GEO");
    // An unknown frame, unlike NTFP here, gives an empty string and no error.
    EXPECT_EQ(set_->GetCRSCode("NTFP"), "NTFPG");
    EXPECT_EQ(set_->GetCRSCode("NOWHERE"), "");
    EXPECT_EQ(set_->GetVerticalFrameName(""), "");
    EXPECT_EQ(set_->GetVerticalFrameName("NOWHERE"), "");
}

TEST_F(SampleCatalogue, Authority) {
    struct Case {
        const char* query;
        const char* authority;
        const char* typeName;  // the CRS type's display name; "-" when left unchanged
    };
    const Case cases[] = {
        {"LAMB93", "ZAVF", "projected"},
        {"ZAVF:RGF93G", "ZAVF", "geographic"},
        {"EPSG:2154", "EPSG", "projected"},
        {"EPSG:4978", "EPSG", "geocentric"},
        {"urn:ogc:def:crs:EPSG::3031", "EPSG", "projected"},
        {"SYNTHH", "ZAVF", "vertical"},
        {"NTFP", "ZAVF", "-"},       // a geodetic frame id
        {"EPSG:6807", "EPSG", "-"},  // a geodetic frame's EPSG code
        {"SYNTHV", "ZAVF", "-"},     // a vertical frame id
        {"EPSG:9999", "none", "-"},
        {"EPSG:", "none", "-"},  // an empty code names nothing
        {"", "none", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // Starts as a marker that is no type name, so a query which must leave the output alone,
        // such as the frame id "NTFP", can be told from one that writes to it.
        std::string typeName = "-";
        EXPECT_EQ(set_->GetAuthority(c.query, &typeName), c.authority);
        EXPECT_EQ(typeName, c.typeName);
    }
    // The type name is optional: a null pointer is accepted and the authority is still returned.
    EXPECT_EQ(set_->GetAuthority("EPSG:2154", nullptr), "EPSG");
}

// An empty format gives comma-separated text and "JSON" an object whose numbers are quoted. For
// NTFPG the western bound is -4.87 - 2.33722917 = -7.20722917.
TEST_F(SampleCatalogue, ValidityArea) {
    EXPECT_EQ(set_->GetValidityArea("EPSG:2154", DEGREES, ""),
              "ID:LAMB93,W:-9.86,S:41.15,E:10.38,N:51.56");
    // The areas of CRSs on the Paris meridian count from Paris: the EPSG boxes (Corsica 8.5 E to
    // 9.63 E of Greenwich, France 4.87 W to 9.63 E) less 2.5969213 gr = 2.33722917 degrees.
    EXPECT_EQ(set_->GetValidityArea("LAMB4", DEGREES, "JSON"),
              "{\"ID\":\"LAMB4\",\"W\":\"6.16277083\",\"S\":\"41.31\",\"E\":\"7.29277083\","
              "\"N\":\"43.07\"}");
    // A geographic CRS takes the box of its frame, which takes its system's.
    EXPECT_EQ(set_->GetValidityArea("NTFPG", DEGREES, ""),
              "ID:NTFPG,W:-7.20722917,S:41.31,E:7.29277083,N:51.14");
    // Whole numbers keep their decimal point but no zeros after it, hence "-180." and "-90.".
    EXPECT_EQ(set_->GetValidityArea("ANTARCTIC_PS", DEGREES, ""),
              "ID:ANTARCTIC_PS,W:-180.,S:-90.,E:180.,N:-60.");
    // An unknown CRS is reported in the returned text, whose leading space is part of the expected
    // result, and not by an exception.
    EXPECT_EQ(set_->GetValidityArea("EPSG:9999", DEGREES, ""), " not found");
}

}  // namespace
