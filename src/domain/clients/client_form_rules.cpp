/*
 * Turns a stored client into editable text and edited text back into create and update requests,
 * and works out which location writes a save needs. The functions keep no state between calls, and
 * only sortLocations and adoptStoredLocations change what they are given. Typed text is trimmed on
 * its way into a request, and an update is compared with the stored client to tell a cleared field
 * from one that never had a value. After a save that broke off, clientAfterFailedSave finds the
 * client and adoptStoredLocations matches the rows to its locations, so that locationWrites need
 * not create those again.
 */
#include "domain/clients/client_form_rules.h"

#include "domain/clients/clients_texts.h"
#include "domain/status/visit_frequency_strip.h"
#include "shared/l10n/app_shared_localizations.h"
#include "shared/utils/identifiers.h"

#include <QSet>
#include <algorithm>
#include <cmath>

CoordinateError::CoordinateError(const QString& text)
    : std::runtime_error(text.toStdString()), m_text(text) {}

QString coordinateText(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // 57.0 is formatted as "57" and gains ".0", while 57.25 already has its point. An exponent
    // form such as "1e+20" is left alone, since "1e+20.0" would no longer parse as a number;
    // infinity and NaN get no suffix either.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

ClientFormFields clientFormFields(const Client& client) {
    ClientFormFields fields;
    fields.name = client.name;
    fields.address = client.address;
    fields.zoneId = client.zoneId;
    fields.visitId = client.visitId;
    fields.phone = client.phone.value_or(QString());
    fields.email = client.email.value_or(QString());
    fields.latitude = client.latitude ? coordinateText(*client.latitude) : QString();
    fields.longitude = client.longitude ? coordinateText(*client.longitude) : QString();
    return fields;
}

QString validateName(const QString& name) {
    return name.trimmed().isEmpty() ? ClientsTexts::nameRequired() : QString();
}

QString validateAddress(const QString& address) {
    return address.trimmed().isEmpty() ? ClientsTexts::addressRequired() : QString();
}

std::optional<double> parseCoordinate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok)
        throw CoordinateError(ClientsTexts::notANumber(trimmed));
    return value;
}

namespace {
std::optional<QString> nonEmpty(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Three outcomes: typed " 555 " gives "555"; a blank field over a stored "555" gives an empty
// string; a blank field over nothing stored gives no value, so the member is left out of the
// request.
std::optional<QString> emptiedOrValue(const QString& text, const std::optional<QString>& stored) {
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    if (stored && !stored->isEmpty())
        return QString(); // clears the stored value
    return std::nullopt;
}
} // namespace

ClientCreate clientCreateFromFields(const ClientFormFields& fields) {
    ClientCreate create;
    create.name = fields.name.trimmed();
    create.clientId = generateClientId(create.name);
    create.address = fields.address.trimmed();
    create.zoneId = fields.zoneId;
    create.visitId = fields.visitId;
    create.phone = nonEmpty(fields.phone);
    create.email = nonEmpty(fields.email);
    // Either coordinate may throw, in which case no request is returned and the caller has to
    // handle the CoordinateError.
    create.latitude = parseCoordinate(fields.latitude);
    create.longitude = parseCoordinate(fields.longitude);
    return create;
}

ClientUpdate clientUpdateFromFields(const ClientFormFields& fields, const std::optional<Client>& stored) {
    ClientUpdate update;
    update.name = fields.name.trimmed();
    update.address = fields.address.trimmed();
    update.zoneId = fields.zoneId;
    update.visitId = fields.visitId;
    update.phone = emptiedOrValue(fields.phone, stored ? stored->phone : std::nullopt);
    update.email = emptiedOrValue(fields.email, stored ? stored->email : std::nullopt);
    update.latitude = parseCoordinate(fields.latitude);
    update.longitude = parseCoordinate(fields.longitude);
    // What the user took away must reach the server, which keeps a member
    // left out; what was never there is left out as before.
    if (stored) {
        // Each flag needs both halves: a stored latitude of 57.0 with an emptied field sets
        // clearLatitude, but an empty field over an absent latitude does not.
        update.clearZone = !update.zoneId && stored->zoneId;
        update.clearVisit = !update.visitId && stored->visitId;
        update.clearLatitude = !update.latitude && stored->latitude;
        update.clearLongitude = !update.longitude && stored->longitude;
    }
    return update;
}

void sortLocations(QList<LocationItem>& items) {
    // The stable sort keeps descriptions that differ only in case, such as "Hall" and "hall", in
    // their present order, so sorting again does not swap them.
    std::stable_sort(items.begin(), items.end(), [](const LocationItem& a, const LocationItem& b) {
        return a.description.toLower() < b.description.toLower();
    });
}

bool hasLocationDescription(const QList<LocationItem>& items, const QString& description, int exceptIndex) {
    const QString wanted = description.trimmed().toLower();
    for (int i = 0; i < items.size(); ++i) {
        // Leaving out the row being edited lets "office" become "Office" in place. The default of
        // -1 equals no index, so a new description is checked against every row.
        if (i != exceptIndex && items.at(i).description.trimmed().toLower() == wanted)
            return true;
    }
    return false;
}

QList<LocationItem> locationItems(const QList<ClientLocation>& locations) {
    QList<LocationItem> items;
    for (const ClientLocation& location : locations)
        if (!location.isDeleted())
            items.append({location.locationId, location.description});
    return items;
}

QString visitChoiceText(const VisitDefinition& visit) {
    if (visit.type == QLatin1String("twiceDaily"))
        return AppSharedLocalizations::twiceADay();
    // A stated count wins over the days: timesPerWeek 3 with two selected days reads as 3, and
    // only an absent count falls back to 2.
    return AppSharedLocalizations::visitFrequencyTimesPerWeek(
        visit.timesPerWeek.value_or(int(visit.selectedDays.size())));
}

QString visitChoiceLabel(const VisitDefinition& visit) {
    QString strip;
    if (visit.type == QLatin1String("twiceDaily"))
        strip += QStringLiteral("2× ");
    const QList<VisitStripDay> days = visitStripDays(visit.selectedDays, AppSharedLocalizations::dayLetters());
    // A definition without days still gets a strip: "-" alone, or "2× -" when it is twice daily.
    if (days.isEmpty())
        strip += QStringLiteral("-");
    for (const VisitStripDay& day : days)
        strip += day.text;
    return visitChoiceText(visit) + QStringLiteral("  ") + strip;
}

// With A "Hall" and B "Roof" opened, and rows A "Lobby" and an id-less "Roof", the result is:
// remove B, update A to "Lobby", create "Roof". Putting removals first means the old "Roof" is
// gone before a new one with the same description is created.
QList<LocationWrite> locationWrites(const QList<ClientLocation>& opened, const QList<LocationItem>& rows,
                                    const QString& clientId) {
    QList<LocationWrite> writes;
    for (const ClientLocation& location : opened) {
        if (location.isDeleted())
            continue;
        const bool kept = std::any_of(rows.cbegin(), rows.cend(), [&](const LocationItem& row) {
            // A row without an id equals no stored id, so new rows never keep a location from
            // being removed.
            return row.locationId == location.locationId;
        });
        if (!kept)
            writes.append({LocationWrite::Kind::remove, location.locationId, QString(), QString()});
    }
    for (const LocationItem& row : rows) {
        const QString description = row.description.trimmed();
        // A stored row that was blanked still counts as kept above, so it is neither removed nor
        // renamed.
        if (description.isEmpty())
            continue;
        if (!row.locationId) {
            writes.append({LocationWrite::Kind::create, QString(), generateLocationId(description, clientId),
                           description});
            continue;
        }
        const auto original =
            std::find_if(opened.cbegin(), opened.cend(), [&](const ClientLocation& location) {
                return location.locationId == *row.locationId;
            });
        // This comparison is case-sensitive, unlike the duplicate check, so changing "hall" to
        // "Hall" does produce an update.
        if (original == opened.cend() || original->description == description)
            continue;
        writes.append({LocationWrite::Kind::update, *row.locationId,
                       generateLocationId(description, clientId), description});
    }
    return writes;
}

std::optional<Client> clientAfterFailedSave(const QList<Client>& clients, const std::optional<Client>& stored,
                                            const std::optional<ClientCreate>& unansweredCreate) {
    if (!stored && !unansweredCreate)
        return std::nullopt;
    const QString clientId = stored ? stored->clientId : unansweredCreate->clientId;
    const auto found = std::find_if(clients.cbegin(), clients.cend(),
                                    [&](const Client& client) { return client.clientId == clientId; });
    // A stored client is recognised by its id alone, since its name may have been changed by the
    // very save that failed. The name is compared only for an unanswered creation.
    if (found == clients.cend() || (!stored && found->name != unansweredCreate->name))
        return std::nullopt;
    return *found;
}

void adoptStoredLocations(QList<LocationItem>& rows, const QList<ClientLocation>& stored) {
    QSet<QString> live;
    for (const ClientLocation& location : stored)
        if (!location.isDeleted())
            live.insert(location.locationId);
    // Ids that rows still hold rightly are gathered before any are handed out. Otherwise, with
    // rows "Hall" (no id) and "Hall" (L1), the first would take L1 and both would point at the
    // same location.
    QSet<QString> carried;
    for (const LocationItem& row : std::as_const(rows))
        if (row.locationId && live.contains(*row.locationId))
            carried.insert(*row.locationId);
    for (LocationItem& row : rows) {
        if (row.locationId && live.contains(*row.locationId))
            continue;
        // The dead id goes before the search, so a row that finds no match is left without one and
        // locationWrites turns it into a creation.
        row.locationId.reset();
        const QString description = row.description.trimmed();
        for (const ClientLocation& location : stored) {
            if (location.isDeleted() || carried.contains(location.locationId) ||
                location.description.trimmed() != description)
                continue;
            row.locationId = location.locationId;
            // Marking the id as taken makes a second row with the same description look for
            // another location instead of sharing this one.
            carried.insert(location.locationId);
            break;
        }
    }
}
