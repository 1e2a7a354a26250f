// Lambert azimuthal equal-area projection: forward and inverse in every aspect.

#include "operations/projections/laea.h"

#include <cmath>

#include "model/names.h"
#include "operations/projections/latitude.h"

namespace {

// q(phi) = (1 - e2) (sin phi / (1 - e2 sin^2 phi) - (1/(2e)) ln((1 - e sin phi)/(1 + e sin phi))),
// the logarithm written as -2 atanh(e sin phi), which keeps its precision for small e; the
// sphere's limit is 2 sin phi.
double AuthalicQ(double phi, double e2) {
    const double sinPhi = std::sin(phi);
    // The general form ends in atanh(e sin phi) / e, which is 0/0 on the sphere, so e2 = 0 has to
    // leave before e is formed.
    if (e2 == 0.0) {
        return 2.0 * sinPhi;
    }
    const double e = std::sqrt(e2);
    // Odd in phi. At the pole it gives 1 + (1 - e2) atanh(e) / e, which is 2 on the sphere and a
    // little less for e2 > 0.
    return (1.0 - e2) * (sinPhi / (1.0 - e2 * sinPhi * sinPhi) + std::atanh(e * sinPhi) / e);
}

// Set-up, forward and inverse all choose the aspect through these two tests, so they agree on
// which formulas a given PHI0 takes.
bool IsNorthPolar(double PHI0) { return std::fabs(PHI0 - kHalfPi) <= 1e-12; }
bool IsSouthPolar(double PHI0) { return std::fabs(PHI0 + kHalfPi) <= 1e-12; }

// The latitude of q (|q| < qp): Newton's iteration of Snyder's formula 3-16.
double LatitudeFromAuthalicQ(double q, double e2) {
    // Exact on the sphere, where the first step already meets the tolerance. On the ellipsoid qp <
    // 2, so |q / 2| stays below 1 and the start lies short of the pole, where the cosine in the
    // divisor is not 0.
    double phi = std::asin(q / 2.0);
    for (int step = 0; step < kLatitudeIterationCap; ++step) {
        const double sinPhi = std::sin(phi);
        const double w = 1.0 - e2 * sinPhi * sinPhi;
        // The derivative of q is 2 cos phi (1 - e2) / w^2, hence the factor w^2 over that product.
        const double next =
            phi + (q - AuthalicQ(phi, e2)) * w * w / (2.0 * std::cos(phi) * (1.0 - e2));
        if (std::fabs(next - phi) <= 1e-12) {
            return next;
        }
        phi = next;
    }
    // The NaN carries the failure to the status check at the end of `LAEAInverse`.
    return std::nan("");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

void LAEASetup(double a, double e2, double PHI0, double* qp, double* beta0, double* Rq, double* D) {
    *qp = AuthalicQ(kHalfPi, e2);
    *beta0 = std::asin(AuthalicQ(PHI0, e2) / *qp);
    *Rq = a * std::sqrt(*qp / 2.0);
    // At a pole cos PHI0 and cos beta0 both vanish, and their quotient would be rounding noise.
    if (IsNorthPolar(PHI0) || IsSouthPolar(PHI0)) {
        *D = 1.0;  // the oblique formula's limit; the polar formulas do not use it
    } else {
        *D = a * std::cos(PHI0) / std::sqrt(1.0 - e2 * std::sin(PHI0) * std::sin(PHI0)) /
             (*Rq * std::cos(*beta0));
    }
}

// ---------------------------------------------------------------------------------------------
// Forward and inverse
// ---------------------------------------------------------------------------------------------

int LAEAForward(double a, double e2, double LAMBDA0, double PHI0, double qp, double Rq,
                double beta0, double D, double X0, double Y0, double lambda, double phi, double* E,
                double* N) {
    // Written as a negated comparison so that a NaN latitude is refused too.
    if (!(std::fabs(phi) <= kHalfPi)) {
        return OP_OUTSIDE_CRS_TYPE_DOMAIN;
    }
    const double dLambda = NormalizeLongitude(lambda - LAMBDA0);
    const double q = AuthalicQ(phi, e2);
    if (IsNorthPolar(PHI0)) {
        // rho is 0 at the north pole, a sqrt(qp) on the equator and a sqrt(2 qp) = 2 Rq at the
        // south pole.
        const double rho = a * std::sqrt(qp - q);
        *E = X0 + rho * std::sin(dLambda);
        *N = Y0 - rho * std::cos(dLambda);
    } else if (IsSouthPolar(PHI0)) {
        const double rho = a * std::sqrt(qp + q);
        *E = X0 + rho * std::sin(dLambda);
        *N = Y0 + rho * std::cos(dLambda);
    } else {
        // q and qp are rounded separately, and a quotient just above 1 would make asin return NaN.
        double sinBeta = q / qp;
        if (sinBeta > 1.0) sinBeta = 1.0;  // rounding at a pole
        if (sinBeta < -1.0) sinBeta = -1.0;
        const double beta = std::asin(sinBeta);
        // The sum under the root falls to 0 opposite the origin, where B grows without bound. D
        // multiplies the easting and divides the northing, so the two stretches cancel in the
        // area; on the sphere D is 1.
        const double B =
            Rq * std::sqrt(2.0 / (1.0 + std::sin(beta0) * std::sin(beta) +
                                  std::cos(beta0) * std::cos(beta) * std::cos(dLambda)));
        *E = X0 + B * D * std::cos(beta) * std::sin(dLambda);
        *N = Y0 + (B / D) * (std::cos(beta0) * std::sin(beta) -
                             std::sin(beta0) * std::cos(beta) * std::cos(dLambda));
    }
    // E and N are already written when the status is decided, so a caller must test the result
    // before using them.
    return ProjectionResultStatus(*E, *N);
}

int LAEAInverse(double a, double e2, double LAMBDA0, double PHI0, double qp, double Rq,
                double beta0, double D, double X0, double Y0, double E, double N, double* lambda,
                double* phi) {
    const double x = E - X0;
    const double y = N - Y0;
    double q = 0.0;
    double longitude = LAMBDA0;
    const bool north = IsNorthPolar(PHI0);
    if (north || IsSouthPolar(PHI0)) {
        const double rho = std::hypot(x, y);
        // Undoes the signs of the forward formulas: in the north aspect a point straight below the
        // pole (x = 0, y < 0) gives atan2(0, positive) = 0, the central meridian.
        longitude = LAMBDA0 + (north ? std::atan2(x, -y) : std::atan2(x, y));
        const double r = rho / a;
        q = north ? qp - r * r : r * r - qp;
    } else {
        // Removes the D stretch of the forward formulas, leaving the chord 2 Rq sin(ce / 2) on the
        // authalic sphere.
        const double rho = std::hypot(x / D, D * y);
        // The formula for q below divides by rho, so the origin is answered directly.
        if (rho == 0.0) {
            *lambda = NormalizeLongitude(LAMBDA0);
            *phi = PHI0;
            return 0;
        }
        // Angular distance from the origin: rho = Rq gives 2 asin(0.5), or 60 degrees. For rho > 2
        // Rq asin returns NaN, which passes into q and fails the range test below.
        const double ce = 2.0 * std::asin(rho / (2.0 * Rq));
        const double sinCe = std::sin(ce);
        const double cosCe = std::cos(ce);
        q = qp * (cosCe * std::sin(beta0) + D * y * sinCe * std::cos(beta0) / rho);
        longitude = LAMBDA0 + std::atan2(x * sinCe, D * rho * std::cos(beta0) * cosCe -
                                                        D * D * y * std::sin(beta0) * sinCe);
    }
    // Beyond the disc of the projection (past the point opposite the origin), or not a number.
    if (!(std::fabs(q) <= qp * (1.0 + 1e-14))) {
        return OP_OUTSIDE_CRS_TYPE_DOMAIN;
    }
    // A pole has no longitude of its own, and the Newton step divides by cos phi, so it is
    // answered here. This also takes in a q that rounding put just above qp.
    if (std::fabs(q) >= qp) {
        *lambda = NormalizeLongitude(LAMBDA0);
        *phi = std::copysign(kHalfPi, q);
        return 0;
    }
    *lambda = NormalizeLongitude(longitude);
    *phi = LatitudeFromAuthalicQ(q, e2);
    return ProjectionResultStatus(*lambda, *phi);
}

// ---------------------------------------------------------------------------------------------
// The projection object
// ---------------------------------------------------------------------------------------------

ProjectionLAEA::ProjectionLAEA(const Conversion& definition, double a, double e2)
    : Conversion(definition, a, e2) {
    InitCommon(definition.initParamMethodId, "", "");
    CheckEllipsoid();
    if (initParamMethodId != "PRCM015from2Dto2D") {
        RefuseSetup(CONV_FAULT_METHOD);
    }
    // The tolerance equals that of the polar tests, so an origin a rounding error past the pole
    // still gets the polar formulas. A NaN PHI0 is refused here as well.
    if (!(std::fabs(PHI0) <= kHalfPi + 1e-12)) {
        RefuseSetup(CONV_FAULT_LATITUDE_BEYOND_POLE);
    }
    LAEASetup(this->a, this->e2, PHI0, &qp, &beta0, &Rq, &D);
    // One NaN or infinity among the terms makes the whole sum non-finite, so a single test covers
    // them all.
    if (!std::isfinite(qp + beta0 + Rq + D + LAMBDA0 + X0 + Y0)) {
        RefuseSetup(CONV_FAULT_NOT_A_NUMBER);
    }
}

// Puts the derived values back to their member initialisers; they describe no projection until set
// up again.
void ProjectionLAEA::Reset() {
    Conversion::Reset();
    qp = beta0 = Rq = D = 0.0;
}

// Both zeros are written before projecting, so they are defined even for a refused point, while
// easting and northing may then be left untouched.
int ProjectionLAEA::Forward(double lon, double lat, double* easting, double* northing,
                            double* convergence, double* scaleError) const {
    *convergence = *scaleError = 0.0;
    return LAEAForward(a, e2, LAMBDA0, PHI0, qp, Rq, beta0, D, X0, Y0, lon, lat, easting, northing);
}

// Uses the same set-up values as `Forward`, which the round trip depends on. A point outside the
// disc leaves lon and lat unwritten.
int ProjectionLAEA::Inverse(double easting, double northing, double* lon, double* lat,
                            double* convergence, double* scaleError) const {
    *convergence = *scaleError = 0.0;
    return LAEAInverse(a, e2, LAMBDA0, PHI0, qp, Rq, beta0, D, X0, Y0, easting, northing, lon, lat);
}
