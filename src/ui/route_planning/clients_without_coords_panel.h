#pragma once

#include "domain/route_planning/planning_state.h"

#include <QFrame>
#include <QList>

class QLabel;
class QPushButton;
class FlowLayout;

// The amber strip of clients that cannot be drawn on the map. Each client is
// a chip button (Tab, then Enter or Space) that asks to open the client's
// machine assignment. Hidden, taking no space, when every client has
// coordinates.
class ClientsWithoutCoordsPanel : public QFrame {
    Q_OBJECT
public:
    explicit ClientsWithoutCoordsPanel(QWidget* parent = nullptr);

    void setState(const PlanningState& state);

    // The chips, in client order; objectName "unlocatedClient:<client id>".
    QList<QPushButton*> chips() const { return m_chips; }
    QLabel* titleLabel() const { return m_title; }

    // "Clients sans coordonnées ({n})".
    static QString titleText(int count);
    // Tint of a client that no saved route lists, and of any other client.
    static QColor unroutedBackground();
    static QColor unroutedBorder();
    static QColor routedBackground();
    static QColor routedBorder();

Q_SIGNALS:
    void clientActivated(const QString& clientId);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyLook();

    QLabel* m_icon;
    QLabel* m_title;
    FlowLayout* m_flow;
    QList<QPushButton*> m_chips;
    bool m_dark = false;
};
