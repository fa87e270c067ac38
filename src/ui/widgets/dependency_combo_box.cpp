/*
 * Draws flagged entries as deleted in both places a combo box shows them: the delegate paints the
 * rows of the open list, paintEvent() the closed box. Both first let the style draw its part with
 * text and icon emptied, then call paintDeleted() on top. The flag in deletedRole, set by
 * addDeletedItem(), is what switches an entry to this drawing.
 */
#include "ui/widgets/dependency_combo_box.h"

#include "domain/l10n/app_localizations.h"
#include "ui/widgets/dependency_label.h"

#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kIconGap = 4;

// Bin icon, then the text grey and struck through, cut with an ellipsis.
void paintDeleted(QPainter& painter, const QRect& rect, const QString& text, QFont font) {
    // With an icon of 16 pixels the text starts 16 + 4 = 20 pixels from the left edge. The font is
    // a copy, so striking it out does not touch the caller's.
    const int iconSize = DependencyLabel::deletedIconSize(font);
    const QRect iconRect(rect.left(), rect.center().y() - iconSize / 2, iconSize, iconSize);
    DependencyLabel::deletedIcon(iconSize).paint(&painter, iconRect);
    font.setStrikeOut(true);
    painter.setFont(font);
    painter.setPen(DependencyLabel::deletedTextColor());
    const QRect textRect = rect.adjusted(iconSize + kIconGap, 0, 0, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width()));
}

class DeletedEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!index.data(DependencyComboBox::deletedRole).toBool()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The row's background (hover, selection) as usual, then our own content.
        QStyleOptionViewItem background = option;
        // initStyleOption() fills in the text and icon from the index, so they can be cleared only
        // after it.
        initStyleOption(&background, index);
        background.text.clear();
        background.icon = QIcon();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        // The view's painter goes on to other rows, so the font and pen set for this one must not
        // stay on it.
        painter->save();
        paintDeleted(*painter, option.rect.adjusted(6, 0, -6, 0), index.data(Qt::DisplayRole).toString(),
                     option.font);
        painter->restore();
    }
};

} // namespace

DependencyComboBox::DependencyComboBox(QWidget* parent) : QComboBox(parent) {
    // The box as parent ties the delegate's lifetime to its own.
    setItemDelegate(new DeletedEntryDelegate(this));
}

void DependencyComboBox::addDeletedItem(const QString& name, const QVariant& value) {
    addItem(name + QLatin1Char(' ') + AppLocalizations::deletedSuffix(), value);
    // addItem() appends, so the new entry is the last one. Its display text includes the suffix,
    // which a search by text has to take into account.
    setItemData(count() - 1, true, deletedRole);
}

bool DependencyComboBox::isDeletedItem(int index) const {
    // With no current entry the index is -1; the data is then an invalid QVariant, which reads as
    // false, and the box is painted as usual.
    return itemData(index, deletedRole).toBool();
}

void DependencyComboBox::paintEvent(QPaintEvent* event) {
    if (!isDeletedItem(currentIndex())) {
        QComboBox::paintEvent(event);
        return;
    }
    // The closed box: its frame and arrow as usual, the current entry drawn
    // as deleted.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    // The edit field's rectangle leaves out the arrow, so a long name is cut before reaching it.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    paintDeleted(painter, field.adjusted(2, 0, 0, 0), currentText(), font());
}
