#include "ui/route_planning/client_map.h"

#include "domain/route_planning/operator_colors.h"
#include "ui/map/slippy_map.h"
#include "ui/theme/icons.h"
#include "ui/theme/material_colors.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A legend key's symbol: a dot, or a ring for the shared building.
QPixmap legendSymbol(const QColor& color, bool ring, qreal dpr) {
    QPixmap pixmap(QSize(14, 14) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (ring) {
        QColor fill = MaterialColors::blue();
        fill.setAlphaF(0.15);
        painter.setBrush(fill);
        painter.setPen(QPen(MaterialColors::blue(300), 2.0));
        painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(2, 2, 10, 10));
    }
    return pixmap;
}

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
    row->addStretch(1);
    m_filterChip = new QLabel(legend);
    m_filterChip->setObjectName(QStringLiteral("mapFilterChip"));
    m_filterChip->setTextFormat(Qt::PlainText);
    m_filterChip->hide();
    row->addWidget(m_filterChip);
    layout->addWidget(legend);

    m_stack = new QStackedWidget(this);
    m_map = new SlippyMap(m_stack);
    m_stack->addWidget(m_map);

    auto* empty = new QWidget(m_stack);
    empty->setObjectName(QStringLiteral("mapEmpty"));
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    auto* icon = new QLabel(empty);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(materialIcon(QStringLiteral("map"), MaterialColors::grey(400), 64).pixmap(64, 64));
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
    retranslate();
    rebuild();
}

void ClientMap::retranslate() {
    m_assignedKey->setText(tr("Assigned"));
    m_otherKey->setText(tr("Other operator"));
    m_unassignedKey->setText(tr("Unassigned"));
    m_buildingKey->setText(tr("Same building"));
    m_emptyTitle->setText(tr("No clients with GPS coordinates"));
    m_emptyHint->setText(tr("Clients will appear here once their coordinates are set"));
    rebuild();
}

void ClientMap::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ClientMap::setData(const PlanningState& state, const PendingChanges& pending,
                        const QString& selectedClientId, const QString& selectedOperatorId) {
    m_state = state;
    m_pending = pending;
    m_selectedClientId = selectedClientId;
    m_selectedOperatorId = selectedOperatorId;
    rebuild();
}

void ClientMap::rebuild() {
    const QList<Client> located = m_state.clientsWithCoords();
    m_stack->setCurrentIndex(located.isEmpty() ? 1 : 0);
    // The keys explain markers; without any there is nothing to explain.
    m_legend->setVisible(!located.isEmpty());

    // The chip names the filtered operator only when it is a loaded one.
    QString operatorName;
    bool filterKnown = false;
    for (const Operator& op : m_state.operators()) {
        if (!m_selectedOperatorId.isEmpty() && op.employeeId == m_selectedOperatorId) {
            operatorName = op.name;
            filterKnown = true;
            break;
        }
    }
    if (filterKnown) {
        const QColor color = operatorColor(m_state.operators(), m_selectedOperatorId);
        QColor background = color;
        background.setAlphaF(0.15);
        const QColor text = Theme::isDark() ? color.lighter(130) : color.darker(150);
        // Filtered: the same French word in both languages.
        m_filterChip->setText(QStringLiteral("Filtr\u00e9: ") + operatorName);
        m_filterChip->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
                           " padding: 2px 10px; font-weight: bold; }")
                .arg(background.name(QColor::HexArgb), text.name(), color.name()));
    }
    m_filterChip->setVisible(filterKnown);

    if (located.isEmpty()) {
        m_layout = {};
        m_map->setMarkers({});
        m_map->setCircles({});
        return;
    }

    m_layout = buildMarkersAndGroups(m_state, m_pending, m_selectedClientId, m_selectedOperatorId);
    QList<MapMarker> markers;
    markers.reserve(m_layout.markers.size());
    for (const ClientMapMarker& marker : std::as_const(m_layout.markers)) {
        MapMarker drawn;
        drawn.id = marker.client.clientId;
        drawn.position = marker.position;
        drawn.color = marker.color;
        drawn.label = marker.label;
        drawn.accessibleName = marker.client.name;
        drawn.selected = marker.selected;
        drawn.badge = marker.multiOperator;
        markers.append(drawn);
    }
    QList<MapCircle> circles;
    QColor fill = MaterialColors::blue();
    fill.setAlphaF(0.08);
    QColor stroke = MaterialColors::blue();
    stroke.setAlphaF(0.4);
    for (const ClientMapGroup& group : std::as_const(m_layout.groups))
        circles.append({group.center, kGroupCircleRadiusPixels, fill, stroke, 2.0});
    m_map->setCircles(circles);
    m_map->setMarkers(markers);

    if (!m_cameraSet) {
        // Opens on the clients' centre, then fits them once the map has its size.
        m_map->setCamera({calculateCenter(located), 10.0});
        fitClients(located);
    }
}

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
