/*
 * Shows the zones catalogue beside a stack of three panels: an empty one, the add form, and the
 * selected zone with its rename form and clients. State lives in the controller: typing, Enter and
 * button clicks are sent to it, and whenever the catalogue pane emits redrawn, redrawPanel() reads
 * the controller afresh, picks a panel and fills it. Both name fields write to the same controller
 * name, which works because the stack shows one panel at a time. The panels must be built before
 * the signals are connected, since buildZonePanel() creates several of the widgets connected
 * there.
 */
#include "ui/configuration/zones_content.h"

#include "domain/configuration/zones_controller.h"
#include "domain/l10n/app_localizations.h"
#include "ui/configuration/catalogue_form.h"
#include "ui/configuration/catalogue_pane.h"
#include "ui/configuration/zone_client_list.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// QLineEdit::setText moves the cursor to the end and clears the undo history. Skipping it when the
// text already matches lets a redraw happen while the user is typing in the middle of a name.
void setTextKeepingCursor(QLineEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}

QLabel* iconLabel(const QString& icon, const QColor& colour, int size) {
    auto* label = new QLabel;
    label->setPixmap(materialIcon(icon, colour, size).pixmap(size, size));
    return label;
}

} // namespace

ZonesContent::ZonesContent(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_controller(new ZonesController(services.api)), m_panels(new QStackedWidget),
      m_addForm(new CatalogueForm), m_addName(new QLineEdit), m_emptyPanel(new QWidget) {
    setObjectName(QStringLiteral("zonesPane"));
    m_pane = new CataloguePane(services, m_controller,
                               {tr("Zones"), AppLocalizations::add(), tr("Existing zones"), tr("No zones")}, this);

    m_addForm->setTitle(tr("Add a zone"));
    m_addName->setObjectName(QStringLiteral("nameInput"));
    m_addName->setPlaceholderText(tr("E.g.: Ebene, Port Louis"));
    m_addForm->addField(AppLocalizations::nameLabel(), m_addName);
    auto* addCard = new Card;
    auto* addLayout = new QVBoxLayout(addCard);
    addLayout->setContentsMargins(0, 0, 0, 0);
    addLayout->addWidget(m_addForm);

    // The order fixes the indexes: empty panel 0, add card 1, zone panel 2. redrawPanel() uses
    // index 1 by number, so a panel inserted before the add card would break it.
    m_panels->addWidget(m_emptyPanel);
    m_panels->addWidget(addCard);
    m_panels->addWidget(buildZonePanel());
    m_pane->setForm(m_panels, false);
    m_pane->setColumnStretch(2, 3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);

    ZonesController* controller = m_controller;
    // textEdited fires for typing but not for setText, so text that redrawPanel() writes into
    // these fields does not come back to the controller as an edit.
    connect(m_addName, &QLineEdit::textEdited, controller, &ZonesController::setName);
    connect(m_renameName, &QLineEdit::textEdited, controller, &ZonesController::setName);
    connect(m_addName, &QLineEdit::returnPressed, controller, &CataloguePaneController::save);
    connect(m_renameName, &QLineEdit::returnPressed, controller, &CataloguePaneController::save);
    for (CatalogueForm* form : {m_addForm, m_renameForm}) {
        connect(form, &CatalogueForm::closeClicked, controller, &CataloguePaneController::close);
        connect(form, &CatalogueForm::cancelClicked, controller, &CataloguePaneController::close);
        connect(form, &CatalogueForm::primaryClicked, controller, &CataloguePaneController::save);
    }
    connect(m_zoneClose, &QToolButton::clicked, controller, &CataloguePaneController::close);
    connect(m_pane, &CataloguePane::redrawn, this, &ZonesContent::redrawPanel);
    redrawPanel();
}

// Builds the zone card from top to bottom: name band, rename form, then the client list or its
// empty notice. The member pointers set here have no value before this call. Widgets created
// without a parent get one when the layouts are attached to the card.
QWidget* ZonesContent::buildZonePanel() {
    auto* card = new Card;
    card->setObjectName(QStringLiteral("zonePanel"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);

    auto* band = new QFrame;
    band->setObjectName(QStringLiteral("zoneBand"));
    band->setProperty("box", QStringLiteral("band"));
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(16, 12, 8, 12);
    bandRow->addWidget(iconLabel(QStringLiteral("location_on"), Theme::primary(), 28));
    auto* names = new QVBoxLayout;
    m_zoneName = new QLabel;
    m_zoneName->setObjectName(QStringLiteral("zoneName"));
    // QLabel guesses the format by default, so a zone name containing markup such as <b> would be
    // rendered instead of shown as typed.
    m_zoneName->setTextFormat(Qt::PlainText);
    QFont bold = m_zoneName->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    m_zoneName->setFont(bold);
    m_zoneCount = new QLabel;
    m_zoneCount->setObjectName(QStringLiteral("zoneClientCount"));
    m_zoneCount->setProperty("textStyle", QStringLiteral("small"));
    names->addWidget(m_zoneName);
    names->addWidget(m_zoneCount);
    bandRow->addLayout(names, 1);
    m_zoneClose = new QToolButton;
    m_zoneClose->setObjectName(QStringLiteral("zoneClose"));
    m_zoneClose->setAutoRaise(true);
    m_zoneClose->setIcon(materialIcon(QStringLiteral("close"), Theme::onSurfaceVariant(), 20));
    m_zoneClose->setToolTip(AppLocalizations::close());
    m_zoneClose->setAccessibleName(AppLocalizations::close());
    bandRow->addWidget(m_zoneClose);
    layout->addWidget(band);

    m_renameForm = new CatalogueForm;
    m_renameForm->setObjectName(QStringLiteral("renameForm"));
    m_renameForm->setTitle(tr("Edit zone"));
    m_renameForm->setEditing(true);
    // The band above already has a close button, connected to the same close() call.
    m_renameForm->closeButton()->hide();
    m_renameName = new QLineEdit;
    m_renameName->setObjectName(QStringLiteral("renameInput"));
    m_renameForm->addField(AppLocalizations::nameLabel(), m_renameName);
    layout->addWidget(m_renameForm);

    m_clients = new ZoneClientList;
    // The list and the empty notice have the same stretch, and redrawPanel() shows one or the
    // other, so whichever is visible fills the rest of the card.
    layout->addWidget(m_clients, 1);
    m_noClients = new QWidget;
    m_noClients->setObjectName(QStringLiteral("noClients"));
    auto* empty = new QVBoxLayout(m_noClients);
    auto* business = iconLabel(QStringLiteral("business"), Theme::outline(), 64);
    business->setAlignment(Qt::AlignCenter);
    auto* emptyText = new QLabel(tr("No clients in this zone"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setProperty("textStyle", QStringLiteral("muted"));
    empty->addStretch(1);
    empty->addWidget(business);
    empty->addWidget(emptyText);
    empty->addStretch(1);
    layout->addWidget(m_noClients, 1);
    m_zonePanel = card;
    return card;
}

// Adding takes precedence over a selected zone, and with neither the empty panel shows. Safe to
// call repeatedly, as everything is derived again from the controller.
void ZonesContent::redrawPanel() {
    const ZonesController* controller = m_controller;
    if (controller->isAdding()) {
        // Focus is given only on the switch to the add form; doing so on each redraw would pull it
        // away from wherever the user had moved it.
        const bool appearing = m_panels->currentIndex() != 1;
        m_panels->setCurrentIndex(1);
        setTextKeepingCursor(m_addName, controller->name());
        if (appearing)
            m_addName->setFocus();
        return;
    }
    const std::optional<Zone> zone = controller->selectedZone();
    if (!zone) {
        m_panels->setCurrentWidget(m_emptyPanel);
        return;
    }
    m_panels->setCurrentWidget(m_zonePanel);
    const int count = controller->clientCountForZone(zone->zoneId);
    m_zoneName->setText(zone->name);
    m_zoneCount->setText(ZonesController::clientCountText(count));
    const bool renaming = controller->zoneInEdit().has_value();
    // Must be read before setVisible() below, which clears the hidden state. isHidden() is used
    // because isVisible() is also false while a parent is not shown yet.
    const bool appearing = renaming && m_renameForm->isHidden();
    m_renameForm->setVisible(renaming);
    setTextKeepingCursor(m_renameName, controller->name());
    if (appearing)
        m_renameName->setFocus();
    m_clients->setClients(controller->clientsForZone(zone->zoneId));
    m_clients->setAccessibleName(zone->name);
    m_clients->setVisible(count > 0);
    m_noClients->setVisible(count == 0);
}
