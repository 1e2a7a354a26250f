// Model object base, validity areas and boundary files.
#include "model/objects.h"

#include <tinyxml2.h>

#include <cmath>
#include <fstream>
#include <string_view>
#include <utility>

#include "model/angles.h"
#include "model/files.h"
#include "model/json.h"
#include "model/names.h"
#include "model/numbers.h"
#include "model/text.h"
#include "model/xmlread.h"

// ---------------------------------------------------------------------------------------------
// OrvexObject
// ---------------------------------------------------------------------------------------------

void OrvexObject::Reset() {
    // Clears the identity only. An override must call this as well, as OrvexBoundedObject::Reset
    // does, or the old name and identifiers would outlive the reset.
    name.clear();
    idCopy.clear();
    epsgCode.clear();
    id.clear();
    messageBearer = nullptr;
}

void OrvexObject::ReadGmlNames(const tinyxml2::XMLElement* element) {
    if (element == nullptr) return;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement("gml:name");
         child != nullptr; child = child->NextSiblingElement("gml:name")) {
        const std::string text = ReadXmlText(child);
        const std::string codeSpace = ReadXmlString(child, "codeSpace");
        if (codeSpace.empty()) {
            // An empty text leaves `name` empty, so a later element can still fill it. A name set
            // before the call is kept too, so an object that is read again needs Reset first.
            if (name.empty()) name = text;
        } else if (codeSpace == "OGP") {
            if (epsgCode.empty()) epsgCode = TextAfterLastChar(text, ':');
        }
    }
}

// ---------------------------------------------------------------------------------------------
// OrvexBoundedObject
// ---------------------------------------------------------------------------------------------

void OrvexBoundedObject::Reset() {
    OrvexObject::Reset();
    WestBound = 0.0;
    EastBound = 0.0;
    NorthBound = 0.0;
    SouthBound = 0.0;
    area = 0.0;
    boundsUnit = 0;
    hasPolygon = false;
    // Gives up this object's share only; copies that hold the same polygon keep it.
    polygon.reset();
}

// The bounds are taken as they stand, without conversion. The name, the identifiers and the
// message bearer of this object stay as they are.
void OrvexBoundedObject::CopyBounds(const OrvexBoundedObject& other) {
    WestBound = other.WestBound;
    EastBound = other.EastBound;
    NorthBound = other.NorthBound;
    SouthBound = other.SouthBound;
    area = other.area;
    boundsUnit = other.boundsUnit;
    hasPolygon = other.hasPolygon;
    polygon = other.polygon;
}

void OrvexBoundedObject::SetPolygon(const BoundaryPolygon& boundary) {
    // A new polygon replaces the pointer and the old one is not changed, so copies of this object
    // that share the old one do not see the difference. Until the caller sets `hasPolygon`,
    // IsInside goes on using the box.
    polygon = std::make_shared<const BoundaryPolygon>(boundary);
}

void OrvexBoundedObject::SetUnitFromName(const std::string& unitName) {
    SetIndexWhenFound(unitName, MeasureUnit, boundsUnit);
}

bool OrvexBoundedObject::IsInside(double lon, double lat) const {
    if (hasPolygon) return polygon != nullptr && IsInsidePolygon(lon, lat, *polygon);
    // Longitudes are compared as numbers, with no wrap at 360 degrees: 190 degrees is outside a
    // box from -180 to 180. A NaN coordinate fails the comparisons and is outside.
    return lon >= WestBound && lon <= EastBound && lat <= NorthBound && lat >= SouthBound;
}

namespace {

// Whether the closed intervals [a0, a1] and [b0, b1] share a point, by the ends of each lying in
// the other.
bool IntervalsMeet(double a0, double a1, double b0, double b1) {
    auto within = [](double x, double lo, double hi) { return x >= lo && x <= hi; };
    // The last two tests are needed when the first interval encloses the second: neither 0 nor 10
    // lies in [2, 3], but 2 lies in [0, 10].
    return within(a0, b0, b1) || within(a1, b0, b1) || within(b0, a0, a1) || within(b1, a0, a1);
}

}  // namespace

bool OrvexBoundedObject::Overlaps(const OrvexBoundedObject& other) const {
    // Only the boxes count, even with `hasPolygon` set, so two objects whose polygons lie apart
    // can still overlap here.
    return IntervalsMeet(WestBound, EastBound, other.WestBound, other.EastBound) &&
           IntervalsMeet(SouthBound, NorthBound, other.SouthBound, other.NorthBound);
}

bool OrvexBoundedObject::HasNoBounds() const {
    // As an angle in radians this is a few micrometres on the ground, so only a box left at its
    // zero defaults, or as good as zero, passes. One larger bound is enough to count as given.
    constexpr double tiny = 1e-12;
    return std::fabs(WestBound) < tiny && std::fabs(EastBound) < tiny &&
           std::fabs(NorthBound) < tiny && std::fabs(SouthBound) < tiny;
}

std::string OrvexBoundedObject::GetValidityAreaText(int unit,
                                                    const std::string& outputFormat) const {
    const bool json = IsJsonOutput(outputFormat);
    auto entry = [json](const std::string& key, const std::string& value) {
        return json ? JsonQuoted(key) + ":" + JsonQuoted(value) : key + ":" + value;
    };
    auto bound = [unit](double value) {
        // The bounds are held in radians, so the conversion starts there and `boundsUnit` plays no
        // part.
        return DoubleToFixedText(UnitConvert(value, RADIANS, unit), 8);
    };
    std::string text = entry("ID", id);
    text += "," + entry("W", bound(WestBound));
    text += "," + entry("S", bound(SouthBound));
    text += "," + entry("E", bound(EastBound));
    text += "," + entry("N", bound(NorthBound));
    return json ? "{" + text + "}" : text;
}

// ---------------------------------------------------------------------------------------------
// Polygons
// ---------------------------------------------------------------------------------------------

bool IsInsidePolygon(double lon, double lat, const BoundaryPolygon& polygon) {
    constexpr double toDegrees = 180.0 / 3.141592653589793;
    const std::size_t count = polygon.vertices.size() / 2;
    if (count == 0) return false;
    const double sinLat = std::sin(lat);
    const double cosLat = std::cos(lat);
    auto azimuth = [&](std::size_t i) {
        const double vertexLon = polygon.vertices[2 * i];
        const double vertexLat = polygon.vertices[2 * i + 1];
        const double dLon = vertexLon - lon;
        // Great-circle azimuth in degrees, clockwise from north. Both arguments of the usual
        // formula are divided by cos(vertexLat), which is positive between the poles and so leaves
        // the angle unchanged. Longitudes 360 degrees apart give the same azimuth, since only the
        // sine and cosine of the difference enter.
        return std::atan2(std::sin(dLon), std::sin(vertexLat) * cosLat / std::cos(vertexLat) -
                                              std::cos(dLon) * sinLat) *
               toDegrees;
    };
    double sum = 0.0;
    double previous = azimuth(0);
    for (std::size_t i = 1; i < count; ++i) {
        const double current = azimuth(i);
        // Reduces each change to -180..180: from 170 to -170 the raw difference of -340 becomes
        // +20. Without this the sum would collapse to the last azimuth minus the first, which is 0
        // for any closed ring.
        sum += std::remainder(current - previous, 360.0);
        previous = current;
    }
    // The limit leaves 10 degrees of room below a full turn. Seen from its centre, a
    // counter-clockwise square gives four steps of -90, thus -360, and holds the point; without
    // the repeated first vertex it gives only -270 and does not.
    return sum + 1e-10 < -350.0;
}

// ---------------------------------------------------------------------------------------------
// Boundary files
// ---------------------------------------------------------------------------------------------

namespace {

constexpr std::size_t kLongitudeColumn = 1;  // columns 2 to 13
constexpr std::size_t kLatitudeColumn = 14;  // columns 15 to 26
constexpr std::size_t kFieldWidth = 12;
// The characters of a line that are kept: more than the columns that are read.
constexpr std::size_t kKeptLineLength = 256;

// Reads the field of a vertex line that starts at `column`: blanks, one decimal number
// (optional sign, digits with an optional fraction, optional exponent) and blanks. False when
// the field holds anything else or no finite number.
bool ReadVertexField(const std::string& line, std::size_t column, double& value) {
    // The line must reach `column`, because substr throws std::out_of_range for a start beyond the
    // end. A line that ends inside the field just gives a shorter view.
    return ReadNumber(std::string_view(line).substr(column, kFieldWidth), NumberRule::kWholeBlanked,
                      value);
}

[[noreturn]] void ThrowBadVertexLine(const std::string& path, long long lineNumber) {
    throw ErrorCode[ERR_BAD_BOUNDARY_VERTEX_LINE] + ": " + path + ":" + std::to_string(lineNumber);
}

}  // namespace

void ReadBoundaryFile(const std::string& path, std::vector<BoundaryPolygon>& polygons) {
    if (IsSpecialFile(path)) throw MessageFragment[FRAG_CANNOT_OPEN] + path;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) throw MessageFragment[FRAG_CANNOT_OPEN] + path;
    NoteInputFile(path);

    constexpr double toRadians = 3.141592653589793 / 180.0;
    // Polygons gather here and move to the caller's vector only after the whole file has been
    // accepted.
    std::vector<BoundaryPolygon> read;
    BoundaryPolygon block;
    bool inBlock = false;  // a label line was read and its end line not yet
    std::string line;
    long long lineNumber = 0;
    // Only the first columns of a line are read: the rest of a long line is dropped.
    while (ReadTextLine(in, line, kKeptLineLength)) {
        ++lineNumber;
        if (!inBlock) {
            block.label = line.substr(0, 2);
            block.vertices.clear();
            inBlock = true;
            continue;
        }
        // Tested only inside a block, so a label line that begins with "***" is still a label. A
        // block that ends right after its label is kept without vertices, and IsInsidePolygon
        // finds no point in it.
        if (line.compare(0, 3, "***") == 0) {
            read.push_back(std::move(block));
            // A moved-from block has unspecified contents, so it is replaced before the next use.
            block = BoundaryPolygon();
            inBlock = false;
            continue;
        }
        double lonDegrees = 0.0;
        double latDegrees = 0.0;
        // The length test comes first: it guarantees that both field starts exist before
        // ReadVertexField cuts them out.
        if (line.size() <= kLatitudeColumn ||
            !ReadVertexField(line, kLongitudeColumn, lonDegrees) ||
            !ReadVertexField(line, kLatitudeColumn, latDegrees) || std::fabs(lonDegrees) > 360.0 ||
            std::fabs(latDegrees) > 90.0) {
            ThrowBadVertexLine(path, lineNumber);
        }
        block.vertices.push_back(lonDegrees * toRadians);
        block.vertices.push_back(latDegrees * toRadians);
    }
    // Checked before the open block is judged, or a read error in the middle of a block would pass
    // as a shorter polygon.
    if (in.bad()) throw ErrorCode[ERR_TRUNCATED_BOUNDARY_FILE] + ": " + path;
    // A block with neither label nor vertices comes from an empty line after the last end line and
    // is dropped silently.
    if (inBlock) {
        if (!block.vertices.empty()) {
            read.push_back(std::move(block));
        } else if (!block.label.empty()) {
            // A label line with nothing after it: the file was cut.
            throw ErrorCode[ERR_TRUNCATED_BOUNDARY_FILE] + ": " + path;
        }
    }
    if (read.empty()) throw ErrorCode[ERR_TRUNCATED_BOUNDARY_FILE] + ": " + path;
    polygons.insert(polygons.end(), std::make_move_iterator(read.begin()),
                    std::make_move_iterator(read.end()));
}
