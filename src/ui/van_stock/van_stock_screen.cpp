/*
 * Shows the van stock of the selected week as one of five bodies: progress, planning error,
 * catalogue error, no operator, or a tab per operator. Signals of the two controllers lead to
 * redraw(), which picks the body from their state; syncTabs() then rebuilds just the pages whose
 * key changed. The user's actions go the other way, as work started on the controller. Printing
 * and PDF export both pass through preparePicklist(), which settles unsaved stock first, with
 * m_printing barring a second request meanwhile. The first redraw() needs the header's print
 * button and all five bodies to exist.
 */
#include "ui/van_stock/van_stock_screen.h"

#include "domain/l10n/app_localizations.h"
#include "domain/route_planning/operator_colors.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/status/load_state.h"
#include "domain/van_stock/van_stock_controller.h"
#include "domain/van_stock/van_stock_texts.h"
#include "domain/dashboard/home_texts.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/widgets/pane_header.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/route_planning/planning_week_selector.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/van_stock/picklist_renderer.h"
#include "ui/van_stock/van_stock_operator_page.h"
#include "ui/widgets/circular_spinner.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/mnemonic_text.h"
#include "ui/widgets/notices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A dot 12 wide, centred in a 24 by 24 pixmap (6 + 12 + 6). A new pixmap has undefined content, so
// it is made transparent before painting.
QIcon dotIcon(const QColor& color) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(6, 6, 12, 12));
    return QIcon(pixmap);
}

struct StatusLook {
    QString icon;
    QColor color;
    QString tooltip;
};

// noRoute leaves the switch for the return below it, so a value without a case of its own would
// look like "no route" too.
StatusLook statusLook(VanStockStatus status) {
    switch (status) {
    case VanStockStatus::configured:
        return {QStringLiteral("check_circle"), Theme::success(), VanStockTexts::stockConfigured()};
    case VanStockStatus::keepPrevious:
        return {QStringLiteral("skip_next"), Theme::info(), VanStockTexts::keepPreviousStock()};
    case VanStockStatus::noRoute:
        break;
    }
    return {QStringLiteral("radio_button_unchecked"), Theme::faintInk(), VanStockTexts::noRoute()};
}

// Error is the fallback: a style without a case here is shown as an error rather than passing for
// good news.
NoticeStyle noticeStyle(VanStockNotice style) {
    switch (style) {
    case VanStockNotice::success:
        return NoticeStyle::success;
    case VanStockNotice::info:
        return NoticeStyle::info;
    case VanStockNotice::error:
        break;
    }
    return NoticeStyle::error;
}

} // namespace

// The controller is made in the initialiser list because buildHeader(), buildErrorView() and the
// connections below all read it.
VanStockScreen::VanStockScreen(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_host(services.host),
      m_controller(new VanStockController(services.api, services.planning(), this)) {
    setObjectName(QStringLiteral("vanStockScreen"));

    // Creates m_printButton, which redraw() at the end of this constructor already enables or
    // disables.
    QWidget* header = buildHeader(services);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("vanStockBody"));
    m_progressPage = new QWidget(m_stack);
    auto* spinner = new CircularSpinner(m_progressPage);
    spinner->setFixedSize(40, 40);
    auto* progress = new QVBoxLayout(m_progressPage);
    progress->addStretch(1);
    progress->addWidget(spinner, 0, Qt::AlignCenter);
    progress->addStretch(1);
    // Its widgets take m_stack as parent, so the stack has to exist by now.
    m_errorPage = buildErrorView();
    m_catalogueError = new QLabel(m_stack);
    m_catalogueError->setObjectName(QStringLiteral("catalogueError"));
    // Failure texts can hold characters such as "<"; left to itself, a QLabel would guess whether
    // to read them as markup.
    m_catalogueError->setTextFormat(Qt::PlainText);
    m_catalogueError->setWordWrap(true);
    m_catalogueError->setAlignment(Qt::AlignCenter);
    m_catalogueError->setProperty("textStyle", QStringLiteral("error"));
    m_noOperator = new QLabel(VanStockTexts::noOperator(), m_stack);
    m_noOperator->setObjectName(QStringLiteral("noOperatorLabel"));
    m_noOperator->setAlignment(Qt::AlignCenter);
    m_noOperator->setProperty("textStyle", QStringLiteral("muted"));
    m_tabs = new QTabWidget(m_stack);
    m_tabs->setObjectName(QStringLiteral("operatorTabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setAccessibleName(HomeTexts::operators());
    m_tabs->tabBar()->setAccessibleName(HomeTexts::operators());
    // No tab exists yet, so there is nothing to stop on; redrawTabIcons() turns focus on once
    // there are tabs.
    m_tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    // redraw() picks a body by pointer, so the order of adding does not matter here. The casts
    // give the braced list the single element type it needs.
    for (QWidget* page : {m_progressPage, m_errorPage, static_cast<QWidget*>(m_catalogueError),
                          static_cast<QWidget*>(m_noOperator), static_cast<QWidget*>(m_tabs)})
        m_stack->addWidget(page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(m_stack, 1);

    RoutePlanningController* planning = m_controller->planning();
    // These changes all take the same path, since any of them can change which body is due.
    // syncTabs() keeps pages whose key still matches, so repeated calls do not rebuild the forms.
    connect(planning, &RoutePlanningController::stateChanged, this, &VanStockScreen::redraw);
    connect(planning, &RoutePlanningController::isLoadingChanged, this, &VanStockScreen::redraw);
    connect(planning, &RoutePlanningController::errorMessageChanged, this, &VanStockScreen::redraw);
    connect(m_controller->loadState(), &LoadState::changed, this, &VanStockScreen::redraw);
    // The start or end of a write changes only whether printing is allowed, so body and tabs are
    // left alone.
    connect(m_controller, &VanStockController::writableChanged, this, &VanStockScreen::redrawPrintButton);
    connect(m_controller, &VanStockController::catalogueChanged, this, &VanStockScreen::redraw);
    // Puts new texts into the existing page instead of rebuilding it. The operator may have no tab
    // at this moment, hence the test.
    connect(m_controller, &VanStockController::refilled, this, [this](const QString& operatorId) {
        if (VanStockOperatorPage* shown = page(operatorId))
            shown->reloadTexts();
    });
    connect(
        m_controller, &VanStockController::notice, this,
        [this](const QString& text, VanStockNotice style) { m_host->showNotice(text, noticeStyle(style)); });

    // The signals tell of later changes only, so what the controllers hold already is drawn once
    // by hand.
    redraw();
    // The week is the planning controller's, loaded when it was made.
    m_controller->start(m_controller->loadItems());
}

VanStockScreen::~VanStockScreen() = default;

QWidget* VanStockScreen::buildHeader(const PaneServices& services) {
    auto* header = new PaneHeader(services.title, services.sidebar, this);
    header->setTitle(VanStockTexts::screenTitle());
    auto* back = new QToolButton(header);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(materialIcon(QStringLiteral("arrow_back"), Theme::onSurface(), 24));
    back->setIconSize(QSize(24, 24));
    back->setAutoRaise(true);
    back->setToolTip(AppSharedLocalizations::cancel());
    back->setAccessibleName(AppSharedLocalizations::cancel());
    // With a sidebar, "back" opens the planning pane; without one it goes a step back in the host.
    // Both values are copied into the lambda, since `services` is a reference that need not live
    // until the click.
    const bool inShell = services.sidebar != nullptr;
    PaneHost* host = services.host;
    connect(back, &QToolButton::clicked, this, [host, inShell] {
        if (inShell)
            host->openPlanning(Pane::planning);
        else
            host->goBack();
    });

    m_weekSelector = makePlanningWeekSelector(m_controller->planning(), header);
    header->addAfterTitle(m_weekSelector);

    m_printButton = new QPushButton(materialIcon(QStringLiteral("print"), Theme::onSurface(), 18),
                                    VanStockTexts::printPicklist(), header);
    m_printButton->setObjectName(QStringLiteral("printPicklistButton"));
    auto* menu = new QMenu(m_printButton);
    menu->setObjectName(QStringLiteral("picklistMenu"));
    menu->setAccessibleName(VanStockTexts::printPicklist());
    // The flag is false for the selected operator and true for all. The selected operator is
    // looked up when the task runs, not when the menu is built.
    menu->addAction(VanStockTexts::printSelectedOperator(), this,
                    [this] { m_tasks.start(printPicklist(false)); });
    menu->addAction(VanStockTexts::printAllOperators(), this, [this] { m_tasks.start(printPicklist(true)); });
    menu->addSeparator();
    menu->addAction(VanStockTexts::saveSelectedOperatorPdf(), this,
                    [this] { m_tasks.start(askPdfPath(false)); });
    menu->addAction(VanStockTexts::saveAllOperatorsPdf(), this, [this] { m_tasks.start(askPdfPath(true)); });
    // With a menu set, a click on the button opens it, so no clicked handler is needed, and
    // disabling the button closes off all four entries at once.
    m_printButton->setMenu(menu);
    header->addTrailing(m_printButton);

    QToolButton* refresh = header->addIconButton(QStringLiteral("refresh"), AppLocalizations::refresh(),
                                                 QStringLiteral("refreshButton"));
    connect(refresh, &QToolButton::clicked, m_controller, &VanStockController::refresh);
    // Right after the "Show menu" button, before the title; placed last so
    // that the header's own places after the title stay where it counts them.
    static_cast<QHBoxLayout*>(header->layout())->insertWidget(1, back);
    return header;
}

QWidget* VanStockScreen::buildErrorView() {
    auto* view = new QWidget(m_stack);
    view->setObjectName(QStringLiteral("planningErrorView"));
    auto* icon = new QLabel(view);
    icon->setPixmap(materialIcon(QStringLiteral("error_outline"), Theme::error(), 48).pixmap(48, 48));
    m_errorText = new QLabel(view);
    m_errorText->setObjectName(QStringLiteral("planningErrorText"));
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    auto* retry = new QPushButton(AppSharedLocalizations::retry(), view);
    retry->setObjectName(QStringLiteral("retryButton"));
    RoutePlanningController* planning = m_controller->planning();
    // This page shows the planning controller's error, so retry loads its week data again; the
    // outcome reaches the screen through redraw().
    connect(retry, &QPushButton::clicked, this,
            [this, planning] { m_controller->start(planning->loadWeekData()); });
    auto* layout = new QVBoxLayout(view);
    layout->addStretch(1);
    for (QWidget* widget :
         {static_cast<QWidget*>(icon), static_cast<QWidget*>(m_errorText), static_cast<QWidget*>(retry)})
        layout->addWidget(widget, 0, Qt::AlignCenter);
    m_errorText->setAlignment(Qt::AlignCenter);
    layout->addStretch(1);
    return view;
}

// The order of the tests is their priority. Progress hides any error, so a failed week still shows
// the spinner while the catalogue loads, and a planning error comes before a catalogue error. "No
// operator" is claimed only when nothing is loading and nothing failed. Under the other bodies the
// tabs stay as they are, so the selected tab is still selected when loading ends.
void VanStockScreen::redraw() {
    RoutePlanningController* planning = m_controller->planning();
    const std::optional<PlanningState>& state = planning->state();
    const LoadState* catalogue = m_controller->loadState();
    if (planning->isLoading() || catalogue->showsProgress()) {
        m_body = Body::progress;
    } else if (!planning->errorMessage().isEmpty()) {
        m_body = Body::error;
        m_errorText->setText(AppSharedLocalizations::error() + QStringLiteral(": ") +
                             planning->errorMessage());
    } else if (catalogue->hasFailure()) {
        m_body = Body::catalogueError;
        m_catalogueError->setText(AppSharedLocalizations::error() + QStringLiteral(": ") +
                                  catalogue->failureText());
    } else if (!state || state->operators().isEmpty()) {
        m_body = Body::noOperator;
    } else {
        // `state` is known to hold a value with at least one operator here, which syncTabs()
        // relies on.
        m_body = Body::tabs;
        syncTabs();
    }
    // Must keep the order of the enumerators of Body, whose value is the index: noOperator is 3
    // and gives m_noOperator. A new enumerator needs its page at the same place, or the index
    // picks a wrong page or runs past the end.
    QWidget* pages[] = {m_progressPage, m_errorPage, m_catalogueError, m_noOperator, m_tabs};
    m_stack->setCurrentWidget(pages[int(m_body)]);
    // Comes last because the button depends on the m_body chosen above.
    redrawPrintButton();
}

void VanStockScreen::redrawPrintButton() {
    // Not while a write runs, nor while a picklist is being prepared.
    const std::optional<PlanningState>& state = m_controller->planning()->state();
    // The body is tested because the planning state can still hold routes while progress or an
    // error is shown. A week with operators but without routes has nothing to print.
    m_printButton->setEnabled(m_body == Body::tabs && state && state->hasExistingRoutes() &&
                              !m_controller->isWriting() && !m_printing);
}

// Makes tab i the page of operator i, in the order of the planning state, and then restores the
// selection. The state is dereferenced without a test, so call this only when it holds a value, as
// redraw() does.
void VanStockScreen::syncTabs() {
    const PlanningState& state = *m_controller->planning()->state();
    const QList<Operator>& operators = state.operators();
    // Read before any tab is taken out or replaced, since both can move the current index. It is
    // the id that is kept, because an operator's position can change.
    const QString selected = selectedOperatorId();
    // The number of tabs follows the operators.
    while (m_tabs->count() > operators.size()) {
        // removeTab() does not delete the page, so this has to. Taking tabs from the end leaves
        // the indexes of the others unchanged.
        QWidget* last = m_tabs->widget(m_tabs->count() - 1);
        m_tabs->removeTab(m_tabs->count() - 1);
        delete last;
    }
    for (int i = 0; i < operators.size(); ++i) {
        const Operator& op = operators[i];
        const std::optional<RouteModel> route = state.getRouteForOperator(op.employeeId);
        // The ids of the items on the form go into the key, so an item added, removed or moved
        // rebuilds the page. Amounts are not in it; new ones arrive through the refilled signal.
        QStringList shown;
        for (const StockGroup& group : m_controller->groups(op.employeeId))
            for (const Item& item : group.items)
                shown.append(item.itemId);
        // Operator e1 "Ann" with route r7, 2 machines, 3 clients, a status numbered 0, the current
        // week and items i1 and i2 gives "e1|Ann|r7|2|3|0||i1,i2". Without a route it is
        // "e1|Ann||||0||i1,i2": missing values stay as empty parts, so every part keeps its place.
        // What a page reads only when it is built has to be part of this key, or a change to it
        // would not show.
        const QString key = QStringList{op.employeeId,
                                        op.name,
                                        route ? route->routeId : QString(),
                                        route ? QString::number(route->machineIds.size()) : QString(),
                                        route ? QString::number(route->clientIds.size()) : QString(),
                                        QString::number(int(m_controller->status(op.employeeId))),
                                        state.isPastWeek() ? QStringLiteral("past") : QString(),
                                        shown.join(QLatin1Char(','))}
                                .join(QLatin1Char('|'));
        // Past the last tab there is no page to compare, and a new one is added at the end.
        auto* existing =
            i < m_tabs->count() ? qobject_cast<VanStockOperatorPage*>(m_tabs->widget(i)) : nullptr;
        // The id is tested besides the key because m_pageKeys also keeps the keys of operators who
        // have left or moved. Without it, such a key could match while another operator's page
        // sits at this index.
        if (existing && existing->operatorId() == op.employeeId && m_pageKeys.value(op.employeeId) == key)
            continue;
        auto* page = new VanStockOperatorPage(m_controller, op, m_tabs);
        connect(page, &VanStockOperatorPage::saveRequested, this,
                [this](const QString& id) { m_controller->start(m_controller->saveStock(id)); });
        connect(page, &VanStockOperatorPage::copyRequested, this,
                [this](const QString& id) { m_controller->start(m_controller->copyFromPreviousWeek(id)); });
        connect(page, &VanStockOperatorPage::keepRequested, this,
                [this](const QString& id) { m_controller->start(m_controller->keepPreviousStock(id)); });
        // resetStock() takes the id straight from the signal, while the other three calls yield
        // work that start() has to run.
        connect(page, &VanStockOperatorPage::resetRequested, m_controller, &VanStockController::resetStock);
        const QIcon dot = dotIcon(operatorColor(operators, op.employeeId));
        if (existing) {
            // Removing the current tab makes the widget choose another, and inserting a page does
            // not choose that page, so the choice is noted and set again.
            const bool wasCurrent = m_tabs->currentIndex() == i;
            m_tabs->removeTab(i);
            // Deleted later, not here: a signal of this very page, such as saveRequested, may have
            // led to this call, and its code must be able to return first.
            existing->deleteLater();
            // An "&" in a tab's text marks a shortcut, so a name containing one is escaped to be
            // shown whole.
            m_tabs->insertTab(i, page, dot, escapeMnemonic(op.name));
            if (wasCurrent)
                m_tabs->setCurrentIndex(i);
        } else {
            m_tabs->insertTab(i, page, dot, escapeMnemonic(op.name));
        }
        m_pageKeys.insert(op.employeeId, key);
    }
    // Puts the selection back on the same operator. With tabs A, B, C and B selected, a new list
    // B, C drops the last tab and rebuilds the other two as B and C; index 1 is now C, and this
    // loop moves the selection to B at 0. If the operator has left, no id matches and the widget's
    // own choice stands.
    for (int i = 0; i < m_tabs->count(); ++i)
        if (qobject_cast<VanStockOperatorPage*>(m_tabs->widget(i))->operatorId() == selected)
            m_tabs->setCurrentIndex(i);
    redrawTabIcons();
}

// Runs after every sync, for kept tabs as well as new ones. Each tab must hold a
// VanStockOperatorPage, because the casts here are used without a null test; syncTabs() adds no
// other kind.
void VanStockScreen::redrawTabIcons() {
    QTabBar* bar = m_tabs->tabBar();
    // A screen reader names the bar after its current tab: without tabs there
    // is nothing to name, nor to stop on.
    bar->setFocusPolicy(m_tabs->count() > 0 ? Qt::TabFocus : Qt::NoFocus);
    for (int i = 0; i < m_tabs->count(); ++i) {
        const QString id = qobject_cast<VanStockOperatorPage*>(m_tabs->widget(i))->operatorId();
        const StatusLook look = statusLook(m_controller->status(id));
        // A tab just inserted has no label yet and gets one, while a kept tab has its label
        // updated in place.
        auto* label = qobject_cast<QLabel*>(bar->tabButton(i, QTabBar::RightSide));
        if (!label) {
            label = new QLabel(bar);
            label->setFixedSize(20, 20);
            label->setAlignment(Qt::AlignCenter);
            bar->setTabButton(i, QTabBar::RightSide, label);
        }
        label->setObjectName(QStringLiteral("statusIcon_") + id);
        label->setPixmap(materialIcon(look.icon, look.color, 18).pixmap(18, 18));
        label->setToolTip(look.tooltip);
        label->setProperty("status", look.icon);
        // The status is otherwise told by icon and colour alone, so its words are joined to the
        // name for a screen reader. The tab text is the escaped name and is turned back into plain
        // text first.
        bar->setAccessibleTabName(i, plainFromMnemonic(m_tabs->tabText(i)) + QStringLiteral(", ") + look.tooltip);
    }
}

VanStockOperatorPage* VanStockScreen::page(const QString& operatorId) const {
    for (int i = 0; i < m_tabs->count(); ++i) {
        auto* found = qobject_cast<VanStockOperatorPage*>(m_tabs->widget(i));
        if (found && found->operatorId() == operatorId)
            return found;
    }
    return nullptr;
}

// Empty when there is no current tab. The picklist code reads an empty id as "all operators", so a
// caller that means one operator needs a tab to be there.
QString VanStockScreen::selectedOperatorId() const {
    auto* current = qobject_cast<VanStockOperatorPage*>(m_tabs->currentWidget());
    return current ? current->operatorId() : QString();
}

bool VanStockScreen::savePicklistPdf(const QString& path, bool allOperators) {
    const PicklistDocument document = m_controller->picklist(allOperators ? QString() : selectedOperatorId());
    QPdfWriter writer(path);
    // The page is set up before render() starts painting. A4 is 210 mm wide, so margins of 15 mm
    // leave 180 mm, which is about 2126 dots at 300 dots per inch.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Tavo Plin"));
    const int pages = PicklistRenderer::render(document, &writer);
    // The number of pages doubles as the result: zero counts as a file that could not be written,
    // and the user is told so.
    if (pages == 0) {
        m_host->showNotice(VanStockTexts::pdfNotWritten(path), NoticeStyle::error);
        return false;
    }
    m_host->showNotice(VanStockTexts::savedTo(path), NoticeStyle::success);
    return true;
}

QCoro::Task<std::optional<QString>> VanStockScreen::preparePicklist(bool allOperators) {
    // A request is already between its question and the end of its save, so a second one gives up
    // quietly.
    if (m_printing)
        co_return std::nullopt;
    // Taken before the first wait, so the question, the save and the returned id all concern the
    // operator selected at that time. The result has two kinds of nothing: nullopt means do not
    // print, while an empty id means print all.
    const QString operatorId = allOperators ? QString() : selectedOperatorId();
    if (!m_controller->hasUnsavedStock(operatorId))
        co_return operatorId;
    // Set before the first wait, because the event loop runs during it and the menu could
    // otherwise be used again.
    m_printing = true;
    redrawPrintButton();
    // Cancel first: Enter must not write what the user may not mean to send.
    ConfirmRequest request{VanStockTexts::unsavedStockTitle(), VanStockTexts::unsavedStockMessage(),
                           VanStockTexts::saveAndPrint(), ConfirmStyle::raised, nullptr, true};
    bool saved = co_await m_tasks.guard(m_host->confirm(std::move(request)));
    // Prints only once the server holds every field; a refusal has told why.
    if (saved)
        saved = co_await m_tasks.guard(m_controller->saveForPicklist(operatorId));
    // Cleared before the answer is looked at, so the button also comes back after Cancel or a
    // failed save.
    m_printing = false;
    redrawPrintButton();
    if (!saved)
        co_return std::nullopt;
    co_return operatorId;
}

QCoro::Task<> VanStockScreen::printPicklist(bool allOperators) {
    const std::optional<QString> operatorId = co_await preparePicklist(allOperators);
    if (!operatorId)
        co_return;
    // The dialog holds only a plain pointer, and this coroutine ends as soon as the dialog is
    // open. The lambda's shared copy keeps the printer alive until the connection goes with the
    // dialog.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    auto* dialog = new QPrintDialog(printer.get(), this);
    dialog->setObjectName(QStringLiteral("picklistPrintDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The picklist is fetched when the user accepts, so it reflects the controller's stock at that
    // time, for the operator settled above.
    connect(dialog, &QDialog::accepted, this, [this, printer, id = *operatorId] {
        PicklistRenderer::render(m_controller->picklist(id), printer.get());
    });
    // open() returns at once, unlike exec(), so no nested event loop runs here; the rest happens
    // in the accepted handler.
    dialog->open();
}

QCoro::Task<> VanStockScreen::askPdfPath(bool allOperators) {
    const std::optional<QString> operatorId = co_await preparePicklist(allOperators);
    if (!operatorId)
        co_return;
    // Named, not a temporary of the co_await below: g++ 12 destroys those twice.
    const SaveFileRequest request{VanStockTexts::printPicklist(), QString(), VanStockTexts::pdfFilter(),
                                  QStringLiteral("pdf"), QStringLiteral("picklistPdfDialog")};
    const QString path = co_await m_tasks.guard(m_host->chooseFileToSave(this, request));
    // An empty path means that no file was chosen: nothing is written and no notice appears.
    if (!path.isEmpty())
        savePicklistPdf(path, allOperators);
}
