#pragma once

#include <QStringList>

class Navigator;

// The named routes of the window, in order: the splash, device activation,
// the dashboard, then the panes' own routes in the pane table's order.
QStringList appRouteNames();

// Registers every route of the window with its page; each pane route gets a
// PanePage hosting that pane.
void registerAppRoutes(Navigator& navigator);
