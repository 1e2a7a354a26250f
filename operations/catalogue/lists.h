// The lists that a user interface offers for the current choices of a run, built from a linked
// catalogue: the geodetic frames, geodetic CRSs and vertical frames of each side, the coordinate
// formats and angular units that fit a side's CRS type, and the geodetic and vertical
// transformations between the chosen frames; and the catalogue's whole CRS list as one text.
//
// Each list operation fills one pair of aligned lists (ids and display texts) of an
// `EndpointLists` or a `GeodeticSubsetLists` (model/records.h) and the index of the current
// choice in it. It first empties its two lists and sets its index to 0, then appends ids and
// texts in pairs, in catalogue order (the order of the set's vectors). The index is the position
// of the current choice in the ids list (ids compare exactly; where several entries match, the
// last one sets it); it stays 0 when the choice is not in the list, and the frame, CRS and
// vertical lists set it to -1 when they end empty. Vertical CRSs are offered as vertical frames:
// the vertical lists hold vertical frame ids and names.
//
// The output text. The list operations also append each entry to `*out`, a text shared by all
// the calls of one query: id + ":" + text, preceded by "," when `*out` is not empty. With the
// output format exactly "JSON" the id and the text are JSON strings (quoted and escaped), so that
// the entries form the members of one JSON object. When `*out` is exactly `SubsetListsOnlyMark`
// (model/names.h, the caller wants the lists only), or `out` is null, nothing is written.
//
// The operations read the catalogue and never change it; nothing is thrown and nothing is
// reported. S and T below are the `transformationFrameId` of the source and of the target side,
// SV and TV their `verticalFrameId`, SVA and TVA their `verticalFrameAuthoritative`, all as
// `CompleteEndpointOptions` left them.
#ifndef ORVEX_OPERATIONS_CATALOGUE_LISTS_H
#define ORVEX_OPERATIONS_CATALOGUE_LISTS_H

#include <string>
#include <vector>

#include "model/records.h"
#include "operations/catalogue/geodeticset.h"

// The kinds of `GetCRSList`.
inline const std::string CRSListAll = "all";
inline const std::string CRSListGeodetic = "geodetic";
inline const std::string CRSListVertical = "vertical";
inline const std::string CRSListCompound = "compound";

// The side names of `GetUnitList` (the same names as the format checks of the processing use).
inline const std::string UnitListSource = "source";
inline const std::string UnitListTarget = "target";

// The kinds of `GetFormatList`.
constexpr int FormatListDataFile = 1;
constexpr int FormatListPoint = 2;

// Completes one side from the catalogue:
//  1. an empty `geodeticCRSid` becomes the first CRS on the side's `geodeticFrameId`
//     (`GeodeticSet::GetCRSCode`);
//  2. the CRS is `GeodeticSet::FindCRS(geodeticCRSid)`, or, when that finds none or one without
//     a frame link, the first CRS of the catalogue that is linked to a frame;
//  3. `geodeticCRSid`, `geodeticFrameId`, `geodeticCRStype` and `transformationFrameId` become
//     that CRS's id, its frame's id, its type and its frame's transformation frame id;
//     `lists->dimension` becomes the frame's dimension (for a vertical frame, its system's
//     dimension, 1D when it has no system);
//  4. an empty `verticalFrameId` with a `verticalCRSid` that `FindCRS` finds linked to a frame
//     becomes that frame's id.
// When no CRS of the catalogue is linked to a frame (an empty catalogue), the side keeps its
// values and the dimension becomes 0.
void CompleteEndpointOptions(const GeodeticSet& set, EndpointOptions* side, EndpointLists* lists);

// Every geodetic frame (id, name); index: side's `geodeticFrameId`.
void GetSourceGeodeticFrameList(const GeodeticSet& set, EndpointLists* lists,
                                const EndpointOptions& side, std::string* out,
                                const std::string& outputFormat);

// The geodetic frames (id, name) that a geodetic transformation can reach from the source side:
// a frame whose transformation frame id is S; a frame joined to the key frame when the frame S is
// joined to it too (the compound operation chains through the key frame); a frame whose
// transformation frame id is an end of a geodetic transformation that has S as an end. `lists`
// is the target side's; index: the target side's `geodeticFrameId`.
void GetTargetGeodeticFrameList(const GeodeticSet& set, EndpointLists* lists,
                                const OptionsRecord& options, std::string* out,
                                const std::string& outputFormat);

// Every CRS on side's `geodeticFrameId`: its id, and as text "geocentric" or "geographic" for
// those types, else its name. Index: side's `geodeticCRSid`. Serves either side.
void GetGeodeticCRSList(const GeodeticSet& set, EndpointLists* lists, const EndpointOptions& side,
                        std::string* out, const std::string& outputFormat);

// Only when side's format has a 'V': every vertical frame (id, name) when side's `useGeodeticCRS`
// is false, else those whose validity box overlaps that of the side's geodetic CRS. Index: side's
// `verticalFrameId`. Without a 'V' the lists stay empty and the index 0.
void GetSourceVerticalCRSList(const GeodeticSet& set, EndpointLists* lists,
                              const EndpointOptions& side, std::string* out,
                              const std::string& outputFormat);

// Only when the target format has a 'V': the vertical frame SV when the source format has a 'V'
// too (the same vertical frame on both sides), and every vertical frame that is an end of a
// vertical transformation whose source, target or node frame is S or T. `lists` is the target
// side's; index: TV. Without a 'V' in the target format the lists stay empty and the index 0.
void GetTargetVerticalCRSList(const GeodeticSet& set, EndpointLists* lists,
                              const OptionsRecord& options, std::string* out,
                              const std::string& outputFormat);

// The `CoordinateFormat` codes (with their `CoordinateFormatText` descriptions) that fit side's
// `geodeticCRStype`, kind `FormatListDataFile` or `FormatListPoint`:
//   GEOCENTRIC: XYZ IXYZ;
//   GEOGRAPHIC: LP LPV ILP ILPV, for data files also PL PLV IPL IPLV; with dimension >= 3 also
//     LPH ILPH, for data files also PLH IPLH;
//   PROJECTED: EN ENV IEN IENV, for data files also NE NEV INE INEV; with dimension >= 3 also
//     ENH IENH, for data files also NEH INEH;
//   any other type: none.
// A format with 'V' is left out when the catalogue has no vertical frame; NMEA, KML and GPX are
// never offered. `ids`, `texts` and `index` are the side's lists of that kind; index: the side's
// format without its output suffixes (`StripFormatSuffixes`).
void GetFormatList(const GeodeticSet& set, int* index, std::vector<std::string>* ids,
                   std::vector<std::string>* texts, int dimension, const EndpointOptions& side,
                   int kind, std::string* out, const std::string& outputFormat);

// The angular units RADIANS, SECONDS, DEGREES, DMS, DM, GONS (with their `MeasureUnitText`)
// when side's `geodeticCRStype` is GEOGRAPHIC, or PROJECTED with `sideName` "target" (the unit of
// the meridian convergence); none otherwise. Index (`unitIndex`): side's `angularUnit`.
void GetUnitList(const GeodeticSet& set, const std::string& sideName, EndpointLists* lists,
                 const EndpointOptions& side, std::string* out, const std::string& outputFormat);

// The geodetic transformations between S and T (either way round). First entry: id "" with, as
// text, the labels of the authoritative ones (status AUTHORITATIVE), each followed by two blanks;
// it is the default choice. Then each other matching transformation, id and label. A label is
// "CONSTANT " + N_val + "-param" for a parameter set (layout CONSTANT), else the id. Index:
// options' `geodeticTransfoId`.
void GetGeodeticTransfoList(const GeodeticSet& set, GeodeticSubsetLists* lists,
                            const OptionsRecord& options, std::string* out,
                            const std::string& outputFormat);

// The same over the vertical transformations, into the vertical members, with options'
// `verticalTransfoId`. A vertical transformation matches when one of its ends is a vertical end
// of a side (that side's vertical frame, or any frame when the transformation is authoritative
// and that side's vertical frame is marked authoritative) and its other end is S, T or the
// vertical end of the other side.
void GetVerticalTransfoList(const GeodeticSet& set, GeodeticSubsetLists* lists,
                            const OptionsRecord& options, std::string* out,
                            const std::string& outputFormat);

// The CRS list of kind "all", "geodetic", "vertical" or "compound" as one text: entries
// id + ":" + name joined by ","; first (kinds all and geodetic) every CRS that is not vertical,
// then (all and vertical) every vertical CRS, then (all and compound) for each CRS p that is not
// vertical and each vertical CRS v whose validity box overlaps p's, the pair p.id + "." + v.id
// with the text p.name + "." + v.name. Any other kind gives no entry. With options'
// `outputFormat` "JSON" ids and texts are JSON strings and the result is the JSON output object
// (`WrapOutputMessage` with "{" and "}", not a message); otherwise the entries as they are.
std::string GetCRSList(const GeodeticSet& set, const std::string& kind,
                       const OptionsRecord& options);

#endif  // ORVEX_OPERATIONS_CATALOGUE_LISTS_H
