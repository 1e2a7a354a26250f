// Transverse Mercator projection on the ellipsoid ("PRCM020from2Dto2D", "PRCM030from2Dto2D"; UTM
// zones are of this method).
//
// Method: Gauss-Krüger by the conformal sphere and series in e2 to the fourth power: IGN, notice
// NTG 76 "Projection cartographique Mercator Transverse"; the same mapping as EPSG method 9807
// (IOGP Guidance Note 7-2, the JHS formulas) and the series of L. Krüger (1912), in the form
// of C. F. F. Karney, "Transverse Mercator with an accuracy of a few nanometers", J. Geodesy 85
// (2011). The point goes to the conformal sphere (isometric latitude L), to the transverse
// Mercator of that sphere, z = lambda' + i Ls, and then to the ellipsoid's plane by
// Z = a K0 (F0 z + F1 sin 2z + F2 sin 4z + F3 sin 6z + F4 sin 8z): N = ys + Re Z, E = xs + Im Z.
//
// Accuracy: the series are exact to terms in e2^5. Against the exact mapping the coordinates are
// within 2 micrometres up to 20 degrees from the central meridian and 0.1 mm up to 40; forward
// then inverse returns the point within 2 micrometres (10 at 40 degrees). The meridian
// convergence and the scale error are those of the series mapping (exact to the same order).
//
// Domain: longitudes within 90 degrees of the central meridian, latitudes up to the poles; the
// accuracy above holds for the usual zone widths.
//
// Units: radians, metres; convergence in radians (true north from grid north, clockwise), scale
// error in ppm.
#ifndef ORVEX_OPERATIONS_PROJECTIONS_TMERC_H
#define ORVEX_OPERATIONS_PROJECTIONS_TMERC_H

#include "operations/projections/conversion.h"

// The five coefficients, polynomials in e2 to the fourth power, of the meridian arc
// (M0 phi + M1 sin 2phi + ... + M4 sin 8phi), of the forward series (F0 ... F4) and of the inverse
// series (I0 ... I4). F0 = I0 = M0 is the rectifying radius over a.
void MeridianArcCoefficients(double e2, double coefficients[5]);
void TMercForwardCoefficients(double e2, double coefficients[5]);
void TMercInverseCoefficients(double e2, double coefficients[5]);

// lambdaC = LAMBDA0; n = a K0; xs = X0; ys = Y0 - n (meridian arc of PHI0). Needs K0 > 0.
void TMercSetup(double a, double e2, double LAMBDA0, double PHI0, double K0, double X0, double Y0,
                double* lambdaC, double* n, double* xs, double* ys);

// (lambda, phi) -> (E, N): dlambda = lambda - lambdaC; L = L(phi); Ls = atanh(sin dlambda /
// cosh L) (= ln tan(pi/4 + P/2), P = asin(sin dlambda / cosh L)); lambda' = atan2(sinh L,
// cos dlambda); then the forward series. Returns 0 or OP_OUTSIDE_CRS_TYPE_DOMAIN (latitude beyond
// a pole, a point 90 degrees from the central meridian on the equator, not a number).
int TMercForward(double lambdaC, double n, double xs, double ys, double e2, double lambda,
                 double phi, double* E, double* N);

// (E, N) -> (lambda, phi): z' = ((N - ys) + i (E - xs)) / (n I0); zeta = z' - (I1 sin 2z' + ...
// + I4 sin 8z'); lambda = lambdaC + atan2(sinh Im zeta, cos Re zeta), reduced to (-pi, pi];
// P = asin(sin Re zeta / cosh Im zeta); phi = LatitudeFromIsometric(ln tan(pi/4 + P/2)).
// Returns 0 or OP_OUTSIDE_CRS_TYPE_DOMAIN.
int TMercInverse(double lambdaC, double n, double xs, double ys, double e2, double E, double N,
                 double* lambda, double* phi);

// Convergence and scale error of the forward mapping at (lambda, phi): with z as in
// `TMercForward` and Z'(z) = F0 + 2 F1 cos 2z + 4 F2 cos 4z + 6 F3 cos 6z + 8 F4 cos 8z,
//   convergence = -atan2(sin dlambda tanh L, cos dlambda) + arg Z'(z),
//   k = K0 sqrt(1 - e2 sin^2 phi) |Z'(z)| / (cos phi sqrt(sinh^2 L + cos^2 dlambda)),
// the spherical transverse Mercator's convergence and scale carried through the series.
void TMercConvergenceScale(double e2, double lambda, double phi, double lambdaC, double K0,
                           double* convergence, double* scaleError);

class ProjectionTMerc : public Conversion {
  public:
    ProjectionTMerc() = default;
    // The copy of `definition` on (a, e2), set up; throws the refusal of `Conversion` for a scale
    // factor K0 that is not above 0, a latitude of origin beyond a pole, or a method id that is
    // not a transverse Mercator one.
    ProjectionTMerc(const Conversion& definition, double a, double e2);

    void Reset() override;
    int Forward(double lon, double lat, double* easting, double* northing, double* convergence,
                double* scaleError) const override;
    int Inverse(double easting, double northing, double* lon, double* lat, double* convergence,
                double* scaleError) const override;

    double lambdaC = 0.0;  // central meridian, radians
    double n = 0.0;        // a K0, metres
    double unused = 0.0;   // stays 0 (the five constants of the conic and the cylinder align)
    double xs = 0.0;       // easting of the central meridian, metres
    double ys = 0.0;       // northing of the equator, metres
};

#endif  // ORVEX_OPERATIONS_PROJECTIONS_TMERC_H
