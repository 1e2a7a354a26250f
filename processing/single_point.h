// Single-point runs: the point given on the command line (the values after the options, read in
// the order of the source format's letters into the point record embedded in the options) is
// transformed by one `CompoundOperation` and printed as text or as a JSON object
// (`processSinglePoint`), or returned as a point record to the graphical program (`processPoint`,
// `processPointCommandLine`). Also the two helpers of the point road: `setTransformationVia`,
// which writes the vertical information of a transformed point, and `adjustNmeaKmlFormat`, which
// fits a side's unit and CRS to an NMEA or KML source.
//
// The modes that are given no catalogue load one from `metadataFile` (`loadMetadata`) and release
// it when their call ends. Errors are texts; `processSinglePoint` and `processPoint` write a text
// error to the run's log (once, `RunLog::WriteError`) and raise it again.
#ifndef ORVEX_PROCESSING_SINGLE_POINT_H
#define ORVEX_PROCESSING_SINGLE_POINT_H

#include <memory>
#include <string>

#include "model/records.h"

class GeodeticSet;

// Transforms the options' embedded point and prints it on standard output with no line end of
// its own. Text output: the point as the point writer of the target kind gives it (a text line in
// the target format's columns and its line end), followed directly, with `followUpTransfos`, by
// the list of the transformations used. A KML or GPX target is fitted as a data file's is
// (`XmlSidesFitted`: degrees and the height it carries). With `outputFormat` "JSON": one object,
// "{" and a line end, the options echo (whose `operation` is "transformation" when the operation
// has a transformation step, else "conversion"), the member "output" holding the point's members
// (for a KML or GPX target one member, "KML" or "GPX", whose value is the placemark or waypoint
// text as a JSON string) and, with `followUpTransfos`, the member "followUpTransfos" (the list
// as a JSON string), then "}", a line end and "}". A set-up or point status other than 0 raises
// its `OperateResult` text and prints nothing.
void processSinglePoint(OptionsRecord options, GeodeticSet* set);

// The graphical program's single point: transforms the options' embedded point as
// `processSinglePoint` does, prints nothing, and returns the transformed point with its
// `verticalInfo` from `setTransformationVia` and its `gridInfo` := the operation's "*!"
// description lines. A status other than 0 raises its `OperateResult` text.
PointRecord processPoint(OptionsRecord options, GeodeticSet* set);

// The graphical program's entry for the point tab: sets the global locale to the classic one,
// parses the command string (`ParseCommandString`), opens the run's log from `logPathname`,
// checks both formats and returns `processPoint` with `set`. A text error is logged (when no
// level below did) and raised again in its display form (`ErrorDisplayText`: the JSON message
// form when the options parsed so far ask for JSON output).
PointRecord processPointCommandLine(const std::string& commandLine, GeodeticSet* set);

// Writes the vertical information of a transformed point: N := the name of the vertical frame
// whose id is the point's `verticalInfo` (none when `set` is null), G := the base name of its
// `gridInfo` (no directory, no extension). Both empty: the point is unchanged; otherwise its
// `verticalInfo` := N + " via " + G.
void setTransformationVia(const GeodeticSet* set, PointRecord* point);

// `setTransformationVia` for the points of one run: it looks the catalogue up only when a point
// arrives with other vertical and grid information than the one before, so that per point it
// neither allocates nor searches once the texts have reached their length.
class TransformationVia {
  public:
    explicit TransformationVia(const GeodeticSet* set) : set_(set) {}
    void Apply(PointRecord* point);

  private:
    const GeodeticSet* set_;
    bool known_ = false;    // the texts below belong to a point already seen
    bool changes_ = false;  // that point's verticalInfo was replaced by `result_`
    std::string verticalInfo_;
    std::string gridInfo_;
    std::string result_;
};

// Fits a side to an NMEA or KML source. A side of kind BASIC or NMEA with the format "NMEA" gets
// the angular unit "DM"; a side of kind BASIC or KML with the format "KML" gets "DEGREES". Either
// way its CRS type becomes GEOGRAPHIC and its geodetic CRS id the geographic CRS of the frame of
// the CRS it named (unchanged when `set` is null or the CRS, its frame or the frame's geographic
// CRS is not found), and the result is true. Any other side is unchanged: false.
bool adjustNmeaKmlFormat(EndpointOptions* side, const GeodeticSet* set);

// The options as the operation and the writers of a run see them: a KML or GPX side carries an
// id, a longitude and a latitude in degrees and a height, whatever its format text says: the
// format ILPH, or ILPV when the side names a vertical CRS (`XmlHeightIsVertical`), and the unit
// DEGREES. Other sides are unchanged.
OptionsRecord XmlSidesFitted(const OptionsRecord& options);

// The text of an operation status: its `OperateResult` entry; a code outside the table gives
// "Unknown error" + ": " + the code.
std::string OperateResultText(int code);

// The catalogue of one mode's call: the caller's set, or, when it passes none, the catalogue named
// by `metadataFile`, loaded (`loadMetadata` with the `verbose` flag) when this object is built
// and released with it.
class ModeCatalogue {
  public:
    ModeCatalogue(GeodeticSet* callerSet, const OptionsRecord& options);
    ~ModeCatalogue();
    ModeCatalogue(const ModeCatalogue&) = delete;
    ModeCatalogue& operator=(const ModeCatalogue&) = delete;

    GeodeticSet* Get() const { return set_; }

  private:
    std::unique_ptr<GeodeticSet> own_;
    GeodeticSet* set_ = nullptr;
};

#endif  // ORVEX_PROCESSING_SINGLE_POINT_H
