/*
 * Holds the active categories of the last successful load and edits one of them through two text
 * fields, name and icon. fetch() fills the list, cards() and deleteQuestion() read it, and
 * fillForm() copies a record from it into the fields. The send methods build their requests from
 * those same fields, so validate() has to accept them first. Binned categories are dropped on
 * loading, so find() does not see them.
 */
#include "domain/configuration/categories_controller.h"

#include "domain/api/api_service.h"
#include "domain/configuration/catalogue_rules.h"
#include "shared/utils/identifiers.h"

CategoriesController::CategoriesController(ApiService* api, QObject* parent)
    : CataloguePaneController(api, parent) {}

QList<Category> CategoriesController::sortedCategories() const {
    return sortedByName(m_categories);
}

void CategoriesController::setIcon(const QString& icon) {
    // Unchanged text returns before the signal, so a view that writes its text back on changed()
    // does not start another round.
    if (m_icon == icon)
        return;
    m_icon = icon;
    Q_EMIT changed();
}

QList<CatalogueCard> CategoriesController::cards() const {
    QList<CatalogueCard> cards;
    for (const Category& category : sortedCategories()) {
        CatalogueCard card;
        card.id = category.categoryId;
        card.emoji = category.categoryIcon;
        card.title = category.categoryName;
        cards.append(card);
    }
    return cards;
}

QCoro::Task<> CategoriesController::fetch(LoadState::Load& load) {
    const std::optional<QList<Category>> categories =
        co_await load.run(tasks(), [&] { return api()->getCategories(); });
    // Without a result the previous list stays in place and succeed() is skipped.
    if (!categories)
        co_return;
    m_categories = activeCategories(*categories);
    load.succeed();
}

std::optional<QString> CategoriesController::validate(SaveMode) const {
    if (m_name.trimmed().isEmpty() || m_icon.trimmed().isEmpty())
        return tr("All fields are required");
    return std::nullopt;
}

QCoro::Task<> CategoriesController::sendCreate() {
    const QString name = m_name.trimmed();
    // The id is made from the trimmed name, so blanks typed around the name reach neither field.
    CategoryCreate create{generateCategoryId(name), name, m_icon.trimmed()};
    co_await api()->createCategory(create);
}

QCoro::Task<> CategoriesController::sendUpdate(QString id) {
    // Carries no new id: a renamed category is still addressed by the id passed in.
    CategoryUpdate update{m_name.trimmed(), m_icon.trimmed()};
    co_await api()->updateCategory(id, update);
}

QCoro::Task<> CategoriesController::sendDelete(QString id) {
    co_await api()->deleteCategory(id);
}

QString CategoriesController::savedNotice(SaveMode mode) const {
    return mode == SaveMode::create ? tr("Category created") : tr("Category updated");
}

QString CategoriesController::deletedNotice() const {
    return tr("Category deleted");
}

DeleteQuestion CategoriesController::deleteQuestion(const QString& id) const {
    const Category* category = find(id);
    return {tr("Are you sure you want to delete the category \"%1\"?")
                .arg(category != nullptr ? category->categoryName : id),
            {}};
}

void CategoriesController::fillForm(const QString& id) {
    if (const Category* category = find(id)) {
        m_name = category->categoryName;
        m_icon = category->categoryIcon;
    }
}

void CategoriesController::resetForm() {
    m_name.clear();
    m_icon.clear();
}

// The pointer goes into m_categories, so it must not be kept past the next fetch(), which replaces
// the list.
const Category* CategoriesController::find(const QString& id) const {
    for (const Category& category : m_categories) {
        if (category.categoryId == id)
            return &category;
    }
    return nullptr;
}
