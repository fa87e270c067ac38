/*
 * Builds the frame shared by the catalogue panes and keeps it in step with the controller. Buttons
 * and list signals call the controller directly; its changed() signal comes back to redraw(),
 * which refreshes the badge, the list and the form column from the controller's state and then
 * emits redrawn() for the pane's own form. The widgets keep no copy of that state, so a change has
 * to go through the controller to show.
 */
#include "ui/configuration/catalogue_pane.h"

#include "domain/configuration/catalogue_pane_controller.h"
#include "domain/l10n/app_localizations.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/configuration/catalogue_list_view.h"
#include "ui/widgets/pane_header.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/status_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The deletion dialog of the pattern: the pane's message, its warning in
// an orange box when there is one, Cancel and a red Delete.
QCoro::Task<bool> askDeletion(PaneHost* host, DeleteQuestion question) {
    ConfirmRequest request{AppLocalizations::confirmDeletion(), question.message,
                           AppLocalizations::deleteLabel(), ConfirmStyle::destructive, nullptr};
    if (!question.warning.isEmpty()) {
        // Made without a parent and handed over through extraContent, which stays null when there
        // is no warning.
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("deleteWarning"));
        box->setProperty("box", QStringLiteral("warning"));
        auto* row = new QHBoxLayout(box);
        auto* icon = new QLabel(box);
        icon->setPixmap(materialIcon(QStringLiteral("warning"), Theme::warningAccent(), 20).pixmap(20, 20));
        auto* text = new QLabel(question.warning, box);
        text->setObjectName(QStringLiteral("deleteWarningText"));
        // Keeps markup characters in the warning from being read as rich text.
        text->setTextFormat(Qt::PlainText);
        text->setProperty("tone", QStringLiteral("warning"));
        row->addWidget(icon);
        row->addWidget(text, 1);
        request.extraContent = box;
    }
    // `request` is a local of the coroutine, so it stays alive while the answer is awaited.
    co_return co_await host->confirm(request);
}

} // namespace

// The badge and the two buttons are made by m_header, so it must stay declared before them in the
// class: members are initialised in that order.
CataloguePane::CataloguePane(const PaneServices& services, CataloguePaneController* controller,
                             const CataloguePaneTexts& texts, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_host(services.host),
      m_header(new PaneHeader(texts.title, services.sidebar, this)),
      m_badge(m_header->addCountBadge(QStringLiteral("countBadge"))),
      m_add(m_header->addIconButton(QStringLiteral("add"), texts.addTooltip, QStringLiteral("addButton"))),
      m_refresh(m_header->addIconButton(QStringLiteral("refresh"), AppLocalizations::refresh(),
                                        QStringLiteral("refreshButton"))),
      m_listColumn(new QVBoxLayout), m_listStack(new QStackedWidget), m_list(new CatalogueListView),
      m_empty(new QLabel(texts.emptyText)), m_divider(new QFrame), m_formColumn(new QWidget),
      m_listHolder(new QWidget) {
    // From here the pane deletes the controller, so nobody else may.
    controller->setParent(this);

    // Content: list column | divider | form column.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("catalogueContent"));
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(16, 8, 16, 16);
    row->setSpacing(12);
    m_listHolder->setLayout(m_listColumn);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(texts.listHeading);
    heading->setObjectName(QStringLiteral("listHeading"));
    heading->setProperty("textStyle", QStringLiteral("title"));
    // The heading must stay the first entry of the column, since setListToolbar() inserts right
    // after it.
    m_listColumn->addWidget(heading);
    m_list->setObjectName(QStringLiteral("catalogueList"));
    m_list->setAccessibleName(texts.listHeading);
    m_empty->setObjectName(QStringLiteral("emptyText"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("textStyle", QStringLiteral("muted"));
    m_listStack->addWidget(m_list);
    m_listStack->addWidget(m_empty);
    m_listColumn->addWidget(m_listStack, 1);
    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setFrameShadow(QFrame::Plain);
    m_divider->setProperty("divider", true);
    m_formColumn->setObjectName(QStringLiteral("formColumn"));
    auto* formLayout = new QVBoxLayout(m_formColumn);
    formLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_listHolder, 1);
    row->addWidget(m_divider);
    row->addWidget(m_formColumn, 1);

    // Created here rather than in the initialiser list because it needs the finished content.
    m_status = new StatusPane(
        controller->loadState(), content, [controller] { controller->load(); }, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_status, 1);

    connect(m_add, &QToolButton::clicked, controller, &CataloguePaneController::add);
    connect(m_refresh, &QToolButton::clicked, controller, &CataloguePaneController::load);
    connect(m_list, &CatalogueListView::selectRequested, controller, &CataloguePaneController::select);
    connect(m_list, &CatalogueListView::deleteRequested, controller, &CataloguePaneController::remove);
    connect(controller, &CataloguePaneController::changed, this, &CataloguePane::redraw);
    // The callbacks below capture this pointer and not `services`, a reference that may not
    // outlive the constructor.
    PaneHost* host = services.host;
    connect(controller, &CataloguePaneController::noticeRequested, this,
            [host](const QString& text) { host->showNotice(text); });
    controller->setConfirm(
        [host](DeleteQuestion question) { return askDeletion(host, std::move(question)); });

    // Shows the state before the first load. The load comes last so that the connections above
    // already catch any change it signals at once.
    redraw();
    controller->load();
}

void CataloguePane::setListToolbar(QWidget* toolbar) {
    // Index 1 is between the heading and the list.
    m_listColumn->insertWidget(1, toolbar);
}

void CataloguePane::setForm(QWidget* form, bool inCard) {
    QWidget* holder = form;
    if (inCard) {
        auto* card = new Card;
        card->setObjectName(QStringLiteral("formCard"));
        auto* layout = new QVBoxLayout(card);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(form);
        holder = card;
    }
    // Adds to the column and does not replace an earlier form, so call it once per pane. The
    // redraw() that follows also emits redrawn(), so slots connected before this call run during
    // it.
    m_formColumn->layout()->addWidget(holder);
    redraw();
}

void CataloguePane::setColumnStretch(int list, int form) {
    // The values are only stored here; redraw() hands them to the layout.
    m_listStretch = list;
    m_formStretch = form;
    redraw();
}

void CataloguePane::redraw() {
    // No badge during a load, when the count may be out of date, nor for a count of zero.
    const bool showBadge = !m_controller->loadState()->isLoading() && m_controller->count() > 0;
    m_badge->setVisible(showBadge);
    m_badge->setText(QString::number(m_controller->count()));
    m_list->setCards(m_controller->cards());
    m_list->setSelectedId(m_controller->selectedId());
    // The cast gives both branches one type; a label and a list view have no common pointer type
    // of their own.
    m_listStack->setCurrentWidget(m_controller->isListEmpty() ? static_cast<QWidget*>(m_empty) : m_list);
    const bool formOpen = m_controller->isFormOpen();
    m_divider->setVisible(formOpen);
    m_formColumn->setVisible(formOpen);
    // Relies on the list holder sitting directly in the content widget with its horizontal layout.
    // The cast is not checked, so wrapping the holder in another widget means changing this line
    // too.
    auto* row = static_cast<QHBoxLayout*>(m_listHolder->parentWidget()->layout());
    // Factors of 2 and 1 give the list about two thirds of the width while the form shows; a
    // hidden form takes no space and the list gets it all.
    row->setStretchFactor(m_listHolder, m_listStretch);
    row->setStretchFactor(m_formColumn, m_formStretch);
    // Last, so that slots find the common parts already up to date.
    Q_EMIT redrawn();
}
