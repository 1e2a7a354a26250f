// Gauss-Laborde projection: a conformal sphere of the ellipsoid, then the transverse Mercator of
// that sphere (Gauss-Schreiber double projection), as used for the Réunion island and the
// French overseas departments.
//
// Method: Gauss's conformal sphere after J. Laborde, as IGN's notices of the Gauss-Laborde
// projection give it. The conformal sphere has the radius `radius`, the exponent `exponent` and the
// offset c: its isometric latitude is Lambda = exponent L(phi) + c and its longitude lambda' =
// exponent (lambda - lambdaC). Three spheres are known by their method id:
//   case 1 "GLSBIDfrom2Dto2D"  bitangent sphere: tangent along the parallel PHI0, exponent 1;
//   case 2 "GLSEIDfrom2Dto2D"  equatorial sphere: tangent along the equator, exponent 1;
//   case 3 "PRCM053from2Dto2D" sphere of mean curvature at PHI0 (PROJ's "gstmerc",
//                              Gauss-Schreiber transverse Mercator).
// Cases 1 and 2 count the false northing from the sphere's equator, case 3 from PHI0. The
// formulas are closed but for the inverse latitude (iterated to 1e-12 rad); forward then inverse
// returns the point to better than a micrometre. The convergence and the scale error are exact.
//
// Domain: longitudes within 90 degrees of the central meridian (divided by the exponent),
// latitudes up to the poles; the mapping is meant for areas of a few hundred kilometres.
//
// Units: radians, metres; convergence in radians (true north from grid north, clockwise), scale
// error in ppm.
#ifndef ORVEX_OPERATIONS_PROJECTIONS_GAUSS_LABORDE_H
#define ORVEX_OPERATIONS_PROJECTIONS_GAUSS_LABORDE_H

#include "operations/projections/conversion.h"

// The sphere of the case (k = K0), with lambdaC = LAMBDA0 and xs = X0:
//   case 1: exponent = 1; phiC = PHI0; c = L(PHI0, 0) - L(PHI0, e2);
//           radius = a k / sqrt(1 - e2 sin^2 PHI0); ys = Y0.
//   case 2: exponent = 1; phiC = LatitudeFromIsometric(L(PHI0, e2), 0); c = 0;
//           radius = a k cos PHI0 / (sqrt(1 - e2 sin^2 PHI0) cos phiC); ys = Y0.
//   case 3: exponent = sqrt(1 + e2 cos^4 PHI0 / (1 - e2)); phiC = asin(sin PHI0 / exponent);
//           c = L(phiC, 0) - exponent L(PHI0, e2); radius = a k sqrt(1 - e2) / (1 - e2 sin^2 PHI0);
//           ys = Y0 - phiC radius.
// Any other case writes only lambdaC and xs. Needs K0 > 0 and |PHI0| < pi/2.
void GLabSetup(int setupCase, double a, double e2, double LAMBDA0, double PHI0, double K0,
               double X0, double Y0, double* lambdaC, double* phiC, double* c, double* exponent,
               double* radius, double* xs, double* ys);

// (lambda, phi) -> (E, N): Lambda = exponent L(phi, e2) + c; lambda' = exponent (lambda -
// lambdaC); sin P = sin lambda' / cosh Lambda; E = xs + radius ln tan(pi/4 + P/2);
// N = ys + radius atan2(sinh Lambda, cos lambda'). Returns 0 or OP_OUTSIDE_CRS_TYPE_DOMAIN.
int GLabForward(double c, double exponent, double radius, double xs, double ys, double e2,
                double lambdaC, double lambda, double phi, double* E, double* N);

// (E, N) -> (lambda, phi): u = (N - ys)/radius; v = (E - xs)/radius; sin P = sin u / cosh v;
// lambda = lambdaC + atan2(sinh v, cos u) / exponent, reduced to (-pi, pi];
// phi = LatitudeFromIsometric((ln tan(pi/4 + P/2) - c) / exponent, e2). Returns 0 or
// OP_OUTSIDE_CRS_TYPE_DOMAIN.
int GLabInverse(double c, double exponent, double radius, double xs, double ys, double e2,
                double lambdaC, double E, double N, double* lambda, double* phi);

// With Lambda and lambda' as in `GLabForward`: convergence = atan(-tanh Lambda tan lambda');
// scale error = (sqrt(1 - e2 sin^2 phi) exponent radius / (sqrt(cosh^2 Lambda - sin^2 lambda')
// cos phi a) - 1) x 1000000.
void GLabConvergenceScale(double a, double e2, double lambda, double phi, double exponent,
                          double radius, double c, double lambdaC, double* convergence,
                          double* scaleError);

class ProjectionGLab : public Conversion {
  public:
    ProjectionGLab() = default;
    // The copy of `definition` on (a, e2), set up by the case of its method id; throws the
    // refusal of `Conversion` for a scale factor K0 that is not above 0, a latitude of origin at
    // or beyond a pole, or a method id that is not a Gauss-Laborde one.
    ProjectionGLab(const Conversion& definition, double a, double e2);

    void Reset() override;
    int Forward(double lon, double lat, double* easting, double* northing, double* convergence,
                double* scaleError) const override;
    int Inverse(double easting, double northing, double* lon, double* lat, double* convergence,
                double* scaleError) const override;

    double lambdaC = 0.0;   // central meridian, radians
    double phiC = 0.0;      // latitude of PHI0 on the sphere, radians
    double c = 0.0;         // offset of the sphere's isometric latitude
    double exponent = 0.0;  // longitude factor of the sphere
    double radius = 0.0;    // radius of the sphere times K0, metres
    double xs = 0.0;        // easting of the central meridian, metres
    double ys = 0.0;        // northing of the sphere's equator, metres
};

#endif  // ORVEX_OPERATIONS_PROJECTIONS_GAUSS_LABORDE_H
