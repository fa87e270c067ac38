#pragma once

#include "domain/route_planning/attribution_query.h"

#include <QList>
#include <QPair>
#include <QToolButton>

// Which operator columns the attribution table shows: all of them, those
// serving a zone this week, or a hand-picked set. The choice is kept in
// the preferences, so a planner who works on one region finds it again.
class OperatorColumnsButton : public QToolButton {
    Q_OBJECT
public:
    explicit OperatorColumnsButton(QWidget* parent = nullptr);

    void setOptions(const QList<Operator>& operators, const QList<QPair<QString, QString>>& zones);
    const OperatorColumnChoice& choice() const { return m_choice; }
    void setChoice(const OperatorColumnChoice& choice);

    static OperatorColumnChoice storedChoice();
    static void storeChoice(const OperatorColumnChoice& choice);

Q_SIGNALS:
    void choiceChanged(const OperatorColumnChoice& choice);

private:
    void rebuildMenu();
    void pickOperators();

    QList<Operator> m_operators;
    QList<QPair<QString, QString>> m_zones;
    OperatorColumnChoice m_choice;
};
