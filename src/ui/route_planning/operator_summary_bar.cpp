/*
 * Paints one chip per operator with its machine and client counts, and works out the chip
 * positions itself instead of using child widgets. setData() compares the new workloads with the
 * chips on hand and rebuilds those that differ; measure() then gives these their texts and widths,
 * and arrange() turns the widths into rectangles. The rectangles are cached for one widget width,
 * and setting m_rectsWidth to -1 discards them, which is needed after a change of widths, order or
 * wrapping. m_chips stays in operator order; m_order alone says in which order they are placed.
 */
#include "ui/route_planning/operator_summary_bar.h"

#include "domain/route_planning/operator_colors.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <numeric>

namespace {

constexpr int kMargin = 8;
constexpr int kSpacing = 8;
constexpr int kPadX = 10;
constexpr int kPadY = 6;
constexpr int kDot = 10;
constexpr int kGap = 6;
constexpr int kPencil = 14;

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// The operator's colour, nudged where the name would not be readable: the
// dark ones (indigo, deep purple, brown) on the dark strip, the pale ones
// (lime, amber) on the light strip.
QColor nameColor(const QColor& color) {
    if (Theme::isDark())
        return color.lighter(135);
    // Perceived brightness from 0 to 1, in which green weighs most. Pure yellow gives 0.2126 +
    // 0.7152 = 0.93 and is darkened; pure red gives 0.21 and stays as it is.
    const double luma = 0.2126 * color.redF() + 0.7152 * color.greenF() + 0.0722 * color.blueF();
    return luma > 0.7 ? color.darker(150) : color;
}

QFont boldFont(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

OperatorSummaryBar::OperatorSummaryBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("operatorSummaryBar"));
    // Qt no longer clears the background before painting, so paintEvent() must fill the whole
    // rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(tr("Operator workload"));
}

QString OperatorSummaryBar::machinesText(int count) {
    return tr("%1 mach.").arg(count);
}

QString OperatorSummaryBar::clientsText(int count) {
    return tr(" (%1 clients)").arg(count);
}

QColor OperatorSummaryBar::pendingBorderColor() {
    return Theme::warning();
}

void OperatorSummaryBar::setData(const PlanningState& state, const PendingChanges& pending) {
    // Workloads and operators are matched by index below, so entry i of both lists must belong to
    // the same operator.
    const QList<OperatorWorkload> workloads = computeEffectiveWorkloads(state, pending);
    const QList<Operator>& operators = state.operators();
    const bool sameOperators = workloads.size() == m_chips.size();
    bool changed = !sameOperators;
    QList<Chip> chips;
    chips.reserve(workloads.size());
    for (qsizetype i = 0; i < workloads.size(); ++i) {
        // A pending change touches one or two operators: the other chips keep
        // their texts and measured widths.
        if (sameOperators && m_chips[i].name == operators[i].name && m_chips[i].workload == workloads[i]) {
            chips.append(m_chips[i]);
            continue;
        }
        changed = true;
        // Colours repeat once the palette is used up: with 20 colours, index 23 would take colour
        // 3. The width of -1 marks the chip as not measured, which is what measure(false) looks
        // for.
        chips.append({operators[i].name, operatorColors()[i % operatorColors().size()], workloads[i],
                      QString(), QString(), -1});
    }
    if (!changed)
        return;
    m_chips = std::move(chips);
    // The order must be rebuilt before measuring: measure() ends in updateDescription(), which
    // uses m_order to index the new m_chips.
    updateOrder();
    measure(false);
}

void OperatorSummaryBar::setWrapping(bool wrapping) {
    if (m_wrapping == wrapping)
        return;
    m_wrapping = wrapping;
    // The chip widths stay valid, but arrange() places them differently in the two modes.
    m_rectsWidth = -1;
    updateGeometry();
    update();
}

void OperatorSummaryBar::setSortedByLoad(bool byLoad) {
    if (m_sortedByLoad == byLoad)
        return;
    m_sortedByLoad = byLoad;
    updateOrder();
    m_rectsWidth = -1;
    updateDescription();
    update();
}

void OperatorSummaryBar::updateOrder() {
    m_order.resize(m_chips.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    // The sort is stable, so operators with equal machine counts keep their operator order and do
    // not swap places between updates. Counts of 4, 9, 4 give the order 1, 0, 2.
    if (m_sortedByLoad)
        std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) {
            return m_chips[a].workload.machineCount > m_chips[b].workload.machineCount;
        });
}

void OperatorSummaryBar::measure(bool all) {
    const QFontMetrics plain(font());
    const QFontMetrics bold(boldFont(font()));
    // The row is as high as the text or the pencil icon, whichever is taller, so a chip keeps its
    // height when its pencil appears.
    m_chipHeight = qMax(plain.height(), kPencil) + 2 * kPadY;
    for (Chip& chip : m_chips) {
        if (!all && chip.width >= 0)
            continue;
        chip.machinesText = machinesText(chip.workload.machineCount);
        chip.clientsText = clientsText(chip.workload.clientCount);
        // Follows the drawing steps in paintEvent(), so a change there needs the same change here.
        // A 60-pixel name with 100 pixels of counts gives 10 + 10 + 6 + 60 + 6 + 100 + 10 = 202,
        // and 222 with the pencil and its gap.
        chip.width = kPadX + kDot + kGap + bold.horizontalAdvance(chip.name) + kGap +
                     plain.horizontalAdvance(chip.machinesText + chip.clientsText) +
                     (chip.workload.hasPending ? kGap + kPencil : 0) + kPadX;
    }
    updateDescription();
    m_rectsWidth = -1;
    updateGeometry();
    update();
}

void OperatorSummaryBar::updateDescription() {
    // The chips are painted, so a screen reader reads them from here.
    QStringList parts;
    for (const int index : std::as_const(m_order)) {
        const Chip& chip = m_chips[index];
        QString part = chip.name + QLatin1Char(' ') + chip.machinesText + chip.clientsText;
        if (chip.workload.hasPending)
            part += QLatin1Char(' ') + tr("(unsaved changes)");
        parts.append(part);
    }
    setAccessibleDescription(parts.join(QStringLiteral(", ")));
}

int OperatorSummaryBar::arrange(int width, QList<QRect>* rects) const {
    // Rectangles are stored by chip index, not by drawing order, so chipRect(i) belongs to
    // chips()[i] under either sorting.
    if (rects)
        rects->fill(QRect(), m_chips.size());
    const int right = width - kMargin;
    int x = kMargin;
    int y = kMargin;
    for (const int index : m_order) {
        const Chip& chip = m_chips[index];
        // When wrapping, a chip wider than the strip is narrowed to fit between the margins; in a
        // single row it keeps its full width.
        const int w = m_wrapping ? qMin(chip.width, qMax(0, width - 2 * kMargin)) : chip.width;
        // The first chip of a row is never moved down, which would leave an empty row. At width
        // 300 the limit is 292: chips of 120 start at 8 and 136, and the third would end at 264 +
        // 120 = 384, so it starts the next row.
        if (m_wrapping && x > kMargin && x + w > right) {
            x = kMargin;
            y += m_chipHeight + kSpacing;
        }
        if (rects)
            (*rects)[index] = QRect(x, y, w, m_chipHeight);
        x += w + kSpacing;
    }
    // Without chips this is still the height of one row. With a chip height of 28, one row takes
    // 44 and two take 80.
    return y + m_chipHeight + kMargin;
}

const QList<QRect>& OperatorSummaryBar::rects() const {
    // Compared on demand rather than in resizeEvent(), which a hidden widget does not get until it
    // is shown.
    if (m_rectsWidth != width()) {
        arrange(width(), &m_rects);
        m_rectsWidth = width();
    }
    return m_rects;
}

QRect OperatorSummaryBar::chipRect(int index) const {
    return rects().value(index);
}

int OperatorSummaryBar::heightForWidth(int width) const {
    return arrange(width, nullptr);
}

QSize OperatorSummaryBar::sizeHint() const {
    // Width of all chips in one row; the spacing after the last chip equals the right margin.
    // Chips of 100 and 150 give 8 + 108 + 158 = 274.
    int total = kMargin;
    for (const Chip& chip : m_chips)
        total += chip.width + kSpacing;
    return {qMax(total, 2 * kMargin), heightForWidth(qMax(width(), 200))};
}

QSize OperatorSummaryBar::minimumSizeHint() const {
    // A single row may not shrink below its full width, which is what gives the host something to
    // scroll. Wrapped rows may become as narrow as the layout wants.
    if (!m_wrapping)
        return {sizeHint().width(), m_chipHeight + 2 * kMargin};
    return {2 * kMargin, m_chipHeight + 2 * kMargin};
}

void OperatorSummaryBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width can change the number of rows. The layout is asked again only if the height no
    // longer fits, so a resize that keeps the rows costs no extra layout pass.
    if (heightForWidth(width()) != height())
        updateGeometry();
}

void OperatorSummaryBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(tr("Operator workload"));
        // The chips hold translated texts, so all of them are made and measured again, not just
        // the unmeasured ones.
        measure(true);
    } else if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        measure(true);
    }
}

void OperatorSummaryBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::stripBackground());
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont plainFont = font();
    const QFont nameFont = boldFont(font());
    const QColor textColor = Theme::onSurface();
    const QList<QRect>& chipRects = rects();
    for (qsizetype i = 0; i < m_chips.size() && i < chipRects.size(); ++i) {
        const Chip& chip = m_chips[i];
        // The inset of one pixel keeps the 2-pixel border of a pending chip inside its rectangle.
        const QRectF box = QRectF(chipRects[i]).adjusted(1, 1, -1, -1);
        const bool pending = chip.workload.hasPending;
        painter.setPen(pending ? QPen(pendingBorderColor(), 2) : QPen(withAlpha(chip.color, 0.3), 1));
        painter.setBrush(withAlpha(chip.color, 0.1));
        painter.drawRoundedRect(box, 8, 8);

        painter.save();
        // Cuts off the text of a chip that arrange() narrowed. The matching restore() lifts the
        // clip before the next chip's border is drawn.
        painter.setClipRect(chipRects[i].adjusted(kPadX / 2, 0, -kPadX / 2, 0));
        int x = chipRects[i].left() + kPadX;
        const int midY = chipRects[i].center().y();
        painter.setPen(Qt::NoPen);
        painter.setBrush(chip.color);
        painter.drawEllipse(QRect(x, midY - kDot / 2, kDot, kDot));
        x += kDot + kGap;

        const QRect textRow(x, chipRects[i].top(), chipRects[i].right() - x, chipRects[i].height());
        painter.setFont(nameFont);
        painter.setPen(nameColor(chip.color));
        QRect used;
        painter.drawText(textRow, Qt::AlignLeft | Qt::AlignVCenter, chip.name, &used);
        // The counts start where the name really ended. QRect::right() is the last pixel inside
        // the rectangle, hence the extra 1.
        x = used.right() + 1 + kGap;

        painter.setFont(plainFont);
        painter.setPen(textColor);
        painter.drawText(QRect(x, textRow.top(), chipRects[i].right() - x, textRow.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, chip.machinesText + chip.clientsText, &used);
        if (pending) {
            x = used.right() + 1 + kGap;
            materialIcon(QStringLiteral("edit"), pendingBorderColor(), kPencil)
                .paint(&painter, QRect(x, midY - kPencil / 2, kPencil, kPencil));
        }
        painter.restore();
    }
}
