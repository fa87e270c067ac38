#pragma once

#include "domain/operators/operator.h"
#include "domain/route_planning/attribution_suggestion.h"

#include <QCoroTask>
#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

// What the planning assistant should do: which clients (only those with
// unassigned machines, or the whole week), which operators take part, and
// each one's share of the machines (100 % is an equal share). Escape and
// Cancel leave without suggesting; Suggest is refused while no operator
// takes part.
class SuggestionOptionsDialog : public QDialog {
    Q_OBJECT
public:
    SuggestionOptionsDialog(const QList<Operator>& operators, const SuggestionOptions& initial,
                            QWidget* parent = nullptr);

    SuggestionOptions options() const;

    QRadioButton* unassignedOnly() const { return m_unassignedOnly; }
    QRadioButton* wholeWeek() const { return m_wholeWeek; }
    // The tick that keeps the operator in, and its share; null for an unknown id.
    QCheckBox* takesPart(const QString& operatorId) const;
    QSpinBox* share(const QString& operatorId) const;
    QPushButton* suggestButton() const { return m_suggest; }

    // Opens the dialog modally over `parent` (no nested event loop); the
    // options chosen, or nothing when the user cancelled.
    static QCoro::Task<std::optional<SuggestionOptions>> ask(QWidget* parent, QList<Operator> operators,
                                                             SuggestionOptions initial);

private:
    void refreshSuggest();

    QList<Operator> m_operators;
    QRadioButton* m_unassignedOnly = nullptr;
    QRadioButton* m_wholeWeek = nullptr;
    QList<QCheckBox*> m_takesPart;
    QList<QSpinBox*> m_shares;
    QPushButton* m_suggest = nullptr;
};
