/*
 * Lets the user choose a year and a week number, keeping the choice in m_chosen from the start.
 * Edits reach m_chosen only when they are valid, and Select emits m_chosen, not the text in the
 * field. Since years can differ in their number of weeks, a change of year also revises the week,
 * the hint and, where needed, the field.
 */
#include "ui/widgets/week_picker.h"

#include "shared/l10n/app_shared_localizations.h"
#include "shared/utils/clock.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

WeekPicker::WeekPicker(IsoWeek selected, WeekStepping stepping, QWidget* parent)
    : QDialog(parent), m_stepping(stepping), m_chosen(selected), m_year(new QComboBox(this)),
      m_week(new QLineEdit(this)) {
    setObjectName(QStringLiteral("weekPicker"));
    setWindowTitle(tr("Select a week"));

    m_year->setObjectName(QStringLiteral("pickerYear"));
    const int thisYear = Clock::today().year();
    for (int year = thisYear - 2; year <= thisYear + 2; ++year)
        m_year->addItem(QString::number(year), year);
    // A year outside the five (reached by stepping) shows no choice and stays chosen.
    m_year->setCurrentIndex(m_year->findData(selected.year));

    m_week->setObjectName(QStringLiteral("pickerWeek"));
    m_week->setMaxLength(2);
    m_week->setMaximumWidth(80);
    m_week->setText(QString::number(selected.weekNumber));
    updateHint();

    auto* form = new QFormLayout;
    auto* yearLabel = new QLabel(tr("Year:"), this);
    yearLabel->setBuddy(m_year);
    auto* weekLabel = new QLabel(tr("Week:"), this);
    weekLabel->setBuddy(m_week);
    form->addRow(yearLabel, m_year);
    form->addRow(weekLabel, m_week);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(AppSharedLocalizations::cancel(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    QPushButton* select = buttons->addButton(tr("Select"), QDialogButtonBox::AcceptRole);
    select->setObjectName(QStringLiteral("pickerSelect"));
    select->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Listeners get the week before accept closes the dialog.
        Q_EMIT weekChosen(m_chosen);
        accept();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connected only after the fields are filled: adding the first item to the empty year box
    // makes it current, and the handler would then overwrite the chosen year.
    connect(m_year, &QComboBox::currentIndexChanged, this, &WeekPicker::onYearChanged);
    connect(m_week, &QLineEdit::textEdited, this, &WeekPicker::onWeekEdited);
}

void WeekPicker::onYearChanged() {
    const QVariant year = m_year->currentData();
    // With no entry selected the data is invalid, and toInt would turn it into year 0.
    if (!year.isValid())
        return;
    m_chosen.year = year.toInt();
    // Week 53 of a year that has only 52 would be the next year's week 1.
    const int weeks = m_stepping.weeksInYear(m_chosen.year);
    m_chosen.weekNumber = std::min(m_chosen.weekNumber, weeks);
    updateHint();
    // A number refused in the year before may be a week of this one.
    onWeekEdited(m_week->text());
    // A number this year lacks would leave the field saying a week other
    // than the one Select takes.
    bool whole = false;
    // Going from a year of 53 weeks to one of 52 with 53 in the field: the minimum makes the
    // chosen week 52, onWeekEdited refuses 53, and the field is rewritten to 52. setText does not
    // emit textEdited, so this causes no further call.
    if (const int shown = m_week->text().toInt(&whole); whole && shown > weeks)
        m_week->setText(QString::number(m_chosen.weekNumber));
}

void WeekPicker::onWeekEdited(const QString& text) {
    bool whole = false;
    const int week = text.toInt(&whole);
    // Runs at each keystroke: typing 12 sets week 1 and then week 12. An empty field, 0 or a
    // number past the year's last week changes nothing.
    if (whole && week >= 1 && week <= m_stepping.weeksInYear(m_chosen.year))
        m_chosen.weekNumber = week;
}

void WeekPicker::updateHint() {
    m_week->setPlaceholderText(QStringLiteral("1-%1").arg(m_stepping.weeksInYear(m_chosen.year)));
}
