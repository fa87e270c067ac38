#include "ui/auth/pairing_screen.h"

#include "domain/auth/pairing_controller.h"
#include "domain/auth/pairing_display.h"
#include "shared/l10n/app_shared_localizations.h"
#include "shared/utils/clock.h"
#include "ui/widgets/circular_spinner.h"
#include "ui/navigation/service_registry.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Wrapping is on by default, so pages with longer texts give their label a fixed or minimum width,
// and the pairing code, which must stay on one line, turns it off again.
QLabel* centredLabel(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Messages and codes come from the activation server: shown as written,
    // never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* iconLabel(const QString& objectName, const QString& glyph, const QColor& color, int size,
                  QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(materialIcon(glyph, color, size).pixmap(size, size));
    return label;
}

// A page whose content sits in the middle, at a readable width.
QVBoxLayout* centredColumn(QWidget* page) {
    auto* outer = new QHBoxLayout(page);
    outer->addStretch(1);
    auto* column = new QVBoxLayout;
    column->addStretch(1);
    outer->addLayout(column, 0);
    outer->addStretch(1);
    page->setMinimumWidth(0);
    return column;
}

// Balances the stretch that centredColumn() put at the top. Call it after the last widget: without
// it the content would be pushed to the bottom of the page.
void closeColumn(QVBoxLayout* column) {
    column->addStretch(1);
}

} // namespace

PairingScreen::PairingScreen(PairingController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("pairingScreen"));
    // The lookup may find nothing either, so the pointer is tested again once the pages exist.
    if (!m_controller)
        m_controller = ServiceRegistry::instance().find<PairingController>();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Flat app bar, title at the start.
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pairingAppBar"));
    bar->setProperty("appBar", true);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(24, 16, 24, 16);
    auto* title = new QLabel(tr("Device Activation"), bar);
    title->setObjectName(QStringLiteral("pairingTitle"));
    title->setProperty("textStyle", QStringLiteral("title"));
    barLayout->addWidget(title);
    barLayout->addStretch(1);
    layout->addWidget(bar);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pairingPages"));
    layout->addWidget(m_pages, 1);
    buildPages();

    // Created before the early return below, because isCountingDown() and the destructor use the
    // timer without a null check.
    m_countdownTimer = new QTimer(this);
    m_countdownTimer->setInterval(1000);
    connect(m_countdownTimer, &QTimer::timeout, this, &PairingScreen::updateCountdown);

    if (!m_controller) {
        // Only reachable when the route's binding is missing: say so rather than spin forever.
        qCritical().noquote() << "[PairingScreen] PairingController is not registered";
        // Without a controller there is nothing to start again, so the button is hidden and the
        // message asks for a restart.
        m_errorMessage->setText(tr("Activation is not available. Restart the application."));
        m_retryButton->hide();
        m_pages->setCurrentWidget(m_errorPage);
        return;
    }
    // Connected before startPairing() is called, so that changes it reports right away are not
    // missed.
    connect(m_controller, &PairingController::stateChanged, this, &PairingScreen::redraw);
    connect(m_controller, &PairingController::pairingCodeChanged, this, &PairingScreen::redraw);
    connect(m_controller, &PairingController::errorMessageChanged, this, &PairingScreen::redraw);
    connect(m_controller, &PairingController::expiryChanged, this, &PairingScreen::onExpiryChanged);
    // The signals tell of later changes only. These two calls show what the controller already
    // holds, such as a code and an expiry from a pairing begun earlier.
    redraw();
    onExpiryChanged();
    // Not awaited: the controller reports through its observable values.
    m_tasks.start(m_controller->startPairing());
}

PairingScreen::~PairingScreen() {
    // The timer is a child object, deleted by the QWidget destructor that runs after this body, so
    // the pointer is still valid here.
    m_countdownTimer->stop();
}

void PairingScreen::buildPages() {
    const QColor primary = Theme::primary();

    // Progress: idle, starting, claiming.
    m_progressPage = new QWidget(m_pages);
    m_progressPage->setObjectName(QStringLiteral("pairingProgressPage"));
    {
        QVBoxLayout* column = centredColumn(m_progressPage);
        auto* spinner = new CircularSpinner(m_progressPage);
        spinner->setObjectName(QStringLiteral("pairingSpinner"));
        spinner->setColor(primary);
        column->addWidget(spinner, 0, Qt::AlignHCenter);
        column->addSpacing(16);
        m_progressMessage = centredLabel(QStringLiteral("pairingProgressMessage"), m_progressPage);
        m_progressMessage->setMinimumWidth(360);
        column->addWidget(m_progressMessage);
        closeColumn(column);
    }
    m_pages->addWidget(m_progressPage);

    // Waiting for approval: instruction, code, countdown, progress bar.
    m_waitingPage = new QWidget(m_pages);
    m_waitingPage->setObjectName(QStringLiteral("pairingWaitingPage"));
    {
        QVBoxLayout* column = centredColumn(m_waitingPage);
        auto* instruction = centredLabel(QStringLiteral("pairingInstruction"), m_waitingPage);
        instruction->setText(tr("Give this code to your administrator to activate this device."));
        instruction->setProperty("textStyle", QStringLiteral("large"));
        // Wrapped text takes the width it is given, not its own hint.
        instruction->setFixedWidth(520);
        column->addWidget(instruction, 0, Qt::AlignHCenter);
        column->addSpacing(32);

        auto* codeBox = new QFrame(m_waitingPage);
        codeBox->setObjectName(QStringLiteral("pairingCodeBox"));
        codeBox->setProperty("box", QStringLiteral("highlight"));
        auto* boxLayout = new QVBoxLayout(codeBox);
        boxLayout->setContentsMargins(40, 24, 40, 24);
        m_code = centredLabel(QStringLiteral("pairingCode"), codeBox);
        m_code->setWordWrap(false);
        QFont codeFont = m_code->font();
        codeFont.setPixelSize(48);
        codeFont.setBold(true);
        codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 8);
        m_code->setFont(codeFont);
        m_code->setProperty("textStyle", QStringLiteral("code"));
        boxLayout->addWidget(m_code);
        column->addWidget(codeBox, 0, Qt::AlignHCenter);
        column->addSpacing(24);

        m_countdown = centredLabel(QStringLiteral("pairingCountdown"), m_waitingPage);
        m_countdown->setProperty("textStyle", QStringLiteral("emphasis"));
        column->addWidget(m_countdown, 0, Qt::AlignHCenter);
        column->addSpacing(32);

        auto* bar = new QProgressBar(m_waitingPage);
        bar->setObjectName(QStringLiteral("pairingProgressBar"));
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedWidth(320);
        bar->setMaximumHeight(6);
        column->addWidget(bar, 0, Qt::AlignHCenter);
        closeColumn(column);
    }
    m_pages->addWidget(m_waitingPage);

    // Completed, until the dashboard replaces this screen.
    m_successPage = new QWidget(m_pages);
    m_successPage->setObjectName(QStringLiteral("pairingSuccessPage"));
    {
        QVBoxLayout* column = centredColumn(m_successPage);
        column->addWidget(iconLabel(QStringLiteral("pairingSuccessIcon"), QStringLiteral("check_circle"),
                                    Theme::success(), 80, m_successPage),
                          0, Qt::AlignHCenter);
        column->addSpacing(16);
        m_successMessage = centredLabel(QStringLiteral("pairingSuccessMessage"), m_successPage);
        m_successMessage->setMinimumWidth(360);
        // A sheet of its own, polished at once: a hidden page that takes its
        // size only when it first shows lays the screen out again after the
        // code is drawn.
        m_successMessage->setStyleSheet(Theme::emphasisTextStyle());
        column->addWidget(m_successMessage);
        closeColumn(column);
    }
    m_pages->addWidget(m_successPage);

    // Error view: rejected, expired, error.
    m_errorPage = new QWidget(m_pages);
    m_errorPage->setObjectName(QStringLiteral("pairingErrorPage"));
    {
        QVBoxLayout* column = centredColumn(m_errorPage);
        column->addWidget(iconLabel(QStringLiteral("pairingErrorIcon"), QStringLiteral("error_outline"),
                                    Theme::alert(), 64, m_errorPage),
                          0, Qt::AlignHCenter);
        column->addSpacing(16);
        m_errorMessage = centredLabel(QStringLiteral("pairingErrorMessage"), m_errorPage);
        m_errorMessage->setFixedWidth(520);
        m_errorMessage->setStyleSheet(Theme::largeTextStyle());
        column->addWidget(m_errorMessage, 0, Qt::AlignHCenter);
        column->addSpacing(24);
        m_retryButton = new QPushButton(AppSharedLocalizations::retry(), m_errorPage);
        m_retryButton->setObjectName(QStringLiteral("pairingRetryButton"));
        m_retryButton->setIcon(
            materialIcon(QStringLiteral("refresh"), palette().color(QPalette::ButtonText), 18));
        connect(m_retryButton, &QPushButton::clicked, this, [this] {
            if (m_controller)
                m_tasks.start(m_controller->startPairing());
        });
        column->addWidget(m_retryButton, 0, Qt::AlignHCenter);
        closeColumn(column);
    }
    m_pages->addWidget(m_errorPage);
}

// Maps the controller's state to one page. Labels are filled before the page is switched, so a
// page never appears with the text of an earlier state. It also runs when just the code or the
// error message changes, so repeating it in the same state must stay harmless.
void PairingScreen::redraw() {
    if (!m_controller)
        return;
    const PairingState state = m_controller->state();
    // There is no default case, so compilers that check enum switches can point out a state added
    // later without a page.
    switch (state) {
    case PairingState::idle:
    case PairingState::starting:
    case PairingState::claiming:
        m_progressMessage->setText(pairingStateMessage(state));
        m_pages->setCurrentWidget(m_progressPage);
        break;
    case PairingState::waitingApproval:
        m_code->setText(formatPairingCode(m_controller->pairingCode()));
        // Refreshes the countdown at once; otherwise the page could open with the text of the last
        // tick, or with none before the first.
        updateCountdown();
        m_pages->setCurrentWidget(m_waitingPage);
        break;
    case PairingState::completed:
        m_successMessage->setText(pairingStateMessage(state));
        m_pages->setCurrentWidget(m_successPage);
        break;
    case PairingState::rejected:
    case PairingState::expired:
        m_errorMessage->setText(pairingStateMessage(state));
        m_pages->setCurrentWidget(m_errorPage);
        break;
    case PairingState::error:
        // Unlike rejected and expired, whose text follows from the state, this one shows the
        // message kept by the controller. A message that arrives after the state is picked up
        // through errorMessageChanged.
        m_errorMessage->setText(m_controller->errorMessage());
        m_pages->setCurrentWidget(m_errorPage);
        break;
    }
}

// Follows the expiry and not the visible page: onExpiryChanged() alone starts the timer, and the
// timer is stopped there or in the destructor.
bool PairingScreen::isCountingDown() const {
    return m_countdownTimer->isActive();
}

void PairingScreen::onExpiryChanged() {
    // Stopping first covers both outcomes: a cleared expiry leaves the timer off, and a new one
    // begins with a full interval.
    m_countdownTimer->stop();
    if (!m_controller || !m_controller->expiry().isValid())
        return;
    // The first tick comes 1000 ms after the start, so the label is filled now.
    updateCountdown();
    m_countdownTimer->start();
}

void PairingScreen::updateCountdown() {
    if (!m_controller)
        return;
    m_remainingSeconds = ::remainingSeconds(m_controller->expiry(), Clock::now());
    m_countdown->setText(pairingCountdown(m_remainingSeconds));
    const bool calm = countdownTone(m_remainingSeconds) == CountdownTone::calm;
    Theme::setStyleHook(m_countdown, "tone", calm ? QStringLiteral("neutral") : QStringLiteral("alert"));
}
