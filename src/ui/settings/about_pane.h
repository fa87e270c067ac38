#pragma once

#include <QWidget>

class AboutContent;
struct PaneServices;

// This product's about view: the shared about layout (AboutContent) filled
// with Tavo Plin's name and texts. Named apart from the shared class it
// fills, which keeps the generic name. Pane 10 of the dashboard, and the
// pane of the page at "/about".
class AboutPane : public QWidget {
    Q_OBJECT
public:
    // Without a sidebar toggle (the standalone route) no "Show menu" shows.
    explicit AboutPane(const PaneServices& services, QWidget* parent = nullptr);

    AboutContent* content() const { return m_content; }

private:
    AboutContent* m_content;
};
