/*
 * Shows one page of a stack according to the load state: progress, connection panel, error view or
 * content. The state's change signal and the setters all end in redraw, which reads the state
 * afresh and is the one place that switches pages. Retry only calls the reload function, so the
 * page changes once the load state signals. Progress over existing content is drawn by an overlay,
 * a sibling of the stack created on first use, while the content page stays current.
 */
#include "ui/widgets/status_pane.h"

#include "domain/l10n/app_localizations.h"
#include "domain/status/connection_error.h"
#include "domain/status/load_state.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/circular_spinner.h"
#include "ui/widgets/connection_error_widget.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

StatusPane::StatusPane(LoadState* state, QWidget* content, std::function<void()> reload, QWidget* parent)
    : QWidget(parent), m_state(state), m_reload(std::move(reload)),
      m_format([](const QString& text) { return AppLocalizations::errorGeneric(text); }),
      m_stack(new QStackedWidget(this)), m_content(content) {
    setObjectName(QStringLiteral("statusPane"));

    m_progressPage = new QWidget(m_stack);
    m_spinner = new CircularSpinner(m_progressPage);
    m_spinner->setObjectName(QStringLiteral("statusPaneSpinner"));
    auto* progress = new QVBoxLayout(m_progressPage);
    progress->addStretch(1);
    progress->addWidget(m_spinner, 0, Qt::AlignCenter);
    progress->addStretch(1);

    m_errorPage = buildErrorView();
    m_stack->addWidget(m_progressPage);
    m_stack->addWidget(m_errorPage);
    m_stack->addWidget(m_content);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    // A pane without a state is allowed: redraw then finds neither progress nor failure and shows
    // the content.
    if (m_state)
        connect(m_state, &LoadState::changed, this, &StatusPane::redraw);
    redraw();
}

QWidget* StatusPane::buildErrorView() {
    auto* page = new QWidget(m_stack);
    page->setObjectName(QStringLiteral("statusPaneError"));
    auto* icon = new QLabel(page);
    icon->setPixmap(
        materialIcon(QStringLiteral("error_outline"), Theme::failureIcon(), 64).pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);

    m_errorMessage = new QLabel(page);
    m_errorMessage->setObjectName(QStringLiteral("statusPaneErrorMessage"));
    // The text comes from a failure, possibly from the server: never rich text.
    m_errorMessage->setTextFormat(Qt::PlainText);
    m_errorMessage->setWordWrap(true);
    m_errorMessage->setAlignment(Qt::AlignCenter);
    m_errorMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_retryButton =
        new QPushButton(materialIcon(QStringLiteral("refresh"), palette().buttonText().color(), 18),
                        AppSharedLocalizations::retry(), page);
    m_retryButton->setObjectName(QStringLiteral("statusPaneRetry"));
    connect(m_retryButton, &QPushButton::clicked, this, &StatusPane::retry);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(16);
    layout->addStretch(1);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(m_errorMessage);
    layout->addWidget(m_retryButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

void StatusPane::setErrorMessage(std::function<QString(const QString&)> format) {
    m_format = std::move(format);
    redraw();
}

// An empty reload function makes Retry do nothing; calling it unchecked would throw
// std::bad_function_call.
void StatusPane::retry() {
    if (m_reload)
        m_reload();
}

namespace {

// The window colour of the current theme, translucent: the content shows
// through, dimmed. Clicks on it stop here, never reaching the content.
class Scrim : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QColor color = palette().color(QPalette::Window);
        color.setAlphaF(0.6);
        QPainter(this).fillRect(rect(), color);
    }
};

// A round chip of the base colour holding a small spinner; the pointer goes
// through it to the content below.
class CornerChip : public QWidget {
public:
    explicit CornerChip(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kSize, kSize);
    }
    static constexpr int kSize = 40;
    static constexpr int kInset = 16;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(palette().color(QPalette::Base));
        // Half a pixel in on each side keeps the 1 pixel outline from being cut off: the 40 by 40
        // chip gets an ellipse running from 0.5 to 39.5.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

void StatusPane::setConnectionPanel(bool shown) {
    m_connectionPanelShown = shown;
    redraw();
}

// The overlay is built when first wanted and rebuilt only for another style. Turning the feature
// off keeps the widget for later use, and the redraw at the end hides it.
void StatusPane::setProgressOverContent(bool over, OverContent style, std::function<bool()> stillCurrent) {
    m_progressOverContent = over;
    m_overWhile = std::move(stillCurrent);
    if (over && (m_overlay == nullptr || m_overStyle != style)) {
        delete m_overlay;
        // redraw sets the content's enabled state only in the dimmed style, so content disabled by
        // the old overlay would stay disabled after a switch to the corner style.
        m_content->setEnabled(true);
        m_overStyle = style;
        QWidget* holder = style == OverContent::dimmed ? static_cast<QWidget*>(new Scrim(this))
                                                       : static_cast<QWidget*>(new CornerChip(this));
        m_overlay = holder;
        m_overlay->setObjectName(QStringLiteral("statusPaneOverlay"));
        auto* spinner = new CircularSpinner(m_overlay);
        spinner->setObjectName(QStringLiteral("statusPaneOverlaySpinner"));
        auto* layout = new QVBoxLayout(m_overlay);
        if (style == OverContent::corner) {
            layout->setContentsMargins(8, 8, 8, 8);
            // 40 - 16 = 24 pixels, which is what the 8 pixel margins on both sides leave free.
            spinner->setFixedSize(CornerChip::kSize - 16, CornerChip::kSize - 16);
            layout->addWidget(spinner, 0, Qt::AlignCenter);
        } else {
            layout->addStretch(1);
            layout->addWidget(spinner, 0, Qt::AlignCenter);
            layout->addStretch(1);
        }
        m_overlay->hide();
    }
    redraw();
}

void StatusPane::placeOverlay() {
    // In a pane of 400 by 300 the chip goes to x = (400 - 40) / 2 = 180 and y = 300 - 40 - 16 =
    // 244.
    if (m_overStyle == OverContent::corner)
        // Centred at the bottom: a card's or a row's buttons sit at its right
        // end, and the top row is where the keyboard usually is.
        m_overlay->move((width() - CornerChip::kSize) / 2, height() - CornerChip::kSize - CornerChip::kInset);
    else
        m_overlay->setGeometry(rect());
}

bool StatusPane::showsProgressOverlay() const {
    // isHidden reads the overlay's own flag, so the answer is right even while the pane or its
    // window is not on screen, where isVisible would be false.
    return m_overlay != nullptr && !m_overlay->isHidden();
}

void StatusPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The overlay belongs to no layout and has to follow the pane's size by hand.
    if (m_overlay)
        placeOverlay();
}

void StatusPane::redraw() {
    const LoadState* state = m_state;
    const bool progress = state && state->showsProgress();
    // m_contentShown still tells what was on screen before this load, because the progress branch
    // below returns without touching it. Several change signals during one load therefore keep the
    // overlay, while a load after a failure gets the full indicator. An empty m_overWhile counts
    // as still current.
    const bool overlay =
        progress && m_progressOverContent && m_contentShown && (!m_overWhile || m_overWhile());
    if (m_overlay) {
        // Dimmed, stale rows take no click or key while the new ones load.
        if (m_overStyle == OverContent::dimmed)
            m_content->setEnabled(!overlay);
        placeOverlay();
        m_overlay->setVisible(overlay);
        if (overlay)
            m_overlay->raise();
    }
    if (progress) {
        // The body is reported as progress even when the content page stays current under the
        // overlay.
        m_body = Body::progress;
        m_stack->setCurrentWidget(overlay ? m_content : m_progressPage);
        return;
    }
    // Cleared for both kinds of failure; only the content branch at the end sets it again.
    m_contentShown = false;
    const std::exception_ptr failure = state ? state->failure() : nullptr;
    if (failure && m_connectionPanelShown && isConnectionError(failure)) {
        m_body = Body::connectionError;
        // Two exception pointers are equal only when they refer to the same exception object, so a
        // redraw for the same failure keeps its panel and a new failure builds another.
        if (!m_connectionPanel || m_connectionFailure != failure) {
            // The old panel may be the sender of the Retry that led here.
            if (m_connectionPanel)
                m_connectionPanel->deleteLater();
            // The member moves to the new panel at once, while the old one stays in the stack
            // until the event loop deletes it.
            m_connectionPanel = ConnectionErrorWidget::fromError(
                failure, [this] { retry(); }, m_stack);
            m_connectionFailure = failure;
            m_stack->addWidget(m_connectionPanel);
        }
        m_stack->setCurrentWidget(m_connectionPanel);
        return;
    }
    if (failure) {
        m_body = Body::error;
        // A failure is read only from a non-null state, so state can be dereferenced here. An
        // empty format function falls back to the plain failure text.
        m_errorMessage->setText(m_format ? m_format(state->failureText()) : state->failureText());
        m_stack->setCurrentWidget(m_errorPage);
        return;
    }
    m_body = Body::content;
    m_contentShown = true;
    m_stack->setCurrentWidget(m_content);
}
