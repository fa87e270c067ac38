/*
 * Filters rows by a folded search text: setNeedle() stores it and refilters only when the folded
 * form changes, and filterAcceptsRow() compares each row's folded text with it, folding the
 * display text when foldedRole is unset.
 */
#include "ui/widgets/choice_filter_model.h"

#include "shared/utils/search_text.h"

void ChoiceFilterModel::setNeedle(const QString& typed) {
    const QString folded = foldForSearch(typed);
    if (folded == m_needle)
        return;
    m_needle = folded;
    invalidateFilter();
}

bool ChoiceFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_needle.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const QVariant folded = index.data(foldedRole);
    if (folded.isValid())
        return foldedContains(folded.toString(), m_needle);
    return foldedContains(foldForSearch(index.data(Qt::DisplayRole).toString()), m_needle);
}
