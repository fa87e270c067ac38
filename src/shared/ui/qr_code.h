#pragma once

#include <QImage>
#include <QString>

// A QR code of `text` (error correction M), black on white with the usual
// four-module quiet zone, `moduleSize` pixels per module. A null image when
// the text cannot be encoded.
QImage qrCodeImage(const QString& text, int moduleSize = 4);
