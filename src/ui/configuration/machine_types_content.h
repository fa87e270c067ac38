#pragma once

#include <QWidget>

class CataloguePane;
class CatalogueForm;
class MachineTypeItemList;
class MachineTypesController;
class QLabel;
class QLineEdit;
class QStackedWidget;
struct PaneServices;

// The machine types pane (dashboard pane and the page at "/machine-types"):
// types with their item counts, the name form, and for the selected type
// every item as a check box grouped by category.
class MachineTypesContent : public QWidget {
    Q_OBJECT
public:
    explicit MachineTypesContent(const PaneServices& services, QWidget* parent = nullptr);

    MachineTypesController* controller() const { return m_controller; }
    CataloguePane* pane() const { return m_pane; }

private:
    void redrawPanel();

    MachineTypesController* m_controller;
    CataloguePane* m_pane;
    CatalogueForm* m_form;
    QLineEdit* m_name;
    QWidget* m_itemsSection;
    QLabel* m_noItems;
    MachineTypeItemList* m_items;
};
