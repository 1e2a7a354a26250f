// Text point files: the line readers, the header, the point dispatch by target kind, the whole
// file from a vector, the trailer and the follow-up file.
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>

#include "model/angles.h"
#include "model/files.h"
#include "model/names.h"
#include "model/numbers.h"
#include "model/pointformat.h"
#include "model/text.h"
#include "processing/pointfiles.h"

namespace {

const std::string kLongitudeDMS = "longitude DMS";
const std::string kLatitudeDMS = "latitude DMS";
const std::string kLongitudeDM = "longitude DM";
const std::string kLatitudeDM = "latitude DM";

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// One line of the input, held in the thread's line buffer.
struct Line {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool truncated = false;  // the line was longer than MaxPointLineLength
};

// Reads the next line (`ReadSourceLine`): at most MaxPointLineLength characters are kept, the
// rest and the line end are taken from the input. READ_END_OF_FILE, READ_COMMENT, or -1 when
// `line` holds a line to be read.
int ReadLine(std::istream& in, Line* line) {
    // A plain array: a thread-local object with a destructor would have the C library register
    // that destructor on the thread's first line, and a failure to do so (no memory) ends the
    // process where it cannot be caught.
    thread_local char buffer[MaxPointLineLength];
    std::size_t length = 0;
    const int status = ReadSourceLine(in, buffer, sizeof buffer, &length, &line->truncated);
    if (status != READ_OK) return status;
    line->begin = buffer;
    line->end = buffer + length;
    return -1;
}

void ClearPoint(PointRecord* point, const std::string& format) {
    point->X = point->Y = point->Z = 0.0;
    point->L = point->P = point->H = 0.0;
    point->E = point->N = point->V = 0.0;
    point->id.clear();
    point->verticalInfo.clear();
    point->withoutHeight = !FormatCarriesHeight(format);
}

// The kind of sexagesimal text of an L or P field, or null when the field is a number.
const std::string* AngleKind(const OptionsRecord* record, char letter) {
    if (letter != 'L' && letter != 'P') return nullptr;
    const std::string& unit = record->source.angularUnit;
    if (unit == MeasureUnit[DMS]) return letter == 'L' ? &kLongitudeDMS : &kLatitudeDMS;
    if (unit == MeasureUnit[DM]) return letter == 'L' ? &kLongitudeDM : &kLatitudeDM;
    return nullptr;
}

// Stores one field of `letter` into the point: READ_OK, READ_BAD_FORMAT for a field that is not
// a number, READ_BAD_COORDINATES for a refused sexagesimal text.
int StoreField(const OptionsRecord* record, char letter, const char* begin, const char* end,
               PointRecord* point) {
    if (letter == 'I') {
        point->id.assign(begin, end);
        return READ_OK;
    }
    double* member = PointCoordinate(point, letter);
    if (member == nullptr) return READ_OK;  // a letter whose field is discarded
    if (const std::string* kind = AngleKind(record, letter)) {
        try {
            *member = ParseAngleText(std::string_view(begin, static_cast<std::size_t>(end - begin)),
                                     *kind, true);
        } catch (const std::string&) {
            return READ_BAD_COORDINATES;
        }
        return READ_OK;
    }
    // A whole field as a decimal number, white space around it allowed.
    return ReadNumber(std::string_view(begin, static_cast<std::size_t>(end - begin)),
                      NumberRule::kWhole, *member)
               ? READ_OK
               : READ_BAD_FORMAT;
}

void ThrowIfFailed(const std::ostream& out) {
    if (out.fail()) throw PointReadStatus[READ_BAD_FORMAT];
}

// `text` right-justified in a field of `width`.
void WriteInField(std::ostream& out, const std::string& text, std::size_t width) {
    for (std::size_t i = text.size(); i < width; ++i) out.put(' ');
    out << text;
}

void WriteTrailer(std::ostream& out, int kind) {
    if (kind == KIND_KML) out << "</Document> \n</kml> \n";
    if (kind == KIND_GPX) out << "</gpx> \n";
}

}  // namespace

int ReadSourceLine(std::istream& in, char* line, std::size_t capacity, std::size_t* length,
                   bool* longer) {
    if (!ReadTextLine(in, line, capacity, length, longer)) return READ_END_OF_FILE;
    // A comment: an empty line, or one that begins with '*'.
    return *length == 0 || line[0] == '*' ? READ_COMMENT : READ_OK;
}

double* PointCoordinate(PointRecord* point, char letter) {
    switch (letter) {
        case 'X':
            return &point->X;
        case 'Y':
            return &point->Y;
        case 'Z':
            return &point->Z;
        case 'L':
            return &point->L;
        case 'P':
            return &point->P;
        case 'H':
            return &point->H;
        case 'E':
            return &point->E;
        case 'N':
            return &point->N;
        case 'V':
            return &point->V;
        default:
            return nullptr;
    }
}

const double* PointCoordinate(const PointRecord* point, char letter) {
    return PointCoordinate(const_cast<PointRecord*>(point), letter);
}

int ReadPointLine(std::istream& in, const OptionsRecord* record, const std::string& format,
                  PointRecord* point, int* position) {
    ClearPoint(point, format);
    *position = 0;
    Line line;
    const int start = ReadLine(in, &line);
    if (start >= 0) return start;

    const char separator = SeparatorChar(record->separator);
    const char* cursor = line.begin;
    bool fieldsLeft = true;
    const int count = static_cast<int>(format.size());
    for (*position = 0; *position < count; ++*position) {
        const char letter = format[static_cast<std::size_t>(*position)];
        if (!fieldsLeft) {
            if (letter == 'I') continue;  // a missing id is empty
            return READ_BAD_FORMAT;
        }
        const char* fieldEnd = cursor;
        while (fieldEnd < line.end && *fieldEnd != separator) ++fieldEnd;
        const bool last = fieldEnd == line.end;
        // A field cut at the end of a truncated line cannot be trusted.
        if (last && line.truncated) return READ_BAD_FORMAT;
        if (StoreField(record, letter, cursor, fieldEnd, point) != READ_OK) {
            return READ_BAD_FORMAT;
        }
        fieldsLeft = !last;
        cursor = last ? line.end : fieldEnd + 1;
    }
    return READ_OK;
}

int ReadPointFields(std::istream& in, const OptionsRecord* record, const std::string& format,
                    PointRecord* point, int* position) {
    ClearPoint(point, format);
    *position = 0;
    Line line;
    const int start = ReadLine(in, &line);
    if (start >= 0) return start;

    const char* cursor = line.begin;
    const int count = static_cast<int>(format.size());
    for (*position = 0; *position < count; ++*position) {
        while (cursor < line.end && IsWhite(*cursor)) ++cursor;
        if (cursor == line.end) return READ_BAD_FORMAT;  // fewer fields than letters
        const char* wordEnd = cursor;
        while (wordEnd < line.end && !IsWhite(*wordEnd)) ++wordEnd;
        if (wordEnd == line.end && line.truncated) return READ_BAD_FORMAT;
        const int status =
            StoreField(record, format[static_cast<std::size_t>(*position)], cursor, wordEnd, point);
        if (status != READ_OK) return status;
        cursor = wordEnd;
    }
    return READ_OK;
}

void WriteTextHeader(std::ostream& out, const OptionsRecord* record, const std::string& description,
                     int operationFlags) {
    out << description << PointHeaderMark << '\n' << PointHeaderMark;
    for (const char letter : record->target.formatId) {
        const std::size_t column = PointColumnLetters.find(letter);
        if (column != std::string::npos) {
            out << PointColumnLabel[column];
            continue;
        }
        switch (letter) {
            case 'C':
                out << ' ' << GuiLabel[LABEL_MERIDIAN_CONVERGENCE] << ';';
                break;
            case 'S':
                out << ' ' << GuiLabel[record->noPrintSppm ? LABEL_SCALE_FACTOR : LABEL_SCALE_ERROR]
                    << ';';
                break;
            case 'D':
                if (operationFlags & 2) {
                    out << ' ' << GuiLabel[LABEL_VERT_DEFLECTION] << DeflectionEtaLabel
                        << GuiLabel[LABEL_VERT_DEFLECTION] << DeflectionXiLabel;
                }
                break;
            default:
                break;
        }
    }
    if (record->target.verticalCRSid == AuthoritativeVerticalCRSId) out << VerticalInfoLabel;
    if (operationFlags & 1) WriteInField(out, GeodeticPrecisionLabel, 12);
    if (operationFlags & 2) WriteInField(out, VerticalPrecisionLabel, 12);
    out << '\n';
    ThrowIfFailed(out);
}

void OpenOutputFile(std::ofstream& out, const OptionsRecord* record, const std::string& description,
                    int operationFlags) {
    const std::string& path = record->target.pathname;
    if (!out.is_open()) {
        out.open(path, std::ios::out | std::ios::trunc);
        if (!out.is_open()) throw PointReadStatus[READ_CANNOT_OPEN_OUTPUT] + ": " + path;
    }
    switch (record->target.dataFileKind) {
        case KIND_BASIC:
            PrepareOutputStream(out);
            WriteTextHeader(out, record, description, operationFlags);
            break;
        case KIND_KML:
            WriteKmlHeader(out, record);
            break;
        case KIND_GPX:
            out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?> \n<gpx> \n";
            break;
        default:
            break;
    }
}

void WritePoint(std::ostream& out, const OptionsRecord* record, const PointRecord* point,
                int* position) {
    switch (record->target.dataFileKind) {
        case KIND_BASIC:
            WritePointRecord(out, record, point, position, record->target.formatId);
            out.put('\n');
            break;
        case KIND_KML:
            WriteKmlPlacemark(out, point,
                              XmlHeightIsVertical(record->target) ? point->V : point->H);
            break;
        case KIND_GPX:
            WriteGpxWaypoint(out, point, XmlHeightIsVertical(record->target) ? point->V : point->H);
            break;
        default:
            return;
    }
    ThrowIfFailed(out);
}

void WritePointVector(std::ostream& out, const PointVector& points, const OptionsRecord* record) {
    int position = 0;
    for (const PointRecord& point : points) WritePoint(out, record, &point, &position);
}

void WritePointsFile(const OptionsRecord* record, const PointVector& points) {
    std::ostringstream text;
    PrepareOutputStream(text);
    WritePointVector(text, points, record);
    // Written beside the target and put in its place once complete.
    ReplacementFile replacement;
    std::ofstream file;
    if (!replacement.Create(record->target.pathname) || !replacement.Open(file)) {
        throw PointReadStatus[READ_CANNOT_OPEN_OUTPUT] + ": " + record->target.pathname;
    }
    OpenOutputFile(file, record, std::string(), 0);
    file << text.str();
    CloseOutputFile(file, record);
    if (!replacement.Commit()) {
        throw MessageFragment[FRAG_OUTPUT_CREATION_FAILED] + ": " + record->target.pathname;
    }
}

void CloseOutputFile(std::ofstream& out, const OptionsRecord* record) {
    WriteTrailer(out, record->target.dataFileKind);
    const bool failed = out.fail();
    out.close();
    if (failed || out.fail()) {
        throw MessageFragment[FRAG_OUTPUT_CREATION_FAILED] + ": " + record->target.pathname;
    }
}

std::string FollowUpPathname(const OptionsRecord* record) {
    return record->target.pathname + FollowUpSuffix;
}

void WriteFollowUpFile(const OptionsRecord* record, const std::string& text) {
    const std::string path = FollowUpPathname(record);
    ReplacementFile replacement;
    std::ofstream file;
    if (!replacement.Create(path) || !replacement.Open(file)) {
        throw PointReadStatus[READ_CANNOT_OPEN_OUTPUT] + ": " + path;
    }
    file << text;
    file.close();
    if (file.fail() || !replacement.Commit()) {
        throw MessageFragment[FRAG_OUTPUT_CREATION_FAILED] + ": " + path;
    }
}
