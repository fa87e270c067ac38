/*
 * Shows one pane as a page of its own. The constructor finds the pane by its route and builds it
 * with a host that turns the pane's requests into route changes. The host is made first, because
 * the pane's services carry a raw pointer to it.
 */
#include "ui/app/pane_page.h"

#include "domain/dashboard/dashboard_shell.h"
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
    RoutePaneHost(QWidget* page, QVariant argument) : m_page(page), m_argument(std::move(argument)) {}

    void navigateTo(int index, const QVariant& argument) override {
        const QString route = paneRoute(index, argument);
        if (route.isEmpty()) {
            // The home panes live in the dashboard only.
            qWarning().noquote() << QStringLiteral("[Navigator] pane %1 has no route of its own").arg(index);
            return;
        }
        openRoute(route, argument);
    }

    void openPlanning(const QString& name) override { navigateTo(planningPaneIndex(name), {}); }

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
    m_pane = buildPane(paneServices(row->index, m_host.get(), argument), this);
    layout->addWidget(m_pane);
}

// The pane goes before its host.
PanePage::~PanePage() {
    // The base class would delete this child only after the members are gone, so without this line
    // the pane would outlive m_host and keep a dangling pointer to it. As a QPointer, m_pane reads
    // as null if the pane was already deleted, and the delete then does nothing.
    delete m_pane;
}
