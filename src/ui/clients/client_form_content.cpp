/*
 * Runs the form that creates or edits a client, with one tab for its fields and one for its
 * locations. The constructor fills the form from the given client and then loads zones and visits
 * behind a spinner; saving a new client turns the same form into an edit form, while saving an
 * existing one leaves it. Locations are not part of that save: adding, renaming or removing one
 * calls the server at once if the client has an id, then changes m_locations and rebuilds the
 * rows. Server calls run as coroutines in m_tasks, where cancellation passes through and other
 * failures become notices.
 */
#include "ui/clients/client_form_content.h"

#include "domain/api/api_service.h"
#include "domain/clients/clients_texts.h"
#include "domain/l10n/app_localizations.h"
#include "domain/status/connection_error.h"
#include "shared/l10n/app_shared_localizations.h"
#include "shared/utils/identifiers.h"
#include "ui/clients/client_info_fields.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/material_colors.h"
#include "ui/theme/theme.h"
#include "ui/widgets/circular_spinner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A missing argument or one of another type gives no client, so the form opens empty.
std::optional<Client> clientArgument(const QVariant& argument) {
    if (argument.canConvert<Client>())
        return argument.value<Client>();
    return std::nullopt;
}

QToolButton* iconButton(const QString& icon, const QColor& colour, const QString& tooltip,
                        const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(materialIcon(icon, colour, 20));
    button->setToolTip(tooltip);
    // The button has no text, so the tooltip doubles as its name for screen readers.
    button->setAccessibleName(tooltip);
    return button;
}

// A location's name, edited in place: Enter or leaving the field renames it
// when the trimmed text differs.
class LocationRow : public QFrame {
public:
    // The row keeps its index in the form's list as it was when the row was built. After a change
    // to the list the rows must be rebuilt, or an index may point to another location.
    LocationRow(const LocationItem& item, int index, ClientFormContent* form, QWidget* parent)
        : QFrame(parent), m_description(item.description) {
        setObjectName(QStringLiteral("locationRow"));
        setFrameShape(QFrame::StyledPanel);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 2, 4, 2);
        auto* pin = new QLabel(this);
        pin->setPixmap(materialIcon(QStringLiteral("location_on"), Theme::primary(), 18).pixmap(18, 18));
        m_edit = new QLineEdit(item.description, this);
        m_edit->setObjectName(QStringLiteral("locationEdit"));
        m_edit->setFrame(false);
        m_edit->setAccessibleName(ClientsTexts::descriptionLabel());
        auto* remove = iconButton(QStringLiteral("delete_outline"), MaterialColors::red(600),
                                  AppLocalizations::deleteLabel(), QStringLiteral("locationDelete"), this);
        row->addWidget(pin);
        row->addWidget(m_edit, 1);
        row->addWidget(remove);
        // Return also ends the editing: each text is sent once.
        const auto submit = [form, index, this] {
            const QString text = m_edit->text().trimmed();
            // An emptied field is not sent, and neither is a text that was already submitted.
            if (text.isEmpty() || text == m_description)
                return;
            // Stored before the call, so the next signal finds the text already sent. After "Hall"
            // is changed to "Lobby" with Return, leaving the field compares "Lobby" with "Lobby"
            // and does nothing.
            m_description = text;
            form->renameLocation(index, text);
        };
        QObject::connect(m_edit, &QLineEdit::returnPressed, form, submit);
        QObject::connect(m_edit, &QLineEdit::editingFinished, form, [submit, this] {
            // editingFinished also comes with Return while the field still has the focus; that
            // case is left to returnPressed, and this one handles leaving the field.
            if (!m_edit->hasFocus())
                submit();
        });
        QObject::connect(remove, &QToolButton::clicked, form, [form, index] { form->removeLocation(index); });
    }

private:
    QString m_description;
    QLineEdit* m_edit;
};

} // namespace

// As a pane of its own the form has no callbacks: it gets the back arrow and leaves through the
// host.
ClientFormContent::ClientFormContent(const PaneServices& services, QWidget* parent)
    : ClientFormContent(services.api, services.host, clientArgument(services.arguments), {}, parent) {}

// Builds all widgets first, since redraw() and redrawLocations() write to the title, both tabs and
// the stack; loading starts last. m_stored begins as the client the form was opened with and is
// replaced once a new one has been created.
ClientFormContent::ClientFormContent(ApiService* api, PaneHost* host, std::optional<Client> client,
                                     ClientFormCallbacks callbacks, QWidget* parent)
    : QWidget(parent), m_api(api), m_host(host), m_client(std::move(client)), m_stored(m_client),
      m_callbacks(std::move(callbacks)) {
    setObjectName(QStringLiteral("clientForm"));

    // Header: beside the list, the title and a close button; as a pane of
    // its own, a back arrow and the title.
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 8, 8, 0);
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("clientFormTitle"));
    m_title->setProperty("textStyle", QStringLiteral("title"));
    // A set saved callback is what selects the layout for a form beside the list.
    if (m_callbacks.saved) {
        headerRow->addWidget(m_title, 1);
        QToolButton* close = iconButton(QStringLiteral("close"), Theme::onSurfaceVariant(),
                                        AppLocalizations::close(), QStringLiteral("clientFormClose"), header);
        connect(close, &QToolButton::clicked, this, &ClientFormContent::goBack);
        headerRow->addWidget(close);
    } else {
        QToolButton* back =
            iconButton(QStringLiteral("arrow_back"), Theme::onSurfaceVariant(),
                       AppSharedLocalizations::cancel(), QStringLiteral("clientFormBack"), header);
        connect(back, &QToolButton::clicked, this, &ClientFormContent::goBack);
        headerRow->addWidget(back);
        headerRow->addWidget(m_title, 1);
    }

    m_body = new QStackedWidget(this);
    auto* progress = new QWidget(m_body);
    auto* progressLayout = new QVBoxLayout(progress);
    auto* spinner = new CircularSpinner(progress);
    progressLayout->addStretch(1);
    progressLayout->addWidget(spinner, 0, Qt::AlignCenter);
    progressLayout->addStretch(1);
    m_tabs = new QTabWidget(m_body);
    m_tabs->setObjectName(QStringLiteral("clientFormTabs"));
    m_tabs->setDocumentMode(true);
    m_fields = new ClientInfoFields(m_tabs);
    m_tabs->addTab(m_fields, ClientsTexts::infosTab());
    m_tabs->addTab(buildLocationsTab(), ClientsTexts::locationsTab());
    // redraw() picks these pages by number: 0 is the spinner, 1 the tabs. The tabs are numbered in
    // the same way, with the fields at 0 and the locations at 1.
    m_body->addWidget(progress);
    m_body->addWidget(m_tabs);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    layout->addWidget(m_body, 1);

    connect(m_fields, &ClientInfoFields::primaryClicked, this, &ClientFormContent::save);
    connect(m_fields, &ClientInfoFields::cancelClicked, this, &ClientFormContent::goBack);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes the form only while the focus is inside it, not while the user works elsewhere
    // in the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ClientFormContent::goBack);

    if (m_client) {
        // The client's values go in before the zones and visits have been loaded.
        m_fields->setFields(clientFormFields(*m_client));
        m_locations = locationItems(m_client->locations);
        sortLocations(m_locations);
    }
    redraw();
    redrawLocations();
    m_tasks.start(loadFormData());
}

// An id received from the server during this session comes before that of the client the form was
// opened with. An empty result means the client is not stored yet, and the location tasks then
// change only the list.
QString ClientFormContent::clientId() const {
    if (m_createdId)
        return *m_createdId;
    return m_client ? m_client->clientId : QString();
}

QWidget* ClientFormContent::buildLocationsTab() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("clientLocationsTab"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area itself out of the Tab order, so Tab goes straight to the fields in it.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* inner = new QWidget(scroll);
    inner->setMaximumWidth(600);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 12, 16, 12);

    auto* caption = new QLabel(ClientsTexts::addLocation(), inner);
    m_newLocation = new QLineEdit(inner);
    m_newLocation->setObjectName(QStringLiteral("newLocation"));
    m_newLocation->setPlaceholderText(ClientsTexts::locationHint());
    // Ties the caption to the field, which also gives the field its name for screen readers.
    caption->setBuddy(m_newLocation);
    auto* add = new QPushButton(AppLocalizations::add(), inner);
    add->setObjectName(QStringLiteral("addLocationButton"));
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(m_newLocation, 1);
    addRow->addWidget(add);
    column->addWidget(caption);
    column->addLayout(addRow);
    connect(add, &QPushButton::clicked, this, &ClientFormContent::addLocationFromField);
    connect(m_newLocation, &QLineEdit::returnPressed, this, &ClientFormContent::addLocationFromField);

    // Stays empty here; redrawLocations() fills it, and the text below shows when there are no
    // rows.
    m_locationRows = new QVBoxLayout;
    m_locationRows->setSpacing(6);
    column->addSpacing(8);
    column->addLayout(m_locationRows);
    m_noLocation = new QLabel(ClientsTexts::noLocation(), inner);
    m_noLocation->setObjectName(QStringLiteral("noLocationText"));
    m_noLocation->setProperty("textStyle", QStringLiteral("muted"));
    column->addWidget(m_noLocation);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_locationsCancel = new QPushButton(AppSharedLocalizations::cancel(), inner);
    m_locationsCancel->setObjectName(QStringLiteral("locationsCancel"));
    m_locationsCancel->setProperty("variant", QStringLiteral("text"));
    m_locationsUpdate = new QPushButton(AppLocalizations::update(), inner);
    m_locationsUpdate->setObjectName(QStringLiteral("locationsUpdate"));
    m_locationsUpdate->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(m_locationsCancel);
    buttons->addWidget(m_locationsUpdate);
    column->addLayout(buttons);
    connect(m_locationsCancel, &QPushButton::clicked, this, &ClientFormContent::goBack);
    connect(m_locationsUpdate, &QPushButton::clicked, this, &ClientFormContent::save);

    scroll->setWidget(inner);
    m_locationsTab = scroll;
    return scroll;
}

// Derives the look of the form from its mode, m_saving and m_loading, so it has to be called after
// each change to one of them.
void ClientFormContent::redraw() {
    const bool editing = isEditing();
    m_title->setText(editing ? ClientsTexts::editClient() : ClientsTexts::newClient());
    m_tabs->setAccessibleName(m_title->text());
    m_fields->setEditing(editing);
    m_fields->setSaving(m_saving);
    m_locationsCancel->setEnabled(!m_saving);
    m_locationsUpdate->setEnabled(!m_saving);
    // A new client has no locations tab; the bar goes too, as it would hold a single tab.
    m_tabs->setTabVisible(1, editing);
    m_tabs->tabBar()->setVisible(editing);
    m_body->setCurrentIndex(m_loading ? 0 : 1);
}

// Builds the rows anew from m_locations, which also gives each row its current index. Text typed
// into a row but not yet submitted is lost with it.
void ClientFormContent::redrawLocations() {
    while (QLayoutItem* item = m_locationRows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // takeAt() only detaches the row from the layout. It is hidden at once so it does not
            // stay visible beside the new rows, and deleted later because one of its signals may
            // still be running. The layout item belongs to the caller and is freed below.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < m_locations.size(); ++i)
        m_locationRows->addWidget(new LocationRow(m_locations.at(i), i, this, m_noLocation->parentWidget()));
    m_noLocation->setVisible(m_locations.isEmpty());
    // Tab goes from the add field through the rows to the buttons.
    QWidget* previous =
        m_newLocation->parentWidget()->findChild<QPushButton*>(QStringLiteral("addLocationButton"));
    for (int i = 0; i < m_locationRows->count(); ++i) {
        QWidget* row = m_locationRows->itemAt(i)->widget();
        for (QWidget* child : {static_cast<QWidget*>(row->findChild<QLineEdit*>()),
                               static_cast<QWidget*>(row->findChild<QToolButton*>())}) {
            setTabOrder(previous, child);
            previous = child;
        }
    }
    // The chain runs from the add button through the name and delete button of each row to Cancel.
    // With no rows it goes from the add button straight to Cancel.
    setTabOrder(previous, m_locationsCancel);
}

// Takes an exception pointer so that a catch-all block can hand over whatever was thrown.
void ClientFormContent::notifyFailure(std::exception_ptr failure) {
    m_host->showNotice(failedActionNotice(failure), NoticeStyle::error);
}

// Shows the spinner while zones and visits are fetched one after the other. If either request
// fails, no choices are set, but the user gets a notice and the form still opens.
QCoro::Task<> ClientFormContent::loadFormData() {
    m_loading = true;
    redraw();
    if (m_api == nullptr) { // built without a server (some tests)
        m_loading = false;
        redraw();
        co_return;
    }
    try {
        QList<Zone> zones = co_await m_tasks.guard(m_api->getZones());
        QList<VisitDefinition> visits = co_await m_tasks.guard(m_api->getVisitDefinitions());
        m_fields->setChoices(zones, visits, true);
    } catch (const TaskCancelled&) {
        // Cancellation is caught ahead of the catch-all, which would otherwise report it as a
        // failure and carry on with the form. The other tasks here do the same.
        throw;
    } catch (...) {
        notifyFailure(std::current_exception());
    }
    m_loading = false;
    redraw();
    // Done after the fields page has come to the front. An existing client opens without moving
    // the focus.
    if (!isEditing())
        m_fields->nameEdit()->setFocus(Qt::OtherFocusReason);
}

void ClientFormContent::save() {
    // Buttons on both tabs lead here. A second click during a running save is ignored before
    // anything is validated. If validation fails, the first tab is brought forward, because the
    // field at fault cannot be seen from the locations tab.
    if (m_saving || !m_fields->validate()) {
        if (!m_saving)
            m_tabs->setCurrentIndex(0);
        return;
    }
    m_tasks.start(saveTask());
}

QCoro::Task<> ClientFormContent::saveTask() {
    if (m_api == nullptr) // built without a server (some tests)
        co_return;
    m_saving = true;
    redraw();
    // Read once before the first wait, so typing during the request does not change what is sent.
    const ClientFormFields fields = m_fields->fields();
    try {
        if (!isEditing()) {
            ClientCreate create = clientCreateFromFields(fields);
            const Client created = co_await m_tasks.guard(m_api->createClient(create));
            // Later updates from this form are built against the client as the server returned it.
            m_stored = created;
            m_host->showNotice(ClientsTexts::clientCreated());
            if (m_callbacks.created)
                m_callbacks.created(created.clientId);
            switchToEditMode(created.clientId);
        } else {
            ClientUpdate update = clientUpdateFromFields(fields, m_stored);
            co_await m_tasks.guard(m_api->updateClient(clientId(), update));
            m_host->showNotice(ClientsTexts::clientUpdated());
            // This branch leaves by co_return and never reaches the reset at the end, so it ends
            // the saving state itself.
            m_saving = false;
            redraw();
            // Either closes this form: not from inside its own coroutine.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_callbacks.saved)
                        m_callbacks.saved();
                    else
                        goBack();
                },
                Qt::QueuedConnection);
            co_return;
        }
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        // The form stays open with its input, and the buttons work again after the reset below, so
        // the user can try once more.
        notifyFailure(std::current_exception());
    }
    m_saving = false;
    redraw();
}

void ClientFormContent::switchToEditMode(const QString& id) {
    // From here on clientId() answers with the new id, so locations added next are sent to the
    // server.
    m_createdId = id;
    redraw();
    // After the new tab bar is drawn.
    QTimer::singleShot(0, this, [this] {
        m_tabs->setCurrentIndex(1);
        m_newLocation->setFocus(Qt::OtherFocusReason);
    });
}

// The one way out for the close and back buttons, Cancel and Escape, and for a finished update
// without a saved callback. A close callback takes precedence over the host.
void ClientFormContent::goBack() {
    if (m_callbacks.close)
        m_callbacks.close();
    else
        m_host->goBack();
}

void ClientFormContent::addLocationFromField() {
    const QString description = m_newLocation->text().trimmed();
    if (description.isEmpty())
        return;
    // A duplicate is refused with a notice and the text stays in the field, where it can be
    // corrected.
    if (hasLocationDescription(m_locations, description)) {
        m_host->showNotice(ClientsTexts::duplicateLocation());
        return;
    }
    m_tasks.start(addLocationTask(description));
}

// The server comes first: if it refuses, the list is unchanged and the typed text remains. The
// description is a copy because the coroutine outlives the caller's string.
QCoro::Task<> ClientFormContent::addLocationTask(QString description) {
    if (m_api == nullptr) // built without a server (some tests)
        co_return;
    const QString id = clientId();
    if (id.isEmpty()) {
        // A location without an id exists only in this list; renaming and removing it later skip
        // the server for that reason.
        m_locations.append({std::nullopt, description});
    } else {
        // The id is made here from the description and the client's id, so it is known without
        // reading it back from the server.
        const QString locationId = generateLocationId(description, id);
        ClientLocationCreate create{locationId, id, description};
        try {
            co_await m_tasks.guard(m_api->createClientLocation(id, create));
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            notifyFailure(std::current_exception());
            co_return;
        }
        m_locations.append({locationId, description});
    }
    sortLocations(m_locations);
    m_newLocation->clear();
    redrawLocations();
}

void ClientFormContent::renameLocation(int index, const QString& text) {
    // The index comes from a row and is tested before at(), which requires a valid position.
    if (index < 0 || index >= m_locations.size())
        return;
    const QString description = text.trimmed();
    if (description.isEmpty() || description == m_locations.at(index).description)
        return;
    m_tasks.start(renameLocationTask(index, description));
}

QCoro::Task<> ClientFormContent::renameLocationTask(int index, QString text) {
    if (m_api == nullptr) // built without a server (some tests)
        co_return;
    // A copy, because the list can change during the request; it is also the value by which the
    // entry is found again.
    const LocationItem old = m_locations.at(index);
    const QString id = clientId();
    if (id.isEmpty() || !old.locationId) {
        m_locations[index].description = text;
    } else {
        // A new name brings a new location id, so the request addresses the old id and carries the
        // new one.
        const QString newId = generateLocationId(text, id);
        ClientLocationUpdate update{newId, id, text};
        try {
            co_await m_tasks.guard(m_api->updateClientLocation(id, *old.locationId, update));
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            notifyFailure(std::current_exception());
            // Rebuilding the rows puts the stored name back in place of the one the server did not
            // accept.
            redrawLocations();
            co_return;
        }
        // The list may have moved while awaiting: find the entry again.
        const int at = int(m_locations.indexOf(old));
        // The location was removed from the list in the meantime, so there is no entry left to
        // rename.
        if (at < 0)
            co_return;
        m_locations[at] = {newId, text};
    }
    // A new name can change the location's place in the order.
    sortLocations(m_locations);
    // Rebuilding the rows deletes the field that asked; do it once its signal is done.
    QTimer::singleShot(0, this, &ClientFormContent::redrawLocations);
}

void ClientFormContent::removeLocation(int index) {
    if (index < 0 || index >= m_locations.size())
        return;
    m_tasks.start(removeLocationTask(index));
}

QCoro::Task<> ClientFormContent::removeLocationTask(int index) {
    if (m_api == nullptr) // built without a server (some tests)
        co_return;
    // Copied before the wait, as later changes may shift the index.
    const LocationItem item = m_locations.at(index);
    const QString id = clientId();
    // Only a location known to the server is deleted there; others just leave the list. If the
    // request fails, the entry and its row stay.
    if (!id.isEmpty() && item.locationId) {
        try {
            co_await m_tasks.guard(m_api->deleteClientLocation(id, *item.locationId));
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            notifyFailure(std::current_exception());
            co_return;
        }
    }
    // Looked up by value, since adding or renaming another location during the request may have
    // moved it. If it is already gone, nothing is removed.
    const int at = int(m_locations.indexOf(item));
    if (at >= 0)
        m_locations.removeAt(at);
    // The clicked delete button sits in a row that is about to go, so the rebuild waits until its
    // signal has been handled.
    QTimer::singleShot(0, this, &ClientFormContent::redrawLocations);
}
