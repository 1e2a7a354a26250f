// Lambert azimuthal equal-area projection on the ellipsoid ("PRCM015from2Dto2D"), in its oblique
// (and equatorial) aspect and its two polar aspects, on the ellipsoid or on the sphere.
//
// Method: J. P. Snyder, "Map Projections - A Working Manual", USGS Professional Paper 1395
// (1987), chapter 24 and formulas 3-11, 3-12, 3-16; the same mapping as EPSG method 9820 (IOGP
// Guidance Note 7-2). With
//   q(phi) = (1 - e2) (sin phi / (1 - e2 sin^2 phi) - (1/(2e)) ln((1 - e sin phi)/(1 + e sin phi)))
// the authalic latitude is beta = asin(q / qp); on the sphere q = 2 sin phi. The forward formulas
// are closed; the inverse latitude is iterated from q to 1e-12 rad (at most
// `kLatitudeIterationCap` steps). Forward then inverse returns the point to better than a
// micrometre. The aspect is polar when |PHI0| is pi/2 (to 1e-12 rad). The projection keeps
// areas; this system gives no convergence or scale error for it (both 0).
//
// Domain: the whole ellipsoid but the point opposite the origin.
//
// Units: radians, metres.
#ifndef ORVEX_OPERATIONS_PROJECTIONS_LAEA_H
#define ORVEX_OPERATIONS_PROJECTIONS_LAEA_H

#include "operations/projections/conversion.h"

// qp = q(pi/2); beta0 = asin(q(PHI0) / qp); Rq = a sqrt(qp / 2);
// D = a cos PHI0 / sqrt(1 - e2 sin^2 PHI0) / (Rq cos beta0) (1 in the polar aspects).
void LAEASetup(double a, double e2, double PHI0, double* qp, double* beta0, double* Rq, double* D);

// (lambda, phi) -> (E, N), dlambda = lambda - LAMBDA0, q = q(phi):
//   north polar: rho = a sqrt(qp - q); E = X0 + rho sin dlambda; N = Y0 - rho cos dlambda;
//   south polar: rho = a sqrt(qp + q); E = X0 + rho sin dlambda; N = Y0 + rho cos dlambda;
//   oblique: beta = asin(q/qp); B = Rq sqrt(2 / (1 + sin beta0 sin beta + cos beta0 cos beta
//            cos dlambda)); E = X0 + B D cos beta sin dlambda;
//            N = Y0 + (B / D)(cos beta0 sin beta - sin beta0 cos beta cos dlambda).
// Returns 0 or OP_OUTSIDE_CRS_TYPE_DOMAIN (the point opposite the origin, a latitude beyond a
// pole, not a number).
int LAEAForward(double a, double e2, double LAMBDA0, double PHI0, double qp, double Rq,
                double beta0, double D, double X0, double Y0, double lambda, double phi, double* E,
                double* N);

// (E, N) -> (lambda, phi), x = E - X0, y = N - Y0:
//   oblique: rho = sqrt((x/D)^2 + (D y)^2); rho = 0 gives (LAMBDA0, PHI0); ce = 2 asin(rho /
//            (2 Rq)); q = qp (cos ce sin beta0 + D y sin ce cos beta0 / rho); lambda = LAMBDA0 +
//            atan2(x sin ce, D rho cos beta0 cos ce - D^2 y sin beta0 sin ce);
//   polar: rho = sqrt(x^2 + y^2); lambda = LAMBDA0 + atan2(x, -y) (north) or atan2(x, y) (south);
//          q = qp - (rho/a)^2 (north) or (rho/a)^2 - qp (south);
// then |q| = qp gives the pole (with the longitude LAMBDA0), otherwise phi is iterated from q:
// phi = asin(q/2), phi' = phi + (q - q(phi)) (1 - e2 sin^2 phi)^2 / (2 cos phi (1 - e2)) until
// |phi' - phi| <= 1e-12. The longitude is reduced to (-pi, pi]. Returns 0, or
// OP_OUTSIDE_CRS_TYPE_DOMAIN for a point outside the projection's disc or an iteration that does
// not converge.
int LAEAInverse(double a, double e2, double LAMBDA0, double PHI0, double qp, double Rq,
                double beta0, double D, double X0, double Y0, double E, double N, double* lambda,
                double* phi);

class ProjectionLAEA : public Conversion {
  public:
    ProjectionLAEA() = default;
    // The copy of `definition` on (a, e2), set up; throws the refusal of `Conversion` for a
    // latitude of origin beyond a pole or a method id that is not "PRCM015from2Dto2D".
    ProjectionLAEA(const Conversion& definition, double a, double e2);

    void Reset() override;
    // Convergence and scale error are always 0, even with `computeConvergenceScale` set.
    int Forward(double lon, double lat, double* easting, double* northing, double* convergence,
                double* scaleError) const override;
    int Inverse(double easting, double northing, double* lon, double* lat, double* convergence,
                double* scaleError) const override;

    double qp = 0.0;     // q at the pole
    double beta0 = 0.0;  // authalic latitude of the origin, radians
    double Rq = 0.0;     // radius of the authalic sphere, metres
    double D = 0.0;      // scale ratio of the oblique aspect
};

#endif  // ORVEX_OPERATIONS_PROJECTIONS_LAEA_H
