#pragma once

#include <QSortFilterProxyModel>

// The entries of a drop-down that hold the typed text, accents and case
// ignored (foldForSearch). The folded text is read from foldedRole when the
// entry carries it, so a list of thousands is folded once, not per keystroke.
class ChoiceFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    static constexpr int foldedRole = Qt::UserRole + 101;

    void setNeedle(const QString& typed);
    QString needle() const { return m_needle; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_needle; // folded
};
