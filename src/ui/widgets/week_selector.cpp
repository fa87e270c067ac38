/*
 * Shows a week between two arrow buttons and offers steps to its neighbours or a picker dialog.
 * User actions only emit weekChosen; the display changes when the owner calls setWeek, so a
 * listener has to call it for a step to appear. Before the first setWeek there is no week and all
 * three buttons do nothing. The arrows and the picker use the same stepping rule, so they agree on
 * where a year ends.
 */
#include "ui/widgets/week_selector.h"

#include "domain/route_planning/week_rules.h"
#include "ui/theme/icons.h"
#include "ui/widgets/week_picker.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QToolButton* chevron(const QString& icon, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(materialIcon(icon, parent->palette().buttonText().color(), 20));
    button->setToolTip(tip);
    // The button shows only an icon, so the tip also serves as its name for screen readers.
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}
} // namespace

WeekSelector::WeekSelector(WeekStepping stepping, QWidget* parent) : QWidget(parent), m_stepping(stepping) {
    setObjectName(QStringLiteral("weekSelector"));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("weekSelectorFrame"));
    frame->setFrameShape(QFrame::StyledPanel);

    m_previous = chevron(QStringLiteral("chevron_left"), tr("Previous week"), frame);
    m_previous->setObjectName(QStringLiteral("previousWeekButton"));

    // A flat button holding two lines, so the block takes focus, Enter and Space.
    m_block = new QPushButton(frame);
    m_block->setObjectName(QStringLiteral("weekPickerButton"));
    m_block->setFlat(true);
    // Looked up in WeekPicker's translation context, so the tip and the dialog's title share one
    // translation.
    m_block->setToolTip(WeekPicker::tr("Select a week"));
    // Named before it shows a week too; setWeek names it by the week.
    m_block->setAccessibleName(m_block->toolTip());
    m_label = new QLabel(m_block);
    m_label->setObjectName(QStringLiteral("weekLabel"));
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    m_dates = new QLabel(m_block);
    m_dates->setObjectName(QStringLiteral("weekDates"));
    m_dates->setProperty("textStyle", QStringLiteral("small"));
    for (QLabel* label : {m_label, m_dates}) {
        label->setAlignment(Qt::AlignCenter);
        // The labels cover the button; letting the mouse through makes a click on the text press
        // the button.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto* lines = new QVBoxLayout(m_block);
    lines->setContentsMargins(12, 2, 12, 2);
    lines->setSpacing(0);
    lines->addWidget(m_label);
    lines->addWidget(m_dates);
    // Made after the block it follows: Tab goes in the order widgets are made.
    m_next = chevron(QStringLiteral("chevron_right"), tr("Next week"), frame);
    m_next->setObjectName(QStringLiteral("nextWeekButton"));

    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    row->addWidget(m_previous);
    row->addWidget(m_block);
    row->addWidget(m_next);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    connect(m_previous, &QToolButton::clicked, this, [this] {
        // The new week is only announced; m_week stays as it is until setWeek, so a further click
        // before that announces the same week again.
        if (m_week)
            Q_EMIT weekChosen(m_stepping.previous(*m_week));
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_week)
            Q_EMIT weekChosen(m_stepping.next(*m_week));
    });
    connect(m_block, &QPushButton::clicked, this, &WeekSelector::openPicker);
}

void WeekSelector::setWeek(IsoWeek week) {
    m_week = week;
    m_label->setText(weekLabel(week.year, week.weekNumber));
    m_dates->setText(weekDateRange(week.year, week.weekNumber));
    // A push button computes its size from its own text and icon and ignores a layout placed
    // inside it. The minimum is taken from that layout after each change of text, or longer dates
    // could be cut off.
    m_block->setMinimumSize(m_block->layout()->minimumSize());
    // The button has no text of its own, so its name is put together from both labels.
    m_block->setAccessibleName(m_label->text() + QStringLiteral(", ") + m_dates->text());
}

void WeekSelector::openPicker() {
    if (!m_week)
        return;
    auto* picker = new WeekPicker(*m_week, m_stepping, this);
    // Each opening makes a new picker that starts at the current week; without this attribute
    // closed pickers would pile up as children until the selector is destroyed.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The picker's signal is passed straight on, so listeners handle a picked week just like a
    // step.
    connect(picker, &WeekPicker::weekChosen, this, &WeekSelector::weekChosen);
    picker->open();
}
