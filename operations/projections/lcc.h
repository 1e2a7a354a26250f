// Lambert conformal conic projection on the ellipsoid, with one standard parallel and a scale
// factor (tangent cone, "PRCM014from2Dto2D", "PRCM012from2Dto2D") or with two standard parallels
// (secant cone, "PRCM013from2Dto2D").
//
// Method: IGN, notice NTG 71 "Projection cartographique conique conforme de Lambert"; the same
// mapping as EPSG methods 9801 and 9802 (IOGP Guidance Note 7-2). With L the isometric latitude:
//   R = c exp(-n L(phi)), theta = n (lambda - lambdaC), E = xs + R sin theta, N = ys - R cos theta.
// The cone constant n has the sign of the hemisphere of the cone; so has c. The inverse uses the
// quadrant-correct arc tangent with the sign of n, so that it holds on the whole map, beyond the
// apex side too. The formulas are closed; the inverse latitude is iterated to 1e-12 rad. Forward
// then inverse returns the point to better than a micrometre.
//
// Domain: every latitude but the pole opposite the apex (phi > -pi/2 for a northern cone, whose
// apex is the north pole); longitudes are taken modulo one turn, within 180 degrees of the
// central meridian.
//
// Units: radians, metres; convergence in radians (true north from grid north, clockwise), scale
// error in ppm.
#ifndef ORVEX_OPERATIONS_PROJECTIONS_LCC_H
#define ORVEX_OPERATIONS_PROJECTIONS_LCC_H

#include "operations/projections/conversion.h"

// Tangent cone: lambdaC = LAMBDA0; n = sin PHI0; R0 = N(PHI0) K0 / tan PHI0;
// c = R0 exp(n L(PHI0)); xs = X0; ys = Y0 + R0. Needs 0 < |PHI0| < pi/2 and K0 > 0.
void LCCTangentSetup(double a, double e2, double LAMBDA0, double PHI0, double K0, double X0,
                     double Y0, double* lambdaC, double* n, double* c, double* xs, double* ys);

// Secant cone: lambdaC = LAMBDA0; with L1 = L(PHI1), L2 = L(PHI2):
// n = ln(N(PHI2) cos PHI2 / (N(PHI1) cos PHI1)) / (L1 - L2); c = N(PHI1) cos PHI1 exp(n L1) / n;
// xs = X0; ys = Y0 + c exp(-n L(PHI0)). Two equal standard parallels give the limit of the
// formula, n = sin PHI1 (the tangent cone of scale 1). Needs |PHI0|, |PHI1|, |PHI2| < pi/2 and
// PHI1 + PHI2 not 0 (n not 0).
void LCCSecantSetup(double a, double e2, double LAMBDA0, double PHI0, double PHI1, double PHI2,
                    double X0, double Y0, double* lambdaC, double* n, double* c, double* xs,
                    double* ys);

// (lambda, phi) -> (E, N). Returns 0 or OP_OUTSIDE_CRS_TYPE_DOMAIN (a latitude beyond a pole,
// the pole of the apex's opposite side, a coordinate that is not a number).
int LCCForward(double e2, double n, double c, double lambdaC, double xs, double ys, double lambda,
               double phi, double* E, double* N);

// (E, N) -> (lambda, phi): theta = atan2(sign(n) (E - xs), sign(n) (ys - N));
// lambda = lambdaC + theta / n, reduced to (-pi, pi]; R = sqrt((N - ys)^2 + (E - xs)^2);
// phi = LatitudeFromIsometric(-ln|R / c| / n). The apex gives the pole. Returns 0 or
// OP_OUTSIDE_CRS_TYPE_DOMAIN.
int LCCInverse(double e2, double n, double c, double lambdaC, double xs, double ys, double E,
               double N, double* lambda, double* phi);

// Meridian convergence (lambda0 - lambda) n, and scale error
// (n c exp(-n L(phi)) / (N(phi) cos phi) - 1) x 1000000; both exact. lambda0 is the conversion's
// (shifted) longitude of origin; the longitude difference is reduced to (-pi, pi].
void LCCConvergenceScale(double lambda, double phi, double a, double e2, double n, double c,
                         double lambda0, double* convergence, double* scaleError);

class ProjectionLCC : public Conversion {
  public:
    ProjectionLCC() = default;
    // The copy of `definition` on (a, e2), set up by its method id; throws the refusal of
    // `Conversion` for parameters without meaning (see the set-ups above) or a method id that is
    // not a Lambert conic one.
    ProjectionLCC(const Conversion& definition, double a, double e2);

    void Reset() override;
    int Forward(double lon, double lat, double* easting, double* northing, double* convergence,
                double* scaleError) const override;
    int Inverse(double easting, double northing, double* lon, double* lat, double* convergence,
                double* scaleError) const override;

    double lambdaC = 0.0;  // central meridian, radians
    double n = 0.0;        // cone constant
    double c = 0.0;        // radius constant, metres
    double xs = 0.0;       // easting of the apex, metres
    double ys = 0.0;       // northing of the apex, metres
};

#endif  // ORVEX_OPERATIONS_PROJECTIONS_LCC_H
