#include "quillet/calc_edits.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "platform/gui/command_timer.h"
#include "platform/runtime/strfuncs.h"

namespace quil {

namespace {
bool CalculatorMenu(QWidget* edit, QContextMenuEvent* event) {
  QMenu menu(edit);
  QMenu* file = menu.addMenu(QStringLiteral("&File"));
  QAction* calc = file->addAction(QStringLiteral("&Calculator"));
  calc->setStatusTip(QStringLiteral("Popup Calculator"));
  return menu.exec(event->globalPos()) == calc;
}
}  // namespace

CalcSLE::CalcSLE(QWidget* owner) : quillet(owner) {}

bool CalcSLE::OpenPopup() {
  if (type() != 'N' || isReadOnly()) return quillet::OpenPopup();
  ShowCalc();
  return true;
}

void CalcSLE::contextMenuEvent(QContextMenuEvent* event) {
  if (type() != 'N' || isReadOnly()) {
    quillet::contextMenuEvent(event);
    return;
  }
  if (CalculatorMenu(this, event)) ShowCalc();
}

pbCalcSlE::pbCalcSlE(QWidget* owner) : CalcSLE(owner) { AssignImage("quil_calcup"); }

inlineCalcSLE::inlineCalcSLE(QWidget* owner) : quillet(owner) {
  ProcessEnterKey(true);
  // The engine computes on numbers as the program writes them ("." before
  // the decimals); the field shows them by its locale.
  engine_.formatResult = [this](const std::string& result) {
    return keys() ? keys()->Format(runtime::Val(runtime::AllTrim(result))) : result;
  };
  engine_.resultWritten = [this](const std::string& result) {
    setText(QString::fromStdString(engine_.display));
    (void)result;
    markEdited();
  };
  engine_.initcalc();
}

bool inlineCalcSLE::OpenPopup() {
  if (!calculating()) return quillet::OpenPopup();
  ShowCalc();
  return true;
}

void inlineCalcSLE::BClear() {
  engine_.initcalc();
  setValue(runtime::Value(0.0));
  markEdited();
  engine_.lEntering = false;
}

std::string inlineCalcSLE::EngineText() const {
  const std::string shown = text().toStdString();
  if (!keys() || runtime::AllTrim(shown).empty()) return shown;
  return runtime::NTrim(keys()->NumberOf(shown));
}

void inlineCalcSLE::operation(char c) {
  engine_.display = EngineText();
  if (c == 'c' || c == 'C') {
    if (!engine_.lError) BClear();
  } else {
    const bool wasError = engine_.lError;
    engine_.DoOperation(std::string(1, c));
    if (engine_.lError && !wasError) {
      // An error leaves the field as it was.
      InvalidAction();
    } else if (!engine_.lError && c != '=') {
      const std::string shown =
          keys() ? keys()->Format(runtime::Val(runtime::AllTrim(engine_.display))) : engine_.display;
      if (shown != text().toStdString()) {
        setText(QString::fromStdString(shown));
        markEdited();
      }
    }
  }
  if (c != '=') lEnterComputed = false;
  if (c == '+' || c == '/' || c == '-' || c == '*' || c == '=' || c == 'C') {
    QPointer<inlineCalcSLE> self(this);
    gui::Later(this, [self] {
      if (!self) return;
      const int dec = self->text().indexOf(QChar(self->locale().decimal));
      self->setCursorPosition(dec >= 0 ? dec : static_cast<int>(self->text().size()));
    });
  }
  lCalcKeyed = true;
}

void inlineCalcSLE::keyPressEvent(QKeyEvent* event) {
  if (!calculating()) {
    quillet::keyPressEvent(event);
    return;
  }
  const QString typed = event->text();
  const bool control = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  const bool character = !typed.isEmpty() && !control && event->key() != Qt::Key_Return &&
                         event->key() != Qt::Key_Enter && event->key() != Qt::Key_Escape &&
                         event->key() != Qt::Key_Tab && event->key() != Qt::Key_Delete;
  if (!character) {
    quillet::keyPressEvent(event);
    return;
  }
  const char c = typed.at(0).unicode() < 0x80 ? static_cast<char>(typed.at(0).unicode()) : '\0';
  if (hasSelectedText()) engine_.lEntering = false;
  // Every character clears a finished value first (and an error).
  if (!engine_.lEntering) {
    engine_.lEntering = true;
    engine_.lError = false;
    setText(QString());
  }
  if (c == 8 || (c >= '0' && c <= '9') || c == '.' || c == ',' || event->key() == Qt::Key_Backspace) {
    engine_.display = EngineText();
    engine_.DoOperation(std::string(1, c));
    lCalcKeyed = true;
    quillet::keyPressEvent(event);
    return;
  }
  if (c != '\0' && std::string_view("cC+*-/=^").find(c) != std::string_view::npos) {
    operation(c);
    return;
  }
  // Anything else is swallowed.
}

bool inlineCalcSLE::processEnter() {
  if (calculating() && !lEnterComputed && lCalcKeyed && engine_.nState == 2) {
    operation('=');
    lEnterComputed = true;
    return true;
  }
  lEnterComputed = false;
  return quillet::processEnter();
}

void inlineCalcSLE::focusInEvent(QFocusEvent* event) {
  quillet::focusInEvent(event);
  lEnterComputed = false;
  if (FocusSelect == 0) engine_.lEntering = false;
  lCalcKeyed = false;
}

void inlineCalcSLE::focusOutEvent(QFocusEvent* event) {
  quillet::focusOutEvent(event);
  lEnterComputed = false;
  if (FocusSelect == 0) engine_.lEntering = false;
  lCalcKeyed = false;
}

void inlineCalcSLE::contextMenuEvent(QContextMenuEvent* event) {
  if (!calculating()) {
    quillet::contextMenuEvent(event);
    return;
  }
  if (CalculatorMenu(this, event)) ShowCalc();
}

pbinlineCalcSLE::pbinlineCalcSLE(QWidget* owner) : inlineCalcSLE(owner) { AssignImage("quil_Calcup"); }

}  // namespace quil
