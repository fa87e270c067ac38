#pragma once

#include "domain/route_planning/planning_state.h"

#include "domain/route_planning/unlocated_clients.h"

#include <QFrame>
#include <QList>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class FlowLayout;

// The amber strip of clients that cannot be drawn on the map. Each client is
// a chip button (Tab, then Enter or Space) that asks to open the client's
// machine assignment. Hidden, taking no space, when every client has
// coordinates. With more chips than two rows hold, the strip starts
// collapsed to its title line, and expands into a scrolling, searchable
// list of the chips; the chips are made when first shown.
class ClientsWithoutCoordsPanel : public QFrame {
    Q_OBJECT
public:
    explicit ClientsWithoutCoordsPanel(QWidget* parent = nullptr);

    void setState(const PlanningState& state);

    // The chips, in client order; objectName "unlocatedClient:<client id>".
    // Empty while the strip has stayed collapsed.
    QList<QPushButton*> chips() const { return m_chips; }
    QLabel* titleLabel() const { return m_title; }
    QToolButton* toggleButton() const { return m_toggle; }
    QLineEdit* searchField() const { return m_search; }
    bool isExpanded() const { return m_expanded; }
    // The user's choice; it holds across reloads.
    void setExpanded(bool expanded);


    // "Clients sans coordonnées ({n})".
    static QString titleText(int count);

Q_SIGNALS:
    void clientActivated(const QString& clientId);

protected:
    void changeEvent(QEvent* event) override;

    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLook();
    void rebuildChips();
    void applySearch();
    void redrawToggle();
    bool wouldTakeMoreThanTwoRows() const;

    QLabel* m_icon;
    QLabel* m_title;
    QToolButton* m_toggle;
    QLineEdit* m_search;
    QScrollArea* m_scroll;
    FlowLayout* m_flow;
    QList<UnlocatedClient> m_clients;
    QList<QPushButton*> m_chips;
    bool m_chipsCurrent = false;
    bool m_expanded = true;
    std::optional<bool> m_userExpanded;
    bool m_dark = false;
};
