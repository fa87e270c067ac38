/*
 * Works out the trends from the local store, driven by the history controller's signals.
 * followHistory mirrors the history's progress or failure until a first synchronisation is there,
 * then starts the counting ahead and, when due, a look. Both coroutines read the stored weeks'
 * stamps, fetch only the texts not yet counted and share the results through m_tallies and
 * m_talliedAt. A look then builds m_trends from those tallies and announces it with changed().
 */
#include "domain/refills/refill_trends_controller.h"

#include "domain/refills/refills_database.h"
#include "domain/refills/refills_history_controller.h"

#include <QCoroTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <iterator>

RefillTrendsController::RefillTrendsController(RefillsHistoryController& history, RefillsDatabase& store,
                                               QObject* parent)
    : QObject(parent), m_history(history), m_store(store), m_loadState(new LoadState(this)) {
    connect(&history, &RefillsHistoryController::changed, this, &RefillTrendsController::followHistory);
    connect(history.loadState(), &LoadState::changed, this, &RefillTrendsController::followHistory);
    // The history may have synchronised or failed before this object existed, and no signal would
    // tell of that.
    followHistory();
}

RefillTrendsController::~RefillTrendsController() = default;

void RefillTrendsController::followHistory() {
    if (m_history.syncedVersion() == 0) {
        const LoadState* history = m_history.loadState();
        if (history->isLoading() || m_history.isSyncing()) {
            // The history may signal many times during one load; the wait is begun once and kept
            // until it ends.
            if (!m_waitingForHistory)
                m_waitingForHistory.emplace(m_loadState->startLoad());
        } else if (history->hasFailure()) {
            if (m_waitingForHistory) {
                // Fails the wait already on show, then drops it so that a later history load
                // begins a new one.
                m_waitingForHistory->fail(history->failure());
                m_waitingForHistory.reset();
            } else if (m_loadState->failure() != history->failure()) {
                // Reached when no wait was running. Comparing first keeps repeated signals from
                // recording the same failure again.
                m_loadState->recordFailure(history->failure());
            }
        }
        return;
    }
    // Ends the wait; the look below takes the progress over.
    m_waitingForHistory.reset();
    // The version is noted before the task starts, so further signals for the same synchronisation
    // do not start a second count.
    if (m_countedAheadSync != m_history.syncedVersion()) {
        m_countedAheadSync = m_history.syncedVersion();
        m_tasks.start(countAhead());
    }
    if (!m_active && m_preparedSync != m_history.syncedVersion()) {
        m_preparedSync = m_history.syncedVersion();
        // Counted ahead of the first look, once the history has sent its
        // week's request: the store is read while that reply is on its way.
        QTimer::singleShot(0, this, [this] { lookWhenDue(true); });
        return;
    }
    lookWhenDue();
}

QCoro::Task<> RefillTrendsController::countAhead() {
    // A large week takes a couple of milliseconds to count: four per turn
    // keep the screen answering while the rest of the year is counted.
    constexpr qsizetype kWeeksPerTurn = 4;
    // The last entry of kTrendRanges is the longest, 52 weeks, and covers the shorter ranges too.
    // A longer range has to be added at the end.
    const QList<IsoWeek> weeks = trendRangeBefore(IsoWeek::current(), kTrendRanges[std::size(kTrendRanges) - 1]);
    RefillsDatabase& store = m_store;
    try {
        // Stamps are read before texts. A week rewritten between the two reads is then kept under
        // its older stamp, which no longer matches the store's, so the next look counts it again.
        const QList<StoredWeekStamp> stored =
            co_await m_tasks.guard([&] { return store.getStoredWeeks(weeks.first(), weeks.last()); });
        QHash<RefillWeek, QString> stamps;
        for (const StoredWeekStamp& week : stored)
            stamps.insert(week.week, week.syncedAt);
        const QList<RefillWeek> unread = uncounted(stored);
        // Ten unread weeks go in turns of 4, 4 and 2.
        for (qsizetype first = 0; first < unread.size(); first += kWeeksPerTurn) {
            const QList<RefillWeek> turn = unread.mid(first, kWeeksPerTurn);
            const QHash<RefillWeek, QByteArray> texts =
                co_await m_tasks.guard([&] { return store.getWeeklySummaryTexts(turn); });
            for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
                // A look may have counted it meanwhile.
                if (m_talliedAt.value(text.key()) != stamps.value(text.key()))
                    count(text.key(), *text, stamps.value(text.key()));
            }
            // A sleep of zero hands control back to the event loop between turns.
            co_await m_tasks.guard(QCoro::sleepFor(std::chrono::milliseconds(0)));
        }
    } catch (const TaskCancelled&) {
        // Cancellation has to end the coroutine, so it is passed on ahead of the handler below,
        // which drops what it catches.
        throw;
    } catch (const std::exception&) {
        // Counting ahead only saves time: what it could not read or count is
        // read again, and its failure shown, by the look that needs the week.
    }
}

QList<RefillWeek> RefillTrendsController::uncounted(const QList<StoredWeekStamp>& stored) const {
    QList<RefillWeek> weeks;
    for (const StoredWeekStamp& week : stored) {
        const auto counted = m_talliedAt.constFind(week.week);
        // Any difference in the stamp counts as a rewrite; the two are not compared for which is
        // later.
        if (counted == m_talliedAt.cend() || *counted != week.syncedAt)
            weeks.append(week.week);
    }
    return weeks;
}

// The tally comes first because it may throw: then neither hash has changed, and the week still
// counts as unread.
void RefillTrendsController::count(RefillWeek week, const QByteArray& text, const QString& syncedAt) {
    m_tallies.insert(week, tallyStoredWeek(text));
    m_talliedAt.insert(week, syncedAt);
}

void RefillTrendsController::lookWhenDue(bool ahead) {
    if ((!m_active && !ahead) || m_history.syncedVersion() == 0)
        return;
    // look() notes both values as it starts, so a running look is not started twice. A failed one
    // is not repeated here either: that takes a new synchronisation, another range or retry().
    if (m_lookedSync == m_history.syncedVersion() && m_lookedRange == m_range)
        return;
    m_tasks.start(look());
}

void RefillTrendsController::setActive(bool active) {
    m_active = active;
    // Goes through followHistory so that trends shown before the first synchronisation pick up the
    // history's progress or failure.
    followHistory();
}

// Announces the new range at once, while trends() keeps the old range's numbers until a look
// finishes. The range must be at least 1, since look() reads the first and last of its weeks.
void RefillTrendsController::setRange(int weeks) {
    if (weeks == m_range)
        return;
    m_range = weeks;
    Q_EMIT changed();
    lookWhenDue();
}

void RefillTrendsController::showOperator(std::optional<QString> operatorId) {
    m_shownOperator = std::move(operatorId);
    Q_EMIT changed();
}

void RefillTrendsController::retry() {
    if (m_history.syncedVersion() == 0)
        m_history.retry();
    else
        m_tasks.start(look());
}

QCoro::Task<> RefillTrendsController::look() {
    LoadState::Load load = m_loadState->startLoad();
    m_lookedSync = m_history.syncedVersion();
    m_lookedRange = m_range;
    const QList<IsoWeek> weeks = trendRangeBefore(IsoWeek::current(), m_range);
    RefillsDatabase& store = m_store;

    const std::optional<QList<StoredWeekStamp>> stored =
        co_await load.run(m_tasks, [&] { return store.getStoredWeeks(weeks.first(), weeks.last()); });
    // Without a result the look ends here and the earlier trends stay in place.
    if (!stored)
        co_return;
    const QList<RefillWeek> unread = uncounted(*stored);
    const std::optional<QHash<RefillWeek, QByteArray>> texts =
        co_await load.run(m_tasks, [&] { return store.getWeeklySummaryTexts(unread); });
    if (!texts)
        co_return;
    // Takes only weeks the store listed, so refillTrends marks the others of the range as not
    // stored.
    QHash<IsoWeek, WeekTally> inRange;
    try {
        for (const StoredWeekStamp& week : *stored) {
            if (const auto text = texts->constFind(week.week); text != texts->cend())
                count(week.week, *text, week.syncedAt);
            // Finds the tally just counted or one kept from an earlier look; a week with neither
            // stays out of the range.
            if (const auto tally = m_tallies.constFind(week.week); tally != m_tallies.cend())
                inRange.insert(week.week, *tally);
        }
    } catch (...) {
        // One unreadable week fails the whole look, but weeks counted before it are kept and need
        // no second reading.
        load.fail(std::current_exception());
        co_return;
    }
    m_trends = refillTrends(weeks, inRange, m_history.itemCategories(), m_history.categories());
    ++m_trendsVersion;
    // An operator no longer in the range draws the team again.
    if (m_shownOperator &&
        std::none_of(m_trends.operators.cbegin(), m_trends.operators.cend(),
                     [&](const OperatorTrend& op) { return op.operatorId == *m_shownOperator; }))
        m_shownOperator.reset();
    // Trends, version and shown operator are all settled before listeners hear of them, and the
    // load succeeds only after that.
    Q_EMIT changed();
    load.succeed();
}
