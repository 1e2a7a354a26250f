// Forward and inverse of every projection and of the geocentric conversion, per point: one
// iteration converts a batch of points spread over the projection's usual domain, so that the
// items-per-second figure is points per second. Convergence and scale error are computed too
// ("WithFactors"), as a run that prints them does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "operations/projections/factory.h"
#include "operations/projections/geocentric.h"

namespace {

constexpr double kDegree = 0.017453292519943295;
constexpr double kGrs80E2 = 0.006694380022900787;
constexpr double kWgs84E2 = 0.0066943799901413165;

// The table rows fill these fields by position, so a field added or moved here shifts the meaning
// of every row. A row gives 0 for the parameters it leaves out: the secant cone is set by phi1 =
// 49 and phi2 = 44 with k0 = 0, the tangent one by phi0 = 46.8 and its k0 with phi1 = phi2 = 0.
struct Case {
    const char* name;
    const char* method;
    double a, e2;
    double lambda0, phi0, phi1, phi2, k0, x0, y0;  // degrees, metres
    double lonMin, lonMax, latMin, latMax;         // the domain of the points, degrees
};

// The geocentric benchmarks take their points from row 2 (TMerc_UTM) by index, so inserting or
// reordering rows before it changes what they measure.
const Case kCases[] = {
    {"LCC_secant", "PRCM013from2Dto2D", 6378137.0, kGrs80E2, 3, 46.5, 49, 44, 0, 700000, 6600000,
     -5, 10, 41, 51.5},
    {"LCC_tangent", "PRCM014from2Dto2D", 6378249.2, 0.0068034876462998994, 0, 46.8, 0, 0,
     0.99987742, 600000, 2200000, -7, 8, 41, 51.5},
    {"TMerc_UTM", "PRCM030from2Dto2D", 6378137.0, kWgs84E2, 3, 0, 0, 0, 0.9996, 500000, 0, 0, 6,
     -80, 84},
    {"GaussLaborde", "PRCM053from2Dto2D", 6378388.0, 0.0067226700223332915, 55.5333, -21.1167, 0, 0,
     1, 160000, 50000, 54.5, 56.5, -22, -20},
    {"LAEA_oblique", "PRCM015from2Dto2D", 6378137.0, kGrs80E2, 10, 52, 0, 0, 0, 4321000, 3210000,
     -30, 40, 30, 75},
    {"Stereo_south", "PRCM095from2Dto2D", 6378137.0, kWgs84E2, 140, -67, 0, 0, 0, 300000, 200000,
     -180, 180, -90, -60},
};

// This must equal the 32 x 32 points of GeographicPoints: the loops read elements up to 2 * 1023 +
// 1 = 2047 of a vector of 2048 without a bounds check.
constexpr int kBatch = 1024;

// The row's values go into a plain Conversion, and MakeProjection builds from it the projection
// object, which the caller owns. Angles are handed over in degrees with their unit named, whereas
// the points given to the projection are in radians.
std::unique_ptr<Conversion> MakeCase(const Case& c, bool factors) {
    Conversion definition;
    definition.id = c.name;
    definition.initParamMethodId = c.method;
    definition.SetParameter("LAMBDA0", c.lambda0, "DEGREES");
    definition.SetParameter("PHI0", c.phi0, "DEGREES");
    definition.SetParameter("PHI1", c.phi1, "DEGREES");
    definition.SetParameter("PHI2", c.phi2, "DEGREES");
    definition.SetParameter("K0", c.k0, "");
    definition.SetParameter("X0", c.x0, "METERS");
    definition.SetParameter("Y0", c.y0, "METERS");
    // The flag belongs to the definition, so it has to be set before MakeProjection is called with
    // it.
    definition.computeConvergenceScale = factors;
    return MakeProjection(definition, c.a, c.e2);
}

// A 32 x 32 grid of points over the case's domain, radians.
std::vector<double> GeographicPoints(const Case& c) {
    std::vector<double> points;
    for (int i = 0; i < 32; ++i) {
        for (int j = 0; j < 32; ++j) {
            // Dividing by 31 puts the first and last points on the bounds themselves: i = 0 gives
            // lonMin and i = 31 gives lonMax. The polar case thus includes latitude -90, and both
            // -180 and 180 degrees of longitude. Each point takes two elements, longitude then
            // latitude, which the loops read as 2k and 2k + 1.
            points.push_back((c.lonMin + (c.lonMax - c.lonMin) * i / 31.0) * kDegree);
            points.push_back((c.latMin + (c.latMax - c.latMin) * j / 31.0) * kDegree);
        }
    }
    return points;
}

void BM_Forward(benchmark::State& state, const Case& c, bool factors) {
    const std::unique_ptr<Conversion> projection = MakeCase(c, factors);
    const std::vector<double> points = GeographicPoints(c);
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k) {
            double E, N, C, S;
            benchmark::DoNotOptimize(
                projection->Forward(points[2 * k], points[2 * k + 1], &E, &N, &C, &S));
            // Summing the four outputs makes the compiler compute all of them, at the price of
            // three additions per point in the measured time.
            benchmark::DoNotOptimize(E + N + C + S);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_Inverse(benchmark::State& state, const Case& c, bool factors) {
    const std::unique_ptr<Conversion> projection = MakeCase(c, factors);
    // Not const, unlike in BM_Forward: the geographic points are overwritten by their projected
    // coordinates before the timing starts.
    std::vector<double> points = GeographicPoints(c);
    for (int k = 0; k < kBatch; ++k) {
        double C, S;
        // Each longitude and latitude pair is replaced by its easting and northing in the same two
        // elements. The timed loop thus inverts coordinates that the same projection produced from
        // inside the domain.
        projection->Forward(points[2 * k], points[2 * k + 1], &points[2 * k], &points[2 * k + 1],
                            &C, &S);
    }
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k) {
            double lon, lat, C, S;
            benchmark::DoNotOptimize(
                projection->Inverse(points[2 * k], points[2 * k + 1], &lon, &lat, &C, &S));
            benchmark::DoNotOptimize(lon + lat + C + S);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_GeographicToGeocentric(benchmark::State& state) {
    // Only the geographic domain of this row is used, longitudes 0 to 6 and latitudes -80 to 84
    // degrees; the ellipsoid is the GRS80 one passed below, not the row's.
    const std::vector<double> points = GeographicPoints(kCases[2]);
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k) {
            double X, Y, Z;
            GeographicToGeocentric(6378137.0, kGrs80E2, points[2 * k], points[2 * k + 1], 100.0, &X,
                                   &Y, &Z);
            benchmark::DoNotOptimize(X + Y + Z);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_GeographicToGeocentric);

void BM_GeocentricToGeographic(benchmark::State& state) {
    const std::vector<double> points = GeographicPoints(kCases[2]);
    std::vector<double> xyz;
    for (int k = 0; k < kBatch; ++k) {
        double X, Y, Z;
        // The inputs are made outside the timed loop, from the same points and the same 100 m
        // height as the benchmark above, so the two directions can be compared.
        GeographicToGeocentric(6378137.0, kGrs80E2, points[2 * k], points[2 * k + 1], 100.0, &X, &Y,
                               &Z);
        // Three elements per point, read back as 3k, 3k + 1 and 3k + 2.
        xyz.insert(xyz.end(), {X, Y, Z});
    }
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k) {
            double lon, lat, h;
            GeocentricToGeographic(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2], 6378137.0, kGrs80E2,
                                   &lon, &lat, &h);
            benchmark::DoNotOptimize(lon + lat + h);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_GeocentricToGeographic);

// One benchmark per case and direction, with and without convergence and scale error.
const bool kRegistered = [] {
    // This runs while the program's static objects are initialised, because the benchmarks must be
    // registered before the library starts running them. The 6 rows give 24 benchmarks, with names
    // such as BM_Inverse/TMerc_UTM.
    for (const Case& c : kCases) {
        const std::string name = c.name;
        benchmark::RegisterBenchmark(("BM_Forward/" + name).c_str(), BM_Forward, c, false);
        benchmark::RegisterBenchmark(("BM_Inverse/" + name).c_str(), BM_Inverse, c, false);
        benchmark::RegisterBenchmark(("BM_ForwardWithFactors/" + name).c_str(), BM_Forward, c,
                                     true);
        benchmark::RegisterBenchmark(("BM_InverseWithFactors/" + name).c_str(), BM_Inverse, c,
                                     true);
    }
    // The value itself carries nothing; it gives the constant an initialiser, which is what makes
    // the registration run.
    return true;
}();

}  // namespace
