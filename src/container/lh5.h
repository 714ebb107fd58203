// The LHA lh5 method: LZ77 over an 8192-byte window with static Huffman blocks, encoder and decoder.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qvx::lh5 {

// Compresses data into an lh5 bit stream (no size prefix, no archive header). The stream ends with
// seven zero bits after the last block and is padded to a whole byte with zero bits.
// Empty input gives an empty stream.
QByteArray encode(QByteArrayView data);

// The largest output that `packedSize` bytes of valid lh5 input can describe. Callers check a
// declared size against it before allocating anything.
qint64 maxDecodedSize(qint64 packedSize);

// Decodes exactly `originalSize` bytes from an lh5 bit stream into `out`.
// Returns false, with a message in *error, for a corrupt stream: a declared size the input cannot
// describe, a code length over 16, a length table that is not a complete code, a distance before the
// start of the output, a zero block size, or input that ends before the bits the codes need
// before `originalSize` bytes are produced. Never reads outside `packed`. Keeps no state between calls.
bool decode(QByteArrayView packed, qint64 originalSize, QByteArray& out, QString* error = nullptr);

} // namespace qvx::lh5
