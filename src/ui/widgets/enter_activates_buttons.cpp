/*
 * Filters key presses and turns a plain Enter on a focused button into a click; events it does not
 * handle pass on unchanged.
 */
#include "ui/widgets/enter_activates_buttons.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

EnterActivatesButtons::EnterActivatesButtons(QObject* parent) : QObject(parent) {}

bool EnterActivatesButtons::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, so that one is allowed. Auto-repeat is left out,
    // or holding the key would press again and again.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
        return false;
    QAbstractButton* button = qobject_cast<QPushButton*>(watched);
    if (button == nullptr)
        button = qobject_cast<QToolButton*>(watched);
    if (button == nullptr)
        return false;
    if (!button->hasFocus() || !button->isEnabled() || qobject_cast<QDialog*>(button->window()))
        return false;
    // The click follows after a short pressed look, once this filter has returned.
    button->animateClick();
    return true;
}
