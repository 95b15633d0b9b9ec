#pragma once
// Shortcut keys as the menus give them: a Windows virtual-key code with
// Shift, Control and Alt flags, turned into the Qt key combination that
// the same keys produce. Letters, digits, function keys, editing and
// cursor keys, and the punctuation keys "+", "-", "." and "/" (with Shift
// on "/": "?") are known.
#include <QKeyCombination>

namespace gui {

namespace vk {
inline constexpr unsigned kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kEscape = 0x1B, kSpace = 0x20;
inline constexpr unsigned kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24;
inline constexpr unsigned kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
inline constexpr unsigned kInsert = 0x2D, kDelete = 0x2E;
inline constexpr unsigned kF1 = 0x70, kF3 = 0x72, kF10 = 0x79, kF24 = 0x87;
inline constexpr unsigned kOemPlus = 0xBB, kOemMinus = 0xBD, kOemPeriod = 0xBE, kOem2 = 0xBF;
}  // namespace vk

// The key combination; its key is Qt::Key_unknown for a code it does not know.
QKeyCombination KeyFromVirtualKey(unsigned code, bool shift, bool control, bool alt);

}  // namespace gui
