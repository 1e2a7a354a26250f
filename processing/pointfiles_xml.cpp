// KML and GPX point files: loading a source document, the placemark and waypoint readers, the
// KML header and the placemark and waypoint writers, XML escaping.
#include <tinyxml2.h>

#include <charconv>
#include <ostream>
#include <string_view>

#include "model/names.h"
#include "model/numbers.h"
#include "model/text.h"
#include "model/xmlread.h"
#include "processing/pointfiles.h"

namespace {

// Turns KML and GPX documents into point records and writes records back as KML or GPX elements.
// For reading, LoadXmlPointFile parses the file and yields its root, FirstXmlPoint and
// NextXmlPoint step from one point element to the next, and ReadXmlPoint fills a record from the
// current one. The elements belong to the tinyxml2 document, which has to outlive the whole walk;
// no position is stored between calls, so the caller passes root, element and kind each time. For
// writing, WriteKmlHeader goes before the placemarks, because they refer to a style defined there.
const std::string kKmlRoot = "kml";
const std::string kGpxRoot = "gpx";
const std::string kKmlPoint = "Placemark";
const std::string kGpxPoint = "wpt";
// Returned by reference for a kind without a point element, so it needs static storage.
const std::string kNoElement;
const std::string kDocument = "Document";
const std::string kFolder = "Folder";
const char* const kPoint = "Point";
const char* const kCoordinates = "coordinates";
const std::string kName = "name";
const std::string kLatitude = "lat";
const std::string kLongitude = "lon";
const std::string kElevation = "ele";

constexpr int kGeographicDecimals = 13;
constexpr int kElevationDecimals = 4;

const char* const kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Writes a number with `decimals` decimals, trailing zeros removed (the '.' stays); a value that
// rounds to zero is written without a sign.
void WriteNumber(std::ostream& out, double value, int decimals) {
    // The longest fixed text of a finite double with 13 decimals is a sign, 309 integer digits,
    // the point and the decimals: 324 characters.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A failed conversion writes no digits and sets failbit, so the caller learns of it from the
    // stream state.
    if (result.ec != std::errc()) {
        out.setstate(std::ios::failbit);
        return;
    }
    const char* end = result.ptr;
    // Zeros are dropped only behind a decimal point; otherwise 100 would shrink to 1. With 4
    // decimals, 12.5 becomes 12.5000 and then 12.5, while 3 becomes 3.0000 and then "3.", as the
    // loop stops at the point.
    if (std::string_view(buffer, static_cast<std::size_t>(end - buffer)).find('.') !=
        std::string_view::npos) {
        while (end - buffer > 1 && end[-1] == '0') --end;
    }
    // Has to follow the trimming and work on the text: -0.00001 with 4 decimals is not zero as a
    // value, but its text is "-0." by now.
    const std::string_view text =
        UnsignedZeroText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The length of the well-formed UTF-8 sequence that starts `text` at `i` and is a character XML
// allows, or 0.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    // Each multi-byte branch checks this before it looks at continuation bytes, since the text may
    // end in the middle of a sequence and byte(k) does not check its index.
    const std::size_t left = text.size() - i;
    const auto continuation = [&](std::size_t k) { return (byte(k) & 0xC0) == 0x80; };
    if (c < 0x80) return (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') ? 1 : 0;
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    // For the bytes C3 A9, A9 & C0 is 80, so the length is 2.
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && continuation(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !continuation(i + 1) || !continuation(i + 2)) return 0;
        const unsigned char c1 = byte(i + 1);
        if (c == 0xE0 && c1 < 0xA0) return 0;                          // overlong
        if (c == 0xED && c1 >= 0xA0) return 0;                         // surrogates
        if (c == 0xEF && c1 == 0xBF && byte(i + 2) >= 0xBE) return 0;  // U+FFFE, U+FFFF
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) {
            return 0;
        }
        const unsigned char c1 = byte(i + 1);
        if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
        if (c == 0xF4 && c1 >= 0x90) return 0;  // beyond U+10FFFF
        return 4;
    }
    // Reached by a stray continuation byte and by bytes that start no valid sequence: 0xC0, 0xC1
    // and 0xF5 upwards.
    return 0;
}

// Calls `sink` with the pieces of the escaped text.
template <typename Sink>
void EscapeXml(std::string_view text, Sink&& sink) {
    std::size_t plain = 0;  // start of the run of characters written as they are
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const char* entity = nullptr;
        switch (c) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '"':
                entity = "&quot;";
                break;
            case '\'':
                entity = "&apos;";
                break;
            default:
                break;
        }
        std::size_t length = 1;
        if (entity == nullptr) {
            length = Utf8Length(text, i);
            if (length > 0) {
                // A valid character only extends the pending run, which reaches the sink later as
                // one piece.
                i += length;
                continue;
            }
            // Only one byte is replaced, so a valid character right after a broken one is kept. A
            // text that ends in the cut-off bytes E2 82 yields two replacement characters.
            length = 1;
            entity = kReplacement;
        }
        // For a<b the sink gets "a", "&lt;" and, after the loop, "b". Between two neighbouring
        // special characters the piece is empty, so a sink has to accept empty pieces.
        sink(text.substr(plain, i - plain));
        sink(std::string_view(entity));
        i += length;
        plain = i;
    }
    sink(text.substr(plain));
}

void WriteEscaped(std::ostream& out, std::string_view text) {
    // The pieces are views without a terminating null, hence the write with an explicit length.
    EscapeXml(text, [&](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    });
}

bool HasValue(const tinyxml2::XMLElement* element, const std::string& name) {
    // A value may be an attribute, like lat and lon in GPX, or a child element, like ele. Testing
    // for presence apart from parsing lets ReadGpxWaypoint tell an absent elevation from an
    // unreadable one.
    return element->Attribute(name.c_str()) != nullptr ||
           element->FirstChildElement(name.c_str()) != nullptr;
}

// The lines of one KML icon style.
void WriteKmlStyle(std::ostream& out, const char* id, const char* iconScale,
                   const char* labelScale) {
    out << "<Style id=\"" << id << "\"> \n"
        << "<IconStyle> \n"
        << "    <color>ff00ffff</color> \n"
        << "    <scale>" << iconScale << "</scale> \n"
        << "    <Icon> \n"
        << "        <href>";
    WriteEscaped(out, KmlMarkerIconUrl);
    out << "</href> \n"
        << "    </Icon> \n"
        << "</IconStyle> \n"
        << "<LabelStyle> \n"
        << "    <color>ffffffff</color> \n"
        << "    <scale>" << labelScale << "</scale> \n"
        << "</LabelStyle> \n"
        << "</Style> \n";
}

bool IsNamed(const tinyxml2::XMLElement* element, const std::string& name) {
    // Compares the whole name, case included; tinyxml2 does not resolve namespaces, so
    // kml:Placemark does not match Placemark.
    return name == element->Name();
}

// A KML element whose features are read: Document and Folder.
bool IsKmlContainer(const tinyxml2::XMLElement* element) {
    return IsNamed(element, kDocument) || IsNamed(element, kFolder);
}

// The element after `element` in the document-order walk of the KML containers below `root`:
// its first child when `descend` is asked and it is a container, else the next sibling of it or
// of the nearest container around it. The walk keeps no stack: however deep the folders, it
// climbs back through the parents.
const tinyxml2::XMLElement* AfterInWalk(const tinyxml2::XMLElement* root,
                                        const tinyxml2::XMLElement* element, bool descend) {
    // An empty container has no child to return and falls through to the climb like any other
    // element.
    if (descend && IsKmlContainer(element)) {
        if (const tinyxml2::XMLElement* child = element->FirstChildElement()) return child;
    }
    // Take kml > Document > Folder > A, with a placemark B after the Folder. A has no sibling, so
    // the climb reaches the Folder and returns B. From B it reaches Document and then root, where
    // it ends before root's own siblings are looked at.
    for (const tinyxml2::XMLElement* at = element; at != nullptr && at != root;) {
        if (const tinyxml2::XMLElement* next = at->NextSiblingElement()) return next;
        const tinyxml2::XMLNode* parent = at->Parent();
        at = parent != nullptr ? parent->ToElement() : nullptr;
    }
    return nullptr;
}

// The first placemark at or after `element` in the walk.
const tinyxml2::XMLElement* SeekPlacemark(const tinyxml2::XMLElement* root,
                                          const tinyxml2::XMLElement* element) {
    // Elements other than Document and Folder are stepped over with all their content, so a
    // placemark nested in one is not visited.
    while (element != nullptr && !IsNamed(element, kKmlPoint)) {
        element = AfterInWalk(root, element, true);
    }
    return element;
}

[[noreturn]] void ThrowXmlFileError(const std::string& name, const std::string& path) {
    // The thrown object is a std::string, not an exception class, so a handler for std::exception
    // does not catch it.
    throw XmlPointFileMark + name + XmlPointFileMark + "\n" + path;
}

}  // namespace

int ReadGpxWaypoint(const tinyxml2::XMLElement* wpt, PointRecord* point) {
    // Reset before anything can fail, so that a reused record carries nothing over from an earlier
    // point.
    point->verticalInfo.clear();
    point->withoutHeight = false;
    if (wpt == nullptr) {
        point->id.clear();
        point->L = point->P = point->H = 0.0;
        return READ_TAG_NOT_FOUND;
    }
    // Set before the coordinates are checked, so a waypoint with a bad format still has its name.
    point->id = ReadXmlString(wpt, kName);
    double lon = 0.0;
    double lat = 0.0;
    double ele = 0.0;
    const bool hasElevation = HasValue(wpt, kElevation);
    // The numbers go into locals first, so a good longitude with a bad latitude leaves no
    // half-read position. A missing elevation is accepted, but one that is present and unreadable
    // rejects the whole waypoint.
    const bool read =
        HasValue(wpt, kLongitude) && HasValue(wpt, kLatitude) &&
        ReadNumber(ReadXmlString(wpt, kLongitude), NumberRule::kWhole, lon) &&
        ReadNumber(ReadXmlString(wpt, kLatitude), NumberRule::kWhole, lat) &&
        (!hasElevation || ReadNumber(ReadXmlString(wpt, kElevation), NumberRule::kWhole, ele));
    if (!read) {
        point->L = point->P = point->H = 0.0;
        return READ_BAD_FORMAT;
    }
    point->L = lon;
    point->P = lat;
    point->H = ele;
    // Tells a waypoint without ele from one at height 0, as H is 0 for both.
    point->withoutHeight = !hasElevation;
    return READ_OK;
}

int ReadKmlPlacemark(const tinyxml2::XMLElement* placemark, PointRecord* point) {
    point->verticalInfo.clear();
    point->withoutHeight = false;
    point->id = ReadXmlString(placemark, kName);
    const tinyxml2::XMLElement* where =
        placemark == nullptr ? nullptr : placemark->FirstChildElement(kPoint);
    const tinyxml2::XMLElement* coordinates =
        where == nullptr ? nullptr : where->FirstChildElement(kCoordinates);
    double values[3] = {0.0, 0.0, 0.0};
    int status = READ_TAG_NOT_FOUND;
    int parts = 0;
    if (coordinates != nullptr) {
        // One tuple: longitude, latitude and an optional altitude set apart by commas, each a
        // whole number.
        const std::string text = ReadXmlText(coordinates);
        // A view into `text`, which therefore has to stay unchanged until the loop ends.
        std::string_view rest = text;
        bool numbers = true;
        for (;;) {
            const std::size_t comma = rest.find(',');
            // Parts after the third are counted but not parsed, which keeps the index inside the
            // three values.
            if (parts < 3 &&
                !ReadNumber(rest.substr(0, comma), NumberRule::kWhole, values[parts])) {
                numbers = false;
            }
            ++parts;
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        // 10.5,47.2 has two parts and gives a point without height; 10.5,47.2,300 has three. Two
        // tuples such as 1,2,3 4,5,6 split into five parts and are a bad format, as is an empty
        // text, which counts as one part.
        status = numbers && (parts == 2 || parts == 3) ? READ_OK : READ_BAD_FORMAT;
    }
    if (status != READ_OK) values[0] = values[1] = values[2] = 0.0;
    point->L = values[0];
    point->P = values[1];
    point->H = values[2];
    point->withoutHeight = status == READ_OK && parts == 2;
    return status;
}

const std::string& XmlPointElementName(int kind) {
    if (kind == KIND_KML) return kKmlPoint;
    if (kind == KIND_GPX) return kGpxPoint;
    return kNoElement;
}

const tinyxml2::XMLElement* LoadXmlPointFile(tinyxml2::XMLDocument* document,
                                             const OptionsRecord* record) {
    const int kind = record->source.dataFileKind;
    if (kind != KIND_KML && kind != KIND_GPX) throw NotXmlPointFileMessage + "\n";
    const std::string& path = record->source.pathname;
    if (document->LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        ThrowXmlFileError(document->ErrorName(), path);
    }
    const std::string& rootName = kind == KIND_KML ? kKmlRoot : kGpxRoot;
    const tinyxml2::XMLElement* root = document->FirstChildElement(rootName.c_str());
    // A well-formed document of the other kind ends here, for example a GPX file whose kind is set
    // to KML.
    if (root == nullptr) ThrowXmlFileError(PointReadStatus[READ_TAG_NOT_FOUND], path);
    return root;
}

const tinyxml2::XMLElement* FirstXmlPoint(const tinyxml2::XMLElement* root, int kind) {
    if (root == nullptr) return nullptr;
    // Only direct children of the root are taken, so the points inside GPX tracks and routes are
    // not visited.
    if (kind == KIND_GPX) return root->FirstChildElement(kGpxPoint.c_str());
    if (kind != KIND_KML) return nullptr;
    // The walk starts at the first child, so placemarks directly under kml are found as well as
    // those in containers.
    return SeekPlacemark(root, root->FirstChildElement());
}

const tinyxml2::XMLElement* NextXmlPoint(const tinyxml2::XMLElement* root,
                                         const tinyxml2::XMLElement* element, int kind) {
    if (root == nullptr || element == nullptr) return nullptr;
    if (kind == KIND_GPX) return element->NextSiblingElement(kGpxPoint.c_str());
    if (kind != KIND_KML) return nullptr;
    return SeekPlacemark(root, AfterInWalk(root, element, false));
}

bool XmlHeightIsVertical(const EndpointOptions& side) { return !side.verticalCRSid.empty(); }

int ReadXmlPoint(const tinyxml2::XMLElement* element, const OptionsRecord* record,
                 PointRecord* point) {
    int status = READ_BAD_FORMAT;
    switch (record->source.dataFileKind) {
        case KIND_KML:
            status = ReadKmlPlacemark(element, point);
            break;
        case KIND_GPX:
            status = ReadGpxWaypoint(element, point);
            break;
        default:
            return status;
    }
    // The readers put the height in H; with a vertical CRS on the source side it moves to V. After
    // a failed read both end as 0. Without a vertical CRS, V is not written and keeps its earlier
    // value.
    if (XmlHeightIsVertical(record->source)) {
        point->V = point->H;
        point->H = 0.0;
    }
    return status;
}

void WriteKmlHeader(std::ostream& out, const OptionsRecord* record) {
    // kml and Document stay open so that the placemarks can go inside; whoever finishes the file
    // has to write both closing tags.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?> \n"
        << "<kml> \n"
        << "<Document> \n"
        << "<name> from orvex ";
    WriteEscaped(out, record->source.pathname);
    out << "</name>  \n"
        << "<StyleMap id=\"orvex_point\"> \n"
        << "<Pair> \n"
        << "    <key>normal</key> \n"
        << "    <styleUrl>#orvex_point_normal</styleUrl> \n"
        << "</Pair> \n"
        << "<Pair> \n"
        << "    <key>highlight</key> \n"
        << "    <styleUrl>#orvex_point_highlight</styleUrl> \n"
        << "</Pair> \n"
        << "</StyleMap> \n";
    // The ids have to match the two styleUrl references in the StyleMap above.
    WriteKmlStyle(out, "orvex_point_highlight", "1.1", "0.8");
    WriteKmlStyle(out, "orvex_point_normal", "0.8", "0.9");
}

void WriteGpxWaypoint(std::ostream& out, const PointRecord* point, double height) {
    // The height comes from the caller, so H or V can be written through the same function; the
    // record only decides whether it appears at all.
    out << "<wpt lat=\"";
    WriteNumber(out, point->P, kGeographicDecimals);
    out << "\" lon=\"";
    WriteNumber(out, point->L, kGeographicDecimals);
    out << "\">";
    // The GPX schema fixes the order of a waypoint's children, with ele before name.
    if (!point->withoutHeight) {
        out << "<ele>";
        WriteNumber(out, height, kElevationDecimals);
        out << "</ele>";
    }
    out << "<name>";
    WriteEscaped(out, point->id);
    out << "</name></wpt>\n";
}

void WriteKmlPlacemark(std::ostream& out, const PointRecord* point, double height) {
    out << "\t<Placemark>\n        <name>";
    WriteEscaped(out, point->id);
    out << "</name> \n"
        << "        <styleUrl>#orvex_point</styleUrl> \n"
        << "            <description>";
    // The height is written here and again as the third coordinate. Without one the description is
    // empty and the tuple has two parts, which ReadKmlPlacemark reads back as a point without
    // height.
    if (!point->withoutHeight) WriteNumber(out, height, kGeographicDecimals);
    out << "</description> \n"
        << "        <Point> \n"
        << "            <coordinates>";
    // KML puts longitude first, the reverse of the attribute order in WriteGpxWaypoint.
    WriteNumber(out, point->L, kGeographicDecimals);
    out.put(',');
    WriteNumber(out, point->P, kGeographicDecimals);
    if (!point->withoutHeight) {
        out.put(',');
        WriteNumber(out, height, kGeographicDecimals);
    }
    out << "</coordinates> \n"
        << "        </Point> \n"
        << "\t</Placemark> \n";
}

std::string XmlEscape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    EscapeXml(text, [&](std::string_view piece) { escaped.append(piece); });
    return escaped;
}
