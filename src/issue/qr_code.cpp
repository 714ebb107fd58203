// QR codes (through libqrencode) as pictures a document can carry.
#include "issue/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace qvx {

QImage QrCodeImage(const QByteArray& data, int moduleSize)
{
    constexpr int kQuietZone = 4;
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || moduleSize <= 0) {
        return QImage();
    }
    const int side = (code->width + 2 * kQuietZone) * moduleSize;
    // No alpha channel: the pictures of a PDF/A-1 file carry no transparency.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Bit 0 of each module's byte: dark.
            if ((code->data[y * code->width + x] & 1) == 0) {
                continue;
            }
            for (int dy = 0; dy < moduleSize; ++dy) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine((y + kQuietZone) * moduleSize + dy));
                for (int dx = 0; dx < moduleSize; ++dx) {
                    line[(x + kQuietZone) * moduleSize + dx] = qRgb(0, 0, 0);
                }
            }
        }
    }
    return image;
}

} // namespace qvx
