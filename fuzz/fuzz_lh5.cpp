// Fuzz target: the lh5 decoder on arbitrary streams and declared sizes; and encode/decode round trips.
#include "container/lh5.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) {
        return 0;
    }
    std::uint32_t declared = 0;
    std::memcpy(&declared, data, 4);
    declared %= 1u << 22; // up to 4 MB, so a run stays quick
    const QByteArrayView packed(reinterpret_cast<const char*>(data) + 4, static_cast<qsizetype>(size - 4));
    QByteArray out;
    if (qvx::lh5::decode(packed, declared, out) && out.size() != static_cast<qsizetype>(declared)) {
        std::abort();
    }
    // Round trip of the input itself.
    const QByteArray encoded = qvx::lh5::encode(packed);
    QByteArray back;
    if (!qvx::lh5::decode(encoded, packed.size(), back) || back != packed) {
        std::abort();
    }
    return 0;
}
