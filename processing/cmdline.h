// Command line of a run: the option table, the parser that turns an argument vector into an
// `OptionsRecord`, the per-option rules, the reading of a single point's coordinates, the
// string form of the graphical program and the help text.
//
// Syntax. An option is given in a long form, two dashes and the long name with its value after
// '=' (--sourceCRS=NTFLAMB3.), or in a short form, a dash and the short letter with its value
// joined to it or in the next argument (-sNTFLAMB3. or -s NTFLAMB3.). A long name may be followed
// by more letters (--helpme is help, --verbose=yes is verbose): the first row of the table whose
// long name starts the text after the dashes is the option. The first argument that is no option
// starts the coordinates of a single point, one value per letter of the source format, in order;
// every argument after it is a value too. A negative number (-12.5) is a value.
//
// Dotted values ("FormatId.LinearUnit.AngularUnit", "GeodeticCRSid.VerticalCRSid") set one
// member per part, in order; members beyond the parts given keep their values ("A" sets the
// first, "A." the first to A and the second to empty, ".B" the first to empty and the second to
// B). For frames and CRSs a part "UNDEFINED" becomes empty. In a data-file path option of the
// string form and of the exported entry every '@' becomes a blank (the string form has no
// quoting); orvexCmd's own arguments keep '@' as a character of the path (`PATH_AT_KEPT`).
//
// Errors are thrown as texts and end the parse; the record keeps what was applied so far.
#ifndef ORVEX_PROCESSING_CMDLINE_H
#define ORVEX_PROCESSING_CMDLINE_H

#include <string>

#include "model/records.h"

// What follows an option.
enum OptionArgument : int {
    OPTION_NO_ARGUMENT,
    OPTION_STRING,  // a text of any length
    OPTION_FLOAT    // a decimal number, the whole value
};

// What a data-file path option (sourcePathname, targetPathname) does with an '@'.
enum PathAtSign : int {
    PATH_AT_IS_BLANK,  // '@' stands for a blank: the string form, whose words cannot hold one
    PATH_AT_KEPT       // '@' is a character of the path: arguments that carry their own blanks
};

// One row of the option table.
struct OptionDefinition {
    const char* longName;
    char shortName;  // '\0' for an option with no short form
    OptionArgument argument;
    int helpIndex;  // index in `OptionHelp` (model/names.h), never 0
    int group;      // display group of the help text, 0 first
};

// The 44 options, in the order in which long names are matched. No long name begins with another
// long name, and the short letters are unique.
inline constexpr OptionDefinition OptionTable[] = {
    {"usage", '\0', OPTION_NO_ARGUMENT, 2, 1},
    {"getValidityArea", 'a', OPTION_NO_ARGUMENT, 25, 5},
    {"boundaryFile", 'b', OPTION_STRING, 30, 2},
    {"processAsVector", 'c', OPTION_NO_ARGUMENT, 21, 2},
    {"loadAsVector", 'C', OPTION_NO_ARGUMENT, 22, 2},
    {"plainDMS", 'd', OPTION_NO_ARGUMENT, 42, 2},
    {"noPrintSppm", 'D', OPTION_NO_ARGUMENT, 43, 2},
    {"sourceEpoch", 'e', OPTION_FLOAT, 13, 2},
    {"targetEpoch", 'E', OPTION_FLOAT, 14, 2},
    {"sourceFormat", 'f', OPTION_STRING, 11, 2},
    {"targetFormat", 'F', OPTION_STRING, 12, 2},
    {"gridLoading", 'g', OPTION_STRING, 27, 4},
    {"help", 'h', OPTION_NO_ARGUMENT, 1, 0},
    {"sourceFrame", 'i', OPTION_STRING, 5, 2},
    {"targetFrame", 'I', OPTION_STRING, 6, 2},
    {"getCRSlist", 'l', OPTION_NO_ARGUMENT, 23, 5},
    {"getZoneList", 'L', OPTION_NO_ARGUMENT, 24, 5},
    {"metadataFile", 'm', OPTION_STRING, 3, 2},
    {"displayPrecision", 'n', OPTION_FLOAT, 4, 2},
    {"separator", 'N', OPTION_STRING, 44, 4},
    {"logPathname", 'o', OPTION_STRING, 28, 2},
    {"outputFormat", 'O', OPTION_STRING, 29, 2},
    {"sourcePathname", 'p', OPTION_STRING, 15, 2},
    {"targetPathname", 'P', OPTION_STRING, 16, 2},
    {"quiet", 'q', OPTION_NO_ARGUMENT, 19, 1},
    {"verbose", 'Q', OPTION_NO_ARGUMENT, 20, 1},
    {"transfoRequired", 'r', OPTION_STRING, 9, 2},
    {"followUpTransfos", 'R', OPTION_NO_ARGUMENT, 10, 2},
    {"sourceCRS", 's', OPTION_STRING, 7, 2},
    {"targetCRS", 'S', OPTION_STRING, 8, 2},
    {"runTest", 't', OPTION_NO_ARGUMENT, 17, 3},
    {"multipleCRS", 'T', OPTION_NO_ARGUMENT, 18, 3},
    {"getAuthority", 'u', OPTION_NO_ARGUMENT, 26, 5},
    {"getUom", 'U', OPTION_NO_ARGUMENT, 31, 5},
    {"getDataFileFormat", 'v', OPTION_NO_ARGUMENT, 32, 5},
    {"getDataPointFormat", 'V', OPTION_NO_ARGUMENT, 33, 5},
    {"getGeodeticTransfo", 'w', OPTION_NO_ARGUMENT, 34, 5},
    {"getVerticalTransfo", 'W', OPTION_NO_ARGUMENT, 35, 5},
    {"getSourceGeodeticFrame", 'x', OPTION_NO_ARGUMENT, 36, 5},
    {"getTargetGeodeticFrame", 'X', OPTION_NO_ARGUMENT, 37, 5},
    {"getSourceGeodeticCRS", 'y', OPTION_NO_ARGUMENT, 38, 5},
    {"getTargetGeodeticCRS", 'Y', OPTION_NO_ARGUMENT, 39, 5},
    {"getSourceVerticalCRS", 'z', OPTION_NO_ARGUMENT, 40, 5},
    {"getTargetVerticalCRS", 'Z', OPTION_NO_ARGUMENT, 41, 5},
};
inline constexpr int OptionCount = static_cast<int>(sizeof(OptionTable) / sizeof(OptionTable[0]));
static_assert(OptionCount == 44, "the option table has 44 rows");

// Parses argv[1] to argv[argc - 1] into the record. Resets the record first (`ResetOptions`:
// the log path is kept), sets *index to 1 (argv[0], the program name, is never read) and leaves
// it one past the last argument consumed. Options are applied in order by `ApplyOption`; the
// first argument that is no option and every argument after it are read by
// `ReadPositionalValues`. No values at all is no error.
// Errors, each the message, ": " and the offending argument:
// - "Invalid long option name": no long name matches, or an option that takes a value is not
//   followed by '=' right after its name;
// - "Invalid option without argument": a long option with nothing after its '=', or a short
//   option that takes a value given as the last argument with none joined to it;
// - "Invalid short option name": a dash and a letter that is no short option (before the first
//   value; "-1.5" is a value).
// `atSign` tells what the path options do with an '@' (`ApplyOption`).
void ParseCommandLine(OptionsRecord* record, int argc, const char* const* argv, int* index,
                      PathAtSign atSign = PATH_AT_IS_BLANK);

// Applies one option, by its short letter, with its value (empty for an option without one).
// With `PATH_AT_IS_BLANK` every '@' of a data-file path becomes a blank; with `PATH_AT_KEPT` the
// path is taken as it is. A numeric option (sourceEpoch, targetEpoch, displayPrecision) takes a
// finite decimal number that is its whole value (`ReadWholeDouble`: white space around it
// allowed); any other value throws "Invalid option or argument: --" + the long name + "=" + the
// value ("--sourceEpoch=2015,5"), whichever form it was given in. gridLoading takes one of the
// `LoadingType` names as written (UNDEFINED, BINARY, ARRAY, HEADER, XML); any other text throws
// `GridLoadingRefusal` (the operation set-up refuses HEADER and XML for a run that transforms
// points). The option with no short letter (usage) and any other letter throw "Unknown error".
void ApplyOption(char letter, const std::string& value, OptionsRecord* record,
                 PathAtSign atSign = PATH_AT_IS_BLANK);

// Reads the coordinates of the single point from argv[*index] on into `record->point`, one
// argument per letter of the source format: I the id (a word), X Y Z L P H E N V a finite
// decimal number that must be the whole argument (`ReadWholeDouble`). *index ends at argc.
// Errors, each followed by ": " and every argument read so far, each preceded by a blank:
// "Invalid option or argument" for a letter that names no value, a value past the last letter or
// a value that is no number; "Bad coordinate input." when letters are left over. The point's
// `coordinateKind` is not set here (the source format check does it).
void ReadPositionalValues(int argc, const char* const* argv, OptionsRecord* record, int* index);

// The string form: splits the text at white space (blanks, TABs, line ends; no quoting, so an
// '@' in a data-file path stands for a blank), parses the words as arguments 1 to n, checks the
// source format (`CheckEndpointFormat`) and the target angular unit (`CheckAngularUnit`), and
// sets the display digits of the embedded point from `displayPrecision` and the target angular
// unit. The rest of the target format is not checked here.
void ParseCommandString(const std::string& commandLine, OptionsRecord* record);

// The help text, UTF-8: the library version line, the syntax of options, one line per option
// with a short letter (grouped, in table order inside a group) and the syntax section with
// examples. It has no line end after its last line.
std::string HelpText();

// Writes `HelpText` on standard output in one piece and returns an empty text.
std::string PrintHelp();

#endif  // ORVEX_PROCESSING_CMDLINE_H
