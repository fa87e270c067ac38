#pragma once

#include "domain/refills/refill_trends.h"
#include "domain/refills/refills_database.h"
#include "domain/refills/refill_week_tally.h"
#include "domain/status/load_state.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

class RefillsHistoryController;

// The refill trends of the history pane, without a widget. They read only
// the local store, once the history's first load has brought the past weeks
// into it and loaded the catalogue (which names the items' categories): a
// look, a change of range, a second look never reach the server. Until then
// they show the history's progress, and its failure when that load failed,
// so an offline pane says so on both tabs.
//
// Weeks already counted are kept with the time they were written, so a look
// reads again only the weeks a later synchronisation rewrote. The shown range
// is counted ahead, while the history waits for its week's reply, so the
// first look at the tab only draws.
class RefillTrendsController : public QObject {
    Q_OBJECT
public:
    RefillTrendsController(RefillsHistoryController& history, RefillsDatabase& store, QObject* parent = nullptr);
    ~RefillTrendsController() override;

    LoadState* loadState() const { return m_loadState; }
    int rangeWeeks() const { return m_range; }
    const RefillTrends& trends() const { return m_trends; }
    // Grows each time new trends are in place.
    int trendsVersion() const { return m_trendsVersion; }
    // The operator whose visits are drawn; none draws every operator added up.
    const std::optional<QString>& shownOperator() const { return m_shownOperator; }

    // The trends are on screen: looks run from now on, at once when due.
    void setActive(bool active);
    void setRange(int weeks);
    void showOperator(std::optional<QString> operatorId);
    // Retry of the trends' error views: the history's first load again when
    // it failed, otherwise the store read again.
    void retry();

    // Reads the range's weeks from the store and works the trends out.
    QCoro::Task<> look();

Q_SIGNALS:
    // Range, shown operator or trends changed.
    void changed();

private:
    void followHistory();
    // Counts the longest range's weeks not counted yet, a few per turn of the
    // event loop, so that choosing a longer range later only draws.
    QCoro::Task<> countAhead();
    // The stored weeks not counted yet, or rewritten since they were.
    QList<RefillWeek> uncounted(const QList<StoredWeekStamp>& stored) const;
    // Counts a stored week's text; throws DecodingError.
    void count(RefillWeek week, const QByteArray& text, const QString& syncedAt);
    // `ahead`: a look before the tab is shown.
    void lookWhenDue(bool ahead = false);

    RefillsHistoryController& m_history;
    RefillsDatabase& m_store;
    LoadState* m_loadState;
    // The progress shown while the history's first load runs.
    std::optional<LoadState::Load> m_waitingForHistory;
    bool m_active = false;
    int m_range = kTrendRanges[0];
    std::optional<QString> m_shownOperator;
    // What the latest look was started for: the history's synchronisation and the range.
    int m_lookedSync = 0;
    int m_lookedRange = 0;
    // The synchronisation the trends were counted ahead for.
    int m_preparedSync = 0;
    // The synchronisation the longest range was counted ahead for.
    int m_countedAheadSync = 0;
    QHash<IsoWeek, WeekTally> m_tallies;
    QHash<IsoWeek, QString> m_talliedAt; // the week's write time when it was counted
    RefillTrends m_trends;
    int m_trendsVersion = 0;
    TaskScope m_tasks; // last: cancelled first
};
