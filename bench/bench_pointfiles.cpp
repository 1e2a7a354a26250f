// Text point files: lines read and written per second, as a data-file run reads and writes them
// (one line buffer and one point reused; output collected in a prepared string stream).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "model/names.h"
#include "model/pointformat.h"
#include "model/records.h"
#include "processing/pointfiles.h"

namespace {

// Every reported rate multiplies the iterations by this count, so each iteration must handle
// exactly this many lines for the figure to mean lines per second.
constexpr int kLines = 100000;

// kLines lines of an id, an easting, a northing and a height, fields set apart by `separator`.
std::string PointText(char separator) {
    std::string text;
    // A line is at most 38 characters ("P99999", "689999.999", a seven-digit northing with three
    // decimals, "2999.25", three separators and the line feed), so 48 per line avoids any
    // reallocation while the text grows.
    text.reserve(static_cast<std::size_t>(kLines) * 48);
    for (int i = 0; i < kLines; ++i) {
        text += "P" + std::to_string(i);
        text += separator;
        // Adding 100 to the remainder keeps the decimals at three digits, with no leading zero to
        // lose. For i = 1000 the line reads P1000, 601000.200, 6201000.200, 1000.25.
        text += std::to_string(600000 + i % 90000) + "." + std::to_string(100 + i % 900);
        text += separator;
        text += std::to_string(6200000 + i % 900000) + "." + std::to_string(100 + i % 900);
        text += separator;
        text += std::to_string(i % 3000) + ".25\n";
    }
    return text;
}

OptionsRecord Record(const std::string& separator) {
    OptionsRecord record;
    ResetOptions(&record);
    record.separator = separator;
    record.target.formatId = "IENH";
    record.target.dataFileKind = KIND_BASIC;
    return record;
}

// `text` with each line feed replaced by `lineEnd`.
std::string WithLineEnd(const std::string& text, const std::string& lineEnd) {
    std::string result;
    // Twice the size is enough for line ends of one or two characters, even if the text were
    // nothing but line feeds.
    result.reserve(text.size() * 2);
    for (const char c : text) {
        if (c == '\n') {
            result += lineEnd;
        } else {
            result += c;
        }
    }
    return result;
}

// The reader is a template argument, so both readers share this loop and must keep this exact
// signature. `separator` is what the options record says and `character` is what the text really
// holds; the two differ for blanks, which the record writes as "_".
template <int (*Reader)(std::istream&, const OptionsRecord*, const std::string&, PointRecord*,
                        int*)>
void ReadLines(benchmark::State& state, const std::string& separator, char character,
               const std::string& lineEnd = "\n") {
    const std::string text = WithLineEnd(PointText(character), lineEnd);
    const OptionsRecord record = Record(separator);
    const std::string format = "IENH";
    PointRecord point;
    for (auto _ : state) {
        // A stream that has been read to its end gives nothing more, so each iteration opens a new
        // one over the same text. That copy of the text is part of the measured time.
        std::istringstream in(text);
        int position = 0;
        // Any result other than READ_END_OF_FILE counts as a line and the loop goes on. The count
        // only keeps the work observable; the rate is computed from kLines.
        int read = 0;
        while (Reader(in, &record, format, &point, &position) != READ_END_OF_FILE) ++read;
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(point.H);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    // The size is taken after the line ends were replaced, so the CR LF text counts 100000 bytes
    // more per iteration than the LF one.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_ReadPointFields(benchmark::State& state) { ReadLines<ReadPointFields>(state, "_", ' '); }
BENCHMARK(BM_ReadPointFields)->Unit(benchmark::kMillisecond);

void BM_ReadPointLine(benchmark::State& state) { ReadLines<ReadPointLine>(state, ";", ';'); }
BENCHMARK(BM_ReadPointLine)->Unit(benchmark::kMillisecond);

// Files of CR LF and of lone CR line ends read as fast.
void BM_ReadPointFieldsCrLf(benchmark::State& state) {
    ReadLines<ReadPointFields>(state, "_", ' ', "\r\n");
}
BENCHMARK(BM_ReadPointFieldsCrLf)->Unit(benchmark::kMillisecond);

void BM_ReadPointFieldsCr(benchmark::State& state) {
    ReadLines<ReadPointFields>(state, "_", ' ', "\r");
}
BENCHMARK(BM_ReadPointFieldsCr)->Unit(benchmark::kMillisecond);

// The same lines read by stream extraction, for comparison.
void BM_ReadByStreamExtraction(benchmark::State& state) {
    // Blanks are required here: extraction splits on white space, and the id would swallow the
    // other fields with any other separator. The loop below stops when the extraction of the next
    // id fails at the end of the text.
    const std::string text = PointText(' ');
    PointRecord point;
    for (auto _ : state) {
        std::istringstream in(text);
        int read = 0;
        while (in >> point.id >> point.E >> point.N >> point.H) ++read;
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadByStreamExtraction)->Unit(benchmark::kMillisecond);

void BM_WritePointText(benchmark::State& state) {
    const OptionsRecord record = Record("_");
    PointRecord point;
    ResetPoint(&point);
    point.id = "P123456";
    SetDisplayDigits(0.001, "", &point.display);
    for (auto _ : state) {
        // A new stream per iteration keeps the output from piling up across iterations; it
        // therefore has to be prepared again each time, before its first point.
        std::ostringstream out;
        PrepareOutputStream(out);
        int position = 0;
        for (int i = 0; i < kLines; ++i) {
            // The coordinates change with every line so that no formatted text can be reused; the
            // height runs from 35.5 to 135.499.
            point.E = 651000.125 + i;
            point.N = 6862000.25 + i;
            point.H = 35.5 + i * 1e-3;
            WritePoint(out, &record, &point, &position);
        }
        // The write position depends on all the output and, unlike str(), makes no copy of the
        // text.
        benchmark::DoNotOptimize(out.tellp());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_WritePointText)->Unit(benchmark::kMillisecond);

void BM_WriteKmlPlacemark(benchmark::State& state) {
    PointRecord point;
    ResetPoint(&point);
    // The '&' is reserved in XML, so this id cannot stand in a KML document as it is.
    point.id = "P&123456";
    for (auto _ : state) {
        std::ostringstream out;
        for (int i = 0; i < kLines; ++i) {
            point.L = 2.2945 + i * 1e-7;
            point.P = 48.8584 + i * 1e-7;
            point.H = 35.5;
            WriteKmlPlacemark(out, &point, point.H);
        }
        benchmark::DoNotOptimize(out.tellp());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_WriteKmlPlacemark)->Unit(benchmark::kMillisecond);

}  // namespace
