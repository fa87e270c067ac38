/*
 * Shows the clients of a planning state that have no coordinates as chip buttons under a title
 * line that folds. setState takes the list, picks the folded or open state and builds chips only
 * when open; setExpanded builds them later if the list has changed since. Clicking a chip emits
 * clientActivated with that client's id, and the search field only hides or shows chips already
 * built. m_userExpanded, once set, outranks the automatic choice made from the estimated row
 * count, both on new data and on resize.
 */
#include "ui/route_planning/clients_without_coords_panel.h"

#include "shared/utils/search_text.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/mnemonic_text.h"
#include "ui/widgets/search_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A push button that Enter presses too, as Space does, outside dialogs.
class ChipButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            event->modifiers() == Qt::NoModifier) {
            // The click is animated and ends in clicked, so keyboard and mouse reach the same
            // handler. With a modifier held, Enter falls through to the base class.
            animateClick();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

ClientsWithoutCoordsPanel::ClientsWithoutCoordsPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("clientsWithoutCoordsPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("unlocatedToggle"));
    m_toggle->setAutoRaise(true);
    m_toggle->setCheckable(true);
    // This listens to clicked, not toggled: redrawToggle calls setChecked, and toggled would send
    // that back into setExpanded and record an automatic fold as the user's choice.
    connect(m_toggle, &QToolButton::clicked, this, [this](bool checked) { setExpanded(checked); });
    header->addWidget(m_toggle);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("unlocatedIcon"));
    header->addWidget(m_icon);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("unlocatedTitle"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    header->addWidget(m_title, 1);
    m_search = makeSearchField(QStringLiteral("unlocatedSearch"), this);
    m_search->setMaximumWidth(260);
    m_search->setAccessibleName(tr("Search clients without coordinates"));
    connect(m_search, &QLineEdit::textChanged, this, &ClientsWithoutCoordsPanel::applySearch);
    header->addWidget(m_search);
    layout->addLayout(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("unlocatedScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto* chipsArea = new QWidget(m_scroll);
    chipsArea->setObjectName(QStringLiteral("unlocatedChips"));
    m_flow = new FlowLayout(chipsArea, 6);
    m_scroll->setWidget(chipsArea);
    // QScrollArea::setWidget turns the content's background filling on, so both fills are switched
    // off after it; the other order would leave the chips on an opaque block.
    m_scroll->viewport()->setAutoFillBackground(false);
    chipsArea->setAutoFillBackground(false);
    layout->addWidget(m_scroll);

    // Needs every child widget above to exist, because it styles the icon and title and, through
    // redrawToggle, touches the toggle, scroll area and search field.
    applyLook();
    redrawToggle();
    setVisible(false);
}

QString ClientsWithoutCoordsPanel::titleText(int count) {
    return tr("Clients sans coordonnées (%1)").arg(count);
}

void ClientsWithoutCoordsPanel::applyLook() {
    // Remembers which theme the sheet and the icon pixmap were made for, so that setState can tell
    // when they are out of date.
    m_dark = Theme::isDark();
    // One sheet for every chip: hundreds of chips each with its own sheet
    // take seconds to polish.
    setStyleSheet(Theme::unlocatedPanelStyle());
    const QColor iconColor = Theme::unlocatedIcon();
    m_icon->setPixmap(materialIcon(QStringLiteral("location_off"), iconColor, 18).pixmap(18, 18));
    m_title->setStyleSheet(Theme::textColorStyle(iconColor));
    redrawToggle();
}

void ClientsWithoutCoordsPanel::setState(const PlanningState& state) {
    // The theme is chosen at start; a test may switch it between two states.
    if (m_dark != Theme::isDark())
        applyLook();
    // The list is replaced before the row estimate below, which measures m_clients. Clearing
    // m_chipsCurrent makes the next expansion rebuild the chips even if this call leaves the strip
    // folded.
    m_clients = unlocatedClients(state);
    m_chipsCurrent = false;
    m_title->setText(titleText(int(m_clients.size())));
    m_expanded = m_userExpanded.value_or(!wouldTakeMoreThanTwoRows());
    redrawToggle();
    if (m_expanded)
        rebuildChips();
    setVisible(!m_clients.isEmpty());
}

// Estimates the rows from text widths alone, so no chip has to be made to decide. The label format
// must match the one in rebuildChips, and the spacing of 6 the one given to the flow layout.
bool ClientsWithoutCoordsPanel::wouldTakeMoreThanTwoRows() const {
    const QFontMetrics metrics(font());
    QList<int> widths;
    widths.reserve(m_clients.size());
    for (const UnlocatedClient& entry : m_clients)
        widths.append(metrics.horizontalAdvance(QStringLiteral("%1 (%2)").arg(entry.client.name).arg(
                          entry.client.machineCount)) +
                      24);
    const QWidget* host = parentWidget();
    // The 24 is the layout's left and right margins of 12 each. A host 624 wide gives 600; one
    // still 100 wide gives 76, which is raised to 200.
    const int available = (host ? host->width() : width()) - 24;
    return chipsTakeMoreThanTwoRows(widths, std::max(available, 200), 6);
}

void ClientsWithoutCoordsPanel::setExpanded(bool expanded) {
    m_userExpanded = expanded;
    m_expanded = expanded;
    redrawToggle();
    if (expanded && !m_chipsCurrent)
        rebuildChips();
    if (expanded)
        m_search->setFocus();
}

// Brings the arrow, its texts, the list and the search field in line with m_expanded; call it
// after each change of that field. With a font height of 16 the open list is at most 4 * (16 + 14)
// = 120 high.
void ClientsWithoutCoordsPanel::redrawToggle() {
    m_toggle->setChecked(m_expanded);
    m_toggle->setIcon(materialIcon(m_expanded ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"),
                                   Theme::onSurface(), 20));
    m_toggle->setToolTip(m_expanded ? tr("Hide the clients without coordinates")
                                    : tr("Show the clients without coordinates"));
    m_toggle->setAccessibleName(m_toggle->toolTip());
    m_scroll->setVisible(m_expanded);
    m_search->setVisible(m_expanded);
    // Up to about four rows of chips, then the list scrolls.
    m_scroll->setMaximumHeight(m_expanded ? 4 * (fontMetrics().height() + 14) : 0);
}

void ClientsWithoutCoordsPanel::rebuildChips() {
    // Later, not now: the host may call this from a chip's own click.
    for (QPushButton* chip : std::as_const(m_chips)) {
        // Deletion waits for the event loop, so the old chip is taken out of the layout and hidden
        // first; otherwise it would stay on show beside its replacement.
        m_flow->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    QWidget* area = m_flow->parentWidget();
    for (const UnlocatedClient& entry : std::as_const(m_clients)) {
        const QString label = QStringLiteral("%1 (%2)").arg(entry.client.name).arg(entry.client.machineCount);
        auto* chip = new ChipButton(escapeMnemonic(label), area);
        chip->setObjectName(QStringLiteral("unlocatedClient:") + entry.client.clientId);
        chip->setProperty("unlocatedChip", true);
        chip->setProperty("unrouted", entry.unrouted);
        // Folded once here, so a keystroke folds only the query. applySearch must fold the same
        // way for the two to compare.
        chip->setProperty("searchText", foldForSearch(entry.client.name));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setAutoDefault(false);
        if (entry.unrouted)
            chip->setAccessibleDescription(tr("In no route this week"));
        // The handler keeps its own copy of the id, as m_clients may be replaced while the chip is
        // still alive.
        const QString clientId = entry.client.clientId;
        connect(chip, &QPushButton::clicked, this, [this, clientId] { Q_EMIT clientActivated(clientId); });
        m_flow->addWidget(chip);
        m_chips.append(chip);
    }
    m_chipsCurrent = true;
    // Text may still be in the search field from before the rebuild, and new chips start out
    // unfiltered.
    applySearch();
}

void ClientsWithoutCoordsPanel::applySearch() {
    const QString query = foldForSearch(m_search->text().trimmed());
    for (QPushButton* chip : std::as_const(m_chips))
        chip->setVisible(foldedContains(chip->property("searchText").toString(), query));
}

void ClientsWithoutCoordsPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The first layout gives the real width: collapse then if the user has not chosen.
    if (!m_userExpanded && m_expanded && wouldTakeMoreThanTwoRows()) {
        // m_userExpanded stays unset, so the next setState decides afresh. The chips are kept and
        // still current, so opening the strip again costs no rebuild.
        m_expanded = false;
        redrawToggle();
    }
}

void ClientsWithoutCoordsPanel::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_title->setText(titleText(int(m_clients.size())));
        redrawToggle();
    }
}
