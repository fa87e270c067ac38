#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QListView;
class QStandardItemModel;
class QTabBar;

// "Choose emoji": a bar of emoji category tabs (the recently used ones
// first, where it opens) above a grid of 7 columns, a skin tone choice, and
// Cancel. Choosing an emoji remembers it, hands it over and closes.
class EmojiPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit EmojiPickerDialog(QWidget* parent = nullptr);

    // Opens the dialog over `parent` without blocking; `chosen` gets the emoji.
    static void choose(QWidget* parent, std::function<void(const QString&)> chosen);

    QTabBar* tabs() const { return m_tabs; }
    QListView* grid() const { return m_grid; }
    // Chooses the emoji shown at `row` of the current tab (as a click does).
    void chooseRow(int row);

Q_SIGNALS:
    void emojiChosen(const QString& emoji);

private:
    void showTab(int tab);

    QTabBar* m_tabs;
    QComboBox* m_tone;
    QListView* m_grid;
    QStandardItemModel* m_model;
};
