#pragma once

#include <QStringList>

class Navigator;
class QWidget;

// The named routes of the window, in table order.
QStringList appRouteNames();

// Registers every route of the window with its page. One line per route:
// a screen replaces its placeholder by changing its line only.
void registerAppRoutes(Navigator& navigator);

// The page of a route whose screen is not available: its name, centred.
QWidget* placeholderPage(const QString& route);
