/*
 * Shows clients as cards beside an optional create or edit form, with a search text, a zone
 * filter, deletion and CSV import and export. User input goes to the controller, whose signals
 * come back to redraw() or, when the records changed, to redrawRecords(), which fills the model
 * first and then calls redraw(). The widgets therefore hold no list state of their own: the shown
 * rows, the selected id and the form's identity are read from the controller. Deletion, import and
 * export run as coroutines started in m_tasks, since they wait for a dialog or the server.
 */
#include "ui/clients/clients_list_content.h"

#include "domain/clients/client_form_controller.h"
#include "domain/clients/clients_list_controller.h"
#include "domain/clients/client_csv.h"
#include "domain/clients/clients_list_rules.h"
#include "domain/clients/clients_texts.h"
#include "domain/clients/completion_rules.h"
#include "domain/export/csv_document.h"
#include "domain/import/import_texts.h"
#include "domain/l10n/app_localizations.h"
#include "domain/status/load_state.h"
#include "ui/clients/client_card_delegate.h"
#include "ui/clients/client_form_content.h"
#include "ui/widgets/pane_header.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/card_list_view.h"
#include "ui/widgets/csv_export.h"
#include "ui/widgets/csv_import_dialog.h"
#include "ui/widgets/current_record.h"
#include "ui/widgets/search_field.h"
#include "ui/widgets/searchable_combo_box.h"
#include "ui/widgets/status_pane.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The key of a card. The model and setRecordsKeepingCurrent() must use the same one, or the
// current card could not be found again after the records are replaced.
QString clientIdOf(const Client& client) {
    return client.clientId;
}
} // namespace

// The header, filters and content are built before any controller signal is connected, because
// redraw() and redrawRecords() use their widgets without null checks.
ClientsListContent::ClientsListContent(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_api(services.api), m_host(services.host),
      m_controller(new ClientsListController(services.api, this)) {
    setObjectName(QStringLiteral("clientsPane"));

    auto* header = new PaneHeader(ClientsTexts::title(), services.sidebar, this);
    m_countBadge = header->addCountBadge(QStringLiteral("clientsCountBadge"));
    m_exportButton =
        new QPushButton(materialIcon(QStringLiteral("file_download"), palette().buttonText().color(), 18),
                        exportCsvActionText(), header);
    m_exportButton->setObjectName(QStringLiteral("exportCsvButton"));
    connect(m_exportButton, &QPushButton::clicked, this, [this] { m_tasks.start(exportCsv()); });
    header->addTrailing(m_exportButton);
    m_importButton =
        new QPushButton(materialIcon(QStringLiteral("file_upload"), palette().buttonText().color(), 18),
                        ImportTexts::importAction(), header);
    m_importButton->setObjectName(QStringLiteral("importCsvButton"));
    connect(m_importButton, &QPushButton::clicked, this, [this] { m_tasks.start(importCsv()); });
    header->addTrailing(m_importButton);
    QToolButton* add = header->addIconButton(QStringLiteral("add"), ClientsTexts::newClient(),
                                             QStringLiteral("newClientButton"));
    connect(add, &QToolButton::clicked, m_controller, &ClientsListController::startCreating);
    QToolButton* refresh = header->addIconButton(QStringLiteral("refresh"), AppLocalizations::refresh(),
                                                 QStringLiteral("refreshButton"));
    connect(refresh, &QToolButton::clicked, this, &ClientsListContent::reload);

    // Built in reading order: Tab and screen readers follow creation order.
    QWidget* filters = buildFilters();
    m_status = new StatusPane(
        m_controller->loadState(), buildContent(), [this] { reload(); }, this);
    // Refresh keeps the cards on screen, usable, under a small spinner chip.
    m_status->setProgressOverContent(true, StatusPane::OverContent::corner);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(filters);
    layout->addWidget(m_status, 1);

    // The shortcut works only while the focus is in this pane or one of its children, so another
    // pane in the same window can have its own Find without the two becoming ambiguous.
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });

    // Load progress and the form opening or closing leave the records as they are, so redraw() is
    // enough for them; only changed() needs the model filled again.
    connect(m_controller->loadState(), &LoadState::changed, this, &ClientsListContent::redraw);
    connect(m_controller, &ClientsListController::changed, this, &ClientsListContent::redrawRecords);
    connect(m_controller, &ClientsListController::formChanged, this, &ClientsListContent::redraw);
    connect(m_controller, &ClientsListController::noticeRequested, this,
            [this](const QString& text, bool failure) {
                m_host->showNotice(text, failure ? NoticeStyle::error : NoticeStyle::standard);
            });
    // The first redraw puts the badge, the export button and the form column in their empty state,
    // so nothing half set up shows while the load started next is running.
    redraw();
    reload();
}

ClientsListContent::~ClientsListContent() = default;

LoadState* ClientsListContent::loadState() const {
    return m_controller->loadState();
}

const QList<Client>& ClientsListContent::shownClients() const {
    return m_controller->shownClients();
}

const QList<Client>& ClientsListContent::allClients() const {
    return m_controller->allClients();
}

QWidget* ClientsListContent::buildFilters() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("clientsFilters"));
    m_search = makeSearchField(QStringLiteral("clientSearch"), bar);
    connect(m_search, &QLineEdit::textChanged, m_controller, &ClientsListController::setSearchText);

    auto* zoneLabel = new QLabel(ClientsTexts::filterByZone(), bar);
    m_zoneChoice = new SearchableComboBox(bar);
    m_zoneChoice->setObjectName(QStringLiteral("zoneFilter"));
    // The width follows the ten characters set below, not the longest zone name, so a long name
    // arriving with a load can't squeeze the search field.
    m_zoneChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_zoneChoice->setMinimumContentsLength(10);
    zoneLabel->setBuddy(m_zoneChoice);
    m_zoneChoice->setAccessibleName(ClientsTexts::filterByZone());
    m_zoneChoice->view()->setAccessibleName(ClientsTexts::filterByZone());
    // activated() comes only from a user's choice. currentIndexChanged() would also fire when
    // redrawZoneChoices() refills the box, and would send the filter back to the controller in the
    // middle of a redraw. The "all zones" entry carries an invalid QVariant, which becomes
    // nullopt, meaning no filter.
    connect(m_zoneChoice, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_zoneChoice->itemData(index);
        m_controller->setZoneFilter(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    redrawZoneChoices();

    auto* zoneBox = new QHBoxLayout;
    zoneBox->setSpacing(8);
    zoneBox->addWidget(zoneLabel);
    zoneBox->addWidget(m_zoneChoice, 1);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 4, 16, 8);
    row->setSpacing(16);
    row->addWidget(m_search, 2);
    row->addLayout(zoneBox, 1);
    return bar;
}

QWidget* ClientsListContent::buildContent() {
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("clientsContent"));

    // One column is enough: the delegate draws the card from the record itself, and the column's
    // text is what a screen reader gets.
    m_model = new RecordTableModel<Client>(
        {RecordColumn<Client>(
            ClientsTexts::title(), [this](const Client& client) { return QVariant(accessibleText(client)); },
            nullptr, nullptr)},
        this, clientIdOf);

    m_listColumn = new QWidget(content);
    m_listStack = new QStackedWidget(m_listColumn);
    m_list = new CardListView(m_listStack);
    m_list->setObjectName(QStringLiteral("clientList"));
    m_list->setAccessibleName(ClientsTexts::title());
    m_list->setModel(m_model);
    m_list->setFrameShape(QFrame::NoFrame);
    // The highlighted card is the one whose form is open, which the delegate asks of the
    // controller. The view keeps just a current index for the keyboard, so a selection of its own
    // could disagree with the form.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view measures one card and uses that height for the rest, so the delegate must not let
    // the height depend on the client.
    m_list->setUniformItemSizes(true);
    m_list->setMenuObjectName(QStringLiteral("clientContextMenu"));
    m_list->installEventFilter(this);
    // The first callback spells out its return type because a plain lambda would return a copy of
    // the client, leaving the delegate with a reference to a destroyed temporary. Rows can be used
    // directly as record positions because the list shows m_model with no proxy in between.
    m_delegate = new ClientCardDelegate(
        {[this](const QModelIndex& index) -> const Client& { return m_model->record(index.row()); },
         [this](const Client& client) { return m_controller->detailLine(client); },
         [this](const Client& client) { return m_controller->selectedId() == client.clientId; }},
        m_list);
    m_list->setCardDelegate(m_delegate);
    // The card's button, Delete, Enter, its menu and a screen reader's
    // actions name the client by id; one no longer listed is left alone.
    connect(m_list, &CardListView::actionTriggered, this, [this](const QString& id, const QString& action) {
        if (action == QLatin1String("delete"))
            requestDelete(id, true);
    });
    connect(m_list, &CardListView::cardActivated, this, [this](const QString& id) { toggleClient(id, true); });

    m_emptyView = new QWidget(m_listStack);
    m_emptyView->setObjectName(QStringLiteral("clientsEmptyView"));
    m_emptyIcon = new QLabel(m_emptyView);
    m_emptyIcon->setPixmap(
        materialIcon(QStringLiteral("business"), Theme::emptyStateIcon(), 64).pixmap(64, 64));
    m_emptyText = new QLabel(m_emptyView);
    m_emptyText->setObjectName(QStringLiteral("clientsEmptyText"));
    m_emptyText->setProperty("textStyle", QStringLiteral("muted"));
    auto* empty = new QVBoxLayout(m_emptyView);
    empty->addStretch(1);
    for (QLabel* label : {m_emptyIcon, m_emptyText}) {
        label->setAlignment(Qt::AlignCenter);
        empty->addWidget(label);
    }
    empty->addStretch(1);
    m_listStack->addWidget(m_list);
    m_listStack->addWidget(m_emptyView);
    auto* listLayout = new QVBoxLayout(m_listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_listStack);

    m_divider = new QFrame(content);
    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setFrameShadow(QFrame::Plain);
    m_divider->setProperty("divider", true);
    m_formColumn = new QWidget(content);
    m_formColumn->setObjectName(QStringLiteral("clientFormColumn"));
    auto* formLayout = new QVBoxLayout(m_formColumn);
    formLayout->setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 0, 12, 8);
    row->setSpacing(8);
    // With the form open, the width is shared 2 to 3: of 1000 free pixels the list gets 400 and
    // the form 600, minimum widths permitting. With the divider and form hidden, the list takes it
    // all.
    row->addWidget(m_listColumn, 2);
    row->addWidget(m_divider);
    row->addWidget(m_formColumn, 3);
    m_divider->hide();
    m_formColumn->hide();
    return content;
}

// What a screen reader says for a card: everything drawn on it.
QString ClientsListContent::accessibleText(const Client& client) const {
    QStringList parts{client.name, client.address, m_controller->detailLine(client),
                      ClientsTexts::locationsCount(locationCount(client)),
                      ClientsTexts::machinesCount(client.machineCount)};
    const CompletionRow<LevelBadge> badges = clientCompletionBadges(client);
    // Badges are read in the order critical, friction, comfort, and one that is hidden or has no
    // tooltip adds nothing, so no empty item is read between commas.
    for (const LevelBadge* badge : {&badges.critical, &badges.friction, &badges.comfort}) {
        if (badge->isShown() && !badge->tooltip.isEmpty())
            parts.append(badge->tooltip);
    }
    return parts.join(QStringLiteral(", "));
}

void ClientsListContent::reload() {
    m_controller->reload();
}

void ClientsListContent::redrawRecords() {
    redrawZoneChoices();
    const QString currentId = idAt(m_list->currentIndex());
    // Worked out before the model is refilled, because it compares the old rows with the new ones
    // to find the card that should become current; afterwards the old order is gone.
    const std::optional<QString> next =
        currentAfterRemoval(m_model->records(), currentId, m_controller->shownClients());
    setRecordsKeepingCurrent(m_list, m_model, m_controller->shownClients(), clientIdOf);
    // A keyboard user deleting down the list lands on the next card, not
    // the one above, which is where the model would leave them.
    if (next && m_list->selectionModel() != nullptr)
        m_list->selectionModel()->setCurrentIndex(m_list->indexOfKey(*next), QItemSelectionModel::NoUpdate);
    redraw();
}

// Runs on each record change, since a load can bring other zones. The controller's filter is
// passed along so that refilling the box keeps the choice: with five zones there are six entries,
// the first standing for no filter.
void ClientsListContent::redrawZoneChoices() {
    const std::optional<QString> filter = m_controller->zoneFilter();
    QList<SearchableComboBox::Choice> choices;
    choices.reserve(m_controller->zones().size() + 1);
    choices.append({QVariant(), ClientsTexts::allZones()});
    // Every zone, those in the bin too: their clients are still filterable.
    for (const Zone& zone : m_controller->zones())
        choices.append({zone.zoneId, zone.name});
    m_zoneChoice->setChoices(choices, filter ? QVariant(*filter) : QVariant());
}

void ClientsListContent::redraw() {
    const LoadState* state = m_controller->loadState();
    const bool loading = state->isLoading();
    const QList<Client>& all = m_controller->allClients();
    // Counts all clients, not the filtered ones: with 40 clients and a search matching 3, the
    // badge says 40.
    m_countBadge->setText(QString::number(all.size()));
    m_countBadge->setVisible(!loading && !all.isEmpty());
    // Taken from the model, not the controller, so redrawRecords() has to fill the model before it
    // calls redraw(); otherwise the stack would choose between list and empty view by the old
    // rows.
    const bool shownAny = m_model->rowCount() > 0;
    // An empty list has two causes: there are no clients at all, or there are some and the search
    // or zone hides them.
    m_emptyText->setText(all.isEmpty() ? ClientsTexts::noClients() : ClientsTexts::noResults());
    m_listStack->setCurrentWidget(shownAny ? m_list : m_emptyView);
    // Export writes the shown rows, so it is off while they may be about to change, after a failed
    // load and when there are none.
    m_exportButton->setEnabled(!state->showsProgress() && !state->hasFailure() && shownAny);
    const bool formOpen = m_controller->isFormOpen();
    m_divider->setVisible(formOpen);
    m_formColumn->setVisible(formOpen);
    // The highlight comes from the controller's selected id, and a change of that id sends no
    // model signal, so the cards have to be repainted explicitly.
    m_list->viewport()->update();
    rebuildForm();
}

QString ClientsListContent::idAt(const QModelIndex& index) const {
    const Client* client = recordAt(m_list, m_model, index);
    return client != nullptr ? client->clientId : QString();
}

bool ClientsListContent::isShown(const QString& clientId, bool noticeWhenGone) const {
    if (m_controller->shownClient(clientId))
        return true;
    if (noticeWhenGone)
        m_host->showNotice(AppLocalizations::noLongerListed());
    return false;
}

void ClientsListContent::toggleClient(const QString& clientId, bool noticeWhenGone) {
    if (isShown(clientId, noticeWhenGone))
        m_controller->toggleClient(clientId);
}

// The form is made afresh whenever the selection changes, so it never shows
// the state of another client.
void ClientsListContent::rebuildForm() {
    const QString identity = m_controller->formIdentity();
    // redraw() calls this for load progress and record changes too. Returning while the identity
    // is unchanged keeps what the user has typed; the form is made again only if its widget has
    // been destroyed meanwhile, which the QPointer reveals.
    if (identity == m_formIdentity && (identity.isEmpty() || m_form))
        return;
    m_formIdentity = identity;
    if (m_form) {
        m_form->hide();
        // Closing can start in the form's own callbacks, with its code still on the stack, so it
        // is deleted later, from the event loop. Hiding it first keeps it from sharing the column
        // with its successor until then.
        m_form->deleteLater();
        m_form = nullptr;
    }
    if (identity.isEmpty())
        return;
    // The client the form writes is current in the list after every write
    // the server confirmed (locations included), without a spinner.
    ClientFormCallbacks callbacks;
    callbacks.saved = [this] { m_controller->closeForm(); };
    callbacks.close = [this] { m_controller->closeForm(); };
    callbacks.created = [](const QString&) {};
    auto* form =
        new ClientFormContent(m_api, m_host, m_controller->selectedClient(), std::move(callbacks), m_formColumn);
    connect(form->controller(), &ClientFormController::clientStored, m_controller,
            &ClientsListController::applyStoredClient);
    m_formColumn->layout()->addWidget(form);
    m_form = form;
    form->show();
}

// The name for the question comes from the list as it is now. When the client is gone, isShown()
// is called just for its notice and its result is not needed.
void ClientsListContent::requestDelete(const QString& clientId, bool noticeWhenGone) {
    if (const std::optional<Client> client = m_controller->shownClient(clientId))
        m_tasks.start(deleteClient(client->clientId, client->name));
    else
        isShown(clientId, noticeWhenGone);
}

// Both strings are taken by value so that they live in the coroutine: requestDelete() passes
// members of a local client that is destroyed while the question is still open.
QCoro::Task<> ClientsListContent::deleteClient(QString clientId, QString name) {
    ConfirmRequest request{AppLocalizations::confirmDeletion(), ClientsTexts::confirmDeleteClientMessage(name),
                           AppLocalizations::deleteLabel(), ConfirmStyle::destructive};
    const bool yes = co_await m_tasks.guard(m_host->confirm(request));
    if (!yes)
        co_return;
    co_await m_tasks.guard(m_controller->deleteClient(clientId));
}

// The list is loaded again only when the import reports that something was written; a dialog
// closed without effect leaves the cards as they are.
QCoro::Task<> ClientsListContent::importCsv() {
    if (m_host == nullptr)
        co_return;
    const bool wrote = co_await m_tasks.guard(runCsvImport(*m_host, m_api, ImportKind::clients, this));
    if (wrote)
        reload();
}

// An empty path means no file was chosen, and ends the export without a notice. The rows are read
// after the dialog closes, so the file holds what is shown at that moment.
QCoro::Task<> ClientsListContent::exportCsv() {
    const SaveFileRequest request = csvSaveRequest(QStringLiteral("clients.csv"));
    const QString path = co_await m_tasks.guard(m_host->chooseFileToSave(this, request));
    if (!path.isEmpty())
        exportCsvTo(path);
}

// The rows are the controller's shown clients, in that order and with the filters applied. An
// empty string from writeCsvFile() means success; other text goes into the error notice.
bool ClientsListContent::exportCsvTo(const QString& path) {
    const QByteArray document =
        csvDocument(clientsCsvHeader(),
                    clientsCsvRows(m_controller->shownClients(), m_controller->zones()));
    const QString error = writeCsvFile(path, document);
    if (!error.isEmpty()) {
        m_host->showNotice(AppLocalizations::errorGeneric(error), NoticeStyle::error);
        return false;
    }
    m_host->showNotice(ClientsTexts::exportedTo(QDir::toNativeSeparators(path)));
    return true;
}

// Space opens or closes the current card's form, as Enter does.
bool ClientsListContent::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString id = idAt(m_list->currentIndex());
        // Space with a modifier, or with no current card, is left to the view. Returning true for
        // plain Space keeps the view from handling the same key press as well.
        if (!id.isEmpty() && key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            toggleClient(id);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
