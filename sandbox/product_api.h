#pragma once

#include "api_keys.h"
#include "api_support.h"
#include "http_server.h"
#include "store.h"

#include <QHash>

class TileRenderer;

// The product REST API under "/api" and the map tiles under "/tiles".
class ProductApi {
public:
    ProductApi(Store& store, ApiKeys& keys, TileRenderer& tiles);
    Reply handle(const Request& request);

private:
    Reply handleApi(const Request& request, const QStringList& segments);

    Store& m_store;
    ApiKeys& m_keys;
    TileRenderer& m_tiles;
    ApiRouter m_router;
    // GET replies by target, valid while the store's generation is unchanged:
    // large lists are served again without rebuilding them.
    static constexpr qsizetype kMaxCachedReplies = 64;
    QHash<QString, QByteArray> m_cache;
    quint64 m_cacheGeneration = 0;
};

// Each resource group adds its operations.
void addCatalogueRoutes(ApiRouter& router, Store& store);
void addRegisterRoutes(ApiRouter& router, Store& store);
void addPlanningRoutes(ApiRouter& router, Store& store);
void addRefillRoutes(ApiRouter& router, Store& store);
void addBinRoutes(ApiRouter& router, Store& store);
