#pragma once

#include "domain/clients/completion_rules.h"
#include "domain/machines/machine.h"

#include <QString>
#include <QStringList>

// What is missing from a machine, graded like a client's completion.
enum class MachineCompletionLevel { critical, friction, comfort };

enum class SerialIssue { none, duplicate, temporary };

LevelColors completionLevelColors(MachineCompletionLevel level);

struct MachineLevelBadge {
    int count = 0;
    MachineCompletionLevel level = MachineCompletionLevel::critical;
    QString tooltip;

    bool isShown() const { return count > 0; }
};

// temporary: a generated "uid:" serial; duplicate: any other serial holding ":".
SerialIssue getSerialIssue(const QString& serialNumber);
// "Machine Type *" when the machine has no type (an empty type id counts as set).
QStringList getMachineComfortIssues(const Machine& machine);
// "Client", then "Location", when none or empty.
QStringList getMachineFrictionIssues(const Machine& machine);

// "Apply actual serial number", "Duplicate: identify correct serial", or "".
QString serialIssueTooltip(SerialIssue issue);

CompletionRow<MachineLevelBadge> machineCompletionBadges(const Machine& machine);
