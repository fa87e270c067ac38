#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>

// One counter of the home dashboard, drawn as a card: a tinted icon, the
// badges at the top right (each with its tooltip), the count in large digits
// and the label. A click (or Enter/Space) opens the pane behind it.
class CounterCard : public QAbstractButton {
    Q_OBJECT
public:
    struct Badge {
        int count = 0;
        QColor color;
        QString tooltip;
    };

    CounterCard(const QString& icon, const QColor& color, const QString& label, QWidget* parent = nullptr);

    void setCount(int count, QList<Badge> badges);
    int count() const { return m_count; }
    // The badges drawn (count above 0), left to right, with their rectangles.
    QList<QPair<QRect, Badge>> shownBadges() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString m_icon;
    QColor m_color;
    QString m_label;
    int m_count = 0;
    QList<Badge> m_badges;
};
