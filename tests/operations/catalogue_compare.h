// Comparison of two loaded and linked catalogues object by object: every object of `expected`
// must be in `actual` under the same id with the same values (bounds to 1e-12 radians, every
// other number exactly), and both must hold the same ids of each kind.
#ifndef ORVEX_TESTS_OPERATIONS_CATALOGUE_COMPARE_H
#define ORVEX_TESTS_OPERATIONS_CATALOGUE_COMPARE_H

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "operations/catalogue/geodeticset.h"

namespace catalogue_test {

// This is an absolute difference. On the ground it is about 6 micrometres, 1e-12 times an Earth
// radius of 6.4e6 m.
constexpr double kBoundTolerance = 1e-12;

// The set drops order and repeats: objects with the ids B, A, A give {A, B}. Two results can
// therefore be compared directly, whatever order the catalogues list their objects in.
template <class T>
std::set<std::string> IdsOf(const std::vector<T>& objects) {
    std::set<std::string> ids;
    for (const T& object : objects) ids.insert(object.id);
    return ids;
}

// Scans from the front and returns the first object with the id, or nullptr when there is none.
// The pointer points into `objects`, so it must not be used after that vector is changed or
// destroyed.
template <class T>
const T* ById(const std::vector<T>& objects, const std::string& id) {
    for (const T& object : objects) {
        if (object.id == id) return &object;
    }
    return nullptr;
}

// Takes the base type, so systems, frames, CRSs and transformations can all be passed directly.
inline void ExpectSameBox(const OrvexBoundedObject& expected, const OrvexBoundedObject& actual) {
    EXPECT_NEAR(actual.WestBound, expected.WestBound, kBoundTolerance);
    EXPECT_NEAR(actual.EastBound, expected.EastBound, kBoundTolerance);
    EXPECT_NEAR(actual.SouthBound, expected.SouthBound, kBoundTolerance);
    EXPECT_NEAR(actual.NorthBound, expected.NorthBound, kBoundTolerance);
    // Whether there is a box is a yes or no answer, so it is compared without tolerance and apart
    // from the four numbers.
    EXPECT_EQ(actual.HasBox(), expected.HasBox());
}

// Calls `check(expected object, actual object)` for every object of `expected` after checking
// that both vectors hold the same ids.
template <class T, class Check>
void ForEachPair(const std::vector<T>& expected, const std::vector<T>& actual, const char* kind,
                 Check check) {
    // The trace lasts until the function returns, so failures raised inside `check` also name the
    // kind of object.
    SCOPED_TRACE(kind);
    // The loop below walks `expected` only, so this is the one place where an extra id in `actual`
    // is noticed. As an EXPECT it lets the comparison go on after a difference.
    EXPECT_EQ(IdsOf(actual), IdsOf(expected));
    for (const T& e : expected) {
        SCOPED_TRACE(e.id);
        const T* a = ById(actual, e.id);
        // The comparison of ids above has already reported this object as missing. Skipping it
        // avoids a null dereference and still lets the remaining objects be checked.
        if (a == nullptr) continue;
        check(e, *a);
    }
}

// A named function rather than a lambda, because the geodetic and the vertical transformations
// both go through it. The ids are not compared here: ForEachPair has already matched them.
inline void ExpectSameTransformation(const Transformation& e, const Transformation& a) {
    EXPECT_EQ(a.status, e.status);
    EXPECT_EQ(a.reversibility, e.reversibility);
    EXPECT_EQ(a.crs_type, e.crs_type);
    EXPECT_EQ(a.GetDescription(), e.GetDescription());
    EXPECT_EQ(a.GetSourceFrameId(), e.GetSourceFrameId());
    EXPECT_EQ(a.GetTargetFrameId(), e.GetTargetFrameId());
    // On doubles EXPECT_EQ applies ==, so 0.0 and -0.0 count as the same, while a NaN on both
    // sides would be reported as a difference.
    EXPECT_EQ(a.sourceEpoch, e.sourceEpoch);
    EXPECT_EQ(a.targetEpoch, e.targetEpoch);
    EXPECT_EQ(a.Epoch, e.Epoch);
    EXPECT_EQ(a.N_val, e.N_val);
    EXPECT_EQ(a.ValueUnit, e.ValueUnit);
    // Vector equality also compares the lengths: three zeros differ from seven zeros, although
    // both describe a shift of nothing.
    EXPECT_EQ(a.initValues, e.initValues);  // exactly, value by value
    EXPECT_EQ(a.PrecisionCodeInit, e.PrecisionCodeInit);
    EXPECT_EQ(a.CODE_PREC, e.CODE_PREC);
    EXPECT_EQ(a.Layout, e.Layout);
    // The whole string is compared, directory included. Catalogues that name a grid must therefore
    // be loaded from the same directory, or equal file names will still differ here.
    EXPECT_EQ(a.GridFile, e.GridFile);
    EXPECT_EQ(a.METADATANAME, e.METADATANAME);
    EXPECT_EQ(a.GridType, e.GridType);
    EXPECT_EQ(a.Encoding, e.Encoding);
    EXPECT_EQ(a.NodeFrameId, e.NodeFrameId);
    EXPECT_EQ(a.NodeFrameInfo, e.NodeFrameInfo);
    EXPECT_EQ(a.MAJOR_F, e.MAJOR_F);
    EXPECT_EQ(a.SQ_EXC_F, e.SQ_EXC_F);
    EXPECT_EQ(a.MAJOR_T, e.MAJOR_T);
    EXPECT_EQ(a.SQ_EXC_T, e.SQ_EXC_T);
    ExpectSameBox(e, a);
}

// `expected` and `actual` are linked sets.
inline void ExpectSameCatalogue(const GeodeticSet& expected, const GeodeticSet& actual) {
    // The key frame belongs to the set and not to one of its lists, so ForEachPair would not reach
    // it.
    EXPECT_EQ(actual.GetKeyGeodeticFrameId(), expected.GetKeyGeodeticFrameId());
    ForEachPair(expected.ellipsoids, actual.ellipsoids, "ellipsoid",
                [](const Ellipsoid& e, const Ellipsoid& a) {
                    EXPECT_EQ(a.name, e.name);
                    EXPECT_EQ(a.semiMajorAxis, e.semiMajorAxis);
                    EXPECT_EQ(a.squareEccentricity, e.squareEccentricity);
                    EXPECT_EQ(a.inverseFlattening, e.inverseFlattening);
                });
    ForEachPair(expected.meridians, actual.meridians, "meridian",
                [](const Meridian& e, const Meridian& a) {
                    EXPECT_EQ(a.name, e.name);
                    EXPECT_EQ(a.greenwichLongitude, e.greenwichLongitude);
                });
    ForEachPair(expected.geodeticSystems, actual.geodeticSystems, "geodetic system",
                [](const GeodeticReferenceSystem& e, const GeodeticReferenceSystem& a) {
                    EXPECT_EQ(a.name, e.name);
                    EXPECT_EQ(a.dimension, e.dimension);
                    EXPECT_EQ(a.primeMeridianId, e.primeMeridianId);
                    EXPECT_EQ(a.ellipsoidId, e.ellipsoidId);
                    EXPECT_EQ(a.GetTransformationFrameId(), e.GetTransformationFrameId());
                    ExpectSameBox(e, a);
                });
    ForEachPair(expected.geodeticFrames, actual.geodeticFrames, "geodetic frame",
                [](const GeodeticReferenceFrame& e, const GeodeticReferenceFrame& a) {
                    EXPECT_EQ(a.name, e.name);
                    EXPECT_EQ(a.GetReferenceSystemId(), e.GetReferenceSystemId());
                    EXPECT_EQ(a.GetTransformationFrameId(), e.GetTransformationFrameId());
                    // A frame carries its own axis and eccentricity beside those of the ellipsoid
                    // objects, so equal ellipsoids do not by themselves prove these equal.
                    EXPECT_EQ(a.semiMajorAxis, e.semiMajorAxis);
                    EXPECT_EQ(a.squareEccentricity, e.squareEccentricity);
                    EXPECT_EQ(a.primeMeridianLongitude, e.primeMeridianLongitude);
                    EXPECT_EQ(a.dimension, e.dimension);
                    EXPECT_EQ(a.GetGeographicCRSId(), e.GetGeographicCRSId());
                    EXPECT_EQ(a.linkedToKeyFrame, e.linkedToKeyFrame);
                    ExpectSameBox(e, a);
                });
    ForEachPair(expected.verticalSystems, actual.verticalSystems, "vertical system",
                [](const VerticalReferenceSystem& e, const VerticalReferenceSystem& a) {
                    EXPECT_EQ(a.name, e.name);
                    ExpectSameBox(e, a);
                });
    ForEachPair(expected.verticalFrames, actual.verticalFrames, "vertical frame",
                [](const VerticalReferenceFrame& e, const VerticalReferenceFrame& a) {
                    EXPECT_EQ(a.name, e.name);
                    EXPECT_EQ(a.GetReferenceSystemId(), e.GetReferenceSystemId());
                });
    ForEachPair(expected.crs, actual.crs, "CRS", [](const CRS& e, const CRS& a) {
        EXPECT_EQ(a.crsType, e.crsType);
        EXPECT_EQ(a.GetReferenceFrameId(), e.GetReferenceFrameId());
        EXPECT_EQ(a.GetDefiningConversionId(), e.GetDefiningConversionId());
        // Each set points to its own objects, so the addresses differ even between equal
        // catalogues. Only whether the link exists is compared; which object is meant is covered
        // by the two ids above.
        EXPECT_EQ(a.frame != nullptr, e.frame != nullptr);
        EXPECT_EQ(a.definingConversion != nullptr, e.definingConversion != nullptr);
        ExpectSameBox(e, a);
    });
    // The function's name is passed as the `check` of ForEachPair, which calls it with the
    // expected object first, as it does the lambdas.
    ForEachPair(expected.geodeticTransformations, actual.geodeticTransformations,
                "geodetic transformation", ExpectSameTransformation);
    ForEachPair(expected.verticalTransformations, actual.verticalTransformations,
                "vertical transformation", ExpectSameTransformation);
    ForEachPair(expected.conversions, actual.conversions, "conversion",
                [](const Conversion& e, const Conversion& a) {
                    EXPECT_EQ(a.name, e.name);
                    EXPECT_EQ(a.initParamMethodId, e.initParamMethodId);
                    EXPECT_EQ(a.X0, e.X0);
                    EXPECT_EQ(a.Y0, e.Y0);
                    EXPECT_EQ(a.LAMBDA0, e.LAMBDA0);
                    EXPECT_EQ(a.PHI0, e.PHI0);
                    EXPECT_EQ(a.PHI1, e.PHI1);
                    EXPECT_EQ(a.PHI2, e.PHI2);
                    EXPECT_EQ(a.K0, e.K0);
                    EXPECT_EQ(a.GetPrimeMeridianId(), e.GetPrimeMeridianId());
                    EXPECT_EQ(a.primeMeridianLongitude, e.primeMeridianLongitude);
                });
}

}  // namespace catalogue_test

#endif  // ORVEX_TESTS_OPERATIONS_CATALOGUE_COMPARE_H
