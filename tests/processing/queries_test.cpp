// The query modes on the sample catalogue, as function calls and through the built orvexCmd: the
// CRS list, the zone list over a fixture folder of zones, the validity area, the authority and
// the list queries, in text and as JSON documents.
#include "processing/queries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "model/json.h"
#include "model/log.h"
#include "model/names.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "processing/cmdline.h"
#include "processing/dispatch.h"
#include "processing/formats.h"
#include "tests/processing/test_support.h"

namespace {

using namespace processing_test;

// The scratch directories of this process.
const std::string kScratch = "orvex_queries_" + std::to_string(getpid());
// Holds the zones alpha and beta. Tests make it the working directory, because the listing takes
// no folder argument.
const fs::path kZones = TestData("queries") / "zones";

// List results are written id:text and joined by commas with none at the end. The order of the
// entries is part of the expected value, so adding or moving a frame in the sample catalogue means
// changing this text and the indexes checked further down.
const std::string kSourceFrames =
    "RGF93:RGF93 v1,ETRS89:ETRS89,WGS84:WGS 84,NTF:NTF,NTFP:NTF (Paris)";
const std::string kUnits =
    "RADIANS:radians,SECONDS:seconds,DEGREES:decimal degrees,DMS:DMS,DM:DM,GONS:gons";
const std::string kRgf93Area = "ID:RGF93G,W:-9.86,S:41.15,E:10.38,N:51.56";
// The same box in gons (1 gon = 0.9 degree), to 8 decimals.
const std::string kRgf93AreaGons =
    "ID:RGF93G,W:-10.95555556,S:45.72222222,E:11.53333333,N:57.28888889";
// Areas are compared as text: a whole number keeps its decimal point and has no zeros after it, so
// 10 is written "10.".
const std::string kSynthArea = "ID:SYNTHH,W:-5.,S:41.,E:10.,N:52.";
// Failing calls throw these as plain std::string texts, and the program prints the same text as
// its output.
const std::string kSourceNotFound = OperateResult[OP_SOURCE_GEODETIC_CRS_NOT_FOUND];
const std::string kTargetNotFound = OperateResult[OP_TARGET_GEODETIC_CRS_NOT_FOUND];

// Makes `dir` the working directory for the life of the object.
class WorkingDirectory {
  public:
    // The old directory is read before the change, since the member is initialised before the body
    // runs. If the change throws, the object is never built and the directory stays as it was. The
    // working directory belongs to the whole process, so two such objects must be nested, not
    // overlapped.
    explicit WorkingDirectory(const fs::path& dir) : previous_(fs::current_path()) {
        fs::current_path(dir);
    }
    ~WorkingDirectory() { fs::current_path(previous_); }
    // A copy would restore the directory a second time, at the end of its own life.
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  private:
    fs::path previous_;
};

// The options of a command line (the program name is added), with the formats checked, as the
// console program reads them.
OptionsRecord Options(const std::vector<std::string>& arguments) {
    // The words must stay unchanged once their pointers are taken below: argv points into these
    // strings, and adding a word could move them.
    std::vector<std::string> words{"orvexCmd"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    // The closing null follows the convention of main's argv. It is not counted in the size given
    // to the parser, so "-sRGF93G" alone gives a count of 2 and an array of 3 pointers.
    argv.push_back(nullptr);
    OptionsRecord options;
    // The record is reset before parsing, so options absent from the arguments keep their reset
    // values.
    ResetOptions(&options);
    int index = 0;
    ParseCommandLine(&options, static_cast<int>(words.size()), argv.data(), &index);
    CheckFormats(&options);
    return options;
}

// Puts the sample catalogue in front of the test's own arguments, on a copy of them. Tests that
// hand over a loaded GeodeticSet, or that need a catalogue that cannot be read, do without it.
std::vector<std::string> WithSample(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--metadataFile=" + SampleCatalogue());
    return arguments;
}

// Runs the action and gives back the std::string it throws. Another type of exception goes through
// and fails the test in GoogleTest. When nothing is thrown the fixed text returned equals none of
// the expected errors, so the comparison at the call fails.
template <class Action>
std::string ThrownText(Action action) {
    try {
        action();
    } catch (const std::string& text) {
        return text;
    }
    return "no error";
}

// The entries of a JSON list object written back as id:text,id:text in their order.
std::string EntriesText(const nlohmann::ordered_json& object) {
    // The object must be an ordered_json: the plain json type sorts its keys, and the order of the
    // list would be lost. A value that is not a string makes get throw.
    std::string text;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // An empty text marks the first entry. This holds even for an entry with empty id and
        // empty text, because its colon is still added: {"": ""} gives ":", while an empty object
        // gives "".
        text += (text.empty() ? "" : ",") + it.key() + ":" + it.value().get<std::string>();
    }
    return text;
}

// The zone list text written back as a map directory -> file (the file system decides the
// order).
std::map<std::string, std::string> ZoneEntries(const std::string& list) {
    std::map<std::string, std::string> entries;
    std::stringstream stream(list);
    std::string entry;
    // Splits at each comma, then at the first colon of the part, so the helper suits directory
    // names without either sign. An empty list gives an empty map.
    while (std::getline(stream, entry, ',')) {
        const std::size_t colon = entry.find(':');
        // A part without a colon becomes a key with an empty file name. If a directory comes
        // twice, the later part replaces the earlier one.
        entries[entry.substr(0, colon)] = colon == std::string::npos ? "" : entry.substr(colon + 1);
    }
    return entries;
}

// ---- the list queries, one table for the function calls and the program ---------------------

struct ListCase {
    // The arguments leave out the catalogue, which both users of the table add through WithSample.
    std::vector<std::string> arguments;
    std::string expected;  // the entries, or the error text
    // When true, the function call throws the expected text and the program exits with status 1.
    // When false, an empty expected text is a valid answer: a list with no entries.
    bool error;
};

// The table is built at the first call and shared by the function tests and the program tests, so
// a case added here is checked both ways. Blanks at the end of an expected text count: the
// transformation ":CONSTANT 7-param  " ends with two. The entry ":" is one transformation with
// empty id and text, which differs from the empty list "".
const std::vector<ListCase>& ListCases() {
    static const std::vector<ListCase> cases = {
        {{"--getSourceGeodeticFrame"}, kSourceFrames, false},
        {{"--getSourceGeodeticCRS", "-iRGF93"},
         "RGF93GEO:geocentric,RGF93G:geographic,LAMB93:RGF93 v1 / Lambert-93",
         false},
        {{"--getSourceGeodeticCRS", "-iNOPE"}, OperateResult[OP_SOURCE_FRAMES_UNINITIALIZED], true},
        {{"--getSourceVerticalCRS", "-sRGF93G.SYNTHH", "-fLPV"},
         "SYNTHV:Synthetic vertical frame (test only)",
         false},
        {{"--getSourceVerticalCRS", "-sNOPE"}, kSourceNotFound, true},
        // NTF (Paris) is transformed through NTF, which RGF93 reaches only through the key frame.
        {{"--getTargetGeodeticFrame", "-sRGF93G"},
         "RGF93:RGF93 v1,ETRS89:ETRS89,WGS84:WGS 84,NTF:NTF",
         false},
        {{"--getTargetGeodeticFrame", "-sEPSG:9999"}, kSourceNotFound, true},
        {{"--getTargetGeodeticCRS", "-sRGF93G", "-IWGS84"},
         "WGS84GEO:geocentric,WGS84G:geographic,UTM30W:WGS 84 / UTM zone 30N,"
         "UTM31W:WGS 84 / UTM zone 31N,UTM32W:WGS 84 / UTM zone 32N,"
         "ANTARCTIC_PS:WGS 84 / Antarctic Polar Stereographic",
         false},
        {{"--getTargetGeodeticCRS", "-sRGF93G", "-INOPE"},
         OperateResult[OP_TARGET_FRAMES_UNINITIALIZED],
         true},
        {{"--getTargetVerticalCRS", "-sRGF93G", "-SRGF93G.SYNTHH", "-FLPV"},
         "SYNTHV:Synthetic vertical frame (test only)",
         false},
        {{"--getTargetVerticalCRS", "-sRGF93G", "-SNOPE"}, kTargetNotFound, true},
        {{"--getGeodeticTransfo", "-sNTFG", "-SEPSG:4326"}, ":CONSTANT 7-param  ", false},
        // RGF93 and ETRS89 are joined through the key frame only.
        {{"--getGeodeticTransfo", "-sRGF93G", "-SETRS89G"}, ":", false},
        {{"--getVerticalTransfo", "-sRGF93G.SYNTHH", "-fLPV", "-SRGF93G", "-FLPH"},
         ":SYNTH_GRID  ",
         false},
        {{"--getDataFileFormat", "-sRGF93G"},
         "LP:longitude latitude,LPV:longitude latitude orthometric-height,"
         "ILP:id longitude latitude,ILPV:id longitude latitude orthometric-height,"
         "PL:latitude longitude,PLV:latitude longitude orthometric-height,"
         "IPL:id latitude longitude,IPLV:id latitude longitude orthometric-height,"
         "LPH:longitude latitude ell.height,ILPH:id longitude latitude ell.height,"
         "PLH:latitude longitude ell.height,IPLH:id latitude longitude ell.height",
         false},
        {{"--getDataPointFormat", "-sLAMB93"},
         "EN:easting northing,ENV:easting northing orthometric-height,IEN:id easting northing,"
         "IENV:id easting northing orthometric-height,ENH:easting northing ell.height,"
         "IENH:id easting northing ell.height",
         false},
        {{"--getDataPointFormat", "-sRGF93GEO"}, "XYZ:XYZ,IXYZ:id XYZ", false},
        // The lists are asked for before the choices are made: formats that do not fit the CRSs
        // given (a projected source read as L P, a geographic target written as E N) are no
        // refusal here.
        {{"--getDataPointFormat", "-sRGF93GEO", "-fILPH", "-SWGS84G", "-FIENH"},
         "XYZ:XYZ,IXYZ:id XYZ",
         false},
        {{"--getTargetGeodeticCRS", "-sLAMB93", "-fILPH", "-IWGS84", "-SWGS84G", "-FIENH"},
         "WGS84GEO:geocentric,WGS84G:geographic,UTM30W:WGS 84 / UTM zone 30N,"
         "UTM31W:WGS 84 / UTM zone 31N,UTM32W:WGS 84 / UTM zone 32N,"
         "ANTARCTIC_PS:WGS 84 / Antarctic Polar Stereographic",
         false},
        // The source side answers when it can; a projected source has no unit, and the target
        // is then not asked.
        {{"--getUom", "-fLP"}, kUnits, false},
        {{"--getUom", "-FEN"}, kUnits, false},
        {{"--getUom", "-fEN", "-FLP"}, "", false},
    };
    return cases;
}

// Joins the arguments into a label for SCOPED_TRACE, so that a failure inside a loop tells which
// case it belongs to.
std::string CaseName(const ListCase& c) {
    std::string name;
    for (const std::string& a : c.arguments) name += a + " ";
    return name;
}

TEST(GetSubsetLists, EachListQueryInTextAndJson) {
    for (const ListCase& c : ListCases()) {
        SCOPED_TRACE(CaseName(c));
        const OptionsRecord options = Options(WithSample(c.arguments));
        if (c.error) {
            // Only the thrown text is compared here. The JSON form of an error is made by the
            // program and is checked in QueriesProgram.ListQueries.
            EXPECT_EQ(ThrownText([&] { getSubsetLists(options, nullptr); }), c.expected);
            continue;
        }
        EXPECT_EQ(getSubsetLists(options, nullptr), c.expected);
        // The JSON call starts from the same options with only the output format changed, so both
        // forms must hold the same entries in the same order.
        OptionsRecord json = options;
        json.outputFormat = JsonOutputFormat;
        const std::string text = getSubsetLists(json, nullptr);
        // Declared outside the macro, whose statement has a scope of its own. A failed ASSERT
        // leaves the whole test, so the cases after it are not run.
        nlohmann::ordered_json parsed;
        ASSERT_NO_THROW(parsed = nlohmann::ordered_json::parse(text)) << text;
        EXPECT_EQ(EntriesText(parsed["output"]), c.expected);
    }
}

TEST(GetSubsetLists, EmptyIdsGiveTheCatalogueListsOrNothing) {
    // No source frame: the catalogue's geodetic CRSs; no source CRS: its vertical CRSs.
    const std::string geodetic =
        getSubsetLists(Options(WithSample({"--getSourceGeodeticCRS"})), nullptr);
    // rfind with position 0 can match only at the start of the text, so a result of 0 means
    // "begins with".
    EXPECT_EQ(geodetic.rfind("RGF93GEO:RGF93 v1 geocentric,ETRS89GEO:ETRS89 geocentric,", 0), 0u);
    // SYNTHH is a vertical CRS, so it must not appear among the geodetic ones.
    EXPECT_EQ(geodetic.find("SYNTHH"), std::string::npos);
    EXPECT_EQ(getSubsetLists(Options(WithSample({"--getSourceVerticalCRS"})), nullptr),
              "SYNTHH:Synthetic heights (test only)");
    // No source CRS for a target list: nothing, and as JSON an empty output object.
    OptionsRecord options = Options(WithSample({"--getTargetGeodeticFrame"}));
    EXPECT_EQ(getSubsetLists(options, nullptr), "");
    options.outputFormat = JsonOutputFormat;
    // The comparison takes the JSON type into account: null or an empty array would not equal the
    // empty object.
    EXPECT_EQ(nlohmann::json::parse(getSubsetLists(options, nullptr))["output"],
              nlohmann::json::object());
    // No list flag at all.
    EXPECT_EQ(getSubsetLists(Options(WithSample({})), nullptr), "");
}

TEST(GetAllGeodeticSubsetLists, AllFlagFillsEveryListAndCompletesTheOptions) {
    GeodeticSet set;
    // The catalogue is loaded once and passed by pointer, which takes the place of the file named
    // in the options.
    loadMetadata(SampleCatalogue(), &set, 0);
    OptionsRecord options;
    ResetOptions(&options);
    // No such file exists, so an attempt to load it would throw and fail the test.
    options.metadataFile = "not read: the caller's catalogue serves";
    options.getAllGeodeticSubsetLists = 1;
    options.source.geodeticFrameId = "RGF93";
    options.source.verticalCRSid = "SYNTHH";
    options.source.formatId = "ILPV";
    options.source.angularUnit = "GONS";
    options.target.geodeticCRSid = "LAMB93";
    // The format is longer than the ids in the list: the expected index 4 below is ENH in EN, ENV,
    // IEN, IENV, ENH, IENH.
    options.target.formatId = "ENHCS";
    GeodeticSubsetLists lists;
    // With the all flag the return value is a fixed mark and not a list. The results are in
    // `lists`, and the missing ids are filled into `options`.
    EXPECT_EQ(getAllGeodeticSubsetLists(&lists, &options, &set), SubsetListsOnlyMark);

    EXPECT_EQ(options.source.geodeticCRSid, "RGF93GEO");  // the first CRS on RGF93
    // Only the vertical CRS was given; its frame is looked up from it. In the same way LAMB93
    // gives the target its frame RGF93 and its type.
    EXPECT_EQ(options.source.verticalFrameId, "SYNTHV");
    EXPECT_EQ(options.source.verticalCRSid, "SYNTHH");
    EXPECT_EQ(options.target.geodeticFrameId, "RGF93");
    EXPECT_EQ(options.target.geodeticCRStype, PROJECTED);
    EXPECT_EQ(lists.source.geodeticFrameIds.size(), 5u);
    // Indexes count from 0 and point to the current choice in the list beside them: RGF93 is the
    // first of the five frames, and LAMB93 the third CRS on its frame, hence index 2 for the
    // target.
    EXPECT_EQ(lists.source.geodeticFrameIndex, 0);
    EXPECT_EQ(lists.source.geodeticCRSIds,
              (std::vector<std::string>{"RGF93GEO", "RGF93G", "LAMB93"}));
    EXPECT_EQ(lists.target.geodeticCRSIndex, 2);
    // A geocentric source: XYZ formats and no unit; a projected target: its formats with
    // height (RGF93 is 3D) and the units of the convergence.
    EXPECT_EQ(lists.source.dataFileFormatIds, (std::vector<std::string>{"XYZ", "IXYZ"}));
    EXPECT_TRUE(lists.source.unitIds.empty());
    EXPECT_EQ(lists.target.pointFormatIds,
              (std::vector<std::string>{"EN", "ENV", "IEN", "IENV", "ENH", "IENH"}));
    EXPECT_EQ(lists.target.pointFormatIndex, 4);
    EXPECT_EQ(lists.target.unitIds.size(), 6u);
    EXPECT_EQ(lists.source.verticalFrameIds, (std::vector<std::string>{"SYNTHV"}));
    EXPECT_TRUE(lists.target.verticalFrameIds.empty());  // ENHCS has no 'V'
    // Both sides are on RGF93, and the list then holds one entry with an empty id and an empty
    // text. It is not an empty list.
    EXPECT_EQ(lists.geodeticTransfoIds, (std::vector<std::string>{""}));
    EXPECT_EQ(lists.geodeticTransfoTexts, (std::vector<std::string>{""}));

    // A GDAL_OGR source makes the target GDAL_OGR too.
    options.source.formatId = DataFileKind[KIND_GDAL_OGR];
    // This call starts from the options as the first one completed them. The target format is
    // still ENHCS when it begins, so the check below shows that a format already chosen is
    // replaced.
    getAllGeodeticSubsetLists(&lists, &options, &set);
    EXPECT_EQ(options.target.formatId, DataFileKind[KIND_GDAL_OGR]);
}

TEST(GetAllGeodeticSubsetLists, FlagsAnsweredByTheSourceAreCleared) {
    GeodeticSet set;
    loadMetadata(SampleCatalogue(), &set, 0);
    // No catalogue is named here, as the loaded set is passed. Only a target format is given, so
    // the source side has no units to offer and the target side gives the answer.
    OptionsRecord options = Options({"--getUom", "-FLP"});
    GeodeticSubsetLists lists;
    EXPECT_EQ(getAllGeodeticSubsetLists(&lists, &options, &set), kUnits);
    EXPECT_TRUE(lists.source.unitIds.empty());
    EXPECT_EQ(lists.target.unitIds.size(), 6u);
    EXPECT_EQ(options.getUom, 1);  // the target side does not clear it

    // Both sides could answer this query. The source comes first, and its answer clears the flag,
    // so the target's list stays empty.
    options = Options({"--getDataPointFormat", "-sLAMB93", "-SRGF93G"});
    // The 20 characters are the first entry with its comma: 3 for "EN:", 16 for "easting northing"
    // and 1 for the comma.
    EXPECT_EQ(getAllGeodeticSubsetLists(&lists, &options, &set).substr(0, 20),
              "EN:easting northing,");
    EXPECT_EQ(lists.source.pointFormatIds.size(), 6u);
    EXPECT_TRUE(lists.target.pointFormatIds.empty());
    EXPECT_EQ(options.getDataPointFormat, 0);
}

TEST(GetAllGeodeticSubsetLists, LogsAnErrorOnce) {
    const fs::path dir = ScratchDirectory(kScratch);
    const fs::path log = dir / "run.log";
    // Nothing creates this file, so loading it fails.
    const std::string missing = (dir / "missing.xml").string();
    OptionsRecord options;
    ResetOptions(&options);
    options.metadataFile = missing;
    options.getAllGeodeticSubsetLists = 1;
    GeodeticSubsetLists lists;
    {
        // The log is current for the life of this object. The inner block ends it before the file
        // is read below.
        RunLogScope run(log.string());
        // With a null catalogue the function loads the file named in the options itself, and that
        // is where the error comes from.
        const std::string error =
            ThrownText([&] { getAllGeodeticSubsetLists(&lists, &options, nullptr); });
        EXPECT_EQ(error, ErrorCode[ERR_BAD_METADATA_FILENAME] + ": " + missing);
        // Writes the same text a second time into the same run log. The exact comparison below
        // allows it only once under the heading, so dropping the repeat check in the log would
        // fail this test.
        CurrentRunLog().WriteError(error);  // a level above catches it again
    }
    EXPECT_EQ(ReadFile(log),
              "ORVEX ERROR\n" + ErrorCode[ERR_BAD_METADATA_FILENAME] + ": " + missing + "\n");
}

// ---- CRS list, validity area, authority ------------------------------------------------------

TEST(GetCRSlist, AllCRSsThenTheCompoundPairs) {
    // The null second argument makes the function load the catalogue named in the options.
    const std::string list = getCRSlist(Options(WithSample({"--getCRSlist"})), nullptr);
    EXPECT_EQ(list.rfind("RGF93GEO:RGF93 v1 geocentric,ETRS89GEO:ETRS89 geocentric,", 0), 0u);
    // The vertical CRS after every other, then the pairs whose boxes overlap: the Antarctic CRS
    // lies far south of the synthetic heights.
    EXPECT_NE(list.find("ANTARCTIC_PS:WGS 84 / Antarctic Polar Stereographic,"
                        "SYNTHH:Synthetic heights (test only),"
                        "RGF93GEO.SYNTHH:RGF93 v1 geocentric.Synthetic heights (test only),"),
              std::string::npos);
    // The id of a pair is the geodetic id, a point and the vertical id, and the texts are joined
    // in the same way. CRSs whose boxes do not overlap give no pair.
    EXPECT_EQ(list.find("ANTARCTIC_PS.SYNTHH"), std::string::npos);
    const std::string last =
        "LAEA_EU.SYNTHH:ETRS89-extended / LAEA Europe.Synthetic heights (test only)";
    // Compares the end of the list, which also shows that no comma follows the last entry.
    EXPECT_EQ(list.substr(list.size() - last.size()), last);

    OptionsRecord options = Options(WithSample({"--getCRSlist", "-OJSON"}));
    const nlohmann::json parsed = nlohmann::json::parse(getCRSlist(options, nullptr));
    // This document names its operation beside the output. The document of the zone list, compared
    // whole further down, holds the output alone.
    EXPECT_EQ(parsed["operation"], "getCRSlist");
    EXPECT_EQ(parsed["output"]["LAMB2E"], "NTF (Paris) / Lambert zone II (Lambert II etendu)");
    EXPECT_EQ(parsed["output"]["UTM31W.SYNTHH"],
              "WGS 84 / UTM zone 31N.Synthetic heights (test only)");
}

TEST(GetCRSlist, UsesTheCallersCatalogueAndLogsErrors) {
    GeodeticSet set;
    loadMetadata(SampleCatalogue(), &set, 0);
    // The same options serve both calls. With the caller's set the name nowhere.xml is not read;
    // with a null set it is, and the call throws.
    OptionsRecord options = Options({"--getCRSlist", "-mnowhere.xml"});
    EXPECT_EQ(getCRSlist(options, &set).rfind("RGF93GEO:", 0), 0u);

    const fs::path log = ScratchDirectory(kScratch) / "run.log";
    {
        // As in the test above, the block ends the log before it is read.
        RunLogScope run(log.string());
        EXPECT_EQ(ThrownText([&] { getCRSlist(options, nullptr); }),
                  ErrorCode[ERR_BAD_METADATA_FILENAME] + ": nowhere.xml");
    }
    EXPECT_EQ(ReadFile(log),
              "ORVEX ERROR\n" + ErrorCode[ERR_BAD_METADATA_FILENAME] + ": nowhere.xml\n");
}

TEST(GetValidityArea, InTheUnitAndForBothCRSs) {
    struct Case {
        std::vector<std::string> arguments;
        // The unit is passed as an argument of its own. These cases give no format, so the unit
        // cannot come from the options here.
        int unit;
        std::string expected;
    };
    // An unknown id is an answer and not an error: the call returns the "not found" text, even
    // when only the vertical half of a compound id is unknown. Only the absence of any CRS id
    // throws. For a compound CRS the geodetic area comes first, then a comma, a line end and the
    // vertical area.
    const std::vector<Case> cases = {
        {{"-sRGF93G"}, DEGREES, kRgf93Area},
        {{"-sEPSG:4171"}, GONS, kRgf93AreaGons},
        {{"-sRGF93G.SYNTHH"}, DEGREES, kRgf93Area + ",\n" + kSynthArea},
        // A vertical CRS alone gives its own area.
        {{"-s.SYNTHH"}, DEGREES, kSynthArea},
        {{"-sNOPE"}, DEGREES, MessageFragment[FRAG_NOT_FOUND]},
        {{"-sRGF93G.NOPE"}, DEGREES, MessageFragment[FRAG_NOT_FOUND]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("--getValidityArea");
        EXPECT_EQ(getValidityArea(Options(WithSample(arguments)), nullptr, c.unit), c.expected);
    }
    // No CRS id at all.
    EXPECT_EQ(
        ThrownText([&] { getValidityArea(Options({"--getValidityArea"}), nullptr, DEGREES); }),
        ErrorCode[ERR_GEODETIC_CRS_UNDEFINED]);
}

TEST(GetValidityArea, JsonIsAnObjectAnArrayOrAMessage) {
    auto run = [](const std::string& crs) {
        OptionsRecord options = Options(WithSample({"--getValidityArea", "-OJSON", "-s" + crs}));
        // The lambda returns by value, so the output member is copied out before the parsed
        // document is destroyed.
        return nlohmann::json::parse(getValidityArea(options, nullptr, DEGREES))["output"];
    };
    const nlohmann::json one = run("RGF93G");
    EXPECT_EQ(one["ID"], "RGF93G");
    // The bounds are JSON strings with the same digits as the plain text, not numbers, hence "10."
    // with its bare point for the eastern bound below.
    EXPECT_EQ(one["W"], "-9.86");
    EXPECT_EQ(one["N"], "51.56");
    const nlohmann::json two = run("RGF93G.SYNTHH");
    ASSERT_TRUE(two.is_array());
    // The size is asserted before the elements are read. Their order is that of the plain text:
    // geodetic, then vertical.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]["ID"], "RGF93G");
    EXPECT_EQ(two[1]["ID"], "SYNTHH");
    EXPECT_EQ(two[1]["E"], "10.");
    EXPECT_EQ(run("NOPE")["message"], MessageFragment[FRAG_NOT_FOUND]);
    // A compound id with an empty geodetic part gives one area, so the output is an object and not
    // an array of one.
    EXPECT_EQ(run(".SYNTHH")["S"], "41.");
}

TEST(GetAuthority, OfTheGeodeticAndTheVerticalCRS) {
    struct Case {
        std::string crs;
        std::string expected;
        // The parts of the plain text, split at the comma. "none" is one part and "none," is two,
        // the second one empty, so the comma is what tells differing authorities from an unknown
        // id.
        std::vector<std::string> json;
    };
    // A compound CRS has one authority only when both halves agree: ZAVF with ZAVF gives ZAVF,
    // EPSG with ZAVF gives "none" without a type. The types are joined by a point, so two empty
    // types still leave ".".
    const std::vector<Case> cases = {
        {"RGF93G", "ZAVF,geographic", {"ZAVF", "geographic"}},
        {"EPSG:4171", "EPSG,geographic", {"EPSG", "geographic"}},
        {"LAMB93", "ZAVF,projected", {"ZAVF", "projected"}},
        {".SYNTHH", "ZAVF,vertical", {"ZAVF", "vertical"}},
        {"RGF93G.SYNTHH", "ZAVF,geographic.vertical", {"ZAVF", "geographic.vertical"}},
        // Different authorities.
        {"EPSG:4171.SYNTHH", "none", {"none"}},
        // A frame id has an authority but no CRS type; an unknown id has none.
        {"RGF93", "ZAVF,", {"ZAVF", ""}},
        {"NOPE", "none,", {"none", ""}},
        {"", ",.", {"", "."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crs);
        std::vector<std::string> arguments{"--getAuthority"};
        // The empty id stands for a run without the option, not for an option with an empty value.
        if (!c.crs.empty()) arguments.push_back("--sourceCRS=" + c.crs);
        OptionsRecord options = Options(WithSample(arguments));
        EXPECT_EQ(getAuthority(options, nullptr), c.expected);
        options.outputFormat = JsonOutputFormat;
        const std::string text = getAuthority(options, nullptr);
        nlohmann::json parsed;
        ASSERT_NO_THROW(parsed = nlohmann::json::parse(text)) << text;
        // The vector becomes a JSON array, so the number of parts and their order are compared
        // too.
        EXPECT_EQ(parsed["output"], nlohmann::json(c.json));
    }
}

// ---- zone list -------------------------------------------------------------------------------

std::string ZoneList(const fs::path& dir, const std::string& outputFormat) {
    // ListOptionsFiles gets no directory and lists the working directory of the process. The guard
    // puts the old one back when this function returns.
    WorkingDirectory inside(dir);
    OptionsRecord options;
    ResetOptions(&options);
    options.getZoneList = 1;
    options.outputFormat = outputFormat;
    // The list is printed on standard output and not returned, so the capture must start before
    // the call and end after it. The printed text has no line end; the program adds one.
    testing::internal::CaptureStdout();
    const std::string result = ListOptionsFiles(options);
    const std::string printed = testing::internal::GetCapturedStdout();
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros can be used only in functions that
    // return void.
    EXPECT_EQ(result, "");
    return printed;
}

TEST(ListOptionsFiles, ListsTheZonesOfTheWorkingDirectory) {
    const std::map<std::string, std::string> expected = {{"alpha", "orvex_options.xml"},
                                                         {"beta", "orvex_options_beta.xml"}};
    // Compared as maps, since the order of the entries depends on the file system.
    EXPECT_EQ(ZoneEntries(ZoneList(kZones, "")), expected);

    const std::string json = ZoneList(kZones, JsonOutputFormat);
    nlohmann::json parsed;
    ASSERT_NO_THROW(parsed = nlohmann::json::parse(json)) << json;
    EXPECT_EQ(parsed, nlohmann::json({{"output", expected}}));
}

TEST(ListOptionsFiles, TheDirectoryItselfItsParentAndOddNames) {
    // The listing runs in `work`, so the file in `dir` shows up under ".." and the one in `work`
    // itself under ".".
    const fs::path dir = ScratchDirectory(kScratch);
    const fs::path work = dir / "work";
    WriteFile(dir / "orvex_options_parent.xml", "<ORVEX_OPTIONS/>");
    WriteFile(work / "orvex_options_here.xml", "<ORVEX_OPTIONS/>");
    // Both signs must be escaped in the JSON document but stay as they are in the plain text.
    WriteFile(work / "quote\"and\\back" / "orvex_options.xml", "<ORVEX_OPTIONS/>");
    // A directory with the prefix is no options file; a zone lists one file only.
    fs::create_directories(work / "old" / "orvex_options_backup");
    WriteFile(work / "two" / "orvex_options_1.xml", "<ORVEX_OPTIONS/>");
    WriteFile(work / "two" / "orvex_options_2.xml", "<ORVEX_OPTIONS/>");

    const std::string text = ZoneList(work, "");
    // The working directory itself is listed first, so this entry can be checked in place, while
    // the others are looked up by name.
    EXPECT_EQ(text.rfind(".:orvex_options_here.xml,", 0), 0u) << text;
    const std::map<std::string, std::string> entries = ZoneEntries(text);
    // The four are ".", "..", the quoted name and "two". "old" is absent because its one matching
    // name is a directory.
    EXPECT_EQ(entries.size(), 4u) << text;
    EXPECT_EQ(entries.at(".."), "orvex_options_parent.xml");
    EXPECT_EQ(entries.at("quote\"and\\back"), "orvex_options.xml");
    EXPECT_EQ(entries.count("old"), 0u);
    // Either of the two files may be the one listed, so only the common start of their names is
    // checked.
    EXPECT_EQ(entries.at("two").rfind("orvex_options_", 0), 0u);

    const nlohmann::json parsed = nlohmann::json::parse(ZoneList(work, JsonOutputFormat));
    EXPECT_EQ(parsed["output"]["quote\"and\\back"], "orvex_options.xml");
    EXPECT_EQ(parsed["output"]["."], "orvex_options_here.xml");
    EXPECT_EQ(parsed["output"].size(), 4u);

    // No zone: an empty list, and as JSON an empty output object.
    const fs::path empty = dir / "empty" / "inner";
    // Two levels are needed, because the parent is listed as well: directly under `dir` the file
    // orvex_options_parent.xml would be found and the list would not be empty.
    fs::create_directories(empty);
    EXPECT_EQ(ZoneList(empty, ""), "");
    EXPECT_EQ(nlohmann::json::parse(ZoneList(empty, JsonOutputFormat))["output"],
              nlohmann::json::object());
}

// ---- the dispatcher ----------------------------------------------------------------------------

TEST(ProcessOptions, RunsTheFirstQueryInItsOrder) {
    const fs::path dir = ScratchDirectory(kScratch);
    WriteFile(dir / "zone" / "orvex_options.xml", "<ORVEX_OPTIONS/>");
    // The zone list case reads the working directory, where the zone made above is the entry
    // expected.
    WorkingDirectory inside(dir);
    struct Case {
        std::vector<std::string> arguments;
        std::string result;
        // The zone list is printed by the query itself and its result is empty. The other queries
        // return their text and print nothing, so both channels are compared in every case.
        std::string printed;
    };
    // Each of the first cases sets two query flags, and just one query is answered. Together they
    // fix the order: CRS list, zone list, validity area, authority, then the list queries such as
    // the units. The order of the flags on the command line does not matter: with --getUom before
    // --getAuthority the authority is still the answer.
    const std::vector<Case> cases = {
        {{"--getAuthority", "--getValidityArea", "-sRGF93G"}, kRgf93Area, ""},
        // The validity area in the source angular unit.
        {{"--getAuthority", "--getValidityArea", "-sRGF93G", "-fLP.METERS.GONS"},
         kRgf93AreaGons,
         ""},
        {{"--getUom", "--getAuthority", "-sRGF93G"}, "ZAVF,geographic", ""},
        {{"--getZoneList", "--getValidityArea", "-sRGF93G"}, "", "zone:orvex_options.xml"},
        {{"--getZoneList", "--getCRSlist", "-sRGF93G"}, "", ""},
        {{"--getUom", "-fLP"}, kUnits, ""},
    };
    for (const Case& c : cases) {
        // CaseName takes a ListCase, so the arguments are wrapped in one; its other two fields are
        // not used.
        SCOPED_TRACE(CaseName(ListCase{c.arguments, "", false}));
        const OptionsRecord options = Options(WithSample(c.arguments));
        testing::internal::CaptureStdout();
        const std::string result = processOptionsRecord(options);
        const std::string printed = testing::internal::GetCapturedStdout();
        // The CRS list is long, so only its start is compared, and the empty result in its case is
        // not looked at.
        if (options.getCRSlist) {
            EXPECT_EQ(result.rfind("RGF93GEO:", 0), 0u);
        } else {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(printed, c.printed);
    }
}

// ---- machine-read output stays clean ---------------------------------------------------------

TEST(QueryOutput, VerboseLoadingNoticeOnlyInPlainText) {
    struct Case {
        std::vector<std::string> arguments;
        // True where the loading notice is expected on standard output: verbose alone. JSON output
        // or quiet suppresses it even with -Q.
        bool notice;
    };
    const std::vector<Case> cases = {
        {{"-Q"}, true}, {{"-Q", "-OJSON"}, false}, {{"-Q", "-q"}, false}, {{}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("--getCRSlist");
        const OptionsRecord options = Options(WithSample(arguments));
        testing::internal::CaptureStdout();
        const std::string result = processOptionsRecord(options);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(
            printed,
            c.notice ? LoadingCatalogue + SampleCatalogue() + CatalogueLoadingEllipsis + "\n" : "");
        // The notice and the result take different ways, so suppressing the first must leave the
        // second in place.
        EXPECT_FALSE(result.empty());
    }
}

// ---- through the built program ---------------------------------------------------------------

class QueriesProgram : public ProgramTest {
  protected:
    QueriesProgram() : ProgramTest(kScratch) {}

    // Runs orvexCmd with the arguments in `workingDirectory` (the scratch directory when empty).
    CommandRun Run(const std::vector<std::string>& arguments,
                   const fs::path& workingDirectory = {}) const {
        // This method hides the base class's Run, so the call must name the class; without it the
        // method would call itself without end.
        return ProgramTest::Run(arguments, workingDirectory.empty() ? dir_ : workingDirectory);
    }

    // One JSON document on standard output, followed by the line end; exit status 0.
    nlohmann::ordered_json RunJson(std::vector<std::string> arguments) {
        // The vector is taken by value, so the caller's arguments keep their plain text form.
        arguments.push_back("--outputFormat=JSON");
        const CommandRun run = Run(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        nlohmann::ordered_json parsed;
        // The parser accepts nothing but white space around the document, so a notice printed
        // before or after it fails here. The document is then returned as null, since EXPECT does
        // not stop the function.
        EXPECT_NO_THROW(parsed = nlohmann::ordered_json::parse(run.out)) << run.out;
        return parsed;
    }
};

TEST_F(QueriesProgram, ListQueries) {
    for (const ListCase& c : ListCases()) {
        SCOPED_TRACE(CaseName(c));
        const CommandRun run = Run(WithSample(c.arguments));
        // A failed query sets the status to 1, but its text goes to standard output like a result;
        // standard error stays empty in both cases.
        EXPECT_EQ(run.status, c.error ? 1 : 0);
        // One line end follows the result, even when the list is empty and the whole output is
        // "\n".
        EXPECT_EQ(run.out, c.expected + "\n");
        EXPECT_EQ(run.err, "");
        if (!c.error) {
            EXPECT_EQ(EntriesText(RunJson(WithSample(c.arguments))["output"]), c.expected);
        } else {
            // An error case cannot go through RunJson, which expects status 0.
            std::vector<std::string> arguments = WithSample(c.arguments);
            arguments.push_back("-OJSON");
            const CommandRun json = Run(arguments);
            EXPECT_EQ(json.status, 1);
            // Even a failed run writes a valid document, with the error text as the message in its
            // output.
            EXPECT_EQ(nlohmann::json::parse(json.out)["output"]["message"], c.expected);
        }
    }
}

TEST_F(QueriesProgram, CRSListValidityAreaAndAuthority) {
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
        int status;
    };
    const std::vector<Case> cases = {
        {{"--getValidityArea", "-sRGF93G"}, kRgf93Area + "\n", 0},
        {{"--getValidityArea", "-sRGF93G", "--sourceFormat=LP.METERS.GONS"},
         kRgf93AreaGons + "\n",
         0},
        {{"--getValidityArea", "-sRGF93G.SYNTHH"}, kRgf93Area + ",\n" + kSynthArea + "\n", 0},
        {{"--getValidityArea"}, ErrorCode[ERR_GEODETIC_CRS_UNDEFINED] + "\n", 1},
        {{"--getAuthority", "-sRGF93G.SYNTHH"}, "ZAVF,geographic.vertical\n", 0},
        {{"--getAuthority", "-sEPSG:4171"}, "EPSG,geographic\n", 0},
        {{"--getCRSlist", "-q", "-mmissing.xml"},
         ErrorCode[ERR_BAD_METADATA_FILENAME] + ": missing.xml\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        // This case names its own catalogue, so the sample must not be added. The marker has to be
        // the last argument of the case for this test to see it.
        const bool ownCatalogue = c.arguments.back() == "-mmissing.xml";
        const CommandRun run = Run(ownCatalogue ? c.arguments : WithSample(c.arguments));
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }

    const CommandRun list = Run(WithSample({"--getCRSlist"}));
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out.rfind("RGF93GEO:RGF93 v1 geocentric,", 0), 0u);
    // The commas on both sides show that SYNTHH is an entry of its own inside the list; as the
    // second half of a pair it follows a point.
    EXPECT_NE(list.out.find(",SYNTHH:Synthetic heights (test only),"), std::string::npos);

    const nlohmann::ordered_json crs = RunJson(WithSample({"--getCRSlist"}));
    EXPECT_EQ(crs["output"]["NTFPG"], "NTF (Paris) geographic");
    const nlohmann::ordered_json area =
        RunJson(WithSample({"--getValidityArea", "-sRGF93G.SYNTHH"}));
    // Element 1 is the vertical area, here SYNTHH with its northern bound 52.
    EXPECT_EQ(area["output"][1]["N"], "52.");
    const nlohmann::ordered_json authority = RunJson(WithSample({"--getAuthority", "-sRGF93G"}));
    // Two plain strings in the braces make a JSON array. An object would need each element to be a
    // pair that starts with a string.
    EXPECT_EQ(authority["output"], nlohmann::ordered_json({"ZAVF", "geographic"}));
}

TEST_F(QueriesProgram, ZoneList) {
    const CommandRun run = Run({"--getZoneList"}, kZones);
    EXPECT_EQ(run.status, 0);
    // Asserted, because back() on an empty string is undefined.
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.back(), '\n');
    const std::map<std::string, std::string> expected = {{"alpha", "orvex_options.xml"},
                                                         {"beta", "orvex_options_beta.xml"}};
    // The line end added by the program is cut off; otherwise it would become part of the last
    // file name and the maps would differ.
    EXPECT_EQ(ZoneEntries(run.out.substr(0, run.out.size() - 1)), expected);

    // Verbose is set as well, so the parse below also shows that it adds nothing around the
    // document.
    const CommandRun json = Run({"--getZoneList", "-OJSON", "-Q"}, kZones);
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(nlohmann::json::parse(json.out), nlohmann::json({{"output", expected}}));
}

TEST_F(QueriesProgram, NothingButTheResultWithJsonOrQuiet) {
    // A verbose JSON run: no options echo and no loading notice before the document.
    const CommandRun json = Run(WithSample({"-Q", "-OJSON", "--getSourceGeodeticFrame"}));
    EXPECT_EQ(json.status, 0);
    // An ordered document again, as EntriesText must see the frames in the order in which they
    // were written.
    nlohmann::ordered_json parsed;
    ASSERT_NO_THROW(parsed = nlohmann::ordered_json::parse(json.out)) << json.out;
    EXPECT_EQ(EntriesText(parsed["output"]), kSourceFrames);

    // Quiet wins over verbose when both are given: the result and its line end are the whole
    // output.
    const CommandRun quiet = Run(WithSample({"-Q", "-q", "--getSourceGeodeticFrame"}));
    EXPECT_EQ(quiet.out, kSourceFrames + "\n");
    // Verbose alone puts the loading notice on a line of its own before the result, both on
    // standard output. This is the case that shows the two runs above really suppress something.
    const CommandRun verbose = Run(WithSample({"-Q", "--getSourceGeodeticFrame"}));
    EXPECT_EQ(verbose.out, LoadingCatalogue + SampleCatalogue() + CatalogueLoadingEllipsis + "\n" +
                               kSourceFrames + "\n");
}

}  // namespace
