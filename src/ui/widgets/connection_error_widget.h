#pragma once

#include "domain/status/connection_error.h"

#include <QWidget>
#include <exception>
#include <functional>

// The panel a pane shows instead of its content when its data could not be
// loaded because the server was not reached: no network, or a server that
// does not answer, each with a Retry button.
class ConnectionErrorWidget : public QWidget {
    Q_OBJECT
public:
    ConnectionErrorWidget(ConnectionErrorType type, std::function<void()> onRetry, QWidget* parent = nullptr);

    // The panel for a failure, its kind found from the failure's text.
    static ConnectionErrorWidget* fromError(const std::exception_ptr& error, std::function<void()> onRetry,
                                            QWidget* parent = nullptr);
    static bool isConnectionError(const std::exception_ptr& error) { return ::isConnectionError(error); }

    ConnectionErrorType type() const { return m_type; }

private:
    ConnectionErrorType m_type;
    std::function<void()> m_onRetry;
};
