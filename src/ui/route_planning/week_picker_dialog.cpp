/*
 * Lets the user pick a year and a week and keeps the pick in m_chosen, which starts as the week
 * passed in. The year box and the week field each update their own half of it as they change, and
 * only when they hold a usable value. Select sends m_chosen through weekChosen and does not read
 * the fields itself, so typed text that is not a week from 1 to 52 cannot get through.
 */
#include "ui/route_planning/week_picker_dialog.h"

#include "shared/l10n/app_shared_localizations.h"
#include "shared/utils/clock.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

WeekPickerDialog::WeekPickerDialog(PlanningWeek selected, QWidget* parent)
    : QDialog(parent), m_chosen(selected), m_year(new QComboBox(this)), m_week(new QLineEdit(this)) {
    setObjectName(QStringLiteral("weekPickerDialog"));
    setWindowTitle(tr("Select a week"));

    m_year->setObjectName(QStringLiteral("pickerYear"));
    const int thisYear = Clock::today().year();
    // In 2025 this lists 2023 to 2027.
    for (int year = thisYear - 2; year <= thisYear + 2; ++year)
        m_year->addItem(QString::number(year), year);
    // A year outside the five (reached by stepping) shows no choice and stays chosen.
    m_year->setCurrentIndex(m_year->findData(selected.year));

    m_week->setObjectName(QStringLiteral("pickerWeek"));
    m_week->setMaxLength(2);
    m_week->setMaximumWidth(80);
    m_week->setPlaceholderText(QStringLiteral("1-52"));
    m_week->setText(QString::number(selected.weekNumber));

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
        Q_EMIT weekChosen(m_chosen.year, m_chosen.weekNumber);
        accept();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connected only after the box is filled: adding the first item selects it, which would set
    // the chosen year to two years ago.
    connect(m_year, &QComboBox::currentIndexChanged, this, [this] {
        if (const QVariant year = m_year->currentData(); year.isValid())
            m_chosen.year = year.toInt();
    });
    connect(m_week, &QLineEdit::textChanged, this, &WeekPickerDialog::onWeekEdited);
}

// Runs on each change of the text, so typing 53 into an empty field first stores 5 and then keeps
// it, since 53 is out of range. An emptied field fails toInt() and keeps the last week too.
void WeekPickerDialog::onWeekEdited(const QString& text) {
    bool whole = false;
    const int week = text.toInt(&whole);
    if (whole && week >= 1 && week <= 52)
        m_chosen.weekNumber = week;
}
