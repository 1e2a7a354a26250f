// The options file of the graphical program: reader, text and writer.
#include "gui/optionsfile.h"

#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "model/angles.h"
#include "model/files.h"
#include "model/log.h"
#include "model/names.h"
#include "model/pointformat.h"
#include "model/text.h"
#include "model/xmlread.h"

namespace {

namespace fs = std::filesystem;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// The decimals of a double written in the default stream notation (`DoubleToText`).
constexpr int DefaultNotation = -1;

// Calls `visit` once per key of the options file, in the order of the file, with the key and
// the member it holds; a double comes with the decimals of its fixed notation.
template <typename Record, typename Visitor>
void VisitOptionKeys(Record& r, Visitor&& visit) {
    visit("appTitle", r.appTitle);
    visit("appCopyright", r.appCopyright);
    visit("appVersion", r.appVersion);
    visit("appDescription", r.appDescription);
    visit("appHelp", r.appHelp);
    visit("appStyle", r.appStyle);
    visit("appUserManual", r.appUserManual);
    visit("dataMode", r.dataMode);
    visit("logoFilename", r.logoFilename);
    visit("imageFilename", r.imageFilename);
    visit("iconFilename", r.iconFilename);
    visit("sourceDataPathname", r.source.pathname);
    visit("targetDataPathname", r.target.pathname);
    visit("metadataFile", r.metadataFile);
    visit("boundaryFile", r.boundaryFile);
    visit("menuTitle_help", r.menuTitle_help);
    visit("menuTitle_tool", r.menuTitle_tool);
    visit("menuTitle_zone", r.menuTitle_zone);
    visit("menuTitle_display", r.menuTitle_display);
    visit("sourceGeodeticFrameId", r.source.geodeticFrameId);
    visit("sourceVerticalFrameId", r.source.verticalFrameId);
    visit("targetGeodeticFrameId", r.target.geodeticFrameId);
    visit("targetVerticalFrameId", r.target.verticalFrameId);
    visit("sourceGeodeticCRSid", r.source.geodeticCRSid);
    visit("sourceVerticalCRSid", r.source.verticalCRSid);
    visit("targetGeodeticCRSid", r.target.geodeticCRSid);
    visit("targetVerticalCRSid", r.target.verticalCRSid);
    visit("geodeticTransfoId", r.geodeticTransfoId);
    visit("verticalTransfoId", r.verticalTransfoId);
    visit("sourceGeodeticCRStype", r.source.geodeticCRStype);
    visit("targetGeodeticCRStype", r.target.geodeticCRStype);
    visit("sourceDataFormat", r.source.formatId);
    visit("sourceEpoch", r.source.epoch, 4);
    visit("targetDataFormat", r.target.formatId);
    visit("targetEpoch", r.target.epoch, 4);
    visit("sourceDataUnit", r.source.angularUnit);
    visit("targetDataUnit", r.target.angularUnit);
    visit("sourceVerticalFrameAuthoritative", r.source.verticalFrameAuthoritative);
    visit("targetVerticalFrameAuthoritative", r.target.verticalFrameAuthoritative);
    visit("useSourceGeodeticCRS", r.source.useGeodeticCRS);
    visit("useTargetGeodeticCRS", r.target.useGeodeticCRS);
    visit("useSourceVerticalCRS", r.source.useVerticalCRS);
    visit("useTargetVerticalCRS", r.target.useVerticalCRS);
    visit("printCS", r.printCS);
    visit("displayBoundingBox", r.displayBoundingBox);
    visit("noPrintSppm", r.noPrintSppm);
    visit("noUseVerticalFrameAuthoritative", r.noUseVerticalFrameAuthoritative);
    visit("scrollArea", r.scrollArea);
    visit("plainDMS", r.plainDMS);
    visit("displayPrecision", r.displayPrecision, DefaultNotation);
    visit("separator", r.separator);
    visit("id", r.point.id);
    visit("X", r.point.X, 4);
    visit("Y", r.point.Y, 4);
    visit("Z", r.point.Z, 4);
    visit("L", r.point.L, 10);
    visit("P", r.point.P, 10);
    visit("H", r.point.H, 4);
    visit("E", r.point.E, 4);
    visit("N", r.point.N, 4);
    visit("V", r.point.V, 4);
}

// The white space that the XML reader drops from a text made only of it.
bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A text value as element content that reads back unchanged: '&' and '<' as entities, a carriage
// return (which the reader would turn into a line feed) and every character of a text made only
// of white space (which the reader would drop) as character references.
std::string EscapeText(const std::string& text) {
    bool onlySpace = !text.empty();
    for (char c : text) onlySpace = onlySpace && IsXmlSpace(c);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (onlySpace || c == '\r') {
            out += "&#" + IntToText(static_cast<unsigned char>(c)) + ";";
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else {
            out += c;
        }
    }
    return out;
}

// Writes each key as one line of the file.
struct KeyWriter {
    std::string& out;

    void Line(const char* key, const std::string& value) {
        out += "\t<";
        out += key;
        out += '>';
        out += value;
        out += "</";
        out += key;
        out += ">\n";
    }
    void operator()(const char* key, const std::string& member) { Line(key, EscapeText(member)); }
    void operator()(const char* key, const int& member) { Line(key, IntToText(member)); }
    void operator()(const char* key, const bool& member) { Line(key, member ? "1" : "0"); }
    void operator()(const char* key, const double& member, int decimals) {
        Line(key, decimals == DefaultNotation ? DoubleToText(member)
                                              : DoubleToFixedText(member, decimals));
    }
};

// Reads each key that the root holds (as an attribute or a child element) into its member; a key
// that is absent leaves its member as it is. A number (an epoch, the display precision, a
// coordinate of the point) must be the whole text of its key, as on the command line: "2015,5"
// is refused, never read as 2015.
struct KeyReader {
    const XMLElement* root;
    const std::string& path;

    bool Holds(const char* key) const {
        return root->FindAttribute(key) != nullptr || root->FirstChildElement(key) != nullptr;
    }
    void operator()(const char* key, std::string& member) const {
        if (Holds(key)) member = ReadXmlString(root, key);
    }
    void operator()(const char* key, int& member) const {
        if (Holds(key)) member = ReadXmlInt(root, key);
    }
    void operator()(const char* key, bool& member) const {
        if (Holds(key)) member = ReadXmlBool(root, key);
    }
    void operator()(const char* key, double& member, int) const {
        if (!Holds(key)) return;
        const std::string text = ReadXmlString(root, key);
        if (!ReadWholeDouble(text, member)) {
            throw OptionsFileKeyStart + key + ": \"" + text + "\"" + CatalogueValueNotNumber +
                "\n" + path;
        }
    }
};

[[noreturn]] void ThrowAboutFile(const std::string& message, const std::string& path) {
    throw std::string(message + "\n" + path);
}

// Runs `body`; a text it throws is written to the run's log (opened from `logPath` when no run
// is under way) and thrown again.
template <typename Body>
std::string LoggingErrors(const std::string& logPath, Body&& body) {
    try {
        body();
    } catch (const std::string& text) {
        RunLogScope scope(logPath);
        CurrentRunLog().WriteError(text);
        throw;
    }
    return std::string();
}

void ResetForFile(OptionsRecord* options, const std::string& path) {
    ResetOptions(options);
    options->optionsFilename = path;
}

void FillFromText(OptionsRecord* options, const std::string& text, const std::string& path,
                  std::vector<UnitKeyProblem>* unitProblems = nullptr) {
    if (text.size() > OptionsFileMaxBytes) ThrowAboutFile(OptionsFileTooLarge, path);
    XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        ThrowAboutFile(document.ErrorName(), path);
    }
    const XMLElement* root = document.FirstChildElement(OptionsRootElement.c_str());
    if (root == nullptr) {
        ThrowAboutFile(OptionsRootElement + " " + PointReadStatus[READ_TAG_NOT_FOUND], path);
    }
    VisitOptionKeys(*options, KeyReader{root, path});
    const std::pair<const char*, std::string*> units[] = {
        {"sourceDataUnit", &options->source.angularUnit},
        {"targetDataUnit", &options->target.angularUnit}};
    for (const auto& [key, unit] : units) {
        if (unit->empty() || IsAngularUnitName(*unit)) continue;
        const std::string message = OptionsFileKeyStart + key + ": " + NotAngularUnitMessage(*unit);
        if (unitProblems == nullptr) ThrowAboutFile(message, path);
        unitProblems->push_back({key, *unit, message});
        unit->clear();
    }
    SetDisplayDigits(options->displayPrecision, options->target.angularUnit,
                     &options->point.display);
}

// The whole file at `path`, refused beyond `OptionsFileMaxBytes` before it is read.
std::string FileContents(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::is_regular_file(status)) {
        ThrowAboutFile(MessageFragment[FRAG_CANNOT_OPEN], path);
    }
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        ThrowAboutFile(XMLDocument::ErrorIDToName(tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED),
                       path);
    }
    std::string text;
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > OptionsFileMaxBytes) ThrowAboutFile(OptionsFileTooLarge, path);
    }
    if (in.bad()) {
        ThrowAboutFile(XMLDocument::ErrorIDToName(tinyxml2::XML_ERROR_FILE_READ_ERROR), path);
    }
    return text;
}

void WriteFile(const OptionsRecord* options) {
    const std::string& path = options->optionsFilename;
    if (path.empty()) ThrowAboutFile(OptionsFileCannotWrite, path);
    // Written whole beside the file and put in its place, so that a failed write keeps it.
    if (!ReplaceFileContents(path, OptionsFileText(options))) {
        ThrowAboutFile(OptionsFileCannotWrite, path);
    }
}

}  // namespace

std::string ReadOptionsFile(OptionsRecord* options, const std::string& path) {
    return LoggingErrors(options->logPathname, [&] {
        ResetForFile(options, path);
        FillFromText(options, FileContents(path), path);
    });
}

std::string ReadOptionsFile(OptionsRecord* options, const std::string& path,
                            std::vector<UnitKeyProblem>* unitProblems) {
    unitProblems->clear();
    return LoggingErrors(options->logPathname, [&] {
        ResetForFile(options, path);
        FillFromText(options, FileContents(path), path, unitProblems);
    });
}

std::string ReadOptionsText(OptionsRecord* options, const std::string& text,
                            const std::string& path) {
    return LoggingErrors(options->logPathname, [&] {
        ResetForFile(options, path);
        FillFromText(options, text, path);
    });
}

std::string OptionsFileText(const OptionsRecord* options) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<" + OptionsRootElement + ">\n";
    VisitOptionKeys(*options, KeyWriter{out});
    out += "</" + OptionsRootElement + ">\n";
    return out;
}

std::string WriteOptionsFile(const OptionsRecord* options) {
    return LoggingErrors(options->logPathname, [&] { WriteFile(options); });
}
