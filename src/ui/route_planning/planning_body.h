#pragma once

#include <QWidget>
#include <exception>

class CircularSpinner;
class ConnectionErrorWidget;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class RoutePlanningController;

// The body of a planning screen, drawn from the shared planning controller
// in one precedence: progress while another week loads (or the first one);
// while the week on screen is written or reloaded, its content stays, under a
// thin busy bar, so pending changes can still be made; the error
// view while an error text is set (or, where allowed, the connection panel
// when the last load did not reach the server); "No data" before the first
// week arrives; else the screen's content. Retry reloads the week.
class PlanningBody : public QWidget {
    Q_OBJECT
public:
    enum class Body { progress, connectionError, error, noData, content };
    Q_ENUM(Body)

    // `content` becomes a child of the body.
    PlanningBody(RoutePlanningController* controller, QWidget* content, bool connectionPanel,
                 QWidget* parent = nullptr);

    Body body() const { return m_body; }

private:
    void redraw();

    RoutePlanningController* m_controller;
    bool m_connectionPanel;
    Body m_body = Body::noData;
    QStackedWidget* m_stack;
    QProgressBar* m_busyBar;
    QWidget* m_progressPage;
    QWidget* m_errorPage;
    QLabel* m_errorText;
    QWidget* m_noDataPage;
    QWidget* m_content;
    ConnectionErrorWidget* m_connection = nullptr;
    std::exception_ptr m_connectionFailure;
};
