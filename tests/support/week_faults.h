#pragma once

#include "domain/routes/route_model.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What breaks a planning week's rule, "" when nothing does: every operator
// has one route at most, every machine is in one route at most.
inline QString weekFaults(const QList<RouteModel>& routes) {
    QSet<QString> operators;
    QSet<QString> machines;
    QStringList faults;
    for (const RouteModel& route : routes) {
        if (route.employeeId && operators.contains(*route.employeeId))
            faults << QStringLiteral("two routes for %1").arg(*route.employeeId);
        if (route.employeeId)
            operators.insert(*route.employeeId);
        for (const QString& machine : route.machineIds)
            if (machines.contains(machine))
                faults << QStringLiteral("%1 in two routes").arg(machine);
            else
                machines.insert(machine);
    }
    return faults.join(QStringLiteral(", "));
}
