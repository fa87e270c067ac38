#pragma once

#include <QMainWindow>

class Navigator;

// The application window: title, theme, the route table and the page stack.
class TavoPlinApp : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* title = "Tavo Plin";
    static constexpr const char* initialRoute = "/";

    explicit TavoPlinApp(QWidget* parent = nullptr);

    Navigator& navigator() const { return *m_navigator; }

    // Opens the initial route; call once, before showing the window.
    void start();

private:
    Navigator* m_navigator;
};
