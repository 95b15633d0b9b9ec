// What a bound edit takes: only what its column holds (width, decimals, the
// sign its form allows), rounded as the system rounds; anything else is
// refused with a message that says what fits, and an impossible date is
// refused, never blanked.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>

#include "peldll/windows/control_binding.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"
#include "tests/platform/grid/grid_fixture.h"

namespace {

std::unique_ptr<quil::quillet> Edit(const xbase::FieldSpec& spec, bool noMinus = false) {
  grid_testing::App();
  auto e = std::make_unique<quil::quillet>();
  e->SetFieldSpec(spec);
  e->SetUnsigned(noMinus);
  e->show();
  e->setFocus();
  return e;
}

TEST(BoundValues, TypedNumbersAreRoundedOrRefusedWithWhatFits) {
  const xbase::FieldSpec price{"SHEETS", 'N', 7, 2};
  const xbase::FieldSpec quantity{"MIN1", 'N', 4, 0};
  struct Case {
    const char* name;
    xbase::FieldSpec spec;
    bool noMinus;
    const char* typed;
    double value;
    const char* told;  // what a refused key said; "" when none was refused
  };
  const Case cases[] = {
      {"more decimals round up", price, true, "12.34567", 12.35, ""},
      {"more decimals round down", price, true, "12.34499", 12.34, ""},
      {"a negative rounds away from zero", price, false, "-12.345", -12.35, ""},
      {"a rounding that does not fit is refused", price, true, "9999.995", 9999.99, "Holds 0 To 9999.99"},
      {"too many whole digits", price, true, "99999999", 9999, "Holds 0 To 9999.99"},
      {"a price takes no minus", price, true, "-5", 5, "Holds 0 To 9999.99"},
      {"a quantity takes no minus", quantity, true, "-4", 4, "Holds 0 To 9999"},
      {"a signed column takes one", price, false, "-5", -5, ""},
      {"a counter's width", {"PAY_NO", 'N', 6, 0}, false, "12345678", 123456, "Holds Up To 999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = Edit(c.spec, c.noMinus);
    QTest::keyClicks(e.get(), c.typed);
    EXPECT_DOUBLE_EQ(e->value().number(), c.value);
    EXPECT_EQ(e->refusalText(), c.told);
    EXPECT_EQ(e->refusals() > 0, *c.told != '\0');
    EXPECT_EQ(peldll::ControlProblem(e.get(), c.spec), "") << "what the edit shows fits";
  }
}

// A stored code the combo box does not offer reads back as stored until the
// user picks one of its items: a save never writes 0 (or the last record's
// choice) into a field the user did not touch.
TEST(BoundValues, AStoredCodeTheComboDoesNotOfferIsKept) {
  grid_testing::App();
  const xbase::FieldSpec sector{"SECTOR", 'N', 3, 0};
  QComboBox codes;
  codes.addItem("Retail", 1.0);
  codes.addItem("Trade", 2.0);
  peldll::StoreItemData(&codes);
  QComboBox words;
  words.addItems({"OPEN", "HOLD"});
  const xbase::FieldSpec status{"STATUS", 'C', 4, 0};
  struct Case {
    const char* what;
    QComboBox* box;
    xbase::FieldSpec spec;
    runtime::Value stored;
    runtime::Value shown;  // read back before the user picks
  };
  const Case cases[] = {
      {"a code among the choices", &codes, sector, runtime::Value(2.0), runtime::Value(2.0)},
      {"a code not offered", &codes, sector, runtime::Value(7.0), runtime::Value(7.0)},
      {"a word not offered", &words, status, runtime::Value(std::string("GONE")), runtime::Value(std::string("GONE"))},
      {"a word offered", &words, status, runtime::Value(std::string("HOLD")), runtime::Value(std::string("HOLD"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    peldll::SetControlValue(c.box, runtime::Value(std::string("OPEN")), c.spec);  // the record before
    peldll::SetControlValue(c.box, c.stored, c.spec);
    const runtime::Value read = peldll::ControlValue(c.box, c.spec);
    if (c.shown.isNumber()) {
      EXPECT_EQ(read.number(), c.shown.number());
    } else {
      EXPECT_EQ(runtime::AllTrim(read.text()), c.shown.text());
    }
  }
  // The user's pick counts.
  peldll::SetControlValue(&codes, runtime::Value(7.0), sector);
  codes.setCurrentIndex(0);
  EXPECT_EQ(peldll::ControlValue(&codes, sector).number(), 1);
}

TEST(BoundValues, ATextPastItsWidthIsRefusedWithWhatFits) {
  auto label = Edit({"LABEL1", 'C', 40, 0});
  label->setMaxLength(5);
  QTest::keyClicks(label.get(), "Trade Price");
  EXPECT_EQ(label->text(), "Trade");
  EXPECT_EQ(label->refusalText(), "Holds Up To 5 Characters");
}

TEST(BoundValues, WhatDoesNotFitIsToldWithWhatDoes) {
  auto price = Edit({"SHEETS", 'N', 7, 2}, true);
  price->setText("-5.00");  // pasted or set, past the keys
  EXPECT_EQ(peldll::ControlProblem(price.get(), {"SHEETS", 'N', 7, 2}),
            "Value Below Zero For Field SHEETS - It Holds 0 To 9999.99");
  EXPECT_EQ(peldll::FitProblem(runtime::Value(12345.0), {"SHEETS", 'N', 7, 2}),
            "Value Too Large For Field SHEETS - It Holds Up To 9999.99");
  EXPECT_EQ(peldll::FitProblem(runtime::Value(std::string(41, 'x')), {"LABEL1", 'C', 40, 0}),
            "Value Too Long For Field LABEL1 - It Holds Up To 40 Characters");
}

TEST(BoundValues, AnImpossibleDateIsRefusedNeverBlanked) {
  const xbase::FieldSpec due{"DUE", 'D', 8, 0};
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"05/01/2026", ""},
      {"29/02/2024", ""},
      {"  /  /    ", ""},
      {"31/02/2026", "Not A Date: 31/02/2026 - Dates Are dd/mm/yyyy"},
      {"29/02/2025", "Not A Date: 29/02/2025 - Dates Are dd/mm/yyyy"},
      {"32/13/2026", "Not A Date: 32/13/2026 - Dates Are dd/mm/yyyy"},
  };
  for (const Case& c : cases) {
    auto e = Edit(due);
    e->setText(c.text);
    EXPECT_EQ(peldll::ControlProblem(e.get(), due), c.problem) << c.text;
    EXPECT_EQ(e->displayText().toStdString(), c.text) << "the text stays as typed";
  }
}

}  // namespace

// A field changed here and by another workstation is told by what the user
// reads beside it, not by its column.
TEST(BoundValues, AControlIsNamedByTheLabelThatNamesIt) {
  grid_testing::App();
  QWidget window;
  auto* grid = new QGridLayout(&window);
  auto* limit = new QLineEdit(&window);
  grid->addWidget(new QLabel("Credit Limit - Total:", &window), 0, 0);
  grid->addWidget(limit, 0, 1);
  auto* form = new QFormLayout;
  auto* terms = new QLineEdit(&window);
  form->addRow("&Terms:", terms);
  grid->addLayout(form, 1, 0, 1, 2);
  auto* buddy = new QLineEdit(&window);
  auto* named = new QLabel("Customer Order No:", &window);
  named->setBuddy(buddy);
  grid->addWidget(buddy, 2, 0);
  grid->addWidget(named, 2, 1);
  auto* alone = new QLineEdit(&window);
  grid->addWidget(alone, 3, 0);
  // A table of fields: a row label, column headings.
  auto* table = new QGridLayout;
  grid->addLayout(table, 4, 0, 1, 2);
  table->addWidget(new QLabel("Length", &window), 0, 1);
  table->addWidget(new QLabel("Width", &window), 0, 2);
  table->addWidget(new QLabel("Toughened:", &window), 1, 0);
  auto* length = new QLineEdit(&window);
  auto* width = new QLineEdit(&window);
  table->addWidget(length, 1, 1);
  table->addWidget(width, 1, 2);
  const struct {
    const char* what;
    QWidget* control;
    const char* caption;
  } cases[] = {{"the label left of it in its grid", limit, "Credit Limit - Total"},
               {"its row's label in a form", terms, "Terms"},
               {"a label that names it as its buddy", buddy, "Customer Order No"},
               {"no label: its column", alone, "LIMIT"},
               {"a table's first column: its row and heading", length, "Toughened Length"},
               {"a table's next column", width, "Toughened Width"}};
  for (const auto& c : cases) EXPECT_EQ(peldll::ControlCaption(c.control, "LIMIT"), c.caption) << c.what;
}
