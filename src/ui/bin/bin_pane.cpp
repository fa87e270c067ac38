/*
 * Shows the bin as a kind list beside the cards of the chosen kind, and runs restore and purge
 * behind a confirmation. BinController holds the data: its signals lead to redraw(), which refills
 * both models and picks the cards or the empty view. Input flows the other way, from a click on a
 * kind to selectKind(), and from a card action through runCardAction() to requestRestore() or
 * requestPurge(). These look the record up by id and start a coroutine in m_tasks that asks the
 * user through the host, then awaits the controller.
 */
#include "ui/bin/bin_pane.h"

#include "domain/bin/bin_controller.h"
#include "domain/bin/bin_display.h"
#include "domain/bin/bin_rules.h"
#include "domain/bin/bin_texts.h"
#include "domain/l10n/app_localizations.h"
#include "domain/status/load_state.h"
#include "ui/bin/bin_card_delegate.h"
#include "ui/widgets/pane_header.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/card_list_view.h"
#include "ui/widgets/status_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

namespace {
// The record as plain text for the model, since the card itself is painted by BinCardDelegate. A
// missing parent is skipped, so no empty part is left between two commas.
QString cardText(const BinItem& item) {
    QStringList parts{item.name};
    if (!item.parentName.isEmpty())
        parts.append(item.parentName);
    parts.append(BinTexts::deletedOn(formatDeletedAt(item.deletedAt)));
    return parts.join(QStringLiteral(", "));
}
} // namespace

// The controller is created in the initializer list because the body connects to it and
// buildContent() hands it to lambdas. As a child of the pane it is deleted with it.
BinPane::BinPane(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_host(services.host), m_controller(new BinController(services.api, this)) {
    setObjectName(QStringLiteral("binPane"));

    auto* header = new PaneHeader(BinTexts::title(), services.sidebar, this);
    m_countBadge = header->addCountBadge(QStringLiteral("binCountBadge"));
    QToolButton* refresh = header->addIconButton(QStringLiteral("refresh"), AppLocalizations::refresh(),
                                                 QStringLiteral("refreshButton"));
    connect(refresh, &QToolButton::clicked, m_controller, &BinController::reload);

    m_banner = new QFrame(this);
    m_banner->setObjectName(QStringLiteral("binBanner"));
    m_banner->setProperty("box", QStringLiteral("info"));
    auto* info = new QLabel(m_banner);
    info->setPixmap(materialIcon(QStringLiteral("info_outline"), Theme::info(), 20).pixmap(20, 20));
    auto* bannerText = new QLabel(BinTexts::banner(), m_banner);
    bannerText->setObjectName(QStringLiteral("binBannerText"));
    bannerText->setWordWrap(true);
    auto* bannerLayout = new QHBoxLayout(m_banner);
    bannerLayout->setContentsMargins(12, 8, 12, 8);
    bannerLayout->addWidget(info, 0, Qt::AlignTop);
    bannerLayout->addWidget(bannerText, 1);

    BinController* controller = m_controller;
    // buildContent() runs while these arguments are evaluated. It needs m_controller, and it fills
    // the model and view members that redraw() uses later.
    m_status = new StatusPane(
        controller->loadState(), buildContent(), [controller] { controller->reload(); }, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    auto* bannerRow = new QHBoxLayout;
    bannerRow->setContentsMargins(16, 0, 16, 8);
    bannerRow->addWidget(m_banner);
    layout->addLayout(bannerRow);
    layout->addWidget(m_status, 1);

    // Both the data and the load state end in the same redraw(), because the badge and the banner
    // depend on the load state too.
    connect(m_controller, &BinController::changed, this, &BinPane::redraw);
    connect(m_controller->loadState(), &LoadState::changed, this, &BinPane::redraw);
    PaneHost* host = m_host;
    // `this` as context drops the connection when the pane is destroyed. The host is captured as a
    // bare pointer and has to outlive the pane.
    connect(m_controller, &BinController::noticeRequested, this, [host](const QString& text, bool failure) {
        host->showNotice(text, failure ? NoticeStyle::error : NoticeStyle::standard);
    });
    // By now the widgets exist and the signals are connected, so the first redraw() shows the
    // state before loading, and nothing that reload() emits is missed.
    redraw();
    m_controller->reload();
}

// m_tasks is destroyed with the members, before the QWidget base deletes the child controller that
// a waiting confirmation would go on to use.
BinPane::~BinPane() = default;

// Called once, from the constructor, before m_status is assigned, so nothing in here may use that
// member.
QWidget* BinPane::buildContent() {
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("binContent"));

    m_kindModel = new RecordTableModel<BinKindEntry>(
        {RecordColumn<BinKindEntry>(
            QString(),
            [](const BinKindEntry& entry) {
                // A kind with 3 records reads as its label, a comma and 3; a kind with none is the
                // label alone.
                const QString label = BinTexts::kindLabel(entry.key);
                return QVariant(entry.count > 0 ? QStringLiteral("%1, %2").arg(label).arg(entry.count)
                                                : label);
            })},
        this);
    m_kinds = new QListView(content);
    m_kinds->setObjectName(QStringLiteral("binKinds"));
    m_kinds->setAccessibleName(BinTexts::title());
    m_kinds->setModel(m_kindModel);
    m_kinds->setFixedWidth(200);
    m_kinds->setFrameShape(QFrame::NoFrame);
    m_kinds->setMouseTracking(true);
    // The chosen kind is kept in the controller. A selection in the view would be a second copy
    // that could differ from it, so the delegate gets a callback to selectedKind() instead.
    m_kinds->setSelectionMode(QAbstractItemView::NoSelection);
    BinController* controller = m_controller;
    m_kinds->setItemDelegate(new BinKindDelegate(
        m_kindModel, [controller] { return controller->selectedKind(); }, m_kinds));
    // The controller receives the bare row number, so the rows have to stay in the order in which
    // it numbers the kinds.
    const auto choose = [controller](const QModelIndex& index) {
        if (index.isValid())
            controller->selectKind(index.row());
    };
    connect(m_kinds, &QListView::clicked, this, choose);
    // Brings in the Enter key. Depending on the platform a click can emit this signal as well; the
    // same row is then just chosen twice.
    connect(m_kinds, &QListView::activated, this, choose);

    m_recordModel = new RecordTableModel<BinItem>(
        {RecordColumn<BinItem>(
            QString(), [](const BinItem& item) { return QVariant(cardText(item)); }, nullptr,
            [controller](const BinItem& item) {
                // The same lines as the chip's tooltip in BinCardDelegate: one for each blocking
                // device, and an empty string without any.
                QStringList lines;
                for (const SyncStatusEntry& entry : blockingDevices(item, controller->syncStatus()))
                    lines.append(deviceLine(entry));
                return lines.join(QLatin1Char('\n'));
            })},
        this, [](const BinItem& item) { return item.id; });
    m_recordStack = new QStackedWidget(content);
    m_records = new CardListView(m_recordStack);
    m_records->setObjectName(QStringLiteral("binRecords"));
    m_records->setAccessibleName(BinTexts::title());
    m_records->setModel(m_recordModel);
    m_records->setFrameShape(QFrame::NoFrame);
    m_records->setSelectionMode(QAbstractItemView::NoSelection);
    m_records->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Cards grow with a parent name, references and cascaded records, so the size of one cannot
    // stand for the others.
    m_records->setUniformItemSizes(false);
    // The cards take their width from the view, so they have to be laid out again when it is
    // resized.
    m_records->setResizeMode(QListView::Adjust);
    m_records->setMenuObjectName(QStringLiteral("binContextMenu"));
    // The delegate gets the model the view shows, because it looks records up by the view's row
    // numbers. Its callbacks ask the controller at call time, so a change of kind or sync status
    // needs no call to the delegate.
    m_cardDelegate = new BinCardDelegate(m_recordModel,
                                         {[controller] { return controller->selectedKindKey(); },
                                          [controller] {
                                              return controller->syncStatus();
                                          }},
                                         m_records);
    m_records->setCardDelegate(m_cardDelegate);
    connect(m_records, &CardListView::actionTriggered, this, &BinPane::runCardAction);

    m_emptyView = new QWidget(m_recordStack);
    m_emptyView->setObjectName(QStringLiteral("binEmptyView"));
    auto* icon = new QLabel(m_emptyView);
    icon->setPixmap(
        materialIcon(QStringLiteral("delete_outline"), Theme::emptyStateIcon(), 64).pixmap(64, 64));
    auto* emptyText = new QLabel(BinTexts::binIsEmpty(), m_emptyView);
    emptyText->setObjectName(QStringLiteral("binEmptyLabel"));
    emptyText->setProperty("textStyle", QStringLiteral("muted"));
    auto* empty = new QVBoxLayout(m_emptyView);
    // Equal stretches here and after the labels keep the icon and the text in the middle.
    empty->addStretch(1);
    for (QLabel* label : {icon, emptyText}) {
        label->setAlignment(Qt::AlignCenter);
        empty->addWidget(label);
    }
    empty->addStretch(1);
    m_recordStack->addWidget(m_records);
    m_recordStack->addWidget(m_emptyView);

    auto* divider = new QFrame(content);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(m_kinds);
    row->addWidget(divider);
    row->addWidget(m_recordStack, 1);
    return content;
}

// Rebuilds the whole display from the controller, with no partial update. It runs on the
// controller's change signals, so it must not call anything that emits them, or it would call
// itself again.
void BinPane::redraw() {
    const LoadState* state = m_controller->loadState();
    const bool loading = state->isLoading();
    const int total = m_controller->totalCount();
    m_countBadge->setText(QString::number(total));
    m_countBadge->setVisible(!loading && total > 0);
    // A failed load hides the banner but not the badge, which depends only on loading and on the
    // total.
    m_banner->setVisible(!loading && !state->hasFailure());

    // A kind without records still gets its row, so the row numbers do not shift as the bin
    // empties.
    QList<BinKindEntry> kinds;
    for (const BinKind& kind : kBinKinds)
        kinds.append(
            {QString(kind.key), binKindIcon(QString(kind.key)), m_controller->count(QString(kind.key))});
    m_kindModel->setRecords(kinds);
    const QList<BinItem> shown = m_controller->shownRecords();
    m_recordModel->setRecords(shown);
    // Decided by the chosen kind alone: the empty view can show while the total in the badge is
    // above zero.
    m_recordStack->setCurrentWidget(shown.isEmpty() ? m_emptyView : static_cast<QWidget*>(m_records));
}

// The card's buttons, Enter (restore), Delete (purge), its menu and a
// screen reader's actions all come here, naming the record by id.
void BinPane::runCardAction(const QString& id, const QString& action) {
    // A card names its record by id only, so the kind is taken from the current choice. Actions
    // other than these two are ignored.
    const QString kindKey = m_controller->selectedKindKey();
    if (action == QLatin1String("restore"))
        requestRestore(kindKey, id, true);
    else if (action == QLatin1String("purge"))
        requestPurge(kindKey, id, true);
}

// Returns the record as the controller has it now, in a copy that the caller can keep while the
// list changes. An empty id counts as not listed and never reaches the controller.
std::optional<BinItem> BinPane::listedRecord(const QString& kindKey, const QString& id,
                                             bool noticeWhenGone) const {
    std::optional<BinItem> item = id.isEmpty() ? std::nullopt : m_controller->record(kindKey, id);
    if (!item && noticeWhenGone)
        m_host->showNotice(AppLocalizations::noLongerListed());
    return item;
}

void BinPane::requestRestore(const QString& kindKey, const QString& id, bool noticeWhenGone) {
    if (const std::optional<BinItem> item = listedRecord(kindKey, id, noticeWhenGone))
        m_tasks.start(confirmRestore(kindKey, *item));
}

void BinPane::requestPurge(const QString& kindKey, const QString& id, bool noticeWhenGone) {
    // canPurge() is asked on the freshly found record, because a caller need not come through the
    // button. A record that is still held back ends here silently; the notice is only for one that
    // is gone.
    const std::optional<BinItem> item = listedRecord(kindKey, id, noticeWhenGone);
    // Only through an enabled purge button.
    if (item && canPurge(*item))
        m_tasks.start(confirmPurge(kindKey, *item));
}

// The parameters are taken by value because the coroutine goes on after its caller has returned;
// references would dangle after the first co_await.
QCoro::Task<> BinPane::confirmRestore(QString kindKey, BinItem item) {
    ConfirmRequest request{BinTexts::restoreTitle(), BinTexts::confirmRestoreMessage(item.name),
                           BinTexts::restore(), ConfirmStyle::raised};
    // Each wait goes through m_tasks, the scope that ends first when the pane is destroyed, since
    // the lines after it use members of the pane.
    const bool yes = co_await m_tasks.guard(m_host->confirm(request));
    if (!yes)
        co_return;
    // Passes on the copy the dialog was about. What the controller has to tell the user comes back
    // through noticeRequested.
    co_await m_tasks.guard(m_controller->restoreItem(kindKey, item));
}

// Works like confirmRestore(), with parameters by value for the same reason. The caller has to
// have checked canPurge(), as requestPurge() does. The question is built from the whole record,
// not just its name.
QCoro::Task<> BinPane::confirmPurge(QString kindKey, BinItem item) {
    ConfirmRequest request{BinTexts::purgeTitle(), purgeConfirmationText(item), BinTexts::deletePermanently(),
                           ConfirmStyle::destructive};
    const bool yes = co_await m_tasks.guard(m_host->confirm(request));
    if (!yes)
        co_return;
    co_await m_tasks.guard(m_controller->purgeItem(kindKey, item));
}
