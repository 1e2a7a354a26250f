// Native ascii grid header (extension "tac").
//
// The header is a sequence of blank-separated tokens (line ends count as blanks): the bounds
// WestBound EastBound SouthBound NorthBound and the increments WE_inc SN_inc, in degrees; the
// layout (its index in the `Layout` table), NODE_COORD_WRITTEN, N_val and CODE_PREC as integers;
// then N_val numbers, the offsets added to the interpolated values (TRANSLATION). The rest of
// that line is the grid's description (its leading blanks included, at most 255 characters
// kept, whatever its line end). The node records follow in the header's layout: two node
// coordinates when NODE_COORD_WRITTEN is set, N_val values, an integer precision code when
// CODE_PREC is set. The value type, the separator rule and the unknown-value marker come from
// the sidecar (default: REAL8 values separated by blanks).
//
// Both native headers, the ascii one and the binary one (grids/loading.cpp), end the same way:
// the counts of columns and lines follow from the bounds and increments, and the bounds and
// increments are in degrees, the values in metres, at the nodes (`CompleteNativeHeader`).
#include "model/names.h"
#include "model/text.h"
#include "operations/transformation.h"

namespace {
constexpr std::size_t MaxDescriptionLength = 255;
}

void Transformation::ReadHeaderTAC() {
    gridStream >> WestBound >> EastBound >> SouthBound >> NorthBound >> WE_inc >> SN_inc;
    gridStream >> Layout >> NODE_COORD_WRITTEN >> N_val >> CODE_PREC;
    if (!gridStream) return;
    ValidateValuesPerNode(N_val);
    TRANSLATION.assign(static_cast<std::size_t>(N_val), 0.0);
    for (double& offset : TRANSLATION) gridStream >> offset;
    if (!gridStream) return;

    // The rest of the line, whatever its line end, kept up to its longest.
    ReadTextLine(gridStream, DESC, MaxDescriptionLength);
    // The description may be the last line of the file.
    if (gridStream.eof() && !gridStream.bad()) gridStream.clear(std::ios::eofbit);

    NODE_COORD_WRITTEN = NODE_COORD_WRITTEN != 0 ? YESNO_YES : YESNO_NO;
    CODE_PREC = CODE_PREC != 0 ? YESNO_YES : YESNO_NO;
    CompleteNativeHeader();
    Encoding = ENC_ASCII;
}

void Transformation::CompleteNativeHeader() {
    N_col = CountByRounding(WestBound, EastBound, WE_inc);
    N_lines = CountByRounding(SouthBound, NorthBound, SN_inc);
    const long long nodes = static_cast<long long>(N_col) * N_lines;
    N_nodes = nodes <= MaxGridNodes ? static_cast<int>(nodes) : 0;
    VALUES_LOCATION = LOCATION_NODE;
    NODE_COORD_UNIT = DEGREES;
    INC_UNIT = DEGREES;
    EAST_TO_WEST = YESNO_NO;
    ValueUnit = METERS;
}
