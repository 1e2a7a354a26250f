// Helmert transformations of geocentric coordinates and the propagation of 14-parameter sets to
// an epoch.
//
// Parameters, as `initValues` holds them once converted: TX, TY, TZ (metres), D (scale, unitless:
// the catalogue's ppm x 1e-6), RX, RY, RZ (radians); a 14-value set then has the yearly rates of
// the same seven in the same units per year, and `Epoch` is the reference epoch of the seven.
//
// The forward formula is the linearised (small-angle) seven-parameter similarity transformation
// in the position-vector convention (IOGP Guidance Note 7-2, method 1033):
//   X' = X + T + D.X + R x X, with R x X = (-RZ.Y + RY.Z, RZ.X - RX.Z, -RY.X + RX.Y).
// The linearised reverse negates every parameter, which is the coordinate-frame convention
// (method 1032) applied with negated translations and scale. The exact reverse solves the forward
// formula for X: it returns a point carried forward to it to rounding error, while the linearised
// reverse does so only to first order (about |R|^2.|X| + D^2.|X|). On the Earth's surface the
// linearised forward formula differs from the rigorous rotation-matrix form by about
// |R|^2.|X| / 2 + |D|.|R|.|X|: 0.08 mm for a rotation of 1", 0.03 mm more with a scale of 1 ppm.
// The time-dependent form (method 1053) evaluates each of the seven parameters at epoch t as
// P(t) = P(Epoch) + rate.(t - Epoch).
#include <cstddef>

#include "model/angles.h"
#include "model/names.h"
#include "operations/transformation.h"

namespace {

constexpr std::size_t HelmertCount = 7;
constexpr std::size_t TimeDependentCount = 14;
constexpr std::size_t VerticalOffsetSlopeCount = 5;
constexpr double PpmToUnit = 1e-6;
constexpr double FirstPropagationEpoch = 1900.0;
constexpr double LastPropagationEpoch = 2100.0;

}  // namespace

void Transformation::ConvertHelmertUnits() {
    const std::size_t n = initValues.size();
    if (n == VerticalOffsetSlopeCount) {
        return;  // a vertical offset-and-slope set keeps the catalogue's values
    }
    if (n > 3) {
        initValues[3] *= PpmToUnit;
    }
    if (n >= HelmertCount) {
        for (std::size_t i = 4; i < HelmertCount; ++i) {
            initValues[i] = UnitConvert(initValues[i], ValueUnit, RADIANS);
        }
    }
    if (n == TimeDependentCount) {
        initValues[10] *= PpmToUnit;
        for (std::size_t i = 11; i < TimeDependentCount; ++i) {
            initValues[i] = UnitConvert(initValues[i], ValueUnit, RADIANS);
        }
        epochBaseValues.assign(initValues.begin(), initValues.begin() + HelmertCount);
    } else {
        epochBaseValues.clear();
    }
}

void Transformation::PropagateParametersToEpoch(double t) {
    // A set without a reference epoch (0) has no epoch to start from.
    if (initValues.size() != TimeDependentCount || Epoch == 0.0 || !(t >= FirstPropagationEpoch) ||
        !(t <= LastPropagationEpoch)) {
        return;
    }
    if (epochBaseValues.size() != HelmertCount) {
        // Values set without `ConvertHelmertUnits` stand at `Epoch` until first propagated.
        epochBaseValues.assign(initValues.begin(), initValues.begin() + HelmertCount);
    }
    const double dt = t - Epoch;
    for (std::size_t i = 0; i < HelmertCount; ++i) {
        initValues[i] = epochBaseValues[i] + initValues[i + HelmertCount] * dt;
    }
}

void Transformation::DeriveParametersAtEpoch(double dt, const double base[7]) {
    const std::size_t n = initValues.size();
    if (n < HelmertCount) {
        return;
    }
    for (std::size_t i = 0; i < HelmertCount; ++i) {
        initValues[i] =
            n >= TimeDependentCount ? base[i] + initValues[i + HelmertCount] * dt : base[i];
    }
}

void ApplyHelmert(int mode, const std::vector<double>& parameters, double X, double Y, double Z,
                  double* outX, double* outY, double* outZ) {
    if (parameters.size() < HelmertCount) {
        return;
    }
    const double TX = parameters[0];
    const double TY = parameters[1];
    const double TZ = parameters[2];
    const double D = parameters[3];
    const double RX = parameters[4];
    const double RY = parameters[5];
    const double RZ = parameters[6];
    switch (mode) {
        case REV_DIRECT:
            *outX = X + TX + D * X - RZ * Y + RY * Z;
            *outY = Y + TY + RZ * X + D * Y - RX * Z;
            *outZ = Z + TZ - RY * X + RX * Y + D * Z;
            break;
        case REV_REVERSE_SAME_METHOD:
            *outX = X - TX - D * X + RZ * Y - RY * Z;
            *outY = Y - TY - RZ * X - D * Y + RX * Z;
            *outZ = Z - TZ + RY * X - RX * Y - D * Z;
            break;
        case REV_REVERSE_SAME_PARAMETERS: {
            const double x = X - TX;
            const double y = Y - TY;
            const double z = Z - TZ;
            const double g = 1.0 + D;
            const double q = (RX * RX + RY * RY + RZ * RZ + g * g) * g;
            *outX = ((RX * RX + g * g) * x + (RZ * g + RX * RY) * y + (RX * RZ - RY * g) * z) / q;
            *outY = ((RX * RY - RZ * g) * x + (RY * RY + g * g) * y + (RX * g + RY * RZ) * z) / q;
            *outZ = ((RY * g + RX * RZ) * x + (RY * RZ - RX * g) * y + (RZ * RZ + g * g) * z) / q;
            break;
        }
        default:
            break;
    }
}
