#pragma once

#include "http_server.h"

#include <QCache>

// Map tiles drawn on the spot ("/tiles/{z}/{x}/{y}.png"): a neutral grid
// with the tile's coordinates, so the client map works with no network.
class TileRenderer {
public:
    Reply handle(const Request& request, const QStringList& segments);
    static QByteArray render(int z, int x, int y);

private:
    QCache<QString, QByteArray> m_cache{2048};
};
