// The reader of the catalogue's own XML form.

#include "operations/catalogue/xml_reader.h"

#include <tinyxml2.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "model/angles.h"
#include "model/log.h"
#include "model/names.h"
#include "model/text.h"
#include "model/xmlread.h"

namespace {

using tinyxml2::XMLElement;

// Element names of the own catalogue form.
const char* const kEllipsoid = "gml:Ellipsoid";
const char* const kPrimeMeridian = "gml:PrimeMeridian";
const char* const kGeodeticSystem = "orvex:geodeticReferenceSystem";
const char* const kGeodeticFrame = "orvex:geodeticReferenceFrame";
const char* const kGeocentricCRS = "gml:GeocentricCRS";
const char* const kGeographicCRS = "gml:GeographicCRS";
const char* const kVerticalSystem = "orvex:verticalReferenceSystem";
const char* const kVerticalFrame = "orvex:verticalReferenceFrame";
const char* const kVerticalCRS = "gml:VerticalCRS";
const char* const kFrameTransformation = "orvex:frameTransformation";
const char* const kConversion = "gml:Conversion";
const char* const kProjectedCRS = "gml:ProjectedCRS";

const char* const kDomainOfValidity = "gml:domainOfValidity";
const char* const kUsesReferenceFrame = "orvex:usesReferenceFrame";
const char* const kUsesValue = "gml:usesValue";
const char* const kParameterValue = "gml:ParameterValue";
// This name and the next serve both to find the item and to name it in an error text, so the
// message shows the element as it stands in the catalogue.
const char* const kValuesNumber = "orvex:values_number";
const char* const kInitValues = "orvex:init_values";

// The undefined data file name of a reset transformation.
const std::string& UndefinedName() { return GridType[GRID_UNDEFINED]; }

// Looks at direct children only; a value of that name written as an attribute does not count.
bool HasChild(const XMLElement* element, const char* name) {
    return element->FirstChildElement(name) != nullptr;
}

// The value `name` of `element` (attribute or child) as a checked number.
void RequireNumber(const XMLElement* element, const char* name, const std::string& id,
                   bool integer = false) {
    RequireCatalogueNumber(id, name, ReadXmlString(element, name), integer);
}

// The same for an angle (a bound, a meridian longitude), whose number may stand in a
// "gco:Decimal" child (degrees); a unit that is given must be an angular unit.
void RequireAngle(const XMLElement* element, const char* name, const std::string& id) {
    // The number may stand in three places: the text of a "gco:Decimal" grandchild, the text of
    // the child itself, or an attribute of `element`. The grandchild wins when it is there.
    const XMLElement* child = element->FirstChildElement(name);
    const XMLElement* decimal =
        child != nullptr ? child->FirstChildElement("gco:Decimal") : nullptr;
    RequireCatalogueNumber(
        id, name, decimal != nullptr ? ReadXmlText(decimal) : ReadXmlString(element, name), false);
    // An attribute has no unit of its own and a "gco:Decimal" is in degrees, so only a plain child
    // has a "uom" to check. A child without a unit passes as well, since the key is then empty.
    if (child == nullptr || decimal != nullptr) return;
    const std::string unitKey = UnitCodeToKey(ReadXmlString(child, "uom"));
    if (!unitKey.empty() && !IsAngularUnitName(unitKey)) FailCatalogueAngleUnit(id, name, unitKey);
}

// Resets `object` and reads the common items: "gml:id" into both identifier members, then the
// "gml:name" children.
void ReadIdentity(const XMLElement* element, OrvexObject& object) {
    // The reset comes first; done later it would wipe the identifiers and names read here. Callers
    // for the same reason set their own members only after this call.
    object.Reset();
    object.id = ReadXmlString(element, "gml:id");
    object.idCopy = object.id;
    object.ReadGmlNames(element);
}

// The reference frame id of a geocentric, geographic or vertical CRS: the
// "orvex:usesReferenceFrame" child, else the child `datumName`; "" with neither.
std::string ReadCrsFrameId(const XMLElement* element, const char* datumName) {
    // The presence of the element decides, not its content: when it is there its reference is
    // returned even if empty, and the datum child is not consulted.
    if (HasChild(element, kUsesReferenceFrame)) {
        return ReadXmlHref(element, kUsesReferenceFrame);
    }
    if (HasChild(element, datumName)) {
        return ReadXmlHref(element, datumName);
    }
    return "";
}

// Common path of the geocentric, geographic and vertical CRSs. Projected CRSs have their own
// reader, because they refer to a conversion and a base CRS. The frame is kept as an id here; it
// is resolved when the whole set is linked.
void ReadCrs(GeodeticSet* set, const XMLElement* element, int crsType, const char* datumName) {
    CRS crs;
    ReadIdentity(element, crs);
    // The box is read only when the wrapper element is present. `ReadDomainOfValidity` by itself
    // would also accept bounds standing directly under the element, as it does for the projected
    // CRSs.
    if (HasChild(element, kDomainOfValidity)) {
        ReadDomainOfValidity(element, crs);
    }
    crs.referenceFrameId = ReadCrsFrameId(element, datumName);
    crs.crsType = crsType;
    set->crs.push_back(crs);
}

// The own-form items of a frame transformation that go through a text setter, in reading order.
// The status and reversibility (read before them) and the values number (validated) are read
// apart.
using TransformationSetter = void (Transformation::*)(std::string);
// Pairs an element name with the member function that takes its text, so that the order of calls
// is simply the order of a table.
struct TransformationItem {
    const char* name;
    TransformationSetter setter;
};

// Every setter in the table is called, also for an item that the element lacks; a new text item
// needs only a row here. An item that depends on the values number must not be added, as that
// number is read after this table.
const TransformationItem kItemsBeforeValuesNumber[] = {
    {"orvex:epoch", &Transformation::SetEpoch},
    {"orvex:source_frame", &Transformation::SetSourceFrameId},
    {"orvex:source_epoch", &Transformation::SetSourceEpoch},
    {"orvex:target_frame", &Transformation::SetTargetFrameId},
    {"orvex:target_epoch", &Transformation::SetTargetEpoch},
    {"orvex:layout", &Transformation::SetLayout},
    {"orvex:ENDIANNESS", &Transformation::SetEndianness},
    {"orvex:data_file_name", &Transformation::SetDataFileName},
    {"orvex:file_type", &Transformation::SetFileType},
    {"orvex:metadata_file_name", &Transformation::SetMetadataFileName},
    {"orvex:node_frame", &Transformation::SetNodeFrameId},
    {"orvex:node_frame_info", &Transformation::SetNodeFrameInfo},
    {"orvex:precision_code", &Transformation::SetPrecisionCode},
    {"orvex:precision_code_init", &Transformation::SetPrecisionCodeInit},
};

// The frame and epoch items and the description, read again after a grid header so that the
// catalogue's values win (the description tells a grid motion model from other grids).
const TransformationItem kFrameItems[] = {
    {"orvex:description", &Transformation::SetDescription},
    {"orvex:source_frame", &Transformation::SetSourceFrameId},
    {"orvex:source_epoch", &Transformation::SetSourceEpoch},
    {"orvex:target_frame", &Transformation::SetTargetFrameId},
    {"orvex:target_epoch", &Transformation::SetTargetEpoch},
};

// N is deduced from the array, so both item tables can change length without a change here.
template <std::size_t N>
void ReadItems(const XMLElement* element, Transformation& transformation,
               const TransformationItem (&items)[N]) {
    for (const TransformationItem& item : items) {
        (transformation.*item.setter)(ReadXmlString(element, item.name));
    }
}

// The values number must be a count of values a transformation can hold (0 to 14): it sizes the
// list of initial values and of the grid's values per node.
void ReadValuesNumber(const XMLElement* element, Transformation& transformation) {
    // Without the item the transformation keeps the count it had after its reset, and
    // `RequireInitValues` then compares against that count.
    const std::string text = ReadXmlString(element, kValuesNumber);
    if (text.empty()) {
        return;
    }
    // The range test stands before the setter, so a rejected count never reaches the
    // transformation: "7" is passed on, while "15" and "-1" throw with the transformation's id and
    // the text as written.
    int count = -1;
    if (!ReadWholeInt(text, count) || count < 0 || count > 14) {
        throw transformation.id + CatalogueItemSeparator + kValuesNumber + " " + text +
            MessageFragment[FRAG_INVALID];
    }
    transformation.SetValuesNumber(text);
}

// The initial values, when given, hold at least the values number of comma-separated fields
// (runs of commas count as one), each a finite number.
void RequireInitValues(const XMLElement* element, const Transformation& transformation) {
    // Relies on `ReadValuesNumber` having run, since it compares with `N_val`. With `N_val` 7, the
    // text "1,2,3" gives 3 fields and throws, while 8 fields pass: surplus values are no error.
    // Blank text is accepted whatever the count.
    const std::string text = ReadXmlString(element, kInitValues);
    if (IsBlankCatalogueText(text)) return;
    const int fields = CountWholeNumberFields(text);
    // A negative count signals a field that is not a number, which is a different message from too
    // few fields.
    if (fields < 0)
        FailCatalogueValue(transformation.id, kInitValues, text, CatalogueValueNotNumber);
    if (fields < transformation.N_val) {
        FailCatalogueValue(transformation.id, kInitValues, text,
                           CatalogueValuesTooFew + std::string(kValuesNumber) + " " +
                               IntToText(transformation.N_val));
    }
}

// The order matters. Numbers are checked before a setter sees their text, the values number is set
// before the initial values that it sizes, and the initial values are checked before they are
// stored. The CRS type set at the end decides in `ReadFrameTransformation` which list receives the
// transformation.
void ReadOwnFormTransformation(const XMLElement* element, Transformation& transformation) {
    for (const char* name : {"orvex:epoch", "orvex:source_epoch", "orvex:target_epoch"}) {
        RequireNumber(element, name, transformation.id);
    }
    RequireNumber(element, "orvex:precision_code_init", transformation.id, true);
    transformation.SetDescription(ReadXmlString(element, "orvex:description"));
    transformation.SetStatus(ReadXmlString(element, "orvex:status"));
    transformation.SetReversibility(ReadXmlString(element, "orvex:reversibility"));
    ReadItems(element, transformation, kItemsBeforeValuesNumber);
    ReadValuesNumber(element, transformation);
    transformation.SetValuesUnit(ReadXmlString(element, "orvex:values_unit"));
    RequireInitValues(element, transformation);
    transformation.SetInitValues(ReadXmlString(element, kInitValues));
    transformation.SetCrsType(ReadXmlString(element, "orvex:crs_type"));
}

}  // namespace

// Compares elements by their printed form. An exact repeat passes, and the caller then reads it
// again; a repeat with other content throws. The comparison is textual, so the same attributes in
// another order count as different content.
void CatalogueIdRegistry::Check(const XMLElement* element) {
    const std::string id = ReadXmlString(element, "gml:id");
    // Elements without an id are not registered, so several of them can stand side by side.
    if (id.empty()) return;
    tinyxml2::XMLPrinter printer(nullptr, true);
    element->Accept(&printer);
    std::string content(printer.CStr());
    // The element name is part of the key, so an ellipsoid and a meridian may share an id. A line
    // end cannot occur in an element name, which keeps the two parts of the key apart.
    const std::string key = std::string(element->Name()) + '\n' + id;
    const auto [seen, first] = content_.emplace(key, std::move(content));
    // The comparison uses the printer's text and not `content`, which was moved from in the call
    // above and may be empty even when nothing was inserted.
    if (!first && seen->second != printer.CStr()) {
        throw std::string(element->Name()) + " " + id + CatalogueIdRepeated;
    }
}

// Accepts both separators and a drive letter on every platform, because catalogues travel between
// systems. "C:/grids/a" is absolute; "C:a" is not, as no separator follows the colon. The cast is
// needed because `isalpha` is undefined for negative characters.
bool IsAbsolutePath(const std::string& path) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
        return true;
    }
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
           path[1] == ':' && (path[2] == '/' || path[2] == '\\');
}

void ReadDomainOfValidity(const XMLElement* element, OrvexBoundedObject& object) {
    // Steps down through the wrappers and stays where it is when one is missing. A bounding box
    // placed directly under "gml:domainOfValidity" is therefore still found, and so are bounds
    // with no wrapper at all.
    const XMLElement* reached = element;
    for (const char* wrapper : {kDomainOfValidity, "gmd:EX_Extent", "gmd:geographicElement",
                                "gmd:EX_GeographicBoundingBox"}) {
        if (const XMLElement* inner = reached->FirstChildElement(wrapper)) {
            reached = inner;
        }
    }
    // The west bound, as a child element, stands for the whole box. Without it the object keeps
    // the bounds it had, and the other three are not looked at.
    if (!HasChild(reached, "gmd:westBoundLongitude")) {
        return;
    }
    for (const char* bound : {"gmd:westBoundLongitude", "gmd:eastBoundLongitude",
                              "gmd:southBoundLatitude", "gmd:northBoundLatitude"}) {
        RequireAngle(reached, bound, object.id);
    }
    // The four bounds share one unit key: a bound written as an attribute is taken in the unit
    // of the bound read before it.
    std::string unitKey;
    object.WestBound = ReadXmlMeasure(reached, "gmd:westBoundLongitude", unitKey, RADIANS);
    object.EastBound = ReadXmlMeasure(reached, "gmd:eastBoundLongitude", unitKey, RADIANS);
    object.SouthBound = ReadXmlMeasure(reached, "gmd:southBoundLatitude", unitKey, RADIANS);
    object.NorthBound = ReadXmlMeasure(reached, "gmd:northBoundLatitude", unitKey, RADIANS);
    // The bounds were converted to radians while they were read, so the object's unit has to be
    // set to match, whatever unit the catalogue used.
    object.SetUnitFromName(MeasureUnit[RADIANS]);
    // The product of the two spans in square radians, with no reduction for latitude: 0.1 by 0.2
    // gives 0.02. West minus east is negative for an ordinary box, hence the absolute value.
    object.area =
        std::fabs((object.NorthBound - object.SouthBound) * (object.WestBound - object.EastBound));
}

void ReadEllipsoid(GeodeticSet* set, const XMLElement* element) {
    Ellipsoid ellipsoid;
    ReadIdentity(element, ellipsoid);
    RequireNumber(element, "gml:semiMajorAxis", ellipsoid.id);
    ellipsoid.semiMajorAxis = ReadXmlDouble(element, "gml:semiMajorAxis");
    // The second parameter is sought inside the two nested wrappers, and as far down as they
    // exist; without them it is sought directly under the ellipsoid.
    const XMLElement* reached = element;
    for (const char* wrapper : {"gml:secondDefiningParameter", "gml:SecondDefiningParameter"}) {
        if (const XMLElement* inner = reached->FirstChildElement(wrapper)) {
            reached = inner;
        }
    }
    for (const char* name :
         {"gml:semiMinorAxis", "orvex:squareEccentricity", "gml:inverseFlattening"}) {
        RequireNumber(reached, name, ellipsoid.id);
    }
    ellipsoid.semiMinorAxis = ReadXmlDouble(reached, "gml:semiMinorAxis");
    ellipsoid.squareEccentricity = ReadXmlDouble(reached, "orvex:squareEccentricity");
    ellipsoid.inverseFlattening = ReadXmlDouble(reached, "gml:inverseFlattening");

    const std::string label = ellipsoid.name.empty() ? ellipsoid.id : ellipsoid.name;
    // The presence of the element is what counts; its text is not read.
    const bool sphere = HasChild(reached, "gml:isSphere");
    // Zero stands for "not given" in all three members, so a sphere has to be declared and cannot
    // be expressed by a zero eccentricity alone.
    if (ellipsoid.squareEccentricity == 0.0 && ellipsoid.semiMinorAxis == 0.0 &&
        ellipsoid.inverseFlattening == 0.0 && !sphere) {
        throw label + EllipsoidWithoutSecondParameter;
    }
    const double a = ellipsoid.semiMajorAxis;
    // Written as a negation so that a NaN, for which every comparison is false, is rejected too.
    if (!(a > 0.0) || !std::isfinite(a)) {
        throw label + EllipsoidInvalidParameters;
    }
    // The first of: e2 as given, e2 from b, e2 from 1/f (the member then holds f), a sphere.
    if (ellipsoid.squareEccentricity == 0.0) {
        if (ellipsoid.semiMinorAxis != 0.0) {
            // With a = 6378137 and b = 6356752.314 the ratio is about 0.99664719 and e2 about
            // 0.00669438.
            const double ratio = ellipsoid.semiMinorAxis / a;
            ellipsoid.squareEccentricity = 1.0 - ratio * ratio;
        } else if (ellipsoid.inverseFlattening != 0.0) {
            // With 298.257222 in the catalogue, f is about 0.00335281 and e2 again about
            // 0.00669438.
            const double flattening = 1.0 / ellipsoid.inverseFlattening;
            ellipsoid.squareEccentricity = 1.0 - (1.0 - flattening) * (1.0 - flattening);
            ellipsoid.inverseFlattening = flattening;
        }
    }
    const double e2 = ellipsoid.squareEccentricity;
    // Zero is a sphere. A minor axis longer than the major one gives a negative e2 and is refused
    // here, as is a NaN.
    if (!(e2 >= 0.0 && e2 < 1.0)) {
        throw label + EllipsoidInvalidParameters;
    }
    set->ellipsoids.push_back(ellipsoid);
}

void ReadPrimeMeridian(GeodeticSet* set, const XMLElement* element) {
    Meridian meridian;
    ReadIdentity(element, meridian);
    RequireAngle(element, "gml:greenwichLongitude", meridian.id);
    // A fresh key for each meridian, so that no unit is carried over from an element read earlier.
    std::string unitKey;
    meridian.greenwichLongitude =
        ReadXmlMeasure(element, "gml:greenwichLongitude", unitKey, RADIANS);
    set->meridians.push_back(meridian);
}

void ReadGeodeticReferenceSystem(GeodeticSet* set, const XMLElement* element) {
    GeodeticReferenceSystem system;
    ReadIdentity(element, system);
    // The default has to be in place before the catalogue's text is applied; set afterwards it
    // would override it.
    system.dimension = DIM_3D;
    SetDimensionFromText(system, ReadXmlString(element, "orvex:dimension"));
    ReadDomainOfValidity(element, system);
    // The meridian, the ellipsoid and the transformation frame are stored as ids only.
    // `loadMetadata` links them once everything is read, so a reference to an object that comes
    // later in the file is no problem.
    system.primeMeridianId = ReadXmlHref(element, "gml:usesPrimeMeridian");
    system.ellipsoidId = ReadXmlHref(element, "gml:usesEllipsoid");
    system.transformationFrameId = ReadXmlHref(element, "orvex:usesForTransformation");
    set->geodeticSystems.push_back(system);
}

void ReadGeodeticReferenceFrame(GeodeticSet* set, const XMLElement* element) {
    GeodeticReferenceFrame frame;
    ReadIdentity(element, frame);
    // A frame that names no system refers to the system with its own id, so a catalogue can leave
    // the reference out when both are called the same.
    frame.referenceSystemId = HasChild(element, "gml:usesReferenceSystem")
                                  ? ReadXmlHref(element, "gml:usesReferenceSystem")
                                  : frame.id;
    RequireNumber(element, "orvex:isKeyGeodeticFrame", frame.id, true);
    set->geodeticFrames.push_back(frame);
    // Only the value 1 marks the key frame. The setter is called for each frame so marked, in
    // document order.
    if (ReadXmlInt(element, "orvex:isKeyGeodeticFrame") == 1) {
        set->SetKeyGeodeticFrameId(frame.id);
    }
}

void ReadGeocentricCRS(GeodeticSet* set, const XMLElement* element) {
    ReadCrs(set, element, GEOCENTRIC, "gml:usesGeodeticDatum");
}

void ReadGeographicCRS(GeodeticSet* set, const XMLElement* element) {
    ReadCrs(set, element, GEOGRAPHIC, "gml:usesGeodeticDatum");
}

void ReadVerticalReferenceSystem(GeodeticSet* set, const XMLElement* element) {
    VerticalReferenceSystem system;
    ReadIdentity(element, system);
    ReadDomainOfValidity(element, system);
    set->verticalSystems.push_back(system);
}

void ReadVerticalReferenceFrame(GeodeticSet* set, const XMLElement* element) {
    VerticalReferenceFrame frame;
    ReadIdentity(element, frame);
    // The same fallback as for geodetic frames: the frame's own id serves as the id of its system.
    frame.referenceSystemId = HasChild(element, "gml:usesVerticalSystem")
                                  ? ReadXmlHref(element, "gml:usesVerticalSystem")
                                  : frame.id;
    set->verticalFrames.push_back(frame);
}

void ReadVerticalCRS(GeodeticSet* set, const XMLElement* element) {
    ReadCrs(set, element, VERTICAL, "gml:usesVerticalDatum");
}

// The presence of a "gml:usesValue" child selects the grouped form, otherwise the items of the own
// form are read. Both ways then share the handling of the data file and the choice of the list.
// The object is copied into its list at the end, so all changes must come before the switch.
void ReadFrameTransformation(GeodeticSet* set, const XMLElement* element,
                             OperationParameterList& parameters) {
    Transformation transformation;
    ReadIdentity(element, transformation);
    ReadDomainOfValidity(element, transformation);

    if (HasChild(element, kUsesValue)) {
        SetUpGroupedTransformation(element, parameters, transformation);
    } else {
        ReadOwnFormTransformation(element, transformation);
    }

    const std::string fileName = transformation.GetDataFileName();
    if (!fileName.empty() && fileName != UndefinedName()) {
        // The directory already ends with its separator, or is empty for a bare catalogue name, so
        // the two are simply joined: "cat/" and "grid.dat" give "cat/grid.dat".
        const std::string gridPath =
            IsAbsolutePath(fileName) ? fileName : set->metadataDirectory + fileName;
        transformation.SetDataFileName(gridPath);
        // Only a regular file has a header to read: a device or a directory of that name is
        // met, like a missing file, when an operation loads the grid.
        std::error_code error;
        if (std::filesystem::is_regular_file(gridPath, error)) {
            transformation.LoadGrid(LOAD_HEADER);
            // The area computed with the domain of validity may no longer fit the bounds once the
            // header is loaded, so it is worked out again.
            transformation.area =
                std::fabs((transformation.NorthBound - transformation.SouthBound) *
                          (transformation.WestBound - transformation.EastBound));
        }
        ReadItems(element, transformation, kFrameItems);
    }

    // Geocentric and geographic transformations share one list and vertical ones have their own;
    // the user interface lists and the linking work on these lists separately.
    switch (transformation.crs_type) {
        case GEOCENTRIC:
        case GEOGRAPHIC:
            set->geodeticTransformations.push_back(transformation);
            break;
        case VERTICAL:
            set->verticalTransformations.push_back(transformation);
            break;
        // An unusable CRS type costs only this transformation: it is noted in the run's log with
        // the text from the catalogue, and the load goes on.
        default:
            CurrentRunLog().WriteLine(transformation.id + TransformationDropped + "\"" +
                                      ReadXmlString(element, "orvex:crs_type") + "\"");
            break;
    }
}

void ReadConversion(GeodeticSet* set, const XMLElement* element,
                    OperationParameterList& parameters) {
    Conversion conversion;
    ReadIdentity(element, conversion);
    const std::string methodId = ReadXmlHref(element, "gml:usesMethod");
    // The catalogue names one method, which serves for the setup and for both directions.
    conversion.initParamMethodId = methodId;
    conversion.forwardMethodId = methodId;
    conversion.inverseMethodId = methodId;
    // Parameters written in place take precedence; the grouped references are followed only when
    // there is none.
    if (HasChild(element, kParameterValue)) {
        for (const XMLElement* value = element->FirstChildElement(kParameterValue);
             value != nullptr; value = value->NextSiblingElement(kParameterValue)) {
            // Declared inside the loop so that a parameter without a unit does not inherit the
            // unit of the one before.
            std::string unitKey;
            std::string parameterName;
            const std::string item =
                std::string(kParameterValue) + " " + ReadXmlString(value, "gml:name");
            // The text is checked before it is converted, and the item carries the parameter's
            // name so that an error tells which of several parameters is meant.
            RequireCatalogueNumber(conversion.id, item, ReadXmlText(value), false);
            const double number = ReadXmlValueNameUom(value, unitKey, parameterName);
            SetCatalogueParameter(conversion, item, parameterName, number, unitKey);
        }
    } else if (HasChild(element, kUsesValue)) {
        SetGroupedConversionParameters(element, parameters, conversion);
    }
    conversion.primeMeridianId = ReadXmlHref(element, "gml:usesPrimeMeridian");
    set->conversions.push_back(conversion);
}

void ReadProjectedCRS(GeodeticSet* set, const XMLElement* element) {
    CRS crs;
    ReadIdentity(element, crs);
    ReadDomainOfValidity(element, crs);
    crs.definingConversionId = ReadXmlHref(element, "gml:definedByConversion");
    crs.baseGeographicCRSId = ReadXmlHref(element, "gml:baseGeographicCRS");
    // Only the own element gives a frame here; no datum child is tried, unlike for the other CRS
    // types.
    if (HasChild(element, kUsesReferenceFrame)) {
        crs.SetReferenceFrameId(ReadXmlHref(element, kUsesReferenceFrame));
    }
    crs.crsType = PROJECTED;
    set->crs.push_back(crs);
}

// The returned element belongs to `document`, which the caller provides and must keep alive for as
// long as it uses the element.
const XMLElement* OpenCatalogueDocument(const std::string& path, GeodeticSet* set,
                                        tinyxml2::XMLDocument& document,
                                        const std::string& topName) {
    if (set == nullptr) {
        throw LoadMetadataNoSet;
    }
    {
        // Tried before the reset, so a file that cannot be opened leaves the set as it was; a
        // parse error later leaves it reset. The inner block closes the stream before the parser
        // opens the file.
        std::ifstream probe(path, std::ios::in | std::ios::binary);
        if (!probe.good()) {
            throw MessageFragment[FRAG_CANNOT_OPEN] + path;
        }
    }
    // `loadMetadata` sets the metadata directory before this reset and `ReadFrameTransformation`
    // needs it afterwards, so the reset must not clear that member.
    set->Reset();

    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        throw path + CatalogueParseSeparator + document.ErrorName();
    }
    const XMLElement* top = document.FirstChildElement(topName.c_str());
    if (top == nullptr) {
        throw path + CatalogueFileSeparator + topName + MessageFragment[FRAG_NOT_FOUND];
    }
    return top;
}

// Reads kind by kind, not in document order, and passes over elements with other names. The result
// is not linked; that is left to the caller.
void LoadXmlMetadata(const std::string& path, GeodeticSet* set) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const XMLElement* root = OpenCatalogueDocument(path, set, document, CatalogueRootName);
    const XMLElement* catalogue = root->FirstChildElement(CatalogueListName.c_str());
    if (catalogue == nullptr) {
        throw path + CatalogueFileSeparator + CatalogueListName + MessageFragment[FRAG_NOT_FOUND];
    }

    using ElementReader = void (*)(GeodeticSet*, const XMLElement*);
    struct Kind {
        const char* name;
        ElementReader reader;
        bool compared;  // repeated ids compared here (CRS ids must be unique, checked by linking)
    };
    // The row order also fixes the order of the set's CRS list: geocentric, geographic, vertical,
    // and then the projected ones read last. Whatever takes the first CRS that matches, or shows
    // the list in set order, depends on it.
    static const Kind kinds[] = {
        {kEllipsoid, ReadEllipsoid, true},
        {kPrimeMeridian, ReadPrimeMeridian, true},
        {kGeodeticSystem, ReadGeodeticReferenceSystem, true},
        {kGeodeticFrame, ReadGeodeticReferenceFrame, true},
        {kGeocentricCRS, ReadGeocentricCRS, false},
        {kGeographicCRS, ReadGeographicCRS, false},
        {kVerticalSystem, ReadVerticalReferenceSystem, true},
        {kVerticalFrame, ReadVerticalReferenceFrame, true},
        {kVerticalCRS, ReadVerticalCRS, false},
    };
    OperationParameterList parameters;  // filled only by the grouped form
    CatalogueIdRegistry registry;
    // Texts thrown by the readers know only the object, so the file is added here. The errors
    // above already name the path and stay outside the block, or it would appear twice.
    try {
        for (const Kind& kind : kinds) {
            for (const XMLElement* element = catalogue->FirstChildElement(kind.name);
                 element != nullptr; element = element->NextSiblingElement(kind.name)) {
                // Checked before reading, so a conflicting repeat throws before it enters the set;
                // the objects read up to then remain.
                if (kind.compared) registry.Check(element);
                kind.reader(set, element);
            }
        }
        // Transformations and conversions have loops of their own because their readers also take
        // the parameter list.
        for (const XMLElement* element = catalogue->FirstChildElement(kFrameTransformation);
             element != nullptr; element = element->NextSiblingElement(kFrameTransformation)) {
            registry.Check(element);
            ReadFrameTransformation(set, element, parameters);
        }
        for (const XMLElement* element = catalogue->FirstChildElement(kConversion);
             element != nullptr; element = element->NextSiblingElement(kConversion)) {
            registry.Check(element);
            ReadConversion(set, element, parameters);
        }
        // Not registered for repeated ids: like the other CRSs, these are checked for unique ids
        // when the set is linked.
        for (const XMLElement* element = catalogue->FirstChildElement(kProjectedCRS);
             element != nullptr; element = element->NextSiblingElement(kProjectedCRS)) {
            ReadProjectedCRS(set, element);
        }
    } catch (const std::string& text) {
        throw path + CatalogueFileSeparator + text;
    }
}
