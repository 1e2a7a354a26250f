// The reader of the legacy text catalogue: its key lines into a `LegacyMetadataSet`.

#include "operations/catalogue/legacy_reader.h"

#include <fstream>

#include "model/angles.h"
#include "model/names.h"
#include "model/text.h"

namespace {

const std::string kVersion4 = "V4";
const std::string kVersion5 = "V5";
const std::string kUtm = "UTM";
constexpr int kUtmVariant = 999999;
constexpr int kUtmZones = 60;

// Delimiters of the first token of a line, and of the others.
constexpr std::string_view kFirstDelimiters = " ";
constexpr std::string_view kDelimiters = " \t";

enum class LineStatus { End, Line, TooLong };

// Reads the next line (without its line end, `ReadTextLine`) into `line`, at most
// `LegacyMaxLineLength` characters.
LineStatus ReadLine(std::istream& in, std::string& line) {
    bool longer = false;
    if (!ReadTextLine(in, line, LegacyMaxLineLength, &longer)) return LineStatus::End;
    return longer ? LineStatus::TooLong : LineStatus::Line;
}

// The fields of one key line after its key, read in order; every error names the line.
class KeyLine {
  public:
    KeyLine(const std::string& path, long long lineNumber, const std::string& key,
            LineTokens& tokens)
        : path_(path), lineNumber_(lineNumber), key_(key), tokens_(tokens) {
        LineTokens counter = tokens;
        std::string token;
        while (counter.Next(token, kDelimiters)) {
            if (fieldCount_ == 0) record_ = token;
            ++fieldCount_;
        }
    }

    [[noreturn]] void Fail(const std::string& text) const {
        throw path_ + LegacyLineSeparator + std::to_string(lineNumber_) + CatalogueFileSeparator +
            text;
    }

    void Require(int needed) const {
        if (fieldCount_ < needed) {
            Fail(key_ + LegacyLineTooShort + IntToText(fieldCount_) + LegacyFieldsNeeded +
                 IntToText(needed));
        }
    }

    std::string Text() {
        ++field_;
        return tokens_.Next(kDelimiters);
    }

    // The next token as the code of an angle's unit (`UnitCodeToKey`), which must name an
    // angular unit.
    std::string AngularUnitCode() {
        const std::string code = Text();
        if (!IsAngularUnitName(UnitCodeToKey(code))) {
            Fail(key_ + " " + record_ + LegacyFieldPrefix + IntToText(field_) +
                 LegacyFieldNotAngularUnit + code);
        }
        return code;
    }

    // The next token and every further one, joined by single blanks.
    std::string Rest() {
        ++field_;
        std::string text = tokens_.Next(kDelimiters);
        AppendRemainingTokens(text, tokens_);
        return text;
    }

    double Double() {
        const std::string text = Text();
        double value = 0.0;
        if (!text.empty() && !ReadWholeDouble(text, value)) {
            FailNumber(text);
        }
        return value;
    }

    int Int() {
        const std::string text = Text();
        int value = 0;
        if (!text.empty() && !ReadWholeInt(text, value)) {
            FailNumber(text);
        }
        return value;
    }

    // The number of fields of the line after its key.
    int FieldCount() const { return fieldCount_; }

  private:
    [[noreturn]] void FailNumber(const std::string& text) const {
        Fail(key_ + " " + record_ + LegacyFieldPrefix + IntToText(field_) + LegacyFieldNotNumber +
             text);
    }

    const std::string& path_;
    long long lineNumber_;
    const std::string& key_;
    LineTokens& tokens_;
    int fieldCount_ = 0;
    int field_ = 0;
    std::string record_;  // the line's first field: the code or id of its record
};

// The first word of a name (the text up to its first blank).
std::string FirstWord(const std::string& name) { return name.substr(0, name.find(' ')); }

void AppendUtmProjections(LegacyMetadataSet& lms) {
    for (int zone = 1; zone <= kUtmZones; ++zone) {
        for (bool south : {false, true}) {
            LegacyPRC prc;
            prc.code = kUtm + IntToText(zone) + (south ? "S" : "N");
            prc.variant = 0;
            prc.x0 = 500000.0;
            prc.y0 = south ? 1e7 : 0.0;
            prc.meridianCode = "01";
            prc.unitCode = "02";
            prc.lambda0 = 6.0 * zone - 183.0;
            prc.k0 = 0.9996;
            prc.projectionType = 2;
            prc.name = kUtm + " " + IntToText(zone) + (south ? " S" : " N");
            lms.vPRC.push_back(prc);
        }
    }
}

void AppendUtmZones(LegacyMetadataSet& lms, const std::string& systemCode,
                    const std::string& base) {
    for (int zone = 1; zone <= kUtmZones; ++zone) {
        for (bool south : {false, true}) {
            LegacyPROJ proj;
            proj.systemCode = systemCode;
            proj.projectionCode = kUtm + IntToText(zone) + (south ? "S" : "N");
            proj.unitCode = "02";
            proj.west = 6.0 * zone - 186.0;
            proj.east = 6.0 * zone - 180.0;
            proj.south = south ? -90.0 : 0.0;
            proj.north = south ? 0.0 : 90.0;
            proj.crsId = base + proj.projectionCode;
            proj.name = kUtm + " " + IntToText(zone) + (south ? "S" : "N");
            lms.vPROJ.push_back(proj);
        }
    }
}

// A code that may be absent: "" when its number value is 0 ("0" means none).
std::string OptionalCode(const std::string& code) {
    return TextToDouble(code) == 0.0 ? std::string() : code;
}

// The parsers of the legacy keys, one per key: each reads the fields of its line (after the key)
// and appends its record to `lms`, the version ("V4" or "V5") deciding the fields of some.

void ReadKEYREG(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    const std::string code = line.Text();
    if (!code.empty()) {
        lms.KEYREG = code;
    }
}

void ReadELG(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    line.Require(2);
    LegacyELG r;
    r.code = line.Text();
    r.a = line.Double();
    r.b = line.Double();
    r.inverseFlattening = line.Double();
    r.e2 = line.Double();
    r.name = line.Rest();
    lms.vELG.push_back(r);
}

void ReadLGO(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    line.Require(3);
    LegacyLGO r;
    r.code = line.Text();
    r.unitCode = line.AngularUnitCode();
    r.longitude = line.Double();
    r.name = line.Rest();
    lms.vLG0.push_back(r);
}

void ReadREG(KeyLine& line, const std::string& version, LegacyMetadataSet& lms) {
    line.Require(4);
    LegacyREG r;
    r.code = line.Text();
    r.ellipsoidCode = line.Text();
    r.meridianCode = line.Text();
    r.dimension = line.Text();
    if (version == kVersion5) {
        r.crsIdBase = line.Text();
    }
    r.name = line.Rest();
    if (version == kVersion4) {
        r.crsIdBase = FirstWord(r.name);
    }
    lms.vREG.push_back(r);
}

void ReadREA(KeyLine& line, const std::string& version, LegacyMetadataSet& lms) {
    line.Require(2);
    LegacyREA r;
    r.code = line.Text();
    if (version == kVersion5) {
        r.verticalCrsId = line.Text();
    }
    r.name = line.Rest();
    if (version == kVersion4) {
        r.verticalCrsId = FirstWord(r.name);
    }
    lms.vREA.push_back(r);
}

void ReadTSG0(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    line.Require(5);
    LegacyTSG0 r;
    r.source = line.Text();
    r.target = line.Text();
    r.tx = line.Double();
    r.ty = line.Double();
    r.tz = line.Double();
    lms.vTSG0.push_back(r);
}

// Kept only when its source and target differ.
void ReadTSG(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    line.Require(11);
    LegacyTSG r;
    r.id = line.Text();
    r.source = line.Text();
    r.target = line.Text();
    r.precisionCode = line.Int();
    for (double& value : r.parameters) {
        value = line.Double();
    }
    r.epoch = line.Double();
    if (r.source != r.target) {
        lms.vTSG.push_back(r);
    }
}

// The values are stored as offset, third, fourth, first, second angle, in radians.
void ReadTSV(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    line.Require(6);
    LegacyTSV r;
    r.id = line.Text();
    r.geodeticCode = OptionalCode(line.Text());
    r.secondVerticalCode = OptionalCode(line.Text());
    r.verticalCode = line.Text();
    r.precisionCode = line.Int();
    const double offset = line.Double();
    const double first = line.Double();
    const double second = line.Double();
    const double third = line.Double();
    const double fourth = line.Double();
    r.values = {offset, UnitConvert(third, SECONDS, RADIANS), UnitConvert(fourth, SECONDS, RADIANS),
                UnitConvert(first, DEGREES, RADIANS), UnitConvert(second, DEGREES, RADIANS)};
    lms.vTSV.push_back(r);
}

// The code "UTM" with the variant 999999 stands for the 120 UTM projections.
void ReadPRC(KeyLine& line, const std::string& version, LegacyMetadataSet& lms) {
    line.Require(2);
    LegacyPRC r;
    r.code = line.Text();
    r.variant = line.Int();
    if (r.code == kUtm && r.variant == kUtmVariant) {
        AppendUtmProjections(lms);
        return;
    }
    line.Require(version == kVersion4 ? 14 : 13);
    if (version == kVersion4) {
        line.Text();
    }
    r.x0 = line.Double();
    r.y0 = line.Double();
    r.meridianCode = line.Text();
    r.unitCode = line.AngularUnitCode();
    r.lambda0 = line.Double();
    r.phi0 = line.Double();
    r.k0 = line.Double();
    r.phi1 = line.Double();
    r.phi2 = line.Double();
    r.further = line.Double();
    r.projectionType = line.Int();
    r.name = line.Rest();
    lms.vPRC.push_back(r);
}

// The projection code "UTM" stands for the 120 UTM zones, their CRS ids after the base that
// follows it (the system code without one).
void ReadPROJ(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    line.Require(2);
    LegacyPROJ r;
    r.systemCode = line.Text();
    r.projectionCode = line.Text();
    if (r.projectionCode == kUtm) {
        const std::string base = line.Text();
        AppendUtmZones(lms, r.systemCode, base.empty() ? r.systemCode : base);
        return;
    }
    line.Require(8);
    r.unitCode = line.AngularUnitCode();
    r.west = line.Double();
    r.south = line.Double();
    r.east = line.Double();
    r.north = line.Double();
    r.crsId = line.Text();
    r.name = line.Rest();
    lms.vPROJ.push_back(r);
}

void ReadGR1D(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    line.Require(3);
    LegacyGR1D r;
    r.gridFile = line.Text();
    r.geodeticCode = line.Text();
    r.verticalCode = line.Text();
    r.secondVerticalCode = line.Text();
    lms.vGR1D.push_back(r);
}

void ReadGR3D(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    line.Require(3);
    LegacyGR3D r;
    r.gridFile = line.Text();
    r.source = line.Text();
    r.target = line.Rest();
    lms.vGR3D.push_back(r);
}

void ReadZNE(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    line.Require(6);
    LegacyZNE r;
    r.code = line.Text();
    r.unitCode = line.AngularUnitCode();
    r.west = line.Double();
    r.south = line.Double();
    r.east = line.Double();
    r.north = line.Double();
    lms.vZNE.push_back(r);
}

// The system code comes first in the line.
void ReadPMM(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    line.Require(8);
    LegacyPMM r;
    r.systemCode = line.Text();
    r.plateCode = line.Text();
    for (double& rate : r.rates) {
        rate = line.Double();
    }
    r.further = line.Rest();
    lms.vPMM.push_back(r);
}

void ReadGRMM(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    line.Require(2);
    LegacyGRMM r;
    r.gridFile = line.Text();
    r.systemCode = line.Rest();
    lms.vGRMM.push_back(r);
}

LegacyTextPair ReadTextPair(KeyLine& line) {
    LegacyTextPair r;
    r.first = line.Text();
    r.second = line.Rest();
    return r;
}

void ReadTYPCOOR(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    lms.vTYPCOOR.push_back(ReadTextPair(line));
}

void ReadUNIT(KeyLine& line, const std::string& /*version*/, LegacyMetadataSet& lms) {
    lms.vUNIT.push_back(ReadTextPair(line));
}

using KeyParser = void (*)(KeyLine&, const std::string&, LegacyMetadataSet&);

struct KeyParserEntry {
    const char* key;
    KeyParser parser;
};

const KeyParserEntry kKeyParsers[] = {
    {"KEYREG", ReadKEYREG}, {"ELG", ReadELG},   {"LGO", ReadLGO},   {"REG", ReadREG},
    {"REA", ReadREA},       {"TSG0", ReadTSG0}, {"TSG", ReadTSG},   {"TSV", ReadTSV},
    {"PRC", ReadPRC},       {"PROJ", ReadPROJ}, {"GR1D", ReadGR1D}, {"GR3D", ReadGR3D},
    {"ZNE", ReadZNE},       {"PMM", ReadPMM},   {"GRMM", ReadGRMM}, {"TYPCOOR", ReadTYPCOOR},
    {"UNIT", ReadUNIT},
};

// Reads one key line into `lms` by the parser of its key; a line whose first token is no key
// appends nothing.
void ReadKeyLine(const std::string& key, KeyLine& line, const std::string& version,
                 LegacyMetadataSet& lms) {
    for (const KeyParserEntry& entry : kKeyParsers) {
        if (key == entry.key) {
            entry.parser(line, version, lms);
            return;
        }
    }
}

bool IsHeaderWord(const std::string& word) {
    return word.find(CatalogueRootName) != std::string::npos ||
           word.find(LegacyHeaderTag) != std::string::npos;
}

}  // namespace

void ReadLegacyMetadata(const std::string& path, LegacyMetadataSet& lms) {
    std::ifstream stream(path, std::ios::in | std::ios::binary);
    if (!stream.is_open()) {
        throw ErrorCode[ERR_BAD_METADATA_FILENAME] + CatalogueFileSeparator + path;
    }
    std::string version = kVersion4;
    bool headerSeen = false;
    std::string text;
    long long lineNumber = 0;
    while (true) {
        const LineStatus status = ReadLine(stream, text);
        if (status == LineStatus::End) {
            break;
        }
        ++lineNumber;
        if (status == LineStatus::TooLong) {
            throw path + LegacyLineSeparator + std::to_string(lineNumber) + CatalogueFileSeparator +
                LegacyLineTooLong + std::to_string(LegacyMaxLineLength);
        }
        CutAtLineEnd(text);
        LineTokens tokens(text);
        const std::string first = tokens.Next(kFirstDelimiters);
        if (!headerSeen && IsHeaderWord(first)) {
            headerSeen = true;
            const std::string word = tokens.Next(kDelimiters);
            version = word.empty() ? kVersion4 : word;
            continue;
        }
        KeyLine line(path, lineNumber, first, tokens);
        ReadKeyLine(first, line, version, lms);
    }
    for (LegacyREG& reg : lms.vREG) {
        for (const LegacyLGO& lgo : lms.vLG0) {
            if (lgo.code == reg.meridianCode) {
                const int unit = NameToIndex(UnitCodeToKey(lgo.unitCode), MeasureUnit);
                reg.meridianLongitude = UnitConvert(lgo.longitude, unit, RADIANS);
                break;
            }
        }
    }
}
