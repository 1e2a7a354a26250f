// Conversions: the defining conversion of a CRS, its parameters and the plain holder.

#include "operations/projections/conversion.h"

#include <cmath>

#include "model/angles.h"
#include "model/names.h"

// ---------------------------------------------------------------------------------------------
// Life cycle and parameters
// ---------------------------------------------------------------------------------------------

Conversion::Conversion(const Conversion& definition, double a, double e2) : Conversion(definition) {
    // The delegated copy constructor has already brought over the definition's own fields,
    // including its a and e2; these lines replace them. The parameters hide the members of the
    // same name, so `this->` is required.
    this->a = a;
    this->e2 = e2;
    // The flag is copied along with the shifted LAMBDA0. An object built here therefore must not
    // serve as a `definition` in its turn, or the meridian would be added a second time.
    if (meridianShifted) {
        LAMBDA0 += primeMeridianLongitude;
    }
}

// The in-class initialisers act only at construction, so a field added to the class needs its line
// here too.
void Conversion::Reset() {
    Operation::Reset();
    a = e2 = LAMBDA0 = PHI0 = PHI1 = PHI2 = K0 = X0 = Y0 = primeMeridianLongitude = 0.0;
    initParamMethodId.clear();
    forwardMethodId.clear();
    inverseMethodId.clear();
    extraText1.clear();
    extraText2.clear();
    primeMeridianId.clear();
    meridianShifted = false;
    computeConvergenceScale = false;
}

// No domain check is made here: whatever comes in goes out unchanged with status 0, so radians
// stay radians under the names easting and northing.
int Conversion::Forward(double lon, double lat, double* easting, double* northing,
                        double* convergence, double* scaleError) const {
    *easting = lon;
    *northing = lat;
    *convergence = 0.0;
    *scaleError = 0.0;
    return 0;
}

int Conversion::Inverse(double easting, double northing, double* lon, double* lat,
                        double* convergence, double* scaleError) const {
    *lon = easting;
    *lat = northing;
    *convergence = 0.0;
    *scaleError = 0.0;
    return 0;
}

// These names must stay in step with the branches of `SetParameter` that call `UnitConvert`.
bool Conversion::IsAngleParameter(const std::string& parameterName) {
    return parameterName == "LAMBDA0" || parameterName == "PHI0" || parameterName == "PHI1" ||
           parameterName == "PHI2";
}

void Conversion::SetParameter(const std::string& parameterName, double value,
                              const std::string& unitName) {
    // Returning before the unit lookup means a zero never reaches `UnitConvert`, whatever its unit
    // name. It also means a stored value cannot be set back to 0 here: with X0 at 700000, a call
    // with 0.0 leaves 700000.
    if (value == 0.0) {
        return;
    }
    // The index matters only to the angle branches below; for X0, Y0 and K0 it is not used.
    const int unit = NameToIndex(unitName, MeasureUnit, MeasureUnitCount);
    if (parameterName == "X0") {
        X0 = value;
    } else if (parameterName == "Y0") {
        Y0 = value;
    } else if (parameterName == "K0") {
        K0 = value;
    } else if (parameterName == "LAMBDA0") {
        // For example, 3 degrees is stored as about 0.05236.
        LAMBDA0 = UnitConvert(value, unit, RADIANS);
    } else if (parameterName == "PHI0") {
        PHI0 = UnitConvert(value, unit, RADIANS);
    } else if (parameterName == "PHI1") {
        PHI1 = UnitConvert(value, unit, RADIANS);
    } else if (parameterName == "PHI2") {
        PHI2 = UnitConvert(value, unit, RADIANS);
    }
}

// Projection constructors call this after copying a definition, so the status, reversibility and
// method texts that came with the copy are overwritten.
void Conversion::InitCommon(const std::string& methodId, const std::string& forwardMethod,
                            const std::string& inverseMethod) {
    SetStatus(OperationStatus[STATUS_AUTHORITATIVE]);
    SetReversibility(Reversibility[REV_DIRECT]);
    initParamMethodId = methodId;
    forwardMethodId = forwardMethod;
    inverseMethodId = inverseMethod;
}

// ---------------------------------------------------------------------------------------------
// Refusals of the projection set-ups
// ---------------------------------------------------------------------------------------------

void Conversion::RefuseSetup(int fault) const {
    // What is thrown is a `std::string`, which a handler for `std::exception` does not catch.
    // `fault` indexes the table unchecked and must be one of the CONV_FAULT_ constants.
    throw std::string(ConversionFaultPrefix + id + ConversionFaultMethodOpen + initParamMethodId +
                      ConversionFaultMethodClose + ConversionFault[fault]);
}

void Conversion::CheckEllipsoid() const {
    // The test is written as a negated conjunction so that NaN is refused as well, every
    // comparison with NaN being false. A sphere (e2 = 0) passes.
    if (!(a > 0.0 && std::isfinite(a) && e2 >= 0.0 && e2 < 1.0)) {
        RefuseSetup(CONV_FAULT_ELLIPSOID);
    }
}

void Conversion::CheckScaleFactor() const {
    // A K0 that was never given is still 0 and is refused here.
    if (!(K0 > 0.0 && std::isfinite(K0))) {
        RefuseSetup(CONV_FAULT_SCALE_FACTOR);
    }
}

int ProjectionResultStatus(double first, double second) {
    // Callers have already written their outputs when this runs; it only judges them, turning an
    // overflow or a NaN into a status.
    return (std::isfinite(first) && std::isfinite(second)) ? 0 : OP_OUTSIDE_CRS_TYPE_DOMAIN;
}

// ---------------------------------------------------------------------------------------------
// Choice of the projection
// ---------------------------------------------------------------------------------------------

std::string ProjectionWithoutConvergenceScale(const std::string& methodId) {
    return methodId == "PRCM015from2Dto2D" ? LaeaProjectionName : std::string();
}
