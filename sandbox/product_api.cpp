/*
 * Turns a request into a reply by its first path segment: tiles go to the tile renderer, while api
 * goes on to the key check, the router, the reply cache and finally the handler inside a
 * transaction. Handlers and cache share one store, whose generation number tells when cached
 * replies are out of date. The constructor registers the route groups, so the router is filled
 * before the first request.
 */
#include "product_api.h"

#include "tiles.h"

ProductApi::ProductApi(Store& store, ApiKeys& keys, TileRenderer& tiles)
    : m_store(store), m_keys(keys), m_tiles(tiles) {
    addCatalogueRoutes(m_router, m_store);
    addRegisterRoutes(m_router, m_store);
    addPlanningRoutes(m_router, m_store);
    addRefillRoutes(m_router, m_store);
    addBinRoutes(m_router, m_store);
}

Reply ProductApi::handle(const Request& request) {
    const QStringList& segments = request.segments;
    if (!segments.isEmpty() && segments.first() == QLatin1String("tiles"))
        return m_tiles.handle(request, segments.mid(1));
    if (segments.isEmpty() || segments.first() != QLatin1String("api"))
        return Reply::error(404, QStringLiteral("no such endpoint: the product API lives under /api"));
    return handleApi(request, segments.mid(1));
}

// The key is checked before the route is looked up, so a request without a valid key gets 401 even
// for a path that does not exist.
Reply ProductApi::handleApi(const Request& request, const QStringList& segments) {
    const QByteArray authorization = request.header("authorization");
    if (authorization.isEmpty())
        return Reply::error(401, QStringLiteral("missing API key: send \"Authorization: Bearer <key>\""));
    if (!authorization.startsWith("Bearer "))
        return Reply::error(401, QStringLiteral("the Authorization header must be \"Bearer <key>\""));
    if (!m_keys.accepts(authorization.mid(7).trimmed()))
        return Reply::error(401, QStringLiteral("invalid API key"));

    const ApiRouter::Match match = m_router.match(request.method, segments);
    if (!match.handler) {
        if (!match.allowed.isEmpty()) {
            Reply reply = Reply::error(
                405, QStringLiteral("method %1 not allowed here; use %2")
                         .arg(QString::fromLatin1(request.method), match.allowed.join(QStringLiteral(", "))));
            reply.headers.append(
                qMakePair(QByteArray("Allow"), match.allowed.join(QStringLiteral(", ")).toLatin1()));
            return reply;
        }
        return Reply::error(404,
                            QStringLiteral("no such endpoint: %1 /api/%2")
                                .arg(QString::fromLatin1(request.method), segments.join(QLatin1Char('/'))));
    }

    // Path plus the query keys the route declares. A cacheable handler must declare each key it
    // reads, or requests that differ in it would share one reply.
    QString cacheKey = segments.join(QLatin1Char('/'));
    for (const QString& key : match.queryKeys) {
        // Present-but-empty and absent are different requests.
        cacheKey += QLatin1Char('\n') + key +
                    (request.hasQuery(key) ? QLatin1Char('=') + request.queryValue(key) : QString());
    }
    if (match.cacheable) {
        if (m_cacheGeneration != m_store.generation()) {
            m_cache.clear();
            m_cacheGeneration = m_store.generation();
        }
        auto hit = m_cache.constFind(cacheKey);
        if (hit != m_cache.constEnd())
            return Reply::rawJson(200, *hit);
    }

    // One transaction per request: a refusal or a failure anywhere in the
    // handler rolls back everything it wrote.
    Transaction transaction(m_store);
    // A handler must throw to undo its writes: a reply it returns reaches commit() whatever its
    // status.
    Reply reply = (*match.handler)(request, match.args);
    transaction.commit();

    if (match.cacheable && reply.status == 200) {
        // Checked again because a cacheable handler may itself write, as the daily summary does
        // when it fills in a week. The new reply must not join entries of an older generation.
        if (m_cacheGeneration != m_store.generation()) {
            m_cache.clear();
            m_cacheGeneration = m_store.generation();
        }
        if (m_cache.size() >= kMaxCachedReplies)
            m_cache.clear();
        m_cache.insert(cacheKey, reply.body);
    }
    return reply;
}
