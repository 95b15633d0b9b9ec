#pragma once
// The small interfaces by which windows, dialogs, grids and buttons ask
// their owner for an operation the owner may or may not have. A caller
// tests for the interface (OwnerAs) and skips the step when the owner lacks
// it, so an owner without the operation is never an error.
#include <QObject>
#include <QString>
#include <optional>
#include <string>

namespace peldll {

// Windows whose registered Save buttons wait for a change.
class ButtonEnabler {
 public:
  virtual ~ButtonEnabler() = default;
  // Enables (or shows) the registered buttons once until they are disabled again.
  virtual void ButtonEnable() = 0;
};

// Windows with a colour scheme; 0 means the shell window's current one.
class ColourOwner {
 public:
  virtual ~ColourOwner() = default;
  virtual int OwnerColour() const = 0;
};

// Windows that want to hear when the pointer enters or leaves one of their
// hover buttons.
class HoverListener {
 public:
  virtual ~HoverListener() = default;
  virtual void ButtonStateChanged(QObject* button, bool mouseOver) = 0;
};

// The owner as an interface; nullptr when it has none.
template <class T>
T* OwnerAs(QObject* owner) {
  return owner ? dynamic_cast<T*>(owner) : nullptr;
}

// The colour scheme number of an owner: its OwnerColour, else 0.
inline int OwnerColourOf(QObject* owner) {
  ColourOwner* c = OwnerAs<ColourOwner>(owner);
  return c ? c->OwnerColour() : 0;
}

}  // namespace peldll

namespace peldll {

// List windows and pages that put the keyboard focus into their grid.
class BrowseFocus {
 public:
  virtual ~BrowseFocus() = default;
  virtual void BrowserFocus() = 0;
};

}  // namespace peldll
