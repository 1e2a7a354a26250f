// CompoundOperation: the operation of a run, from the source CRS pair of its options to the
// target CRS pair, built once per run (or per single point) and applied to every point.
//
// When the catalogue joins the two frames, one `CatOperation` (the direct operation) does the
// whole work. When the direct set-up finds no required geodetic or vertical transformation
// (status 12 or 14) or replaced an epoch by its predefined value (22 or 23), and the catalogue
// names a key geodetic frame to which both frames are joined, the operation is chained through
// the geographic CRS of the key frame (degrees, with an id column when the source has one): a
// first leg from the source to the key frame, a middle leg that changes the epoch inside the key
// frame when the two legs end at different epochs, and a last leg from the key frame to the
// target. Inside a chain the epoch replacements 22 and 23 are absorbed.
//
// Precision codes of chained legs combine by the root-sum-square of their metre values
// (`CombinePrecisionCodes`, operations/grids/interpolation.h). A chain carries the union of the
// operation flags of its legs, so that its points report the precisions of every step applied.
//
// Ownership: the compound owns its three legs by value; the options record and the catalogue it
// is built from stay the caller's, and the catalogue must outlive the compound (the legs keep
// links into it). Every catalogue look-up and grid load happens in the constructor; `Operate`
// allocates nothing.
#ifndef ORVEX_OPERATIONS_COMPOUND_H
#define ORVEX_OPERATIONS_COMPOUND_H

#include <ostream>
#include <string>

#include "model/objects.h"
#include "model/records.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catoperation.h"
#include "operations/projections/conversion.h"

class CompoundOperation : public OrvexObject {
  public:
    // Builds the operation of `options` over the linked catalogue `set`. A catalogue that lacks
    // a CRS or a transformation the run needs leaves a non-zero `status`; the texts that the
    // set-up of a leg throws pass through.
    CompoundOperation(const OptionsRecord& options, GeodeticSet* set);

    // Transforms one point in place; returns 0 or a status code of `OperateResult`. The point
    // receives the compound's `operationFlags`.
    int Operate(PointRecord& point);

    // The stored "*!" description lines; the arguments are not used.
    std::string Describe(const OptionsRecord& options, const std::string& part) const;
    std::string GetDescription() const { return description; }
    // The values applied to the last point: the direct leg's list, or for a chain the lists of
    // the legs used, in order, after "transfos used: " (empty when no leg has one).
    std::string GetTransformationsUsed() const;
    // The same text written on `out`, with no text built on the way (per point of a run).
    void WriteTransformationsUsed(std::ostream& out) const;
    // A copy of the first (or direct) leg.
    CatOperation GetCatOperation() const { return firstLeg; }

    // The legs reset, status 0, direct, no epoch leg, empty description, result fields 0.
    void Reset() override;

    // Absorbs an epoch replaced in a chained leg: status 22 gives *lastLegStartEpoch the leg's
    // source epoch, 23 gives *firstLegEndEpoch its target epoch; in both cases the leg's and the
    // compound's status become 0. Other statuses are left alone.
    void AbsorbEpochChange(CatOperation& leg, double* firstLegEndEpoch, double* lastLegStartEpoch);
    // Between two 3D frames through a 4D key frame: *A and *B become the key frame's epochs at
    // the end of the first leg and at the start of the last one, as each leg took them from its
    // transformations. A leg that got none is set up again at the other's epoch; when that
    // set-up fails, `status` takes its code and the result is false.
    bool MeetAtKeyFrameEpochs(GeodeticSet* set, OptionsRecord* firstOptions,
                              OptionsRecord* lastOptions, double* A, double* B);
    // Copies the output descriptors of `leg` into the result fields (not `operationFlags`).
    void UpdateFromLeg(const CatOperation& leg);

    CatOperation firstLeg;  // the direct operation, or the leg from the source to the key frame
    CatOperation epochLeg;  // the change of epoch inside the key frame, when needed
    CatOperation lastLeg;   // the leg from the key frame to the target
    int status = 0;         // set-up status: 0 or a code of `OperateResult`
    bool isDirect = true;   // `firstLeg` alone is the operation
    bool epochLegUsed = false;
    std::string description;  // "*!" lines for the head of output files
    // Result fields, copied from the leg that produced the last result.
    int operationFlags = 0;  // `CatOperationFlag` bits given to every point
    int SourceCRStype = 0;
    int TransformationCRStype = 0;
    int TargetCRStype = 0;
    int targetLinearUnit = 0;
    int targetAngularUnit = 0;
    const Conversion* targetConversion = nullptr;  // the producing leg's; not owned
};

#endif  // ORVEX_OPERATIONS_COMPOUND_H
