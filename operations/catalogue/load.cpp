// The loading of a catalogue file, of any form, into a linked `GeodeticSet`.

#include "operations/catalogue/load.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "model/files.h"
#include "model/names.h"
#include "model/text.h"
#include "operations/catalogue/grouped_reader.h"
#include "operations/catalogue/legacy_reader.h"
#include "operations/catalogue/legacy_writer.h"
#include "operations/catalogue/xml_reader.h"

namespace {

const std::string kXmlExtension = "xml";
const std::string kLegacyExtension = "txt";

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The legacy text catalogue is rewritten as an XML catalogue beside itself (same path, extension
// "xml"); returns the path of the XML file, which is then read in the own form.
std::string RewriteLegacyCatalogue(const std::string& path, int verbose) {
    static_cast<void>(verbose);
    LegacyMetadataSet lms;
    ReadLegacyMetadata(path, lms);
    const std::string xmlPath = ReplaceExtension(path, kXmlExtension);
    WriteXMlfromOrvexLegacyMetadata(xmlPath, lms);
    return xmlPath;
}

void LoadGroupedXmlMetadata(const std::string& path, GeodeticSet* set) {
    LoadRegistryXmlMetadata(path, set);
}

void PrintLoading(const std::string& path) {
    std::cout << LoadingCatalogue << path << CatalogueLoadingEllipsis << std::endl;
}

}  // namespace

namespace {

void LoadMetadataFiles(std::string path, GeodeticSet* set, int verbose);

}  // namespace

void loadMetadata(std::string path, GeodeticSet* set, int verbose) {
    if (set == nullptr) {
        throw LoadMetadataNoSet;
    }
    // The files that this load reads are the set's own list; the run notes them as well.
    RunInputFiles before = CurrentRunInputs();
    CurrentRunInputs().Clear();
    try {
        LoadMetadataFiles(std::move(path), set, verbose);
    } catch (...) {
        CurrentRunInputs().Merge(before);
        throw;
    }
    set->inputFiles = CurrentRunInputs().PathsFrom(0);
    CurrentRunInputs().Merge(before);
}

namespace {

void LoadMetadataFiles(std::string path, GeodeticSet* set, int verbose) {
    NoteInputFile(path);
    if (!IsRegularFile(path)) {
        throw ErrorCode[ERR_BAD_METADATA_FILENAME] + CatalogueFileSeparator + path;
    }
    set->metadataDirectory = DirectoryOfPath(path);

    // A rewritten legacy catalogue is in the own form, whatever its name.
    bool rewritten = false;
    if (ExtensionOfPath(path) == kLegacyExtension) {
        if (verbose != 0) {
            PrintLoading(path);
        }
        path = RewriteLegacyCatalogue(path, verbose);
        NoteInputFile(path);
        rewritten = true;
    }
    if (ExtensionOfPath(path) != kXmlExtension) {
        throw ErrorCode[ERR_BAD_METADATA_EXTENSION] + CatalogueFileSeparator + path;
    }
    if (verbose != 0) {
        PrintLoading(path);
    }

    if (!rewritten && BaseNameOfPath(path).compare(0, CatalogueGroupedPrefix.size(),
                                                   CatalogueGroupedPrefix) == 0) {
        LoadGroupedXmlMetadata(path, set);
    } else {
        LoadXmlMetadata(path, set);
    }
    try {
        set->LinkObjects();
    } catch (const std::string& text) {
        throw path + CatalogueFileSeparator + text;
    }
}

}  // namespace
