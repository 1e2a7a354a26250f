// CompoundOperation: the direct operation, or a chain through the geographic CRS of the key
// geodetic frame (see compound.h).
#include "operations/compound.h"

#include <sstream>
#include <string>

#include "model/geodesy.h"
#include "model/names.h"
#include "model/records.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catoperation.h"
#include "operations/grids/interpolation.h"

namespace {

// The statuses of a direct set-up that a chain through the key frame may answer.
bool ChainCanAnswer(int status) {
    return status == OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND ||
           status == OP_REQUIRED_VERTICAL_TRANSFO_NOT_FOUND ||
           status == OP_SOURCE_EPOCH_PREDEFINED || status == OP_TARGET_EPOCH_PREDEFINED;
}

bool IsEpochReplaced(int status) {
    return status == OP_SOURCE_EPOCH_PREDEFINED || status == OP_TARGET_EPOCH_PREDEFINED;
}

// The geodetic frame of the CRS `crsId`; null when either is missing.
const GeodeticReferenceFrame* FrameOfCRS(const GeodeticSet& set, const std::string& crsId) {
    const CRS* crs = set.FindCRS(crsId);
    if (crs == nullptr) return nullptr;
    return set.FindGeodeticFrame(crs->GetReferenceFrameId());
}

// Whether the side whose geodetic CRS is `crsId` is joined to the key frame: its frame's
// transformation frame carries the flag.
bool JoinedToKeyFrame(const GeodeticSet& set, const std::string& crsId) {
    const GeodeticReferenceFrame* frame = FrameOfCRS(set, crsId);
    if (frame == nullptr) return false;
    const GeodeticReferenceFrame* transformationFrame =
        set.FindGeodeticFrame(frame->GetTransformationFrameId());
    return transformationFrame != nullptr && transformationFrame->linkedToKeyFrame;
}

// The epoch of a side when its frame is 4D, else 0.
double EpochOf4DSide(const GeodeticSet& set, const EndpointOptions& side) {
    const GeodeticReferenceFrame* frame = FrameOfCRS(set, side.geodeticCRSid);
    return frame != nullptr && frame->dimension == DIM_4D ? side.epoch : 0.0;
}

}  // namespace

CompoundOperation::CompoundOperation(const OptionsRecord& options, GeodeticSet* set) {
    // The direct operation.
    const std::string keyFrameId = set != nullptr ? set->GetKeyGeodeticFrameId() : std::string();
    const int direct = firstLeg.Init(options, set);

    // Direct success: the one leg is the operation.
    if (direct == OP_SUCCESS) {
        description = firstLeg.Describe(options, "all");
        operationFlags = firstLeg.operationFlags;
        UpdateFromLeg(firstLeg);
        status = OP_SUCCESS;
        isDirect = true;
        return;
    }
    // Chain test: a failure a chain cannot answer, or no chain to answer it, stays.
    isDirect = true;
    status = direct;
    if (!ChainCanAnswer(direct) || keyFrameId.empty()) return;
    if (!JoinedToKeyFrame(*set, options.source.geodeticCRSid) ||
        !JoinedToKeyFrame(*set, options.target.geodeticCRSid)) {
        return;
    }
    const GeodeticReferenceFrame* keyFrame = set->FindGeodeticFrame(keyFrameId);
    if (keyFrame == nullptr) return;

    // The key-frame side: geographic degrees in the key frame, the rest as on the source.
    isDirect = false;
    EndpointOptions keySide;
    CopyEndpointOptions(&options.source, &keySide);
    keySide.geodeticFrameId = keyFrameId;
    keySide.geodeticCRSid = keyFrame->GetGeographicCRSId();
    keySide.angularUnit = MeasureUnit[DEGREES];
    keySide.geodeticCRStype = GEOGRAPHIC;
    keySide.formatId = FormatHasId(options.source.formatId) ? CoordinateFormat[FMT_ILPH]
                                                            : CoordinateFormat[FMT_LPH];

    // Epochs of the 4D sides. Between two 3D frames through a 4D key frame, each leg takes
    // the key frame's epoch from its own transformations instead.
    const double E1 = EpochOf4DSide(*set, options.source);
    const double E2 = EpochOf4DSide(*set, options.target);
    const bool epochsFromLegs = E1 == 0.0 && E2 == 0.0 && keyFrame->dimension == DIM_4D;

    // First leg: the source to the key frame.
    OptionsRecord firstOptions;
    CopyOptions(&firstOptions, &options);
    firstOptions.target = keySide;
    firstOptions.target.epoch = E1 != 0.0 ? E1 : E2;
    firstLeg.Init(firstOptions, set, epochsFromLegs ? KEY_SIDE_TARGET : KEY_SIDE_NONE);
    UpdateFromLeg(firstLeg);
    if (firstLeg.errorCode != OP_SUCCESS && !IsEpochReplaced(firstLeg.errorCode)) {
        status = firstLeg.errorCode;
        return;
    }

    // Last leg: the key frame to the target.
    OptionsRecord lastOptions;
    CopyOptions(&lastOptions, &options);
    lastOptions.source = keySide;
    lastOptions.source.epoch = E2 != 0.0 ? E2 : E1;
    lastLeg.Init(lastOptions, set, epochsFromLegs ? KEY_SIDE_SOURCE : KEY_SIDE_NONE);
    if (lastLeg.errorCode != OP_SUCCESS && !IsEpochReplaced(lastLeg.errorCode)) {
        status = lastLeg.errorCode;
        isDirect = true;
        return;
    }

    // Epoch replacements inside the chain.
    double A = E1;
    double B = E2;
    if (epochsFromLegs && !MeetAtKeyFrameEpochs(set, &firstOptions, &lastOptions, &A, &B)) {
        return;
    }
    AbsorbEpochChange(firstLeg, &A, &B);
    AbsorbEpochChange(lastLeg, &A, &B);

    // Epoch leg: the change of epoch inside the key frame.
    epochLegUsed = false;
    if (A != B && A != 0.0 && B != 0.0) {
        OptionsRecord epochOptions;
        CopyOptions(&epochOptions, &options);
        epochOptions.source = keySide;
        epochOptions.target = keySide;
        epochOptions.source.epoch = A;
        epochOptions.target.epoch = B;
        if (epochLeg.Init(epochOptions, set) != OP_SUCCESS) {
            status = epochLeg.errorCode;
            return;
        }
        epochLegUsed = true;
    }

    // The chain's points carry every step its legs apply.
    operationFlags = firstLeg.operationFlags | lastLeg.operationFlags |
                     (epochLegUsed ? epochLeg.operationFlags : 0);

    // Description of the two outer legs.
    if (firstLeg.sourceEpoch == firstLeg.targetEpoch) {
        description =
            firstLeg.Describe(firstOptions, "source") + lastLeg.Describe(lastOptions, "via_source");
    } else {
        description =
            firstLeg.Describe(firstOptions, "via_target") + lastLeg.Describe(lastOptions, "target");
    }

    // The chain is set up.
    status = OP_SUCCESS;
}

bool CompoundOperation::MeetAtKeyFrameEpochs(GeodeticSet* set, OptionsRecord* firstOptions,
                                             OptionsRecord* lastOptions, double* A, double* B) {
    *A = firstLeg.targetEpoch;
    *B = lastLeg.sourceEpoch;
    // A leg that got no epoch is set up again at the other leg's, in the key frame as any 4D
    // side; when neither got one the legs meet without an epoch.
    CatOperation* again = nullptr;
    if (*A == 0.0 && *B != 0.0) {
        firstOptions->target.epoch = *B;
        *A = *B;
        firstLeg.Init(*firstOptions, set);
        UpdateFromLeg(firstLeg);
        again = &firstLeg;
    } else if (*B == 0.0 && *A != 0.0) {
        lastOptions->source.epoch = *A;
        *B = *A;
        lastLeg.Init(*lastOptions, set);
        again = &lastLeg;
    }
    if (again != nullptr && again->errorCode != OP_SUCCESS) {
        status = again->errorCode;
        isDirect = again == &lastLeg;
        return false;
    }
    return true;
}

void CompoundOperation::AbsorbEpochChange(CatOperation& leg, double* firstLegEndEpoch,
                                          double* lastLegStartEpoch) {
    if (leg.errorCode == OP_SOURCE_EPOCH_PREDEFINED) {
        *lastLegStartEpoch = leg.sourceEpoch;
    } else if (leg.errorCode == OP_TARGET_EPOCH_PREDEFINED) {
        *firstLegEndEpoch = leg.targetEpoch;
    } else {
        return;
    }
    leg.errorCode = OP_SUCCESS;
    status = OP_SUCCESS;
}

void CompoundOperation::UpdateFromLeg(const CatOperation& leg) {
    SourceCRStype = leg.SourceCRStype;
    TransformationCRStype = leg.TransformationCRStype;
    TargetCRStype = leg.TargetCRStype;
    targetLinearUnit = leg.targetLinearUnit;
    targetAngularUnit = leg.targetAngularUnit;
    targetConversion = leg.targetConversion.get();
}

int CompoundOperation::Operate(PointRecord& point) {
    // The point carries the steps it goes through.
    point.operationFlags = operationFlags;
    // A set-up that failed fails every point.
    if (status != OP_SUCCESS) {
        UpdateFromLeg(firstLeg);
        return status;
    }
    // First leg; the direct operation ends there.
    int result = firstLeg.Operate(point);
    if (result != OP_SUCCESS || isDirect) {
        UpdateFromLeg(firstLeg);
        return result;
    }
    // Precisions after the first leg.
    int H1 = point.geodeticPrecisionCode;
    const int V1 = point.verticalPrecisionCode;
    // Epoch leg. Each leg reports the precision of its own steps: a leg without a geodetic (or
    // vertical) step must not hand on the code of the leg before it, which would count twice.
    if (epochLegUsed) {
        point.geodeticPrecisionCode = 0;
        point.verticalPrecisionCode = 0;
        result = epochLeg.Operate(point);
        if (result != OP_SUCCESS) {
            UpdateFromLeg(epochLeg);
            return result;
        }
        H1 = CombinePrecisionCodes(point.geodeticPrecisionCode, H1);
    }
    // Last leg; its status does not stop the merge of the precisions.
    point.geodeticPrecisionCode = 0;
    point.verticalPrecisionCode = 0;
    result = lastLeg.Operate(point);
    // Precisions of the chain: with a geodetic step both codes merge with the first legs';
    // without, the vertical code carries the merge and the geodetic code is 0.
    if ((operationFlags & FLAG_GEODETIC) != 0) {
        point.geodeticPrecisionCode = CombinePrecisionCodes(point.geodeticPrecisionCode, H1);
        point.verticalPrecisionCode = CombinePrecisionCodes(point.verticalPrecisionCode, V1);
    } else {
        point.verticalPrecisionCode = V1 == 0
                                          ? CombinePrecisionCodes(point.verticalPrecisionCode, H1)
                                          : CombinePrecisionCodes(point.geodeticPrecisionCode, V1);
        point.geodeticPrecisionCode = 0;
    }
    // Result fields of the last leg.
    UpdateFromLeg(lastLeg);
    return result;
}

std::string CompoundOperation::Describe(const OptionsRecord& /*options*/,
                                        const std::string& /*part*/) const {
    return description;
}

std::string CompoundOperation::GetTransformationsUsed() const {
    std::ostringstream text;
    WriteTransformationsUsed(text);
    return text.str();
}

void CompoundOperation::WriteTransformationsUsed(std::ostream& out) const {
    if (isDirect) {
        firstLeg.WriteTransformationsUsed(out);
        return;
    }
    const bool epoch = epochLegUsed && epochLeg.HasTransformationsUsed();
    if (!firstLeg.HasTransformationsUsed() && !epoch && !lastLeg.HasTransformationsUsed()) return;
    out << TransfosUsedPrefix;
    firstLeg.WriteTransformationsUsed(out);
    if (epoch) epochLeg.WriteTransformationsUsed(out);
    lastLeg.WriteTransformationsUsed(out);
}

void CompoundOperation::Reset() {
    OrvexObject::Reset();
    firstLeg.Reset();
    epochLeg.Reset();
    lastLeg.Reset();
    status = 0;
    isDirect = true;
    epochLegUsed = false;
    description.clear();
    operationFlags = 0;
    SourceCRStype = 0;
    TransformationCRStype = 0;
    TargetCRStype = 0;
    targetLinearUnit = 0;
    targetAngularUnit = 0;
    targetConversion = nullptr;
}
