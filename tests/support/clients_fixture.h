#pragma once

// The clients the clients screens' tests start from, with the zones and
// visit frequencies that name their details, as a product API sends them.
#include "fake_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

inline QJsonObject clientJson(const QString& id, const QString& name, const QString& address,
                       const QString& zone = {}) {
    QJsonObject c{{"client_id", id}, {"name", name}, {"address", address}};
    if (!zone.isEmpty())
        c.insert("zone_id", zone);
    return c;
}

// bravo, Acme (phone, e-mail, frequency, a location, machines), Cafe (a zone
// no list has) and a binned client.
inline QJsonArray baseClients() {
    QJsonObject acme = clientJson("client-acme", "Acme", "1 Quai Nord", "zone-nord");
    acme.insert("phone", "+230 5111");
    acme.insert("email", "a@acme.mu");
    acme.insert("visit_id", "v5");
    acme.insert("machine_count", 4);
    acme.insert("locations", QJsonArray{QJsonObject{{"location_id", "site:client-acme:hall"},
                                                    {"client_id", "client-acme"},
                                                    {"description", "Hall"}}});
    QJsonObject binned = clientJson("client-old", "Old Rue", "9 rue Morte", "zone-nord");
    binned.insert("deleted_at", "2026-03-01T00:00:00Z");
    return {clientJson("client-bravo", "bravo", "12 RUE de la Paix", "zone-nord"), acme,
            clientJson("client-cafe", "Café", "Rue du Port", "zone-gone"), binned};
}

inline const QJsonArray kZones{QJsonObject{{"zone_id", "zone-nord"}, {"name", "Nord"}},
                        QJsonObject{{"zone_id", "zone-sud"}, {"name", "Sud"}}};
inline const QJsonArray kVisits{QJsonObject{{"visit_id", "v5"},
                                     {"type", "timesPerWeek"},
                                     {"times_per_week", 5},
                                     {"selected_days", QJsonArray{0, 1, 2, 3, 4}}}};

inline QByteArray bytes(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// "PUT /api/admin/clients/client-acme": the method and the decoded path.
inline QString requestLine(const RecordedRequest& r) {
    return QString::fromLatin1(r.method + ' ' + QByteArray::fromPercentEncoding(r.path));
}
