#pragma once

#include "domain/operators/operator.h"

#include <QColor>
#include <QList>
#include <QString>

// The 15 colours that tell operators apart everywhere in planning (table,
// workload bar, assignment dialog, van stock tabs, map): the 500 shades of
// blue, green, orange, purple, teal, pink, indigo, amber, cyan, lime, deep
// orange, light blue, deep purple, light green and brown.
const QList<QColor>& operatorColors();

// Grey, for an operator id that is not among the loaded operators.
QColor unknownOperatorColor();

// operatorColors()[position % 15], the position being the operator's place in
// `operators`; grey when the id is not there.
QColor operatorColor(const QList<Operator>& operators, const QString& operatorId);
