#pragma once

#include "domain/clients/client.h"

#include <QColor>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Translation context of the completion texts (clients and machines).
class CompletionRules {
    Q_DECLARE_TR_FUNCTIONS(CompletionRules)
};

// What is missing from a client, graded in three levels and shown as small
// coloured badges (client lists, home counters).
enum class CompletionLevel { critical, friction, comfort };

struct LevelColors {
    QColor background;
    QColor text;
};
// critical: red 100 / red 700; friction: orange 100 / orange 800; comfort: grey 300 / grey 700.
LevelColors completionLevelColors(CompletionLevel level);

struct LevelBadge {
    int count = 0;
    CompletionLevel level = CompletionLevel::critical;
    QString tooltip;

    // A badge with count 0 shows nothing and takes no space.
    bool isShown() const { return count > 0; }
};

// The three badges of one record in display order, and the small gaps of the row.
template <typename Badge> struct CompletionRow {
    Badge critical;
    Badge friction;
    Badge comfort;

    bool isEmpty() const { return critical.count == 0 && friction.count == 0 && comfort.count == 0; }
    bool gapAfterCritical() const { return critical.count >= 1 && friction.count >= 1; }
    bool gapBeforeComfort() const { return (critical.count > 0 || friction.count > 0) && comfort.count > 0; }
};

// "Phone", "Email": contact details that are none or empty.
QStringList getComfortFields(const Client& client);
// "Zone" (none, empty or the default zone), "Visit Frequency" (none, empty or
// the default visit), "GPS" (a coordinate missing).
QStringList getFrictionFields(const Client& client);

// "1 machine with ID issue" / "{count} machines with ID issues".
QString badgeCriticalMachines(int count);
// "1 machine without location" / "{count} machines without location".
QString badgeFrictionMachines(int count);

// The client's row: critical from the server's count of machines with an ID
// issue; friction from its count of unplaced machines plus the friction
// fields; comfort from the comfort fields.
CompletionRow<LevelBadge> clientCompletionBadges(const Client& client);
