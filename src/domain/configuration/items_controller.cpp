/*
 * Loads items and categories together, lists the items under category headings, and edits one item
 * through four form fields. Data runs from fetch() through filteredItems() and groups() to
 * cards(), so the filter takes effect before the grouping. Both stored lists keep binned records:
 * binned items are sifted out when shown, while a binned category can still serve as a heading and
 * as a form choice. The factor stays text in the form and becomes a number only in validate() and
 * the send methods.
 */
#include "domain/configuration/items_controller.h"

#include "domain/api/api_service.h"
#include "domain/l10n/app_localizations.h"
#include "shared/utils/identifiers.h"

#include <algorithm>

ItemsController::ItemsController(ApiService* api, QObject* parent) : CataloguePaneController(api, parent) {}

QList<Item> ItemsController::filteredItems() const {
    QList<Item> shown;
    for (const Item& item : m_items) {
        if (item.isDeleted())
            continue;
        // Two optionals are compared: an item without a category differs from a filter that is set
        // and is left out. With no filter the test is skipped.
        if (m_filter && item.categoryId != m_filter)
            continue;
        shown.append(item);
    }
    return shown;
}

QList<ItemGroup> ItemsController::groups() const {
    // The full category list is passed, binned ones included, so an active item whose category is
    // in the bin still appears under that heading.
    return groupItemsByCategory(filteredItems(), m_categories);
}

QList<CategoryChoice> ItemsController::categoryFormChoices() const {
    QList<CategoryChoice> choices;
    // The active list below lacks binned categories, so the one the form holds is added here;
    // otherwise editing such an item would offer no entry for its current category.
    if (m_formCategory) {
        for (const Category& category : m_categories) {
            if (category.categoryId == *m_formCategory && category.isDeleted()) {
                choices.append({category.categoryId,
                                QStringLiteral("%1 %2").arg(category.categoryIcon, category.categoryName),
                                true});
                break;
            }
        }
    }
    for (const Category& category : sortedByName(activeCategories(m_categories)))
        choices.append({category.categoryId,
                        QStringLiteral("%1 %2").arg(category.categoryIcon, category.categoryName), false});
    return choices;
}

void ItemsController::setCategoryFilter(const std::optional<QString>& categoryId) {
    m_filter = categoryId;
    Q_EMIT changed();
}

QList<CatalogueCard> ItemsController::cards() const {
    QList<CatalogueCard> cards;
    for (const ItemGroup& group : groups()) {
        CatalogueCard heading;
        heading.kind = CatalogueCard::Kind::group;
        heading.emoji = group.category.categoryIcon;
        heading.title = group.category.categoryName;
        heading.badge = int(group.items.size());
        cards.append(heading);
        for (const Item& item : group.items) {
            CatalogueCard card;
            card.id = item.itemId;
            card.title = item.name;
            card.subtitle =
                tr("%1 • Conversion: %2").arg(item.unit, formatConversionFactor(item.conversionFactor));
            cards.append(card);
        }
    }
    return cards;
}

QCoro::Task<> ItemsController::fetch(LoadState::Load& load) {
    const std::optional<QList<Item>> items = co_await load.run(tasks(), [&] { return api()->getItems(); });
    if (!items)
        co_return;
    const std::optional<QList<Category>> categories =
        co_await load.run(tasks(), [&] { return api()->getCategories(); });
    if (!categories)
        co_return;
    // Stored only once both requests have succeeded, so a failure of the second leaves the old
    // items with the old categories.
    m_items = *items;
    m_categories = *categories;
    // A filter on a category no longer offered would narrow the list while
    // the drop-down, which lists active categories only, reads "All".
    if (m_filter &&
        !std::any_of(m_categories.cbegin(), m_categories.cend(), [this](const Category& category) {
            return category.categoryId == *m_filter && !category.isDeleted();
        }))
        m_filter.reset();
    load.succeed();
}

std::optional<QString> ItemsController::validate(SaveMode) const {
    if (m_name.trimmed().isEmpty() || !m_formCategory || m_unit.trimmed().isEmpty())
        return tr("All fields are required");
    // Blanks around the number are trimmed first, so " 1.5 " passes, while "1,5" parses to nothing
    // and is refused.
    if (!parseConversionFactor(m_factor.trimmed()))
        return tr("Invalid conversion factor");
    return std::nullopt;
}

QCoro::Task<> ItemsController::sendCreate() {
    const QString name = m_name.trimmed();
    // The dereference needs a factor that validate() has accepted, parsed from the same trimmed
    // text; on an empty optional it would be undefined behaviour.
    ItemCreate create{generateItemId(name), name, m_formCategory, m_unit.trimmed(),
                      *parseConversionFactor(m_factor.trimmed())};
    co_await api()->createItem(create);
}

QCoro::Task<> ItemsController::sendUpdate(QString id) {
    ItemUpdate update{m_name.trimmed(), m_formCategory, m_unit.trimmed(),
                      *parseConversionFactor(m_factor.trimmed())};
    co_await api()->updateItem(id, update);
}

QCoro::Task<> ItemsController::sendDelete(QString id) {
    co_await api()->deleteItem(id);
}

QString ItemsController::savedNotice(SaveMode mode) const {
    return mode == SaveMode::create ? tr("Item created") : tr("Item updated");
}

QString ItemsController::deletedNotice() const {
    return tr("Item deleted");
}

DeleteQuestion ItemsController::deleteQuestion(const QString& id) const {
    const Item* item = find(id);
    return {tr("Are you sure you want to delete the item \"%1\"?").arg(item != nullptr ? item->name : id),
            {}};
}

void ItemsController::fillForm(const QString& id) {
    if (const Item* item = find(id)) {
        m_name = item->name;
        m_unit = item->unit;
        m_factor = formatConversionFactor(item->conversionFactor);
        // An empty id counts as no category, so validate() refuses the form until one is chosen.
        m_formCategory = item->categoryId && !item->categoryId->isEmpty() ? item->categoryId : std::nullopt;
    }
}

void ItemsController::resetForm() {
    m_name.clear();
    m_unit.clear();
    // The same text that a factor of 1 is formatted to, so an untouched field passes validate().
    m_factor = QStringLiteral("1.0");
    m_formCategory.reset();
}

// Searches binned items too. The pointer goes into m_items and is good only until the next fetch()
// replaces the list.
const Item* ItemsController::find(const QString& id) const {
    for (const Item& item : m_items) {
        if (item.itemId == id)
            return &item;
    }
    return nullptr;
}
