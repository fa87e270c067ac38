/*
 * Builds a horizontal header row in which a stretch separates the title side from the right-hand
 * side. The constructor lays out the menu button, the title and the stretch, and remembers the
 * position just before the stretch. Later additions go either to that position or to the end of
 * the row, and the badge and icon button helpers build on these two paths.
 */
#include "ui/widgets/pane_header.h"

#include "ui/widgets/sidebar_toggle.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

PaneHeader::PaneHeader(const QString& title, SidebarToggle* sidebar, QWidget* parent,
                       const QString& showMenuTooltip)
    : QWidget(parent), m_layout(new QHBoxLayout(this)), m_title(new QLabel(title, this)) {
    setObjectName(QStringLiteral("paneHeader"));
    setMinimumHeight(48);
    m_layout->setContentsMargins(16, 8, 16, 8);
    m_layout->setSpacing(8);
    m_layout->addWidget(new ShowMenuButton(sidebar, this, showMenuTooltip));

    m_title->setObjectName(QStringLiteral("paneTitle"));
    m_title->setTextFormat(Qt::PlainText);
    QFont font = m_title->font();
    font.setPixelSize(22);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    // An explicit minimum overrides the label's own hint, the full text width, so a long title
    // doesn't stop the pane from narrowing.
    m_title->setMinimumWidth(40);
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_layout->addWidget(m_title);
    // Must be read before the stretch is added: the button and title make it 2, the stretch's own
    // position.
    m_afterTitleIndex = m_layout->count();
    m_layout->addStretch(1);
}

void PaneHeader::setTitle(const QString& title) {
    m_title->setText(title);
}

QString PaneHeader::title() const {
    return m_title->text();
}

void PaneHeader::addAfterTitle(QWidget* widget) {
    // Advancing the index keeps widgets in the order added: the first goes in at 2, the next at 3,
    // each pushing the stretch along.
    m_layout->insertWidget(m_afterTitleIndex++, widget);
}

void PaneHeader::addTrailing(QWidget* widget) {
    m_layout->addWidget(widget);
}

QLabel* PaneHeader::addCountBadge(const QString& objectName) {
    auto* badge = new QLabel(this);
    badge->setObjectName(objectName);
    badge->setTextFormat(Qt::PlainText);
    badge->setAlignment(Qt::AlignCenter);
    badge->setMinimumWidth(28);
    badge->setProperty("badge", QStringLiteral("header"));
    // An explicitly hidden widget stays hidden when its parent is shown, and takes no room in the
    // layout.
    badge->hide();
    addAfterTitle(badge);
    return badge;
}

// The header owns the button; the caller connects its clicks through the returned pointer.
QToolButton* PaneHeader::addIconButton(const QString& icon, const QString& tooltip, const QString& objectName) {
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setIcon(materialIcon(icon, Theme::onSurface(), 24));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    addTrailing(button);
    return button;
}
