#include "quillet/popup_calc.h"

#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/runtime/strfuncs.h"

namespace quil {

QDialog* MakePopUpCalc(QWidget* owner, const std::string& initial) { return new PopUpCalc(owner, initial); }

CALCSINGLELINEEDIT::CALCSINGLELINEEDIT(PopUpCalc* calc, QWidget* parent) : QLineEdit(parent), calc_(calc) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CALCSINGLELINEEDIT::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    calc_->TypeKey(13);
    return;
  }
  if (event->key() == Qt::Key_Backspace) {
    calc_->TypeKey(8);
    return;
  }
  const QString t = event->text();
  if (t.size() == 1 && t.at(0).unicode() < 0x80 && t.at(0).isPrint()) {
    calc_->TypeKey(static_cast<char>(t.at(0).unicode()));
    return;
  }
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right || event->key() == Qt::Key_Home ||
      event->key() == Qt::Key_End) {
    QLineEdit::keyPressEvent(event);
  }
}

PopUpCalc::PopUpCalc(QWidget* owner, const std::string& initial) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Calculator"));
  setObjectName(QStringLiteral("_PopUpCalc"));
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(190, 220, 190));
  if (owner && owner->parentWidget())
    p.setColor(QPalette::Window, owner->parentWidget()->palette().color(QPalette::Window));
  setPalette(p);
  setAutoFillBackground(true);

  display_ = new CALCSINGLELINEEDIT(this, this);
  display_->setObjectName(QStringLiteral("DISPLAYZ"));
  display_->setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
  memory_ = new QLabel(QStringLiteral("Memory Contents"), this);
  memory_->setObjectName(QStringLiteral("MEMTEXT"));
  memory_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont memFont(QStringLiteral("Microsoft Sans Serif"), 9);
  memFont.setBold(true);
  memory_->setFont(memFont);

  auto* grid = new QGridLayout(this);
  grid->addWidget(display_, 0, 0, 1, 5);
  grid->addWidget(memory_, 1, 1, 1, 4);
  QFont keypad(QStringLiteral("Times New Roman"), 10);
  keypad.setBold(true);
  struct Key {
    const char* caption;
    const char* name;
    void (PopUpCalc::*slot)();
    int row, column, rows, columns;
  };
  const Key layout[] = {
      {"MR", "BMemRecall", &PopUpCalc::BMemRecall, 2, 0, 1, 1},
      {"M+", "BMemPlus", &PopUpCalc::BMemPlus, 2, 1, 1, 1},
      {"M-", "BMemMinus", &PopUpCalc::BMemMinus, 2, 2, 1, 1},
      {"Mx", "BMemTimes", &PopUpCalc::BMemTimes, 2, 3, 1, 1},
      {"MC", "BMemClear", &PopUpCalc::BMemClear, 2, 4, 1, 1},
      {"^", "BPower", &PopUpCalc::BPower, 3, 0, 1, 1},
      {"%", "BPercent", &PopUpCalc::BPercent, 3, 1, 1, 1},
      {"+/-", "BPlusMinus", &PopUpCalc::BPlusMinus, 3, 2, 1, 1},
      {"Sq", "BSquareRoot", &PopUpCalc::BSquareRoot, 3, 3, 1, 1},
      {"1/x", "BInvert", &PopUpCalc::BInvert, 3, 4, 1, 1},
      {"7", "B7", &PopUpCalc::B7, 4, 0, 1, 1},
      {"8", "B8", &PopUpCalc::B8, 4, 1, 1, 1},
      {"9", "B9", &PopUpCalc::B9, 4, 2, 1, 1},
      {"x", "BTimes", &PopUpCalc::BTimes, 4, 3, 1, 1},
      {"CE", "BClearEntry", &PopUpCalc::BClearEntry, 4, 4, 1, 1},
      {"4", "B4", &PopUpCalc::B4, 5, 0, 1, 1},
      {"5", "B5", &PopUpCalc::B5, 5, 1, 1, 1},
      {"6", "B6", &PopUpCalc::B6, 5, 2, 1, 1},
      {"/", "Bdivide", &PopUpCalc::Bdivide, 5, 3, 1, 1},
      {"C", "BClear", &PopUpCalc::BClear, 5, 4, 1, 1},
      {"1", "B1", &PopUpCalc::B1, 6, 0, 1, 1},
      {"2", "B2", &PopUpCalc::B2, 6, 1, 1, 1},
      {"3", "B3", &PopUpCalc::B3, 6, 2, 1, 1},
      {"-", "BMinus", &PopUpCalc::BMinus, 6, 3, 1, 1},
      {"=", "BEquals", &PopUpCalc::BEquals, 6, 4, 2, 1},
      {"0", "B0", &PopUpCalc::B0, 7, 0, 1, 2},
      {".", "BDot", &PopUpCalc::BDot, 7, 2, 1, 1},
      {"+", "BPlus", &PopUpCalc::BPlus, 7, 3, 1, 1},
  };
  for (const Key& k : layout) {
    auto* b = new QPushButton(QString::fromUtf8(k.caption), this);
    b->setObjectName(QString::fromUtf8(k.name));
    b->setFont(keypad);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(b, k.row, k.column, k.rows, k.columns);
    connect(b, &QPushButton::clicked, this, k.slot);
  }
  auto* quit = new QPushButton(QStringLiteral("QUIT"), this);
  quit->setObjectName(QStringLiteral("QuitButton"));
  auto* save = new QPushButton(QStringLiteral("SAVE/EXIT"), this);
  save->setObjectName(QStringLiteral("SaveExitButton"));
  quit->setAutoDefault(false);
  save->setAutoDefault(false);
  grid->addWidget(quit, 8, 0, 1, 2);
  grid->addWidget(save, 8, 3, 1, 2);
  connect(quit, &QPushButton::clicked, this, &PopUpCalc::QuitButton);
  connect(save, &QPushButton::clicked, this, &PopUpCalc::SaveExitButton);

  engine_.nMemory = 0;
  engine_.initcalc();
  if (!initial.empty()) engine_.display = engine_.FloatToString(engine_.StringToFloat(initial));
  engine_.caret = static_cast<int>(engine_.display.size());
  refresh();
  display_->setFocus();
}

void PopUpCalc::refresh() {
  display_->setText(QString::fromStdString(engine_.display));
  display_->setCursorPosition(std::clamp(engine_.caret, 0, static_cast<int>(display_->text().size())));
  if (engine_.memoryUsed) memory_->setText(QString::fromStdString(engine_.memoryText));
}

void PopUpCalc::TypeKey(char c) {
  engine_.caret = display_->cursorPosition();
  engine_.Type(c);
  refresh();
}

void PopUpCalc::digit(char d) {
  engine_.caret = static_cast<int>(engine_.display.size());
  engine_.Digit(d);
  refresh();
}

void PopUpCalc::op(const char* o) {
  engine_.DoOperation(o);
  refresh();
}

void PopUpCalc::BDot() {
  engine_.Dot();
  refresh();
}
void PopUpCalc::BPlusMinus() {
  engine_.PlusMinus();
  refresh();
}
void PopUpCalc::BClear() {
  engine_.Clear();
  refresh();
}
void PopUpCalc::BClearEntry() {
  engine_.ClearEntry();
  refresh();
}
void PopUpCalc::BMemClear() {
  engine_.MemClear();
  refresh();
}
void PopUpCalc::BMemPlus() {
  engine_.MemPlus();
  refresh();
}
void PopUpCalc::BMemMinus() {
  engine_.MemMinus();
  refresh();
}
void PopUpCalc::BMemTimes() {
  engine_.MemTimes();
  refresh();
}
void PopUpCalc::BMemRecall() {
  engine_.MemRecall();
  refresh();
}

void PopUpCalc::SaveExitButton() {
  SEXPORT = engine_.SaveExit();
  refresh();
  done(1);
}

}  // namespace quil
