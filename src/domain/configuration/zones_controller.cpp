/*
 * Loads zones and clients in one parallel group and turns them into cards, counts and delete
 * questions for the pane. fetch replaces both lists together, and the client figures are worked
 * out from m_clients on demand, so nothing has to be kept in step between loads. Creating and
 * renaming share m_name, while m_zoneInEdit holds a copy of the zone being renamed and decides,
 * with the selection, whether a save is an update.
 */
#include "domain/configuration/zones_controller.h"

#include "domain/api/api_service.h"
#include "domain/configuration/catalogue_rules.h"
#include "domain/l10n/app_localizations.h"
#include "shared/utils/identifiers.h"
#include "shared/utils/request_group.h"

namespace {

// Turns the wait into a task with a value, so that the optional fetch gets back can tell a
// finished group from a load that gave nothing.
QCoro::Task<bool> allOf(RequestGroup& group) {
    co_await group.wait();
    co_return true;
}

} // namespace

ZonesController::ZonesController(ApiService* api, QObject* parent) : CataloguePaneController(api, parent) {}

std::optional<Zone> ZonesController::selectedZone() const {
    if (!selectedId())
        return std::nullopt;
    // A selected identifier may no longer be in the list after a reload, which then reads as no
    // selection. The zone is returned as a copy, so it stays valid when m_zones is refilled.
    const Zone* zone = find(*selectedId());
    return zone != nullptr ? std::optional<Zone>(*zone) : std::nullopt;
}

QList<Client> ZonesController::clientsForZone(const QString& zoneId) const {
    return ::clientsForZone(m_clients, zoneId);
}

int ZonesController::clientCountForZone(const QString& zoneId) const {
    return ::clientCountForZone(m_clients, zoneId);
}

QString ZonesController::clientCountText(int count) {
    if (count == 0)
        return tr("No clients");
    return tr("%n client(s)", nullptr, count);
}

QString ZonesController::clientWarningText(int count) {
    return tr("%n client(s) will be reassigned", nullptr, count);
}

QList<CatalogueCard> ZonesController::cards() const {
    QList<CatalogueCard> cards;
    for (const Zone& zone : m_zones) {
        const int clients = clientCountForZone(zone.zoneId);
        CatalogueCard card;
        card.id = zone.zoneId;
        card.icon = QStringLiteral("location_on");
        card.title = zone.name;
        card.subtitle = clientCountText(clients);
        card.subtitleTone = clients > 0 ? CatalogueCard::Tone::accent : CatalogueCard::Tone::muted;
        cards.append(card);
    }
    return cards;
}

QCoro::Task<> ZonesController::fetch(LoadState::Load& load) {
    std::optional<QList<Zone>> zones;
    std::optional<QList<Client>> clients;
    RequestGroup group;
    // The group is given the addresses of zones and clients, so these locals must live until the
    // wait is over. They are read only once done has a value.
    const std::optional<bool> done = co_await load.run(tasks(), [&] {
        group.add(api()->getZones(), &zones);
        group.add(api()->getClients(), &clients);
        return allOf(group);
    });
    if (!done)
        co_return;
    // Nothing is replaced before this point, so a load that stops early leaves the former zones
    // and clients in place.
    m_zones.clear();
    for (const Zone& zone : *zones) {
        if (!zone.isDeleted())
            m_zones.append(zone);
    }
    m_clients = *clients;
    load.succeed();
}

// An add form takes precedence. With no selection the comparison is false, so a zone still in edit
// gives none rather than an update.
CataloguePaneController::SaveMode ZonesController::saveMode() const {
    if (isAdding())
        return SaveMode::create;
    // The rename form belongs to the zone on screen only.
    return m_zoneInEdit && selectedId() == m_zoneInEdit->zoneId ? SaveMode::update : SaveMode::none;
}

std::optional<QString> ZonesController::validate(SaveMode) const {
    if (m_name.trimmed().isEmpty())
        return AppLocalizations::nameRequired();
    return std::nullopt;
}

QCoro::Task<> ZonesController::sendCreate() {
    // The identifier is generated from the trimmed name, so outer spaces affect neither the
    // identifier nor the stored name.
    const QString name = m_name.trimmed();
    ZoneCreate create{generateZoneId(name), name};
    co_await api()->createZone(create);
}

QCoro::Task<> ZonesController::sendUpdate(QString) {
    // The rename form works on the zone in edit, not on the selected identifier.
    const QString id = m_zoneInEdit ? m_zoneInEdit->zoneId : QString();
    ZoneUpdate update{m_name.trimmed()};
    co_await api()->updateZone(id, update);
}

QCoro::Task<> ZonesController::sendDelete(QString id) {
    co_await api()->deleteZone(id);
}

QString ZonesController::savedNotice(SaveMode mode) const {
    return mode == SaveMode::create ? tr("Zone created") : tr("Zone updated");
}

QString ZonesController::deletedNotice() const {
    return tr("Zone deleted");
}

DeleteQuestion ZonesController::deleteQuestion(const QString& id) const {
    const Zone* zone = find(id);
    const int clients = clientCountForZone(id);
    // A zone that is not loaded is named by its identifier. The second text stays empty when no
    // client would be affected.
    return {tr("Are you sure you want to delete the zone \"%1\"?").arg(zone != nullptr ? zone->name : id),
            clients > 0 ? clientWarningText(clients) : QString()};
}

void ZonesController::fillForm(const QString& id) {
    // An unknown identifier leaves the form as it was.
    if (const Zone* zone = find(id)) {
        m_zoneInEdit = *zone;
        m_name = zone->name;
    }
}

void ZonesController::resetForm() {
    m_zoneInEdit.reset();
    m_name.clear();
}

void ZonesController::afterSaved(SaveMode mode) {
    m_name.clear();
    if (mode == SaveMode::create)
        setAdding(false);
    else
        m_zoneInEdit.reset(); // the zone stays open, without its rename form
}

void ZonesController::afterDeleted(const QString& id) {
    // Both tests compare identifiers, so deleting one zone keeps the selection and the rename form
    // of another.
    if (selectedId() == id)
        setSelectedId(std::nullopt);
    if (m_zoneInEdit && m_zoneInEdit->zoneId == id)
        m_zoneInEdit.reset();
}

// The pointer goes into m_zones and is valid only until the next fetch refills the list.
const Zone* ZonesController::find(const QString& id) const {
    for (const Zone& zone : m_zones) {
        if (zone.zoneId == id)
            return &zone;
    }
    return nullptr;
}
