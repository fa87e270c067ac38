/*
 * Paints one machine record straight onto a list row and answers the view's questions about that
 * row: its size, its button and the tooltip under the pointer. geometry() derives the card's
 * rectangles from the row's rectangle, and painting, the delete button and the tooltips all start
 * from it, so what is drawn and what reacts to the pointer coincide. sizeHint() works out the same
 * height on its own and must follow geometry() when that changes. The delegate keeps no state per
 * row: the record comes from the model, and the lookups and the selected serial come from the
 * context's callbacks at each paint.
 */
#include "ui/machines/machine_card_delegate.h"

#include "domain/l10n/app_localizations.h"
#include "domain/machines/machine_lookups.h"
#include "domain/machines/machine_texts.h"
#include "ui/machines/machine_completion_badges.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/dependency_label.h"

#include <QPainter>

namespace {
// Pixel sizes that geometry() and sizeHint() add up. Without a pending serial a card is 2 * 12 +
// max(24 + 20, 40) = 68 high and its row 76; the pending pill adds 24 + 4, giving 96 and 104.
constexpr int kMarginX = 8;
constexpr int kMarginY = 4;
constexpr int kPad = 12;
constexpr int kIcon = 40;
constexpr int kTitle = 24;
constexpr int kLine = 20;
constexpr int kPill = 24;
constexpr int kDelete = 32;
// What a card asks of the list's width: the list gives each card its whole
// width, so asking more would push the delete button behind a scroll bar
// whenever the form beside the list narrows it.
constexpr int kMinimumCardWidth = 160;

// A referenced record's name as DependencyLabel draws it, from `left`;
// gives where the text ended.
int paintDependency(QPainter* painter, const QFont& base, QRect rect, const QString& text,
                    DependencyState state, const QColor& color) {
    // Font and pen are changed only between save() and restore(), so the caller gets its painter
    // back as it was and has to set its own font and pen for what it draws next.
    painter->save();
    QFont font = base;
    QString shown = text;
    QColor pen = color;
    int iconWidth = 0;
    switch (state) {
    // An active record keeps the caller's font, colour and text.
    case DependencyState::active:
        break;
    case DependencyState::deleted: {
        // The icon is sized from the font before the strike-out is set and centred on the line; 4
        // pixels part it from the name.
        const int size = DependencyLabel::deletedIconSize(font);
        DependencyLabel::deletedIcon(size).paint(painter,
                                                 QRect(rect.left(), rect.center().y() - size / 2, size, size));
        iconWidth = size + 4;
        font.setStrikeOut(true);
        pen = DependencyLabel::deletedTextColor();
        break;
    }
    case DependencyState::unset:
        shown = QStringLiteral("--");
        font.setItalic(true);
        pen = Theme::faintInk();
        break;
    }
    rect.setLeft(rect.left() + iconWidth);
    const QFontMetrics metrics(font);
    // On a narrow card the icon or the badges can use up the whole width, so the width is kept
    // from going below zero.
    const QString elided = metrics.elidedText(shown, Qt::ElideRight, std::max(0, rect.width()));
    painter->setFont(font);
    painter->setPen(pen);
    painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, elided);
    painter->restore();
    // Measured from the elided text in the font actually used, icon included, so the caller can go
    // on right behind the name whatever its state.
    return rect.left() + metrics.horizontalAdvance(elided);
}

QFont titleFont(const QFont& base) {
    QFont font = base;
    font.setWeight(QFont::DemiBold);
    return font;
}
} // namespace

MachineCardDelegate::MachineCardDelegate(const RecordTableModel<Machine>* model, Context context,
                                         QObject* parent)
    : CardDelegate(parent), m_model(model), m_context(std::move(context)) {}

// The record number comes from the index's RecordRowRole data, not from its row. An invalid index
// has no such data and would read as record 0, so callers need a valid one; buttons() checks for
// that first.
const Machine& MachineCardDelegate::machineAt(const QModelIndex& index) const {
    return m_model->record(index.data(RecordRowRole).toInt());
}

MachineCardDelegate::Geometry MachineCardDelegate::geometry(const QStyleOptionViewItem& option,
                                                            const Machine& machine) const {
    Geometry g;
    // An option without a width is laid out as if it were 500 wide, which keeps the rectangles
    // from turning negative.
    const int width = option.rect.width() > 0 ? option.rect.width() : 500;
    const int content = kTitle + kLine + (machine.pendingSerial ? kPill + 4 : 0);
    const int cardHeight = 2 * kPad + std::max(content, kIcon);
    g.card = QRect(option.rect.left() + kMarginX, option.rect.top() + kMarginY, width - 2 * kMarginX, cardHeight);
    g.height = cardHeight + 2 * kMarginY;
    g.icon = QRect(g.card.left() + kPad, g.card.top() + (cardHeight - kIcon) / 2, kIcon, kIcon);
    // QRect::right() is left + width - 1, hence the + 1. For a row 500 wide starting at 0 the card
    // spans 8 to 491, the button starts at 491 - 12 - 32 + 1 = 448, and 12 pixels stay free to its
    // right.
    g.deleteButton = QRect(g.card.right() - kPad - kDelete + 1, g.card.top() + (cardHeight - kDelete) / 2,
                           kDelete, kDelete);
    // In the same 500 wide row the icon covers 20 to 59, so the text runs from 72 to 440.
    g.textLeft = g.icon.right() + 1 + kPad;
    g.textRight = g.deleteButton.left() - 8;
    return g;
}

QSize MachineCardDelegate::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& index) const {
    // Only the pending pill changes the height: no text is measured here,
    // so laying out thousands of rows stays cheap.
    const Machine& machine = machineAt(index);
    // Must give the same height as geometry(): a smaller one would let the card run into the next
    // row, a larger one would leave a gap.
    const int content = kTitle + kLine + (machine.pendingSerial ? kPill + 4 : 0);
    return {kMinimumCardWidth, 2 * kPad + std::max(content, kIcon) + 2 * kMarginY};
}

void MachineCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const Machine& machine = machineAt(index);
    // The references callback is called unchecked, so the context has to supply it; selectedSerial
    // may be left empty.
    const MachineReferences& refs = m_context.references();
    const Geometry g = geometry(option, machine);
    // Selection is the serial the context reports, not the view's own selection state. An empty
    // optional equals no serial, so then no card is highlighted.
    const bool selected = m_context.selectedSerial && m_context.selectedSerial() == machine.serialNumber;
    const QColor text = option.palette.color(QPalette::Text);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor background = option.palette.color(QPalette::Base);
    if (selected) {
        QColor tint = Theme::primary();
        tint.setAlphaF(0.1);
        // The opaque base goes down first because the tint covers only a tenth; alone it would let
        // whatever lies beneath show through.
        painter->setPen(Qt::NoPen);
        painter->setBrush(background);
        painter->drawRoundedRect(g.card, 10, 10);
        painter->setBrush(tint);
        painter->setPen(QPen(Theme::primary(), 2));
        // A stroke is centred on its path, so a 2 pixel pen needs the path moved in by 1 to stay
        // inside the card; the 1 pixel border below moves in by 0.5 for the same reason.
        painter->drawRoundedRect(QRectF(g.card).adjusted(1, 1, -1, -1), 10, 10);
    } else {
        painter->setPen(QPen(option.palette.color(QPalette::Mid), 1));
        painter->setBrush(background);
        painter->drawRoundedRect(QRectF(g.card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
    if (option.state & QStyle::State_HasFocus) {
        QPen focus(Theme::primary(), 1, Qt::DashLine);
        painter->setPen(focus);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(g.card).adjusted(3, 3, -3, -3), 8, 8);
    }

    // Icon in a light blue disc.
    painter->setPen(Qt::NoPen);
    painter->setBrush(Theme::tint(Theme::info(), 0.12));
    painter->drawEllipse(g.icon);
    materialIcon(QStringLiteral("coffee_maker"), Theme::info(), 24)
        .paint(painter, g.icon.adjusted(8, 8, -8, -8));

    // Badges, then delete, at the right.
    const int middle = g.card.top() + kPad + kTitle / 2;
    const QList<MachineCompletionBadges::Pill> pills =
        MachineCompletionBadges::layout(option.font, machine, g.textRight, middle);
    MachineCompletionBadges::paint(painter, option.font, pills);
    // The pills run from left to right, so the first one marks where the text must stop.
    const int textRight = pills.isEmpty() ? g.textRight : pills.first().rect.left() - 8;

    // Title: type name – serial.
    int y = g.card.top() + kPad;
    const QFont title = titleFont(option.font);
    const QRect titleRect(g.textLeft, y, textRight - g.textLeft, kTitle);
    // The type name gets at most the left half of the title, so a long one cannot push out the
    // serial: with text from 72 to 440 it may use 184 of 368 pixels. The serial starts where the
    // name really ended and so gains what a short name leaves.
    const int typeRight = paintDependency(painter, title, titleRect.adjusted(0, 0, -titleRect.width() / 2, 0),
                                          getMachineTypeName(machine, refs),
                                          machineTypeDependencyState(machine, refs), text);
    painter->setFont(title);
    painter->setPen(text);
    const QRect serialRect(typeRight, y, textRight - typeRight, kTitle);
    painter->drawText(serialRect, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(title).elidedText(QStringLiteral(" – ") + machine.serialNumber, Qt::ElideRight,
                                                     std::max(0, serialRect.width())));
    y += kTitle;

    // Subtitle: client • location.
    const QColor grey = Theme::mutedInk();
    // The client is held to half the line in the same way, and the location takes what remains
    // after the bullet.
    const int half = (textRight - g.textLeft) / 2;
    const int clientRight =
        paintDependency(painter, option.font, QRect(g.textLeft, y, half, kLine), getClientName(machine, refs),
                        clientDependencyState(machine, refs), grey);
    painter->setFont(option.font);
    painter->setPen(grey);
    const QString bullet = QStringLiteral(" • ");
    painter->drawText(QRect(clientRight, y, textRight - clientRight, kLine), Qt::AlignVCenter | Qt::AlignLeft,
                      bullet);
    const int locationLeft = clientRight + option.fontMetrics.horizontalAdvance(bullet);
    paintDependency(painter, option.font, QRect(locationLeft, y, textRight - locationLeft, kLine),
                    getLocationDescription(machine, refs), locationDependencyState(machine, refs), grey);
    y += kLine;

    if (machine.pendingSerial) {
        QFont pillFont = option.font;
        pillFont.setPointSizeF(pillFont.pointSizeF() * 0.85);
        const QString pending = MachineTexts::newSerial(*machine.pendingSerial);
        const QFontMetrics metrics(pillFont);
        // The 34 extra pixels cover 25 before the text, 7 after it and 2 to spare: a text 100 wide
        // gives a pill of 134 with 102 for the text. The pill never outgrows the text column; when
        // it is cut to that, the text is elided.
        const int pillWidth =
            std::min(metrics.horizontalAdvance(pending) + 14 + 20, std::max(0, textRight - g.textLeft));
        const QRect pill(g.textLeft, y + 4, pillWidth, kPill - 2);
        painter->setPen(QPen(Theme::warning(), 1));
        painter->setBrush(Theme::tint(Theme::warning(), 0.15));
        painter->drawRoundedRect(QRectF(pill).adjusted(0.5, 0.5, -0.5, -0.5), pill.height() / 2.0,
                                 pill.height() / 2.0);
        const QColor pillText = Theme::pendingText();
        materialIcon(QStringLiteral("schedule"), pillText, 14)
            .paint(painter, QRect(pill.left() + 7, pill.center().y() - 7, 14, 14));
        painter->setFont(pillFont);
        painter->setPen(pillText);
        const QRect pillTextRect = pill.adjusted(25, 0, -7, 0);
        painter->drawText(pillTextRect, Qt::AlignVCenter | Qt::AlignLeft,
                          metrics.elidedText(pending, Qt::ElideRight, pillTextRect.width()));
    }
    painter->restore();
    // Drawn last, over the finished card, and after restore() so that the buttons start from the
    // painter state the view handed in.
    paintButtons(painter, option, index);
}

QList<CardButton> MachineCardDelegate::buttons(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    CardButton remove;
    remove.action = QString::fromLatin1(deleteAction);
    remove.label = AppLocalizations::deleteLabel();
    // Taken from geometry(), so the button's area follows the card's width and height.
    remove.rect = geometry(option, machineAt(index)).deleteButton;
    remove.iconName = QStringLiteral("delete");
    remove.color = Theme::danger();
    remove.key = Qt::Key_Delete;
    return {remove};
}

QString MachineCardDelegate::openLabel(const QModelIndex&) const {
    return AppLocalizations::edit();
}

QString MachineCardDelegate::toolTipAt(const QPoint& pos, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const Machine& machine = machineAt(index);
    const Geometry g = geometry(option, machine);
    const int middle = g.card.top() + kPad + kTitle / 2;
    // Lays the pills out again from the same font, machine, right edge and middle as paint() uses,
    // since no positions are stored. A point outside every pill gives an empty text.
    for (const auto& pill : MachineCompletionBadges::layout(option.font, machine, g.textRight, middle)) {
        if (pill.rect.contains(pos))
            return pill.tooltip;
    }
    return {};
}
