#pragma once
// PopUpCalc: the modal pop-up calculator of the numeric edits. The display
// is a right-aligned edit that takes digits, the point and backspace, and
// turns "c", "C", "+", "*", "-", "/", "=" and Enter into operations; the
// buttons run the operations of the same names. SAVE/EXIT hands the display
// (after completing a pending operation) back in SEXPORT; QUIT, Esc and the
// close box hand back nothing.
#include <QDialog>
#include <QLineEdit>
#include <string>

#include "quillet/calculator_engine.h"
#include "quillet/quillet_edit.h"

class QLabel;

namespace quil {

class PopUpCalc;

// The display: filters the keys typed into it and hands them to the calculator.
class CALCSINGLELINEEDIT : public QLineEdit {
  Q_OBJECT
 public:
  CALCSINGLELINEEDIT(PopUpCalc* calc, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PopUpCalc* calc_;
};

class PopUpCalc : public QDialog, public CalculatorResult {
  Q_OBJECT

 public:
  // initial: the opening edit's value as text ("" shows 0.0).
  PopUpCalc(QWidget* owner, const std::string& initial);

  CalcEngine& engine() { return engine_; }
  QLineEdit* displayEdit() const { return display_; }
  QLabel* memoryLabel() const { return memory_; }
  QString displayText() const { return display_->text(); }

  // A character typed into the display.
  void TypeKey(char c);

 public slots:
  void B0() { digit('0'); }
  void B1() { digit('1'); }
  void B2() { digit('2'); }
  void B3() { digit('3'); }
  void B4() { digit('4'); }
  void B5() { digit('5'); }
  void B6() { digit('6'); }
  void B7() { digit('7'); }
  void B8() { digit('8'); }
  void B9() { digit('9'); }
  void BDot();
  void BPlusMinus();
  void BPlus() { op("+"); }
  void BMinus() { op("-"); }
  void BTimes() { op("*"); }
  void Bdivide() { op("/"); }
  void BPower() { op("^"); }
  void BPercent() { op("%"); }
  void BEquals() { op("="); }
  void BSquareRoot() { op("S"); }
  void BInvert() { op("I"); }
  void BClear();
  void BClearEntry();
  void BMemClear();
  void BMemPlus();
  void BMemMinus();
  void BMemTimes();
  void BMemRecall();
  void SaveExitButton();
  void QuitButton() { done(0); }

 private:
  void digit(char d);
  void op(const char* o);
  void refresh();

  CalcEngine engine_;
  CALCSINGLELINEEDIT* display_;
  QLabel* memory_;
};

}  // namespace quil
