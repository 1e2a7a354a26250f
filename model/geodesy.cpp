// Ellipsoids, prime meridians, reference systems and frames, CRSs and the operation base.
#include "model/geodesy.h"

#include "model/names.h"
#include "model/text.h"

// Returns catalogue objects to their unset state, finds whether an identifier text designates a
// CRS, writes a CRS's description lines, and turns option texts into table indices. Each Reset
// shown runs its base class's Reset first and then clears what its own class adds. The description
// and the matching read the same CRS members that Reset clears, so a CRS must be linked again
// after a Reset before its frame name can appear.
void Ellipsoid::Reset() {
    OrvexObject::Reset();
    semiMajorAxis = 0.0;
    semiMinorAxis = 0.0;
    squareEccentricity = 0.0;
    inverseFlattening = 0.0;
}

void Meridian::Reset() {
    OrvexObject::Reset();
    greenwichLongitude = 0.0;
}

// ---------------------------------------------------------------------------------------------
// Reference systems and frames
// ---------------------------------------------------------------------------------------------

void ReferenceSystem::Reset() {
    OrvexBoundedObject::Reset();
    dimension = 0;
}

// Passes the current value in and lets the table search overwrite it, so an earlier dimension
// survives an unknown text.
void SetDimensionFromText(ReferenceSystem& system, const std::string& text) {
    SetIndexWhenFound(text, Dimension, system.dimension);
}

void GeodeticReferenceSystem::Reset() {
    ReferenceSystem::Reset();
    primeMeridianId.clear();
    ellipsoidId.clear();
    transformationFrameId.clear();
}

void VerticalReferenceSystem::Reset() { ReferenceSystem::Reset(); }

void ReferenceFrame::Reset() {
    OrvexBoundedObject::Reset();
    transformationFrameId.clear();
    referenceSystemId.clear();
}

void GeodeticReferenceFrame::Reset() {
    ReferenceFrame::Reset();
    semiMajorAxis = 0.0;
    squareEccentricity = 0.0;
    semiMinorAxis = 0.0;
    inverseFlattening = 0.0;
    ellipsoidName.clear();
    primeMeridianLongitude = 0.0;
    dimension = 0;
    // Dropped without being deleted: the frame only refers to a system that the catalogue holds.
    system = nullptr;
    geographicCRSId.clear();
    linkedToKeyFrame = false;
}

void VerticalReferenceFrame::Reset() {
    ReferenceFrame::Reset();
    system = nullptr;
}

// ---------------------------------------------------------------------------------------------
// CRS
// ---------------------------------------------------------------------------------------------

void CRS::Reset() {
    OrvexBoundedObject::Reset();
    crsType = 0;
    referenceFrameId.clear();
    baseGeographicCRSId.clear();
    definingConversionId.clear();
    frame = nullptr;
    definingConversion = nullptr;
}

// The whole text is tried against id first; the authority forms come after. With epsgCode "4326",
// "EPSG:4326" matches through its tail, while "Epsg:4326" does not, as just the two listed
// spellings are looked for.
const CRS* CRS::MatchesId(const std::string& crsId) const {
    if (crsId.empty()) return nullptr;
    if (!id.empty() && crsId == id) return this;
    auto holds = [&crsId](const char* authority) {
        return crsId.find(authority) != std::string::npos;
    };
    const std::string code = TextAfterLastChar(crsId, ':');
    // Without this test a text ending in ':' would match a CRS whose own id or code is empty.
    if (code.empty()) return nullptr;
    if ((holds("ZAVF") || holds("zavf")) && code == id) return this;
    if ((holds("EPSG") || holds("epsg")) && code == epsgCode) return this;
    return nullptr;
}

CRS* CRS::MatchesId(const std::string& crsId) {
    // Casting const away is sound here because the object was reached through a non-const this.
    return const_cast<CRS*>(static_cast<const CRS*>(this)->MatchesId(crsId));
}

std::string CRS::DescribeWith(const std::string& projectionName) const {
    auto line = [](int key, const std::string& value) {
        return "*!" + DescriptionKey[key] + ": " + value + "\n";
    };
    const std::string frameName = frame != nullptr ? frame->GetName() : std::string();
    // Leaving here keeps a vertical frame away from the geodetic cast below.
    if (crsType == VERTICAL) return line(DESC_VERTICAL_FRAME, frameName);

    std::string text = line(DESC_GEODETIC_FRAME, frameName);
    // The range test guards the table access; a type outside it gives an empty value and the line
    // is still written.
    const std::string typeText =
        crsType >= 0 && crsType < CRStypeCount ? CRStypeText[crsType] : std::string();
    text += line(DESC_COORDINATES, typeText);
    if (crsType == GEOGRAPHIC || crsType == PROJECTED) {
        // Frames of types 1 to 3 are geodetic frames.
        const auto* geodeticFrame = static_cast<const GeodeticReferenceFrame*>(frame);
        text += line(DESC_ELLIPSOID,
                     geodeticFrame != nullptr ? geodeticFrame->GetEllipsoidName() : std::string());
    }
    if (crsType == PROJECTED) text += line(DESC_PROJECTION, projectionName);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Operation
// ---------------------------------------------------------------------------------------------

void Operation::Reset() {
    OrvexBoundedObject::Reset();
    status = 0;
    applicationDirection = 0;
    reversibility = 0;
}

void Operation::SetStatus(const std::string& text) {
    SetIndexWhenFound(text, OperationStatus, status);
}

void Operation::SetReversibility(const std::string& text) {
    SetIndexWhenFound(text, Reversibility, reversibility);
}

void Operation::SetDirection(const std::string& text) {
    // Directions share the Reversibility table, so a direction can be compared directly with an
    // operation's reversibility.
    SetIndexWhenFound(text, Reversibility, applicationDirection);
}

// Depends on what the operation permits; applicationDirection, the way it is being applied, plays
// no part.
bool Operation::IsReversible() const {
    return reversibility == REV_REVERSE_SAME_METHOD || reversibility == REV_REVERSE_SAME_PARAMETERS;
}
