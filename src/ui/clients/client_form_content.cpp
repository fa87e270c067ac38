/*
 * Shows a client's information and locations on two tabs and hands the user's actions to a
 * ClientFormController, which holds the state. The constructor builds the widgets, connects the
 * controller and starts loading; from then on its changed signal leads to redraw(), which brings
 * title, buttons and pages in line. The location rows are rebuilt when the list differs from the
 * copy drawn last, or when a rename fails. Writes run as coroutines in m_tasks. The callbacks
 * decide whether leaving goes to the owner or to the pane host.
 */
#include "ui/clients/client_form_content.h"

#include "domain/clients/client_form_controller.h"
#include "domain/clients/clients_texts.h"
#include "domain/l10n/app_localizations.h"
#include "domain/status/load_state.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/clients/client_info_fields.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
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

// An argument that does not convert to Client gives nullopt, so the controller is handed no client
// instead of an empty one.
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
    button->setAccessibleName(tooltip);
    return button;
}

// A location's name, edited in place: Enter or leaving the field renames it
// when the trimmed text differs.
class LocationRow : public QFrame {
public:
    // The index is the item's position when the row was built, and the handlers below capture it.
    // It is not updated later, so the rows have to be replaced when the list changes.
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
        auto* remove = iconButton(QStringLiteral("delete_outline"), Theme::danger(),
                                  AppLocalizations::deleteLabel(), QStringLiteral("locationDelete"), this);
        row->addWidget(pin);
        row->addWidget(m_edit, 1);
        row->addWidget(remove);
        // Return also ends the editing: each text is sent once.
        const auto submit = [form, index, this] {
            const QString text = m_edit->text().trimmed();
            // Nothing is sent for a blank or unchanged name: with "Depot" stored, "Depot " trims
            // to the same text and stops here.
            if (text.isEmpty() || text == m_description)
                return;
            // Remembered before the call, so the next signal for the same text finds no
            // difference. After Enter the field still has focus and editingFinished is skipped;
            // when focus leaves later, the comparison above stops a second write.
            m_description = text;
            form->renameLocation(index, text);
        };
        QObject::connect(m_edit, &QLineEdit::returnPressed, form, submit);
        QObject::connect(m_edit, &QLineEdit::editingFinished, form, [submit, this] {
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

// With no callbacks set the form gets the back arrow, and both a finished save and Cancel leave
// through the host.
ClientFormContent::ClientFormContent(const PaneServices& services, QWidget* parent)
    : ClientFormContent(services.api, services.host, clientArgument(services.arguments), {}, parent) {}

// All widgets are built before the first redraw(), which uses the title, tabs, fields and
// locations tab without null checks.
ClientFormContent::ClientFormContent(ApiService* api, PaneHost* host, std::optional<Client> client,
                                     ClientFormCallbacks callbacks, QWidget* parent)
    : QWidget(parent), m_host(host),
      m_controller(new ClientFormController(api, std::move(client), LocationWriting::atOnce, this)),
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
    // Tab positions are used as numbers elsewhere: save() selects 0 for the information fields,
    // redraw() and switchToEditMode() use 1 for the locations. A further tab must go after these.
    m_tabs->addTab(m_fields, ClientsTexts::infosTab());
    m_tabs->addTab(buildLocationsTab(), ClientsTexts::locationsTab());
    // The spinner must be page 0 and the tabs page 1, since redraw() picks them by index.
    m_body->addWidget(progress);
    m_body->addWidget(m_tabs);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    layout->addWidget(m_body, 1);

    connect(m_fields, &ClientInfoFields::primaryClicked, this, &ClientFormContent::save);
    connect(m_fields, &ClientInfoFields::cancelClicked, this, &ClientFormContent::goBack);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works only while focus is inside the form; the default window-wide context would also
    // close it while the user is in the list beside it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ClientFormContent::goBack);

    // The opened client's values go in before loading starts, so the zone and visit ids are there
    // when setChoices() looks them up.
    if (m_controller->isEditing())
        m_fields->setFields(m_controller->openedFields());
    connect(m_controller, &ClientFormController::changed, this, &ClientFormContent::redraw);
    connect(m_controller, &ClientFormController::noticeRequested, this,
            [this](const QString& text, bool failure) {
                m_host->showNotice(text, failure ? NoticeStyle::error : NoticeStyle::standard);
            });
    // Creating keeps the form open: the owner learns the new id first, then the same form goes on
    // to the locations.
    connect(m_controller, &ClientFormController::created, this, [this](const QString& id) {
        if (m_callbacks.created)
            m_callbacks.created(id);
        switchToEditMode();
    });
    // Either closes this form: not from inside the controller's coroutine.
    connect(
        m_controller, &ClientFormController::saved, this,
        [this] {
            if (m_callbacks.saved)
                m_callbacks.saved();
            else
                goBack();
        },
        Qt::QueuedConnection);
    redraw();
    // Called directly, as redraw() would only schedule it. For an empty list redraw() sees no
    // difference from the empty m_drawnLocations, and the tab order would stay unset.
    redrawLocations();
    // Started last because a QCoro task runs at once up to its first suspension, and signals
    // raised on the way need their connections.
    m_tasks.start(loadFormData());
}

bool ClientFormContent::isEditing() const {
    return m_controller->isEditing();
}

QString ClientFormContent::clientId() const {
    return m_controller->clientId();
}

bool ClientFormContent::isLoading() const {
    return m_controller->isLoading();
}

bool ClientFormContent::isSaving() const {
    return m_controller->isSaving();
}

const QList<LocationItem>& ClientFormContent::locations() const {
    return m_controller->locations();
}

// Also sets the members for the add field, the row layout and the buttons, so it has to run before
// the first redraw().
QWidget* ClientFormContent::buildLocationsTab() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("clientLocationsTab"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* inner = new QWidget(scroll);
    inner->setMaximumWidth(600);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 12, 16, 12);

    auto* caption = new QLabel(ClientsTexts::addLocation(), inner);
    m_newLocation = new QLineEdit(inner);
    m_newLocation->setObjectName(QStringLiteral("newLocation"));
    m_newLocation->setPlaceholderText(ClientsTexts::locationHint());
    caption->setBuddy(m_newLocation);
    auto* add = new QPushButton(AppLocalizations::add(), inner);
    // redraw() and redrawLocations() look the button up by this name and use the result unchecked.
    add->setObjectName(QStringLiteral("addLocationButton"));
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(m_newLocation, 1);
    addRow->addWidget(add);
    column->addWidget(caption);
    column->addLayout(addRow);
    connect(add, &QPushButton::clicked, this, &ClientFormContent::addLocationFromField);
    connect(m_newLocation, &QLineEdit::returnPressed, this, &ClientFormContent::addLocationFromField);

    // Holds row widgets and nothing else: redrawLocations() empties it completely and reads
    // widget() of each item without a null check, so a stretch or spacer belongs in the outer
    // column.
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

// Takes each state from the controller, so it can run again at no risk to the text in the
// information fields.
void ClientFormContent::redraw() {
    const bool editing = isEditing();
    const bool saving = isSaving();
    m_title->setText(editing ? ClientsTexts::editClient() : ClientsTexts::newClient());
    m_tabs->setAccessibleName(m_title->text());
    m_fields->setEditing(editing);
    m_fields->setSaving(saving);
    m_locationsCancel->setEnabled(!saving);
    m_locationsUpdate->setEnabled(!saving);
    // One write at a time: the location buttons wait for the one running.
    const bool writing = m_controller->isWriting();
    m_locationsTab->findChild<QPushButton*>(QStringLiteral("addLocationButton"))->setEnabled(!writing);
    for (QToolButton* remove : m_locationsTab->findChildren<QToolButton*>(QStringLiteral("locationDelete")))
        remove->setEnabled(!writing);
    // Locations are written at once and need a stored client. Until there is one the tab is
    // hidden, and the bar too, as it would offer a single choice.
    m_tabs->setTabVisible(1, editing);
    m_tabs->tabBar()->setVisible(editing);
    m_body->setCurrentIndex(isLoading() ? 0 : 1);
    // Rebuilding the rows deletes the field that may have asked for the
    // change: do it once its signal is done.
    if (m_controller->locations() != m_drawnLocations)
        QTimer::singleShot(0, this, &ClientFormContent::redrawLocations);
}

// Replaces all rows instead of patching some, because each carries its index. If several timers
// are pending, each run starts from the current list, so an extra one only repeats the work.
void ClientFormContent::redrawLocations() {
    const QList<LocationItem>& locations = m_controller->locations();
    m_drawnLocations = locations;
    while (QLayoutItem* item = m_locationRows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once because deleteLater() waits for the event loop, and the old row would
            // show until then.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // With rows 0, 1 and 2, removing the middle one leads to a rebuild in which the former row 2
    // gets index 1, so its buttons act on the right item.
    for (int i = 0; i < locations.size(); ++i)
        m_locationRows->addWidget(new LocationRow(locations.at(i), i, this, m_noLocation->parentWidget()));
    m_noLocation->setVisible(locations.isEmpty());
    // Tab goes from the add field through the rows to the buttons.
    QWidget* previous =
        m_newLocation->parentWidget()->findChild<QPushButton*>(QStringLiteral("addLocationButton"));
    for (int i = 0; i < m_locationRows->count(); ++i) {
        QWidget* row = m_locationRows->itemAt(i)->widget();
        // Edit field first, then the delete button: two rows give add, edit 0, delete 0, edit 1,
        // delete 1, Cancel. Each setTabOrder() call links one pair, so previous has to move along.
        for (QWidget* child : {static_cast<QWidget*>(row->findChild<QLineEdit*>()),
                               static_cast<QWidget*>(row->findChild<QToolButton*>())}) {
            setTabOrder(previous, child);
            previous = child;
        }
    }
    setTabOrder(previous, m_locationsCancel);
}

QCoro::Task<> ClientFormContent::loadFormData() {
    co_await m_tasks.guard(m_controller->loadFormData());
    // Passing true drops a zone or visit id that no loaded record has; fields() then returns no id
    // for it.
    m_fields->setChoices(m_controller->zones(), m_controller->visits(), true);
    // Focus waits for the load, as the spinner page covers the field until then.
    if (!isEditing())
        m_fields->nameEdit()->setFocus(Qt::OtherFocusReason);
}

void ClientFormContent::save() {
    if (isSaving() || !m_fields->validate()) {
        // Errors are shown on the Infos tab, so a refused save started from the locations tab has
        // to switch there to make them visible.
        if (!isSaving())
            m_tabs->setCurrentIndex(0);
        return;
    }
    // The lambda captures nothing and takes its values as parameters: a coroutine copies those
    // into its frame, whereas captures would die with the temporary lambda at the end of this
    // statement. The field values are those at the moment of the click.
    m_tasks.start([](ClientFormController* controller, ClientFormFields fields) -> QCoro::Task<> {
        co_await controller->save(std::move(fields));
    }(m_controller, m_fields->fields()));
}

void ClientFormContent::switchToEditMode() {
    // Has to come first: the locations tab is hidden until redraw() sees the controller in edit
    // mode.
    redraw();
    // After the new tab bar is drawn.
    QTimer::singleShot(0, this, [this] {
        m_tabs->setCurrentIndex(1);
        m_newLocation->setFocus(Qt::OtherFocusReason);
    });
}

void ClientFormContent::goBack() {
    if (m_callbacks.close)
        m_callbacks.close();
    else
        m_host->goBack();
}

void ClientFormContent::addLocationFromField() {
    if (m_newLocation->text().trimmed().isEmpty())
        return;
    // The trimming above only tests for blank input; the text is passed on as typed.
    m_tasks.start(addLocationTask(m_newLocation->text()));
}

QCoro::Task<> ClientFormContent::addLocationTask(QString description) {
    // The field keeps its text unless the location was added.
    const bool added = co_await m_tasks.guard(m_controller->addLocation(description));
    if (added)
        m_newLocation->clear();
}

// An index out of range is ignored. A valid one is turned into a copy of the item right away,
// because the list may change while the write is awaited.
void ClientFormContent::renameLocation(int index, const QString& text) {
    if (index < 0 || index >= locations().size())
        return;
    m_tasks.start([](ClientFormContent* form, LocationItem item, QString text) -> QCoro::Task<> {
        const bool renamed = co_await form->m_tasks.guard(form->m_controller->renameLocation(item, text));
        // A failed rename can leave the list equal to m_drawnLocations, and redraw() then rebuilds
        // nothing. The row has to be replaced here, as its m_description already holds the refused
        // text.
        if (!renamed) // the row shows the stored description again
            QTimer::singleShot(0, form, &ClientFormContent::redrawLocations);
    }(this, locations().at(index), text));
}

// The rows are not touched here; they follow when the controller reports a changed list.
void ClientFormContent::removeLocation(int index) {
    if (index < 0 || index >= locations().size())
        return;
    m_tasks.start([](ClientFormController* controller, LocationItem item) -> QCoro::Task<> {
        co_await controller->removeLocation(std::move(item));
    }(m_controller, locations().at(index)));
}
