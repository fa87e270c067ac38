#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <functional>

// A table model whose rows are records named by a key (their id). A new list
// of rows is applied as a difference by key instead of a reset: rows gone are
// removed, rows that stayed keep their persistent indexes (a view's
// selection, current row and scroll position) while moving, new rows are
// inserted where they belong. A view over it keeps its place over a reload.
class KeyedTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Each key once: only then does a key name one row.
    static bool keysAreUnique(const QStringList& keys);

protected:
    // How the subclass's own storage follows each step, called between the
    // begin and end signals of that step.
    struct RowSteps {
        // Rows [first, first + count) of the current list go.
        std::function<void(int first, int count)> remove;
        // The current list becomes current[order[0]], current[order[1]], …
        std::function<void(const QList<int>& order)> permute;
        // Rows [first, first + count) of the target list come in at the same
        // positions (every row before them is already the target's).
        std::function<void(int first, int count)> insert;
    };

    // Turns the rows keyed `before` (the current list) into the rows keyed
    // `after`: removals back to front, one layout change for the moves of
    // the rows that stay, insertions front to back. Both lists hold each key
    // once (check with keysAreUnique, and reset otherwise). Redrawing the
    // rows that stayed but changed is the caller's.
    //
    // Returns false, having changed nothing, when the lists differ in more
    // than a few runs of rows (a search that keeps every tenth row): each
    // run shifts the rows after it, so the steps would cost far more than
    // the reset the caller then does instead.
    bool moveRowsByKey(const QStringList& before, const QStringList& after, const RowSteps& steps);
};
