// Transverse Mercator projection: forward, inverse, meridian convergence and scale error.

#include "operations/projections/tmerc.h"

#include <cmath>
#include <complex>

#include "model/names.h"
#include "operations/projections/latitude.h"

namespace {

// Rows w_k0 ... w_k4 of the polynomial coefficient_k = sum_j w_kj e2^j.
constexpr double kMeridianArc[5][5] = {
    {1.0, -1.0 / 4.0, -3.0 / 64.0, -5.0 / 256.0, -175.0 / 16384.0},
    {0.0, -3.0 / 8.0, -3.0 / 32.0, -45.0 / 1024.0, -105.0 / 4096.0},
    {0.0, 0.0, 15.0 / 256.0, 45.0 / 1024.0, 525.0 / 16384.0},
    {0.0, 0.0, 0.0, -35.0 / 3072.0, -175.0 / 12288.0},
    {0.0, 0.0, 0.0, 0.0, 315.0 / 131072.0}};

// Factors of z and of sin 2kz in the forward series. Row k starts at e2^k, so on a sphere only the
// leading 1 is left and Z = n z.
constexpr double kForward[5][5] = {{1.0, -1.0 / 4.0, -3.0 / 64.0, -5.0 / 256.0, -175.0 / 16384.0},
                                   {0.0, 1.0 / 8.0, -1.0 / 96.0, -9.0 / 1024.0, -901.0 / 184320.0},
                                   {0.0, 0.0, 13.0 / 768.0, 17.0 / 5120.0, -311.0 / 737280.0},
                                   {0.0, 0.0, 0.0, 61.0 / 15360.0, 899.0 / 430080.0},
                                   {0.0, 0.0, 0.0, 0.0, 49561.0 / 41287680.0}};

// Row 0 is the same as in the two tables above and serves as a divisor in the inverse; the other
// rows are subtracted as corrections.
constexpr double kInverse[5][5] = {{1.0, -1.0 / 4.0, -3.0 / 64.0, -5.0 / 256.0, -175.0 / 16384.0},
                                   {0.0, 1.0 / 8.0, 1.0 / 48.0, 7.0 / 2048.0, 1.0 / 61440.0},
                                   {0.0, 0.0, 1.0 / 768.0, 3.0 / 1280.0, 559.0 / 368640.0},
                                   {0.0, 0.0, 0.0, 17.0 / 30720.0, 283.0 / 430080.0},
                                   {0.0, 0.0, 0.0, 0.0, 4397.0 / 41287680.0}};

void EvaluateRows(const double (&rows)[5][5], double e2, double coefficients[5]) {
    for (int k = 0; k < 5; ++k) {
        const double* w = rows[k];
        // Horner's scheme in e2. For row 0 and e2 = 0.0067 it gives 1 - 0.001675 - 0.000002, about
        // 0.998323.
        coefficients[k] = w[0] + e2 * (w[1] + e2 * (w[2] + e2 * (w[3] + e2 * w[4])));
    }
}

// The point on the transverse Mercator of the conformal sphere: lambda' + i Ls, where
// Ls = ln tan(pi/4 + P/2) with sin P = sin dlambda / cosh L, that is atanh(sin P).
std::complex<double> ConformalSpherePoint(double e2, double dLambda, double phi) {
    const double L = IsometricLatitude(phi, e2);
    // On the central meridian the sine is 0 and so is Ls. On the equator at 90 degrees from it the
    // quotient is 1 and Ls infinite: the projection has no finite image there.
    const double Ls = std::atanh(std::sin(dLambda) / std::cosh(L));
    // The two-argument form keeps the quadrant: beyond 90 degrees from the central meridian the
    // cosine is negative and lambda' passes pi/2, that is, over the pole. At dLambda = 0 it is the
    // conformal latitude.
    const double lambdaPrime = std::atan2(std::sinh(L), std::cos(dLambda));
    return {lambdaPrime, Ls};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Coefficients and set-up
// ---------------------------------------------------------------------------------------------

void MeridianArcCoefficients(double e2, double coefficients[5]) {
    EvaluateRows(kMeridianArc, e2, coefficients);
}

void TMercForwardCoefficients(double e2, double coefficients[5]) {
    EvaluateRows(kForward, e2, coefficients);
}

void TMercInverseCoefficients(double e2, double coefficients[5]) {
    EvaluateRows(kInverse, e2, coefficients);
}

void TMercSetup(double a, double e2, double LAMBDA0, double PHI0, double K0, double X0, double Y0,
                double* lambdaC, double* n, double* xs, double* ys) {
    // ys is chosen so that PHI0 on the central meridian has northing Y0. This series runs in the
    // geodetic latitude itself, the forward one in the conformal latitude, and both give the same
    // meridian arc. PHI0 = 0 leaves ys = Y0; PHI0 = pi/2 with e2 = 0.0067, a = 6378000 m and K0 =
    // 1 moves it by about 10002 km.
    double M[5];
    MeridianArcCoefficients(e2, M);
    *lambdaC = LAMBDA0;
    *n = a * K0;
    *xs = X0;
    *ys = Y0 - *n * (M[0] * PHI0 + M[1] * std::sin(2.0 * PHI0) + M[2] * std::sin(4.0 * PHI0) +
                     M[3] * std::sin(6.0 * PHI0) + M[4] * std::sin(8.0 * PHI0));
}

// ---------------------------------------------------------------------------------------------
// Forward and inverse
// ---------------------------------------------------------------------------------------------

int TMercForward(double lambdaC, double n, double xs, double ys, double e2, double lambda,
                 double phi, double* E, double* N) {
    // Negated so that a NaN latitude is refused as well; both poles are accepted.
    if (!(std::fabs(phi) <= kHalfPi)) {
        return OP_OUTSIDE_CRS_TYPE_DOMAIN;
    }
    double F[5];
    TMercForwardCoefficients(e2, F);
    // The longitude difference needs no reduction here, since it only enters a sine and a cosine.
    const std::complex<double> z = ConformalSpherePoint(e2, lambda - lambdaC, phi);
    // An analytic function of z, which keeps the mapping conformal. The real part runs along the
    // central meridian and becomes the northing, the imaginary part the easting.
    const std::complex<double> Z =
        n * (F[0] * z + F[1] * std::sin(2.0 * z) + F[2] * std::sin(4.0 * z) +
             F[3] * std::sin(6.0 * z) + F[4] * std::sin(8.0 * z));
    *E = xs + Z.imag();
    *N = ys + Z.real();
    return ProjectionResultStatus(*E, *N);
}

int TMercInverse(double lambdaC, double n, double xs, double ys, double e2, double E, double N,
                 double* lambda, double* phi) {
    double I[5];
    TMercInverseCoefficients(e2, I);
    // Northing is the real part, as in the forward. Dividing by n I[0] removes both the size of
    // the ellipsoid and the leading coefficient, so the corrections below work on angles.
    const std::complex<double> zPrime = std::complex<double>(N - ys, E - xs) / (n * I[0]);
    // A single pass: the inverse has its own series, so only the latitude at the end is iterated.
    const std::complex<double> zeta =
        zPrime - (I[1] * std::sin(2.0 * zPrime) + I[2] * std::sin(4.0 * zPrime) +
                  I[3] * std::sin(6.0 * zPrime) + I[4] * std::sin(8.0 * zPrime));
    // sin P = sin Re zeta / cosh Im zeta; ln tan(pi/4 + P/2) = atanh(sin P).
    double sinP = std::sin(zeta.real()) / std::cosh(zeta.imag());
    // Above 1 atanh would give NaN, while at exactly 1 it gives an infinity that
    // LatitudeFromIsometric turns into the pole. A NaN passes both comparisons and reaches the
    // status.
    if (sinP > 1.0) sinP = 1.0;  // rounding at a pole
    if (sinP < -1.0) sinP = -1.0;
    *lambda =
        NormalizeLongitude(lambdaC + std::atan2(std::sinh(zeta.imag()), std::cos(zeta.real())));
    *phi = LatitudeFromIsometric(std::atanh(sinP), e2);
    return ProjectionResultStatus(*lambda, *phi);
}

// ---------------------------------------------------------------------------------------------
// Convergence and scale
// ---------------------------------------------------------------------------------------------

void TMercConvergenceScale(double e2, double lambda, double phi, double lambdaC, double K0,
                           double* convergence, double* scaleError) {
    double F[5];
    TMercForwardCoefficients(e2, F);
    const double dLambda = NormalizeLongitude(lambda - lambdaC);
    const double L = IsometricLatitude(phi, e2);
    const std::complex<double> z = ConformalSpherePoint(e2, dLambda, phi);
    // The derivative of the bracket in TMercForward, where each sin 2kz becomes 2k cos 2kz; it
    // must follow any change to that series. Its modulus enters the scale and its argument the
    // convergence.
    const std::complex<double> derivative =
        F[0] + 2.0 * F[1] * std::cos(2.0 * z) + 4.0 * F[2] * std::cos(4.0 * z) +
        6.0 * F[3] * std::cos(6.0 * z) + 8.0 * F[4] * std::cos(8.0 * z);
    // The part due to the sphere, with tanh L the sine of the conformal latitude. It is positive
    // north of the equator and east of the central meridian, so the result there is mainly
    // negative, as for a northern cone.
    const double sphereConvergence =
        std::atan2(std::sin(dLambda) * std::tanh(L), std::cos(dLambda));
    *convergence = -sphereConvergence + std::arg(derivative);
    const double sinPhi = std::sin(phi);
    const double sinhL = std::sinh(L);
    const double cosDLambda = std::cos(dLambda);
    // K0 stands in place of n because the semi-major axis cancels. On a sphere the equator at 60
    // degrees from the central meridian gives K0 / cos 60 = 2 K0. A k of 0.9996 gives -400 ppm.
    const double k = K0 * std::sqrt(1.0 - e2 * sinPhi * sinPhi) * std::abs(derivative) /
                     (std::cos(phi) * std::sqrt(sinhL * sinhL + cosDLambda * cosDLambda));
    *scaleError = (k - 1.0) * 1000000.0;
}

// ---------------------------------------------------------------------------------------------
// The projection object
// ---------------------------------------------------------------------------------------------

ProjectionTMerc::ProjectionTMerc(const Conversion& definition, double a, double e2)
    : Conversion(definition, a, e2) {
    InitCommon(definition.initParamMethodId, "", "");
    CheckEllipsoid();
    if (initParamMethodId != "PRCM020from2Dto2D" && initParamMethodId != "PRCM030from2Dto2D") {
        RefuseSetup(CONV_FAULT_METHOD);
    }
    CheckScaleFactor();
    // The poles are allowed as origin, since the arc series is finite there.
    if (!(std::fabs(PHI0) <= kHalfPi)) {
        RefuseSetup(CONV_FAULT_LATITUDE_BEYOND_POLE);
    }
    TMercSetup(this->a, this->e2, LAMBDA0, PHI0, K0, X0, Y0, &lambdaC, &n, &xs, &ys);
    // Any term that is NaN or infinite makes the sum so, and one test covers all four.
    if (!std::isfinite(lambdaC + n + xs + ys)) {
        RefuseSetup(CONV_FAULT_NOT_A_NUMBER);
    }
}

void ProjectionTMerc::Reset() {
    Conversion::Reset();
    lambdaC = n = unused = xs = ys = 0.0;
}

int ProjectionTMerc::Forward(double lon, double lat, double* easting, double* northing,
                             double* convergence, double* scaleError) const {
    *convergence = *scaleError = 0.0;
    const int status = TMercForward(lambdaC, n, xs, ys, e2, lon, lat, easting, northing);
    // For a refused point, or with the option off, both outputs keep the zeros set above.
    if (status == 0 && computeConvergenceScale) {
        TMercConvergenceScale(e2, lon, lat, lambdaC, K0, convergence, scaleError);
    }
    return status;
}

int ProjectionTMerc::Inverse(double easting, double northing, double* lon, double* lat,
                             double* convergence, double* scaleError) const {
    *convergence = *scaleError = 0.0;
    const int status = TMercInverse(lambdaC, n, xs, ys, e2, easting, northing, lon, lat);
    if (status == 0 && computeConvergenceScale) {
        // Uses the longitude and latitude just computed, so the values belong to the returned
        // position.
        TMercConvergenceScale(e2, *lon, *lat, lambdaC, K0, convergence, scaleError);
    }
    return status;
}
