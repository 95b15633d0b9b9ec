#include "quillet/calculator_engine.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/runtime/strfuncs.h"

namespace quil {

namespace {
constexpr double kLimit = 999999999999999.0;
bool In(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }
}  // namespace

CalcEngine::CalcEngine(Kind kind) : kind_(kind) {
  nMemory = 0;
  initcalc();
  if (kind_ == Kind::kInPlace) lEntering = true;
}

void CalcEngine::initcalc() {
  nFirst = nSecond = nResult = 0;
  cOperator = '+';
  lEntering = kind_ == Kind::kInPlace;
  nState = 1;
  SEXPORT.clear();
  lError = false;
  if (kind_ == Kind::kPopUp) {
    display = "0.0";
    caret = static_cast<int>(display.size());
  }
}

std::string CalcEngine::FloatToString(double x) {
  if (std::fabs(x) > kLimit || std::isnan(x)) lError = true;
  if (lError) {
    lEntering = false;
    nState = 1;
    return "Error";
  }
  const std::string whole =
      runtime::AllTrim(runtime::Str(std::trunc(x) == 0 && std::signbit(x) ? 0.0 : std::trunc(x), 20, 0));
  const int decimals = std::max(0, 17 - static_cast<int>(whole.size()));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
  std::string text = runtime::AllTrim(buf);
  if (text == "-0" || text.rfind("-0.", 0) == 0) {
    bool allZero = true;
    for (char c : text) {
      if (c >= '1' && c <= '9') allZero = false;
    }
    if (allZero) text.erase(0, 1);
  }
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
  }
  return text;
}

double CalcEngine::StringToFloat(const std::string& text) const {
  if (lError) return 0;
  return runtime::Val(text);
}

double CalcEngine::MyDiv(double a, double b) {
  if (b == 0) {
    lError = true;
    return 0;
  }
  return a / b;
}

void CalcEngine::show(double x) {
  display = FloatToString(x);
  caret = static_cast<int>(display.size());
}

void CalcEngine::AutoClear() {
  if (lEntering) return;
  display.clear();
  caret = 0;
  lEntering = true;
  lError = false;
}

void CalcEngine::Digit(char d) {
  AutoClear();
  display.insert(static_cast<size_t>(std::min<int>(caret, static_cast<int>(display.size()))), 1, d);
  ++caret;
  FixUps();
  DoOperation("");
}

void CalcEngine::Dot() {
  AutoClear();
  if (display.find('.') == std::string::npos) {
    display += '.';
    caret = static_cast<int>(display.size());
  }
  FixUps();
  DoOperation(".");
}

void CalcEngine::PlusMinus() {
  if (!display.empty()) {
    if (display[0] == '-') {
      display.erase(0, 1);
    } else {
      display.insert(0, 1, '-');
    }
    caret = static_cast<int>(display.size());
  }
  DoOperation("");
}

void CalcEngine::apply() {
  switch (cOperator) {
    case '%':
      nResult = nSecond * (nFirst / 100);
      break;
    case '^':
      nResult = std::pow(nFirst, nSecond);
      break;
    case '+':
      nResult = nFirst + nSecond;
      break;
    case '/':
      nResult = MyDiv(nFirst, nSecond);
      break;
    case '-':
      nResult = nFirst - nSecond;
      break;
    case '*':
      nResult = nFirst * nSecond;
      break;
    default:
      break;
  }
}

void CalcEngine::DoOperation(const std::string& opText) {
  const char op = opText.size() == 1 ? opText[0] : '\0';
  if (!lError && op != '\0') {
    if (op == 'C' || op == 'c') {
      Clear();
    } else if (op == 'S' || op == 'I') {
      double& operand = nState == 1 ? nFirst : nSecond;
      operand = displayValue();
      nResult = op == 'S' ? std::sqrt(operand) : MyDiv(1, operand);
      show(nResult);
      lEntering = false;
    } else if (In(op, "^%*+/-") && nState == 1) {
      cOperator = op;
      nFirst = displayValue();
      lEntering = false;
      nState = 2;
    } else if (op == '=') {
      const int was = nState;
      nSecond = displayValue();
      apply();
      if (kind_ == Kind::kInPlace) {
        const std::string result = FloatToString(nResult);
        if (!lError) {
          display = formatResult ? formatResult(result) : result;
          caret = static_cast<int>(display.size());
          if (resultWritten) resultWritten(result);
          lEntering = true;
          if (was == 1) nFirst = displayValue();
        }
      } else {
        show(nResult);
        lEntering = false;
      }
      nState = 1;
    } else if (In(op, "+/-*") && nState == 2) {
      nSecond = displayValue();
      apply();
      show(nResult);
      nFirst = displayValue();
      cOperator = op;
      lEntering = false;
      nState = 2;
    } else if (op == '%' && nState == 2) {
      nSecond = (nFirst / 100) * displayValue();
      apply();
      show(nResult);
      lEntering = false;
      nState = 1;
    }
  }
  if (lError && kind_ == Kind::kPopUp) {
    display = "Error";
    caret = static_cast<int>(display.size());
  }
}

void CalcEngine::Clear() {
  initcalc();
  lEntering = false;
}

void CalcEngine::ClearEntry() {
  display = "0.0";
  caret = static_cast<int>(display.size());
  lEntering = false;
}

void CalcEngine::updateMemory() {
  const std::string shown = FloatToString(nMemory);
  memoryText = "M=" + runtime::Right(std::string(10, ' ') + shown, 18);
  memoryUsed = true;
}

void CalcEngine::MemClear() {
  nMemory = 0;
  memoryText.clear();
  memoryUsed = true;
  DoOperation("");
}

void CalcEngine::MemPlus() {
  nMemory += displayValue();
  if (nMemory == 0) {
    MemClear();
    return;
  }
  updateMemory();
  DoOperation("");
}

void CalcEngine::MemMinus() {
  nMemory -= displayValue();
  if (nMemory == 0) {
    MemClear();
    return;
  }
  updateMemory();
  DoOperation("");
}

void CalcEngine::MemTimes() {
  nMemory *= displayValue();
  if (nMemory == 0) {
    MemClear();
    return;
  }
  updateMemory();
  DoOperation("");
}

void CalcEngine::MemRecall() {
  if (nMemory != 0 && memoryText.size() > 2) {
    display = memoryText.substr(2);
    caret = static_cast<int>(display.size());
  }
  DoOperation("");
}

void CalcEngine::Type(char c) {
  if (c == 13) {
    DoOperation("=");
    return;
  }
  if (c == 8 || (c >= '0' && c <= '9') || c == '.' || c == ',') {
    AutoClear();
    if (c == 8) {
      if (caret > 0 && !display.empty()) {
        display.erase(static_cast<size_t>(caret - 1), 1);
        --caret;
      }
    } else {
      display.insert(static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(display.size()))), 1,
                     c == ',' ? '.' : c);
      ++caret;
    }
    FixUps();
    return;
  }
  if (In(c, "cC+*-/=")) DoOperation(std::string(1, c));
}

void CalcEngine::FixUps() {
  const size_t first = display.find('.');
  if (first != std::string::npos && display.find('.', first + 1) != std::string::npos) {
    if (first == 0) {
      display.erase(0, 1);
      caret = 0;
    } else {
      display = display.substr(0, first) + display.substr(first + 1);
      caret = static_cast<int>(first) + 1;
    }
  }
  if (!display.empty() && display[0] == '.') {
    display.insert(0, 1, '0');
    DoOperation("");
    caret = static_cast<int>(display.size());
  } else if (display.size() >= 2 && display[0] == '0' && display[1] == '0') {
    display.erase(0, 1);
    caret = std::max(0, caret - 1);
  }
}

const std::string& CalcEngine::SaveExit() {
  if (nState == 2 && In(cOperator, "^%*+/-")) DoOperation("=");
  SEXPORT = display;
  return SEXPORT;
}

}  // namespace quil
