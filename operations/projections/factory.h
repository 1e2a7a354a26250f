// The projection factory: the conversion object of a CRS, a projection class chosen by the
// method id of its defining conversion (the list of conversion.h) or a plain conversion. Only
// this file knows every projection class; the classes know only their base, conversion.h.
#ifndef ORVEX_OPERATIONS_PROJECTIONS_FACTORY_H
#define ORVEX_OPERATIONS_PROJECTIONS_FACTORY_H

#include <memory>

#include "model/geodesy.h"
#include "operations/projections/conversion.h"

// The conversion of `crs` on the ellipsoid of its frame (a `GeodeticReferenceFrame`). For a
// PROJECTED crs: first, when the defining conversion names a prime meridian and the frame is
// linked to its system, the conversion's `meridianShifted` is set to whether that meridian
// differs from the prime meridian of the system; then the projection object of its method id
// (the list of conversion.h) is built. Any other CRS type gives a plain `Conversion` with the
// frame's a and e2 and empty method ids. Throws "InitConversion:
// DefiningConversion->initParamMethodId uninitialized" for a method id that names no projection (or
// a projected CRS without defining conversion), the refusal of the projection set-up, and
// "InitConversion: geodetic frame of CRS "
// + id + " not found" for a CRS without a geodetic frame.
std::unique_ptr<Conversion> InitConversion(CRS* crs);

// The projection object of `definition`'s method id on the ellipsoid (a, e2), as `InitConversion`
// builds it; a method id that names no projection throws as there.
std::unique_ptr<Conversion> MakeProjection(const Conversion& definition, double a, double e2);

#endif  // ORVEX_OPERATIONS_PROJECTIONS_FACTORY_H
