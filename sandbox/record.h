#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

// One stored record of the product API: its members as a JSON document,
// plus what the bin needs to know about it.
struct Record {
    QString kind;
    QString id;
    QString owner; // the client of a location
    QJsonObject data;
    QString deletedAt;   // empty when not in the bin
    QString deletedWith; // "kind/id" of the record whose deletion binned this one
    QJsonObject binNote; // what the deletion changed elsewhere, undone by a restore
    bool isDeleted() const { return !deletedAt.isEmpty(); }
};

struct Device {
    QString deviceId;
    QString employeeId;
    QString employeeName;
    QString deviceName;
    QString lastSyncAt;
};

struct PairingSession {
    QString sessionId;
    QString appSlug;
    QString pairingCode;
    QByteArray claimHash;
    QDateTime createdAt;
    QDateTime expiresAt;
    QString status; // PENDING, APPROVED, REJECTED, CLAIMED
    QString employeeId;
    QString employeeName;
};
