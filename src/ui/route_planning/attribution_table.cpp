#include "ui/route_planning/attribution_table.h"

#include "ui/route_planning/attribution_cell_delegate.h"
#include "ui/route_planning/attribution_table_model.h"
#include "ui/theme/icons.h"
#include "ui/theme/material_colors.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int clientColumnWidth = 240;
constexpr int rowHeight = 36;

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

AttributionTableView::AttributionTableView(QWidget* parent)
    : QTableView(parent), m_frozen(new QTableView(this)) {
    styleGrid(this);
    styleGrid(m_frozen);
    m_frozen->setObjectName(QStringLiteral("attributionClientColumn"));
    // The keyboard stays on the grid below; the overlay only shows and takes clicks.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    viewport()->stackUnder(m_frozen);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
}

void AttributionTableView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    m_frozen->setModel(model);
    m_frozen->setItemDelegate(itemDelegate());
    connect(model, &QAbstractItemModel::modelReset, this, &AttributionTableView::syncFrozenColumns);
    syncFrozenColumns();
}

void AttributionTableView::syncFrozenColumns() {
    const int columns = model() ? model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column)
        m_frozen->setColumnHidden(column, column != AttributionTableModel::clientColumn);
    setColumnWidth(AttributionTableModel::clientColumn, clientColumnWidth);
    m_frozen->setColumnWidth(AttributionTableModel::clientColumn, clientColumnWidth);
    for (int column = AttributionTableModel::machinesColumn; column < columns; ++column)
        setColumnWidth(column, column == AttributionTableModel::machinesColumn ? 90 : 120);
    layoutFrozen();
}

void AttributionTableView::layoutFrozen() {
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), clientColumnWidth,
                          viewport()->height() + horizontalHeader()->height());
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
}

void AttributionTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    layoutFrozen();
}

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

void AttributionTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.column() > 0)
        QTableView::scrollTo(index, hint);
    else
        QTableView::scrollTo(index.siblingAtColumn(AttributionTableModel::machinesColumn), hint);
}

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
    QTableView::keyPressEvent(event);
}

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
    icon->setPixmap(materialIcon(QStringLiteral("business"), MaterialColors::grey(), 64).pixmap(64, 64));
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
    connect(m_view, &QTableView::clicked, this, byMouse);
    connect(m_view->frozenView(), &QTableView::clicked, this, byMouse);
    connect(m_view, &AttributionTableView::cellActivatedByKey, this,
            [this](const QModelIndex& index) { onActivated(index, true); });
    connect(m_view, &AttributionTableView::digitPressed, this, &AttributionTable::onDigit);
}

void AttributionTable::setState(const std::optional<PlanningState>& state, const PendingChanges& pending) {
    const QModelIndex focused = m_view->currentIndex();
    const QString focusedClient = focusedClientId();
    m_model->setState(state, pending);
    m_stack->setCurrentWidget(m_model->rowCount() == 0 ? m_empty : static_cast<QWidget*>(m_view));
    // Keep the keyboard on the same client and column across reloads.
    const int row = m_model->rowOfClient(focusedClient);
    if (row >= 0 && focused.column() < m_model->columnCount())
        m_view->setCurrentIndex(m_model->index(row, focused.column()));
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
