/*
 * Switches between a "No data" label and the planning screen according to whether the controller
 * holds a week. Both are pages of one stack, which is handed to StatusPane as its content;
 * redrawPages() picks the page at construction and on stateChanged.
 */
#include "ui/route_planning/planning_body.h"

#include "domain/l10n/app_localizations.h"
#include "domain/route_planning/route_planning_controller.h"
#include "shared/l10n/app_shared_localizations.h"

#include <QLabel>
#include <QStackedWidget>

namespace {

// "No data" and the screen, one at a time, as the status pane's content.
QStackedWidget* pagesFor(QWidget* screen) {
    auto* pages = new QStackedWidget;
    auto* noData = new QLabel(AppLocalizations::noData(), pages);
    noData->setObjectName(QStringLiteral("planningNoData"));
    noData->setAlignment(Qt::AlignCenter);
    // Must be added first: the constructor finds the label again as widget(0).
    pages->addWidget(noData);
    pages->addWidget(screen);
    return pages;
}

} // namespace

// The cast relies on content() giving back the stack made by pagesFor(). It needs `this->` because
// the parameter of the same name, the bare screen, hides the method.
PlanningBody::PlanningBody(RoutePlanningController* controller, QWidget* content, bool connectionPanel,
                           QWidget* parent)
    : StatusPane(
          controller->loadState(), pagesFor(content), [controller] { controller->reload(); }, parent),
      m_controller(controller), m_pages(static_cast<QStackedWidget*>(this->content())),
      m_noData(m_pages->widget(0)), m_screen(content) {
    setObjectName(QStringLiteral("planningBody"));
    setConnectionPanel(connectionPanel);
    // "Error", ": " and the text, as every planning screen words it.
    setErrorMessage([](const QString& text) -> QString {
        return AppSharedLocalizations::error() + QStringLiteral(": ") + text;
    });
    setProgressOverContent(true, OverContent::corner,
                           [controller] { return controller->showsSelectedWeek(); });
    connect(controller, &RoutePlanningController::stateChanged, this, &PlanningBody::redrawPages);
    // The controller is shared and may already hold a week, for which no further signal need come.
    redrawPages();
}

bool PlanningBody::showsNoData() const {
    return m_pages->currentWidget() == m_noData;
}

void PlanningBody::redrawPages() {
    m_pages->setCurrentWidget(m_controller->state() ? m_screen : m_noData);
}
