#pragma once

#include "ui/widgets/record_table_model.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QItemSelectionModel>
#include <optional>

// The record at `index` of `view`'s model, which is `model` itself or a
// proxy over it; none for an invalid index.
template <typename T>
const T* recordAt(const QAbstractItemView* view, const RecordTableModel<T>* model, const QModelIndex& index) {
    if (!index.isValid())
        return nullptr;
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(view->model());
    const QModelIndex source = proxy != nullptr ? proxy->mapToSource(index) : index;
    if (!source.isValid() || source.row() >= model->rowCount())
        return nullptr;
    return &model->record(source.row());
}

// The index of `view`'s model that shows the record `id`; invalid when no
// row shows it.
template <typename T, typename IdOf>
QModelIndex indexOfRecord(const QAbstractItemView* view, const RecordTableModel<T>* model, const QString& id,
                          IdOf idOf) {
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(view->model());
    for (int row = 0; row < model->rowCount(); ++row) {
        if (idOf(model->record(row)) != id)
            continue;
        const QModelIndex source = model->index(row, 0);
        return proxy != nullptr ? proxy->mapFromSource(source) : source;
    }
    return {};
}

// Replaces the records of `model` and puts `view`'s current index back on
// the record it was on, found by `idOf`: after a reload the keyboard's Enter
// and Delete still act on the card the user left them on, never on the one
// that took its row. When that record is gone there is no current card.
template <typename T, typename IdOf>
void setRecordsKeepingCurrent(QAbstractItemView* view, RecordTableModel<T>* model, QList<T> records, IdOf idOf) {
    std::optional<QString> currentId;
    if (const T* current = recordAt(view, model, view->currentIndex()))
        currentId = idOf(*current);
    model->setRecords(std::move(records));
    if (!currentId)
        return;
    const QModelIndex index = indexOfRecord(view, model, *currentId, idOf);
    if (index.isValid() && view->selectionModel() != nullptr)
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}
