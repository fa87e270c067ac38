#pragma once

#include "domain/route_planning/attribution_suggestion.h"

#include <QCoroTask>
#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

class QListWidget;

// What a suggestion did, once its changes are pending: clients given an
// operator or moved, the spread of machines per operator and the distance
// proxy before and after, whether the answer is proven best, and the clients
// left without an operator with the reason. Enter, Escape and Close close it.
class SuggestionSummaryDialog : public QDialog {
    Q_OBJECT
public:
    // `clientNames` names the unplaced clients (by id; the id when missing).
    SuggestionSummaryDialog(const AttributionSuggestion& suggestion, const QHash<QString, QString>& clientNames,
                            QWidget* parent = nullptr);

    QListWidget* unplacedList() const { return m_unplaced; }

    static QString assignedText(int clients);
    static QString movedText(int clients);
    static QString reasonText(UnplacedReason reason);

    static QCoro::Task<> show(QWidget* parent, AttributionSuggestion suggestion, QHash<QString, QString> clientNames);
    using QDialog::show;

private:
    QListWidget* m_unplaced = nullptr;
};
