#pragma once

#include "ui/navigation/pane_host.h"

#include <QString>

// The name a planning move goes by in test expectations.
inline QString planningMoveName(Pane pane) {
    switch (pane) {
    case Pane::attribution:
        return QStringLiteral("attribution");
    case Pane::vanStock:
        return QStringLiteral("van-stock");
    default:
        return QStringLiteral("dashboard");
    }
}

// A pane host that goes nowhere: screens tested on their own.
class QuietHost : public PaneHost {
public:
    void navigateTo(Pane, const QVariant&) override {}
    void openPlanning(Pane) override {}
    void goBack() override {}
    QVariant arguments() const override { return {}; }

protected:
    QWidget* anchor() const override { return nullptr; }
};
