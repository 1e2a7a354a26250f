// Source and target format checks.
#include "processing/formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/names.h"

namespace {

struct FormatCase {
    std::string side;
    std::string format;
    std::string geodeticCRSid;
    std::string verticalCRSid;
    bool uomQuery;
    std::string error;  // "" when the check passes
    int dataFileKind;   // of the side checked, -1 when not looked at
    int coordinateKind;
    int printCSflag;
    int crsType;  // geodeticCRStype of the side, -1 when not looked at
};

OptionsRecord RecordFor(const FormatCase& c) {
    OptionsRecord record;
    ResetOptions(&record);
    EndpointOptions& side = c.side == "target" ? record.target : record.source;
    side.formatId = c.format;
    side.geodeticCRSid = c.geodeticCRSid;
    side.verticalCRSid = c.verticalCRSid;
    record.getUom = c.uomQuery ? 1 : 0;
    return record;
}

TEST(CheckEndpointFormat, InterpretsEachSide) {
    const std::string badGroup = "Invalid geodetic format (must contain XYZ/EN/NE/LP/PL): ";
    const std::vector<FormatCase> cases = {
        // Point-file kinds.
        {"source", "", "", "", false, "", 2, 0, 0, -1},
        {"target", "", "", "", false, "", 2, 0, 0, -1},
        {"target", "GDAL_OGR", "", "", false, "", 2, 0, 0, -1},
        {"source", "GDAL_OGR", "", "", false, "", 2, 0, 0, -1},
        {"source", "KML", "", "", false, "", 3, 0, 0, -1},
        {"target", "GPX", "", "", false, "", 4, 0, 0, -1},
        {"source", "NMEA", "", "", false, "", 5, 0, 0, -1},
        // Coordinate groups and the point kind.
        {"source", "ILPH", "RGF93G", "", false, "", 1, 2, 0, 0},
        {"source", "XYZ", "RGF93", "", false, "", 1, 1, 0, 0},
        {"source", "ENHV", "LAMB93", "NGF", false, "", 1, 3, 0, 0},
        {"source", "NE", "LAMB93", "", false, "", 1, 3, 0, 0},
        {"source", "IH", "RGF93G", "", false, "", 1, 2, 0, 0},
        {"target", "ILP", "RGF93G", "", false, "", 1, 0, 0, 0},
        {"source", "I", "", "", false, "", 1, 0, 0, 0},
        {"source", "XY", "A", "", false, badGroup + "XY", -1, 0, 0, -1},
        {"source", "YZ", "A", "", false, badGroup + "YZ", -1, 0, 0, -1},
        {"source", "LH", "A", "", false, badGroup + "LH", -1, 0, 0, -1},
        {"target", "PH", "A", "", false, badGroup + "PH", -1, 0, 0, -1},
        {"source", "EH", "A", "", false, badGroup + "EH", -1, 0, 0, -1},
        {"target", "NV", "A", "B", false, badGroup + "NV", -1, 0, 0, -1},
        // CRS ids the letters need.
        {"source", "LP", "", "", false, "The geodetic CRS id should be defined", -1, 0, 0, -1},
        {"target", "ENV", "A", "", false, "The vertical CRS id should be defined", -1, 0, 0, -1},
        {"source", "ENHV", "", "", true, "", 1, 3, 0, 3},
        {"target", "XYZ", "", "", true, "", 1, 0, 0, 1},
        {"source", "ILP", "", "", true, "", 1, 2, 0, 2},
        // Convergence, scale and deflection.
        {"target", "ENHCS", "A", "", false, "", 1, 0, 1, 0},
        {"target", "ENHD", "A", "", false, "", 1, 0, 1, 0},
        {"target", "ENHC", "A", "", false, "Invalid argument: ENHC", -1, 0, 0, -1},
        {"target", "ENHSC", "A", "", false, "Invalid argument: ENHSC", -1, 0, 0, -1},
        {"source", "BASIC", "", "", false, "Invalid argument: BASIC", 1, 0, 0, -1},
        // Another side name checks nothing.
        {"both", "XY", "", "", false, "", -1, 0, 0, -1},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.side + " " + c.format);
        OptionsRecord record = RecordFor(c);
        std::string error;
        try {
            CheckEndpointFormat(&record, c.side);
        } catch (const std::string& text) {
            error = text;
        }
        EXPECT_EQ(error, c.error);
        const EndpointOptions& side = c.side == "target" ? record.target : record.source;
        if (c.dataFileKind >= 0) {
            EXPECT_EQ(side.dataFileKind, c.dataFileKind);
        }
        EXPECT_EQ(record.point.coordinateKind, c.coordinateKind);
        EXPECT_EQ(record.printCSflag, c.printCSflag);
        if (c.crsType >= 0) {
            EXPECT_EQ(side.geodeticCRStype, c.crsType);
        }
        EXPECT_EQ(side.formatId, c.format);
    }
}

TEST(CheckEndpointFormat, NeverClearsTheConvergenceFlag) {
    OptionsRecord record;
    ResetOptions(&record);
    record.source.formatId = "ILP";
    record.source.geodeticCRSid = "A";
    record.target.formatId = "ENHCS";
    record.target.geodeticCRSid = "B";
    CheckFormats(&record);
    EXPECT_EQ(record.printCSflag, 1);
    CheckEndpointFormat(&record, "source");
    EXPECT_EQ(record.printCSflag, 1);
}

TEST(CheckFormats, ChecksTheSourceFirst) {
    OptionsRecord record;
    ResetOptions(&record);
    record.source.formatId = "LP";
    record.target.formatId = "XY";
    try {
        CheckFormats(&record);
        FAIL() << "no error";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "The geodetic CRS id should be defined");
    }
}

TEST(CheckPointRunKinds, RefusesKindsWithoutReaderOrWriter) {
    struct KindCase {
        int source;
        int target;
        std::string error;
    };
    const std::string noReader = NoPointReaderMessage + ": ";
    const std::string noWriter = NoPointWriterMessage + ": ";
    const std::vector<KindCase> cases = {
        {KIND_BASIC, KIND_BASIC, ""},
        {KIND_KML, KIND_GPX, ""},
        {KIND_GPX, KIND_KML, ""},
        {KIND_BASIC, KIND_KML, ""},
        {KIND_GDAL_OGR, KIND_BASIC, noReader + "GDAL_OGR"},
        {KIND_NMEA, KIND_BASIC, noReader + "NMEA"},
        {KIND_UNDEFINED, KIND_BASIC, noReader + "UNDEFINED"},
        {KIND_BASIC, KIND_GDAL_OGR, noWriter + "GDAL_OGR"},
        {KIND_KML, KIND_NMEA, noWriter + "NMEA"},
        {KIND_BASIC, 99, noWriter + "UNDEFINED"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.error);
        OptionsRecord record;
        ResetOptions(&record);
        record.source.dataFileKind = c.source;
        record.target.dataFileKind = c.target;
        std::string error;
        try {
            CheckPointRunKinds(&record);
        } catch (const std::string& text) {
            error = text;
        }
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
