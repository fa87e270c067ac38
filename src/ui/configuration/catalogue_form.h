#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The side form of a catalogue pane: a title row with a close button, the
// pane's fields, then Cancel and the primary button (Create or Update) at
// the bottom right.
class CatalogueForm : public QWidget {
    Q_OBJECT
public:
    explicit CatalogueForm(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // "Create" in add mode, "Update" in edit mode.
    void setEditing(bool editing);
    void setCloseTooltip(const QString& tooltip);
    // A labelled field: the label is the field's buddy (its accessible name).
    QLabel* addField(const QString& label, QWidget* field);
    QVBoxLayout* body() const { return m_body; }
    QPushButton* primaryButton() const { return m_primary; }
    QPushButton* cancelButton() const { return m_cancel; }
    QToolButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void closeClicked();
    void cancelClicked();
    void primaryClicked();

private:
    QLabel* m_title;
    QToolButton* m_close;
    QVBoxLayout* m_body;
    QPushButton* m_cancel;
    QPushButton* m_primary;
};
