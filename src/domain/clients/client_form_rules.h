#pragma once

#include "domain/clients/client.h"
#include "domain/configuration/visit_definition.h"

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

// A location as a form holds it: no id while it is not stored.
struct LocationItem {
    std::optional<QString> locationId;
    QString description;
    bool operator==(const LocationItem&) const = default;
};

// The information fields of the client form as typed.
struct ClientFormFields {
    QString name;
    QString address;
    std::optional<QString> zoneId;
    std::optional<QString> visitId;
    QString phone;
    QString email;
    QString latitude;
    QString longitude;
};

// A coordinate field that holds something else than a number.
class CoordinateError : public std::runtime_error {
public:
    explicit CoordinateError(const QString& text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The fields of a stored client: coordinates in their shortest decimal
// text, a whole number keeping ".0" (57 shows as 57.0); absent values empty.
ClientFormFields clientFormFields(const Client& client);
QString coordinateText(double value);

// Validation messages: "Name is required", "Address is required", or empty.
QString validateName(const QString& name);
QString validateAddress(const QString& address);

// The trimmed text parsed as a number; none when empty. Throws CoordinateError.
std::optional<double> parseCoordinate(const QString& text);

// The creation request: id from the trimmed name, blank phone and e-mail left out.
ClientCreate clientCreateFromFields(const ClientFormFields& fields);

// The update request. A phone or e-mail that the user emptied is sent as an
// empty string, so the stored value is cleared rather than left as it was
// while the form reports the update; one that was empty and stays empty is
// left out. A zone, visit frequency or coordinate that the stored client had
// and the fields no longer have is sent as null. `stored` is the client as
// last saved (none: nothing stored yet).
ClientUpdate clientUpdateFromFields(const ClientFormFields& fields, const std::optional<Client>& stored);

// Locations sorted by description compared case-insensitively.
void sortLocations(QList<LocationItem>& items);
// Whether another entry than `exceptIndex` has this description, compared
// case-insensitively after trimming.
bool hasLocationDescription(const QList<LocationItem>& items, const QString& description,
                            int exceptIndex = -1);
// The rows of the locations a form edits: those in the bin are not shown.
QList<LocationItem> locationItems(const QList<ClientLocation>& locations);

// The frequency text of a visit definition: "2×/day" for twice a day,
// otherwise "{count}×/wk" with the times per week or the number of days.
QString visitChoiceText(const VisitDefinition& visit);
// As the client form lists a frequency: its text, two spaces, then its week
// strip as characters.
QString visitChoiceLabel(const VisitDefinition& visit);

// One location write of the route page's save, in the order they are sent.
struct LocationWrite {
    enum class Kind { create, update, remove };
    Kind kind;
    QString locationId;    // remove, update: the stored id
    QString newLocationId; // create, update: from the description
    QString description;
    bool operator==(const LocationWrite&) const = default;
};

// The writes that turn `opened` (the client's locations as the page opened
// them) into `rows`: first the removals of stored locations that no row
// carries any more, in the client's order; then, row by row (skipping blank
// descriptions), a creation for a row without id, an update for a stored row
// whose description changed. A row whose id the opened client never had is
// skipped, and so is a location of `opened` that is in the bin: it had no row.
QList<LocationWrite> locationWrites(const QList<ClientLocation>& opened, const QList<LocationItem>& rows,
                                    const QString& clientId);

// After a save that failed part-way, the rows against what the server now
// holds: a row whose id is no live stored location takes the id of the live
// stored location with its description that no other row carries (the failed
// save created or renamed it); without one it loses its id, to be created
// again rather than skipped.
void adoptStoredLocations(QList<LocationItem>& rows, const QList<ClientLocation>& stored);

// After a save that failed part-way, the client as the server now holds it,
// found in `clients`: the one the page had stored, or else the one of a
// creation whose answer never came, which counts as done only if the client
// found carries the name sent (not another client of the same identifier).
// None when the server holds neither.
std::optional<Client> clientAfterFailedSave(const QList<Client>& clients, const std::optional<Client>& stored,
                                            const std::optional<ClientCreate>& unansweredCreate);
