/*
 * Gives an operator a colour by its place in the operator list, wrapping round when the list is
 * longer than the palette. An operator at index 17 gets 17 % 15 = 2, the same orange as the one at
 * index 2, and reordering the list changes the colours.
 */
#include "domain/route_planning/operator_colors.h"

const QList<QColor>& operatorColors() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QList<QColor> colors{
        QColor(0x21, 0x96, 0xF3), // blue
        QColor(0x4C, 0xAF, 0x50), // green
        QColor(0xFF, 0x98, 0x00), // orange
        QColor(0x9C, 0x27, 0xB0), // purple
        QColor(0x00, 0x96, 0x88), // teal
        QColor(0xE9, 0x1E, 0x63), // pink
        QColor(0x3F, 0x51, 0xB5), // indigo
        QColor(0xFF, 0xC1, 0x07), // amber
        QColor(0x00, 0xBC, 0xD4), // cyan
        QColor(0xCD, 0xDC, 0x39), // lime
        QColor(0xFF, 0x57, 0x22), // deep orange
        QColor(0x03, 0xA9, 0xF4), // light blue
        QColor(0x67, 0x3A, 0xB7), // deep purple
        QColor(0x8B, 0xC3, 0x4A), // light green
        QColor(0x79, 0x55, 0x48), // brown
    };
    return colors;
}

QColor unknownOperatorColor() {
    return QColor(0x9E, 0x9E, 0x9E);
}

QColor operatorColor(const QList<Operator>& operators, const QString& operatorId) {
    for (qsizetype i = 0; i < operators.size(); ++i) {
        if (operators[i].employeeId == operatorId)
            return operatorColors()[i % operatorColors().size()];
    }
    return unknownOperatorColor();
}
