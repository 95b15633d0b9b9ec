#pragma once
// The calculator edits. CalcSLE (and pbCalcSlE with the calculator button):
// a numeric edit whose double click, "&Calculator" context command or
// button opens the pop-up calculator. inlineCalcSLE (and pbinlineCalcSLE):
// a numeric edit that calculates what is typed into it: "+", "-", "*",
// "/", "^" and "=" run on its own text, "c" or "C" clear, and the first
// Enter after an operator completes it; the result is written back as the
// edit's text and value. A read-only edit, or one that is not numeric,
// behaves as a plain typed edit.
#include "quillet/calculator_engine.h"
#include "quillet/quillet_edit.h"

namespace quil {

class CalcSLE : public quillet {
  Q_OBJECT
 public:
  explicit CalcSLE(QWidget* owner = nullptr);
  bool OpenPopup() override;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
};

class pbCalcSlE : public CalcSLE {
  Q_OBJECT
 public:
  explicit pbCalcSlE(QWidget* owner = nullptr);
};

class inlineCalcSLE : public quillet {
  Q_OBJECT
 public:
  explicit inlineCalcSLE(QWidget* owner = nullptr);

  CalcEngine& engine() { return engine_; }
  bool OpenPopup() override;
  // The clear of "c": the calculation and the value go back to 0.
  void BClear();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool processEnter() override;

 private:
  bool calculating() const { return type() == 'N' && !isReadOnly(); }
  void operation(char c);
  // The field's number as the engine reads it ("." before the decimals).
  std::string EngineText() const;

  CalcEngine engine_{CalcEngine::Kind::kInPlace};
  bool lEnterComputed = false;
  bool lCalcKeyed = false;
};

class pbinlineCalcSLE : public inlineCalcSLE {
  Q_OBJECT
 public:
  explicit pbinlineCalcSLE(QWidget* owner = nullptr);
};

}  // namespace quil
