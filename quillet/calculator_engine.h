#pragma once
// The calculator of the typed edits: a four-function pocket calculator
// with power, percent, square root, reciprocal, sign change, clear,
// clear-entry and a one-value memory. All arithmetic is on doubles; the
// display always holds text and every operation reads its operand back
// from it. Two flavours: the pop-up calculator (a repeated "=" keeps the
// first operand as constant) and the in-place calculator of an edit (a
// repeated "=" takes the result as new first operand, and a digit typed
// after "=" goes into the result).
//
// No number settings of the process are read or changed.
#include <functional>
#include <string>

namespace quil {

class CalcEngine {
 public:
  enum class Kind { kPopUp, kInPlace };
  explicit CalcEngine(Kind kind = Kind::kPopUp);

  // --- state (read by the widgets)
  std::string display = "0.0";
  double nFirst = 0, nSecond = 0, nResult = 0, nMemory = 0;
  char cOperator = '+';
  bool lEntering = false;
  int nState = 1;
  bool lError = false;
  std::string SEXPORT;
  // "M=" and the memory, or empty when the memory is empty (or never used).
  std::string memoryText;
  bool memoryUsed = false;
  // The caret in the display (zero-based).
  int caret = 3;

  // In place: how "=" writes its result into the edit (the edit's
  // formatting); the default keeps the calculator's text.
  std::function<std::string(const std::string&)> formatResult;
  // In place: the result of an "=" (its text), for the edit's value.
  std::function<void(const std::string&)> resultWritten;

  // Full reset; the memory stays.
  void initcalc();
  void AutoClear();
  // The buttons.
  void Digit(char d);
  void Dot();
  void PlusMinus();
  // "+", "-", "*", "/", "^", "%", "=", "S" (square root), "I" (reciprocal),
  // "C"/"c" (clear); "" and anything else compute nothing.
  void DoOperation(const std::string& op);
  void Clear();
  void ClearEntry();
  void MemClear();
  void MemPlus();
  void MemMinus();
  void MemTimes();
  void MemRecall();
  // A character typed into the display (the pop-up's keyboard rules):
  // digits, ".", ",", backspace (8) are typed; "cC+*-/=" and Enter (13)
  // compute; anything else is swallowed.
  void Type(char c);
  // The display's fix-ups after it changed: a second "." removed, a leading
  // "." gets a 0, "00" loses one 0.
  void FixUps();
  // SAVE/EXIT: completes a pending operation, then the display is the result.
  const std::string& SaveExit();

  std::string FloatToString(double x);
  double StringToFloat(const std::string& text) const;
  double MyDiv(double a, double b);
  double displayValue() const { return StringToFloat(display); }

 private:
  void show(double x);
  void apply();
  void updateMemory();

  Kind kind_;
};

}  // namespace quil
