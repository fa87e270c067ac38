#pragma once

#include "ui/widgets/dependency_combo_box.h"

#include <QList>
#include <QVariant>

class ChoiceFilterModel;
class QFrame;
class QLineEdit;
class QListView;
class QModelIndex;

// A drop-down for lists of thousands of records. Closed, it looks and acts
// like any combo box (mouse, wheel, arrows, its accessible name). Open, its
// popup has a search field above the list: typing keeps the entries whose
// text contains what was typed, accents and case ignored; Up/Down move,
// Enter chooses, Escape leaves the value as it was. Typing a letter on the
// closed box opens it with that letter typed. A choice sets the entry's
// value (the record's id), read back with currentData() as before.
class SearchableComboBox : public DependencyComboBox {
    Q_OBJECT
public:
    struct Choice {
        QVariant value; // the record's id; invalid for "None", "All …"
        QString text;
        bool deleted = false; // drawn like a deleted DependencyLabel
    };

    explicit SearchableComboBox(QWidget* parent = nullptr);
    ~SearchableComboBox() override;

    // Replaces every entry at once and selects the one holding `current`
    // (the first entry without value when `current` is invalid). A current
    // record that none of the entries holds gets an entry of its own, shown
    // by its id, right after the leading entries without value, so the box
    // never shows a value other than the one held.
    void setChoices(const QList<Choice>& choices, const QVariant& current);

    // Makes the entry holding `value` current (the first entry without value
    // for an invalid one); false, changing nothing, when no entry holds it.
    bool selectValue(const QVariant& value);

    void showPopup() override;
    void hidePopup() override;
    bool isPopupVisible() const;

    // The popup's parts, for tests and benchmarks.
    QLineEdit* searchField() const { return m_search; }
    QListView* popupList() const { return m_list; }
    QFrame* popup() const { return m_popup; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(const QModelIndex& proxyIndex);
    void moveHighlight(int rows);
    void placePopup();
    void onSearchChanged();

    QFrame* m_popup = nullptr;
    QLineEdit* m_search = nullptr;
    QListView* m_list = nullptr;
    ChoiceFilterModel* m_filter = nullptr;
};
