/*
 * Encodes the text with libqrencode and paints each dark module as a black square on a white
 * image.
 */
#include "shared/ui/qr_code.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>

QImage qrCodeImage(const QString& text, int moduleSize) {
    const QByteArray utf8 = text.toUtf8();
    // The deleter gives the code back to the library on every return path. Version 0 lets the
    // library choose the smallest code that fits.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || moduleSize < 1)
        return {};

    const int quietZone = 4;
    // The quiet zone counts on both sides: 25 modules become 33, or 99 pixels at 3 per module.
    const int modules = code->width + 2 * quietZone;
    QImage image(modules * moduleSize, modules * moduleSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A pen would outline each square and spill one pixel into the next module.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Bit 0 of each byte tells a dark module.
            if (code->data[y * code->width + x] & 0x01)
                painter.drawRect((x + quietZone) * moduleSize, (y + quietZone) * moduleSize, moduleSize,
                                 moduleSize);
        }
    }
    return image;
}
