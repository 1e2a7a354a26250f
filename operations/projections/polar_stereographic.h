// South polar stereographic projection: a conformal sphere of the ellipsoid, then the
// stereographic projection of that sphere from the north pole onto the plane of the south pole.
//
// Method: J. P. Snyder, "Map Projections - A Working Manual", USGS Professional Paper 1395
// (1987), chapter 21; the same mapping as EPSG methods 9810 (variant A, scale factor
// at the pole) and 9830 (variant C, standard parallel, false origin on the standard parallel)
// (IOGP Guidance Note 7-2). Three set-ups are known by their method id:
//   case 1 "PRCM093from2Dto2D": the conformal sphere of mean curvature at PHI0 (as Gauss-Laborde
//          case 3), scale factor K0, false origin at the south pole;
//   case 5 "PRCM094from2Dto2D": the ellipsoid's conformal latitude, scale factor K0 at the south
//          pole, false origin at the pole (variant A);
//   case 7 "PRCM095from2Dto2D": the ellipsoid's conformal latitude, scale 1 on the standard
//          parallel PHI0, false origin on the standard parallel at the central meridian
//          (variant C); K0 is not used.
// With Lambda = exponent L(phi) + c the isometric latitude on the sphere and phi' the sphere's
// latitude, rho = 2 radius cos phi' / (1 - sin phi') = 2 radius exp(Lambda), and
// E = xs + rho sin lambda', N = ys + rho cos lambda' with lambda' = exponent (lambda - lambdaC).
// The formulas are closed but for the inverse latitude (iterated to 1e-12 rad); forward then
// inverse returns the point to better than a micrometre. The convergence and the scale error are
// exact.
//
// Domain: the whole ellipsoid but the north pole.
//
// Units: radians, metres; convergence in radians (true north from grid north, clockwise: the
// longitude difference itself, lambda'), scale error in ppm.
#ifndef ORVEX_OPERATIONS_PROJECTIONS_POLAR_STEREOGRAPHIC_H
#define ORVEX_OPERATIONS_PROJECTIONS_POLAR_STEREOGRAPHIC_H

#include "operations/projections/conversion.h"

// The sphere of the case (k = K0), with lambdaC = LAMBDA0, xs = X0 and
// h = ((1 - e)/(1 + e))^(e/2):
//   case 1: exponent = sqrt(1 + e2 cos^4 PHI0 / (1 - e2)); phiC = asin(sin PHI0 / exponent);
//           c = L(phiC, 0) - exponent L(PHI0, e2); radius = sqrt(1 - e2) a k / (1 - e2 sin^2 PHI0);
//           ys = Y0. Needs K0 > 0 and |PHI0| < pi/2.
//   case 5: exponent = 1; phiC = -pi/2; c = 0; radius = a k h / sqrt(1 - e2); ys = Y0.
//           Needs K0 > 0.
//   case 7: exponent = 1; phiC = -pi/2; c = 0; t = a cos PHI0 / sqrt(1 - e2 sin^2 PHI0);
//           radius = exp(-L(PHI0, e2)) t / 2; ys = Y0 - t. Needs |PHI0| < pi/2.
// Any other case writes only lambdaC and xs.
void StereoSetup(int setupCase, double a, double e2, double LAMBDA0, double PHI0, double K0,
                 double X0, double Y0, double* lambdaC, double* phiC, double* c, double* exponent,
                 double* radius, double* xs, double* ys);

// (lambda, phi) -> (E, N) as above (phiC is not used). Returns 0 or OP_OUTSIDE_CRS_TYPE_DOMAIN
// (the north pole, a latitude beyond a pole, not a number).
int StereoForward(double c, double exponent, double radius, double xs, double ys, double e2,
                  double lambdaC, double lambda, double phi, double* E, double* N);

// (E, N) -> (lambda, phi): x = E - xs, y = N - ys, rho = sqrt(x^2 + y^2);
// lambda' = atan2(x, y) (0 at the pole); phi' = 2 atan2(rho, 2 radius) - pi/2;
// lambda = lambdaC + lambda' / exponent, reduced to (-pi, pi];
// phi = LatitudeFromIsometric((ln tan(pi/4 + phi'/2) - c) / exponent, e2).
// Returns 0 or OP_OUTSIDE_CRS_TYPE_DOMAIN.
int StereoInverse(double c, double exponent, double radius, double xs, double ys, double e2,
                  double lambdaC, double E, double N, double* lambda, double* phi);

// Convergence and scale error of the stereographic projection of the sphere centred on
// (phiC, lambdaC), at (lambda, phi): with phi', lambda' as in `StereoForward` and
// alpha = pi/2 - phiC, the point (cos phi' cos lambda', cos phi' sin lambda', sin phi') is turned
// by RotateAboutAxis('y', alpha) into (g, l, G) and the local north (-sin phi' cos lambda',
// -sin phi' sin lambda', cos phi') into (h, m, D'); grid east goes with l and grid north with -g:
//   convergence = atan2((G + 1) m - D' l, D' g - (G + 1) h);
//   scale error = (sqrt(1 - e2 sin^2 phi) 2 exponent radius cos phi' / (cos phi (G + 1) a) - 1)
//                 x 1000000.
// phiC = -pi/2 is the south polar aspect: convergence lambda', k = exponent rho / (N cos phi).
void StereoConvergenceScale(double a, double lambda, double phi, double e2, double c,
                            double exponent, double radius, double lambdaC, double phiC,
                            double* convergence, double* scaleError);

class ProjectionSouthPolarStereographic : public Conversion {
  public:
    ProjectionSouthPolarStereographic() = default;
    // The copy of `definition` on (a, e2), set up by the case of its method id; throws the
    // refusal of `Conversion` for parameters without meaning (see `StereoSetup`) or a method id
    // that is not a polar stereographic one. `Forward` and `Inverse` give the convergence and the
    // scale error of the south polar aspect that they compute, in every case (phiC = -pi/2).
    ProjectionSouthPolarStereographic(const Conversion& definition, double a, double e2);

    void Reset() override;
    int Forward(double lon, double lat, double* easting, double* northing, double* convergence,
                double* scaleError) const override;
    int Inverse(double easting, double northing, double* lon, double* lat, double* convergence,
                double* scaleError) const override;

    double c = 0.0;         // offset of the sphere's isometric latitude
    double exponent = 0.0;  // longitude factor of the sphere
    double radius = 0.0;    // rho = 2 radius exp(Lambda), metres
    double xs = 0.0;        // easting of the south pole, metres
    double ys = 0.0;        // northing of the south pole, metres
    double lambdaC = 0.0;   // central meridian, radians
    double phiC = 0.0;      // latitude of PHI0 on the sphere (case 1), else -pi/2, radians
};

#endif  // ORVEX_OPERATIONS_PROJECTIONS_POLAR_STEREOGRAPHIC_H
