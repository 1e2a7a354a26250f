#include "operations/catalogue/geodeticset.h"

#include <cmath>
#include <cstddef>

#include "model/names.h"
#include "model/text.h"

namespace {

// The object of `to` at the index that `linked` has in `from`, or `linked` itself when it does
// not point into `from`.
template <class Object, class Link>
Link* Relinked(Link* linked, const std::vector<Object>& from, std::vector<Object>& to) {
    if (linked == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (static_cast<const Link*>(&from[i]) == linked) {
            return &to[i];
        }
    }
    return linked;
}

// Copies the ellipsoid constants of a frame into a transformation's source (or target) members,
// each only when it is not 0.
void TakeEllipsoid(const GeodeticReferenceFrame& frame, double& major, double& squareEccentricity) {
    if (frame.semiMajorAxis != 0.0) {
        major = frame.semiMajorAxis;
    }
    if (frame.squareEccentricity != 0.0) {
        squareEccentricity = frame.squareEccentricity;
    }
}

// Links a geocentric, geographic or vertical CRS to the frames of its reference frame id: the
// CRS takes the frame's box when the frame has one; otherwise a CRS with a box gives it to the
// frame and then to the frame's system.
template <class Frame>
void LinkCrsToFrames(CRS& crs, std::vector<Frame>& frames) {
    for (Frame& frame : frames) {
        if (frame.id != crs.referenceFrameId) {
            continue;
        }
        crs.frame = &frame;
        if (frame.HasBox()) {
            crs.CopyBounds(frame);
        } else if (crs.HasBox()) {
            frame.CopyBounds(crs);
            if (frame.system != nullptr) {
                frame.system->CopyBounds(frame);
            }
        }
    }
}

// A transformation naming its ends by CRS ids takes the frame ids of those CRSs.
void ReplaceCrsIdsByFrameIds(Transformation& transformation, const std::vector<CRS>& crsList) {
    for (const CRS& crs : crsList) {
        if (crs.id == transformation.sourceFrameId) {
            transformation.SetSourceFrameId(crs.referenceFrameId);
        }
        if (crs.id == transformation.targetFrameId) {
            transformation.SetTargetFrameId(crs.referenceFrameId);
        }
    }
}

// The box exchange between a vertical transformation and a frame it names: a transformation
// without bounds takes the frame's box; one with a box gives it to the frame.
void ExchangeBoxes(Transformation& transformation, OrvexBoundedObject& frame) {
    if (transformation.HasNoBounds()) {
        if (frame.HasBox()) {
            transformation.CopyBounds(frame);
        }
    } else if (transformation.HasBox()) {
        frame.CopyBounds(transformation);
    }
}

}  // namespace

GeodeticSet::GeodeticSet(const GeodeticSet& other)
    : OrvexBoundedObject(other),
      keyGeodeticFrameId(other.keyGeodeticFrameId),
      ellipsoids(other.ellipsoids),
      meridians(other.meridians),
      geodeticFrames(other.geodeticFrames),
      verticalFrames(other.verticalFrames),
      geodeticSystems(other.geodeticSystems),
      verticalSystems(other.verticalSystems),
      geodeticTransformations(other.geodeticTransformations),
      verticalTransformations(other.verticalTransformations),
      conversions(other.conversions),
      crs(other.crs),
      metadataDirectory(other.metadataDirectory) {
    RelinkCopiedObjects(other);
}

GeodeticSet& GeodeticSet::operator=(const GeodeticSet& other) {
    if (this != &other) {
        OrvexBoundedObject::operator=(other);
        keyGeodeticFrameId = other.keyGeodeticFrameId;
        ellipsoids = other.ellipsoids;
        meridians = other.meridians;
        geodeticFrames = other.geodeticFrames;
        verticalFrames = other.verticalFrames;
        geodeticSystems = other.geodeticSystems;
        verticalSystems = other.verticalSystems;
        geodeticTransformations = other.geodeticTransformations;
        verticalTransformations = other.verticalTransformations;
        conversions = other.conversions;
        crs = other.crs;
        metadataDirectory = other.metadataDirectory;
        RelinkCopiedObjects(other);
    }
    return *this;
}

void GeodeticSet::RelinkCopiedObjects(const GeodeticSet& from) {
    for (GeodeticReferenceFrame& frame : geodeticFrames) {
        frame.system = Relinked(frame.system, from.geodeticSystems, geodeticSystems);
    }
    for (VerticalReferenceFrame& frame : verticalFrames) {
        frame.system = Relinked(frame.system, from.verticalSystems, verticalSystems);
    }
    for (CRS& item : crs) {
        ReferenceFrame* frame = Relinked(item.frame, from.geodeticFrames, geodeticFrames);
        if (frame == item.frame) {
            frame = Relinked(item.frame, from.verticalFrames, verticalFrames);
        }
        item.frame = frame;
        item.definingConversion = Relinked(item.definingConversion, from.conversions, conversions);
    }
}

void GeodeticSet::Reset() {
    ellipsoids.clear();
    meridians.clear();
    geodeticFrames.clear();
    verticalFrames.clear();
    geodeticSystems.clear();
    verticalSystems.clear();
    geodeticTransformations.clear();
    verticalTransformations.clear();
    conversions.clear();
    crs.clear();
    keyGeodeticFrameId.clear();
    messageBearer = nullptr;
}

void GeodeticSet::SetKeyGeodeticFrameId(const std::string& frameId) {
    if (!frameId.empty()) {
        keyGeodeticFrameId = frameId;
    }
}

// No inner loop stops at its first match: where several objects share an id each match is
// applied in turn and the last one prevails. The steps run in this order; step 4 sees the
// transformation frame ids as read, before steps 8 and 9 replace CRS ids by frame ids.
void GeodeticSet::LinkObjects() {
    // 1. Unique CRS ids.
    for (std::size_t i = 0; i < crs.size(); ++i) {
        for (std::size_t j = i + 1; j < crs.size(); ++j) {
            if (crs[j].id == crs[i].id) {
                throw crs[i].id + CrsIdNotUnique;
            }
        }
    }

    // 2. Geodetic frames and their systems, ellipsoids and prime meridians.
    for (GeodeticReferenceFrame& frame : geodeticFrames) {
        for (GeodeticReferenceSystem& system : geodeticSystems) {
            if (system.id != frame.referenceSystemId) {
                continue;
            }
            frame.system = &system;
            if (system.transformationFrameId.empty()) {
                // An id ending in '1' names itself; "ABC2" uses "ABC1" when that system exists.
                std::string candidate = ReplaceLastChar(system.id, '1');
                if (candidate != system.id) {
                    bool exists = false;
                    for (const GeodeticReferenceSystem& other : geodeticSystems) {
                        exists = exists || other.id == candidate;
                    }
                    if (!exists) {
                        candidate.clear();
                    }
                }
                system.transformationFrameId = candidate;
            }
            frame.transformationFrameId = system.transformationFrameId;
            if (system.HasBox()) {
                frame.CopyBounds(system);
            }
            frame.dimension = system.dimension;
            for (const Ellipsoid& ellipsoid : ellipsoids) {
                if (ellipsoid.id == system.ellipsoidId) {
                    frame.semiMajorAxis = ellipsoid.semiMajorAxis;
                    frame.semiMinorAxis = ellipsoid.semiMinorAxis;
                    frame.inverseFlattening = ellipsoid.inverseFlattening;
                    frame.squareEccentricity = ellipsoid.squareEccentricity;
                    frame.ellipsoidName = ellipsoid.name;
                }
            }
            for (const Meridian& meridian : meridians) {
                if (meridian.id == system.primeMeridianId) {
                    frame.primeMeridianLongitude = meridian.greenwichLongitude;
                }
            }
        }
    }

    // 3. Vertical frames and their systems.
    for (VerticalReferenceFrame& frame : verticalFrames) {
        for (VerticalReferenceSystem& system : verticalSystems) {
            if (system.id == frame.referenceSystemId) {
                frame.system = &system;
                if (system.HasBox()) {
                    frame.CopyBounds(system);
                }
            }
        }
    }

    // 4. Boxes of vertical transformations and of the frames they name.
    for (Transformation& transformation : verticalTransformations) {
        for (VerticalReferenceFrame& frame : verticalFrames) {
            if (frame.id == transformation.sourceFrameId ||
                frame.id == transformation.targetFrameId) {
                ExchangeBoxes(transformation, frame);
            }
        }
        if (transformation.area == 0.0) {
            for (GeodeticReferenceFrame& frame : geodeticFrames) {
                if (frame.id == transformation.targetFrameId) {
                    ExchangeBoxes(transformation, frame);
                }
            }
        }
    }

    // 5. A projected CRS takes the reference frame id of its base geographic CRS.
    for (CRS& projected : crs) {
        if (projected.crsType != PROJECTED) {
            continue;
        }
        for (const CRS& base : crs) {
            if (base.crsType == GEOGRAPHIC && base.id == projected.baseGeographicCRSId) {
                projected.referenceFrameId = base.referenceFrameId;
            }
        }
    }

    // 6. Each CRS to its frame.
    for (CRS& item : crs) {
        switch (item.crsType) {
            case GEOCENTRIC:
            case GEOGRAPHIC:
                LinkCrsToFrames(item, geodeticFrames);
                break;
            case PROJECTED:
                if (!item.referenceFrameId.empty()) {
                    for (GeodeticReferenceFrame& frame : geodeticFrames) {
                        if (frame.id == item.referenceFrameId) {
                            item.frame = &frame;
                        }
                    }
                }
                break;
            case VERTICAL:
                LinkCrsToFrames(item, verticalFrames);
                break;
            default:
                break;
        }
    }

    // 7. Defining conversions of projected CRSs.
    for (CRS& item : crs) {
        if (item.crsType != PROJECTED) {
            continue;
        }
        for (Conversion& conversion : conversions) {
            if (conversion.id == item.definingConversionId) {
                item.definingConversion = &conversion;
            }
        }
    }

    // 8. CRS ids at the ends of geodetic transformations become frame ids.
    for (Transformation& transformation : geodeticTransformations) {
        ReplaceCrsIdsByFrameIds(transformation, crs);
    }

    // 9. Vertical transformations: CRS ids, then the ellipsoid of the geodetic frame at either
    //    end, or else of the frame of the grid nodes.
    for (Transformation& transformation : verticalTransformations) {
        ReplaceCrsIdsByFrameIds(transformation, crs);
        for (const GeodeticReferenceFrame& frame : geodeticFrames) {
            if (frame.id == transformation.sourceFrameId) {
                TakeEllipsoid(frame, transformation.MAJOR_F, transformation.SQ_EXC_F);
            } else if (frame.id == transformation.targetFrameId) {
                TakeEllipsoid(frame, transformation.MAJOR_T, transformation.SQ_EXC_T);
            }
        }
        if (transformation.MAJOR_F == 0.0 && transformation.SQ_EXC_F == 0.0 &&
            transformation.MAJOR_T == 0.0 && transformation.SQ_EXC_T == 0.0) {
            const std::string nodeFrameId = transformation.GetNodeFrameId();
            for (const GeodeticReferenceFrame& frame : geodeticFrames) {
                if (frame.id == nodeFrameId) {
                    TakeEllipsoid(frame, transformation.MAJOR_F, transformation.SQ_EXC_F);
                }
            }
        }
    }

    // 10. Geodetic transformations: the ellipsoids of their frames, and the source frame's box
    //     for a transformation without bounds.
    for (Transformation& transformation : geodeticTransformations) {
        for (const GeodeticReferenceFrame& frame : geodeticFrames) {
            if (frame.id == transformation.sourceFrameId) {
                TakeEllipsoid(frame, transformation.MAJOR_F, transformation.SQ_EXC_F);
                if (transformation.HasNoBounds() && frame.HasBox()) {
                    transformation.CopyBounds(frame);
                }
            }
            if (frame.id == transformation.targetFrameId) {
                TakeEllipsoid(frame, transformation.MAJOR_T, transformation.SQ_EXC_T);
            }
        }
    }

    // 11. Prime-meridian longitudes of conversions.
    for (Conversion& conversion : conversions) {
        for (const Meridian& meridian : meridians) {
            if (meridian.id == conversion.primeMeridianId) {
                conversion.primeMeridianLongitude = meridian.greenwichLongitude;
            }
        }
    }

    // 12. The geographic CRS of each geodetic frame.
    for (GeodeticReferenceFrame& frame : geodeticFrames) {
        for (const CRS& item : crs) {
            if (item.crsType == GEOGRAPHIC && item.referenceFrameId == frame.id) {
                frame.SetGeographicCRSId(item.id);
            }
        }
    }

    // 13. Frames joined to the key geodetic frame by a geodetic transformation (in either
    //     direction). The key frame itself is marked only by a transformation to itself.
    for (GeodeticReferenceFrame& frame : geodeticFrames) {
        frame.linkedToKeyFrame = false;
        for (const Transformation& transformation : geodeticTransformations) {
            if ((frame.id == transformation.sourceFrameId &&
                 keyGeodeticFrameId == transformation.targetFrameId) ||
                (frame.id == transformation.targetFrameId &&
                 keyGeodeticFrameId == transformation.sourceFrameId)) {
                frame.linkedToKeyFrame = true;
            }
        }
    }
}

CRS* GeodeticSet::FindCRS(const std::string& crsId) {
    return const_cast<CRS*>(static_cast<const GeodeticSet*>(this)->FindCRS(crsId));
}

const CRS* GeodeticSet::FindCRS(const std::string& crsId) const {
    const CRS* found = nullptr;
    for (const CRS& item : crs) {
        if (item.MatchesId(crsId) != nullptr) {
            found = &item;
        }
    }
    return found;
}

std::string GeodeticSet::GetCRSCode(const std::string& frameId) const {
    for (const CRS& item : crs) {
        if (item.referenceFrameId == frameId) {
            return item.id;
        }
    }
    return "";
}

GeodeticReferenceFrame* GeodeticSet::FindGeodeticFrame(const std::string& frameId) {
    return const_cast<GeodeticReferenceFrame*>(
        static_cast<const GeodeticSet*>(this)->FindGeodeticFrame(frameId));
}

const GeodeticReferenceFrame* GeodeticSet::FindGeodeticFrame(const std::string& frameId) const {
    const GeodeticReferenceFrame* found = nullptr;
    for (const GeodeticReferenceFrame& frame : geodeticFrames) {
        if (frame.id == frameId) {
            found = &frame;
        }
    }
    return found;
}

std::string GeodeticSet::GetVerticalFrameName(const std::string& frameId) const {
    if (frameId.empty()) {
        return "";
    }
    for (const VerticalReferenceFrame& frame : verticalFrames) {
        if (frame.id == frameId) {
            return frame.GetName();
        }
    }
    return "";
}

std::string GeodeticSet::GetAuthority(const std::string& crsId, std::string* crsTypeName) const {
    const std::string key = TextAfterLastChar(crsId, ':');
    if (key.empty()) {
        return AuthorityNone;
    }
    for (const CRS& item : crs) {
        const bool byId = item.id == key;
        if (byId || item.epsgCode == key) {
            if (crsTypeName != nullptr) {
                const bool known = item.crsType >= 0 && item.crsType < CRStypeCount;
                *crsTypeName = known ? CRStypeText[item.crsType] : std::string();
            }
            return byId ? AuthorityOwn : AuthorityEpsg;
        }
    }
    for (const GeodeticReferenceFrame& frame : geodeticFrames) {
        if (frame.id == key) {
            return AuthorityOwn;
        }
        if (frame.epsgCode == key) {
            return AuthorityEpsg;
        }
    }
    for (const VerticalReferenceFrame& frame : verticalFrames) {
        if (frame.id == key) {
            return AuthorityOwn;
        }
        if (frame.epsgCode == key) {
            return AuthorityEpsg;
        }
    }
    return AuthorityNone;
}

std::string GeodeticSet::GetValidityArea(const std::string& crsId, int unit,
                                         const std::string& outputFormat) const {
    for (const CRS& item : crs) {
        if (item.MatchesId(crsId) != nullptr) {
            return item.GetValidityAreaText(unit, outputFormat);
        }
    }
    return MessageFragment[FRAG_NOT_FOUND];
}
