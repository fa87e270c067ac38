/*
 * Works out what a client's record lacks and turns it into three badges, each with a count, a
 * level and a tooltip. clientCompletionBadges() assembles them from the machine counts stored in
 * the client and from the field lists computed here. Count and tooltip draw on the same list, so a
 * check added to a field list reaches both.
 */
#include "domain/clients/completion_rules.h"

namespace {

// The default placeholder is empty, and the size test then switches the comparison off, so phone
// and email are checked only for none or empty. A value made of blanks counts as present.
bool isMissing(const std::optional<QString>& value, QLatin1String placeholder = {}) {
    return !value || value->isEmpty() || (placeholder.size() > 0 && *value == placeholder);
}

} // namespace

LevelColors completionLevelColors(CompletionLevel level) {
    switch (level) {
    case CompletionLevel::critical:
        return {QColor(0xFF, 0xCD, 0xD2), QColor(0xD3, 0x2F, 0x2F)};
    case CompletionLevel::friction:
        return {QColor(0xFF, 0xE0, 0xB2), QColor(0xEF, 0x6C, 0x00)};
    case CompletionLevel::comfort:
        // Leaves the switch for the grey pair below, which also serves a value outside the enum.
        // Without a default label, compilers can warn about a level added later.
        break;
    }
    return {QColor(0xE0, 0xE0, 0xE0), QColor(0x61, 0x61, 0x61)};
}

QStringList getComfortFields(const Client& client) {
    QStringList fields;
    if (isMissing(client.phone))
        fields << CompletionRules::tr("Phone");
    if (isMissing(client.email))
        fields << CompletionRules::tr("Email");
    return fields;
}

QStringList getFrictionFields(const Client& client) {
    QStringList fields;
    // The server's placeholders stand for "not chosen yet".
    if (isMissing(client.zoneId, QLatin1String("zone-default")))
        fields << CompletionRules::tr("Zone");
    if (isMissing(client.visitId, QLatin1String("0xDefault")))
        fields << CompletionRules::tr("Visit Frequency");
    if (!client.hasCoordinates())
        fields << CompletionRules::tr("GPS");
    return fields;
}

QString badgeCriticalMachines(int count) {
    return CompletionRules::tr("%n machines with ID issues", nullptr, count);
}

QString badgeFrictionMachines(int count) {
    return CompletionRules::tr("%n machines without location", nullptr, count);
}

CompletionRow<LevelBadge> clientCompletionBadges(const Client& client) {
    CompletionRow<LevelBadge> row;

    const int critical = client.criticalMachineCount;
    row.critical = {critical, CompletionLevel::critical,
                    critical < 1 ? QString() : badgeCriticalMachines(critical)};

    const QStringList friction = getFrictionFields(client);
    QStringList frictionParts;
    if (!friction.isEmpty())
        frictionParts << friction.join(QStringLiteral(", "));
    if (client.frictionMachineCount > 0)
        frictionParts << badgeFrictionMachines(client.frictionMachineCount);
    // With Zone and GPS missing and 2 unplaced machines, the count is 2 + 2 = 4 and the tooltip
    // reads "Zone, GPS + 2 machines without location".
    row.friction = {client.frictionMachineCount + int(friction.size()), CompletionLevel::friction,
                    frictionParts.join(QStringLiteral(" + "))};

    const QStringList comfort = getComfortFields(client);
    row.comfort = {int(comfort.size()), CompletionLevel::comfort, comfort.join(QStringLiteral(", "))};
    return row;
}
