// Typed value readers over parsed tinyxml2 elements.
#include "model/xmlread.h"

#include <tinyxml2.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "model/angles.h"
#include "model/names.h"
#include "model/text.h"

namespace {

using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips leading white space and a '+' sign; returns where the number text starts, or null when
// what follows cannot start a number (a sign, then a digit or a '.' followed by a digit).
const char* NumberStart(const char* text) {
    if (text == nullptr) return nullptr;
    while (IsWhiteSpace(*text)) ++text;
    const char* p = text;
    if (*p == '+') {
        ++p;
        text = p;
    } else if (*p == '-') {
        ++p;
    }
    if (IsDigit(*p) || (*p == '.' && IsDigit(p[1]))) return text;
    return nullptr;
}

// The leading decimal integer of a text, as the scan format "%d" takes it; false when the text
// does not begin with one or it lies outside the range of int.
bool TextToIntValue(const char* text, int& value) {
    const char* start = NumberStart(text);
    if (start == nullptr || (*start != '-' && !IsDigit(*start)) ||
        (*start == '-' && !IsDigit(start[1]))) {
        return false;
    }
    const char* end = start;
    while (*end != '\0') ++end;
    int result = 0;
    const auto parsed = std::from_chars(start, end, result);
    if (parsed.ec != std::errc()) return false;
    value = result;
    return true;
}

// The leading decimal number of a text, as the scan format "%lf" takes it, without infinities,
// NaN or hexadecimal forms; false when the text does not begin with one or it overflows.
bool TextToDoubleValue(const char* text, double& value) {
    const char* start = NumberStart(text);
    if (start == nullptr) return false;
    const char* end = start;
    while (*end != '\0') ++end;
    double result = 0.0;
    const auto parsed = std::from_chars(start, end, result, std::chars_format::general);
    if (parsed.ec != std::errc() || !std::isfinite(result)) return false;
    value = result;
    return true;
}

bool TextToBoolValue(const char* text, bool& value) {
    int number = 0;
    if (TextToIntValue(text, number)) {
        value = number != 0;
        return true;
    }
    if (text == nullptr) return false;
    const std::string word = text;
    if (word == "true" || word == "false") {
        value = word == "true";
        return true;
    }
    return false;
}

const char* FirstText(const XMLElement* element) {
    if (element == nullptr) return nullptr;
    for (const tinyxml2::XMLNode* node = element->FirstChild(); node != nullptr;
         node = node->NextSibling()) {
        if (const tinyxml2::XMLText* text = node->ToText()) return text->Value();
    }
    return nullptr;
}

// The raw text of the value `name`: the attribute when there is one, else the text of the first
// child element of that name (then `child` is that element); null when there is neither or the
// child has no text.
const char* ValueText(const XMLElement* element, const std::string& name,
                      const XMLElement*& child) {
    child = nullptr;
    if (element == nullptr) return nullptr;
    if (const XMLAttribute* attribute = element->FindAttribute(name.c_str())) {
        return attribute->Value();
    }
    child = element->FirstChildElement(name.c_str());
    return FirstText(child);
}

}  // namespace

std::string ReadXmlText(const XMLElement* element) {
    const char* text = FirstText(element);
    return text != nullptr ? std::string(text) : std::string();
}

std::string ReadXmlString(const XMLElement* element, const std::string& name) {
    const XMLElement* child = nullptr;
    const char* text = ValueText(element, name, child);
    return text != nullptr ? std::string(text) : std::string();
}

bool ReadXmlBool(const XMLElement* element, const std::string& name) {
    const XMLElement* child = nullptr;
    bool value = false;
    if (!TextToBoolValue(ValueText(element, name, child), value)) return false;
    return value;
}

int ReadXmlInt(const XMLElement* element, const std::string& name) {
    const XMLElement* child = nullptr;
    int value = 0;
    if (!TextToIntValue(ValueText(element, name, child), value)) return 0;
    return value;
}

double ReadXmlDouble(const XMLElement* element, const std::string& name, std::string& unitKey) {
    const XMLElement* child = nullptr;
    const char* text = ValueText(element, name, child);
    if (child != nullptr) unitKey = UnitCodeToKey(ReadXmlString(child, "uom"));
    double value = 0.0;
    if (!TextToDoubleValue(text, value)) return 0.0;
    return value;
}

double ReadXmlDouble(const XMLElement* element, const std::string& name) {
    std::string unitKey;
    return ReadXmlDouble(element, name, unitKey);
}

double ReadXmlMeasure(const XMLElement* element, const std::string& name, std::string& unitKey,
                      int targetUnit) {
    if (element == nullptr) return 0.0;
    const XMLElement* child = element->FirstChildElement(name.c_str());
    if (child != nullptr && child->FirstChildElement("gco:Decimal") != nullptr) {
        unitKey = MeasureUnit[DEGREES];
        const double degrees = ReadXmlDouble(child, "gco:Decimal", unitKey);
        return UnitConvert(degrees, DEGREES, targetUnit);
    }
    const double value = ReadXmlDouble(element, name, unitKey);
    if (unitKey.empty()) return value;
    return UnitConvert(value, NameToIndex(unitKey, MeasureUnit), targetUnit);
}

std::string ReadXmlHref(const XMLElement* element, const std::string& name) {
    if (element == nullptr) return std::string();
    const XMLElement* child = element->FirstChildElement(name.c_str());
    if (child == nullptr) return std::string();
    return TextAfterLastChar(ReadXmlString(child, "xlink:href"), '#');
}

double ReadXmlDMS(const XMLElement* element, std::string& unitKey) {
    if (element == nullptr) return 0.0;
    unitKey = MeasureUnit[DMS];

    const XMLElement* degreesElement = element->FirstChildElement("gml:degrees");
    const std::string direction = ReadXmlString(degreesElement, "direction");
    const std::string degreesText = ReadXmlString(element, "gml:degrees");
    const std::size_t first = degreesText.find_first_not_of(" \t\n\r\v\f");
    const bool negativeDegrees = first != std::string::npos && degreesText[first] == '-';

    const int degrees = ReadXmlInt(element, "gml:degrees");
    DMSParts parts{};
    parts.negative = negativeDegrees || direction == "S" || direction == "W";
    parts.degrees = degrees == INT_MIN ? INT_MAX : std::abs(degrees);
    parts.minutes = ReadXmlInt(element, "gml:minutes");
    parts.seconds = ReadXmlDouble(element, "gml:secondes");
    return ComposeDMS(parts);
}

double ReadXmlValueNameUom(const XMLElement* element, std::string& unitKey, std::string& name) {
    if (element == nullptr) return 0.0;
    unitKey = UnitCodeToKey(ReadXmlString(element, "uom"));
    name = ReadXmlString(element, "gml:name");
    double value = 0.0;
    if (!TextToDoubleValue(FirstText(element), value)) return 0.0;
    return value;
}
