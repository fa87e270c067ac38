/*
 * Draws one week's assignments as a grid whose client column stays in place while the operators
 * scroll, and turns clicks and keys into signals. Two table views share one model and one
 * delegate: the grid holds the keyboard and the current cell, and an overlay shows the client
 * column on top of it, with vertical scroll, row height, header height and sort mark kept equal.
 * Clicks and cell keys meet in the outer widget, which translates rows and columns into client and
 * operator ids. It also passes new states and queries to the model and then restores the focus,
 * because a model reset clears the current cell.
 */
#include "ui/route_planning/attribution_table.h"

#include "ui/route_planning/attribution_cell_delegate.h"
#include "ui/route_planning/attribution_table_model.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Shared by the grid's own client column, the overlay drawn over it and the check in moveCursor;
// they must agree, or operator cells end up partly covered.
constexpr int clientColumnWidth = 240;
constexpr int rowHeight = 30;

// Operator headers show the whole name on two lines, each line elided in
// the middle when it still does not fit, the full name as tooltip.
class OperatorHeaderView : public QHeaderView {
public:
    // A header set by hand is not clickable by default, unlike the one QTableView makes for
    // itself, and without clicks there is no sorting by header.
    explicit OperatorHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

protected:
    // Fills the style option from the header and the section, shortens the text line by line and
    // lets the style draw the result, so the icon and the sort mark keep the style's look.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid())
            return;
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        // Width left for the text. With a 120 px section, a margin of 4, a 16 px icon and no sort
        // mark that is 120 - 8 - 20 = 92.
        int room = rect.width() - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this);
        if (!option.icon.isNull())
            room -= style()->pixelMetric(QStyle::PM_SmallIconSize, &option, this) + 4;
        if (option.sortIndicator != QStyleOptionHeader::None)
            room -= style()->pixelMetric(QStyle::PM_HeaderMarkSize, &option, this) + 4;
        QStringList lines = option.text.split(QLatin1Char('\n'));
        // At least 8 px is passed on, since a very narrow section can make the room negative.
        for (QString& line : lines)
            line = option.fontMetrics.elidedText(line, Qt::ElideMiddle, std::max(room, 8));
        option.text = lines.join(QLatin1Char('\n'));
        // The lines are already cut to fit, so the style must not elide the joined text a second
        // time.
        option.textElideMode = Qt::ElideNone;
        painter->save();
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
    }
};

// Applied to grid and overlay alike: equal fixed row heights and per-pixel scrolling let one
// scroll value mean the same row in both.
void styleGrid(QTableView* view) {
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setWordWrap(false);
}
} // namespace

// The overlay is a child of the grid, not of its viewport, so it can cover the header as well and
// stays put when the cells scroll.
AttributionTableView::AttributionTableView(QWidget* parent)
    : QTableView(parent), m_frozen(new QTableView(this)) {
    setHorizontalHeader(new OperatorHeaderView(this));
    styleGrid(this);
    styleGrid(m_frozen);
    m_frozen->setObjectName(QStringLiteral("attributionClientColumn"));
    // The keyboard stays on the grid below; the overlay only shows and takes clicks.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    // The bars are hidden but still hold the overlay's scroll position, which the connections
    // below drive.
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setProperty("frameless", true);
    viewport()->stackUnder(m_frozen);
    // Tied both ways, because the wheel over the overlay scrolls the overlay. This does not loop:
    // a scroll bar emits valueChanged only when its value really changes.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
}

// The delegate has to be set on the grid before this call, as it is handed to the overlay here and
// a later change is not followed.
void AttributionTableView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    m_frozen->setModel(model);
    m_frozen->setItemDelegate(itemDelegate());
    // A reset may bring another number of operators, so widths and hidden columns are applied
    // anew. A mere header change touches the hidden columns alone.
    connect(model, &QAbstractItemModel::modelReset, this, &AttributionTableView::syncFrozenColumns);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &AttributionTableView::syncShownColumns);
    // Client order until a header is clicked; a third click goes back to it.
    for (QTableView* view : {static_cast<QTableView*>(this), m_frozen}) {
        // Cleared before sorting is enabled, because setSortingEnabled sorts at once by the marked
        // section; -1 reaches the model as no sort key.
        view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        view->horizontalHeader()->setSortIndicatorClearable(true);
        view->setSortingEnabled(true);
    }
    // One sort for both headers: the frozen one shows the client column's.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, m_frozen->horizontalHeader(),
            [this](int section, Qt::SortOrder order) {
                // The grid's own connection sorts the shared model, so the other header just
                // copies the mark; unblocked, it would sort again and signal back.
                const QSignalBlocker blocker(m_frozen->horizontalHeader());
                m_frozen->horizontalHeader()->setSortIndicator(section, order);
            });
    connect(m_frozen->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int section, Qt::SortOrder order) {
                const QSignalBlocker blocker(horizontalHeader());
                horizontalHeader()->setSortIndicator(section, order);
            });
    syncFrozenColumns();
}

// Hides the operator columns that the model says are not shown. The client and machines columns
// are left alone, and the overlay needs nothing since it shows no operator.
void AttributionTableView::syncShownColumns() {
    auto* attribution = qobject_cast<AttributionTableModel*>(model());
    if (!attribution)
        return;
    for (int column = AttributionTableModel::firstOperatorColumn; column < attribution->columnCount(); ++column)
        setColumnHidden(column, !attribution->isColumnShown(column));
}

// The grid keeps its own client column under the overlay, equally wide, so that at scroll 0 the
// machines column begins right where the overlay ends.
void AttributionTableView::syncFrozenColumns() {
    const int columns = model() ? model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column)
        m_frozen->setColumnHidden(column, column != AttributionTableModel::clientColumn);
    setColumnWidth(AttributionTableModel::clientColumn, clientColumnWidth);
    m_frozen->setColumnWidth(AttributionTableModel::clientColumn, clientColumnWidth);
    for (int column = AttributionTableModel::machinesColumn; column < columns; ++column)
        setColumnWidth(column, column == AttributionTableModel::machinesColumn ? 90 : 120);
    syncShownColumns();
    layoutFrozen();
}

// Places the overlay inside the frame, over the header and the cells. The header heights are made
// equal so that the first rows start at the same height.
void AttributionTableView::layoutFrozen() {
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), clientColumnWidth,
                          viewport()->height() + horizontalHeader()->height());
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
}

void AttributionTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    layoutFrozen();
}

// A move to the left can stop under the overlay, which the base class does not know of. With the
// scroll at 500 and the cell at x 200, the new value is 500 + 200 - 240 = 460, which puts the cell
// at x 240, just right of the overlay.
QModelIndex AttributionTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Keep a cell that the frozen column would cover in view.
    if (action == MoveLeft && current.column() > 0 && visualRect(current).topLeft().x() < clientColumnWidth) {
        const int newValue =
            horizontalScrollBar()->value() + visualRect(current).topLeft().x() - clientColumnWidth;
        horizontalScrollBar()->setValue(newValue);
    }
    return current;
}

// The client column shows on the overlay whatever the horizontal scroll, so a request for it is
// passed on for the machines column of the same row.
void AttributionTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.column() > 0)
        QTableView::scrollTo(index, hint);
    else
        QTableView::scrollTo(index.siblingAtColumn(AttributionTableModel::machinesColumn), hint);
}

// Cell keys come first, then the start of a search, and what is left, such as the arrows, goes to
// the base class. Cell keys need a current cell and no modifier, so combinations with Ctrl pass
// through.
void AttributionTableView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    if (current.isValid() && event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT cellActivatedByKey(current);
            return;
        default:
            if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
                Q_EMIT digitPressed(current, event->key() - Qt::Key_0);
                return;
            }
        }
    }
    const QString text = event->text();
    // Shift is allowed so that a capital can start a search. Without the return the base class
    // would run its own keyboard search on the letter.
    if ((event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier && text.size() == 1 && text.at(0).isPrint() &&
        !text.at(0).isSpace() && !text.at(0).isDigit()) {
        Q_EMIT textTyped(text);
        return;
    }
    QTableView::keyPressEvent(event);
}

// The order matters: the delegate goes in before the model, since setModel passes it to the
// overlay, and the selection model is connected afterwards, since setting a model gives the view a
// new one.
AttributionTable::AttributionTable(QWidget* parent)
    : QWidget(parent), m_model(new AttributionTableModel(this)), m_stack(new QStackedWidget(this)),
      m_view(new AttributionTableView(m_stack)) {
    setObjectName(QStringLiteral("attributionTable"));
    m_view->setObjectName(QStringLiteral("attributionGrid"));
    const QString name = QCoreApplication::translate("AttributionTable", "Attribution table");
    m_view->setAccessibleName(name);
    m_view->frozenView()->setAccessibleName(QCoreApplication::translate("AttributionTable", "Clients"));
    auto* delegate = new AttributionCellDelegate(this);
    m_view->setItemDelegate(delegate);
    m_view->setModel(m_model);
    m_view->setToolTip(QCoreApplication::translate(
        "AttributionTable",
        "Arrows: move · Space/Enter: assign machines · 1-9: all to that operator · 0: unassign"));

    m_empty = new QWidget(m_stack);
    m_empty->setObjectName(QStringLiteral("attributionNoClients"));
    auto* icon = new QLabel(m_empty);
    icon->setPixmap(materialIcon(QStringLiteral("business"), Theme::emptyStateIcon(), 64).pixmap(64, 64));
    auto* label = new QLabel(QCoreApplication::translate("AttributionTable", "No clients"), m_empty);
    label->setProperty("textStyle", QStringLiteral("muted"));
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(icon, 0, Qt::AlignHCenter);
    emptyLayout->addWidget(label, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(1);

    m_stack->addWidget(m_view);
    m_stack->addWidget(m_empty);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    const auto byMouse = [this](const QModelIndex& index) {
        onActivated(index, false);
    };
    // The overlay takes the clicks on clients and the grid the others; both give indexes of the
    // same model, so one handler serves them.
    connect(m_view, &QTableView::clicked, this, byMouse);
    connect(m_view->frozenView(), &QTableView::clicked, this, byMouse);
    connect(m_view, &AttributionTableView::cellActivatedByKey, this,
            [this](const QModelIndex& index) { onActivated(index, true); });
    connect(m_view, &AttributionTableView::digitPressed, this, &AttributionTable::onDigit);
    connect(m_view, &AttributionTableView::textTyped, this, &AttributionTable::textTyped);
    // Moves within a row are not reported. After a reset the previous index is invalid, so putting
    // the focus back reports the client again even when it is the same one.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (current.row() != previous.row() || !previous.isValid())
                    Q_EMIT focusedClientChanged(m_model->clientIdAt(current.row()));
            });
}

void AttributionTable::setState(const std::optional<PlanningState>& state, const PendingChanges& pending) {
    // The focus is read first, as a client id and a column number, because a reset in the model
    // clears the current cell.
    const QModelIndex focused = m_view->currentIndex();
    const QString focusedClient = focusedClientId();
    m_model->setState(state, pending);
    m_stack->setCurrentWidget(m_model->clientTotal() == 0 ? m_empty : static_cast<QWidget*>(m_view));
    // Keep the keyboard on the same client and column across reloads.
    restoreFocus(focusedClient, focused.column(), false);
}

void AttributionTable::setQuery(const AttributionQuery& query, bool focusFirst) {
    const QModelIndex focused = m_view->currentIndex();
    const QString focusedClient = focusedClientId();
    m_model->setQuery(query);
    restoreFocus(focusedClient, focused.column(), focusFirst);
}

// Makes a cell of the client current if the client is shown; otherwise the current cell stays as
// the model change left it. With focusFirst the first row is taken whatever the client.
void AttributionTable::restoreFocus(const QString& clientId, int column, bool focusFirst) {
    if (m_model->rowCount() == 0 || m_model->columnCount() == 0)
        return;
    int row = focusFirst ? 0 : m_model->rowOfClient(clientId);
    if (row < 0)
        return;
    // No cell was focused (-1), or there are now fewer operators than before.
    if (column < 0 || column >= m_model->columnCount())
        column = AttributionTableModel::clientColumn;
    m_view->setCurrentIndex(m_model->index(row, column));
    m_view->scrollTo(m_model->index(row, column), QAbstractItemView::EnsureVisible);
}

// The model keeps its columns and emits headerDataChanged, on which the grid hides or shows them.
void AttributionTable::setShownOperators(const QSet<QString>& operatorIds) {
    m_model->setShownOperatorIds(operatorIds);
}

// Keeps the focused column, or takes column 0 when there is no current cell. A client that is not
// shown changes nothing.
void AttributionTable::focusClient(const QString& clientId, bool centre) {
    const int row = m_model->rowOfClient(clientId);
    if (row < 0)
        return;
    const int column = std::max(m_view->currentIndex().column(), 0);
    m_view->setCurrentIndex(m_model->index(row, column));
    m_view->scrollTo(m_model->index(row, column),
                     centre ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
}

void AttributionTable::setPendingChanges(const PendingChanges& pending) {
    m_model->setPendingChanges(pending);
}

void AttributionTable::setSelectedClientId(const QString& clientId) {
    m_model->setSelectedClientId(clientId);
}

QString AttributionTable::focusedClientId() const {
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_model->clientIdAt(current.row()) : QString();
}

// The column decides the signal. The client column gives clientTapped from mouse and keyboard
// alike, an operator column gives cellTapped with that operator, and a mouse click on the machines
// column reports nothing.
void AttributionTable::onActivated(const QModelIndex& index, bool fromKeyboard) {
    if (!index.isValid())
        return;
    const QString clientId = m_model->clientIdAt(index.row());
    if (index.column() == AttributionTableModel::clientColumn)
        Q_EMIT clientTapped(clientId);
    else if (index.column() >= AttributionTableModel::firstOperatorColumn)
        Q_EMIT cellTapped(clientId, m_model->operatorIdAt(index.column()));
    else if (fromKeyboard)
        // Machines column from the keyboard: the dialog without a chosen operator.
        Q_EMIT cellTapped(clientId, QString());
}

// Digits count the shown operators from 1, the model from 0: 3 asks for index 2, the third visible
// operator. A digit beyond the last one gets column -1 and does nothing.
void AttributionTable::onDigit(const QModelIndex& index, int digit) {
    const QString clientId = m_model->clientIdAt(index.row());
    if (digit == 0) {
        Q_EMIT assignAllRequested(clientId, QString());
        return;
    }
    const int column = m_model->columnOfOperator(digit - 1);
    if (column >= 0)
        Q_EMIT assignAllRequested(clientId, m_model->operatorIdAt(column));
}
