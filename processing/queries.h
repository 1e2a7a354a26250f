// The query modes of a run: the catalogue's CRS list, the zone list (the options files beside
// the program), the domain of validity and the authority of the source CRS, and the consistent
// lists of frames, CRSs, formats, units and transformations that a user interface offers
// (`getSubsetLists` for the console, `getAllGeodeticSubsetLists` for the graphical program).
//
// A query given no catalogue (`set` null) loads one from `metadataFile` for the time of its call
// (`loadMetadata`); the caller's catalogue is only read. The loading notice of a verbose run is
// written only for a plain-text run that is not quiet: with `quiet` or with the output format
// "JSON", nothing but the result reaches standard output.
//
// Results are texts. With the output format exactly "JSON" every result is one JSON document: the
// JSON output object of `WrapOutputMessage` (model/json.h), its ids and texts escaped; the zone
// list is the object {"output":{...}}. Errors are thrown as texts; `getCRSlist`,
// `getValidityArea`, `getAuthority` and `getAllGeodeticSubsetLists` write them to the run's log
// (once, model/log.h) before raising them again.
#ifndef ORVEX_PROCESSING_QUERIES_H
#define ORVEX_PROCESSING_QUERIES_H

#include <string>

#include "model/records.h"

class GeodeticSet;

// The catalogue's list of all CRSs (`GetCRSList` of kind "all", operations/catalogue/lists.h).
std::string getCRSlist(OptionsRecord options, GeodeticSet* set);

// The zone list: for every sub-directory of the working directory (with the entries "." and ".."
// first, then the others in the order the file system lists them), the first file in it whose
// name begins with "orvex_options", as directory name + ":" + file name; the entries joined by
// ",". With JSON output the names are JSON strings and the list is the JSON document
// {"output":{...}} (no options echo). A directory that cannot be read is passed over. The list
// is written on standard output as UTF-8 text with no line end; the result is empty.
std::string ListOptionsFiles(const OptionsRecord& options);

// The validity area of the source CRS in the `MeasureUnit` `unit` (`GeodeticSet::GetValidityArea`):
//  - neither a source geodetic nor a source vertical CRS id: throws "The geodetic CRS id should
//    be defined";
//  - an id that the catalogue does not know: " not found" in the message form of the JSON
//    wrapper;
//  - one CRS: its area text (with JSON output, the output object holding the area's object);
//  - a geodetic and a vertical CRS: the two areas joined by "," and a line end (with JSON
//    output, an array of the two).
std::string getValidityArea(OptionsRecord options, GeodeticSet* set, int unit);

// The authority of the source CRSs (`GeodeticSet::GetAuthority`), with the display name of each
// CRS's type: a geodetic CRS alone gives authority + "," + type; a vertical CRS alone the same;
// both with the same authority give authority + "," + geodetic type + "." + vertical type; both
// with different authorities "none". Neither id gives ",.". With JSON output the parts are JSON
// strings in an array inside the output object (["ZAVF","geographic"], ["none"]).
std::string getAuthority(OptionsRecord options, GeodeticSet* set);

// The console's answer to the eleven list flags: empty when none is set. The first of
// getSourceGeodeticCRS, getSourceVerticalCRS, getTargetGeodeticFrame, getTargetGeodeticCRS,
// getTargetVerticalCRS that is set checks its ids first (an empty id gives the catalogue's
// geodetic or vertical CRS list, or the empty text; an id of no authority throws the matching
// "... not initialized" or "... doesn't match any in the Geodetic Metadata Set" message). Then
// the lists of `getAllGeodeticSubsetLists`, in the output object of `WrapOutputMessage`. Does not
// log.
std::string getSubsetLists(OptionsRecord options, GeodeticSet* set);

// Builds the consistent lists into `lists` for the choices in `options`, and completes
// `options` (both sides from the catalogue unless `getUom` is set; the vertical CRS ids of the
// chosen vertical frames; a target format GDAL_OGR after a source format GDAL_OGR; the format
// and unit flags cleared once the source side answered them). With the `getAllGeodeticSubsetLists`
// flag every list is built and the result is the text "getAllGeodeticSubsetLists"; otherwise only
// the flagged lists, and the result is their entries as text (see operations/catalogue/lists.h).
std::string getAllGeodeticSubsetLists(GeodeticSubsetLists* lists, OptionsRecord* options,
                                      GeodeticSet* set);

#endif  // ORVEX_PROCESSING_QUERIES_H
