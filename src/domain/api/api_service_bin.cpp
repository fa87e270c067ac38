// Bin and device synchronisation operations.
#include "domain/api/api_service.h"
#include "domain/json/json_read.h"

namespace {
// Accepted statuses for restoring; purging passes its single status as a plain int instead.
const QList<int> kOk{200};

// Builds the JSON text that restore and purge both send, so the two requests name an entry in the
// same way, with entityType written before entityId.
QByteArray entityBody(const QString& entityType, const QString& entityId) {
    json::ObjectWriter w;
    w.addString("entityType", entityType).addString("entityId", entityId);
    return w.toBytes();
}
} // namespace

// A null reply gives an empty list, but an empty body does not: getJson turns it into an empty
// object, which decodeList refuses.
QCoro::Task<QList<SyncStatusEntry>> ApiService::getSyncStatus() {
    co_return decodeList<SyncStatusEntry>(co_await getJson(QStringLiteral("/admin/sync-status")),
                                          "sync status");
}

QCoro::Task<QList<BinItem>> ApiService::getBinItems(QString entityType) {
    // Encoded, so that a kind can never add query parameters of its own.
    const QString path = QLatin1String("/admin/bin?type=") + encodeSegment(entityType);
    co_return decodeList<BinItem>(co_await getJson(path), "bin items");
}

QCoro::Task<> ApiService::restoreBinItem(QString entityType, QString entityId) {
    co_await send("POST", QStringLiteral("/admin/bin/restore"), entityBody(entityType, entityId), kOk);
}

QCoro::Task<> ApiService::purgeBinItem(QString entityType, QString entityId) {
    const std::optional<QByteArray> body = entityBody(entityType, entityId);
    // Any status but 200 fails. The fourth argument is left out, so a 409 without a reason of its
    // own reports "Sync incomplete".
    co_await sendWithConflictReason("POST", QStringLiteral("/admin/bin/purge"), body, 200);
}
