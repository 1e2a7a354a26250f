// Conversions: the defining conversion of a CRS. For a projected CRS it is a map projection with
// its defining parameters; for any other CRS a plain holder of the ellipsoid's semi-major axis and
// squared eccentricity whose `Forward` and `Inverse` pass coordinates through.
//
// The catalogue readers fill one `Conversion` per catalogue conversion with
// `Conversion::SetParameter`; `InitConversion` (factory.h) turns the defining conversion of a
// projected CRS into an object of one of the five projection classes, chosen by the method id:
//   - "PRCM014from2Dto2D", "PRCM012from2Dto2D": ProjectionLCC, tangent cone (lcc.h);
//   - "PRCM013from2Dto2D": ProjectionLCC, secant cone;
//   - "PRCM020from2Dto2D", "PRCM030from2Dto2D": ProjectionTMerc (tmerc.h);
//   - "GLSBIDfrom2Dto2D", "GLSEIDfrom2Dto2D", "PRCM053from2Dto2D": ProjectionGLab, Gauss-Laborde
//     cases 1, 2, 3 (gauss_laborde.h);
//   - "PRCM015from2Dto2D": ProjectionLAEA (laea.h);
//   - "PRCM093from2Dto2D", "PRCM094from2Dto2D", "PRCM095from2Dto2D":
//     ProjectionSouthPolarStereographic, cases 1, 5, 7 (polar_stereographic.h).
// A projection object computes its constants once, when it is constructed, and refuses there the
// parameters that make its mathematics meaningless (a scale factor of 0, a tangent cone on the
// equator, standard parallels that make no cone, ...) with the text
// "Conversion " + id + " (" + method id + "): " + the fault (`ConversionFault`, model/names.h).
// Its `Forward` and `Inverse` then change nothing in the object.
//
// Units: angles in radians, lengths in metres, scale error in ppm. Meridian convergence is the
// bearing of true north measured clockwise from grid north: east of the central meridian of a
// northern transverse Mercator or Lambert conic zone it is negative. (PROJ's "convergence" is the
// opposite angle, grid north from true north.) The scale error is (k - 1) x 1000000 for the point
// scale factor k.
#ifndef ORVEX_OPERATIONS_PROJECTIONS_CONVERSION_H
#define ORVEX_OPERATIONS_PROJECTIONS_CONVERSION_H

#include <string>

#include "model/geodesy.h"

class Conversion : public Operation {
  public:
    // Operation part default, every number 0, every text empty, both flags false.
    Conversion() = default;
    Conversion(const Conversion&) = default;
    Conversion& operator=(const Conversion&) = default;
    // A copy of `definition` on the ellipsoid (a, e2); when `meridianShifted` is set, LAMBDA0 is
    // moved by `primeMeridianLongitude` (the conversion's prime meridian east of the frame's).
    // The base of every projection constructor.
    Conversion(const Conversion& definition, double a, double e2);

    // Operation reset, then every number 0, every text empty, both flags false.
    void Reset() override;

    // Longitude and latitude (radians) to easting and northing (metres), with the meridian
    // convergence (radians) and the scale error (ppm) at the point when
    // `computeConvergenceScale` is set (0 and 0 otherwise). Returns 0, or
    // `OP_OUTSIDE_CRS_TYPE_DOMAIN` when the point has no image (a latitude beyond +-pi/2, a
    // coordinate that is not a number, the point at infinity of the projection); the outputs
    // are then no result. The base class copies the coordinates through, with 0 and 0.
    virtual int Forward(double lon, double lat, double* easting, double* northing,
                        double* convergence, double* scaleError) const;
    // Easting and northing (metres) to longitude (radians, in (-pi, pi]) and latitude, with the
    // convergence and the scale error at the resulting point. Returns 0, or
    // `OP_OUTSIDE_CRS_TYPE_DOMAIN` when the point is outside the projection's image or its
    // latitude iteration does not converge. The base class copies the coordinates through.
    virtual int Inverse(double easting, double northing, double* lon, double* lat,
                        double* convergence, double* scaleError) const;

    // Stores one defining parameter. A value of exactly 0.0 is ignored (so a parameter of 0
    // keeps the reset value 0). "X0", "Y0" and "K0" are stored as they are; "LAMBDA0", "PHI0",
    // "PHI1" and "PHI2" are converted from the unit `unitName` (a `MeasureUnit` name) to radians
    // by `UnitConvert`, which throws for a unit it cannot convert. Other names are ignored.
    void SetParameter(const std::string& parameterName, double value, const std::string& unitName);

    // Whether `SetParameter` reads the parameter `parameterName` as an angle.
    static bool IsAngleParameter(const std::string& parameterName);

    // Status AUTHORITATIVE, reversibility DIRECT, the method id and the two method texts.
    void InitCommon(const std::string& methodId, const std::string& forwardMethod,
                    const std::string& inverseMethod);

    std::string GetInitParamMethodId() const { return initParamMethodId; }
    std::string GetPrimeMeridianId() const { return primeMeridianId; }
    void SetMeridianShifted(bool shifted) { meridianShifted = shifted; }

    double a = 0.0;        // semi-major axis of the ellipsoid, metres
    double e2 = 0.0;       // squared first eccentricity
    double LAMBDA0 = 0.0;  // longitude of origin, radians
    double PHI0 = 0.0;     // latitude of origin, radians
    double PHI1 = 0.0;     // first standard parallel, radians
    double PHI2 = 0.0;     // second standard parallel, radians
    double K0 = 0.0;       // scale factor at the origin
    double X0 = 0.0;       // false easting, metres
    double Y0 = 0.0;       // false northing, metres
    // Greenwich longitude of the conversion's prime meridian (radians), set when the catalogue
    // is linked.
    double primeMeridianLongitude = 0.0;
    std::string initParamMethodId;  // method id, the key of the projection choice
    std::string forwardMethodId;    // method texts, emptied by the projection set-up
    std::string inverseMethodId;
    std::string extraText1;  // kept and copied, not used by the projections
    std::string extraText2;
    std::string primeMeridianId;  // id of the conversion's prime meridian
    // The conversion's prime meridian differs from the prime meridian of the frame's reference
    // system (set by `InitConversion`).
    bool meridianShifted = false;
    // `Forward` and `Inverse` also give the meridian convergence and the scale error.
    bool computeConvergenceScale = false;

  protected:
    // Throws "Conversion " + id + " (" + method id + "): " + ConversionFault[fault].
    [[noreturn]] void RefuseSetup(int fault) const;
    // Refuses an ellipsoid without a semi-major axis above 0 or with e2 outside [0, 1).
    void CheckEllipsoid() const;
    // Refuses a scale factor K0 that is not above 0.
    void CheckScaleFactor() const;
};

// The name of the projection of `methodId` when it gives no meridian convergence and no scale
// error: the Lambert azimuthal equal-area ("PRCM015from2Dto2D"), whose point scale depends on the
// direction (an equal-area projection stretches one way what it shrinks the other), so that no
// single scale error exists. Empty for every other method.
std::string ProjectionWithoutConvergenceScale(const std::string& methodId);

// 0 when both values are finite, else `OP_OUTSIDE_CRS_TYPE_DOMAIN`: the status of a projection
// formula's result.
int ProjectionResultStatus(double first, double second);

#endif  // ORVEX_OPERATIONS_PROJECTIONS_CONVERSION_H
