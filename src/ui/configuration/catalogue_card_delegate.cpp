/*
 * Draws the rows of a catalogue list and tells the list their heights and buttons. Each row's card
 * comes from a callback, and its isRecord() decides between a record card and a plain heading. The
 * same helper places the delete button for the button list and for the text layout, so a title
 * stops short of the button. Selection is not stored here but asked for while painting, so the
 * view has to repaint when it changes.
 */
#include "ui/configuration/catalogue_card_delegate.h"

#include "domain/l10n/app_localizations.h"
#include "domain/status/visit_frequency_strip.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The gap between a row's edge and its card on every side: a 64-pixel row holds a card 56 pixels
// high.
constexpr int kMargin = 4;
constexpr int kCardHeight = 64;
constexpr int kGroupHeight = 40;

QColor primaryContainer() {
    return QColor::fromRgba(Theme::colors().primaryContainer);
}

// Only the left edge and the vertical centre of `at` are used; the width follows the number. Text
// 7 pixels wide would need 23, so the minimum of 24 applies; text 20 pixels wide gives 36. The
// painter's font, pen and brush stay changed, which paint() undoes.
void drawBadge(QPainter* painter, const QRect& at, int count) {
    QFont font = painter->font();
    font.setBold(true);
    font.setPixelSize(12);
    painter->setFont(font);
    const QString text = QString::number(count);
    const int width = std::max(24, painter->fontMetrics().horizontalAdvance(text) + 16);
    const QRect pill(at.left(), at.center().y() - 10, width, 20);
    painter->setPen(Qt::NoPen);
    painter->setBrush(primaryContainer());
    painter->drawRoundedRect(pill, 10, 10);
    painter->setPen(Theme::badgeInk());
    painter->drawText(pill, Qt::AlignCenter, text);
}

// Takes the whole row, not the card, and removes the margin itself. A row at (0, 0) of 300 by 64
// has its card's right edge at 295 and its centre at y 31, so the button is at (251, 15), 32 by
// 32.
QRect deleteButtonRect(const QRect& itemRect) {
    const QRect card = itemRect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    return QRect(card.right() - 12 - 32, card.center().y() - 16, 32, 32);
}

} // namespace

// Both callbacks are kept and called later without a check, so neither may be empty and what they
// capture must stay usable as long as the delegate is.
CatalogueCardDelegate::CatalogueCardDelegate(CardAt cardAt, IsSelected isSelected, QObject* parent)
    : CardDelegate(parent), m_cardAt(std::move(cardAt)), m_isSelected(std::move(isSelected)) {}

QList<CardButton> CatalogueCardDelegate::buttons(const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const {
    const CatalogueCard* card = m_cardAt(index);
    if (card == nullptr || !card->isRecord())
        return {};
    CardButton remove;
    // CatalogueListView compares this same text when an action is triggered and when it looks up
    // the button's rectangle, so change it in both places.
    remove.action = QStringLiteral("delete");
    remove.label = AppLocalizations::deleteLabel();
    remove.rect = deleteButtonRect(option.rect);
    remove.iconName = QStringLiteral("delete");
    remove.color = Theme::danger();
    remove.key = Qt::Key_Delete;
    return {remove};
}

QSize CatalogueCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const CatalogueCard* card = m_cardAt(index);
    // A missing card gets the record height; only a card known to be a heading gets the lower one.
    const int height = card != nullptr && !card->isRecord() ? kGroupHeight : kCardHeight;
    Q_UNUSED(option);
    // The width follows the view (no horizontal scrolling).
    return QSize(1, height);
}

void CatalogueCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const CatalogueCard* card = m_cardAt(index);
    if (card == nullptr)
        return;
    // The helpers below change font, pen, brush and render hint without putting them back, so the
    // state is saved once here for the whole row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (card->isRecord()) {
        paintCard(painter, option, *card);
        // After the card, whose filled background would otherwise cover the button.
        paintButtons(painter, option, index);
    } else
        paintGroup(painter, option.rect, *card);
    painter->restore();
}

void CatalogueCardDelegate::paintGroup(QPainter* painter, const QRect& rect,
                                       const CatalogueCard& card) const {
    QRect area = rect.adjusted(kMargin + 4, 0, -kMargin, 0);
    QFont font = painter->font();
    font.setPixelSize(20);
    painter->setFont(font);
    painter->setPen(Theme::onSurface());
    const QRect emoji(area.left(), area.top(), 28, area.height());
    painter->drawText(emoji, Qt::AlignVCenter | Qt::AlignLeft, card.emoji);
    font.setPixelSize(15);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(Theme::primary());
    // The title gets its own width plus 4, up to a limit that keeps 48 pixels free: 8 for the gap
    // and 40 for the badge. In a row 300 wide from x 0 the emoji ends at 35, the title starts at
    // 43 and may take 295 - 43 - 48 = 204.
    const int titleLeft = emoji.right() + 8;
    const int titleWidth =
        std::min(painter->fontMetrics().horizontalAdvance(card.title) + 4, area.right() - titleLeft - 48);
    painter->drawText(QRect(titleLeft, area.top(), titleWidth, area.height()), Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(card.title, Qt::ElideRight, titleWidth));
    // A negative count means no badge; zero is drawn.
    if (card.badge >= 0)
        drawBadge(painter, QRect(titleLeft + titleWidth + 8, area.top(), 40, area.height()), card.badge);
}

void CatalogueCardDelegate::paintCard(QPainter* painter, const QStyleOptionViewItem& option,
                                      const CatalogueCard& card) const {
    const QRect rect = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const bool selected = m_isSelected(card.id);
    QColor background = Theme::surface();
    if (selected) {
        QColor tint = Theme::primary();
        // An alpha of 26 out of 255 is about a tenth, so the list's background shows through the
        // tint.
        tint.setAlpha(26);
        background = tint;
    }
    // In the dark theme only unselected cards are lightened: a factor of 100 leaves the tint as it
    // is.
    painter->setBrush(Theme::isDark() ? background.lighter(selected ? 100 : 130) : background);
    painter->setPen(selected ? QPen(Theme::primary(), 2) : QPen(Theme::outline().lighter(150), 1));
    // A 2-pixel pen reaches one pixel to each side of its path, so the outline is moved in by one
    // to stay inside the card.
    painter->drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 10, 10);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(Theme::primary(), 1, Qt::DotLine));
        // Without this the focus ring would fill its inside with the background brush again and
        // deepen a selected card's tint.
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(rect).adjusted(3, 3, -3, -3), 8, 8);
    }

    // Leading emoji or icon.
    const QRect lead(rect.left() + 12, rect.top(), 36, rect.height());
    // The emoji wins when a card has both an emoji and an icon.
    if (!card.emoji.isEmpty()) {
        QFont font = painter->font();
        font.setPixelSize(24);
        painter->setFont(font);
        painter->setPen(Theme::onSurface());
        painter->drawText(lead, Qt::AlignCenter, card.emoji);
    } else if (!card.icon.isEmpty()) {
        const QColor colour =
            card.icon == QLatin1String("event_repeat") ? Theme::infoAccent() : Theme::primary();
        materialIcon(card.icon, colour, 24).paint(painter, lead.adjusted(6, 0, -6, 0));
    }
    const int left = (card.emoji.isEmpty() && card.icon.isEmpty()) ? rect.left() + 16 : lead.right() + 8;
    const QRect deleteRect = deleteButtonRect(option.rect);
    // Text runs from the lead to 8 pixels before the delete button. In a row 300 wide from x 0
    // with a lead, that is 251 - 8 - 59 = 184.
    const int width = deleteRect.left() - 8 - left;

    // A title alone is centred over the full card height; with a second line it moves up to make
    // room.
    const bool twoLines = !card.subtitle.isEmpty() || card.hasWeekStrip;
    QFont titleFont = painter->font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::Medium);
    painter->setFont(titleFont);
    painter->setPen(Theme::onSurface());
    const QRect titleRect(left, twoLines ? rect.top() + 10 : rect.top(), width,
                          twoLines ? 22 : rect.height());
    painter->drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                      painter->fontMetrics().elidedText(card.title, Qt::ElideRight, width));

    const QRect subRect(left, rect.top() + 32, width, 20);
    // The week strip takes the second line even when the card also has a subtitle, which is then
    // not drawn.
    if (card.hasWeekStrip) {
        QFont font = painter->font();
        font.setPixelSize(11);
        int x = subRect.left();
        const QList<VisitStripDay> days =
            visitStripDays(card.stripDays, AppSharedLocalizations::dayLetters());
        if (days.isEmpty()) {
            font.setWeight(QFont::Normal);
            painter->setFont(font);
            painter->setPen(Theme::onSurfaceVariant());
            painter->drawText(subRect, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("-"));
        } else {
            if (card.stripTwiceDaily) {
                font.setWeight(QFont::Medium);
                painter->setFont(font);
                painter->setPen(Theme::onSurface());
                const QString prefix = QStringLiteral("2× ");
                painter->drawText(QRect(x, subRect.top(), 40, subRect.height()), Qt::AlignVCenter, prefix);
                x += painter->fontMetrics().horizontalAdvance(prefix);
            }
            // `x` runs along the strip. Each text is measured in the font just set for that day,
            // so a bold or larger letter moves the next one further: a letter 7 pixels wide puts
            // its neighbour 11 to the right.
            for (const VisitStripDay& day : days) {
                font.setPixelSize(day.landmark ? 11 : 10);
                font.setWeight(day.selected ? QFont::Bold : QFont::Normal);
                painter->setFont(font);
                painter->setPen(day.selected ? Theme::onSurface() : Theme::inactiveMark());
                painter->drawText(QRect(x, subRect.top(), 20, subRect.height()), Qt::AlignVCenter, day.text);
                x += painter->fontMetrics().horizontalAdvance(day.text) + 4;
            }
        }
    } else if (!card.subtitle.isEmpty()) {
        QFont font = painter->font();
        font.setPixelSize(12);
        font.setWeight(QFont::Normal);
        painter->setFont(font);
        painter->setPen(card.subtitleTone == CatalogueCard::Tone::accent ? Theme::infoAccent()
                                                                         : Theme::onSurfaceVariant());
        painter->drawText(subRect, Qt::AlignVCenter | Qt::AlignLeft,
                          painter->fontMetrics().elidedText(card.subtitle, Qt::ElideRight, width));
    }
}
