// Catalogue loading and linking: the shipped sample catalogue end to end (read, grid header,
// link), linking alone on generated catalogues of growing size (linking compares all pairs of
// the vectors concerned), and the copy that every operation set-up takes.
#include <benchmark/benchmark.h>

#include <string>

#include "model/names.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"

namespace {

const std::string kSample = std::string(ORVEX_SOURCE_DIR) + "/data/orvex_sample.xml";

void BM_LoadSampleCatalogue(benchmark::State& state) {
    GeodeticSet set;
    for (auto _ : state) {
        loadMetadata(kSample, &set, 0);
        benchmark::DoNotOptimize(set.crs.data());
    }
}
BENCHMARK(BM_LoadSampleCatalogue)->Unit(benchmark::kMillisecond);

// A catalogue of `frames` geodetic frames, each with its system, a geocentric, a geographic and
// a projected CRS, a conversion, and a transformation to the key frame.
GeodeticSet GeneratedCatalogue(int frames) {
    GeodeticSet set;
    Ellipsoid ellipsoid;
    ellipsoid.id = "E";
    ellipsoid.semiMajorAxis = 6378137.0;
    ellipsoid.squareEccentricity = 0.00669438002290;
    set.ellipsoids.push_back(ellipsoid);
    Meridian meridian;
    meridian.id = "P";
    set.meridians.push_back(meridian);
    set.SetKeyGeodeticFrameId("F0");
    for (int i = 0; i < frames; ++i) {
        const std::string id = "F" + std::to_string(i);
        GeodeticReferenceSystem system;
        system.id = id;
        system.ellipsoidId = "E";
        system.primeMeridianId = "P";
        system.transformationFrameId = id;
        set.geodeticSystems.push_back(system);
        GeodeticReferenceFrame frame;
        frame.id = id;
        frame.referenceSystemId = id;
        set.geodeticFrames.push_back(frame);
        Conversion conversion;
        conversion.id = "C" + id;
        conversion.primeMeridianId = "P";
        set.conversions.push_back(conversion);
        for (int type : {GEOCENTRIC, GEOGRAPHIC, PROJECTED}) {
            CRS crs;
            crs.id = id + "_" + std::to_string(type);
            crs.crsType = type;
            crs.referenceFrameId = type == PROJECTED ? "" : id;
            crs.baseGeographicCRSId = id + "_" + std::to_string(GEOGRAPHIC);
            crs.definingConversionId = conversion.id;
            set.crs.push_back(crs);
        }
        Transformation transformation;
        transformation.Reset();
        transformation.id = "T" + id;
        transformation.sourceFrameId = id;
        transformation.targetFrameId = "F0";
        transformation.crs_type = GEOCENTRIC;
        set.geodeticTransformations.push_back(transformation);
    }
    return set;
}

void BM_LinkGeneratedCatalogue(benchmark::State& state) {
    const GeodeticSet loaded = GeneratedCatalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        GeodeticSet set = loaded;
        state.ResumeTiming();
        set.LinkObjects();
        benchmark::DoNotOptimize(set.crs.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LinkGeneratedCatalogue)
    ->RangeMultiplier(4)
    ->Range(16, 256)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

void BM_CopyLinkedSample(benchmark::State& state) {
    GeodeticSet set;
    loadMetadata(kSample, &set, 0);
    for (auto _ : state) {
        GeodeticSet copy(set);
        benchmark::DoNotOptimize(copy.crs.data());
    }
}
BENCHMARK(BM_CopyLinkedSample)->Unit(benchmark::kMicrosecond);

}  // namespace
