/*
 * Shows one pane as a page of its own, found by route in the pane table and built with the same
 * buildPane() the dashboard uses. The page owns a host that turns the pane's requests into moves
 * of the window's navigator. That host is created before the pane and must outlive it.
 */
#include "ui/app/pane_page.h"

#include "ui/app/pane_table.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/pane_host.h"

#include <QDebug>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Panes on route pages move through the window's navigator.
class RoutePaneHost : public PaneHost {
public:
    // The page is held through a QPointer, so anchor() gives null once it is gone.
    RoutePaneHost(QWidget* page, QVariant argument) : m_page(page), m_argument(std::move(argument)) {}

    void navigateTo(Pane pane, const QVariant& argument) override {
        const QString route = paneRoute(pane, argument);
        if (route.isEmpty()) {
            // The home panes live in the dashboard only.
            qWarning().noquote() << QStringLiteral("[Navigator] pane %1 has no route of its own").arg(paneIndex(pane));
            return;
        }
        openRoute(route, argument);
    }

    void openPlanning(Pane pane) override { navigateTo(pane, {}); }

    void goBack() override {
        if (Navigator* navigator = Navigator::instance())
            navigator->pop();
    }

    QVariant arguments() const override { return m_argument; }

protected:
    QWidget* anchor() const override { return m_page; }

private:
    QPointer<QWidget> m_page;
    QVariant m_argument;
};

} // namespace

PanePage::PanePage(const QString& route, const QVariant& argument, QWidget* parent)
    : QWidget(parent), m_host(std::make_unique<RoutePaneHost>(this, argument)) {
    const PaneRow* row = paneRowForRoute(route);
    if (row == nullptr)
        throw std::invalid_argument("No pane at route " + route.toStdString());
    setObjectName(QStringLiteral("panePage"));
    setProperty("route", route);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PaneServices services = paneServices(row->pane, m_host.get(), argument);
    services.ownRoute = true;
    m_pane = buildPane(services, this);
    layout->addWidget(m_pane);
}

// The pane goes before its host.
PanePage::~PanePage() {
    // Members are destroyed before ~QWidget deletes the children. Left to its parent, the pane
    // would still be alive after m_host, to which it was given a raw pointer.
    delete m_pane;
}
