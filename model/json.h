// JSON output of a run, built as text: the echo of the run's options and the wrapper that puts a
// result or a message into an object after that echo, with the escaping that keeps every JSON
// text valid (RFC 8259).
//
// A run's output is JSON when its `outputFormat` holds exactly the four characters "JSON";
// "json", "JSON " and "" all mean plain text.
//
// Members are written as text: a text member is "key":"value", an object member is
// "key":{ + line end + inner members + }. Inside an object every member but the last is followed
// by "," and a line end, the last by a line end alone. Every value taken from outside (ids,
// paths, messages, coordinates in plain DMS) goes through `JsonEscape`.
#ifndef ORVEX_MODEL_JSON_H
#define ORVEX_MODEL_JSON_H

#include <string>

#include "model/records.h"

// The name of the JSON output format.
inline const std::string JsonOutputFormat = "JSON";

// True when outputFormat is exactly "JSON".
bool IsJsonOutput(const std::string& outputFormat);

// The text as the contents of a JSON string: '"' and '\' are preceded by '\', the control
// characters below 0x20 become \b \f \n \r \t or \u00XX, and every byte that is not part of a
// well-formed UTF-8 sequence becomes U+FFFD. Other characters are kept as they are.
std::string JsonEscape(const std::string& text);

// A JSON string: a double quote, JsonEscape(text), a double quote.
std::string JsonQuoted(const std::string& text);

// A text member: "key":"value", the value escaped.
std::string JsonTextMember(const std::string& key, const std::string& value);

// An object member: "key":{, a line end, the inner members as they are, then }.
std::string JsonObjectMember(const std::string& key, const std::string& inner);

// The members of one side, without braces: GeodeticCRSid, VerticalCRSid, FormatId, LinearUnit,
// AngularUnit, Pathname and Epoch= (the epoch by DoubleToText), each but the last followed by ","
// and a line end, the last by a line end.
std::string EndpointOptionsToJson(const EndpointOptions& side);

// The options echo; empty unless the record's outputFormat is JSON. Members: operation,
// metadataFile, boundaryFile, logPathname, source; for a point or a file run (operation empty,
// "conversion" or "transformation") also target and transformations (idGeodeticTransfoRequired,
// idVerticalTransfoRequired); then displayPrecision and input, the embedded point as the point
// writer gives its JSON members for a single point (an empty object for a run with a source
// data file). Every member is followed by "," and a line end, ready for the output member.
std::string OptionsToJson(const OptionsRecord* record);

// The text unchanged unless the record's outputFormat is JSON. Otherwise the whole JSON object:
// "{", a line end, the options echo, then the key "output", a colon, open, and either (isMessage)
// a text member "message" holding the escaped text, or the text itself, which is then JSON
// already; then close, a line end and "}". Callers pass "{" and "}" for a message or a result
// object.
std::string WrapOutputMessage(const OptionsRecord* record, const std::string& text,
                              const std::string& open, const std::string& close, bool isMessage);

#endif  // ORVEX_MODEL_JSON_H
