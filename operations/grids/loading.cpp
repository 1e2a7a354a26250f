// Grid loading: the format and its defaults, the choice of the value accessors, the header limits
// every format goes through, the reading of ascii and binary node values and the native binary
// grid file.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <locale>
#include <string_view>
#include <system_error>

#include "model/files.h"
#include "model/log.h"
#include "model/names.h"
#include "model/numbers.h"
#include "model/progress.h"
#include "model/text.h"
#include "operations/transformation.h"

namespace {

constexpr int NativeVersion = 3;
constexpr int NativeVersionWithoutValueType = 2;
// Byte position of the data offset in a native binary file.
constexpr std::streamoff NativeDataOffsetPosition = 9;
// The longest fixed-width ascii value field.
constexpr int MaxFieldWidth = 19;
constexpr int MaxValuesPerNode = 14;
constexpr int MaxDescriptionLength = 255;
// Bytes of the node records decoded at a time when a binary grid is read into memory.
constexpr std::size_t ChunkBytes = 1 << 20;

bool HostIsLittleEndian() {
    const std::uint16_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

template <class T>
T ByteSwapped(T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// The value of type T stored at `at` in the file's byte order.
template <class T>
T Decoded(const unsigned char* at, bool swapped) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return swapped ? ByteSwapped(value) : value;
}

// The stored value of `valueType` at `at`, as a double.
double DecodedValue(int valueType, const unsigned char* at, bool swapped) {
    switch (valueType) {
        case VALUE_INTEGER2:
            return Decoded<std::int16_t>(at, swapped);
        case VALUE_INTEGER4:
            return Decoded<std::int32_t>(at, swapped);
        case VALUE_REAL4:
            return Decoded<float>(at, swapped);
        default:
            return Decoded<double>(at, swapped);
    }
}

// One value of type T in the stream's byte order; 0 when the read fails.
template <class T>
T ReadRaw(std::istream& stream) {
    T value{};
    if (!stream.read(reinterpret_cast<char*>(&value), sizeof(T))) return T{};
    return value;
}

template <class T>
void WriteRaw(std::ostream& stream, T value) {
    stream.write(reinterpret_cast<const char*>(&value), sizeof(T));
}

// The suffix that names a file in a message.
std::string InFile(const std::string& path) { return "\n(" + path + ")"; }

std::string LongText(long long value) { return std::to_string(value); }

// The size of a regular file; -1 when it cannot be had.
long long FileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return -1;
    return static_cast<long long>(size);
}

int ValueBytes(int valueType) {
    switch (valueType) {
        case VALUE_INTEGER2:
            return 2;
        case VALUE_INTEGER4:
        case VALUE_REAL4:
            return 4;
        default:
            return 8;
    }
}

bool IsBinaryGridType(int gridType) {
    return gridType == GRID_ORVEX_BIN || gridType == GRID_NTV2_BIN_LITTLE_ENDIAN ||
           gridType == GRID_NTV2_BIN_BIG_ENDIAN || gridType == GRID_GTX_BIN;
}

// The byte order of each format's values.
int FormatEncoding(int gridType) {
    switch (gridType) {
        case GRID_ORVEX_BIN:
            return HostEncoding();
        case GRID_NTV2_BIN_LITTLE_ENDIAN:
            return ENC_LITTLE_ENDIAN;
        case GRID_NTV2_BIN_BIG_ENDIAN:
        case GRID_GTX_BIN:
            return ENC_BIG_ENDIAN;
        default:
            return ENC_ASCII;
    }
}

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Parses a fixed-width field as "%hd", "%d", "%f" or "%lf" do in the classic locale
// (`NumberRule::kScanned`): leading white space skipped, then an optionally signed number; the
// rest of the field is ignored. Integers outside the range of their type are refused.
template <class T>
bool ParseField(const char* first, const char* last, T& value) {
    const std::string_view field(first, static_cast<std::size_t>(last - first));
    if constexpr (std::is_integral_v<T>) {
        return ReadInteger(field, NumberRule::kScanned, value);
    } else {
        double parsed = 0.0;
        if (!ReadNumber(field, NumberRule::kScanned, parsed)) return false;
        value = static_cast<T>(parsed);
        return true;
    }
}

// The modification time of a file, to the nanosecond.
struct ModificationTime {
    long long seconds = 0;
    long nanoseconds = 0;
};

ModificationTime TimeOf(const struct stat& status) {
    return {static_cast<long long>(status.st_mtim.tv_sec),
            static_cast<long>(status.st_mtim.tv_nsec)};
}

// The modification time of the regular file at `path`; false when there is none.
bool ModificationTimeOf(const std::string& path, ModificationTime* time) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    *time = TimeOf(status);
    return true;
}

// Gives the file at `path` the modification time `time`; false when that fails.
bool SetModificationTime(const std::string& path, long long seconds, long nanoseconds) {
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;  // the access time stays
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = nanoseconds;
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// Opens the regular file at `path` for reading, with its modification time; null when it cannot
// be opened or is no regular file (a pipe put in its place is not waited for).
std::shared_ptr<const GridDescriptor> OpenGridDescriptor(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    const ModificationTime time = TimeOf(status);
    try {
        return std::make_shared<const GridDescriptor>(descriptor, time.seconds, time.nanoseconds);
    } catch (...) {
        ::close(descriptor);
        throw;
    }
}

// Whether the file at `path` is the one open as `grid`.
bool PathNamesDescriptor(const std::string& path, const GridDescriptor& grid) {
    struct stat named {};
    struct stat opened {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(grid.descriptor, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// Opens `stream` on the very file that `grid` holds open: through the descriptor's own name
// where the system gives it one, else by `path` when that still names the same file.
bool OpenStreamOn(std::ifstream& stream, const GridDescriptor& grid, const std::string& path,
                  std::ios::openmode mode) {
    stream.clear();
    for (const char* folder : {"/proc/self/fd/", "/dev/fd/"}) {
        stream.open(folder + std::to_string(grid.descriptor), mode);
        if (stream.is_open()) {
            if (PathNamesDescriptor(folder + std::to_string(grid.descriptor), grid)) return true;
            stream.close();
        }
        stream.clear();
    }
    stream.open(path, mode);
    if (stream.is_open() && PathNamesDescriptor(path, grid)) return true;
    if (stream.is_open()) stream.close();
    stream.clear();
    return false;
}

// Reads `count` bytes at `offset` of the file open as `grid`, without moving any file position;
// false when fewer can be read.
bool ReadAt(const GridDescriptor& grid, unsigned char* buffer, std::size_t count,
            long long offset) {
    if (offset < 0) return false;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t read = ::pread(grid.descriptor, buffer + done, count - done,
                                     static_cast<off_t>(offset + static_cast<long long>(done)));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) return false;
        done += static_cast<std::size_t>(read);
    }
    return true;
}

// Maps the whole file open as `grid` read-only, when it is a regular file of at least `needed`
// bytes; null when it cannot be mapped (the caller then reads the file through the descriptor).
std::shared_ptr<const MappedGrid> MapGridFile(const GridDescriptor& grid, long long needed) {
    struct stat status {};
    if (::fstat(grid.descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        static_cast<long long>(status.st_size) < needed ||
        static_cast<unsigned long long>(status.st_size) > std::numeric_limits<std::size_t>::max()) {
        return nullptr;
    }
    const std::size_t size = static_cast<std::size_t>(status.st_size);
    void* address = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, grid.descriptor, 0);
    if (address == MAP_FAILED) return nullptr;
    try {
        return std::make_shared<const MappedGrid>(static_cast<const unsigned char*>(address), size);
    } catch (...) {
        ::munmap(address, size);
        return nullptr;
    }
}

}  // namespace

int HostEncoding() { return HostIsLittleEndian() ? ENC_LITTLE_ENDIAN : ENC_BIG_ENDIAN; }

MappedGrid::~MappedGrid() { ::munmap(const_cast<unsigned char*>(bytes), size); }

GridDescriptor::~GridDescriptor() { ::close(descriptor); }

// ---- value accessors ----------------------------------------------------------------------------

std::int32_t Transformation::ReadIntNative() { return ReadRaw<std::int32_t>(gridStream); }
std::int32_t Transformation::ReadIntSwapped() {
    return ByteSwapped(ReadRaw<std::int32_t>(gridStream));
}
double Transformation::ReadDoubleNative() { return ReadRaw<double>(gridStream); }
double Transformation::ReadDoubleSwapped() { return ByteSwapped(ReadRaw<double>(gridStream)); }
double Transformation::ReadInt16Native() { return ReadRaw<std::int16_t>(gridStream); }
double Transformation::ReadInt16Swapped() { return ByteSwapped(ReadRaw<std::int16_t>(gridStream)); }
double Transformation::ReadInt32Native() { return ReadRaw<std::int32_t>(gridStream); }
double Transformation::ReadInt32Swapped() { return ByteSwapped(ReadRaw<std::int32_t>(gridStream)); }
double Transformation::ReadFloatNative() { return ReadRaw<float>(gridStream); }
double Transformation::ReadFloatSwapped() { return ByteSwapped(ReadRaw<float>(gridStream)); }
double Transformation::ReadRealNative() { return ReadRaw<double>(gridStream); }
double Transformation::ReadRealSwapped() { return ByteSwapped(ReadRaw<double>(gridStream)); }

const GridValues& Transformation::HeldValues() const {
    static const GridValues none;
    return memoryValues ? *memoryValues : none;
}

GridValues& Transformation::OwnValues() {
    if (!memoryValues) {
        memoryValues = std::make_shared<GridValues>();
    } else if (memoryValues.use_count() > 1) {
        memoryValues = std::make_shared<GridValues>(*memoryValues);
    }
    return *memoryValues;
}

// An index beyond the values held reads as the unknown-value marker.
double Transformation::GetShort(std::size_t index) const {
    const std::vector<std::int16_t>& held = HeldValues().shortValues;
    return index < held.size() ? held[index] : VALUE_UNK;
}
double Transformation::GetInt(std::size_t index) const {
    const std::vector<std::int32_t>& held = HeldValues().intValues;
    return index < held.size() ? held[index] : VALUE_UNK;
}
double Transformation::GetFloat(std::size_t index) const {
    const std::vector<float>& held = HeldValues().floatValues;
    return index < held.size() ? held[index] : VALUE_UNK;
}
double Transformation::GetDouble(std::size_t index) const {
    const std::vector<double>& held = HeldValues().doubleValues;
    return index < held.size() ? held[index] : VALUE_UNK;
}

void Transformation::WriteIntNative(std::int32_t value) { WriteRaw(cacheStream, value); }
void Transformation::WriteIntSwapped(std::int32_t value) {
    WriteRaw(cacheStream, ByteSwapped(value));
}
void Transformation::WriteDoubleNative(double value) { WriteRaw(cacheStream, value); }
void Transformation::WriteDoubleSwapped(double value) { WriteRaw(cacheStream, ByteSwapped(value)); }

// ---- format and accessors -----------------------------------------------------------------------

void Transformation::InitGridType(int gridType) {
    if (gridType != GRID_UNDEFINED) {
        GridType = gridType;
    } else {
        std::string extension = ExtensionOfPath(GridFile);
        for (char& c : extension)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Extension (upper case) of each type, in the order of the GridType table; both NTv2
        // binary types share "GSB", which means the machine's byte order.
        GridType = GRID_UNDEFINED;
        for (int type = GRID_ORVEX_ASCII; type < GridTypeCount; ++type) {
            std::string known = GridTypeExtension[type];
            for (char& c : known)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (known == extension) {
                GridType = type;
                break;
            }
        }
        if (GridType == GRID_NTV2_BIN_LITTLE_ENDIAN && !HostIsLittleEndian()) {
            GridType = GRID_NTV2_BIN_BIG_ENDIAN;
        }
        if (GridType == GRID_UNDEFINED) {
            Encoding = ENC_ASCII;
            throw InitGridTypePrefix + IntToText(0) + MessageFragment[FRAG_INVALID] + "\n" + "(" +
                GridFile + ")";
        }
    }
    Encoding = FormatEncoding(GridType);
    switch (GridType) {
        case GRID_NTV2_BIN_LITTLE_ENDIAN:
        case GRID_NTV2_BIN_BIG_ENDIAN:
        case GRID_NTV2_ASCII:
            NODE_COORD_UNIT = SECONDS;
            INC_UNIT = SECONDS;
            EAST_TO_WEST = YESNO_YES;
            VALUES_LOCATION = LOCATION_NODE;
            Layout = LAYOUT_SE2W2N;
            NODE_COORD_WRITTEN = YESNO_NO;
            N_val = 4;
            ValueType = VALUE_REAL4;
            CODE_PREC = YESNO_NO;
            ValueUnit = SECONDS;
            return;
        case GRID_GRAVSOFT_ASCII:
            Layout = LAYOUT_NW2E2S;
            NODE_COORD_WRITTEN = YESNO_NO;
            N_val = 1;
            CODE_PREC = YESNO_NO;
            break;
        case GRID_GTX_ASCII:
        case GRID_GTX_BIN:
            Layout = LAYOUT_SW2E2N;
            NODE_COORD_WRITTEN = YESNO_NO;
            N_val = 1;
            CODE_PREC = YESNO_NO;
            // Binary GTX values are float32 unless the sidecar or the catalogue says otherwise.
            if (GridType == GRID_GTX_BIN &&
                (ValueType < VALUE_INTEGER2 || ValueType > VALUE_REAL8)) {
                ValueType = VALUE_REAL4;
            }
            break;
        default:
            break;
    }
    NODE_COORD_UNIT = DEGREES;
    INC_UNIT = DEGREES;
    EAST_TO_WEST = YESNO_NO;
    const bool nativeShifts =
        (GridType == GRID_ORVEX_ASCII || GridType == GRID_ORVEX_BIN) && N_val == 2;
    ValueUnit = nativeShifts ? SECONDS : METERS;
}

void Transformation::InitAccesElement(bool hostOrder) {
    if (hostOrder) Encoding = HostEncoding();
    if (ValueType < VALUE_INTEGER2 || ValueType > VALUE_REAL8) ValueType = VALUE_REAL8;
    valueSize = ValueBytes(ValueType);
    switch (ValueType) {
        case VALUE_INTEGER2:
            arrayGet = &Transformation::GetShort;
            break;
        case VALUE_INTEGER4:
            arrayGet = &Transformation::GetInt;
            break;
        case VALUE_REAL4:
            arrayGet = &Transformation::GetFloat;
            break;
        default:
            arrayGet = &Transformation::GetDouble;
            break;
    }
    if (Encoding == ENC_ASCII) return;
    if (Encoding != ENC_LITTLE_ENDIAN && Encoding != ENC_BIG_ENDIAN) {
        throw InitAccesElementPrefix + IntToText(Encoding) + MessageFragment[FRAG_INVALID] + "\n" +
            "(" + GridFile + ")";
    }
    const bool native = Encoding == HostEncoding();
    readInt = native ? &Transformation::ReadIntNative : &Transformation::ReadIntSwapped;
    readDouble = native ? &Transformation::ReadDoubleNative : &Transformation::ReadDoubleSwapped;
    writeInt = native ? &Transformation::WriteIntNative : &Transformation::WriteIntSwapped;
    writeDouble = native ? &Transformation::WriteDoubleNative : &Transformation::WriteDoubleSwapped;
    switch (ValueType) {
        case VALUE_INTEGER2:
            readValue =
                native ? &Transformation::ReadInt16Native : &Transformation::ReadInt16Swapped;
            break;
        case VALUE_INTEGER4:
            readValue =
                native ? &Transformation::ReadInt32Native : &Transformation::ReadInt32Swapped;
            break;
        case VALUE_REAL4:
            readValue =
                native ? &Transformation::ReadFloatNative : &Transformation::ReadFloatSwapped;
            break;
        default:
            readValue = native ? &Transformation::ReadRealNative : &Transformation::ReadRealSwapped;
            break;
    }
}

// ---- header limits ------------------------------------------------------------------------------

void Transformation::ValidateValuesPerNode(long long count) const {
    if (count < 0 || count > MaxValuesPerNode) {
        throw LoadGridPrefix + GridValuesPerNode + LongText(count) + MessageFragment[FRAG_INVALID] +
            InFile(GridFile);
    }
}

void Transformation::ValidateDescriptionLength(long long length) const {
    if (length < 0 || length > MaxDescriptionLength) {
        throw LoadGridPrefix + GridDescriptionLength + LongText(length) +
            MessageFragment[FRAG_INVALID] + InFile(GridFile);
    }
}

int Transformation::CountByRounding(double lower, double upper, double increment) {
    const double steps = (upper - lower) / increment;
    if (!std::isfinite(steps)) return 0;
    const double count = RoundHalfAway(steps) + 1.0;
    if (!(count >= 1.0 && count <= static_cast<double>(MaxGridNodes))) return 0;
    return static_cast<int>(count);
}

long long Transformation::BinaryDataEnd() const {
    const long long record =
        static_cast<long long>(ValueBytes(ValueType)) * N_val + (CODE_PREC ? 4 : 0);
    return static_cast<long long>(dataOffset) + static_cast<long long>(N_nodes) * record;
}

void Transformation::ValidateGridShape() {
    const std::string invalid = MessageFragment[FRAG_INVALID] + InFile(GridFile);
    if (!std::isfinite(WestBound) || !std::isfinite(EastBound) || !std::isfinite(SouthBound) ||
        !std::isfinite(NorthBound)) {
        throw LoadGridPrefix + GridBounds + DoubleToText(WestBound) + " " +
            DoubleToText(EastBound) + " " + DoubleToText(SouthBound) + " " +
            DoubleToText(NorthBound) + invalid;
    }
    if (!(WE_inc > 0.0) || !(SN_inc > 0.0) || !std::isfinite(WE_inc) || !std::isfinite(SN_inc)) {
        throw LoadGridPrefix + GridIncrements + DoubleToText(WE_inc) + " " + DoubleToText(SN_inc) +
            invalid;
    }
    ValidateValuesPerNode(N_val);
    const long long nodes = static_cast<long long>(N_col) * static_cast<long long>(N_lines);
    if (N_col < 1 || N_lines < 1 || nodes > MaxGridNodes) {
        throw LoadGridPrefix + GridColumnsLines + IntToText(N_col) + " x " + IntToText(N_lines) +
            invalid;
    }
    N_nodes = static_cast<int>(nodes);
    CODE_PREC = CODE_PREC != 0 ? YESNO_YES : YESNO_NO;
    NODE_COORD_WRITTEN = NODE_COORD_WRITTEN != 0 ? YESNO_YES : YESNO_NO;
    // The interpolation adds N_val offsets.
    TRANSLATION.resize(static_cast<std::size_t>(N_val), 0.0);

    const long long fileSize = FileSize(GridFile);
    if (Encoding == ENC_ASCII) {
        if (SEP == YESNO_NO && (valueSize < 1 || valueSize > MaxFieldWidth)) {
            throw LoadGridPrefix + GridFieldWidth + IntToText(valueSize) + invalid;
        }
        // Every value, node coordinate and precision code takes at least one character.
        const long long items = N_val + (NODE_COORD_WRITTEN ? 2 : 0) + (CODE_PREC ? 1 : 0);
        if (fileSize < 0 || nodes * items > fileSize) {
            throw LoadGridPrefix + GridDataBeyondFile + LongText(nodes * items) + invalid;
        }
        return;
    }
    if (ValueType < VALUE_INTEGER2 || ValueType > VALUE_REAL8) {
        throw LoadGridPrefix + GridValueType + IntToText(ValueType) + invalid;
    }
    if (dataOffset < 0) throw LoadGridPrefix + GridDataOffset + IntToText(dataOffset) + invalid;
    const long long end = BinaryDataEnd();
    if (fileSize < 0 || end > fileSize) {
        throw LoadGridPrefix + GridDataBeyondFile + LongText(end) + invalid;
    }
}

// ---- loading ------------------------------------------------------------------------------------

namespace {

// A native binary copy that could not be finished (a disk that fills up): the path of the copy.
struct CopyNotWritten {
    std::string nativePath;
};

// A notice of the grid loader, where the grid notices go: to the front end when there is one,
// else to standard error on a line of its own, so that standard output holds the results alone.
void ShowGridNotice(MessageBearer* bearer, const std::string& notice) {
    if (bearer != nullptr) {
        bearer->DisplayMessage(notice);
    } else {
        ConsoleProgressLine().Clear();
        std::cerr << notice << std::endl;
    }
}

// Whether a native binary copy written at `path` would replace a file that is no copy of this
// grid: one that the current run reads or writes (its source, target, follow-up file, log,
// catalogue, grids, sidecars, boundary file), or one that does not begin as a native binary grid
// does (a file of the user's that only bears the name). An empty file holds nothing to lose; a
// folder or a pipe is left to the writer, which cannot take it.
bool CopyWouldReplaceAnotherFile(const std::string& path) {
    const FileIdentity identity = IdentityOf(path);
    // The files of a run are known while it runs (a load outside a run has none).
    if (CurrentRunLog().Active()) {
        const RunInputFiles& run = CurrentRunInputs();
        for (const RunInputFiles::Entry& entry : run.Entries()) {
            if (SameFile(identity, entry.identity)) return true;
        }
        for (const std::string& output : run.Outputs()) {
            if (SameFile(identity, IdentityOf(output))) return true;
        }
        const std::string log = CurrentRunLog().Path();
        if (!log.empty() && SameFile(identity, IdentityOf(log))) return true;
    }
    if (!identity.exists || !IsRegularFilePath(path)) return false;
    std::ifstream existing(path, std::ios::binary);
    char head[5] = {};
    existing.read(head, sizeof head);
    const std::streamsize read = existing.gcount();
    if (read == 0) return false;
    return read != static_cast<std::streamsize>(sizeof head) ||
           std::memcmp(head, NativeGridMagic.c_str(), sizeof head) != 0;
}

}  // namespace

void Transformation::ClearValues() {
    memoryValues.reset();
    mappedGrid.reset();
    gridDescriptor.reset();
}

int Transformation::LoadGrid(int loadingType) {
    try {
        return LoadGridFile(loadingType, false);
    } catch (const std::bad_alloc&) {
        // Whatever was sized is given back before the text is built.
        ClearValues();
        if (gridStream.is_open()) gridStream.close();
        gridStream.clear();
        if (cacheStream.is_open()) cacheStream.close();
        cacheStream.clear();
        throw GridNotEnoughMemory + GridFile;
    }
}

void Transformation::RequireReadableGridFile() const {
    std::error_code error;
    if (!std::filesystem::exists(GridFile, error)) {
        throw LoadGridPrefix + GridFile + MessageFragment[FRAG_NOT_FOUND] + "\n";
    }
    // Only a regular file is opened: a pipe would block the run for ever.
    if (!IsRegularFilePath(GridFile)) {
        throw LoadGridPrefix + MessageFragment[FRAG_CANNOT_OPEN] + "\n" + GridFile;
    }
    std::ifstream probe(GridFile, std::ios::binary);
    if (!probe.is_open())
        throw LoadGridPrefix + MessageFragment[FRAG_CANNOT_OPEN] + "\n" + GridFile;
    NoteInputFile(GridFile);
}

int Transformation::LoadGridFile(int loadingType, bool fromNativeCopy) {
    if (Layout == LAYOUT_CONSTANT) return 0;
    if (GridFile.empty()) throw GridFileLabel + MessageFragment[FRAG_UNINITIALIZED];
    RequireReadableGridFile();
    // A repeated load starts afresh from the file.
    if (gridStream.is_open()) gridStream.close();
    gridStream.clear();
    if (cacheStream.is_open()) cacheStream.close();
    cacheStream.clear();
    ClearValues();
    turnColumns = -1;

    LoadingType = loadingType;
    InitGridType(GridType);
    const std::string gridFile = GridFile;
    const bool sidecar = ReadXmlGridHeader("") == 0;
    // A sidecar that names another grid file names one that must exist as well.
    if (GridFile != gridFile) {
        if (GridFile.empty()) throw GridFileLabel + MessageFragment[FRAG_UNINITIALIZED];
        RequireReadableGridFile();
    }
    // The mode is the caller's: a sidecar's LOADING does not change what is loaded.
    LoadingType = loadingType;
    InitAccesElement(false);

    if (loadingType == LOAD_XML) {
        if (!sidecar) {
            throw XmlLabel + MessageFragment[FRAG_NOT_FOUND] +
                InFile(ReplaceExtension(GridFile, "xml"));
        }
        return 0;
    }

    // A failure leaves no grid file open.
    try {
        return ReadGridFile(loadingType, fromNativeCopy, sidecar);
    } catch (...) {
        if (gridStream.is_open()) gridStream.close();
        gridStream.clear();
        gridDescriptor.reset();
        mappedGrid.reset();
        throw;
    }
}

int Transformation::ReadGridFile(int loadingType, bool fromNativeCopy, bool sidecar) {
    // The header reader of each format (grids/native.cpp and grids/<format>.cpp).
    const std::ios::openmode mode =
        IsBinaryGridType(GridType) ? std::ios::in | std::ios::binary : std::ios::in;
    switch (GridType) {
        case GRID_ORVEX_ASCII:
        case GRID_ORVEX_BIN:
        case GRID_GRAVSOFT_ASCII:
        case GRID_SURFER_ASCII:
        case GRID_NTV2_BIN_LITTLE_ENDIAN:
        case GRID_NTV2_BIN_BIG_ENDIAN:
        case GRID_NTV2_ASCII:
        case GRID_ESRI:
        case GRID_EGM:
        case GRID_DIS:
        case GRID_GTX_ASCII:
        case GRID_GTX_BIN:
            // The file is opened once: its header, its nodes and, in BINARY loading, every node
            // read later come from this file, whatever is renamed over its path meanwhile.
            gridDescriptor = OpenGridDescriptor(GridFile);
            if (!gridDescriptor || !OpenStreamOn(gridStream, *gridDescriptor, GridFile, mode)) {
                gridDescriptor.reset();
                gridStream.clear();
                throw LoadGridPrefix + MessageFragment[FRAG_CANNOT_OPEN] + "\n" + GridFile;
            }
            gridStream.imbue(std::locale::classic());
            switch (GridType) {
                case GRID_ORVEX_ASCII:
                    ReadHeaderTAC();
                    break;
                case GRID_ORVEX_BIN:
                    ReadHeaderTBC();
                    break;
                case GRID_GRAVSOFT_ASCII:
                    ReadHeaderGRA();
                    break;
                case GRID_SURFER_ASCII:
                    ReadHeaderGRD();
                    break;
                case GRID_NTV2_ASCII:
                    ReadHeaderGSA();
                    // An NTv2 ascii grid is always held in memory.
                    if (loadingType == LOAD_BINARY) loadingType = LOAD_ARRAY;
                    LoadingType = loadingType;
                    break;
                case GRID_ESRI:
                    ReadHeaderASC();
                    break;
                case GRID_EGM:
                    ReadHeaderEGM();
                    break;
                case GRID_DIS:
                    ReadHeaderDIS();
                    break;
                case GRID_GTX_ASCII:
                    ReadHeaderGTA();
                    break;
                case GRID_GTX_BIN:
                    ReadHeaderGTX();
                    break;
                default:
                    ReadHeaderGSB();
                    break;
            }
            break;
        default:
            throw GridTypeLabel + MessageFragment[FRAG_UNINITIALIZED] + InFile(GridFile);
    }
    if (gridStream.fail() || gridStream.bad()) throw LoadGridHeaderError + InFile(GridFile);

    // The accessors fit the value type and byte order that the header gave; a fixed-width ascii
    // grid keeps the field width that its header reader set.
    if (ValueType >= VALUE_INTEGER2 && ValueType <= VALUE_REAL8) {
        const int fieldWidth = valueSize;
        InitAccesElement(false);
        if (Encoding == ENC_ASCII) valueSize = fieldWidth;
    }
    // An ascii grid to be read on demand is checked when its native binary copy is loaded.
    if (Encoding != ENC_ASCII || loadingType != LOAD_BINARY) {
        std::string report = CheckHeader(true);
        if (!report.empty()) {
            if (sidecar) report += FromHeaderOrXml;
            throw report;
        }
    }
    ValidateGridShape();

    if (loadingType == LOAD_HEADER) {
        gridStream.close();
        gridStream.clear();
        gridDescriptor.reset();
        return 0;
    }
    if (Encoding == ENC_ASCII) {
        if (fromNativeCopy) throw LoadGridPrefix + GridCopyNotBinary + InFile(GridFile);
        try {
            ReadAsciiGrid();
        } catch (const CopyNotWritten& failure) {
            // A copy that cannot be finished is no copy: the grid is read into memory.
            ShowGridNotice(messageBearer, GridCopyFallbackNotice + failure.nativePath);
            return LoadGridFile(LOAD_ARRAY, false);
        }
        if (LoadingType == LOAD_BINARY) return LoadGridFile(LOAD_BINARY, true);
        // A grid whose copy could not be written is in memory: it is checked as ARRAY loading
        // checks it.
        if (loadingType == LOAD_BINARY) {
            std::string report = CheckHeader(true);
            if (!report.empty()) {
                if (sidecar) report += FromHeaderOrXml;
                throw report;
            }
        }
    } else {
        LoadBinaryFile();
    }
    return 0;
}

void Transformation::SizeHeldValues(std::size_t values, std::size_t nodes) {
    GridValues& held = OwnValues();
    switch (ValueType) {
        case VALUE_INTEGER2:
            held.shortValues.assign(values, 0);
            break;
        case VALUE_INTEGER4:
            held.intValues.assign(values, 0);
            break;
        case VALUE_REAL4:
            held.floatValues.assign(values, 0.0f);
            break;
        default:
            held.doubleValues.assign(values, 0.0);
            break;
    }
    if (CODE_PREC) held.precisionCodes.assign(nodes, 0);
}

// The copy serves only when it is a regular file that has its grid's modification time (the copy
// was written from the grid as it is now: the writer gives it that time), whose header agrees
// with the grid's in full (bounds, increments, layout, flags, values, translations, description)
// and whose size is that of its nodes. A copy of any other time is rebuilt, an older one as a
// newer one: a grid whose time was set back is a grid changed all the same.
bool Transformation::NativeCopyIsSound(const std::string& path, const GridDescriptor& grid) const {
    ModificationTime copyTime;
    if (!ModificationTimeOf(path, &copyTime)) return false;
    if (copyTime.seconds != grid.modifiedSeconds ||
        copyTime.nanoseconds != grid.modifiedNanoseconds) {
        return false;
    }
    Transformation probe;
    probe.GridFile = path;
    probe.gridStream.open(path, std::ios::in | std::ios::binary);
    if (!probe.gridStream.is_open()) return false;
    try {
        probe.InitGridType(GRID_ORVEX_BIN);
        probe.InitAccesElement(false);
        probe.ReadHeaderTBC();
        if (probe.gridStream.fail()) return false;
        probe.InitAccesElement(false);
        probe.ValidateGridShape();
    } catch (const std::string&) {
        return false;
    }
    std::vector<double> translation(static_cast<std::size_t>(std::max(N_val, 0)), 0.0);
    for (std::size_t i = 0; i < translation.size() && i < TRANSLATION.size(); ++i) {
        translation[i] = TRANSLATION[i];
    }
    return probe.BinaryDataEnd() == FileSize(path) && probe.N_col == N_col &&
           probe.N_lines == N_lines && probe.N_val == N_val && probe.ValueType == ValueType &&
           probe.CODE_PREC == (CODE_PREC ? YESNO_YES : YESNO_NO) && probe.Layout == Layout &&
           probe.NODE_COORD_WRITTEN == NODE_COORD_WRITTEN && probe.WestBound == WestBound &&
           probe.EastBound == EastBound && probe.SouthBound == SouthBound &&
           probe.NorthBound == NorthBound && probe.WE_inc == WE_inc && probe.SN_inc == SN_inc &&
           probe.TRANSLATION == translation &&
           probe.DESC == DESC.substr(0, std::min<std::size_t>(DESC.size(), MaxDescriptionLength));
}

// What the steps of `ReadAsciiGrid` hand on to each other.
struct Transformation::AsciiGridRead {
    int fieldWidth = 0;        // the width of a fixed-width value field, as the header gave it
    bool fixedWidth = false;   // values in fixed-width fields (SEP NO), else blank-separated
    std::string savedMessage;  // the bearer's text, given back at the end
    bool toBinary = false;     // the values go to the native binary copy, else into memory
    std::string asciiPath;     // the ascii grid, which the object names again after a failure
    int asciiGridType = 0;
    std::string nativePath;     // where its native binary copy goes
    ReplacementFile copy;       // the native binary copy while it is written
    long long gridSeconds = 0;  // the grid's modification time, which its copy takes
    long gridNanoseconds = 0;
    GridValues* held = nullptr;  // the values held in memory, when they are not copied
};

namespace {

// Reads the next value of an ascii grid: a blank-delimited number, or, with `fixedWidth`, the
// next `fieldWidth` characters of the line (a field ends early at any line end: LF, CR or CR LF).
// Returns false when none can be read.
template <class T>
bool ReadAsciiValue(std::istream& grid, bool fixedWidth, int fieldWidth, T& value) {
    if (!fixedWidth) return static_cast<bool>(grid >> value);
    char field[MaxFieldWidth + 1];
    int length = 0;
    while (length < fieldWidth) {
        const int c = grid.peek();
        if (c == std::char_traits<char>::eof() || c == '\n' || c == '\r') break;
        field[length++] = static_cast<char>(grid.get());
    }
    if (!ParseField(field, field + length, value)) {
        grid.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

// Reads one value of type T of an ascii grid and writes it to the native binary copy `copy`, or,
// without one, stores it at `at` of `held`.
template <class T>
void TakeAsciiValue(std::istream& grid, bool fixedWidth, int fieldWidth, std::ostream* copy,
                    std::vector<T>* held, std::size_t at) {
    T value = 0;
    if (!ReadAsciiValue(grid, fixedWidth, fieldWidth, value)) return;
    if (copy != nullptr) {
        WriteRaw(*copy, value);
    } else {
        (*held)[at] = value;
    }
}

}  // namespace

void Transformation::ReadAsciiGrid() {
    AsciiGridRead read;
    BeginAsciiGridRead(read);
    if (read.toBinary && ReuseSoundNativeCopy(read)) return;
    if (read.toBinary) OpenNativeCopy(read);
    PrepareAsciiValueStore(read);
    ReadAsciiNodes(read);
    FinishAsciiGrid(read);
}

void Transformation::BeginAsciiGridRead(AsciiGridRead& read) {
    read.fieldWidth = valueSize;
    read.fixedWidth = SEP == YESNO_NO;
    read.savedMessage = messageBearer != nullptr ? messageBearer->message : "";
    read.toBinary = LoadingType == LOAD_BINARY;
    read.asciiPath = GridFile;
    read.asciiGridType = GridType;
}

bool Transformation::ReuseSoundNativeCopy(AsciiGridRead& read) {
    read.nativePath = ReplaceExtension(read.asciiPath, GridTypeExtension[GRID_ORVEX_BIN]);
    if (read.nativePath == read.asciiPath) {
        gridStream.close();
        gridStream.clear();
        throw ReadAsciiGridPrefix + GridCopySameAsSource + InFile(read.asciiPath);
    }
    // The time of the grid as it is read: taken from the file whose nodes are read, when it was
    // opened, before any node is read. A grid changed while it is read gives a copy of its old
    // time, which the next load rebuilds.
    if (!gridDescriptor) gridDescriptor = OpenGridDescriptor(read.asciiPath);
    if (!gridDescriptor) {
        gridStream.close();
        gridStream.clear();
        throw LoadGridPrefix + MessageFragment[FRAG_CANNOT_OPEN] + "\n" + read.asciiPath;
    }
    read.gridSeconds = gridDescriptor->modifiedSeconds;
    read.gridNanoseconds = gridDescriptor->modifiedNanoseconds;
    if (!NativeCopyIsSound(read.nativePath, *gridDescriptor)) return false;
    GridType = GRID_ORVEX_BIN;
    Encoding = HostEncoding();
    GridFile = read.nativePath;
    gridStream.close();
    gridStream.clear();
    gridDescriptor.reset();
    return true;
}

void Transformation::OpenNativeCopy(AsciiGridRead& read) {
    if (CopyWouldReplaceAnotherFile(read.nativePath) || !read.copy.Create(read.nativePath) ||
        read.copy.Direct() || !read.copy.Open(cacheStream)) {
        // The folder takes no copy, or the copy would replace a file that is none (one of the
        // run's own files, say): the grid is read into memory as ARRAY loading does.
        read.copy.Discard();
        cacheStream.clear();
        ShowGridNotice(messageBearer, GridCopyFallbackNotice + read.nativePath);
        LoadingType = LOAD_ARRAY;
        read.toBinary = false;
    }
}

void Transformation::PrepareAsciiValueStore(AsciiGridRead& read) {
    if (read.toBinary) {
        GridType = GRID_ORVEX_BIN;
        Encoding = HostEncoding();
        GridFile = read.copy.Target();
        if (messageBearer != nullptr) {
            messageBearer->DisplayMessage(read.asciiPath + GridCopyArrow + GridFile +
                                          GridCopyEllipsis);
        }
        InitAccesElement(true);
        WriteHeaderTBC();
        return;
    }
    Encoding = ENC_ASCII;
    const long long nodes = N_nodes;
    SizeHeldValues(static_cast<std::size_t>(nodes) * N_val, static_cast<std::size_t>(nodes));
    read.held = &OwnValues();
}

void Transformation::ReadAsciiNodes(AsciiGridRead& read) {
    const long long nodes = N_nodes;
    long long progress = -1;
    // Nodes that hold nothing to read (no value, coordinate or code) leave nothing to do.
    const bool nodesHoldItems = N_val > 0 || NODE_COORD_WRITTEN || CODE_PREC;
    for (long long node = 0; nodesHoldItems && node < nodes; ++node) {
        ReadAsciiNode(read, node);
        if (gridStream.fail()) {
            const std::string what = gridStream.eof() ? GridEndsBeforeNode : GridUnreadableValue;
            FailAsciiGrid(read, ReadAsciiGridPrefix + what + LongText(node + 1) + GridOfNodes +
                                    LongText(nodes) + InFile(read.asciiPath));
        }
        ShowAsciiGridProgress(read, node, &progress);
    }
}

void Transformation::ReadAsciiNode(AsciiGridRead& read, long long node) {
    if (rowMarker != 0 && node > 0 && node % N_col == 0) {
        gridStream >> std::ws;
        while (gridStream.peek() != std::char_traits<char>::eof() && !IsBlank(gridStream.peek())) {
            gridStream.get();
        }
    }
    if (NODE_COORD_WRITTEN) {
        double coordinate = 0.0;
        gridStream >> coordinate >> coordinate;
    }
    std::ostream* copy = read.toBinary ? &cacheStream : nullptr;
    GridValues* held = read.held;
    const std::size_t base = static_cast<std::size_t>(node) * N_val;
    for (int i = 0; i < N_val && gridStream; ++i) {
        const std::size_t at = base + i;
        switch (ValueType) {
            case VALUE_INTEGER2:
                TakeAsciiValue(gridStream, read.fixedWidth, read.fieldWidth, copy,
                               held ? &held->shortValues : nullptr, at);
                break;
            case VALUE_INTEGER4:
                TakeAsciiValue(gridStream, read.fixedWidth, read.fieldWidth, copy,
                               held ? &held->intValues : nullptr, at);
                break;
            case VALUE_REAL4:
                TakeAsciiValue(gridStream, read.fixedWidth, read.fieldWidth, copy,
                               held ? &held->floatValues : nullptr, at);
                break;
            default:
                TakeAsciiValue(gridStream, read.fixedWidth, read.fieldWidth, copy,
                               held ? &held->doubleValues : nullptr, at);
                break;
        }
    }
    if (CODE_PREC && gridStream) {
        std::int32_t code = 0;
        if (gridStream >> code) {
            if (copy != nullptr) {
                WriteRaw(*copy, code);
            } else {
                held->precisionCodes[static_cast<std::size_t>(node)] = code;
            }
        }
    }
}

void Transformation::ShowAsciiGridProgress(const AsciiGridRead& read, long long node,
                                           long long* progress) {
    // A message each hundredth of the nodes, giving the share of the nodes read so far (once per
    // percent when the grid has fewer than 10000 nodes).
    const long long nodes = N_nodes;
    const long long period = nodes / 100;
    const long long percent = period > 0 ? (node + 1) * 100 / nodes : *progress;
    if (period > 0 && (node + 1) % period == 0 && percent != *progress) {
        *progress = percent;
        const std::string message = (read.toBinary ? read.asciiPath : std::string()) +
                                    GridCopyArrow + GridFile + GridCopyEllipsis + " " +
                                    LongText(percent) + GridProgressPercent;
        if (messageBearer != nullptr) {
            messageBearer->DisplayMessage(message);
        } else {
            ConsoleProgressLine().Show(message);
        }
    }
}

void Transformation::FinishAsciiGrid(AsciiGridRead& read) {
    gridStream.close();
    gridStream.clear();
    gridDescriptor.reset();
    if (read.toBinary) {
        cacheStream.close();
        if (cacheStream.fail()) NativeCopyNotWritten(read);
        cacheStream.clear();
        // The copy is the grid as it was read: it takes the grid's time (a rename keeps it).
        if (!SetModificationTime(read.copy.WritePath(), read.gridSeconds, read.gridNanoseconds)) {
            NativeCopyNotWritten(read);
        }
        if (!read.copy.Commit()) NativeCopyNotWritten(read);
    }
    if (messageBearer != nullptr) {
        messageBearer->DisplayMessage(read.savedMessage);
    } else {
        ConsoleProgressLine().Clear();
    }
}

// On failure the object names its ascii grid again and no partial copy is left behind.
void Transformation::FailAsciiGrid(AsciiGridRead& read, const std::string& text) {
    gridStream.close();
    gridStream.clear();
    if (cacheStream.is_open()) cacheStream.close();
    cacheStream.clear();
    read.copy.Discard();
    GridFile = read.asciiPath;
    GridType = read.asciiGridType;
    Encoding = ENC_ASCII;
    ClearValues();
    throw text;
}

// A copy whose bytes did not all reach the disk: the same, and the load starts again in memory.
void Transformation::NativeCopyNotWritten(AsciiGridRead& read) {
    const std::string nativePath = GridFile;
    if (messageBearer != nullptr) messageBearer->message = read.savedMessage;
    try {
        FailAsciiGrid(read, std::string());
    } catch (const std::string&) {
        throw CopyNotWritten{nativePath};
    }
}

void Transformation::LoadBinaryFile() {
    // The file whose header was read; opened here only when the header came from elsewhere.
    if (!gridDescriptor) gridDescriptor = OpenGridDescriptor(GridFile);
    if (!gridDescriptor) {
        if (gridStream.is_open()) gridStream.close();
        gridStream.clear();
        throw LoadBinaryFilePrefix + MessageFragment[FRAG_CANNOT_OPEN] + " " + GridFile;
    }
    if (LoadingType == LOAD_BINARY) {
        // The nodes are read from the file's pages, shared with every copy; a file that is
        // shorter than its header says, or that cannot be mapped, is read through the
        // descriptor, shared with every copy too. No stream stays open.
        if (gridStream.is_open()) gridStream.close();
        gridStream.clear();
        const long long record =
            static_cast<long long>(ValueBytes(ValueType)) * N_val + (CODE_PREC ? 4 : 0);
        mappedGrid.reset();
        if (record == recordSize) mappedGrid = MapGridFile(*gridDescriptor, BinaryDataEnd());
        return;
    }
    if (!gridStream.is_open() &&
        !OpenStreamOn(gridStream, *gridDescriptor, GridFile, std::ios::in | std::ios::binary)) {
        gridDescriptor.reset();
        throw LoadBinaryFilePrefix + MessageFragment[FRAG_CANNOT_OPEN] + " " + GridFile;
    }
    gridStream.clear();

    ShowGridNotice(messageBearer, LoadingGridText + " " + GridFile + GridLoadingEllipsis);
    const std::size_t nodes = static_cast<std::size_t>(N_nodes);
    SizeHeldValues(nodes * static_cast<std::size_t>(N_val), nodes);
    GridValues& held = OwnValues();

    // The node records are read a chunk at a time and decoded from the file's byte order.
    const bool swapped = Encoding != HostEncoding();
    const std::size_t bytes = static_cast<std::size_t>(ValueBytes(ValueType));
    const std::size_t record = bytes * static_cast<std::size_t>(N_val) + (CODE_PREC ? 4 : 0);
    gridStream.seekg(dataOffset);
    std::vector<char> buffer;
    const std::size_t perChunk = record > 0 ? std::max<std::size_t>(1, ChunkBytes / record) : nodes;
    for (std::size_t first = 0; record > 0 && first < nodes; first += perChunk) {
        const std::size_t count = std::min(perChunk, nodes - first);
        buffer.resize(count * record);
        if (!gridStream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
            const long long read = gridStream.gcount();
            gridStream.close();
            gridStream.clear();
            ClearValues();
            throw LoadBinaryFilePrefix + GridEndsBeforeNode +
                LongText(static_cast<long long>(first) +
                         (record ? read / static_cast<long long>(record) : 0) + 1) +
                GridOfNodes + LongText(static_cast<long long>(nodes)) + InFile(GridFile);
        }
        const unsigned char* cursor = reinterpret_cast<const unsigned char*>(buffer.data());
        for (std::size_t node = first; node < first + count; ++node) {
            for (std::size_t i = 0; i < static_cast<std::size_t>(N_val); ++i, cursor += bytes) {
                const std::size_t at = node * static_cast<std::size_t>(N_val) + i;
                switch (ValueType) {
                    case VALUE_INTEGER2:
                        held.shortValues[at] = Decoded<std::int16_t>(cursor, swapped);
                        break;
                    case VALUE_INTEGER4:
                        held.intValues[at] = Decoded<std::int32_t>(cursor, swapped);
                        break;
                    case VALUE_REAL4:
                        held.floatValues[at] = Decoded<float>(cursor, swapped);
                        break;
                    default:
                        held.doubleValues[at] = Decoded<double>(cursor, swapped);
                        break;
                }
            }
            if (CODE_PREC) {
                // The precision codes are stored in the machine's order.
                held.precisionCodes[node] = Decoded<std::int32_t>(cursor, false);
                cursor += sizeof(std::int32_t);
            }
        }
    }
    Encoding = ENC_UNDEFINED;
    gridStream.close();
    gridStream.clear();
    gridDescriptor.reset();
}

bool Transformation::ReadNodeRecord(long long index, double* values, int* code) {
    // Only the file that was loaded is read: a grid never loaded has none.
    if (!mappedGrid && !gridDescriptor) {
        throw ElementPrefix + MessageFragment[FRAG_CANNOT_OPEN] + " " + GridFile;
    }
    *code = 0;
    if (index < 0 || index >= N_nodes || dataOffset < 0 || recordSize < 0 || N_val < 0 ||
        N_val > MaxValuesPerNode) {
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(ValueBytes(ValueType));
    const std::size_t count = static_cast<std::size_t>(N_val);
    const std::size_t length = count * bytes + (CODE_PREC ? 4 : 0);
    const std::size_t at = static_cast<std::size_t>(dataOffset) +
                           static_cast<std::size_t>(index) * static_cast<std::size_t>(recordSize);
    const unsigned char* cursor = nullptr;
    unsigned char record[MaxValuesPerNode * sizeof(double) + sizeof(std::int32_t)];
    if (mappedGrid) {
        // Never beyond the map, whatever the members say.
        if (at + length > mappedGrid->size) return false;
        cursor = mappedGrid->bytes + at;
    } else {
        // A positioned read moves no shared file position, so copies read on any thread.
        if (!ReadAt(*gridDescriptor, record, length, static_cast<long long>(at))) return false;
        cursor = record;
    }
    const bool swapped = Encoding != HostEncoding();
    for (std::size_t i = 0; i < count; ++i, cursor += bytes) {
        values[i] = DecodedValue(ValueType, cursor, swapped);
    }
    if (CODE_PREC) *code = Decoded<std::int32_t>(cursor, false);
    return true;
}

// ---- native binary grid file --------------------------------------------------------------------

std::string Transformation::ReadChars(int count) {
    char bytes[MaxDescriptionLength] = {};
    count = std::clamp(count, 0, MaxDescriptionLength);
    gridStream.read(bytes, count);
    const std::size_t read = static_cast<std::size_t>(gridStream.gcount());
    return std::string(bytes, std::find(bytes, bytes + read, '\0'));
}

void Transformation::WritePaddedString(const std::string& text, int length) {
    if (length <= 0) return;
    std::string padded = text.substr(0, static_cast<std::size_t>(length));
    padded.resize(static_cast<std::size_t>(length), ' ');
    cacheStream.write(padded.data(), static_cast<std::streamsize>(padded.size()));
}

void Transformation::ReadHeaderTBC() {
    if (!gridStream.is_open()) {
        gridStream.clear();
        gridStream.open(GridFile, std::ios::in | std::ios::binary);
        if (!gridStream.is_open()) {
            gridStream.clear();
            throw ReadHeaderTBCPrefix + MessageFragment[FRAG_CANNOT_OPEN] + " " + GridFile;
        }
    }
    // The native binary file is written in the byte order of the machine.
    Encoding = HostEncoding();
    InitAccesElement(false);
    gridStream.seekg(0);
    const std::string magic = ReadChars(static_cast<int>(NativeGridMagic.size()) + 1);
    if (magic != NativeGridMagic) {
        throw PointReadStatus[READ_TAG_NOT_FOUND] + " " + NativeGridMagic + "[" + magic + "]" +
            "(" + GridFile + ")";
    }
    const std::int32_t version = ReadIntNative();
    if (!gridStream) return;
    if (version != NativeVersion && version != NativeVersionWithoutValueType) {
        throw IntToText(version) + " " + MessageFragment[FRAG_BAD_VERSION_NUMBER] +
            InFile(GridFile);
    }
    dataOffset = version == NativeVersion ? ReadIntNative() : (this->*readInt)();
    WestBound = (this->*readDouble)();
    EastBound = (this->*readDouble)();
    SouthBound = (this->*readDouble)();
    NorthBound = (this->*readDouble)();
    WE_inc = (this->*readDouble)();
    SN_inc = (this->*readDouble)();
    Layout = (this->*readInt)();
    NODE_COORD_WRITTEN = (this->*readInt)();
    N_val = (this->*readInt)();
    ValueType = version == NativeVersion ? (this->*readInt)() : static_cast<int>(VALUE_REAL8);
    CODE_PREC = (this->*readInt)() != 0 ? YESNO_YES : YESNO_NO;
    if (!gridStream) return;
    ValidateValuesPerNode(N_val);
    TRANSLATION.assign(static_cast<std::size_t>(N_val), 0.0);
    for (double& offset : TRANSLATION) offset = (this->*readDouble)();
    const std::int32_t length = (this->*readInt)();
    if (!gridStream) return;
    ValidateDescriptionLength(length);
    DESC = ReadChars(length);
    if (!gridStream) return;
    if (static_cast<long long>(dataOffset) < static_cast<long long>(gridStream.tellg())) {
        throw LoadGridPrefix + GridDataOffset + IntToText(dataOffset) +
            MessageFragment[FRAG_INVALID] + InFile(GridFile);
    }
    CompleteNativeHeader();
}

void Transformation::WriteHeaderTBC() {
    cacheStream.write(NativeGridMagic.c_str(),
                      static_cast<std::streamsize>(NativeGridMagic.size() + 1));
    (this->*writeInt)(NativeVersion);
    dataOffset = 0;
    (this->*writeInt)(0);
    (this->*writeDouble)(WestBound);
    (this->*writeDouble)(EastBound);
    (this->*writeDouble)(SouthBound);
    (this->*writeDouble)(NorthBound);
    (this->*writeDouble)(WE_inc);
    (this->*writeDouble)(SN_inc);
    (this->*writeInt)(Layout);
    (this->*writeInt)(NODE_COORD_WRITTEN);
    (this->*writeInt)(N_val);
    (this->*writeInt)(ValueType);
    (this->*writeInt)(CODE_PREC);
    for (int i = 0; i < N_val; ++i) {
        (this->*writeDouble)(static_cast<std::size_t>(i) < TRANSLATION.size() ? TRANSLATION[i]
                                                                              : 0.0);
    }
    // The file keeps at most 255 bytes of the description.
    const int length = static_cast<int>(std::min<std::size_t>(DESC.size(), MaxDescriptionLength));
    (this->*writeInt)(length);
    WritePaddedString(DESC, length);
    dataOffset = static_cast<int>(cacheStream.tellp());
    cacheStream.seekp(NativeDataOffsetPosition);
    (this->*writeInt)(dataOffset);
    cacheStream.seekp(dataOffset);
}
