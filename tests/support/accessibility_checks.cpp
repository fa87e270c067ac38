/*
 * Walks a widget tree and asks Qt's accessibility layer what a screen reader would be told,
 * collecting a line of text for each gap. unnamedControls does the walk, accessibleName supplies
 * the name it tests and describe labels the widget in the result. An empty list means no gap was
 * found; nothing here fails a test by itself.
 */
#include "accessibility_checks.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QWidget>

QString accessibleName(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

QString describe(const QWidget* widget) {
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

QStringList unnamedControls(QWidget* root) {
    QStringList problems;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren returns descendants without the widget it is called on, so the root is added by
    // hand.
    widgets.prepend(root);
    for (QWidget* widget : std::as_const(widgets)) {
        // TabFocus is one bit of the policy: StrongFocus and WheelFocus contain it, ClickFocus
        // does not. Disabled widgets are left out because Tab skips them.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && accessibleName(widget).isEmpty())
            problems.append(describe(widget));
        // A header is read as the header cells of its table, not as a table.
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        if (view && !qobject_cast<QHeaderView*>(view)) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
            const QAbstractItemModel* model = view->model();
            // An empty model has no first cell to ask for, so such a view passes unchecked.
            if (model && model->rowCount() > 0 && model->columnCount() > 0) {
                // A table by its first cell; a list of cards by its first item,
                // whose actions must have names a reader can say.
                QAccessibleTableInterface* table = iface ? iface->tableInterface() : nullptr;
                QAccessibleInterface* cell = table                              ? table->cellAt(0, 0)
                                             : iface && iface->childCount() > 0 ? iface->child(0)
                                                                                : nullptr;
                if (!cell || cell->text(QAccessible::Name).isEmpty())
                    problems.append(describe(widget) + QStringLiteral(" hides its cells"));
                // A null cell has been reported above and has no actions to list.
                if (QAccessibleActionInterface* actions = cell ? cell->actionInterface() : nullptr)
                    for (const QString& action : actions->actionNames())
                        if (action.trimmed().isEmpty())
                            problems.append(describe(widget) + QStringLiteral(" has an unnamed card action"));
            }
        }
    }
    return problems;
}
