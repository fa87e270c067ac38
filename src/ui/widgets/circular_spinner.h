#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// An indeterminate circular progress indicator: an arc that turns and
// breathes. It animates only while shown.
class CircularSpinner : public QWidget {
    Q_OBJECT
public:
    explicit CircularSpinner(QWidget* parent = nullptr);

    // Defaults to the palette's highlight colour.
    void setColor(const QColor& color);
    QColor color() const;

    QSize sizeHint() const override { return {40, 40}; }
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_animation;
    QColor m_color;
    qreal m_phase = 0; // 0..1 over one cycle
};
