/*
 * Switches a stack of pages to match the state of the planning controller. The constructor builds
 * the progress, error and no-data pages once and adds the screen's content beside them; redraw()
 * then chooses the page on each controller signal and records the choice in m_body. The connection
 * panel is the exception: it is created when first needed and replaced when the failure changes.
 */
#include "ui/route_planning/planning_body.h"

#include "domain/l10n/app_localizations.h"
#include "domain/route_planning/route_planning_controller.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/theme/icons.h"
#include "ui/theme/material_colors.h"
#include "ui/widgets/circular_spinner.h"
#include "ui/widgets/connection_error_widget.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

PlanningBody::PlanningBody(RoutePlanningController* controller, QWidget* content, bool connectionPanel,
                           QWidget* parent)
    : QWidget(parent), m_controller(controller), m_connectionPanel(connectionPanel),
      m_stack(new QStackedWidget(this)), m_content(content) {
    setObjectName(QStringLiteral("planningBody"));

    m_progressPage = new QWidget(m_stack);
    auto* spinner = new CircularSpinner(m_progressPage);
    spinner->setObjectName(QStringLiteral("planningProgress"));
    spinner->setFixedSize(40, 40);
    auto* progressLayout = new QVBoxLayout(m_progressPage);
    progressLayout->addWidget(spinner, 0, Qt::AlignCenter);

    m_errorPage = new QWidget(m_stack);
    auto* icon = new QLabel(m_errorPage);
    icon->setPixmap(
        materialIcon(QStringLiteral("error_outline"), MaterialColors::red(300), 64).pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    m_errorText = new QLabel(m_errorPage);
    m_errorText->setObjectName(QStringLiteral("planningErrorText"));
    // Error text comes from elsewhere, so any markup in it is shown literally.
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    m_errorText->setAlignment(Qt::AlignCenter);
    auto* retry = new QPushButton(materialIcon(QStringLiteral("refresh"), palette().buttonText().color(), 18),
                                  AppSharedLocalizations::retry(), m_errorPage);
    retry->setObjectName(QStringLiteral("planningRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { m_controller->loadWeekData(); });
    auto* errorLayout = new QVBoxLayout(m_errorPage);
    errorLayout->addStretch(1);
    errorLayout->addWidget(icon, 0, Qt::AlignHCenter);
    errorLayout->addWidget(m_errorText);
    errorLayout->addWidget(retry, 0, Qt::AlignHCenter);
    errorLayout->addStretch(1);

    m_noDataPage = new QLabel(AppLocalizations::noData(), m_stack);
    m_noDataPage->setObjectName(QStringLiteral("planningNoData"));
    static_cast<QLabel*>(m_noDataPage)->setAlignment(Qt::AlignCenter);

    // The content leaves the parent it was built with and is owned by the stack from here on.
    m_content->setParent(m_stack);
    for (QWidget* page : {m_progressPage, m_errorPage, m_noDataPage, m_content})
        m_stack->addWidget(page);
    m_busyBar = new QProgressBar(this);
    m_busyBar->setObjectName(QStringLiteral("planningBusyBar"));
    // An empty range makes the bar run without a percentage, as the controller reports no progress
    // figure here.
    m_busyBar->setRange(0, 0);
    m_busyBar->setTextVisible(false);
    m_busyBar->setFixedHeight(3);
    m_busyBar->setAccessibleName(tr("Working…"));
    m_busyBar->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_busyBar);
    layout->addWidget(m_stack);

    // All four signals lead to the same method, which reads everything afresh from the controller,
    // so the order in which they arrive does not affect the final page.
    connect(controller, &RoutePlanningController::isLoadingChanged, this, &PlanningBody::redraw);
    connect(controller, &RoutePlanningController::errorMessageChanged, this, &PlanningBody::redraw);
    connect(controller, &RoutePlanningController::lastErrorChanged, this, &PlanningBody::redraw);
    connect(controller, &RoutePlanningController::stateChanged, this, &PlanningBody::redraw);
    // The controller is shared and may already hold a week or an error, for which no further
    // signal would come.
    redraw();
}

void PlanningBody::redraw() {
    const std::exception_ptr failure = m_controller->lastError();
    // The content stays under the busy bar only if the week on screen is the selected one and no
    // error text is set. A retry that starts while the error text is still set therefore shows the
    // progress page, not the old error.
    const bool busyOverContent = m_controller->isLoading() && m_controller->showsSelectedWeek() &&
                                 m_controller->errorMessage().isEmpty();
    m_busyBar->setVisible(busyOverContent);
    if (m_controller->isLoading() && !busyOverContent) {
        m_body = Body::progress;
        m_stack->setCurrentWidget(m_progressPage);
    } else if (!m_controller->errorMessage().isEmpty()) {
        // The failure is tested for null first, since an error text can be set without a stored
        // exception; such errors get the plain error page.
        if (m_connectionPanel && failure && ConnectionErrorWidget::isConnectionError(failure)) {
            m_body = Body::connectionError;
            // One panel per failure: its kind depends on the failure's text.
            if (!m_connection || m_connectionFailure != failure) {
                // On the first failure the pointer is null and the delete does nothing. Later the
                // old panel leaves the stack as it is destroyed.
                delete m_connection;
                // The retry callback captures this local pointer, so it depends on the controller
                // and not on the body.
                RoutePlanningController* controller = m_controller;
                m_connection = ConnectionErrorWidget::fromError(
                    failure, [controller] { controller->loadWeekData(); }, m_stack);
                m_connection->setObjectName(QStringLiteral("planningConnectionPanel"));
                // Holding the pointer keeps the exception alive, so a later failure cannot reuse
                // its address and be taken for the same one. Repeated redraws for one failure keep
                // the same panel.
                m_connectionFailure = failure;
                m_stack->addWidget(m_connection);
            }
            m_stack->setCurrentWidget(m_connection);
        } else {
            m_body = Body::error;
            m_errorText->setText(AppSharedLocalizations::error() + QStringLiteral(": ") +
                                 m_controller->errorMessage());
            m_stack->setCurrentWidget(m_errorPage);
        }
    } else if (!m_controller->state()) {
        // Reached only when nothing is loading and no error text is set, so the state is simply
        // not there yet.
        m_body = Body::noData;
        m_stack->setCurrentWidget(m_noDataPage);
    } else {
        m_body = Body::content;
        m_stack->setCurrentWidget(m_content);
    }
}
