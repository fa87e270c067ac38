/*
 * Paints pick lists sheet by sheet, either onto a paged device or into a single preview image. One
 * layout class does the drawing for both: it moves a vertical position down the page and calls a
 * supplied function when it needs a new page. That function decides what a page break means, a
 * real new page on the device, or wiping the image until the wanted page is reached. When it
 * returns false, the whole layout stops at once.
 */
#include "ui/van_stock/picklist_renderer.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <functional>

namespace {

// Lays the document out page after page; `newPage` moves to a fresh page
// and says whether painting goes on.
class Layout {
public:
    // The painter is held by reference, so it must be active and outlive the layout.
    Layout(QPainter& painter, QRectF area, std::function<bool()> newPage)
        : m_painter(painter), m_area(area), m_newPage(std::move(newPage)), m_y(area.top()) {}

    // Starts at 1, as the device opens with a page ready, and grows only after a successful break.
    // A document without pages therefore also counts 1.
    int pages() const { return m_pages; }

    void paint(const PicklistDocument& document) {
        for (int i = 0; i < document.pages.size(); ++i) {
            if (i > 0 && !nextPage())
                return;
            if (!paintSheet(document, document.pages[i]))
                return;
        }
    }

private:
    QFont font(double points, bool bold = false) const {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }
    // Measured against the painter's device, so heights come out in its own dots and the same
    // point sizes fit a preview and a printer.
    double lineHeight(const QFont& f) const { return QFontMetricsF(f, m_painter.device()).height(); }
    double unit() const { return lineHeight(font(10)); }

    bool nextPage() {
        if (!m_newPage())
            return false;
        ++m_pages;
        m_y = m_area.top();
        return true;
    }

    // Room for `height` more; a new page when there is none.
    bool ensure(double height, const std::function<void()>& heading) {
        // A block that ends exactly on the bottom edge still fits. After a break the height is not
        // tested again, so a block taller than a page is painted once and cannot cause endless new
        // pages.
        if (m_y + height <= m_area.bottom())
            return true;
        if (!nextPage())
            return false;
        heading();
        return true;
    }

    // Does not check for room; callers reserve it through ensure() or start on a new page.
    void text(const QString& line, const QFont& f, const QColor& color = Qt::black) {
        m_painter.setFont(f);
        m_painter.setPen(color);
        const double h = lineHeight(f);
        m_painter.drawText(QRectF(m_area.left(), m_y, m_area.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                           line);
        m_y += h;
    }

    void heading(const PicklistDocument& document, const PicklistPage& page, bool continued) {
        text(document.title, font(continued ? 11 : 18, true), QColor(0x1565C0));
        text(page.operatorName, font(continued ? 11 : 16, true));
        text(page.week, font(11));
        if (!continued)
            text(page.summary, font(10), QColor(0x616161));
        m_y += unit() * 0.6;
    }

    // Column edges: tick box, item, quantity, unit, total.
    QList<double> columns() const {
        const double w = m_area.width();
        const double x = m_area.left();
        // Six edges bound five columns. With a width of 1000 they lie at 0, 60, 520, 700, 820 and
        // 1000.
        return {x, x + w * 0.06, x + w * 0.52, x + w * 0.70, x + w * 0.82, x + w};
    }

    // Cell c lies between edges c + 1 and c + 2, since the first column holds the tick box. More
    // than four cells would read past the last edge.
    void row(const QStringList& cells, const QFont& f, bool header) {
        const QList<double> x = columns();
        const double h = lineHeight(f) * 1.5;
        if (header)
            m_painter.fillRect(QRectF(m_area.left(), m_y, m_area.width(), h), QColor(0xEEEEEE));
        m_painter.setFont(f);
        m_painter.setPen(Qt::black);
        if (!header) {
            const double box = lineHeight(f) * 0.7;
            // Centred in its column: with a line height of 20 the row is 30 high and the box 14,
            // so in a column 60 wide it sits 23 from the left and 8 from the top.
            m_painter.drawRect(QRectF(x[0] + (x[1] - x[0] - box) / 2, m_y + (h - box) / 2, box, box));
        }
        const double pad = unit() * 0.3;
        for (int c = 0; c < cells.size(); ++c) {
            const Qt::Alignment align = (c == 1 || c == 3) ? Qt::AlignRight : Qt::AlignLeft;
            m_painter.drawText(QRectF(x[c + 1] + pad, m_y, x[c + 2] - x[c + 1] - 2 * pad, h),
                               align | Qt::AlignVCenter, cells[c]);
        }
        m_y += h;
        // Width 0 is a cosmetic pen, one device pixel at any resolution.
        m_painter.setPen(QPen(QColor(0xBDBDBD), 0));
        m_painter.drawLine(QPointF(m_area.left(), m_y), QPointF(m_area.right(), m_y));
    }

    bool paintSheet(const PicklistDocument& document, const PicklistPage& page) {
        heading(document, page, false);
        const auto again = [&] {
            heading(document, page, true);
        };
        const QFont cell = font(10);
        const QFont bold = font(10, true);
        for (const PicklistGroup& group : page.groups) {
            // Keeps a category together with its column headings and first line. At a line height
            // of 20 this asks for the category line plus 90, while the gaps, header and first row
            // take about 12 + 30 + 30 = 72.
            const double needed = lineHeight(font(12, true)) + 3 * lineHeight(cell) * 1.5;
            if (!ensure(needed, again))
                return false;
            m_y += unit() * 0.4;
            text(group.category, font(12, true));
            m_y += unit() * 0.2;
            row(document.columns, bold, true);
            for (const PicklistLine& line : group.lines) {
                // A group broken across pages repeats the sheet heading, its category and the
                // column headings before the next line.
                if (!ensure(lineHeight(cell) * 1.5, [&] {
                        again();
                        text(group.category, font(12, true));
                        row(document.columns, bold, true);
                    }))
                    return false;
                row({line.item, line.quantity, line.unit, line.total}, cell, false);
            }
        }
        return true;
    }

    QPainter& m_painter;
    QRectF m_area;
    std::function<bool()> m_newPage;
    double m_y;
    int m_pages = 1;
};

} // namespace

int PicklistRenderer::render(const PicklistDocument& document, QPagedPaintDevice* device) {
    QPainter painter(device);
    // The painter could not start on the device, so nothing was painted.
    if (!painter.isActive())
        return 0;
    Layout layout(painter, QRectF(0, 0, device->width(), device->height()),
                  [device] { return device->newPage(); });
    layout.paint(document);
    return layout.pages();
}

QImage PicklistRenderer::renderPage(const PicklistDocument& document, int page, QSize size, int dpi) {
    QImage image(size, QImage::Format_ARGB32);
    // Must be set before the painter opens, as font sizes follow it: 96 dpi gives 3779 dots per
    // metre.
    const int dotsPerMetre = int(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Pages before the one wanted are painted, then wiped.
    int current = 0;
    // Half an inch, 48 pixels at 96 dpi.
    const double margin = dpi * 0.5;
    Layout layout(painter, QRectF(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin),
                  [&] {
                      // Refusing the break that would leave the wanted page ends the layout with
                      // that page still on the image. For page 1, the first break wipes the image
                      // and moves on, the second returns false.
                      if (current == page)
                          return false;
                      ++current;
                      image.fill(Qt::white);
                      return true;
                  });
    layout.paint(document);
    // The document ended before the wanted page, so the last page painted is wiped.
    if (current != page)
        image.fill(Qt::white);
    return image;
}
