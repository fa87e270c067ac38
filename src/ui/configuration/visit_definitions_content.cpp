/*
 * Builds the form for a visit frequency: a type, a weekly count and a set of days. Each input
 * reports to the controller, and redrawForm writes the controller's values back whenever the pane
 * has redrawn. Unlike textEdited on a line edit, the slider and check box signals also fire when
 * code sets a value, so m_redrawing separates the user's changes from the form's own.
 */
#include "ui/configuration/visit_definitions_content.h"

#include "domain/configuration/visit_definitions_controller.h"
#include "domain/l10n/app_localizations.h"
#include "ui/configuration/catalogue_form.h"
#include "ui/configuration/catalogue_pane.h"
#include "ui/navigation/pane_services.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

VisitDefinitionsContent::VisitDefinitionsContent(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_controller(new VisitDefinitionsController(services.api)), m_form(new CatalogueForm),
      m_type(new QComboBox), m_timesLabel(new QLabel), m_times(new QSlider(Qt::Horizontal)) {
    setObjectName(QStringLiteral("visitDefinitionsPane"));
    m_pane = new CataloguePane(services, m_controller,
                               {tr("Visit Frequencies"), AppLocalizations::add(), tr("Existing frequencies"),
                                tr("No visit frequencies")},
                               this);

    m_type->setObjectName(QStringLiteral("typeInput"));
    // The controller's type value is stored as the entry's data, so handlers and redrawForm work
    // with it and not with the translated label or its position.
    m_type->addItem(tr("2× per day"), VisitDefinitionsController::twiceDailyType);
    m_type->addItem(tr("N× per week"), VisitDefinitionsController::timesPerWeekType);
    m_form->addField(tr("Frequency type"), m_type);
    m_type->view()->setAccessibleName(tr("Frequency type"));

    m_timesLabel->setObjectName(QStringLiteral("timesLabel"));
    m_timesLabel->setBuddy(m_times);
    m_times->setObjectName(QStringLiteral("timesInput"));
    m_times->setRange(1, 7);
    // The default page step is 10, which would jump across the whole range of 1 to 7 on a groove
    // click or Page key.
    m_times->setPageStep(1);
    m_times->setTickPosition(QSlider::TicksBelow);
    m_times->setTickInterval(1);
    m_form->body()->addWidget(m_timesLabel);
    m_form->body()->addWidget(m_times);

    auto* daysLabel = new QLabel(tr("Visit days:"));
    QFont bold = daysLabel->font();
    bold.setBold(true);
    daysLabel->setFont(bold);
    m_form->body()->addWidget(daysLabel);
    const QStringList names = weekDays();
    // The loop index is the day number used with the controller, and it is also the position in
    // m_days. Day 0 is Monday and day 6 is Sunday, so the order of weekDays() and of this list
    // must stay the same.
    for (int day = 0; day < 7; ++day) {
        auto* box = new QCheckBox(names.at(day));
        box->setObjectName(QStringLiteral("day%1").arg(day));
        m_days.append(box);
        m_form->body()->addWidget(box);
        // setChecked in redrawForm emits toggled as well; without the flag, drawing one day after
        // another would write back to the controller halfway through.
        connect(box, &QCheckBox::toggled, this, [this, day](bool ticked) {
            if (!m_redrawing)
                m_controller->setDaySelected(day, ticked);
        });
    }

    // Seven day boxes plus the other inputs can be taller than the pane, so the form scrolls. The
    // scroll area takes no focus itself, which lets Tab go directly to the inputs.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(m_form);
    m_pane->setForm(scroll);
    m_pane->setColumnStretch(2, 3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);

    connect(m_type, &QComboBox::activated, this, [this] {
        if (!m_redrawing)
            m_controller->setFrequencyType(m_type->currentData().toString());
    });
    // valueChanged comes from dragging, from keys and from setValue alike, hence the check.
    connect(m_times, &QSlider::valueChanged, this, [this](int value) {
        if (!m_redrawing)
            m_controller->setTimesPerWeek(value);
    });
    connect(m_form, &CatalogueForm::closeClicked, m_controller, &CataloguePaneController::close);
    connect(m_form, &CatalogueForm::cancelClicked, m_controller, &CataloguePaneController::close);
    connect(m_form, &CatalogueForm::primaryClicked, m_controller, &CataloguePaneController::save);
    connect(m_pane, &CataloguePane::redrawn, this, &VisitDefinitionsContent::redrawForm);
    // Needed for the first display, as the pane was created before its redrawn signal was
    // connected.
    redrawForm();
}

QStringList VisitDefinitionsContent::weekDays() {
    return AppLocalizations::weekdayNames();
}

// Everything between setting and clearing the flag is a write from the controller to the widgets.
// A new input whose signal fires on programmatic changes should be set inside this span and check
// the flag in its handler.
void VisitDefinitionsContent::redrawForm() {
    m_redrawing = true;
    const bool editing = m_controller->isEditing();
    m_form->setTitle(editing ? tr("Edit visit frequency") : tr("Add a visit frequency"));
    m_form->setEditing(editing);
    // An unknown type gives -1, which leaves the box with no selection.
    const int typeIndex = m_type->findData(m_controller->frequencyType());
    m_type->setCurrentIndex(typeIndex);
    // The count applies to the weekly type alone, so its label and slider are hidden for the other
    // one; the day boxes stay visible for both.
    const bool weekly = m_controller->frequencyType() == VisitDefinitionsController::timesPerWeekType;
    m_timesLabel->setVisible(weekly);
    m_times->setVisible(weekly);
    m_timesLabel->setText(tr("Times/week: %1").arg(m_controller->timesPerWeek()));
    m_times->setValue(m_controller->timesPerWeek());
    // Every box is set, not just the selected ones, so days left over from the previous record are
    // cleared. Selected days 0 and 3 tick Monday and Thursday.
    for (int day = 0; day < m_days.size(); ++day)
        m_days.at(day)->setChecked(m_controller->selectedDays().contains(day));
    m_redrawing = false;
}
