#pragma once

#include "http_server.h"

#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <functional>

// Map tiles drawn on the spot ("/tiles/{z}/{x}/{y}.png"): a neutral grid
// with the tile's coordinates, so the client map works with no network.
//
// A tile costs milliseconds of drawing, so tiles are drawn on a thread of
// their own and a flood of them cannot hold up the API on the main thread.
// Tiles already drawn are answered from a cache; a tile asked again while it
// is being drawn waits for that drawing; past `maxDrawing` tiles waiting to
// be drawn, requests are answered 503 with Retry-After.
class TileRenderer {
public:
    explicit TileRenderer(int maxDrawing = 64);
    ~TileRenderer();
    TileRenderer(const TileRenderer&) = delete;
    TileRenderer& operator=(const TileRenderer&) = delete;

    Reply handle(const Request& request, const QStringList& segments);
    static QByteArray render(int z, int x, int y);

private:
    void drawn(const QString& key, const QByteArray& png);

    int m_maxDrawing;
    QCache<QString, QByteArray> m_cache{2048}; // main thread only
    using Waiting = std::function<void(const QByteArray& png)>;
    QHash<QString, QList<Waiting>> m_drawing;
    QObject m_context;  // receives the drawn tiles on the main thread
    QThreadPool m_pool; // last: stopped first, while the rest is still there
};
