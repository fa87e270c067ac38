#pragma once

#include "domain/configuration/catalogue_pane_controller.h"
#include "domain/configuration/category.h"

// The categories pane: active categories by name, a Name and an Icon input.
class CategoriesController : public CataloguePaneController {
    Q_OBJECT
public:
    explicit CategoriesController(ApiService* api, QObject* parent = nullptr);

    const QList<Category>& categories() const { return m_categories; }
    // The categories in list order: by name, code unit by code unit.
    QList<Category> sortedCategories() const;

    QString name() const { return m_name; }
    QString icon() const { return m_icon; }
    void setName(const QString& name) { m_name = name; }
    // Typing, or choosing an emoji, which replaces the whole text.
    void setIcon(const QString& icon);

    DeleteQuestion deleteQuestion(const QString& id) const override;
    int count() const override { return int(m_categories.size()); }
    QList<CatalogueCard> cards() const override;
    bool isListEmpty() const override { return m_categories.isEmpty(); }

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
    const Category* find(const QString& id) const;

    QList<Category> m_categories;
    QString m_name;
    QString m_icon;
};
