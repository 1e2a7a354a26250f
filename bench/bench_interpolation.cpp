// Points per second of grid interpolation: bilinear with the values in memory (ARRAY) and read
// node by node from the native binary file (BINARY: from its memory map, and from the file
// stream that serves when the file cannot be mapped), and the order-4 spline in memory.
//
// The grid is a native binary file of 721 x 361 nodes (0.5 degree, the whole globe), two REAL4
// values per node, written into the temporary directory when the program starts; the points are
// a fixed pseudo-random sequence over the grid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/names.h"
#include "operations/grids/interpolation.h"

namespace {

constexpr int Columns = 721;
constexpr int Lines = 361;
constexpr double Step = 0.5;  // degrees
constexpr double DegreesToRadians = 0.017453292519943295;

template <typename T>
void Put(std::ofstream& out, T value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string GridPath() {
    return (std::filesystem::temp_directory_path() / "orvex_bench_interpolation.tbc").string();
}

void WriteGrid(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string desc = "benchmark grid";
    out.write("GRID", 5);
    Put<std::int32_t>(out, 3);
    Put<std::int32_t>(out, static_cast<std::int32_t>(85 + 8 * 2 + desc.size()));
    for (double bound : {-180.0, 180.0, -90.0, 90.0, Step, Step}) Put(out, bound);
    for (int field : {int(LAYOUT_SW2E2N), 0, 2, int(VALUE_REAL4), 0}) {
        Put<std::int32_t>(out, field);
    }
    Put(out, 0.0);
    Put(out, 0.0);
    Put<std::int32_t>(out, static_cast<std::int32_t>(desc.size()));
    out.write(desc.data(), static_cast<std::streamsize>(desc.size()));
    for (int row = 0; row < Lines; ++row) {
        for (int col = 0; col < Columns; ++col) {
            Put(out, static_cast<float>(30.0 * std::sin(col * 0.05) * std::cos(row * 0.07)));
            Put(out, static_cast<float>(0.01 * col - 0.02 * row));
        }
    }
}

Transformation LoadedGrid(int mode, int interpolationType) {
    static const bool written = (WriteGrid(GridPath()), true);
    (void)written;
    Transformation t;
    t.Reset();
    t.SetDataFileName(GridPath());
    t.SetCrsType("VERTICAL");
    t.SetNodeFrameInfo("SOURCE");
    t.LoadGrid(mode);
    t.InterpolationType = interpolationType;
    t.InterpolationOrder = 4;
    return t;
}

// Points (radians) spread over the grid by a linear congruential sequence.
std::vector<double> Points() {
    std::vector<double> points;
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    };
    for (int i = 0; i < 4096; ++i) {
        points.push_back((-179.0 + 358.0 * next()) * DegreesToRadians);
        points.push_back((-89.0 + 178.0 * next()) * DegreesToRadians);
    }
    return points;
}

void Interpolation(benchmark::State& state, Transformation& grid) {
    const std::vector<double> points = Points();
    const std::size_t count = points.size() / 2;
    double values[3];
    std::size_t i = 0;
    for (auto _ : state) {
        int code = 0;
        const int status =
            grid.Interpolate(RADIANS, points[2 * i], points[2 * i + 1], values, &code);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(values[0]);
        if (++i == count) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

// Each grid is loaded once, when its benchmark first runs.
void BM_BilinearArray(benchmark::State& state) {
    static Transformation grid = LoadedGrid(LOAD_ARRAY, INTERP_BILINEAR);
    Interpolation(state, grid);
}
void BM_BilinearBinary(benchmark::State& state) {
    static Transformation grid = LoadedGrid(LOAD_BINARY, INTERP_BILINEAR);
    Interpolation(state, grid);
}
void BM_BilinearBinaryStream(benchmark::State& state) {
    static Transformation grid = [] {
        Transformation t = LoadedGrid(LOAD_BINARY, INTERP_BILINEAR);
        t.mappedGrid.reset();  // a positioned read of the loaded file per node
        return t;
    }();
    Interpolation(state, grid);
}
void BM_SplineArray(benchmark::State& state) {
    static Transformation grid = LoadedGrid(LOAD_ARRAY, INTERP_SPLINE);
    Interpolation(state, grid);
}

BENCHMARK(BM_BilinearArray);
BENCHMARK(BM_BilinearBinary);
BENCHMARK(BM_BilinearBinaryStream);
BENCHMARK(BM_SplineArray);

}  // namespace
