#pragma once

#include "domain/route_planning/client_map_layout.h"
#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_state.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class SlippyMap;

// The week's clients on a street map, coloured by who serves them once the
// pending changes are saved, with a legend above. The camera fits the
// clients the first time there are some and then stays where the user puts
// it: new data only redraws the markers. A new ClientMap fits again, and so
// does this one when told to (fitBoundsAgain).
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

    SlippyMap* map() const { return m_map; }
    const ClientMapLayout& layoutShown() const { return m_layout; }

Q_SIGNALS:
    void clientTapped(const QString& clientId);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void rebuild();
    void fitClients(const QList<Client>& located);

    QWidget* m_legend;
    QLabel* m_assignedKey;
    QLabel* m_otherKey;
    QLabel* m_unassignedKey;
    QLabel* m_buildingKey;
    QLabel* m_filterChip;
    QStackedWidget* m_stack;
    SlippyMap* m_map;
    QLabel* m_emptyTitle;
    QLabel* m_emptyHint;

    PlanningState m_state;
    PendingChanges m_pending;
    QString m_selectedClientId;
    QString m_selectedOperatorId;
    ClientMapLayout m_layout;
    bool m_cameraSet = false;
};
