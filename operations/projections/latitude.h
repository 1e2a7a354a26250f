// Functions of latitude on the ellipsoid that every projection shares: the isometric latitude and
// its inverse, the radius of curvature in the prime vertical, and the reduction of a longitude to
// one turn.
//
// Angles are radians, lengths metres; `a` is the semi-major axis, `e2` the squared first
// eccentricity (0 <= e2 < 1; e2 = 0 is the sphere) and e = sqrt(e2). Free functions of doubles:
// they keep no state and allocate nothing.
#ifndef ORVEX_OPERATIONS_PROJECTIONS_LATITUDE_H
#define ORVEX_OPERATIONS_PROJECTIONS_LATITUDE_H

// pi/4 and pi/2 as every projection formula uses them.
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// The most iterations of the latitude iterations (`LatitudeFromIsometric`, the inverse of the
// authalic latitude). On a terrestrial ellipsoid the difference shrinks by a factor of about e2
// per iteration, so that five or six reach 1e-12; the cap only ends iterations that do not
// converge (an input that is not a number).
constexpr int kLatitudeIterationCap = 100;

// Isometric latitude L(phi) = ln tan(pi/4 + phi/2) + (e/2) ln((1 - e sin phi)/(1 + e sin phi)),
// computed as asinh(tan phi) - e atanh(e sin phi), which is the same function and stays exact up
// to the poles. |phi| <= pi/2; L is 0 on the equator, odd in phi, and grows without bound towards
// the poles (about +-38 at exactly +-pi/2 in double precision). With e2 = 0 it is the isometric
// latitude of the sphere, ln tan(pi/4 + phi/2).
double IsometricLatitude(double phi, double e2);

// The latitude whose isometric latitude is L: phi = 2 atan(((1 + e sin phi)/(1 - e sin phi))^(e/2)
// exp L) - pi/2, iterated from the series of phi in the conformal latitude until two successive
// values differ by at most 1e-12 rad (at least two values). L = +-inf gives +-pi/2; with e2 = 0
// the conformal (spherical) latitude is final. Returns a quiet NaN when the iteration does not
// converge within `kLatitudeIterationCap` evaluations (L not a number): callers turn that into a
// failure status.
double LatitudeFromIsometric(double L, double e2);

// Radius of curvature in the prime vertical ("grande normale"): N = a / sqrt(1 - e2 sin^2 phi).
double GrandNormal(double phi, double a, double e2);

// The longitude reduced to (-pi, pi] by whole turns; values already in range are returned
// unchanged. A value that is not finite is returned as it is.
double NormalizeLongitude(double lon);

#endif  // ORVEX_OPERATIONS_PROJECTIONS_LATITUDE_H
