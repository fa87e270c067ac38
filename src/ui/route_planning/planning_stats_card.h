#pragma once

#include <QColor>
#include <QFrame>

class QLabel;

// One figure of the planning dashboard: an icon in a tinted square, the
// value large and bold in the card's colour, the title and a caption.
class PlanningStatsCard : public QFrame {
    Q_OBJECT
public:
    PlanningStatsCard(const QString& icon, const QString& title, const QString& caption, const QColor& color,
                      QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const;

private:
    QString m_title;
    QString m_caption;
    QLabel* m_value;
};
