/*
 * Builds one row from a text and a state: a plain label, a bin icon with struck-through text, or
 * an italic "--". The constructor picks the text label's class, font and colour once from the
 * state, and nothing here changes them later. The static helpers hold the look of a deleted
 * record, so other widgets can draw the same one.
 */
#include "ui/widgets/dependency_label.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace {

// A one-line label that asks for its whole text but, given less, cuts it with
// an ellipsis instead of overflowing.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    // QLabel's own minimum for one line is the full text width, which would stop a layout from
    // shrinking it. With an ellipsis 12 pixels wide, this label can go down to 24.
    QSize minimumSizeHint() const override {
        return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 2, QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        // Only the painted copy is cut; text() stays whole, and shownText() relies on that.
        const QString elided = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
        painter.drawText(contentsRect(), int(alignment()), elided);
    }
};

// A style sheet, so that the application's text colour does not win.
void setTextColor(QLabel* label, const QColor& color) {
    label->setStyleSheet(Theme::textColorStyle(color));
}

} // namespace

DependencyLabel::DependencyLabel(const QString& text, DependencyState state, QWidget* parent)
    : DependencyLabel(text, state, Style{}, parent) {}

DependencyLabel::DependencyLabel(const QString& text, DependencyState state, const Style& style,
                                 QWidget* parent)
    : QWidget(parent), m_state(state) {
    setObjectName(QStringLiteral("dependencyLabel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // Without a font in the style, the widget's own is used. The style's colour counts only for an
    // active record; the other two states set their own.
    QFont font = style.font.value_or(this->font());
    switch (state) {
    case DependencyState::active: {
        m_text = new QLabel(text, this);
        m_text->setFont(font);
        if (style.color)
            setTextColor(m_text, *style.color);
        break;
    }
    case DependencyState::deleted: {
        auto* bin = new QLabel(this);
        bin->setObjectName(QStringLiteral("dependencyDeletedIcon"));
        const int iconSize = deletedIconSize(font);
        bin->setPixmap(deletedIcon(iconSize).pixmap(iconSize, iconSize));
        layout->addWidget(bin);
        m_text = new ElidedLabel(text, this);
        font.setStrikeOut(true);
        m_text->setFont(font);
        setTextColor(m_text, deletedTextColor());
        break;
    }
    case DependencyState::unset: {
        // The text passed in is ignored here.
        m_text = new QLabel(QStringLiteral("--"), this);
        font.setItalic(true);
        m_text->setFont(font);
        setTextColor(m_text, Theme::faintInk());
        break;
    }
    }
    m_text->setObjectName(QStringLiteral("dependencyText"));
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(m_text, 1);
}

// Two pixels less than the line height, but at least 12: a height of 18 gives 16, a height of 13
// gives 12.
int DependencyLabel::deletedIconSize(const QFont& font) {
    return qMax(12, QFontMetrics(font).height() - 2);
}

QIcon DependencyLabel::deletedIcon(int size) {
    return materialIcon(QStringLiteral("delete_outline"), Theme::faintInk(), size);
}

QColor DependencyLabel::deletedTextColor() {
    return Theme::neutralInk();
}

QString DependencyLabel::shownText() const {
    return m_text->text();
}
