// loadMetadata: the choice of the catalogue form, and every bad catalogue giving a clear error
// that names the file.
#include <gtest/gtest.h>

#include <string>

#include "model/names.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "operations/catalogue/xml_reader.h"
#include "tests/operations/catalogue_support.h"

using catalogue_test::CatalogueDocument;
using catalogue_test::Fixture;
using catalogue_test::ScratchDirectory;
using catalogue_test::ThrownText;

namespace {

const char* const kEllipsoid =
    "<gml:Ellipsoid gml:id=\"GRS80\"><gml:name>GRS 1980</gml:name>"
    "<gml:semiMajorAxis>6378137</gml:semiMajorAxis>"
    "<gml:inverseFlattening>298.257222101</gml:inverseFlattening></gml:Ellipsoid>";

std::string Load(const std::string& path, GeodeticSet& set) {
    return ThrownText([&] { loadMetadata(path, &set, 0); });
}

TEST(CatalogueLoad, BadFileNamesAndExtensions) {
    ScratchDirectory scratch;
    const std::string catalogue = CatalogueDocument(kEllipsoid);
    struct Case {
        const char* name;
        std::string path;
        std::string message;
    };
    const std::string missing = scratch.Directory() + "missing.xml";
    const std::string upper = scratch.Write("cat.TXT", catalogue);
    const std::string bare = scratch.Write("cat", catalogue);
    const std::string other = scratch.Write("cat.xml.bak", catalogue);
    const Case cases[] = {
        {"no file", missing, "Bad Metadata filename.: " + missing},
        {"a directory", scratch.Directory(), "Bad Metadata filename.: " + scratch.Directory()},
        {"upper-case extension", upper,
         "Bad metadata file extension (must be txt or xml).: " + upper},
        {"no extension", bare, "Bad metadata file extension (must be txt or xml).: " + bare},
        {"other extension", other, "Bad metadata file extension (must be txt or xml).: " + other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeodeticSet set;
        set.ellipsoids.emplace_back();
        EXPECT_EQ(Load(c.path, set), c.message);
        EXPECT_EQ(set.ellipsoids.size(), 1u);  // untouched
    }
    GeodeticSet set;
    EXPECT_EQ(ThrownText([&] { loadMetadata(missing, nullptr, 0); }), LoadMetadataNoSet);
}

// A base name beginning with "ZAVF" chooses the grouped form, whose reader finds no top-level
// CT_CrsCatalogue in an own-form document; a ".txt" file is read as a legacy catalogue.
TEST(CatalogueLoad, FormChosenByTheFileName) {
    ScratchDirectory scratch;
    const std::string catalogue = CatalogueDocument(kEllipsoid);
    const std::string grouped = scratch.Write("ZAVF_catalogue.xml", catalogue);
    const std::string groupedBare = scratch.Write("ZAVF.xml", catalogue);
    for (const std::string& path : {grouped, groupedBare}) {
        SCOPED_TRACE(path);
        GeodeticSet set;
        EXPECT_EQ(Load(path, set), path + ": CT_CrsCatalogue not found");
    }
    {
        GeodeticSet set;
        EXPECT_EQ(Load(scratch.Write("legacy.txt", "TT\n"), set),
                  "WriteXMlfromOrvexLegacyMetadata: vELG.size()==0");
    }
    // Only the first four letters of the base name choose the grouped form, case-sensitively.
    for (const char* name : {"zavf_catalogue.xml", "ZAV.xml", "my_ZAVF.xml"}) {
        SCOPED_TRACE(name);
        GeodeticSet set;
        EXPECT_EQ(Load(scratch.Write(name, catalogue), set), "");
        EXPECT_EQ(set.ellipsoids.size(), 1u);
    }
}

TEST(CatalogueLoad, DocumentsThatAreNoCatalogue) {
    ScratchDirectory scratch;
    struct Case {
        const char* name;
        const char* content;
        std::string message;  // after the path: the XML library's error name, or what is missing
    };
    const Case cases[] = {
        {"malformed.xml", "<ORVEX><CT_CrsCatalogue></ORVEX>", ":\nXML_ERROR_MISMATCHED_ELEMENT"},
        {"unclosed.xml", "<ORVEX><CT_CrsCatalogue>", ":\nXML_ERROR_MISMATCHED_ELEMENT"},
        {"empty.xml", "", ":\nXML_ERROR_EMPTY_DOCUMENT"},
        {"blank.xml", "  \n", ":\nXML_ERROR_EMPTY_DOCUMENT"},
        {"text.xml", "not xml at all", ":\nXML_ERROR_PARSING_TEXT"},
        {"wrong_root.xml", "<?xml version=\"1.0\"?><CATALOGUE><CT_CrsCatalogue/></CATALOGUE>",
         ": ORVEX not found"},
        {"no_catalogue.xml", "<ORVEX><crs/></ORVEX>", ": CT_CrsCatalogue not found"},
        {"nested_catalogue.xml", "<ORVEX><x><CT_CrsCatalogue/></x></ORVEX>",
         ": CT_CrsCatalogue not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.Write(c.name, c.content);
        GeodeticSet set;
        set.ellipsoids.emplace_back();
        EXPECT_EQ(Load(path, set), path + c.message);
        EXPECT_TRUE(set.ellipsoids.empty());  // the set was reset before parsing
    }
}

// A catalogue that cannot be opened is an error, and the set is left as it was.
TEST(CatalogueLoad, UnopenableCatalogueIsAnError) {
    ScratchDirectory scratch;
    const std::string path = scratch.Directory() + "gone.xml";
    GeodeticSet set;
    set.ellipsoids.emplace_back();
    EXPECT_EQ(ThrownText([&] { LoadXmlMetadata(path, &set); }), "Cannot open " + path);
    EXPECT_EQ(set.ellipsoids.size(), 1u);
}

TEST(CatalogueLoad, EllipsoidWithoutSecondParameterNamesFileAndEllipsoid) {
    GeodeticSet set;
    const std::string path = Fixture("no_second_parameter.xml");
    EXPECT_EQ(Load(path, set), path + ": Clarke 1866 ellipsoid without second defining parameter.");
    // The ellipsoid read before it stays; nothing after it is read.
    ASSERT_EQ(set.ellipsoids.size(), 1u);
    EXPECT_EQ(set.ellipsoids.front().id, "GRS80");
    EXPECT_TRUE(set.geodeticFrames.empty());
}

TEST(CatalogueLoad, DuplicateCrsIdIsRefused) {
    GeodeticSet set;
    const std::string path = Fixture("duplicate_crs.xml");
    EXPECT_EQ(Load(path, set), path + ": A non-unique CRS id. This is not valid in orvex.");
    // The objects stay in the set, unlinked.
    ASSERT_EQ(set.crs.size(), 3u);
    for (const CRS& crs : set.crs) EXPECT_EQ(crs.frame, nullptr);
    ASSERT_EQ(set.geodeticFrames.size(), 1u);
    EXPECT_EQ(set.geodeticFrames.front().system, nullptr);
}

// A grid file that is missing does not stop the loading: the transformation stays in the set
// with the box of its domain, and loading its grid later names the missing file.
TEST(CatalogueLoad, MissingGridIsMetWhenTheGridIsLoaded) {
    GeodeticSet set;
    const std::string path = Fixture("missing_grid.xml");
    ASSERT_EQ(Load(path, set), "");
    ASSERT_EQ(set.verticalTransformations.size(), 1u);
    Transformation transformation = set.verticalTransformations.front();
    const std::string gridPath = Fixture("grids/no_such_grid.tac");
    EXPECT_EQ(transformation.GetDataFileName(), gridPath);
    EXPECT_GT(transformation.area, 0.0);
    const std::string text = ThrownText([&] { transformation.LoadGrid(LOAD_ARRAY); });
    EXPECT_NE(text.find(gridPath), std::string::npos) << text;
    EXPECT_NE(text.find(" not found"), std::string::npos) << text;
}

TEST(CatalogueLoad, ReloadingReplacesTheCatalogue) {
    ScratchDirectory scratch;
    const std::string first =
        scratch.Write("first.xml", CatalogueDocument(std::string(kEllipsoid) +
                                                     "<orvex:geodeticReferenceFrame gml:id=\"F\" "
                                                     "orvex:isKeyGeodeticFrame=\"1\"/>"));
    const std::string second = scratch.Write("sub/second.xml", CatalogueDocument(kEllipsoid));
    GeodeticSet set;
    ASSERT_EQ(Load(first, set), "");
    EXPECT_EQ(set.GetKeyGeodeticFrameId(), "F");
    EXPECT_EQ(set.metadataDirectory, scratch.Directory());
    ASSERT_EQ(Load(second, set), "");
    EXPECT_EQ(set.ellipsoids.size(), 1u);
    EXPECT_TRUE(set.geodeticFrames.empty());
    EXPECT_EQ(set.GetKeyGeodeticFrameId(), "");
    EXPECT_EQ(set.metadataDirectory, scratch.Directory() + "sub/");
}

TEST(CatalogueLoad, VerbosePrintsTheFileLoaded) {
    ScratchDirectory scratch;
    const std::string path = scratch.Write("cat.xml", CatalogueDocument(kEllipsoid));
    GeodeticSet set;
    testing::internal::CaptureStdout();
    loadMetadata(path, &set, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "loading " + path + "...\n");
}

}  // namespace
