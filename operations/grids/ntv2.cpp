// NTv2 grid shift files (Natural Resources Canada, "NTv2 Developer's Guide", 1995): the binary
// form (extension "gsb", little- or big-endian by `Encoding`) and the ascii form (extension
// "gsa"), each with one sub-grid.
//
// Header: 11 overview records (NUM_OREC, NUM_SREC, NUM_FILE, GS_TYPE, VERSION, SYSTEM_F,
// SYSTEM_T, MAJOR_F, MINOR_F, MAJOR_T, MINOR_T) and 11 sub-grid records (SUB_NAME, PARENT,
// CREATED, UPDATED, S_LAT, N_LAT, E_LONG, W_LONG, LAT_INC, LONG_INC, GS_COUNT). A binary record
// is 16 bytes: an 8-character key and an int32 (with 4 padding bytes), a float64 or 8
// characters; an ascii record is a line, its key in the first 8 characters and its value from the
// ninth on. Bounds and increments are in arc seconds with longitudes positive to the west, so
// the eastern bound E_LONG is the smaller number: it is held as WestBound and the header check
// turns the pair round (EAST_TO_WEST). Each node holds four values in arc seconds: the latitude
// shift, the longitude shift (positive west) and their accuracies; the nodes run from the
// south-east corner westwards, lines from south to north (SE2W2N). The binary nodes start at
// byte 352 as float32. SYSTEM_F and SYSTEM_T (or DATUM_F and DATUM_T) name the source and target
// frames (padding blanks dropped); MINOR_F and MINOR_T give the squared eccentricities 1 - (b /
// a)^2.
#include <algorithm>
#include <sstream>

#include "operations/grids/formats.h"

namespace {

constexpr int RecordBytes = 16;
constexpr int KeyBytes = 8;
// 11 overview and 11 sub-grid records.
constexpr int HeaderRecords = 22;
constexpr int HeaderBytes = HeaderRecords * RecordBytes;
constexpr int SubGridsAccepted = 1;
// The longest ascii record line read, in characters; an 80-column record fits many times.
constexpr std::size_t AsciiRecordLength = 1024;

const char* const KeyNumOrec = "NUM_OREC";
const char* const KeyNumSrec = "NUM_SREC";
const char* const KeyNumFile = "NUM_FILE";
const char* const KeyGsType = "GS_TYPE ";
const char* const KeyVersion = "VERSION ";
const char* const KeySystemF = "SYSTEM_F";
const char* const KeySystemT = "SYSTEM_T";
// Published files also name the systems DATUM_F and DATUM_T (Swiss CHENYX06a, for one).
const char* const KeyDatumF = "DATUM_F ";
const char* const KeyDatumT = "DATUM_T ";
const char* const KeyMajorF = "MAJOR_F ";
const char* const KeyMinorF = "MINOR_F ";
const char* const KeyMajorT = "MAJOR_T ";
const char* const KeyMinorT = "MINOR_T ";
const char* const KeySubName = "SUB_NAME";
const char* const KeyParent = "PARENT  ";
const char* const KeyCreated = "CREATED ";
const char* const KeyUpdated = "UPDATED ";
const char* const KeySouthLat = "S_LAT   ";
const char* const KeyNorthLat = "N_LAT   ";
const char* const KeyEastLong = "E_LONG  ";
const char* const KeyWestLong = "W_LONG  ";
const char* const KeyLatInc = "LAT_INC ";
const char* const KeyLongInc = "LONG_INC";
const char* const KeyGsCount = "GS_COUNT";
const char* const SecondsType = "SECONDS ";
constexpr std::size_t SecondsTypeLength = 7;  // "SECONDS" without its padding blank

// 1 - (minor / major)^2; the squared eccentricity stays as it was when the major axis is unknown.
void SetSquaredEccentricity(double major, double minor, double& squaredEccentricity) {
    if (major != 0.0) squaredEccentricity = 1.0 - (minor / major) * (minor / major);
}

// `text` without its trailing blanks.
std::string TrimmedRight(const std::string& text) {
    const std::size_t end = text.find_last_not_of(" \t\r");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The number at the start of `text` ("%d" or "%lf"); false when there is none.
template <class T>
bool ReadLeadingNumber(const std::string& text, T& value) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return static_cast<bool>(in >> value);
}

// The members shared by both forms once the header is read; throws when GS_COUNT differs from the
// nodes that the bounds and increments give.
void SetNtv2Grid(Transformation& t) {
    t.VALUES_LOCATION = LOCATION_NODE;
    t.Layout = LAYOUT_SE2W2N;
    t.NODE_COORD_WRITTEN = YESNO_NO;
    t.N_val = 4;
    t.ValueType = VALUE_REAL4;
    t.CODE_PREC = YESNO_NO;
    t.TRANSLATION.assign(4, 0.0);
    t.N_col = Transformation::CountByRounding(t.WestBound, t.EastBound, t.WE_inc);
    t.N_lines = Transformation::CountByRounding(t.SouthBound, t.NorthBound, t.SN_inc);
    const long long nodes = static_cast<long long>(t.N_col) * static_cast<long long>(t.N_lines);
    if (nodes != static_cast<long long>(t.N_nodes)) {
        throw Ntv2NodeCountText + MessageFragment[FRAG_INCONSISTENT] + GridFileSuffix(t);
    }
    t.EAST_TO_WEST = YESNO_YES;
}

void SetSecondsUnits(Transformation& t) {
    t.ValueUnit = SECONDS;
    t.NODE_COORD_UNIT = SECONDS;
    t.INC_UNIT = SECONDS;
}

}  // namespace

void Transformation::ReadHeaderGSB() {
    gridStream.seekg(0);
    dataOffset = 0;
    int records = 0;  // header records read
    // The int32 of a record's value, then its 4 padding bytes.
    const ReadIntAccessor reader = readInt;
    auto readRecordInt = [this, reader]() {
        const std::int32_t value = (this->*reader)();
        gridStream.ignore(4);
        return value;
    };
    auto readKey = [this, &records]() {
        const std::string key = ReadChars(KeyBytes);
        if (++records > HeaderRecords) {
            throw Ntv2OffsetLabel + MessageFragment[FRAG_INCONSISTENT] + GridFileSuffix(*this);
        }
        dataOffset += RecordBytes;
        return key;
    };
    auto unforeseen = [this](const std::string& key) {
        return Ntv2FirstDataElementPrefix + key + MessageFragment[FRAG_UNFORESEEN] +
               GridFileSuffix(*this);
    };

    std::string key = readKey();
    if (!gridStream) return;
    if (key != KeyNumOrec) {
        throw Ntv2OverviewTag + PointReadStatus[READ_TAG_NOT_FOUND] + GridFileSuffix(*this);
    }
    const std::int32_t overview = readRecordInt();
    // No more records than the overview counts; a count below 1 leaves none (and no overflow).
    std::int32_t subGrid = overview > 0 ? overview - 1 : 0;
    for (std::int32_t i = 1; i < overview && gridStream; ++i) {
        key = readKey();
        if (!gridStream) return;
        if (key == KeyNumSrec) {
            subGrid = readRecordInt();
        } else if (key == KeyNumFile) {
            if (readRecordInt() != SubGridsAccepted && gridStream) {
                throw Ntv2NumFileText + MessageFragment[FRAG_UNFORESEEN] + GridFileSuffix(*this);
            }
        } else if (key == KeyGsType) {
            if (ReadChars(KeyBytes) != SecondsType && gridStream) {
                throw Ntv2GsTypeText + MessageFragment[FRAG_UNFORESEEN] + GridFileSuffix(*this);
            }
            SetSecondsUnits(*this);
        } else if (key == KeyVersion) {
            ReadChars(KeyBytes);
        } else if (key == KeySystemF || key == KeyDatumF) {
            sourceFrameId = TrimmedRight(ReadChars(KeyBytes));
        } else if (key == KeySystemT || key == KeyDatumT) {
            targetFrameId = TrimmedRight(ReadChars(KeyBytes));
        } else if (key == KeyMajorF) {
            MAJOR_F = (this->*readDouble)();
        } else if (key == KeyMinorF) {
            MINOR_F = (this->*readDouble)();
            SetSquaredEccentricity(MAJOR_F, MINOR_F, SQ_EXC_F);
        } else if (key == KeyMajorT) {
            MAJOR_T = (this->*readDouble)();
        } else if (key == KeyMinorT) {
            MINOR_T = (this->*readDouble)();
            SetSquaredEccentricity(MAJOR_T, MINOR_T, SQ_EXC_T);
        } else {
            throw unforeseen(key);
        }
    }
    for (std::int32_t i = 0; i < subGrid && gridStream; ++i) {
        key = readKey();
        if (!gridStream) return;
        if (key == KeySubName) {
            DESC = TrimmedRight(ReadChars(KeyBytes));
        } else if (key == KeyParent || key == KeyCreated || key == KeyUpdated) {
            ReadChars(KeyBytes);
        } else if (key == KeySouthLat) {
            SouthBound = (this->*readDouble)();
        } else if (key == KeyNorthLat) {
            NorthBound = (this->*readDouble)();
        } else if (key == KeyEastLong) {
            WestBound = (this->*readDouble)();
        } else if (key == KeyWestLong) {
            EastBound = (this->*readDouble)();
        } else if (key == KeyLatInc) {
            SN_inc = (this->*readDouble)();
        } else if (key == KeyLongInc) {
            WE_inc = (this->*readDouble)();
        } else if (key == KeyGsCount) {
            N_nodes = readRecordInt();
        } else {
            throw unforeseen(key);
        }
    }
    if (!gridStream) return;
    if (dataOffset != HeaderBytes) {
        throw Ntv2OffsetLabel + MessageFragment[FRAG_INCONSISTENT] + GridFileSuffix(*this);
    }
    SetNtv2Grid(*this);
}

void Transformation::ReadHeaderGSA() {
    std::string line;
    // The next header line, without its line end (LF, CR or CR LF); false at the end of the
    // file. A line longer than any record fails the header.
    auto nextLine = [this, &line]() {
        bool longer = false;
        if (!ReadTextLine(gridStream, line, AsciiRecordLength, &longer)) return false;
        if (longer) {
            gridStream.setstate(std::ios::failbit);
            return false;
        }
        return true;
    };
    auto keyOf = [&line]() { return line.substr(0, KeyBytes); };
    auto valueOf = [&line]() {
        return line.size() > KeyBytes ? line.substr(KeyBytes) : std::string();
    };
    auto unforeseen = [this](const std::string& key) {
        return key + MessageFragment[FRAG_UNFORESEEN] + GridWordInFile + GridFile;
    };
    // A number of the value, "%d" or "%lf"; a value that holds none fails the header.
    auto number = [this, &valueOf](auto& value) {
        if (!ReadLeadingNumber(valueOf(), value)) gridStream.setstate(std::ios::failbit);
    };
    auto firstWord = [&valueOf]() {
        std::istringstream in(valueOf());
        std::string word;
        in >> word;
        return word;
    };

    if (!nextLine()) return;
    if (keyOf() != KeyNumOrec) {
        throw Ntv2OverviewTag + PointReadStatus[READ_TAG_NOT_FOUND] + GridFileSuffix(*this);
    }
    int overview = 0;
    number(overview);
    int subGrid = overview > 0 ? overview - 1 : 0;
    // At most the records of one sub-grid file are read; more is no NTv2 header of one grid.
    if (overview > HeaderRecords) overview = HeaderRecords;
    for (int i = 1; i < overview && gridStream; ++i) {
        if (!nextLine()) return;
        const std::string key = keyOf();
        if (key == KeyNumSrec) {
            number(subGrid);
        } else if (key == KeyNumFile) {
            int files = 0;
            number(files);
            if (gridStream && files != SubGridsAccepted) {
                throw Ntv2NumFileText + MessageFragment[FRAG_UNFORESEEN] + GridFileSuffix(*this);
            }
        } else if (key == KeyGsType) {
            // The value may stand after blanks ("GS_TYPE  SECONDS").
            const std::string value = valueOf();
            const std::size_t start = std::min(value.find_first_not_of(' '), value.size());
            if (value.compare(start, SecondsTypeLength, SecondsType, SecondsTypeLength) != 0) {
                throw Ntv2GsTypeText + MessageFragment[FRAG_UNFORESEEN] + GridFileSuffix(*this);
            }
            SetSecondsUnits(*this);
        } else if (key == KeyVersion) {
            // not used
        } else if (key == KeySystemF || key == KeyDatumF) {
            sourceFrameId = firstWord();
        } else if (key == KeySystemT || key == KeyDatumT) {
            targetFrameId = firstWord();
        } else if (key == KeyMajorF) {
            number(MAJOR_F);
        } else if (key == KeyMinorF) {
            number(MINOR_F);
            SetSquaredEccentricity(MAJOR_F, MINOR_F, SQ_EXC_F);
        } else if (key == KeyMajorT) {
            number(MAJOR_T);
        } else if (key == KeyMinorT) {
            number(MINOR_T);
            SetSquaredEccentricity(MAJOR_T, MINOR_T, SQ_EXC_T);
        } else {
            throw unforeseen(key);
        }
    }
    if (subGrid > HeaderRecords) subGrid = HeaderRecords;
    for (int i = 0; i < subGrid && gridStream; ++i) {
        if (!nextLine()) return;
        const std::string key = keyOf();
        if (key == KeySubName) {
            DESC = valueOf();
        } else if (key == KeyParent || key == KeyCreated || key == KeyUpdated) {
            // not used
        } else if (key == KeySouthLat) {
            number(SouthBound);
        } else if (key == KeyNorthLat) {
            number(NorthBound);
        } else if (key == KeyEastLong) {
            number(WestBound);
        } else if (key == KeyWestLong) {
            number(EastBound);
        } else if (key == KeyLatInc) {
            number(SN_inc);
        } else if (key == KeyLongInc) {
            number(WE_inc);
        } else if (key == KeyGsCount) {
            number(N_nodes);
        } else {
            throw unforeseen(key);
        }
    }
    if (!gridStream) return;
    SetNtv2Grid(*this);
    Encoding = ENC_ASCII;
}
