// Catalogue values the readers share: checked numbers, parameter units and values, Helmert sets.

#include "operations/catalogue/catalogue_values.h"

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <system_error>

#include "model/angles.h"
#include "model/names.h"
#include "model/text.h"
#include "model/xmlread.h"

namespace {

using tinyxml2::XMLElement;

// Checks catalogue numbers and units, and turns the parameter values of a grouped operation into
// the settings of a Transformation or a Conversion. The caller's parameter list is the shared
// working state: ReadParameterValues clears and refills it for one operation, and both set-up
// functions call that before they look at any entry. A transformation then becomes either a grid
// or a constant Helmert set, whose count and text come from the Helmert helpers. Faults leave as
// thrown strings, so a target object may already be partly filled.
const char* const kUsesValue = "gml:usesValue";
const char* const kParameterValue = "gml:ParameterValue";
const char* const kValueOfParameter = "gml:valueOfParameter";
const char* const kValue = "gml:value";
const char* const kDmsAngleValue = "gml:dmsAngleValue";
const char* const kValueFile = "gml:valueFile";

// Parameter names of the grouped form's Helmert sets and grids, and its vertical method.
const char* const kHelmertParameterNames[7] = {"TX", "TY", "TZ", "ECH_D6", "EXS", "EYS", "EZS"};
const std::string kGridParameterPrefix = "GRILLE";
const std::string kVerticalMethod = "Geographic3DtoGravityRelatedHeight_ZAV";
const std::string kNativeAsciiExtension = "tac";
const std::string kSidecarExtension = "xml";

}  // namespace

// Empty text counts as blank too, because the search finds no character in it.
bool IsBlankCatalogueText(const std::string& text) {
    return text.find_first_not_of(" \t\n\r\v\f") == std::string::npos;
}

void FailCatalogueValue(const std::string& id, const std::string& item, const std::string& text,
                        const std::string& fault) {
    // The thrown object is a std::string, so a handler for std::exception does not catch it.
    throw id + CatalogueItemSeparator + item + " \"" + text + "\"" + fault;
}

void FailCatalogueAngleUnit(const std::string& id, const std::string& item,
                            const std::string& unitKey) {
    throw id + CatalogueItemSeparator + item + CatalogueUnitWord + NotAngularUnitMessage(unitKey);
}

void RequireCatalogueNumber(const std::string& id, const std::string& item, const std::string& text,
                            bool integer) {
    if (IsBlankCatalogueText(text)) return;
    double real = 0.0;
    int whole = 0;
    // Only success matters here; the parsed number is dropped and the caller reads the element
    // again for its value.
    if (integer ? !ReadWholeInt(text, whole) : !ReadWholeDouble(text, real)) {
        FailCatalogueValue(id, item, text,
                           integer ? CatalogueValueNotInteger : CatalogueValueNotNumber);
    }
}

void SetCatalogueParameter(Conversion& conversion, const std::string& item,
                           const std::string& parameterName, double value,
                           const std::string& unitKey) {
    // A zero without a unit is let through because that is how ReadParameterValues leaves an entry
    // the operation gives no value for. Without this exemption, a conversion would fail for each
    // angle it omits. An angle of 0 with a non-angular unit is still refused, as is an angle of 3
    // with no unit.
    if (Conversion::IsAngleParameter(parameterName) && !IsAngularUnitName(unitKey) &&
        (value != 0.0 || !unitKey.empty())) {
        FailCatalogueAngleUnit(conversion.id, item, unitKey);
    }
    conversion.SetParameter(parameterName, value, unitKey);
}

std::string ExactDoubleText(double value) {
    // Plain decimals for the magnitudes a catalogue holds (700000, not 7e+05); the exponent form
    // only where plain digits would run long. Both are the shortest text of that form that reads
    // back to the same double.
    const double magnitude = std::fabs(value);
    // Zero needs its own test because it lies below 1e-5. A NaN fails every comparison and so
    // takes the general form.
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e16);
    // Ample room: the longest plain text, near 1e-5, has a sign, "0.", four zeros and at most 17
    // significant digits, 24 characters in all.
    char buffer[64];
    const std::to_chars_result result =
        plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) {
        return DoubleToText(value);
    }
    // to_chars writes no terminating null, so the end of the text must come from result.ptr.
    return std::string(buffer, result.ptr);
}

int HelmertValuesNumber(const HelmertValues& values) {
    auto nonZero = [&values](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            // Negative zero compares equal to 0.0 and so does not enlarge the set.
            if (!(values[i] == 0.0)) {
                return true;
            }
        }
        return false;
    };
    // The rates must be tested first: a set with both a rotation and a rate would otherwise return
    // 7 and lose the rate. A single rate at index 7 gives 14 even when indexes 3 to 6 are all 0.
    if (nonZero(7, 14)) {
        return 14;
    }
    if (nonZero(3, 7)) {
        return 7;
    }
    return 3;
}

std::string HelmertInitValuesText(const HelmertValues& values) {
    std::string text;
    // Zeros are written out as well, so a set holding only TX = 1.5 gives "1.5" followed by
    // thirteen times ",0".
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += ExactDoubleText(values[i]);
    }
    return text;
}

void ReadParameterValues(OperationParameterList& list, const XMLElement* operation) {
    for (OperationParameterEntry& entry : list) {
        // The list is reused from one operation to the next; without this reset, a parameter the
        // current operation omits would keep the previous one's value. The id and name stay, as
        // they are the definition.
        entry.value = 0.0;
        entry.valueFile.clear();
        entry.unitKey.clear();
    }
    for (const XMLElement* uses = operation->FirstChildElement(kUsesValue); uses != nullptr;
         uses = uses->NextSiblingElement(kUsesValue)) {
        const XMLElement* value = uses->FirstChildElement(kParameterValue);
        if (value == nullptr) {
            throw ReadXmlString(operation, "gml:id") + GroupedValueWithoutParameterValue;
        }
        const std::string id = ReadXmlHref(value, kValueOfParameter);
        OperationParameterEntry* found = nullptr;
        for (OperationParameterEntry& entry : list) {
            // The first entry with the id wins. If the operation gives the same parameter twice,
            // the later number overwrites the earlier one.
            if (entry.id == id) {
                found = &entry;
                break;
            }
        }
        if (found == nullptr) {
            throw GroupedValueNotMatched + id + CatalogueParseSeparator;
        }
        const std::string operationId = ReadXmlString(operation, "gml:id");
        const std::string item = std::string(kParameterValue) + " " + found->name;
        // A plain value takes precedence over a DMS angle when both are present. The text is
        // checked before it is converted, so a malformed number is reported with its operation and
        // parameter.
        if (const XMLElement* number = value->FirstChildElement(kValue)) {
            RequireCatalogueNumber(operationId, item, ReadXmlText(number), false);
            std::string label;
            found->value = ReadXmlValueNameUom(number, found->unitKey, label);
        } else if (const XMLElement* dms = value->FirstChildElement(kDmsAngleValue)) {
            RequireCatalogueNumber(operationId, item, ReadXmlString(dms, "gml:degrees"), true);
            RequireCatalogueNumber(operationId, item, ReadXmlString(dms, "gml:minutes"), true);
            RequireCatalogueNumber(operationId, item, ReadXmlString(dms, "gml:secondes"), false);
            found->value = ReadXmlDMS(dms, found->unitKey);
            // Assigned after the read, so the DMS key stands whatever the read left in unitKey.
            found->unitKey = MeasureUnit[DMS];
        }
        // Independent of the branches above: an entry may hold both a number and a file.
        if (const XMLElement* file = value->FirstChildElement(kValueFile)) {
            found->valueFile = ReadXmlText(file);
        }
    }
}

double GetParameterValue(const OperationParameterList& list, const std::string& name, int* count) {
    for (const OperationParameterEntry& entry : list) {
        if (entry.name == name) {
            if (count != nullptr) {
                // The counter is only increased, so the caller must initialise it. It tells a
                // parameter that is defined with value 0 from one that is not in the list.
                ++*count;
            }
            return entry.value;
        }
    }
    return 0.0;
}

void SetUpGroupedTransformation(const XMLElement* element, OperationParameterList& list,
                                Transformation& transformation) {
    transformation.SetStatus(OperationStatus[STATUS_AUTHORITATIVE]);
    transformation.SetReversibility(Reversibility[REV_REVERSE_SAME_PARAMETERS]);
    transformation.SetEpoch("0");
    transformation.SetSourceFrameId(ReadXmlHref(element, "gml:sourceCRS"));
    transformation.SetTargetFrameId(ReadXmlHref(element, "gml:targetCRS"));
    transformation.SetPrecisionCode(YesNo[YESNO_NO]);
    transformation.SetPrecisionCodeInit("0");

    ReadParameterValues(list, element);
    int valuesNumber = 0;
    std::string initValues;

    const OperationParameterEntry* grid = nullptr;
    for (const OperationParameterEntry& entry : list) {
        // A grid parameter without a file is passed over, so an operation that names no grid file
        // falls through to the Helmert branch.
        if (entry.name.compare(0, kGridParameterPrefix.size(), kGridParameterPrefix) == 0 &&
            !entry.valueFile.empty()) {
            grid = &entry;
            break;
        }
    }
    if (grid != nullptr) {
        const std::string dataFile = BaseNameOfPath(grid->valueFile) + "." + kNativeAsciiExtension;
        transformation.SetDataFileName(dataFile);
        transformation.SetMetadataFileName(ReplaceExtension(dataFile, kSidecarExtension));
        transformation.SetFileType(GridType[GRID_ORVEX_ASCII]);
        transformation.SetNodeFrameInfo(NodeFrameInfo[NODEFRAME_TARGET]);
        transformation.SetEndianness(Encoding[ENC_ASCII]);
    } else {
        // Zero-initialised, and only the first seven are filled, so the rates stay 0 and the count
        // is 3 or 7 here. EZS = 0.5 lands at index 6 and gives 7.
        HelmertValues values{};
        for (std::size_t i = 0; i < 7; ++i) {
            values[i] = GetParameterValue(list, kHelmertParameterNames[i], nullptr);
        }
        initValues = HelmertInitValuesText(values);
        valuesNumber = HelmertValuesNumber(values);
        transformation.SetLayout(Layout[LAYOUT_CONSTANT]);
    }

    // Runs after the grid and Helmert branches because it overrides their count and text: the
    // vertical method takes the single value "0" either way.
    if (ReadXmlHref(element, "gml:usesMethod") == kVerticalMethod) {
        transformation.SetCrsType(CRStype[VERTICAL]);
        valuesNumber = 1;
        initValues = "0";
    } else {
        transformation.SetCrsType(CRStype[GEOCENTRIC]);
        // The grid branch leaves the count at 0 and the text empty, so a geocentric grid gets
        // three zero translations here.
        if (grid != nullptr) {
            valuesNumber = 3;
            initValues = "0,0,0";
        }
    }
    transformation.SetValuesNumber(IntToText(valuesNumber));
    transformation.SetValuesUnit(MeasureUnit[SECONDS]);
    transformation.SetInitValues(initValues);
}

void SetGroupedConversionParameters(const XMLElement* element, OperationParameterList& list,
                                    Conversion& conversion) {
    ReadParameterValues(list, element);
    // Entries without a value are passed on as well, as 0 with an empty unit. A refused unit stops
    // the loop with the earlier parameters already set.
    for (const OperationParameterEntry& entry : list) {
        SetCatalogueParameter(conversion, std::string(kParameterValue) + " " + entry.name,
                              entry.name, entry.value, entry.unitKey);
    }
}
