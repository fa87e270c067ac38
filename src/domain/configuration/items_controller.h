#pragma once

#include "domain/configuration/catalogue_pane_controller.h"
#include "domain/configuration/catalogue_rules.h"
#include "domain/configuration/category.h"
#include "domain/configuration/item.h"

// One entry of the form's category drop-down.
struct CategoryChoice {
    QString categoryId;
    QString label;        // "{icon} {name}"; a binned one is shown with "(deleted)" after it
    bool deleted = false;
};

// The items ("Ingredients") pane: items grouped by category, a category
// filter, and a form with name, category, unit and conversion factor.
class ItemsController : public CataloguePaneController {
    Q_OBJECT
public:
    explicit ItemsController(ApiService* api, QObject* parent = nullptr);

    const QList<Item>& items() const { return m_items; }
    const QList<Category>& categories() const { return m_categories; }
    // Items without a deletion time, of the filter's category when set.
    QList<Item> filteredItems() const;
    QList<ItemGroup> groups() const;
    // The form's drop-down: the chosen binned category first, then the
    // active ones by name.
    QList<CategoryChoice> categoryFormChoices() const;

    const std::optional<QString>& categoryFilter() const { return m_filter; }
    void setCategoryFilter(const std::optional<QString>& categoryId);

    QString name() const { return m_name; }
    QString unit() const { return m_unit; }
    QString factor() const { return m_factor; }
    const std::optional<QString>& formCategory() const { return m_formCategory; }
    void setName(const QString& text) { m_name = text; }
    void setUnit(const QString& text) { m_unit = text; }
    void setFactor(const QString& text) { m_factor = text; }
    void setFormCategory(const std::optional<QString>& categoryId) { m_formCategory = categoryId; }

    // Every item the last load returned, binned ones too.
    DeleteQuestion deleteQuestion(const QString& id) const override;
    int count() const override { return int(m_items.size()); }
    QList<CatalogueCard> cards() const override;
    bool isListEmpty() const override { return filteredItems().isEmpty(); }

protected:
    QCoro::Task<> fetch(LoadState::Load& load) override;
    std::optional<QString> validate(SaveMode mode) const override;
    QCoro::Task<> sendCreate() override;
    QCoro::Task<> sendUpdate(QString id) override;
    QCoro::Task<> sendDelete(QString id) override;
    QString savedNotice(SaveMode mode) const override;
    QString deletedNotice() const override;
    void fillForm(const QString& id) override;
    void resetForm() override;

private:
    const Item* find(const QString& id) const;

    QList<Item> m_items;
    QList<Category> m_categories;
    std::optional<QString> m_filter;
    QString m_name;
    QString m_unit;
    QString m_factor = QStringLiteral("1.0");
    std::optional<QString> m_formCategory;
};
