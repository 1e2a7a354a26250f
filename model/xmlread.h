// Typed value readers over parsed tinyxml2 elements, shared by every XML document of the system
// (catalogues, grid-header sidecars, KML and GPX point files, the options file).
//
// One rule: a value is the attribute of that name on the element when it has one (even when the
// attribute does not convert), else the text of the element's first child element of that name,
// else a default (false, 0, 0.0, ""). The text of an element is its first text node
// (`ReadXmlText`). Names are the qualified names as written ("gml:name",
// "gco:Decimal", "xlink:href"), compared exactly; no namespace is resolved. The readers never
// report an error; only `ReadXmlMeasure` passes on the error of `UnitConvert`.
//
// Numbers are read independently of the locale: an int as an optionally signed decimal integer
// after leading white space (the rest of the text ignored; a value outside the range of int does
// not convert); a double as an optionally signed decimal number with optional fraction and
// exponent (the rest ignored; infinities, NaN and values that overflow do not convert). A bool is
// an int (non-zero is true) or exactly "true" or "false".
//
// A unit key is a `MeasureUnit` name, "" when no unit was written, or any other text the document
// held; a "uom" attribute becomes a unit key through `UnitCodeToKey` ("deg" gives "DEGREES").
#ifndef ORVEX_MODEL_XMLREAD_H
#define ORVEX_MODEL_XMLREAD_H

#include <string>

namespace tinyxml2 {
class XMLElement;
}

// The element's own text: its first text node (CDATA included), "" when it has none or the
// element is null. Text that follows a child element counts, so in <v><gml:name>X</gml:name>3</v>
// the text of v is "3".
std::string ReadXmlText(const tinyxml2::XMLElement* element);

// The attribute `name`, else the text of the first child element `name`, else "". A null element
// gives "".
std::string ReadXmlString(const tinyxml2::XMLElement* element, const std::string& name);

// The attribute or child value converted to bool; false when absent or not convertible.
bool ReadXmlBool(const tinyxml2::XMLElement* element, const std::string& name);

// The attribute or child value converted to int; 0 when absent or not convertible.
int ReadXmlInt(const tinyxml2::XMLElement* element, const std::string& name);

// The attribute or child value converted to double; 0.0 when absent or not convertible. A value
// read from a child element sets `unitKey` to that child's normalised "uom" ("" without one); an
// attribute, an absent value or a null element leave `unitKey` alone.
double ReadXmlDouble(const tinyxml2::XMLElement* element, const std::string& name,
                     std::string& unitKey);
// The same, discarding the unit.
double ReadXmlDouble(const tinyxml2::XMLElement* element, const std::string& name);

// An angle or other measure converted to the `MeasureUnit` `targetUnit`. When the child `name`
// holds a "gco:Decimal" child, that child's number is taken in degrees (whatever its "uom") and
// `unitKey` becomes its normalised "uom". Otherwise the value is read by `ReadXmlDouble` and
// converted from the unit that `unitKey` then names; with `unitKey` "" the value is returned
// unconverted, and a text that is no unit name counts as UNDEFINED. A null element gives 0.0.
// Throws the error of `UnitConvert` for a unit it cannot convert.
double ReadXmlMeasure(const tinyxml2::XMLElement* element, const std::string& name,
                      std::string& unitKey, int targetUnit);

// The identifier that the child `name` refers to: its "xlink:href" after the last '#' (the
// whole text without '#'). "" when the element is null or has no such child or attribute.
std::string ReadXmlHref(const tinyxml2::XMLElement* element, const std::string& name);

// A sexagesimal angle from the children "gml:degrees" (int; its attribute "direction" "S" or "W"
// makes the angle negative), "gml:minutes" (int) and "gml:secondes" (double), as a packed DMS
// number DD.MMSSsss. A negative degrees text makes the whole angle negative (-12 degrees 30
// minutes is -12.30), as does a direction; both together still give one minus. Absent parts count
// 0. Sets `unitKey` to "DMS"; a null element gives 0.0 and leaves it alone.
double ReadXmlDMS(const tinyxml2::XMLElement* element, std::string& unitKey);

// A value element that carries its own unit and label: sets `unitKey` to its normalised "uom"
// and `name` to its "gml:name", and returns its own text as a double (0.0 when not
// convertible). A null element gives 0.0 and leaves both alone.
double ReadXmlValueNameUom(const tinyxml2::XMLElement* element, std::string& unitKey,
                           std::string& name);

#endif  // ORVEX_MODEL_XMLREAD_H
