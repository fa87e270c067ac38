/*
 * Builds the form for adding or editing a category and places it in the shared catalogue pane.
 * What the user types goes straight to the controller, which holds the name and icon; the inputs
 * are just a view of it. When the pane reports a redraw, the form's title, mode and texts are read
 * back from the controller. A picked emoji takes the same route, through the controller rather
 * than into the input.
 */
#include "ui/configuration/categories_content.h"

#include "domain/configuration/categories_controller.h"
#include "ui/configuration/catalogue_form.h"
#include "ui/configuration/catalogue_pane.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/emoji_picker_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// QLineEdit::setText moves the cursor to the end, so a write on each redraw would disturb someone
// typing in the middle of a word. Comparing first means that text which already matches the
// controller is left alone.
void setTextKeepingCursor(QLineEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

// The controller is created without a parent and gets one when the pane is built in the body, so
// the pane has to be constructed with it before anything else relies on its lifetime.
CategoriesContent::CategoriesContent(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_controller(new CategoriesController(services.api)), m_form(new CatalogueForm),
      m_name(new QLineEdit), m_icon(new QLineEdit), m_emojiButton(new QToolButton) {
    setObjectName(QStringLiteral("categoriesPane"));
    m_pane = new CataloguePane(services, m_controller,
                               {tr("Categories"), tr("Add a category"), tr("Existing categories"), tr("No categories")},
                               this);
    m_name->setObjectName(QStringLiteral("nameInput"));
    m_name->setPlaceholderText(tr("E.g.: Coffees & Espressos"));
    m_form->addField(tr("Name *"), m_name);

    m_icon->setObjectName(QStringLiteral("iconInput"));
    m_icon->setPlaceholderText(tr("E.g.: ☕"));
    auto* iconLabel = new QLabel(tr("Icon *"));
    iconLabel->setBuddy(m_icon);
    auto* shortcut = new QLabel(QStringLiteral("Win + ."));
    shortcut->setProperty("textStyle", QStringLiteral("small"));
    m_emojiButton->setObjectName(QStringLiteral("emojiButton"));
    m_emojiButton->setIcon(materialIcon(QStringLiteral("emoji_emotions"), Theme::primary(), 24));
    m_emojiButton->setIconSize(QSize(24, 24));
    m_emojiButton->setToolTip(tr("Choose emoji"));
    m_emojiButton->setAccessibleName(tr("Choose emoji"));
    auto* iconRow = new QGridLayout;
    iconRow->addWidget(iconLabel, 0, 0);
    iconRow->addWidget(m_icon, 1, 0);
    iconRow->addWidget(m_emojiButton, 1, 1);
    iconRow->addWidget(shortcut, 2, 0);
    m_form->body()->addLayout(iconRow);
    m_pane->setForm(m_form);
    m_pane->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);

    // textEdited reports the user's edits but not setText, so redrawForm can fill the inputs
    // without sending the same values back to the controller.
    connect(m_name, &QLineEdit::textEdited, m_controller, &CategoriesController::setName);
    connect(m_icon, &QLineEdit::textEdited, m_controller, &CategoriesController::setIcon);
    connect(m_emojiButton, &QToolButton::clicked, this, &CategoriesContent::showEmojiPicker);
    connect(m_form, &CatalogueForm::closeClicked, m_controller, &CataloguePaneController::close);
    connect(m_form, &CatalogueForm::cancelClicked, m_controller, &CataloguePaneController::close);
    connect(m_form, &CatalogueForm::primaryClicked, m_controller, &CataloguePaneController::save);
    connect(m_pane, &CataloguePane::redrawn, this, &CategoriesContent::redrawForm);
    // The pane was constructed before redrawn was connected, so the form is filled once by hand
    // instead of waiting for the next change.
    redrawForm();
}

void CategoriesContent::redrawForm() {
    const bool editing = m_controller->isEditing();
    m_form->setTitle(editing ? tr("Edit category") : tr("Add a category"));
    m_form->setEditing(editing);
    setTextKeepingCursor(m_name, m_controller->name());
    setTextKeepingCursor(m_icon, m_controller->icon());
}

void CategoriesContent::showEmojiPicker() {
    // The callback can outlive this widget and its controller. The guarded pointer becomes null
    // when the controller is destroyed, and a late choice is then dropped.
    QPointer<CategoriesController> controller(m_controller);
    EmojiPickerDialog::choose(this, [controller](const QString& emoji) {
        if (controller)
            controller->setIcon(emoji);
    });
}
