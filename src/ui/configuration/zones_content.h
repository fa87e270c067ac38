#pragma once

#include <QWidget>

class CataloguePane;
class CatalogueForm;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QToolButton;
class ZonesController;
class ZoneClientList;
struct PaneServices;

// The zones pane (dashboard pane and the page at "/zones"): zones with their
// client counts; the right panel is the add form, or the selected zone with
// its rename form and its clients.
class ZonesContent : public QWidget {
    Q_OBJECT
public:
    explicit ZonesContent(const PaneServices& services, QWidget* parent = nullptr);

    ZonesController* controller() const { return m_controller; }
    CataloguePane* pane() const { return m_pane; }

private:
    QWidget* buildZonePanel();
    void redrawPanel();

    ZonesController* m_controller;
    CataloguePane* m_pane;
    QStackedWidget* m_panels;
    CatalogueForm* m_addForm;
    QLineEdit* m_addName;
    QWidget* m_zonePanel;
    QLabel* m_zoneName;
    QLabel* m_zoneCount;
    QToolButton* m_zoneClose;
    CatalogueForm* m_renameForm;
    QLineEdit* m_renameName;
    ZoneClientList* m_clients;
    QWidget* m_noClients;
    QWidget* m_emptyPanel;
};
