/*
 * Builds the whole pane in its constructor: the title belonging to the given index goes both into
 * the header and, centred in grey, into the area below. Nothing is kept or updated afterwards.
 */
#include "ui/dashboard/placeholder_pane.h"

#include "ui/app/pane_table.h"
#include "ui/dashboard/pane_header.h"
#include "ui/theme/material_colors.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPane::PlaceholderPane(const PaneServices& services, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("placeholderPane"));
    const QString title = paneTitle(services.index);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PaneHeader(title, services.sidebar, this));
    auto* body = new QLabel(title, this);
    body->setObjectName(QStringLiteral("placeholderBody"));
    body->setAlignment(Qt::AlignCenter);
    body->setTextFormat(Qt::PlainText);
    body->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;").arg(MaterialColors::grey(500).name()));
    // The stretch factor hands the spare height to the label, so the header stays at the top.
    layout->addWidget(body, 1);
}
