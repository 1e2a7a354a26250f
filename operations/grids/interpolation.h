// Grid interpolation and precision codes: the limits of the per-point interpolation and the
// combination of the precision codes of chained operations.
//
// The interpolations themselves are members of `Transformation` (operations/transformation.h):
// bilinear interpolation over the four nodes of a cell, with a band one cell wide beyond every
// edge in which the edge nodes are repeated; nearest-node values; and a natural bicubic spline
// over a window of order x order nodes (rows first, then the column of row results; unit node
// spacing, zero second derivative at the ends of the window, linear beyond them). Each adds the
// grid's TRANSLATION offsets. A grid whose columns span the whole circle wraps from its last
// column to its first instead of having a west and an east edge. Bilinear interpolation is exact
// for f = a + b.x + c.y + d.x.y; the spline reproduces the node values and every function that is
// linear along rows and columns (it is not exact for a general cubic: the natural end condition
// sets the second derivative to 0 at the window's ends).
//
// Precision codes are small integers that stand for a positional precision in metres:
//   8: 0.01  7: 0.02  1, 11: 0.05  2: 0.1  3: 0.2  4: 0.5  10: 1  5: 2  6: 5
//   99: more than 5 m; 0, 9 and any other code: no information.
#ifndef ORVEX_OPERATIONS_GRIDS_INTERPOLATION_H
#define ORVEX_OPERATIONS_GRIDS_INTERPOLATION_H

#include "operations/transformation.h"

// The status that `Transformation::Interpolate` and the interpolations return when a point gets
// no sound value: a node that holds the unknown-value marker, a node that cannot be read (a grid
// file shorter than its header says, values held in memory that end early), an interpolation
// type or spline order that cannot be applied. 0 is success. The geodetic and vertical steps
// report it as "Interpolation failed"; it also ends the fixed-point iteration of a grid whose
// nodes lie in the target frame.
constexpr int InterpolationFailedStatus = 2;

// The deflection request that a vertical step passes in *requestAndCode.
constexpr int DeflectionRequest = 5000;

// The most values a node may carry (the header check allows 0 to 14).
constexpr int MaxNodeValues = 14;

// The largest spline window the interpolation works with; the order of a grid is further bounded
// by its number of columns and lines. A larger order fails the point.
constexpr int MaxSplineOrder = 64;

// The precision code "no information".
constexpr int PrecisionCodeNoInfo = 0;
// The precision code "more than 5 m".
constexpr int PrecisionCodeBeyond5m = 99;

// The code of two chained precisions: the code of the root-sum-square of their metre values.
// A code without a value (no information) adds nothing to the other code, and two of them give
// "no information" (0); 99 (more than 5 m) with any code gives 99.
int CombinePrecisionCodes(int a, int b);

#endif  // ORVEX_OPERATIONS_GRIDS_INTERPOLATION_H
