#include "ui/route_planning/clients_without_coords_panel.h"

#include "domain/route_planning/unlocated_clients.h"
#include "ui/theme/icons.h"
#include "ui/theme/material_colors.h"
#include "ui/theme/theme.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/mnemonic_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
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
            animateClick();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QString rgba(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 2);
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

ClientsWithoutCoordsPanel::ClientsWithoutCoordsPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("clientsWithoutCoordsPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("unlocatedIcon"));
    header->addWidget(m_icon);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("unlocatedTitle"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    header->addWidget(m_title, 1);
    layout->addLayout(header);

    auto* chipsArea = new QWidget(this);
    chipsArea->setObjectName(QStringLiteral("unlocatedChips"));
    m_flow = new FlowLayout(chipsArea, 6);
    layout->addWidget(chipsArea);

    applyLook();
    setVisible(false);
}

QString ClientsWithoutCoordsPanel::titleText(int count) {
    return tr("Clients sans coordonnées (%1)").arg(count);
}

QColor ClientsWithoutCoordsPanel::unroutedBackground() {
    return withAlpha(MaterialColors::red(500), 0.12);
}

QColor ClientsWithoutCoordsPanel::unroutedBorder() {
    return MaterialColors::red(500);
}

QColor ClientsWithoutCoordsPanel::routedBackground() {
    return Theme::isDark() ? Theme::surface() : QColor(Qt::white);
}

QColor ClientsWithoutCoordsPanel::routedBorder() {
    return MaterialColors::grey(400);
}

void ClientsWithoutCoordsPanel::applyLook() {
    m_dark = Theme::isDark();
    const QColor amber = MaterialColors::amber(500);
    const QColor strip = Theme::isDark() ? withAlpha(amber, 0.15) : MaterialColors::amber(50);
    setStyleSheet(QStringLiteral("#clientsWithoutCoordsPanel { background: %1; border: 1px solid %2;"
                                 " border-radius: 8px; }")
                      .arg(rgba(strip), rgba(withAlpha(amber, 0.6))));
    const QColor iconColor = MaterialColors::amber(Theme::isDark() ? 500 : 900);
    m_icon->setPixmap(materialIcon(QStringLiteral("location_off"), iconColor, 18).pixmap(18, 18));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(iconColor.name()));
}

void ClientsWithoutCoordsPanel::setState(const PlanningState& state) {
    // The theme is chosen at start; a test may switch it between two states.
    if (m_dark != Theme::isDark())
        applyLook();
    const QList<UnlocatedClient> clients = unlocatedClients(state);
    // Later, not now: the host may call this from a chip's own click.
    for (QPushButton* chip : std::as_const(m_chips)) {
        m_flow->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();

    m_title->setText(titleText(int(clients.size())));
    const QColor text = Theme::onSurface();
    for (const UnlocatedClient& entry : clients) {
        const QString label = QStringLiteral("%1 (%2)").arg(entry.client.name).arg(entry.client.machineCount);
        auto* chip = new ChipButton(escapeMnemonic(label), m_flow->parentWidget());
        chip->setObjectName(QStringLiteral("unlocatedClient:") + entry.client.clientId);
        chip->setProperty("unrouted", entry.unrouted);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setAutoDefault(false);
        if (entry.unrouted)
            chip->setAccessibleDescription(tr("In no route this week"));
        chip->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 10px;"
                           " padding: 3px 10px; color: %3; }"
                           "QPushButton:focus { border: 2px solid %4; }")
                .arg(rgba(entry.unrouted ? unroutedBackground() : routedBackground()),
                     rgba(entry.unrouted ? unroutedBorder() : routedBorder()),
                     entry.unrouted ? MaterialColors::red(Theme::isDark() ? 200 : 800).name() : text.name(),
                     Theme::primary().name()));
        const QString clientId = entry.client.clientId;
        connect(chip, &QPushButton::clicked, this, [this, clientId] { Q_EMIT clientActivated(clientId); });
        m_flow->addWidget(chip);
        m_chips.append(chip);
    }
    setVisible(!clients.isEmpty());
}

void ClientsWithoutCoordsPanel::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_title->setText(titleText(int(m_chips.size())));
}
