// The loaded catalogue: every ellipsoid, prime meridian, geodetic and vertical reference frame
// and system, geodetic and vertical transformation, conversion and CRS of one catalogue file,
// held by value in catalogue order (the order in which the readers appended them), with the
// catalogue's key geodetic frame and the directory of the catalogue file.
//
// Life cycle: a reader empties the set (`Reset`), appends the objects it reads and sets the key
// geodetic frame; `LinkObjects` then resolves the ids by which the objects name each other into
// non-owning links (a CRS's `frame` and `definingConversion`, a frame's `system`) and copies the
// derived values that the operations need into each object (a frame's ellipsoid constants and
// prime-meridian longitude, a transformation's ellipsoid constants, validity boxes passed
// between objects). After linking no vector changes until the next reset, so the links stay
// valid for the life of the set. An id that names no object leaves its link null: every user of
// a link tests it.
//
// Look-ups compare ids exactly (case-sensitive) and scan in catalogue order, with no index:
// where several objects share an id, linking and the `Find...` look-ups take the LAST one, the
// look-ups that return a text take the FIRST. Only CRS ids must be unique. Linking compares all
// pairs of the vectors concerned (quadratic), which serves catalogues of a few hundred objects.
//
// Copies: a copy holds its own objects, and its links point at its own objects (the copy re-links
// every pointer that pointed into the copied set), so a copy stays usable after the copied set
// is reset or destroyed.
#ifndef ORVEX_OPERATIONS_CATALOGUE_GEODETICSET_H
#define ORVEX_OPERATIONS_CATALOGUE_GEODETICSET_H

#include <string>
#include <vector>

#include "model/geodesy.h"
#include "operations/projections/conversion.h"
#include "operations/transformation.h"

class GeodeticSet : public OrvexBoundedObject {
  public:
    // Empty: no key frame, no metadata directory, no message bearer.
    GeodeticSet() = default;
    // Every member copied, each object by its own copy; the links of the copy then point at the
    // copy's own objects.
    GeodeticSet(const GeodeticSet& other);
    GeodeticSet& operator=(const GeodeticSet& other);
    // Moving keeps every object where it is, so the links stay valid.
    GeodeticSet(GeodeticSet&& other) = default;
    GeodeticSet& operator=(GeodeticSet&& other) = default;
    ~GeodeticSet() override = default;

    // Empties the ten object vectors, clears the key geodetic frame id and the message bearer.
    // Keeps `metadataDirectory`, the set's own name, ids and box.
    void Reset() override;

    // Links the loaded objects (see the .cpp for the steps, which run in a fixed order). Throws
    // the CRS id + " non-unique CRS id. This is not valid in orvex." when two CRSs share an id;
    // nothing is linked then. Linking an empty set changes nothing.
    void LinkObjects();

    std::string GetKeyGeodeticFrameId() const { return keyGeodeticFrameId; }
    // Stores `frameId` as the key geodetic frame id; an empty id leaves it unchanged.
    void SetKeyGeodeticFrameId(const std::string& frameId);

    // ---- look-ups (never throw; null, "" or "none" for what they do not find) ---------------

    // The LAST CRS for which `CRS::MatchesId(crsId)` holds: its own id, or an id with a "ZAVF"
    // or "EPSG" authority compared after its last ':'.
    CRS* FindCRS(const std::string& crsId);
    const CRS* FindCRS(const std::string& crsId) const;

    // The id of the FIRST CRS whose reference frame id is `frameId`, whatever its type.
    std::string GetCRSCode(const std::string& frameId) const;

    // The LAST geodetic frame whose id is `frameId`.
    GeodeticReferenceFrame* FindGeodeticFrame(const std::string& frameId);
    const GeodeticReferenceFrame* FindGeodeticFrame(const std::string& frameId) const;

    // The name of the FIRST vertical frame whose id is `frameId`; "" for an empty id.
    std::string GetVerticalFrameName(const std::string& frameId) const;

    // The authority of a CRS or frame id: with key = the text of `crsId` after its last ':'
    // (the whole id without ':'), the first object, in the order CRSs, geodetic frames,
    // vertical frames, whose id is key gives "ZAVF" and whose EPSG code is key gives "EPSG"; a
    // CRS also sets *crsTypeName to the display name of its type (`CRStypeText`). "none" when no
    // object carries the key, and for an empty key ("EPSG:"). `crsTypeName` may be null.
    std::string GetAuthority(const std::string& crsId, std::string* crsTypeName) const;

    // The validity area of the FIRST CRS for which `CRS::MatchesId(crsId)` holds, as
    // `OrvexBoundedObject::GetValidityAreaText(unit, outputFormat)` writes it (`unit` a
    // `MeasureUnit` index); " not found" when none matches. Throws the error of `UnitConvert`
    // for a unit it cannot convert.
    std::string GetValidityArea(const std::string& crsId, int unit,
                                const std::string& outputFormat) const;

    // ---- members ----------------------------------------------------------------------------

    std::string keyGeodeticFrameId;  // the frame the compound operation chains through; "" none
    std::vector<Ellipsoid> ellipsoids;
    std::vector<Meridian> meridians;  // prime meridians
    std::vector<GeodeticReferenceFrame> geodeticFrames;
    std::vector<VerticalReferenceFrame> verticalFrames;
    std::vector<GeodeticReferenceSystem> geodeticSystems;
    std::vector<VerticalReferenceSystem> verticalSystems;
    std::vector<Transformation> geodeticTransformations;  // CRS type GEOCENTRIC or GEOGRAPHIC
    std::vector<Transformation> verticalTransformations;  // CRS type VERTICAL
    std::vector<Conversion> conversions;                  // map projections
    std::vector<CRS> crs;  // geocentric, geographic, projected and vertical CRSs
    // Directory of the catalogue file with its trailing separator ("" for a bare file name);
    // prefixes the relative grid and boundary file names of the catalogue.
    std::string metadataDirectory;
    // The files that loading this set read (the catalogue, the XML written from a legacy
    // catalogue, grid headers and sidecars): a run over the set never writes into them.
    std::vector<std::string> inputFiles;

  private:
    // Points every link of this set's objects that pointed into `from`'s vectors at the object
    // of the same index in this set.
    void RelinkCopiedObjects(const GeodeticSet& from);
};

#endif  // ORVEX_OPERATIONS_CATALOGUE_GEODETICSET_H
