// The processing dispatcher and the library's entry points.
#include "processing/dispatch.h"

#include <exception>
#include <iostream>
#include <locale>
#include <optional>
#include <utility>

#include "model/files.h"
#include "model/json.h"
#include "model/log.h"
#include "model/names.h"
#include "model/pointformat.h"
#include "processing/cmdline.h"
#include "processing/data_file.h"
#include "processing/formats.h"
#include "processing/queries.h"
#include "processing/run_entry.h"
#include "processing/single_point.h"
#include "processing/test_runner.h"

namespace {

bool AnyListQuery(const OptionsRecord& options) {
    return options.getDataFileFormat || options.getDataPointFormat || options.getUom ||
           options.getGeodeticTransfo || options.getVerticalTransfo ||
           options.getSourceGeodeticFrame || options.getSourceGeodeticCRS ||
           options.getSourceVerticalCRS || options.getTargetGeodeticFrame ||
           options.getTargetGeodeticCRS || options.getTargetVerticalCRS;
}

// The unit of a validity-area query: the source angular unit, DEGREES when it names no unit.
int ValidityAreaUnit(const OptionsRecord& options) {
    const int unit = NameToIndex(options.source.angularUnit, MeasureUnit);
    return unit == UNIT_UNDEFINED ? DEGREES : unit;
}

// The steps of an entry point once its run is open and its formats are checked, up to the
// result: sets the display digits of the embedded point from the checked target unit and runs
// the dispatcher.
std::string DispatchCheckedOptions(OptionsRecord* options, GeodeticSet* set, StreamPair* streams) {
    SetDisplayDigits(options->displayPrecision, options->target.angularUnit,
                     &options->point.display);
    std::string result = processOptions(*options, set, streams);
    // A run that did not open its log yet opens it now, before its result is shown.
    CurrentRunLog().Start();
    return result;
}

}  // namespace

std::string processOptions(OptionsRecord options, GeodeticSet* set, StreamPair* streams) {
    (void)set;
    (void)streams;
    // A JSON result is one document of its own, which carries the options echo where it has
    // one: no echo goes before it, nor before a query's result.
    const bool query = options.getCRSlist || options.getZoneList || options.getValidityArea ||
                       options.getAuthority || AnyListQuery(options);
    if (options.verbose && !query && !IsJsonOutput(options.outputFormat)) {
        std::cout << OptionsToJson(&options);
    }
    if (options.displayHelp) return PrintHelp();

    // The test runner on the list file named by the source pathname: mode 1 for runTest, mode 2
    // for multipleCRS; it prints its own output.
    if (options.runTest) {
        runTest(options.source.pathname, 1);
        return std::string();
    }
    if (options.multipleCRS) {
        runTest(options.source.pathname, 2);
        return std::string();
    }

    // The queries, each with the run's catalogue (or its own): getCRSlist(options, set),
    // ListOptionsFiles(options), getValidityArea(options, set, unit), getAuthority(options, set),
    // getSubsetLists(options, set).
    if (options.getCRSlist) return getCRSlist(options, set);
    if (options.getZoneList) return ListOptionsFiles(options);
    if (options.getValidityArea) return getValidityArea(options, set, ValidityAreaUnit(options));
    if (options.getAuthority) return getAuthority(options, set);
    if (AnyListQuery(options)) return getSubsetLists(options, set);

    // Point and data-file runs: processXmlPointFile(options, set, streams) for a KML or GPX
    // source; processSinglePoint(options, set) without a source pathname, which prints the point;
    // processFile(options, &vector, set, nullptr) through a point vector owned by this call; else
    // processFile(options, nullptr, set, streams).
    CheckPointRunKinds(&options);
    const int sourceKind = options.source.dataFileKind;
    if (sourceKind == KIND_KML || sourceKind == KIND_GPX) {
        return processXmlPointFile(options, set, streams);
    }
    if (options.source.pathname.empty()) {
        processSinglePoint(options, set);
        return std::string();
    }
    if (options.processAsVector) {
        PointVector vector;
        return processFile(options, &vector, set, nullptr);
    }
    return processFile(options, nullptr, set, streams);
}

std::string processOptionsRecord(OptionsRecord options) {
    return processOptions(std::move(options), nullptr, nullptr);
}

std::string processCommandLine(const std::string& commandLine, GeodeticSet* set,
                               StreamPair* streams) {
    std::string result;
    RunCommandString(commandLine, [&](OptionsRecord* options) {
        result = DispatchCheckedOptions(options, set, streams);
    });
    return result;
}

std::string processCommandLine(const std::string& commandLine, GeodeticSet* set) {
    return processCommandLine(commandLine, set, nullptr);
}

extern "C" int process2(int argc, char** argv) {
    // For the call only, and only the signals that the host program leaves at their default
    // action: a stopped run leaves no temporary file, and the host's own handlers stay.
    const TemporaryFileCleanup cleanup;
    OptionsRecord options;
    try {
        std::locale::global(std::locale::classic());
        std::optional<RunLogScope> scope;
        try {
            ResetOptions(&options);
            int index = 0;
            ParseCommandLine(&options, argc, argv, &index);
            OpenParsedRun(&options, &scope);
            const std::string result = DispatchCheckedOptions(&options, nullptr, nullptr);
            scope.reset();
            std::cerr << result;
            std::cerr.flush();
            return 0;
        } catch (const std::string& text) {
            if (scope) CurrentRunLog().WriteError(text);
            scope.reset();
            std::cerr << ErrorDisplayText(&options, text);
        } catch (const std::exception& e) {
            scope.reset();
            std::cerr << ErrorDisplayText(&options, ExceptionDisplayText(e.what()));
        } catch (...) {
            scope.reset();
            std::cerr << ErrorDisplayText(&options, NonProcessedExceptionText);
        }
        std::cerr.flush();
    } catch (...) {
        // Writing the error failed too: the status alone tells it.
    }
    return 1;
}
