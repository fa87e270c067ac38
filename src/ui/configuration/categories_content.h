#pragma once

#include <QWidget>

class CataloguePane;
class CatalogueForm;
class CategoriesController;
class QLineEdit;
class QToolButton;
struct PaneServices;

// The categories pane (dashboard pane and the page at "/categories"):
// the catalogue layout with a Name and an Icon input and the emoji picker.
class CategoriesContent : public QWidget {
    Q_OBJECT
public:
    explicit CategoriesContent(const PaneServices& services, QWidget* parent = nullptr);

    CategoriesController* controller() const { return m_controller; }
    CataloguePane* pane() const { return m_pane; }

private:
    void redrawForm();
    void showEmojiPicker();

    CategoriesController* m_controller;
    CataloguePane* m_pane;
    CatalogueForm* m_form;
    QLineEdit* m_name;
    QLineEdit* m_icon;
    QToolButton* m_emojiButton;
};
