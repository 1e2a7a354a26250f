// Surfer ascii grid header (extension "grd", tag DSAA): the tag, the counts of columns and lines,
// WestBound EastBound, SouthBound NorthBound (degrees) and the value range, which is not kept.
// The values follow, one per node, lines from south to north and each line from west to east.
// The increments are the extents divided by the number of intervals, so a grid of one column or
// one line is refused.
#include "operations/grids/formats.h"

void Transformation::ReadHeaderGRD() {
    std::string tag;
    double minimum = 0.0;
    double maximum = 0.0;
    gridStream >> std::setw(MaxHeaderWordLength) >> tag;
    gridStream >> N_col >> N_lines >> WestBound >> EastBound >> SouthBound >> NorthBound;
    gridStream >> minimum >> maximum;
    if (!gridStream) return;
    if (N_col < 2 || N_lines < 2) {
        throw LoadGridPrefix + GridColumnsLines + IntToText(N_col) + " x " + IntToText(N_lines) +
            MessageFragment[FRAG_INVALID] + GridFileSuffix(*this);
    }
    SetSingleValueAsciiGrid(*this, LAYOUT_SW2E2N);
    WE_inc = (EastBound - WestBound) / (N_col - 1);
    SN_inc = (NorthBound - SouthBound) / (N_lines - 1);
    SetNodeCount(*this);
}
