#pragma once
// A window whose fields may stand taller than the room a small screen
// leaves: its fields go on a body that scrolls inside the window, while
// what the window's own layout holds beside the body (its buttons) stays in
// view. The window still asks for the body's whole size, so on a large
// screen it opens showing every field without a scroll bar.
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace gui {

// Gives window (which has no layout yet) a QVBoxLayout holding a frameless
// scroll area, and returns the widget inside it: lay the fields out on it.
// Rows added to the window's layout before or after the scroll area stay in
// view. REQUIRES: window->layout() == nullptr.
QWidget* AddScrollingBody(QWidget* window);

// A frameless scroll area for one page (setWidget it): it asks for the
// page's whole size, lets it shrink to a few lines, and shows the colour of
// what it stands on, not a field's.
QScrollArea* NewBodyScroller(QWidget* parent);

// The window's own layout made by AddScrollingBody.
inline QVBoxLayout* OuterLayout(QWidget* window) { return qobject_cast<QVBoxLayout*>(window->layout()); }

}  // namespace gui
