// Shared helpers of the operation set-up and selection tests: the fixture catalogue
// tests/data/catoperation/selection.xml, the shipped sample catalogue, and run options built
// from a few ids.
#ifndef ORVEX_TESTS_OPERATIONS_CATOPERATION_SETUP_SUPPORT_H
#define ORVEX_TESTS_OPERATIONS_CATOPERATION_SETUP_SUPPORT_H

#include <string>
#include <vector>

#include "model/records.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "operations/catoperation.h"

namespace setup_test {

constexpr double kPi = 3.14159265358979323846;

inline std::string FixtureDirectory() {
    return std::string(ORVEX_TEST_DATA_DIR) + "/catoperation/";
}

inline GeodeticSet LoadCatalogue(const std::string& path) {
    GeodeticSet set;
    loadMetadata(path, &set, 0);
    return set;
}

// The fixture catalogue, loaded once.
inline GeodeticSet& FixtureSet() {
    static GeodeticSet set = LoadCatalogue(FixtureDirectory() + "selection.xml");
    return set;
}

// The shipped sample catalogue, loaded once.
inline GeodeticSet& SampleSet() {
    static GeodeticSet set =
        LoadCatalogue(std::string(ORVEX_SOURCE_DIR) + "/data/orvex_sample.xml");
    return set;
}

// Options of a run between two CRS pairs, angles in degrees, lengths in metres.
inline OptionsRecord Options(const std::string& sourceGeodetic, const std::string& sourceVertical,
                             const std::string& sourceFormat, const std::string& targetGeodetic,
                             const std::string& targetVertical, const std::string& targetFormat) {
    OptionsRecord options;
    ResetOptions(&options);
    options.source.geodeticCRSid = sourceGeodetic;
    options.source.verticalCRSid = sourceVertical;
    options.source.formatId = sourceFormat;
    options.source.angularUnit = "DEGREES";
    options.target.geodeticCRSid = targetGeodetic;
    options.target.verticalCRSid = targetVertical;
    options.target.formatId = targetFormat;
    options.target.angularUnit = "DEGREES";
    return options;
}

inline std::vector<std::string> Ids(const std::vector<Transformation>& transformations) {
    std::vector<std::string> ids;
    for (const Transformation& transformation : transformations) {
        ids.push_back(transformation.id);
    }
    return ids;
}

inline const Transformation* CatalogueTransformation(const GeodeticSet& set,
                                                     const std::string& id) {
    for (const auto* list : {&set.geodeticTransformations, &set.verticalTransformations}) {
        for (const Transformation& transformation : *list) {
            if (transformation.id == id) {
                return &transformation;
            }
        }
    }
    return nullptr;
}

}  // namespace setup_test

#endif  // ORVEX_TESTS_OPERATIONS_CATOPERATION_SETUP_SUPPORT_H
