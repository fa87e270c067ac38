/*
 * Shows the client form as one scrolling page on which location edits stay in the controller's
 * list until the client is saved. The rows only mirror that list: the row buttons and the dialog
 * change it through the controller, whose changed signal leads to redraw() and, if the list
 * differs from m_drawnRows, to a queued redrawRows(). Saving hands the field values to the
 * controller, and its saved signal takes the user back through the host. buildClientFormPane()
 * picks between this page and the pane form.
 */
#include "ui/clients/client_form_screen.h"

#include "domain/clients/client_form_controller.h"
#include "domain/clients/clients_texts.h"
#include "domain/l10n/app_localizations.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/clients/client_form_content.h"
#include "ui/clients/client_info_fields.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/circular_spinner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* rowButton(const QString& icon, const QColor& colour, const QString& tooltip, const QString& name,
                       QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(materialIcon(icon, colour, 20));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    return button;
}

} // namespace

// The choice also decides when locations are written: this page uses LocationWriting::onSave, the
// pane form LocationWriting::atOnce.
QWidget* buildClientFormPane(const PaneServices& services, QWidget* parent) {
    if (services.ownRoute)
        return new ClientFormScreen(services, parent);
    return new ClientFormContent(services, parent);
}

namespace {
std::optional<Client> clientArgument(const QVariant& argument) {
    if (argument.canConvert<Client>())
        return argument.value<Client>();
    return std::nullopt;
}
} // namespace

ClientFormScreen::ClientFormScreen(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_host(services.host),
      m_controller(new ClientFormController(services.api, clientArgument(services.arguments),
                                            LocationWriting::onSave, this)) {
    setObjectName(QStringLiteral("clientFormScreen"));

    auto* titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("clientFormTitleBar"));
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(12, 8, 12, 8);
    // Set once, as is the primary button's text below: redraw() updates neither, because a
    // successful save leaves the page instead of turning it into an edit form.
    m_title = new QLabel(isEditing() ? ClientsTexts::editClient() : ClientsTexts::newClient(), titleBar);
    m_title->setObjectName(QStringLiteral("clientFormTitle"));
    m_title->setProperty("textStyle", QStringLiteral("title"));
    titleRow->addWidget(m_title, 1);

    m_body = new QStackedWidget(this);
    auto* progress = new QWidget(m_body);
    auto* progressLayout = new QVBoxLayout(progress);
    progressLayout->addStretch(1);
    progressLayout->addWidget(new CircularSpinner(progress), 0, Qt::AlignCenter);
    progressLayout->addStretch(1);
    m_fields = new ClientInfoFields(m_body);
    // Page 0 must be the spinner and page 1 the fields, as redraw() selects them by index.
    m_body->addWidget(progress);
    m_body->addWidget(m_fields);

    // The locations, between the coordinates and the buttons.
    auto* heading = new QHBoxLayout;
    auto* headingText = new QLabel(ClientsTexts::locationsTab(), m_fields);
    headingText->setProperty("textStyle", QStringLiteral("title"));
    auto* add = new QPushButton(materialIcon(QStringLiteral("add"), Theme::primary(), 18),
                                ClientsTexts::addLocation(), m_fields);
    add->setObjectName(QStringLiteral("addLocationButton"));
    heading->addWidget(headingText, 1);
    heading->addWidget(add);
    m_fields->extraArea()->addLayout(heading);
    // Only row widgets may go in here: redrawRows() clears the whole layout and later uses
    // widget() of each item unchecked.
    m_rowLayout = new QVBoxLayout;
    m_rowLayout->setSpacing(4);
    m_fields->extraArea()->addLayout(m_rowLayout);
    // A lambda, so that the default arguments apply: empty text and index -1, which means adding.
    connect(add, &QPushButton::clicked, this, [this] { showLocationDialog(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleBar);
    layout->addWidget(m_body, 1);

    connect(m_fields, &ClientInfoFields::primaryClicked, this, &ClientFormScreen::save);
    // A local copy lets the lambdas leave without reading a member of the page that goBack() may
    // destroy.
    PaneHost* host = m_host;
    connect(m_fields, &ClientInfoFields::cancelClicked, this, [host] { host->goBack(); });

    if (isEditing())
        m_fields->setFields(m_controller->openedFields());
    m_fields->setEditing(isEditing());
    connect(m_controller, &ClientFormController::changed, this, &ClientFormScreen::redraw);
    connect(m_controller, &ClientFormController::noticeRequested, this,
            [this](const QString& text, bool failure) {
                m_host->showNotice(text, failure ? NoticeStyle::error : NoticeStyle::standard);
            });
    // Leaving destroys this page: not from inside the controller's coroutine.
    connect(
        m_controller, &ClientFormController::saved, this, [host] { host->goBack(); }, Qt::QueuedConnection);
    // Runs before redraw() so that m_drawnRows already matches and no second rebuild is queued. It
    // also sets the tab order when there are no rows.
    redrawRows();
    redraw();
    m_tasks.start(loadFormData());
}

bool ClientFormScreen::isEditing() const {
    return m_controller->isEditing();
}

bool ClientFormScreen::isLoading() const {
    return m_controller->isLoading();
}

bool ClientFormScreen::isSaving() const {
    return m_controller->isSaving();
}

const QList<LocationItem>& ClientFormScreen::rows() const {
    return m_controller->locations();
}

void ClientFormScreen::redraw() {
    m_body->setCurrentIndex(isLoading() ? 0 : 1);
    m_fields->setSaving(isSaving());
    // Queued, so a row is not replaced while a click on one of its buttons is still being handled.
    // A change that leaves the list as it was, such as one in isSaving() alone, rebuilds nothing.
    if (rows() != m_drawnRows)
        QMetaObject::invokeMethod(this, &ClientFormScreen::redrawRows, Qt::QueuedConnection);
}

void ClientFormScreen::redrawRows() {
    // Copied, since the edit handlers read m_drawnRows by index on a later click. Copy and rows
    // are replaced together, which keeps each captured i in range.
    m_drawnRows = rows();
    while (QLayoutItem* item = m_rowLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden now, because deletion waits for the event loop and the old row would show
            // until then.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < m_drawnRows.size(); ++i) {
        auto* row = new QFrame(m_fields);
        row->setObjectName(QStringLiteral("locationRow"));
        row->setFrameShape(QFrame::StyledPanel);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 2, 4, 2);
        // Trimmed only to find blank descriptions. One at i = 2 is shown as
        // descriptionNumbered(3), in italics to set it apart from real text.
        const QString description = m_drawnRows.at(i).description.trimmed();
        auto* text = new QLabel(row);
        text->setObjectName(QStringLiteral("locationText"));
        // Without this a description that looks like markup would be rendered as rich text.
        text->setTextFormat(Qt::PlainText);
        if (description.isEmpty()) {
            text->setText(ClientsTexts::descriptionNumbered(i + 1));
            QFont italic = text->font();
            italic.setItalic(true);
            text->setFont(italic);
            text->setProperty("tone", QStringLiteral("neutral"));
        } else {
            text->setText(m_drawnRows.at(i).description);
        }
        auto* edit = rowButton(QStringLiteral("edit"), Theme::onSurfaceVariant(),
                               ClientsTexts::editLocation(), QStringLiteral("locationEditButton"), row);
        auto* remove = rowButton(QStringLiteral("delete_outline"), Theme::danger(),
                                 AppLocalizations::deleteLabel(), QStringLiteral("locationDelete"), row);
        line->addWidget(text, 1);
        line->addWidget(edit);
        line->addWidget(remove);
        // Passes the stored description and not the label's text, so the numbered text shown for a
        // blank row does not land in the edit field.
        connect(edit, &QToolButton::clicked, this,
                [this, i] { showLocationDialog(m_drawnRows.at(i).description, i); });
        connect(remove, &QToolButton::clicked, this, [this, i] { removeRow(i); });
        m_rowLayout->addWidget(row);
    }
    // Tab follows the page: coordinates, Add location, the rows, then the buttons.
    QWidget* previous = m_fields->findChild<QPushButton*>(QStringLiteral("addLocationButton"));
    setTabOrder(m_fields->longitudeEdit(), previous);
    for (int i = 0; i < m_rowLayout->count(); ++i) {
        // Children come in order of creation, so Edit precedes Delete: two rows give Edit 0,
        // Delete 0, Edit 1, Delete 1, then Cancel.
        for (QToolButton* button : m_rowLayout->itemAt(i)->widget()->findChildren<QToolButton*>()) {
            setTabOrder(previous, button);
            previous = button;
        }
    }
    setTabOrder(previous, m_fields->cancelButton());
    setTabOrder(m_fields->cancelButton(), m_fields->primaryButton());
}

// Changes the controller's list only; the row on screen goes when redrawRows() runs.
void ClientFormScreen::removeRow(int index) {
    m_controller->removeRow(index);
}

void ClientFormScreen::showLocationDialog(const QString& initialDescription, int editingIndex) {
    // One dialog at a time. m_dialog is a QPointer and becomes null when the closed dialog is
    // deleted, which lets the next one open.
    if (m_dialog)
        return;
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("locationDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(editingIndex >= 0 ? ClientsTexts::editLocation() : ClientsTexts::addLocation());
    auto* column = new QVBoxLayout(dialog);
    auto* caption = new QLabel(ClientsTexts::descriptionLabel(), dialog);
    auto* field = new QLineEdit(initialDescription, dialog);
    field->setObjectName(QStringLiteral("locationDescription"));
    field->setPlaceholderText(ClientsTexts::locationHint());
    caption->setBuddy(field);
    auto* message = new QLabel(dialog);
    message->setObjectName(QStringLiteral("locationDialogError"));
    message->setTextFormat(Qt::PlainText);
    message->setProperty("textStyle", QStringLiteral("error"));
    message->hide();
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(AppSharedLocalizations::cancel(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("locationDialogCancel"));
    QPushButton* saveButton = buttons->addButton(AppLocalizations::save(), QDialogButtonBox::AcceptRole);
    saveButton->setObjectName(QStringLiteral("locationDialogSave"));
    // Lets Enter in the text field press Save.
    saveButton->setDefault(true);
    column->addWidget(caption);
    column->addWidget(field);
    column->addWidget(message);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Accepting goes through validation first.
    connect(buttons, &QDialogButtonBox::accepted, this,
            [this, dialog, editingIndex] { acceptDialog(dialog, editingIndex); });
    dialog->resize(420, dialog->sizeHint().height());
    m_dialog = dialog;
    // open() returns at once, so the outcome arrives through acceptDialog() and not as a return
    // value here.
    dialog->open();
    field->setFocus(Qt::OtherFocusReason);
}

// The index goes to both the check and the write, with -1 for a new row. On refusal the dialog
// stays open with the typed text, and setRow() is not reached.
void ClientFormScreen::acceptDialog(QDialog* dialog, int editingIndex) {
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("locationDescription"));
    auto* message = dialog->findChild<QLabel*>(QStringLiteral("locationDialogError"));
    const QString error = m_controller->rowRefusal(field->text(), editingIndex);
    if (!error.isEmpty()) {
        message->setText(error);
        message->show();
        field->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_controller->setRow(editingIndex, field->text());
    dialog->accept();
}

// Unlike the pane form, this page passes false to setChoices(): an id without a loaded record
// stays chosen, and the box shows the id itself.
QCoro::Task<> ClientFormScreen::loadFormData() {
    co_await m_tasks.guard(m_controller->loadFormData());
    // The page keeps an id that no loaded record has.
    m_fields->setChoices(m_controller->zones(), m_controller->visits(), false);
}

void ClientFormScreen::save() {
    if (isSaving() || !m_fields->validate())
        return;
    // Parameters instead of captures, because the lambda object is gone when the coroutine
    // resumes. The rows are not among them: the controller already holds them.
    m_tasks.start([](ClientFormController* controller, ClientFormFields fields) -> QCoro::Task<> {
        co_await controller->save(std::move(fields));
    }(m_controller, m_fields->fields()));
}
