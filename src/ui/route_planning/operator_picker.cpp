/*
 * Filters a list of operators while the user types and reports the chosen one by signal. A text
 * change rebuilds the list through refill(), which makes the first match current. The search field
 * keeps the keyboard focus: an event filter on it hands the movement keys to the list and turns
 * Enter into a pick. Enter and an activated row both end in pickCurrent(), which closes the dialog
 * before it emits picked().
 */
#include "ui/route_planning/operator_picker.h"

#include "domain/route_planning/attribution_query.h"
#include "ui/route_planning/operator_disc.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

OperatorPicker::OperatorPicker(const QList<Operator>& operators, const QList<QColor>& colors,
                               const QSet<QString>& servingFirst, const QString& subject, QWidget* parent)
    : QDialog(parent), m_operators(operators), m_colors(colors), m_servingFirst(servingFirst) {
    setObjectName(QStringLiteral("operatorPicker"));
    setWindowTitle(tr("Assign to an operator"));
    setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(subject, this);
    heading->setObjectName(QStringLiteral("operatorPickerSubject"));
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("operatorPickerSearch"));
    m_search->setPlaceholderText(tr("Type part of an operator's name"));
    m_search->setAccessibleName(tr("Find an operator"));
    m_search->installEventFilter(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("operatorPickerList"));
    m_list->setAccessibleName(tr("Operators"));
    m_list->setMinimumHeight(260);
    auto* hint = new QLabel(tr("Enter: assign · Esc: cancel"), this);
    hint->setProperty("textStyle", QStringLiteral("muted"));
    layout->addWidget(heading);
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);
    layout->addWidget(hint);
    connect(m_search, &QLineEdit::textChanged, this, &OperatorPicker::refill);
    connect(m_list, &QListWidget::itemActivated, this, &OperatorPicker::pickCurrent);
    // textChanged has not fired yet, so the first fill is made by hand.
    refill();
    m_search->setFocus();
}

void OperatorPicker::refill() {
    m_list->clear();
    for (const Operator& op : operatorsMatching(m_operators, m_search->text(), m_servingFirst)) {
        // The colour goes by position in the full list, not among the matches, so it stays the
        // same whatever is typed: the operator at index 5 takes m_colors[5] even when it is the
        // only match.
        const qsizetype position = std::find_if(m_operators.cbegin(), m_operators.cend(),
                                                [&op](const Operator& o) { return o.employeeId == op.employeeId; }) -
                                   m_operators.cbegin();
        auto* item = new QListWidgetItem(QIcon(operatorDisc(m_colors.value(position))), op.name, m_list);
        item->setData(Qt::UserRole, op.employeeId);
    }
    // A current row lets Enter pick the first match without an arrow key. With no match there is
    // no current item, and pickCurrent() leaves the dialog open.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void OperatorPicker::pickCurrent() {
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const QString id = item->data(Qt::UserRole).toString();
    // The id is already copied out of the item, and the dialog is closed before picked() goes out,
    // so a slot that opens another window does not have this one in front of it.
    accept();
    Q_EMIT picked(id);
}

bool OperatorPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The list moves while the typing stays in the field.
            QCoreApplication::sendEvent(m_list, event);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pickCurrent();
            // Swallowed even when nothing was picked; otherwise the key would go on to the field
            // and the dialog, which have their own handling of Enter.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
