#pragma once

#include "domain/clients/completion_rules.h"

#include <QFont>
#include <QList>
#include <QRect>

class QPainter;

// The completion badges of a client (critical, friction, comfort): small
// pills with rounded ends, the count in the level's text colour on its
// background, a small gap between two shown badges. Drawn by the list's
// delegate (no widget per row), which also answers the tooltips.
class MultiLevelCompletionBadges {
public:
    struct Placed {
        QRect rect;
        LevelBadge badge;
    };

    // The badges right-aligned so that the last ends at `right`, vertically
    // centred on `centerY`; the empty row gives an empty list.
    static QList<Placed> layout(const CompletionRow<LevelBadge>& row, const QFont& font, int right,
                                int centerY);
    static void paint(QPainter* painter, const QList<Placed>& placed, const QFont& font);
    static QFont badgeFont(const QFont& base);
    // The tooltip of the badge under `pos`, empty for none.
    static QString tooltipAt(const QList<Placed>& placed, const QPoint& pos);
};
