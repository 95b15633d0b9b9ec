#pragma once
// The keystroke rules of the typed edits for number and time pictures: a
// right-aligned integer part that grows to the left, a fixed number of
// decimals typed from the left and overtyped, the locale's separators, a
// pending minus sign, an overwrite mode and a maximum length; after every
// keystroke the whole text is formatted through the picture again.
//
// Pure: the edit hands in its text and selection, the engine gives back
// the new text, the caret and whether the key was refused (a beep). The
// engine keeps the two flags that live between keystrokes: the pending
// minus and "the whole text is selected as a unit".
#include <string>

#include "quillet/edit_picture.h"
#include "quillet/number_locale.h"

namespace quil {

// Virtual-key codes and characters the rules name.
namespace keys {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kRight = 39;
inline constexpr int kDelete = 46;
}  // namespace keys

struct EditState {
  std::string text;
  int start = 0;  // selection, zero-based; the caret is start == end
  int end = 0;
};

struct KeyResult {
  bool written = false;  // text and caret changed (write them back)
  bool refused = false;  // the key was refused: beep, nothing changed
  bool handled = true;   // false: the edit's own handling should move the caret
  EditState state;
};

// The Insert key's toggle, one for the whole keyboard as the platform keeps
// it: off at start, each press of Insert in an edit flips it. While it is
// off an edit with overwrite mode 1 or 2 overtypes.
bool InsertToggleOff();
void ToggleInsert();

class NumericKeys {
 public:
  // picture: the edit's picture; type 'N' (number) or 'C' (a time "99:99");
  // decimals: the field's decimals, or -1 to count them in the picture;
  // length: the edit's maximum length (the field's width).
  NumericKeys(const quilletFormattedString& picture, int decimals, int length, NumberLocale locale);

  // 0 insert; 1 or 2 overwrite while the Insert toggle is off.
  void setOverwrite(int mode) { overwrite_ = mode; }
  void setInsertToggleOff(bool off) { insertOff_ = off; }
  // Characters stripped before a text becomes a number: the thousands
  // separator, "(", ")", "$", blank and the currency symbol.
  const std::string& formatChars() const { return formatChars_; }

  bool negativePending() const { return lNegative; }
  bool replaceAll() const { return lReplaceAll; }
  void setReplaceAll(bool on) { lReplaceAll = on; }

  // A typed character (WM_CHAR) or a key down (Backspace, Delete, Home,
  // End, Left, Right; shift for Home).
  KeyResult onChar(char ch, const EditState& state);
  KeyResult onKeyDown(int key, bool shift, const EditState& state);

  // Strips, converts, multiplies by factor (1 or -1) and formats under the
  // picture; uses up a pending minus on a non-zero number. A number too
  // large shows "*" characters.
  std::string SetField(const std::string& text, int factor);
  // A number as the picture shows it (the locale's separators).
  std::string Format(double n) const;
  // The number a text shows (formatting characters ignored).
  double NumberOf(const std::string& text) const;
  // The characters of text that a paste types, one by one.
  std::string PasteChars(const std::string& clipboard) const;

  int decimals() const { return decimals_; }

 private:
  // One keystroke through its steps, in order; a step that returns false
  // (or true for navigateOut) has made the result final.
  struct Stroke;
  KeyResult process(bool isChar, int key, bool shift, const EditState& state);
  void findCaret(Stroke& s) const;
  void overwriteNext(Stroke& s) const;
  void deleteSelection(Stroke& s);
  void dropCurrencySymbol(Stroke& s) const;
  bool navigateOut(Stroke& s);
  void splitParts(Stroke& s) const;
  std::string joined(const Stroke& s, const std::string& i, const std::string& f) const;
  bool replaceWhole(Stroke& s);
  bool otherKey(Stroke& s);
  bool integerDigit(Stroke& s);
  void backspaceOrDelete(Stroke& s);
  KeyResult writeBack(Stroke& s);
  std::string format(double n) const;
  int decPos(const std::string& text) const;  // 0-based index of the separator, -1 none

  quilletFormattedString picture_;
  int decimals_;
  int length_;
  NumberLocale locale_;
  std::string formatChars_;
  int overwrite_ = 0;
  bool insertOff_ = true;
  bool lNegative = false;
  bool lReplaceAll = false;
};

}  // namespace quil
