#pragma once

#include "domain/configuration/zone.h"
#include "domain/route_planning/client_map_layout.h"
#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_state.h"
#include "ui/map/map_layers.h"

#include <QWidget>
#include <optional>

class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class SlippyMap;

// The week's clients on a street map, coloured by who serves them once the
// pending changes are saved, with a legend above. The camera fits the
// clients the first time there are some and then stays where the user puts
// it: new data only redraws the markers. A new ClientMap fits again, and so
// does this one when told to (fitBoundsAgain). Hidden, it keeps the data and
// draws it when shown.
//
// Crowded places show as clusters until zoomed in; Shift and a drag select
// the clients inside a rectangle (clientsSelected); "Zoom to…" fits the map
// on all clients, a zone's or an operator's.
class ClientMap : public QWidget {
    Q_OBJECT

public:
    explicit ClientMap(QWidget* parent = nullptr);

    // `selectedOperatorId` is the operator filter, "" for none.
    void setData(const PlanningState& state, const PendingChanges& pending, const QString& selectedClientId,
                 const QString& selectedOperatorId);

    // Fits the clients again, as when first shown, whatever the user's moves:
    // the attribution screen shows its map anew at each change of view mode.
    // Done at the next frame, once the map has the size of its new layout.
    void fitBoundsAgain();

    // Pans the client to the centre, zoomed in until it is a marker of its own.
    // Nothing happens for a client the map does not show.
    void centreOnClient(const QString& clientId);

    // The clients selected by a rectangle (Shift and a drag), in client order.
    QStringList selectedClientIds() const;
    void clearSelectedClients();

    // The zones' names for the "Zoom to…" menu; a zone not given shows its id.
    void setZones(const QList<Zone>& zones);

    SlippyMap* map() const { return m_map; }
    const ClientMapLayout& layoutShown() const { return m_layout; }

Q_SIGNALS:
    void clientTapped(const QString& clientId);
    // The rectangle selection changed; an empty list when it was cleared (Esc,
    // a click on the empty map, clearSelectedClients).
    void clientsSelected(const QStringList& clientIds);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void rebuild();
    void fitClients(const QList<Client>& located);
    void fillZoomMenu();
    void drawLayout();
    static void styleDrawnMarker(MapMarker& drawn, const ClientMapMarker& marker);

    QWidget* m_legend;
    QLabel* m_assignedKey;
    QLabel* m_otherKey;
    QLabel* m_unassignedKey;
    QLabel* m_buildingKey;
    QLabel* m_filterChip;
    QToolButton* m_zoomTo;
    QMenu* m_zoomMenu;
    QStackedWidget* m_stack;
    SlippyMap* m_map;
    QLabel* m_emptyTitle;
    QLabel* m_emptyHint;

    PlanningState m_state;
    PendingChanges m_pending;
    QString m_selectedClientId;
    QString m_selectedOperatorId;
    QList<Zone> m_zones;
    ClientMapLayout m_layout;
    // What m_layout was built from, and what the map was given of it.
    std::optional<ClientMapInputs> m_layoutInputs;
    QList<MapMarker> m_drawn;
    bool m_cameraSet = false;
    // New data came while hidden: drawn when shown.
    bool m_stale = false;
};
