#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The body of createRoute: exactly these three members.
struct RouteCreate {
    QString employeeId;
    int year = 0;
    int weekNumber = 0;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};
