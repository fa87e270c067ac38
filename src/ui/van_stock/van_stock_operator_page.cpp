/*
 * Lays out one operator's tab in the constructor, from the planning state at that moment: either a
 * message that there is no route, or the route bar, note, quantity tables and Save. Route and past
 * week are not read again, so a change in either takes a new page. Edits go into the controller's
 * buffers under the operator's id, while button clicks leave as signals carrying that id, for the
 * owner to act on. When the buffers have been refilled, reloadTexts() brings the fields up to
 * date; the controller's writableChanged signal opens and closes fields and buttons.
 */
#include "ui/van_stock/van_stock_operator_page.h"

#include "domain/l10n/app_localizations.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/van_stock/van_stock_controller.h"
#include "domain/van_stock/van_stock_texts.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/van_stock/stock_group_table.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QLabel* iconLabel(const QString& name, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(materialIcon(name, color, size).pixmap(size, size));
    return label;
}

QPushButton* barButton(const QString& icon, const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(materialIcon(icon, Theme::onSurface(), 18), text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}
} // namespace

// The controller is kept as a plain pointer and not owned; it has to outlive the page, whose
// lambdas and later redraws all use it.
VanStockOperatorPage::VanStockOperatorPage(VanStockController* controller, const Operator& op,
                                           QWidget* parent)
    : QWidget(parent), m_controller(controller), m_operator(op) {
    setObjectName(QStringLiteral("operatorPage_") + op.employeeId);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);

    // The state is empty when no plan is available. The page then counts as having no route and
    // not being in the past, so it shows the message together with the hint.
    const std::optional<PlanningState>& state = controller->planning()->state();
    const std::optional<RouteModel> route =
        state ? state->getRouteForOperator(op.employeeId) : std::optional<RouteModel>();
    const bool past = state && state->isPastWeek();

    if (!route) {
        layout->addStretch(1);
        auto* icon = iconLabel(QStringLiteral("alt_route"), Theme::emptyStateIcon(), 64, this);
        auto* text = new QLabel(VanStockTexts::noRouteFor(op.name), this);
        text->setObjectName(QStringLiteral("noRouteLabel"));
        text->setTextFormat(Qt::PlainText);
        text->setProperty("textStyle", QStringLiteral("title"));
        for (QLabel* label : {icon, text}) {
            label->setAlignment(Qt::AlignCenter);
            layout->addWidget(label);
        }
        // The hint asks for an attribution to be created, so a past week shows the message alone.
        if (!past) {
            auto* hint = new QLabel(VanStockTexts::createAttributionFirst(), this);
            hint->setObjectName(QStringLiteral("createAttributionHint"));
            hint->setProperty("textStyle", QStringLiteral("muted"));
            hint->setAlignment(Qt::AlignCenter);
            layout->addWidget(hint);
        }
        layout->addStretch(1);
        // Leaves m_note null and the group and button lists empty, and comes before the
        // writableChanged connection. The other methods cope with that: field() returns nullptr,
        // and reloadTexts() and redrawNote() do nothing.
        return;
    }

    layout->addWidget(buildRouteBar(int(route->machineIds.size()), int(route->clientIds.size()), past));

    m_note = new QLabel(VanStockTexts::keepPreviousNote(), this);
    m_note->setObjectName(QStringLiteral("keepPreviousNote"));
    m_note->setWordWrap(true);
    m_note->setProperty("box", QStringLiteral("note"));
    layout->addWidget(m_note);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("stockFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A container: Tab goes straight to the quantities inside.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* form = new QWidget(scroll);
    form->setObjectName(QStringLiteral("stockForm"));
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 8, 0);
    formLayout->setSpacing(16);
    // The lambdas below outlive op, which is only a reference, so they capture this copy of the
    // id.
    const QString operatorId = op.employeeId;
    StockGroupTable::Options options;
    options.text = [controller, operatorId](const Item& item) {
        return controller->buffers().text(operatorId, item.itemId);
    };
    // Both conditions are fixed when the page is built. In the current week a deleted item still
    // gets its row, but its field stays read-only: setTypingAllowed() asks this same function and
    // so never opens it.
    options.editable = [past](const Item& item) {
        return !past && !item.isDeleted();
    };
    // The text is stored first, because redrawNote() asks the controller whether the note applies
    // and must get an answer that includes this edit.
    options.changed = [this, controller, operatorId](const Item& item, const QString& text) {
        controller->setQuantityText(operatorId, item.itemId, text);
        redrawNote();
    };
    for (const StockGroup& group : controller->groups(operatorId)) {
        auto* table = new StockGroupTable(group, options, form);
        m_groups.append(table);
        formLayout->addWidget(table);
    }
    formLayout->addStretch(1);
    scroll->setWidget(form);
    layout->addWidget(scroll, 1);

    // A past week gets no Save, and buildRouteBar() adds no buttons for it either, so
    // m_writeButtons stays empty.
    if (!past) {
        auto* bottom = new QHBoxLayout;
        bottom->addStretch(1);
        auto* save = new QPushButton(materialIcon(QStringLiteral("save"), Theme::onPrimary(), 18),
                                     AppLocalizations::save(), this);
        save->setObjectName(QStringLiteral("saveStockButton"));
        save->setProperty("variant", QStringLiteral("filled"));
        save->setAutoDefault(false);
        connect(save, &QPushButton::clicked, this, [this] { Q_EMIT saveRequested(m_operator.employeeId); });
        m_writeButtons.append(save);
        bottom->addWidget(save);
        layout->addLayout(bottom);
    }
    // The note and the controls are each drawn once by hand, as the signal reports only later
    // changes. redrawWritable() has to come after the tables and buttons are in their lists, or it
    // would miss them.
    redrawNote();
    connect(controller, &VanStockController::writableChanged, this, &VanStockOperatorPage::redrawWritable);
    redrawWritable();
}

// Needs no special case for a past week: there are no buttons to loop over, and the tables skip
// every field because none is editable.
void VanStockOperatorPage::redrawWritable() {
    const bool writable = m_controller->canWrite();
    for (QPushButton* button : std::as_const(m_writeButtons))
        button->setEnabled(writable);
    for (StockGroupTable* group : std::as_const(m_groups))
        group->setTypingAllowed(writable);
}

// Returns the bar for the caller to place in the layout. Besides building it, the method appends
// its three buttons to m_writeButtons, so it must run once, and before redrawWritable(). For a
// past week it returns early with the badge in place of the buttons.
QWidget* VanStockOperatorPage::buildRouteBar(int machines, int clients, bool past) {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("routeBar"));
    bar->setProperty("box", QStringLiteral("bar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    row->addWidget(iconLabel(QStringLiteral("local_shipping"), Theme::primary(), 20, bar));
    auto* summary = new QLabel(VanStockTexts::routeSummary(machines, clients), bar);
    summary->setObjectName(QStringLiteral("routeSummary"));
    row->addWidget(summary);
    row->addStretch(1);
    if (past) {
        auto* badge = new QLabel(bar);
        badge->setObjectName(QStringLiteral("readOnlyBadge"));
        badge->setTextFormat(Qt::PlainText);
        badge->setAccessibleName(VanStockTexts::readOnly());
        badge->setProperty("badge", QStringLiteral("locked"));
        badge->setText(VanStockTexts::readOnly());
        auto* lock = iconLabel(QStringLiteral("lock"), Theme::neutralInk(), 16, bar);
        row->addWidget(lock);
        row->addWidget(badge);
        return bar;
    }
    const QString id = m_operator.employeeId;
    QPushButton* copy = barButton(QStringLiteral("content_copy"), VanStockTexts::copyPreviousWeek(),
                                  QStringLiteral("copyPreviousButton"), bar);
    connect(copy, &QPushButton::clicked, this, [this, id] { Q_EMIT copyRequested(id); });
    QPushButton* keep = barButton(QStringLiteral("skip_next"), VanStockTexts::keepPreviousWeekStock(),
                                  QStringLiteral("keepPreviousButton"), bar);
    connect(keep, &QPushButton::clicked, this, [this, id] { Q_EMIT keepRequested(id); });
    QPushButton* reset = barButton(QStringLiteral("restart_alt"), AppLocalizations::reset(),
                                   QStringLiteral("resetStockButton"), bar);
    connect(reset, &QPushButton::clicked, this, [this, id] { Q_EMIT resetRequested(id); });
    row->addWidget(copy);
    row->addWidget(keep);
    row->addWidget(reset);
    // Only buttons in this list follow canWrite(); a new control that starts a write has to be
    // added here too.
    m_writeButtons << copy << keep << reset;
    return bar;
}

// Searches the categories in order and returns the first match, or nullptr if no table has the
// item, as on a page without a route.
QLineEdit* VanStockOperatorPage::field(const QString& itemId) const {
    for (StockGroupTable* group : m_groups)
        if (QLineEdit* found = group->field(itemId))
            return found;
    return nullptr;
}

// Refilling the fields does not run the changed lambda, so nothing is written back to the buffers;
// for the same reason the note has to be refreshed here.
void VanStockOperatorPage::reloadTexts() {
    for (StockGroupTable* group : m_groups)
        group->reloadTexts();
    redrawNote();
}

void VanStockOperatorPage::redrawNote() {
    // There is no note on a page without a route, yet reloadTexts() may still be called on it.
    if (m_note)
        m_note->setVisible(m_controller->showsKeepPreviousNote(m_operator.employeeId));
}
