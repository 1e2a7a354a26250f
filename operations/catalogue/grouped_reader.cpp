#include "operations/catalogue/grouped_reader.h"

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "model/names.h"
#include "model/text.h"
#include "model/xmlread.h"

namespace {

using tinyxml2::XMLElement;

// Wrappers of the grouped form and the elements they hold.
const char* const kEllipsoidWrapper = "ellipsoid";
const char* const kMeridianWrapper = "primeMeridian";
const char* const kDatumWrapper = "datum";
const char* const kCrsWrapper = "crs";
const char* const kParametersWrapper = "parameters";
const char* const kOperationWrapper = "operation";

const char* const kEllipsoid = "gml:Ellipsoid";
const char* const kPrimeMeridian = "gml:PrimeMeridian";
const char* const kGeodeticDatum = "gml:GeodeticDatum";
const char* const kVerticalDatum = "gml:VerticalDatum";
const char* const kGeocentricCRS = "gml:GeocentricCRS";
const char* const kGeographicCRS = "gml:GeographicCRS";
const char* const kVerticalCRS = "gml:VerticalCRS";
const char* const kProjectedCRS = "gml:ProjectedCRS";
const char* const kOperationParameter = "gml:OperationParameter";
const char* const kTransformation = "gml:Transformation";
const char* const kConversion = "gml:Conversion";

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

// Calls `reader` on the first `inner` element of every `wrapper` child of `catalogue`, in
// document order; a wrapper without such an element is skipped.
template <class Reader>
void ForEachWrapped(const XMLElement* catalogue, const char* wrapper, const char* inner,
                    Reader reader) {
    for (const XMLElement* item = catalogue->FirstChildElement(wrapper); item != nullptr;
         item = item->NextSiblingElement(wrapper)) {
        if (const XMLElement* element = item->FirstChildElement(inner)) {
            reader(element);
        }
    }
}

using ElementReader = void (*)(GeodeticSet*, const XMLElement*);

// Reads every `inner` element of the `wrapper` wrappers; with a registry, an id met twice in
// that kind must be an exact repeat.
void ReadWrapped(GeodeticSet* set, const XMLElement* catalogue, const char* wrapper,
                 const char* inner, ElementReader reader, CatalogueIdRegistry* registry) {
    ForEachWrapped(catalogue, wrapper, inner, [set, reader, registry](const XMLElement* element) {
        if (registry != nullptr) registry->Check(element);
        reader(set, element);
    });
}

}  // namespace

std::string ExactDoubleText(double value) {
    // Plain decimals for the magnitudes a catalogue holds (700000, not 7e+05); the exponent form
    // only where plain digits would run long. Both are the shortest text of that form that reads
    // back to the same double.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e16);
    char buffer[64];
    const std::to_chars_result result =
        plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) {
        return DoubleToText(value);
    }
    return std::string(buffer, result.ptr);
}

int HelmertValuesNumber(const HelmertValues& values) {
    auto nonZero = [&values](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            if (!(values[i] == 0.0)) {
                return true;
            }
        }
        return false;
    };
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
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += ExactDoubleText(values[i]);
    }
    return text;
}

void ReadOperationParameters(OperationParameterList& list, const XMLElement* catalogue) {
    for (const XMLElement* item = catalogue->FirstChildElement(kParametersWrapper); item != nullptr;
         item = item->NextSiblingElement(kParametersWrapper)) {
        const XMLElement* parameter = item->FirstChildElement(kOperationParameter);
        if (parameter == nullptr) {
            return;
        }
        OperationParameterEntry entry;
        entry.id = ReadXmlString(parameter, "gml:id");
        entry.name = ReadXmlString(parameter, "gml:name");
        list.push_back(entry);
    }
}

void ReadParameterValues(OperationParameterList& list, const XMLElement* operation) {
    for (OperationParameterEntry& entry : list) {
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
        if (const XMLElement* number = value->FirstChildElement(kValue)) {
            RequireCatalogueNumber(operationId, item, ReadXmlText(number), false);
            std::string label;
            found->value = ReadXmlValueNameUom(number, found->unitKey, label);
        } else if (const XMLElement* dms = value->FirstChildElement(kDmsAngleValue)) {
            RequireCatalogueNumber(operationId, item, ReadXmlString(dms, "gml:degrees"), true);
            RequireCatalogueNumber(operationId, item, ReadXmlString(dms, "gml:minutes"), true);
            RequireCatalogueNumber(operationId, item, ReadXmlString(dms, "gml:secondes"), false);
            found->value = ReadXmlDMS(dms, found->unitKey);
            found->unitKey = MeasureUnit[DMS];
        }
        if (const XMLElement* file = value->FirstChildElement(kValueFile)) {
            found->valueFile = ReadXmlText(file);
        }
    }
}

double GetParameterValue(const OperationParameterList& list, const std::string& name, int* count) {
    for (const OperationParameterEntry& entry : list) {
        if (entry.name == name) {
            if (count != nullptr) {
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
        HelmertValues values{};
        for (std::size_t i = 0; i < 7; ++i) {
            values[i] = GetParameterValue(list, kHelmertParameterNames[i], nullptr);
        }
        initValues = HelmertInitValuesText(values);
        valuesNumber = HelmertValuesNumber(values);
        transformation.SetLayout(Layout[LAYOUT_CONSTANT]);
    }

    if (ReadXmlHref(element, "gml:usesMethod") == kVerticalMethod) {
        transformation.SetCrsType(CRStype[VERTICAL]);
        valuesNumber = 1;
        initValues = "0";
    } else {
        transformation.SetCrsType(CRStype[GEOCENTRIC]);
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
    for (const OperationParameterEntry& entry : list) {
        SetCatalogueParameter(conversion, std::string(kParameterValue) + " " + entry.name,
                              entry.name, entry.value, entry.unitKey);
    }
}

void LoadRegistryXmlMetadata(const std::string& path, GeodeticSet* set) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const XMLElement* catalogue = OpenCatalogueDocument(path, set, document, CatalogueListName);

    OperationParameterList parameters;
    // A datum is read twice (as a system, then as a frame): the second pass meets the same
    // elements again, which the registry takes as exact repeats.
    CatalogueIdRegistry registry;
    CatalogueIdRegistry* const compared = &registry;
    try {
        ReadWrapped(set, catalogue, kEllipsoidWrapper, kEllipsoid, ReadEllipsoid, compared);
        ReadWrapped(set, catalogue, kMeridianWrapper, kPrimeMeridian, ReadPrimeMeridian, compared);
        ReadWrapped(set, catalogue, kDatumWrapper, kGeodeticDatum, ReadGeodeticReferenceSystem,
                    compared);
        ReadWrapped(set, catalogue, kDatumWrapper, kGeodeticDatum, ReadGeodeticReferenceFrame,
                    compared);
        ReadWrapped(set, catalogue, kCrsWrapper, kGeocentricCRS, ReadGeocentricCRS, nullptr);
        ReadWrapped(set, catalogue, kCrsWrapper, kGeographicCRS, ReadGeographicCRS, nullptr);
        ReadWrapped(set, catalogue, kDatumWrapper, kVerticalDatum, ReadVerticalReferenceSystem,
                    compared);
        ReadWrapped(set, catalogue, kDatumWrapper, kVerticalDatum, ReadVerticalReferenceFrame,
                    compared);
        ReadWrapped(set, catalogue, kCrsWrapper, kVerticalCRS, ReadVerticalCRS, nullptr);
        ReadOperationParameters(parameters, catalogue);
        ForEachWrapped(catalogue, kOperationWrapper, kTransformation,
                       [&](const XMLElement* element) {
                           registry.Check(element);
                           ReadFrameTransformation(set, element, parameters);
                       });
        ForEachWrapped(catalogue, kOperationWrapper, kConversion, [&](const XMLElement* element) {
            registry.Check(element);
            ReadConversion(set, element, parameters);
        });
        ReadWrapped(set, catalogue, kCrsWrapper, kProjectedCRS, ReadProjectedCRS, nullptr);
    } catch (const std::string& text) {
        throw path + CatalogueFileSeparator + text;
    }
}
