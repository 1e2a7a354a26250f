// Geocentric and geographic coordinates on an ellipsoid, the rotation of a vector about an axis,
// the vertical offset-and-slope model of constant vertical transformations, and the turning of
// metric height differences into angles (the deflection of the vertical).
//
// Angles are radians, lengths metres; `a` is the semi-major axis, `e2` the squared first
// eccentricity (0 <= e2 < 1) and N(phi) = a / sqrt(1 - e2 sin^2 phi) the radius of curvature in
// the prime vertical. Free functions of doubles: they keep no state and allocate nothing.
#ifndef ORVEX_OPERATIONS_PROJECTIONS_GEOCENTRIC_H
#define ORVEX_OPERATIONS_PROJECTIONS_GEOCENTRIC_H

// Geocentric (X, Y, Z) to geographic (lambda, phi, h), in one pass without iteration.
// Method: B. R. Bowring, "The accuracy of geodetic latitude and height equations", Survey Review
// 28 (1985): with p = sqrt(X^2 + Y^2), r = sqrt(p^2 + Z^2),
//   mu = atan2(Z (a e2 / r + sqrt(1 - e2)), p);
//   phi = atan2(Z sqrt(1 - e2) + a e2 sin^3 mu, sqrt(1 - e2) (p - a e2 cos^3 mu));
//   h = p cos phi + Z sin phi - a sqrt(1 - e2 sin^2 phi);   lambda = atan2(Y, X).
// Accuracy: the one pass leaves at most 1.6e-6 m in latitude (2.5e-13 rad, near 33 degrees) and
// 6e-9 m in height for heights from -10 km to 10 000 km. lambda is in (-pi, pi]
// (180 degrees is +pi). On the polar axis (p = 0): lambda = 0, phi = +-pi/2 by the sign of Z,
// h = |Z| - a sqrt(1 - e2); at the geocentre phi = 0 and h = -a. Every finite X, Y, Z gives its
// angles and height: coordinates whose squares would leave the range of doubles are scaled
// first, so that a point 1e300 m away has a height of about 1e300 m (h is infinite only beyond
// the largest double).
void GeocentricToGeographic(double X, double Y, double Z, double a, double e2, double* lambda,
                            double* phi, double* h);

// Geographic (lambda, phi, h) to geocentric: X = (N + h) cos phi cos lambda,
// Y = (N + h) cos phi sin lambda, Z = (N (1 - e2) + h) sin phi. Exact.
void GeographicToGeocentric(double a, double e2, double lambda, double phi, double h, double* X,
                            double* Y, double* Z);

// The vector (x, y, z) turned by the angle theta (radians) about the axis named by its letter:
//   'x' or 'X': (x, y cos theta + z sin theta, z cos theta - y sin theta);
//   'y' or 'Y': (x cos theta - z sin theta, y, x sin theta + z cos theta);
//   'z' or 'Z': (x cos theta + y sin theta, y cos theta - x sin theta, z).
// Any other letter writes nothing.
void RotateAboutAxis(char axis, double theta, double x, double y, double z, double* xOut,
                     double* yOut, double* zOut);

// Offset of a constant vertical transformation at (lambda, phi): with w = 1 - e2 sin^2 phi and
// N = a / sqrt(w), c0 + c1 (N (1 - e2) / w) (phi - c4) + c2 N cos phi (lambda - c3): a constant
// c0 (metres), a slope c1 per metre northward from the latitude c4 and a slope c2 per metre
// eastward from the longitude c3 (c3, c4 in radians, as the catalogue gives them).
double VerticalOffsetSlope(double c0, double c1, double c2, double c3, double c4, double a,
                           double e2, double lambda, double phi);

// Height differences across a grid cell turned into angles at the latitude phi: with
// w = 1 - e2 sin^2 phi and N = a / sqrt(w), northAngle = north / ((1 - e2) N / w dphi) and
// eastAngle = east / (N cos phi dlambda), where dphi, dlambda are the node spacings (radians) and
// north, east the height differences (metres) over those spacings; the results are the
// deflection components (radians) north and east.
void MetricToAngularShift(double a, double e2, double phi, double dphi, double dlambda, double east,
                          double north, double* northAngle, double* eastAngle);

#endif  // ORVEX_OPERATIONS_PROJECTIONS_GEOCENTRIC_H
