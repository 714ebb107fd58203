// QR codes (through libqrencode) as pictures a document can carry.
#pragma once

#include <QByteArray>
#include <QImage>

namespace qvx {

// The QR code of `data` (bytes, UTF-8 text as it is; error correction level M) as a white picture with black
// modules of `moduleSize` pixels and the quiet zone of four modules around; a null image when the data does not fit
// a QR code.
QImage QrCodeImage(const QByteArray& data, int moduleSize);

} // namespace qvx
