#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>

class PaneHost;

// The page of a pane's own route ("/clients", "/about" …): the same pane the
// dashboard shows, built with the sidebar counted as visible and no toggle,
// hosted by the window's navigator (opening a pane pushes its route, going
// back pops this one). The route argument is the pane's argument.
class PanePage : public QWidget {
    Q_OBJECT
public:
    // `route` must be one of the pane table's routes.
    explicit PanePage(const QString& route, const QVariant& argument = {}, QWidget* parent = nullptr);
    ~PanePage() override;

    QWidget* pane() const { return m_pane; }
    PaneHost* host() const { return m_host.get(); }

private:
    std::unique_ptr<PaneHost> m_host;
    QPointer<QWidget> m_pane;
};
