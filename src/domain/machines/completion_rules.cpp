/*
 * Grades what a machine record lacks into three badges. machineCompletionBadges is the entry that
 * runs the serial, friction and comfort checks and packs each result as a count, a level and a
 * tooltip. A level with nothing to report still gets a badge, with count 0, which isShown turns
 * into hidden.
 */
#include "domain/machines/completion_rules.h"

namespace {

// The presence test comes first, so an unset optional is not dereferenced.
bool isMissing(const std::optional<QString>& value) {
    return !value || value->isEmpty();
}

} // namespace

LevelColors completionLevelColors(MachineCompletionLevel level) {
    switch (level) {
    case MachineCompletionLevel::critical:
        return completionLevelColors(CompletionLevel::critical);
    case MachineCompletionLevel::friction:
        return completionLevelColors(CompletionLevel::friction);
    case MachineCompletionLevel::comfort:
        break;
    }
    // Comfort, and a value outside the enumerators, ends here; the argument's enum type picks the
    // other overload, so this is no recursion.
    return completionLevelColors(CompletionLevel::comfort);
}

SerialIssue getSerialIssue(const QString& serialNumber) {
    // Must precede the ':' test, since "uid:7" would otherwise be graded duplicate. The prefix is
    // case-sensitive: "UID:7" is a duplicate.
    if (serialNumber.startsWith(QLatin1String("uid:")))
        return SerialIssue::temporary;
    if (serialNumber.contains(QLatin1Char(':')))
        return SerialIssue::duplicate;
    return SerialIssue::none;
}

QStringList getMachineComfortIssues(const Machine& machine) {
    QStringList issues;
    if (!machine.machineTypeId)
        issues << CompletionRules::tr("Machine Type *");
    return issues;
}

QStringList getMachineFrictionIssues(const Machine& machine) {
    QStringList issues;
    if (isMissing(machine.clientId))
        issues << CompletionRules::tr("Client");
    if (isMissing(machine.locationId))
        issues << CompletionRules::tr("Location");
    return issues;
}

QString serialIssueTooltip(SerialIssue issue) {
    switch (issue) {
    case SerialIssue::temporary:
        return CompletionRules::tr("Apply actual serial number");
    case SerialIssue::duplicate:
        return CompletionRules::tr("Duplicate: identify correct serial");
    case SerialIssue::none:
        break;
    }
    return {};
}

CompletionRow<MachineLevelBadge> machineCompletionBadges(const Machine& machine) {
    const SerialIssue issue = getSerialIssue(machine.serialNumber);
    const QStringList friction = getMachineFrictionIssues(machine);
    const QStringList comfort = getMachineComfortIssues(machine);
    CompletionRow<MachineLevelBadge> row;
    // With serial "uid:7", no client, an empty location and a type set, the counts are 1, 2 and 0,
    // and the friction tooltip reads "Client, Location".
    row.critical = {issue == SerialIssue::none ? 0 : 1, MachineCompletionLevel::critical,
                    serialIssueTooltip(issue)};
    row.friction = {int(friction.size()), MachineCompletionLevel::friction,
                    friction.join(QStringLiteral(", "))};
    row.comfort = {int(comfort.size()), MachineCompletionLevel::comfort, comfort.join(QStringLiteral(", "))};
    return row;
}
