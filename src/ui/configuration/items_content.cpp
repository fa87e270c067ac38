/*
 * Builds the item form and the category filter above the list, and keeps both in step with the
 * controller. User input goes to the controller's setters, and the pane's redrawn signal brings
 * the resulting state back into the widgets. Both combo boxes are emptied and refilled on every
 * redraw, with m_redrawing raised so that their handlers ignore changes made by the code. An
 * absent category is carried as an empty optional, which means "All" in the filter and no
 * selection in the form.
 */
#include "ui/configuration/items_content.h"

#include "domain/configuration/items_controller.h"
#include "domain/l10n/app_localizations.h"
#include "ui/configuration/catalogue_form.h"
#include "ui/configuration/catalogue_pane.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/dependency_combo_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Writes only on a difference, because setText puts the cursor at the end. If the box holds "1.5"
// and the controller also returns "1.5", the cursor stays where the user left it.
void setTextKeepingCursor(QLineEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}

// An entry added without data, such as "All", yields nullopt, and so does a box with no current
// entry, since currentData() is then an invalid QVariant.
std::optional<QString> choiceOf(const QComboBox* box) {
    const QVariant data = box->currentData();
    return data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
}

} // namespace

ItemsContent::ItemsContent(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_controller(new ItemsController(services.api)), m_form(new CatalogueForm),
      m_name(new QLineEdit), m_category(new DependencyComboBox), m_unit(new QLineEdit), m_factor(new QLineEdit) {
    setObjectName(QStringLiteral("itemsPane"));
    m_pane = new CataloguePane(services, m_controller,
                               {tr("Ingredients"), AppLocalizations::add(), tr("Existing items"), tr("No items")},
                               this);
    // This call also creates m_filter, which is null until then. It has to come before the
    // redraw() at the end of the constructor, which uses the filter without a check.
    m_pane->setListToolbar(buildFilterRow());

    m_name->setObjectName(QStringLiteral("nameInput"));
    m_name->setPlaceholderText(tr("E.g.: Grand Milano Espresso"));
    m_form->addField(tr("Name *"), m_name);
    m_category->setObjectName(QStringLiteral("categoryInput"));
    m_form->addField(tr("Category *"), m_category);
    m_category->view()->setAccessibleName(tr("Category *"));
    m_unit->setObjectName(QStringLiteral("unitInput"));
    m_unit->setPlaceholderText(tr("E.g.: kg, g, p (pack), u (unit)"));
    m_form->addField(tr("Unit *"), m_unit);
    m_factor->setObjectName(QStringLiteral("factorInput"));
    m_factor->setPlaceholderText(tr("E.g.: 1.0 (default), 500 (for 500g packs)"));
    // The hint affects which on-screen keyboard is offered and does not restrict what can be
    // entered. The text reaches setFactor as typed, so parsing cannot be assumed to have happened
    // here.
    m_factor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_form->addField(tr("Conversion factor"), m_factor);
    m_pane->setForm(m_form);
    m_pane->setColumnStretch(2, 3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);

    ItemsController* controller = m_controller;
    connect(m_name, &QLineEdit::textEdited, controller, &ItemsController::setName);
    connect(m_unit, &QLineEdit::textEdited, controller, &ItemsController::setUnit);
    connect(m_factor, &QLineEdit::textEdited, controller, &ItemsController::setFactor);
    // activated follows a choice by the user, even when the same entry is picked again, and is not
    // emitted by setCurrentIndex. The flag additionally blocks anything arriving while the entries
    // are being rebuilt.
    connect(m_category, &QComboBox::activated, this, [this] {
        if (!m_redrawing)
            m_controller->setFormCategory(choiceOf(m_category));
    });
    connect(m_form, &CatalogueForm::closeClicked, controller, &CataloguePaneController::close);
    connect(m_form, &CatalogueForm::cancelClicked, controller, &CataloguePaneController::close);
    connect(m_form, &CatalogueForm::primaryClicked, controller, &CataloguePaneController::save);
    connect(m_pane, &CataloguePane::redrawn, this, &ItemsContent::redraw);
    // Gives the filter its "All" entry and the form its first texts, as no redrawn signal has been
    // received yet.
    redraw();
}

QWidget* ItemsContent::buildFilterRow() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("filterRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel;
    icon->setPixmap(materialIcon(QStringLiteral("filter_list"), Theme::onSurfaceVariant(), 20).pixmap(20, 20));
    auto* label = new QLabel(tr("Category:"));
    m_filter = new QComboBox;
    m_filter->setObjectName(QStringLiteral("categoryFilter"));
    m_filter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(m_filter);
    m_filter->view()->setAccessibleName(label->text());
    layout->addWidget(icon);
    layout->addWidget(label);
    layout->addWidget(m_filter);
    layout->addStretch(1);
    // The choice goes to the controller and nothing is filtered here; the list view belongs to the
    // pane.
    connect(m_filter, &QComboBox::activated, this, [this] {
        if (!m_redrawing)
            m_controller->setCategoryFilter(choiceOf(m_filter));
    });
    return row;
}

// The flag spans the whole refresh, since clearing and refilling a combo box passes through states
// the user never chose. An early return added between the two assignments would leave both
// category boxes ignoring input.
void ItemsContent::redraw() {
    m_redrawing = true;
    redrawFilter();
    const bool editing = m_controller->isEditing();
    m_form->setTitle(editing ? tr("Edit item") : tr("Add an item"));
    m_form->setEditing(editing);
    setTextKeepingCursor(m_name, m_controller->name());
    setTextKeepingCursor(m_unit, m_controller->unit());
    setTextKeepingCursor(m_factor, m_controller->factor());
    redrawCategoryChoices();
    m_redrawing = false;
}

// "All" is added first and without data, so it stays at index 0 and the categories follow from
// index 1. The refill picks up renamed, added and removed categories.
void ItemsContent::redrawFilter() {
    m_filter->clear();
    m_filter->addItem(tr("All", "every category"));
    for (const Category& category : m_controller->categories())
        m_filter->addItem(QStringLiteral("%1 %2").arg(category.categoryIcon, category.categoryName),
                          category.categoryId);
    const std::optional<QString>& filter = m_controller->categoryFilter();
    // findData gives -1 for a category that is not in the list, and max turns that into 0, so the
    // box shows "All" instead of going blank. With categories A and B, a filter on B selects index
    // 2.
    m_filter->setCurrentIndex(filter ? std::max(0, m_filter->findData(*filter)) : 0);
}

// Deleted categories go in through addDeletedItem but keep their id as data, so an item that still
// refers to one can find its entry below.
void ItemsContent::redrawCategoryChoices() {
    m_category->clear();
    for (const CategoryChoice& choice : m_controller->categoryFormChoices()) {
        if (choice.deleted)
            m_category->addDeletedItem(choice.label, choice.categoryId);
        else
            m_category->addItem(choice.label, choice.categoryId);
    }
    const std::optional<QString>& chosen = m_controller->formCategory();
    // Unlike the filter, a missing or unknown category leaves the box without a selection (-1), so
    // no category appears chosen when the controller has none.
    m_category->setCurrentIndex(chosen ? m_category->findData(*chosen) : -1);
}
