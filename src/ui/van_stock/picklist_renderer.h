#pragma once

#include "domain/van_stock/picklist.h"

#include <QImage>
#include <QSize>

class QPagedPaintDevice;
class QPainter;

// Paints loading sheets: every operator on a page of their own, a sheet
// that runs over continuing on the next page under its heading again.
class PicklistRenderer {
public:
    // Onto a printer or a PDF writer; returns the number of pages painted.
    static int render(const PicklistDocument& document, QPagedPaintDevice* device);
    // The first page (`page` 0) or a later one as an image of `size`
    // pixels at `dpi`, for a preview; a page past the end is blank.
    static QImage renderPage(const PicklistDocument& document, int page, QSize size, int dpi = 96);
};
