/*
 * Lays out a centred column of icon, title, message and Retry button for one of two failures. The
 * kind is fixed at construction and picks the icon and the texts; fromError first finds it from an
 * exception. Retry only runs the stored callback: the widget neither loads anything nor hides
 * itself.
 */
#include "ui/widgets/connection_error_widget.h"

#include "shared/l10n/app_shared_localizations.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConnectionErrorWidget::ConnectionErrorWidget(ConnectionErrorType type, std::function<void()> onRetry,
                                             QWidget* parent)
    : QWidget(parent), m_type(type), m_onRetry(std::move(onRetry)) {
    setObjectName(QStringLiteral("connectionErrorWidget"));
    // Every kind other than noNetwork gets the server icon and texts, so a new enum value would
    // show them too.
    const bool noNetwork = type == ConnectionErrorType::noNetwork;

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("connectionErrorIcon"));
    icon->setPixmap(
        materialIcon(noNetwork ? QStringLiteral("wifi_off") : QStringLiteral("cloud_off"), Theme::offlineIcon(), 80)
            .pixmap(80, 80));
    icon->setAlignment(Qt::AlignCenter);

    auto* title = new QLabel(noNetwork ? tr("No network connection") : tr("Server unavailable"), this);
    title->setObjectName(QStringLiteral("connectionErrorTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textStyle", QStringLiteral("panelTitle"));

    auto* message =
        new QLabel(noNetwork ? tr("Check your internet connection and try again.")
                             : tr("We're sorry, the server is temporarily unavailable. It will be "
                                  "back online very soon."),
                   this);
    message->setObjectName(QStringLiteral("connectionErrorMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    // Wraps within at most 420 pixels, narrower when the pane is.
    message->setMaximumWidth(420);
    message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    message->setProperty("textStyle", QStringLiteral("panelText"));

    auto* retry = new QPushButton(materialIcon(QStringLiteral("refresh"), palette().buttonText().color(), 18),
                                  AppSharedLocalizations::retry(), this);
    retry->setObjectName(QStringLiteral("connectionErrorRetry"));
    connect(retry, &QPushButton::clicked, this, [this] {
        // An empty callback is allowed: calling it unchecked would throw std::bad_function_call.
        if (m_onRetry)
            m_onRetry();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(16);
    // Equal stretches above and below keep the column in the vertical middle.
    layout->addStretch(1);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    auto* messageRow = new QHBoxLayout;
    // The 1:100:1 stretches give the message nearly the whole width until its maximum, then share
    // the rest equally. In a row 936 wide it takes 420 and about 258 stays on either side; aligned
    // like the title, it would keep to its size hint instead of filling the row.
    messageRow->addStretch(1);
    messageRow->addWidget(message, 100);
    messageRow->addStretch(1);
    layout->addLayout(messageRow);
    layout->addSpacing(8);
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

ConnectionErrorWidget* ConnectionErrorWidget::fromError(const std::exception_ptr& error,
                                                        std::function<void()> onRetry, QWidget* parent) {
    return new ConnectionErrorWidget(detectErrorType(error), std::move(onRetry), parent);
}
