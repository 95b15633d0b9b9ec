// The edits through their widgets: typing, the date keys, pop-ups placed
// and read back, calculators in and out of the field, read-only edits.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "quillet/calc_edits.h"
#include "quillet/date_edits.h"
#include "quillet/edit_buttons.h"
#include "quillet/file_edits.h"
#include "quillet/numeric_keys.h"
#include "quillet/pe_calendar.h"
#include "quillet/popup_calc.h"
#include "quillet/timer_sle.h"
#include "tests/platform/grid/grid_fixture.h"
#include "tests/support/typed_text.h"

namespace edits_test {

using grid_testing::App;
using runtime::Date;

quil::NumberLocale Dollars() {
  quil::NumberLocale l;
  l.firstDayOfWeek = 2;
  return l;
}

class Edits : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    window_ = std::make_unique<QWidget>();
    layout_ = new QVBoxLayout(window_.get());
  }
  template <class E>
  E* Add() {
    auto* e = new E(window_.get());
    if constexpr (std::is_base_of_v<quil::quillet, E>) e->SetLocale(Dollars());
    layout_->addWidget(e);
    window_->show();
    return e;
  }
  std::unique_ptr<QWidget> window_;
  QVBoxLayout* layout_ = nullptr;
};

TEST_F(Edits, ANumericEditTypesRightAlignedAndReportsTheEdit) {
  auto* e = Add<quil::quillet>();
  e->SetFieldSpec({"AMOUNT", 'N', 10, 2}, "999,999.99");
  QSignalSpy edited(e, &QLineEdit::textEdited);
  e->setFocus();
  QTest::keyClicks(e, "1234.5");
  EXPECT_EQ(e->text(), "  1,234.50");
  EXPECT_DOUBLE_EQ(e->value().number(), 1234.5);
  EXPECT_GT(edited.count(), 0);
  e->selectAll();
  QApplication::clipboard()->setText("$2,000.25");
  QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(e->value().number(), 2000.25);
  QTest::keyClicks(e, "x");
  EXPECT_DOUBLE_EQ(e->value().number(), 2000.25) << "letters are ignored";
}

// A digit of another script is typed as the number it is, never dropped
// nor read for another (past the last decimal it rounds by its own value).
TEST_F(Edits, ANumericEditReadsTheDigitsOfEveryScript) {
  const struct Case {
    const char* name;
    const char16_t* typed;
    double value;
  } cases[] = {
      {"ASCII", u"12.34", 12.34},
      {"Arabic-Indic", u"\u0661\u0662.\u0663\u0664", 12.34},
      {"full-width", u"\uFF11\uFF12.\uFF13\uFF14", 12.34},
      {"Devanagari", u"\u0967\u0968.\u0969\u096A", 12.34},
      {"Arabic-Indic past the decimals, 3", u"12.34\u0663", 12.34},
      {"Arabic-Indic past the decimals, 7", u"12.34\u0667", 12.35},
  };
  auto* e = Add<quil::quillet>();
  e->SetFieldSpec({"PRICE", 'N', 10, 2}, "999,999.99");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e->setValue(runtime::Value(0.0));
    e->setFocus();
    e->selectAll();
    glass_testing::TypeText(e, QString::fromUtf16(c.typed));
    EXPECT_DOUBLE_EQ(e->value().number(), c.value);
  }
}

// Escape in a numeric edit is no character of the number: the window
// around it hears it (and presses its Cancel button).
TEST_F(Edits, EscapeInANumericEditGoesOnToTheWindow) {
  struct Catcher : QObject {
    int escapes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) ++escapes;
      return false;
    }
  } catcher;
  auto* e = Add<quil::quillet>();
  e->SetFieldSpec({"AMOUNT", 'N', 10, 2}, "999,999.99");
  window_->installEventFilter(&catcher);
  e->setFocus();
  QTest::keyClicks(e, "12");
  QTest::keyClick(e, Qt::Key_Escape);
  EXPECT_EQ(catcher.escapes, 1) << "the key reached the window";
  EXPECT_DOUBLE_EQ(e->value().number(), 12) << "the value is as typed";
}

TEST_F(Edits, DateKeysStepDaysAndPutToday) {
  auto* e = Add<quil::DateSleNoPB>();
  e->setValue(runtime::Value(Date::FromYmd(2026, 12, 31)));
  e->setFocus();
  QTest::keyClick(e, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(e->value().date(), Date::FromYmd(2027, 1, 1));
  QTest::keyClick(e, Qt::Key_Minus, Qt::KeypadModifier);
  QTest::keyClick(e, Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(e->value().date(), Date::FromYmd(2026, 12, 30));
  QTest::keyClicks(e, "t");
  EXPECT_EQ(e->value().date(), Date::Today());
  e->setText("  /  /    ");
  const int before = e->refusals();
  QTest::keyClicks(e, "+");
  EXPECT_EQ(e->refusals(), before + 1) << "a plus on an invalid date only beeps";
}

// Space puts today's date when it is pressed and released in the edit; a
// Space pressed elsewhere whose release comes here (its press moved the
// focus) changes nothing.
TEST_F(Edits, SpacePutsTodayOnlyWhenPressedInTheDateEdit) {
  auto* before = Add<QLineEdit>();
  auto* e = Add<quil::DateSleNoPB>();
  const struct {
    const char* name;
    QWidget* pressedOn;
    bool today;
  } cases[] = {{"pressed elsewhere", before, false}, {"pressed here", e, true}, {"elsewhere again", before, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->setValue(runtime::Value(Date()));
    e->setModified(false);
    c.pressedOn->setFocus();
    QTest::keyPress(c.pressedOn, Qt::Key_Space);
    e->setFocus();
    QTest::keyRelease(e, Qt::Key_Space);
    EXPECT_EQ(e->value().date(), c.today ? Date::Today() : Date());
    EXPECT_EQ(e->isModified(), c.today);
  }
}

TEST_F(Edits, AReadOnlyDateEditChangesByNothing) {
  auto* e = Add<quil::DateSle>();
  e->setValue(runtime::Value(Date::FromYmd(2024, 5, 1)));
  e->SetReadOnly(true);
  EXPECT_FALSE(e->pb()->isEnabled());
  int opened = 0;
  quil::RegisterCalendarClass("COUNTING", [&](QWidget*, quil::quillet&) {
    ++opened;
    return nullptr;
  });
  e->SYMCALANDARCLASS = "COUNTING";
  e->setFocus();
  QTest::keyClick(e, Qt::Key_Plus, Qt::KeypadModifier);
  QTest::keyClicks(e, "t ");
  QTest::keyClick(e, Qt::Key_F4);
  QTest::mouseDClick(e, Qt::LeftButton);
  e->ButtonClicked();
  EXPECT_EQ(e->value().date(), Date::FromYmd(2024, 5, 1));
  EXPECT_EQ(opened, 0);
}

// A calendar that chooses a fixed date (or nothing) as soon as it runs.
class ChoosingCalendar : public QDialog, public quil::CalendarResult {
 public:
  ChoosingCalendar(QWidget* owner, Date choice) : QDialog(owner), choice_(choice) {}
  int exec() override {
    DSELECTED = choice_;
    return 1;
  }

 private:
  Date choice_;
};

TEST_F(Edits, TheCalendarsChoiceGoesIntoTheEditAndCancelLeavesItBlank) {
  auto* e = Add<quil::DateSle>();
  Date choice = Date::FromYmd(2025, 7, 4);
  quil::RegisterCalendarClass("CHOOSING",
                              [&](QWidget* owner, quil::quillet&) { return new ChoosingCalendar(owner, choice); });
  e->SYMCALANDARCLASS = "CHOOSING";
  e->ButtonClicked();
  EXPECT_EQ(e->value().date(), choice);
  EXPECT_TRUE(e->isModified());
  e->setValue(runtime::Value(Date()));
  choice = Date();
  e->ShowCalendar();
  EXPECT_TRUE(e->value().date().isBlank()) << "cancelled on a blank edit: still blank, not today";
  e->DoubleAsToday(true);
  QTest::mouseDClick(e, Qt::LeftButton);
  EXPECT_EQ(e->value().date(), Date::Today()) << "double click puts today when asked";
}

// A calculator that hands back a fixed text.
class AnsweringCalculator : public QDialog, public quil::CalculatorResult {
 public:
  AnsweringCalculator(QWidget* owner, std::string answer, std::string* seen, const std::string& initial)
      : QDialog(owner), answer_(std::move(answer)) {
    *seen = initial;
  }
  int exec() override {
    SEXPORT = answer_;
    return 1;
  }

 private:
  std::string answer_;
};

TEST_F(Edits, TheCalculatorsResultIsFormattedAndAnErrorChangesNothing) {
  auto* e = Add<quil::pbCalcSlE>();
  e->SetFieldSpec({"AMOUNT", 'N', 10, 2}, "999,999.99");
  e->setValue(runtime::Value(12.0));
  std::string answer = "Error", seen;
  quil::RegisterCalculatorClass("ANSWERING", [&](QWidget* owner, const std::string& initial) {
    return new AnsweringCalculator(owner, answer, &seen, initial);
  });
  e->SYMCALCCLASS = "ANSWERING";
  e->setModified(false);
  QTest::mouseDClick(e, Qt::LeftButton);
  EXPECT_EQ(seen, "12");
  EXPECT_EQ(e->text(), "     12.00") << "an Error leaves the field";
  EXPECT_FALSE(e->isModified());
  answer = "1234.5";
  e->ButtonClicked();
  EXPECT_EQ(e->text(), "  1,234.50");
  EXPECT_TRUE(e->isModified());
  EXPECT_EQ(e->pb()->buttonWidth(), 38) << "a 30-pixel picture and 8";
}

// Numbers as a decimal-comma locale writes them: "1.234,50".
quil::NumberLocale Euros() {
  quil::NumberLocale l;
  l.decimal = ',';
  l.thousands = '.';
  return l;
}

TEST_F(Edits, UnderADecimalCommaLocaleCalculatorResultsKeepTheirValue) {
  // The pop-up's result.
  auto* e = Add<quil::pbCalcSlE>();
  e->SetLocale(Euros());
  e->SetFieldSpec({"AMOUNT", 'N', 10, 2}, "999,999.99");
  std::string seen;
  const struct {
    const char* answer;
    double value;
  } answers[] = {{"12.5", 12.5}, {"2.5", 2.5}, {"1234.5", 1234.5}, {"84.", 84}};
  for (const auto& a : answers) {
    quil::RegisterCalculatorClass("ANSWERING", [&](QWidget* owner, const std::string& initial) {
      return new AnsweringCalculator(owner, a.answer, &seen, initial);
    });
    e->SYMCALCCLASS = "ANSWERING";
    e->ButtonClicked();
    EXPECT_DOUBLE_EQ(e->value().number(), a.value) << a.answer << " shown as " << e->text().toStdString();
  }
  EXPECT_EQ(e->text().trimmed(), "84,00");

  // The in-place calculator: 5 / 2 = in the field.
  auto* in = Add<quil::inlineCalcSLE>();
  in->SetLocale(Euros());
  in->SetFieldSpec({"AMOUNT", 'N', 10, 2}, "999,999.99");
  in->setValue(runtime::Value(5.0));
  in->setFocus();
  QCoreApplication::processEvents();
  in->setCursorPosition(7);
  QTest::keyClicks(in, "/2");
  QTest::keyClick(in, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(in->value().number(), 2.5) << in->text().toStdString();
  EXPECT_EQ(in->text().trimmed(), "2,50");
}

TEST_F(Edits, CtrlEnterSelectsAllInAPlainNumericEditAndInsertTogglesOverwrite) {
  auto* e = Add<quil::quillet>();
  auto* next = Add<QLineEdit>();
  e->SetFieldSpec({"AMOUNT", 'N', 10, 2}, "999,999.99");
  e->setValue(runtime::Value(1234.0));
  e->setFocus();
  QCoreApplication::processEvents();
  e->setCursorPosition(3);
  QTest::keyClick(e, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(e->selectedText(), e->text()) << "Ctrl+Enter selects all";
  EXPECT_TRUE(e->hasFocus()) << "and moves nowhere";
  QTest::keyClicks(e, "7");
  EXPECT_DOUBLE_EQ(e->value().number(), 7) << "the next digit replaces the whole value";
  (void)next;

  // Overwrite mode 1: overtypes while the Insert toggle is off; Insert
  // switches to inserting and back.
  e->overwriteMode = 1;
  const auto typeAt = [&](int pos, const char* digit) {
    e->setValue(runtime::Value(1234.0));  // "  1,234.00"
    e->setFocus();
    e->deselect();
    e->setCursorPosition(pos);
    QTest::keyClicks(e, digit);
    return e->value().number();
  };
  ASSERT_TRUE(quil::InsertToggleOff());
  EXPECT_DOUBLE_EQ(typeAt(4, "9"), 1934) << "overtyped";
  QTest::keyClick(e, Qt::Key_Insert);
  EXPECT_FALSE(quil::InsertToggleOff());
  EXPECT_DOUBLE_EQ(typeAt(4, "9"), 19234) << "inserted";
  QTest::keyClick(e, Qt::Key_Insert);
  EXPECT_DOUBLE_EQ(typeAt(4, "9"), 1934) << "overtyping again";
}

TEST_F(Edits, ThePopUpCalculatorRunsOnItsButtonsAndKeyboard) {
  quil::PopUpCalc calc(nullptr, "12");
  EXPECT_EQ(calc.displayText(), "12.");
  calc.BPlus();
  QTest::keyClicks(calc.displayEdit(), "30");
  EXPECT_EQ(calc.displayText(), "30");
  QTest::keyClick(calc.displayEdit(), Qt::Key_Return);
  EXPECT_EQ(calc.displayText(), "42.");
  calc.BTimes();
  calc.B2();
  calc.SaveExitButton();
  EXPECT_EQ(calc.SEXPORT, "84.");
  EXPECT_EQ(calc.result(), 1);
}

TEST_F(Edits, TheInPlaceCalculatorComputesInTheField) {
  auto* e = Add<quil::inlineCalcSLE>();
  auto* next = Add<QLineEdit>();
  e->SetFieldSpec({"AMOUNT", 'N', 10, 2}, "999,999.99");
  e->setValue(runtime::Value(12.0));
  e->setFocus();
  QCoreApplication::processEvents();
  e->setCursorPosition(7);
  QTest::keyClicks(e, "+3");
  QTest::keyClick(e, Qt::Key_Return);
  EXPECT_EQ(e->text(), "     15.00");
  EXPECT_DOUBLE_EQ(e->value().number(), 15);
  EXPECT_TRUE(e->isModified());
  EXPECT_TRUE(e->hasFocus()) << "the first Enter completes the operation";
  QTest::keyClick(e, Qt::Key_Return);
  EXPECT_TRUE(next->hasFocus()) << "the next Enter moves on";
}

TEST_F(Edits, AReadOnlyFileEditOpensNoDialog) {
  auto* e = Add<quil::pbFileSLE>();
  int asked = 0;
  quil::SetFileDialogRunner([&](QWidget*, const quil::FileDialogRequest& r) {
    ++asked;
    EXPECT_EQ(r.filter, "All Files (*.*)");
    return QStringLiteral("/data/report.pdf");
  });
  e->SetReadOnly(true);
  QTest::mouseDClick(e, Qt::LeftButton);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(e->text().isEmpty());
  e->SetReadOnly(false);
  e->InitialDirectory("/data");
  EXPECT_EQ(e->request().start, "/data");
  e->ButtonClicked();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(e->text(), "/data/report.pdf");
  quil::SetFileDialogRunner(nullptr);
}

TEST_F(Edits, AFileEditOffersItsFiltersInOrder) {
  auto* e = Add<quil::pbFileSLE>();
  struct Case {
    std::vector<std::string> patterns, descriptions;
    const char* expected;
  };
  for (const Case& c : {Case{{"*.csv", "*.*"}, {}, "*.csv;;*.*"},
                        Case{{"*.csv", "*.*"}, {"Comma Separated"}, "Comma Separated (*.csv);;*.*"}}) {
    e->Filters(c.patterns, c.descriptions);
    EXPECT_EQ(e->request().filter.toStdString(), c.expected);
  }
}

class SearchWindow : public QWidget, public quil::SearchOwner {
 public:
  void sleSearch(quil::SearchSLE&, const std::string& text) override { searched.push_back(text); }
  std::vector<std::string> searched;
};

TEST_F(Edits, ASearchEditCallsItsWindow) {
  SearchWindow w;
  auto* e = new quil::SearchSLE(&w);
  e->setText("glass");
  e->ButtonClicked();
  EXPECT_EQ(w.searched, (std::vector<std::string>{"glass"}));
  e->SetReadOnly(true);
  QTest::mouseDClick(e, Qt::LeftButton);
  EXPECT_EQ(w.searched.size(), 1u);
}

TEST_F(Edits, TheStopWatchCountsOverRunsInEachStyle) {
  auto* e = Add<quil::TimerSLE>();
  double now = 1000;
  e->clock = [&] { return now; };
  e->timeOfDay = [] { return std::string("10:20:30"); };
  e->Start();
  now += 3.5;
  e->Stop();
  EXPECT_EQ(e->totalSeconds(), 3);
  e->Start();
  e->Start();  // a second start changes nothing
  now += 2;
  e->sleTimer();
  EXPECT_EQ(e->text(), "5");
  now += 85;
  e->Style(2);
  e->sleTimer();
  EXPECT_EQ(e->text(), "1");
  e->Style(3);
  e->sleTimer();
  EXPECT_EQ(e->text(), "1.50");
  e->Style(0);
  e->sleTimer();
  EXPECT_EQ(e->text(), "10:20:30");
  e->Reset();
  EXPECT_EQ(e->text(), "0");
  EXPECT_FALSE(e->running());
}

TEST(PopupPlacement, BelowAboveOrAgainstTheBottom) {
  const QRect work(0, 0, 1000, 800);
  const QSize popup(200, 150);
  EXPECT_EQ(quil::PopupOrigin(QRect(100, 100, 120, 20), popup, work), QPoint(102, 122)) << "below";
  EXPECT_EQ(quil::PopupOrigin(QRect(100, 700, 120, 20), popup, work), QPoint(102, 548)) << "above";
  EXPECT_EQ(quil::PopupOrigin(QRect(900, 100, 90, 20), popup, work), QPoint(788, 122)) << "right edges aligned";
  EXPECT_EQ(quil::PopupOrigin(QRect(100, 100, 120, 20), QSize(200, 790), work), QPoint(102, -12))
      << "fits neither: ends 2 plus the edit's height above the bottom";
}

TEST(CalendarWidget, KeysMoveAndEnterChooses) {
  App();
  QWidget owner;
  quil::PECalendar cal(&owner);
  cal.resize(212, 175);
  cal.FirstDayoftheweek(2);
  cal.SetCurrentDate(Date::FromYmd(2024, 1, 31));
  QSignalSpy chosen(&cal, &quil::PECalendar::chosen);
  QTest::keyClick(&cal, Qt::Key_PageDown);
  EXPECT_EQ(cal.CurrentDate(), Date::FromYmd(2024, 2, 29));
  QTest::keyClick(&cal, Qt::Key_Down);
  EXPECT_EQ(cal.CurrentDate(), Date::FromYmd(2024, 3, 7));
  QTest::keyClick(&cal, Qt::Key_Return);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).value<Date>(), Date::FromYmd(2024, 3, 7));
  cal.show();
  cal.EditYear();
  ASSERT_NE(cal.yearEditor(), nullptr);
  EXPECT_EQ(cal.yearEditor()->minimum(), 1752);
  EXPECT_EQ(cal.yearEditor()->maximum(), 2999);
  cal.yearEditor()->setValue(2025);
  cal.handleYearSLE();
  EXPECT_EQ(cal.CurrentDate(), Date::FromYmd(2025, 3, 7));
}

// An edit that counts the pop-ups its button asks for.
class CountingEdit : public quil::quillet {
 public:
  using quillet::quillet;
  int popups = 0;
  bool fromButton = false;
  bool OpenPopup() override {
    ++popups;
    fromButton = LSENDFROMBUTTON;
    return true;
  }
};

TEST_F(Edits, TheOldStyleButtonShowsItsTwoPicturesAndOpensThePopup) {
  CountingEdit edit(nullptr);
  auto* button = new quil::SLEButtonOld(&edit, "quil_CALUP");
  EXPECT_EQ(button->HBITMAPUP.toImage(), quil::LibraryPicture("QUIL_CALUP").toImage());
  EXPECT_EQ(button->HBITMAPDOWN.toImage(), quil::LibraryPicture("QUIL_CALDN").toImage());
  EXPECT_EQ(button->size(), QSize(26, 21));
  edit.show();
  QTest::mousePress(button, Qt::LeftButton);
  EXPECT_TRUE(button->lPressed);
  EXPECT_TRUE(button->LDOWN) << "the down picture while pressed";
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_FALSE(button->lPressed);
  EXPECT_EQ(edit.popups, 1);
  EXPECT_TRUE(edit.fromButton) << "the edit knows the button asked";
  // Released outside the button: no pop-up.
  QTest::mousePress(button, Qt::LeftButton);
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_EQ(edit.popups, 1);
}

TEST_F(Edits, AssignIconTakesALibraryImageAndLeavesTheButtonForAnUnknownName) {
  quil::wmNewBitmapButton button(nullptr, "Find");
  EXPECT_FALSE(button.AssignIcon("NO_SUCH_ICON"));
  EXPECT_EQ(button.text(), "Find") << "an unknown name changes nothing";
  EXPECT_TRUE(button.icon().isNull());
  EXPECT_TRUE(button.AssignIcon("quil_magnifup"));
  EXPECT_EQ(button.text(), "");
  EXPECT_FALSE(button.icon().isNull());
  EXPECT_EQ(button.iconSize(), QSize(22, 21));
}

}  // namespace edits_test

Q_DECLARE_METATYPE(runtime::Date)
