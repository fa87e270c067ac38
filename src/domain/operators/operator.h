#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// A field employee of Tavo Korm; read only here.
struct Operator {
    QString employeeId;
    QString name;

    static Operator fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
    bool operator==(const Operator&) const = default;
};
