#pragma once

#include "domain/machines/machine.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QPainter;

// A machine's completion badges as list rows draw them (no widget per row):
// red for a temporary or ambiguous serial, orange for a missing client or
// location, grey for a missing type; each pill carries its tooltip.
class MachineCompletionBadges {
public:
    struct Pill {
        QRect rect;
        QString count;
        QString tooltip;
        QColor background;
        QColor text;
    };

    // The pills of `machine`, left to right, laid out so that the row ends
    // at `right`, vertically centred on `centerY`. Empty when nothing is missing.
    static QList<Pill> layout(const QFont& font, const Machine& machine, int right, int centerY);
    static int width(const QFont& font, const Machine& machine);
    static void paint(QPainter* painter, const QFont& font, const QList<Pill>& pills);
    // The small medium-weight text of the pills.
    static QFont pillFont(const QFont& base);
};
