#pragma once

#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>

class CircularSpinner;
class ConnectionErrorWidget;
class LoadState;
class QLabel;
class QPushButton;
class QStackedWidget;

// The body of a pane that loads its data, drawn from the pane's LoadState
// in one precedence: the progress indicator while a load (or another long
// operation) runs; else, after a failed load, the connection panel when the
// server was not reached, or the pane's error view with the failure's text;
// else the content. Both Retry buttons call the pane's reload.
class StatusPane : public QWidget {
    Q_OBJECT
public:
    enum class Body { progress, connectionError, error, content };
    Q_ENUM(Body)

    // `content` becomes a child of the pane.
    StatusPane(LoadState* state, QWidget* content, std::function<void()> reload, QWidget* parent = nullptr);

    // The error view's message for a failure's text; "Error: {message}"
    // unless a pane words it otherwise.
    void setErrorMessage(std::function<QString(const QString&)> format);

    // How a reload shows over content already on screen.
    enum class OverContent {
        // Dimmed and closed to input under a spinner: the stale rows take no
        // click or key while the new ones load (a week's history).
        dimmed,
        // A small spinner in a chip at the bottom, the content untouched: a list
        // keeps its selection, current row, scroll position and keyboard
        // focus, and the rows it refreshes in place stay usable.
        corner,
    };

    // A reload over content already shown keeps that content on screen
    // instead of replacing it: the controls around the pane (a week selector)
    // stay in place and the user keeps the context. The first load still
    // shows the full indicator.
    // `stillCurrent`, when given, says whether the content on screen is
    // still what is loading (the same week, not the one before another was
    // chosen): when it is not, the full indicator shows instead.
    void setProgressOverContent(bool over, OverContent style = OverContent::dimmed,
                                std::function<bool()> stillCurrent = {});
    // Whether a failure to reach the server shows the connection panel (the
    // default) or the pane's error view like any other failure.
    void setConnectionPanel(bool shown);
    // The progress is drawn over the content right now.
    bool showsProgressOverlay() const;

    Body body() const { return m_body; }
    QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildErrorView();
    void placeOverlay();
    void redraw();
    void retry();

    QPointer<LoadState> m_state;
    std::function<void()> m_reload;
    std::function<QString(const QString&)> m_format;
    Body m_body = Body::content;

    QStackedWidget* m_stack;
    QWidget* m_progressPage;
    CircularSpinner* m_spinner = nullptr;
    QWidget* m_errorPage;
    QLabel* m_errorMessage = nullptr;
    QPushButton* m_retryButton = nullptr;
    // Built for each failure, since its kind depends on the failure.
    ConnectionErrorWidget* m_connectionPanel = nullptr;
    std::exception_ptr m_connectionFailure;
    QWidget* m_content;
    bool m_progressOverContent = false;
    OverContent m_overStyle = OverContent::dimmed;
    std::function<bool()> m_overWhile;
    bool m_connectionPanelShown = true;
    bool m_contentShown = false; // the last body other than progress was the content
    QWidget* m_overlay = nullptr;
};
