#pragma once

#include <QWidget>

class CataloguePane;
class CatalogueForm;
class DependencyComboBox;
class ItemsController;
class QComboBox;
class QLineEdit;
struct PaneServices;

// The items pane, shown as "Ingredients" (dashboard pane and the page at
// "/items"): items grouped by category with a category filter, and a form
// with name, category, unit and conversion factor.
class ItemsContent : public QWidget {
    Q_OBJECT
public:
    explicit ItemsContent(const PaneServices& services, QWidget* parent = nullptr);

    ItemsController* controller() const { return m_controller; }
    CataloguePane* pane() const { return m_pane; }

private:
    QWidget* buildFilterRow();
    void redraw();
    void redrawFilter();
    void redrawCategoryChoices();

    ItemsController* m_controller;
    CataloguePane* m_pane;
    QComboBox* m_filter = nullptr;
    CatalogueForm* m_form;
    QLineEdit* m_name;
    DependencyComboBox* m_category;
    QLineEdit* m_unit;
    QLineEdit* m_factor;
    bool m_redrawing = false;
};
