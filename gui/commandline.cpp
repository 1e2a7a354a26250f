// The equivalent command line of the graphical program.
#include "gui/commandline.h"

#include <cmath>
#include <initializer_list>

#include "model/log.h"
#include "model/names.h"
#include "model/text.h"
#include "processing/pointfiles.h"

namespace {

// The white space at which the string form splits its words.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool HoldsWhiteSpace(const std::string& text) {
    for (char c : text) {
        if (IsWhiteSpace(c)) return true;
    }
    return false;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

[[noreturn]] void Refuse(const std::string& option, const std::string& value) {
    throw std::string(CommandLineValueRefused + option + ": " + value);
}

// A value that the parser takes as one word.
const std::string& Word(const std::string& option, const std::string& value) {
    if (HoldsWhiteSpace(value)) Refuse(option, value);
    return value;
}

// The parts of a dotted value, joined by '.'; a part holding a dot or white space would be read
// back as other parts.
std::string Dotted(const std::string& option, std::initializer_list<const std::string*> parts) {
    std::string text;
    bool first = true;
    for (const std::string* part : parts) {
        if (part->find('.') != std::string::npos || HoldsWhiteSpace(*part)) Refuse(option, *part);
        if (!first) text += '.';
        text += *part;
        first = false;
    }
    return text;
}

// A number in fixed notation with `decimals` decimals (default notation for a negative count);
// the parser reads no number from the text of a value that is not finite ("nan", "inf").
std::string Number(const std::string& option, double value, int decimals) {
    const std::string text =
        decimals < 0 ? DoubleToText(value) : DoubleToFixedText(value, decimals);
    if (!std::isfinite(value)) Refuse(option, text);
    return text;
}

// A data-file path with its blanks as '@', which the parser turns back into blanks.
std::string DataPath(const std::string& option, const std::string& path) {
    for (char c : path) {
        if (c == '@' || (c != ' ' && IsWhiteSpace(c))) Refuse(option, path);
    }
    return ReplaceChar(path, ' ', '@');
}

// The separator as one word that gives the same separator character.
std::string SeparatorWord(const std::string& separator) {
    if (!HoldsWhiteSpace(separator)) return separator;
    const char c = SeparatorChar(separator);
    if (c == '\t') return FieldSeparator[SEP_TABULATION];
    if (IsWhiteSpace(c)) Refuse("separator", separator);
    return std::string(1, c);
}

// The vertical part of a side's CRS option.
const std::string& VerticalPart(const EndpointOptions& side) {
    static const std::string none;
    if (!side.useVerticalCRS) return none;
    return side.verticalFrameAuthoritative ? AuthoritativeVerticalCRSId : side.verticalCRSid;
}

const std::string& GeodeticPart(const EndpointOptions& side) {
    static const std::string none;
    return side.useGeodeticCRS ? side.geodeticCRSid : none;
}

void AppendSide(std::string& line, const EndpointOptions& side, const char* crsOption,
                const char* formatOption, const char* epochOption) {
    line += std::string("--") + crsOption + "=" +
            Dotted(crsOption, {&GeodeticPart(side), &VerticalPart(side)}) + " ";
    line += std::string("--") + formatOption + "=" +
            Dotted(formatOption, {&side.formatId, &side.linearUnit, &side.angularUnit}) + " ";
    if (side.epoch != 0.0) {
        line += std::string("--") + epochOption + "=" + Number(epochOption, side.epoch, 4) + " ";
    }
}

// The point's value of one format letter, as its options-file key names it; false for a letter
// that names no value.
bool PointValue(const PointRecord& point, char letter, std::string& key, std::string& value) {
    if (letter == 'I') {
        key = "id";
        value = Word(key, point.id);
        return true;
    }
    const double* number = PointCoordinate(&point, letter);
    if (number == nullptr) return false;
    key.assign(1, letter);
    value = Number(key, *number, letter == 'L' || letter == 'P' ? 10 : 4);
    return true;
}

void AppendPointValues(std::string& line, const OptionsRecord& record) {
    bool first = true;
    std::string key;
    std::string value;
    for (char letter : record.source.formatId) {
        if (!PointValue(record.point, letter, key, value)) continue;
        // The first value ends the options: it must not read as one.
        if (first && value.size() >= 2 && value[0] == '-' &&
            (value[1] == '-' || IsLetter(value[1]))) {
            Refuse(key, value);
        }
        first = false;
        line += value + " ";
    }
}

std::string Build(const OptionsRecord& r) {
    std::string line = "--metadataFile=" + Word("metadataFile", r.metadataFile) + " ";
    if (!r.boundaryFile.empty()) {
        line += "--boundaryFile=" + Word("boundaryFile", r.boundaryFile) + " ";
    }
    if (!r.logPathname.empty()) {
        line += "--logPathname=" + Word("logPathname", r.logPathname) + " ";
    }
    AppendSide(line, r.source, "sourceCRS", "sourceFormat", "sourceEpoch");
    AppendSide(line, r.target, "targetCRS", "targetFormat", "targetEpoch");
    if (!r.geodeticTransfoId.empty() || !r.verticalTransfoId.empty()) {
        line += "--transfoRequired=" +
                Dotted("transfoRequired", {&r.geodeticTransfoId, &r.verticalTransfoId}) + " ";
    }
    line += "--displayPrecision=" + Number("displayPrecision", r.displayPrecision, -1) + " ";
    if (SeparatorChar(r.separator) != ' ') {
        line += "--separator=" + SeparatorWord(r.separator) + " ";
    }
    if (r.plainDMS) line += "--plainDMS ";
    if (r.noPrintSppm) line += "--noPrintSppm ";
    line += "--gridLoading=" + LoadingType[LOAD_BINARY] + " ";
    if (r.dataMode == DATAMODE_POINT) {
        AppendPointValues(line, r);
    } else if (r.dataMode == DATAMODE_FILE) {
        line += "--sourcePathname=" + DataPath("sourcePathname", r.source.pathname) + " ";
        line += "--targetPathname=" + DataPath("targetPathname", r.target.pathname) + " ";
    }
    return line;
}

}  // namespace

std::string BuildCommandLine(const OptionsRecord* record) {
    try {
        return Build(*record);
    } catch (const std::string& text) {
        if (!record->logPathname.empty()) {
            RunLogScope scope(record->logPathname);
            CurrentRunLog().WriteError(text);
        }
        throw;
    }
}
