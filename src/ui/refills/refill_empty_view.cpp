/*
 * Builds a self-contained widget of three stacked labels; the caller gives the texts and the
 * parent that owns the result.
 */
#include "ui/refills/refill_empty_view.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* refillEmptyView(const QString& icon, const QString& title, const QString& titleName, const QString& hint,
                         QWidget* parent) {
    auto* view = new QWidget(parent);
    auto* picture = new QLabel(view);
    picture->setPixmap(materialIcon(icon, Theme::emptyStateIcon(), 64).pixmap(64, 64));
    auto* heading = new QLabel(title, view);
    heading->setObjectName(titleName);
    heading->setProperty("textStyle", QStringLiteral("title"));
    auto* line = new QLabel(hint, view);
    line->setProperty("textStyle", QStringLiteral("muted"));
    auto* layout = new QVBoxLayout(view);
    // This stretch and the one after the labels share the spare height equally, which centres the
    // group vertically; the alignment set in the loop centres it horizontally.
    layout->addStretch(1);
    for (QLabel* label : {picture, heading, line}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return view;
}
