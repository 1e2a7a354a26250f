// The query modes of a run.
#include "processing/queries.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "model/json.h"
#include "model/log.h"
#include "model/names.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/lists.h"
#include "operations/catalogue/load.h"
#include "processing/formats.h"

namespace {

namespace fs = std::filesystem;

// The catalogue of a query: the caller's, or `own` loaded from the options' metadata file. The
// loading notice goes to standard output only for a verbose plain-text run that is not quiet.
GeodeticSet* Catalogue(const OptionsRecord& options, GeodeticSet* set, GeodeticSet* own) {
    // The caller's catalogue takes precedence, and the metadata file is then not read.
    if (set != nullptr) {
        return set;
    }
    const bool notice =
        options.verbose != 0 && options.quiet == 0 && !IsJsonOutput(options.outputFormat);
    // The result points to `own`, so `own` has to live as long as the catalogue is used; the
    // queries declare it in the scope that builds their result.
    loadMetadata(options.metadataFile, own, notice ? 1 : 0);
    return own;
}

// Runs a query; a text error is written to the run's log and raised again.
template <class Query>
std::string Logged(Query query) {
    // Queries that load their catalogue inside the callable get loading errors logged too. Only
    // std::string is caught; an exception of another type passes through without a log entry.
    try {
        return query();
    } catch (const std::string& text) {
        // Wrapping one Logged call in another would write the same error twice. getSubsetLists is
        // not wrapped, and it calls getAllGeodeticSubsetLists, which is.
        CurrentRunLog().WriteError(text);
        throw;
    }
}

// A text as a JSON string in a JSON run, as it is otherwise.
std::string Quoted(const std::string& text, bool json) { return json ? JsonQuoted(text) : text; }

// The first file of `directory` whose name begins with the options-file prefix; "" when none
// does or the directory cannot be read.
std::string FirstOptionsFile(const fs::path& directory) {
    // With an error_code the constructor reports failure without throwing, so an unreadable
    // directory skips the loop.
    std::error_code error;
    fs::directory_iterator entry(directory, error);
    const fs::directory_iterator end;
    // A failed increment sets `error` and ends the loop, so a listing that breaks off counts as
    // one without a match.
    for (; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // A name shorter than the prefix compares unequal, so no length check is needed; a name
        // equal to the prefix matches.
        if (name.compare(0, OptionsFilePrefix.size(), OptionsFilePrefix) != 0) {
            continue;
        }
        std::error_code kindError;
        // status follows symbolic links, so a link to a regular file counts, while a directory
        // with a matching name is passed over. If the status cannot be read, the type is not
        // regular and the search goes on.
        if (fs::is_regular_file(entry->status(kindError))) {
            return name;
        }
    }
    return "";
}

// Throws the message when the catalogue gives the id no authority.
void RequireAuthority(const GeodeticSet& set, const std::string& id, int message) {
    // The null pointer stands for the type text, which is not needed here. The answer is searched
    // rather than compared, so the id is refused wherever the "none" text occurs in it.
    if (set.GetAuthority(id, nullptr).find(AuthorityNone) != std::string::npos) {
        throw std::string(OperateResult[message]);
    }
}

}  // namespace

std::string getCRSlist(OptionsRecord options, GeodeticSet* set) {
    return Logged([&] {
        // Declared inside the callable so that it outlives the call that turns the catalogue into
        // text.
        GeodeticSet own;
        const GeodeticSet* catalogue = Catalogue(options, set, &own);
        return GetCRSList(*catalogue, CRSListAll, options);
    });
}

std::string ListOptionsFiles(const OptionsRecord& options) {
    const bool json = IsJsonOutput(options.outputFormat);
    // The directory iterator skips these two entries by definition, so they have to be put in by
    // hand.
    std::vector<std::string> directories = {".", ".."};
    std::error_code error;
    fs::directory_iterator entry(".", error);
    const fs::directory_iterator end;
    for (; !error && entry != end; entry.increment(error)) {
        std::error_code kindError;
        if (fs::is_directory(entry->status(kindError))) {
            // The bare name is enough because it is later opened relative to the same working
            // directory.
            directories.push_back(entry->path().filename().string());
        }
    }
    std::string list;
    for (const std::string& directory : directories) {
        const std::string file = FirstOptionsFile(directory);
        if (file.empty()) {
            continue;
        }
        if (!list.empty()) {
            list += ",";
        }
        // For a directory north holding orvex_options_n, the plain entry is north:orvex_options_n;
        // in a JSON run both names are quoted, which makes the entry a member of the object built
        // below.
        list += Quoted(directory, json) + ":" + Quoted(file, json);
    }
    if (json) {
        // Done even when no file was found, so a JSON run then prints an output object with an
        // empty inner object.
        list = "{" + JsonQuoted(JsonOutputMember) + ":{" + list + "}}";
    }
    // The list is printed here and the returned text is empty, so a caller that prints the result
    // does not show the list twice.
    std::cout << list;
    std::cout.flush();
    return "";
}

std::string getValidityArea(OptionsRecord options, GeodeticSet* set, int unit) {
    return Logged([&] {
        const std::string& geodeticId = options.source.geodeticCRSid;
        const std::string& verticalId = options.source.verticalCRSid;
        // Checked before the catalogue is fetched, so a query without ids fails without loading
        // metadata.
        if (geodeticId.empty() && verticalId.empty()) {
            throw std::string(ErrorCode[ERR_GEODETIC_CRS_UNDEFINED]);
        }
        GeodeticSet own;
        const GeodeticSet* catalogue = Catalogue(options, set, &own);
        const std::string& notFound = MessageFragment[FRAG_NOT_FOUND];
        std::string geodetic;
        if (!geodeticId.empty()) {
            geodetic = catalogue->GetValidityArea(geodeticId, unit, options.outputFormat);
            // The catalogue reports an unknown id through this text instead of an error, so it has
            // to be compared. An unknown geodetic id ends the query before the vertical one is
            // looked up.
            if (geodetic == notFound) {
                return WrapOutputMessage(&options, geodetic, "{", "}", true);
            }
        }
        if (verticalId.empty()) {
            return WrapOutputMessage(&options, geodetic, "", "", false);
        }
        const std::string vertical =
            catalogue->GetValidityArea(verticalId, unit, options.outputFormat);
        if (vertical == notFound) {
            return WrapOutputMessage(&options, vertical, "{", "}", true);
        }
        // The geodetic id can be empty only if the vertical one is not; otherwise the check at the
        // top would have thrown.
        if (geodeticId.empty()) {
            return WrapOutputMessage(&options, vertical, "", "", false);
        }
        return WrapOutputMessage(&options, geodetic + ",\n" + vertical, "[", "]", false);
    });
}

std::string getAuthority(OptionsRecord options, GeodeticSet* set) {
    return Logged([&] {
        const bool json = IsJsonOutput(options.outputFormat);
        GeodeticSet own;
        const GeodeticSet* catalogue = Catalogue(options, set, &own);
        const std::string& geodeticId = options.source.geodeticCRSid;
        const std::string& verticalId = options.source.verticalCRSid;
        std::string geodeticAuthority;
        std::string geodeticType;
        std::string verticalAuthority;
        std::string verticalType;
        std::string result;
        if (!geodeticId.empty()) {
            // The type comes back through the pointer. The result is filled only when this is the
            // sole id; with two ids it stays empty until the authorities are compared.
            geodeticAuthority = catalogue->GetAuthority(geodeticId, &geodeticType);
            if (verticalId.empty()) {
                result = Quoted(geodeticAuthority, json) + "," + Quoted(geodeticType, json);
            }
        }
        if (!verticalId.empty()) {
            verticalAuthority = catalogue->GetAuthority(verticalId, &verticalType);
            if (geodeticId.empty()) {
                result = Quoted(verticalAuthority, json) + "," + Quoted(verticalType, json);
            }
        }
        // Two ids of authority ZAVF give "ZAVF,geographic." followed by the vertical type. Without
        // any id both authorities are empty and therefore equal, which gives ",.". A single id
        // with a non-empty authority differs from the empty other side and keeps the result set
        // above.
        if (geodeticAuthority == verticalAuthority) {
            result = Quoted(verticalAuthority, json) + "," +
                     Quoted(geodeticType + "." + verticalType, json);
        } else if (result.empty()) {
            // The result is still empty here when both ids were given and their authorities
            // differ.
            result = Quoted(AuthorityNone, json);
        }
        return WrapOutputMessage(&options, result, "[", "]", false);
    });
}

std::string getSubsetLists(OptionsRecord options, GeodeticSet* set) {
    // Leaves before the catalogue is fetched, so a run without list flags loads no metadata.
    if (!IsListQuery(options)) {
        return "";
    }
    GeodeticSet own;
    GeodeticSet* catalogue = Catalogue(options, set, &own);
    const EndpointOptions& source = options.source;
    const EndpointOptions& target = options.target;
    // A list that a missing source or target CRS leaves unanswered: nothing, and as JSON an
    // empty output object, so that a JSON run still writes one document.
    const std::string nothing = WrapOutputMessage(&options, "", "{", "}", false);
    // Only the first flag set in this chain has its ids checked. A branch that returns ends the
    // query at once, so other flags set beside it get no list; past the chain, every flag set is
    // handled by getAllGeodeticSubsetLists.
    if (options.getSourceGeodeticCRS) {
        if (source.geodeticFrameId.empty()) {
            return GetCRSList(*catalogue, CRSListGeodetic, options);
        }
        RequireAuthority(*catalogue, source.geodeticFrameId, OP_SOURCE_FRAMES_UNINITIALIZED);
    } else if (options.getSourceVerticalCRS) {
        if (source.geodeticCRSid.empty()) {
            return GetCRSList(*catalogue, CRSListVertical, options);
        }
        RequireAuthority(*catalogue, source.geodeticCRSid, OP_SOURCE_GEODETIC_CRS_NOT_FOUND);
    } else if (options.getTargetGeodeticFrame) {
        if (source.geodeticCRSid.empty()) {
            return nothing;
        }
        RequireAuthority(*catalogue, source.geodeticCRSid, OP_SOURCE_GEODETIC_CRS_NOT_FOUND);
    } else if (options.getTargetGeodeticCRS) {
        if (source.geodeticCRSid.empty()) {
            return nothing;
        }
        RequireAuthority(*catalogue, source.geodeticCRSid, OP_SOURCE_GEODETIC_CRS_NOT_FOUND);
        // The source CRS is checked first, so when both ids are unknown its message is the one
        // thrown.
        RequireAuthority(*catalogue, target.geodeticFrameId, OP_TARGET_FRAMES_UNINITIALIZED);
    } else if (options.getTargetVerticalCRS) {
        if (source.geodeticCRSid.empty() || target.geodeticCRSid.empty()) {
            return nothing;
        }
        RequireAuthority(*catalogue, source.geodeticCRSid, OP_SOURCE_GEODETIC_CRS_NOT_FOUND);
        RequireAuthority(*catalogue, target.geodeticCRSid, OP_TARGET_GEODETIC_CRS_NOT_FOUND);
    }
    GeodeticSubsetLists lists;
    // The catalogue passed on is never null, so nothing is loaded a second time. `options` is this
    // function's own copy, so the ids filled in and flags cleared by the call do not reach the
    // caller.
    const std::string entries = getAllGeodeticSubsetLists(&lists, &options, catalogue);
    return WrapOutputMessage(&options, entries, "{", "}", false);
}

std::string getAllGeodeticSubsetLists(GeodeticSubsetLists* lists, OptionsRecord* options,
                                      GeodeticSet* set) {
    return Logged([&] {
        // Read once into a local, so clearing single flags further down does not affect a run that
        // builds every list.
        const bool all = options->getAllGeodeticSubsetLists != 0;
        std::string result = all ? SubsetListsOnlyMark : std::string();
        GeodeticSet own;
        const GeodeticSet& catalogue = *Catalogue(*options, set, &own);
        EndpointOptions& source = options->source;
        EndpointOptions& target = options->target;
        const std::string& format = options->outputFormat;

        // A unit query works with the endpoint options exactly as given, since completing them is
        // skipped.
        if (!options->getUom) {
            CompleteEndpointOptions(catalogue, &source, &lists->source);
            CompleteEndpointOptions(catalogue, &target, &lists->target);
        }
        if (all || options->getSourceGeodeticFrame) {
            GetSourceGeodeticFrameList(catalogue, &lists->source, source, &result, format);
        }
        if (all || options->getSourceGeodeticCRS) {
            GetGeodeticCRSList(catalogue, &lists->source, source, &result, format);
        }
        if (all || options->getTargetGeodeticFrame) {
            GetTargetGeodeticFrameList(catalogue, &lists->target, *options, &result, format);
        }
        if (all || options->getTargetGeodeticCRS) {
            GetGeodeticCRSList(catalogue, &lists->target, target, &result, format);
        }
        // Takes the whole `lists` and not one side, so it comes after the frame and CRS lists of
        // both sides.
        if (all || options->getGeodeticTransfo) {
            GetGeodeticTransfoList(catalogue, lists, *options, &result, format);
        }
        if (all || options->getSourceVerticalCRS) {
            GetSourceVerticalCRSList(catalogue, &lists->source, source, &result, format);
        }
        if (all || options->getTargetVerticalCRS) {
            GetTargetVerticalCRSList(catalogue, &lists->target, *options, &result, format);
        }
        if (all || options->getVerticalTransfo) {
            GetVerticalTransfoList(catalogue, lists, *options, &result, format);
        }

        // The vertical CRS id is derived anew from the chosen frame, replacing what was given;
        // without a frame it becomes empty. This precedes the format and unit lists, which receive
        // the updated endpoints.
        source.verticalCRSid =
            source.verticalFrameId.empty() ? "" : catalogue.GetCRSCode(source.verticalFrameId);
        target.verticalCRSid =
            target.verticalFrameId.empty() ? "" : catalogue.GetCRSCode(target.verticalFrameId);

        // The format and unit lists of one side; a flag that the source side answers is cleared,
        // so that a single list flag gives the target side's list only when the source side
        // cannot answer.
        auto sideLists = [&](EndpointOptions& side, EndpointLists& sideLists,
                             const std::string& sideName, bool clearFlags) {
            const bool hasCRS = !side.geodeticCRSid.empty();
            // Suppose only getDataFileFormat is set. If the source has a CRS id, it answers and
            // clears the flag, so the target call skips the list. If the source has none, the flag
            // survives and the target answers, provided it has a CRS id.
            if (all || (options->getDataFileFormat && hasCRS)) {
                GetFormatList(catalogue, &sideLists.dataFileFormatIndex,
                              &sideLists.dataFileFormatIds, &sideLists.dataFileFormatTexts,
                              sideLists.dimension, side, FormatListDataFile, &result, format);
                if (clearFlags) options->getDataFileFormat = 0;
            }
            if (all || (options->getDataPointFormat && hasCRS)) {
                GetFormatList(catalogue, &sideLists.pointFormatIndex, &sideLists.pointFormatIds,
                              &sideLists.pointFormatTexts, sideLists.dimension, side,
                              FormatListPoint, &result, format);
                if (clearFlags) options->getDataPointFormat = 0;
            }
            // Units depend on a chosen format, not on a CRS, so a side without a format id leaves
            // the flag for the other side.
            if (all || (options->getUom && !side.formatId.empty())) {
                GetUnitList(catalogue, sideName, &sideLists, side, &result, format);
                if (clearFlags) options->getUom = 0;
            }
        };
        // The source has to go first, since the target's answer depends on the flags it leaves
        // set.
        sideLists(source, lists->source, SourceSide, true);
        // Placed between the two calls so that the target's lists are already built with the
        // copied format.
        if (source.formatId == DataFileKind[KIND_GDAL_OGR]) {
            target.formatId = DataFileKind[KIND_GDAL_OGR];
        }
        sideLists(target, lists->target, TargetSide, false);
        return result;
    });
}
