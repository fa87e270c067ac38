/*
 * Builds the form that creates or edits a machine, loads the choices it offers and sends the
 * result to the API. m_type, m_client, m_location and m_knowsSerial hold the state: the controls'
 * handlers change them, and redraw() then brings visibility, enabling and the generated serial
 * into line. reload() runs loadData(), which fills the boxes and checks the serial again; save()
 * validates and runs saveMachine(); goBack() leaves in the way that suits the host. Both
 * coroutines run in m_tasks, and m_loading, m_saving and m_errorText tell the rest of the form
 * what is under way.
 */
#include "ui/machines/machine_form_content.h"

#include "domain/api/api_service.h"
#include "domain/l10n/app_localizations.h"
#include "domain/machines/machine_form_rules.h"
#include "domain/machines/machine_texts.h"
#include "domain/status/connection_error.h"
#include "shared/l10n/app_shared_localizations.h"
#include "shared/utils/request_group.h"
#include "ui/app/pane_page.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/material_colors.h"
#include "ui/theme/theme.h"
#include "ui/widgets/circular_spinner.h"
#include "ui/widgets/searchable_combo_box.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* iconLabel(const QString& icon, QWidget* parent, const QColor& color = MaterialColors::grey(600)) {
    auto* label = new QLabel(parent);
    label->setPixmap(materialIcon(icon, color, 20).pixmap(20, 20));
    return label;
}

// A field's label with a leading icon, buddy of the control.
QWidget* fieldLabel(const QString& icon, const QString& text, QWidget* buddy, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(iconLabel(icon, row));
    auto* label = new QLabel(text, row);
    label->setBuddy(buddy);
    layout->addWidget(label, 1);
    return row;
}

// The # selector ties the style to the object name, so the labels inside do not get the box's
// background and border. The fill is the border colour at 15 % opacity, written with HexArgb
// because the plain name() drops the alpha.
QFrame* tintedBox(const QString& name, const QColor& color, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    QColor tint = color;
    tint.setAlphaF(0.15);
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
                           .arg(name, tint.name(QColor::HexArgb), color.name()));
    return box;
}

// `shown` holds the entries the box was last filled with: a box of
// thousands of clients is rebuilt only when its entries change, not at each
// change of another choice.
void fillBox(SearchableComboBox* box, const QList<ChoiceEntry>& entries, const std::optional<QString>& chosen,
             QList<ChoiceEntry>& shown) {
    // An invalid QVariant stands for no choice. It is the value of the first entry, and chosenId()
    // turns it back into nullopt.
    const QVariant current = chosen ? QVariant(*chosen) : QVariant();
    // The + 1 is the entry for no choice. The count also catches a box that was never filled: with
    // no entries, `entries == shown` already holds, but count() is 0 and not 1, so the box still
    // gets that first entry. selectValue() comes last because it acts on the box; if it fails, the
    // box is refilled.
    if (box->count() == entries.size() + 1 && entries == shown && box->selectValue(current))
        return;
    shown = entries;
    QList<SearchableComboBox::Choice> choices;
    choices.reserve(entries.size() + 1);
    choices.append({QVariant(), AppLocalizations::none()});
    for (const ChoiceEntry& entry : entries)
        choices.append({entry.id, entry.name, entry.deleted});
    box->setChoices(choices, current);
}

std::optional<QString> chosenId(const QComboBox* box) {
    const QVariant data = box->currentData();
    // Invalid data comes from the entry for no choice and also from a box with nothing selected;
    // both give nullopt.
    if (!data.isValid())
        return std::nullopt;
    return data.toString();
}

} // namespace

// m_editMode and m_knowsSerial are worked out from m_inputs and not from the moved-from parameter,
// so m_inputs has to be declared ahead of both in the class. The machine's ids are copied into the
// state here, and the boxes show them once loadData() has filled the choices.
MachineFormContent::MachineFormContent(ApiService* api, PaneHost* host, Inputs inputs, Host kind, QWidget* parent)
    : QWidget(parent), m_api(api), m_host(host), m_inputs(std::move(inputs)), m_kind(kind),
      m_editMode(m_inputs.machine.has_value()), m_knowsSerial(initialKnowsSerial(m_inputs.machine)) {
    setObjectName(QStringLiteral("machineForm"));
    if (m_inputs.machine) {
        m_type = m_inputs.machine->machineTypeId;
        m_client = m_inputs.machine->clientId;
        m_location = m_inputs.machine->locationId;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Host::list goes without this bar and relies on the close button in the card's title row.
    // buildBody() leaves that row out for Host::page, while Host::pane gets both.
    if (m_kind != Host::list) {
        // The pane's back bar, or the page's title bar.
        auto* bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("machineFormBar"));
        auto* barLayout = new QHBoxLayout(bar);
        barLayout->setContentsMargins(8, 8, 16, 8);
        auto* back = new QToolButton(bar);
        back->setObjectName(QStringLiteral("backButton"));
        back->setIcon(materialIcon(QStringLiteral("arrow_back"), palette().color(QPalette::WindowText), 22));
        back->setAutoRaise(true);
        back->setToolTip(AppSharedLocalizations::cancel());
        back->setAccessibleName(AppSharedLocalizations::cancel());
        connect(back, &QToolButton::clicked, this, [this] { goBack(false); });
        barLayout->addWidget(back);
        auto* title = new QLabel(titleText(), bar);
        title->setObjectName(QStringLiteral("machineFormBarTitle"));
        title->setProperty("textStyle", QStringLiteral("title"));
        barLayout->addWidget(title, 1);
        layout->addWidget(bar);
    }
    layout->addWidget(buildBody(), 1);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape counts only while the focus is inside the form, so it does not react for widgets
    // around it. During a save it is ignored.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (!m_saving)
            goBack(false);
    });

    // buildBody() has to come first, as redraw() works on the widgets it creates. The first load
    // starts here, so whoever creates the form need not call reload().
    redraw();
    reload();
}

namespace {
// Arguments that hold no Machine give a form for a new one. No callbacks are set, so goBack()
// falls through to the navigator or the host.
MachineFormContent::Inputs paneInputs(const PaneServices& services) {
    MachineFormContent::Inputs inputs;
    if (services.arguments.canConvert<Machine>())
        inputs.machine = services.arguments.value<Machine>();
    return inputs;
}
} // namespace

// The parent tells the two hosts apart: a PanePage makes the form a page, while another parent, or
// none, makes it a pane.
MachineFormContent::MachineFormContent(const PaneServices& services, QWidget* parent)
    : MachineFormContent(services.api, services.host, paneInputs(services),
                         qobject_cast<PanePage*>(parent) != nullptr ? Host::page : Host::pane, parent) {}

MachineFormContent::~MachineFormContent() = default;

QString MachineFormContent::titleText() const {
    return m_editMode ? MachineTexts::editMachine() : MachineTexts::newMachine();
}

QString MachineFormContent::generatedUid() const {
    return getGeneratedUid(m_location, m_type);
}

// The pages are added in a fixed order: progress 0, error 1, form 2. redraw() shows the form by
// its index, so a page inserted ahead of it needs a change there too.
QWidget* MachineFormContent::buildBody() {
    m_stack = new QStackedWidget(this);

    m_progress = new QWidget(m_stack);
    auto* progressLayout = new QVBoxLayout(m_progress);
    progressLayout->addStretch(1);
    progressLayout->addWidget(new CircularSpinner(m_progress), 0, Qt::AlignCenter);
    progressLayout->addStretch(1);
    m_stack->addWidget(m_progress);

    m_errorView = new QWidget(m_stack);
    m_errorView->setObjectName(QStringLiteral("machineFormError"));
    auto* errorLayout = new QVBoxLayout(m_errorView);
    errorLayout->addStretch(1);
    auto* errorIcon = new QLabel(m_errorView);
    errorIcon->setPixmap(materialIcon(QStringLiteral("error_outline"), MaterialColors::red(), 64).pixmap(64, 64));
    errorLayout->addWidget(errorIcon, 0, Qt::AlignCenter);
    auto* errorTitle = new QLabel(AppSharedLocalizations::error(), m_errorView);
    errorTitle->setProperty("textStyle", QStringLiteral("title"));
    errorLayout->addWidget(errorTitle, 0, Qt::AlignCenter);
    m_errorLabel = new QLabel(m_errorView);
    m_errorLabel->setObjectName(QStringLiteral("machineFormErrorText"));
    // Keeps QLabel from reading markup into an error message that happens to contain tags.
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(m_errorLabel);
    auto* retry = new QPushButton(AppSharedLocalizations::retry(), m_errorView);
    retry->setObjectName(QStringLiteral("retryButton"));
    connect(retry, &QPushButton::clicked, this, &MachineFormContent::reload);
    errorLayout->addWidget(retry, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    m_stack->addWidget(m_errorView);

    auto* scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Otherwise the scroll area would be a tab stop of its own, besides the fields.
    scroll->setFocusPolicy(Qt::NoFocus);
    m_formView = new QWidget(scroll);
    auto* outer = new QHBoxLayout(m_formView);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* card = new QFrame(m_formView);
    card->setObjectName(QStringLiteral("machineFormCard"));
    card->setMaximumWidth(600);
    card->setStyleSheet(QStringLiteral("#machineFormCard { background: palette(base); border: 1px solid "
                                       "palette(mid); border-radius: 12px; }"));
    outer->addStretch(0);
    outer->addWidget(card, 1, Qt::AlignTop);
    outer->addStretch(0);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(20, 16, 20, 20);
    form->setSpacing(8);

    if (m_kind != Host::page) {
        auto* titleRow = new QHBoxLayout;
        auto* title = new QLabel(titleText(), card);
        title->setObjectName(QStringLiteral("machineFormTitle"));
        title->setProperty("textStyle", QStringLiteral("title"));
        titleRow->addWidget(title, 1);
        auto* close = new QToolButton(card);
        close->setObjectName(QStringLiteral("closeButton"));
        close->setIcon(materialIcon(QStringLiteral("close"), palette().color(QPalette::WindowText), 20));
        close->setAutoRaise(true);
        close->setToolTip(AppLocalizations::close());
        close->setAccessibleName(AppLocalizations::close());
        connect(close, &QToolButton::clicked, this, [this] { goBack(false); });
        titleRow->addWidget(close);
        form->addLayout(titleRow);
    }

    m_switch = new QCheckBox(MachineTexts::knowSerial(), card);
    m_switch->setObjectName(QStringLiteral("knowSerialSwitch"));
    // Set before toggled is connected: the handler calls redraw(), which uses widgets that are
    // created further down.
    m_switch->setChecked(m_knowsSerial);
    m_switch->setAccessibleDescription(MachineTexts::knowSerialHint());
    form->addWidget(m_switch);
    auto* switchHint = new QLabel(MachineTexts::knowSerialHint(), card);
    switchHint->setProperty("textStyle", QStringLiteral("muted"));
    switchHint->setWordWrap(true);
    form->addWidget(switchHint);
    connect(m_switch, &QCheckBox::toggled, this, [this](bool on) {
        m_knowsSerial = on;
        redraw();
    });

    m_serialGroup = new QWidget(card);
    auto* serialLayout = new QVBoxLayout(m_serialGroup);
    serialLayout->setContentsMargins(0, 4, 0, 0);
    m_serial = new QLineEdit(m_serialGroup);
    m_serial->setObjectName(QStringLiteral("serialInput"));
    m_serial->setAccessibleName(MachineTexts::serialLabel());
    // The text also goes in before its signal is connected, since that handler ends in redraw() as
    // well.
    if (m_inputs.machine)
        m_serial->setText(m_inputs.machine->serialNumber);
    serialLayout->addWidget(fieldLabel(QStringLiteral("numbers"), MachineTexts::serialLabel(), m_serial,
                                       m_serialGroup));
    serialLayout->addWidget(m_serial);
    m_serialError = new QLabel(MachineTexts::serialRequired(), m_serialGroup);
    m_serialError->setObjectName(QStringLiteral("serialError"));
    m_serialError->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::error().name()));
    m_serialError->hide();
    serialLayout->addWidget(m_serialError);
    // An edit takes back the message save() shows for an empty serial, then the new text is
    // checked against the known serials.
    connect(m_serial, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_serialError->hide();
        checkSerialDuplicate(text);
    });
    connect(m_serial, &QLineEdit::returnPressed, this, &MachineFormContent::save);
    form->addWidget(m_serialGroup);

    m_generatedGroup = new QWidget(card);
    auto* generatedLayout = new QVBoxLayout(m_generatedGroup);
    generatedLayout->setContentsMargins(0, 4, 0, 0);
    // For display only: redraw() writes generatedUid() into it after a change of type or location.
    // Either this group or the serial group is visible, depending on m_knowsSerial.
    m_generated = new QLineEdit(m_generatedGroup);
    m_generated->setObjectName(QStringLiteral("generatedUidInput"));
    m_generated->setReadOnly(true);
    m_generated->setEnabled(false);
    m_generated->setAccessibleName(MachineTexts::serialLabel());
    generatedLayout->addWidget(fieldLabel(QStringLiteral("numbers"), MachineTexts::serialLabel(), m_generated,
                                          m_generatedGroup));
    generatedLayout->addWidget(m_generated);
    auto* generatedHint = new QLabel(MachineTexts::generatedByServer(), m_generatedGroup);
    generatedHint->setProperty("textStyle", QStringLiteral("muted"));
    generatedLayout->addWidget(generatedHint);
    form->addWidget(m_generatedGroup);

    const QColor amber = MaterialColors::amber(700);
    m_duplicateBox = tintedBox(QStringLiteral("duplicateWarning"), amber, card);
    auto* duplicateLayout = new QHBoxLayout(m_duplicateBox);
    duplicateLayout->addWidget(iconLabel(QStringLiteral("warning"), m_duplicateBox, amber), 0, Qt::AlignTop);
    auto* duplicateText = new QLabel(MachineTexts::duplicateWarning(), m_duplicateBox);
    duplicateText->setObjectName(QStringLiteral("duplicateWarningText"));
    duplicateText->setWordWrap(true);
    duplicateLayout->addWidget(duplicateText, 1);
    form->addWidget(m_duplicateBox);

    // Built once from the machine the form was opened with and not touched by redraw(). m_editMode
    // is true only with a machine present, which makes the dereference valid.
    if (m_editMode && m_inputs.machine->pendingSerial) {
        const Machine& machine = *m_inputs.machine;
        const QColor orange = MaterialColors::orange();
        QFrame* pending = tintedBox(QStringLiteral("pendingSerialBox"), orange, card);
        auto* pendingLayout = new QHBoxLayout(pending);
        pendingLayout->addWidget(iconLabel(QStringLiteral("schedule"), pending, orange), 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        auto* title = new QLabel(MachineTexts::pendingTitle(), pending);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        lines->addWidget(title);
        auto* serial = new QLabel(MachineTexts::newSerial(*machine.pendingSerial), pending);
        serial->setObjectName(QStringLiteral("pendingSerialText"));
        serial->setTextFormat(Qt::PlainText);
        lines->addWidget(serial);
        if (machine.pendingSince) {
            auto* since = new QLabel(MachineTexts::pendingSince(*machine.pendingSince), pending);
            since->setTextFormat(Qt::PlainText);
            lines->addWidget(since);
        }
        auto* note = new QLabel(MachineTexts::pendingAppliedNote(), pending);
        QFont italic = note->font();
        italic.setItalic(true);
        note->setFont(italic);
        note->setWordWrap(true);
        lines->addWidget(note);
        pendingLayout->addLayout(lines, 1);
        form->addWidget(pending);
    }

    // Label and box are appended as the lambda is called, so the order of the calls below is the
    // order on screen. The popup list is a separate widget and gets the accessible name too.
    const auto addChoice = [&](const QString& name, const QString& icon, const QString& text) {
        auto* box = new SearchableComboBox(card);
        box->setObjectName(name);
        box->setAccessibleName(text);
        box->view()->setAccessibleName(text);
        form->addWidget(fieldLabel(icon, text, box, card));
        form->addWidget(box);
        return box;
    };
    m_typeBox = addChoice(QStringLiteral("machineTypeInput"), QStringLiteral("coffee_maker"),
                          MachineTexts::machineTypeLabel());
    m_clientBox = addChoice(QStringLiteral("clientInput"), QStringLiteral("business"), MachineTexts::clientLabel());
    m_locationBox =
        addChoice(QStringLiteral("locationInput"), QStringLiteral("location_on"), MachineTexts::locationLabel());
    // The three handlers keep still while m_filling is set, because the index changes then come
    // from fillBox() and not from the user. Without that, refilling the client box could run
    // onClientChanged() and clear the location.
    connect(m_typeBox, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        // No other box depends on the type, only the generated serial, so a redraw() is enough
        // here.
        m_type = chosenId(m_typeBox);
        redraw();
    });
    connect(m_clientBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            onClientChanged(chosenId(m_clientBox));
    });
    connect(m_locationBox, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        m_location = chosenId(m_locationBox);
        redraw();
    });

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 12, 0, 0);
    buttons->addStretch(1);
    m_cancel = new QPushButton(AppSharedLocalizations::cancel(), card);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { goBack(false); });
    buttons->addWidget(m_cancel);
    m_primary = new QPushButton(m_editMode ? AppLocalizations::update() : AppLocalizations::create(), card);
    m_primary->setObjectName(QStringLiteral("formPrimary"));
    m_primary->setProperty("variant", QStringLiteral("filled"));
    m_primary->setDefault(true);
    connect(m_primary, &QPushButton::clicked, this, &MachineFormContent::save);
    // A child of the button but in no layout, so redraw() has to centre it by hand.
    auto* spinner = new CircularSpinner(m_primary);
    spinner->setFixedSize(20, 20);
    spinner->hide();
    m_primarySpinner = spinner;
    buttons->addWidget(m_primary);
    form->addLayout(buttons);

    scroll->setWidget(m_formView);
    m_stack->addWidget(scroll);
    return m_stack;
}

// loadData() begins by clearing the earlier error, so the retry button can be connected straight
// to this.
void MachineFormContent::reload() {
    m_tasks.start(loadData());
}

// Sends the requests as one group and takes over the lists only after the whole group has
// finished. On failure the earlier lists stay as they were and the error page offers a retry.
QCoro::Task<> MachineFormContent::loadData() {
    m_loading = true;
    m_errorText.reset();
    redraw();
    std::optional<QList<MachineType>> types;
    std::optional<QList<Client>> clients;
    std::optional<QList<Machine>> machines;
    try {
        // Thrown inside the try, so a null m_api ends on the same error page as a failed request.
        if (m_api == nullptr)
            throw std::runtime_error("No API client");
        RequestGroup group;
        group.add(m_api->getMachineTypes(), &types);
        group.add(m_api->getClients(), &clients);
        // Only a page fetches the serials itself; the other hosts keep the list that came in with
        // Inputs. That is why `machines` can still be empty below and is tested there.
        if (m_kind == Host::page)
            group.add(m_api->getMachines(), &machines);
        co_await m_tasks.guard(group.wait());
    } catch (const TaskCancelled&) {
        // Cancellation is passed on. Without this clause catch (...) would take it for a failed
        // load and go on to redraw the form.
        throw;
    } catch (...) {
        m_errorText = failureText(std::current_exception());
        m_loading = false;
        redraw();
        co_return;
    }
    // Both optionals are read unchecked, which relies on wait() throwing when a request fails and
    // not returning with one of them unfilled.
    m_machineTypes = std::move(*types);
    m_clients = std::move(*clients);
    if (machines) {
        // The list is replaced and not added to, so a second load does not enter the serials
        // twice.
        m_inputs.existingSerials.clear();
        for (const Machine& machine : *machines)
            m_inputs.existingSerials.append(machine.serialNumber);
    }
    m_loading = false;
    // The locations have to be derived from the new clients before fillChoices() shows them, and
    // m_location may be dropped on the way. The serial is checked again afterwards because the
    // list it is compared with may have just arrived.
    if (m_client)
        updateAvailableLocations(m_client);
    fillChoices();
    checkSerialDuplicate(m_serial->text());
    redraw();
}

// Reads m_clients, so it gives useful results only after a load. A chosen location that is not in
// the new list is reset, so the form does not keep an id its client does not offer.
void MachineFormContent::updateAvailableLocations(const std::optional<QString>& clientId) {
    m_availableLocations = availableLocations(m_clients, clientId);
    if (m_location) {
        const bool found = std::any_of(m_availableLocations.begin(), m_availableLocations.end(),
                                       [this](const ClientLocation& l) { return l.locationId == *m_location; });
        if (!found)
            m_location.reset();
    }
}

void MachineFormContent::onClientChanged(const std::optional<QString>& clientId) {
    m_client = clientId;
    // A change of client clears the location even before the new list is known, so the user picks
    // one afresh. The generated serial depends on the location and follows in redraw().
    m_location.reset();
    if (!clientId)
        m_availableLocations.clear();
    else
        updateAvailableLocations(clientId);
    fillChoices();
    redraw();
}

// The result only drives the warning box; save() does not look at it, so a duplicate warns without
// blocking. For an edit the machine's own serial is passed along, for a new machine nullopt.
void MachineFormContent::checkSerialDuplicate(const QString& text) {
    const std::optional<QString> edited =
        m_inputs.machine ? std::optional<QString>(m_inputs.machine->serialNumber) : std::nullopt;
    // The leading :: picks the free function; inside the class the plain name would find this
    // method.
    m_duplicateSerial = ::checkSerialDuplicate(text, m_inputs.existingSerials, edited);
    redraw();
}

void MachineFormContent::fillChoices() {
    // Stays set across all three boxes and has to be cleared at the end, or they would stop
    // reacting to the user.
    m_filling = true;
    fillBox(m_typeBox, buildMachineTypeItems(m_machineTypes, m_type), m_type, m_shownTypes);
    fillBox(m_clientBox, buildClientItems(m_clients, m_client), m_client, m_shownClients);
    fillBox(m_locationBox, buildLocationItems(m_availableLocations, m_location), m_location, m_shownLocations);
    m_filling = false;
}

// Derives what is shown from the state and changes none of it, so handlers can call it after each
// change. Loading is tested before the error, so a retry shows the spinner at once.
void MachineFormContent::redraw() {
    if (m_stack == nullptr)
        return;
    if (m_loading)
        m_stack->setCurrentWidget(m_progress);
    else if (m_errorText) {
        m_errorLabel->setText(*m_errorText);
        m_stack->setCurrentWidget(m_errorView);
    } else
        m_stack->setCurrentIndex(2);
    m_serialGroup->setVisible(m_knowsSerial);
    m_generatedGroup->setVisible(!m_knowsSerial);
    m_generated->setText(generatedUid());
    m_duplicateBox->setVisible(m_duplicateSerial.has_value());
    // Locations belong to a client, so without one there is nothing to pick from.
    m_locationBox->setEnabled(m_client.has_value());
    m_cancel->setEnabled(!m_saving);
    m_primary->setEnabled(!m_saving);
    // While saving, the spinner takes the place of the text; the accessible name set below still
    // says what the button does.
    m_primary->setText(m_saving ? QString() : (m_editMode ? AppLocalizations::update() : AppLocalizations::create()));
    m_primary->setAccessibleName(m_editMode ? AppLocalizations::update() : AppLocalizations::create());
    m_primarySpinner->setVisible(m_saving);
    // Half of what the 20 px spinner leaves free on each side: in a button of 100 by 32 it moves
    // to (40, 6).
    if (m_saving)
        m_primarySpinner->move((m_primary->width() - 20) / 2, (m_primary->height() - 20) / 2);
}

void MachineFormContent::save() {
    // Return in the serial field calls this directly and is not stopped by a disabled button, so
    // the state is checked here as well.
    if (m_saving || m_loading || m_errorText)
        return;
    // Blanks count as empty: three spaces are trimmed to nothing and refused. With the switch off
    // the field is hidden and not checked.
    if (m_knowsSerial && m_serial->text().trimmed().isEmpty()) {
        m_serialError->show();
        m_serial->setFocus();
        return;
    }
    m_tasks.start(saveMachine());
}

QCoro::Task<> MachineFormContent::saveMachine() {
    // Set before the first co_await, so a second click or Return during the request finds it and
    // is turned away by save().
    m_saving = true;
    redraw();
    // What is sent is gathered before the wait, so edits made while the request runs do not reach
    // it.
    const QString serial = serialToSend(m_knowsSerial, m_serial->text(), generatedUid());
    const bool edit = m_editMode;
    try {
        if (m_api == nullptr)
            throw std::runtime_error("No API client");
        if (edit) {
            MachineUpdate update{serial, m_type, m_client, m_location};
            // The machine is addressed by the serial the form was opened with; a changed serial
            // travels inside `update`.
            co_await m_tasks.guard(m_api->updateMachine(m_inputs.machine->serialNumber, update));
        } else {
            MachineCreate create{serial, m_type, m_client, m_location};
            co_await m_tasks.guard(m_api->createMachine(create));
        }
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        // A failure leaves the entries in place and frees the buttons, so the user can correct
        // them and try again.
        m_saving = false;
        redraw();
        m_host->showNotice(AppSharedLocalizations::error() + QStringLiteral(": ") +
                               failureText(std::current_exception()),
                           NoticeStyle::error);
        co_return;
    }
    m_host->showNotice(edit ? MachineTexts::updatedSuccessfully() : MachineTexts::createdSuccessfully());
    // After this coroutine has ended: the host may delete the form.
    QTimer::singleShot(0, this, [this] {
        // Kept set until now, so no second save can start between the reply and this call. The
        // timer is bound to `this` and does not fire for a form deleted in the meantime.
        m_saving = false;
        if (m_inputs.onSaved) {
            // Called through a copy, because the callback may delete the form and m_inputs with
            // it; the function has to outlive that, and nothing of the form is touched afterwards.
            const auto onSaved = m_inputs.onSaved;
            onSaved();
            return;
        }
        redraw();
        goBack(true);
    });
}

void MachineFormContent::goBack(bool saved) {
    // onCancel comes first, but only when leaving without a save, and runs from a copy for the
    // same reason as onSaved. Otherwise a page pops itself, and the other kinds ask the host to go
    // back.
    if (m_inputs.onCancel && !saved) {
        const auto onCancel = m_inputs.onCancel;
        onCancel();
        return;
    }
    if (m_kind == Host::page) {
        // The page's result is true after a save and an invalid QVariant after a cancel, so
        // whoever opened it can tell the two apart.
        if (Navigator* navigator = Navigator::instance())
            navigator->pop(saved ? QVariant(true) : QVariant());
        return;
    }
    if (m_host != nullptr)
        m_host->goBack();
}
