#pragma once

#include "domain/dashboard/pane.h"

#include <QString>
#include <QVariant>
#include <functional>

class ApiService;
class AuthController;
class PaneHost;
class RoutePlanningController;
class SidebarToggle;

// Everything a pane is given when it is built, so that no widget looks its
// services up by itself. Each pane takes what it needs.
struct PaneServices {
    // Which pane of the table.
    Pane pane = Pane::home;
    // What its header shows, translated.
    QString title;
    // Shown on a route page of its own (the window's navigator) rather than
    // inside the dashboard shell.
    bool ownRoute = false;
    // How the pane opens other panes, goes back, shows notices and asks.
    // Never null.
    PaneHost* host = nullptr;
    // The registered product API client and session; null in tests that
    // register none.
    ApiService* api = nullptr;
    AuthController* auth = nullptr;
    // The planning controller shared by the planning views: created on the
    // first call, bound to the route then on top, found again afterwards.
    // Throws std::logic_error when no API client is registered.
    std::function<RoutePlanningController*()> planning;
    // The sidebar flag and toggle, in the dashboard only; null on route
    // pages (the sidebar counts as visible: no "Show menu") and for forms.
    SidebarToggle* sidebar = nullptr;
    // The home pane inside the shell: it may open the planning dashboard and
    // any pane through its host. False for the bare home pane.
    bool shellCallbacks = false;
    // The argument the pane was opened with (the record a form edits).
    QVariant arguments;
};
