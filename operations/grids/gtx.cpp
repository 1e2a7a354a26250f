// GTX vertical grids, the PROJ.4 format of NOAA's VDatum (ascii extension "gta", binary "gtx").
// Header: SouthBound WestBound SN_inc WE_inc (degrees), then the counts of lines and columns; the
// binary form stores them as four big-endian float64 and two big-endian int32 (40 bytes). The
// values follow, one per node, lines from south to north and each line from west to east; the
// binary values are big-endian float32 unless the sidecar's VALUES_TYPE says otherwise. The
// value -88.8888 marks an unknown node, compared in the stored type.
#include <cstdint>
#include <cstring>

#include "operations/grids/formats.h"

namespace {

constexpr double GtxUnknownValue = -88.8888;
constexpr int GtxHeaderBytes = 40;

// The big-endian number of sizeof(T) bytes at `bytes`.
template <class T>
T BigEndian(const unsigned char* bytes) {
    unsigned char ordered[sizeof(T)];
    const std::uint16_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        ordered[i] = first == 1 ? bytes[sizeof(T) - 1 - i] : bytes[i];
    }
    T value;
    std::memcpy(&value, ordered, sizeof(T));
    return value;
}

// The members that both forms set once their six header numbers are read.
void SetGtxGrid(Transformation& t) {
    SetSingleValueAsciiGrid(t, LAYOUT_SW2E2N);
    t.EastBound = t.WestBound + (static_cast<double>(t.N_col) - 1) * t.WE_inc;
    t.NorthBound = t.SouthBound + (static_cast<double>(t.N_lines) - 1) * t.SN_inc;
    t.VALUE_UNK = GtxUnknownValue;
    SetNodeCount(t);
}

}  // namespace

void Transformation::ReadHeaderGTA() {
    gridStream >> SouthBound >> WestBound >> SN_inc >> WE_inc >> N_lines >> N_col;
    if (!gridStream) return;
    SetGtxGrid(*this);
}

void Transformation::ReadHeaderGTX() {
    gridStream.seekg(0);
    dataOffset = 0;
    unsigned char header[GtxHeaderBytes];
    if (!gridStream.read(reinterpret_cast<char*>(header), GtxHeaderBytes)) return;
    SouthBound = BigEndian<double>(header);
    WestBound = BigEndian<double>(header + 8);
    SN_inc = BigEndian<double>(header + 16);
    WE_inc = BigEndian<double>(header + 24);
    N_lines = BigEndian<std::int32_t>(header + 32);
    N_col = BigEndian<std::int32_t>(header + 36);
    dataOffset = GtxHeaderBytes;
    SetGtxGrid(*this);
    Encoding = ENC_BIG_ENDIAN;
}
