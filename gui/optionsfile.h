// The options file of the graphical program: every setting of one zone in one XML document
// (UTF-8, root element `ORVEX_OPTIONS`), read into the window's `OptionsRecord` when the zone is
// opened and written back when the window closes, swaps its sides or leaves the zone. Each zone
// directory holds one such file; its name begins with "orvex_options".
//
// Form. Each setting is a child element of the root whose name is the key and whose text is the
// value. The reader also takes a setting given as an attribute of the root, which wins over a
// child of the same name; of several children of one name the first counts; other children are
// ignored and the order does not matter. The 61 keys, in the order in which they are written
// (source, target: the record's two sides; point: its embedded point):
//   appTitle appCopyright appVersion appDescription appHelp appStyle appUserManual   texts
//   dataMode (1 file, 2 point)                                                        int
//   logoFilename imageFilename iconFilename                                           texts
//   sourceDataPathname targetDataPathname (the sides' pathname)                       texts
//   metadataFile boundaryFile                                                         texts
//   menuTitle_help menuTitle_tool menuTitle_zone menuTitle_display                    texts
//   sourceGeodeticFrameId sourceVerticalFrameId targetGeodeticFrameId
//   targetVerticalFrameId sourceGeodeticCRSid sourceVerticalCRSid targetGeodeticCRSid
//   targetVerticalCRSid geodeticTransfoId verticalTransfoId                           texts
//   sourceGeodeticCRStype targetGeodeticCRStype                                       ints
//   sourceDataFormat (source formatId) sourceEpoch                          text, fixed 4
//   targetDataFormat (target formatId) targetEpoch                          text, fixed 4
//   sourceDataUnit targetDataUnit (the sides' angularUnit)                            texts
//   sourceVerticalFrameAuthoritative targetVerticalFrameAuthoritative
//   useSourceGeodeticCRS useTargetGeodeticCRS useSourceVerticalCRS useTargetVerticalCRS
//   printCS displayBoundingBox noPrintSppm noUseVerticalFrameAuthoritative
//   scrollArea plainDMS                                                               bools
//   displayPrecision                                           double, default notation
//   separator id (point id)                                                           texts
//   X Y Z (fixed 4)  L P (fixed 10)  H E N V (fixed 4)                  the point's doubles
// Written forms: a text as it is, with '&' and '<' as the entities "&amp;" and "&lt;", a carriage
// return as "&#13;" and a text made only of white space as character references, so that every
// text reads back unchanged; an int in decimal; a bool "0" or "1"; fixed n by
// `DoubleToFixedText`(value, n) (n decimals, trailing zeros cut: 2010.5 is "2010.5", 0 is "0.");
// displayPrecision by `DoubleToText` (0.001 is "0.001"). Everything in the classic locale.
// Read forms are those of model/xmlread.h ("true" is a bool too; "2a" is the int 2), but for the
// doubles (epochs, displayPrecision, the point's coordinates), which must be a finite decimal
// number that is the whole text, white space around it allowed, as on the command line.
//
// The file holds no linear unit, log path, grid loading mode, output format, operation,
// transformation frame id or data-file kind, and none of the query and mode flags: these, and
// every key that a file does not hold, keep the values that `ResetOptions` gives them.
//
// Errors are thrown as texts; each is also written to the log of the record's `logPathname`
// (normally empty in the graphical program: no log).
#ifndef ORVEX_GUI_OPTIONSFILE_H
#define ORVEX_GUI_OPTIONSFILE_H

#include <cstddef>
#include <string>
#include <vector>

#include "model/records.h"

// An options file larger than this (bytes) is refused before it is read.
constexpr std::size_t OptionsFileMaxBytes = 4u << 20;

// Fills `options` from the options file at `path` and returns "". Resets the record first
// (`ResetOptions`; its `logPathname` is kept) and sets its `optionsFilename` to `path` before any
// test, so that a record whose read failed still names the file that a later `WriteOptionsFile`
// creates. Then every key the file holds replaces its member, and the point's display digits are
// set from displayPrecision and the target angular unit (`SetDisplayDigits`).
// Throws, each text ending with "\n" and the path:
//   "Cannot open "                  no such file, or no regular file;
//   "Options file too large"        more than `OptionsFileMaxBytes` bytes;
//   the XML library's error name    the file cannot be read or parsed
//                                   ("XML_ERROR_PARSING_ELEMENT", "XML_ERROR_EMPTY_DOCUMENT"...);
//   "ORVEX_OPTIONS tag not found"   the document has no root element `ORVEX_OPTIONS`;
//   "The key targetDataUnit: \"FURLONGS\" is not an angular unit (one of: RADIANS, SECONDS,
//   DEGREES, DMS, DM, GONS)"        a sourceDataUnit or targetDataUnit that is set and names
//                                   no angular unit;
//   "The key sourceEpoch: \"2015,5\" is not a finite number"
//                                   a double key whose text is no whole number (empty included).
std::string ReadOptionsFile(OptionsRecord* options, const std::string& path);

// A sourceDataUnit or targetDataUnit of the options file that names no angular unit: its key,
// the value the file holds, and the refusal that `ReadOptionsFile` throws for it.
struct UnitKeyProblem {
    std::string key;
    std::string value;
    std::string message;
};

// `ReadOptionsFile`, but for a unit key that names no angular unit: it is not refused, its member
// is left empty and the key goes to `unitProblems` (emptied first), so that the window can say it
// and leave the unit to be chosen, while every other setting loads.
std::string ReadOptionsFile(OptionsRecord* options, const std::string& path,
                            std::vector<UnitKeyProblem>* unitProblems);

// The same from `text`, the whole contents of the options file at `path` (which only names the
// file in the record and in the messages); no file is opened.
std::string ReadOptionsText(OptionsRecord* options, const std::string& text,
                            const std::string& path);

// The options file of `options`, as `WriteOptionsFile` writes it: the XML declaration, the line
// "<ORVEX_OPTIONS>", one line per key (a TAB, "<key>", the value, "</key>"), the line
// "</ORVEX_OPTIONS>", each line ending with a line feed.
std::string OptionsFileText(const OptionsRecord* options);

// Writes `OptionsFileText`(options) to the file named by its `optionsFilename` and returns "".
// The text goes to a hidden file in the same directory ("." + the file name + "." + the process
// id + ".tmp"), which then replaces the options file (keeping its permissions) only once it is
// complete and flushed to the disk: a crash or a full disk leaves the previous file whole, and no
// partial file whose name begins with "orvex_options".
// Throws "Cannot write " + "\n" + the path when the file cannot be written (no name, no such
// directory, no permission, disk full); the previous file is then unchanged.
std::string WriteOptionsFile(const OptionsRecord* options);

#endif  // ORVEX_GUI_OPTIONSFILE_H
