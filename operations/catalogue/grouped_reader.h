// The reader of the grouped XML catalogue form. Its parameter values and Helmert sets are read by
// catalogue_values.h, which the reader of the own form shares.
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

#include <string>

#include "operations/catalogue/catalogue_values.h"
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

#endif  // ORVEX_OPERATIONS_CATALOGUE_GROUPED_READER_H
