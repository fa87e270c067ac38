#pragma once

#include <QCoreApplication>
#include <QString>

// The refill history's own texts, shared by its controller, its models and
// its views so that they all speak from one catalogue context.
class RefillsHistoryTexts {
    Q_DECLARE_TR_FUNCTIONS(RefillsHistoryTexts)

public:
    static QString title();
    static QString operatorLabel();
    static QString noRefillsFound();
    static QString changeFilters();
    static QString selectClient();
    static QString toSeeVisitDetails();
    static QString noVisits();
    static QString uncategorized();
    static QString exportCsv();
    // After a successful export: "Saved to {path}".
    static QString savedTo(const QString& path);
    // "{day name} {date}", as in "Wednesday 04/03".
    static QString dayLabel(const QString& dayName, const QString& date);
    // "{type name} — {serial}", as in "Espresso 2000 — SN123".
    static QString machineHeader(const QString& typeName, const QString& serial);
};
