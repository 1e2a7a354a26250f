// Base classes of the geodetic model and validity areas.
//
// `OrvexObject` carries an object's identity as the catalogue gives it (identifier, name, EPSG
// code) and the `MessageBearer` through which long operations report progress.
// `OrvexBoundedObject` adds a validity box (west, east, north and south bounds, radians) and an
// optional boundary polygon read from a boundary file; it answers whether a point lies inside and
// whether two boxes overlap.
//
// All objects are values: the catalogue holds them in vectors and copies them freely. A boundary
// polygon is shared by every copy of the object that was given it (`std::shared_ptr`) and freed
// with the last of them. Every class here has a virtual destructor, so that an object deleted
// through a base pointer is destroyed whole.
//
// Boundary file (`ReadBoundaryFile`). A text file of blocks, one block per polygon:
//   - a label line, whose first two characters are the polygon's label (the rest is ignored);
//   - vertex lines: longitude in columns 2 to 13 and latitude in columns 15 to 26 (column 1 is
//     the first character; columns 1 and 14 are not read), each a decimal number in degrees
//     with optional leading and trailing blanks inside its field;
//   - an end line whose first three characters are "***".
// Lines end at LF, CR or CR LF (`ReadTextLine`, model/text.h). A last block without its end line
// is kept when it has vertices; blank lines after the last block are ignored.
#ifndef ORVEX_MODEL_OBJECTS_H
#define ORVEX_MODEL_OBJECTS_H

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

// The interface through which library objects send texts (progress counts, grid-conversion
// notices) to their host. The graphical program implements it; the console program has none.
class MessageBearer {
  public:
    virtual ~MessageBearer() = default;
    // Shows the text; an implementation stores it in `message` first.
    virtual void DisplayMessage(std::string text) = 0;

    std::string message;  // the last message received; "" at first
};

// Root of the library's classes.
class OrvexObject {
  public:
    OrvexObject() = default;
    OrvexObject(const OrvexObject&) = default;
    OrvexObject(OrvexObject&&) = default;
    OrvexObject& operator=(const OrvexObject&) = default;
    OrvexObject& operator=(OrvexObject&&) = default;
    virtual ~OrvexObject() = default;

    // Restores the defaults: the four texts "", no message bearer.
    virtual void Reset();

    std::string GetName() const { return name; }
    std::string GetId() const { return id; }
    std::string GetEpsgCode() const { return epsgCode; }

    // Reads the name and the EPSG code from the element's "gml:name" children, in document order:
    // the first non-empty name without a "codeSpace" becomes `name` (when `name` is still empty);
    // the first name whose code space is exactly "OGP" gives `epsgCode`, the text after its last
    // ':' (when `epsgCode` is still empty). Other code spaces are ignored. A null element reads
    // nothing.
    void ReadGmlNames(const tinyxml2::XMLElement* element);

    std::string name;      // the first non-empty "gml:name" without a code space
    std::string idCopy;    // a second copy of the identifier (the readers store it in both)
    std::string epsgCode;  // the EPSG code, from the "gml:name" of code space "OGP"
    std::string id;        // the identifier ("gml:id" in the XML catalogue)
    // Where the object reports messages; null when there is none (the reporting code then writes
    // to the standard output). Not owned.
    MessageBearer* messageBearer = nullptr;
};

// A polygon that bounds a domain of validity.
struct BoundaryPolygon {
    std::string label;             // the (at most two) characters of its label line
    std::vector<double> vertices;  // longitude, latitude of each vertex in turn, radians
};

// An object with a geographic extent: a validity box and, optionally, a boundary polygon.
class OrvexBoundedObject : public OrvexObject {
  public:
    void Reset() override;

    // Copies the four bounds, `area`, `boundsUnit`, `hasPolygon` and the polygon (shared, not
    // duplicated) from another bounded object.
    void CopyBounds(const OrvexBoundedObject& other);

    // Gives the object its own copy of the polygon; `hasPolygon` is left to the caller.
    void SetPolygon(const BoundaryPolygon& boundary);

    // `boundsUnit` := the index of `unitName` in `MeasureUnit`; unchanged when it is no unit
    // name.
    void SetUnitFromName(const std::string& unitName);

    // Whether the point (radians) lies inside: with `hasPolygon`, inside the polygon (a flagged
    // object without a polygon contains nothing); otherwise inside the closed box
    // WestBound <= lon <= EastBound, SouthBound <= lat <= NorthBound. Allocates nothing.
    bool IsInside(double lon, double lat) const;

    // Whether the two boxes overlap: both their longitude intervals and their latitude intervals
    // intersect (inclusive; boxes that only touch overlap).
    bool Overlaps(const OrvexBoundedObject& other) const;

    // Whether a box was filled: `area` above 0.
    bool HasBox() const { return area > 0.0; }
    // Whether no bound was given: all four bounds below 1e-12 in magnitude.
    bool HasNoBounds() const;

    // The box as text in the `MeasureUnit` `unit`: ID:<id>,W:<w>,S:<s>,E:<e>,N:<n>, each bound
    // with 8 decimals and its trailing zeros removed (classic locale). With `outputFormat`
    // exactly "JSON", every key and value is quoted (JSON escapes applied) and the whole is
    // enclosed in braces. Throws the error of `UnitConvert` for a unit it cannot convert.
    std::string GetValidityAreaText(int unit, const std::string& outputFormat) const;

    double WestBound = 0.0;   // western longitude of the validity box, radians
    double EastBound = 0.0;   // eastern longitude, radians
    double NorthBound = 0.0;  // northern latitude, radians
    double SouthBound = 0.0;  // southern latitude, radians
    // |(NorthBound - SouthBound) x (WestBound - EastBound)|, set by whoever fills the box; 0 when
    // not computed.
    double area = 0.0;
    int boundsUnit = 0;       // `MeasureUnit` of the box as read (RADIANS after a catalogue read)
    bool hasPolygon = false;  // the boundary polygon, not the box, decides inside or outside
    // The boundary polygon, shared by the copies of this object; null when there is none.
    std::shared_ptr<const BoundaryPolygon> polygon;
};

// Whether the point (lon, lat, radians) lies inside the polygon, by the sum of the changes of
// azimuth from the point to the vertices taken in order. A ring whose vertices run
// counter-clockwise around the point (north up, east to the right) sums to about -360 degrees
// and holds it; a clockwise ring (about +360) and a point outside (about 0) do not. A ring is
// closed only when its last vertex repeats its first. A polygon of fewer than two numbers holds
// nothing; an odd trailing number is ignored. Points on an edge or a vertex are undecided.
// Allocates nothing.
bool IsInsidePolygon(double lon, double lat, const BoundaryPolygon& polygon);

// Appends every polygon of the boundary file at `path` to `polygons` (vertices in radians).
// Throws a text naming the file when it cannot be opened, when it is empty or holds no polygon,
// when its last block has a label but no vertex, and, with the line number, for a vertex line
// that is shorter than 15 characters, whose fields do not hold decimal numbers, or whose
// longitude is outside [-360, 360] or latitude outside [-90, 90] degrees. Nothing is appended
// when it throws.
void ReadBoundaryFile(const std::string& path, std::vector<BoundaryPolygon>& polygons);

#endif  // ORVEX_MODEL_OBJECTS_H
