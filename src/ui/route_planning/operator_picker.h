#pragma once

#include "domain/operators/operator.h"

#include <QDialog>
#include <QList>
#include <QSet>

class QLineEdit;
class QListWidget;

// A small finder over the week's operators (Ctrl+K on the attribution
// screen): type part of a name, Up/Down to choose, Enter to pick, Esc to
// leave. Forty operators are out of reach of the digit keys; this reaches
// every one of them.
class OperatorPicker : public QDialog {
    Q_OBJECT
public:
    // `servingFirst`: operators listed first (those already serving the client).
    OperatorPicker(const QList<Operator>& operators, const QList<QColor>& colors, const QSet<QString>& servingFirst,
                   const QString& subject, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QListWidget* list() const { return m_list; }

Q_SIGNALS:
    // "" never: nobody is chosen with the 0 key.
    void picked(const QString& operatorId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill();
    void pickCurrent();

    QList<Operator> m_operators;
    QList<QColor> m_colors;
    QSet<QString> m_servingFirst;
    QLineEdit* m_search;
    QListWidget* m_list;
};
