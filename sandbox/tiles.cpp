/*
 * Answers tile requests from the client's ETag, the cache or a drawing, in that order, and draws
 * missing PNGs on a single pool thread. The ETag text doubles as the key of the cache and of the
 * waiting lists. The pool thread calls only the static render() and posts the bytes to m_context,
 * so handle() and drawn() share both containers without a lock.
 */
#include "tiles.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

// Inverse Web Mercator, giving the tile's north edge: at z=1, y=1 makes n 0 and the latitude 0,
// while y=0 gives about 85.0511.
double tileLatitude(int y, int z) {
    const double n = M_PI - 2.0 * M_PI * y / std::pow(2.0, z);
    return 180.0 / M_PI * std::atan(0.5 * (std::exp(n) - std::exp(-n)));
}

double tileLongitude(int x, int z) {
    return x / std::pow(2.0, z) * 360.0 - 180.0;
}

} // namespace

TileRenderer::TileRenderer(int maxDrawing) : m_maxDrawing(maxDrawing) {
    // One thread: the other core stays with the API.
    m_pool.setMaxThreadCount(1);
}

// Queued drawings are dropped, but the running one must finish because its lambda still uses this
// object.
TileRenderer::~TileRenderer() {
    m_pool.clear();
    m_pool.waitForDone();
}

QByteArray TileRenderer::render(int z, int x, int y) {
    QImage image(256, 256, QImage::Format_RGB32);
    // A faint checkerboard so neighbouring tiles can be told apart.
    image.fill((x + y) % 2 ? QColor(0xEE, 0xEC, 0xE7) : QColor(0xE8, 0xE6, 0xE1));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0xD6, 0xD3, 0xCC), 1));
    for (int i = 32; i < 256; i += 32) {
        painter.drawLine(i, 0, i, 255);
        painter.drawLine(0, i, 255, i);
    }
    painter.setPen(QPen(QColor(0xB5, 0xB0, 0xA6), 1));
    // A one-pixel outline reaches one past the given size, so 255 lands on the last row and
    // column.
    painter.drawRect(0, 0, 255, 255);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(0x8A, 0x85, 0x7B));
    painter.drawText(QRect(0, 96, 256, 24), Qt::AlignCenter,
                     QStringLiteral("%1 / %2 / %3").arg(z).arg(x).arg(y));
    font.setPixelSize(10);
    painter.setFont(font);
    painter.drawText(
        QRect(6, 4, 244, 16), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("%1, %2").arg(tileLatitude(y, z), 0, 'f', 4).arg(tileLongitude(x, z), 0, 'f', 4));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

Reply TileRenderer::handle(const Request& request, const QStringList& segments) {
    if (request.method != "GET")
        return Reply::error(405, QStringLiteral("tiles are read with GET"));
    if (segments.size() != 3 || !segments[2].endsWith(QLatin1String(".png")))
        return Reply::error(404, QStringLiteral("tiles are addressed as /tiles/{z}/{x}/{y}.png"));
    bool okZ = false, okX = false, okY = false;
    const int z = segments[0].toInt(&okZ);
    const int x = segments[1].toInt(&okX);
    const int y = segments[2].chopped(4).toInt(&okY);
    if (!okZ || !okX || !okY || z < 0 || z > 22)
        return Reply::error(404, QStringLiteral("no such tile"));
    // z is already limited to 22, so the shift is valid; z=1 gives side 2 and allows 0 and 1.
    const qint64 side = qint64(1) << z;
    if (x < 0 || y < 0 || x >= side || y >= side)
        return Reply::error(404, QStringLiteral("no such tile"));

    // The picture depends on the address alone, so its tag is known before drawing. Changing what
    // render() draws needs a new "v1", or old copies would still match.
    const QByteArray etag = QStringLiteral("\"tile-%1-%2-%3-v1\"").arg(z).arg(x).arg(y).toLatin1();
    Reply reply;
    reply.contentType = "image/png";
    reply.headers = {{"Cache-Control", "public, max-age=604800, immutable"}, {"ETag", etag}};
    if (request.header("if-none-match") == etag) {
        reply.status = 304;
        reply.contentType.clear();
        return reply;
    }
    const QString key = QString::fromLatin1(etag);
    if (QByteArray* cached = m_cache.object(key)) {
        reply.body = *cached;
        return reply;
    }
    // Joining a drawing under way takes no new place, so it is accepted even at the limit.
    if (!m_drawing.contains(key)) {
        if (m_drawing.size() >= m_maxDrawing)
            return HttpServer::unavailable(QStringLiteral("too many map tiles are being drawn"));
        m_drawing.insert(key, {});
        m_pool.start([this, key, z, x, y] {
            const QByteArray png = render(z, x, y);
            QMetaObject::invokeMethod(
                &m_context, [this, key, png] { drawn(key, png); }, Qt::QueuedConnection);
        });
    }
    // Must be called before drawn() runs for this key, as the waiting list is taken only once.
    reply.later = [this, key, reply](std::function<void(Reply)> send) {
        m_drawing[key].append([reply, send = std::move(send)](const QByteArray& png) mutable {
            reply.body = png;
            send(reply);
        });
    };
    return reply;
}

void TileRenderer::drawn(const QString& key, const QByteArray& png) {
    m_cache.insert(key, new QByteArray(png), 1);
    // Taking the list first frees the place and keeps the loop unaffected if a callback asks for
    // another tile.
    const QList<Waiting> waiting = m_drawing.take(key);
    for (const Waiting& send : waiting)
        send(png);
}
