#pragma once

#include <QPointer>
#include <QWidget>

class CatalogueListView;
class CataloguePaneController;
class PaneHeader;
class PaneHost;
class QFrame;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class StatusPane;
struct PaneServices;

// The texts a catalogue pane puts into the common layout.
struct CataloguePaneTexts {
    QString title;
    QString addTooltip;
    QString listHeading;
    QString emptyText;
};

// The layout every catalogue pane shares: the header (Show menu, title,
// count badge, add, refresh), then the body drawn from the controller's load
// state, whose content is the card list with its heading and, while a record
// is selected or being added, a divider and the pane's form in a card.
// The pane wires its own form and redraws it on changed().
class CataloguePane : public QWidget {
    Q_OBJECT
public:
    // Starts the first load. `controller` becomes a child of the pane.
    CataloguePane(const PaneServices& services, CataloguePaneController* controller,
                  const CataloguePaneTexts& texts, QWidget* parent = nullptr);

    // Under the list heading (a filter row).
    void setListToolbar(QWidget* toolbar);
    // The right-hand panel; in a card unless `inCard` is false.
    void setForm(QWidget* form, bool inCard = true);
    // Widths of the list and the form while the form shows.
    void setColumnStretch(int list, int form);

    CataloguePaneController* controller() const { return m_controller; }
    CatalogueListView* listView() const { return m_list; }
    StatusPane* statusPane() const { return m_status; }
    PaneHost* host() const { return m_host; }

Q_SIGNALS:
    // The controller changed and the common parts are redrawn: redraw the form.
    void redrawn();

private:
    void redraw();

    CataloguePaneController* m_controller;
    PaneHost* m_host;
    PaneHeader* m_header;
    QLabel* m_badge;
    QToolButton* m_add;
    QToolButton* m_refresh;
    StatusPane* m_status;
    QVBoxLayout* m_listColumn;
    QStackedWidget* m_listStack;
    CatalogueListView* m_list;
    QLabel* m_empty;
    QFrame* m_divider;
    QWidget* m_formColumn;
    QWidget* m_listHolder;
    int m_listStretch = 1;
    int m_formStretch = 1;
};
