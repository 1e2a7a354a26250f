// ESRI ascii grid header (extension "asc"): the keywords ncols and nrows (integers) and
// xllcorner, yllcorner and cellsize (numbers, arc seconds), in any order, each of them required,
// then NODATA_value and the number that marks an unknown node value. The corner of the
// lower-left cell is moved to the centre of that cell, which is the first node. The values follow
// as real numbers, one per node, lines from north to south and each line from west to east; they
// are held as REAL8 so that decimal data keep every digit.
#include "operations/grids/formats.h"

namespace {

constexpr double SecondsPerDegree = 3600.0;

// The keywords of the header, in the order in which a missing one is reported.
enum EsriKeyword { ESRI_NCOLS, ESRI_NROWS, ESRI_XLLCORNER, ESRI_YLLCORNER, ESRI_CELLSIZE };
const char* const EsriKeywords[] = {"ncols", "nrows", "xllcorner", "yllcorner", "cellsize"};
constexpr int EsriKeywordCount = 5;
const char* const EsriNoData = "NODATA_value";

}  // namespace

void Transformation::ReadHeaderASC() {
    bool seen[EsriKeywordCount] = {};
    int columns = 0;
    int rows = 0;
    double numbers[EsriKeywordCount] = {};
    std::string word;
    while (gridStream >> std::setw(MaxHeaderWordLength) >> word) {
        int keyword = 0;
        while (keyword < EsriKeywordCount && word != EsriKeywords[keyword]) ++keyword;
        if (keyword == EsriKeywordCount) break;
        if (keyword == ESRI_NCOLS) {
            gridStream >> columns;
        } else if (keyword == ESRI_NROWS) {
            gridStream >> rows;
        } else {
            gridStream >> numbers[keyword];
        }
        seen[keyword] = true;
    }
    if (!gridStream) return;
    if (word != EsriNoData) {
        throw word + MessageFragment[FRAG_UNFORESEEN] + GridWordInFile + GridFile;
    }
    for (int keyword = 0; keyword < EsriKeywordCount; ++keyword) {
        if (!seen[keyword]) {
            throw LoadGridPrefix + EsriKeywords[keyword] + MessageFragment[FRAG_NOT_FOUND] +
                GridFileSuffix(*this);
        }
    }
    gridStream >> VALUE_UNK;
    if (!gridStream) return;

    const double cellsize = numbers[ESRI_CELLSIZE];
    WE_inc = cellsize / SecondsPerDegree;
    SN_inc = WE_inc;
    WestBound = (numbers[ESRI_XLLCORNER] + cellsize / 2) / SecondsPerDegree;
    SouthBound = (numbers[ESRI_YLLCORNER] + cellsize / 2) / SecondsPerDegree;
    EastBound = WestBound + (static_cast<double>(columns) - 1) * WE_inc;
    NorthBound = SouthBound + (static_cast<double>(rows) - 1) * SN_inc;
    N_col = columns;
    N_lines = rows;
    SetSingleValueAsciiGrid(*this, LAYOUT_NW2E2S);
    ValueType = VALUE_REAL8;
    InterpolationType = INTERP_BILINEAR;
    SetNodeCount(*this);
}
