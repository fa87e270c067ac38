#pragma once

#include <QWidget>

class AboutContent;
class SidebarToggle;

// This product's about view: the shared about layout (AboutContent) filled
// with Tavo Plin's name and texts. Named apart from the shared class it
// fills, which keeps the generic name. Pane 10 of the dashboard, and the page
// at "/about".
class AboutPane : public QWidget {
    Q_OBJECT
public:
    // `sidebar` is null on the standalone route: no "Show menu" there.
    explicit AboutPane(SidebarToggle* sidebar, QWidget* parent = nullptr);

    AboutContent* content() const { return m_content; }

private:
    AboutContent* m_content;
};

// The page at "/about".
class AboutScreen : public AboutPane {
    Q_OBJECT
public:
    explicit AboutScreen(QWidget* parent = nullptr);
};
