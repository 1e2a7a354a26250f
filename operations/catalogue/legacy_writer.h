// The writer that turns a legacy text catalogue (legacy_reader.h) into an XML catalogue of the
// own form (xml_reader.h), which is then loaded in place of the text file.
//
// Identifiers (a code is the legacy record's code field; a source or target text is split at its
// first "@" by `SplitIdAndValue`):
//   ellipsoid "ELG" + code; prime meridian "LGO" + code;
//   geodetic system and frame "REG" + code + the meridian number m ("%04d"); every system has
//   the Greenwich variant m = 1 ("REG" + code + "0001"); a system on another prime meridian
//   (its meridian code, read as an integer, is not 1) also has the variant of that meridian,
//   whose bounds are in radians from that meridian and whose name ends in the meridian's name
//   (the Greenwich variant's then ends in " Greenwich");
//   geocentric CRS (3D and 4D systems) the CRS id base + suffix, geographic CRS base + suffix +
//   "G", the suffix being "" for the Greenwich variant and the first character of the meridian's
//   name for the other; a reference to a prime meridian "LGO" + m ("%02d");
//   vertical system and frame "REA" + code, vertical CRS the REA's vertical CRS id;
//   a frame named by a source or target text or a system code "REG" + code + "0001";
//   grid transformations (GR3D, GRMM, GR1D) `UpperBaseName` of the grid file; Helmert sets and
//   vertical constants the TSG or TSV id; plate motion models "PMM" + plate code; conversions
//   "PRC" + code; projected CRSs the PROJ's CRS id.
// Only the Greenwich variant of the key system (KEYREG) is marked as the key geodetic frame: the
// transformations join that variant.
//
// The file: every number is written in its shortest text that reads back to the same double
// (classic locale), so the loaded catalogue holds exactly the legacy values; texts from the
// legacy file are escaped for XML. The document is built whole, then written to a temporary file
// beside the target and renamed over it once complete, so that a failed write leaves neither a
// partial file nor a changed one. Its second line is the mark `LegacyXmlMark` (model/names.h):
// an existing file of that name without the mark was not written here and is never replaced.
#ifndef ORVEX_OPERATIONS_CATALOGUE_LEGACY_WRITER_H
#define ORVEX_OPERATIONS_CATALOGUE_LEGACY_WRITER_H

#include <string>

#include "operations/catalogue/legacy_reader.h"

// Writes the XML catalogue of `lms` to `path` (created, or replacing a file that this writer
// wrote). Throws, before any file is touched, "WriteXMlfromOrvexLegacyMetadata: " + the fault
// for a set without ELG, LGO or REG lines, without ZNE and PROJ lines, or with a reference that
// names no record (a REG without its ZNE, or, when there are no ZNE lines, without its PROJ; a
// REG on another meridian without its LGO; a PROJ without its PRC or its REG); throws the
// `UnitConvert` error for a unit it cannot convert; "An XML catalogue not written ..." + path
// for an existing file without the mark; "Cannot write the XML catalogue " + path when the file
// cannot be written or renamed.
void WriteXMlfromOrvexLegacyMetadata(const std::string& path, const LegacyMetadataSet& lms);

// The file name between the last '/' or '\' and the first following '.', upper-cased (ASCII):
// "grids/gr3df97a.txt" gives "GR3DF97A".
std::string UpperBaseName(const std::string& path);

// The id of a source or target text: the text before its first '@', `value` the number after it
// (`TextToDouble`); without '@' the whole text, `value` 0.
std::string SplitIdAndValue(const std::string& text, double& value);

// The text with the five XML special characters (& < > " ') written as entities.
std::string EscapeXml(const std::string& text);

#endif  // ORVEX_OPERATIONS_CATALOGUE_LEGACY_WRITER_H
