/*
 * Draws a turning arc whose shape depends only on m_phase. A looping animation moves the phase
 * from 0 to 1 and requests a repaint at each step; show and hide events start and stop it.
 */
#include "ui/widgets/circular_spinner.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace {
constexpr int kCycleMs = 1400;
constexpr qreal kStroke = 4.0;
} // namespace

CircularSpinner::CircularSpinner(QWidget* parent)
    : QWidget(parent), m_animation(new QVariantAnimation(this)) {
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TranslucentBackground);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kCycleMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toReal();
        update();
    });
}

void CircularSpinner::setColor(const QColor& color) {
    m_color = color;
    update();
}

QColor CircularSpinner::color() const {
    return m_color.isValid() ? m_color : palette().color(QPalette::Highlight);
}

bool CircularSpinner::isAnimating() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

void CircularSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_animation->start();
}

void CircularSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_animation->stop();
}

void CircularSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so half the stroke lies outside bounds: 40 px gives a
    // side of 36, inset by 2.
    const qreal side = std::min(width(), height()) - kStroke;
    const QRectF bounds((width() - side) / 2.0, (height() - side) / 2.0, side, side);

    // The arc grows from a short tick to three quarters and shrinks back
    // while the whole turns, as Material's indeterminate indicator does.
    const qreal breath = (1.0 - std::cos(m_phase * 2.0 * M_PI)) / 2.0;
    // At phase 0 and 1 the sweep is 20 degrees and the start differs by two full turns, so the
    // loop has no visible jump. At 0.5 the sweep is 270.
    const qreal sweepDeg = 20.0 + 250.0 * breath;
    const qreal startDeg = -720.0 * m_phase - 120.0 * breath;

    QPen pen(color(), kStroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // drawArc() counts in sixteenths of a degree, and negative angles run clockwise.
    painter.drawArc(bounds, static_cast<int>(startDeg * 16), static_cast<int>(-sweepDeg * 16));
}
