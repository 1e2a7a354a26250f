// The text point-line readers over hostile input: the first byte picks the reader, the separator
// and the angular unit, the second the format; the rest is the file. Every call must end, return a
// reading status and keep the point sound; every point read must make a well-formed KML
// placemark.
#include <tinyxml2.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "model/names.h"
#include "model/records.h"
#include "processing/pointfiles.h"

namespace {

const char* const kSeparators[] = {"_", ";", ",", "\\t"};
const char* const kUnits[] = {"", "DEGREES", "DMS", "DM"};
const char* const kFormats[] = {"IENH", "ENH",  "IXYZ", "ILPH", "PLV",
                                "ILP",  "IQEN", "I",    "INEV", "LPH"};

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const unsigned choice = data[0];
    const bool fields = (choice & 1) != 0;
    OptionsRecord record;
    ResetOptions(&record);
    record.separator = kSeparators[(choice >> 1) % 4];
    record.source.angularUnit = kUnits[(choice >> 3) % 4];
    const std::string format = kFormats[data[1] % (sizeof kFormats / sizeof kFormats[0])];
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));

    PointRecord point;
    std::size_t calls = 0;
    for (;;) {
        int position = -1;
        const int status = fields ? ReadPointFields(in, &record, format, &point, &position)
                                  : ReadPointLine(in, &record, format, &point, &position);
        Check(++calls <= size);  // every call takes at least one character or ends the input
        Check(point.id.size() <= MaxPointLineLength);
        if (status == READ_END_OF_FILE) break;
        Check(status == READ_OK || status == READ_BAD_FORMAT || status == READ_COMMENT ||
              (fields && status == READ_BAD_COORDINATES));
        Check(position >= 0 && position <= static_cast<int>(format.size()));
        if (status != READ_OK) continue;
        Check(position == static_cast<int>(format.size()));
        for (const double v :
             {point.X, point.Y, point.Z, point.L, point.P, point.H, point.E, point.N, point.V}) {
            Check(std::isfinite(v));
        }
        std::ostringstream kml;
        kml << "<kml>";
        WriteKmlPlacemark(kml, &point, point.H);
        kml << "</kml>";
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        Check(document.Parse(kml.str().c_str()) == tinyxml2::XML_SUCCESS);
    }
    return 0;
}
