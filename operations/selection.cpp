// Selection of the transformations of an operation and the epoch changes between 4D frames.
//
// The catalogue is only read: each candidate is copied, the copy gets its application direction
// and its grid, and the copy is kept. A transformation that serves two cases is copied and loaded
// once for each.
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "model/objects.h"
#include "model/text.h"
#include "operations/catoperation.h"

namespace {

bool BeginsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A transformation is a candidate when it is the required one or, with none required, when it
// is AUTHORITATIVE.
bool IsCandidate(const Transformation& transformation, const std::string& requiredId) {
    if (!requiredId.empty()) {
        return transformation.id == requiredId;
    }
    return transformation.status == STATUS_AUTHORITATIVE;
}

}  // namespace

bool MatchTransformationFrames(Transformation* transformation, std::string firstFrameId,
                               std::string secondFrameId, std::string* nodeFrameId, int crsType) {
    if (transformation == nullptr) {
        return false;
    }
    if (crsType == VERTICAL && transformation->crs_type != VERTICAL) {
        return false;
    }
    // An empty id names no frame; "AUTHORITATIVE" stands for any frame, on one side only.
    if (firstFrameId.empty() || secondFrameId.empty()) {
        return false;
    }
    const bool anyFirst = firstFrameId == AuthoritativeVerticalCRSId;
    const bool anySecond = secondFrameId == AuthoritativeVerticalCRSId;
    if (anyFirst && anySecond) {
        return false;
    }
    const std::string& s = transformation->sourceFrameId;
    const std::string& t = transformation->targetFrameId;
    const bool direct = (s == firstFrameId && t == secondFrameId) ||
                        (anyFirst && t == secondFrameId) || (s == firstFrameId && anySecond);
    if (direct) {
        transformation->SetDirection(Reversibility[REV_DIRECT]);
    } else if (transformation->IsReversible() &&
               ((s == secondFrameId && t == firstFrameId) || (anySecond && t == firstFrameId) ||
                (s == secondFrameId && anyFirst))) {
        transformation->applicationDirection = transformation->reversibility;
    } else {
        return false;
    }
    if (nodeFrameId != nullptr) {
        *nodeFrameId = transformation->GetNodeFrameId();
    }
    return true;
}

void CatOperation::LoadSelected(Transformation& transformation, int loadingType) const {
    transformation.messageBearer = messageBearer;
    transformation.LoadGrid(loadingType);
    constexpr double kHalfTurn = 3.141592653589793;
    if (!transformation.hasPolygon && transformation.HasNoBounds()) {
        // Without a validity area the transformation applies everywhere. Its box reaches past
        // every longitude and latitude, so that its area is larger than that of any box on the
        // sphere and a bounded transformation that covers the point is still preferred.
        transformation.WestBound = -4.0 * kHalfTurn;
        transformation.EastBound = 4.0 * kHalfTurn;
        transformation.SouthBound = -kHalfTurn;
        transformation.NorthBound = kHalfTurn;
    }
    transformation.area = std::fabs((transformation.NorthBound - transformation.SouthBound) *
                                    (transformation.WestBound - transformation.EastBound));
}

bool CatOperation::SelectTransformations(const std::string& sourceFrameId,
                                         const std::string& targetFrameId,
                                         const std::string& sourceVerticalFrameId,
                                         const std::string& targetVerticalFrameId,
                                         const GeodeticSet& set, int loadingType,
                                         const std::string& requiredGeodeticId,
                                         const std::string& requiredVerticalId, bool force) {
    operationFlags = 0;
    geodeticTransfos.clear();
    verticalTransfos.clear();
    sourceHeightTransfos.clear();
    targetHeightTransfos.clear();

    if (!sourceFrameId.empty() && !targetFrameId.empty() &&
        (sourceFrameId != targetFrameId || force)) {
        operationFlags = FLAG_GEODETIC;
        for (const Transformation& candidate : set.geodeticTransformations) {
            if (!IsCandidate(candidate, requiredGeodeticId)) {
                continue;
            }
            Transformation copy(candidate);
            std::string node;
            if (MatchTransformationFrames(&copy, sourceFrameId, targetFrameId, &node, 0)) {
                LoadSelected(copy, loadingType);
                geodeticTransfos.push_back(std::move(copy));
            }
        }
        if (geodeticTransfos.empty()) {
            errorCode = OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND;
            return false;
        }
    }
    return SelectVerticalTransformations(sourceFrameId, targetFrameId, sourceVerticalFrameId,
                                         targetVerticalFrameId, set, loadingType,
                                         requiredVerticalId, force);
}

bool CatOperation::SelectVerticalTransformations(
    const std::string& sourceFrameId, const std::string& targetFrameId,
    const std::string& sourceVerticalFrameId, const std::string& targetVerticalFrameId,
    const GeodeticSet& set, int loadingType, const std::string& requiredVerticalId, bool force) {
    if (sourceVerticalFrameId.empty() && targetVerticalFrameId.empty()) {
        return true;
    }
    const bool geodetic = (operationFlags & FLAG_GEODETIC) != 0;
    if (!geodetic && targetWithoutHeight && noTargetVerticalCRS) {
        return true;
    }
    operationFlags |= FLAG_VERTICAL;

    const bool bothVertical = !sourceVerticalFrameId.empty() && !targetVerticalFrameId.empty();
    const bool frameToFrame =
        bothVertical && (sourceVerticalFrameId != targetVerticalFrameId || force);
    const bool sameVertical = bothVertical && sourceVerticalFrameId == targetVerticalFrameId;
    const bool sourceHeightToTarget = !frameToFrame && !sourceFrameId.empty() &&
                                      !targetVerticalFrameId.empty() && !sourceWithoutHeight &&
                                      !sameVertical;
    const bool targetHeight =
        !frameToFrame && geodetic && !targetVerticalFrameId.empty() && !sameVertical;
    const bool sourceVerticalToSource =
        !frameToFrame && !sourceFrameId.empty() && !sourceVerticalFrameId.empty();
    const bool sourceVerticalToTarget = !frameToFrame && geodetic && !sourceVerticalFrameId.empty();

    struct Case {
        bool applies;
        const std::string& first;
        const std::string& second;
        int flag;
        std::vector<Transformation>& into;
    };
    const Case heightCases[] = {
        {sourceHeightToTarget, sourceFrameId, targetVerticalFrameId,
         FLAG_SOURCE_HEIGHT_TO_TARGET_VERTICAL, sourceHeightTransfos},
        {targetHeight, targetFrameId, targetVerticalFrameId, FLAG_TARGET_HEIGHT_TO_TARGET_VERTICAL,
         targetHeightTransfos},
        // These two carry a vertical height to an ellipsoidal one: the transformation is matched
        // from the vertical frame, so that its direction (and the sign of its values) is that
        // of the step.
        {sourceVerticalToSource, sourceVerticalFrameId, sourceFrameId,
         FLAG_SOURCE_VERTICAL_TO_SOURCE_HEIGHT, sourceHeightTransfos},
        {sourceVerticalToTarget, sourceVerticalFrameId, targetFrameId,
         FLAG_SOURCE_VERTICAL_TO_TARGET_HEIGHT, targetHeightTransfos},
    };

    bool appended = false;
    for (const Transformation& candidate : set.verticalTransformations) {
        if (!IsCandidate(candidate, requiredVerticalId)) {
            continue;
        }
        if (frameToFrame) {
            Transformation copy(candidate);
            std::string node;
            if (MatchTransformationFrames(&copy, sourceVerticalFrameId, targetVerticalFrameId,
                                          &node, VERTICAL)) {
                int flag = 0;
                if (node.empty()) {
                    flag = FLAG_VERTICAL_FRAME_TO_FRAME;
                } else if (node == sourceFrameId) {
                    flag = FLAG_VERTICAL_NODES_SOURCE;
                } else if (node == targetFrameId) {
                    flag = FLAG_VERTICAL_NODES_TARGET;
                }
                if (flag == 0) {
                    // Its nodes lie in neither transformation frame: not usable here.
                    continue;
                }
                operationFlags |= flag;
                LoadSelected(copy, loadingType);
                verticalTransfos.push_back(std::move(copy));
                appended = true;
            }
        }
        for (const Case& heightCase : heightCases) {
            if (!heightCase.applies) {
                continue;
            }
            Transformation copy(candidate);
            std::string node;
            if (MatchTransformationFrames(&copy, heightCase.first, heightCase.second, &node,
                                          VERTICAL)) {
                operationFlags |= heightCase.flag;
                LoadSelected(copy, loadingType);
                heightCase.into.push_back(std::move(copy));
                appended = true;
            }
        }
    }
    if (sourceVerticalFrameId != targetVerticalFrameId && !appended) {
        errorCode = OP_REQUIRED_VERTICAL_TRANSFO_NOT_FOUND;
        return false;
    }
    return true;
}

bool CatOperation::InitEpochTransformation(const std::string& sourceFrameId, double sourceEpoch,
                                           const std::string& targetFrameId, double targetEpoch,
                                           const GeodeticSet& set, const std::string& boundaryFile,
                                           int loadingType) {
    operationFlags = FLAG_GEODETIC;
    geodeticTransfos.clear();
    const double dt = targetEpoch - sourceEpoch;

    if (sourceFrameId != targetFrameId) {
        const bool selected = SelectTransformations(sourceFrameId, targetFrameId, "", "", set,
                                                    loadingType, "", "", false);
        if (dt != 0.0 || !selected) {
            // An epoch change between two frames goes through the key geodetic frame.
            errorCode = OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND;
            return false;
        }
        // Every frame transformation between the two frames is carried to the epoch: the point
        // may fall in any of them.
        for (Transformation& transformation : geodeticTransfos) {
            if (BeginsWith(transformation.DESC, FrameTransformationDesc)) {
                transformation.PropagateParametersToEpoch(sourceEpoch);
            }
        }
        return true;
    }

    if (dt == 0.0) {
        return false;
    }
    const bool selected =
        SelectTransformations(sourceFrameId, targetFrameId, "", "", set, loadingType, "", "", true);
    if (sourceFrameId != set.GetKeyGeodeticFrameId() || !selected) {
        errorCode = OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND;
        return false;
    }

    // Motion models of the key frame: every grid motion model and every grid is scaled by dt,
    // wherever it stands among the plate motion models; the plate motion models need their
    // boundary polygons.
    bool plateMotion = false;
    for (Transformation& transformation : geodeticTransfos) {
        if (BeginsWith(transformation.DESC, PlateMotionModelDesc)) {
            plateMotion = true;
        } else if (BeginsWith(transformation.DESC, GridMotionModelDesc) ||
                   transformation.Layout < LAYOUT_CONSTANT) {
            transformation.RATE_FACTOR = dt;
        }
    }
    if (plateMotion) {
        const std::string boundaryPath = set.metadataDirectory + boundaryFile;
        std::error_code error;
        if (boundaryFile.empty() || !std::filesystem::is_regular_file(boundaryPath, error)) {
            throw ErrorCode[ERR_BAD_BOUNDARY_FILENAME] + ": " + boundaryPath;
        }
        std::vector<BoundaryPolygon> polygons;
        ReadBoundaryFile(boundaryPath, polygons);
        const double noBase[7] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        for (Transformation& transformation : geodeticTransfos) {
            if (!BeginsWith(transformation.DESC, PlateMotionModelDesc)) {
                continue;
            }
            transformation.DeriveParametersAtEpoch(dt, noBase);
            const BoundaryPolygon* own = nullptr;
            for (const BoundaryPolygon& polygon : polygons) {
                if (PlateMotionModelIdPrefix + polygon.label == transformation.id) {
                    own = &polygon;
                }
            }
            if (own == nullptr) {
                throw ErrorCode[ERR_BAD_BOUNDARY_FILENAME] + ": " + boundaryPath +
                    PlateMotionWithoutPolygon + transformation.id;
            }
            transformation.hasPolygon = true;
            transformation.SetPolygon(*own);
        }
    }
    return true;
}
