#pragma once

#include <QWidget>

struct PaneServices;

// What a pane that is still to be built shows meanwhile: its header over a
// plain body naming it.
class PlaceholderPane : public QWidget {
    Q_OBJECT
public:
    PlaceholderPane(const PaneServices& services, QWidget* parent = nullptr);
};
