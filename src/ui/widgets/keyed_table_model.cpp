/*
 * Works out how two keyed row lists differ and replays the difference as remove, layout and insert
 * signals that a view can follow. It first counts how scattered the difference is and gives up
 * early if the count is too high. Otherwise removals come first, then one reordering of the
 * survivors, then insertions. The local list `current` mirrors the keys through removal and
 * reordering, while the step callbacks change the real storage.
 */
#include "ui/widgets/keyed_table_model.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <numeric>

bool KeyedTableModel::keysAreUnique(const QStringList& keys) {
    QSet<QString> seen;
    seen.reserve(keys.size());
    for (const QString& key : keys) {
        if (seen.contains(key))
            return false;
        seen.insert(key);
    }
    return true;
}

namespace {
// Beyond this many runs of rows removed or inserted, a reset is cheaper.
constexpr int kMostRuns = 32;

// The runs of keys of `keys` that `other` lacks.
int runsMissingFrom(const QStringList& keys, const QHash<QString, int>& other) {
    int runs = 0;
    bool inRun = false;
    for (const QString& key : keys) {
        const bool missing = !other.contains(key);
        // A run counts at its first missing key: for A B C D against A D, B starts a run, C
        // continues it, and the result is 1.
        runs += missing && !inRun ? 1 : 0;
        inRun = missing;
    }
    return runs;
}
} // namespace

bool KeyedTableModel::moveRowsByKey(const QStringList& before, const QStringList& after,
                                    const RowSteps& steps) {
    QHash<QString, int> wanted; // key → row in the target list
    wanted.reserve(after.size());
    for (int i = 0; i < after.size(); ++i)
        wanted.insert(after.at(i), i);
    QHash<QString, int> had;
    had.reserve(before.size());
    for (int i = 0; i < before.size(); ++i)
        had.insert(before.at(i), i);
    // Removed and inserted runs share the limit, so 20 and 13 are too many. Moves don't count,
    // being one layout change however many there are.
    if (runsMissingFrom(before, wanted) + runsMissingFrom(after, had) > kMostRuns)
        return false;

    QStringList current = before;
    // Going backwards, a removal shifts only rows already examined. With A B C D and B, C
    // unwanted, row 3 stays, rows 1 to 2 go in one step, and the scan resumes at row 0.
    for (int row = int(current.size()) - 1; row >= 0;) {
        if (wanted.contains(current.at(row))) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !wanted.contains(current.at(first - 1)))
            --first;
        beginRemoveRows({}, first, row);
        current.remove(first, row - first + 1);
        steps.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }

    // The rows that stayed, in the target's order.
    QList<int> target(current.size());
    // These target rows may have gaps where insertions will come; only their relative order
    // matters. For [4, 0, 2], `order` becomes [1, 2, 0] and its inverse `newRow` [2, 0, 1].
    for (int row = 0; row < current.size(); ++row)
        target[row] = wanted.value(current.at(row));
    if (!std::is_sorted(target.cbegin(), target.cend())) {
        Q_EMIT layoutAboutToBeChanged();
        QList<int> order(current.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return target[a] < target[b]; });
        QList<int> newRow(order.size());
        QStringList reordered;
        reordered.reserve(order.size());
        for (int i = 0; i < order.size(); ++i) {
            newRow[order[i]] = i;
            reordered.append(current.at(order[i]));
        }
        current = std::move(reordered);
        steps.permute(order);
        // Read after layoutAboutToBeChanged, because views and proxies may create persistent
        // indexes in answer to that signal. They still carry the old rows, which `newRow`
        // translates.
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& index : from)
            to.append(index.isValid() ? createIndex(newRow[index.row()], index.column(), index.internalId())
                                      : index);
        changePersistentIndexList(from, to);
        Q_EMIT layoutChanged();
    }

    // Survivors are now in target order, so filling gaps from the front makes each target position
    // a valid insert position. For X A Y Z with A kept, the inserts are row 0, then rows 2 to 3.
    const QSet<QString> kept(current.cbegin(), current.cend());
    for (int i = 0; i < after.size();) {
        if (kept.contains(after.at(i))) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < after.size() && !kept.contains(after.at(last + 1)))
            ++last;
        beginInsertRows({}, i, last);
        steps.insert(i, last - i + 1);
        endInsertRows();
        i = last + 1;
    }
    return true;
}
