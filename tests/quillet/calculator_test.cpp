// The calculator's key sequences and what the display shows.
#include "quillet/calculator_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calculator_test {

using quil::CalcEngine;

// Buttons by caption; "k:x" types x on the keyboard.
void Press(CalcEngine& c, const std::string& key) {
  if (key.rfind("k:", 0) == 0) {
    for (char ch : key.substr(2)) c.Type(ch == '\n' ? 13 : ch);
    return;
  }
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return c.Digit(key[0]);
  if (key == ".") return c.Dot();
  if (key == "+/-") return c.PlusMinus();
  if (key == "Sq") return c.DoOperation("S");
  if (key == "1/x") return c.DoOperation("I");
  if (key == "x") return c.DoOperation("*");
  if (key == "C") return c.Clear();
  if (key == "CE") return c.ClearEntry();
  if (key == "M+") return c.MemPlus();
  if (key == "M-") return c.MemMinus();
  if (key == "MR") return c.MemRecall();
  if (key == "MC") return c.MemClear();
  c.DoOperation(key);
}

struct Case {
  const char* what;
  std::vector<std::string> keys;
  std::vector<std::string> shown;  // after each key whose entry is not empty
};

class PopUp : public ::testing::TestWithParam<Case> {};

TEST_P(PopUp, KeySequencesGiveTheDisplay) {
  const Case& c = GetParam();
  CalcEngine calc;
  for (size_t i = 0; i < c.keys.size(); ++i) {
    Press(calc, c.keys[i]);
    if (i < c.shown.size() && !c.shown[i].empty()) {
      EXPECT_EQ(calc.display, c.shown[i]) << c.what << " after " << c.keys[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, PopUp,
    ::testing::Values(
        Case{"a repeated equals keeps the first operand",
             {"2", "x", "3", "=", "=", "="},
             {"", "", "", "6.", "12.", "24."}},
        Case{"chains work left to right", {"2", "+", "3", "x", "4", "="}, {"", "", "", "5.", "", "20."}},
        Case{"percent of the first operand", {"k:200", "+", "1", "0", "%"}, {"", "", "", "", "220."}},
        Case{"percent as an operator", {"5", "0", "%", "2", "0", "0", "="}, {"", "", "", "", "", "", "100."}},
        Case{"square root keeps the pending operator", {"9", "+", "1", "6", "Sq", "="}, {"", "", "", "", "4.", "13."}},
        Case{"thirds show sixteen decimals", {"1", "/", "3", "="}, {"", "", "", "0.3333333333333333"}},
        Case{"a half times two", {"0", ".", "5", "x", "2", "="}, {"0", "0.", "0.5", "", "", "1."}},
        Case{"after a clear 5 = gives 5", {"C", "5", "="}, {"0.0", "5", "5."}},
        Case{"division by zero is an error", {"5", "/", "0", "="}, {"", "", "", "Error"}},
        Case{"beyond the display is an error",
             {"k:999999999999999", "+", "1", "="},
             {"999999999999999", "", "", "Error"}},
        Case{"a point into an empty display gets a 0", {"k:."}, {"0."}},
        Case{"a second point wins over the first", {"k:1.2."}, {"12."}}, Case{"two zeros are one", {"k:00"}, {"0"}},
        Case{"sign change", {"k:7", "+/-", "+/-"}, {"7", "-7", "7"}},
        Case{"Enter computes equals", {"k:6*7\n"}, {"42."}},
        Case{"clear entry keeps the operation", {"8", "x", "9", "CE", "3", "="}, {"", "", "", "0.0", "3", "24."}}));

TEST(PopUpCalculator, AfterAnErrorKeyboardClearIsInertAndADigitStartsAgain) {
  CalcEngine c;
  for (const char* k : {"5", "/", "0", "="}) Press(c, k);
  ASSERT_EQ(c.display, "Error");
  c.Type('c');
  EXPECT_EQ(c.display, "Error");
  EXPECT_TRUE(c.lError);
  c.Type('7');
  EXPECT_EQ(c.display, "7");
  EXPECT_FALSE(c.lError);
  Press(c, "x");
  Press(c, "2");
  Press(c, "=");
  EXPECT_EQ(c.display, "14.");
}

TEST(PopUpCalculator, MemoryAddsSubtractsAndEmpties) {
  CalcEngine c;
  Press(c, "5");
  Press(c, "M+");
  EXPECT_EQ(c.memoryText, "M=" + std::string(10, ' ') + "5.");
  Press(c, "M+");
  EXPECT_EQ(c.nMemory, 10);
  c.Type('3');
  Press(c, "C");
  Press(c, "MR");
  EXPECT_EQ(c.displayValue(), 10) << "the memory survives a clear";
  Press(c, "M-");
  EXPECT_TRUE(c.memoryText.empty()) << "back to 0: the label empties";
}

TEST(PopUpCalculator, SaveExitCompletesThePendingOperation) {
  CalcEngine c;
  for (const char* k : {"2", "+", "3"}) Press(c, k);
  EXPECT_EQ(c.SaveExit(), "5.");
  EXPECT_EQ(c.SEXPORT, "5.");
}

TEST(PopUpCalculator, KeysWithoutAKeyboardEquivalentAreSwallowed) {
  CalcEngine c;
  c.Type('4');
  for (char k : {'%', '^', 'S', 'I', 'q'}) c.Type(k);
  EXPECT_EQ(c.display, "4");
  EXPECT_EQ(c.nState, 1);
}

TEST(InPlaceCalculator, ARepeatedEqualsUsesTheResult) {
  CalcEngine c(CalcEngine::Kind::kInPlace);
  c.display = "2";
  std::vector<std::string> shown;
  c.formatResult = [](const std::string& r) { return "  " + r; };
  c.DoOperation("*");
  c.AutoClear();
  c.display = "3";
  for (int i = 0; i < 3; ++i) {
    c.DoOperation("=");
    shown.push_back(c.display);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"  6.", "  12.", "  144."}));
  EXPECT_TRUE(c.lEntering) << "a digit after = goes into the result";
}

TEST(InPlaceCalculator, AnErrorWritesNothing) {
  CalcEngine c(CalcEngine::Kind::kInPlace);
  int written = 0;
  c.resultWritten = [&](const std::string&) { ++written; };
  c.display = "5";
  c.DoOperation("/");
  c.AutoClear();
  c.display = "0";
  c.DoOperation("=");
  EXPECT_TRUE(c.lError);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(c.display, "0");
}

}  // namespace calculator_test
