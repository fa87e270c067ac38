#pragma once

#include "domain/clients/client.h"
#include "domain/configuration/machine_type.h"
#include "domain/machines/machine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The type passed to the temporary serial while no type is chosen.
inline constexpr auto kDefaultMachineTypeId = "mt-default";

// The switch starts on for a machine with a real serial, off for a
// temporary "uid:" one and for a new machine.
bool initialKnowsSerial(const std::optional<Machine>& machine);

// The temporary serial the choices give, following type and location.
QString getGeneratedUid(const std::optional<QString>& locationId, const std::optional<QString>& machineTypeId);

// The trimmed serial when another machine already uses it (exact match,
// case counts; the edited machine's own serial is no duplicate); none otherwise.
std::optional<QString> checkSerialDuplicate(const QString& text, const QStringList& existingSerials,
                                            const std::optional<QString>& editedSerial);

// The serial a save sends: the trimmed input while the real serial is
// known, the generated identifier otherwise.
QString serialToSend(bool knowsSerial, const QString& typed, const QString& generatedUid);

// Every location of the client (deleted ones included); none for a client not loaded.
QList<ClientLocation> availableLocations(const QList<Client>& clients, const std::optional<QString>& clientId);

// One entry of a form drop-down after "None": a record offered by name, or
// the chosen record kept although it is in the bin.
struct ChoiceEntry {
    QString id;
    QString name;
    bool deleted = false;

    bool operator==(const ChoiceEntry&) const = default;
};

// The chosen record first when it is in the bin, then every record not in
// the bin, in the order given, then the chosen identifier on its own when
// no record given has it.
QList<ChoiceEntry> buildMachineTypeItems(const QList<MachineType>& types, const std::optional<QString>& chosen);
QList<ChoiceEntry> buildClientItems(const QList<Client>& clients, const std::optional<QString>& chosen);
QList<ChoiceEntry> buildLocationItems(const QList<ClientLocation>& locations, const std::optional<QString>& chosen);
