#pragma once

#include "shared/utils/iso_week.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class JsonTextWriter;

// Weekly refill summaries as the server sends them: one ISO week, per
// operator, per day, per client, the machines visited and what went into them.
// Every member is optional on the wire; absent and null take the defaults
// below, while a member of the wrong JSON type fails the whole decoding with a
// DecodingError. `writeJson` writes the stored layout: the wire keys in wire
// order, defaults written out, so a week reads back exactly as it was.

// One item put into a machine.
struct RefillItem {
    QString itemName;
    double quantity = 0; // integer or real on the wire
    QString unit;        // e.g. "g"

    static RefillItem fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    void writeJson(JsonTextWriter& out) const;
    bool operator==(const RefillItem&) const = default;
};

// One visit of one machine.
struct MachineVisit {
    QString visitId;
    QString machineSerial;
    QString machineTypeName;
    QString locationDescription;
    QString visitTime; // ISO 8601 date-time, kept as received
    QList<RefillItem> items;

    static MachineVisit fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    void writeJson(JsonTextWriter& out) const;
    bool operator==(const MachineVisit&) const = default;
};

// One client on one day.
struct ClientVisits {
    QString clientId;
    QString clientName;
    QString clientAddress;
    int totalMachines = 0; // machines of the client to be served
    QList<MachineVisit> visits;

    static ClientVisits fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    void writeJson(JsonTextWriter& out) const;
    bool operator==(const ClientVisits&) const = default;
};

// One day of one operator.
struct DaySummary {
    QString date;      // ISO 8601 calendar date
    int dayOfWeek = 0; // 0 = Monday … 6 = Sunday
    int plannedMachines = 0;
    int visitedMachines = 0;
    // Absent stays absent: a day the server sent without a client list is not
    // the same as a day with an empty one, and is stored as null.
    std::optional<QList<ClientVisits>> clients;

    static DaySummary fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    void writeJson(JsonTextWriter& out) const;
    bool operator==(const DaySummary&) const = default;
};

// One operator's week.
struct OperatorSummary {
    QString operatorId;
    QString operatorName;
    QList<DaySummary> days; // in the server's order

    static OperatorSummary fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    void writeJson(JsonTextWriter& out) const;
    bool operator==(const OperatorSummary&) const = default;
};

// One ISO week.
struct DailySummaryResponse {
    int year = 0; // ISO week-numbering year
    int weekNumber = 0;
    QString weekStartDate; // kept as received, never interpreted
    QList<OperatorSummary> operators;

    static DailySummaryResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    void writeJson(JsonTextWriter& out) const;
    bool operator==(const DailySummaryResponse&) const = default;
};

// The answer of the batch operation.
struct DailySummaryBatchResponse {
    QList<DailySummaryResponse> weeks;

    static DailySummaryBatchResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const DailySummaryBatchResponse&) const = default;
};

// An ISO week of the refill history: the week on screen, the latest week in
// the store.
using RefillWeek = IsoWeek;
