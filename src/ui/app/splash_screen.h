#pragma once

#include <QWidget>

class ApiService;

// Where the splash leads: the dashboard when a non-empty key is held,
// device activation otherwise (no ApiService counts as no key).
QString routeAfterSplash(const ApiService* api);

// Route "/": the product mark while the start decides between the dashboard
// and device activation.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int delayMs = 500;

    explicit SplashScreen(QWidget* parent = nullptr);

private:
    // Takes the key's presence now, then replaces the stack after the delay.
    void checkAuth();
};
