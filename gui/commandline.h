// The equivalent command line of the graphical program: the settings of a calculation, held in
// its `OptionsRecord`, as one text in the command-line syntax (processing/cmdline.h) that the
// library reads back with `ParseCommandString`. Every calculation, every validity-area query and
// the "copy command line" tool go through it.
#ifndef ORVEX_GUI_COMMANDLINE_H
#define ORVEX_GUI_COMMANDLINE_H

#include <string>

#include "model/records.h"

// The command line of `record`: long options only, each followed by one blank, in this order:
//   --metadataFile=m                             always
//   --boundaryFile=b  --logPathname=o            when not empty
//   --sourceCRS=G.V  --sourceFormat=F.lin.ang  [--sourceEpoch=e]
//   --targetCRS=G.V  --targetFormat=F.lin.ang  [--targetEpoch=e]
//       G the side's geodetic CRS id when it is used, else empty; V empty unless the vertical
//       CRS is used, then "AUTHORITATIVE" when the authoritative vertical frame is chosen, else
//       the vertical CRS id; the dot is always written. An epoch is written, with 4 decimals and
//       trailing zeros cut (2010 is "2010."), only when it is not 0.
//   --transfoRequired=geodetic.vertical          when either id is not empty
//   --displayPrecision=p                         always, default notation (0.001)
//   --separator=s                                unless the separator is a blank ("_", "Space",
//                                                " ", ""); a separator holding white space is
//                                                written as one word of the same character
//                                                ("Tabulation" for a TAB, ";" for "; ")
//   --plainDMS  --noPrintSppm                    when set
//   --gridLoading=BINARY                         always
// then, in point mode (`dataMode` 2), the point's value of each letter of the source format, in
// order (I the id as it is; L P with 10 decimals; X Y Z H E N V with 4; trailing zeros cut; other
// letters nothing), or in file mode (`dataMode` 1) --sourcePathname= and --targetPathname= with
// every blank of the paths written '@'. The text ends with a blank.
//
// A value that the command line cannot carry back unchanged is refused, so that the line never
// names another file, CRS, point or option than the record: white space in any value but the
// data-file paths (where only the blank is carried, as '@') and the separator; an '@' in a
// data-file path; a '.' inside a part of a dotted value (CRS ids, format and units,
// transformation ids); a number that is not finite (the parser reads no value from "nan"); a
// point id that is the first value and would read as an option ("-a", "--help"). The text thrown is
// `CommandLineValueRefused` + the option or key + ": " + the value. An empty id shifts the values,
// and `ParseCommandString` then refuses the line. A thrown text is also written to the run's log of
// `logPathname` when that is set.
std::string BuildCommandLine(const OptionsRecord* record);

#endif  // ORVEX_GUI_COMMANDLINE_H
