// The values of catalogue elements that the readers of both XML forms share, and that the
// legacy writer writes: the checks of catalogue numbers and of the units of defining
// parameters, the parameter values of the grouped form (which an own-form catalogue may hold
// too: a frame transformation or a conversion with "gml:usesValue" children), and the Helmert
// value sets with their exact number texts.
#ifndef ORVEX_OPERATIONS_CATALOGUE_CATALOGUE_VALUES_H
#define ORVEX_OPERATIONS_CATALOGUE_CATALOGUE_VALUES_H

#include <array>
#include <string>
#include <vector>

#include "operations/projections/conversion.h"
#include "operations/transformation.h"

namespace tinyxml2 {
class XMLElement;
}

// Whether a value text is blank (white space only): an absent value.
bool IsBlankCatalogueText(const std::string& text);

// Throws id + ": " + item + " \"" + text + "\"" + fault: a value of object `id` read as `item`
// that does not read.
[[noreturn]] void FailCatalogueValue(const std::string& id, const std::string& item,
                                     const std::string& text, const std::string& fault);

// Throws id + ": " + item + " uom " + the unit refusal of model/angles: an angle of object `id`
// read as `item` whose unit `unitKey` is no angular unit.
[[noreturn]] void FailCatalogueAngleUnit(const std::string& id, const std::string& item,
                                         const std::string& unitKey);

// One operation parameter of a grouped catalogue: its definition (id, name) and the value that
// the operation being read gives it. The own form passes an empty list.
struct OperationParameterEntry {
    std::string id;         // the parameter's "gml:id"
    std::string name;       // the parameter's "gml:name"
    std::string valueFile;  // the "gml:valueFile" of the current operation's value, "" if none
    std::string unitKey;    // unit key of the current operation's value
    double value = 0.0;     // the current operation's value, 0 when none
};
using OperationParameterList = std::vector<OperationParameterEntry>;

// A number of the catalogue that is present (`text` not blank) must read whole as a finite
// number (an int when `integer`); otherwise throws id + ": " + item + " \"" + text + "\"" + a
// text saying it is no finite number (no integer). A blank text is an absent value, which keeps
// its default.
void RequireCatalogueNumber(const std::string& id, const std::string& item, const std::string& text,
                            bool integer);

// `Conversion::SetParameter` of one defining parameter read as `item`, after its unit is checked:
// an angle whose unit is given, or whose value is not 0, must be in an angular unit, or the
// conversion id + ": " + item + " uom " + the unit refusal of model/angles is thrown.
void SetCatalogueParameter(Conversion& conversion, const std::string& item,
                           const std::string& parameterName, double value,
                           const std::string& unitKey);

// Clears the value members of every entry, then fills them from the "gml:usesValue" children
// of `operation`, in document order. Throws "valueOfParameter doesn't match (should not
// occur):" + id + ":\n" for a value whose reference names no entry (ids compare exactly), and
// the operation's id + ": gml:usesValue without gml:ParameterValue" for a value that holds none.
void ReadParameterValues(OperationParameterList& list, const tinyxml2::XMLElement* operation);

// The value of the first entry named `name`, 0.0 when there is none; a found entry adds 1 to
// `*count` (which may be null).
double GetParameterValue(const OperationParameterList& list, const std::string& name, int* count);

// Sets up the grouped frame transformation `element` (see grouped_reader.h) into
// `transformation`, whose identity and domain of validity are already read. Passes on the
// errors of `ReadParameterValues` and of the unit conversion of the initial values.
void SetUpGroupedTransformation(const tinyxml2::XMLElement* element, OperationParameterList& list,
                                Transformation& transformation);

// Fills the parameter values of the grouped conversion `element` and passes every entry, in
// list order, to `Conversion::SetParameter` (which ignores a value of 0).
void SetGroupedConversionParameters(const tinyxml2::XMLElement* element,
                                    OperationParameterList& list, Conversion& conversion);

// Fourteen Helmert values in the order TX, TY, TZ (metres), D (scale, ppm), RX, RY, RZ (the
// rotations, in the set's values unit), then the rates of the same seven.
using HelmertValues = std::array<double, 14>;

// The number of Helmert values a set needs so that none of its values is lost: 14 when any rate
// is not 0, else 7 when the scale or a rotation is not 0, else 3 (translations only, or all
// values 0). Not 0 means anything but exactly zero (a NaN counts as not 0).
int HelmertValuesNumber(const HelmertValues& values);

// All fourteen values in their order, each in its shortest text that reads back to the same
// double (`ExactDoubleText`), joined by ","; no blanks. A reader takes as many of them as the
// values number says, from the front.
std::string HelmertInitValuesText(const HelmertValues& values);

// The shortest decimal text (classic locale) that reads back as exactly `value`, in plain digits
// for magnitudes from 1e-5 to below 1e16: 0.1 gives "0.1", 6378137 gives "6378137", 700000 gives
// "700000" and 1e7 "10000000"; 1e-20 gives "1e-20"; "nan", "inf" and "-inf" for non-finite
// values.
std::string ExactDoubleText(double value);

#endif  // ORVEX_OPERATIONS_CATALOGUE_CATALOGUE_VALUES_H
