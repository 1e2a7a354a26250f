// Helmert transformations: unit conversion of the parameters, propagation of 14-parameter sets
// to an epoch, and the three directions, checked against PROJ's helmert operation
// (tests/data/helmert/proj_helmert.txt, written by make_proj_reference.sh beside it).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/names.h"
#include "operations/transformation.h"

namespace {

// Parameter sets are converted from catalogue units first, then carried to an epoch where a test
// needs it, and last given to ApplyHelmert together with a direction. Two tests run over the rows
// of the reference file, which hold the parameters, the epochs and the point on both sides. The
// others use small sets of their own to pin down the unit factors, the epoch range, the sets that
// must stay unchanged, and the kept reference values that let a set be propagated again and again.
constexpr double ArcSecond = 4.84813681109536e-6;  // radians

// A constant transformation whose parameters are given in catalogue units (m, ppm, arc-seconds
// and their yearly rates) and converted as the catalogue reader converts them.
Transformation HelmertSet(const std::vector<double>& catalogueValues, double epoch) {
    // The conversion works in place on initValues and goes by ValueUnit, so both must be set
    // before ConvertHelmertUnits is called.
    Transformation t;
    t.Layout = LAYOUT_CONSTANT;
    t.N_val = static_cast<int>(catalogueValues.size());
    t.ValueUnit = SECONDS;
    t.Epoch = epoch;
    t.initValues = catalogueValues;
    t.ConvertHelmertUnits();
    return t;
}

// One line of the reference file: the point `in`, taken in direction `mode` with the parameters
// carried from `epoch` to `t`, gives `out`. The parameters are still in catalogue units, and `n`
// says how many of the 14 count.
struct ReferenceRow {
    std::string name;
    int mode;
    int n;
    double epoch;
    double t;
    std::vector<double> parameters;  // 14, the rates 0 for a 7-value set
    double in[3];
    double out[3];
    std::string command;
};

std::vector<ReferenceRow> ReadReference() {
    std::ifstream file(std::string(ORVEX_TEST_DATA_DIR) + "/helmert/proj_helmert.txt");
    std::vector<ReferenceRow> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Without a semicolon, find gives npos and substr takes the whole line, so a row without a
        // command still parses.
        const auto semicolon = line.find(';');
        std::istringstream fields(line.substr(0, semicolon));
        // The classic locale keeps the point as decimal separator whatever the global locale is.
        fields.imbue(std::locale::classic());
        ReferenceRow row;
        fields >> row.name >> row.mode >> row.n >> row.epoch >> row.t;
        // All 14 values are read even when n is 7; a shorter row would have its coordinates taken
        // as parameters.
        row.parameters.resize(14);
        for (double& p : row.parameters) fields >> p;
        fields >> row.in[0] >> row.in[1] >> row.in[2] >> row.out[0] >> row.out[1] >> row.out[2];
        // A failed extraction makes the later ones fail too, so one test after the last field
        // covers the whole row.
        if (!fields) ADD_FAILURE() << "unreadable row: " << line;
        row.command = semicolon == std::string::npos ? "" : line.substr(semicolon + 1);
        rows.push_back(row);
    }
    return rows;
}

TEST(Helmert, AgreesWithProjForEveryDirectionAndEpoch) {
    const std::vector<ReferenceRow> rows = ReadReference();
    // A file that cannot be opened gives an empty list, and the loop below would then check
    // nothing; this count turns that into a failure.
    ASSERT_GE(rows.size(), 60u);
    for (const ReferenceRow& row : rows) {
        SCOPED_TRACE(row.name + " t=" + std::to_string(row.t) + ":" + row.command);
        std::vector<double> values = row.parameters;
        // Cutting the list to n removes the zero rates of a 7-value set, so it goes through as a
        // set without rates.
        values.resize(row.n);
        Transformation t = HelmertSet(values, row.epoch);
        t.PropagateParametersToEpoch(row.t);
        // The zeros are far from the geocentric results, so a direction that wrote nothing would
        // show as a difference.
        double out[3] = {0, 0, 0};
        ApplyHelmert(row.mode, t.initValues, row.in[0], row.in[1], row.in[2], &out[0], &out[1],
                     &out[2]);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], row.out[i], 1e-4) << "coordinate " << i;
    }
}

TEST(Helmert, ExactInverseReturnsThePoint) {
    const std::vector<ReferenceRow> rows = ReadReference();
    for (const ReferenceRow& row : rows) {
        // Only in a direct row is `out` the forward result, which the inverse below takes as its
        // input.
        if (row.mode != REV_DIRECT) continue;
        SCOPED_TRACE(row.name);
        std::vector<double> values = row.parameters;
        values.resize(row.n);
        Transformation t = HelmertSet(values, row.epoch);
        t.PropagateParametersToEpoch(row.t);
        // PROJ's forward result carried back by the exact inverse.
        double back[3];
        ApplyHelmert(REV_REVERSE_SAME_PARAMETERS, t.initValues, row.out[0], row.out[1], row.out[2],
                     &back[0], &back[1], &back[2]);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], row.in[i], 1e-4);
        // The system's own forward result carried back, to rounding error.
        double forward[3];
        ApplyHelmert(REV_DIRECT, t.initValues, row.in[0], row.in[1], row.in[2], &forward[0],
                     &forward[1], &forward[2]);
        ApplyHelmert(REV_REVERSE_SAME_PARAMETERS, t.initValues, forward[0], forward[1], forward[2],
                     &back[0], &back[1], &back[2]);
        // Near 6.4e6 m neighbouring doubles lie about 9.3e-10 apart, so 1e-8 allows some ten steps
        // of rounding over both legs.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], row.in[i], 1e-8);
    }
}

TEST(Helmert, LinearisedReverseReturnsThePointToFirstOrderOnly) {
    // Rotations of 5" and a scale of 20 ppm: the second-order terms reach centimetres.
    const Transformation t = HelmertSet({-446.448, 125.157, -542.06, 20.4894, 5.0, -5.0, 5.0}, 0);
    // A point about 6.37e6 m from the centre. There 5" (2.42e-5 rad) squared amounts to some 4 mm,
    // and 542 m of translation times 20.5e-6 to some 11 mm, which is the size of error expected
    // below.
    const double X = 4201575.5;
    const double Y = 189856.1;
    const double Z = 4779066.2;
    double fx, fy, fz, bx, by, bz;
    ApplyHelmert(REV_DIRECT, t.initValues, X, Y, Z, &fx, &fy, &fz);
    ApplyHelmert(REV_REVERSE_SAME_METHOD, t.initValues, fx, fy, fz, &bx, &by, &bz);
    const double error = std::abs(bx - X) + std::abs(by - Y) + std::abs(bz - Z);
    // The lower bound matters as much as the upper one: it shows that this direction is not the
    // exact inverse under another name.
    EXPECT_GT(error, 1e-3);
    EXPECT_LT(error, 1.0);
    ApplyHelmert(REV_REVERSE_SAME_PARAMETERS, t.initValues, fx, fy, fz, &bx, &by, &bz);
    EXPECT_NEAR(bx, X, 1e-8);
    EXPECT_NEAR(by, Y, 1e-8);
    EXPECT_NEAR(bz, Z, 1e-8);
}

TEST(Helmert, ZeroParametersLeaveThePointAndOtherModesWriteNothing) {
    const std::vector<double> zeros(7, 0.0);
    for (int mode : {1, 2, 3}) {
        double x, y, z;
        ApplyHelmert(mode, zeros, 1.5, -2.5, 6.4e6, &x, &y, &z);
        EXPECT_EQ(x, 1.5);
        EXPECT_EQ(y, -2.5);
        EXPECT_EQ(z, 6.4e6);
    }
    const std::vector<double> shift = {1, 2, 3, 0, 0, 0, 0};
    // Had the shift been applied to (1, 1, 1), the direct result would be (2, 3, 4), so the
    // starting values 7, 8 and 9 reveal any write.
    for (int mode : {0, 4, -1}) {
        double x = 7, y = 8, z = 9;
        ApplyHelmert(mode, shift, 1, 1, 1, &x, &y, &z);
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
        EXPECT_EQ(z, 9);
    }
    // Fewer than seven values: nothing to apply.
    double x = 7, y = 8, z = 9;
    ApplyHelmert(REV_DIRECT, {1, 2, 3}, 1, 1, 1, &x, &y, &z);
    EXPECT_EQ(x, 7);
}

TEST(HelmertUnits, ScaleFromPpmAndRotationsFromTheValueUnit) {
    Transformation seven = HelmertSet({1, 2, 3, 1, 0, 0, 1}, 0);
    EXPECT_DOUBLE_EQ(seven.initValues[3], 1e-6);
    EXPECT_NEAR(seven.initValues[6], 4.84813681109536e-6, 1e-20);
    EXPECT_EQ(seven.initValues[0], 1.0);

    // Indices 3 and 10 are the scale and its rate, 4 to 6 and 11 to 13 the rotations and theirs;
    // translations and their rates stay as given.
    Transformation fourteen = HelmertSet(
        {0.1, 0.2, 0.3, 2, 0.5, 1, 1.5, 0.01, 0.02, 0.03, 0.2, 0.001, 0.002, 0.003}, 2010);
    const std::vector<double> expected = {
        0.1,  0.2,  0.3,  2e-6,   0.5 * ArcSecond,   ArcSecond,         1.5 * ArcSecond,
        0.01, 0.02, 0.03, 0.2e-6, 0.001 * ArcSecond, 0.002 * ArcSecond, 0.003 * ArcSecond};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The tolerance is relative because the values run from 0.3 down to about 5e-9. It works
        // since no expected value is 0.
        EXPECT_NEAR(fourteen.initValues[i], expected[i], 1e-15 * std::abs(expected[i])) << i;
    }

    // Rotations in milliarc-seconds per year (MASPERY) are converted too.
    Transformation mas;
    mas.ValueUnit = MASPERY;
    mas.initValues = {0, 0, 0, 0, 1000, 0, 0};
    mas.ConvertHelmertUnits();
    EXPECT_NEAR(mas.initValues[4], ArcSecond, 1e-18);

    // A vertical offset-and-slope set and translations alone are not converted.
    for (const std::vector<double>& values :
         {std::vector<double>{1, 2, 3, 4, 5}, std::vector<double>{1, 2, 3}}) {
        Transformation t;
        // The unit is set to arc-seconds on purpose: the length of the list alone must keep these
        // values from being converted.
        t.ValueUnit = SECONDS;
        t.initValues = values;
        t.ConvertHelmertUnits();
        EXPECT_EQ(t.initValues, values);
    }
}

// ITRF2014 to ETRF2000 at 2010.0 (EUREF Technical Note 1), catalogue units.
const std::vector<double> Itrf2014ToEtrf2000 = {0.0537,  0.0512,    -0.0551, 0.00102,  0.000891,
                                                0.00539, -0.008712, 0.0001,  0.0001,   -0.0019,
                                                0.00011, 0.000081,  0.00049, -0.000792};

TEST(HelmertEpochs, PropagationWithinTheEpochRangeFromTheReferenceEpoch) {
    struct Case {
        double t;
        bool propagated;
    };
    // Both ends of the range, 1900 and 2100, still propagate; outside it the parameters keep their
    // reference values.
    for (const Case& c : std::vector<Case>{{1900.0, true},
                                           {2100.0, true},
                                           {2024.5, true},
                                           {2100.001, false},
                                           {2101.0, false},
                                           {1899.0, false},
                                           {0.0, false}}) {
        Transformation t = HelmertSet(Itrf2014ToEtrf2000, 2010.0);
        const std::vector<double> before = t.initValues;
        t.PropagateParametersToEpoch(c.t);
        for (int i = 0; i < 7; ++i) {
            // For 2024.5 the span is 14.5 years, so the first translation becomes 0.0537 + 0.0001
            // x 14.5 = 0.05515.
            const double expected =
                c.propagated ? before[i] + before[i + 7] * (c.t - 2010.0) : before[i];
            EXPECT_NEAR(t.initValues[i], expected, 1e-18) << "t=" << c.t << " i=" << i;
        }
        for (int i = 7; i < 14; ++i) EXPECT_EQ(t.initValues[i], before[i]);
    }
}

TEST(HelmertEpochs, PropagatingTwiceGivesTheSameParameters) {
    Transformation t = HelmertSet(Itrf2014ToEtrf2000, 2010.0);
    t.PropagateParametersToEpoch(2020.0);
    const std::vector<double> once = t.initValues;
    t.PropagateParametersToEpoch(2020.0);
    // Each call must start from the reference values. Adding to the propagated ones would count
    // ten years twice, giving 0.0557 instead of 0.0547 for the first translation.
    EXPECT_EQ(t.initValues, once);
    // Carried to another epoch and back.
    t.PropagateParametersToEpoch(1995.0);
    t.PropagateParametersToEpoch(2020.0);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(t.initValues[i], once[i], 1e-18);
    // A copy keeps the parameters of the reference epoch.
    Transformation copy(t);
    // The source already stands at 2020, so a copy that took its current values as the reference
    // would move on by another ten years.
    copy.PropagateParametersToEpoch(2020.0);
    EXPECT_EQ(copy.initValues, once);
    Transformation assigned;
    assigned = t;
    // Going to the reference epoch itself makes the span 0 and must bring back the original
    // parameters; assignment is tested apart from the copy constructor.
    assigned.PropagateParametersToEpoch(2010.0);
    const Transformation reference = HelmertSet(Itrf2014ToEtrf2000, 2010.0);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(assigned.initValues[i], reference.initValues[i], 1e-18);
}

TEST(HelmertEpochs, SetsWithoutReferenceEpochOrRatesAreNotPropagated) {
    // A reference epoch of 0 stands for none, so there is no span to multiply the rates by.
    Transformation noEpoch = HelmertSet(Itrf2014ToEtrf2000, 0.0);
    const std::vector<double> before = noEpoch.initValues;
    noEpoch.PropagateParametersToEpoch(2020.0);
    EXPECT_EQ(noEpoch.initValues, before);

    Transformation seven = HelmertSet({1, 2, 3, 1, 1, 1, 1}, 2010.0);
    const std::vector<double> sevenBefore = seven.initValues;
    seven.PropagateParametersToEpoch(2020.0);
    EXPECT_EQ(seven.initValues, sevenBefore);
}

TEST(HelmertEpochs, DeriveParametersAtEpochFromBaseValuesAndRates) {
    const double base[7] = {1, 2, 3, 4, 5, 6, 7};
    struct Case {
        std::vector<double> values;
        std::vector<double> expected;
    };
    const std::vector<double> rates = {0.5, 1, 1.5, 2, 2.5, 3, 3.5};
    // The nines differ from every base value, so one left in the result shows that it was not
    // replaced.
    std::vector<double> fourteen = {9, 9, 9, 9, 9, 9, 9};
    fourteen.insert(fourteen.end(), rates.begin(), rates.end());
    std::vector<double> derived = {3, 6, 9, 12, 15, 18, 21};  // base + rate x 4
    derived.insert(derived.end(), rates.begin(), rates.end());
    const std::vector<Case> cases = {
        {{9, 9, 9}, {9, 9, 9}},                          // fewer than 7: nothing
        {{9, 9, 9, 9, 9, 9, 9}, {1, 2, 3, 4, 5, 6, 7}},  // 7: the base values
        {fourteen, derived}};
    for (const Case& c : cases) {
        Transformation t;
        t.initValues = c.values;
        // The first argument is a span in years, not a calendar epoch: 1 + 0.5 x 4 = 3 and 7 + 3.5
        // x 4 = 21.
        t.DeriveParametersAtEpoch(4.0, base);
        EXPECT_EQ(t.initValues, c.expected);
    }
    // A plate motion model: seven zeros give rate x dt.
    Transformation plate;
    plate.initValues = fourteen;
    const double zeros[7] = {0, 0, 0, 0, 0, 0, 0};
    plate.DeriveParametersAtEpoch(-2.0, zeros);
    // Exact equality holds because these rates are multiples of one half and their products have
    // no rounding.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(plate.initValues[i], -2.0 * rates[i]);
}

}  // namespace
