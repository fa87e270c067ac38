#pragma once

#include <QString>

class QWidget;

// The body of a refill tab with nothing to show: a large icon, a title
// (object name `titleName`, for tests) and a hint, centred.
QWidget* refillEmptyView(const QString& icon, const QString& title, const QString& titleName, const QString& hint,
                         QWidget* parent);
