// Points per second of `CatOperation::Operate` for a projected-to-projected operation across two
// frames, through a constant Helmert set (NTF (Paris) Lambert zone II to RGF93 Lambert-93 by the
// translations NTF to RGF93) and through a geocentric translation grid held in memory whose
// nodes lie in the target frame (a Clarke 1880 test frame in UTM zone 31 to Lambert-93, the
// fixed-point iteration of the grid step). The catalogue is tests/data/operate/operate.xml.
//
// Global operator new is replaced by a counting one: each benchmark reports the allocations per
// point, which must be 0, and fails when it is not.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "model/names.h"
#include "model/records.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "operations/catoperation.h"

namespace {
std::size_t allocationCount = 0;
}  // namespace

// The replaced forms pair malloc with free; GCC cannot see that pairing across the replacement.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++allocationCount;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

struct Input {
    double E;
    double N;
    double H;
};

// A fixed spread of points over the source zone: `count` points on a grid of offsets from the
// centre (e0, n0), `spacing` metres apart.
std::vector<Input> Points(double e0, double n0, double spacing) {
    std::vector<Input> points;
    for (int i = -4; i < 4; ++i) {
        for (int j = -4; j < 4; ++j) {
            points.push_back({e0 + i * spacing, n0 + j * spacing, 100.0 + 10.0 * (i + j)});
        }
    }
    return points;
}

void RunOperate(benchmark::State& state, const std::string& sourceCRS, double e0, double n0) {
    GeodeticSet set;
    loadMetadata(std::string(ORVEX_TEST_DATA_DIR) + "/operate/operate.xml", &set, 0);
    OptionsRecord options;
    ResetOptions(&options);
    options.gridLoading = LoadingType[LOAD_ARRAY];
    options.source.geodeticCRSid = sourceCRS;
    options.source.formatId = CoordinateFormat[FMT_IENH];
    options.target.geodeticCRSid = "LAMB93";
    options.target.formatId = CoordinateFormat[FMT_IENH];
    CatOperation operation;
    if (operation.Init(options, &set) != 0) {
        state.SkipWithError(OperateResult[operation.errorCode].c_str());
        return;
    }
    const std::vector<Input> inputs = Points(e0, n0, 20000.0);
    PointRecord point;
    ResetPoint(&point);
    point.id = "benchmark point 0001";
    point.verticalInfo.reserve(64);
    point.gridInfo.reserve(256);

    // One point first, so that the working texts have their capacity.
    point.E = inputs[0].E;
    point.N = inputs[0].N;
    point.H = inputs[0].H;
    operation.Operate(point);

    std::size_t index = 0;
    int failures = 0;
    const std::size_t before = allocationCount;
    for (auto _ : state) {
        const Input& in = inputs[index];
        index = index + 1 == inputs.size() ? 0 : index + 1;
        point.E = in.E;
        point.N = in.N;
        point.H = in.H;
        point.coordinateKind = POINT_KIND_ENH;
        failures += operation.Operate(point) != 0;
        benchmark::DoNotOptimize(point.E);
        benchmark::DoNotOptimize(point.N);
    }
    const std::size_t allocations = allocationCount - before;
    const double points = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["points_per_second"] = benchmark::Counter(points, benchmark::Counter::kIsRate);
    state.counters["allocations_per_point"] =
        points > 0.0 ? static_cast<double>(allocations) / points : 0.0;
    state.counters["failed_points"] = failures;
    if (allocations != 0) state.SkipWithError("Operate allocated memory per point");
    if (failures != 0) state.SkipWithError("points failed");
}

void BM_OperateProjectedThroughHelmert(benchmark::State& state) {
    RunOperate(state, "LAMB2E", 600000.0, 2200000.0);
}
BENCHMARK(BM_OperateProjectedThroughHelmert);

void BM_OperateProjectedThroughGrid(benchmark::State& state) {
    RunOperate(state, "UTM31B", 500000.0, 5200000.0);
}
BENCHMARK(BM_OperateProjectedThroughGrid);

}  // namespace
