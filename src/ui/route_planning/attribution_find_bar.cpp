/*
 * Gathers the search text, zone and "unassigned only" choice that narrow the attribution table.
 * Every edit leaves as searchChanged() or filtersChanged(), and the receiver then calls applyTo()
 * to write the current choices into its query. Zones and counts come in from outside through
 * setZones() and setCounts().
 */
#include "ui/route_planning/attribution_find_bar.h"

#include "ui/widgets/search_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>

AttributionFindBar::AttributionFindBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("attributionFindBar"));
    m_search = makeSearchField(QStringLiteral("attributionSearch"), this);
    m_search->setPlaceholderText(tr("Find a client (name or address)"));
    m_search->setAccessibleName(tr("Find a client"));
    m_search->setToolTip(tr("Find a client by name or address (%1)")
                             .arg(QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText)));
    m_search->setMinimumWidth(150);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &AttributionFindBar::searchChanged);

    m_zone = new QComboBox(this);
    m_zone->setObjectName(QStringLiteral("attributionZoneFilter"));
    m_zone->setAccessibleName(tr("Zone filter"));
    // "Toutes les zones" whole: the French text is the longer one.
    m_zone->setMinimumContentsLength(16);
    m_zone->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Added before the signal is connected, since the first item of an empty combo box makes
    // itself current and would report a filter change. Its empty id means no zone filter.
    m_zone->addItem(tr("All zones"), QString());
    m_zone->view()->setAccessibleName(m_zone->accessibleName());
    connect(m_zone, &QComboBox::currentIndexChanged, this, &AttributionFindBar::filtersChanged);

    m_unassigned = new QCheckBox(tr("Unassigned machines only"), this);
    m_unassigned->setObjectName(QStringLiteral("attributionUnassignedOnly"));
    connect(m_unassigned, &QCheckBox::toggled, this, &AttributionFindBar::filtersChanged);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("attributionRowCount"));
    m_count->setProperty("textStyle", QStringLiteral("muted"));
    // Shown when there is room; the rows themselves are what matters.
    m_count->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_count->setMinimumWidth(0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_search, 2);
    layout->addWidget(m_zone, 1);
    layout->addWidget(m_unassigned);
    layout->addWidget(m_count, 1);
}

QString AttributionFindBar::countText(int shown, int total) {
    return tr("%1 of %2 clients").arg(shown).arg(total);
}

// Refills the list without reporting each step: clear() and addItem() change the current index,
// which would apply passing filters. The blocker silences only the combo box, so this bar can
// still emit filtersChanged() itself when the chosen zone is gone.
void AttributionFindBar::setZones(const QList<QPair<QString, QString>>& zones) {
    const QString chosen = m_zone->currentData().toString();
    const QSignalBlocker blocker(m_zone);
    m_zone->clear();
    m_zone->addItem(tr("All zones"), QString());
    for (const auto& [id, name] : zones)
        m_zone->addItem(name, id);
    const int index = m_zone->findData(chosen);
    m_zone->setCurrentIndex(index < 0 ? 0 : index);
    // A zone that is gone no longer filters, and the box says so.
    if (index < 0 && !chosen.isEmpty())
        Q_EMIT filtersChanged();
}

void AttributionFindBar::setCounts(int shown, int total) {
    m_count->setText(countText(shown, total));
}

// Without typed text the old search is selected, so the next key replaces it. Inserted text goes
// through textChanged and so searches at once.
void AttributionFindBar::focusSearch(const QString& typed) {
    m_search->setFocus(Qt::ShortcutFocusReason);
    if (typed.isEmpty())
        m_search->selectAll();
    else
        m_search->insert(typed);
}

// Overwrites these three fields and leaves the rest of the query alone. The search text goes in
// untrimmed.
AttributionQuery AttributionFindBar::applyTo(AttributionQuery query) const {
    query.search = m_search->text();
    query.zoneId = m_zone->currentData().toString();
    query.unassignedOnly = m_unassigned->isChecked();
    return query;
}

// Return, Enter and Down are consumed here, so the line edit does not handle them too.
bool AttributionFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            Q_EMIT leaveRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
