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

// A key issued to a paired device (or given on the command line), known by
// its SHA-256 digest only.
struct ApiKey {
    QByteArray hash;
    QString employeeId;
    QString employeeName;
    QString createdAt;
    QString lastUsedAt; // to the minute; empty until first used
};

struct PairingSession {
    QString sessionId;
    QString appSlug;
    QString pairingCode;
    QByteArray claimHash;
    QDateTime createdAt;
    QDateTime expiresAt;
    QString status; // PENDING, APPROVED, REJECTED, EXPIRED, CLAIMED
    QString employeeId;
    QString employeeName;
};
