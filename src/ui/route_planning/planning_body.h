#pragma once

#include "ui/widgets/status_pane.h"

class QStackedWidget;
class RoutePlanningController;

// The body of a planning screen: a status pane over the shared planning
// controller's load state, in its one precedence. Progress while another
// week loads (or the first one); while the week on screen is written or
// reloaded its content stays, under a small spinner chip, so pending
// changes can still be made; the error view while a load or a write has
// failed (or, where allowed, the connection panel when the last load did
// not reach the server); "No data" before the first week arrives; else the
// screen's content. Retry reloads the week.
class PlanningBody : public StatusPane {
    Q_OBJECT
public:
    // `content` becomes a child of the body.
    PlanningBody(RoutePlanningController* controller, QWidget* content, bool connectionPanel,
                 QWidget* parent = nullptr);

    // "No data" stands where the content goes: no week has arrived yet.
    bool showsNoData() const;

private:
    void redrawPages();

    RoutePlanningController* m_controller;
    QStackedWidget* m_pages;
    QWidget* m_noData;
    QWidget* m_screen;
};
