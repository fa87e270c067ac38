#pragma once

#include "ui/navigation/pane_host.h"

// A pane host that goes nowhere: screens tested on their own.
class QuietHost : public PaneHost {
public:
    void navigateTo(int, const QVariant&) override {}
    void openPlanning(const QString&) override {}
    void goBack() override {}
    QVariant arguments() const override { return {}; }

protected:
    QWidget* anchor() const override { return nullptr; }
};
