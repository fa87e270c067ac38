/*
 * Shows the machines as a searchable list of cards beside an add or edit form, with CSV export and
 * import. What the user types or picks goes to the controller, and its signals bring the result
 * back: one refills the filter boxes, one puts the shown machines into the model, one rebuilds the
 * form. The visible page, the badge and the export button are then derived afresh from the
 * controller's state. Actions name a machine by serial rather than by row, so they still find it
 * after a reload has moved rows. Deleting, exporting and importing are coroutines started in one
 * task scope, which is cancelled before the other members go.
 */
#include "ui/machines/machines_list_content.h"

#include "domain/export/csv_document.h"
#include "domain/import/import_texts.h"
#include "domain/l10n/app_localizations.h"
#include "domain/machines/completion_rules.h"
#include "domain/machines/machine_export.h"
#include "domain/machines/machine_lookups.h"
#include "domain/machines/machine_texts.h"
#include "domain/machines/machines_list_controller.h"
#include "domain/status/load_state.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/widgets/pane_header.h"
#include "ui/machines/machine_card_delegate.h"
#include "ui/machines/machine_form_content.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/search_field.h"
#include "ui/widgets/searchable_combo_box.h"
#include "ui/widgets/csv_export.h"
#include "ui/widgets/csv_import_dialog.h"
#include "ui/widgets/current_record.h"
#include "ui/widgets/card_list_view.h"
#include "ui/widgets/status_pane.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The key of a row, given both to the model and to setRecordsKeepingCurrent. The two must use the
// same key, or a row could not be matched with its record after a reload.
QString serialOf(const Machine& machine) {
    return machine.serialNumber;
}

// What a screen reader reads for a card: the same facts the card draws.
QString cardText(const Machine& machine, const MachineReferences& refs) {
    // The text is taken from the first four columns of the export row, so a change to the order of
    // the export's columns changes what is read here too.
    const QStringList row = machineExportRows({machine}, refs).first();
    QString text = QStringLiteral("%1 – %2, %3 • %4").arg(row.at(0), row.at(1), row.at(2), row.at(3));
    if (machine.pendingSerial)
        text += QStringLiteral(", ") + MachineTexts::newSerial(*machine.pendingSerial);
    // A badge that is shown but has no tooltip is skipped, since it has no words to read. The
    // order spoken is critical, friction, comfort.
    const CompletionRow<MachineLevelBadge> badges = machineCompletionBadges(machine);
    for (const MachineLevelBadge& badge : {badges.critical, badges.friction, badges.comfort}) {
        if (badge.isShown() && !badge.tooltip.isEmpty())
            text += QStringLiteral(", ") + badge.tooltip;
    }
    return text;
}

// Stacks an icon and the lines between two stretches, which keep the column in the middle at any
// height. buildWelcome relies on this shape: a QVBoxLayout whose last item is the lower stretch.
QWidget* centredState(QWidget* parent, const QString& name, const QString& icon, int iconSize,
                      const QStringList& lines) {
    auto* view = new QWidget(parent);
    view->setObjectName(name);
    auto* layout = new QVBoxLayout(view);
    layout->addStretch(1);
    auto* iconLabel = new QLabel(view);
    iconLabel->setPixmap(materialIcon(icon, Theme::emptyStateIcon(), iconSize).pixmap(iconSize, iconSize));
    layout->addWidget(iconLabel, 0, Qt::AlignCenter);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        auto* label = new QLabel(lines.at(i), view);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        // The first line is styled as the heading and the lines after it as muted hints, so the
        // order of `lines` matters.
        if (i == 0)
            label->setProperty("textStyle", QStringLiteral("title"));
        else
            label->setProperty("textStyle", QStringLiteral("muted"));
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return view;
}

} // namespace

MachinesListContent::MachinesListContent(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_host(services.host), m_api(services.api), m_controller(new MachinesListController(services.api, this)) {
    setObjectName(QStringLiteral("machinesListContent"));

    auto* header = new PaneHeader(MachineTexts::title(), services.sidebar, this);
    m_countBadge = header->addCountBadge(QStringLiteral("machinesCountBadge"));
    m_exportButton = header->addIconButton(QStringLiteral("file_download"), exportCsvActionText(),
                                           QStringLiteral("exportCsvButton"));
    // The task is handed to m_tasks, which is declared last in the class and so destroyed first:
    // an export still waiting is cancelled before the members it uses are gone.
    connect(m_exportButton, &QToolButton::clicked, this, [this] { m_tasks.start(exportCsv()); });
    m_importButton = header->addIconButton(QStringLiteral("file_upload"), ImportTexts::importAction(),
                                           QStringLiteral("importCsvButton"));
    connect(m_importButton, &QToolButton::clicked, this, [this] { m_tasks.start(importCsv()); });
    QToolButton* add =
        header->addIconButton(QStringLiteral("add"), AppLocalizations::add(), QStringLiteral("addButton"));
    connect(add, &QToolButton::clicked, this, &MachinesListContent::navigateToForm);
    QToolButton* refresh =
        header->addIconButton(QStringLiteral("refresh"), AppLocalizations::refresh(), QStringLiteral("refreshButton"));
    connect(refresh, &QToolButton::clicked, this, &MachinesListContent::reload);

    // buildContent runs here, as an argument, and creates the search field, the list and the
    // stacks. redraw and showRecords use those without a null check, so the controller's signals
    // are connected only further down.
    m_status = new StatusPane(m_controller->loadState(), buildContent(), [this] { reload(); }, this);
    // A reload after a write leaves the list in place, usable and focused.
    m_status->setProgressOverContent(true, StatusPane::OverContent::corner);
    m_status->setErrorMessage([](const QString& text) -> QString {
        return AppSharedLocalizations::error() + QLatin1Char('\n') + text;
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(m_status, 1);

    // The shortcut works only while the focus is inside this widget, so Find pressed elsewhere in
    // the window is not taken by this list. With no machines the search field is hidden, and the
    // key then does nothing.
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        if (m_search->isVisible()) {
            m_search->setFocus(Qt::ShortcutFocusReason);
            m_search->selectAll();
        }
    });

    // A change of the load state alone needs no new rows, only the badge and the export button,
    // which both depend on whether a load is running.
    connect(m_controller->loadState(), &LoadState::changed, this, &MachinesListContent::redraw);
    connect(m_controller, &MachinesListController::loaded, this, &MachinesListContent::fillFilterBoxes);
    connect(m_controller, &MachinesListController::changed, this, &MachinesListContent::showRecords);
    // The form is rebuilt first and redraw then shows or hides its host. The viewport is repainted
    // by hand because the selected serial is not part of the model: the delegate asks the
    // controller for it, so no model signal tells the view that a card's highlight changed.
    connect(m_controller, &MachinesListController::formChanged, this, [this] {
        rebuildForm();
        redraw();
        m_list->viewport()->update();
    });
    connect(m_controller, &MachinesListController::noticeRequested, this, [this](const QString& text, bool failure) {
        m_host->showNotice(text, failure ? NoticeStyle::error : NoticeStyle::standard);
    });
    // The first redraw gives the stacks and buttons a valid state before any data is there. reload
    // comes last, so that even a signal sent at once finds its slot connected.
    redraw();
    reload();
}

MachinesListContent::~MachinesListContent() = default;

LoadState* MachinesListContent::loadState() const {
    return m_controller->loadState();
}

const QList<Machine>& MachinesListContent::machines() const {
    return m_controller->machines();
}

const QList<Machine>& MachinesListContent::shownMachines() const {
    return m_controller->shownMachines();
}

bool MachinesListContent::isAdding() const {
    return m_controller->isAdding();
}

// Null while no form is open. m_form is a QPointer, so it also turns null if the form is destroyed
// by other means.
MachineFormContent* MachinesListContent::form() const {
    return m_form;
}

// Builds two nested choices. The outer stack holds the welcome page and the main page; the main
// page has the filter row above, and below it an inner stack (list, small empty state, nothing
// matches) next to the divider and the form host. redraw picks the page in both stacks.
QWidget* MachinesListContent::buildContent() {
    m_contentStack = new QStackedWidget(this);
    m_welcome = buildWelcome();
    m_contentStack->addWidget(m_welcome);

    m_main = new QWidget(m_contentStack);
    auto* mainLayout = new QVBoxLayout(m_main);
    mainLayout->setContentsMargins(8, 0, 8, 0);

    m_filterRow = new QWidget(m_main);
    m_filterRow->setObjectName(QStringLiteral("machineFilters"));
    auto* filters = new QHBoxLayout(m_filterRow);
    filters->setContentsMargins(8, 0, 8, 8);
    m_search = makeSearchField(QStringLiteral("machineSearch"), m_filterRow);
    connect(m_search, &QLineEdit::textChanged, m_controller, &MachinesListController::setSearchText);
    filters->addWidget(m_search, 2);
    const auto addFilter = [&](const QString& name, const QString& text) {
        auto* label = new QLabel(text, m_filterRow);
        auto* box = new SearchableComboBox(m_filterRow);
        box->setObjectName(name);
        box->setAccessibleName(text);
        box->view()->setAccessibleName(text);
        // The width follows the minimum of 12 characters instead of the longest entry, so one long
        // client name cannot stretch the filter row.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
        label->setBuddy(box);
        filters->addWidget(label);
        filters->addWidget(box, 1);
        return box;
    };
    m_clientFilter = addFilter(QStringLiteral("clientFilter"), MachineTexts::clientFilter());
    m_typeFilter = addFilter(QStringLiteral("typeFilter"), MachineTexts::typeFilter());
    // The entry for "all" carries an invalid variant, which becomes nullopt, meaning no filter. A
    // box with no current entry gives the same result.
    const auto filterValue = [](const QComboBox* box) {
        const QVariant data = box->currentData();
        return data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
    };
    // While fillFilterBoxes runs, index changes come from the refill and not from the user, so
    // they must not reach the controller as a new filter.
    connect(m_clientFilter, &QComboBox::currentIndexChanged, this, [this, filterValue] {
        if (!m_fillingFilters)
            m_controller->setClientFilter(filterValue(m_clientFilter));
    });
    connect(m_typeFilter, &QComboBox::currentIndexChanged, this, [this, filterValue] {
        if (!m_fillingFilters)
            m_controller->setMachineTypeFilter(filterValue(m_typeFilter));
    });
    mainLayout->addWidget(m_filterRow);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_listStack = new QStackedWidget(m_main);

    // The shown machines, keyed by serial: a reload or a filter change moves
    // rows in place, so the current card stays current.
    const MachinesListController* controller = m_controller;
    // The single, untitled column gives the spoken text of a card. It asks the controller for the
    // references at each call instead of holding a copy made here, before the first load.
    m_model = new RecordTableModel<Machine>(
        {RecordColumn<Machine>(QString(),
                               [controller](const Machine& m) {
                                   return QVariant(cardText(m, controller->references()));
                               })},
        this, serialOf);

    m_list = new CardListView(m_listStack);
    m_list->setObjectName(QStringLiteral("machinesList"));
    m_list->setAccessibleName(MachineTexts::title());
    m_list->setModel(m_model);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Cards may differ in height, so the view has to measure each one. Laying them out in batches
    // of 200 lets the event loop run in between, which keeps the window responsive with a long
    // list.
    m_list->setUniformItemSizes(false);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(200);
    // Without tracking, the view would get mouse moves only while a button is held down, too few
    // to follow the pointer over the cards.
    m_list->setMouseTracking(true);
    // The menu is the card list's own, opened here so a reload while it is
    // open cannot change the machine it names.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setMenuObjectName(QStringLiteral("machineContextMenu"));
    // Lets eventFilter see the key presses before the list handles them itself.
    m_list->installEventFilter(this);
    // The delegate gets functions, not values, so it reads the current references and selection
    // whenever it asks. After a change of selection a repaint is therefore enough, and the model
    // can stay untouched.
    m_delegate = new MachineCardDelegate(m_model,
                                         {[controller]() -> const MachineReferences& {
                                              return controller->references();
                                          },
                                          [controller] { return controller->selectedSerial(); }},
                                         m_list);
    m_list->setCardDelegate(m_delegate);
    // Not the view's clicked(): Qt emits it for the release on the delete
    // button too, which would also open or close the form. The card list
    // tells a card's click from its button's.
    connect(m_list, &CardListView::actionTriggered, this, [this](const QString& serial, const QString& action) {
        if (action == QLatin1String(MachineCardDelegate::deleteAction))
            requestDelete(serial, true);
    });
    // A click, like the delete action above, asks for a notice when the machine is no longer
    // shown, so that the user's action does not end in silence.
    connect(m_list, &CardListView::cardActivated, this,
            [this](const QString& serial) { activateMachine(serial, true); });
    connect(m_list, &QListView::customContextMenuRequested, this, &MachinesListContent::showContextMenu);
    m_listStack->addWidget(m_list);
    // The smaller icon suits its use: this state appears only beside an open form, because without
    // a form an empty list shows the welcome page instead.
    m_emptySmall = centredState(m_listStack, QStringLiteral("machinesEmptySmall"), QStringLiteral("coffee_maker"),
                                48, {MachineTexts::noMachines()});
    m_listStack->addWidget(m_emptySmall);
    m_filteredEmpty = centredState(m_listStack, QStringLiteral("machinesFilteredEmpty"),
                                   QStringLiteral("filter_alt_off"), 64,
                                   {MachineTexts::noResults(), MachineTexts::tryChangingFilters()});
    m_listStack->addWidget(m_filteredEmpty);
    row->addWidget(m_listStack, 2);

    auto* divider = new QFrame(m_main);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    m_divider = divider;
    row->addWidget(m_divider);
    m_formHost = new QWidget(m_main);
    m_formHost->setObjectName(QStringLiteral("machineFormHost"));
    auto* formLayout = new QVBoxLayout(m_formHost);
    formLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch 3 against the list's 2: with the form open, a row 1000 pixels wide is split into
    // about 400 for the list and 600 for the form, as far as their minimum sizes allow. With the
    // form host hidden, the list gets the full width.
    row->addWidget(m_formHost, 3);
    mainLayout->addLayout(row, 1);

    m_contentStack->addWidget(m_main);
    // Gives both boxes their "all" entry now, so they are not blank until the first load has
    // finished.
    fillFilterBoxes();
    return m_contentStack;
}

QWidget* MachinesListContent::buildWelcome() {
    auto* view = centredState(this, QStringLiteral("machinesWelcome"), QStringLiteral("coffee_maker"), 64,
                              {MachineTexts::noMachines(), MachineTexts::addFirstMachine()});
    auto* add = new QPushButton(materialIcon(QStringLiteral("add"), palette().color(QPalette::ButtonText), 18),
                                AppLocalizations::add(), view);
    add->setObjectName(QStringLiteral("welcomeAddButton"));
    connect(add, &QPushButton::clicked, this, &MachinesListContent::navigateToForm);
    // The cast holds because centredState creates a QVBoxLayout; a different layout there would
    // break it.
    auto* layout = static_cast<QVBoxLayout*>(view->layout());
    // Goes in just before the closing stretch, so the button is centred along with the text. The
    // layout has five items here (stretch, icon, two lines, stretch), so the button gets index 4.
    layout->insertWidget(layout->count() - 1, add, 0, Qt::AlignCenter);
    return view;
}

void MachinesListContent::reload() {
    m_controller->reload();
}

// Rows are matched by serial, so the current card survives the update. redraw has to follow, since
// the number of shown machines decides the inner page and whether export is enabled.
void MachinesListContent::showRecords() {
    setRecordsKeepingCurrent(m_list, m_model, m_controller->shownMachines(), serialOf);
    redraw();
}

void MachinesListContent::fillFilterBoxes() {
    // Set around the filling of both boxes. Without it, an index change during the refill would be
    // written back to the controller and could replace the filter about to be restored.
    m_fillingFilters = true;
    // The controller has already dropped a filter whose record is gone, so
    // each box shows the filter that applies.
    const auto fill = [](SearchableComboBox* box, const QList<QPair<QString, QString>>& entries,
                         const std::optional<QString>& chosen) {
        QList<SearchableComboBox::Choice> choices;
        choices.reserve(entries.size() + 1);
        // The invalid variant marks the entry that filters nothing. An unset filter is passed
        // below as the same invalid variant, which stands for this entry.
        choices.append({QVariant(), AppLocalizations::all()});
        for (const auto& [id, name] : entries)
            choices.append({id, name});
        box->setChoices(choices, chosen ? QVariant(*chosen) : QVariant());
    };
    const MachineReferences& refs = m_controller->references();
    QList<QPair<QString, QString>> clients;
    for (const Client& client : refs.clients())
        clients.append({client.clientId, client.name});
    QList<QPair<QString, QString>> types;
    for (const MachineType& type : refs.machineTypes())
        types.append({type.machineTypeId, type.name});
    fill(m_clientFilter, clients, m_controller->filters().clientId);
    fill(m_typeFilter, types, m_controller->filters().machineTypeId);
    m_fillingFilters = false;
}

std::optional<QString> MachinesListContent::selectedSerial() const {
    return m_controller->selectedSerial();
}

void MachinesListContent::navigateToForm() {
    m_controller->startAdding();
}

// A row without a valid index yields an empty serial, which isShown rejects, so a row out of range
// does nothing.
void MachinesListContent::activateRow(int row) {
    activateMachine(serialAt(m_model->index(row, 0)));
}

// The row is compared with the current row count as well, because an index kept from before an
// update may point past the end.
QString MachinesListContent::serialAt(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return {};
    return m_model->record(index.row()).serialNumber;
}

// Asks about the shown machines, not all of them: one that still exists but is hidden by the
// search or a filter counts as gone. An empty serial is never shown.
bool MachinesListContent::isShown(const QString& serial, bool noticeWhenGone) const {
    if (!serial.isEmpty() && m_controller->shownMachine(serial))
        return true;
    if (noticeWhenGone)
        m_host->showNotice(AppLocalizations::noLongerListed());
    return false;
}

void MachinesListContent::activateMachine(const QString& serial, bool noticeWhenGone) {
    if (isShown(serial, noticeWhenGone))
        m_controller->toggleMachine(serial);
}

void MachinesListContent::rebuildForm() {
    // Hiding takes effect at once, while the deletion waits for the event loop. Clearing m_form
    // right away keeps form() from returning a form on its way out and frees the member for the
    // next one.
    if (m_form) {
        // Later: the form may be the one asking to close.
        m_form->hide();
        m_form->deleteLater();
        m_form = nullptr;
    }
    if (!m_controller->isFormOpen())
        return;
    // The form is given the machine and the serials in use as they are now. A form change builds a
    // new form from fresh inputs instead of updating the open one.
    MachineFormContent::Inputs inputs;
    inputs.machine = m_controller->selectedMachine();
    inputs.existingSerials = m_controller->existingSerials();
    MachinesListController* controller = m_controller;
    // The callbacks capture the controller and not the form, so they stay usable when the call
    // leads back to rebuildForm and the form that made it is replaced.
    inputs.onSaved = [controller](const QString& previousSerial, const Machine& saved) {
        controller->machineSaved(previousSerial, saved);
    };
    inputs.onCancel = [controller] { controller->closeForm(); };
    m_form = new MachineFormContent(m_controller->api(), m_host, std::move(inputs), MachineFormContent::Host::list,
                                    m_formHost);
    m_formHost->layout()->addWidget(m_form);
}

// Derives everything from the controller and remembers nothing between calls, so any signal may
// call it, in any order and more than once.
void MachinesListContent::redraw() {
    const bool loading = m_controller->loadState()->isLoading();
    const QList<Machine>& machines = m_controller->machines();
    const int shown = int(m_controller->shownMachines().size());
    // Counts all machines, not the shown ones: with 40 machines and a filter that leaves 5, the
    // badge still says 40.
    m_countBadge->setText(QString::number(machines.size()));
    m_countBadge->setVisible(!loading && !machines.isEmpty());
    const bool formOpen = m_controller->isFormOpen();
    // The welcome page needs both an empty list and no open form. When the first machine is being
    // added, the main page must show, because the form lives there.
    m_contentStack->setCurrentWidget(machines.isEmpty() && !formOpen ? m_welcome : m_main);
    m_filterRow->setVisible(!machines.isEmpty());
    // The empty list is tested first, because then nothing is shown either and the hint about
    // changing filters would be misleading. With 30 machines and none matching, the last branch
    // applies.
    if (machines.isEmpty())
        m_listStack->setCurrentWidget(m_emptySmall);
    else if (shown > 0)
        m_listStack->setCurrentWidget(m_list);
    else
        m_listStack->setCurrentWidget(m_filteredEmpty);
    m_divider->setVisible(formOpen);
    m_formHost->setVisible(formOpen);
    // Export writes the shown rows, so it is off when there are none, and also during a load, when
    // the rows may be about to change.
    m_exportButton->setEnabled(!loading && shown > 0);
}

// A machine that is not shown is turned away before the question is asked, so the user is not
// asked about a card they can't see.
void MachinesListContent::requestDelete(const QString& serial, bool noticeWhenGone) {
    if (isShown(serial, noticeWhenGone))
        m_tasks.start(confirmDelete(serial));
}

// The question names the machine by serial; the controller deletes the
// machine of that serial as it stands once the user said yes.
QCoro::Task<> MachinesListContent::confirmDelete(QString serial) {
    // `serial` is taken by value, so the coroutine has its own copy while the question is open,
    // whatever happens to the caller's string.
    ConfirmRequest request{AppLocalizations::confirmDeletion(), MachineTexts::confirmDeleteMessage(serial),
                           AppLocalizations::deleteLabel(), ConfirmStyle::destructiveText};
    // The wait is tied to the task scope, which is cancelled when this widget is destroyed. Any
    // answer but yes ends here, before the controller is asked for anything.
    const bool yes = co_await m_tasks.guard(m_host->confirm(request));
    if (!yes)
        co_return;
    co_await m_tasks.guard(m_controller->deleteMachine(serial));
}

// Shows no dialog and no notice, so the caller decides how to report the error text. Header and
// rows come from separate functions and must agree on their columns.
QString MachinesListContent::exportShownTo(const QString& path) {
    return writeCsvFile(path, csvDocument(machineExportHeader(),
                                          machineExportRows(shownMachines(), m_controller->references())));
}

QCoro::Task<> MachinesListContent::importCsv() {
    // runCsvImport takes the host by reference, so there must be one before the pointer is
    // dereferenced.
    if (m_host == nullptr)
        co_return;
    const bool wrote = co_await m_tasks.guard(runCsvImport(*m_host, m_api, ImportKind::machines, this));
    // The import writes through a controller of its own, so this list learns of the new machines
    // only by loading again.
    if (wrote)
        reload();
}

QCoro::Task<> MachinesListContent::exportCsv() {
    const SaveFileRequest request = csvSaveRequest(MachineTexts::csvFileName());
    // An empty path is taken as a cancelled dialog and ends the export without a notice.
    const QString path = co_await m_tasks.guard(m_host->chooseFileToSave(this, request));
    if (path.isEmpty())
        co_return;
    // The rows are read after the dialog has closed, so the file holds what the list shows at that
    // moment, not what it showed when the button was pressed.
    const QString error = exportShownTo(path);
    if (!error.isEmpty()) {
        m_host->showNotice(AppSharedLocalizations::error() + QStringLiteral(": ") + error, NoticeStyle::error);
        co_return;
    }
    // There is no wait between writing and this count, so the number reported is the number of
    // rows written.
    m_host->showNotice(MachineTexts::exported(int(shownMachines().size()), path));
}

// Space opens the current card as Enter does; the card list handles Enter,
// Delete and the menu key.
bool MachinesListContent::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString serial = serialAt(m_list->currentIndex());
        // Space with a modifier is left to the view, and so is Space without a current card.
        // Returning true keeps the view from handling the key a second time in its own way.
        if (!serial.isEmpty() && key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            activateMachine(serial);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The menu names its machine by serial when it opens: a reload while it is
// open (after a save or a delete) may put another machine in that row.
void MachinesListContent::showContextMenu(const QPoint& pos) {
    // A position that hits no card, such as empty space below the last one, falls back to the
    // current card. buildMenu may still return null, and then no menu opens.
    QModelIndex index = m_list->indexAt(pos);
    if (!index.isValid())
        index = m_list->currentIndex();
    QMenu* menu = m_list->buildMenu(index);
    if (menu == nullptr)
        return;
    // popup returns at once, so no code here is left to delete the menu; it deletes itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu opens at the pointer only if that is on a card. Otherwise it opens at the middle of
    // the current card, so that it is clear which one it belongs to. Both points are in viewport
    // coordinates, hence the mapping through the viewport.
    const QPoint at = m_list->indexAt(pos).isValid() ? pos : m_list->visualRect(index).center();
    menu->popup(m_list->viewport()->mapToGlobal(at));
}
