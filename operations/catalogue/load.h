// The one door through which a catalogue file becomes a linked `GeodeticSet`.
//
// Catalogue forms, chosen by the file name: an XML file (extension exactly "xml") in the own
// form (operations/catalogue/xml_reader.h); an XML file whose base name begins with "ZAVF" is
// the grouped form; a file with the extension "txt" is a legacy text catalogue, which is
// rewritten as an XML catalogue beside itself (legacy_writer.h) and that file is read in the own
// form, whatever its name.
#ifndef ORVEX_OPERATIONS_CATALOGUE_LOAD_H
#define ORVEX_OPERATIONS_CATALOGUE_LOAD_H

#include <string>

#include "operations/catalogue/geodeticset.h"

// Loads the catalogue at `path` into `set` and links it (`GeodeticSet::LinkObjects`):
//   1. no regular file at the path: throws "Bad Metadata filename." + ": " + path, the set
//      untouched;
//   2. the set's metadata directory becomes the directory of the path (with its separator; ""
//      for a bare file name); relative grid and boundary file names of the catalogue are taken
//      from there;
//   3. an extension other than "xml" (case counts; "txt" is the legacy form) throws
//      "Bad metadata file extension (must be txt or xml)." + ": " + path;
//   4. with `verbose` non-zero, prints "loading " + path + "..." and a line end;
//   5. reads the file by the reader of its form, which resets the set first, then links it.
// Every error names the file; reader errors are passed on as `LoadXmlMetadata` throws them,
// objects read before the error stay in the set, unlinked. A duplicate CRS id throws path + ": "
// + id + " non-unique CRS id. This is not valid in orvex.". Nothing is written to the log.
void loadMetadata(std::string path, GeodeticSet* set, int verbose);

#endif  // ORVEX_OPERATIONS_CATALOGUE_LOAD_H
