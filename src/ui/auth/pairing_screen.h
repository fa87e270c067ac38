#pragma once

#include "shared/auth/pairing_state.h"
#include "shared/utils/task_scope.h"

#include <QPointer>
#include <QWidget>

class PairingController;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

// Device activation (route "/pairing"): starts a pairing when created and
// shows its progress, the code to hand to an administrator and its countdown.
class PairingScreen : public QWidget {
    Q_OBJECT
public:
    // Without a controller, the one of the "/pairing" route is looked up
    // (the route's binding creates it).
    explicit PairingScreen(PairingController* controller = nullptr, QWidget* parent = nullptr);
    ~PairingScreen() override;

    int remainingSeconds() const { return m_remainingSeconds; }
    bool isCountingDown() const;

private:
    void buildPages();
    void redraw();
    void onExpiryChanged();
    void updateCountdown();

    QPointer<PairingController> m_controller;
    int m_remainingSeconds = 0;
    QTimer* m_countdownTimer = nullptr;

    QStackedWidget* m_pages = nullptr;
    QWidget* m_progressPage = nullptr;
    QLabel* m_progressMessage = nullptr;
    QWidget* m_waitingPage = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_countdown = nullptr;
    QWidget* m_successPage = nullptr;
    QLabel* m_successMessage = nullptr;
    QWidget* m_errorPage = nullptr;
    QLabel* m_errorMessage = nullptr;
    QPushButton* m_retryButton = nullptr;
    TaskScope m_tasks;
};
