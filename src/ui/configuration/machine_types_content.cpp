/*
 * Combines a name form with a check list of items for the selected machine type. Name edits and
 * ticks go to the controller, and the pane's redrawn signal leads to redrawPanel, which copies the
 * controller's state back into the widgets. The item section belongs to editing an existing type,
 * so it stays hidden while a new one is being added. Ticks go through toggleItem on their own,
 * separately from the form's save.
 */
#include "ui/configuration/machine_types_content.h"

#include "domain/configuration/machine_types_controller.h"
#include "domain/l10n/app_localizations.h"
#include "ui/configuration/catalogue_form.h"
#include "ui/configuration/catalogue_pane.h"
#include "ui/configuration/machine_type_item_list.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

MachineTypesContent::MachineTypesContent(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_controller(new MachineTypesController(services.api)), m_form(new CatalogueForm),
      m_name(new QLineEdit), m_itemsSection(new QWidget), m_noItems(new QLabel(tr("No items"))),
      m_items(new MachineTypeItemList) {
    setObjectName(QStringLiteral("machineTypesPane"));
    m_pane = new CataloguePane(
        services, m_controller,
        {tr("Machine Types"), AppLocalizations::add(), tr("Existing machine types"), tr("No machine types")}, this);

    m_name->setObjectName(QStringLiteral("nameInput"));
    m_form->addField(AppLocalizations::nameLabel(), m_name);

    // The panel stacks two parts: the form in its own card and the item section beneath it,
    // outside the card. That is why it is handed to the pane with inCard set to false; otherwise
    // the form would sit in a card within a card.
    auto* panel = new QWidget;
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card;
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(m_form);
    panelLayout->addWidget(card);

    m_itemsSection->setObjectName(QStringLiteral("manageItems"));
    auto* items = new QVBoxLayout(m_itemsSection);
    items->setContentsMargins(0, 8, 0, 0);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    items->addWidget(divider);
    auto* heading = new QLabel(tr("Manage items"));
    heading->setProperty("textStyle", QStringLiteral("title"));
    items->addWidget(heading);
    m_noItems->setObjectName(QStringLiteral("noItems"));
    m_noItems->setProperty("textStyle", QStringLiteral("muted"));
    items->addWidget(m_noItems);
    m_items->setAccessibleName(tr("Manage items"));
    items->addWidget(m_items, 1);
    // The stretch of 1 gives spare height to the item section, and within it to the list, while
    // the form card has none.
    panelLayout->addWidget(m_itemsSection, 1);
    m_pane->setForm(panel, false);
    m_pane->setColumnStretch(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);

    MachineTypesController* controller = m_controller;
    connect(m_name, &QLineEdit::textEdited, controller, &MachineTypesController::setName);
    // Pressing Return in the name field takes the same route as the form's primary button.
    connect(m_name, &QLineEdit::returnPressed, controller, &CataloguePaneController::save);
    connect(m_form, &CatalogueForm::closeClicked, controller, &CataloguePaneController::close);
    connect(m_form, &CatalogueForm::cancelClicked, controller, &CataloguePaneController::close);
    connect(m_form, &CatalogueForm::primaryClicked, controller, &CataloguePaneController::save);
    connect(m_items, &MachineTypeItemList::toggled, controller, &MachineTypesController::toggleItem);
    connect(m_pane, &CataloguePane::redrawn, this, &MachineTypesContent::redrawPanel);
    // Sets the title and hides the item section before the first redrawn signal arrives, since the
    // pane was built before the connection above.
    redrawPanel();
}

// Safe to call at any time with or without a selection: the form part is refreshed first, and the
// item part is skipped when there is no selected type.
void MachineTypesContent::redrawPanel() {
    const bool editing = m_controller->isEditing();
    m_form->setTitle(editing ? tr("Edit machine type") : tr("Add a machine type"));
    m_form->setEditing(editing);
    m_name->setPlaceholderText(editing ? QString() : tr("E.g.: Krea Touch, Godrej"));
    // The comparison avoids setText on matching text, which would move the cursor to the end while
    // the user types.
    if (m_name->text() != m_controller->name())
        m_name->setText(m_controller->name());
    const std::optional<MachineType> type = m_controller->selectedType();
    // Both conditions are needed, because the list below takes its ticks from the type itself.
    // Without a type the section is hidden and the function returns, leaving the old rows in the
    // hidden list.
    m_itemsSection->setVisible(editing && type.has_value());
    if (!type)
        return;
    // The label and the list depend on the same test with opposite results, so exactly one of them
    // is shown in the section.
    m_noItems->setVisible(m_controller->items().isEmpty());
    m_items->setVisible(!m_controller->items().isEmpty());
    m_items->setGroups(m_controller->itemGroups(), type->itemIds, m_controller->pendingItems());
}
