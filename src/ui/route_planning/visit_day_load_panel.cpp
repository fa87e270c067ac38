/*
 * Shows how many visits each operator has per weekday, next to the clients that could not be
 * counted. The constructor builds a legend, a table on a VisitDayLoadModel and a side list, and
 * setData() fills them. Each setData() call computes the load afresh from the planning state and
 * the pending changes, passes it to the model and rebuilds the list from the same result, so the
 * two sides agree. setStatus() is independent of this and only drives a message in the legend row.
 */
#include "ui/route_planning/visit_day_load_panel.h"

#include "domain/route_planning/operator_colors.h"
#include "domain/route_planning/visit_day_load.h"
#include "ui/route_planning/visit_day_load_model.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The theme's style sheet styles table items, which hides the model's
// background colour: the heavy days' tint is painted here first.
class TintedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The order matters: the tint goes down first and the standard painting puts the text over it.
    // Cells that are not heavy return an invalid variant, which does not convert to a colour, so
    // nothing is filled.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QVariant tint = index.data(Qt::BackgroundRole);
        if (tint.canConvert<QColor>())
            painter->fillRect(option.rect, tint.value<QColor>());
        QStyledItemDelegate::paint(painter, option, index);
    }
};
} // namespace

VisitDayLoadPanel::VisitDayLoadPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("visitDayLoadPanel"));
    setFrameShape(QFrame::StyledPanel);

    auto* title = new QLabel(tr("Visits per weekday"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* busiest = new QLabel(tr("Bold: busiest day"), this);
    busiest->setProperty("textStyle", QStringLiteral("muted"));
    auto* swatch = new QLabel(this);
    swatch->setFixedSize(14, 14);
    // Uses the same theme colour that the model returns for heavy days, so the legend and the
    // cells match.
    swatch->setStyleSheet(Theme::swatchStyle(Theme::heavyLoad()));
    auto* heavy = new QLabel(tr("More than half above the operator's average"), this);
    heavy->setProperty("textStyle", QStringLiteral("muted"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("visitDayLoadStatus"));
    // Plain text keeps characters such as < in a message from being read as markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->hide();
    auto* legend = new QHBoxLayout;
    legend->setSpacing(8);
    legend->addWidget(title);
    legend->addSpacing(12);
    legend->addWidget(busiest);
    legend->addSpacing(12);
    legend->addWidget(swatch);
    legend->addWidget(heavy);
    legend->addStretch(1);
    legend->addWidget(m_status);

    m_model = new VisitDayLoadModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("visitDayLoadTable"));
    m_table->setAccessibleName(tr("Visits per weekday"));
    m_table->setModel(m_model);
    // The view does not take ownership of a delegate, so the table is made its parent to have it
    // deleted along with it.
    m_table->setItemDelegate(new TintedCellDelegate(m_table));
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    // Names whole; the days share what is left.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The two exceptions follow the general mode because setting that mode applies to all columns
    // and would overwrite them. They also need the model to be set already, as the header has no
    // columns before that.
    m_table->horizontalHeader()->setSectionResizeMode(VisitDayLoadModel::nameColumn, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(VisitDayLoadModel::totalColumn, QHeaderView::ResizeToContents);

    m_uncountedTitle = new QLabel(this);
    m_uncountedTitle->setWordWrap(true);
    m_uncounted = new QListWidget(this);
    m_uncounted->setObjectName(QStringLiteral("visitDayLoadUncounted"));
    m_uncounted->setWordWrap(true);
    m_uncounted->setTextElideMode(Qt::ElideNone);
    m_uncounted->setResizeMode(QListView::Adjust);
    // A starting name with a count of zero; setData() replaces it with the real count.
    m_uncounted->setAccessibleName(tr("Clients with machines but no visit frequency (%1)").arg(QLocale().toString(0)));
    m_uncounted->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* side = new QVBoxLayout;
    side->setSpacing(4);
    side->addWidget(m_uncountedTitle);
    side->addWidget(m_uncounted, 1);

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    // The table and the side list share the width 5 to 2: of 700 pixels, about 500 and 200. When
    // the list and its title are hidden, the table gets it all.
    body->addWidget(m_table, 5);
    body->addLayout(side, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);
    layout->addLayout(legend);
    layout->addLayout(body, 1);
    // A fixed height keeps the panel from resizing as operators come and go; the table and the
    // list scroll instead.
    setFixedHeight(250);
}

QString VisitDayLoadPanel::problemText(bool missing) {
    return missing ? tr("no visit frequency") : tr("visit frequency cannot be read");
}

void VisitDayLoadPanel::setData(const PlanningState& state, const PendingChanges& pending,
                                const QList<VisitDefinition>& definitions) {
    const VisitDayLoad load = computeVisitDayLoad(state, pending, definitions);
    // One colour per operator in the same order, because the model pairs the two lists by index.
    QList<QColor> colors;
    for (const Operator& op : state.operators())
        colors.append(operatorColor(state.operators(), op.employeeId));
    m_model->setLoad(state.operators(), colors, load);

    // Seeds each uncounted client with its own id as a fallback, then replaces it with the name
    // where the client is found. The keys also act as the filter for the second loop. If c7 and c9
    // are uncounted and only c7 is among the clients, c7 gets its name and c9 is listed as "c9".
    QHash<QString, QString> names;
    for (const ClientWithoutFrequency& c : load.withoutFrequency)
        names.insert(c.clientId, c.clientId);
    for (const Client& client : state.clients())
        if (names.contains(client.clientId))
            names.insert(client.clientId, client.name);
    const QString heading = tr("Clients with machines but no visit frequency (%1)")
                                .arg(QLocale().toString(load.withoutFrequency.size()));
    m_uncountedTitle->setText(heading);
    m_uncounted->setAccessibleName(heading);
    // The list is rebuilt from scratch, so clients that have since gained a frequency drop out.
    m_uncounted->clear();
    for (const ClientWithoutFrequency& c : load.withoutFrequency)
        m_uncounted->addItem(tr("%1 — %2").arg(names.value(c.clientId),
                                               problemText(c.problem == VisitFrequencyProblem::missing)));
    // With nothing uncounted, the title and the list disappear together.
    const bool any = !load.withoutFrequency.isEmpty();
    m_uncountedTitle->setVisible(any);
    m_uncounted->setVisible(any);
}

// An empty text hides the label, which is how a message is cleared.
void VisitDayLoadPanel::setStatus(const QString& text) {
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}
