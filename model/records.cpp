// Reset, copy and swap of the run records, and the format-letter and separator tests.
#include "model/records.h"

#include "model/json.h"
#include "model/names.h"
#include "model/pointformat.h"

namespace {

// The size test comes first because the subtraction in the comparison would wrap for a text
// shorter than the tail. An empty text therefore just fails, and `StripFormatSuffixes` needs no
// length check of its own.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Two values differ from what the constructor gives: the linear unit is filled in and the geodetic
// CRS is switched on. A side that is only constructed is therefore not yet a reset side.
void ResetEndpoint(EndpointOptions* side) {
    side->geodeticFrameId.clear();
    side->geodeticCRSid.clear();
    side->verticalFrameId.clear();
    side->verticalCRSid.clear();
    side->transformationFrameId.clear();
    side->formatId.clear();
    side->linearUnit = MeasureUnit[METERS];
    side->angularUnit.clear();
    side->pathname.clear();
    side->epoch = 0.0;
    side->dataFileKind = KIND_BASIC;
    side->useGeodeticCRS = true;
    side->useVerticalCRS = false;
    side->verticalFrameAuthoritative = false;
    side->geodeticCRStype = CRS_UNDEFINED;
}

}  // namespace

void ResetOptions(OptionsRecord* record) {
    // Every member but the log path takes its default; the log path survives a reset.
    std::string logPathname = std::move(record->logPathname);
    OptionsRecord fresh;
    // The old point travels through the fresh record so that its display unit and plainDMS outlive
    // the assignment; a newly constructed point would lose both.
    fresh.point = std::move(record->point);
    *record = std::move(fresh);
    // The assignment has just overwritten the path with the empty one of the fresh record, so it
    // can be put back only now.
    record->logPathname = std::move(logPathname);

    // From here on come the defaults that the constructors do not supply; set before the
    // assignment, they would be lost.
    record->gridLoading = LoadingType[LOAD_UNDEFINED];
    record->separator = SeparatorText[SEP_SPACE];
    record->displayPrecision = 0.001;
    record->dataMode = DATAMODE_NONE;
    ResetEndpoint(&record->source);
    ResetEndpoint(&record->target);
    // The point moved back in still holds its old coordinates and results, which this call clears.
    ResetPoint(&record->point);
}

void ResetPoint(PointRecord* point) {
    point->id.clear();
    point->X = point->Y = point->Z = 0.0;
    point->L = point->P = point->H = 0.0;
    point->E = point->N = point->V = 0.0;
    point->C = point->S = 0.0;
    point->deflectionXi = point->deflectionEta = 0.0;
    point->coordinateKind = POINT_KIND_NONE;
    point->geodeticPrecisionCode = 0;
    point->verticalPrecisionCode = 0;
    point->verticalInfo.clear();
    point->gridInfo.clear();
    point->operationFlags = 0;
    point->withoutHeight = false;
    // The digits of an unset display precision, worked out once (points are reset per point).
    static const PointDisplaySpec unset = [] {
        PointDisplaySpec display;
        SetDisplayDigits(0.0, "", &display);
        return display;
    }();
    // Only the two digit counts are taken from the shared spec. Assigning it whole would wipe the
    // display unit and plainDMS that `ResetOptions` carries over.
    point->display.linearDigits = unset.linearDigits;
    point->display.angularDigits = unset.angularDigits;
}

// Copying a record onto itself is allowed: the assignment is skipped, but both format ids still
// lose their suffixes.
void CopyOptions(OptionsRecord* destination, const OptionsRecord* source) {
    if (destination != source) {
        std::string displayUnit = destination->point.display.angularUnit;
        *destination = *source;
        destination->point.display.angularUnit = std::move(displayUnit);
    }
    // The assignment above brought the format ids over with their suffixes; these two calls
    // replace them with the stripped ones.
    CopyEndpointOptions(&source->source, &destination->source);
    CopyEndpointOptions(&source->target, &destination->target);
}

void CopyEndpointOptions(const EndpointOptions* source, EndpointOptions* destination) {
    // The stripped text is kept apart because the assignment below would put the unstripped id
    // into the destination. With source and destination the same object, only `formatId` changes.
    std::string format = StripFormatSuffixes(source->formatId);
    if (destination != source) *destination = *source;
    destination->formatId = std::move(format);
}

void SwapEndpointOptions(EndpointOptions* a, EndpointOptions* b) {
    EndpointOptions temporary;
    // The copy is needed because the next call overwrites `a` before `b` has received its values.
    CopyEndpointOptions(a, &temporary);
    CopyEndpointOptions(b, a);
    CopyEndpointOptions(&temporary, b);
}

// Members are copied one by one to leave out the display unit, so a member added to `PointRecord`
// must be added here too or it is silently not copied.
void CopyPointValues(PointRecord* destination, const PointRecord* source) {
    if (destination == source) return;
    destination->id = source->id;
    destination->X = source->X;
    destination->Y = source->Y;
    destination->Z = source->Z;
    destination->L = source->L;
    destination->P = source->P;
    destination->H = source->H;
    destination->E = source->E;
    destination->N = source->N;
    destination->V = source->V;
    destination->C = source->C;
    destination->S = source->S;
    destination->deflectionXi = source->deflectionXi;
    destination->deflectionEta = source->deflectionEta;
    destination->coordinateKind = source->coordinateKind;
    destination->geodeticPrecisionCode = source->geodeticPrecisionCode;
    destination->verticalPrecisionCode = source->verticalPrecisionCode;
    destination->display.linearDigits = source->display.linearDigits;
    destination->display.angularDigits = source->display.angularDigits;
    destination->display.plainDMS = source->display.plainDMS;
    destination->verticalInfo = source->verticalInfo;
    destination->gridInfo = source->gridInfo;
    destination->operationFlags = source->operationFlags;
    destination->withoutHeight = source->withoutHeight;
}

// The destination keeps its operationFlags, so copied deflections are written by
// `WritePointRecord` only if the value 2 is set there separately.
void CopyPointResults(PointRecord* destination, const PointRecord* source) {
    if (destination == source) return;
    destination->V = source->V;
    destination->deflectionXi = source->deflectionXi;
    destination->deflectionEta = source->deflectionEta;
    destination->verticalPrecisionCode = source->verticalPrecisionCode;
    destination->verticalInfo = source->verticalInfo;
    destination->gridInfo = source->gridInfo;
}

// `coordinateKind` must be set beforehand, and after any `ResetPoint`, which puts it back to none.
// Precision codes, operationFlags, withoutHeight and the display settings stay as they were.
void SetPointCoordinates(PointRecord* point, double a, double b, double c, double v) {
    point->id.clear();
    point->verticalInfo.clear();
    point->gridInfo.clear();
    // All three groups are zeroed, so a point reused with another kind keeps no coordinate of the
    // former one.
    point->X = point->Y = point->Z = 0.0;
    point->L = point->P = point->H = 0.0;
    point->E = point->N = point->V = 0.0;
    switch (point->coordinateKind) {
        case POINT_KIND_XYZ:
            point->X = a;
            point->Y = b;
            point->Z = c;
            break;
        case POINT_KIND_LPH:
            point->L = a;
            point->P = b;
            point->H = c;
            break;
        case POINT_KIND_ENH:
            point->E = a;
            point->N = b;
            point->H = c;
            break;
        // For a point without a kind, a, b and c are dropped, while V is still set below.
        default:
            break;
    }
    point->V = v;
    point->C = point->S = 0.0;
    point->deflectionXi = point->deflectionEta = 0.0;
}

std::string StripFormatSuffixes(const std::string& format) {
    std::string result = format;
    // The "D" has to go first because it hides the "CS": ENHCSD becomes ENHCS, then ENH. In the
    // opposite order it would stop at ENHCS.
    if (EndsWith(result, "D")) result.pop_back();
    if (EndsWith(result, "CS")) result.resize(result.size() - 2);
    return result;
}

// The "C" of the output suffix "CS" counts too: ENHCS answers true, but ENH, its form after
// `CopyEndpointOptions`, answers false.
bool FormatHasConvergence(const std::string& format) {
    return format.find('C') != std::string::npos;
}

bool FormatHasHeight(const std::string& format) {
    return format.find_first_of("HX") != std::string::npos;
}

bool FormatHasId(const std::string& format) { return format.find('I') != std::string::npos; }

bool FormatHasVertical(const std::string& format) { return format.find('V') != std::string::npos; }

// Gives the same answer as `FormatHasHeight` or `FormatHasVertical` in a single pass; an empty
// format gives false.
bool FormatCarriesHeight(const std::string& format) {
    // A plain loop: the point readers ask it for every line.
    for (const char letter : format) {
        if (letter == 'H' || letter == 'X' || letter == 'V') return true;
    }
    return false;
}

// One nonzero flag is enough. Other queries, such as getCRSlist, getZoneList and
// getAllGeodeticSubsetLists, do not count here.
bool IsListQuery(const OptionsRecord& options) {
    return options.getSourceGeodeticFrame || options.getSourceGeodeticCRS ||
           options.getSourceVerticalCRS || options.getTargetGeodeticFrame ||
           options.getTargetGeodeticCRS || options.getTargetVerticalCRS ||
           options.getGeodeticTransfo || options.getVerticalTransfo || options.getDataFileFormat ||
           options.getDataPointFormat || options.getUom;
}

// `ResetOptions` sets progressOnStandardError back to false, so a console run has to set it after
// the reset.
bool WantsConsoleProgress(const OptionsRecord& options) {
    return options.progressOnStandardError && options.quiet == 0 &&
           !IsJsonOutput(options.outputFormat);
}

char SeparatorChar(const std::string& separator) {
    std::string text = separator;
    for (int i = 0; i < FieldSeparatorCount; ++i) {
        // The search stops at the first matching name, so the text put in its place is not itself
        // looked up as a name.
        if (text == FieldSeparator[i]) {
            text = SeparatorText[i];
            break;
        }
    }
    // The empty case must be settled before the first character is taken below.
    if (text.empty() || text == " " || text == "_") return ' ';
    if (text == "\\t") return '\t';
    // A real TAB character arrives here and gives itself, as ";" gives ';'; of a longer text such
    // as ";;" only the first character counts.
    return text[0];
}
