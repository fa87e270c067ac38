#pragma once

#include "domain/clients/client.h"

#include <QHash>
#include <QList>
#include <QString>

// The clients of the register, found by id and by name (compared as
// sameName compares them), indexed once for a whole file: a file of 10,000
// rows looked up by walking 10,000 clients would take minutes to preview.
class ClientLookup {
public:
    explicit ClientLookup(const QList<Client>& clients);

    // The client of that id, in the bin or not; none when no client has it.
    const Client* byId(const QString& id) const { return m_byId.value(id); }
    // The clients not in the bin that bear that name, in the register's order.
    QList<const Client*> liveByName(const QString& name) const;

private:
    QHash<QString, const Client*> m_byId;
    QHash<QString, QList<const Client*>> m_liveByName;
};
