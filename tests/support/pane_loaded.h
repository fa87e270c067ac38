#pragma once

#include "ui/widgets/status_pane.h"

#include <QWidget>

// The pane on screen shows its content (for planning, its week or that it
// has none): not a spinner, an error or the server-down panel. False while
// no pane body is shown at all.
inline bool paneLoaded(QWidget& window) {
    bool any = false;
    for (StatusPane* pane : window.findChildren<StatusPane*>()) {
        if (!pane->isVisible())
            continue;
        any = true;
        if (pane->body() != StatusPane::Body::content)
            return false;
    }
    return any;
}
