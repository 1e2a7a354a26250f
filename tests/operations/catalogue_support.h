// Shared helpers of the catalogue tests: a scratch directory per test, catalogue documents
// written from a few lines of XML, and the paths of the shipped sample and the fixtures.
#ifndef ORVEX_TESTS_OPERATIONS_CATALOGUE_SUPPORT_H
#define ORVEX_TESTS_OPERATIONS_CATALOGUE_SUPPORT_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace catalogue_test {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

inline std::string SampleCatalogue() {
    return std::string(ORVEX_SOURCE_DIR) + "/data/orvex_sample.xml";
}
inline std::string SampleDirectory() { return std::string(ORVEX_SOURCE_DIR) + "/data/"; }
inline std::string Fixture(const std::string& name) {
    return std::string(ORVEX_TEST_DATA_DIR) + "/catalogue/" + name;
}

// A fresh directory for the running test, removed when the object goes.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("orvex_catalogue_" + std::string(info->test_suite_name()) + "_" + info->name() +
                 "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // The directory with its trailing separator.
    std::string Directory() const { return path_.string() + "/"; }

    // Writes `content` to the file `name` of the directory and returns its path.
    std::string Write(const std::string& name, const std::string& content) const {
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << content;
        return file.string();
    }

  private:
    std::filesystem::path path_;
};

// A catalogue document whose CT_CrsCatalogue holds `objects`.
inline std::string CatalogueDocument(const std::string& objects) {
    return "<?xml version=\"1.0\"?>\n<ORVEX>\n<CT_CrsCatalogue>\n" + objects +
           "\n</CT_CrsCatalogue>\n</ORVEX>\n";
}

// A domain of validity in degrees, in the full ISO wrapper chain.
inline std::string Domain(double west, double east, double south, double north) {
    auto bound = [](const char* name, double value) {
        return std::string("<gmd:") + name + "><gco:Decimal>" + std::to_string(value) +
               "</gco:Decimal></gmd:" + name + ">";
    };
    return "<gml:domainOfValidity><gmd:EX_Extent><gmd:geographicElement>"
           "<gmd:EX_GeographicBoundingBox>" +
           bound("westBoundLongitude", west) + bound("eastBoundLongitude", east) +
           bound("southBoundLatitude", south) + bound("northBoundLatitude", north) +
           "</gmd:EX_GeographicBoundingBox></gmd:geographicElement></gmd:EX_Extent>"
           "</gml:domainOfValidity>";
}

// The text thrown by `action`, or "" when it throws nothing.
template <class Action>
std::string ThrownText(Action action) {
    try {
        action();
    } catch (const std::string& text) {
        return text;
    }
    return "";
}

}  // namespace catalogue_test

#endif  // ORVEX_TESTS_OPERATIONS_CATALOGUE_SUPPORT_H
