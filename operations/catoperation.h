// CatOperation: one coordinate operation from a source CRS pair (a geodetic CRS and an optional
// vertical CRS) to a target CRS pair through the transformations of the loaded catalogue.
//
// Set-up (`Init`, operations/catoperation.cpp) looks the four CRSs up, builds the conversion
// (projection) objects of the two geodetic CRSs, checks the epochs of 4D frames, selects the
// geodetic and vertical transformations that join the frames and loads their grids
// (operations/selection.cpp), and records in `operationFlags` which steps a point goes through.
// Its outcome is `errorCode`, a code of `OperateResult` (model/names.h), which `Operate` returns
// for every point when it is not 0. Every catalogue look-up, every boundary file read and every
// grid load happens here, once; `Operate` (operations/catoperation_operate.cpp) then only reads
// the selected copies and their grids.
//
// Bits of `operationFlags`, named by their value:
//   1      a geodetic transformation was selected (`geodeticTransfos`)
//   2      the vertical selection ran; enables the vertical steps
//   4      a vertical transformation joins the two vertical frames, no node frame
//          (`verticalTransfos`, applied last, on the height in the vertical CRS)
//   8      as 4, its nodes in the source transformation frame (before the geodetic step)
//   0x10   as 4, its nodes in the target transformation frame (after the geodetic step)
//   0x20   source geodetic frame to target vertical frame (`sourceHeightTransfos`)
//   0x40   target geodetic frame to target vertical frame (`targetHeightTransfos`)
//   0x80   source geodetic frame to source vertical frame (`sourceHeightTransfos`)
//   0x100  target geodetic frame to source vertical frame (`targetHeightTransfos`)
//
// Units: inside the operation every angle is in radians and every length in metres; epochs are
// decimal years. Ownership: the four vectors hold copies of the catalogue's transformations,
// each with its own grid values or its own grid file stream; the CRS and frame pointers are
// non-owning links into the `GeodeticSet`, which must outlive the operation; the two conversions
// are created by each set-up and shared by the copies of the operation (released with the last).
#ifndef ORVEX_OPERATIONS_CATOPERATION_H
#define ORVEX_OPERATIONS_CATOPERATION_H

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/geodesy.h"
#include "model/names.h"
#include "model/objects.h"
#include "model/records.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/projections/conversion.h"
#include "operations/transformation.h"

// Values of `CatOperation::operationFlags`.
enum CatOperationFlag : int {
    FLAG_GEODETIC = 0x1,
    FLAG_VERTICAL = 0x2,
    FLAG_VERTICAL_FRAME_TO_FRAME = 0x4,
    FLAG_VERTICAL_NODES_SOURCE = 0x8,
    FLAG_VERTICAL_NODES_TARGET = 0x10,
    FLAG_SOURCE_HEIGHT_TO_TARGET_VERTICAL = 0x20,
    FLAG_TARGET_HEIGHT_TO_TARGET_VERTICAL = 0x40,
    FLAG_SOURCE_VERTICAL_TO_SOURCE_HEIGHT = 0x80,
    FLAG_SOURCE_VERTICAL_TO_TARGET_HEIGHT = 0x100
};

// Domain of the coordinates of a CRS type in a measure unit: rows `CRStype` (0 to 4), columns
// `MeasureUnit` (0 to 11). A value v passes when min <= v <= max; a {0, 0} cell passes only exact
// zeros, and the set-up refuses such a type and unit. GEOCENTRIC tests X^2 + Y^2 + Z^2 (square
// metres), GEOGRAPHIC each of longitude and latitude, PROJECTED each of easting and northing.
struct UnitDomain {
    double min;
    double max;
};
inline constexpr UnitDomain CRSTypeUnitDomain[CRStypeCount][MeasureUnitCount] = {
    // UNDEFINED
    {},
    // GEOCENTRIC: METERS
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {4.0e13, 4.1e13}},
    // GEOGRAPHIC: RADIANS, SECONDS, DEGREES, DMS, DM, GONS
    {{0, 0},
     {-6.2831853072, 6.2831853072},
     {-1296000.0, 1296000.0},
     {-360.0, 360.0},
     {-360.0, 360.0},
     {-360.0, 360.0},
     {-400.0, 400.0}},
    // PROJECTED: METERS
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1.0e12, 1.0e12}},
    // VERTICAL: METERS
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1.0e12, 1.0e12}}};

// The side of a chain leg that is a 4D key frame reached from a 3D frame (`CatOperation::Init`).
enum ChainKeySide : int { KEY_SIDE_NONE, KEY_SIDE_SOURCE, KEY_SIDE_TARGET };

class CatOperation : public OrvexObject {
  public:
    // The `OrvexObject` part, empty vectors and description; `Init` sets the rest.
    CatOperation();
    // Copies every member: the transformations one by one (each copy opens its own grid file
    // when it reads on demand), the catalogue links as they are, the conversions shared.
    CatOperation(const CatOperation& other);
    CatOperation& operator=(const CatOperation& other);
    CatOperation(CatOperation&& other) noexcept;
    CatOperation& operator=(CatOperation&& other) noexcept;
    ~CatOperation() override;

    // `OrvexObject` reset; flags 0, vectors emptied, meridian shifts 0, links and conversions
    // released, the four types 0, the four bool flags true, `errorCode` 0, units 0, epochs 0,
    // `description` empty, `computeDeflection` false. `followUpTransfos` keeps its value.
    void Reset() override;

    // ---- set-up (catoperation.cpp) ----------------------------------------------------------

    // Sets the operation up from the run's options and the linked catalogue (null: status 10).
    // Returns `errorCode`: 0, or the set-up status (1 to 4 unknown CRS, 9 ambiguous vertical
    // transformations, 10 or 11 a side without CRS, 12 or 14 no required transformation, 17 a
    // source type and unit without domain, 19 or 20 an invalid epoch, 22 or 23 an epoch replaced
    // by the predefined epoch of the selected transformation). The grids load in the mode that
    // the options' `gridLoading` names, BINARY or ARRAY; UNDEFINED (or no name) gives BINARY for a
    // test run and ARRAY otherwise; any other name (HEADER and XML, which hold no grid values,
    // included) throws `GridLoadingRefusal` before anything is looked up. Throws a text for a
    // geodetic CRS without geodetic frame, for one whose frame's reference system, whose system's
    // ellipsoid or prime meridian, or whose defining conversion's prime meridian the catalogue
    // does not hold (before any grid or boundary file is opened), for a plate motion model
    // without its boundary file or polygon, and what `InitConversion`, `Transformation::LoadGrid`
    // and `ReadBoundaryFile` throw. When an epoch change between two 4D frames selected the
    // geodetic transformations, two different vertical frames are joined by the vertical
    // selection all the same (status 14 when nothing joins them), so that no height passes
    // unconverted.
    //
    // `keySide` names the side of a chain leg between two 3D frames that is the 4D key frame
    // (`ChainKeySide`). That side has no epoch of its own: it passes the epoch check, and its
    // epoch becomes the epoch of the selected geodetic transformations on that side (their
    // target epochs for the target side, source epochs for the source side; 0 when none has
    // one), to which their parameters are carried. Two different such epochs, or one not
    // strictly between 1900 and 2100, end the set-up with status 20.
    int Init(const OptionsRecord& options, GeodeticSet* set, int keySide = KEY_SIDE_NONE);

    // "*!" description lines of the operation for the head of an output file. `which`: "all",
    // "source", "target", "via_source" (the source block is the intermediate "VIA:" frame) or
    // "via_target" (the target block is).
    std::string Describe(const OptionsRecord& options, const std::string& which) const;
    // The base names of the grid files of the vertical, source-height and target-height
    // transformations, each followed by a blank.
    std::string DescribeTransformations() const;
    // The values applied to the last point: geodetic transformations as id + " ( " + values +
    // " ) ", then vertical ones as id + "\n" + values; only those with a follow-up text.
    std::string GetTransformationsUsed() const;
    // The same text written on `out`, with no text built on the way (per point of a run).
    void WriteTransformationsUsed(std::ostream& out) const;
    // Whether a transformation applied to the last point has values to follow up.
    bool HasTransformationsUsed() const;

    std::vector<Transformation> GetGeodeticTransfos() const { return geodeticTransfos; }
    std::vector<Transformation> GetVerticalTransfos() const { return verticalTransfos; }
    std::vector<Transformation> GetSourceHeightTransfos() const { return sourceHeightTransfos; }
    std::vector<Transformation> GetTargetHeightTransfos() const { return targetHeightTransfos; }

    // ---- selection and epoch changes (selection.cpp) -----------------------------------------

    // Epoch change between two 4D frames (both epochs valid, a key geodetic frame named).
    // Different frames: selects the geodetic transformations; with different epochs sets status
    // 12 (the compound operation chains through the key frame) and returns false; with equal
    // epochs carries every "frame transformation" to the source epoch and returns true.
    // Same frame: equal epochs return false (the ordinary selection follows); different epochs in
    // the key frame select its motion models with force, scale every grid motion model and grid
    // by the epoch difference dt (years), wherever it stands among the plate motion models, carry
    // the plate motion models to dt and give each its boundary polygon from `boundaryFile` (in
    // the catalogue's directory); status 12 elsewhere.
    bool InitEpochTransformation(const std::string& sourceFrameId, double sourceEpoch,
                                 const std::string& targetFrameId, double targetEpoch,
                                 const GeodeticSet& set, const std::string& boundaryFile,
                                 int loadingType);

    // Selects, in catalogue order, copies of the geodetic transformations between the two
    // transformation frames (when they differ, or with `force`) and of the vertical
    // transformations between the frames and the vertical frames, and loads the grid of each copy
    // in `loadingType`. Starts afresh: `operationFlags` 0 and the four vectors emptied. Only the
    // transformation whose id is required, or without a required id the AUTHORITATIVE ones, are
    // candidates. Reads `sourceWithoutHeight`, `targetWithoutHeight` and `noTargetVerticalCRS`.
    // Returns false with status 12 (no geodetic transformation) or 14 (none between two
    // different vertical frames). The catalogue itself is not changed.
    bool SelectTransformations(const std::string& sourceFrameId, const std::string& targetFrameId,
                               const std::string& sourceVerticalFrameId,
                               const std::string& targetVerticalFrameId, const GeodeticSet& set,
                               int loadingType, const std::string& requiredGeodeticId,
                               const std::string& requiredVerticalId, bool force);

    // ---- per point (catoperation_operate.cpp) -----------------------------------------------

    // Transforms one point in place from the source CRS pair to the target CRS pair; returns 0
    // or a status code of `OperateResult`. Allocates nothing and looks nothing up.
    int Operate(PointRecord& point);

    // One geodetic transformation of one point (radians, metres): the covering transformation of
    // `transfos` with the smallest area. Returns 0, 13 (none covers the point) or 16.
    int ApplyGeodeticTransformation(double L, double P, double H, double X, double Y, double Z,
                                    double* outL, double* outP, double* outH, double* outX,
                                    double* outY, double* outZ,
                                    std::vector<Transformation>& transfos, int* precisionCode,
                                    int followUp);
    // One vertical transformation of one height at the point's L, P (radians); writes the
    // point's `verticalInfo`, `gridInfo`, deflection and `verticalPrecisionCode`.
    // *requestAndCode carries the deflection request (5000) in and the precision code out.
    // Returns 0, 15 (none covers the point) or 16.
    int ApplyVerticalTransformation(PointRecord& point, double height, double* outHeight,
                                    std::vector<Transformation>& transfos, int* requestAndCode,
                                    int followUp);

    // ---- members ----------------------------------------------------------------------------

    int operationFlags = 0;    // `CatOperationFlag` bits: the steps a point goes through
    int followUpTransfos = 0;  // 1: append the applied values to each transformation's follow-up
    std::vector<Transformation> geodeticTransfos;      // between the transformation frames
    std::vector<Transformation> verticalTransfos;      // between the two vertical frames
    std::vector<Transformation> sourceHeightTransfos;  // source geodetic frame to a vertical frame
    std::vector<Transformation> targetHeightTransfos;  // target geodetic frame to a vertical frame
    double sourceMeridianShift = 0.0;  // radians, added to the longitude after the source test
    double targetMeridianShift = 0.0;  // radians, subtracted after the geodetic transformation
    std::shared_ptr<Conversion> sourceConversion;           // conversion of the source geodetic CRS
    std::shared_ptr<Conversion> targetConversion;           // conversion of the target geodetic CRS
    GeodeticReferenceFrame* sourceGeodeticFrame = nullptr;  // catalogue links, not owned
    GeodeticReferenceFrame* targetGeodeticFrame = nullptr;
    ReferenceFrame* sourceVerticalFrame = nullptr;
    ReferenceFrame* targetVerticalFrame = nullptr;
    int SourceCRStype = 0;  // `CRStype` of the source geodetic CRS
    // `CRStype` in which the geodetic transformation works; without one, the target's type.
    int TransformationCRStype = 0;
    int GeodeticTransfoCRStype = 0;  // `crs_type` of the first geodetic transformation; 0: none
    // `CRStype` of the target geodetic CRS with a geodetic transformation (bit 1), else 0.
    int TargetCRStype = 0;
    bool sourceWithoutHeight = true;  // the source points carry no ellipsoidal height
    bool targetWithoutHeight = true;  // the target points are written without it
    bool noSourceVerticalCRS = true;
    bool noTargetVerticalCRS = true;
    CRS* sourceGeodeticCRS = nullptr;  // catalogue links, not owned
    CRS* targetGeodeticCRS = nullptr;
    CRS* sourceVerticalCRS = nullptr;
    CRS* targetVerticalCRS = nullptr;
    int errorCode = 0;         // set-up status, a code of `OperateResult`
    int sourceLinearUnit = 0;  // `MeasureUnit` indices of the options
    int sourceAngularUnit = 0;
    int targetLinearUnit = 0;
    int targetAngularUnit = 0;
    double sourceEpoch = 0.0;  // epochs in use, decimal years (0 for a frame that is not 4D)
    double targetEpoch = 0.0;
    std::string description;         // JSON echo of the options of the set-up
    bool computeDeflection = false;  // the deflection of the vertical is wanted
    // Scratch record of `Operate`, kept between points so that its texts keep their capacity
    // and a point costs no allocation; it carries nothing from one point to the next.
    PointRecord workingPoint;

  private:
    // The selection step of `Init`: with both epochs valid and a key geodetic frame named, the
    // epoch change (`InitEpochTransformation`), whose geodetic selection is completed by the
    // vertical one between two different vertical frames; otherwise, or when the epoch change
    // selected nothing, the ordinary `SelectTransformations`. Returns what the selection that
    // ran last returned.
    bool SelectForSetUp(const std::string& sourceTransformationFrameId,
                        const std::string& targetTransformationFrameId,
                        const std::string& sourceVerticalFrameId,
                        const std::string& targetVerticalFrameId, bool epochsValid,
                        const OptionsRecord& options, const GeodeticSet& set, int loadingType);
    // The vertical part of the selection (`SelectTransformations` after its geodetic step): sets
    // bit 2 and the vertical bits from `operationFlags` bit 1 and the four frame ids.
    bool SelectVerticalTransformations(const std::string& sourceFrameId,
                                       const std::string& targetFrameId,
                                       const std::string& sourceVerticalFrameId,
                                       const std::string& targetVerticalFrameId,
                                       const GeodeticSet& set, int loadingType,
                                       const std::string& requiredVerticalId, bool force);
    // Loads the grid of a selected copy (with the operation's message bearer) and sets its area.
    void LoadSelected(Transformation& transformation, int loadingType) const;
};

// Whether `transformation` joins `firstFrameId` to `secondFrameId` directly (its application
// direction becomes DIRECT) or, when it is reversible, inversely (the direction becomes its
// reversibility). "AUTHORITATIVE" stands for any frame on one side only. With `crsType` 4 only a
// VERTICAL transformation matches. On a match *nodeFrameId := its node frame id.
bool MatchTransformationFrames(Transformation* transformation, std::string firstFrameId,
                               std::string secondFrameId, std::string* nodeFrameId, int crsType);

// Epoch check of a frame of dimension `dimension` (`Dimension` index): for a 4D frame "4Dok"
// when 1900 < *epoch < 2100, else "4Dfail"; for any other frame *epoch := 0 and "".
std::string CheckEpoch4D(double* epoch, int dimension);

#endif  // ORVEX_OPERATIONS_CATOPERATION_H
