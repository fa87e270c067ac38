#pragma once

#include "shared/map/web_mercator.h"

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches map tiles for one map view. Only the tiles the view last asked for
// are fetched, a few at a time; a tile that scrolled away is cancelled. Replies
// go through a disk cache in the user's cache folder, which answers fresh
// tiles without the network and revalidates stale ones as their headers say.
// A tile that failed is not asked again for a while, so a broken server is
// not hammered.
class TileLoader : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxInFlight = 4;
    static constexpr int kRetryAfterSeconds = 60;

    explicit TileLoader(QObject* parent = nullptr);
    ~TileLoader() override;

    // The template of tile addresses ("…/{z}/{x}/{y}.png"); changing it forgets every tile.
    void setUrlTemplate(const QString& urlTemplate);
    QString urlTemplate() const { return m_urlTemplate; }

    // The tile if it is in memory, otherwise a null image.
    QImage tile(const TileId& id) const;

    // The tiles the view needs now, most wanted first; anything else that is
    // waiting or in flight is dropped.
    void request(const QList<TileId>& wanted);

    int inFlightCount() const { return int(m_inFlight.size()); }

    // "TavoPlin/1.0 (identifier)".
    static QByteArray userAgent();
    // The template the preferences (or TAVO_TILE_URL) name, otherwise the
    // public OpenStreetMap server.
    static QString configuredUrlTemplate();
    // Where tiles are kept between runs.
    static QString cacheDirectory();

Q_SIGNALS:
    // A tile arrived and can be drawn.
    void tileReady(const TileId& id);

private:
    void startNext();
    void finished(QNetworkReply* reply);

    QNetworkAccessManager* m_network;
    QString m_urlTemplate;
    QList<TileId> m_queue;
    QHash<TileId, QNetworkReply*> m_inFlight;
    QHash<TileId, QDateTime> m_failedAt;
    // Decoded tiles, costed in kilobytes.
    QCache<TileId, QImage> m_images;
};
