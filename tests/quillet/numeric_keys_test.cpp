// The keystroke rules of the typed edits as a table: key sequences on a
// picture -> the text shown, the value and where the caret is.
#include "quillet/numeric_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace numeric_keys_test {

using quil::EditState;
using quil::KeyResult;
using quil::NumberLocale;
using quil::NumericKeys;
using quil::quilletFormattedString;

// A currencyPosition of 0 puts the symbol straight before the digits, as the first row of the
// currency picture test shows.
NumberLocale Dollars() {
  NumberLocale l;
  l.decimal = '.';
  l.thousands = ',';
  l.currencySymbol = "$";
  l.currencyPosition = 0;
  return l;
}

// Plays keys on an edit state the way the edit does: the engine's result
// is written back; keys it leaves to the edit move the caret.
struct Player {
  // The engine is built from pic, and members initialise in the order they are declared, so pic
  // has to stay declared above keys.
  Player(const std::string& picture, char type, int decimals, int length, NumberLocale l = Dollars())
      : pic(picture, type, l), keys(pic, decimals, length, l) {}

  // A step that matches none of the bracketed forms is typed one character at a time, so "123" is
  // three onChar calls, and a misspelt token would be typed as text too.
  void play(const std::vector<std::string>& steps) {
    for (const std::string& s : steps) {
      if (s == "<ALL>") {
        st.start = 0;
        st.end = static_cast<int>(st.text.size());
        // The selection alone does not say that the whole text is being replaced; the engine is
        // told by this flag, and the player itself does not turn it off again.
        keys.setReplaceAll(true);
      } else if (s.rfind("<AT", 0) == 0) {
        // stoi stops at the closing bracket, so "<AT9>" gives 9. The position counts characters of
        // the shown text from 0, blanks and separators included, and is not held to the text's
        // length.
        st.start = st.end = std::stoi(s.substr(3));
      } else if (s == "<BS>") {
        take(keys.onKeyDown(quil::keys::kBackspace, false, st), quil::keys::kBackspace);
      } else if (s == "<DEL>") {
        take(keys.onKeyDown(quil::keys::kDelete, false, st), quil::keys::kDelete);
      } else if (s == "<HOME>") {
        take(keys.onKeyDown(quil::keys::kHome, false, st), quil::keys::kHome);
      } else if (s == "<END>") {
        take(keys.onKeyDown(quil::keys::kEnd, false, st), quil::keys::kEnd);
      } else if (s.rfind("<PASTE ", 0) == 0) {
        // Seven characters of prefix and one closing bracket come off: "<PASTE $1,234.50>" is 17
        // long, which leaves the 9 of "$1,234.50". What PasteChars keeps of them goes through
        // onChar like typed keys.
        for (char c : keys.PasteChars(s.substr(7, s.size() - 8))) take(keys.onChar(c, st), 0);
      } else {
        for (char c : s) take(keys.onChar(c, st), 0);
      }
    }
  }
  // A refused key is counted and changes nothing else. Otherwise a written state replaces the old
  // one first, so that the end position below is measured on the new text. Of the keys the engine
  // leaves unhandled only Home and End have an effect here; typed characters pass key 0 and so
  // never move the caret this way.
  void take(const KeyResult& r, int key) {
    if (r.refused) {
      ++refused;
      return;
    }
    if (r.written) st = r.state;
    if (!r.handled) {
      const int size = static_cast<int>(st.text.size());
      if (key == quil::keys::kHome) st.start = st.end = 0;
      if (key == quil::keys::kEnd) st.start = st.end = size;
    }
  }
  quilletFormattedString pic;
  NumericKeys keys;
  EditState st;
  int refused = 0;
};

struct Case {
  const char* rule;
  const char* picture;
  char type;
  int decimals;
  int length;
  std::vector<std::string> keys;
  const char* text;  // as shown
  // Compared for type 'N' only; the time case carries a 0 that is not looked at.
  double value;
  int caret;  // -1: not checked
  // Being last and defaulted, it can be left out of a case, which then claims that no key was
  // refused.
  int refused = 0;
};

class Keystrokes : public ::testing::TestWithParam<Case> {};

// Each case plays on a fresh Player, so no flag or text carries over from one to the next.
TEST_P(Keystrokes, GiveTheTextValueAndCaret) {
  const Case& c = GetParam();
  Player p(c.picture, c.type, c.decimals, c.length);
  p.play(c.keys);
  EXPECT_EQ(p.st.text, c.text) << c.rule;
  if (c.type == 'N') {
    EXPECT_DOUBLE_EQ(p.keys.NumberOf(p.st.text), c.value) << c.rule;
  }
  if (c.caret >= 0) {
    EXPECT_EQ(p.st.start, c.caret) << c.rule;
  }
  EXPECT_EQ(p.refused, c.refused) << c.rule;
}

// Ten places wide, matching the length of 10 passed with it. Unused digits and separators show as
// blanks, so 123 reads "    123.00" with the point at index 7: caret 7 is before the point and 8
// just after it.
const char* kMoney = "999,999.99";

// Caret positions in the steps are counted on the text as it stands by then: in "  1,234.00" the
// separator is at index 3, so Backspace at 4 meets it and takes the 1. A digit that falls off the
// decimals is not a refusal, so those cases keep the count at 0. GoogleTest numbers the cases by
// position, so one inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Keystrokes,
    ::testing::Values(
        Case{"digits grow to the left, the caret stays before the point",
             kMoney,
             'N',
             2,
             10,
             {"123"},
             "    123.00",
             123,
             7},
        Case{"a point moves the caret into the decimals", kMoney, 'N', 2, 10, {"123", "."}, "    123.00", 123, 8},
        Case{"decimals are typed from the left", kMoney, 'N', 2, 10, {"123", ".", "45"}, "    123.45", 123.45, 10},
        Case{"a digit after the last decimal falls off",
             kMoney,
             'N',
             2,
             10,
             {"123", ".", "456"},
             "    123.45",
             123.45,
             -1},
        Case{"a digit between the decimals pushes the last out",
             kMoney,
             'N',
             2,
             10,
             {"123", ".", "45", "<AT9>", "7"},
             "    123.47",
             123.47,
             -1},
        Case{"thousands appear as the number grows", kMoney, 'N', 2, 10, {"1234"}, "  1,234.00", 1234, 7},
        Case{"Backspace on the whole text clears to zero",
             kMoney,
             'N',
             2,
             10,
             {"1234", "<ALL>", "<BS>"},
             "      0.00",
             0,
             -1},
        Case{"Delete on the whole text clears to zero",
             kMoney,
             'N',
             2,
             10,
             {"99", "<ALL>", "<DEL>"},
             "      0.00",
             0,
             -1},
        Case{"a minus on the whole text waits for the first digit",
             kMoney,
             'N',
             2,
             10,
             {"7", "<ALL>", "-", "5"},
             "     -5.00",
             -5,
             -1},
        Case{"a minus on a number negates it at once", kMoney, 'N', 2, 10, {"42", "-"}, "    -42.00", -42, -1},
        Case{"a plus on a negative number makes it positive",
             kMoney,
             'N',
             2,
             10,
             {"42", "-", "+"},
             "     42.00",
             42,
             -1},
        Case{"Backspace just after the point zeroes the decimals",
             kMoney,
             'N',
             2,
             10,
             {"12", ".", "34", "<AT8>", "<BS>"},
             "     12.00",
             12,
             7},
        Case{"Backspace on a thousands separator takes the digit before it",
             kMoney,
             'N',
             2,
             10,
             {"1234", "<AT4>", "<BS>"},
             "    234.00",
             234,
             -1},
        Case{"a digit that would make the number too long is refused",
             "9999.99",
             'N',
             2,
             7,
             {"1234", "5"},
             "1234.00",
             1234,
             -1,
             1},
        Case{"a paste types the characters without the formatting",
             kMoney,
             'N',
             2,
             10,
             {"<PASTE $1,234.50>"},
             "  1,234.50",
             1234.5,
             -1},
        Case{"a whole number picture", "9999", 'N', 0, 4, {"12", "<BS>", "7"}, "  17", 17, -1},
        Case{"a time keeps its colon", "99:99", 'C', 0, 5, {"1", "2", "3", "4"}, "12:34", 0, -1}));

TEST(NumericKeys, OverwriteReplacesTheDigitAfterTheCaretSkippingASeparator) {
  Player p(kMoney, 'N', 2, 10);
  p.play({"1234"});
  // The caret positions below are counted on this text, so the test stops here if it differs.
  ASSERT_EQ(p.st.text, "  1,234.00");
  p.keys.setOverwrite(1);
  // Overwriting needs both settings: further down the mode stays 1 and clearing this one alone
  // brings inserting back.
  p.keys.setInsertToggleOff(true);
  p.play({"<AT2>", "9"});
  EXPECT_EQ(p.st.text, "  9,234.00");
  p.play({"<AT3>", "8"});  // the separator after the caret: the next digit goes
  EXPECT_EQ(p.st.text, "  9,834.00");
  p.keys.setInsertToggleOff(false);  // Insert pressed: inserting again
  p.play({"<AT3>", "1"});
  EXPECT_EQ(p.st.text, " 91,834.00");
}

TEST(NumericKeys, ANumberTooLargeForThePictureIsRefused) {
  // The length of 10 leaves room beyond the six places of the picture, so it is the picture that
  // refuses the fourth 9.
  Player p("999.99", 'N', 2, 10);
  p.play({"999"});
  ASSERT_EQ(p.st.text, "999.00");
  p.play({"9"});
  EXPECT_EQ(p.st.text, "999.00");
  EXPECT_EQ(p.refused, 1);
}

// The picture is still written with ',' for thousands and '.' for the point; the locale decides
// what is shown, which key enters the decimals and how NumberOf reads the text back.
TEST(NumericKeys, OtherSeparatorsOfTheLocale) {
  NumberLocale euro;
  euro.decimal = ',';
  euro.thousands = '.';
  euro.currencySymbol = "EUR";
  Player p(kMoney, 'N', 2, 10, euro);
  p.play({"1234", ",", "5"});
  EXPECT_EQ(p.st.text, "  1.234,50");
  EXPECT_DOUBLE_EQ(p.keys.NumberOf(p.st.text), 1234.5);
}

// The picture of a currency edit is localised once, from the picture as
// assigned: asking for the blank text again and again loses nothing.
TEST(EditPicture, ACurrencyPictureIsLocalisedOnce) {
  struct Case {
    int position;
    const char* picture;
    const char* blank;
  };
  // Positions 0 and 1 put the symbol before and after the digits, 2 and 3 do the same with a space
  // between. The blank text keeps symbol and separators and empties the digit places.
  const Case cases[] = {{0, "@R $999,999.99", "$   ,   .  "},
                        {1, "@R 999,999.99$", "   ,   .  $"},
                        {2, "@R $ 999,999.99", "$    ,   .  "},
                        {3, "@R 999,999.99 $", "   ,   .   $"}};
  for (const Case& c : cases) {
    NumberLocale l = Dollars();
    l.currencyPosition = c.position;
    quilletFormattedString p("@$ 999,999.99", 'N', l);
    EXPECT_EQ(p.Picture(), c.picture);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.EmptyValue(), c.blank) << "rebuild " << i;
    // Asked again after the blank texts, since a rebuild that localised its own result would show
    // up as a changed picture.
    EXPECT_EQ(p.Picture(), c.picture);
  }
}

TEST(EditPicture, DeletingASelectionKeepsThePointAndRightAlignment) {
  quilletFormattedString p("9,999.99", 'N', Dollars());
  // The end is exclusive: indexes 4 to 6 hold "4.5". The point survives, the 6 left over becomes
  // the first decimal and is filled up to "60", and a blank on the left keeps the width of 8.
  EXPECT_EQ(p.DeleteSelection("1,234.56", 4, 7), " 1,23.60");
  quilletFormattedString t("!!-999", 'C', Dollars());
  // A character picture closes up to the left instead: the 3 moves next to the fixed dash and
  // blanks fill the end.
  EXPECT_EQ(t.DeleteSelection("AB-123", 3, 5), "AB-3  ");
}

}  // namespace numeric_keys_test
