/*
 * Shows one week between two arrow buttons and passes the user's wishes on as signals. None of the
 * clicks changes m_week: the owner reacts to a signal and calls setWeek(), which is the only place
 * that updates the stored week and the texts. The middle button opens a RefillWeekPicker, whose
 * choice is relayed the same way. Until the first setWeek() the two labels are empty.
 */
#include "ui/refills/refill_week_selector.h"

#include "domain/route_planning/week_rules.h"
#include "ui/refills/refill_week_picker.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The button shows only an icon, so the tip doubles as its name for screen readers. The icon's
// colour is read from the parent's palette once, when the button is made.
QToolButton* chevron(const QString& icon, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(materialIcon(icon, parent->palette().buttonText().color(), 20));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}
} // namespace

RefillWeekSelector::RefillWeekSelector(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("refillWeekSelector"));
    m_previous = chevron(QStringLiteral("chevron_left"), tr("Previous week"), this);
    m_previous->setObjectName(QStringLiteral("previousWeekButton"));

    // A flat button holding two lines, so the block takes focus and Enter.
    m_block = new QPushButton(this);
    m_block->setObjectName(QStringLiteral("weekPickerButton"));
    m_block->setFlat(true);
    // Looked up in the picker's translation context, so the tip shares the translation of the same
    // text there.
    m_block->setToolTip(RefillWeekPicker::tr("Select a week"));
    m_block->setAccessibleName(m_block->toolTip());
    m_label = new QLabel(m_block);
    m_label->setObjectName(QStringLiteral("weekLabel"));
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    m_dates = new QLabel(m_block);
    m_dates->setObjectName(QStringLiteral("weekDates"));
    m_dates->setProperty("textStyle", QStringLiteral("small"));
    // The labels lie on top of the button and would otherwise take the mouse events meant for it;
    // transparent ones let hover and clicks through.
    for (QLabel* label : {m_label, m_dates}) {
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto* lines = new QVBoxLayout(m_block);
    lines->setContentsMargins(12, 2, 12, 2);
    lines->setSpacing(0);
    lines->addWidget(m_label);
    lines->addWidget(m_dates);
    // Made after the block it follows: Tab goes in the order widgets are made.
    m_next = chevron(QStringLiteral("chevron_right"), tr("Next week"), this);
    m_next->setObjectName(QStringLiteral("nextWeekButton"));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("weekSelectorFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    m_previous->setParent(frame);
    m_block->setParent(frame);
    m_next->setParent(frame);
    row->addWidget(m_previous);
    row->addWidget(m_block);
    row->addWidget(m_next);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    connect(m_previous, &QToolButton::clicked, this, &RefillWeekSelector::previousRequested);
    connect(m_next, &QToolButton::clicked, this, &RefillWeekSelector::nextRequested);
    connect(m_block, &QPushButton::clicked, this, &RefillWeekSelector::openPicker);
}

void RefillWeekSelector::setWeek(RefillWeek week) {
    m_week = week;
    m_label->setText(weekLabel(week.year, week.weekNumber));
    m_dates->setText(weekDateRange(week.year, week.weekNumber));
    // A push button sizes itself by its own text and ignores a layout placed inside it. This one
    // has no text, so its minimum is taken from the two labels each time they change.
    m_block->setMinimumSize(m_block->layout()->minimumSize());
    // Replaces the general name set in the constructor, so a screen reader announces the week and
    // its dates.
    m_block->setAccessibleName(m_label->text() + QStringLiteral(", ") + m_dates->text());
}

void RefillWeekSelector::openPicker() {
    // A new picker is made for each click, starting from the week now shown. open() returns at
    // once, so the dialog lives on the heap and deletes itself on closing.
    auto* picker = new RefillWeekPicker(m_week, this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &RefillWeekPicker::weekChosen, this, &RefillWeekSelector::weekChosen);
    picker->open();
}
