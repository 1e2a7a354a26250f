// Transformation record: life cycle, text setters, the grid-header sidecar and the header check.
#include "operations/transformation.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

#include "model/angles.h"
#include "model/files.h"
#include "model/names.h"
#include "model/numbers.h"
#include "model/text.h"
#include "model/xmlread.h"

namespace {

// Limits for the bounds check in `CheckHeader`, where the bounds are already in radians: a
// longitude may reach one full turn either way, a latitude a quarter turn.
constexpr double TwoPi = 6.283185307179586;
constexpr double HalfPi = 1.5707963267948966;
// Counts of values per node and of constant values that a list may hold.
constexpr int MaxValuesPerNode = 14;

// Index of `text` in a name table; 0 when absent.
template <std::size_t N>
int IndexOf(const std::string& text, const std::string (&table)[N]) {
    return NameToIndex(text, table);
}

// Both ends belong to the range, so callers pass the first and the last accepted value.
bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The value line of the header check: label, value, " invalid", line feed.
std::string InvalidLine(int check, const std::string& value) {
    return GridHeaderCheck[check] + value + MessageFragment[FRAG_INVALID] + "\n";
}
std::string InconsistentLine(int check) {
    // Unlike `InvalidLine` this quotes no value, since the disagreement is between several fields
    // and no single number shows it.
    return GridHeaderCheck[check] + MessageFragment[FRAG_INCONSISTENT] + "\n";
}

// Converts `value` between two units; false (value left) when the units cannot be converted.
bool ConvertUnit(double& value, int from, int to) {
    // `UnitConvert` reports a unit it cannot handle by throwing a string. The assignment happens
    // only after it has returned, so a throw leaves `value` as it was.
    try {
        value = UnitConvert(value, from, to);
        return true;
    } catch (const std::string&) {
        return false;
    }
}

}  // namespace

// ---- life cycle ---------------------------------------------------------------------------------

Transformation::Transformation() = default;

// File streams cannot be copied, so the copy starts with both streams closed. It takes the listed
// members by value and shares the grid values with `other`.
Transformation::Transformation(const Transformation& other) : Operation(other) {
    CopyOwnMembers(other);
    ShareValues(other);
}

Transformation& Transformation::operator=(const Transformation& other) {
    // Without this test, assigning a record to itself would close its own streams.
    if (this == &other) return *this;
    // `close` on a stream that is not open sets failbit, hence the test. `clear` then drops error
    // flags left by earlier reads, which closing does not remove.
    if (gridStream.is_open()) gridStream.close();
    gridStream.clear();
    if (cacheStream.is_open()) cacheStream.close();
    cacheStream.clear();
    Operation::operator=(other);
    CopyOwnMembers(other);
    ShareValues(other);
    return *this;
}

// `noexcept` lets a `std::vector` of records move its elements when it grows. A copy would leave
// the open streams behind. Moving the base first is sound because that takes only the `Operation`
// part of `other`; the members read afterwards are still in place.
Transformation::Transformation(Transformation&& other) noexcept
    : Operation(std::move(other)),
      gridStream(std::move(other.gridStream)),
      cacheStream(std::move(other.cacheStream)) {
    // The listed members are copied even in a move, so `other` keeps its numbers and texts and
    // gives up only its streams and its hold on the grid values.
    CopyOwnMembers(other);
    memoryValues = std::move(other.memoryValues);
    mappedGrid = std::move(other.mappedGrid);
    gridDescriptor = std::move(other.gridDescriptor);
}

Transformation& Transformation::operator=(Transformation&& other) noexcept {
    if (this == &other) return *this;
    Operation::operator=(std::move(other));
    // Move assignment of a file stream closes the file the target had open, so no explicit close
    // is needed here, unlike in the copy assignment.
    gridStream = std::move(other.gridStream);
    cacheStream = std::move(other.cacheStream);
    CopyOwnMembers(other);
    memoryValues = std::move(other.memoryValues);
    mappedGrid = std::move(other.mappedGrid);
    gridDescriptor = std::move(other.gridDescriptor);
    return *this;
}

Transformation::~Transformation() {
    // A stream in a failed state, and `cacheStream`, are left to their own destructors, which
    // close the file as well.
    if (gridStream.is_open() && !gridStream.fail()) gridStream.close();
}

// The values are shared, never copied: those held in memory when they are in memory, the file
// that was loaded and its memory map for a grid read on demand.
void Transformation::ShareValues(const Transformation& other) {
    // The encoding of `other` decides which side is shared, and the other side is set to null. A
    // record with `ENC_BIG_ENDIAN`, for instance, passes on `mappedGrid` and `gridDescriptor` but
    // no `memoryValues`. The move operations do not come through here and take all three.
    const bool inMemory = other.Encoding == ENC_UNDEFINED || other.Encoding == ENC_ASCII;
    memoryValues = inMemory ? other.memoryValues : nullptr;
    mappedGrid = inMemory ? nullptr : other.mappedGrid;
    gridDescriptor = inMemory ? nullptr : other.gridDescriptor;
}

// Every member of the member list: a copy takes them all.
void Transformation::CopyOwnMembers(const Transformation& other) {
// The member list is a macro that applies one of three macros to each entry: values, texts and
// kept members. Copying treats kept members like values, so the first macro is passed twice. A
// member added to the list is copied with no change here; one declared outside it has to be
// handled by hand in each copy and move operation, as the streams and the shared grid values are.
#define ORVEX_COPY_MEMBER(type, name, value) name = other.name;
#define ORVEX_COPY_TEXT(name, value) name = other.name;
    ORVEX_TRANSFORMATION_MEMBERS(ORVEX_COPY_MEMBER, ORVEX_COPY_TEXT, ORVEX_COPY_MEMBER)
#undef ORVEX_COPY_MEMBER
#undef ORVEX_COPY_TEXT
}

// The values and texts of the member list take their defaults; the kept members stay.
void Transformation::Reset() {
    Operation::Reset();
#define ORVEX_RESET_VALUE(type, name, value) name = value;
#define ORVEX_RESET_TEXT(name, value) name = value;
// Expands to nothing, which is how the kept members survive a reset although they stand in the
// same list.
#define ORVEX_KEEP_MEMBER(type, name, value)
    ORVEX_TRANSFORMATION_MEMBERS(ORVEX_RESET_VALUE, ORVEX_RESET_TEXT, ORVEX_KEEP_MEMBER)
#undef ORVEX_RESET_VALUE
#undef ORVEX_RESET_TEXT
#undef ORVEX_KEEP_MEMBER
}

// Gives the epochs in the order of application, not of storage. With `sourceEpoch` 2010 and
// `targetEpoch` 2020, a record applied in reverse yields `*source` = 2020 and `*target` = 2010.
// Any direction other than `REV_DIRECT` swaps them, so the direction must be set first, as
// `MatchTransformationFrames` does.
void Transformation::GetEpochs(double* source, double* target) const {
    if (applicationDirection == REV_DIRECT) {
        *source = sourceEpoch;
        *target = targetEpoch;
    } else {
        *source = targetEpoch;
        *target = sourceEpoch;
    }
}

// ---- setters ------------------------------------------------------------------------------------

void Transformation::SetDataFileName(std::string text) {
    // An empty text leaves the member as it was. All the setters keep this rule, so the sidecar
    // loop can hand over every text without testing it, and a value set earlier survives a key
    // that brings nothing.
    if (!text.empty()) GridFile = std::move(text);
}
void Transformation::SetMetadataFileName(std::string text) {
    if (!text.empty()) METADATANAME = std::move(text);
}
void Transformation::SetOrigin(std::string text) {
    if (!text.empty()) ORIGIN = std::move(text);
}
void Transformation::SetCreated(std::string text) {
    if (!text.empty()) CREATED = std::move(text);
}
void Transformation::SetVersion(std::string text) {
    if (!text.empty()) VERSION = std::move(text);
}
void Transformation::SetKey(std::string text) {
    if (!text.empty()) KEY = std::move(text);
}
void Transformation::SetDescription(std::string text) {
    if (!text.empty()) DESC = std::move(text);
}
void Transformation::SetEndianness(std::string text) {
    // The `::` is needed: inside the class the plain name means the member, which hides the global
    // name table. A name that the table lacks is stored as 0.
    if (!text.empty()) Encoding = IndexOf(text, ::Encoding);
}
void Transformation::SetLoading(std::string text) {
    if (!text.empty()) LoadingType = IndexOf(text, ::LoadingType);
}
void Transformation::SetFileType(std::string text) {
    // The sidecar's key table has no entry for the grid type, so reading a sidecar leaves this
    // member alone.
    if (!text.empty()) GridType = IndexOf(text, ::GridType);
}
void Transformation::SetLayout(std::string text) {
    if (!text.empty()) Layout = IndexOf(text, ::Layout);
}
void Transformation::SetNNodes(std::string text) {
    if (!text.empty()) N_nodes = TextToInt(text);
}
void Transformation::SetNColumns(std::string text) {
    if (!text.empty()) N_col = TextToInt(text);
}
void Transformation::SetNLines(std::string text) {
    if (!text.empty()) N_lines = TextToInt(text);
}
void Transformation::SetXInc(std::string text) {
    // X runs along the parallel and Y along the meridian. Increments and bounds are stored in the
    // unit the header was written in and stay so until `CheckHeader` converts them to radians.
    if (!text.empty()) WE_inc = TextToDouble(text);
}
void Transformation::SetYInc(std::string text) {
    if (!text.empty()) SN_inc = TextToDouble(text);
}
void Transformation::SetXMin(std::string text) {
    // When EAST_TO_WEST is set, the two X bounds are held with west counted positive until
    // `CheckHeader` mirrors them.
    if (!text.empty()) WestBound = TextToDouble(text);
}
void Transformation::SetXMax(std::string text) {
    if (!text.empty()) EastBound = TextToDouble(text);
}
void Transformation::SetYMin(std::string text) {
    if (!text.empty()) SouthBound = TextToDouble(text);
}
void Transformation::SetYMax(std::string text) {
    if (!text.empty()) NorthBound = TextToDouble(text);
}
void Transformation::SetNodeCoordType(std::string text) {
    if (!text.empty()) NODE_COORD_TYPE = IndexOf(text, CRStype);
}
void Transformation::SetIncUnit(std::string text) {
    if (!text.empty()) INC_UNIT = IndexOf(text, MeasureUnit);
}
void Transformation::SetNodeCoordUnit(std::string text) {
    if (!text.empty()) NODE_COORD_UNIT = IndexOf(text, MeasureUnit);
}
void Transformation::SetNodeCoordWritten(std::string text) {
    if (!text.empty()) NODE_COORD_WRITTEN = IndexOf(text, YesNo);
}
void Transformation::SetEastToWest(std::string text) {
    if (!text.empty()) EAST_TO_WEST = IndexOf(text, YesNo);
}
void Transformation::SetValuesLocation(std::string text) {
    if (!text.empty()) VALUES_LOCATION = IndexOf(text, ValuesLocation);
}
void Transformation::SetCrsType(std::string text) {
    if (!text.empty()) crs_type = IndexOf(text, CRStype);
}
// A list is read only for a count of values that a transformation can hold (0 to 14); with any
// other N_val the list is left as it is and the header check reports N_val.
void Transformation::SetInitValues(std::string text) {
    if (text.empty() || !InRange(N_val, 0, MaxValuesPerNode)) return;
    // A count of 0 passes the range test above, but `ParseDoubleList` then returns at once and the
    // earlier list stays.
    ParseDoubleList(text, initValues, N_val);
    ConvertHelmertUnits();
}
void Transformation::SetPrecisionCodeInit(std::string text) {
    if (!text.empty()) PrecisionCodeInit = TextToInt(text);
}
void Transformation::SetSep(std::string text) {
    if (!text.empty()) SEP = IndexOf(text, YesNo);
}
void Transformation::SetValuesNumber(std::string text) {
    // This count sizes the lists read by `SetInitValues` and `SetTranslation`, so it has to be set
    // before the list that belongs to it.
    if (!text.empty()) N_val = TextToInt(text);
}
void Transformation::SetPrecisionCode(std::string text) {
    if (!text.empty()) CODE_PREC = IndexOf(text, YesNo);
}
void Transformation::SetValuesType(std::string text) {
    if (!text.empty()) ValueType = IndexOf(text, ::ValueType);
}
void Transformation::SetValueUnk(std::string text) {
    if (!text.empty()) VALUE_UNK = TextToDouble(text);
}
void Transformation::SetValueUnkToZero(std::string text) {
    if (!text.empty()) VALUE_UNK_TO_ZERO = IndexOf(text, YesNo);
}
void Transformation::SetTranslation(std::string text) {
    // The same limit on the count as for the initial values, but no unit conversion follows: the
    // numbers are kept as written.
    if (text.empty() || !InRange(N_val, 0, MaxValuesPerNode)) return;
    ParseDoubleList(text, TRANSLATION, N_val);
}
void Transformation::SetValueFromText(std::string text) {
    // Fills the factor that `InitEpochTransformation` replaces by the epoch difference for grids
    // and grid motion models.
    if (!text.empty()) RATE_FACTOR = TextToDouble(text);
}
void Transformation::SetValuesMin(std::string text) {
    if (!text.empty()) VALUES_MIN = TextToDouble(text);
}
void Transformation::SetValuesMax(std::string text) {
    if (!text.empty()) VALUES_MAX = TextToDouble(text);
}
void Transformation::SetValuesUnit(std::string text) {
    if (!text.empty()) ValueUnit = IndexOf(text, MeasureUnit);
}
void Transformation::SetInterpolationType(std::string text) {
    if (!text.empty()) InterpolationType = IndexOf(text, ::InterpolationType);
}
void Transformation::SetInterpolationOrder(std::string text) {
    // `CheckHeader` looks at the order only for spline interpolation; with the other types any
    // number is accepted.
    if (!text.empty()) InterpolationOrder = TextToInt(text);
}
void Transformation::SetSourceFrameId(std::string text) {
    // `MatchTransformationFrames` compares frame ids as plain text, so letter case and stray
    // blanks count.
    if (!text.empty()) sourceFrameId = std::move(text);
}
void Transformation::SetEpoch(std::string text) {
    // 0 stands for no epoch and passes the header check; any other value must lie strictly between
    // 1900 and 2100.
    if (!text.empty()) Epoch = TextToDouble(text);
}
void Transformation::SetSourceEpoch(std::string text) {
    if (!text.empty()) sourceEpoch = TextToDouble(text);
}
void Transformation::SetTargetFrameId(std::string text) {
    if (!text.empty()) targetFrameId = std::move(text);
}
void Transformation::SetTargetEpoch(std::string text) {
    if (!text.empty()) targetEpoch = TextToDouble(text);
}
void Transformation::SetNodeFrameId(std::string text) {
    if (!text.empty()) NodeFrameId = std::move(text);
}
void Transformation::SetNodeFrameInfo(std::string text) {
    // With `NODEFRAME_OTHER` the header check also requires a frame id from `SetNodeFrameId`.
    if (!text.empty()) NodeFrameInfo = IndexOf(text, ::NodeFrameInfo);
}
void Transformation::SetMajorF(std::string text) {
    if (!text.empty()) MAJOR_F = TextToDouble(text);
}
void Transformation::SetMinorF(std::string text) {
    if (!text.empty()) MINOR_F = TextToDouble(text);
}
void Transformation::SetSqExcF(std::string text) {
    if (!text.empty()) SQ_EXC_F = TextToDouble(text);
}
void Transformation::SetMajorT(std::string text) {
    if (!text.empty()) MAJOR_T = TextToDouble(text);
}
void Transformation::SetMinorT(std::string text) {
    if (!text.empty()) MINOR_T = TextToDouble(text);
}
void Transformation::SetSqExcT(std::string text) {
    if (!text.empty()) SQ_EXC_T = TextToDouble(text);
}

void ParseDoubleList(const std::string& text, std::vector<double>& values, int count) {
    // A count of 0 or less leaves the list untouched, whereas an empty text with a positive count
    // fills it with zeros.
    if (count <= 0) return;
    if (text.empty()) {
        values.assign(static_cast<std::size_t>(count), 0.0);
        return;
    }
    // `resize` keeps the values already held and adds zeros only for new places, so a short text
    // changes just the leading ones. With `count` 4, "1,2" turns an empty list into 1, 2, 0, 0 but
    // a list 9, 9, 9, 9 into 1, 2, 9, 9.
    values.resize(static_cast<std::size_t>(count), 0.0);
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    for (int i = 0; i < count; ++i) {
        while (cursor != end && *cursor == ',') ++cursor;  // runs of commas are one separator
        // The text has run out before `count` fields were read; the remaining places keep what
        // they hold.
        if (cursor == end) break;
        // The field runs to the next comma or the end of the text. Since empty fields are skipped,
        // "1,,5" fills the first two places with 1 and 5 and does not leave a gap in the second.
        const char* fieldEnd = cursor;
        while (fieldEnd != end && *fieldEnd != ',') ++fieldEnd;
        // Read as "%lf" reads: a field that is no number leaves its value.
        ReadNumber(std::string_view(cursor, static_cast<std::size_t>(fieldEnd - cursor)),
                   NumberRule::kScanned, values[static_cast<std::size_t>(i)]);
        // The cursor now stands on the comma or at the end; the skip at the top of the next round
        // steps over it.
        cursor = fieldEnd;
    }
}

// ---- grid-header sidecar ------------------------------------------------------------------------

int Transformation::ReadXmlGridHeader(std::string fileName) {
    // Without a name, the sidecar is looked for under the grid's own name with the extension xml.
    // The result is 1 when there is no sidecar to use (no file that opens, no readable XML, or a
    // catalogue) and 0 once the header has been applied; a sidecar that is refused throws a
    // string.
    if (fileName.empty()) fileName = ReplaceExtension(GridFile, "xml");
    // Only a regular file is opened as a sidecar: a pipe would block the run for ever.
    if (IsSpecialFile(fileName)) {
        throw LoadGridPrefix + MessageFragment[FRAG_CANNOT_OPEN] + "\n" + fileName;
    }
    {
        // A file that does not open is the normal case of a grid without a sidecar, not an error.
        // The inner block closes the probe before the XML parser opens the file.
        std::ifstream probe(fileName, std::ios::binary);
        if (!probe.is_open()) return 1;
    }
    // Whitespace inside texts is kept as written, so a value made only of blanks or line breaks
    // can arrive here; `blank` below deals with it.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.LoadFile(fileName.c_str()) != tinyxml2::XML_SUCCESS) return 1;
    // A catalogue beside a grid of the same name is no sidecar of it.
    const tinyxml2::XMLElement* root = document.RootElement();
    // A document without a root element passes this test and is refused below, where the header
    // element is not found.
    if (root != nullptr &&
        (root->Name() == CatalogueRootName || root->Name() == CatalogueListName)) {
        return 1;
    }
    // Placed after the catalogue test, so that a catalogue lying beside the grid is not noted as
    // an input of it.
    NoteInputFile(fileName);
    // The search covers only the top level of the document: a header nested inside another element
    // counts as not found.
    const tinyxml2::XMLElement* header = document.FirstChildElement(GridHeaderElement.c_str());
    if (header == nullptr) {
        throw GridHeaderTag + PointReadStatus[READ_TAG_NOT_FOUND] + "\n(" + fileName + ")";
    }
    // The order matters: INIT_VALUES is read with the N_val that held before the sidecar,
    // TRANSLATION with the sidecar's own VALUES_NUMBER.
    using Setter = void (Transformation::*)(std::string);
    // Each key is paired with the setter that takes its text, and the loop at the end applies them
    // in this order. A new numeric key also belongs in one of the two name lists below; otherwise
    // its text reaches the setter without the strict check.
    static const std::pair<const char*, Setter> keys[] = {
        {"NAME", &Transformation::SetDataFileName},
        {"METADATANAME", &Transformation::SetMetadataFileName},
        {"ORIGIN", &Transformation::SetOrigin},
        {"CREATED", &Transformation::SetCreated},
        {"VERSION", &Transformation::SetVersion},
        {"KEY", &Transformation::SetKey},
        {"DESC", &Transformation::SetDescription},
        {"ENDIANNESS", &Transformation::SetEndianness},
        {"LOADING", &Transformation::SetLoading},
        {"LAYOUT", &Transformation::SetLayout},
        {"N_NODES", &Transformation::SetNNodes},
        {"N_COLUMNS", &Transformation::SetNColumns},
        {"N_LINES", &Transformation::SetNLines},
        {"X_INC", &Transformation::SetXInc},
        {"Y_INC", &Transformation::SetYInc},
        {"X_MIN", &Transformation::SetXMin},
        {"X_MAX", &Transformation::SetXMax},
        {"Y_MIN", &Transformation::SetYMin},
        {"Y_MAX", &Transformation::SetYMax},
        {"NODE_COORD_TYPE", &Transformation::SetNodeCoordType},
        {"INC_UNIT", &Transformation::SetIncUnit},
        {"NODE_COORD_UNIT", &Transformation::SetNodeCoordUnit},
        {"NODE_COORD_WRITTEN", &Transformation::SetNodeCoordWritten},
        {"EAST_TO_WEST", &Transformation::SetEastToWest},
        {"VALUES_LOCATION", &Transformation::SetValuesLocation},
        {"CRS_TYPE", &Transformation::SetCrsType},
        {"INIT_VALUES", &Transformation::SetInitValues},
        {"PRECISION_INIT", &Transformation::SetPrecisionCodeInit},
        {"SEP", &Transformation::SetSep},
        {"VALUES_NUMBER", &Transformation::SetValuesNumber},
        {"CODE_PREC", &Transformation::SetPrecisionCode},
        {"VALUES_TYPE", &Transformation::SetValuesType},
        {"VALUE_UNK", &Transformation::SetValueUnk},
        {"VALUE_UNK_TO_ZERO", &Transformation::SetValueUnkToZero},
        {"TRANSLATION", &Transformation::SetTranslation},
        {"RATE_FACTOR", &Transformation::SetValueFromText},
        {"VALUES_MIN", &Transformation::SetValuesMin},
        {"VALUES_MAX", &Transformation::SetValuesMax},
        {"VALUES_UNIT", &Transformation::SetValuesUnit},
        {"INTERPOLATION_TYPE", &Transformation::SetInterpolationType},
        {"INTERPOLATION_ORDER", &Transformation::SetInterpolationOrder},
        {"source_frame", &Transformation::SetSourceFrameId},
        {"source_epoch", &Transformation::SetSourceEpoch},
        {"target_frame", &Transformation::SetTargetFrameId},
        {"target_epoch", &Transformation::SetTargetEpoch},
        {"node_frame", &Transformation::SetNodeFrameId},
        {"node_frame_info", &Transformation::SetNodeFrameInfo},
        {"MAJOR_F", &Transformation::SetMajorF},
        {"MINOR_F", &Transformation::SetMinorF},
        {"SQ_EXC_F", &Transformation::SetSqExcF},
        {"MAJOR_T", &Transformation::SetMajorT},
        {"MINOR_T", &Transformation::SetMinorT},
        {"SQ_EXC_T", &Transformation::SetSqExcT},
    };
    // A number of the header that does not read whole is refused, never taken as 0.
    static const char* const wholeNumbers[] = {"N_NODES",       "N_COLUMNS",
                                               "N_LINES",       "PRECISION_INIT",
                                               "VALUES_NUMBER", "INTERPOLATION_ORDER"};
    static const char* const realNumbers[] = {
        "X_INC",     "Y_INC",       "X_MIN",      "X_MAX",      "Y_MIN",        "Y_MAX",
        "VALUE_UNK", "RATE_FACTOR", "VALUES_MIN", "VALUES_MAX", "source_epoch", "target_epoch",
        "MAJOR_F",   "MINOR_F",     "SQ_EXC_F",   "MAJOR_T",    "MINOR_T",      "SQ_EXC_T"};
    // A text that is empty or only whitespace counts as not given and is not refused.
    const auto blank = [](const std::string& text) {
        return text.find_first_not_of(" \t\r\n") == std::string::npos;
    };
    // Throws a string with the key, the quoted text and the file name. It does not return, so the
    // first bad value ends the reading.
    const auto refuse = [&](const char* key, const std::string& text, const std::string& fault) {
        throw LoadGridPrefix + key + " \"" + text + "\"" + fault + "\n(" + fileName + ")";
    };
    // All the checks run before the first setter is called, so a refused sidecar leaves the
    // members of the record unchanged.
    for (const char* key : wholeNumbers) {
        const std::string text = ReadXmlString(header, key);
        int whole = 0;
        if (!blank(text) && !ReadWholeInt(text, whole)) refuse(key, text, CatalogueValueNotInteger);
    }
    for (const char* key : realNumbers) {
        const std::string text = ReadXmlString(header, key);
        double real = 0.0;
        if (!blank(text) && !ReadWholeDouble(text, real))
            refuse(key, text, CatalogueValueNotNumber);
    }
    // `ParseDoubleList` would pass over a field that is no number and keep the old value in its
    // place, so such a list is refused here, before it gets that far.
    for (const char* key : {"INIT_VALUES", "TRANSLATION"}) {
        const std::string text = ReadXmlString(header, key);
        if (CountWholeNumberFields(text) < 0) refuse(key, text, CatalogueValueNotNumber);
    }
    for (const auto& [key, setter] : keys) (this->*setter)(ReadXmlString(header, key));
    return 0;
}

// ---- header check -------------------------------------------------------------------------------

std::string Transformation::CheckHeader(bool convert) {
    // Collects one line for each fault and does not stop at the first; an empty result means the
    // header is accepted. The call also changes the record: it sets `recordSize` and `area`, may
    // replace the interpolation type and, with `convert`, turns increments and bounds into
    // radians. Convert a header only once: `EAST_TO_WEST` and `INC_UNIT` keep their values, so a
    // second pass would mirror the bounds and scale the increments again.
    std::string lines;
    bool incUnitConverts = true;
    bool coordUnitConverts = true;
    bool fromAngularUnit = false;
    if (convert) {
        // Longitudes counted positive to the west change sign and the two bounds trade places, so
        // that west stays below east: 5 and 10 become -10 and -5. The old west is saved because it
        // is overwritten before it is used.
        if (EAST_TO_WEST == YESNO_YES) {
            const double west = WestBound;
            WestBound = -EastBound;
            EastBound = -west;
        }
        // Both bounds move by one turn together, which keeps the width of the grid: 350 to 370
        // degrees becomes -10 to 10. A bound of exactly 360 is left, so a grid from 0 to 360 is
        // not shifted. This must come before the conversion, as the limit is in degrees.
        if (NODE_COORD_UNIT == DEGREES && (WestBound > 360.0 || EastBound > 360.0)) {
            WestBound -= 360.0;
            EastBound -= 360.0;
        }
        incUnitConverts = ConvertUnit(WE_inc, INC_UNIT, RADIANS);
        // The call stands to the left of `&&` so that the second increment is converted even if
        // the first failed.
        incUnitConverts = ConvertUnit(SN_inc, INC_UNIT, RADIANS) && incUnitConverts;
        // The bounds are converted in a scratch array and stored only if all four succeed, so the
        // record never holds a mixture of units.
        double bounds[4] = {WestBound, EastBound, SouthBound, NorthBound};
        for (double& bound : bounds)
            coordUnitConverts = ConvertUnit(bound, NODE_COORD_UNIT, RADIANS) && coordUnitConverts;
        if (coordUnitConverts) {
            // Must be read before the unit is overwritten below. It records that the bounds came
            // in seconds or degrees, which is what the size check on them depends on.
            fromAngularUnit = NODE_COORD_UNIT == SECONDS || NODE_COORD_UNIT == DEGREES;
            WestBound = bounds[0];
            EastBound = bounds[1];
            SouthBound = bounds[2];
            NorthBound = bounds[3];
            // Unit and bounds change together, so a later call finds radians and does not scale
            // the bounds again.
            NODE_COORD_UNIT = RADIANS;
        }
    }
    // Bytes stored per node: the values, plus four for a precision code when there is one. With
    // `valueSize` 4 and `N_val` 3 that is 12, or 16 with the code. The product is formed in 64
    // bits because `N_val` is not checked until further down and could overflow an `int`.
    const long long record = static_cast<long long>(valueSize) * N_val + (CODE_PREC ? 4 : 0);
    // A negative size, or one too large for an `int`, becomes 0; the check of `N_val` below
    // reports a count outside 0 to 14.
    recordSize =
        record >= 0 && record <= std::numeric_limits<int>::max() ? static_cast<int>(record) : 0;
    // The second factor is negative for a grid in normal order, hence the absolute value.
    // `LoadSelected` computes the area by the same formula.
    area = std::fabs((NorthBound - SouthBound) * (WestBound - EastBound));

    if (!InRange(Encoding, ENC_ASCII, ENC_BIG_ENDIAN)) {
        lines += InvalidLine(CHECK_ENCODING, IntToText(Encoding));
    }
    if (!InRange(LoadingType, LOAD_BINARY, LOAD_XML)) {
        lines += InvalidLine(CHECK_LOADING_TYPE, IntToText(LoadingType));
    }
    if (!InRange(GridType, GRID_ORVEX_ASCII, GRID_GTX_BIN)) {
        lines += InvalidLine(CHECK_GRID_TYPE, IntToText(GridType));
    }
    if (!InRange(Layout, LAYOUT_SW2N2E, LAYOUT_CONSTANT)) {
        lines += InvalidLine(CHECK_LAYOUT, IntToText(Layout));
    }
    // A unit inside the range is reported too when it could not be converted to radians.
    if (!InRange(INC_UNIT, RADIANS, MASPERY) || !incUnitConverts) {
        lines += InvalidLine(CHECK_INC_UNIT, IntToText(INC_UNIT));
    }
    if (!InRange(NODE_COORD_UNIT, RADIANS, MASPERY) || !coordUnitConverts) {
        lines += InvalidLine(CHECK_NODE_COORD_UNIT, IntToText(NODE_COORD_UNIT));
    }
    // Written so that a NaN fails every comparison it takes part in.
    if (!(WestBound < EastBound)) lines += InconsistentLine(CHECK_WEST_EAST);
    if (!(SouthBound < NorthBound)) lines += InconsistentLine(CHECK_SOUTH_NORTH);
    // Applies only to bounds converted from seconds or degrees. Equality is allowed, so a grid may
    // end at a pole; a northern bound of 95 degrees, about 1.658 radians, exceeds `HalfPi` and is
    // reported.
    if (fromAngularUnit &&
        (!(std::fabs(WestBound) <= TwoPi) || !(std::fabs(EastBound) <= TwoPi) ||
         !(std::fabs(SouthBound) <= HalfPi) || !(std::fabs(NorthBound) <= HalfPi) ||
         WestBound == EastBound || SouthBound == NorthBound)) {
        lines += InconsistentLine(CHECK_BOUNDS);
    }
    // The increment divides the grid's width in the column check below, so zero, negative and
    // vanishing steps are reported, as are NaN and infinity.
    if (!(WE_inc >= 1e-12) || !std::isfinite(WE_inc)) {
        lines += InvalidLine(CHECK_WE_INC, DoubleToText(WE_inc));
    }
    if (!(SN_inc >= 1e-12) || !std::isfinite(SN_inc)) {
        lines += InvalidLine(CHECK_SN_INC, DoubleToText(SN_inc));
    }
    // A grid has one more column than it has steps: 10 degrees at 0.5 degree is 20 steps and 21
    // columns. Rounding the quotient absorbs the small errors of the conversion to radians. Width
    // and increment must be in the same unit for the count to agree.
    if (!(std::fabs(N_col - RoundHalfAway((EastBound - WestBound) / WE_inc) - 1.0) <= 1e-10)) {
        lines += InconsistentLine(CHECK_N_COL);
    }
    if (!(std::fabs(N_lines - RoundHalfAway((NorthBound - SouthBound) / SN_inc) - 1.0) <= 1e-10)) {
        lines += InconsistentLine(CHECK_N_LINES);
    }
    if (!InRange(crs_type, GEOCENTRIC, VERTICAL)) {
        lines += InvalidLine(CHECK_CRS_TYPE, IntToText(crs_type));
    }
    if (Epoch != 0.0 && !(Epoch > 1900.0 && Epoch < 2100.0)) {
        lines += InvalidLine(CHECK_EPOCH, DoubleToText(Epoch));
    }
    if (!IsValidPrecisionCode(PrecisionCodeInit)) {
        lines += InvalidLine(CHECK_PRECISION_CODE_INIT, IntToText(PrecisionCodeInit));
    }
    // The same limit that the list setters apply. They skip the list silently, so this line is
    // where a bad count becomes visible.
    if (!InRange(N_val, 0, MaxValuesPerNode)) lines += InvalidLine(CHECK_N_VAL, IntToText(N_val));
    if (!InRange(ValueType, VALUE_INTEGER2, VALUE_REAL8)) {
        lines += InvalidLine(CHECK_VALUE_TYPE, IntToText(ValueType));
    }
    if (!InRange(ValueUnit, RADIANS, MASPERY)) {
        lines += InvalidLine(CHECK_VALUE_UNIT, IntToText(ValueUnit));
    }
    // Unlike the other fields, an unknown interpolation type is not reported but replaced by
    // bilinear. This precedes the spline check, so a replaced type needs no valid order.
    if (!InRange(InterpolationType, INTERP_NODE_VALUE, INTERP_SPLINE)) {
        InterpolationType = INTERP_BILINEAR;
    }
    // A spline window must fit in the grid.
    if (InterpolationType == INTERP_SPLINE &&
        (InterpolationOrder < 4 || InterpolationOrder > N_col || InterpolationOrder > N_lines)) {
        lines += InvalidLine(CHECK_INTERPOLATION_ORDER, IntToText(InterpolationOrder));
    }
    if (!InRange(NodeFrameInfo, NODEFRAME_SOURCE, NODEFRAME_OTHER)) {
        lines += InvalidLine(CHECK_NODE_FRAME_INFO, IntToText(NodeFrameInfo));
    }
    // The id is required only for a node frame of its own; for the other kinds it may stay empty.
    if (NodeFrameInfo == NODEFRAME_OTHER && NodeFrameId.empty()) {
        lines += GridHeaderCheck[CHECK_NODE_FRAME_ID] + MessageFragment[FRAG_UNINITIALIZED] + "\n";
    }
    // The file name is put in front only when there is something to report, so callers can take an
    // empty text as success. A record without a grid file returns the bare lines.
    if (lines.empty() || GridFile.empty()) return lines;
    return GridFile + HeaderCheckSeparator + lines;
}
