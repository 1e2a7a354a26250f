// The reader of the grouped XML catalogue form, and the Helmert value counts shared with the
// legacy catalogue writer.
//
// The grouped document: the root element `CT_CrsCatalogue` (at the top of the document, not
// under `ORVEX`), whose children are wrappers, each holding one GML element; only the first
// element of the expected name inside a wrapper is read, and a wrapper without it is skipped.
//   ellipsoid      gml:Ellipsoid            an ellipsoid
//   primeMeridian  gml:PrimeMeridian        a prime meridian
//   datum          gml:GeodeticDatum        a geodetic reference system and, from the same
//                                           element, a geodetic reference frame of the same id
//   datum          gml:VerticalDatum        a vertical reference system and a vertical frame
//   crs            gml:GeocentricCRS, gml:GeographicCRS, gml:VerticalCRS, gml:ProjectedCRS
//   parameters     gml:OperationParameter   an operation parameter definition ("gml:id",
//                                           "gml:name")
//   operation      gml:Transformation       a frame transformation
//   operation      gml:Conversion           a conversion
// The elements are read with the element readers of the own form (xml_reader.h). A frame without
// "gml:usesReferenceSystem" ("gml:usesVerticalSystem") refers to the system of its own id.
//
// Parameter values: each "gml:usesValue" child of an operation holds a "gml:ParameterValue"
// with a reference "gml:valueOfParameter" (the id after the last '#' is the gml:id of a parameter
// definition) and one of "gml:value" (a number with "uom" and optional "gml:name") or
// "gml:dmsAngleValue" (children "gml:degrees" with "direction", "gml:minutes", "gml:secondes";
// unit key "DMS"), and optionally "gml:valueFile" (a file name).
//
// A grouped frame transformation (a `gml:Transformation` with a "gml:usesValue" child) has
// status AUTHORITATIVE, reversibility REVERSE_SAME_PARAMETERS, epoch 0, source and target frame
// ids from the references "gml:sourceCRS" and "gml:targetCRS" (CRS ids, replaced by their frame
// ids when the set is linked), no precision codes per node and initial precision code 0. It is
//   - a grid when a parameter whose name begins with "GRILLE" has a value file: the native ascii
//     grid of the value file's base name ("<base>.tac" in the catalogue's directory, file type
//     "Orvex ascii", nodes in the TARGET frame, metadata file "<base>.xml");
//   - else a Helmert set of the parameters "TX", "TY", "TZ" (metres), "ECH_D6" (scale, ppm),
//     "EXS", "EYS", "EZS" (rotations, arc seconds), a missing one being 0 (layout CONSTANT).
// The method "Geographic3DtoGravityRelatedHeight_ZAV" makes it a vertical transformation of one
// value (initial value 0); any other method a geocentric one, a grid then holding three values
// per node (initial values 0,0,0).
#ifndef ORVEX_OPERATIONS_CATALOGUE_GROUPED_READER_H
#define ORVEX_OPERATIONS_CATALOGUE_GROUPED_READER_H

#include <array>
#include <string>

#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/xml_reader.h"

namespace tinyxml2 {
class XMLElement;
}

// Reads the grouped catalogue at `path` into `set`: throws "Cannot open " + path when the file
// cannot be opened, resets the set, parses the document (a parse error throws path + ":\n" + the
// XML library's error name), throws path + ": CT_CrsCatalogue not found" without a top-level
// `CT_CrsCatalogue`, then reads, each pass over all wrappers of its name in document order:
// ellipsoids, prime meridians, geodetic datums as systems, then as frames, geocentric CRSs,
// geographic CRSs, vertical datums as systems, then as frames, vertical CRSs, the parameter
// definitions, transformations, conversions, projected CRSs. An error of an element reader
// throws path + ": " + its text; the objects read before stay in the set. Does not link the set.
void LoadRegistryXmlMetadata(const std::string& path, GeodeticSet* set);

// Appends one entry (id and name, empty value members) per `parameters` wrapper of `catalogue`
// in document order; the first wrapper without a `gml:OperationParameter` ends the reading.
void ReadOperationParameters(OperationParameterList& list, const tinyxml2::XMLElement* catalogue);

// Clears the value members of every entry, then fills them from the "gml:usesValue" children
// of `operation`, in document order. Throws "valueOfParameter doesn't match (should not
// occur):" + id + ":\n" for a value whose reference names no entry (ids compare exactly), and
// the operation's id + ": gml:usesValue without gml:ParameterValue" for a value that holds none.
void ReadParameterValues(OperationParameterList& list, const tinyxml2::XMLElement* operation);

// The value of the first entry named `name`, 0.0 when there is none; a found entry adds 1 to
// `*count` (which may be null).
double GetParameterValue(const OperationParameterList& list, const std::string& name, int* count);

// Sets up the grouped frame transformation `element` (see the file comment) into
// `transformation`, whose identity and domain of validity are already read. Passes on the
// errors of `ReadParameterValues` and of the unit conversion of the initial values.
void SetUpGroupedTransformation(const tinyxml2::XMLElement* element, OperationParameterList& list,
                                Transformation& transformation);

// Fills the parameter values of the grouped conversion `element` and passes every entry, in
// list order, to `Conversion::SetParameter` (which ignores a value of 0).
void SetGroupedConversionParameters(const tinyxml2::XMLElement* element,
                                    OperationParameterList& list, Conversion& conversion);

// Fourteen Helmert values in the order TX, TY, TZ (metres), D (scale, ppm), RX, RY, RZ (the
// rotations, in the set's values unit), then the rates of the same seven.
using HelmertValues = std::array<double, 14>;

// The number of Helmert values a set needs so that none of its values is lost: 14 when any rate
// is not 0, else 7 when the scale or a rotation is not 0, else 3 (translations only, or all
// values 0). Not 0 means anything but exactly zero (a NaN counts as not 0).
int HelmertValuesNumber(const HelmertValues& values);

// All fourteen values in their order, each in its shortest text that reads back to the same
// double (`ExactDoubleText`), joined by ","; no blanks. A reader takes as many of them as the
// values number says, from the front.
std::string HelmertInitValuesText(const HelmertValues& values);

// The shortest decimal text (classic locale) that reads back as exactly `value`, in plain digits
// for magnitudes from 1e-5 to below 1e16: 0.1 gives "0.1", 6378137 gives "6378137", 700000 gives
// "700000" and 1e7 "10000000"; 1e-20 gives "1e-20"; "nan", "inf" and "-inf" for non-finite
// values.
std::string ExactDoubleText(double value);

#endif  // ORVEX_OPERATIONS_CATALOGUE_GROUPED_READER_H
