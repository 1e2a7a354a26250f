#include "operations/projections/latitude.h"

#include <cmath>
#include <limits>

double IsometricLatitude(double phi, double e2) {
    const double e = std::sqrt(e2);
    return std::asinh(std::tan(phi)) - e * std::atanh(e * std::sin(phi));
}

double LatitudeFromIsometric(double L, double e2) {
    const double e = std::sqrt(e2);
    double previous = 100.0;
    double phi = 2.0 * std::atan(std::exp(L)) - kHalfPi;
    if (e2 == 0.0) {
        return phi;
    }
    for (int evaluation = 0; evaluation < kLatitudeIterationCap; ++evaluation) {
        if (std::fabs(phi - previous) <= 1e-12) {
            return phi;
        }
        previous = phi;
        // ((1 + e sin phi)/(1 - e sin phi))^(e/2) = exp(e atanh(e sin phi))
        phi = 2.0 * std::atan(std::exp(e * std::atanh(e * std::sin(phi))) * std::exp(L)) - kHalfPi;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

double GrandNormal(double phi, double a, double e2) {
    const double sinPhi = std::sin(phi);
    return a / std::sqrt(1.0 - e2 * sinPhi * sinPhi);
}

double NormalizeLongitude(double lon) {
    if ((lon > -kPi && lon <= kPi) || !std::isfinite(lon)) {
        return lon;
    }
    double reduced = std::remainder(lon, kTwoPi);  // in [-pi, pi]
    if (reduced <= -kPi) {
        reduced += kTwoPi;
    }
    return reduced;
}
