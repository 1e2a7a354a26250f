// The making of a CRS's conversion: the one place that knows every projection class.

#include "operations/projections/factory.h"

#include <memory>
#include <string>

#include "model/names.h"
#include "operations/projections/gauss_laborde.h"
#include "operations/projections/laea.h"
#include "operations/projections/lcc.h"
#include "operations/projections/polar_stereographic.h"
#include "operations/projections/tmerc.h"

// Ids are compared exactly, so an empty id falls through to the throw at the end. The constructors
// can throw as well, when they refuse the parameters.
std::unique_ptr<Conversion> MakeProjection(const Conversion& definition, double a, double e2) {
    const std::string& method = definition.initParamMethodId;
    if (method == "PRCM014from2Dto2D" || method == "PRCM012from2Dto2D" ||
        method == "PRCM013from2Dto2D") {
        return std::make_unique<ProjectionLCC>(definition, a, e2);
    }
    if (method == "PRCM020from2Dto2D" || method == "PRCM030from2Dto2D") {
        return std::make_unique<ProjectionTMerc>(definition, a, e2);
    }
    // The constructor of `ProjectionGLab` compares the same three ids again to choose its case, so
    // a new id has to be added in both places.
    if (method == "GLSBIDfrom2Dto2D" || method == "GLSEIDfrom2Dto2D" ||
        method == "PRCM053from2Dto2D") {
        return std::make_unique<ProjectionGLab>(definition, a, e2);
    }
    if (method == "PRCM015from2Dto2D") {
        return std::make_unique<ProjectionLAEA>(definition, a, e2);
    }
    if (method == "PRCM093from2Dto2D" || method == "PRCM095from2Dto2D" ||
        method == "PRCM094from2Dto2D") {
        return std::make_unique<ProjectionSouthPolarStereographic>(definition, a, e2);
    }
    throw std::string(InitConversionMethodText + MessageFragment[FRAG_UNINITIALIZED]);
}

std::unique_ptr<Conversion> InitConversion(CRS* crs) {
    // A null `crs`, a null frame and a frame of another type all end up as a null `frame`, because
    // `dynamic_cast` gives null for the last two.
    const auto* frame =
        crs != nullptr ? dynamic_cast<const GeodeticReferenceFrame*>(crs->frame) : nullptr;
    if (frame == nullptr) {
        throw std::string(InitConversionFrameText + (crs != nullptr ? crs->id : std::string()) +
                          MessageFragment[FRAG_NOT_FOUND]);
    }
    if (crs->crsType == PROJECTED) {
        Conversion* definition = crs->definingConversion;
        if (definition == nullptr) {
            throw std::string(InitConversionMethodText + MessageFragment[FRAG_UNINITIALIZED]);
        }
        // The flag is written to the CRS's own definition, before `MakeProjection` copies it,
        // because the constructor reads it from the copy. LAMBDA0 of the definition stays
        // untouched, so repeated calls do not add up shifts. Without a meridian id or a linked
        // system, the flag keeps its earlier value.
        if (!definition->primeMeridianId.empty() && frame->system != nullptr) {
            definition->SetMeridianShifted(definition->primeMeridianId !=
                                           frame->system->primeMeridianId);
        }
        return MakeProjection(*definition, frame->semiMajorAxis, frame->squareEccentricity);
    }
    // A defining conversion, if the CRS has one, is not consulted on this path.
    auto conversion = std::make_unique<Conversion>();
    conversion->a = frame->semiMajorAxis;
    conversion->e2 = frame->squareEccentricity;
    conversion->InitCommon("", "", "");
    return conversion;
}
