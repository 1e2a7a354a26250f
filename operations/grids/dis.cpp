// Kaspel DIS grid header (extension "dis"):
//   ORTH x_NW y_NW x_NE y_NE x_SW y_SW x_SE y_SE dx dy unit ncols nlines word n n word
//   min max value-unit width <rest of the line>
// The four corners must form an axis-parallel rectangle (compared exactly). The unit "METRES"
// puts the bounds and increments in METERS; any other word leaves them in the units they had
// (DEGREES by default). The values follow on the next line as integers in fixed-width fields of
// `width` characters, one line per row from north to south, each row from west to east; every
// row after the first begins with a marker word, which is skipped.

#include "operations/grids/formats.h"

namespace {
const char* const DisTag = "ORTH";
const char* const DisMetres = "METRES";
}  // namespace

void Transformation::ReadHeaderDIS() {
    std::string word;
    gridStream >> std::setw(MaxHeaderWordLength) >> word;
    if (!gridStream) return;
    if (word != DisTag)
        throw DisOrthTag + PointReadStatus[READ_TAG_NOT_FOUND] + GridFileSuffix(*this);

    double northWestX = 0.0, northWestY = 0.0, northEastX = 0.0, northEastY = 0.0;
    double southWestX = 0.0, southWestY = 0.0, southEastX = 0.0, southEastY = 0.0;
    gridStream >> northWestX >> northWestY >> northEastX >> northEastY;
    gridStream >> southWestX >> southWestY >> southEastX >> southEastY;
    if (!gridStream) return;
    if (northWestX != southWestX || northWestY != northEastY || northEastX != southEastX ||
        southWestY != southEastY) {
        throw DisNonOrthogonalText + GridFileSuffix(*this);
    }
    WestBound = northWestX;
    EastBound = northEastX;
    NorthBound = northWestY;
    SouthBound = southWestY;

    gridStream >> WE_inc >> SN_inc >> std::setw(MaxHeaderWordLength) >> word;
    if (!gridStream) return;
    if (word == DisMetres) {
        NODE_COORD_UNIT = METERS;
        INC_UNIT = METERS;
    }
    double ignored = 0.0;
    int width = 0;
    gridStream >> N_col >> N_lines >> std::setw(MaxHeaderWordLength) >> word;
    gridStream >> ignored >> ignored >> std::setw(MaxHeaderWordLength) >> word;
    gridStream >> VALUES_MIN >> VALUES_MAX >> std::setw(MaxHeaderWordLength) >> word >> width;
    if (!gridStream) return;
    SkipTextLine(gridStream);  // the rest of the header line, whatever its line end
    // The header may be the whole file; the loader then finds no values.
    if (gridStream.eof() && !gridStream.bad()) gridStream.clear(std::ios::eofbit);

    Layout = LAYOUT_NW2E2S;
    NODE_COORD_WRITTEN = YESNO_NO;
    N_val = 1;
    CODE_PREC = YESNO_NO;
    TRANSLATION.assign(1, 0.0);
    VALUES_LOCATION = LOCATION_NODE;
    EAST_TO_WEST = YESNO_NO;
    ValueType = VALUE_INTEGER2;
    ValueUnit = METERS;
    SEP = YESNO_NO;
    rowMarker = 1;
    valueSize = width;
    Encoding = ENC_ASCII;
    SetNodeCount(*this);
}
