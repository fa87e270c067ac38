/*
 * Free functions behind the machine form: which serial to send, when to warn about a duplicate,
 * and what the drop-downs offer. They keep no state and work only on their arguments. The three
 * list builders share one template and differ in how they read the identifier, the name and the
 * deletion mark.
 */
#include "domain/machines/machine_form_rules.h"

#include "shared/utils/identifiers.h"

namespace {

// Active records keep their order, and deleted ones are left out unless chosen. With a, b
// (deleted) and c, choosing b gives b, a, c with b marked deleted; choosing an unknown x gives a,
// c, x.
template <typename T, typename Id, typename Name, typename Deleted>
QList<ChoiceEntry> buildItems(const QList<T>& records, const std::optional<QString>& chosen, Id id, Name name,
                              Deleted deleted) {
    QList<ChoiceEntry> entries;
    bool chosenFound = false;
    if (chosen) {
        for (const T& record : records) {
            if (id(record) == *chosen) {
                // Set for an active record too, which the loop below adds in its usual place;
                // without it the choice would be listed a second time as a bare identifier.
                chosenFound = true;
                if (deleted(record))
                    entries.append({id(record), name(record), true});
                break;
            }
        }
    }
    for (const T& record : records) {
        if (!deleted(record))
            entries.append({id(record), name(record), false});
    }
    // A choice the lists do not hold (yet) is still what a save sends: it
    // shows as its identifier rather than hiding behind "None".
    if (chosen && !chosenFound)
        entries.append({*chosen, *chosen, false});
    return entries;
}

} // namespace

// False for a new machine as well as for a temporary serial, so both start with the switch off.
bool initialKnowsSerial(const std::optional<Machine>& machine) {
    return machine && !machine->serialNumber.startsWith(QLatin1String("uid:"));
}

// A missing type is replaced by the default type id, whereas a missing location is passed on as
// none.
QString getGeneratedUid(const std::optional<QString>& locationId, const std::optional<QString>& machineTypeId) {
    return generateMachineUid(locationId, machineTypeId.value_or(QString::fromLatin1(kDefaultMachineTypeId)));
}

std::optional<QString> checkSerialDuplicate(const QString& text, const QStringList& existingSerials,
                                            const std::optional<QString>& editedSerial) {
    const QString trimmed = text.trimmed();
    // An edited machine may keep its own serial: with "A1" being edited, " A1 " gives no warning.
    // For a new machine editedSerial is none, which equals no string.
    if (trimmed.isEmpty() || trimmed == editedSerial)
        return std::nullopt;
    // Case matters, so "a1" does not clash with "A1".
    if (!existingSerials.contains(trimmed, Qt::CaseSensitive))
        return std::nullopt;
    return trimmed;
}

// Trims as checkSerialDuplicate() does, so the warning concerns the very text that is sent.
QString serialToSend(bool knowsSerial, const QString& typed, const QString& generatedUid) {
    return knowsSerial ? typed.trimmed() : generatedUid;
}

// No client and a client missing from the list both give an empty list. Locations in the bin are
// included; buildLocationItems() sorts them out.
QList<ClientLocation> availableLocations(const QList<Client>& clients, const std::optional<QString>& clientId) {
    if (!clientId)
        return {};
    for (const Client& client : clients) {
        if (client.clientId == *clientId)
            return client.locations;
    }
    return {};
}

QList<ChoiceEntry> buildMachineTypeItems(const QList<MachineType>& types, const std::optional<QString>& chosen) {
    return buildItems(
        types, chosen, [](const MachineType& t) { return t.machineTypeId; },
        [](const MachineType& t) { return t.name; }, [](const MachineType& t) { return t.isDeleted(); });
}

QList<ChoiceEntry> buildClientItems(const QList<Client>& clients, const std::optional<QString>& chosen) {
    return buildItems(
        clients, chosen, [](const Client& c) { return c.clientId; }, [](const Client& c) { return c.name; },
        [](const Client& c) { return c.isDeleted(); });
}

QList<ChoiceEntry> buildLocationItems(const QList<ClientLocation>& locations, const std::optional<QString>& chosen) {
    return buildItems(
        locations, chosen, [](const ClientLocation& l) { return l.locationId; },
        [](const ClientLocation& l) { return l.description; },
        [](const ClientLocation& l) { return l.deletedAt.has_value(); });
}
