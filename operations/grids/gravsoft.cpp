// Gravsoft ascii grid header (extension "gra"): the tokens SouthBound NorthBound WestBound
// EastBound SN_inc WE_inc, in degrees; the values follow, one per node, lines from north to south
// and each line from west to east.
#include "operations/grids/formats.h"

void Transformation::ReadHeaderGRA() {
    gridStream >> SouthBound >> NorthBound >> WestBound >> EastBound >> SN_inc >> WE_inc;
    if (!gridStream) return;
    SetSingleValueAsciiGrid(*this, LAYOUT_NW2E2S);
    N_col = CountByRounding(WestBound, EastBound, WE_inc);
    N_lines = CountByRounding(SouthBound, NorthBound, SN_inc);
    SetNodeCount(*this);
}
