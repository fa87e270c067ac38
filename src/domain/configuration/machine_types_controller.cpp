/*
 * Lists the active machine types, edits their names, and adds or removes items of the selected
 * type one request at a time. fetch() loads types, items and categories in turn and then checks
 * that the selection still exists. toggleItem() starts toggleTask(), which marks the item pending,
 * sends the change, reloads and clears the mark. The name form is separate: its requests carry no
 * item changes.
 */
#include "domain/configuration/machine_types_controller.h"

#include "domain/api/api_service.h"
#include "domain/l10n/app_localizations.h"
#include "domain/status/connection_error.h"
#include "shared/utils/identifiers.h"

MachineTypesController::MachineTypesController(ApiService* api, QObject* parent)
    : CataloguePaneController(api, parent) {}

std::optional<MachineType> MachineTypesController::selectedType() const {
    if (!selectedId())
        return std::nullopt;
    const MachineType* type = find(*selectedId());
    // A copy is returned because find() points into m_types, which the next fetch() rebuilds.
    return type != nullptr ? std::optional<MachineType>(*type) : std::nullopt;
}

QList<ItemGroup> MachineTypesController::itemGroups() const {
    return groupItemsByCategory(m_items, m_categories);
}

QString MachineTypesController::itemCountText(int count) {
    // Zero takes the singular in both languages.
    return count <= 1 ? tr("%1 item").arg(count) : tr("%1 items").arg(count);
}

QList<CatalogueCard> MachineTypesController::cards() const {
    QList<CatalogueCard> cards;
    for (const MachineType& type : m_types) {
        CatalogueCard card;
        card.id = type.machineTypeId;
        card.title = type.name;
        // Counts the ids in the record without looking them up in m_items, so three ids read "3
        // items" whether or not those items are loaded.
        card.subtitle = itemCountText(int(type.itemIds.size()));
        cards.append(card);
    }
    return cards;
}

QCoro::Task<> MachineTypesController::fetch(LoadState::Load& load) {
    const std::optional<QList<MachineType>> types =
        co_await load.run(tasks(), [&] { return api()->getMachineTypes(); });
    if (!types)
        co_return;
    const std::optional<QList<Item>> items = co_await load.run(tasks(), [&] { return api()->getItems(); });
    if (!items)
        co_return;
    const std::optional<QList<Category>> categories =
        co_await load.run(tasks(), [&] { return api()->getCategories(); });
    if (!categories)
        co_return;
    // Nothing stored changes until all three requests have succeeded. m_types has to be refilled
    // before the selection check below, because find() searches it.
    m_types.clear();
    for (const MachineType& type : *types) {
        if (!type.isDeleted())
            m_types.append(type);
    }
    m_items = *items;
    m_categories = *categories;
    // The open panel follows the fresh record, and closes when it is gone.
    if (selectedId() && find(*selectedId()) == nullptr)
        setSelectedId(std::nullopt);
    load.succeed();
}

void MachineTypesController::toggleItem(const QString& itemId, bool ticked) {
    if (!selectedId())
        return;
    // The type id is fixed at the click, so the request still goes to this type if the selection
    // changes meanwhile.
    start(toggleTask(*selectedId(), itemId, ticked));
}

// The parameters are taken by value because a coroutine can outlive the caller's strings once it
// suspends.
QCoro::Task<> MachineTypesController::toggleTask(QString typeId, QString itemId, bool ticked) {
    m_pending.insert(itemId);
    Q_EMIT changed();
    // C++ does not allow co_await inside a catch block, so the exception is kept here and reported
    // after the reload.
    std::exception_ptr failure;
    try {
        // Thrown inside the try, so a null client takes the same path as a failed request and ends
        // in a notice.
        if (api() == nullptr)
            throw std::runtime_error("No API client");
        if (ticked)
            co_await guard([&] { return api()->addItemToMachineType(typeId, itemId); });
        else
            co_await guard([&] { return api()->removeItemFromMachineType(typeId, itemId); });
    } catch (const TaskCancelled&) {
        // Cancellation leaves the task at once, with no reload and no notice.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs after a failure as well, so the boxes go back to what the server holds instead of
    // keeping the user's tick.
    co_await reload();
    if (failure)
        notify(AppLocalizations::errorGeneric(failureText(failure)));
    // Cleared only after the reload has finished, so the item counts as pending until then.
    m_pending.remove(itemId);
    Q_EMIT changed();
}

std::optional<QString> MachineTypesController::validate(SaveMode) const {
    if (m_name.trimmed().isEmpty())
        return AppLocalizations::nameRequired();
    return std::nullopt;
}

QCoro::Task<> MachineTypesController::sendCreate() {
    const QString name = m_name.trimmed();
    // A new type starts with no items; they are added through toggleItem() once it is selected.
    MachineTypeCreate create{generateMachineTypeId(name), name, {}};
    co_await api()->createMachineType(create);
}

QCoro::Task<> MachineTypesController::sendUpdate(QString id) {
    MachineTypeUpdate update{m_name.trimmed()};
    co_await api()->updateMachineType(id, update);
}

QCoro::Task<> MachineTypesController::sendDelete(QString id) {
    co_await api()->deleteMachineType(id);
}

QString MachineTypesController::savedNotice(SaveMode mode) const {
    return mode == SaveMode::create ? tr("Machine type created") : tr("Machine type updated");
}

QString MachineTypesController::deletedNotice() const {
    return tr("Machine type deleted");
}

DeleteQuestion MachineTypesController::deleteQuestion(const QString& id) const {
    const MachineType* type = find(id);
    return {tr("Are you sure you want to delete the type \"%1\"?").arg(type != nullptr ? type->name : id), {}};
}

void MachineTypesController::fillForm(const QString& id) {
    // An id that is not loaded leaves the typed name as it was.
    if (const MachineType* type = find(id))
        m_name = type->name;
}

void MachineTypesController::resetForm() {
    m_name.clear();
}

void MachineTypesController::afterSaved(SaveMode mode) {
    // A new type is not selected; an updated one stays open with the typed name.
    if (mode == SaveMode::create) {
        m_name.clear();
        setAdding(false);
    }
}

// Sees only active types, since fetch() drops binned ones; the pointer is good until the next
// fetch().
const MachineType* MachineTypesController::find(const QString& id) const {
    for (const MachineType& type : m_types) {
        if (type.machineTypeId == id)
            return &type;
    }
    return nullptr;
}
