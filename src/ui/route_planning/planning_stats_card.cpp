/*
 * Builds a dashboard card whose look is fixed at construction; only the figure changes afterwards.
 * The title and caption are kept as members as well as shown in labels, because setValue() joins
 * them with each new figure into the card's accessible name. Until the first setValue() the figure
 * is empty and no accessible name has been set here.
 */
#include "ui/route_planning/planning_stats_card.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

PlanningStatsCard::PlanningStatsCard(const QString& icon, const QString& title, const QString& caption,
                                     const QColor& color, QWidget* parent)
    : QFrame(parent), m_title(title), m_caption(caption), m_value(new QLabel(this)) {
    setFrameShape(QFrame::StyledPanel);
    setProperty("card", true);
    setMinimumHeight(120);

    auto* square = new QLabel(this);
    square->setFixedSize(40, 40);
    square->setAlignment(Qt::AlignCenter);
    square->setPixmap(materialIcon(icon, color, 24).pixmap(24, 24));
    square->setStyleSheet(Theme::iconTileStyle(color));

    m_value->setObjectName(QStringLiteral("statsValue"));
    QFont big = m_value->font();
    // Doubles the inherited size, so a 10 pt font gives a 20 pt figure. This relies on a font
    // sized in points: pointSizeF() is -1 for one sized in pixels.
    big.setPointSizeF(big.pointSizeF() * 2.0);
    big.setBold(true);
    m_value->setFont(big);
    m_value->setStyleSheet(Theme::textColorStyle(color));

    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("statsTitle"));
    QFont semi = titleLabel->font();
    semi.setBold(true);
    titleLabel->setFont(semi);
    auto* captionLabel = new QLabel(caption, this);
    captionLabel->setObjectName(QStringLiteral("statsCaption"));
    captionLabel->setProperty("textStyle", QStringLiteral("muted"));

    auto* top = new QHBoxLayout;
    top->addWidget(square);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(top);
    layout->addWidget(m_value);
    layout->addWidget(titleLabel);
    layout->addWidget(captionLabel);
    // Takes up spare height, so the content stays at the top when the card grows past its minimum.
    layout->addStretch(1);
}

void PlanningStatsCard::setValue(const QString& value) {
    m_value->setText(value);
    // Read out as one sentence: "Operators 3/5 assigned".
    setAccessibleName(m_title + QLatin1Char(' ') + value + QLatin1Char(' ') + m_caption);
}

QString PlanningStatsCard::value() const {
    return m_value->text();
}
