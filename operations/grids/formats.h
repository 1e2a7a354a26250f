// Grid file formats beyond the native ones: what each header holds and the order of its nodes.
// Each format's header reader is a `Transformation` member in its own file; the loader
// (grids/loading.cpp) opens `gridStream` on the file (classic locale; binary mode for the binary
// formats), calls the reader, then checks the header (`CheckHeader`, `ValidateGridShape`) before
// anything is sized from it, and reads the node values.
//
// Bounds and increments are in DEGREES unless a format says otherwise; node (col, row) counts
// col 0 from the west and row 0 from the south. Counts derived from bounds are
// round((upper - lower) / increment) + 1 with rounding half away from zero.
//
//   Gravsoft ascii (gra)  S N W E dlat dlon, then one value per node, lines from north to south,
//                         each from west to east (NW2E2S).
//   Surfer ascii (grd)    "DSAA", ncols nrows, W E, S N, zmin zmax, then one value per node,
//                         lines from south to north, each from west to east (SW2E2N). At least
//                         two columns and two lines.
//   NTv2 binary (gsb)     the published NTv2 grid shift file (Natural Resources Canada, 1995):
//                         16-byte records of an 8-byte key and an 8-byte value (int32 and 4
//                         padding bytes, float64, or 8 characters), 11 overview and 11 sub-grid
//                         records, one sub-grid; bounds and increments in arc seconds with
//                         longitudes positive to the west. From byte 352, four float32 per node
//                         (latitude shift, longitude shift positive west, their accuracies, arc
//                         seconds), lines from south to north, each from east to west (SE2W2N).
//                         Little- or big-endian by `Encoding`.
//   NTv2 ascii (gsa)      the same records as lines (key in columns 1-8, value from column 9),
//                         then four values per node as text; always held in memory.
//   ESRI ascii (asc)      keywords ncols, nrows, xllcorner, yllcorner, cellsize (any order, all
//                         required), then NODATA_value; coordinates in arc seconds, the corner of
//                         the lower-left cell moved to its centre; values are real numbers, lines
//                         from north to south (NW2E2S).
//   EGM2008 (egm)         N W (degrees), dlat dlon (minutes of arc), nlines ncols; lines from
//                         north to south (NW2E2S).
//   Kaspel DIS (dis)      "ORTH", the corners NW NE SW SE (x y each, an axis-parallel
//                         rectangle), dx dy and their unit ("METRES" for metres), ncols nlines,
//                         descriptive words and numbers, the value range, the value unit and the
//                         width of a value field; then integer values in fixed-width fields, one
//                         line per row from north to south, every row after the first beginning
//                         with a marker word (NW2E2S).
//   GTX ascii (gta)       S W dlat dlon nlines ncols, then one value per node, lines from south
//                         to north (SW2E2N); unknown values -88.8888.
//   GTX binary (gtx)      the PROJ.4 vertical grid (NOAA VDatum): S W dlat dlon as big-endian
//                         float64, nlines ncols as big-endian int32, then from byte 40 one value
//                         per node (SW2E2N), big-endian float32 unless the sidecar's VALUES_TYPE
//                         says otherwise; unknown values -88.8888, compared in the stored type.
#ifndef ORVEX_OPERATIONS_GRIDS_FORMATS_H
#define ORVEX_OPERATIONS_GRIDS_FORMATS_H

#include <cstddef>
#include <iomanip>
#include <string>

#include "model/names.h"
#include "model/text.h"
#include "operations/transformation.h"

// The suffix that names the grid file in a message.
inline std::string GridFileSuffix(const Transformation& t) { return "\n(" + t.GridFile + ")"; }

// The members shared by the single-valued ascii formats: one value per node without node
// coordinates or precision codes, node registration, bounds in DEGREES growing to the east,
// values in METERS, `Encoding` ASCII and the node order `layout`.
inline void SetSingleValueAsciiGrid(Transformation& t, int layout) {
    t.Layout = layout;
    t.NODE_COORD_WRITTEN = YESNO_NO;
    t.N_val = 1;
    t.CODE_PREC = YESNO_NO;
    t.TRANSLATION.assign(1, 0.0);
    t.VALUES_LOCATION = LOCATION_NODE;
    t.NODE_COORD_UNIT = DEGREES;
    t.INC_UNIT = DEGREES;
    t.EAST_TO_WEST = YESNO_NO;
    t.ValueUnit = METERS;
    t.Encoding = ENC_ASCII;
}

// N_nodes := N_col x N_lines, counted in 64 bits; 0 when either count is below 1 or the product
// exceeds the grid limit (the header limits then refuse the grid).
inline void SetNodeCount(Transformation& t) {
    const long long nodes = static_cast<long long>(t.N_col) * static_cast<long long>(t.N_lines);
    t.N_nodes = (t.N_col >= 1 && t.N_lines >= 1 && nodes <= Transformation::MaxGridNodes)
                    ? static_cast<int>(nodes)
                    : 0;
}

// The longest word a header reader takes at once; a longer one is read in pieces.
constexpr std::size_t MaxHeaderWordLength = 64;

#endif  // ORVEX_OPERATIONS_GRIDS_FORMATS_H
