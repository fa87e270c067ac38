/*
 * Moves tiles from the view's wish list to decoded images. request() rebuilds the queue,
 * startNext() fills the free slots from it, and finished() stores the image or notes the failure,
 * then calls startNext() again. The tile id is the key shared by the queue, the running replies,
 * the failures and the images. A reply counts only while m_inFlight still holds it under its id,
 * so cancelling means taking the entry out first and aborting afterwards.
 */
#include "ui/map/tile_loader.h"

#include "domain/app/application_identity.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace {
const char* const kUrlTemplateKey = "map/tile_url";
constexpr int kTransferTimeoutMs = 20000;
// About 200 decoded tiles: a full-screen view at three levels.
constexpr int kMemoryCacheKilobytes = 200 * 256;
constexpr qint64 kDiskCacheBytes = qint64(200) * 1024 * 1024;
// Carries the tile id along with the request, so that finished() can tell which tile a reply is
// for.
const QNetworkRequest::Attribute kTileAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
} // namespace

TileLoader::TileLoader(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_urlTemplate(configuredUrlTemplate()),
      m_images(kMemoryCacheKilobytes) {
    auto* cache = new QNetworkDiskCache(m_network);
    cache->setCacheDirectory(cacheDirectory());
    cache->setMaximumCacheSize(kDiskCacheBytes);
    m_network->setCache(cache);
    // Tile servers may move a tile to https; never the other way.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    connect(m_network, &QNetworkAccessManager::finished, this, &TileLoader::finished);
}

TileLoader::~TileLoader() {
    // Aborting emits finished(), which must not reach a half-destroyed loader.
    disconnect(m_network, nullptr, this, nullptr);
    // Nothing changes m_inFlight during this loop, as finished() is no longer called.
    for (QNetworkReply* reply : std::as_const(m_inFlight))
        reply->abort();
}

QByteArray TileLoader::userAgent() {
    return "TavoPlin/1.0 (" + applicationId().toLatin1() + ")";
}

// The environment wins over the settings, and an empty value counts as not set in both.
QString TileLoader::configuredUrlTemplate() {
    const QString fromEnvironment = qEnvironmentVariable("TAVO_TILE_URL");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString fromSettings = QSettings().value(QLatin1String(kUrlTemplateKey)).toString();
    if (!fromSettings.isEmpty())
        return fromSettings;
    return QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
}

QString TileLoader::cacheDirectory() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("map-tiles"));
}

void TileLoader::setUrlTemplate(const QString& urlTemplate) {
    if (urlTemplate == m_urlTemplate)
        return;
    m_urlTemplate = urlTemplate;
    m_images.clear();
    m_failedAt.clear();
    m_queue.clear();
    // abort() runs finished() before it returns, so the table is emptied first and a copy is
    // walked. Each reply then finds no entry, and the cleared queue gives startNext() nothing to
    // start.
    const auto inFlight = m_inFlight;
    m_inFlight.clear();
    for (QNetworkReply* reply : inFlight)
        reply->abort();
}

QImage TileLoader::tile(const TileId& id) const {
    // The lookup also marks the tile as recently used, which delays its eviction. The returned
    // image shares its pixels and outlives the cache entry.
    if (const QImage* image = m_images.object(id))
        return *image;
    return {};
}

void TileLoader::request(const QList<TileId>& wanted) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_queue.clear();
    QSet<TileId> wantedSet;
    for (const TileId& id : wanted) {
        if (wantedSet.contains(id))
            continue;
        wantedSet.insert(id);
        if (m_images.contains(id) || m_inFlight.contains(id))
            continue;
        const auto failed = m_failedAt.constFind(id);
        // A tile that failed 59 seconds ago is skipped, one that failed 60 seconds ago is queued
        // again.
        if (failed != m_failedAt.cend() && failed->secsTo(now) < kRetryAfterSeconds)
            continue;
        m_queue.append(id);
    }
    // Tiles that scrolled away free their slot for the ones now on screen.
    const QList<TileId> inFlight = m_inFlight.keys();
    for (const TileId& id : inFlight) {
        if (!wantedSet.contains(id)) {
            // Taken out before the abort: finished() then runs inside abort(), sees a stranger and
            // fills the free slot from the new queue. The loop walks a snapshot of the keys
            // because m_inFlight can grow meanwhile.
            QNetworkReply* reply = m_inFlight.take(id);
            reply->abort();
        }
    }
    startNext();
}

void TileLoader::startNext() {
    while (m_inFlight.size() < kMaxInFlight && !m_queue.isEmpty()) {
        const TileId id = m_queue.takeFirst();
        QNetworkRequest request(QUrl(WebMercator::tileUrl(m_urlTemplate, id)));
        request.setRawHeader("User-Agent", userAgent());
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
        request.setTransferTimeout(kTransferTimeoutMs);
        request.setAttribute(kTileAttribute, QVariant::fromValue(QList<int>{id.z, id.x, id.y}));
        m_inFlight.insert(id, m_network->get(request));
    }
}

void TileLoader::finished(QNetworkReply* reply) {
    // Covers each return below; deletion waits for the event loop because the reply's signal is
    // still being delivered.
    reply->deleteLater();
    const QList<int> key = reply->request().attribute(kTileAttribute).value<QList<int>>();
    if (key.size() != 3)
        return;
    const TileId id{key[0], key[1], key[2]};
    // An aborted reply was already taken out; a reply of an old template is ignored.
    if (m_inFlight.value(id) != reply) {
        startNext();
        return;
    }
    m_inFlight.remove(id);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QImage image;
    // Status 0 means the reply had no HTTP status, as with a template that names local files.
    if (reply->error() == QNetworkReply::NoError && (status == 200 || status == 0 || status == 304))
        image.loadFromData(reply->readAll());
    // A null image stands for a transfer error, another status or data that does not decode; all
    // three start the retry delay.
    if (image.isNull()) {
        qDebug().noquote() << QStringLiteral("[Map] tile %1/%2/%3 failed: %4")
                                  .arg(id.z)
                                  .arg(id.x)
                                  .arg(id.y)
                                  .arg(reply->errorString());
        m_failedAt.insert(id, QDateTime::currentDateTimeUtc());
    } else {
        m_failedAt.remove(id);
        const QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The cache owns the image. At four bytes a pixel, a 256 by 256 tile costs 256 kilobytes,
        // so 200 of them fill the cache; the minimum of 1 keeps tiny images from counting as free.
        m_images.insert(id, new QImage(converted), std::max<int>(1, int(converted.sizeInBytes() / 1024)));
        Q_EMIT tileReady(id);
    }
    startNext();
}
