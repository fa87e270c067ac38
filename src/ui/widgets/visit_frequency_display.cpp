/*
 * Draws a visit frequency as a row of small labels, one for each entry that visitStripDays
 * returns. That function supplies the text and the selected and landmark flags, from which the
 * size, weight and colour are chosen here. The constructor taking a VisitFrequency only unpacks it
 * for the other one. The labels are built once, so a changed frequency needs a new widget.
 */
#include "ui/widgets/visit_frequency_display.h"

#include "domain/status/visit_frequency_strip.h"
#include "shared/l10n/app_shared_localizations.h"
#include "shared/models/visit_frequency.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// An invalid colour sets no style sheet and leaves the label with the usual text colour.
QLabel* makeLabel(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color,
                  QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    // A style sheet, so that the application's text colour does not win.
    if (color.isValid())
        label->setStyleSheet(Theme::textColorStyle(color));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

VisitFrequencyDisplay::VisitFrequencyDisplay(const QList<int>& selectedDays, bool twiceDaily, int textSize,
                                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("visitFrequencyDisplay"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    const QList<VisitStripDay> days = visitStripDays(selectedDays, AppSharedLocalizations::dayLetters());
    // Tested before the prefix is added, so an empty strip shows "-" alone even when twiceDaily is
    // set.
    if (days.isEmpty()) {
        auto* empty = makeLabel(QStringLiteral("-"), textSize, QFont::Normal, QColor(), this);
        empty->setObjectName(QStringLiteral("visitFrequencyEmpty"));
        layout->addWidget(empty);
        layout->addStretch(1);
        return;
    }
    if (twiceDaily) {
        auto* prefix = makeLabel(QStringLiteral("2× "), textSize, QFont::Medium, QColor(), this);
        prefix->setObjectName(QStringLiteral("visitFrequencyPrefix"));
        layout->addWidget(prefix);
    }
    const QColor selectedColor = Theme::selectedDayInk();
    for (int i = 0; i < days.size(); ++i) {
        const VisitStripDay& day = days.at(i);
        // Letters read a touch larger than dots at the same weight.
        const int size = day.landmark ? textSize : textSize - 1;
        // With a text size of 11, a landmark day is drawn at 11 pixels and the others at 10; being
        // selected changes only weight and colour.
        auto* label = makeLabel(day.text, size, day.selected ? QFont::Bold : QFont::Normal,
                                day.selected ? selectedColor : Theme::inactiveMark(), this);
        label->setObjectName(QStringLiteral("visitFrequencyDay%1").arg(i));
        layout->addWidget(label);
    }
    // The stretch takes the spare width, which keeps the labels together at the leading edge.
    layout->addStretch(1);
}

VisitFrequencyDisplay::VisitFrequencyDisplay(const VisitFrequency& frequency, int textSize, QWidget* parent)
    : VisitFrequencyDisplay(frequency.selectedDays(), frequency.type() == FrequencyType::twiceDaily, textSize,
                            parent) {}
