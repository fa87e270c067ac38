/*
 * Shows the planning's located clients as markers on a map, with a legend above it and a "Zoom
 * to…" menu. setData stores copies of its input and hands over to rebuild, which picks between
 * postponing the work, showing the empty page, restyling the existing markers and laying
 * everything out afresh. The layout, the inputs it came from and the markers given to the map must
 * change together, since a later restyle compares the inputs and reuses marker indexes. A separate
 * flag records that the camera has been placed, so redraws leave it alone. Rectangle selection
 * stays in the map widget, whose signals are passed on.
 */
#include "ui/route_planning/client_map.h"

#include "domain/clients/clients_list_rules.h"
#include "domain/route_planning/client_map_focus.h"
#include "domain/route_planning/operator_colors.h"
#include "ui/map/slippy_map.h"
#include "ui/route_planning/operator_disc.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QCollator>
#include <QEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A legend key's symbol: a dot, or a ring for the shared building.
QPixmap legendSymbol(const QColor& color, bool ring, qreal dpr) {
    // The bitmap is sized in device pixels but painted in logical ones: at a ratio of 2 it holds
    // 28 × 28 pixels while the drawing below still uses a 14 × 14 square. The transparent fill is
    // required because a new pixmap's content is uninitialised.
    QPixmap pixmap(QSize(14, 14) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (ring) {
        painter.setBrush(Theme::tint(Theme::info(), 0.15));
        painter.setPen(QPen(Theme::sharedBuildingRing(), 2.0));
        // The 2-wide pen is centred on the outline, so the ring covers 0.5 to 13.5 and stays
        // inside the 14-pixel square.
        painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(2, 2, 10, 10));
    }
    return pixmap;
}

// Adds one symbol and its text to the legend row and returns the text label still empty, for
// retranslate to fill. With `ring` set, `color` is ignored.
QLabel* legendKey(QWidget* parent, QHBoxLayout* row, const QColor& color, bool ring, const QString& name) {
    auto* symbol = new QLabel(parent);
    symbol->setPixmap(legendSymbol(color, ring, parent->devicePixelRatioF()));
    auto* text = new QLabel(parent);
    text->setObjectName(name);
    text->setProperty("textStyle", QStringLiteral("small"));
    row->addWidget(symbol);
    row->addWidget(text);
    row->addSpacing(10);
    return text;
}

} // namespace

ClientMap::ClientMap(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("clientMap"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* legend = m_legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("mapLegend"));
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    m_assignedKey = legendKey(legend, row, assignedMarkerColor(), false, QStringLiteral("legendAssigned"));
    m_otherKey = legendKey(legend, row, otherOperatorMarkerColor(), false, QStringLiteral("legendOther"));
    m_unassignedKey =
        legendKey(legend, row, unassignedMarkerColor(), false, QStringLiteral("legendUnassigned"));
    m_buildingKey = legendKey(legend, row, QColor(), true, QStringLiteral("legendBuilding"));
    m_zoomTo = new QToolButton(legend);
    m_zoomTo->setObjectName(QStringLiteral("mapZoomTo"));
    m_zoomTo->setPopupMode(QToolButton::InstantPopup);
    m_zoomTo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The style's arrow sits under the text at this height; the ellipsis already says a menu follows.
    m_zoomTo->setProperty("menuIndicator", QStringLiteral("none"));
    m_zoomMenu = new QMenu(m_zoomTo);
    m_zoomMenu->setObjectName(QStringLiteral("mapZoomMenu"));
    m_zoomTo->setMenu(m_zoomMenu);
    // Built when opened, from the week shown then: a redraw costs nothing for it.
    connect(m_zoomMenu, &QMenu::aboutToShow, this, &ClientMap::fillZoomMenu);
    row->addWidget(m_zoomTo);
    row->addStretch(1);
    m_filterChip = new QLabel(legend);
    m_filterChip->setObjectName(QStringLiteral("mapFilterChip"));
    // An operator's name is shown literally, even if it contains something that looks like markup.
    m_filterChip->setTextFormat(Qt::PlainText);
    m_filterChip->hide();
    row->addWidget(m_filterChip);
    layout->addWidget(legend);

    // The order of insertion matters: rebuild selects the map as page 0 and the empty page as page
    // 1.
    m_stack = new QStackedWidget(this);
    m_map = new SlippyMap(m_stack);
    m_stack->addWidget(m_map);

    auto* empty = new QWidget(m_stack);
    empty->setObjectName(QStringLiteral("mapEmpty"));
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    auto* icon = new QLabel(empty);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(materialIcon(QStringLiteral("map"), Theme::emptyStateIcon(), 64).pixmap(64, 64));
    emptyLayout->addWidget(icon);
    m_emptyTitle = new QLabel(empty);
    m_emptyTitle->setObjectName(QStringLiteral("mapEmptyTitle"));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setWordWrap(true);
    m_emptyTitle->setProperty("textStyle", QStringLiteral("title"));
    emptyLayout->addWidget(m_emptyTitle);
    m_emptyHint = new QLabel(empty);
    m_emptyHint->setObjectName(QStringLiteral("mapEmptyHint"));
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setWordWrap(true);
    m_emptyHint->setProperty("textStyle", QStringLiteral("muted"));
    emptyLayout->addWidget(m_emptyHint);
    emptyLayout->addStretch(1);
    m_stack->addWidget(empty);
    layout->addWidget(m_stack, 1);

    connect(m_map, &SlippyMap::markerActivated, this, &ClientMap::clientTapped);
    connect(m_map, &SlippyMap::markedChanged, this, &ClientMap::clientsSelected);
    // The text is translated at each call, so it follows a change of language without being set
    // again.
    m_map->setClusterNaming([](int count) { return tr("Cluster of %1 clients").arg(count); });
    // These come last because they use the labels, the stack and the map created above.
    retranslate();
    rebuild();
}

// Sets the fixed texts of the legend and the empty page. The menu's entries are not among them:
// fillZoomMenu translates those at each opening.
void ClientMap::retranslate() {
    m_assignedKey->setText(tr("Assigned"));
    m_otherKey->setText(tr("Other operator"));
    m_unassignedKey->setText(tr("Unassigned"));
    m_buildingKey->setText(tr("Same building"));
    m_zoomTo->setText(tr("Zoom to…"));
    m_zoomTo->setAccessibleName(tr("Zoom to…"));
    m_zoomTo->setToolTip(tr("Fit the map on all clients, a zone or an operator"));
    m_emptyTitle->setText(tr("No clients with GPS coordinates"));
    m_emptyHint->setText(tr("Clients will appear here once their coordinates are set"));
    rebuild();
}

void ClientMap::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Several calls while hidden cost one drawing, because each overwrites the stored values and
// rebuild only marks them as not drawn yet.
void ClientMap::setData(const PlanningState& state, const PendingChanges& pending,
                        const QString& selectedClientId, const QString& selectedOperatorId) {
    m_state = state;
    m_pending = pending;
    m_selectedClientId = selectedClientId;
    m_selectedOperatorId = selectedOperatorId;
    rebuild();
}

// By now the widget no longer counts as hidden, so rebuild gets past its early return. With
// nothing waiting, showing the map again redraws nothing.
void ClientMap::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_stale)
        rebuild();
}

// Brings the legend, the chip and the map in line with the stored data. The hidden test concerns
// this widget's own state: a hidden ancestor alone does not postpone the work, and a top-level
// window is never postponed.
void ClientMap::rebuild() {
    // Hidden by its screen (the table view), the map would lay out ten
    // thousand clients at every change for nobody: it does so when shown.
    if (!isWindow() && isHidden()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    // Whether any client is located; the list itself only for a first fit.
    const bool anyLocated = std::any_of(m_state.clients().cbegin(), m_state.clients().cend(),
                                        [](const Client& client) { return client.hasCoordinates(); });
    m_stack->setCurrentIndex(anyLocated ? 0 : 1);
    // The keys explain markers; without any there is nothing to explain.
    m_legend->setVisible(anyLocated);

    // The chip names the filtered operator only when it is a loaded one.
    QString operatorName;
    // Kept apart from the name so that a matching operator with an empty name still counts as
    // found.
    bool filterKnown = false;
    for (const Operator& op : m_state.operators()) {
        if (!m_selectedOperatorId.isEmpty() && op.employeeId == m_selectedOperatorId) {
            operatorName = op.name;
            filterKnown = true;
            break;
        }
    }
    if (filterKnown) {
        // Filtered: the same French word in both languages.
        m_filterChip->setText(QStringLiteral("Filtr\u00e9: ") + operatorName);
        const QColor color = operatorColor(m_state.operators(), m_selectedOperatorId);
        m_filterChip->setStyleSheet(Theme::operatorChipStyle(color));
    }
    m_filterChip->setVisible(filterKnown);

    // Layout, inputs and drawn markers are dropped together, so the next located client goes
    // through a full layout instead of restyling an empty list. Returning here also leaves the
    // camera flag as it was: if no fit has happened yet, it is still due.
    if (!anyLocated) {
        m_layout = {};
        m_layoutInputs.reset();
        m_drawn.clear();
        m_map->setMarkers({});
        m_map->setCircles({});
        return;
    }

    const ClientMapInputs inputs{m_state, m_pending, m_selectedClientId, m_selectedOperatorId};
    if (m_layoutInputs && keepsPlaces(*m_layoutInputs, inputs)) {
        // An assignment or another selected client: the same places, a few new looks.
        for (qsizetype i : restyleMarkers(m_layout, *m_layoutInputs, inputs))
            styleDrawnMarker(m_drawn[i], m_layout.markers[i]);
        // Replaced only after restyleMarkers has compared the old inputs with the new. If that
        // returned 3 and 7, two drawn markers took new looks and the others kept theirs; the
        // circles need no update because the places are the same.
        m_layoutInputs = inputs;
        m_map->setMarkers(m_drawn);
    } else {
        m_layout = buildMarkersAndGroups(m_state, m_pending, m_selectedClientId, m_selectedOperatorId);
        m_layoutInputs = inputs;
        drawLayout();
    }

    // Reached only with a located client. The flag may already be set without a first fit, by
    // centreOnClient or by a choice in the zoom menu.
    if (!m_cameraSet) {
        // Opens on the clients' centre, then fits them once the map has its size.
        const QList<Client> located = m_state.clientsWithCoords();
        m_map->setCamera({calculateCenter(located), 10.0});
        fitClients(located);
    }
}

// Holds the looks that can change while a marker keeps its place, shared by the full drawing and
// the restyling. A look set only in drawLayout would not follow an assignment.
void ClientMap::styleDrawnMarker(MapMarker& drawn, const ClientMapMarker& marker) {
    drawn.color = marker.color;
    drawn.selected = marker.selected;
    drawn.badge = marker.multiOperator;
}

// Turns m_layout into the map's markers and circles. Markers are appended in layout order, so
// m_drawn[i] always matches m_layout.markers[i], which restyling relies on. The group index ties
// both kinds together: if group 0 holds clients A and B, their markers and the circle carry 0,
// while a client in no group gets -1.
void ClientMap::drawLayout() {
    // The clients of one building join clusters together, and their circle goes with them.
    QHash<QString, int> groupOf;
    for (int g = 0; g < m_layout.groups.size(); ++g)
        for (const QString& id : m_layout.groups[g].clientIds)
            groupOf.insert(id, g);
    m_drawn.clear();
    m_drawn.reserve(m_layout.markers.size());
    for (const ClientMapMarker& marker : std::as_const(m_layout.markers)) {
        MapMarker& drawn = m_drawn.emplace_back();
        drawn.id = marker.client.clientId;
        drawn.position = marker.position;
        drawn.label = marker.label;
        drawn.accessibleName = marker.client.name;
        drawn.group = groupOf.value(marker.client.clientId, -1);
        styleDrawnMarker(drawn, marker);
    }
    QList<MapCircle> circles;
    const QColor fill = Theme::tint(Theme::info(), 0.08);
    const QColor stroke = Theme::tint(Theme::info(), 0.4);
    for (int g = 0; g < m_layout.groups.size(); ++g)
        circles.append({m_layout.groups[g].center, kGroupCircleRadiusPixels, fill, stroke, 2.0, g});
    m_map->setCircles(circles);
    m_map->setMarkers(m_drawn);
}

// Reads the stored state rather than the drawn markers, so it does not depend on a postponed
// redraw. With no located client it clears the flag, and rebuild does the fit later.
void ClientMap::fitBoundsAgain() {
    const QList<Client> located = m_state.clientsWithCoords();
    if (located.isEmpty())
        m_cameraSet = false; // the first clients to come are fitted
    else
        fitClients(located);
}

void ClientMap::fitClients(const QList<Client>& located) {
    m_cameraSet = true;
    m_map->fitBounds(calculateBounds(located), SlippyMap::kDefaultFitMargin);
}

// Looks the client up among the map's own markers, as centreOnMarker takes an index into that
// list. An unknown id leaves both the camera and its flag untouched.
void ClientMap::centreOnClient(const QString& clientId) {
    if (m_stale)
        rebuild();
    for (int i = 0; i < m_map->markers().size(); ++i) {
        if (m_map->markers()[i].id == clientId) {
            // The user's own move now: a later first fit must not undo it.
            m_cameraSet = true;
            m_map->centreOnMarker(i);
            return;
        }
    }
}

// The map holds the selection; no copy is kept here that could drift from it.
QStringList ClientMap::selectedClientIds() const {
    return m_map->markedIds();
}

void ClientMap::clearSelectedClients() {
    m_map->setMarkedIds({});
}

// Needs no redraw: the names are read when the zoom menu is next filled.
void ClientMap::setZones(const QList<Zone>& zones) {
    m_zones = zones;
}

// Starts from an empty menu at each opening. Without deleting the old submenus, two more would
// pile up under the menu every time.
void ClientMap::fillZoomMenu() {
    m_zoomMenu->clear();
    // The submenus of the last opening are the menu's children, not its actions.
    for (QMenu* old : m_zoomMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    const QList<Client> located = m_state.clientsWithCoords();
    // Copied into each action's handler, since it must outlive this method. An empty list has no
    // bounds to fit, so it leaves the camera alone; otherwise the choice counts as placing the
    // camera and a pending first fit is dropped.
    const auto fitOn = [this](const QList<Client>& clients) {
        if (clients.isEmpty())
            return;
        m_cameraSet = true;
        m_map->fitBounds(calculateBounds(clients), SlippyMap::kDefaultFitMargin);
    };
    QAction* all = m_zoomMenu->addAction(tr("All clients"));
    all->setObjectName(QStringLiteral("zoomToAll"));
    connect(all, &QAction::triggered, this, [fitOn, located] { fitOn(located); });

    // Sorts names as a reader expects: "atelier" comes before "Banque", whereas comparing
    // character codes would put the capital first.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QMenu* zones = m_zoomMenu->addMenu(tr("Zones"));
    zones->setObjectName(QStringLiteral("zoomToZones"));
    QList<QPair<QString, QString>> zoneEntries; // name, id
    for (const QString& id : mapZoneIds(m_state))
        zoneEntries.append({getZoneName(id, m_zones), id});
    std::sort(zoneEntries.begin(), zoneEntries.end(),
              [&collator](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
    for (const auto& [name, id] : std::as_const(zoneEntries)) {
        QAction* action = zones->addAction(name);
        action->setData(id);
        // The id is copied because the loop's variables are gone by the time of the click. The
        // zone's clients are looked up at that moment, while the other entries keep the list made
        // at opening.
        connect(action, &QAction::triggered, this,
                [this, fitOn, zoneId = id] { fitOn(locatedClientsOfZone(m_state, zoneId)); });
    }
    zones->setEnabled(!zoneEntries.isEmpty());

    // Operators in their colour order, those serving no located client greyed out.
    QMenu* operators = m_zoomMenu->addMenu(tr("Operators"));
    operators->setObjectName(QStringLiteral("zoomToOperators"));
    // Grouped once before the loop, with pending changes counted in: a client moved from one
    // operator to another but not yet saved is listed under the new one.
    const QHash<QString, QList<Client>> served = locatedClientsByEffectiveOperator(m_state, m_pending);
    for (const Operator& op : m_state.operators()) {
        QAction* action =
            operators->addAction(QIcon(operatorDisc(operatorColor(m_state.operators(), op.employeeId))), op.name);
        action->setData(op.employeeId);
        // An operator missing from the hash yields an empty list, which disables the entry.
        const QList<Client> clients = served.value(op.employeeId);
        action->setEnabled(!clients.isEmpty());
        connect(action, &QAction::triggered, this, [fitOn, clients] { fitOn(clients); });
    }
    // Depends on operators being loaded, not on their having clients: with three who serve nobody
    // located, the submenu still opens and shows three greyed entries.
    operators->setEnabled(!m_state.operators().isEmpty());
}
