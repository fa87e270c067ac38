/*
 * Shows how much of the selected week is assigned and offers the actions that suit it.
 * buildContent() creates the cards and buttons once, and redraw() then updates their numbers,
 * visibility and enabled state from the shared controller whenever its state or its write
 * permission changes. Opening other panes and asking for confirmation go through the host. Copy
 * and Reset run as coroutines started in m_tasks, which hand the write to the controller after a
 * yes.
 */
#include "ui/route_planning/planning_dashboard_content.h"

#include "domain/l10n/app_localizations.h"
#include "domain/route_planning/planning_coverage.h"
#include "domain/route_planning/route_planning_controller.h"
#include "ui/widgets/pane_header.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/route_planning/planning_body.h"
#include "ui/route_planning/planning_confirmations.h"
#include "ui/route_planning/planning_stats_card.h"
#include "ui/route_planning/planning_week_selector.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Assigned over total, such as "3/12".
QString ratio(int assigned, qsizetype total) {
    return QString::number(assigned) + QLatin1Char('/') + QString::number(total);
}
} // namespace

PlanningDashboardContent::PlanningDashboardContent(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_host(services.host), m_controller(services.planning()) {
    setObjectName(QStringLiteral("planningDashboard"));

    auto* header = new PaneHeader(services.title, services.sidebar, this);
    m_weekSelector = makePlanningWeekSelector(m_controller, header);
    header->addTrailing(m_weekSelector);
    QToolButton* refresh = header->addIconButton(QStringLiteral("refresh"), AppLocalizations::refresh(),
                                                 QStringLiteral("refreshButton"));
    // Refreshing selects the week that is already selected, so it takes the same path through the
    // controller as a change of week.
    connect(refresh, &QToolButton::clicked, this,
            [this] { m_controller->selectWeek(m_controller->selectedWeek()); });

    // buildContent() runs here, before the signals are connected and before the first redraw(),
    // because redraw() uses the cards and buttons without checking them for null.
    m_body = new PlanningBody(m_controller, buildContent(), true, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(m_body, 1);

    connect(m_controller, &RoutePlanningController::stateChanged, this, &PlanningDashboardContent::redraw);
    // The permission to write can change while the week stays the same, and Copy and Reset have to
    // follow it.
    connect(m_controller, &RoutePlanningController::canWriteChanged, this, &PlanningDashboardContent::redraw);
    redraw();
}

QWidget* PlanningDashboardContent::buildContent() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("planningDashboardContent"));
    // Lets the page take the width of the viewport, so the three cards share all of it; otherwise
    // the page would stay at its size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAccessibleName(AppLocalizations::routeManagement());
    auto* page = new QWidget(scroll);

    m_operators = new PlanningStatsCard(QStringLiteral("person"), tr("Operators"), tr("assigned"),
                                        Theme::operatorsAccent(), page);
    m_operators->setObjectName(QStringLiteral("operatorsCard"));
    m_clients = new PlanningStatsCard(QStringLiteral("business"), tr("Clients"), tr("assigned"),
                                      Theme::clientsAccent(), page);
    m_clients->setObjectName(QStringLiteral("clientsCard"));
    // The second argument of tr() tells translators which noun "assigned" goes with, so this card
    // can have a different form from the other two.
    m_machines = new PlanningStatsCard(QStringLiteral("coffee_maker"), tr("Machines"),
                                       tr("assigned", "machines (feminine in French)"),
                                       Theme::machinesAccent(), page);
    m_machines->setObjectName(QStringLiteral("machinesCard"));
    auto* stats = new QHBoxLayout;
    stats->setSpacing(24);
    for (PlanningStatsCard* card : {m_operators, m_clients, m_machines})
        stats->addWidget(card, 1);

    const QColor iconColor = palette().buttonText().color();
    // A variant is stored as a dynamic property on the button and turns its icon white; a button
    // without one takes the palette's button text colour for its icon.
    const auto button = [page, iconColor](const QString& icon, const QString& text, const QString& name,
                                          const QString& variant = {}) {
        auto* b = new QPushButton(materialIcon(icon, variant.isEmpty() ? iconColor : QColor(Qt::white), 18),
                                  text, page);
        b->setObjectName(name);
        if (!variant.isEmpty())
            b->setProperty("variant", variant);
        return b;
    };
    m_viewAttribution =
        button(QStringLiteral("visibility"), tr("View attribution"), QStringLiteral("viewAttributionButton"));
    m_viewVanStock =
        button(QStringLiteral("inventory"), tr("View Van Stock"), QStringLiteral("viewVanStockButton"));
    m_attribution = button(QStringLiteral("assignment"), tr("Attribution"),
                           QStringLiteral("attributionButton"), QStringLiteral("filled"));
    m_manageVanStock =
        button(QStringLiteral("inventory"), tr("Manage Van Stock"), QStringLiteral("manageVanStockButton"));
    m_copy =
        button(QStringLiteral("content_copy"), tr("Copy previous week"), QStringLiteral("copyWeekButton"));
    m_reset = button(QStringLiteral("delete_sweep"), tr("Reset"), QStringLiteral("resetWeekButton"),
                     QStringLiteral("danger"));

    // The View and the editing buttons lead to the same panes. They differ in wording and look,
    // and redraw() shows one of each pair at most, depending on whether the week is past.
    connect(m_viewAttribution, &QPushButton::clicked, this,
            [this] { m_host->openPlanning(Pane::attribution); });
    connect(m_attribution, &QPushButton::clicked, this,
            [this] { m_host->openPlanning(Pane::attribution); });
    connect(m_viewVanStock, &QPushButton::clicked, this,
            [this] { m_host->openPlanning(Pane::vanStock); });
    connect(m_manageVanStock, &QPushButton::clicked, this,
            [this] { m_host->openPlanning(Pane::vanStock); });
    // The slot only starts the coroutine and returns, so the event loop keeps running while the
    // question is open.
    connect(m_copy, &QPushButton::clicked, this, [this] { m_tasks.start(confirmCopy()); });
    connect(m_reset, &QPushButton::clicked, this, [this] { m_tasks.start(confirmReset()); });

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    for (QPushButton* b :
         {m_viewAttribution, m_viewVanStock, m_attribution, m_manageVanStock, m_copy, m_reset})
        actions->addWidget(b);
    actions->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(24);
    layout->addLayout(stats);
    layout->addLayout(actions);
    // Takes up the spare height, so the cards and buttons stay at the top of a tall window.
    layout->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

void PlanningDashboardContent::redraw() {
    // Without a week the cards and buttons are left as they were; PlanningBody shows its "No data"
    // page in place of this content then.
    const std::optional<PlanningState>& state = m_controller->state();
    if (!state)
        return;
    m_operators->setValue(ratio(state->assignedOperatorsCount(), state->operators().size()));
    const PlanningCoverage clients = clientCoverage(*state);
    const PlanningCoverage machines = machineCoverage(*state);
    m_clients->setValue(ratio(clients.assigned, clients.total));
    m_machines->setValue(ratio(machines.assigned, machines.total));
    // A past week is for viewing: View attribution, plus View Van Stock if it has routes. Any
    // other week offers Attribution and Copy, and with routes also Manage Van Stock and Reset.
    // Copy does not depend on routes, so an empty week can be filled from the one before.
    const bool past = state->isPastWeek();
    const bool routes = state->hasExistingRoutes();
    m_viewAttribution->setVisible(past);
    m_viewVanStock->setVisible(past && routes);
    m_attribution->setVisible(!past);
    m_manageVanStock->setVisible(!past && routes);
    m_copy->setVisible(!past);
    m_reset->setVisible(!past && routes);
    // The week stays on screen while it is written or reloaded.
    const bool canWrite = m_controller->canWrite();
    // Disabled rather than hidden, so the row of buttons does not shift each time a write begins
    // and ends.
    m_copy->setEnabled(canWrite);
    m_reset->setEnabled(canWrite);
}

// Suspends until the question is answered; any answer but yes ends it with nothing written. The
// reset is started as a task of its own and not awaited, so its outcome reaches this screen
// through the controller's signals.
QCoro::Task<> PlanningDashboardContent::confirmReset() {
    const bool yes = co_await m_tasks.guard(m_host->confirm(PlanningConfirmations::resetWeek()));
    if (yes)
        m_tasks.start(m_controller->resetWeek());
}

// Works like confirmReset(): the week's routes are replaced only after a yes, and redraw() picks
// up the copied week from stateChanged.
QCoro::Task<> PlanningDashboardContent::confirmCopy() {
    const bool yes = co_await m_tasks.guard(m_host->confirm(PlanningConfirmations::copyPreviousWeek()));
    if (yes)
        m_tasks.start(m_controller->copyFromPreviousWeek());
}
