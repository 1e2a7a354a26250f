// JSON echo of the options and the output wrapper.
#include "model/json.h"

#include <sstream>

#include "model/names.h"
#include "model/pointformat.h"
#include "model/text.h"

namespace {

// Builds JSON text by joining strings: the options of a run are echoed as members, and a result or
// message is wrapped with that echo into one object. Keys and text values pass through the
// escaping function, whereas nested objects and ready-made results are inserted as they are. The
// separators are part of the layout: a member followed by another ends with a comma and newline,
// the last one with a newline alone. Without a record, or with another output format, the echo is
// empty and the wrapper returns its text untouched.
const std::string kMemberEnd = ",\n";
const std::string kLastMemberEnd = "\n";

// Length of the well-formed UTF-8 sequence that starts at text[i], 0 when there is none
// (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF).
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
    // Bytes are compared as unsigned, since a plain char may be signed and 0xC2 would then be
    // negative.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        // After 0xE0, a second byte below 0xA0 would encode a value under U+0800, which fits in
        // two bytes.
        if (b0 == 0xE0) low = 0xA0;
        // After 0xED, second bytes from 0xA0 on would give the surrogates, which start at U+D800.
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        // F4 8F BF BF is U+10FFFF, the highest code point, so a second byte above 0x8F is refused.
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must precede the reads below, as a sequence cut off by the end of the text has no further
    // bytes to test.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

// An empty operation counts as a point or file run, so its echo includes the target and the
// transformations.
bool IsPointOrFileRun(const std::string& operation) {
    return operation.empty() || operation == OperationConversion ||
           operation == OperationTransformation;
}

}  // namespace

bool IsJsonOutput(const std::string& outputFormat) { return outputFormat == JsonOutputFormat; }

std::string JsonEscape(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER
                // Steps over one byte only, so what follows a bad lead byte is kept. For the bytes
                // C3 28, C3 becomes U+FFFD and 28 is then read afresh as "(".
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0x0F];
                } else {
                    out += static_cast<char>(c);
                }
                break;
        }
        ++i;
    }
    return out;
}

std::string JsonQuoted(const std::string& text) { return "\"" + JsonEscape(text) + "\""; }

std::string JsonTextMember(const std::string& key, const std::string& value) {
    return JsonQuoted(key) + ":" + JsonQuoted(value);
}

// The inner text is not escaped: it must already be JSON members, the last without a comma. Empty
// inner text still gives a valid empty object.
std::string JsonObjectMember(const std::string& key, const std::string& inner) {
    return JsonQuoted(key) + ":{\n" + inner + "}";
}

std::string EndpointOptionsToJson(const EndpointOptions& side) {
    return JsonTextMember("GeodeticCRSid", side.geodeticCRSid) + kMemberEnd +
           JsonTextMember("VerticalCRSid", side.verticalCRSid) + kMemberEnd +
           JsonTextMember("FormatId", side.formatId) + kMemberEnd +
           JsonTextMember("LinearUnit", side.linearUnit) + kMemberEnd +
           JsonTextMember("AngularUnit", side.angularUnit) + kMemberEnd +
           JsonTextMember("Pathname", side.pathname) + kMemberEnd +
           JsonTextMember("Epoch=", DoubleToText(side.epoch)) + kLastMemberEnd;
}

// A non-empty echo ends with a comma, so it is no complete object by itself; the caller has to add
// a further member and the braces.
std::string OptionsToJson(const OptionsRecord* record) {
    if (record == nullptr || !IsJsonOutput(record->outputFormat)) return "";
    std::string echo;
    echo += JsonTextMember("operation", record->operation) + kMemberEnd;
    echo += JsonTextMember("metadataFile", record->metadataFile) + kMemberEnd;
    echo += JsonTextMember("boundaryFile", record->boundaryFile) + kMemberEnd;
    echo += JsonTextMember("logPathname", record->logPathname) + kMemberEnd;
    echo += JsonObjectMember("source", EndpointOptionsToJson(record->source)) + kMemberEnd;
    if (IsPointOrFileRun(record->operation)) {
        echo += JsonObjectMember("target", EndpointOptionsToJson(record->target)) + kMemberEnd;
        echo += JsonObjectMember(
                    "transformations",
                    JsonTextMember("idGeodeticTransfoRequired", record->geodeticTransfoId) +
                        kMemberEnd +
                        JsonTextMember("idVerticalTransfoRequired", record->verticalTransfoId) +
                        kLastMemberEnd) +
                kMemberEnd;
    }
    echo += JsonTextMember("displayPrecision", DoubleToText(record->displayPrecision)) + kMemberEnd;

    // The embedded point is the input of a single-point run only; a run with a source data file
    // echoes an empty input object.
    std::string input;
    // With a source path, input stays empty and the member is still written, which keeps the key
    // present in both cases.
    if (record->source.pathname.empty()) {
        std::ostringstream stream;
        PrepareOutputStream(stream);
        int position = 0;
        WritePointRecord(stream, record, &record->point, &position, record->source.formatId);
        input = stream.str() + kLastMemberEnd;
    }
    echo += JsonObjectMember("input", input) + kMemberEnd;
    return echo;
}

// For a message, text is plain and gets escaped; otherwise it must already be JSON that fits
// between open and close. With open "{", close "}" and the message "done", the last member is
// "output":{"message":"done"}. In the plain-text case open and close are ignored.
std::string WrapOutputMessage(const OptionsRecord* record, const std::string& text,
                              const std::string& open, const std::string& close, bool isMessage) {
    if (record == nullptr || !IsJsonOutput(record->outputFormat)) return text;
    std::string wrapped = "{\n" + OptionsToJson(record) + JsonQuoted("output") + ":" + open;
    wrapped += isMessage ? JsonTextMember("message", text) : text;
    wrapped += close + "\n}";
    return wrapped;
}
