// The reader of the grouped XML catalogue form.

#include "operations/catalogue/grouped_reader.h"

#include <tinyxml2.h>

#include <fstream>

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
