// Typed XML value readers: the attribute-over-child rule, conversions and defaults.
#include "model/xmlread.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "model/names.h"

namespace {

// Degrees to radians as a literal (pi / 180), so the expected angles don't come from the code
// under test: 3 * kDegToRad is about 0.05236.
constexpr double kDegToRad = 0.017453292519943295;

// A parsed one-element document, as the system parses its files.
class Xml {
  public:
    // The first argument turns on entity processing, so "&amp;amp;" in the source reads back as
    // "&amp;". PRESERVE_WHITESPACE keeps blanks around text, which the " spaced " and "true "
    // cases rely on. Parse copies the characters, so the string may be a temporary.
    explicit Xml(const std::string& text) : doc_(true, tinyxml2::PRESERVE_WHITESPACE) {
        parsed_ = doc_.Parse(text.c_str()) == tinyxml2::XML_SUCCESS;
    }
    // Null after a failed parse. The element belongs to doc_, so it may only be used while this
    // object lives.
    const tinyxml2::XMLElement* root() const { return parsed_ ? doc_.RootElement() : nullptr; }
    bool parsed() const { return parsed_; }

  private:
    tinyxml2::XMLDocument doc_;
    bool parsed_ = false;
};

TEST(ReadXmlString, AttributeWinsThenFirstChildThenEmpty) {
    struct Case {
        const char* xml;
        const char* expected;
    };
    // The attribute is looked up first and its mere presence decides. Otherwise the first child of
    // that name decides, even if a later one has text. Within the child, the text need not be its
    // first node: "after" is found behind the <sub> element.
    const std::vector<Case> cases = {
        {"<e n=\"attr\"><n>child</n></e>", "attr"},
        {"<e n=\"\"><n>child</n></e>", ""},  // an empty attribute still wins
        {"<e><n>first</n><n>second</n></e>", "first"},
        {"<e><n/><n>second</n></e>", ""},  // the first child counts, even without text
        {"<e><n><![CDATA[a<b]]></n></e>", "a<b"},
        {"<e><n>a &amp; b</n></e>", "a & b"},
        {"<e><n><sub>x</sub>after</n></e>", "after"},
        {"<e><n> spaced </n></e>", " spaced "},
        {"<e><N>case</N><x n=\"deep\"/></e>", ""},  // exact names, direct children only
        {"<e/>", ""},
    };
    for (const auto& c : cases) {
        Xml xml(c.xml);
        // The readers accept a null element and return their default, so without this check a
        // malformed document would pass each case that expects an empty result.
        ASSERT_TRUE(xml.parsed()) << c.xml;
        EXPECT_EQ(ReadXmlString(xml.root(), "n"), c.expected) << c.xml;
    }
    EXPECT_EQ(ReadXmlString(nullptr, "n"), "");
    // A namespace prefix is simply part of the name: "gml:name" matches only when asked for in
    // full, and "name" does not find it.
    Xml prefixed("<e gml:id=\"RGF93\"><gml:name>RGF 93</gml:name></e>");
    EXPECT_EQ(ReadXmlString(prefixed.root(), "gml:id"), "RGF93");
    EXPECT_EQ(ReadXmlString(prefixed.root(), "gml:name"), "RGF 93");
    EXPECT_EQ(ReadXmlString(prefixed.root(), "name"), "");
}

TEST(ReadXmlInt, ConvertsLikeScanningAnIntAndTheAttributeWinsEvenWhenBad) {
    struct Case {
        const char* xml;
        int expected;
    };
    // Leading whitespace is skipped and reading stops at the first character that can't continue
    // the integer, so "12.7" gives 12 and "- 3" gives 0. A value beyond int gives 0 here, whereas
    // TextToInt holds it to the nearest limit. The smallest int is written as -2147483647 - 1
    // because 2147483648 itself does not fit an int.
    const std::vector<Case> cases = {
        {"<e n=\"5\"><n>7</n></e>", 5},
        {"<e n=\"abc\"><n>7</n></e>", 0},
        {"<e n=\"\"><n>7</n></e>", 0},
        {"<e><n>7</n></e>", 7},
        {"<e><n>  -42 apples</n></e>", -42},
        {"<e><n>+8</n></e>", 8},
        {"<e><n>12.7</n></e>", 12},
        {"<e><n>\n\t3</n></e>", 3},
        {"<e><n>- 3</n></e>", 0},
        {"<e><n>2147483647</n></e>", 2147483647},
        {"<e><n>-2147483648</n></e>", -2147483647 - 1},
        {"<e><n>2147483648</n></e>", 0},  // beyond int: not converted
        {"<e><n>0x1A</n></e>", 0},
        {"<e><n/></e>", 0},
        {"<e/>", 0},
    };
    for (const auto& c : cases) {
        Xml xml(c.xml);
        ASSERT_TRUE(xml.parsed()) << c.xml;
        EXPECT_EQ(ReadXmlInt(xml.root(), "n"), c.expected) << c.xml;
    }
    EXPECT_EQ(ReadXmlInt(nullptr, "n"), 0);
}

TEST(ReadXmlBool, IntegersAndExactWords) {
    struct Case {
        const char* xml;
        bool expected;
    };
    // A nonzero integer is true, so -3 and " 2 " count. The word must match exactly: "true " with
    // its trailing blank is neither the word nor a number, hence false. An attribute that is
    // present but not true still hides the child, so "yes" beats a child holding 1.
    const std::vector<Case> cases = {
        {"<e><n>true</n></e>", true},         {"<e><n>1</n></e>", true},
        {"<e><n>-3</n></e>", true},           {"<e><n>True</n></e>", false},
        {"<e><n>yes</n></e>", false},         {"<e><n>false</n></e>", false},
        {"<e><n>0</n></e>", false},           {"<e><n>true </n></e>", false},
        {"<e><n> 2 </n></e>", true},          {"<e n=\"true\"><n>0</n></e>", true},
        {"<e n=\"yes\"><n>1</n></e>", false}, {"<e/>", false},
    };
    for (const auto& c : cases) {
        Xml xml(c.xml);
        ASSERT_TRUE(xml.parsed()) << c.xml;
        EXPECT_EQ(ReadXmlBool(xml.root(), "n"), c.expected) << c.xml;
    }
    EXPECT_FALSE(ReadXmlBool(nullptr, "n"));
}

TEST(ReadXmlDouble, ValueAndUnitKey) {
    struct Case {
        const char* xml;
        double expected;
        const char* unitKey;  // after the call; the caller sets "CALLER" before
    };
    // A unit belongs to the child element. When the child supplies the value, the key is
    // overwritten, with "" if it has no uom; when an attribute supplies it or nothing is found,
    // the key stays as the caller left it. Known codes are normalised ("deg" and "02" both give
    // DEGREES) and an unknown one is passed through. Text that is not a finite decimal number
    // gives 0, so 1e999 is 0 here, while TextToDouble gives infinity for 1e400.
    const std::vector<Case> cases = {
        {"<e><n uom=\"deg\">2.5</n></e>", 2.5, "DEGREES"},
        {"<e><n>2.5</n></e>", 2.5, ""},
        {"<e n=\"2.5\"><n uom=\"rad\">7</n></e>", 2.5, "CALLER"},
        {"<e n=\"bad\"><n uom=\"rad\">7</n></e>", 0.0, "CALLER"},
        {"<e><n uom=\"furlong\">3</n></e>", 3.0, "furlong"},
        {"<e><n uom=\"rad\">abc</n></e>", 0.0, "RADIANS"},
        {"<e><n uom=\"02\"/></e>", 0.0, "DEGREES"},
        {"<e><n><uom>gr</uom>100</n></e>", 100.0, "GONS"},
        {"<e><n> -.5e1x</n></e>", -5.0, ""},
        {"<e><n>1,5</n></e>", 1.0, ""},  // the decimal mark is '.', whatever the locale
        {"<e><n>1e3</n></e>", 1000.0, ""},
        {"<e><n>1e</n></e>", 1.0, ""},
        {"<e><n>nan</n></e>", 0.0, ""},
        {"<e><n>inf</n></e>", 0.0, ""},
        {"<e><n>-infinity</n></e>", 0.0, ""},
        {"<e><n>1e999</n></e>", 0.0, ""},
        {"<e><n>0x10</n></e>", 0.0, ""},
        {"<e/>", 0.0, "CALLER"},
    };
    for (const auto& c : cases) {
        Xml xml(c.xml);
        ASSERT_TRUE(xml.parsed()) << c.xml;
        // A marker that is no unit, set anew for each case, tells a key left untouched from one
        // that was cleared.
        std::string unitKey = "CALLER";
        EXPECT_DOUBLE_EQ(ReadXmlDouble(xml.root(), "n", unitKey), c.expected) << c.xml;
        EXPECT_EQ(unitKey, c.unitKey) << c.xml;
        // The overload without a unit key must return the same value.
        EXPECT_DOUBLE_EQ(ReadXmlDouble(xml.root(), "n"), c.expected) << c.xml;
    }
    std::string unitKey = "CALLER";
    EXPECT_EQ(ReadXmlDouble(nullptr, "n", unitKey), 0.0);
    EXPECT_EQ(unitKey, "CALLER");
}

TEST(ReadXmlMeasure, ConvertsFromTheUnitReadOrFromDegreesDecimal) {
    struct Case {
        const char* label;
        const char* xml;
        int target;
        const char* unitBefore;
        double expected;
        const char* unitAfter;
    };
    // The unit key is both input and output: a child's uom replaces it, while an attribute value
    // is converted from the unit the caller passed in, so 90 with DEGREES becomes about 1.5708
    // rad. An empty key means no conversion. A gco:Decimal value is taken as degrees even when its
    // uom says "rad", yet the key still reports RADIANS. For gons, 100 * 0.9 = 90 degrees. Zero is
    // returned without a conversion error even when the unit is unknown.
    const std::vector<Case> cases = {
        {"radians to degrees", "<e><n uom=\"rad\">0.1</n></e>", DEGREES, "", 5.729577951308232,
         "RADIANS"},
        {"no uom: unconverted", "<e><n>0.1</n></e>", DEGREES, "", 0.1, ""},
        {"gco:Decimal in degrees", "<e><n><gco:Decimal>3</gco:Decimal></n></e>", RADIANS, "",
         3 * kDegToRad, ""},
        {"gco:Decimal ignores its uom for the value",
         "<e><n><gco:Decimal uom=\"rad\">3</gco:Decimal></n></e>", RADIANS, "", 3 * kDegToRad,
         "RADIANS"},
        {"gons to radians", "<e><n uom=\"gr\">100</n></e>", RADIANS, "", 90 * kDegToRad, "GONS"},
        {"attribute takes the caller's unit", "<e n=\"90\"/>", RADIANS, "DEGREES", 90 * kDegToRad,
         "DEGREES"},
        {"attribute without unit", "<e n=\"90\"/>", RADIANS, "", 90.0, ""},
        {"metres never convert", "<e><n uom=\"m\">12.5</n></e>", RADIANS, "", 12.5, "METERS"},
        {"zero with an unknown unit", "<e><n uom=\"furlong\">0</n></e>", RADIANS, "", 0.0,
         "furlong"},
        {"absent child", "<e><m uom=\"rad\">1</m></e>", DEGREES, "", 0.0, ""},
        {"absent child keeps the caller's unit", "<e/>", DEGREES, "RADIANS", 0.0, "RADIANS"},
    };
    for (const auto& c : cases) {
        Xml xml(c.xml);
        ASSERT_TRUE(xml.parsed()) << c.label;
        std::string unitKey = c.unitBefore;
        EXPECT_NEAR(ReadXmlMeasure(xml.root(), "n", unitKey, c.target), c.expected, 1e-12)
            << c.label;
        EXPECT_EQ(unitKey, c.unitAfter) << c.label;
    }
    // With a null element the key is not even looked at, so a text that is no unit causes no
    // error.
    std::string unitKey = "X";
    EXPECT_EQ(ReadXmlMeasure(nullptr, "n", unitKey, RADIANS), 0.0);
    EXPECT_EQ(unitKey, "X");
}

// The exception is a plain std::string, which a handler for std::exception does not catch. It
// arises for an unknown unit as well as for a known one that is no angle, such as ppm.
TEST(ReadXmlMeasure, PassesOnTheErrorOfAUnitWithoutConversion) {
    for (const char* xml : {"<e><n uom=\"furlong\">2</n></e>", "<e><n uom=\"ppm\">2</n></e>"}) {
        // No parsed() check is needed here: a failed parse gives a null root, which returns 0
        // without throwing, and the expectation below would fail.
        Xml doc(xml);
        std::string unitKey;
        EXPECT_THROW(ReadXmlMeasure(doc.root(), "n", unitKey, RADIANS), std::string) << xml;
    }
}

TEST(ReadXmlHref, FragmentAfterTheLastHash) {
    struct Case {
        const char* xml;
        const char* expected;
    };
    // The result is what follows the last '#', or the whole text when there is none: "a#b#c" gives
    // "c", "a#" gives "". Only the first child of the given name is considered, and its link may
    // be an attribute or a child element, but must be named xlink:href.
    const std::vector<Case> cases = {
        {"<e><r xlink:href=\"catalogue.xml#RGF93\"/></e>", "RGF93"},
        {"<e><r xlink:href=\"#RGF93\"/></e>", "RGF93"},
        {"<e><r xlink:href=\"RGF93\"/></e>", "RGF93"},
        {"<e><r xlink:href=\"a#b#c\"/></e>", "c"},
        {"<e><r xlink:href=\"a#\"/></e>", ""},
        {"<e><r><xlink:href>x.xml#NGF</xlink:href></r></e>", "NGF"},
        {"<e><r href=\"#RGF93\"/></e>", ""},
        {"<e><r/><r xlink:href=\"#second\"/></e>", ""},
        {"<e r=\"#attribute\"/>", ""},  // a reference is a child element
        {"<e/>", ""},
    };
    for (const auto& c : cases) {
        Xml xml(c.xml);
        ASSERT_TRUE(xml.parsed()) << c.xml;
        EXPECT_EQ(ReadXmlHref(xml.root(), "r"), c.expected) << c.xml;
    }
    EXPECT_EQ(ReadXmlHref(nullptr, "r"), "");
}

TEST(ReadXmlDMS, PackedValueWithTheSignOnTheWholeAngle) {
    struct Case {
        const char* label;
        const char* xml;
        double expected;
    };
    // Minutes fill the first two decimals and seconds the next ones: 12 30 15.5 is 12 + 0.30 +
    // 0.00155 = 12.30155, not decimal degrees. The minus goes on after the parts are added, so -12
    // and 30 give -12.30 rather than -11.70. For " -0" the sign has to survive although the number
    // is not below zero. W or S with a negative number still gives a single minus.
    const std::vector<Case> cases = {
        {"west",
         "<d><gml:degrees direction=\"W\">12</gml:degrees><gml:minutes>30</gml:minutes>"
         "<gml:secondes>15.5</gml:secondes></d>",
         -12.30155},
        {"south", "<d><gml:degrees direction=\"S\">45</gml:degrees></d>", -45.0},
        {"north",
         "<d><gml:degrees direction=\"N\">45</gml:degrees><gml:minutes>5</gml:minutes>"
         "</d>",
         45.05},
        {"lower-case direction is no direction",
         "<d><gml:degrees direction=\"w\">1</gml:degrees></d>", 1.0},
        {"no degrees", "<d><gml:minutes>30</gml:minutes><gml:secondes>15</gml:secondes></d>",
         0.3015},
        {"negative degrees", "<d><gml:degrees>-12</gml:degrees><gml:minutes>30</gml:minutes></d>",
         -12.30},
        {"negative zero degrees",
         "<d><gml:degrees> -0</gml:degrees><gml:minutes>30</gml:minutes></d>", -0.30},
        {"negative degrees and a direction give one minus",
         "<d><gml:degrees direction=\"W\">-2</gml:degrees><gml:minutes>20</gml:minutes></d>",
         -2.20},
        {"nothing", "<d/>", 0.0},
    };
    for (const auto& c : cases) {
        Xml xml(c.xml);
        ASSERT_TRUE(xml.parsed()) << c.label;
        std::string unitKey = "CALLER";
        EXPECT_NEAR(ReadXmlDMS(xml.root(), unitKey), c.expected, 1e-12) << c.label;
        // The key becomes DMS even for an element with no parts, whose value is 0; only a null
        // element leaves it alone.
        EXPECT_EQ(unitKey, "DMS") << c.label;
    }
    std::string unitKey = "CALLER";
    EXPECT_EQ(ReadXmlDMS(nullptr, unitKey), 0.0);
    EXPECT_EQ(unitKey, "CALLER");
}

TEST(ReadXmlValueNameUom, OwnTextUnitAndName) {
    struct Case {
        const char* xml;
        double value;
        const char* unitKey;
        const char* name;
    };
    // Here the element itself holds the value, not a child looked up by name. Its own text is
    // found even behind a gml:name child, as with 700000. Unit and name are both overwritten, with
    // "" where the element gives none.
    const std::vector<Case> cases = {
        {"<v uom=\"deg\" gml:name=\"LAMBDA0\">3.0</v>", 3.0, "DEGREES", "LAMBDA0"},
        {"<v uom=\"m\"><gml:name>X0</gml:name>700000</v>", 700000.0, "METERS", "X0"},
        {"<v>0.9996</v>", 0.9996, "", ""},
        {"<v uom=\"ppm\" gml:name=\"D\">oops</v>", 0.0, "PPM", "D"},
    };
    for (const auto& c : cases) {
        Xml xml(c.xml);
        ASSERT_TRUE(xml.parsed()) << c.xml;
        std::string unitKey = "CALLER";
        std::string name = "CALLER";
        EXPECT_DOUBLE_EQ(ReadXmlValueNameUom(xml.root(), unitKey, name), c.value) << c.xml;
        EXPECT_EQ(unitKey, c.unitKey) << c.xml;
        EXPECT_EQ(name, c.name) << c.xml;
    }
    // A null element leaves both output strings as they were.
    std::string unitKey = "U";
    std::string name = "N";
    EXPECT_EQ(ReadXmlValueNameUom(nullptr, unitKey, name), 0.0);
    EXPECT_EQ(unitKey, "U");
    EXPECT_EQ(name, "N");
}

TEST(XmlReaders, ReadAFixtureFile) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // Stops the test when the file can't be loaded, since the root is dereferenced below.
    ASSERT_EQ(doc.LoadFile((std::string(ORVEX_TEST_DATA_DIR) + "/xml/values.xml").c_str()),
              tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = doc.RootElement();

    const tinyxml2::XMLElement* paris = root->FirstChildElement("gml:PrimeMeridian");
    std::string unitKey;
    // The same meridian is read twice in different units: 2.5969213 gons * 0.9 = 2.33722917
    // degrees, so both readings must come to about 0.0407923 rad.
    EXPECT_NEAR(ReadXmlMeasure(paris, "gml:greenwichLongitude", unitKey, RADIANS),
                2.33722917 * kDegToRad, 1e-15);
    const tinyxml2::XMLElement* parisGons = paris->NextSiblingElement("gml:PrimeMeridian");
    EXPECT_NEAR(ReadXmlMeasure(parisGons, "gml:greenwichLongitude", unitKey, RADIANS),
                2.5969213 * 0.9 * kDegToRad, 1e-15);
    // The variable is shared by the readings, so this is the unit of the second one.
    EXPECT_EQ(unitKey, "GONS");

    std::string name;
    EXPECT_DOUBLE_EQ(
        ReadXmlValueNameUom(root->FirstChildElement("gml:ParameterValue"), unitKey, name), 3.0);
    EXPECT_EQ(name, "LAMBDA0");
    // The same angle as the "west" case of the ReadXmlDMS test, here found inside a larger
    // document.
    EXPECT_NEAR(ReadXmlDMS(root->FirstChildElement("gml:dmsAngleValue"), unitKey), -12.30155,
                1e-12);

    const tinyxml2::XMLElement* transformation =
        root->FirstChildElement("orvex:frameTransformation");
    // The element carries both names with different values, so a reader that ignored the prefix
    // would return the wrong one for one of these two lines.
    EXPECT_EQ(ReadXmlString(transformation, "status"), "DERIVED");
    EXPECT_EQ(ReadXmlString(transformation, "orvex:status"), "ROUGH");
    EXPECT_EQ(ReadXmlHref(transformation, "orvex:sourceFrame"), "RGF93");
}

}  // namespace
