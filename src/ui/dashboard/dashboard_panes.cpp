/*
 * Turns a pane index into a widget and into a title. buildDashboardPane() looks the index up in a
 * table of builder functions that share one signature, and each builder takes from the context
 * what it needs. Most entries make a PlaceholderPane, which gets its text from
 * dashboardPaneTitle(). The table and the title switch are separate, so a new index needs an entry
 * in both.
 */
#include "ui/dashboard/dashboard_panes.h"

#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/app_localizations.h"
#include "ui/dashboard/dashboard_sidebar.h"
#include "ui/dashboard/pane_header.h"
#include "ui/settings/about_pane.h"
#include "ui/theme/icons.h"
#include "ui/theme/material_colors.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <array>

namespace {

using PaneBuilder = QWidget* (*)(const PaneContext& context, QWidget* parent);

QWidget* placeholder(const PaneContext& context, QWidget* parent) {
    return new PlaceholderPane(dashboardPaneTitle(context.index), context.sidebar, parent);
}

// The context arrives const and belongs to the caller, so the callbacks are cleared in a copy.
QWidget* homeWithoutCallbacks(const PaneContext& context, QWidget* parent) {
    PaneContext bare = context;
    bare.openPlanning = nullptr;
    bare.navigate = nullptr;
    return placeholder(bare, parent);
}

QWidget* about(const PaneContext& context, QWidget* parent) {
    return new AboutPane(context.sidebar, parent);
}

// Index → pane. A screen that lands replaces its own entry.
constexpr std::array<PaneBuilder, 17> paneTable{
    placeholder,          // 0 home
    placeholder,          // 1 clients list
    placeholder,          // 2 machines list
    placeholder,          // 3 refill history
    homeWithoutCallbacks, // 4 home without navigation
    placeholder,          // 5 categories
    placeholder,          // 6 items
    placeholder,          // 7 machine types
    placeholder,          // 8 visit frequencies
    placeholder,          // 9 zones
    about,                // 10 about
    placeholder,          // 11 planning dashboard
    placeholder,          // 12 attribution
    placeholder,          // 13 van stock
    placeholder,          // 14 client form
    placeholder,          // 15 machine form
    placeholder,          // 16 bin
};

} // namespace

// The table accepts 0 to 16. An index such as -1 or 17 is replaced by that of the home pane
// without callbacks, so the builder and the title agree on what is shown.
QWidget* buildDashboardPane(const PaneContext& context, QWidget* parent) {
    // The size is cast to int to keep the comparison signed. The check also keeps at() below from
    // throwing std::out_of_range.
    if (context.index < 0 || context.index >= int(paneTable.size())) {
        PaneContext home = context;
        home.index = DashboardPane::homeWithoutCallbacks;
        return homeWithoutCallbacks(home, parent);
    }
    return paneTable.at(context.index)(context, parent);
}

// Both home panes and unknown indexes have no case and end at the default, "Dashboard". Titles
// taken through DashboardSidebar::tr() use the sidebar's translation context, so their
// translations are looked up there; the two under "DashboardPanes" have a context of their own.
QString dashboardPaneTitle(int index) {
    switch (index) {
    case DashboardPane::clients:
        return DashboardSidebar::tr("Clients");
    case DashboardPane::machines:
        return DashboardSidebar::tr("Machines");
    case DashboardPane::refills:
        return DashboardSidebar::tr("History");
    case DashboardPane::categories:
        return DashboardSidebar::tr("Categories");
    case DashboardPane::items:
        return DashboardSidebar::tr("Ingredients");
    case DashboardPane::machineTypes:
        return DashboardSidebar::tr("Machine Types");
    case DashboardPane::visitFrequencies:
        return DashboardSidebar::tr("Visit Frequencies");
    case DashboardPane::zones:
        return DashboardSidebar::tr("Zones");
    case DashboardPane::about:
        return DashboardSidebar::tr("About");
    case DashboardPane::planning:
        return DashboardSidebar::tr("Routes");
    case DashboardPane::attribution:
        return QCoreApplication::translate("DashboardPanes", "Attribution");
    case DashboardPane::vanStock:
        return QCoreApplication::translate("DashboardPanes", "Van Stock");
    case DashboardPane::clientForm:
        return AppLocalizations::newClient();
    case DashboardPane::machineForm:
        return AppLocalizations::newMachine();
    case DashboardPane::bin:
        return DashboardSidebar::tr("Bin");
    default:
        return DashboardSidebar::tr("Dashboard");
    }
}

// The title appears twice, in the header and in the body. The body takes all the height the header
// leaves, which puts its centred text in the middle of the free area.
PlaceholderPane::PlaceholderPane(const QString& title, SidebarToggle* sidebar, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("placeholderPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PaneHeader(title, sidebar, this));
    auto* body = new QLabel(title, this);
    body->setObjectName(QStringLiteral("placeholderBody"));
    body->setAlignment(Qt::AlignCenter);
    body->setTextFormat(Qt::PlainText);
    body->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;").arg(MaterialColors::grey(500).name()));
    layout->addWidget(body, 1);
}
