#pragma once

#include <QComboBox>

// The drop-down of a form that chooses a referenced record. It offers the
// records that are not in the bin; when the record already chosen is in the
// bin, addDeletedItem() keeps it as one more entry, "{name} (deleted)", drawn
// like a deleted DependencyLabel (bin icon, grey, struck through), in the
// list and in the closed box while it is the current entry.
class DependencyComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DependencyComboBox(QWidget* parent = nullptr);

    // Appends the entry for a chosen record that is in the bin.
    void addDeletedItem(const QString& name, const QVariant& value = {});
    bool isDeletedItem(int index) const;

    // The item data role flagging a deleted entry.
    static constexpr int deletedRole = Qt::UserRole + 100;

protected:
    void paintEvent(QPaintEvent* event) override;
};
