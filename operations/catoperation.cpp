// CatOperation: life cycle, set-up (`Init`), epoch check and description lines. The selection of
// the transformations is in selection.cpp, the per-point work in catoperation_operate.cpp.
#include "operations/catoperation.h"

#include <sstream>
#include <utility>

#include "model/json.h"
#include "model/text.h"
#include "operations/projections/factory.h"

CatOperation::CatOperation() = default;

CatOperation::CatOperation(const CatOperation& other) = default;

CatOperation& CatOperation::operator=(const CatOperation& other) = default;

CatOperation::CatOperation(CatOperation&& other) noexcept = default;

CatOperation& CatOperation::operator=(CatOperation&& other) noexcept = default;

CatOperation::~CatOperation() = default;

void CatOperation::Reset() {
    OrvexObject::Reset();
    operationFlags = 0;
    geodeticTransfos.clear();
    verticalTransfos.clear();
    sourceHeightTransfos.clear();
    targetHeightTransfos.clear();
    sourceMeridianShift = 0.0;
    targetMeridianShift = 0.0;
    sourceConversion.reset();
    targetConversion.reset();
    sourceGeodeticFrame = nullptr;
    targetGeodeticFrame = nullptr;
    sourceVerticalFrame = nullptr;
    targetVerticalFrame = nullptr;
    SourceCRStype = 0;
    TransformationCRStype = 0;
    GeodeticTransfoCRStype = 0;
    TargetCRStype = 0;
    sourceWithoutHeight = true;
    targetWithoutHeight = true;
    noSourceVerticalCRS = true;
    noTargetVerticalCRS = true;
    sourceGeodeticCRS = nullptr;
    targetGeodeticCRS = nullptr;
    sourceVerticalCRS = nullptr;
    targetVerticalCRS = nullptr;
    errorCode = 0;
    sourceLinearUnit = 0;
    sourceAngularUnit = 0;
    targetLinearUnit = 0;
    targetAngularUnit = 0;
    sourceEpoch = 0.0;
    targetEpoch = 0.0;
    description.clear();
    computeDeflection = false;
}

std::string CheckEpoch4D(double* epoch, int dimension) {
    if (dimension != DIM_4D) {
        *epoch = 0.0;
        return "";
    }
    // NaN fails both comparisons.
    if (*epoch > Epoch4DFirst && *epoch < Epoch4DLast) {
        return Epoch4DValid;
    }
    return Epoch4DInvalid;
}

namespace {

// The geodetic frame of a geodetic CRS; throws when the CRS has none.
GeodeticReferenceFrame* RequireGeodeticFrame(const CRS* crs, const std::string& crsId,
                                             const std::string& nullText) {
    auto* frame = dynamic_cast<GeodeticReferenceFrame*>(crs->frame);
    if (frame == nullptr) {
        throw CatOperationSetupPrefix + crsId + nullText;
    }
    return frame;
}

template <class Object>
bool HoldsId(const std::vector<Object>& objects, const std::string& id) {
    for (const Object& object : objects) {
        if (object.id == id) return true;
    }
    return false;
}

// Refuses a geodetic CRS whose frame names a reference system, or whose system or defining
// conversion names an ellipsoid or a prime meridian, that the catalogue does not hold. Linking
// leaves such links empty and their constants 0, which would give numbers: an ellipsoid whose
// semi-major axis is 0, longitudes counted from Greenwich in place of the named meridian. A
// system or a conversion that names no prime meridian counts from Greenwich.
void RequireDefinedConstants(const GeodeticSet& set, const CRS& crs,
                             const GeodeticReferenceFrame& frame, const std::string& crsId) {
    const auto refuse = [&crsId](const std::string& label, const std::string& id) {
        return CatOperationSetupPrefix + crsId + label + id + MessageFragment[FRAG_NOT_FOUND];
    };
    const GeodeticReferenceSystem* system = frame.system;
    if (system == nullptr) throw refuse(SetupReferenceSystemLabel, frame.referenceSystemId);
    if (!HoldsId(set.ellipsoids, system->ellipsoidId)) {
        throw refuse(SetupEllipsoidLabel, system->ellipsoidId);
    }
    if (!system->primeMeridianId.empty() && !HoldsId(set.meridians, system->primeMeridianId)) {
        throw refuse(SetupPrimeMeridianLabel, system->primeMeridianId);
    }
    if (crs.crsType == PROJECTED && crs.definingConversion != nullptr) {
        const std::string& meridian = crs.definingConversion->GetPrimeMeridianId();
        if (!meridian.empty() && !HoldsId(set.meridians, meridian)) {
            throw refuse(SetupPrimeMeridianLabel, meridian);
        }
    }
}

// Greenwich longitude of the frame's prime meridian when the frame uses another frame's
// transformations (their longitudes are counted from Greenwich), else 0.
double MeridianShiftOf(const GeodeticReferenceFrame* frame) {
    if (frame == nullptr || frame->GetTransformationFrameId() == frame->id) {
        return 0.0;
    }
    return frame->primeMeridianLongitude;
}

bool IsPresent(const std::string& crsId) { return !crsId.empty(); }

bool IsRealVerticalCRSId(const std::string& crsId) {
    return !crsId.empty() && crsId != AuthoritativeVerticalCRSId;
}

std::string KeyedLine(int key, const std::string& value) {
    return DescriptionLinePrefix + DescriptionKey[key] + DescriptionKeySeparator + value + "\n";
}

std::string UnitDisplayName(int unit) {
    return unit >= 0 && unit < MeasureUnitCount ? MeasureUnitText[unit] : std::string();
}

std::string DataFileKindName(int kind) {
    return kind >= 0 && kind < DataFileKindCount ? DataFileKind[kind] : std::string();
}

bool IsFourDimensional(const GeodeticReferenceFrame* frame) {
    return frame != nullptr && frame->dimension == DIM_4D;
}

}  // namespace

namespace {

// Receives the progress texts of a run that must not print them.
class QuietBearer : public MessageBearer {
  public:
    void DisplayMessage(std::string text) override { message = std::move(text); }
};

MessageBearer& SilentMessageBearer() {
    static QuietBearer bearer;
    return bearer;
}

// Whether the points of a side carry an ellipsoidal height: by the letters of its format (H, or
// X Y Z) for a text side, and for a KML or GPX side too, whose runs give it the letters of what
// it carries (ILPH, or ILPV with a vertical CRS).
bool CarriesEllipsoidalHeight(const EndpointOptions& side) {
    const int kind = side.dataFileKind;
    return (kind == KIND_BASIC || kind == KIND_KML || kind == KIND_GPX) &&
           FormatHasHeight(side.formatId);
}

// The frame whose transformations a geodetic frame uses. A frame that names none (its system
// names none and none could be derived) uses its own: two such frames are then joined only by a
// transformation between them, never silently taken as one.
std::string TransformationFrameOf(const GeodeticReferenceFrame& frame) {
    const std::string id = frame.GetTransformationFrameId();
    return id.empty() ? frame.GetId() : id;
}

}  // namespace

namespace {

// The epoch check of one side (`CheckEpoch4D` on its frame's dimension); the key-frame side of
// a chain leg between 3D frames passes it with epoch 0, its epoch being taken later.
std::string CheckSideEpoch(double given, const GeodeticReferenceFrame* frame, bool keySide,
                           double* epoch) {
    if (keySide) {
        *epoch = 0.0;
        return Epoch4DValid;
    }
    *epoch = given;
    return CheckEpoch4D(epoch, frame != nullptr ? frame->dimension : 0);
}

// The epoch of the one 4D side of an operation from its selected geodetic transformations
// (their source epochs for the source side, target epochs for the target side), and their
// parameters carried to it. A run's side keeps its epoch unless a transformation predefines
// another: then `replaced` is set and that epoch is taken. The key-frame side of a chain leg
// between 3D frames has no epoch of its own and takes the one its transformations agree on (0
// when none has one); false when they disagree or give an epoch outside (1900, 2100).
bool TakeSideEpoch(std::vector<Transformation>& transformations, bool sourceSide, bool keySide,
                   double* epoch, bool* replaced) {
    for (Transformation& transformation : transformations) {
        double first = 0.0;
        double second = 0.0;
        transformation.GetEpochs(&first, &second);
        const double predefined = sourceSide ? first : second;
        if (keySide) {
            if (predefined != 0.0 && *epoch == 0.0) {
                *epoch = predefined;
            } else if (predefined != 0.0 && predefined != *epoch) {
                return false;
            }
            continue;
        }
        if (predefined != 0.0 && predefined != *epoch) {
            *replaced = true;
            *epoch = predefined;
        }
        transformation.PropagateParametersToEpoch(*epoch);
    }
    if (keySide) {
        if (*epoch != 0.0 && CheckEpoch4D(epoch, DIM_4D) != Epoch4DValid) {
            return false;
        }
        for (Transformation& transformation : transformations) {
            transformation.PropagateParametersToEpoch(*epoch);
        }
    }
    return true;
}

// The loading mode of the grids of a run that transforms points: BINARY or ARRAY as named;
// UNDEFINED (or no name) BINARY for a test run and ARRAY otherwise. HEADER and XML hold no grid
// values and any other text names no mode: both are refused.
int PointRunLoadingType(const OptionsRecord& options) {
    const std::string& name = options.gridLoading;
    if (name.empty() || name == LoadingType[LOAD_UNDEFINED]) {
        return options.runTest != 0 ? LOAD_BINARY : LOAD_ARRAY;
    }
    if (name == LoadingType[LOAD_BINARY]) return LOAD_BINARY;
    if (name == LoadingType[LOAD_ARRAY]) return LOAD_ARRAY;
    throw GridLoadingRefusal(name);
}

}  // namespace

namespace {

// The steps of `CatOperation::Init`, in the order the set-up runs them. A step that can end the
// set-up returns its status (0 to go on).

// The catalogue's message bearer. Without a front end the grid loaders write their notices and
// progress on standard error; only the console program's runs that a person reads (not quiet,
// not JSON) want them.
void TakeMessageBearer(CatOperation& op, const OptionsRecord& options, const GeodeticSet& set) {
    op.messageBearer = set.messageBearer;
    if (op.messageBearer == nullptr && !WantsConsoleProgress(options)) {
        op.messageBearer = &SilentMessageBearer();
    }
}

void ReadUnits(CatOperation& op, const OptionsRecord& options) {
    op.sourceLinearUnit = NameToIndex(options.source.linearUnit, MeasureUnit);
    op.sourceAngularUnit = NameToIndex(options.source.angularUnit, MeasureUnit);
    op.targetLinearUnit = NameToIndex(options.target.linearUnit, MeasureUnit);
    op.targetAngularUnit = NameToIndex(options.target.angularUnit, MeasureUnit);
}

// The CRS `crsId` into `*crs`; `notFound` when the catalogue holds none.
int FindSideCRS(GeodeticSet& set, const std::string& crsId, int notFound, CRS** crs) {
    *crs = set.FindCRS(crsId);
    return *crs == nullptr ? notFound : OP_SUCCESS;
}

// The four CRSs, in the order source geodetic, target geodetic, source vertical, target
// vertical; then each side needs one of its two.
int FindCRSs(CatOperation& op, const OptionsRecord& options, GeodeticSet& set) {
    int status = OP_SUCCESS;
    if (IsPresent(options.source.geodeticCRSid)) {
        status = FindSideCRS(set, options.source.geodeticCRSid, OP_SOURCE_GEODETIC_CRS_NOT_FOUND,
                             &op.sourceGeodeticCRS);
        if (status != OP_SUCCESS) return status;
    }
    if (IsPresent(options.target.geodeticCRSid)) {
        status = FindSideCRS(set, options.target.geodeticCRSid, OP_TARGET_GEODETIC_CRS_NOT_FOUND,
                             &op.targetGeodeticCRS);
        if (status != OP_SUCCESS) return status;
    }
    if (IsRealVerticalCRSId(options.source.verticalCRSid)) {
        status = FindSideCRS(set, options.source.verticalCRSid, OP_SOURCE_VERTICAL_CRS_NOT_FOUND,
                             &op.sourceVerticalCRS);
        if (status != OP_SUCCESS) return status;
    }
    if (IsRealVerticalCRSId(options.target.verticalCRSid)) {
        status = FindSideCRS(set, options.target.verticalCRSid, OP_TARGET_VERTICAL_CRS_NOT_FOUND,
                             &op.targetVerticalCRS);
        if (status != OP_SUCCESS) return status;
    }
    if (op.sourceGeodeticCRS == nullptr && op.sourceVerticalCRS == nullptr) {
        return OP_SOURCE_FRAMES_UNINITIALIZED;
    }
    if (op.targetGeodeticCRS == nullptr && op.targetVerticalCRS == nullptr) {
        return OP_TARGET_FRAMES_UNINITIALIZED;
    }
    return OP_SUCCESS;
}

// The frame ids that the selection of the transformations joins.
struct SelectionFrameIds {
    std::string sourceTransformationFrame;
    std::string targetTransformationFrame;
    std::string sourceVerticalFrame;
    std::string targetVerticalFrame;
};

// The geodetic frame and conversion of one side's geodetic CRS `crs`, named `crsId` in the
// options; returns the frame whose transformations the side uses.
std::string SetUpGeodeticSide(const GeodeticSet& set, CRS* crs, const std::string& crsId,
                              const std::string& nullText, GeodeticReferenceFrame** frame,
                              std::shared_ptr<Conversion>* conversion) {
    *frame = RequireGeodeticFrame(crs, crsId, nullText);
    RequireDefinedConstants(set, *crs, **frame, crsId);
    std::string transformationFrameId = TransformationFrameOf(**frame);
    *conversion = InitConversion(crs);
    return transformationFrameId;
}

// Geodetic frames and conversions of both sides.
void SetUpGeodeticFrames(CatOperation& op, const OptionsRecord& options, const GeodeticSet& set,
                         SelectionFrameIds* ids) {
    if (op.sourceGeodeticCRS != nullptr) {
        op.SourceCRStype = op.sourceGeodeticCRS->crsType;
        ids->sourceTransformationFrame = SetUpGeodeticSide(
            set, op.sourceGeodeticCRS, options.source.geodeticCRSid, SourceGeodeticFrameNull,
            &op.sourceGeodeticFrame, &op.sourceConversion);
    }
    if (op.targetGeodeticCRS != nullptr) {
        ids->targetTransformationFrame = SetUpGeodeticSide(
            set, op.targetGeodeticCRS, options.target.geodeticCRSid, TargetGeodeticFrameNull,
            &op.targetGeodeticFrame, &op.targetConversion);
        op.targetConversion->computeConvergenceScale = options.printCSflag != 0;
    }
}

// The vertical frame of one side: that of its vertical CRS, "AUTHORITATIVE" when the options
// name it, else none (`*none` set).
std::string SetUpVerticalSide(const CRS* crs, const std::string& crsId, ReferenceFrame** frame,
                              bool* none) {
    *none = false;
    if (crs != nullptr) {
        *frame = crs->frame;
        return *frame != nullptr ? (*frame)->id : std::string();
    }
    if (crsId == AuthoritativeVerticalCRSId) return AuthoritativeVerticalCRSId;
    *none = true;
    return std::string();
}

void SetUpVerticalFrames(CatOperation& op, const OptionsRecord& options, SelectionFrameIds* ids) {
    ids->sourceVerticalFrame = SetUpVerticalSide(op.sourceVerticalCRS, options.source.verticalCRSid,
                                                 &op.sourceVerticalFrame, &op.noSourceVerticalCRS);
    ids->targetVerticalFrame = SetUpVerticalSide(op.targetVerticalCRS, options.target.verticalCRSid,
                                                 &op.targetVerticalFrame, &op.noTargetVerticalCRS);
}

// The outcome of the epoch checks of both sides.
struct EpochChecks {
    bool sourceIsKeySide = false;
    bool targetIsKeySide = false;
    std::string source;
    std::string target;
};

// Epochs of 4D frames; the key-frame side of a chain leg between 3D frames takes its epoch from
// its transformations later.
int CheckEpochs(CatOperation& op, const OptionsRecord& options, int keySide, EpochChecks* checks) {
    checks->sourceIsKeySide =
        keySide == KEY_SIDE_SOURCE && IsFourDimensional(op.sourceGeodeticFrame);
    checks->targetIsKeySide =
        keySide == KEY_SIDE_TARGET && IsFourDimensional(op.targetGeodeticFrame);
    checks->source = CheckSideEpoch(options.source.epoch, op.sourceGeodeticFrame,
                                    checks->sourceIsKeySide, &op.sourceEpoch);
    if (checks->source == Epoch4DInvalid) return OP_SOURCE_EPOCH_INVALID;
    checks->target = CheckSideEpoch(options.target.epoch, op.targetGeodeticFrame,
                                    checks->targetIsKeySide, &op.targetEpoch);
    if (checks->target == Epoch4DInvalid) return OP_TARGET_EPOCH_INVALID;
    return OP_SUCCESS;
}

// Epochs predefined by the selected transformations when only one side is 4D: a replaced epoch
// leaves its status (22 or 23) and the set-up goes on; false, with status 20, when the key-frame
// side gets no sound epoch.
bool TakePredefinedEpochs(CatOperation& op, const EpochChecks& checks) {
    const bool sourceValid = checks.source == Epoch4DValid;
    const bool targetValid = checks.target == Epoch4DValid;
    if (sourceValid == targetValid) return true;
    bool replaced = false;
    if (sourceValid) {
        if (!TakeSideEpoch(op.geodeticTransfos, true, checks.sourceIsKeySide, &op.sourceEpoch,
                           &replaced)) {
            op.errorCode = OP_TARGET_EPOCH_INVALID;
            return false;
        }
        if (replaced) op.errorCode = OP_SOURCE_EPOCH_PREDEFINED;
    } else {
        if (!TakeSideEpoch(op.geodeticTransfos, false, checks.targetIsKeySide, &op.targetEpoch,
                           &replaced)) {
            op.errorCode = OP_TARGET_EPOCH_INVALID;
            return false;
        }
        if (replaced) op.errorCode = OP_TARGET_EPOCH_PREDEFINED;
    }
    return true;
}

// The types a point is worked in, and the meridian shifts of frames that use another frame's
// transformations.
void SetWorkingTypesAndShifts(CatOperation& op) {
    const int targetType = op.targetGeodeticCRS != nullptr ? op.targetGeodeticCRS->crsType : 0;
    if ((op.operationFlags & FLAG_GEODETIC) != 0 && !op.geodeticTransfos.empty()) {
        op.TransformationCRStype = op.geodeticTransfos.front().crs_type;
        op.GeodeticTransfoCRStype = op.TransformationCRStype;
        op.TargetCRStype = targetType;
        op.sourceMeridianShift = MeridianShiftOf(op.sourceGeodeticFrame);
        op.targetMeridianShift = MeridianShiftOf(op.targetGeodeticFrame);
    } else {
        op.TransformationCRStype = targetType;
        op.sourceMeridianShift =
            MeridianShiftOf(op.sourceGeodeticFrame) - MeridianShiftOf(op.targetGeodeticFrame);
        op.targetMeridianShift = 0.0;
    }
}

// Height transformations on both geodetic sides cannot both apply.
bool VerticalStepsAmbiguous(const CatOperation& op) {
    return (op.operationFlags & FLAG_VERTICAL) != 0 && !op.sourceHeightTransfos.empty() &&
           !op.targetHeightTransfos.empty();
}

// Whether the source type and unit have a coordinate domain.
bool SourceTypeHasDomain(const CatOperation& op) {
    if (op.SourceCRStype < GEOCENTRIC || op.SourceCRStype > VERTICAL) return false;
    const int unit = op.SourceCRStype == GEOGRAPHIC ? op.sourceAngularUnit : op.sourceLinearUnit;
    return unit >= 0 && unit < MeasureUnitCount &&
           !(CRSTypeUnitDomain[op.SourceCRStype][unit].min == 0.0 &&
             CRSTypeUnitDomain[op.SourceCRStype][unit].max == 0.0);
}

}  // namespace

bool CatOperation::SelectForSetUp(const std::string& sourceTransformationFrameId,
                                  const std::string& targetTransformationFrameId,
                                  const std::string& sourceVerticalFrameId,
                                  const std::string& targetVerticalFrameId, bool epochsValid,
                                  const OptionsRecord& options, const GeodeticSet& set,
                                  int loadingType) {
    operationFlags = 0;
    bool selected = false;
    if (epochsValid && !set.GetKeyGeodeticFrameId().empty()) {
        selected = InitEpochTransformation(sourceTransformationFrameId, sourceEpoch,
                                           targetTransformationFrameId, targetEpoch, set,
                                           options.boundaryFile, loadingType);
    }
    if (!selected) {
        return SelectTransformations(sourceTransformationFrameId, targetTransformationFrameId,
                                     sourceVerticalFrameId, targetVerticalFrameId, set, loadingType,
                                     options.geodeticTransfoId, options.verticalTransfoId, false);
    }
    if (sourceVerticalFrameId != targetVerticalFrameId) {
        // The epoch change selects geodetic transformations only; two different vertical frames
        // are still joined as in the ordinary selection, so that no height passes unconverted.
        return SelectVerticalTransformations(
            sourceTransformationFrameId, targetTransformationFrameId, sourceVerticalFrameId,
            targetVerticalFrameId, set, loadingType, options.verticalTransfoId, false);
    }
    return selected;
}

int CatOperation::Init(const OptionsRecord& options, GeodeticSet* set, int keySide) {
    Reset();
    const int loadingType = PointRunLoadingType(options);
    if (set == nullptr) {
        errorCode = OP_SOURCE_FRAMES_UNINITIALIZED;
        return errorCode;
    }
    TakeMessageBearer(*this, options, *set);
    description = OptionsToJson(&options);
    ReadUnits(*this, options);
    errorCode = FindCRSs(*this, options, *set);
    if (errorCode != OP_SUCCESS) return errorCode;
    computeDeflection = options.printCSflag != 0;

    SelectionFrameIds ids;
    SetUpGeodeticFrames(*this, options, *set, &ids);
    SetUpVerticalFrames(*this, options, &ids);
    sourceWithoutHeight = !CarriesEllipsoidalHeight(options.source);
    targetWithoutHeight = !CarriesEllipsoidalHeight(options.target);

    EpochChecks checks;
    errorCode = CheckEpochs(*this, options, keySide, &checks);
    if (errorCode != OP_SUCCESS) return errorCode;

    const bool selected = SelectForSetUp(
        ids.sourceTransformationFrame, ids.targetTransformationFrame, ids.sourceVerticalFrame,
        ids.targetVerticalFrame, checks.source == Epoch4DValid && checks.target == Epoch4DValid,
        options, *set, loadingType);
    if (operationFlags != 0 && !selected) return errorCode;
    followUpTransfos = options.followUpTransfos;

    if (!TakePredefinedEpochs(*this, checks)) return errorCode;
    SetWorkingTypesAndShifts(*this);
    if (VerticalStepsAmbiguous(*this)) {
        errorCode = OP_AMBIGUOUS_VERTICAL_TRANSFORMATIONS;
        return errorCode;
    }
    if (!SourceTypeHasDomain(*this)) errorCode = OP_TYPE_AND_UNIT_INCOMPATIBLE;
    return errorCode;
}

std::string CatOperation::Describe(const OptionsRecord& options, const std::string& which) const {
    std::string text;
    if (which == "all" || which == "source" || which == "via_source" || which == "via_target") {
        if (which == "via_source") {
            text += DescriptionViaSource;
        } else {
            text += DescriptionLinePrefix + DescriptionKey[DESC_SOURCE] + DescriptionKeySeparator;
        }
        text += options.source.pathname + "\n";
        if (options.source.dataFileKind != KIND_BASIC) {
            text += DescriptionLinePrefix + DescriptionFormatKey + DescriptionKeySeparator +
                    DataFileKindName(options.source.dataFileKind) + "\n";
        }
        text += KeyedLine(DESC_CODE, options.source.geodeticCRSid + DescriptionCodeSeparator +
                                         options.source.verticalCRSid);
        if (sourceGeodeticCRS != nullptr) {
            text += sourceGeodeticCRS->Describe();
            if (sourceGeodeticCRS->crsType == GEOGRAPHIC) {
                text += KeyedLine(DESC_UNIT, UnitDisplayName(sourceAngularUnit));
            }
            if (IsFourDimensional(sourceGeodeticFrame) && sourceEpoch != 0.0) {
                text += KeyedLine(DESC_EPOCH, DoubleToFixedText(sourceEpoch, 3));
            }
        }
        if (sourceVerticalCRS != nullptr) {
            text += sourceVerticalCRS->Describe();
        }
    }
    if (which == "all" || which == "target" || which == "via_source" || which == "via_target") {
        if (which == "via_target") {
            text += DescriptionViaTarget;
        } else {
            text += DescriptionLinePrefix + "\n" + DescriptionLinePrefix +
                    DescriptionKey[DESC_TARGET] + ":\n";
        }
        if (options.target.dataFileKind != KIND_BASIC) {
            text += DescriptionLinePrefix + DescriptionFormatKey + DescriptionKeySeparator +
                    DataFileKindName(options.target.dataFileKind) + "\n";
        }
        text += KeyedLine(DESC_CODE, options.target.geodeticCRSid + DescriptionCodeSeparator +
                                         options.target.verticalCRSid);
        if (targetGeodeticCRS != nullptr) {
            text += targetGeodeticCRS->Describe();
            if (targetGeodeticCRS->crsType == GEOGRAPHIC) {
                text += KeyedLine(DESC_UNIT, UnitDisplayName(targetAngularUnit));
            } else if (FormatHasConvergence(options.target.formatId)) {
                text += DescriptionLinePrefix + DescriptionKey[DESC_UNIT] + "(" +
                        GuiLabel[LABEL_MERIDIAN_CONVERGENCE] + ")" + DescriptionKeySeparator +
                        UnitDisplayName(targetAngularUnit) + "\n";
            }
            if (IsFourDimensional(targetGeodeticFrame) && targetEpoch != 0.0) {
                text += KeyedLine(DESC_EPOCH, DoubleToFixedText(targetEpoch, 3));
            }
        }
        if (targetVerticalCRS != nullptr) {
            text += targetVerticalCRS->Describe();
        }
        const std::string grids = DescribeTransformations();
        if (options.target.verticalCRSid != AuthoritativeVerticalCRSId && !grids.empty()) {
            text += KeyedLine(DESC_VERTICAL_GRID, grids);
        }
    }
    return text;
}

std::string CatOperation::DescribeTransformations() const {
    std::string text;
    for (const auto* transfos : {&verticalTransfos, &sourceHeightTransfos, &targetHeightTransfos}) {
        for (const Transformation& transformation : *transfos) {
            text += BaseNameOfPath(transformation.GetDataFileName()) + " ";
        }
    }
    return text;
}

std::string CatOperation::GetTransformationsUsed() const {
    std::ostringstream text;
    WriteTransformationsUsed(text);
    return text.str();
}

void CatOperation::WriteTransformationsUsed(std::ostream& out) const {
    for (const Transformation& transformation : geodeticTransfos) {
        if (!transformation.followUpValues.empty()) {
            out << transformation.id << TransfoUsedOpen << transformation.followUpValues
                << TransfoUsedClose;
        }
    }
    for (const auto* transfos : {&verticalTransfos, &sourceHeightTransfos, &targetHeightTransfos}) {
        for (const Transformation& transformation : *transfos) {
            if (!transformation.followUpValues.empty()) {
                out << transformation.id << '\n' << transformation.followUpValues;
            }
        }
    }
}

bool CatOperation::HasTransformationsUsed() const {
    for (const auto* transfos :
         {&geodeticTransfos, &verticalTransfos, &sourceHeightTransfos, &targetHeightTransfos}) {
        for (const Transformation& transformation : *transfos) {
            if (!transformation.followUpValues.empty()) return true;
        }
    }
    return false;
}
