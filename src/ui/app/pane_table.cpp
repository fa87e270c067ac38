/*
 * Ties each pane to its routes, titles, icon, sidebar place, flags and builder in one table, and
 * answers the dashboard's, the sidebar's and the route pages' questions from it. The lookups
 * search the table row by row, and the yes-or-no helpers read the flags or the section of the row
 * they find. To open a pane, a caller fills a PaneServices with paneServices(), adds what only it
 * can offer and hands it to buildPane(). A pane without a row falls back to
 * Pane::homeWithoutCallbacks.
 */
#include "ui/app/pane_table.h"

#include "domain/api/api_service.h"
#include "domain/auth/auth_controller.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/app_localizations.h"
#include "domain/refills/refills_history_texts.h"
#include "ui/bin/bin_pane.h"
#include "ui/clients/client_form_screen.h"
#include "ui/clients/clients_list_content.h"
#include "ui/configuration/categories_content.h"
#include "ui/configuration/items_content.h"
#include "ui/configuration/machine_types_content.h"
#include "ui/configuration/visit_definitions_content.h"
#include "ui/configuration/zones_content.h"
#include "ui/home/home_pane.h"
#include "ui/machines/machine_form_content.h"
#include "ui/machines/machines_list_content.h"
#include "ui/refills/refills_history_pane.h"
#include "ui/navigation/service_registry.h"
#include "ui/route_planning/attribution_screen_content.h"
#include "ui/app/planning_controller_access.h"
#include "ui/route_planning/planning_dashboard_content.h"
#include "ui/settings/about_pane.h"
#include "ui/van_stock/van_stock_screen.h"

#include <QCoreApplication>
#include <QDebug>
#include <algorithm>
#include <stdexcept>

namespace {

// The sidebar's texts double as the panes' titles; their catalogue context
// stays the sidebar's.
QString sidebarText(const char* text) {
    // Translated at each call. The table is built once, so it holds functions instead of finished
    // texts, and a title follows the translator installed when it is asked for.
    return QCoreApplication::translate("DashboardSidebar", text);
}

// Gives the screens one common function shape for a row's builder. A screen used here needs a
// constructor taking the services and the parent.
template <class Screen> QWidget* build(const PaneServices& services, QWidget* parent) {
    return new Screen(services, parent);
}

using enum PaneFlag;
using enum SidebarSection;

// In the order of the window's routes (splash, pairing and dashboard come
// first and are no panes). A screen that lands replaces its row's builder.
QList<PaneRow> makeTable() {
    // The flags shared by the ordinary panes. Form rows carry the form flag alone, so the
    // dashboard gives them no sidebar toggle.
    const PaneFlags list{sidebarToggle};
    return {
        {.pane = Pane::home,
         .title = [] { return sidebarText("Dashboard"); },
         .icon = QStringLiteral("dashboard"),
         .section = main,
         .sidebarOrder = 10,
         .flags = list | shellCallbacks,
         .build = build<HomePane>},
        {.pane = Pane::homeWithoutCallbacks, // no control leads here
         .title = [] { return sidebarText("Dashboard"); },
         .icon = QStringLiteral("dashboard"),
         .build = build<HomePane>},
        {.pane = Pane::clients,
         .routes = {QStringLiteral("/clients")},
         .title = [] { return sidebarText("Clients"); },
         .icon = QStringLiteral("people"),
         .section = main,
         .sidebarOrder = 20,
         .flags = list,
         .build = build<ClientsListContent>},
        {.pane = Pane::clientForm,
         .routes = {QStringLiteral("/clients/new"), QStringLiteral("/clients/edit")},
         .title = &AppLocalizations::newClient,
         .icon = QStringLiteral("person_add"),
         .flags = form,
         .build = &buildClientFormPane},
        {.pane = Pane::machines,
         .routes = {QStringLiteral("/machines")},
         .title = [] { return sidebarText("Machines"); },
         .icon = QStringLiteral("local_cafe"),
         .section = main,
         .sidebarOrder = 30,
         .flags = list,
         .build = build<MachinesListContent>},
        {.pane = Pane::machineForm,
         .routes = {QStringLiteral("/machines/new"), QStringLiteral("/machines/edit")},
         .title = &AppLocalizations::newMachine,
         .icon = QStringLiteral("local_cafe"),
         .flags = form,
         .build = build<MachineFormContent>},
        {.pane = Pane::planning,
         .routes = {QStringLiteral("/planning")},
         .title = [] { return sidebarText("Routes"); },
         .icon = QStringLiteral("alt_route"),
         .section = main,
         .sidebarOrder = 40,
         .flags = list | planning,
         .build = build<PlanningDashboardContent>},
        {.pane = Pane::attribution,
         .routes = {QStringLiteral("/planning/attribution")},
         .title = [] { return QCoreApplication::translate("DashboardPanes", "Attribution"); },
         .icon = QStringLiteral("assignment"),
         .sidebarEntry = Pane::planning,
         .flags = list | planning,
         .build = build<AttributionScreenContent>},
        {.pane = Pane::vanStock,
         .routes = {QStringLiteral("/planning/van-stock")},
         .title = [] { return QCoreApplication::translate("DashboardPanes", "Van Stock"); },
         .icon = QStringLiteral("inventory"),
         .sidebarEntry = Pane::planning,
         .flags = list | planning,
         .build = build<VanStockScreen>},
        {.pane = Pane::refills,
         .routes = {QStringLiteral("/refills")},
         .title = [] { return sidebarText("History"); },
         .headerTitle = &RefillsHistoryTexts::title,
         .icon = QStringLiteral("history"),
         .section = main,
         .sidebarOrder = 50,
         .flags = list,
         .build = build<RefillsHistoryPane>},
        {.pane = Pane::categories,
         .routes = {QStringLiteral("/categories")},
         .title = [] { return sidebarText("Categories"); },
         .icon = QStringLiteral("category"),
         .section = configuration,
         .sidebarOrder = 60,
         .flags = list,
         .build = build<CategoriesContent>},
        {.pane = Pane::items,
         .routes = {QStringLiteral("/items")},
         .title = [] { return sidebarText("Ingredients"); },
         .icon = QStringLiteral("inventory_2"),
         .section = configuration,
         .sidebarOrder = 70,
         .flags = list,
         .build = build<ItemsContent>},
        {.pane = Pane::machineTypes,
         .routes = {QStringLiteral("/machine-types")},
         .title = [] { return sidebarText("Machine Types"); },
         .icon = QStringLiteral("precision_manufacturing"),
         .section = configuration,
         .sidebarOrder = 80,
         .flags = list,
         .build = build<MachineTypesContent>},
        {.pane = Pane::visitFrequencies,
         .routes = {QStringLiteral("/visit-definitions")},
         .title = [] { return sidebarText("Visit Frequencies"); },
         .icon = QStringLiteral("event_repeat"),
         .section = configuration,
         .sidebarOrder = 90,
         .flags = list,
         .build = build<VisitDefinitionsContent>},
        {.pane = Pane::zones,
         .routes = {QStringLiteral("/zones")},
         .title = [] { return sidebarText("Zones"); },
         .icon = QStringLiteral("map"),
         .section = configuration,
         .sidebarOrder = 100,
         .flags = list,
         .build = build<ZonesContent>},
        {.pane = Pane::bin,
         .routes = {QStringLiteral("/bin")},
         .title = [] { return sidebarText("Bin"); },
         .icon = QStringLiteral("delete_outline"),
         .section = main,
         .sidebarOrder = 110,
         .flags = list,
         .build = build<BinPane>},
        {.pane = Pane::about,
         .routes = {QStringLiteral("/about")},
         .title = [] { return sidebarText("About"); },
         .icon = QStringLiteral("info_outline"),
         .section = footer,
         .sidebarOrder = 10,
         .flags = list,
         .build = build<AboutPane>},
    };
}

} // namespace

const QList<PaneRow>& paneTable() {
    // Built at the first call and never changed afterwards, so the row pointers given out by the
    // functions below stay valid while the program runs.
    static const QList<PaneRow> table = makeTable();
    return table;
}

// Null for a value without a row, such as Pane::none; callers have to check.
const PaneRow* paneRow(Pane pane) {
    for (const PaneRow& row : paneTable()) {
        if (row.pane == pane)
            return &row;
    }
    return nullptr;
}

const PaneRow* paneRowForRoute(const QString& route) {
    for (const PaneRow& row : paneTable()) {
        // The route must match exactly. A form's two routes lead to the same row, and the home
        // rows have no routes, so they are not found this way.
        if (row.routes.contains(route))
            return &row;
    }
    return nullptr;
}

QString paneRoute(Pane pane, const QVariant& argument) {
    const PaneRow* row = paneRow(pane);
    if (row == nullptr || row->routes.isEmpty())
        return {};
    // The order of a row's routes matters: the first is for opening without an argument, the
    // second for opening with one. Pane::clientForm gives "/clients/new" for an invalid QVariant
    // and "/clients/edit" for a valid one, and a QVariant holding an empty string counts as valid.
    // Pane::clients has a single route and gives "/clients" either way.
    if (argument.isValid() && row->routes.size() > 1)
        return row->routes.at(1);
    return row->routes.first();
}

QList<const PaneRow*> sidebarRows() {
    QList<const PaneRow*> rows;
    for (const PaneRow& row : paneTable()) {
        if (row.section != none)
            rows.append(&row);
    }
    // The footer after the list; within each, by order.
    std::stable_sort(rows.begin(), rows.end(), [](const PaneRow* a, const PaneRow* b) {
        // When just one of the two is a footer row, the other goes first whatever the orders say:
        // About with order 10 still comes after Bin with 110. Equal orders keep the table's
        // sequence, as the sort is stable.
        const bool aFooter = a->section == footer;
        const bool bFooter = b->section == footer;
        if (aFooter != bFooter)
            return bFooter;
        return a->sidebarOrder < b->sidebarOrder;
    });
    return rows;
}

QString paneTitle(Pane pane) {
    const PaneRow* row = paneRow(pane);
    if (row == nullptr)
        row = paneRow(Pane::homeWithoutCallbacks);
    // A row's headerTitle wins over its title, which lets Pane::refills be called History in the
    // sidebar and have another heading on the pane.
    return row->headerTitle != nullptr ? row->headerTitle() : row->title();
}

bool paneHasFlag(Pane pane, PaneFlag flag) {
    const PaneRow* row = paneRow(pane);
    // A pane without a row has no flags, so the helpers built on this answer false for it.
    return row != nullptr && row->flags.testFlag(flag);
}

bool isPlanningPane(Pane pane) {
    return paneHasFlag(pane, PaneFlag::planning);
}

bool isConfigurationPane(Pane pane) {
    const PaneRow* row = paneRow(pane);
    // Decided by the section, not by a flag. The sidebar uses this answer to keep the folding
    // section open.
    return row != nullptr && row->section == configuration;
}

bool isFormPane(Pane pane) {
    return paneHasFlag(pane, PaneFlag::form);
}

bool takesSidebarToggle(Pane pane) {
    return paneHasFlag(pane, PaneFlag::sidebarToggle);
}

Pane sidebarHighlight(Pane current) {
    // A form lights no entry, not even that of its list: Pane::clientForm gives Pane::none, and
    // Clients goes dark. Other panes pass through unchanged, including those without an entry of
    // their own.
    return isFormPane(current) ? Pane::none : current;
}

bool isSidebarItemHighlighted(Pane item, Pane highlighted) {
    if (highlighted == Pane::none)
        return false;
    const PaneRow* row = paneRow(highlighted);
    // A pane can light another pane's entry through sidebarEntry. With Pane::attribution
    // highlighted, lit becomes Pane::planning, so the Routes entry is on. Without such a
    // redirection a pane lights its own entry.
    const Pane lit = row != nullptr && row->sidebarEntry != Pane::none ? row->sidebarEntry : highlighted;
    return item == lit;
}

bool isConfigurationSectionHighlighted(Pane highlighted) {
    return isConfigurationPane(highlighted);
}

QWidget* buildPane(const PaneServices& services, QWidget* parent) {
    const PaneRow* row = paneRow(services.pane);
    if (row == nullptr) {
        // Works on a copy, since the caller's services are const. The toggle and the callbacks are
        // taken out, while host, arguments and the registered services stay. The second call finds
        // a row, so the recursion ends there.
        PaneServices bare = services;
        bare.pane = Pane::homeWithoutCallbacks;
        bare.title = paneTitle(bare.pane);
        bare.sidebar = nullptr;
        bare.shellCallbacks = false;
        return buildPane(bare, parent);
    }
    // An empty planning function skips this step, and the pane is built all the same.
    if (row->flags.testFlag(planning) && services.planning) {
        // The planning panes share one controller, which outlives them and
        // keeps the selected week until the route that made it goes.
        try {
            // Called for its effect, before the pane is built; the result is not used here. A
            // logic_error is logged and the pane still gets built, while an exception of another
            // kind leaves buildPane().
            services.planning();
        } catch (const std::logic_error& error) {
            qWarning().noquote() << QStringLiteral("[Panes] %1").arg(QString::fromUtf8(error.what()));
        }
    }
    return row->build(services, parent);
}

PaneServices paneServices(Pane pane, PaneHost* host, const QVariant& arguments) {
    ServiceRegistry& registry = ServiceRegistry::instance();
    PaneServices services;
    services.pane = pane;
    services.title = paneTitle(pane);
    // Borrowed, not owned: the host has to outlive the pane built with it.
    services.host = host;
    // May be null when no such service is registered, and the same goes for auth.
    services.api = registry.find<ApiService>();
    services.auth = registry.find<AuthController>();
    // Only the function is stored, so no planning controller is asked for until something calls
    // it, as buildPane() does for the planning panes.
    services.planning = &planningController;
    services.arguments = arguments;
    // The sidebar toggle, shellCallbacks and ownRoute are left at their defaults. DashboardScreen
    // sets the first two and PanePage the last.
    return services;
}
