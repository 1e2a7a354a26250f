// The geodetic model of the catalogue: ellipsoids, prime meridians, reference systems (the
// datum's defining constants), reference frames (realisations of a system; a geodetic frame holds
// copies of its ellipsoid and meridian constants once linked), CRSs (a frame plus a coordinate
// type, and for a projected CRS a base geographic CRS and a defining conversion) and `Operation`,
// the common base of conversions and transformations.
//
// References between objects are held as identifier texts when read; the catalogue's link step
// resolves them into non-owning pointers to objects held by value in the catalogue's vectors. A
// copy refers to the same linked objects as its original. Units: lengths in metres, angles in
// radians. Enumerated members hold indices of the tables of model/names.h.
#ifndef ORVEX_MODEL_GEODESY_H
#define ORVEX_MODEL_GEODESY_H

#include <string>

#include "model/objects.h"

class Conversion;  // a map projection or a plain ellipsoid holder (operations/projections)

// A reference ellipsoid.
class Ellipsoid : public OrvexObject {
  public:
    void Reset() override;

    double semiMajorAxis = 0.0;       // metres
    double semiMinorAxis = 0.0;       // metres
    double squareEccentricity = 0.0;  // e^2
    double inverseFlattening = 0.0;   // 1/f
};

// A prime meridian.
class Meridian : public OrvexObject {
  public:
    void Reset() override;

    double greenwichLongitude = 0.0;  // radians east of Greenwich
};

// A reference system: the defining constants of a datum.
class ReferenceSystem : public OrvexBoundedObject {
  public:
    void Reset() override;

    int dimension = 0;  // `Dimension` index (4 = 4D: epochs apply)
};

// Sets `system.dimension` to the index of `text` in `Dimension` ("1D" to "4D", "UNDEFINED");
// leaves it unchanged when `text` is no dimension name.
void SetDimensionFromText(ReferenceSystem& system, const std::string& text);

class GeodeticReferenceSystem : public ReferenceSystem {
  public:
    void Reset() override;

    std::string GetTransformationFrameId() const { return transformationFrameId; }

    std::string primeMeridianId;        // "gml:usesPrimeMeridian"
    std::string ellipsoidId;            // "gml:usesEllipsoid"
    std::string transformationFrameId;  // "orvex:usesForTransformation"; completed when linked
};

class VerticalReferenceSystem : public ReferenceSystem {
  public:
    void Reset() override;
};

// A reference frame: a realisation of a reference system.
class ReferenceFrame : public OrvexBoundedObject {
  public:
    void Reset() override;

    std::string GetTransformationFrameId() const { return transformationFrameId; }
    std::string GetReferenceSystemId() const { return referenceSystemId; }

    // Id of the frame whose transformations this frame uses; for a geodetic frame copied from
    // its system when linked.
    std::string transformationFrameId;
    std::string referenceSystemId;  // "gml:usesReferenceSystem"
};

// A geodetic frame; the link step fills every member from the frame's system, its ellipsoid and
// its prime meridian, and from the catalogue.
class GeodeticReferenceFrame : public ReferenceFrame {
  public:
    void Reset() override;

    std::string GetGeographicCRSId() const { return geographicCRSId; }
    std::string GetEllipsoidName() const { return ellipsoidName; }
    void SetGeographicCRSId(const std::string& crsId) { geographicCRSId = crsId; }

    double semiMajorAxis = 0.0;       // metres
    double squareEccentricity = 0.0;  // e^2
    double semiMinorAxis = 0.0;       // metres
    double inverseFlattening = 0.0;   // as the ellipsoid holds it
    std::string ellipsoidName;
    double primeMeridianLongitude = 0.0;        // radians east of Greenwich
    int dimension = 0;                          // `Dimension` index of the system (4: epochs apply)
    GeodeticReferenceSystem* system = nullptr;  // linked system; not owned
    std::string geographicCRSId;                // the geographic CRS defined on this frame
    bool linkedToKeyFrame = false;  // a geodetic transformation joins it to the key frame
};

class VerticalReferenceFrame : public ReferenceFrame {
  public:
    void Reset() override;

    VerticalReferenceSystem* system = nullptr;  // linked system; not owned
};

// A coordinate reference system.
class CRS : public OrvexBoundedObject {
  public:
    void Reset() override;

    std::string GetReferenceFrameId() const { return referenceFrameId; }
    std::string GetBaseGeographicCRSId() const { return baseGeographicCRSId; }
    std::string GetDefiningConversionId() const { return definingConversionId; }
    void SetReferenceFrameId(const std::string& frameId) { referenceFrameId = frameId; }

    // This CRS when `crsId` designates it, else null: `crsId` equal to `id`; or, when `crsId`
    // holds "ZAVF" or "zavf", its text after the last ':' equal to `id`; or, when it holds
    // "EPSG" or "epsg", its text after the last ':' equal to `epsgCode`. Ids and codes compare
    // exactly; an empty id or code designates nothing ("EPSG:" matches no CRS).
    CRS* MatchesId(const std::string& crsId);
    const CRS* MatchesId(const std::string& crsId) const;

    // The description lines of a linked CRS, each "*!" + key + ": " + value + "\n" with the keys
    // of `DescriptionKey`: a vertical CRS gives VERTICAL FRAME (the frame's name); any other
    // gives GEODETIC FRAME (the frame's name) and COORDINATES (its type's display name), then
    // ELLIPSOID for a geographic or projected CRS and PROJECTION (the defining conversion's name)
    // for a projected one. A link that is missing gives an empty value. The conversion's class
    // must be complete where this is called (include operations/projections/conversion.h).
    template <class ConversionClass = Conversion>
    std::string Describe() const {
        const ConversionClass* conversion = definingConversion;
        return DescribeWith(conversion != nullptr ? conversion->GetName() : std::string());
    }
    // The same lines with `projectionName` as the value of PROJECTION.
    std::string DescribeWith(const std::string& projectionName) const;

    int crsType = 0;                   // `CRStype` index: 1 geocentric ... 4 vertical
    std::string referenceFrameId;      // its frame (a projected CRS: copied from its base CRS)
    std::string baseGeographicCRSId;   // projected CRS: its base geographic CRS
    std::string definingConversionId;  // projected CRS: its defining conversion
    // The linked frame: a `GeodeticReferenceFrame` for types 1 to 3, a `VerticalReferenceFrame`
    // for type 4; null before linking; not owned.
    ReferenceFrame* frame = nullptr;
    Conversion* definingConversion = nullptr;  // projected CRS: linked conversion; not owned
};

// The common part of conversions and transformations.
class Operation : public OrvexBoundedObject {
  public:
    void Reset() override;

    // `status` := index of `text` in `OperationStatus`; unchanged when none is equal.
    void SetStatus(const std::string& text);
    // `reversibility` := index of `text` in `Reversibility`; unchanged when none is equal.
    void SetReversibility(const std::string& text);
    // `applicationDirection` := index of `text` in `Reversibility`; unchanged when none is equal.
    void SetDirection(const std::string& text);

    // Whether the operation may run backwards: REVERSE_SAME_METHOD or REVERSE_SAME_PARAMETERS.
    bool IsReversible() const;

    int status = 0;  // `OperationStatus` index: AUTHORITATIVE, DERIVED, ROUGH
    // Direction in which the operation is applied, a `Reversibility` index: DIRECT, or the
    // operation's own reversibility when it runs backwards.
    int applicationDirection = 0;
    int reversibility = 0;  // `Reversibility` index: whether and how it may run backwards
};

#endif  // ORVEX_MODEL_GEODESY_H
