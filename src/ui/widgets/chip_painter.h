#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// Small rounded chips and count badges that list delegates draw inside
// their rows (no widget per row).

// The size a chip needs for `text` (and an optional leading glyph) in `font`.
QSize chipSize(const QFont& font, const QString& text, bool withIcon = false);

// Draws the chip with its top-right corner at `topRight`; gives its rectangle.
// `icon` is a material icon name drawn before the text, or empty.
QRect paintChip(QPainter* painter, const QPoint& topRight, const QFont& font, const QString& text,
                const QColor& background, const QColor& foreground, const QString& icon = {});
