// EGM2008 extraction grid header (extension "egm"): NorthBound WestBound in degrees, the
// increments SN_inc WE_inc in minutes of arc, then the counts of lines and columns. The values
// follow, one per node, lines from north to south and each line from west to east.
#include "operations/grids/formats.h"

namespace {
constexpr double MinutesPerDegree = 60.0;
}

void Transformation::ReadHeaderEGM() {
    gridStream >> NorthBound >> WestBound >> SN_inc >> WE_inc >> N_lines >> N_col;
    if (!gridStream) return;
    WE_inc /= MinutesPerDegree;
    SN_inc /= MinutesPerDegree;
    EastBound = WestBound + (static_cast<double>(N_col) - 1) * WE_inc;
    SouthBound = NorthBound - (static_cast<double>(N_lines) - 1) * SN_inc;
    SetSingleValueAsciiGrid(*this, LAYOUT_NW2E2S);
    SetNodeCount(*this);
}
