// Command line of a run: parser, per-option rules, point values, string form, help text.
#include "processing/cmdline.h"

#include <cstring>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

#include "model/names.h"
#include "model/pointformat.h"
#include "model/text.h"
#include "processing/formats.h"
#include "processing/pointfiles.h"

namespace {

// ASCII letters only, compared by range, so the result depends on no locale and a negative `char`
// is simply not a letter.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Blanks, TABs and line ends (and the other white space of the classic locale).
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Rows without a short form carry '\0' as their letter (HelpText skips them), so the guard keeps
// '\0' from matching the first such row. The result points into OptionTable and is null when no
// row has the letter.
const OptionDefinition* FindShortOption(char letter) {
    if (letter == '\0') return nullptr;
    for (const OptionDefinition& row : OptionTable) {
        if (row.shortName == letter) return &row;
    }
    return nullptr;
}

// `text` is the argument without its "--" and may still hold "=value", so a row matches when its
// long name is a prefix of `text`. The first match in table order wins: a long name that begins
// with another row's name has to stand before that row in OptionTable.
const OptionDefinition* FindLongOption(const std::string& text) {
    for (const OptionDefinition& row : OptionTable) {
        if (text.compare(0, std::strlen(row.longName), row.longName) == 0) return &row;
    }
    return nullptr;
}

// Errors leave this code as a thrown std::string, not as a std::exception, so a handler has to
// catch std::string to see them.
[[noreturn]] void ThrowError(int code, const std::string& text) {
    throw std::string(ErrorCode[code] + ": " + text);
}

// The value split at '.', one part per member, in order; members beyond the parts keep their
// values.
void SplitInto(const std::string& value, std::string* const* members, int count) {
    // With two members, "A.B" gives "A" and "B"; "A." gives "A" and an empty second member,
    // because the dot announces a part; "A" sets the first member only. Text after the last wanted
    // part is dropped: "A.B.C" also gives "A" and "B".
    std::size_t start = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t dot = value.find('.', start);
        *members[i] =
            value.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (dot == std::string::npos) return;
        start = dot + 1;
    }
}

void SplitIds(const std::string& value, std::string* first, std::string* second,
              bool clearUndefined) {
    std::string* const members[] = {first, second};
    SplitInto(value, members, 2);
    if (!clearUndefined) return;
    // Both members are looked at, also one that the value had no part for and that still holds
    // what an earlier option gave it.
    for (std::string* member : members) {
        if (*member == CRStype[CRS_UNDEFINED]) member->clear();
    }
}

void SplitFormat(const std::string& value, EndpointOptions* side) {
    std::string* const members[] = {&side->formatId, &side->linearUnit, &side->angularUnit};
    SplitInto(value, members, 3);
}

// An '@' stands for a blank unless the caller asks to keep it. ParseCommandString cuts its text at
// every blank and knows no quotes, so a path given there cannot hold a blank directly.
std::string PathValue(std::string value, PathAtSign atSign) {
    if (atSign == PATH_AT_KEPT) return value;
    for (char& c : value) {
        if (c == '@') c = ' ';
    }
    return value;
}

// The value of a numeric option, read whole (`ReadWholeDouble`): "2015,5" or "0x10" would
// otherwise give the number they begin with. Throws "Invalid option or argument: --" + the long
// name + "=" + the value, whichever form the option was given in.
void ReadOptionNumber(char letter, const std::string& value, double* member) {
    if (ReadWholeDouble(value, *member)) return;
    // The row is used without a null test: a letter handed to this function must have a row in
    // OptionTable.
    ThrowError(ERR_INVALID_OPTION_OR_ARGUMENT,
               std::string("--") + FindShortOption(letter)->longName + "=" + value);
}

// The options whose value is kept as it is given (catalogue, boundary file, log, output format,
// separator); false for any other letter.
bool ApplyTextOption(char letter, const std::string& value, OptionsRecord* record) {
    std::string* member = nullptr;
    switch (letter) {
        case 'm':
            member = &record->metadataFile;
            break;
        case 'b':
            member = &record->boundaryFile;
            break;
        case 'o':
            member = &record->logPathname;
            break;
        case 'O':
            member = &record->outputFormat;
            break;
        case 'N':
            member = &record->separator;
            break;
        default:
            return false;
    }
    *member = value;
    return true;
}

// The grid loading mode: only the names of the loading modes; which of them a run can use is
// told when it sets up its operation. False for any other letter.
bool ApplyGridLoading(char letter, const std::string& value, OptionsRecord* record) {
    if (letter != 'g') return false;
    int mode = LOAD_UNDEFINED;
    // The index found is only the proof that the name is known; the record keeps the name itself.
    // An unknown name throws before the record is touched.
    if (!SetIndexWhenFound(value, LoadingType, mode)) throw GridLoadingRefusal(value);
    record->gridLoading = value;
    return true;
}

// The data-file paths of the two sides; false for any other letter.
bool ApplyPathOption(char letter, const std::string& value, OptionsRecord* record,
                     PathAtSign atSign) {
    if (letter != 'p' && letter != 'P') return false;
    // For paired options the lower-case letter is the source side and the upper-case letter the
    // target side; the id, format and epoch options follow the same rule.
    EndpointOptions& side = letter == 'p' ? record->source : record->target;
    side.pathname = PathValue(value, atSign);
    return true;
}

// The options whose value is a pair of ids (frames, CRSs, required transformations); false for
// any other letter. A frame or CRS id "UNDEFINED" becomes empty.
bool ApplyIdPair(char letter, const std::string& value, OptionsRecord* record) {
    // For example "NTFLAMB3." given to 's' sets the geodetic id to "NTFLAMB3" and empties the
    // vertical id, while "NTFLAMB3" without the dot leaves the vertical id as it was.
    EndpointOptions& source = record->source;
    EndpointOptions& target = record->target;
    switch (letter) {
        case 'i':
            SplitIds(value, &source.geodeticFrameId, &source.verticalFrameId, true);
            return true;
        case 'I':
            SplitIds(value, &target.geodeticFrameId, &target.verticalFrameId, true);
            return true;
        case 's':
            SplitIds(value, &source.geodeticCRSid, &source.verticalCRSid, true);
            return true;
        case 'S':
            SplitIds(value, &target.geodeticCRSid, &target.verticalCRSid, true);
            return true;
        case 'r':
            // Here "UNDEFINED" is kept as given, unlike in the four cases above, so code reading
            // the transformation ids can meet that word.
            SplitIds(value, &record->geodeticTransfoId, &record->verticalTransfoId, false);
            return true;
        default:
            return false;
    }
}

// The format, linear unit and angular unit of the two sides; false for any other letter.
bool ApplyFormatOption(char letter, const std::string& value, OptionsRecord* record) {
    if (letter != 'f' && letter != 'F') return false;
    SplitFormat(value, letter == 'f' ? &record->source : &record->target);
    return true;
}

// The numeric options (the two epochs, the display precision); false for any other letter.
bool ApplyNumberOption(char letter, const std::string& value, OptionsRecord* record) {
    double* member = nullptr;
    switch (letter) {
        case 'e':
            member = &record->source.epoch;
            break;
        case 'E':
            member = &record->target.epoch;
            break;
        case 'n':
            member = &record->displayPrecision;
            break;
        default:
            return false;
    }
    // The switch has let through only 'e', 'E' and 'n', so these are the letters that need a row
    // in OptionTable for the error text.
    ReadOptionNumber(letter, value, member);
    return true;
}

// The options without a value that set the run's switches (vectors, angles, scale, follow-up,
// quiet and verbose, help); false for any other letter.
bool ApplySwitch(char letter, OptionsRecord* record) {
    switch (letter) {
        case 'c':
            record->processAsVector = 1;
            return true;
        case 'C':
            record->loadAsVector = 1;
            return true;
        case 'd':
            record->plainDMS = true;
            return true;
        case 'D':
            record->noPrintSppm = true;
            return true;
        case 'R':
            record->followUpTransfos = 1;
            return true;
        case 'q':
            // Quiet and verbose exclude each other: each one clears the other, so the last one on
            // the command line decides.
            record->quiet = 1;
            record->verbose = 0;
            return true;
        case 'Q':
            record->verbose = 1;
            record->quiet = 0;
            return true;
        case 'h':
            record->displayHelp = 1;
            // A fixed word, not the option's long name as in ApplyModeFlag: the option is typed as
            // "--help", the operation is "displayHelp".
            record->operation = "displayHelp";
            return true;
        default:
            return false;
    }
}

// The mode and query options, each with the flag it sets.
const std::pair<char, int OptionsRecord::*> ModeFlags[] = {
    {'t', &OptionsRecord::runTest},
    {'T', &OptionsRecord::multipleCRS},
    {'a', &OptionsRecord::getValidityArea},
    {'l', &OptionsRecord::getCRSlist},
    {'L', &OptionsRecord::getZoneList},
    {'u', &OptionsRecord::getAuthority},
    {'U', &OptionsRecord::getUom},
    {'v', &OptionsRecord::getDataFileFormat},
    {'V', &OptionsRecord::getDataPointFormat},
    {'w', &OptionsRecord::getGeodeticTransfo},
    {'W', &OptionsRecord::getVerticalTransfo},
    {'x', &OptionsRecord::getSourceGeodeticFrame},
    {'X', &OptionsRecord::getTargetGeodeticFrame},
    {'y', &OptionsRecord::getSourceGeodeticCRS},
    {'Y', &OptionsRecord::getTargetGeodeticCRS},
    {'z', &OptionsRecord::getSourceVerticalCRS},
    {'Z', &OptionsRecord::getTargetVerticalCRS},
};

// A mode or query option: its flag is set and the operation is the option's long name. False
// for any other letter.
bool ApplyModeFlag(char letter, OptionsRecord* record) {
    for (const auto& [flagLetter, flag] : ModeFlags) {
        if (flagLetter != letter) continue;
        // Flags add up but the operation does not: after two mode options both flags are 1 and
        // `operation` names the later one. Each letter in ModeFlags needs a row in OptionTable,
        // since the row is used without a null test.
        record->*flag = 1;
        record->operation = FindShortOption(letter)->longName;
        return true;
    }
    return false;
}

// A wide text of the help lines as UTF-8.
std::string Utf8(const std::wstring& text) {
    std::string out;
    for (wchar_t wc : text) {
        auto c = static_cast<unsigned long>(wc);
        // Surrogates and values above the last code point have no UTF-8 form, so each becomes
        // U+FFFD. A negative `wchar_t` turns into a huge unsigned value in the cast above and is
        // caught here too.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes, the upper five bits first: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29
            // = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes of 4, 6 and 6 bits: U+20AC gives 0xE2, 0x82, 0xAC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string LeftJustified(const std::string& text, std::size_t width) {
    // A text that fills or exceeds the width is returned whole, with no blank added. The test also
    // keeps the unsigned subtraction from wrapping round. Width is counted in bytes.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

const char* const HelpHeaderLines[] = {
    "Orvex Options",
    "*************",
    "",
    "A Orvex command line is composed of one or more options.",
    "An option may be input by:",
    "\t- a long option name;",
    "\t- a long option name with an argument separated by a '=' without spaces;",
    "\t- a short option name;",
    "\t- a short option name with an argument with or without a separating space.",
    "RECOMMENDATION: Use long option names for long-term stability of your command line.",
    "",
    "short name long name          arg?  description",
    "---------- ---------          ----  -----------",
};

// Each array entry is one output line, as HelpText puts the line ends between entries.
// Neighbouring literals without a comma between them join into one long line, so a comma added or
// lost changes the lines printed.
const char* const HelpSyntaxLines[] = {
    "Syntax",
    "------",
    "Display help",
    "orvex --help",
    "",
    "Get the CRS list",
    "orvex --metadataFile=metadataFilePathName --getCRSlist",
    "",
    "Get the definition domain of a CRS",
    "orvex --metadataFile=metadataFilePathName --getValidityArea "
    "--sourceCRS=SourceGeodeticCRSid.SourceVerticalCRSid",
    "",
    "Run test",
    "orvex --runTest --sourcePathname=testFilePathName",
    "",
    "Operate a point",
    "orvex --metadataFile=metadataFilePathName --sourceCRS=SourceGeodeticCRSid.SourceVerticalCRSid "
    "--sourceFormat=sourceFormatId.sourceLinearUnit.sourceAngularUnit "
    "--targetCRS=TargetGeodeticCRSid.TargetVerticalCRSid "
    "--targetFormat=targetFormatId.targetLinearUnit.targetAngularUnit coord1 coord2 [coord3]",
    "",
    "Example",
    "-------",
    "The source file datafile.txt contains points expressed in the projected CRS whose code is "
    "NTFLAMB3 (NTF Lambert 3). Their format is IEN (id easting northing). They will be transform "
    "in the geographic CRS whose code is WGS84G in the format ILP (id longitude latitude) and "
    "written in the file outfile.txt. The codes and other metadata are defined in the file "
    "ZAVF.xml. The command line is:",
    "orvex --sourceCRS=NTFLAMB3. --sourceFormat=IEN.METERS. --targetCRS=WGS84G. "
    "--targetFormat=ILP.METERS.DEGREES --metadataFile=data/ZAVF.xml "
    "--sourcePathname=./datafile.txt --targetPathname=./outfile.txt",
};

}  // namespace

// Walks the arguments from 1, as argv[0] is the program name, and hands each option to
// ApplyOption. The first argument that is no option ends the options, so they all have to come
// before the coordinates. On a normal return `*index` is the first argument not consumed; on a bad
// argument a std::string is thrown and the record keeps what was applied until then.
void ParseCommandLine(OptionsRecord* record, int argc, const char* const* argv, int* index,
                      PathAtSign atSign) {
    // The record is reset even when `argv` is null, so values of an earlier parse never carry
    // over.
    ResetOptions(record);
    *index = 1;
    if (argv == nullptr) return;
    while (*index < argc) {
        const std::string argument = argv[*index] != nullptr ? argv[*index] : "";
        if (argument.compare(0, 2, "--") == 0) {
            const std::string text = argument.substr(2);
            const OptionDefinition* row = FindLongOption(text);
            if (row == nullptr) ThrowError(ERR_INVALID_LONG_OPTION, argument);
            // A long option takes its value only after '=', never from the next argument.
            // "--sourceCRS=" has one character more than the name and is reported as lacking its
            // argument; "--sourceCRS" alone reaches the last branch and is reported as an invalid
            // long option.
            const std::size_t nameLength = std::strlen(row->longName);
            if (row->argument == OPTION_NO_ARGUMENT) {
                ApplyOption(row->shortName, std::string(), record, atSign);
            } else if (text.size() == nameLength + 1) {
                ThrowError(ERR_INVALID_OPTION_WITHOUT_ARGUMENT, argument);
            } else if (text.size() > nameLength && text[nameLength] == '=') {
                ApplyOption(row->shortName, text.substr(nameLength + 1), record, atSign);
            } else {
                ThrowError(ERR_INVALID_LONG_OPTION, argument);
            }
            ++*index;
            continue;
        }
        // The letter test lets negative coordinates through: "-5.2" has a digit after the dash, so
        // it is taken as the first value and not as an option.
        const bool dashLetter = argument.size() >= 2 && argument[0] == '-' && IsLetter(argument[1]);
        if (dashLetter) {
            const OptionDefinition* row = FindShortOption(argument[1]);
            if (row == nullptr) ThrowError(ERR_INVALID_SHORT_OPTION, argument);
            if (row->argument == OPTION_NO_ARGUMENT) {
                ApplyOption(row->shortName, std::string(), record, atSign);
            } else if (argument.size() > 2) {
                ApplyOption(row->shortName, argument.substr(2), record, atSign);
            } else if (*index + 1 < argc) {
                // The next argument is taken as the value whatever it looks like, so "-e -5" reads
                // -5. This step moves to the value, the one below moves past it.
                ++*index;
                ApplyOption(row->shortName, argv[*index] != nullptr ? argv[*index] : "", record,
                            atSign);
            } else {
                ThrowError(ERR_INVALID_OPTION_WITHOUT_ARGUMENT, argument);
            }
            ++*index;
            continue;
        }
        // The first value: it and every argument after it are the point's coordinates.
        ReadPositionalValues(argc, argv, record, index);
        return;
    }
}

// Each helper returns false for letters that are not its own, and the chain stops at the first
// that returns true. No letter belongs to two helpers, so their order does not affect the result.
// Switches and modes ignore `value`.
void ApplyOption(char letter, const std::string& value, OptionsRecord* record, PathAtSign atSign) {
    const bool applied =
        ApplyTextOption(letter, value, record) || ApplyGridLoading(letter, value, record) ||
        ApplyPathOption(letter, value, record, atSign) || ApplyIdPair(letter, value, record) ||
        ApplyFormatOption(letter, value, record) || ApplyNumberOption(letter, value, record) ||
        ApplySwitch(letter, record) || ApplyModeFlag(letter, record);
    // The usage option, and any letter of no option.
    if (!applied) throw std::string(ErrorCode[ERR_UNKNOWN]);
}

// Pairs arguments with the letters of the source format, one each, which is why the format option
// must already be applied. With "IEN", the arguments "P1 600000 200000" set the id to "P1" and
// then the members PointCoordinate gives for 'E' and 'N'.
void ReadPositionalValues(int argc, const char* const* argv, OptionsRecord* record, int* index) {
    const std::string& format = record->source.formatId;
    std::string readSoFar;
    std::size_t position = 0;
    for (; *index < argc; ++*index, ++position) {
        const std::string argument = argv[*index] != nullptr ? argv[*index] : "";
        // Collects the values met so far, so that an error shows them up to and including the one
        // that failed.
        readSoFar += " " + argument;
        const char letter = position < format.size() ? format[position] : '\0';
        bool read = false;
        if (letter == 'I') {
            std::istringstream in(argument);
            std::string word;
            // Leading white space is skipped and only the first word is kept as the id; an empty
            // or blank argument yields no word and is refused.
            if (in >> word) {
                record->point.id = word;
                read = true;
            }
        } else if (double* member = PointCoordinate(&record->point, letter)) {
            read = ReadWholeDouble(argument, *member);
        }
        if (!read) ThrowError(ERR_INVALID_OPTION_OR_ARGUMENT, readSoFar);
    }
    // Too few values: "IEN" with two arguments ends at position 2, below 3. A command line of
    // options only never gets here, as the parser calls this function at the first value.
    if (position < format.size()) ThrowError(ERR_BAD_COORDINATE_INPUT, readSoFar);
}

// Runs a command line held in one string through the same parser as a real one, then makes the
// format, unit and digit calls that ParseCommandLine does not make itself. Words are cut at white
// space without quoting, and runs of white space give no empty words.
void ParseCommandString(const std::string& commandLine, OptionsRecord* record) {
    std::vector<std::string> words;
    std::string word;
    for (char c : commandLine) {
        if (IsWhiteSpace(c)) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);

    std::vector<const char*> argv;
    argv.reserve(words.size() + 1);
    // Stands in the place of the program name, which the parser skips.
    argv.push_back("");
    // The pointers refer to the strings in `words`, so `words` must stay unchanged until the
    // parser has returned.
    for (const std::string& w : words) argv.push_back(w.c_str());
    int index = 0;
    ParseCommandLine(record, static_cast<int>(argv.size()), argv.data(), &index);
    CheckEndpointFormat(record, SourceSide);
    CheckAngularUnit(record, TargetSide);
    // Uses the display precision and the target's angular unit, so it has to follow the parse that
    // sets them.
    SetDisplayDigits(record->displayPrecision, record->target.angularUnit, &record->point.display);
}

std::string HelpText() {
    std::string text = LibraryVersionLabel + LibraryVersion + "\n\n";
    for (std::size_t i = 0; i < std::size(HelpHeaderLines); ++i) {
        if (i > 0) text += "\n";
        text += HelpHeaderLines[i];
    }
    text += "\n";
    // Groups are printed in number order from 0, and the first number without a row ends the loop.
    // Group numbers in OptionTable therefore have to run without a gap, or the groups behind it
    // are not shown.
    for (int group = 0;; ++group) {
        bool groupHasRow = false;
        for (const OptionDefinition& row : OptionTable) {
            if (row.group != group) continue;
            // Set before the short-name test, so a group made up only of rows without a letter
            // prints nothing but does not end the list.
            groupHasRow = true;
            if (row.shortName == '\0') continue;
            // Fixed columns: 1 + 10 characters for the letter, 2 + 23 for the long name and 6 for
            // the argument mark, so the description starts after 42 characters unless the long
            // name exceeds 23.
            text += "-" + LeftJustified(std::string(1, row.shortName), 10);
            text += "--" + LeftJustified(row.longName, 23);
            text += row.argument != OPTION_NO_ARGUMENT ? "ok    " : "      ";
            text += Utf8(OptionHelp[row.helpIndex]) + "\n";
        }
        if (!groupHasRow) break;
    }
    text += "\n";
    for (std::size_t i = 0; i < std::size(HelpSyntaxLines); ++i) {
        if (i > 0) text += "\n";
        text += HelpSyntaxLines[i];
    }
    return text;
}

// The help goes to standard output and is flushed at once; the returned string is always empty and
// does not hold the text, which HelpText gives.
std::string PrintHelp() {
    std::cout << HelpText();
    std::cout.flush();
    return std::string();
}
