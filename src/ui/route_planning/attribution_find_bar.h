#pragma once

#include "domain/route_planning/attribution_query.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// Finding a client among thousands: a search over name and address (Ctrl+F
// on the screen), a zone, "Unassigned machines only", and how many rows
// that leaves. It only reports; the screen applies.
class AttributionFindBar : public QWidget {
    Q_OBJECT
public:
    explicit AttributionFindBar(QWidget* parent = nullptr);

    // Zone ids with their names, in the order offered; the choice survives
    // when its zone is still there.
    void setZones(const QList<QPair<QString, QString>>& zones);
    void setCounts(int shown, int total);
    // Puts the keyboard in the search, with `typed` added to what is there
    // (a letter typed in the table starts a search).
    void focusSearch(const QString& typed = {});
    // Search, zone and "unassigned only" into `query`, the sort kept.
    AttributionQuery applyTo(AttributionQuery query) const;

    QLineEdit* searchField() const { return m_search; }
    QComboBox* zoneFilter() const { return m_zone; }
    QCheckBox* unassignedOnly() const { return m_unassigned; }
    QLabel* countLabel() const { return m_count; }

    // "{shown} of {total} clients".
    static QString countText(int shown, int total);

Q_SIGNALS:
    void searchChanged();
    void filtersChanged();
    // Enter or Down in the search: the keyboard goes to the found row.
    void leaveRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_search;
    QComboBox* m_zone;
    QCheckBox* m_unassigned;
    QLabel* m_count;
};
