// JSON echo of the options and the output wrapper; every JSON text is checked by a parser.
#include "model/json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "model/names.h"
#include "model/records.h"

namespace {

using nlohmann::json;

// Builds the record that the tests below change as they need. ResetOptions must come first, since
// it would wipe the values set after it. Some tests also rely on values that are not set here: an
// empty operation, a displayPrecision of 0.001, METERS as target linear unit and epochs of 0.
OptionsRecord JsonRecord() {
    OptionsRecord r;
    ResetOptions(&r);
    r.outputFormat = "JSON";
    r.metadataFile = "data/catalogue.xml";
    r.source.geodeticCRSid = "WGS84G";
    r.source.formatId = "ILP";
    r.source.angularUnit = "DEGREES";
    r.target.geodeticCRSid = "LAMB93";
    r.target.formatId = "ENH";
    r.geodeticTransfoId = "T1";
    r.verticalTransfoId = "V2";
    r.point.id = "P1";
    r.point.L = 2.5;
    r.point.P = 48.75;
    return r;
}

// A parse error is recorded as a test failure together with the text, and a null value is returned
// in place of the exception. Reading a member of that null value through a const json then throws,
// so the calling test does not go on with made-up content.
json Parse(const std::string& text) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        ADD_FAILURE() << "not JSON: " << e.what() << "\n" << text;
        return json();
    }
}

TEST(JsonEscape, EscapesQuotesBackslashesAndControlCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"", ""},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\data\\grid.gsb", "C:\\\\data\\\\grid.gsb"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"\b\f", "\\b\\f"},
        {std::string("\x01\x1f", 2), "\\u0001\\u001f"},
        {std::string("nul\0end", 7), "nul\\u0000end"},
        {"45\xC2\xB0"
         "30'15.5\"",
         "45\xC2\xB0"
         "30'15.5\\\""},                                                     // degree sign kept
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\xE2\x82\xAC \xF0\x9F\x98\x80"},  // 3 and 4 bytes
        {"/", "/"},
        {"\x7f", "\x7f"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(JsonEscape(text), expected) << text;
        // The second check is a round trip: the parser must give back the original bytes, which
        // also catches an escape that is well formed but means another character.
        EXPECT_EQ(Parse(JsonQuoted(text)).get<std::string>(), text) << text;
    }
}

TEST(JsonEscape, ReplacesBytesThatAreNoUtf8) {
    // This is U+FFFD, the Unicode replacement character, in its three UTF-8 bytes.
    const std::string replacement = "\xEF\xBF\xBD";
    // Each rejected byte gives one replacement, not each sequence. The three bytes of the
    // surrogate give three replacements, and the four bytes of the value above U+10FFFF give four.
    // Valid characters next to a bad byte are kept, as the "x" after 0x80 shows.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"caf\xE9", "caf" + replacement},                           // Latin-1 byte
        {"\xC0\xAF", replacement + replacement},                    // overlong '/'
        {"\xED\xA0\x80", replacement + replacement + replacement},  // surrogate
        {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},  // > U+10FFFF
        {"end\xC2", "end" + replacement},  // cut sequence
        {"\x80x", replacement + "x"},      // lone continuation byte
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(JsonEscape(text), expected);
        EXPECT_EQ(Parse(JsonQuoted(text)).get<std::string>(), expected);
    }
}

TEST(JsonEscape, AnyBytesGiveAValidString) {
    // The fixed seed makes the byte sequence repeat from run to run, so a failing text can be
    // produced again.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 40);
    for (int i = 0; i < 2000; ++i) {
        std::string text(static_cast<std::size_t>(length(random)), '\0');
        for (char& c : text) c = static_cast<char>(byte(random));
        const std::string quoted = JsonQuoted(text);
        // json::accept only reports whether the text is valid and does not throw. The assertion
        // ends the test at the first bad text, before json::parse is called on it below.
        ASSERT_TRUE(json::accept(quoted)) << quoted;
        // Pure ASCII is kept exactly.
        bool ascii = true;
        // The cast is needed where char is signed: a byte such as 0xE9 would be negative there and
        // count as less than 0x80. A byte is ASCII with probability one half, so about 2000 * 2 /
        // 41, or 98, of the texts reach the exact comparison, mainly the short ones.
        for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) {
            EXPECT_EQ(json::parse(quoted).get<std::string>(), text);
        }
    }
}

TEST(IsJsonOutput, OnlyTheExactName) {
    EXPECT_TRUE(IsJsonOutput("JSON"));
    for (const char* other : {"json", "JSON ", " JSON", "", "Json", "JSONX"}) {
        EXPECT_FALSE(IsJsonOutput(other)) << other;
    }
}

TEST(EndpointOptionsToJson, SevenMembersInOrder) {
    EndpointOptions side;
    side.geodeticCRSid = "G";
    side.verticalCRSid = "V";
    side.formatId = "ENH";
    side.linearUnit = "METERS";
    side.angularUnit = "";
    side.pathname = "in.txt";
    side.epoch = 2015.5;
    const std::string text = EndpointOptionsToJson(side);
    // The text is a list of members without braces and without a comma after the last one, so the
    // caller supplies both. The equals sign belongs to the key "Epoch=", and the epoch is written
    // as a string.
    EXPECT_EQ(text,
              "\"GeodeticCRSid\":\"G\",\n\"VerticalCRSid\":\"V\",\n\"FormatId\":\"ENH\",\n"
              "\"LinearUnit\":\"METERS\",\n\"AngularUnit\":\"\",\n\"Pathname\":\"in.txt\",\n"
              "\"Epoch=\":\"2015.5\"\n");
    const json parsed = Parse("{" + text + "}");
    // The parser keeps one value per key, so a size of seven also shows that no key occurs twice.
    EXPECT_EQ(parsed.size(), 7u);
}

TEST(OptionsToJson, EmptyUnlessTheOutputIsJson) {
    OptionsRecord r = JsonRecord();
    for (const char* other : {"json", "JSON ", ""}) {
        r.outputFormat = other;
        EXPECT_EQ(OptionsToJson(&r), "") << other;
        // For other output formats the message comes back untouched, even with the last argument
        // true: no quotes are escaped and no brackets are added.
        EXPECT_EQ(WrapOutputMessage(&r, "a \"quoted\" text", "{", "}", true), "a \"quoted\" text");
        EXPECT_EQ(WrapOutputMessage(&r, "x", "[", "]", false), "x");
    }
}

TEST(OptionsToJson, PointRunEchoesBothSidesAndTransformations) {
    OptionsRecord r = JsonRecord();  // operation still empty
    const std::string echo = OptionsToJson(&r);
    ASSERT_GE(echo.size(), 3u);
    // The echo ends with the closed input object and a comma, so that the output member can follow
    // directly. It is not a JSON document by itself, which is why the tests put braces and an
    // empty output member around it.
    EXPECT_EQ(echo.substr(echo.size() - 3), "},\n");
    const json j = Parse("{" + echo + "\"output\":{}}");
    EXPECT_EQ(j["operation"], "");
    EXPECT_EQ(j["metadataFile"], "data/catalogue.xml");
    EXPECT_EQ(j["boundaryFile"], "");
    EXPECT_EQ(j["logPathname"], "");
    EXPECT_EQ(j["source"]["GeodeticCRSid"], "WGS84G");
    EXPECT_EQ(j["source"]["Epoch="], "0");
    EXPECT_EQ(j["target"]["GeodeticCRSid"], "LAMB93");
    EXPECT_EQ(j["target"]["LinearUnit"], "METERS");
    EXPECT_EQ(j["transformations"]["idGeodeticTransfoRequired"], "T1");
    EXPECT_EQ(j["transformations"]["idVerticalTransfoRequired"], "V2");
    EXPECT_EQ(j["displayPrecision"], "0.001");
    ASSERT_TRUE(j["input"].is_object());
    EXPECT_EQ(j["input"]["I"], "P1");
    EXPECT_TRUE(j["input"].contains("L"));
    EXPECT_TRUE(j["input"].contains("P"));

    // The members come in their fixed order.
    const std::vector<std::string> keys = {
        "\"operation\"",       "\"metadataFile\"",     "\"boundaryFile\"",
        "\"logPathname\"",     "\"source\"",           "\"target\"",
        "\"transformations\"", "\"displayPrecision\"", "\"input\""};
    // The order has to be checked on the text, because the parsed object sorts its keys. The
    // search for a key starts where the one before was found, so a key that comes too early is not
    // found and the assertion fails.
    std::size_t at = 0;
    for (const auto& key : keys) {
        const std::size_t found = echo.find(key + ":", at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }

    for (const char* operation : {"conversion", "transformation"}) {
        r.operation = operation;
        const json k = Parse("{" + OptionsToJson(&r) + "\"output\":{}}");
        EXPECT_TRUE(k.contains("target")) << operation;
        EXPECT_TRUE(k.contains("transformations")) << operation;
        EXPECT_EQ(k["operation"], operation);
    }
}

TEST(OptionsToJson, QueryRunEchoesNoTargetAndNoTransformations) {
    OptionsRecord r = JsonRecord();
    r.operation = "getCRSlist";
    const json j = Parse("{" + OptionsToJson(&r) + "\"output\":{}}");
    EXPECT_EQ(j["operation"], "getCRSlist");
    EXPECT_TRUE(j.contains("source"));
    // For absent members the tests use contains, because operator[] on a const json requires the
    // key to exist.
    EXPECT_FALSE(j.contains("target"));
    EXPECT_FALSE(j.contains("transformations"));
    EXPECT_TRUE(j.contains("displayPrecision"));
    EXPECT_TRUE(j.contains("input"));
}

TEST(OptionsToJson, FileRunEchoesAnEmptyInput) {
    OptionsRecord r = JsonRecord();
    // With both pathnames set, the input object is written empty although the record still holds
    // the point P1.
    r.source.pathname = "points.txt";
    r.target.pathname = "out.txt";
    const json j = Parse("{" + OptionsToJson(&r) + "\"output\":{}}");
    EXPECT_EQ(j["source"]["Pathname"], "points.txt");
    ASSERT_TRUE(j["input"].is_object());
    EXPECT_TRUE(j["input"].empty());
}

TEST(OptionsToJson, NumbersAsDefaultStreamText) {
    OptionsRecord r = JsonRecord();
    // A default stream writes up to six significant digits without trailing zeros, so 0.0 becomes
    // "0". The value 0.0001 is still written in fixed form, while 0.00001 would become "1e-05".
    r.source.epoch = 2010.5;
    r.target.epoch = 0.0;
    r.displayPrecision = 0.0001;
    const json j = Parse("{" + OptionsToJson(&r) + "\"output\":{}}");
    EXPECT_EQ(j["source"]["Epoch="], "2010.5");
    EXPECT_EQ(j["target"]["Epoch="], "0");
    EXPECT_EQ(j["displayPrecision"], "0.0001");
}

TEST(OptionsToJson, HostileTextsStayValidJson) {
    OptionsRecord r = JsonRecord();
    r.metadataFile = "C:\\geo\\cat \"v2\".xml";
    r.logPathname = "log\nwith\tcontrols\x01";
    r.boundaryFile = "caf\xE9.txt";
    r.source.pathname = "";
    r.source.geodeticCRSid = "a\\\"b";
    // Without escaping, the quote in this value would end the string, and the brackets after it
    // would change the structure of the document.
    r.geodeticTransfoId = "}\"],{";
    r.point.id = "id \"quoted\" \\ back";
    const json j = Parse("{" + OptionsToJson(&r) + "\"output\":{}}");
    EXPECT_EQ(j["metadataFile"], r.metadataFile);
    EXPECT_EQ(j["logPathname"], r.logPathname);
    // The byte 0xE9 is not valid UTF-8 here, so the value comes back with the replacement
    // character and cannot be compared with the record as the other texts are.
    EXPECT_EQ(j["boundaryFile"], "caf\xEF\xBF\xBD.txt");
    EXPECT_EQ(j["source"]["GeodeticCRSid"], r.source.geodeticCRSid);
    EXPECT_EQ(j["transformations"]["idGeodeticTransfoRequired"], r.geodeticTransfoId);
    EXPECT_EQ(j["input"]["I"], r.point.id);
}

TEST(OptionsToJson, PlainDmsInputParses) {
    OptionsRecord r = JsonRecord();
    r.target.angularUnit = "DMS";
    r.plainDMS = true;
    r.point.display.angularDigits = 4;
    r.point.L = 2.2030;  // 2 degrees 20 minutes 30 seconds, packed DMS
    // In the same packed form this is 48 degrees 50 minutes 0 seconds, not 48.5 degrees.
    r.point.P = 48.5000;
    const json j = Parse("{" + OptionsToJson(&r) + "\"output\":{}}");
    ASSERT_TRUE(j["input"].is_object());
    ASSERT_TRUE(j["input"]["L"].is_string());
    // The seconds mark of plain DMS is a double quote inside the value.
    EXPECT_NE(j["input"]["L"].get<std::string>().find('"'), std::string::npos);
}

TEST(WrapOutputMessage, MessageForm) {
    OptionsRecord r = JsonRecord();
    const std::string message = "Bad Metadata filename.: C:\\no\\such \"file\".xml";
    // With the last argument true, the text is escaped and becomes the only member, "message",
    // between the opening and closing texts. With false it is inserted without change.
    const std::string text = WrapOutputMessage(&r, message, "{", "}", true);
    const json j = Parse(text);
    EXPECT_EQ(j["output"]["message"], message);
    EXPECT_EQ(j["output"].size(), 1u);
    EXPECT_EQ(j["operation"], "");
    EXPECT_EQ(text.substr(0, 2), "{\n");
    const std::string tail =
        "\"output\":{\"message\":\"Bad Metadata filename.: C:\\\\no\\\\such \\\"file\\\".xml\"}\n}";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(WrapOutputMessage, ResultFormsInsertTheTextAsIs) {
    OptionsRecord r = JsonRecord();
    r.operation = "getValidityArea";
    // The two objects are joined by a comma but have no brackets. The opening and closing
    // arguments supply them, so the same text would not be valid between braces.
    const std::string areas = "{\"ID\":\"A\",\"W\":\"-5.5\"},\n{\"ID\":\"B\",\"W\":\"1.\"}";
    const json array = Parse(WrapOutputMessage(&r, areas, "[", "]", false));
    ASSERT_TRUE(array["output"].is_array());
    EXPECT_EQ(array["output"][1]["ID"], "B");

    const std::string object = WrapOutputMessage(&r, "\"a\":\"1\",\n\"b\":\"2\"", "{", "}", false);
    const json j = Parse(object);
    EXPECT_EQ(j["output"]["b"], "2");
    // The first brace is the closing argument and the second one ends the whole document.
    EXPECT_EQ(object.substr(object.size() - 3), "}\n}");

    // Empty opening and closing texts: the text itself is the output value.
    const json bare = Parse(WrapOutputMessage(&r, "{\"ID\":\"A\"}", "", "", false));
    EXPECT_EQ(bare["output"]["ID"], "A");
}

TEST(WrapOutputMessage, WithoutRecordTheTextIsUnchanged) {
    // A null record is handled like a record with another output format: the message passes
    // through, and the echo is empty.
    EXPECT_EQ(WrapOutputMessage(nullptr, "text", "{", "}", true), "text");
    EXPECT_EQ(OptionsToJson(nullptr), "");
}

}  // namespace
