#pragma once

#include <QWidget>

// Whether the control has the keyboard focus, or gets it back when its window
// is active again (after a message box, say).
inline bool holdsFocus(const QWidget* control)
{
    return control->hasFocus() || control->window()->focusWidget() == control;
}

// Disables a control; when it held the focus, the focus goes to next rather
// than to wherever the focus chain happens to lead.
inline void disableKeepingFocus(QWidget* control, QWidget* next)
{
    if (holdsFocus(control))
        next->setFocus(Qt::OtherFocusReason);
    control->setEnabled(false);
}
