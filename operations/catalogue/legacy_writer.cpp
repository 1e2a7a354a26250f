// The writer that turns a legacy text catalogue into an XML catalogue of the own form.

#include "operations/catalogue/legacy_writer.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "model/angles.h"
#include "model/files.h"
#include "model/names.h"
#include "model/text.h"
#include "operations/catalogue/catalogue_values.h"

namespace {

// The registry of the ZAVF authority, named in the identifiers only, never contacted.
const std::string kRegistryBase = "https://registry.zavf.invalid";
// Built from `kRegistryBase`, so it has to stay below it: strings at namespace scope in one file
// are initialised in the order of their definitions. It serves both as the code space and as the
// front part of every identifier `Document::Identifier` writes.
const std::string kRegistrySpace = kRegistryBase + "/zav";
const std::string kToBeDefined = "TO_BE_DEFINED";
const std::string kUndefinedFrame = "UNDEFINED";  // node frame of a grid whose nodes need none
const std::string kGreenwich = "Greenwich";
const std::string kIndent = "    ";
const std::string kTab = "\t";

// `pattern` must hold exactly one int conversion. `snprintf` cuts the text at the buffer's size,
// which is ample for the two padded patterns used here.
std::string Format(const char* pattern, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Every floating-point value of the XML goes through here, so that the number format is decided in
// one place and does not depend on a stream's precision.
std::string Number(double value) { return ExactDoubleText(value); }

// "LGO" + m ("%02d") and "REG" + code + m ("%04d").
std::string MeridianRef(int number) { return "LGO" + Format("%02d", number); }
// The number is the prime meridian's, padded to four digits: code "042" with meridian 1 gives
// "REG0420001", with meridian 3 "REG0420003". Systems, frames and the transformations that refer
// to them must all build the id here, or their references no longer meet.
std::string SystemId(const std::string& code, int number) {
    return "REG" + code + Format("%04d", number);
}
// Transformations refer to a system by its variant on meridian 1, which `WriteGeodeticSystems`
// writes for each REG whatever its own prime meridian is.
std::string GreenwichFrame(const std::string& code) { return SystemId(code, 1); }

// The meridian number of a code read as "%d" scanning does: the leading integer, 0 without one.
int MeridianNumber(const std::string& code) { return TextToInt(code); }

// Yields the index into `MeasureUnit` that `UnitConvert` takes. The `uom` attributes need the key
// text instead, which comes straight from `UnitCodeToKey`.
int UnitOfCode(const std::string& code) { return NameToIndex(UnitCodeToKey(code), MeasureUnit); }

// Throws a `std::string`, not a class derived from `std::exception`, so a handler for
// `std::exception` does not catch it.
[[noreturn]] void Fail(const std::string& text) { throw LegacyWriterPrefix + text; }

// `missing` is the kind of record that was looked for, such as "ZNE" or "PRC". Being
// `[[noreturn]]`, it lets callers use the pointer they have just tested without an else branch.
[[noreturn]] void FailReference(const std::string& kind, const std::string& id,
                                const std::string& missing) {
    Fail(kind + id + CatalogueFileSeparator + missing + MessageFragment[FRAG_NOT_FOUND]);
}

// The document being built, one element a line.
class Document {
  public:
    // <name attributes>text</name>
    void Element(const std::string& indent, const std::string& name, const std::string& text,
                 const std::string& attributes = "") {
        // Only `text` is escaped here. `attributes` goes in as it stands, so it has to come from
        // `Attribute`, which escapes the value and brings the leading blank; `name` must already
        // be a valid element name.
        out_ += indent + "<" + name + attributes + ">" + EscapeXml(text) + "</" + name + ">\n";
    }
    // <name attributes/>
    void Empty(const std::string& indent, const std::string& name,
               const std::string& attributes = "") {
        out_ += indent + "<" + name + attributes + "/>\n";
    }
    // Writes a reference to another element by its bare id, without a leading "#". Whether an
    // element with that id exists is not checked here.
    void Href(const std::string& indent, const std::string& name, const std::string& id) {
        Empty(indent, name, Attribute("xlink:href", id));
    }
    // Top-level elements start at the left margin and their children carry their own indent. Each
    // call needs a `Close` with the same name; the class keeps no stack of open elements that
    // would reveal a mismatch.
    void Open(const std::string& name, const std::string& id) {
        out_ += "<" + name + Attribute("gml:id", id) + ">\n";
    }
    void Close(const std::string& name) { out_ += "</" + name + ">\n"; }
    // Appends without escaping, for the prolog and the enclosing tags. Text from the legacy file
    // belongs in `Element` or `Attribute`.
    void Raw(const std::string& text) { out_ += text; }

    // For kind "ellipsoid" and id "ELG01" the text is `kRegistrySpace` followed by
    // "/ZAVF/ellipsoid/ZAVF/ELG01".
    void Identifier(const std::string& kind, const std::string& id) {
        Element(kIndent, "gml:identifier", kRegistrySpace + "/ZAVF/" + kind + "/ZAVF/" + id,
                Attribute("codeSpace", kRegistrySpace));
    }
    // A further `gml:name` beside the plain one, told apart by its code space. Callers pass "" to
    // write the element with no text.
    void OgpName(const std::string& text) {
        Element(kIndent, "gml:name", text, Attribute("codeSpace", "OGP"));
    }
    // The order is west, east, south, north, while the ZNE and PROJ records hold west, south,
    // east, north. All four are doubles, so a swapped pair compiles without a word and puts a
    // latitude into a longitude.
    void Bounds(const std::string& indent, double west, double east, double south, double north,
                const std::string& unit) {
        const std::string uom = Attribute("uom", unit);
        Element(indent, "gmd:westBoundLongitude", Number(west), uom);
        Element(indent, "gmd:eastBoundLongitude", Number(east), uom);
        Element(indent, "gmd:southBoundLatitude", Number(south), uom);
        Element(indent, "gmd:northBoundLatitude", Number(north), uom);
    }

    // The leading blank lets attributes be joined to an element name, or to each other, by plain
    // concatenation. Static, because callers build attributes before they hand them to `Element`.
    static std::string Attribute(const std::string& name, const std::string& value) {
        return " " + name + "=\"" + EscapeXml(value) + "\"";
    }

    // The reference lives as long as the document; `BuildDocument` returns a copy of the text
    // because its document ends with the call.
    const std::string& Text() const { return out_; }

  private:
    std::string out_;
};

// The first zone with the code wins. REG, REA, TSG and TSV share this one list, so a system and a
// vertical system with equal codes get the same zone. The pointer goes into `lms.vZNE` and holds
// while that vector is unchanged.
const LegacyZNE* FindZone(const LegacyMetadataSet& lms, const std::string& code) {
    for (const LegacyZNE& zone : lms.vZNE) {
        if (zone.code == code) return &zone;
    }
    return nullptr;
}

// Compares the codes as text, so "3" does not find "03", although `MeridianNumber` reads both as
// 3.
const LegacyLGO* FindMeridian(const LegacyMetadataSet& lms, const std::string& code) {
    for (const LegacyLGO& meridian : lms.vLG0) {
        if (meridian.code == code) return &meridian;
    }
    return nullptr;
}

// Bounds of a record, with the unit of their values.
struct Box {
    double west = 0.0;
    double east = 0.0;
    double south = 0.0;
    double north = 0.0;
    // Must be set before the box goes to `InRadians`, which converts from this unit.
    int unit = UNIT_UNDEFINED;
};

Box ZoneBox(const LegacyZNE& zone) {
    // The fields are set by position in the order of `Box`, which differs from that of the record:
    // east comes second here, south third.
    return {zone.west, zone.east, zone.south, zone.north, UnitOfCode(zone.unitCode)};
}

// The box in radians, longitudes counted from a meridian at `meridian` radians.
Box InRadians(const Box& box, double meridian) {
    Box result;
    // Longitudes are converted first and shifted afterwards, as `meridian` is in radians: a west
    // bound of 5 degrees counted from a meridian at 2 degrees becomes 3 degrees, about 0.05236
    // rad. The difference is not brought back into a range of one turn.
    result.west = UnitConvert(box.west, box.unit, RADIANS) - meridian;
    result.east = UnitConvert(box.east, box.unit, RADIANS) - meridian;
    // Latitudes do not depend on the prime meridian, so they are converted without a shift.
    result.south = UnitConvert(box.south, box.unit, RADIANS);
    result.north = UnitConvert(box.north, box.unit, RADIANS);
    result.unit = RADIANS;
    return result;
}

// The unit attribute of a box: the unit key of its code as the legacy file gives it.
void WriteBox(Document& doc, const std::string& indent, const Box& box, const std::string& uom) {
    doc.Bounds(indent, box.west, box.east, box.south, box.north, uom);
}

// At least one ELG is required. The id "ELG" plus the code is the one `WriteGeodeticSystems` puts
// into `gml:usesEllipsoid`, so the two must be changed together.
void WriteEllipsoids(Document& doc, const LegacyMetadataSet& lms) {
    if (lms.vELG.empty()) Fail(LegacyNoEllipsoid);
    for (const LegacyELG& elg : lms.vELG) {
        const std::string id = "ELG" + elg.code;
        doc.Open("gml:Ellipsoid", id);
        doc.Identifier("ellipsoid", id);
        doc.Element(kIndent, "gml:name", elg.name);
        doc.OgpName("");
        doc.Element(kIndent, "gml:semiMajorAxis", Number(elg.a),
                    Document::Attribute("uom", MeasureUnit[METERS]));
        doc.Element(kIndent, "gml:semiMinorAxis", Number(elg.b),
                    Document::Attribute("uom", MeasureUnit[METERS]));
        doc.Element(kIndent, "orvex:squareEccentricity", Number(elg.e2));
        doc.Element(kIndent, "gml:inverseFlattening", Number(elg.inverseFlattening));
        doc.Close("gml:Ellipsoid");
    }
}

// At least one LGO is required. The id takes the code as text, whereas references come from
// `MeridianRef` with two digits, so the two meet when the file writes the code in that form, as in
// "01".
void WriteMeridians(Document& doc, const LegacyMetadataSet& lms) {
    if (lms.vLG0.empty()) Fail(LegacyNoMeridian);
    for (const LegacyLGO& lgo : lms.vLG0) {
        const std::string id = "LGO" + lgo.code;
        doc.Open("gml:PrimeMeridian", id);
        doc.Identifier("meridian", id);
        doc.Element(kIndent, "gml:name", lgo.name);
        doc.OgpName("");
        // The longitude stays in the unit of the legacy file, and the attribute names that unit.
        // The radians used for shifting bounds come from `LegacyREG::meridianLongitude`.
        doc.Element(kIndent, "gml:greenwichLongitude", Number(lgo.longitude),
                    Document::Attribute("uom", UnitCodeToKey(lgo.unitCode)));
        doc.Close("gml:PrimeMeridian");
    }
}

// Serves geocentric, geographic and vertical CRSs alike. `id` becomes the `gml:id` only, while the
// registry identifier gets `kToBeDefined`. `type` indexes `CRStype`, and `label` is written as the
// name of the CRS.
void WriteGeodeticCrs(Document& doc, const char* element, const std::string& id, const char* label,
                      int type, const std::string& frameId) {
    doc.Open(element, id);
    doc.Identifier("crs", kToBeDefined);
    doc.Element(kIndent, "orvex:status", OperationStatus[STATUS_AUTHORITATIVE]);
    doc.Element(kIndent, "gml:name", label);
    doc.OgpName(kToBeDefined);
    doc.Element(kIndent, "orvex:crs_type", CRStype[type]);
    doc.Href(kIndent, "orvex:usesReferenceFrame", frameId);
    doc.Close(element);
}

// One variant of a geodetic system: its system, frame and CRSs.
struct SystemVariant {
    // 1 stands for Greenwich, the value the first variant of each system keeps.
    int meridianNumber = 1;
    std::string nameSuffix;
    std::string crsSuffix;
    Box box;
    // The unit text for the attributes. `box.unit` holds the same unit as an index, so both must
    // be set together.
    std::string uom;
};

// Each REG gives one variant on Greenwich and, when its prime meridian is another, a second one on
// that meridian. Both get a system, a frame and their CRSs. Bounds are settled first, since the
// second variant's box is derived from the first.
void WriteGeodeticSystems(Document& doc, const LegacyMetadataSet& lms) {
    if (lms.vREG.empty()) Fail(LegacyNoSystem);
    for (const LegacyREG& reg : lms.vREG) {
        // An empty `KEYREG`, as when the file names no key system, matches no REG with a code, and
        // then no frame is marked as key.
        const bool key = reg.code == lms.KEYREG;
        Box box;
        std::string boxUnitCode;
        // The source of the bounds is chosen for the whole catalogue: a single ZNE record, even
        // one for a transformation, makes a zone compulsory for every REG. The PROJ records are
        // consulted only when there is no zone at all.
        if (!lms.vZNE.empty()) {
            const LegacyZNE* zone = FindZone(lms, reg.code);
            if (zone == nullptr) FailReference(LegacyRegReference, reg.crsIdBase, "ZNE");
            box = ZoneBox(*zone);
            boxUnitCode = zone->unitCode;
        } else {
            if (lms.vPROJ.empty()) Fail(LegacyNoBounds);
            // The first PROJ of the system supplies the bounds. Later ones are not merged in, so
            // the order of the PROJ lines decides the box.
            const LegacyPROJ* found = nullptr;
            for (const LegacyPROJ& proj : lms.vPROJ) {
                if (proj.systemCode == reg.code) {
                    found = &proj;
                    break;
                }
            }
            if (found == nullptr) FailReference(LegacyRegReference, reg.crsIdBase, "PROJ");
            box = {found->west, found->east, found->south, found->north,
                   UnitOfCode(found->unitCode)};
            boxUnitCode = found->unitCode;
        }

        // The first variant is the Greenwich one, with the bounds in the unit of the file. The
        // tests on `v` and on the number of variants below rely on this order.
        std::vector<SystemVariant> variants(1);
        variants[0].box = box;
        variants[0].uom = UnitCodeToKey(boxUnitCode);
        const int number = MeridianNumber(reg.meridianCode);
        // Any number other than 1 calls for a second variant, including the 0 that a code without
        // a leading integer reads as. Such a code still needs an LGO record with the same text, or
        // the writer stops here.
        if (number != 1) {
            const LegacyLGO* meridian = FindMeridian(lms, reg.meridianCode);
            if (meridian == nullptr) FailReference(LegacyRegReference, reg.crsIdBase, "LGO");
            SystemVariant other;
            other.meridianNumber = number;
            other.nameSuffix = meridian->name;
            // The first character of the meridian's name keeps the CRS ids of the two variants
            // apart: with the base "ABC" and the meridian "Paris" they are "ABC" and "ABCG" on
            // Greenwich, "ABCP" and "ABCPG" on Paris.
            other.crsSuffix = meridian->name.substr(0, 1);
            // `meridianLongitude` is filled once the reader has taken in the whole file; a set
            // built by other means has to supply it in radians, or the bounds stay counted from
            // Greenwich.
            other.box = InRadians(box, reg.meridianLongitude);
            other.uom = MeasureUnit[RADIANS];
            // The Greenwich variant gets a name suffix only here, where there is a second variant
            // to tell it from. A system on Greenwich alone keeps its plain name.
            variants[0].nameSuffix = kGreenwich;
            variants.push_back(other);
        }

        // Both variants name the Greenwich system for transformations, because the TSG, GR3D and
        // similar records are written against `GreenwichFrame`.
        const std::string transformationFrame = SystemId(reg.code, 1);
        for (std::size_t v = 0; v < variants.size(); ++v) {
            const SystemVariant& variant = variants[v];
            const std::string id = SystemId(reg.code, variant.meridianNumber);
            const std::string name =
                variants.size() > 1 ? reg.name + " " + variant.nameSuffix : reg.name;
            doc.Open("orvex:geodeticReferenceSystem", id);
            doc.Element(kIndent, "gml:name", name);
            doc.Element(kIndent, "orvex:dimension", reg.dimension);
            WriteBox(doc, kIndent, variant.box, variant.uom);
            doc.Href(kIndent, "gml:usesPrimeMeridian", MeridianRef(variant.meridianNumber));
            doc.Href(kIndent, "gml:usesEllipsoid", "ELG" + reg.ellipsoidCode);
            doc.Href(kIndent, "orvex:usesForTransformation", transformationFrame);
            doc.Close("orvex:geodeticReferenceSystem");

            doc.Open("orvex:geodeticReferenceFrame", id);
            doc.Identifier("datum", id);
            doc.Element(kIndent, "gml:name", name);
            // Only the first variant of the key system can carry "1", so a key system with two
            // variants still has a single key frame.
            doc.Element(kTab, "orvex:isKeyGeodeticFrame", key && v == 0 ? "1" : "0");
            doc.OgpName("");
            doc.Href(kIndent, "gml:usesReferenceSystem", id);
            doc.Close("orvex:geodeticReferenceFrame");

            const std::string base = reg.crsIdBase + variant.crsSuffix;
            // A "2D" system gets no geocentric CRS, while the geographic one below is written for
            // every dimension. Its id adds "G" to the base, which keeps it distinct from the
            // geocentric id.
            if (reg.dimension == Dimension[DIM_3D] || reg.dimension == Dimension[DIM_4D]) {
                WriteGeodeticCrs(doc, "gml:GeocentricCRS", base, "geocentric", GEOCENTRIC, id);
            }
            WriteGeodeticCrs(doc, "gml:GeographicCRS", base + "G", "geographic", GEOGRAPHIC, id);
        }
    }
}

// Vertical systems are optional, so an empty list writes nothing. System, frame and CRS come out
// together for each REA, the CRS under the id given by the record and the other two under "REA"
// plus the code.
void WriteVerticalSystems(Document& doc, const LegacyMetadataSet& lms) {
    for (const LegacyREA& rea : lms.vREA) {
        const std::string id = "REA" + rea.code;
        Box box;
        // The unit for a REA without a zone: its bounds are then written as four zeros in radians,
        // where a REG without bounds would stop the writer.
        std::string uom = MeasureUnit[RADIANS];
        if (const LegacyZNE* zone = FindZone(lms, rea.code)) {
            box = ZoneBox(*zone);
            uom = UnitCodeToKey(zone->unitCode);
        }
        doc.Open("orvex:verticalReferenceSystem", id);
        doc.Element(kIndent, "gml:name", rea.name);
        WriteBox(doc, kIndent, box, uom);
        doc.Close("orvex:verticalReferenceSystem");

        doc.Open("orvex:verticalReferenceFrame", id);
        // The bare id is written here instead of the registry path that `Document::Identifier`
        // would put in front of it.
        doc.Element(kIndent, "gml:identifier", id,
                    Document::Attribute("codeSpace", kRegistrySpace));
        doc.Element(kIndent, "gml:name", rea.name);
        doc.OgpName("");
        doc.Href(kIndent, "gml:usesVerticalSystem", id);
        doc.Close("orvex:verticalReferenceFrame");

        WriteGeodeticCrs(doc, "gml:VerticalCRS", rea.verticalCrsId, "vertical", VERTICAL, id);
    }
}

// The frame id and epoch of a source or target text.
struct FrameAndEpoch {
    std::string frame;
    double epoch = 0.0;
};

FrameAndEpoch FrameOfText(const std::string& text) {
    FrameAndEpoch result;
    result.frame = GreenwichFrame(SplitIdAndValue(text, result.epoch));
    return result;
}

// The frame of a system code that may be empty ("" then).
std::string OptionalFrame(const std::string& code) {
    // Without the test an empty code would come out as "REG0001", a reference to a system that has
    // no code.
    return code.empty() ? std::string() : GreenwichFrame(code);
}

// The part shared by the elements that point to a grid file. The metadata file is named after the
// grid, with the extension "xml"; its existence is not checked.
void WriteGridCommon(Document& doc, const std::string& gridFile) {
    doc.Element(kIndent, "orvex:data_file_name", gridFile);
    doc.Element(kIndent, "orvex:metadata_file_name", ReplaceExtension(gridFile, "xml"));
    doc.Element(kIndent, "orvex:file_type", "");
}

// `crsType` is an index into `CRStype`, so callers pass enumerators such as `GEOCENTRIC` or
// `VERTICAL`. `WriteVerticalConstants` and the plate models write these three elements themselves,
// so a change here does not reach them.
void WriteTransformationHead(Document& doc, const std::string& reversibility, int crsType) {
    doc.Element(kIndent, "orvex:status", OperationStatus[STATUS_AUTHORITATIVE]);
    doc.Element(kIndent, "orvex:reversibility", reversibility);
    doc.Element(kIndent, "orvex:crs_type", CRStype[crsType]);
}

void WriteFrames(Document& doc, const FrameAndEpoch& source, const FrameAndEpoch& target) {
    doc.Element(kIndent, "orvex:source_frame", source.frame);
    doc.Element(kIndent, "orvex:source_epoch", Number(source.epoch));
    doc.Element(kIndent, "orvex:target_frame", target.frame);
    doc.Element(kIndent, "orvex:target_epoch", Number(target.epoch));
}

void WriteGeocentricGrids(Document& doc, const LegacyMetadataSet& lms) {
    const std::string sameParameters = Reversibility[REV_REVERSE_SAME_PARAMETERS];
    for (const LegacyGR3D& grid : lms.vGR3D) {
        // The initial values when no TSG0 matches, one for each of the three values a node holds.
        std::string initValues = "0,0,0";
        for (const LegacyTSG0& shift : lms.vTSG0) {
            // Source and target are compared as whole texts, so an "@" epoch has to agree as well.
            // The loop runs on after a match, which lets the last matching TSG0 win, unlike the
            // zone and meridian lookups.
            if (shift.source == grid.source && shift.target == grid.target) {
                initValues = Number(shift.tx) + "," + Number(shift.ty) + "," + Number(shift.tz);
            }
        }
        const std::string id = UpperBaseName(grid.gridFile);
        doc.Open("orvex:frameTransformation", id);
        WriteTransformationHead(doc, sameParameters, GEOCENTRIC);
        WriteGridCommon(doc, grid.gridFile);
        doc.Element(kIndent, "orvex:values_number", "3");
        WriteFrames(doc, FrameOfText(grid.source), FrameOfText(grid.target));
        // The nodes are tied to the target frame by the info element that follows, so no separate
        // node frame is named.
        doc.Element(kIndent, "orvex:node_frame", kUndefinedFrame);
        doc.Element(kIndent, "orvex:node_frame_info", NodeFrameInfo[NODEFRAME_TARGET]);
        doc.Element(kIndent, "orvex:init_values", initValues);
        doc.Close("orvex:frameTransformation");
    }
}

void WriteHelmertSets(Document& doc, const LegacyMetadataSet& lms) {
    for (const LegacyTSG& tsg : lms.vTSG) {
        const FrameAndEpoch source = FrameOfText(tsg.source);
        const FrameAndEpoch target = FrameOfText(tsg.target);
        // Receives the epochs that `SplitIdAndValue` has to store somewhere. The ones written out
        // are already in `source` and `target`; this search needs the codes alone.
        double ignored = 0.0;
        const std::string sourceId = SplitIdAndValue(tsg.source, ignored);
        const std::string targetId = SplitIdAndValue(tsg.target, ignored);
        bool reverseExists = false;
        for (const LegacyTSG& other : lms.vTSG) {
            if (other.target == sourceId && other.source == targetId) {
                reverseExists = true;
                break;
            }
        }
        // When a set for the opposite direction is found, this one is marked as direct. Otherwise
        // it is marked as reversible with the same parameters.
        const std::string reversibility =
            reverseExists ? Reversibility[REV_DIRECT] : Reversibility[REV_REVERSE_SAME_PARAMETERS];
        doc.Open("orvex:frameTransformation", tsg.id);
        doc.Element(kIndent, "orvex:description", FrameTransformationDesc);
        WriteTransformationHead(doc, reversibility, GEOCENTRIC);
        WriteFrames(doc, source, target);
        doc.Element(kIndent, "orvex:values_number", IntToText(HelmertValuesNumber(tsg.parameters)));
        doc.Element(kIndent, "orvex:precision_code", YesNo[YESNO_YES]);
        doc.Element(kTab, "orvex:init_values", HelmertInitValuesText(tsg.parameters));
        doc.Element(kTab, "orvex:values_unit", MeasureUnit[SECONDS]);
        doc.Element(kIndent, "orvex:epoch", Number(tsg.epoch));
        doc.Element(kIndent, "orvex:precision_code_init", IntToText(tsg.precisionCode));
        doc.Element(kIndent, "orvex:layout", Layout[LAYOUT_CONSTANT]);
        // The zone is looked up by the id of the transformation, not by that of a system. Without
        // one the bounds are left out entirely, where a REA would get zeros.
        if (const LegacyZNE* zone = FindZone(lms, tsg.id)) {
            WriteBox(doc, kIndent, ZoneBox(*zone), UnitCodeToKey(zone->unitCode));
        }
        doc.Close("orvex:frameTransformation");
    }
}

// A TSV links a vertical system either to a geodetic one or to a second vertical one. The choice
// below settles target, node frame and node info together, as the three have to agree.
void WriteVerticalConstants(Document& doc, const LegacyMetadataSet& lms) {
    for (const LegacyTSV& tsv : lms.vTSV) {
        const std::string source = "REA" + tsv.verticalCode;
        std::string target;
        std::string nodeFrame;
        std::string nodeInfo;
        // With vertical code "03" and geodetic code "042" the target is "REG0420001". Given the
        // second vertical code "07", the target becomes "REA07" and "REG0420001" moves to the node
        // frame.
        if (tsv.secondVerticalCode.empty()) {
            target = OptionalFrame(tsv.geodeticCode);
            nodeFrame = kUndefinedFrame;
            nodeInfo = NodeFrameInfo[NODEFRAME_TARGET];
        } else {
            target = "REA" + tsv.secondVerticalCode;
            nodeFrame = OptionalFrame(tsv.geodeticCode);
            nodeInfo = NodeFrameInfo[NODEFRAME_OTHER];
        }
        std::string values;
        // The values keep the stored order: the offset in metres, then the angles in radians as
        // the reader arranged them. The comma goes before each value but the first.
        for (std::size_t i = 0; i < tsv.values.size(); ++i) {
            values += (i > 0 ? "," : "") + Number(tsv.values[i]);
        }
        doc.Open("orvex:frameTransformation", tsv.id);
        doc.Element(kIndent, "orvex:description", FrameTransformationDesc);
        doc.Element(kTab, "orvex:status", OperationStatus[STATUS_AUTHORITATIVE]);
        doc.Element(kTab, "orvex:reversibility", Reversibility[REV_REVERSE_SAME_PARAMETERS]);
        doc.Element(kTab, "orvex:crs_type", CRStype[VERTICAL]);
        doc.Element(kTab, "orvex:source_frame", source);
        doc.Element(kTab, "orvex:target_frame", target);
        doc.Element(kIndent, "orvex:node_frame", nodeFrame);
        doc.Element(kIndent, "orvex:node_frame_info", nodeInfo);
        // Has to match the size of `LegacyTSV::values`, which sets how many numbers `init_values`
        // holds.
        doc.Element(kTab, "orvex:values_number", "5");
        doc.Element(kTab, "orvex:precision_code", YesNo[YESNO_YES]);
        doc.Element(kTab, "orvex:init_values", values);
        doc.Element(kTab, "orvex:epoch", "0");
        doc.Element(kTab, "orvex:precision_code_init", IntToText(tsv.precisionCode));
        doc.Element(kTab, "orvex:layout", Layout[LAYOUT_CONSTANT]);
        if (const LegacyZNE* zone = FindZone(lms, tsv.id)) {
            WriteBox(doc, kTab, ZoneBox(*zone), UnitCodeToKey(zone->unitCode));
        }
        doc.Close("orvex:frameTransformation");
    }
}

// Plate models and motion grids both describe movement within one frame, so source and target are
// the same frame in each element.
void WriteMotionModels(Document& doc, const LegacyMetadataSet& lms) {
    const std::string sameParameters = Reversibility[REV_REVERSE_SAME_PARAMETERS];
    for (const LegacyPMM& pmm : lms.vPMM) {
        const std::string frame = GreenwichFrame(pmm.systemCode);
        const auto& r = pmm.rates;
        // Follows the order of the Helmert values, TX, TY, TZ, D, RX, RY, RZ and then their rates.
        // The seven parameters are zero, and so is the rate of D, which a PMM line does not give:
        // rates 1 to 6 become "0,0,0,0,0,0,0,1,2,3,0,4,5,6", the 14 values announced below.
        const std::string values = "0,0,0,0,0,0,0," + Number(r[0]) + "," + Number(r[1]) + "," +
                                   Number(r[2]) + ",0," + Number(r[3]) + "," + Number(r[4]) + "," +
                                   Number(r[5]);
        doc.Open("orvex:frameTransformation", PlateMotionModelIdPrefix + pmm.plateCode);
        doc.Element(kIndent, "orvex:description",
                    PlateMotionModelDesc + " /" + pmm.plateCode + "/");
        doc.Element(kTab, "orvex:status", OperationStatus[STATUS_AUTHORITATIVE]);
        doc.Element(kIndent, "orvex:reversibility", sameParameters);
        doc.Element(kIndent, "orvex:crs_type", CRStype[GEOCENTRIC]);
        doc.Element(kIndent, "orvex:source_frame", frame);
        doc.Element(kIndent, "orvex:target_frame", frame);
        doc.Element(kIndent, "orvex:values_number", "14");
        doc.Element(kIndent, "orvex:precision_code", YesNo[YESNO_YES]);
        doc.Element(kTab, "orvex:init_values", values);
        doc.Element(kTab, "orvex:values_unit", MeasureUnit[MASPERY]);
        doc.Element(kTab, "orvex:epoch", "0");
        doc.Element(kIndent, "orvex:precision_code_init", "1");
        doc.Element(kIndent, "orvex:layout", Layout[LAYOUT_CONSTANT]);
        // A PMM is given the bounds of the whole globe, in degrees; no zone is looked up for it.
        doc.Bounds(kIndent, -180.0, 180.0, -90.0, 90.0, MeasureUnit[DEGREES]);
        doc.Close("orvex:frameTransformation");
    }
    for (const LegacyGRMM& grmm : lms.vGRMM) {
        const std::string frame = GreenwichFrame(grmm.systemCode);
        doc.Open("orvex:frameTransformation", UpperBaseName(grmm.gridFile));
        doc.Element(kIndent, "orvex:description", GridMotionModelDesc);
        WriteTransformationHead(doc, sameParameters, GEOCENTRIC);
        WriteGridCommon(doc, grmm.gridFile);
        doc.Element(kIndent, "orvex:values_number", "3");
        doc.Element(kIndent, "orvex:source_frame", frame);
        doc.Element(kIndent, "orvex:target_frame", frame);
        doc.Element(kIndent, "orvex:node_frame", kUndefinedFrame);
        doc.Element(kIndent, "orvex:node_frame_info", NodeFrameInfo[NODEFRAME_TARGET]);
        doc.Element(kIndent, "orvex:init_values", "0,0,0");
        doc.Close("orvex:frameTransformation");
    }
}

// Makes the same choice between a geodetic and a second vertical target as
// `WriteVerticalConstants`, for a grid with one value a node. The geodetic code goes through
// `GreenwichFrame` directly, so it is expected to be filled.
void WriteVerticalGrids(Document& doc, const LegacyMetadataSet& lms) {
    for (const LegacyGR1D& grid : lms.vGR1D) {
        const std::string source = "REA" + grid.verticalCode;
        // Decides target, node frame and node info below. The three conditionals must keep testing
        // this one flag, or a grid could name a node frame that its info contradicts.
        const bool between = !grid.secondVerticalCode.empty();
        doc.Open("orvex:frameTransformation", UpperBaseName(grid.gridFile));
        WriteTransformationHead(doc, Reversibility[REV_REVERSE_SAME_PARAMETERS], VERTICAL);
        WriteGridCommon(doc, grid.gridFile);
        doc.Element(kIndent, "orvex:values_number", "1");
        doc.Element(kIndent, "orvex:init_values", "0");
        doc.Element(kIndent, "orvex:source_frame", source);
        doc.Element(kIndent, "orvex:target_frame",
                    between ? "REA" + grid.secondVerticalCode : GreenwichFrame(grid.geodeticCode));
        doc.Element(kIndent, "orvex:node_frame",
                    between ? GreenwichFrame(grid.geodeticCode) : kUndefinedFrame);
        doc.Element(kIndent, "orvex:node_frame_info",
                    NodeFrameInfo[between ? NODEFRAME_OTHER : NODEFRAME_TARGET]);
        doc.Close("orvex:frameTransformation");
    }
}

// Types 2, 3 and 6 have one method whatever the variant; types 1, 5 and 9 need the variant too.
// Type 5 with variant 3 gives "PRCM053from2Dto2D". A pair with no entry gives "", which
// `WriteConversions` writes as an empty reference without raising an error.
std::string MethodId(int type, int variant) {
    switch (type) {
        case 1:
            return variant == 2 ? "PRCM014from2Dto2D" : variant == 3 ? "PRCM013from2Dto2D" : "";
        case 2:
            return "PRCM020from2Dto2D";
        case 3:
            return "PRCM030from2Dto2D";
        case 5:
            return variant == 1   ? "GLSBIDfrom2Dto2D"
                   : variant == 2 ? "GLSEIDfrom2Dto2D"
                   : variant == 3 ? "PRCM053from2Dto2D"
                                  : "";
        case 6:
            return "PRCM015from2Dto2D";
        case 9:
            return variant == 1   ? "PRCM093from2Dto2D"
                   : variant == 5 ? "PRCM094from2Dto2D"
                   : variant == 7 ? "PRCM095from2Dto2D"
                                  : "";
        default:
            return "";
    }
}

// Each PRC becomes one conversion, its id made from the code that `WriteProjectedCrs` refers to.
// Lengths are in metres, and angles stay in the unit of the record, named in their attributes.
void WriteConversions(Document& doc, const LegacyMetadataSet& lms) {
    for (const LegacyPRC& prc : lms.vPRC) {
        const std::string id = "PRC" + prc.code;
        const std::string angleUnit = UnitCodeToKey(prc.unitCode);
        // An empty `uom` leaves the attribute out altogether, which K0 needs, being a plain ratio.
        // The lambda holds a reference to `doc` and is used within this loop pass only.
        auto parameter = [&doc](const std::string& name, double value, const std::string& uom) {
            const std::string unit = uom.empty() ? "" : Document::Attribute("uom", uom);
            doc.Element(kIndent, "gml:ParameterValue", Number(value),
                        unit + Document::Attribute("gml:name", name));
        };
        doc.Open("gml:Conversion", id);
        doc.Identifier("coordinateOperation", id);
        doc.Element(kIndent, "gml:name", prc.name);
        doc.OgpName(kToBeDefined);
        doc.Href(kIndent, "gml:usesMethod", MethodId(prc.projectionType, prc.variant));
        // Goes through the number, so the codes "1" and "01" both refer to "LGO01".
        doc.Href(kIndent, "gml:usesPrimeMeridian", MeridianRef(MeridianNumber(prc.meridianCode)));
        parameter("X0", prc.x0, MeasureUnit[METERS]);
        parameter("Y0", prc.y0, MeasureUnit[METERS]);
        parameter("LAMBDA0", prc.lambda0, angleUnit);
        parameter("PHI0", prc.phi0, angleUnit);
        parameter("PHI1", prc.phi1, angleUnit);
        parameter("PHI2", prc.phi2, angleUnit);
        parameter("K0", prc.k0, "");
        doc.Close("gml:Conversion");
    }
}

void WriteProjectedCrs(Document& doc, const LegacyMetadataSet& lms) {
    for (const LegacyPROJ& proj : lms.vPROJ) {
        // A projection code of three characters is looked up with a "0" in front, "123" as "0123";
        // codes of other lengths, such as "UTM31N", are taken as they are. PRC codes have to be in
        // the longer form to be found.
        const std::string code =
            proj.projectionCode.size() == 3 ? "0" + proj.projectionCode : proj.projectionCode;
        const LegacyPRC* conversion = nullptr;
        for (const LegacyPRC& prc : lms.vPRC) {
            if (prc.code == code) {
                conversion = &prc;
                break;
            }
        }
        // A projected CRS cannot be written without its conversion and its system, so either
        // lookup failing stops the whole document. The error names the CRS id of the PROJ record.
        if (conversion == nullptr) FailReference(LegacyProjReference, proj.crsId, "PRC");
        const LegacyREG* system = nullptr;
        for (const LegacyREG& reg : lms.vREG) {
            if (reg.code == proj.systemCode) {
                system = &reg;
                break;
            }
        }
        if (system == nullptr) FailReference(LegacyProjReference, proj.crsId, "REG");
        // Refers to the variant on the system's own prime meridian, not to the Greenwich one the
        // transformations use. For meridian 1 the two are the same.
        const std::string frame = SystemId(system->code, MeridianNumber(system->meridianCode));
        // The bounds are counted from that same meridian and turned into radians, in line with the
        // frame above; for a system on Greenwich the shift is zero. The initialiser follows the
        // order of `Box`, not that of the record.
        const Box box =
            InRadians({proj.west, proj.east, proj.south, proj.north, UnitOfCode(proj.unitCode)},
                      system->meridianLongitude);

        doc.Open("gml:ProjectedCRS", proj.crsId);
        // Uses the projection code as the PROJ line gives it, without the added "0"; the reference
        // to the conversion below takes the code of the PRC that was found.
        doc.Identifier("crs", "PROJ" + proj.systemCode + proj.projectionCode);
        doc.Element(kIndent, "orvex:status", OperationStatus[STATUS_AUTHORITATIVE]);
        doc.Element(kIndent, "gml:name", proj.name);
        doc.OgpName(kToBeDefined);
        doc.Element(kIndent, "orvex:crs_type", CRStype[PROJECTED]);
        WriteBox(doc, kIndent, box, MeasureUnit[RADIANS]);
        doc.Href(kIndent, "gml:definedByConversion", "PRC" + conversion->code);
        doc.Href(kIndent, "gml:baseGeographicCRS", frame + "(" + kToBeDefined + ")");
        doc.Href(kIndent, "orvex:usesReferenceFrame", frame);
        doc.Close("gml:ProjectedCRS");
    }
}

// Builds the whole text in memory, so an error thrown by any section leaves the disk untouched.
// The first three sections throw when their list is empty; the others write nothing then.
std::string BuildDocument(const LegacyMetadataSet& lms) {
    Document doc;
    // The mark has to stay alone on the second line, as `MayReplace` looks for it there before a
    // later run replaces the file.
    doc.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + LegacyXmlMark + "\n<" +
            CatalogueRootName + ">\n<" + CatalogueListName +
            " xmlns:gml=\"http://www.opengis.net/gml\""
            " xmlns:gmd=\"http://www.isotc211.org/2005/gmd\">\n");
    WriteEllipsoids(doc, lms);
    WriteMeridians(doc, lms);
    WriteGeodeticSystems(doc, lms);
    WriteVerticalSystems(doc, lms);
    WriteGeocentricGrids(doc, lms);
    WriteHelmertSets(doc, lms);
    WriteVerticalConstants(doc, lms);
    WriteMotionModels(doc, lms);
    WriteVerticalGrids(doc, lms);
    WriteConversions(doc, lms);
    WriteProjectedCrs(doc, lms);
    doc.Raw("</" + CatalogueListName + ">\n</" + CatalogueRootName + ">");
    return doc.Text();
}

// Whether the file at `path` may be replaced: there is none, or it carries the writer's mark on
// its second line.
bool MayReplace(const std::string& path) {
    std::error_code error;
    // Looks at the path itself without following a symbolic link, so a link counts as no regular
    // file and is refused below, even when it points to a file with the mark. The overload with
    // `error` does not throw on a file system error.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (!std::filesystem::exists(status)) {
        return true;
    }
    if (!std::filesystem::is_regular_file(status)) {
        return false;
    }
    // Binary mode keeps a CR before the LF on every platform; it is taken off below, before the
    // comparison.
    std::ifstream in(path, std::ios::in | std::ios::binary);
    std::string line;
    // The mark is short: a second line longer than it is no mark, so reading stops there.
    for (int i = 0; i < 2; ++i) {
        line.clear();
        // Starting from 0 makes an empty file fail the test for a line end below, since a read
        // that finds nothing leaves `c` as it was.
        char c = 0;
        while (in.get(c) && c != '\n') {
            if (line.size() > LegacyXmlMark.size() + 1) break;
            line.push_back(c);
        }
        // A file that ends within its first line has no second line and so no mark.
        if (i == 0 && c != '\n') return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line == LegacyXmlMark;
}

}  // namespace

// Works in one pass over the input, so the ampersands it adds are not escaped again. Both kinds of
// quote are covered because the same function serves element text and attribute values. Other
// bytes are copied unchanged, which leaves UTF-8 sequences whole.
std::string EscapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string UpperBaseName(const std::string& path) {
    std::string name = BaseNameOfPath(path);
    for (char& c : name) {
        // The cast to `unsigned char` is needed because `toupper` is undefined for negative
        // values, which a plain `char` beyond ASCII may have.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

std::string SplitIdAndValue(const std::string& text, double& value) {
    const std::size_t at = text.find('@');
    if (at == std::string::npos) {
        value = 0.0;
        return text;
    }
    // An "@" at the very end gives an empty view and not an exception, as `at + 1` is then equal
    // to the size, which `substr` allows.
    value = TextToDouble(std::string_view(text).substr(at + 1));
    return text.substr(0, at);
}

// The order matters: the document is complete before the target is examined, and the target is
// examined before it is replaced. Every failure raised here is thrown as a `std::string`, and the
// two below end with the path.
void WriteXMlfromOrvexLegacyMetadata(const std::string& path, const LegacyMetadataSet& lms) {
    const std::string document = BuildDocument(lms);
    if (!MayReplace(path)) {
        throw LegacyXmlNotOurs + path;
    }
    if (!ReplaceFileContents(path, document)) throw LegacyXmlCannotWrite + path;
}
