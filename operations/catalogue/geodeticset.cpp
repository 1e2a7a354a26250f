// The loaded catalogue: its look-ups by id and the linking of its objects to one another.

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

namespace {

// The linkers of `GeodeticSet::LinkObjects`, one per kind of object, in the order the linking
// runs them. No inner loop stops at its first match: where several objects share an id each
// match is applied in turn and the last one prevails.

// Two CRSs that share an id make the catalogue invalid; nothing is linked then.
void RequireUniqueCrsIds(const std::vector<CRS>& crsList) {
    for (std::size_t i = 0; i < crsList.size(); ++i) {
        for (std::size_t j = i + 1; j < crsList.size(); ++j) {
            if (crsList[j].id == crsList[i].id) {
                throw crsList[i].id + CrsIdNotUnique;
            }
        }
    }
}

// The transformation frame of a system that names none: an id ending in '1' names itself;
// "ABC2" uses "ABC1" when that system exists; otherwise none.
std::string DerivedTransformationFrameId(const GeodeticReferenceSystem& system,
                                         const std::vector<GeodeticReferenceSystem>& systems) {
    std::string candidate = ReplaceLastChar(system.id, '1');
    if (candidate != system.id) {
        bool exists = false;
        for (const GeodeticReferenceSystem& other : systems) {
            exists = exists || other.id == candidate;
        }
        if (!exists) {
            candidate.clear();
        }
    }
    return candidate;
}

// Geodetic frames: each to its system, whose transformation frame, box, dimension, ellipsoid
// constants and prime-meridian longitude it takes.
void LinkGeodeticFrames(GeodeticSet& set) {
    for (GeodeticReferenceFrame& frame : set.geodeticFrames) {
        for (GeodeticReferenceSystem& system : set.geodeticSystems) {
            if (system.id != frame.referenceSystemId) {
                continue;
            }
            frame.system = &system;
            if (system.transformationFrameId.empty()) {
                system.transformationFrameId =
                    DerivedTransformationFrameId(system, set.geodeticSystems);
            }
            frame.transformationFrameId = system.transformationFrameId;
            if (system.HasBox()) {
                frame.CopyBounds(system);
            }
            frame.dimension = system.dimension;
            for (const Ellipsoid& ellipsoid : set.ellipsoids) {
                if (ellipsoid.id == system.ellipsoidId) {
                    frame.semiMajorAxis = ellipsoid.semiMajorAxis;
                    frame.semiMinorAxis = ellipsoid.semiMinorAxis;
                    frame.inverseFlattening = ellipsoid.inverseFlattening;
                    frame.squareEccentricity = ellipsoid.squareEccentricity;
                    frame.ellipsoidName = ellipsoid.name;
                }
            }
            for (const Meridian& meridian : set.meridians) {
                if (meridian.id == system.primeMeridianId) {
                    frame.primeMeridianLongitude = meridian.greenwichLongitude;
                }
            }
        }
    }
}

// Vertical frames: each to its system, whose box it takes.
void LinkVerticalFrames(GeodeticSet& set) {
    for (VerticalReferenceFrame& frame : set.verticalFrames) {
        for (VerticalReferenceSystem& system : set.verticalSystems) {
            if (system.id == frame.referenceSystemId) {
                frame.system = &system;
                if (system.HasBox()) {
                    frame.CopyBounds(system);
                }
            }
        }
    }
}

// Boxes of vertical transformations and of the frames they name, by the frame ids as read
// (before CRS ids are replaced): the vertical frames at either end, then, for a transformation
// still without area, the geodetic frame at its target end.
void ExchangeVerticalTransformationBoxes(GeodeticSet& set) {
    for (Transformation& transformation : set.verticalTransformations) {
        for (VerticalReferenceFrame& frame : set.verticalFrames) {
            if (frame.id == transformation.sourceFrameId ||
                frame.id == transformation.targetFrameId) {
                ExchangeBoxes(transformation, frame);
            }
        }
        if (transformation.area == 0.0) {
            for (GeodeticReferenceFrame& frame : set.geodeticFrames) {
                if (frame.id == transformation.targetFrameId) {
                    ExchangeBoxes(transformation, frame);
                }
            }
        }
    }
}

// A projected CRS takes the reference frame id of its base geographic CRS.
void TakeBaseGeographicFrameIds(std::vector<CRS>& crsList) {
    for (CRS& projected : crsList) {
        if (projected.crsType != PROJECTED) {
            continue;
        }
        for (const CRS& base : crsList) {
            if (base.crsType == GEOGRAPHIC && base.id == projected.baseGeographicCRSId) {
                projected.referenceFrameId = base.referenceFrameId;
            }
        }
    }
}

// Each CRS to its frame, by its type; a projected CRS moves no boxes.
void LinkCrsFrames(GeodeticSet& set) {
    for (CRS& item : set.crs) {
        switch (item.crsType) {
            case GEOCENTRIC:
            case GEOGRAPHIC:
                LinkCrsToFrames(item, set.geodeticFrames);
                break;
            case PROJECTED:
                if (!item.referenceFrameId.empty()) {
                    for (GeodeticReferenceFrame& frame : set.geodeticFrames) {
                        if (frame.id == item.referenceFrameId) {
                            item.frame = &frame;
                        }
                    }
                }
                break;
            case VERTICAL:
                LinkCrsToFrames(item, set.verticalFrames);
                break;
            default:
                break;
        }
    }
}

// Defining conversions of projected CRSs.
void LinkDefiningConversions(GeodeticSet& set) {
    for (CRS& item : set.crs) {
        if (item.crsType != PROJECTED) {
            continue;
        }
        for (Conversion& conversion : set.conversions) {
            if (conversion.id == item.definingConversionId) {
                item.definingConversion = &conversion;
            }
        }
    }
}

// CRS ids at the ends of geodetic transformations become frame ids.
void LinkGeodeticTransformationEnds(GeodeticSet& set) {
    for (Transformation& transformation : set.geodeticTransformations) {
        ReplaceCrsIdsByFrameIds(transformation, set.crs);
    }
}

// Vertical transformations: CRS ids, then the ellipsoid of the geodetic frame at either end, or
// else of the frame of the grid nodes.
void LinkVerticalTransformations(GeodeticSet& set) {
    for (Transformation& transformation : set.verticalTransformations) {
        ReplaceCrsIdsByFrameIds(transformation, set.crs);
        for (const GeodeticReferenceFrame& frame : set.geodeticFrames) {
            if (frame.id == transformation.sourceFrameId) {
                TakeEllipsoid(frame, transformation.MAJOR_F, transformation.SQ_EXC_F);
            } else if (frame.id == transformation.targetFrameId) {
                TakeEllipsoid(frame, transformation.MAJOR_T, transformation.SQ_EXC_T);
            }
        }
        if (transformation.MAJOR_F == 0.0 && transformation.SQ_EXC_F == 0.0 &&
            transformation.MAJOR_T == 0.0 && transformation.SQ_EXC_T == 0.0) {
            const std::string nodeFrameId = transformation.GetNodeFrameId();
            for (const GeodeticReferenceFrame& frame : set.geodeticFrames) {
                if (frame.id == nodeFrameId) {
                    TakeEllipsoid(frame, transformation.MAJOR_F, transformation.SQ_EXC_F);
                }
            }
        }
    }
}

// Geodetic transformations: the ellipsoids of their frames, and the source frame's box for a
// transformation without bounds.
void LinkGeodeticTransformations(GeodeticSet& set) {
    for (Transformation& transformation : set.geodeticTransformations) {
        for (const GeodeticReferenceFrame& frame : set.geodeticFrames) {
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
}

// Prime-meridian longitudes of conversions.
void LinkConversions(GeodeticSet& set) {
    for (Conversion& conversion : set.conversions) {
        for (const Meridian& meridian : set.meridians) {
            if (meridian.id == conversion.primeMeridianId) {
                conversion.primeMeridianLongitude = meridian.greenwichLongitude;
            }
        }
    }
}

// The geographic CRS of each geodetic frame.
void LinkGeographicCrsOfFrames(GeodeticSet& set) {
    for (GeodeticReferenceFrame& frame : set.geodeticFrames) {
        for (const CRS& item : set.crs) {
            if (item.crsType == GEOGRAPHIC && item.referenceFrameId == frame.id) {
                frame.SetGeographicCRSId(item.id);
            }
        }
    }
}

// Frames joined to the key geodetic frame by a geodetic transformation (in either direction).
// The key frame itself is marked only by a transformation to itself.
void MarkFramesJoinedToKeyFrame(GeodeticSet& set) {
    for (GeodeticReferenceFrame& frame : set.geodeticFrames) {
        frame.linkedToKeyFrame = false;
        for (const Transformation& transformation : set.geodeticTransformations) {
            if ((frame.id == transformation.sourceFrameId &&
                 set.keyGeodeticFrameId == transformation.targetFrameId) ||
                (frame.id == transformation.targetFrameId &&
                 set.keyGeodeticFrameId == transformation.sourceFrameId)) {
                frame.linkedToKeyFrame = true;
            }
        }
    }
}

}  // namespace

// The order matters: the boxes of vertical transformations are exchanged by the frame ids as
// read, before the CRS ids at the ends of transformations are replaced by frame ids; the frames
// are linked to their systems before the CRSs, transformations and conversions read them.
void GeodeticSet::LinkObjects() {
    RequireUniqueCrsIds(crs);
    LinkGeodeticFrames(*this);
    LinkVerticalFrames(*this);
    ExchangeVerticalTransformationBoxes(*this);
    TakeBaseGeographicFrameIds(crs);
    LinkCrsFrames(*this);
    LinkDefiningConversions(*this);
    LinkGeodeticTransformationEnds(*this);
    LinkVerticalTransformations(*this);
    LinkGeodeticTransformations(*this);
    LinkConversions(*this);
    LinkGeographicCrsOfFrames(*this);
    MarkFramesJoinedToKeyFrame(*this);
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
