// libFuzzer target of the KML and GPX point readers: the first byte chooses the kind (even: KML,
// odd: GPX), the rest is the file, loaded from a scratch file. Loading must give the root or
// throw a text; the walk over its points must end after at most one step per element; every
// point read must have finite coordinates and come back the same from the placemark or waypoint
// written for it, with or without its height.
#include <tinyxml2.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "model/names.h"
#include "model/records.h"
#include "processing/pointfiles.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool Close(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fmax(1.0, std::fabs(a)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const std::filesystem::path directory = fuzz_support::ProcessDirectory("xml_points");
    static const fuzz_support::ScratchRemover remover(directory);
    const int kind = (data[0] & 1) != 0 ? KIND_GPX : KIND_KML;
    const std::filesystem::path path = directory / (kind == KIND_GPX ? "points.gpx" : "points.kml");
    if (!fuzz_support::WriteInput(path, data + 1, size - 1)) return 0;

    OptionsRecord record;
    ResetOptions(&record);
    record.source.dataFileKind = kind;
    record.source.pathname = path.string();
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = nullptr;
    try {
        root = LoadXmlPointFile(&document, &record);
    } catch (const std::string&) {
        return 0;
    }
    Check(root != nullptr);

    PointRecord point;
    std::size_t steps = 0;
    for (const tinyxml2::XMLElement* e = FirstXmlPoint(root, kind); e != nullptr;
         e = NextXmlPoint(root, e, kind)) {
        Check(++steps <= size);  // no element is met twice
        Check(std::string(e->Name()) == XmlPointElementName(kind));
        const int status = ReadXmlPoint(e, &record, &point);
        Check(status == READ_OK || status == READ_BAD_FORMAT || status == READ_TAG_NOT_FOUND);
        if (status != READ_OK) continue;
        Check(std::isfinite(point.L) && std::isfinite(point.P) && std::isfinite(point.H));
        if (point.withoutHeight) Check(point.H == 0.0);

        // The point written and read again.
        std::ostringstream text;
        text << (kind == KIND_GPX ? "<gpx>" : "<kml>");
        if (kind == KIND_GPX) {
            WriteGpxWaypoint(text, &point, point.H);
        } else {
            WriteKmlPlacemark(text, &point, point.H);
        }
        text << (kind == KIND_GPX ? "</gpx>" : "</kml>");
        tinyxml2::XMLDocument again(true, tinyxml2::PRESERVE_WHITESPACE);
        Check(again.Parse(text.str().c_str()) == tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* written = FirstXmlPoint(again.RootElement(), kind);
        Check(written != nullptr);
        PointRecord back;
        Check(ReadXmlPoint(written, &record, &back) == READ_OK);
        Check(back.withoutHeight == point.withoutHeight);
        Check(Close(back.L, point.L) && Close(back.P, point.P));
        // GPX keeps 4 decimals of the height.
        Check(kind == KIND_GPX
                  ? std::fabs(back.H - point.H) <= 5e-5 * std::fmax(1.0, std::fabs(point.H))
                  : Close(back.H, point.H));
    }
    return 0;
}
