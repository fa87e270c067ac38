/*
 * Fills the shared about layout with this product's texts and icon and connects it to its
 * surroundings. The sidebar's visibility flows in through a signal, the wish to toggle it flows
 * out through a callback, and notices are handed to the pane host.
 */
#include "ui/settings/about_pane.h"

#include "domain/l10n/app_localizations.h"
#include "shared/ui/about_content.h"
#include "ui/widgets/sidebar_toggle.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

AboutInfo tavoPlinInfo() {
    return AboutInfo{
        QStringLiteral("Tavo Plin"),
        AppLocalizations::routeManagement(),
        AboutPane::tr("Desktop application for managing clients, machines and routes."),
        materialIcon(QStringLiteral("local_shipping"), Theme::primary(), 64),
        QStringLiteral("Tavo Plin"),
    };
}

} // namespace

AboutPane::AboutPane(const PaneServices& services, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("aboutPane"));
    SidebarToggle* sidebar = services.sidebar;
    // The content keeps the callback, so it holds a guarded pointer: once the sidebar is
    // destroyed, a call does nothing.
    QPointer<SidebarToggle> toggle(sidebar);
    std::function<void()> onToggle;
    if (sidebar != nullptr) {
        onToggle = [toggle] {
            if (toggle)
                toggle->toggle();
        };
    }
    // With no sidebar the content is told that one is visible and receives an empty callback.
    m_content = new AboutContent(tavoPlinInfo(), sidebar == nullptr || sidebar->isSidebarVisible(),
                                 std::move(onToggle), this);
    if (sidebar != nullptr)
        connect(sidebar, &SidebarToggle::sidebarVisibleChanged, m_content, &AboutContent::setSidebarVisible);
    PaneHost* host = services.host;
    connect(m_content, &AboutContent::noticeRequested, this, [host](const QString& text, int durationMs) {
        host->showNotice(text, NoticeStyle::standard, durationMs);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
}
