// Hostile catalogues: values that do not read as finite numbers, value lists shorter than their
// count and ids repeated with other content, in the own and grouped XML forms and the legacy text
// form. Each load runs in a child process under a time limit: it must end, with an error that
// names the file, the object and the item (a legacy line: the file, the line and its record), and
// never with a catalogue that holds a silent 0. Exact repeats of an object keep loading.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "tests/operations/catalogue_support.h"

using catalogue_test::ScratchDirectory;

namespace {

// Three small sound catalogues serve as base texts, and each case changes one of them by text
// replacement, writes it to the scratch directory and loads it in a forked child. The child sends
// the thrown text back through a pipe, and its exit status tells whether the load came to an end,
// so a hang or a crash stays out of the test program. The first test matches the text against the
// path and the parts that the case names. The second takes the same route with catalogues that
// must load, which shows that the errors come from the edits and not from the base texts. The
// limit is for one load.
constexpr unsigned kTimeLimitSeconds = 20;

// Both fields must be read together: an empty error means a loaded catalogue only when `ended` is
// true, because a load that was stopped sends no text either.
struct LoadOutcome {
    bool ended = false;  // false: the load was stopped at the time limit (or crashed)
    std::string error;   // the thrown text, "" when the catalogue loaded
};

// Loads the catalogue at `path` in a child process that is stopped after the time limit.
LoadOutcome LoadUnderTimeLimit(const std::string& path) {
    int channel[2];
    // Without a pipe the default outcome goes back, whose `ended` is false, so the caller's
    // assertion fails instead of taking the empty text for a success.
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        // The child only writes. Each process closes the end it does not use, since fork leaves
        // both ends open in both.
        close(channel[0]);
        // The alarm is set after the fork because a child does not inherit pending alarms. SIGALRM
        // ends a process by default, so a load that hangs leaves the child without a normal exit.
        alarm(kTimeLimitSeconds);
        std::string error;
        try {
            // The set lives inside the try block, so it is also destroyed under the time limit and
            // before the text is sent.
            GeodeticSet set;
            loadMetadata(path, &set, 0);
        } catch (const std::string& text) {
            // An empty text stands for success in the outcome, so an error thrown with no text is
            // given one here to stay visible as an error.
            error = text.empty() ? std::string("(empty error)") : text;
        }
        const char* cursor = error.data();
        std::size_t left = error.size();
        // A write to a pipe may take fewer bytes than it is offered, so the loop moves on by what
        // was taken until nothing is left. With an empty text it does not run, and the parent
        // reads the end of the stream at once.
        while (left > 0) {
            const ssize_t written = write(channel[1], cursor, left);
            if (written <= 0) break;
            cursor += written;
            left -= static_cast<std::size_t>(written);
        }
        close(channel[1]);
        // _exit leaves without running exit handlers or flushing stdio buffers copied from the
        // parent, which would print pending test output twice. It also keeps the child from
        // returning into the test runner and going on with the tests.
        _exit(0);
    }
    // The parent must close its own writing end before it reads. While it held that end open, read
    // would never report the end of the stream and the loop below would wait forever.
    close(channel[1]);
    LoadOutcome outcome;
    char buffer[4096];
    ssize_t got = 0;
    // The pipe is emptied before waitpid. In the other order a text larger than the pipe's buffer
    // would block the child in write while the parent waited for it to exit.
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0) {
        outcome.error.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    // Waiting collects the child, so no zombie processes pile up over the many loads of a test.
    waitpid(child, &status, 0);
    // A child ended by a signal, such as SIGALRM at the time limit, has not exited in the sense of
    // WIFEXITED, so `ended` stays false for it.
    outcome.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

// A sound own-form catalogue: NTF to RGF93 by three translations, a Lambert projection.
const std::string kOwn = R"(<?xml version="1.0" encoding="UTF-8"?>
<ORVEX><CT_CrsCatalogue>
  <gml:Ellipsoid gml:id="GRS80"><gml:name>GRS 1980</gml:name>
    <gml:semiMajorAxis uom="m">6378137</gml:semiMajorAxis>
    <gml:inverseFlattening>298.257222101</gml:inverseFlattening></gml:Ellipsoid>
  <gml:Ellipsoid gml:id="CLARKE"><gml:name>Clarke 1880 (IGN)</gml:name>
    <gml:semiMajorAxis uom="m">6378249.2</gml:semiMajorAxis>
    <gml:semiMinorAxis uom="m">6356515</gml:semiMinorAxis></gml:Ellipsoid>
  <gml:PrimeMeridian gml:id="GREENWICH"><gml:greenwichLongitude uom="deg">0</gml:greenwichLongitude></gml:PrimeMeridian>
  <orvex:geodeticReferenceSystem gml:id="RGF93"><orvex:dimension>3D</orvex:dimension>
    <gmd:westBoundLongitude><gco:Decimal>-9.86</gco:Decimal></gmd:westBoundLongitude>
    <gmd:eastBoundLongitude><gco:Decimal>10.38</gco:Decimal></gmd:eastBoundLongitude>
    <gmd:southBoundLatitude><gco:Decimal>41.15</gco:Decimal></gmd:southBoundLatitude>
    <gmd:northBoundLatitude><gco:Decimal>51.56</gco:Decimal></gmd:northBoundLatitude>
    <gml:usesPrimeMeridian xlink:href="#GREENWICH"/><gml:usesEllipsoid xlink:href="#GRS80"/>
    <orvex:usesForTransformation xlink:href="#RGF93"/></orvex:geodeticReferenceSystem>
  <orvex:geodeticReferenceSystem gml:id="NTF"><orvex:dimension>3D</orvex:dimension>
    <gml:usesPrimeMeridian xlink:href="#GREENWICH"/><gml:usesEllipsoid xlink:href="#CLARKE"/>
    <orvex:usesForTransformation xlink:href="#NTF"/></orvex:geodeticReferenceSystem>
  <orvex:geodeticReferenceFrame gml:id="RGF93"><orvex:isKeyGeodeticFrame>1</orvex:isKeyGeodeticFrame></orvex:geodeticReferenceFrame>
  <orvex:geodeticReferenceFrame gml:id="NTF"/>
  <gml:GeographicCRS gml:id="RGF93G"><orvex:usesReferenceFrame xlink:href="#RGF93"/></gml:GeographicCRS>
  <gml:GeographicCRS gml:id="NTFG"><orvex:usesReferenceFrame xlink:href="#NTF"/></gml:GeographicCRS>
  <orvex:frameTransformation gml:id="NTF_RGF93">
    <orvex:status>AUTHORITATIVE</orvex:status>
    <orvex:reversibility>REVERSE_SAME_PARAMETERS</orvex:reversibility>
    <orvex:epoch>0</orvex:epoch>
    <orvex:source_frame>NTF</orvex:source_frame><orvex:target_frame>RGF93</orvex:target_frame>
    <orvex:layout>CONSTANT</orvex:layout>
    <orvex:precision_code_init>5</orvex:precision_code_init>
    <orvex:values_number>3</orvex:values_number>
    <orvex:init_values>-168,-60,320</orvex:init_values>
    <orvex:crs_type>GEOCENTRIC</orvex:crs_type>
  </orvex:frameTransformation>
  <gml:Conversion gml:id="LAMB93_LCC"><gml:usesMethod xlink:href="#PRCM013from2Dto2D"/>
    <gml:ParameterValue uom="m" gml:name="X0">700000</gml:ParameterValue>
    <gml:ParameterValue uom="deg" gml:name="PHI1">49</gml:ParameterValue></gml:Conversion>
</CT_CrsCatalogue></ORVEX>
)";

// A sound grouped catalogue: one datum and the translations of one transformation.
const std::string kGrouped = R"(<?xml version="1.0" encoding="UTF-8"?>
<CT_CrsCatalogue>
  <ellipsoid><gml:Ellipsoid gml:id="GRS80"><gml:semiMajorAxis uom="m">6378137</gml:semiMajorAxis>
    <gml:inverseFlattening>298.257222101</gml:inverseFlattening></gml:Ellipsoid></ellipsoid>
  <primeMeridian><gml:PrimeMeridian gml:id="GREENWICH"><gml:greenwichLongitude uom="deg">0</gml:greenwichLongitude></gml:PrimeMeridian></primeMeridian>
  <datum><gml:GeodeticDatum gml:id="A"><gml:usesEllipsoid xlink:href="#GRS80"/></gml:GeodeticDatum></datum>
  <crs><gml:GeographicCRS gml:id="AG"><gml:usesGeodeticDatum xlink:href="#A"/></gml:GeographicCRS></crs>
  <parameters><gml:OperationParameter gml:id="P_TX" gml:name="TX"/></parameters>
  <parameters><gml:OperationParameter gml:id="P_L0" gml:name="LAMBDA0"/></parameters>
  <operation><gml:Transformation gml:id="A_B">
    <gml:sourceCRS xlink:href="#AG"/><gml:targetCRS xlink:href="#AG"/>
    <gml:usesValue><gml:ParameterValue><gml:valueOfParameter xlink:href="#P_TX"/>
      <gml:value uom="m">1.5</gml:value></gml:ParameterValue></gml:usesValue>
  </gml:Transformation></operation>
  <operation><gml:Conversion gml:id="TM"><gml:usesMethod xlink:href="#PRCM020from2Dto2D"/>
    <gml:usesValue><gml:ParameterValue><gml:valueOfParameter xlink:href="#P_L0"/>
      <gml:dmsAngleValue><gml:degrees direction="W">2</gml:degrees><gml:minutes>0</gml:minutes>
      <gml:secondes>0</gml:secondes></gml:dmsAngleValue></gml:ParameterValue></gml:usesValue>
  </gml:Conversion></operation>
</CT_CrsCatalogue>
)";

// A sound legacy catalogue.
const std::string kLegacy =
    "ORVEX V5\n"
    "ELG 01 6378137.0 0 298.257222101 0 GRS 1980\n"
    "ELG 02 6378249.2 6356515.0 0 0 Clarke 1880 (IGN)\n"
    "LGO 01 02 0 Greenwich\n"
    "REG 001 01 01 3D RGF93 RGF93 v1\n"
    "REG 002 02 01 3D NTF NTF\n"
    "ZNE 001 02 -9.86 41.15 10.38 51.56\n"
    "ZNE 002 02 -4.87 41.31 9.63 51.14\n"
    "TSG NTF_RGF93 002 001 5 -168 -60 320 0 0 0 0 0 0 0 0 0 0 0 0\n";

// The form decides which base text a case edits and under which file name the result is written.
enum Form { OWN, GROUPED, LEGACY };

// One change to a base catalogue and what is expected of its load. Each edit pairs the text to
// find with its replacement. An empty `edits` loads the base text as it stands, and `named` stays
// empty in the cases that must load.
struct Case {
    const char* what;
    Form form;
    std::vector<std::pair<std::string, std::string>> edits;  // text replaced, in order
    std::vector<std::string> named;                          // in the error besides the path
};

// Applies the edits of a case one after another, each to the result of those before it. Only the
// first occurrence is replaced, so the text to find must be long enough to hit the intended place:
// 0</gml:greenwichLongitude> is searched together with its unit, as a bare 0 would match much
// earlier.
std::string Edited(std::string text, const Case& c) {
    for (const auto& [from, to] : c.edits) {
        const std::size_t at = text.find(from);
        if (at == std::string::npos) {
            // An edit that finds nothing would leave the catalogue sound, and the case would then
            // test something else. The failure names the text, so a change to a base catalogue
            // that breaks an edit is easy to trace.
            ADD_FAILURE() << c.what << ": no \"" << from << "\" in the catalogue";
            continue;
        }
        text.replace(at, from.size(), to);
    }
    return text;
}

// This must match the element in the own-form text character for character, because the cases use
// it as the text to find.
const std::string kTranslations = "<orvex:init_values>-168,-60,320</orvex:init_values>";
std::string Translations(const std::string& values) {
    return "<orvex:init_values>" + values + "</orvex:init_values>";
}
// The closing tags serve as the place to insert. An edit replaces them by a further object
// followed by the same tags, so the repeated id comes after every object of the base text and the
// document stays well formed.
const std::string kOwnEnd = "</CT_CrsCatalogue></ORVEX>";
const std::string kGroupedEnd = "</CT_CrsCatalogue>\n";

TEST(HostileCatalogue, EveryFaultIsAnErrorNamingTheFileAndTheObject) {
    // The endings are kept apart from the values because many cases share them. Where one is
    // joined to a unit with +, as for "furlong", the error must hold both side by side; where it
    // is a separate entry, it may stand anywhere in the text.
    const std::string notNumber = " is not a finite number";
    // A unit that is not known at all is quoted as the catalogue writes it, "furlong". A known one
    // of the wrong kind is quoted by its full name, so m is expected as "METERS" and ppm as "PPM".
    const std::string notAngular =
        " is not an angular unit (one of: RADIANS, SECONDS, DEGREES, DMS, DM, GONS)";
    const std::vector<Case> cases = {
        // Own form: values of a transformation.
        {"a translation that is no number",
         OWN,
         {{kTranslations, Translations("abc,-60,320")}},
         {"NTF_RGF93", "orvex:init_values", "abc,-60,320", notNumber}},
        {"fewer values than their count",
         OWN,
         {{kTranslations, Translations("-168,-60")}},
         {"NTF_RGF93", "orvex:init_values", "fewer values than orvex:values_number 3"}},
        {"a value beyond the doubles",
         OWN,
         {{kTranslations, Translations("-168,1e400,320")}},
         {"NTF_RGF93", "orvex:init_values", notNumber}},
        {"nan",
         OWN,
         {{kTranslations, Translations("nan,-60,320")}},
         {"NTF_RGF93", "orvex:init_values", notNumber}},
        {"inf",
         OWN,
         {{kTranslations, Translations("-168,-60,-inf")}},
         {"NTF_RGF93", "orvex:init_values", notNumber}},
        {"a number followed by text",
         OWN,
         {{kTranslations, Translations("-168,-60m,320")}},
         {"NTF_RGF93", "orvex:init_values", notNumber}},
        {"a values number that is no number",
         OWN,
         {{"<orvex:values_number>3<", "<orvex:values_number>three<"}},
         {"NTF_RGF93", "orvex:values_number three invalid"}},
        {"an epoch that is no number",
         OWN,
         {{"<orvex:epoch>0<", "<orvex:epoch>2010-01-01<"}},
         {"NTF_RGF93", "orvex:epoch", notNumber}},
        {"a precision code that is no integer",
         OWN,
         {{"<orvex:precision_code_init>5<", "<orvex:precision_code_init>5.5<"}},
         {"NTF_RGF93", "orvex:precision_code_init", " is not an integer"}},
        // Own form: the geodetic model and projection parameters.
        {"an infinite semi-major axis",
         OWN,
         {{">6378137<", ">1e400<"}},
         {"GRS80", "gml:semiMajorAxis", notNumber}},
        {"a semi-minor axis that is no number",
         OWN,
         {{">6356515<", ">6356515,0<"}},
         {"CLARKE", "gml:semiMinorAxis", notNumber}},
        {"a nan inverse flattening",
         OWN,
         {{">298.257222101<", ">NaN<"}},
         {"GRS80", "gml:inverseFlattening", notNumber}},
        {"a meridian longitude that is no number",
         OWN,
         {{"uom=\"deg\">0</gml:greenwichLongitude>", "uom=\"deg\">east</gml:greenwichLongitude>"}},
         {"GREENWICH", "gml:greenwichLongitude", notNumber}},
        {"a bound that is no number",
         OWN,
         {{"<gco:Decimal>-9.86<", "<gco:Decimal>-9.86.1<"}},
         {"RGF93", "gmd:westBoundLongitude", notNumber}},
        {"an infinite projection parameter",
         OWN,
         {{">700000<", ">inf<"}},
         {"LAMB93_LCC", "gml:ParameterValue X0", notNumber}},
        // Own form: angles in a unit that is no angular unit.
        {"a projection angle in furlongs",
         OWN,
         {{"uom=\"deg\" gml:name=\"PHI1\"", "uom=\"furlong\" gml:name=\"PHI1\""}},
         {"LAMB93_LCC", "gml:ParameterValue PHI1 uom \"furlong\"" + notAngular}},
        {"a projection angle in metres",
         OWN,
         {{"uom=\"deg\" gml:name=\"PHI1\"", "uom=\"m\" gml:name=\"PHI1\""}},
         {"LAMB93_LCC", "gml:ParameterValue PHI1 uom \"METERS\"" + notAngular}},
        {"a meridian longitude in ppm",
         OWN,
         {{"uom=\"deg\">0</gml:greenwichLongitude>", "uom=\"ppm\">0</gml:greenwichLongitude>"}},
         {"GREENWICH", "gml:greenwichLongitude uom \"PPM\"" + notAngular}},
        {"a bound in metres",
         OWN,
         {{"<gmd:westBoundLongitude><gco:Decimal>-9.86</gco:Decimal>",
           "<gmd:westBoundLongitude uom=\"m\">-9.86"}},
         {"RGF93", "gmd:westBoundLongitude uom \"METERS\"" + notAngular}},
        {"a key-frame flag that is no integer",
         OWN,
         {{"<orvex:isKeyGeodeticFrame>1<", "<orvex:isKeyGeodeticFrame>yes<"}},
         {"RGF93", "orvex:isKeyGeodeticFrame", " is not an integer"}},
        // Own form: ids repeated with other content.
        {"two ellipsoids of one id",
         OWN,
         {{kOwnEnd,
           "<gml:Ellipsoid gml:id=\"GRS80\"><gml:semiMajorAxis uom=\"m\">6378136"
           "</gml:semiMajorAxis><gml:inverseFlattening>298.257"
           "</gml:inverseFlattening></gml:Ellipsoid>" +
               kOwnEnd}},
         {"gml:Ellipsoid GRS80 repeated with other content"}},
        {"two meridians of one id",
         OWN,
         {{kOwnEnd,
           "<gml:PrimeMeridian gml:id=\"GREENWICH\"><gml:greenwichLongitude "
           "uom=\"deg\">2.33722917</gml:greenwichLongitude></gml:PrimeMeridian>" +
               kOwnEnd}},
         {"gml:PrimeMeridian GREENWICH repeated with other content"}},
        {"two systems of one id",
         OWN,
         {{kOwnEnd,
           "<orvex:geodeticReferenceSystem gml:id=\"NTF\"><orvex:dimension>2D"
           "</orvex:dimension></orvex:geodeticReferenceSystem>" +
               kOwnEnd}},
         {"orvex:geodeticReferenceSystem NTF repeated with other content"}},
        {"two frames of one id",
         OWN,
         {{kOwnEnd,
           "<orvex:geodeticReferenceFrame gml:id=\"NTF\"><orvex:isKeyGeodeticFrame>1"
           "</orvex:isKeyGeodeticFrame></orvex:geodeticReferenceFrame>" +
               kOwnEnd}},
         {"orvex:geodeticReferenceFrame NTF repeated with other content"}},
        {"two transformations of one id",
         OWN,
         {{kOwnEnd,
           "<orvex:frameTransformation gml:id=\"NTF_RGF93\"><orvex:source_frame>NTF"
           "</orvex:source_frame><orvex:target_frame>RGF93</orvex:target_frame>"
           "<orvex:values_number>3</orvex:values_number><orvex:init_values>-168,-60,"
           "321</orvex:init_values><orvex:crs_type>GEOCENTRIC</orvex:crs_type>"
           "</orvex:frameTransformation>" +
               kOwnEnd}},
         {"orvex:frameTransformation NTF_RGF93 repeated with other content"}},
        // Grouped form.
        {"a grouped value that is no number",
         GROUPED,
         {{"<gml:value uom=\"m\">1.5<", "<gml:value uom=\"m\">1.5.2<"}},
         {"A_B", "gml:ParameterValue TX", notNumber}},
        {"a grouped value beyond the doubles",
         GROUPED,
         {{"<gml:value uom=\"m\">1.5<", "<gml:value uom=\"m\">-1e999<"}},
         {"A_B", "gml:ParameterValue TX", notNumber}},
        {"nan seconds of a sexagesimal value",
         GROUPED,
         {{"<gml:secondes>0<", "<gml:secondes>nan<"}},
         {"TM", "gml:ParameterValue LAMBDA0", notNumber}},
        {"minutes that are no integer",
         GROUPED,
         {{"<gml:minutes>0<", "<gml:minutes>0.5<"}},
         {"TM", "gml:ParameterValue LAMBDA0", " is not an integer"}},
        {"a grouped meridian in furlongs",
         GROUPED,
         {{"uom=\"deg\">0</gml:greenwichLongitude>", "uom=\"furlong\">0</gml:greenwichLongitude>"}},
         {"GREENWICH", "gml:greenwichLongitude uom \"furlong\"" + notAngular}},
        {"two grouped datums of one id",
         GROUPED,
         {{kGroupedEnd,
           "<datum><gml:GeodeticDatum gml:id=\"A\"><gml:usesEllipsoid "
           "xlink:href=\"#OTHER\"/></gml:GeodeticDatum></datum>" +
               kGroupedEnd}},
         {"gml:GeodeticDatum A repeated with other content"}},
        // Legacy form: the error names the line and its record.
        {"a legacy value beyond the doubles",
         LEGACY,
         {{"-168 -60 320", "-168 1e400 320"}},
         {":9: TSG NTF_RGF93 field 6 is not a number: 1e400"}},
        {"a legacy bound that is inf",
         LEGACY,
         {{"ZNE 002 02 -4.87", "ZNE 002 02 inf"}},
         {":8: ZNE 002 field 3 is not a number: inf"}},
        {"a legacy zone in a code of no angular unit",
         LEGACY,
         {{"ZNE 002 02 -4.87", "ZNE 002 m -4.87"}},
         {":8: ZNE 002 field 2 is not the code of an angular unit: m"}},
        {"two legacy ellipsoids of one code",
         LEGACY,
         {{"LGO 01", "ELG 01 6378137.0 0 298.257223563 0 WGS 84\nLGO 01"}},
         {"legacy.xml: gml:Ellipsoid ELG01 repeated with other content"}},
    };
    // One directory serves all cases. Those of one form write to the same file name, so each
    // catalogue takes the place of the one before it.
    ScratchDirectory scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The path is kept because the error of an own or grouped catalogue must begin with it,
        // followed by a colon and a space.
        const std::string path = c.form == OWN ? scratch.Write("cat.xml", Edited(kOwn, c))
                                 : c.form == GROUPED
                                     ? scratch.Write("ZAVF_cat.xml", Edited(kGrouped, c))
                                     : scratch.Write("legacy.txt", Edited(kLegacy, c));
        const LoadOutcome outcome = LoadUnderTimeLimit(path);
        // ASSERT leaves the test at the first load that does not end. Otherwise a fault common to
        // many cases would cost the full time limit for each of them.
        ASSERT_TRUE(outcome.ended) << "the load did not end";
        // A legacy catalogue's error names the text file, or the XML file written from it.
        EXPECT_EQ(outcome.error.rfind(
                      c.form == LEGACY ? scratch.Directory() + "legacy." : path + ": ", 0),
                  0u)
            << outcome.error;
        // Each part is looked for on its own, so the order and the words between them are free.
        // The message on failure shows the whole error beside the part that was not found.
        for (const std::string& part : c.named) {
            EXPECT_NE(outcome.error.find(part), std::string::npos)
                << "\"" << part << "\" not in: " << outcome.error;
        }
    }
}

// The sound catalogues load, and so do catalogues that repeat an object exactly (a stored
// catalogue may), whitespace and all, and blank values, which keep their defaults.
TEST(HostileCatalogue, SoundCataloguesAndExactRepeatsLoad) {
    // The repeated object is cut out of the base text, not written again, so it stays identical to
    // the first one when the catalogue is changed. The cut runs from the indentation of the first
    // ellipsoid up to that of the second.
    const std::string ellipsoid = kOwn.substr(kOwn.find("  <gml:Ellipsoid gml:id=\"GRS80\""),
                                              kOwn.find("  <gml:Ellipsoid gml:id=\"CLARKE\"") -
                                                  kOwn.find("  <gml:Ellipsoid gml:id=\"GRS80\""));
    // The transformation is the only one in the base text and the conversion follows it directly,
    // so the start of the conversion marks where the cut ends.
    const std::size_t transformationAt = kOwn.find("  <orvex:frameTransformation");
    const std::string transformation =
        kOwn.substr(transformationAt, kOwn.find("  <gml:Conversion") - transformationAt);
    // These are the counterparts of the faults above: the same ids come twice but with equal
    // content, and the blank epoch stands against the one written as a date. The legacy edit puts
    // the second ELG 02 line right after the first, before the meridian record.
    const std::vector<Case> cases = {
        {"the own form", OWN, {}, {}},
        {"the grouped form", GROUPED, {}, {}},
        {"the legacy form", LEGACY, {}, {}},
        {"an ellipsoid and a transformation repeated",
         OWN,
         {{kOwnEnd, ellipsoid + transformation + kOwnEnd}},
         {}},
        {"a blank epoch", OWN, {{"<orvex:epoch>0<", "<orvex:epoch>  <"}}, {}},
        {"a legacy line repeated",
         LEGACY,
         {{"LGO 01", "ELG 02 6378249.2 6356515.0 0 0 Clarke 1880 (IGN)\nLGO 01"}},
         {}},
    };
    ScratchDirectory scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.form == OWN ? scratch.Write("cat.xml", Edited(kOwn, c))
                                 : c.form == GROUPED
                                     ? scratch.Write("ZAVF_cat.xml", Edited(kGrouped, c))
                                     : scratch.Write("legacy.txt", Edited(kLegacy, c));
        const LoadOutcome outcome = LoadUnderTimeLimit(path);
        // Checked before the text, since a load stopped at the time limit also leaves an empty
        // error and would pass the comparison below.
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.error, "");
    }
}

}  // namespace
