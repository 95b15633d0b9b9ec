#include "platform/gui/virtual_keys.h"

namespace gui {

namespace {

Qt::Key KeyOf(unsigned code, bool& shiftUsed) {
  if (code >= 'A' && code <= 'Z') return static_cast<Qt::Key>(Qt::Key_A + (code - 'A'));
  if (code >= '0' && code <= '9') return static_cast<Qt::Key>(Qt::Key_0 + (code - '0'));
  if (code >= vk::kF1 && code <= vk::kF24) return static_cast<Qt::Key>(Qt::Key_F1 + (code - vk::kF1));
  switch (code) {
    case vk::kBack:
      return Qt::Key_Backspace;
    case vk::kTab:
      return Qt::Key_Tab;
    case vk::kReturn:
      return Qt::Key_Return;
    case vk::kEscape:
      return Qt::Key_Escape;
    case vk::kSpace:
      return Qt::Key_Space;
    case vk::kPrior:
      return Qt::Key_PageUp;
    case vk::kNext:
      return Qt::Key_PageDown;
    case vk::kEnd:
      return Qt::Key_End;
    case vk::kHome:
      return Qt::Key_Home;
    case vk::kLeft:
      return Qt::Key_Left;
    case vk::kUp:
      return Qt::Key_Up;
    case vk::kRight:
      return Qt::Key_Right;
    case vk::kDown:
      return Qt::Key_Down;
    case vk::kInsert:
      return Qt::Key_Insert;
    case vk::kDelete:
      return Qt::Key_Delete;
    case vk::kOemPlus:
      return Qt::Key_Plus;
    case vk::kOemMinus:
      return Qt::Key_Minus;
    case vk::kOemPeriod:
      return Qt::Key_Period;
    case vk::kOem2:
      // Shift with "/" types "?": the shortcut is the character.
      if (shiftUsed) {
        shiftUsed = false;
        return Qt::Key_Question;
      }
      return Qt::Key_Slash;
    default:
      return Qt::Key_unknown;
  }
}

}  // namespace

QKeyCombination KeyFromVirtualKey(unsigned code, bool shift, bool control, bool alt) {
  bool shiftUsed = shift;
  Qt::Key key = KeyOf(code, shiftUsed);
  Qt::KeyboardModifiers mods;
  if (shiftUsed) mods |= Qt::ShiftModifier;
  if (control) mods |= Qt::ControlModifier;
  if (alt) mods |= Qt::AltModifier;
  return QKeyCombination(mods, key);
}

}  // namespace gui
