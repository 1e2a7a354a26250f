// Tests of conversions: parameters, the plain holder and the choice of projection.

#include "operations/projections/conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>

#include "operations/projections/factory.h"
#include "operations/projections/gauss_laborde.h"
#include "operations/projections/laea.h"
#include "operations/projections/lcc.h"
#include "operations/projections/polar_stereographic.h"
#include "operations/projections/tmerc.h"
#include "projection_fixture.h"

namespace {

constexpr double kA = 6378137.0;
constexpr double kE2 = 0.006694380022900787;  // GRS80

TEST(ConversionSetParameter, StoresByNameAndIgnoresExactZeros) {
    // One object serves the whole test, so each call works on what the earlier ones left behind.
    // The order matters for K0 and X0, which are set twice.
    Conversion conversion;
    conversion.SetParameter("K0", 0.9996, "");
    // The earlier 0.9996 has to survive this call. It follows that SetParameter cannot put a field
    // back to zero; that takes Reset or a direct assignment.
    conversion.SetParameter("K0", 0.0, "");  // a zero is never stored
    EXPECT_EQ(conversion.K0, 0.9996);
    conversion.SetParameter("LAMBDA0", 3.0, "DEGREES");
    EXPECT_DOUBLE_EQ(conversion.LAMBDA0, 3.0 * kDegree);
    // If the unit were applied, 250 would become about 4.36, so the exact comparison shows that
    // the number is stored as given.
    conversion.SetParameter("X0", 250.0, "DEGREES");  // lengths and K0 take no unit
    EXPECT_EQ(conversion.X0, 250.0);
    conversion.SetParameter("Y0", -5.5, "RADIANS");
    EXPECT_EQ(conversion.Y0, -5.5);
    // A full circle has 400 gons, so 50 gons are 50 * 0.9 = 45 degrees.
    conversion.SetParameter("PHI0", 50.0, "GONS");
    EXPECT_DOUBLE_EQ(conversion.PHI0, 45.0 * kDegree);
    conversion.SetParameter("PHI1", 1.0, "RADIANS");
    EXPECT_EQ(conversion.PHI1, 1.0);
    // The digits after the point are minutes, not a decimal fraction: 44.3 is 44 + 30 / 60 = 44.5
    // degrees. Read as decimal degrees it would be wrong by 0.2 degrees.
    conversion.SetParameter("PHI2", 44.3, "DMS");  // 44 degrees 30'
    EXPECT_NEAR(conversion.PHI2, 44.5 * kDegree, 1e-15);
    conversion.SetParameter("PHI3", 7.0, "DEGREES");  // unknown names are ignored
    conversion.SetParameter("X0", std::nan(""), "");  // a NaN is not 0: stored
    EXPECT_TRUE(std::isnan(conversion.X0));
    // An angle with an unknown unit throws a std::string. Unit names are case-sensitive, so the
    // lower-case spelling in the next call is refused too.
    EXPECT_THROW(conversion.SetParameter("PHI0", 1.0, "INCHES"), std::string);
    EXPECT_THROW(conversion.SetParameter("PHI0", 1.0, "degrees"), std::string);
}

TEST(Conversion, BaseClassPassesCoordinatesThroughAndResets) {
    Conversion conversion;
    conversion.computeConvergenceScale = true;
    // The outputs start at -1 so that the zeros expected below prove that Forward wrote C and S,
    // even though the plain conversion has nothing to compute for them.
    double x = -1, y = -1, C = -1, S = -1;
    EXPECT_EQ(conversion.Forward(1.0, 2.0, &x, &y, &C, &S), 0);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);
    EXPECT_EQ(C, 0.0);
    EXPECT_EQ(S, 0.0);
    EXPECT_EQ(conversion.Inverse(3.0, 4.0, &x, &y, &C, &S), 0);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 4.0);

    // Each numeric argument differs from zero, as do a and e2 set below, so a field that Reset
    // forgets cannot pass by having been zero already.
    Conversion filled =
        MakeDefinition("C1", "PRCM020from2Dto2D", 3.0, 1.0, 2.0, 4.0, 0.9996, 5.0, 6.0, 2.3);
    filled.a = kA;
    filled.e2 = kE2;
    filled.extraText1 = "x";
    filled.computeConvergenceScale = true;
    filled.Reset();
    EXPECT_EQ(filled.id, "");
    // The values put in are all positive and cannot cancel one another, so one comparison of the
    // sum with 0 covers the ten fields.
    EXPECT_EQ(filled.a + filled.e2 + filled.LAMBDA0 + filled.PHI0 + filled.PHI1 + filled.PHI2 +
                  filled.K0 + filled.X0 + filled.Y0 + filled.primeMeridianLongitude,
              0.0);
    EXPECT_TRUE(filled.initParamMethodId.empty() && filled.forwardMethodId.empty() &&
                filled.inverseMethodId.empty() && filled.extraText1.empty() &&
                filled.primeMeridianId.empty());
    EXPECT_FALSE(filled.meridianShifted || filled.computeConvergenceScale);
}

TEST(Conversion, ProjectionTakesTheMeridianShiftTheDefinitionKeepsItsLongitude) {
    // Degrees, like the other angles given to MakeDefinition; the projection holds radians, hence
    // the factor kDegree in the checks.
    const double paris = 2.337229166666667;
    Conversion shifted = MakeDefinition("L2E", "PRCM014from2Dto2D", 0.5, 46.8, 0.0, 0.0, 0.99987742,
                                        600000.0, 2200000.0, paris);
    shifted.extraText1 = "kept";
    const ProjectionLCC projection(shifted, 6378249.2, 0.0068034876462998994);
    // Only the projection's own longitude moves: 0.5 + 2.337229166666667 = 2.837229166666667
    // degrees. If the constructor changed the definition as well, a second projection built from
    // it would count the Paris meridian twice.
    EXPECT_DOUBLE_EQ(shifted.LAMBDA0, 0.5 * kDegree);
    EXPECT_DOUBLE_EQ(projection.LAMBDA0, (0.5 + paris) * kDegree);
    EXPECT_EQ(projection.a, 6378249.2);
    EXPECT_EQ(projection.initParamMethodId, "PRCM014from2Dto2D");
    EXPECT_EQ(projection.forwardMethodId, "");  // emptied by the set-up
    EXPECT_EQ(projection.inverseMethodId, "");
    EXPECT_EQ(projection.extraText1, "kept");
    EXPECT_EQ(projection.status, STATUS_AUTHORITATIVE);
    EXPECT_EQ(projection.reversibility, REV_DIRECT);
    // The same as a conversion defined on Greenwich with the summed longitude of origin.
    const ProjectionLCC greenwich(MakeDefinition("L2EG", "PRCM014from2Dto2D", 0.5 + paris, 46.8,
                                                 0.0, 0.0, 0.99987742, 600000.0, 2200000.0),
                                  6378249.2, 0.0068034876462998994);
    double E1, N1, E2, N2, C, S;
    ASSERT_EQ(projection.Forward(4.0 * kDegree, 48.0 * kDegree, &E1, &N1, &C, &S), 0);
    ASSERT_EQ(greenwich.Forward(4.0 * kDegree, 48.0 * kDegree, &E2, &N2, &C, &S), 0);
    // The two longitudes of origin may be summed in different units and so round differently;
    // EXPECT_DOUBLE_EQ leaves room for four units in the last place.
    EXPECT_DOUBLE_EQ(E1, E2);
    EXPECT_DOUBLE_EQ(N1, N2);
}

TEST(Conversion, ProjectionResetClearsItsConstants) {
    ProjectionGLab glab(
        MakeDefinition("G", "PRCM053from2Dto2D", 55.5, -21.1, 0.0, 0.0, 1.0, 1.0, 2.0), kA, kE2);
    // The copy is taken before Reset, and its radius is checked afterwards, to show that the two
    // objects share no constants.
    ProjectionGLab copy = glab;  // value semantics
    glab.Reset();
    // These are the constants that ProjectionGLab adds to the base class. A Reset that cleared
    // only the inherited fields would leave them standing, with a radius that no longer matches a
    // = 0.
    EXPECT_EQ(glab.lambdaC + glab.phiC + glab.c + glab.exponent + glab.radius + glab.xs + glab.ys,
              0.0);
    EXPECT_EQ(glab.a, 0.0);
    EXPECT_NE(copy.radius, 0.0);
}

// A linked projected CRS on a GRS80 frame whose system has the prime meridian "GREENWICH".
struct LinkedCRS {
    // The CRS and the frame are linked by raw pointers to members of this same object. An instance
    // must therefore outlive their use and must not be copied, because the copy's pointers would
    // still lead to the first object.
    GeodeticReferenceSystem system;
    GeodeticReferenceFrame frame;
    Conversion definition;
    CRS crs;

    LinkedCRS(const std::string& method, int type = PROJECTED) {
        system.primeMeridianId = "GREENWICH";
        frame.semiMajorAxis = kA;
        frame.squareEccentricity = kE2;
        frame.system = &system;
        // One set of parameters has to satisfy every method in the table of projections below, so
        // it carries a latitude of origin, two parallels and a scale factor together.
        definition = MakeDefinition("CONV", method, 3.0, 46.5, 44.0, 49.0, 0.9996, 0.0, 0.0);
        crs.id = "CRS1";
        crs.crsType = type;
        crs.frame = &frame;
        crs.definingConversion = &definition;
    }
};

// The cast gives null for another class and also for an empty pointer. Every instantiation has the
// same signature, which lets the table below store them as plain function pointers.
template <class Projection>
bool Is(const std::unique_ptr<Conversion>& conversion) {
    return dynamic_cast<const Projection*>(conversion.get()) != nullptr;
}

TEST(InitConversion, ChoosesTheProjectionByMethodId) {
    const struct {
        const char* method;
        bool (*is)(const std::unique_ptr<Conversion>&);
    } cases[] = {{"PRCM014from2Dto2D", Is<ProjectionLCC>},
                 {"PRCM012from2Dto2D", Is<ProjectionLCC>},
                 {"PRCM013from2Dto2D", Is<ProjectionLCC>},
                 {"PRCM020from2Dto2D", Is<ProjectionTMerc>},
                 {"PRCM030from2Dto2D", Is<ProjectionTMerc>},
                 {"GLSBIDfrom2Dto2D", Is<ProjectionGLab>},
                 {"GLSEIDfrom2Dto2D", Is<ProjectionGLab>},
                 {"PRCM053from2Dto2D", Is<ProjectionGLab>},
                 {"PRCM015from2Dto2D", Is<ProjectionLAEA>},
                 {"PRCM093from2Dto2D", Is<ProjectionSouthPolarStereographic>},
                 {"PRCM094from2Dto2D", Is<ProjectionSouthPolarStereographic>},
                 {"PRCM095from2Dto2D", Is<ProjectionSouthPolarStereographic>}};
    for (const auto& c : cases) {
        LinkedCRS linked(c.method);
        const std::unique_ptr<Conversion> conversion = InitConversion(&linked.crs);
        // Fatal on purpose: the lines below dereference the pointer.
        ASSERT_NE(conversion, nullptr);
        EXPECT_TRUE(c.is(conversion)) << c.method;
        EXPECT_EQ(conversion->a, kA);
        EXPECT_EQ(conversion->e2, kE2);
    }
}

TEST(InitConversion, SetsTheMeridianShiftFromTheFramesSystem) {
    LinkedCRS linked("PRCM030from2Dto2D");
    // The ids of the definition and of the frame's system agree, so the longitude of 0.04 set next
    // must be ignored and the origin stays at 3 degrees.
    linked.definition.primeMeridianId = "GREENWICH";
    linked.definition.primeMeridianLongitude = 0.04;
    EXPECT_DOUBLE_EQ(InitConversion(&linked.crs)->LAMBDA0, 3.0 * kDegree);
    EXPECT_FALSE(linked.definition.meridianShifted);
    // Now the ids differ and the shift applies. primeMeridianLongitude is in radians: 3 degrees
    // are 0.05236, plus 0.04 gives 0.09236.
    linked.definition.primeMeridianId = "PARIS";
    EXPECT_DOUBLE_EQ(InitConversion(&linked.crs)->LAMBDA0, 3.0 * kDegree + 0.04);
    // InitConversion records its decision in the linked definition itself, so the call has a side
    // effect on the CRS it is given. The longitude of origin there stays unshifted, which keeps
    // repeated calls from adding up.
    EXPECT_TRUE(linked.definition.meridianShifted);
    EXPECT_DOUBLE_EQ(linked.definition.LAMBDA0, 3.0 * kDegree);
}

TEST(InitConversion, OtherCRSTypesGetAPlainConversion) {
    for (int type : {GEOCENTRIC, GEOGRAPHIC}) {
        LinkedCRS linked("", type);
        const std::unique_ptr<Conversion> conversion = InitConversion(&linked.crs);
        const Conversion& plain = *conversion;
        // typeid on a reference to a polymorphic object names its real class. A dynamic_cast to
        // Conversion would not do here, since it succeeds for every projection as well.
        EXPECT_EQ(typeid(plain), typeid(Conversion));
        EXPECT_EQ(conversion->a, kA);
        EXPECT_EQ(conversion->e2, kE2);
        EXPECT_EQ(conversion->initParamMethodId, "");
        EXPECT_EQ(conversion->status, STATUS_AUTHORITATIVE);
    }
}

TEST(InitConversion, RefusesUnknownMethodsMissingLinksAndMeaninglessParameters) {
    LinkedCRS unknown("PRCM999from2Dto2D");
    // EXPECT_THROW checks only the type of the exception. Where the wording counts, the test
    // catches the string itself, and ADD_FAILURE reports the case in which nothing was thrown.
    try {
        InitConversion(&unknown.crs);
        ADD_FAILURE() << "unknown method accepted";
    } catch (const std::string& message) {
        EXPECT_EQ(message, "InitConversion: DefiningConversion->initParamMethodId uninitialized");
    }
    LinkedCRS noConversion("PRCM030from2Dto2D");
    noConversion.crs.definingConversion = nullptr;
    EXPECT_THROW(InitConversion(&noConversion.crs), std::string);
    LinkedCRS noFrame("PRCM030from2Dto2D");
    noFrame.crs.frame = nullptr;
    try {
        InitConversion(&noFrame.crs);
        ADD_FAILURE() << "CRS without frame accepted";
    } catch (const std::string& message) {
        EXPECT_EQ(message, "InitConversion: geodetic frame of CRS CRS1 not found");
    }
    LinkedCRS noScale("PRCM030from2Dto2D");
    // Assigned directly because SetParameter ignores a zero and would leave 0.9996 in place.
    noScale.definition.K0 = 0.0;
    try {
        InitConversion(&noScale.crs);
        ADD_FAILURE() << "K0 = 0 accepted";
    } catch (const std::string& message) {
        // This text names the conversion and its method, in the form the projection constructors
        // use for their faults, and it must reach the caller of InitConversion unchanged.
        EXPECT_EQ(message,
                  "Conversion CONV (PRCM030from2Dto2D): the scale factor K0 must be above 0");
    }
}

}  // namespace
