/*
 * Builds a one-row week control and keeps its two text lines in step with the stored week. An
 * arrow click only emits a request and a click on the week opens the picker; the shown week
 * changes when setWeek() runs. After bindTo(), requests go to the controller and the answer comes
 * back through selectedWeekChanged, so the display follows the controller and not the click. The
 * picker's choice takes the same round trip through weekSelected.
 */
#include "ui/route_planning/week_selector.h"

#include "domain/route_planning/route_planning_controller.h"
#include "ui/route_planning/week_picker_dialog.h"
#include "ui/theme/icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The colour is read from the palette here and painted into the icon, so a later palette change
// does not recolour it. The tip also serves as accessible name because the button has no text.
QToolButton* chevron(const QString& icon, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(materialIcon(icon, parent->palette().buttonText().color(), 20));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}
} // namespace

WeekSelector::WeekSelector(QWidget* parent) : QWidget(parent) {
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
    m_block->setToolTip(WeekPickerDialog::tr("Select a week"));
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

    connect(m_previous, &QToolButton::clicked, this, &WeekSelector::previousRequested);
    connect(m_next, &QToolButton::clicked, this, &WeekSelector::nextRequested);
    connect(m_block, &QPushButton::clicked, this, &WeekSelector::openPicker);
    // Comes last because setWeek() writes to the labels and measures the block's layout.
    setWeek(currentWeek().year, currentWeek().weekNumber);
}

void WeekSelector::setWeek(int year, int weekNumber) {
    m_week = PlanningWeek{year, weekNumber};
    m_label->setText(weekLabel(year, weekNumber));
    m_dates->setText(weekDateRange(year, weekNumber));
    // A push button's size hint counts its own text and icon, not a layout inside it, so the block
    // is sized from the layout after each text change.
    m_block->setMinimumSize(m_block->layout()->minimumSize());
    m_block->setAccessibleName(m_label->text() + QStringLiteral(", ") + m_dates->text());
}

// Call it once per selector: a second call would add a second set of connections and forward each
// click twice.
void WeekSelector::bindTo(RoutePlanningController* controller) {
    const auto show = [this](PlanningWeek week) { setWeek(week.year, week.weekNumber); };
    // The signal reports later changes only, so the present week is read directly.
    show(controller->selectedWeek());
    connect(controller, &RoutePlanningController::selectedWeekChanged, this, show);
    connect(this, &WeekSelector::previousRequested, controller, &RoutePlanningController::previousWeek);
    connect(this, &WeekSelector::nextRequested, controller, &RoutePlanningController::nextWeek);
    connect(this, &WeekSelector::weekSelected, controller,
            [controller](int year, int weekNumber) { controller->selectWeek({year, weekNumber}); });
}

void WeekSelector::openPicker() {
    // A fresh picker starts from the shown week each time. open() returns at once, so the picker
    // deletes itself on closing.
    auto* picker = new WeekPickerDialog(m_week, this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &WeekPickerDialog::weekChosen, this, &WeekSelector::weekSelected);
    picker->open();
}
