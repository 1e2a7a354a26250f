// Transformation: a frame transformation of the catalogue, either a set of constant parameters
// (a Helmert parameter set, constant vertical offsets) or a regular grid of node values with its
// header, its loading state and the accessors that read its values.
//
// Where each group of members is implemented:
//   operations/transformation.cpp        life cycle, getters, text setters, `ParseDoubleList`,
//                                        the grid-header sidecar (`ReadXmlGridHeader`) and the
//                                        header check (`CheckHeader`)
//   operations/grids/loading.cpp         `LoadGrid`, `InitGridType`, `InitAccesElement`, the
//                                        value accessors, `ReadAsciiGrid`, `LoadBinaryFile`,
//                                        `ReadNodeRecord`, the header limits (`ValidateGridShape`
//                                        and its helpers), the native binary file
//                                        (`ReadHeaderTBC`, `WriteHeaderTBC`, `ReadChars`,
//                                        `WritePaddedString`)
//   operations/grids/native.cpp          the native ascii header (`ReadHeaderTAC`) and the end
//                                        of both native headers (`CompleteNativeHeader`)
//   operations/grids/<format>.cpp        the header readers of the other formats
//   operations/grids/interpolation.cpp   `Interpolate`, `BilinearInterpolation`,
//                                        `SplineInterpolation`, `Element`, `NodeIndex`,
//                                        `GetNodeFrameId` and the free functions of the
//                                        interpolation and the precision codes
//   operations/helmert.cpp               `ConvertHelmertUnits`, `PropagateParametersToEpoch`,
//                                        `DeriveParametersAtEpoch`, `ApplyHelmert`
//
// Grids. A grid is N_col columns (west to east) by N_lines lines (south to north) of nodes,
// `WE_inc` and `SN_inc` apart; every node holds N_val values (0 to 14) and, with CODE_PREC, a
// precision code. Bounds and increments are read in the file's units (DEGREES, or SECONDS for
// NTv2) and are in RADIANS once `CheckHeader` has converted them. Node (col, row) counts col 0
// from the west and row 0 from the south whatever order (`Layout`) the file stores the nodes in.
//
// Loading modes (`LoadingType`): BINARY keeps the header and reads one node record per access
// from an open binary file (an ascii grid is first copied to the native binary file beside it,
// extension "tbc"); ARRAY holds every value in memory; HEADER keeps the header only; XML reads
// the XML sidecar only. `Encoding` tells where the values are: ASCII for an ascii grid held in
// memory, UNDEFINED for a binary grid held in memory, LITTLE_ENDIAN or BIG_ENDIAN for a file
// read on demand.
//
// Copies never share a stream: a copy gets both streams closed. The node values are shared
// read-only between copies (no copy of a grid's values is made): the values held in memory
// (`GridValues`) and, for a grid read on demand, the file that was loaded (`GridDescriptor`,
// opened once by the loader, through which its header was read) with its memory map
// (`MappedGrid`). A grid read on demand whose file could not be mapped is read through that
// descriptor with positioned reads, by every copy, on any thread; no copy opens `GridFile` again,
// so a file renamed over the grid during a run changes nothing of it. A mapped grid file must not
// be cut short while a run uses it.
//
// Errors are thrown as texts (`std::string`); every text about a grid file names the file.
#ifndef ORVEX_OPERATIONS_TRANSFORMATION_H
#define ORVEX_OPERATIONS_TRANSFORMATION_H

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/geodesy.h"
#include "model/names.h"

// The node values of a grid held in memory (ARRAY): the vector of the grid's `ValueType`, node
// after node, N_val values per node, and with CODE_PREC the precision code of each node. Filled
// while the grid loads; shared read-only by the copies of the transformation afterwards.
struct GridValues {
    std::vector<std::int16_t> shortValues;  // for INTEGER2
    std::vector<std::int32_t> intValues;    // for INTEGER4
    std::vector<float> floatValues;         // for REAL4
    std::vector<double> doubleValues;       // for REAL8
    std::vector<int> precisionCodes;        // precision code of each node held
};

// A read-only memory map of a whole binary grid file (grids/loading.cpp); the pages are the
// file's own, not a private copy. Unmapped when the last copy that shares it goes.
struct MappedGrid {
    MappedGrid(const unsigned char* bytes, std::size_t size) : bytes(bytes), size(size) {}
    MappedGrid(const MappedGrid&) = delete;
    MappedGrid& operator=(const MappedGrid&) = delete;
    ~MappedGrid();
    const unsigned char* const bytes;
    const std::size_t size;
};

// A grid file opened once by the loader (grids/loading.cpp): the file whose header and nodes are
// read, with its modification time when it was opened. Shared read-only by the copies of a
// transformation that reads its grid on demand; node reads through it are positioned reads, so
// copies on several threads read it at once. Closed when the last copy that shares it goes.
struct GridDescriptor {
    GridDescriptor(int descriptor, long long modifiedSeconds, long modifiedNanoseconds)
        : descriptor(descriptor),
          modifiedSeconds(modifiedSeconds),
          modifiedNanoseconds(modifiedNanoseconds) {}
    GridDescriptor(const GridDescriptor&) = delete;
    GridDescriptor& operator=(const GridDescriptor&) = delete;
    ~GridDescriptor();
    const int descriptor;
    const long long modifiedSeconds;  // modification time of the file when it was opened
    const long modifiedNanoseconds;
};

class Transformation : public Operation {
  public:
    // Accessors chosen by `InitAccesElement` from `Encoding` and `ValueType`. The stream readers
    // read from `gridStream` at its current position (a failed read leaves the stream failed and
    // returns 0); the writers write to `cacheStream`.
    using ReadIntAccessor = std::int32_t (Transformation::*)();
    using ReadDoubleAccessor = double (Transformation::*)();
    using ReadValueAccessor = double (Transformation::*)();
    using ArrayGetAccessor = double (Transformation::*)(std::size_t) const;
    using WriteIntAccessor = void (Transformation::*)(std::int32_t);
    using WriteDoubleAccessor = void (Transformation::*)(double);

    // ---- life cycle (transformation.cpp) ----------------------------------------------------

    // Streams closed, no values, no message bearer, texts and vectors empty; every other member
    // of the member list takes its default.
    Transformation();
    // Copies the member list and gives the copy closed streams. The copy shares the values
    // held in memory when they are in memory (`Encoding` UNDEFINED or ASCII), and the descriptor
    // and memory map of a grid read on demand (LITTLE_ENDIAN or BIG_ENDIAN).
    Transformation(const Transformation& other);
    // As the copy constructor; the target's open streams are closed first.
    Transformation& operator=(const Transformation& other);
    // Moves everything, the open streams included; `other` is left without a grid.
    Transformation(Transformation&& other) noexcept;
    Transformation& operator=(Transformation&& other) noexcept;
    ~Transformation() override;

    // Resets the `Operation` part (which clears the message bearer), then every value and text
    // of the member list to its default. Streams, the kept members (vectors and accessors),
    // values, map and descriptor are left as they are.
    void Reset() override;

    std::string GetDescription() const { return DESC; }
    std::string GetDataFileName() const { return GridFile; }
    std::vector<double> GetInitValues() const { return initValues; }
    std::string GetFollowUpText() const { return followUpValues; }
    std::string GetSourceFrameId() const { return sourceFrameId; }
    std::string GetTargetFrameId() const { return targetFrameId; }
    // The source and target epochs (decimal years), swapped when the application direction is
    // not DIRECT.
    void GetEpochs(double* source, double* target) const;

    // ---- text setters (transformation.cpp) --------------------------------------------------
    // Each does nothing for an empty text. Names are looked up in their table (unknown: 0, or NO
    // for YES/NO members); numbers are the leading number of the text (`TextToDouble`,
    // `TextToInt`; 0 when there is none); lists are read by `ParseDoubleList`.

    void SetDataFileName(std::string text);      // GridFile
    void SetMetadataFileName(std::string text);  // METADATANAME
    void SetOrigin(std::string text);            // ORIGIN
    void SetCreated(std::string text);           // CREATED
    void SetVersion(std::string text);           // VERSION
    void SetKey(std::string text);               // KEY
    void SetDescription(std::string text);       // DESC
    void SetEndianness(std::string text);        // Encoding
    void SetLoading(std::string text);           // LoadingType
    void SetFileType(std::string text);          // GridType (a format name, "Orvex ascii" ...)
    void SetLayout(std::string text);            // Layout
    void SetNNodes(std::string text);            // N_nodes
    void SetNColumns(std::string text);          // N_col
    void SetNLines(std::string text);            // N_lines
    void SetXInc(std::string text);              // WE_inc
    void SetYInc(std::string text);              // SN_inc
    void SetXMin(std::string text);              // WestBound
    void SetXMax(std::string text);              // EastBound
    void SetYMin(std::string text);              // SouthBound
    void SetYMax(std::string text);              // NorthBound
    void SetNodeCoordType(std::string text);     // NODE_COORD_TYPE
    void SetIncUnit(std::string text);           // INC_UNIT
    void SetNodeCoordUnit(std::string text);     // NODE_COORD_UNIT
    void SetNodeCoordWritten(std::string text);  // NODE_COORD_WRITTEN
    void SetEastToWest(std::string text);        // EAST_TO_WEST
    void SetValuesLocation(std::string text);    // VALUES_LOCATION
    void SetCrsType(std::string text);           // crs_type
    // initValues: `ParseDoubleList` with the current N_val, then `ConvertHelmertUnits`.
    void SetInitValues(std::string text);
    void SetPrecisionCodeInit(std::string text);   // PrecisionCodeInit
    void SetSep(std::string text);                 // SEP
    void SetValuesNumber(std::string text);        // N_val
    void SetPrecisionCode(std::string text);       // CODE_PREC
    void SetValuesType(std::string text);          // ValueType
    void SetValueUnk(std::string text);            // VALUE_UNK
    void SetValueUnkToZero(std::string text);      // VALUE_UNK_TO_ZERO
    void SetTranslation(std::string text);         // TRANSLATION, N_val values
    void SetValueFromText(std::string text);       // RATE_FACTOR
    void SetValuesMin(std::string text);           // VALUES_MIN
    void SetValuesMax(std::string text);           // VALUES_MAX
    void SetValuesUnit(std::string text);          // ValueUnit
    void SetInterpolationType(std::string text);   // InterpolationType
    void SetInterpolationOrder(std::string text);  // InterpolationOrder
    void SetSourceFrameId(std::string text);       // sourceFrameId
    void SetEpoch(std::string text);               // Epoch
    void SetSourceEpoch(std::string text);         // sourceEpoch
    void SetTargetFrameId(std::string text);       // targetFrameId
    void SetTargetEpoch(std::string text);         // targetEpoch
    void SetNodeFrameId(std::string text);         // NodeFrameId
    void SetNodeFrameInfo(std::string text);       // NodeFrameInfo
    void SetMajorF(std::string text);              // MAJOR_F
    void SetMinorF(std::string text);              // MINOR_F
    void SetSqExcF(std::string text);              // SQ_EXC_F
    void SetMajorT(std::string text);              // MAJOR_T
    void SetMinorT(std::string text);              // MINOR_T
    void SetSqExcT(std::string text);              // SQ_EXC_T

    // ---- grid-header sidecar and header check (transformation.cpp) -------------------------

    // Reads the XML sidecar of the grid: the file `fileName`, or, when it is empty, `GridFile`
    // with its extension replaced by "xml". Its top-level element "GRID_HEADER" gives each key
    // (an attribute, else the text of the first child element of that name) to the setter of
    // its member, in a fixed order ("INIT_VALUES" before "VALUES_NUMBER", "TRANSLATION" after
    // it). Returns 0 when a sidecar was read, 1 when there is none (missing, unreadable, not XML,
    // or a catalogue: a document whose root element is "ORVEX" or "CT_CrsCatalogue"). Throws
    // "GRID_HEADER tag not found" with the file's name for another XML document without that
    // element.
    int ReadXmlGridHeader(std::string fileName);

    // With `convert`, turns east-positive-west bounds around, brings DEGREES bounds above 360
    // back by 360 and converts increments (from INC_UNIT) and bounds (from NODE_COORD_UNIT) to
    // RADIANS; then derives `recordSize` and `area` and returns one line per failing check, in a
    // fixed order, headed by `GridFile` + " :"; "" when the header is sound. NaN bounds,
    // increments and values fail their checks. Never throws.
    std::string CheckHeader(bool convert);

    // ---- grid loading (grids/loading.cpp) ---------------------------------------------------

    // Loads the grid of `GridFile` in the mode `loadingType` (BINARY, ARRAY, HEADER, XML): the
    // format (from `GridType` or the file extension) with its defaults, the sidecar, the header
    // reader, the header limits and check, then the values. Returns 0; every failure throws a
    // text naming the file, a lack of memory too ("Not enough memory to load the grid " + file).
    // A transformation whose `Layout` is CONSTANT loads nothing. Loading again (after any mode)
    // starts afresh from the file.
    int LoadGrid(int loadingType);

    // `GridType` := `gridType`, or, when it is 0, the type of the file extension of `GridFile`
    // (case-insensitive; throws for an unknown extension); then the format's `Encoding` and its
    // default members.
    void InitGridType(int gridType);

    // With `hostOrder`, `Encoding` := the machine's byte order. Then `valueSize` from
    // `ValueType` (a type outside 1..4 becomes REAL8) and the accessors for `Encoding`
    // (ASCII: only `arrayGet`). Throws for an `Encoding` outside 1..3.
    void InitAccesElement(bool hostOrder);

    // Reads the node values of an ascii grid, `gridStream` standing after its header: in ARRAY
    // mode into memory, in BINARY mode into the native binary copy (written to a temporary file,
    // given the modification time that the grid had when it was opened, and renamed when
    // complete). An existing copy is reused only when it is sound and has the grid's time to the
    // nanosecond. A copy that would replace another file (one that the run reads or writes, or
    // one that is no native binary grid) is not written: the grid is then read into memory, with
    // the notice. A grid that ends early or holds a value that cannot be read throws a text
    // naming the file.
    void ReadAsciiGrid();

    // BINARY: keeps the descriptor of the grid file that was loaded (`gridDescriptor`) and maps
    // the file read-only into memory when it is at least as long as its header says
    // (`mappedGrid`; left empty when the file cannot be mapped, and the nodes are then read
    // through the descriptor). ARRAY: reads every node record of the binary grid into memory,
    // then `Encoding` := UNDEFINED.
    void LoadBinaryFile();

    // Reads node record `index` (0 to N_nodes - 1) of a grid read on demand: N_val values into
    // `values` and the precision code into `*code` (0 without CODE_PREC), from the memory map
    // when there is one, else by a positioned read of the descriptor at `dataOffset` + index x
    // `recordSize` (throws when there is no descriptor: the grid was never loaded). Returns false
    // when the record cannot be read (beyond the map, or a file shorter than its header says).
    // Safe on several threads at once.
    bool ReadNodeRecord(long long index, double* values, int* code);

    // The values held in memory (empty when there are none).
    const GridValues& HeldValues() const;
    // The values held in memory, for filling: a fresh set when there is none, a copy of its own
    // when the set is shared with another copy of the transformation.
    GridValues& OwnValues();

    // ---- header limits (grids/loading.cpp) --------------------------------------------------
    // Every header reader goes through these before a count read from a file sizes or indexes
    // anything; each throws a text naming `GridFile`.

    // A values-per-node count must lie in 0..14.
    void ValidateValuesPerNode(long long count) const;
    // A description length must lie in 0..255.
    void ValidateDescriptionLength(long long length) const;
    // round((upper - lower) / increment) + 1 when that is a finite count of at most
    // `MaxGridNodes`, else 0 (which `ValidateGridShape` refuses).
    static int CountByRounding(double lower, double upper, double increment);
    // The header as a whole, run by `LoadGrid` after every header reader: finite bounds, finite
    // and positive increments, N_col and N_lines at least 1 with N_col x N_lines (64-bit) at most
    // `MaxGridNodes` (then N_nodes := N_col x N_lines), N_val 0..14, a known value type, and the
    // data fitting in the file: for a binary grid `dataOffset` + nodes x record size, for an
    // ascii grid at least one character per value.
    void ValidateGridShape();

    static constexpr long long MaxGridNodes = 1LL << 30;

    // ---- native binary grid file (grids/loading.cpp) ----------------------------------------

    // Reads the header of a native binary grid ("GRID", version 3 or 2) from `gridStream`.
    void ReadHeaderTBC();
    // Writes the native binary header (version 3) to `cacheStream` and sets `dataOffset`.
    void WriteHeaderTBC();
    // Writes exactly `length` bytes: `text`, padded with blanks.
    void WritePaddedString(const std::string& text, int length);
    // Reads `count` bytes (0 to 255) of `gridStream`; returns them up to the first NUL byte.
    std::string ReadChars(int count);
    // The end that both native headers share (grids/native.cpp): N_col and N_lines by
    // `CountByRounding`, N_nodes their product (0 beyond `MaxGridNodes`), node registration,
    // bounds and increments in DEGREES growing to the east, values in METERS.
    void CompleteNativeHeader();

    // ---- header readers of the formats (grids/native.cpp, grids/<format>.cpp) --------------
    // Each reads its header from `gridStream` (opened by the loader, classic locale) and sets the
    // members its format defines; a token it cannot read leaves the stream failed, which the
    // loader reports. A reader derives counts with `CountByRounding`, passes every count it
    // reads from the file through the header limits above before it sizes anything, and
    // multiplies counts in 64 bits; `ValidateGridShape` then sets N_nodes. A format plugs in by
    // its case in the header-reader switch of `ReadGridFile` (grids/loading.cpp).

    // Native ascii header: bounds, increments, layout, flags, N_val, TRANSLATION and the rest of
    // the line as DESC.
    void ReadHeaderTAC();
    // The other formats (operations/grids/formats.h describes each header and node order):
    void ReadHeaderGRA();  // Gravsoft ascii (gravsoft.cpp)
    void ReadHeaderGRD();  // Surfer ascii grid, tag DSAA (surfer.cpp)
    void ReadHeaderGSB();  // NTv2 binary, byte order of `Encoding` (ntv2.cpp)
    void ReadHeaderGSA();  // NTv2 ascii (ntv2.cpp)
    void ReadHeaderASC();  // ESRI ascii grid, coordinates in arc seconds (esri.cpp)
    void ReadHeaderEGM();  // EGM2008 extraction grid (egm.cpp)
    void ReadHeaderDIS();  // Kaspel DIS, fixed-width integer fields (dis.cpp)
    void ReadHeaderGTA();  // GTX ascii (gtx.cpp)
    void ReadHeaderGTX();  // GTX binary, big-endian (gtx.cpp)

    // ---- interpolation (grids/interpolation.cpp) --------------------------------------------

    // Values at a point given in `unit` (callers pass RADIANS) by `InterpolationType`;
    // *requestAndCode carries the deflection request (5000) in and the precision code out.
    // Returns 0 on success, `InterpolationFailedStatus` (grids/interpolation.h) when a node
    // holds the unknown-value marker or cannot be read, or when the interpolation type or the
    // spline order cannot be applied. A point outside the grid throws its out-of-grid text.
    int Interpolate(int unit, double lon, double lat, double* values, int* requestAndCode);
    int BilinearInterpolation(double x, double y, double* values, int* requestAndCode);
    int SplineInterpolation(int order, double x, double y, double* values, int* code);
    // Whether `Interpolate` at a point given in `unit` lies in the grid (with the band one cell
    // wide beyond the edges where the interpolation has one) rather than throwing its
    // out-of-grid text.
    bool InterpolationReaches(int unit, double lon, double lat);
    // The N_val values and the precision code of node (col, row); a node outside the grid reads
    // as VALUE_UNK with code 0. Returns false when the node could not be read from the file.
    bool Element(int col, int row, double* values, int* code);
    // Linear index of node (col, row) in the store by `Layout`; -1 for CONSTANT or no layout.
    int NodeIndex(int col, int row) const;
    // The frame of the node coordinates by `NodeFrameInfo`.
    std::string GetNodeFrameId() const;

    // ---- Helmert parameters and epochs (helmert.cpp) ----------------------------------------

    // Brings `initValues` from catalogue units to internal units, in place.
    void ConvertHelmertUnits();
    // Carries a 14-value set from `Epoch` to epoch t (1900 <= t <= 2100), in place.
    void PropagateParametersToEpoch(double t);
    // Sets the first seven values from `base` and the rates: base + rate x dt.
    void DeriveParametersAtEpoch(double dt, const double base[7]);

    // ---- members ----------------------------------------------------------------------------
    // The streams and the values shared between copies follow rules of their own (the life
    // cycle above); every other own member stands once in the member list below.

    std::ifstream gridStream;   // the grid file while a header is read; in BINARY, node reads
    std::ofstream cacheStream;  // the native binary copy while it is written
    std::shared_ptr<GridValues> memoryValues;      // values held in memory (ARRAY); may be null
    std::shared_ptr<const MappedGrid> mappedGrid;  // the mapped grid file (BINARY); may be null
    // The grid file that is being loaded, or, after BINARY loading, the one that was; may be null.
    std::shared_ptr<const GridDescriptor> gridDescriptor;

// The member list: every other own member, with its default. The declarations, the copies (which
// take every member of the list), `Reset` and the constructor all come from it, so that a member
// is added in one place. Each entry is one of
//   VALUE(type, name, default): `default` when constructed and after `Reset`;
//   TEXT(name, default): a text, empty when constructed and `default` after `Reset`;
//   KEPT(type, name, initial): `initial` when constructed; `Reset` leaves it as it is.
#define ORVEX_TRANSFORMATION_MEMBERS(VALUE, TEXT, KEPT)                                           \
    /* byte offset of the first node record of a binary grid file */                              \
    VALUE(int, dataOffset, 0)                                                                     \
    VALUE(int, LoadingType, LOAD_UNDEFINED) /* `LoadingType`: how the grid was loaded */          \
    TEXT(followUpValues, "")                /* values last applied to a point */                  \
    VALUE(int, Encoding, ENC_UNDEFINED)     /* `Encoding`: where and how the values are stored */ \
    VALUE(int, GridType, GRID_UNDEFINED)    /* `GridType`: grid file format, 1 to 12 */           \
    TEXT(GridFile, "UNDEFINED")             /* path of the grid data file */                      \
    TEXT(METADATANAME, "UNDEFINED")         /* descriptive texts, kept and copied */              \
    TEXT(ORIGIN, "UNDEFINED")                                                                     \
    TEXT(CREATED, "UNDEFINED")                                                                    \
    TEXT(VERSION, "UNDEFINED")                                                                    \
    TEXT(KEY, "UNDEFINED")                                                                        \
    /* description of the grid (kept in the native binary file) */                                \
    TEXT(DESC, "UNDEFINED")                                                                       \
    VALUE(int, Layout, LAYOUT_UNDEFINED) /* `Layout`: order of the nodes in the file */           \
    VALUE(int, N_nodes, 0)               /* N_col x N_lines */                                    \
    VALUE(int, N_col, 0)                 /* columns, west to east */                              \
    VALUE(int, N_lines, 0)               /* lines, south to north */                              \
    /* node spacing west to east (INC_UNIT; RADIANS when checked) and south to north */           \
    VALUE(double, WE_inc, 0.0)                                                                    \
    VALUE(double, SN_inc, 0.0)                                                                    \
    VALUE(int, NODE_COORD_TYPE, CRS_UNDEFINED) /* `CRStype` of the node coordinates */            \
    VALUE(int, NODE_COORD_UNIT, DEGREES)       /* `MeasureUnit` of bounds and node coordinates */ \
    VALUE(int, INC_UNIT, DEGREES)              /* `MeasureUnit` of the increments as read */      \
    /* ascii node records begin with two node coordinates */                                      \
    VALUE(int, NODE_COORD_WRITTEN, YESNO_NO)                                                      \
    VALUE(int, CODE_PREC, YESNO_NO)    /* each node record ends with an int32 precision code */   \
    VALUE(int, EAST_TO_WEST, YESNO_NO) /* the file's longitudes grow to the west */               \
    /* constant values (Helmert parameters, vertical constants) */                                \
    KEPT(std::vector<double>, initValues, {})                                                     \
    VALUE(int, crs_type, CRS_UNDEFINED) /* `CRStype` in which the transformation works */         \
    VALUE(double, Epoch, 0.0) /* reference epoch of the parameters, decimal years; 0: none */     \
    /* The first seven values of a 14-value set as they stand at `Epoch` (kept by              */ \
    /* `ConvertHelmertUnits`); `PropagateParametersToEpoch` computes from them, so carrying a  */ \
    /* set to the same epoch twice gives the same parameters. Copied like `initValues`.        */ \
    KEPT(std::vector<double>, epochBaseValues, {})                                                \
    VALUE(int, PrecisionCodeInit, 0)           /* precision code of a constant transformation */  \
    VALUE(int, VALUES_LOCATION, LOCATION_NODE) /* `ValuesLocation`: NODE or PIXEL_CENTER */       \
    /* ascii values blank-separated (YES) or fixed-width (NO) */                                  \
    VALUE(int, SEP, YESNO_YES)                                                                    \
    VALUE(int, rowMarker, 0) /* a word ends each row of an ascii grid and is skipped */           \
    VALUE(int, N_val, 0)     /* values per node */                                                \
    VALUE(int, ValueType, VALUE_UNDEFINED) /* `ValueType`: INTEGER2, INTEGER4, REAL4, REAL8 */    \
    /* bytes of one stored value; for a fixed-width ascii grid, the width of a value field */     \
    VALUE(int, valueSize, 0)                                                                      \
    VALUE(int, recordSize, 0) /* bytes of one node record of a binary grid file */                \
    /* the value that marks an unknown node value; 0: none */                                     \
    VALUE(double, VALUE_UNK, 0.0)                                                                 \
    VALUE(int, VALUE_UNK_TO_ZERO, YESNO_NO) /* a value equal to VALUE_UNK reads as 0 */           \
    /* N_val offsets added to the interpolated values */                                          \
    KEPT(std::vector<double>, TRANSLATION, {})                                                    \
    /* factor of the three constant shifts of the geodetic step */                                \
    VALUE(double, RATE_FACTOR, 1.0)                                                               \
    VALUE(double, VALUES_MIN, 0.0) /* value range of the grid (kept and copied) */                \
    VALUE(double, VALUES_MAX, 0.0)                                                                \
    VALUE(int, ValueUnit, METERS) /* `MeasureUnit` of the node values */                          \
    /* `InterpolationType`: NODE_VALUE, BILINEAR or SPLINE */                                     \
    VALUE(int, InterpolationType, INTERP_UNDEFINED)                                               \
    VALUE(int, InterpolationOrder, 0) /* window size of the spline interpolation */               \
    TEXT(sourceFrameId, "")           /* ids of the source and target reference frames */         \
    TEXT(targetFrameId, "")                                                                       \
    TEXT(NodeFrameId, "") /* frame of the grid nodes when NodeFrameInfo is OTHER */               \
    /* the source frame's ellipsoid: semi-major axis (m), semi-minor axis (m) and square */       \
    /* eccentricity, and the source frame's epoch; then the same for the target frame */          \
    VALUE(double, MAJOR_F, 0.0)                                                                   \
    VALUE(double, MINOR_F, 0.0)                                                                   \
    VALUE(double, SQ_EXC_F, 0.0)                                                                  \
    VALUE(double, sourceEpoch, 0.0)                                                               \
    VALUE(double, MAJOR_T, 0.0)                                                                   \
    VALUE(double, MINOR_T, 0.0)                                                                   \
    VALUE(double, SQ_EXC_T, 0.0)                                                                  \
    VALUE(double, targetEpoch, 0.0)                                                               \
    /* `NodeFrameInfo`: SOURCE, TARGET or OTHER */                                                \
    VALUE(int, NodeFrameInfo, NODEFRAME_UNDEFINED)                                                \
    /* Columns in one turn of longitude of a grid whose columns span the whole circle, 0 for   */ \
    /* a grid that does not, -1 while not yet known (grids/interpolation.cpp works it out on   */ \
    /* first use after a load; a load or a reset forgets it).                                  */ \
    VALUE(int, turnColumns, -1)                                                                   \
    /* The accessors start in their native REAL8 forms until `InitAccesElement` chooses them. */  \
    KEPT(ReadIntAccessor, readInt, &Transformation::ReadIntNative)                                \
    KEPT(ReadDoubleAccessor, readDouble, &Transformation::ReadDoubleNative)                       \
    KEPT(ReadValueAccessor, readValue, &Transformation::ReadRealNative)                           \
    KEPT(ArrayGetAccessor, arrayGet, &Transformation::GetDouble)                                  \
    KEPT(WriteIntAccessor, writeInt, &Transformation::WriteIntNative)                             \
    KEPT(WriteDoubleAccessor, writeDouble, &Transformation::WriteDoubleNative)

#define ORVEX_DECLARE_VALUE(type, name, value) type name = value;
#define ORVEX_DECLARE_TEXT(name, value) std::string name;
    ORVEX_TRANSFORMATION_MEMBERS(ORVEX_DECLARE_VALUE, ORVEX_DECLARE_TEXT, ORVEX_DECLARE_VALUE)
#undef ORVEX_DECLARE_VALUE
#undef ORVEX_DECLARE_TEXT

    // ---- accessor forms (grids/loading.cpp) -------------------------------------------------
    // Native forms read and write the machine's byte order; swapped forms reverse the bytes.

    std::int32_t ReadIntNative();
    std::int32_t ReadIntSwapped();
    double ReadDoubleNative();
    double ReadDoubleSwapped();
    double ReadInt16Native();
    double ReadInt16Swapped();
    double ReadInt32Native();
    double ReadInt32Swapped();
    double ReadFloatNative();
    double ReadFloatSwapped();
    double ReadRealNative();
    double ReadRealSwapped();
    double GetShort(std::size_t index) const;
    double GetInt(std::size_t index) const;
    double GetFloat(std::size_t index) const;
    double GetDouble(std::size_t index) const;
    void WriteIntNative(std::int32_t value);
    void WriteIntSwapped(std::int32_t value);
    void WriteDoubleNative(double value);
    void WriteDoubleSwapped(double value);

  private:
    // `LoadGrid`; `fromNativeCopy` marks the load of the native binary copy just made or found.
    int LoadGridFile(int loadingType, bool fromNativeCopy);
    // The part of `LoadGridFile` from the header reader on (`sidecar`: a sidecar was read).
    int ReadGridFile(int loadingType, bool fromNativeCopy, bool sidecar);
    // Whether the native binary file at `path` is a sound copy of the grid opened as `grid`
    // whose header this object holds: a regular file with the grid's modification time to the
    // nanosecond, whose header reads and agrees with this one in full (bounds, increments,
    // layout, flags, values per node, value type, precision codes, translations, description)
    // and whose size is exactly that of its header and nodes.
    bool NativeCopyIsSound(const std::string& path, const GridDescriptor& grid) const;
    // End of the node records of a binary grid: `dataOffset` + nodes x record size (64-bit).
    long long BinaryDataEnd() const;
    // Throws unless `GridFile` names an existing regular file that can be opened for reading.
    void RequireReadableGridFile() const;
    // Releases the values held in memory, the memory map and the descriptor (this copy's share
    // of them).
    void ClearValues();
    // Sizes the value vector of `ValueType` to `values` zeros and, with CODE_PREC, the precision
    // codes to `nodes` zeros, in a set of values of this copy's own.
    void SizeHeldValues(std::size_t values, std::size_t nodes);
    // The steps of `ReadAsciiGrid` (grids/loading.cpp), in their order, and what they hand on.
    struct AsciiGridRead;
    // The field width, the bearer's text, the destination of the values and the ascii grid.
    void BeginAsciiGridRead(AsciiGridRead& read);
    // BINARY: the path of the native binary copy (refused when it is the grid's own), the grid's
    // modification time, and a sound existing copy taken in place of the grid (true).
    bool ReuseSoundNativeCopy(AsciiGridRead& read);
    // BINARY: the temporary file of a new copy, or, when none can be written, the notice and
    // ARRAY loading.
    void OpenNativeCopy(AsciiGridRead& read);
    // The native binary header written to the copy, or the values sized in memory.
    void PrepareAsciiValueStore(AsciiGridRead& read);
    // Every node, with the progress messages; a node that cannot be read fails the grid.
    void ReadAsciiNodes(AsciiGridRead& read);
    // The row marker, the node coordinates, the values and the precision code of one node.
    void ReadAsciiNode(AsciiGridRead& read, long long node);
    void ShowAsciiGridProgress(const AsciiGridRead& read, long long node, long long* progress);
    // The grid closed, the copy completed (given the grid's time and renamed), the bearer's text
    // given back.
    void FinishAsciiGrid(AsciiGridRead& read);
    // Throws `text`, the object naming its ascii grid again, no partial copy left.
    [[noreturn]] void FailAsciiGrid(AsciiGridRead& read, const std::string& text);
    // Throws the copy that could not be completed, after `FailAsciiGrid`'s clean-up.
    [[noreturn]] void NativeCopyNotWritten(AsciiGridRead& read);
    // Copies every member of the member list (every own member but the streams and the values
    // shared between copies).
    void CopyOwnMembers(const Transformation& other);
    // Shares the values held in memory when `other` holds its values in memory, and its
    // descriptor and memory map when it reads its grid on demand; releases this copy's share
    // otherwise.
    void ShareValues(const Transformation& other);
};

// Fills `values` with `count` doubles from a comma-separated text: nothing for count 0 or less;
// an empty text gives `count` zeros; otherwise the vector is resized to `count` (new elements 0)
// and the i-th field (cut at ',', consecutive commas counting as one) is read with "%lf" into
// element i; a field that is no number leaves its element unchanged; fields beyond `count` are
// ignored and missing ones leave their elements unchanged.
void ParseDoubleList(const std::string& text, std::vector<double>& values, int count);

// The host's byte order as an `Encoding` value: LITTLE_ENDIAN or BIG_ENDIAN.
int HostEncoding();

// ---- interpolation and precision codes (grids/interpolation.cpp) ----------------------------

// Rounding half away from zero: floor(x + 0.5) for x > 0, ceil(x - 0.5) for x < 0, 0 for 0.
double RoundHalfAway(double x);
// The valid precision codes: 0 to 8, 10, 11 and 99.
bool IsValidPrecisionCode(int code);
// The precision of a code in metres (0 for 0, 9, 99 and unknown codes).
double PrecisionCodeToValue(int code);
// The smallest code whose precision is at least `metres`; 99 above 5 m or for NaN.
int PrecisionValueToCode(double metres);
// Natural cubic spline through `n` values at unit spacing: second derivatives into `y2`, with
// `work` (n doubles) as scratch.
void SplineSecondDerivatives(const double* y, int n, double* y2, double* work);
// The spline at the 1-based position `x`; linear beyond the ends.
double SplineEvaluate(double x, const double* y, int n, const double* y2);
// The transformation of the vector that covers (lon, lat) (radians) with the smallest area; ties
// keep the earlier one; `transformations.end()` when none covers the point.
std::vector<Transformation>::iterator SelectSmallestCoveringGrid(
    double lon, double lat, std::vector<Transformation>& transformations);

// ---- Helmert (helmert.cpp) ------------------------------------------------------------------

// Applies the first seven values of `parameters` (TX, TY, TZ in metres, D, RX, RY, RZ in radians)
// to (X, Y, Z) in the direction `mode` (1 linearised forward, 2 linearised reverse, 3 exact
// inverse of mode 1); any other mode writes nothing.
void ApplyHelmert(int mode, const std::vector<double>& parameters, double X, double Y, double Z,
                  double* outX, double* outY, double* outZ);

#endif  // ORVEX_OPERATIONS_TRANSFORMATION_H
