// Fuzz target: reading a container file of arbitrary bytes, plain and under a key, must fail cleanly or
// give streams that write back and read again to the same; taken as it reads when damaged, too.
#include "container/named_streams.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Taken as it reads, a damaged container still gives streams that write back sealed and read back whole.
    NamedStreams salvaged;
    salvaged.Key = QStringLiteral("7316495082QZMWRKTBX");
    salvaged.AcceptDamaged = true;
    if (salvaged.LoadFromBytes(bytes)) {
        salvaged.Sealed = true;
        NamedStreams resealed;
        resealed.Key = salvaged.Key;
        if (!resealed.LoadFromBytes(salvaged.SaveToBytes()) ||
            resealed.integrity() != NamedStreams::Integrity::Intact || resealed.Names() != salvaged.Names()) {
            std::abort();
        }
    }
    NamedStreams streams;
    streams.AddStream(QStringLiteral("before"), QByteArray("kept"));
    streams.Key = QStringLiteral("7316495082QZMWRKTBX");
    if (!streams.LoadFromBytes(bytes)) {
        // All or nothing: the streams held before stay.
        if (streams.Count() != 1 || streams.GetStream(QStringLiteral("before")) != "kept") {
            std::abort();
        }
        return 0;
    }
    // What was read writes back and reads again to the same streams.
    const QStringList names = streams.Names();
    NamedStreams again;
    again.Key = streams.Key;
    if (!again.LoadFromBytes(streams.SaveToBytes()) || again.Names() != names ||
        again.integrity() != (streams.Sealed ? NamedStreams::Integrity::Intact : NamedStreams::Integrity::Absent)) {
        std::abort();
    }
    for (const QString& name : names) {
        if (again.GetStream(name) != streams.GetStream(name)) {
            std::abort();
        }
    }
    return 0;
}
