#pragma once

#include "domain/dashboard/pane.h"
#include "ui/navigation/pane_services.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Where a pane's entry sits in the dashboard's sidebar.
enum class SidebarSection {
    none,          // no entry
    main,          // the scrolling list
    configuration, // the folding configuration section, inside the list
    footer,        // fixed at the bottom, above the employee's name
};

enum class PaneFlag {
    // Shares the route planning controller, registered before the pane is built.
    planning = 1 << 0,
    // Edits a record: no sidebar entry is lit while it is shown.
    form = 1 << 1,
    // In the dashboard, gets the sidebar flag and toggle ("Show menu").
    sidebarToggle = 1 << 2,
    // In the dashboard, may open the planning dashboard and any pane (the home pane).
    shellCallbacks = 1 << 3,
};
Q_DECLARE_FLAGS(PaneFlags, PaneFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(PaneFlags)

using PaneBuilder = QWidget* (*)(const PaneServices& services, QWidget* parent);

// One screen of the application. The sidebar, the titles, the pane
// predicates, the named routes and their pages all come from the rows of
// paneTable(): adding a screen is adding its row and its page.
struct PaneRow {
    Pane pane = Pane::home;
    QStringList routes = {};         // its standalone routes; a second one takes the record to edit
    QString (*title)() = nullptr;    // translated, for the header and the sidebar entry
    QString (*headerTitle)() = nullptr; // the header's own wording, when it differs from the sidebar's
    QString icon;                    // Material icon name
    SidebarSection section = SidebarSection::none;
    int sidebarOrder = 0;            // top to bottom within the sidebar
    Pane sidebarEntry = Pane::none;  // the entry lit while this pane is shown; none: its own
    PaneFlags flags = {};
    PaneBuilder build = nullptr;
};

// Every pane, in the order of the window's routes.
const QList<PaneRow>& paneTable();
// The row of `pane`; nullptr outside the table.
const PaneRow* paneRow(Pane pane);
// The row whose routes include `route`; nullptr for none.
const PaneRow* paneRowForRoute(const QString& route);
// The route a route page opens `pane` on: the second route (editing)
// when there is an argument and the pane has one; empty for a pane without routes.
QString paneRoute(Pane pane, const QVariant& argument = {});

// The rows with a sidebar entry, top to bottom: the main list (the
// configuration section where its first entry falls), then the footer.
QList<const PaneRow*> sidebarRows();

// The title a pane shows in its header; the home pane's outside the table.
QString paneTitle(Pane pane);

// Whether `pane` is in the table with `flag`.
bool paneHasFlag(Pane pane, PaneFlag flag);
bool isPlanningPane(Pane pane);
// The entries of the sidebar's configuration section.
bool isConfigurationPane(Pane pane);
bool isFormPane(Pane pane);
// Which panes the shell gives the sidebar flag and toggle.
bool takesSidebarToggle(Pane pane);
// The sidebar highlights the current pane, nothing (Pane::none) while a form is shown.
Pane sidebarHighlight(Pane current);
// Whether the entry leading to `itemIndex` is lit while `highlightedIndex` is.
bool isSidebarItemHighlighted(Pane item, Pane highlighted);
// The configuration section header is lit while one of its entries is.
bool isConfigurationSectionHighlighted(Pane highlighted);

// Builds pane `services.pane` (the bare home pane for one outside
// the table) as a child of `parent`. A planning pane first registers the
// shared planning controller when none is registered.
QWidget* buildPane(const PaneServices& services, QWidget* parent);
// The services every host hands a pane: the registered API client and
// session, the planning controller accessor, the host and the argument.
PaneServices paneServices(Pane pane, PaneHost* host, const QVariant& arguments);
