// The reader of the catalogue's own XML form.
//
// The document: root element `ORVEX`, its first child `CT_CrsCatalogue`, and the catalogue
// objects as direct children of `CT_CrsCatalogue`. Element names are matched literally with
// their prefixes ("gml:", "gmd:", "gco:", "xlink:", "orvex:"), case-sensitively; no namespace is
// resolved. Every value may be written as an attribute of the object element or as a child
// element of that name (the attribute wins); values marked "child" below must be children.
// References are child elements with an "xlink:href" holding a URI fragment or a bare id (the
// id is the text after the last '#'). Children and attributes not listed are ignored.
//
// Common to every object: "gml:id" (stored in both identifier members) and the "gml:name"
// children (the first non-empty name without "codeSpace" is the name; a name of code space
// "OGP" gives the EPSG code, the text after its last ':').
//
//   gml:Ellipsoid                  "gml:semiMajorAxis" (m), then, inside the optional children
//                                  "gml:secondDefiningParameter" / "gml:SecondDefiningParameter",
//                                  "gml:semiMinorAxis" (m), "orvex:squareEccentricity",
//                                  "gml:inverseFlattening", "gml:isSphere" (child, presence)
//   gml:PrimeMeridian              "gml:greenwichLongitude": a number with a "uom" ("deg",
//                                  "gr", "rad", ...), without one taken as radians, or a
//                                  "gco:Decimal" child in degrees
//   orvex:geodeticReferenceSystem  "orvex:dimension" ("1D" to "4D"; default "3D"), domain of
//                                  validity, references "gml:usesPrimeMeridian",
//                                  "gml:usesEllipsoid", "orvex:usesForTransformation"
//   orvex:geodeticReferenceFrame   reference "gml:usesReferenceSystem" (child; default the
//                                  frame's own id), "orvex:isKeyGeodeticFrame" (1 makes it the
//                                  key geodetic frame; the last such frame wins)
//   gml:GeocentricCRS,             domain of validity (only with a "gml:domainOfValidity"
//   gml:GeographicCRS              child), reference "orvex:usesReferenceFrame" (child), else
//                                  "gml:usesGeodeticDatum" (child)
//   orvex:verticalReferenceSystem  domain of validity
//   orvex:verticalReferenceFrame   reference "gml:usesVerticalSystem" (child; default own id)
//   gml:VerticalCRS                as a geographic CRS, with "gml:usesVerticalDatum"
//   orvex:frameTransformation      "orvex:description", "orvex:status", "orvex:reversibility",
//                                  "orvex:epoch", "orvex:source_frame", "orvex:source_epoch",
//                                  "orvex:target_frame", "orvex:target_epoch", "orvex:layout",
//                                  "orvex:ENDIANNESS", "orvex:data_file_name",
//                                  "orvex:file_type", "orvex:metadata_file_name",
//                                  "orvex:node_frame", "orvex:node_frame_info",
//                                  "orvex:precision_code", "orvex:precision_code_init",
//                                  "orvex:values_number" (0 to 14), "orvex:values_unit",
//                                  "orvex:init_values" (comma-separated), "orvex:crs_type"
//                                  ("GEOCENTRIC", "GEOGRAPHIC" or "VERTICAL"), and a domain of
//                                  validity
//   gml:Conversion                 reference "gml:usesMethod" (the projection method id),
//                                  "gml:ParameterValue" children (text: the value; "uom": its
//                                  unit; "gml:name": "X0", "Y0", "LAMBDA0", "PHI0", "PHI1",
//                                  "PHI2" or "K0"), reference "gml:usesPrimeMeridian"
//   gml:ProjectedCRS               domain of validity, references "gml:definedByConversion",
//                                  "gml:baseGeographicCRS", "orvex:usesReferenceFrame" (child)
//
// Domain of validity: the bounds "gmd:westBoundLongitude", "gmd:eastBoundLongitude",
// "gmd:southBoundLatitude", "gmd:northBoundLatitude" (children; each a number with a "uom" or a
// "gco:Decimal" child in degrees) stand directly under the object element or under any part of
// the chain "gml:domainOfValidity" / "gmd:EX_Extent" / "gmd:geographicElement" /
// "gmd:EX_GeographicBoundingBox". They are stored in radians with their area; without
// "gmd:westBoundLongitude" the object has no validity box.
//
// A frame transformation's grid file name is relative to the catalogue's directory unless it is
// an absolute path; the header of a grid file that exists (a regular file) is read when the
// catalogue is loaded (its extent becomes the transformation's box); a grid file that does not
// exist is met when an operation loads the grid. A transformation whose "orvex:crs_type" is missing
// or none of the three types is left out of the set, with a line in the run's log.
//
// Errors are thrown as texts; `LoadXmlMetadata` prefixes every text with the catalogue's path.
#ifndef ORVEX_OPERATIONS_CATALOGUE_XML_READER_H
#define ORVEX_OPERATIONS_CATALOGUE_XML_READER_H

#include <string>
#include <unordered_map>
#include <vector>

#include "operations/catalogue/catalogue_values.h"
#include "operations/catalogue/geodeticset.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

// The objects of one kind (one element name) met so far, by id: a second object of that kind
// and id must be an exact repeat of the first (the same element, attributes and content), which
// is accepted; another one throws element name + " " + id + " repeated with other content...".
// Objects without an id are not compared.
class CatalogueIdRegistry {
  public:
    void Check(const tinyxml2::XMLElement* element);

  private:
    std::unordered_map<std::string, std::string> content_;  // name + '\n' + id -> element text
};

// Reads the own-form catalogue at `path` into `set`: opens the file (throws "Cannot open " +
// path when it cannot), resets the set, parses the document (entities processed, white space
// preserved; a parse error throws path + ":\n" + the XML library's error name), finds `ORVEX`
// and its `CT_CrsCatalogue` (throws path + ": ORVEX not found", or "... CT_CrsCatalogue not
// found"), then reads the objects kind by kind, each kind in document order: ellipsoids, prime
// meridians, geodetic systems, geodetic frames, geocentric CRSs, geographic CRSs, vertical
// systems, vertical frames, vertical CRSs, frame transformations, conversions, projected CRSs.
// An error of an element reader throws path + ": " + its text; the objects read before it stay
// in the set. Does not link the set.
// Opens the catalogue document at `path` for a reader: the file must open and parse, `set` is
// reset, and the top-level element `topName` must be there; returns it. Throws the texts the
// readers share: "Cannot open " + path, path + the parser's error name, path + topName +
// " not found".
const tinyxml2::XMLElement* OpenCatalogueDocument(const std::string& path, GeodeticSet* set,
                                                  tinyxml2::XMLDocument& document,
                                                  const std::string& topName);

void LoadXmlMetadata(const std::string& path, GeodeticSet* set);

// The element readers: each builds one object from `element`, appends it to `set` and throws a
// text (without the catalogue's path) for what it cannot read.

// Throws the ellipsoid's name + " ellipsoid without second defining parameter." when none of
// the second parameters and no "gml:isSphere" is given, and + " ellipsoid with invalid defining
// parameters ..." unless 0 < a and 0 <= e2 < 1. The squared eccentricity is taken as given, else
// from b (e2 = 1 - (b/a)^2), else from 1/f (e2 = 1 - (1 - f)^2, and the inverse-flattening
// member then holds f), else 0 for a sphere; b is not derived.
void ReadEllipsoid(GeodeticSet* set, const tinyxml2::XMLElement* element);
// Appends one meridian; a longitude whose uom is given and names no angular unit throws its id +
// ": gml:greenwichLongitude uom " + the unit refusal of model/angles.
void ReadPrimeMeridian(GeodeticSet* set, const tinyxml2::XMLElement* element);
void ReadGeodeticReferenceSystem(GeodeticSet* set, const tinyxml2::XMLElement* element);
void ReadGeodeticReferenceFrame(GeodeticSet* set, const tinyxml2::XMLElement* element);
void ReadGeocentricCRS(GeodeticSet* set, const tinyxml2::XMLElement* element);
void ReadGeographicCRS(GeodeticSet* set, const tinyxml2::XMLElement* element);
void ReadVerticalReferenceSystem(GeodeticSet* set, const tinyxml2::XMLElement* element);
void ReadVerticalReferenceFrame(GeodeticSet* set, const tinyxml2::XMLElement* element);
void ReadVerticalCRS(GeodeticSet* set, const tinyxml2::XMLElement* element);

// Appends at most one transformation (see the file comment). Throws id + ": orvex:values_number
// " + text + " invalid" for a values number outside 0 to 14, and passes on the errors of
// `Transformation::LoadGrid` for a grid file that exists but cannot be read, and of
// `UnitConvert`. An element with a "gml:usesValue" child belongs to the grouped form.
void ReadFrameTransformation(GeodeticSet* set, const tinyxml2::XMLElement* element,
                             OperationParameterList& parameters);
// Appends one conversion; an angle parameter whose unit is no angular unit throws its id + ": "
// + "gml:ParameterValue " + the parameter name + " uom " + the unit refusal of model/angles
// (`SetCatalogueParameter`).
void ReadConversion(GeodeticSet* set, const tinyxml2::XMLElement* element,
                    OperationParameterList& parameters);
void ReadProjectedCRS(GeodeticSet* set, const tinyxml2::XMLElement* element);

// Reads the domain of validity under `element` into `object` (bounds in radians, bounds unit
// RADIANS, area); leaves the object's box as it is without "gmd:westBoundLongitude". A bound
// whose uom is given and names no angular unit throws the object id + ": " + the bound's element
// name + " uom " + the unit refusal of model/angles.
void ReadDomainOfValidity(const tinyxml2::XMLElement* element, OrvexBoundedObject& object);

// Whether `path` is absolute: it begins with '/' or '\', or with a drive letter and ':'.
bool IsAbsolutePath(const std::string& path);

#endif  // ORVEX_OPERATIONS_CATALOGUE_XML_READER_H
