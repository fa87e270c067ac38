/*
 * Builds the form that creates or edits a machine and ties its widgets to a MachineFormController,
 * which holds the choices, the serial's state, loading and saving. User input goes to the
 * controller; its signals come back to fillChoices() and redraw(), which set the widgets anew from
 * its state. The constructor builds the widgets first, then connects the signals, and only then
 * starts the first load. The same form serves as a list's side form, a pane or a page of its own;
 * the kind of host decides which bars it shows and how goBack() leaves it.
 */
#include "ui/machines/machine_form_content.h"

#include "domain/l10n/app_localizations.h"
#include "domain/machines/machine_form_controller.h"
#include "domain/machines/machine_form_rules.h"
#include "domain/machines/machine_texts.h"
#include "domain/status/load_state.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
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

QLabel* iconLabel(const QString& icon, QWidget* parent, const QColor& color = Theme::neutralInk()) {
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
    // The buddy link lets a mnemonic in the label's text move the focus to the control.
    label->setBuddy(buddy);
    layout->addWidget(label, 1);
    return row;
}

QFrame* tintedBox(const QString& name, const QString& look, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setProperty("box", look);
    return box;
}

// `shown` holds the entries the box was last filled with: a box of
// thousands of clients is rebuilt only when its entries change, not at each
// change of another choice.
void fillBox(SearchableComboBox* box, const QList<ChoiceEntry>& entries, const std::optional<QString>& chosen,
             QList<ChoiceEntry>& shown) {
    // No choice is an invalid QVariant, the same value the leading "none" entry carries, so
    // selecting it needs no special case.
    const QVariant current = chosen ? QVariant(*chosen) : QVariant();
    // The order of the tests matters: selectValue() really selects, so it runs only once the
    // entries are known to be the same, and if it fails the box is rebuilt. The count includes the
    // "none" entry. On a first fill with no entries both lists are empty and equal, but 0 differs
    // from 0 + 1, so the box still gets its "none".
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

// The reverse of fillBox(): the "none" entry has no valid data and gives an empty optional. A box
// with no current entry does the same.
std::optional<QString> chosenId(const QComboBox* box) {
    const QVariant data = box->currentData();
    if (!data.isValid())
        return std::nullopt;
    return data.toString();
}

} // namespace

namespace {
MachineFormController::Options controllerOptions(const MachineFormContent::Inputs& inputs,
                                                 MachineFormContent::Host kind) {
    return {inputs.machine, inputs.existingSerials, kind == MachineFormContent::Host::page};
}
} // namespace

// The parameter is moved into m_inputs, so the controller's options are read from the member and
// not from the emptied parameter; this needs m_inputs to be initialised before m_controller. The
// controller is a child of the form and is destroyed with it. The host may be null.
MachineFormContent::MachineFormContent(ApiService* api, PaneHost* host, Inputs inputs, Host kind, QWidget* parent)
    : QWidget(parent), m_host(host), m_inputs(std::move(inputs)), m_kind(kind),
      m_controller(new MachineFormController(api, controllerOptions(m_inputs, kind), this)) {
    setObjectName(QStringLiteral("machineForm"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Inside a list the form gets no bar. A pane has this bar and also the title row in
    // buildBody(), while a page has the bar alone.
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
    // Has to come before the connections and the redraw() below, which use the widgets it creates.
    layout->addWidget(buildBody(), 1);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape counts only while the focus is in the form or one of its children, so the key stays
    // free for the rest of the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // A running save cannot be left with Escape, just as redraw() disables the cancel button
        // meanwhile.
        if (!m_controller->isSaving())
            goBack(false);
    });

    // The boxes are refilled at each change because one choice can alter the entries of another;
    // fillBox() keeps this cheap when the entries are the same.
    connect(m_controller, &MachineFormController::changed, this, [this] {
        fillChoices();
        redraw();
    });
    // Loading and failing change which page is shown but not the choices, so redrawing is enough
    // here.
    connect(m_controller->loadState(), &LoadState::changed, this, &MachineFormContent::redraw);
    connect(m_controller, &MachineFormController::noticeRequested, this, [this](const QString& text, bool failure) {
        // Without a host there is nowhere to show a notice, and it is dropped.
        if (m_host != nullptr)
            m_host->showNotice(text, failure ? NoticeStyle::error : NoticeStyle::standard);
    });
    connect(m_controller, &MachineFormController::saved, this, &MachineFormContent::savedBy);
    // Brings the widgets in line with the controller's initial state before the load begins.
    redraw();
    reload();
}

namespace {
// A machine in the route's arguments is handed on as the one to edit; other or absent arguments
// leave it unset. The two callbacks stay unset too, so a form opened this way leaves through
// goBack()'s page or host branch.
MachineFormContent::Inputs paneInputs(const PaneServices& services) {
    MachineFormContent::Inputs inputs;
    if (services.arguments.canConvert<Machine>())
        inputs.machine = services.arguments.value<Machine>();
    return inputs;
}
} // namespace

// Delegates to the main constructor; a form with a route of its own becomes a page, otherwise a
// pane.
MachineFormContent::MachineFormContent(const PaneServices& services, QWidget* parent)
    : MachineFormContent(services.api, services.host, paneInputs(services),
                         services.ownRoute ? Host::page : Host::pane, parent) {}

MachineFormContent::~MachineFormContent() = default;

QString MachineFormContent::titleText() const {
    return isEditMode() ? MachineTexts::editMachine() : MachineTexts::newMachine();
}

bool MachineFormContent::isEditMode() const {
    return m_controller->isEditMode();
}

bool MachineFormContent::knowsSerial() const {
    return m_controller->knowsSerial();
}

std::optional<QString> MachineFormContent::duplicateSerial() const {
    return m_controller->duplicateSerial();
}

QString MachineFormContent::generatedUid() const {
    return m_controller->generatedUid();
}

bool MachineFormContent::isLoading() const {
    return m_controller->loadState()->isLoading();
}

// Creates the stack's three pages in a fixed order: progress, error, form. redraw() reaches the
// form by its index, 2, so a page added before it would make that index point elsewhere. Initial
// values are set before the matching signals are connected, so building the form doesn't look like
// input to the controller.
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
    errorIcon->setPixmap(materialIcon(QStringLiteral("error_outline"), Theme::alert(), 64).pixmap(64, 64));
    errorLayout->addWidget(errorIcon, 0, Qt::AlignCenter);
    auto* errorTitle = new QLabel(AppSharedLocalizations::error(), m_errorView);
    errorTitle->setProperty("textStyle", QStringLiteral("title"));
    errorLayout->addWidget(errorTitle, 0, Qt::AlignCenter);
    m_errorLabel = new QLabel(m_errorView);
    m_errorLabel->setObjectName(QStringLiteral("machineFormErrorText"));
    // Failure text is shown literally; left to itself QLabel would guess from the content and
    // could render it as rich text.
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
    // Keeps the scroll area itself out of the focus chain, so Tab goes from field to field.
    scroll->setFocusPolicy(Qt::NoFocus);
    m_formView = new QWidget(scroll);
    auto* outer = new QHBoxLayout(m_formView);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* card = new QFrame(m_formView);
    card->setObjectName(QStringLiteral("machineFormCard"));
    card->setMaximumWidth(600);
    card->setProperty("box", QStringLiteral("outlinedCard"));
    outer->addStretch(0);
    outer->addWidget(card, 1, Qt::AlignTop);
    outer->addStretch(0);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(20, 16, 20, 20);
    form->setSpacing(8);

    // A page already shows its title and a way back in the bar above.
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
    // Set before toggled is connected, so taking over the controller's value doesn't send it back.
    m_switch->setChecked(m_controller->knowsSerial());
    m_switch->setAccessibleDescription(MachineTexts::knowSerialHint());
    form->addWidget(m_switch);
    auto* switchHint = new QLabel(MachineTexts::knowSerialHint(), card);
    switchHint->setProperty("textStyle", QStringLiteral("muted"));
    switchHint->setWordWrap(true);
    form->addWidget(switchHint);
    connect(m_switch, &QCheckBox::toggled, m_controller, &MachineFormController::setKnowsSerial);

    // This group and the generated one below stand for the same value; redraw() shows exactly one
    // of them, depending on whether the serial is known.
    m_serialGroup = new QWidget(card);
    auto* serialLayout = new QVBoxLayout(m_serialGroup);
    serialLayout->setContentsMargins(0, 4, 0, 0);
    m_serial = new QLineEdit(m_serialGroup);
    m_serial->setObjectName(QStringLiteral("serialInput"));
    m_serial->setAccessibleName(MachineTexts::serialLabel());
    // Also done ahead of the textChanged connection: the stored serial of an edited machine is not
    // checked merely because the form opens.
    if (m_inputs.machine)
        m_serial->setText(m_inputs.machine->serialNumber);
    serialLayout->addWidget(fieldLabel(QStringLiteral("numbers"), MachineTexts::serialLabel(), m_serial,
                                       m_serialGroup));
    serialLayout->addWidget(m_serial);
    // The message is fixed and starts hidden. save() shows it when the serial is required but
    // blank, and the next edit hides it again.
    m_serialError = new QLabel(MachineTexts::serialRequired(), m_serialGroup);
    m_serialError->setObjectName(QStringLiteral("serialError"));
    m_serialError->setProperty("textStyle", QStringLiteral("error"));
    m_serialError->hide();
    serialLayout->addWidget(m_serialError);
    // Each edit passes the full text to the controller; whether the duplicate warning appears is
    // decided there and read back in redraw().
    connect(m_serial, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_serialError->hide();
        m_controller->checkSerial(text);
    });
    // Enter takes the same path as the primary button, so the checks have to sit in save() and not
    // in the button's state.
    connect(m_serial, &QLineEdit::returnPressed, this, &MachineFormContent::save);
    form->addWidget(m_serialGroup);

    m_generatedGroup = new QWidget(card);
    auto* generatedLayout = new QVBoxLayout(m_generatedGroup);
    generatedLayout->setContentsMargins(0, 4, 0, 0);
    m_generated = new QLineEdit(m_generatedGroup);
    m_generated->setObjectName(QStringLiteral("generatedUidInput"));
    // Only a display: redraw() writes the controller's generated value into it, and the user can
    // neither edit nor focus it.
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

    m_duplicateBox = tintedBox(QStringLiteral("duplicateWarning"), QStringLiteral("caution"), card);
    auto* duplicateLayout = new QHBoxLayout(m_duplicateBox);
    duplicateLayout->addWidget(iconLabel(QStringLiteral("warning"), m_duplicateBox, Theme::caution()), 0,
                               Qt::AlignTop);
    auto* duplicateText = new QLabel(MachineTexts::duplicateWarning(), m_duplicateBox);
    duplicateText->setObjectName(QStringLiteral("duplicateWarningText"));
    duplicateText->setWordWrap(true);
    duplicateLayout->addWidget(duplicateText, 1);
    form->addWidget(m_duplicateBox);

    // Built once from the machine passed in, and only when it has a pending serial. redraw()
    // doesn't touch this box, so it keeps its texts while the form is open.
    if (isEditMode() && m_inputs.machine->pendingSerial) {
        const Machine& machine = *m_inputs.machine;
        QFrame* pending = tintedBox(QStringLiteral("pendingSerialBox"), QStringLiteral("pending"), card);
        auto* pendingLayout = new QHBoxLayout(pending);
        pendingLayout->addWidget(iconLabel(QStringLiteral("schedule"), pending, Theme::warning()), 0,
                                 Qt::AlignTop);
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
        // The date is optional on its own, so a pending serial without one simply has a line less.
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

    // Adds a labelled box to the form and returns it. The reference captures are fine because the
    // lambda is used only within this method.
    const auto addChoice = [&](const QString& name, const QString& icon, const QString& text) {
        auto* box = new SearchableComboBox(card);
        box->setObjectName(name);
        box->setAccessibleName(text);
        // The popup list is a separate widget and needs the accessible name as well.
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
    // currentIndexChanged also fires when code changes the box, so all three handlers ignore it
    // while fillChoices() is at work; otherwise a refill would reach the controller as if the user
    // had chosen.
    connect(m_typeBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            m_controller->setMachineType(chosenId(m_typeBox));
    });
    connect(m_clientBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            m_controller->setClient(chosenId(m_clientBox));
    });
    connect(m_locationBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            m_controller->setLocation(chosenId(m_locationBox));
    });

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 12, 0, 0);
    buttons->addStretch(1);
    m_cancel = new QPushButton(AppSharedLocalizations::cancel(), card);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { goBack(false); });
    buttons->addWidget(m_cancel);
    m_primary = new QPushButton(isEditMode() ? AppLocalizations::update() : AppLocalizations::create(), card);
    m_primary->setObjectName(QStringLiteral("formPrimary"));
    m_primary->setProperty("variant", QStringLiteral("filled"));
    m_primary->setDefault(true);
    connect(m_primary, &QPushButton::clicked, this, &MachineFormContent::save);
    // A child of the button but in no layout, so redraw() has to place it by hand.
    auto* spinner = new CircularSpinner(m_primary);
    spinner->setFixedSize(20, 20);
    spinner->hide();
    m_primarySpinner = spinner;
    buttons->addWidget(m_primary);
    form->addLayout(buttons);

    // The form's layout is complete by now; QScrollArea wants the layout in place before it is
    // given the widget.
    scroll->setWidget(m_formView);
    m_stack->addWidget(scroll);
    return m_stack;
}

void MachineFormContent::reload() {
    m_controller->reload();
}

void MachineFormContent::fillChoices() {
    // Marks the index changes that follow as the form's own. If the user picks another client, for
    // instance, the controller's change can bring new locations; refilling that box moves its
    // index, and without the flag this would go back to setLocation() in the middle of the update.
    m_filling = true;
    // Each box has its own record of the entries last shown, so new locations don't cause the
    // types or clients to be rebuilt.
    fillBox(m_typeBox, m_controller->machineTypeItems(), m_controller->machineTypeId(), m_shownTypes);
    fillBox(m_clientBox, m_controller->clientItems(), m_controller->clientId(), m_shownClients);
    fillBox(m_locationBox, m_controller->locationItems(), m_controller->locationId(), m_shownLocations);
    m_filling = false;
}

// Sets every changing part from the controller's state and remembers nothing itself, so it can run
// at any time and any number of times. Until buildBody() has created the stack it does nothing.
void MachineFormContent::redraw() {
    if (m_stack == nullptr)
        return;
    // Loading is tested first, so a retry shows the spinner even if a failure were still recorded;
    // the form appears only when neither holds.
    const LoadState* load = m_controller->loadState();
    if (load->isLoading())
        m_stack->setCurrentWidget(m_progress);
    else if (load->hasFailure()) {
        m_errorLabel->setText(load->failureText());
        m_stack->setCurrentWidget(m_errorView);
    } else
        m_stack->setCurrentIndex(2);
    const bool knows = m_controller->knowsSerial();
    const bool saving = m_controller->isSaving();
    const bool edit = isEditMode();
    m_serialGroup->setVisible(knows);
    m_generatedGroup->setVisible(!knows);
    m_generated->setText(generatedUid());
    m_duplicateBox->setVisible(m_controller->duplicateSerial().has_value());
    // A location can be picked only once a client is chosen.
    m_locationBox->setEnabled(m_controller->clientId().has_value());
    m_cancel->setEnabled(!saving);
    m_primary->setEnabled(!saving);
    // While saving, the spinner takes the place of the text. The accessible name is set separately
    // so that a screen reader still finds a named button.
    m_primary->setText(saving ? QString() : (edit ? AppLocalizations::update() : AppLocalizations::create()));
    m_primary->setAccessibleName(edit ? AppLocalizations::update() : AppLocalizations::create());
    m_primarySpinner->setVisible(saving);
    // Centres the 20 pixel spinner with the button's present size: on a button of 100 by 36 it
    // lands at (40, 8).
    if (saving)
        m_primarySpinner->move((m_primary->width() - 20) / 2, (m_primary->height() - 20) / 2);
}

void MachineFormContent::save() {
    const LoadState* load = m_controller->loadState();
    // Enter in the serial field arrives here whatever the button's state, so a second save, or one
    // before the data has loaded, is turned away here.
    if (m_controller->isSaving() || load->isLoading() || load->hasFailure())
        return;
    // Spaces alone count as blank. A serial is demanded only when the user says it is known; a
    // generated one needs no input.
    if (m_controller->knowsSerial() && m_serial->text().trimmed().isEmpty()) {
        m_serialError->show();
        m_serial->setFocus();
        return;
    }
    // The text goes over as typed: the trimming above serves only the test.
    m_controller->startSave(m_serial->text());
}

void MachineFormContent::savedBy(const QString& previousSerial, const Machine& machine) {
    // After the save has unwound: the host may delete the form.
    QTimer::singleShot(0, this, [this, previousSerial, machine] {
        if (m_inputs.onSaved) {
            // The callback is copied to the stack because it may delete the form, and m_inputs
            // with it, while it is still running. For the same reason no member is used after the
            // call. It also replaces goBack(): whoever sets onSaved decides what happens to the
            // form.
            const auto onSaved = m_inputs.onSaved;
            onSaved(previousSerial, machine);
            return;
        }
        redraw();
        goBack(true);
    });
}

// Leaves the form by the first way that applies: the cancel callback, the navigator, then the
// host. The callback is for leaving without saving only; after a save the call goes on to the page
// or host branch.
void MachineFormContent::goBack(bool saved) {
    if (m_inputs.onCancel && !saved) {
        // Copied before the call for the same reason as onSaved in savedBy().
        const auto onCancel = m_inputs.onCancel;
        onCancel();
        return;
    }
    if (m_kind == Host::page) {
        // The page below receives true after a save and an invalid QVariant after a cancel, so it
        // can tell whether anything changed. Without a navigator nothing happens.
        if (Navigator* navigator = Navigator::instance())
            navigator->pop(saved ? QVariant(true) : QVariant());
        return;
    }
    if (m_host != nullptr)
        m_host->goBack();
}
