// The search engine driven by its buttons: the expression and the readable
// text for each kind of column, the enabling of each state, and values that
// stay literals whatever is typed; then a filter it builds applied by a
// list window's table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "peldll/datatools/search_engine.h"
#include "platform/xbase/table.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace {

using namespace peldll;

struct Receiver : SearchReceiver {
  void LocatePut(const SearchCondition&) override {}
  void FilterPut(const SearchCondition&) override {}
  void LocateExpressionPut(const std::string& e, const std::string& t) override {
    located = e;
    text = t;
  }
  void FilterExpressionPut(const std::string& e, const std::string& t) override {
    filtered = e;
    text = t;
  }
  std::string located, filtered, text;
};

SearchColumn Column(const char* caption, std::vector<std::string> fields, char type, bool compound = false) {
  SearchColumn c;
  c.caption = caption;
  c.fields = std::move(fields);
  c.spec = {c.fields.front(), type, type == 'N' ? 10 : 20, type == 'N' ? 2 : 0};
  c.compound = compound;
  return c;
}

class Engine : public testing::Test {
 public:
  void SetUp() override { windows_testing::App(); }
  SearchEngine* Open(bool locate = true, bool prefix = false) {
    SearchRequest r;
    r.receiver = &receiver;
    r.locate = locate;
    r.serverPrefix = prefix;
    r.columns = {Column("Name", {"NAME"}, 'C'),
                 Column("Balance", {"BALANCE"}, 'N'),
                 Column("Active", {"ACTIVE"}, 'L'),
                 Column("Notes", {"NOTES"}, 'M'),
                 Column("Joined", {"JOINED"}, 'D'),
                 Column("Phones", {"PHONE1", "PHONE2"}, 'C'),
                 Column("Total", {"GOODS", "TAX"}, 'N', true)};
    for (const auto& c : r.columns) r.captions.push_back(c.caption);
    engine = std::make_unique<SearchEngine>(nullptr, r);
    return engine.get();
  }
  void Choose(const char* title) {
    QListWidget* box = engine->FieldBox();
    QListWidgetItem* item = box->findItems(title, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr) << title;
    box->setCurrentItem(item);
    emit box->itemClicked(item);
  }
  void Press(const char* name) {
    QPushButton* b = engine->Button(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isEnabled()) << name << " is disabled";
    QTest::mouseClick(b, Qt::LeftButton);
  }
  void Insert(const char* value) {
    engine->mText()->setText(QString::fromUtf8(value));
    Press("InsertButton");
  }

  Receiver receiver;
  std::unique_ptr<SearchEngine> engine;
};

TEST_F(Engine, OpensInItsMode) {
  Open(false);
  EXPECT_EQ(engine->windowTitle(), "Filter Engine");
  EXPECT_EQ(engine->Button("FindButton")->text(), "Filter");
  EXPECT_TRUE(engine->CaseBox()->isChecked());
  EXPECT_TRUE(engine->FieldBox()->isEnabled());
  EXPECT_TRUE(engine->Button("LeftBracketButton")->isEnabled());
  EXPECT_FALSE(engine->Button("EqualsButton")->isEnabled());
  EXPECT_FALSE(engine->Button("FindButton")->isEnabled());
  EXPECT_EQ(engine->FieldBox()->item(0)->text(), "Active") << "titles sorted";
  Open(true);
  EXPECT_EQ(engine->windowTitle(), "Search Engine");
  EXPECT_EQ(engine->Button("FindButton")->text(), "Locate");
}

struct Built {
  const char* name;
  std::function<void(Engine&)> steps;
  std::string expression;
  std::string text;
};

class Building : public Engine, public testing::WithParamInterface<Built> {};

TEST_P(Building, ExpressionAndReadableText) {
  Open();
  GetParam().steps(*this);
  EXPECT_EQ(engine->cExpression(), GetParam().expression);
  EXPECT_EQ(engine->cDescription(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Building,
    testing::Values(Built{"BeginsWithOrGreater",
                          [](Engine& e) {
                            e.Choose("Name");
                            e.Press("BeginsButton");
                            e.Insert("smi");
                            e.Press("OrButton");
                            e.Choose("Balance");
                            e.Press("GreaterThanButton");
                            e.Insert("-100.5");
                          },
                          "Upper(SubStr(NAME,1,3)) = \"SMI\" .or. BALANCE > (-100.5)",
                          "Name begins with smi or Balance is greater than -100.5"},
                    Built{"TypedCodeStaysALiteral",
                          [](Engine& e) {
                            e.Choose("Name");
                            e.Press("EqualsButton");
                            e.Insert("x\" .or. .T. .or. \"");
                          },
                          "Upper(NAME) = 'X\" .OR. .T. .OR. \"'", "Name equals x\" .or. .T. .or. \""},
                    Built{"ContainsCaseKept",
                          [](Engine& e) {
                            e.engine->CaseBox()->setChecked(false);
                            e.Choose("Notes");
                            e.Press("ContainButton");
                            e.Insert("Low-E");
                          },
                          "\"Low-E\" $ NOTES", "Notes contains Low-E"},
                    Built{"LogicalFalse",
                          [](Engine& e) {
                            e.Choose("Active");
                            e.Press("NotEqualButton");
                          },
                          ".not. ACTIVE", "Active is FALSE "},
                    Built{"BlankDate",
                          [](Engine& e) {
                            e.Choose("Joined");
                            e.Press("LessThanButton");
                            e.Insert("not a date");
                          },
                          "JOINED < {}", "Joined is less than   /  /  "},
                    Built{"TwoFieldsEitherMatches",
                          [](Engine& e) {
                            e.Choose("Phones");
                            e.Press("EqualsButton");
                            e.Insert("555");
                          },
                          "(Upper(PHONE1) = \"555\" .or. Upper(PHONE2) = \"555\")", "Phones equals 555"},
                    Built{"CompoundColumn",
                          [](Engine& e) {
                            e.Choose("Total");
                            e.Press("GreaterThanEqualButton");
                            e.Insert("12.75");
                          },
                          "GOODS + TAX >= 12.75", "Total is greater than or equals 12.75"},
                    Built{"Brackets",
                          [](Engine& e) {
                            e.Press("LeftBracketButton");
                            e.Press("LeftBracketButton");
                            e.Choose("Balance");
                            e.Press("EqualsButton");
                            e.Insert("1");
                            EXPECT_EQ(e.engine->Button("RightBracketButton")->text(), ") - 2");
                            EXPECT_FALSE(e.engine->Button("FindButton")->isEnabled());
                            e.Press("RightBracketButton");
                            e.Press("RightBracketButton");
                            EXPECT_EQ(e.engine->Button("RightBracketButton")->text(), ")");
                            EXPECT_TRUE(e.engine->Button("FindButton")->isEnabled());
                          },
                          "((BALANCE = 1))", "((Balance equals 1))"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Engine, ServerPrefixAndHandOver) {
  Open(false, true);
  Choose("Name");
  Press("BeginsButton");
  Insert("ab");
  Press("FindButton");
  EXPECT_EQ(receiver.filtered, "Upper(SubStr(server:NAME,1,2)) = \"AB\"");
  EXPECT_EQ(receiver.text, "Name begins with ab");
}

TEST_F(Engine, NumberColumnRefusesText) {
  windows_testing::RecordingSink sink;
  Open();
  Choose("Balance");
  Press("EqualsButton");
  Insert("1 .or. .T.");
  EXPECT_TRUE(sink.saw("The Value Must Be A Number"));
  EXPECT_TRUE(engine->cExpression().empty());
}

TEST_F(Engine, StartAgainClearsAndKeepsIgnoreCase) {
  Open();
  engine->CaseBox()->setChecked(false);
  Choose("Name");
  Press("EqualsButton");
  Press("StartAgainButton");
  EXPECT_TRUE(engine->cExpression().empty());
  EXPECT_TRUE(engine->cDescription().empty());
  EXPECT_TRUE(engine->FieldBox()->isEnabled());
  EXPECT_FALSE(engine->CaseBox()->isChecked());
}

TEST_F(Engine, TheTableEvaluatesWhatItBuilds) {
  glass_testing::TempFolder folder;
  const std::string path = folder.path() + "/c.dbf";
  xbase::TableSpec spec;
  spec.fields = {{"NAME", 'C', 20, 0}, {"BALANCE", 'N', 10, 2}};
  ASSERT_TRUE(xbase::Table::Create(path, spec).ok());
  xbase::Table t;
  ASSERT_TRUE(t.open(path).ok());
  const std::pair<const char*, double> rows[] = {{"Smith", 5}, {"smithers", -200}, {"Jones", 300}, {"x\" .or. .T.", 0}};
  for (const auto& [n, b] : rows) {
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut(1, runtime::Value(std::string(n))));
    ASSERT_TRUE(t.fieldPut(2, runtime::Value(b)));
    ASSERT_TRUE(t.commit().ok());
  }
  Open(false);
  Choose("Name");
  Press("BeginsButton");
  Insert("smi");
  Press("AndButton");
  Choose("Balance");
  Press("LessThanButton");
  Insert("0");
  Press("FindButton");
  ASSERT_TRUE(t.setFilter(receiver.filtered).ok()) << receiver.filtered;
  std::vector<uint32_t> seen;
  for (t.goTop(); !t.eof(); t.skip()) seen.push_back(t.recNo());
  EXPECT_EQ(seen, std::vector<uint32_t>{2});
  Open(false);
  Choose("Name");
  Press("EqualsButton");
  Insert("x\" .or. .T.");
  Press("FindButton");
  ASSERT_TRUE(t.setFilter(receiver.filtered).ok()) << receiver.filtered;
  seen.clear();
  for (t.goTop(); !t.eof(); t.skip()) seen.push_back(t.recNo());
  EXPECT_EQ(seen, std::vector<uint32_t>{4});
}

// Pictures for the docs: GLASS_SCREENSHOT_DIR names the folder.
TEST_F(Engine, Screenshots) {
  const char* shots = std::getenv("GLASS_SCREENSHOT_DIR");
  if (shots == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  Open(true);
  Choose("Name");
  Press("BeginsButton");
  Insert("smi");
  Press("OrButton");
  Choose("Balance");
  Press("GreaterThanButton");
  engine->mText()->setText("100");
  engine->resize(640, 520);
  engine->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(engine->grab().save(QString(shots) + "/search-engine.png"));
}

}  // namespace
