// The in-memory table: values kept as a table keeps them, navigation, the
// deleted setting, orders on key expressions that follow changes, seek,
// filter, locate and notifications.
#include "platform/xbase/mem_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/xbase/table.h"

namespace xbase {
namespace mem_table_test {

using runtime::Date;
using runtime::Value;
using Recnos = std::vector<uint32_t>;

// Five rows; "apple" and "Apple" share a key under Upper().
std::unique_ptr<MemTable> Fruit() {
  auto t = std::make_unique<MemTable>(std::vector<FieldSpec>{
      {"Name", 'C', 8, 0}, {"QTY", 'N', 6, 2}, {"DAT", 'D', 8, 0}, {"OK", 'L', 1, 0}, {"NOTE", 'M', 10, 0}});
  const std::vector<std::vector<Value>> rows = {
      {"pear", 3, Date::FromYmd(2024, 3, 1), true},
      {"apple", 10, Date::FromYmd(2024, 1, 15), false},
      {"fig", 3, Date(), true},
      {"Apple", 7, Date::FromYmd(2024, 2, 10), true},
      {"kiwi", -1, Date::FromYmd(2023, 12, 31), false},
  };
  for (const auto& r : rows) EXPECT_TRUE(t->appendRow(r)) << t->status().message();
  return t;
}

Recnos Walk(MemTable& t) {
  Recnos out;
  for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.recNo());
  return out;
}

Recnos WalkBack(MemTable& t) {
  Recnos out;
  for (t.goBottom(); !t.eof() && !t.bof(); t.skip(-1)) out.push_back(t.recNo());
  return out;
}

Status Order(MemTable& t, std::string name, std::string key, std::string condition = {}, bool descending = false,
             bool unique = false) {
  return t.createOrder(TagSpec{std::move(name), std::move(key), std::move(condition), descending, unique});
}

// Restores the process-wide setting after a test that switches it.
class DeletedHiddenScope {
 public:
  explicit DeletedHiddenScope(bool hidden) : saved_(DeletedHidden()) { SetDeletedHidden(hidden); }
  ~DeletedHiddenScope() { SetDeletedHidden(saved_); }

 private:
  bool saved_;
};

TEST(MemTable, Structure) {
  auto t = Fruit();
  ASSERT_TRUE(t->isOpen());
  EXPECT_EQ(t->fieldCount(), 5);
  EXPECT_EQ(t->field(1).name, "NAME");
  EXPECT_EQ(t->fieldPos(" qty "), 2);
  EXPECT_EQ(t->fieldPos("MISSING"), 0);
  EXPECT_EQ(t->recCount(), 5u);
}

TEST(MemTable, InvalidStructureFailsHarmlessly) {
  for (const std::vector<FieldSpec>& fields :
       std::vector<std::vector<FieldSpec>>{{{"A", 'C', 5, 0}, {"a", 'N', 5, 0}},  // repeated name
                                           {{"A", 'X', 5, 0}},                    // unknown type
                                           {{" ", 'C', 5, 0}},                    // no name
                                           {{"A", 'C', 0, 0}}}) {                 // no width
    MemTable t(fields);
    EXPECT_FALSE(t.isOpen());
    EXPECT_FALSE(t.append());
    EXPECT_EQ(t.status().code(), Code::kNotOpen);
    EXPECT_TRUE(t.fieldGet(1).isNil());
    EXPECT_FALSE(t.goTop());
    EXPECT_EQ(t.recNo(), 0u);
    EXPECT_EQ(t.fieldCount(), 0);
  }
}

TEST(MemTable, ValuesAreKeptAsATableKeepsThem) {
  auto t = Fruit();
  t->goTo(1);
  EXPECT_EQ(t->fieldGet("NAME").text(), "pear    ");
  EXPECT_EQ(t->fieldGet("NOTE").text(), "");  // appendRow left it blank
  ASSERT_TRUE(t->fieldPut("NAME", "abcdefghijk"));
  EXPECT_EQ(t->fieldGet("NAME").text(), "abcdefgh");
  ASSERT_TRUE(t->fieldPut("NAME", "caf\xC3\xA9"));  // width counts characters
  EXPECT_EQ(t->fieldGet("NAME").text(), "caf\xC3\xA9    ");
  ASSERT_TRUE(t->fieldPut("QTY", 1.005));
  EXPECT_EQ(t->fieldGet("QTY").number(), 1.01);
  ASSERT_TRUE(t->fieldPut("NOTE", std::string(5000, 'x') + "\r\n"));
  EXPECT_EQ(t->fieldGet("NOTE").text().size(), 5002u);
  ASSERT_TRUE(t->fieldPut("DAT", Value()));
  EXPECT_TRUE(t->fieldGet("DAT").date().isBlank());

  EXPECT_FALSE(t->fieldPut("QTY", "12"));
  EXPECT_EQ(t->status().code(), Code::kInvalidArgument);
  EXPECT_EQ(t->status().message(), "QTY takes a number");
  EXPECT_EQ(t->fieldGet("QTY").number(), 1.01);
  EXPECT_FALSE(t->fieldPut(9, 1));
  EXPECT_TRUE(t->fieldGet(0).isNil());

  t->goTo(99);  // EOF: blanks, nothing to write
  EXPECT_EQ(t->fieldGet("NAME").text(), "        ");
  EXPECT_EQ(t->fieldGet("QTY").number(), 0.0);
  EXPECT_FALSE(t->fieldGet("OK").logic());
  EXPECT_FALSE(t->fieldPut("QTY", 1));

  EXPECT_FALSE(t->appendRow({"x", "not a number"}));
  EXPECT_EQ(t->recCount(), 6u);
  EXPECT_EQ(t->fieldGet("NAME").text(), "x       ");
  EXPECT_EQ(t->fieldGet("QTY").number(), 0.0);
}

// Rows are kept packed; each column reads back what was put, whichever of
// its neighbours changes after it.
TEST(MemTable, EachColumnKeepsItsValueWhenOthersChange) {
  MemTable t({{"A", 'C', 6, 0},
              {"N1", 'N', 8, 2},
              {"B", 'M', 10, 0},
              {"D", 'D', 8, 0},
              {"C", 'C', 4, 0},
              {"L", 'L', 1, 0},
              {"N2", 'N', 4, 0}});
  ASSERT_TRUE(t.appendRow({"ab  ", 1.5, "memo  ", Date::FromYmd(2026, 2, 28), "\xC3\xA9t\xC3\xA9", true, 42}));
  const auto row = [&t] {
    std::vector<Value> v;
    for (int i = 1; i <= t.fieldCount(); ++i) v.push_back(t.fieldGet(i));
    return v;
  };
  const std::vector<Value> first = row();
  EXPECT_EQ(first[0].text(), "ab    ");
  EXPECT_EQ(first[2].text(), "memo  ");  // a memo keeps its trailing blanks
  EXPECT_EQ(first[4].text(), "\xC3\xA9t\xC3\xA9 ");
  EXPECT_EQ(first[3].date(), Date::FromYmd(2026, 2, 28));
  EXPECT_TRUE(first[5].logic());
  EXPECT_EQ(first[6].number(), 42.0);

  struct Case {
    const char* column;
    Value put, expected;
  };
  const std::vector<Case> cases = {
      {"A", "a much longer text", "a much"},
      {"B", std::string(300, 'm'), std::string(300, 'm')},
      {"C", "", "    "},
      {"A", "", "      "},
      {"B", "", ""},
      {"N1", -3.333, -3.33},
      {"D", Value(), Date()},
      {"C", "wxyz", "wxyz"},
  };
  std::vector<Value> expected = first;
  for (const Case& c : cases) {
    ASSERT_TRUE(t.fieldPut(c.column, c.put)) << c.column;
    expected[static_cast<size_t>(t.fieldPos(c.column) - 1)] = c.expected;
    const std::vector<Value> now = row();
    for (size_t i = 0; i < now.size(); ++i) {
      EXPECT_TRUE(ExactEqual(now[i], expected[i])) << "after " << c.column << ", column " << i + 1;
    }
  }
  // A new row is blank whatever the one before holds.
  ASSERT_TRUE(t.append());
  EXPECT_EQ(t.fieldGet("A").text(), "      ");
  EXPECT_EQ(t.fieldGet("B").text(), "");
  EXPECT_EQ(t.fieldGet("N1").number(), 0.0);
  EXPECT_TRUE(t.fieldGet("D").date().isBlank());
  EXPECT_FALSE(t.fieldGet("L").logic());
}

// Rows holding the same texts: a change, a pack or a zap moves each row's
// values with it alone.
TEST(MemTable, RowsWithTheSameTextsKeepTheirOwn) {
  MemTable t({{"NAME", 'C', 6, 0}, {"NOTE", 'M', 10, 0}, {"QTY", 'N', 4, 0}});
  const auto column = [&t](const char* name) {
    std::vector<std::string> out;
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      EXPECT_TRUE(t.goTo(r));
      out.push_back(t.fieldGet(name).text());
    }
    return out;
  };
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(t.appendRow({"same", "same", i}));
  ASSERT_TRUE(t.goTo(2));
  ASSERT_TRUE(t.fieldPut("NAME", "other"));
  ASSERT_TRUE(t.goTo(3));
  ASSERT_TRUE(t.fieldPut("NOTE", "same  "));
  EXPECT_EQ(column("NAME"), (std::vector<std::string>{"same  ", "other ", "same  ", "same  "}));
  EXPECT_EQ(column("NOTE"), (std::vector<std::string>{"same", "same", "same  ", "same"}));

  ASSERT_TRUE(t.goTo(1));
  ASSERT_TRUE(t.deleteRecord());
  ASSERT_TRUE(t.goTo(4));
  ASSERT_TRUE(t.deleteRecord());
  ASSERT_TRUE(t.pack());
  ASSERT_EQ(t.recCount(), 2u);
  EXPECT_EQ(column("NAME"), (std::vector<std::string>{"other ", "same  "}));
  EXPECT_EQ(column("NOTE"), (std::vector<std::string>{"same", "same  "}));
  ASSERT_TRUE(t.goTo(2));
  EXPECT_EQ(t.fieldGet("QTY").number(), 2.0);
  EXPECT_FALSE(t.deleted());

  ASSERT_TRUE(t.zap());
  ASSERT_TRUE(t.appendRow({"other", "new"}));
  ASSERT_TRUE(t.append());
  EXPECT_EQ(column("NAME"), (std::vector<std::string>{"other ", "      "}));
  EXPECT_EQ(column("NOTE"), (std::vector<std::string>{"new", ""}));
}

TEST(MemTable, NavigationInNaturalOrder) {
  auto t = Fruit();
  EXPECT_EQ(Walk(*t), (Recnos{1, 2, 3, 4, 5}));
  EXPECT_EQ(WalkBack(*t), (Recnos{5, 4, 3, 2, 1}));
  t->goBottom();
  t->skip();
  EXPECT_TRUE(t->eof());
  EXPECT_EQ(t->recNo(), 6u);
  t->skip(-1);
  EXPECT_EQ(t->recNo(), 5u);
  t->goTop();
  t->skip(-1);
  EXPECT_TRUE(t->bof());
  EXPECT_EQ(t->recNo(), 1u);
  t->skip(3);
  EXPECT_EQ(t->recNo(), 4u);
  EXPECT_FALSE(t->bof());
  EXPECT_TRUE(t->goTo(3));
  EXPECT_EQ(t->fieldGet("NAME").text(), "fig     ");
  EXPECT_FALSE(t->goTo(6));
  EXPECT_TRUE(t->eof());
  EXPECT_EQ(t->status().code(), Code::kNotFound);

  MemTable empty({{"A", 'C', 3, 0}});
  EXPECT_TRUE(empty.goTop());
  EXPECT_TRUE(empty.eof());
  EXPECT_TRUE(empty.bof());
  EXPECT_EQ(empty.recNo(), 1u);
  EXPECT_TRUE(empty.append());
  EXPECT_EQ(empty.recNo(), 1u);
  EXPECT_FALSE(empty.eof());
}

TEST(MemTable, DeletedRowsFollowTheSetting) {
  auto t = Fruit();
  t->goTo(2);
  ASSERT_TRUE(t->deleteRecord());
  EXPECT_TRUE(t->deleted());
  {
    DeletedHiddenScope hidden(true);
    EXPECT_EQ(Walk(*t), (Recnos{1, 3, 4, 5}));
    EXPECT_EQ(WalkBack(*t), (Recnos{5, 4, 3, 1}));
  }
  EXPECT_EQ(Walk(*t), (Recnos{1, 2, 3, 4, 5}));
  t->goTo(2);
  ASSERT_TRUE(t->recall());
  EXPECT_FALSE(t->deleted());
  t->goTo(4);
  EXPECT_TRUE(t->deleteRecord());
  ASSERT_TRUE(t->pack());
  EXPECT_EQ(t->recCount(), 4u);
  EXPECT_EQ(t->recNo(), 1u);
  t->goTo(4);
  EXPECT_EQ(t->fieldGet("NAME").text(), "kiwi    ");
  ASSERT_TRUE(t->zap());
  EXPECT_EQ(t->recCount(), 0u);
  EXPECT_TRUE(t->eof());
}

TEST(MemTable, OrdersOnKeyExpressions) {
  auto t = Fruit();
  ASSERT_TRUE(Order(*t, "NAME", "Upper(server:NAME)").ok());
  EXPECT_EQ(t->orderCount(), 1);
  EXPECT_EQ(t->orderNumber(), 1);
  // Equal keys keep record-number order.
  EXPECT_EQ(Walk(*t), (Recnos{2, 4, 3, 5, 1}));
  EXPECT_EQ(WalkBack(*t), (Recnos{1, 5, 3, 4, 2}));
  t->goTo(3);
  EXPECT_EQ(t->keyNo(), 3u);
  EXPECT_EQ(t->keyCount(), 5u);

  ASSERT_TRUE(t->setDescending(true));
  EXPECT_EQ(Walk(*t), (Recnos{1, 5, 3, 4, 2}));
  t->goTo(3);
  EXPECT_EQ(t->keyNo(), 3u);
  t->goTo(1);
  EXPECT_EQ(t->keyNo(), 1u);
  t->setDescending(false);

  struct Case {
    const char* key;
    const char* condition;
    bool descending;
    bool unique;
    Recnos walk;
  };
  for (const Case& c : std::vector<Case>{
           {"QTY", "", false, false, {5, 1, 3, 4, 2}},
           {"QTY", "", true, false, {2, 4, 3, 1, 5}},
           {"DAT", "", false, false, {3, 5, 2, 4, 1}},
           {"OK", "", false, false, {2, 5, 1, 3, 4}},
           {"Upper(NAME)", "OK", false, false, {4, 3, 1}},
           {"Upper(NAME)", "", false, true, {2, 3, 5, 1}},
           // The grid's sort on a date and a number column.
           {"dtos(server:DAT) + Transform(server:QTY, \"999.99\")", "", false, false, {3, 5, 2, 4, 1}},
       }) {
    ASSERT_TRUE(Order(*t, "SORT", c.key, c.condition, c.descending, c.unique).ok()) << c.key;
    EXPECT_EQ(Walk(*t), c.walk) << c.key << " for " << c.condition;
  }
  EXPECT_EQ(t->orderCount(), 2);  // SORT replaced itself

  ASSERT_TRUE(t->setOrder("name"));
  EXPECT_EQ(t->orderNumber(), 1);
  ASSERT_TRUE(t->setOrder(0));
  EXPECT_EQ(Walk(*t), (Recnos{1, 2, 3, 4, 5}));
  EXPECT_EQ(t->keyCount(), 5u);
  EXPECT_FALSE(t->setOrder(3));
  EXPECT_FALSE(t->setOrder("NOPE"));
  EXPECT_FALSE(t->setDescending(true));
  t->clearOrders();
  EXPECT_EQ(t->orderCount(), 0);
}

TEST(MemTable, BadOrdersAreRefused) {
  auto t = Fruit();
  Status s = Order(*t, "BAD", "Upper(QTY)");
  EXPECT_EQ(s.code(), Code::kExpression);
  EXPECT_EQ(s.message(), "Type mismatch: number as argument 1 of UPPER at position 1 in \"Upper(QTY)\"");
  EXPECT_EQ(Order(*t, "BAD", "NAME", "QTY").code(), Code::kExpression);
  EXPECT_EQ(Order(*t, "BAD", "FOO").code(), Code::kExpression);
  // A key that fails on one row makes no order.
  s = Order(*t, "BAD", "QTY / (QTY - 3)");
  EXPECT_EQ(s.message(), "row 1: Division by zero at position 5 in \"QTY / (QTY - 3)\"");
  EXPECT_EQ(t->orderCount(), 0);
  EXPECT_EQ(t->orderNumber(), 0);
}

TEST(MemTable, KeysFollowChanges) {
  auto t = Fruit();
  ASSERT_TRUE(Order(*t, "NAME", "Upper(NAME)", "OK").ok());
  EXPECT_EQ(Walk(*t), (Recnos{4, 3, 1}));
  t->goTo(1);
  EXPECT_TRUE(t->fieldPut("NAME", "aardvark"));
  EXPECT_EQ(Walk(*t), (Recnos{1, 4, 3}));
  t->goTo(2);
  EXPECT_TRUE(t->fieldPut("OK", true));  // now passes the condition
  EXPECT_EQ(Walk(*t), (Recnos{1, 2, 4, 3}));
  EXPECT_TRUE(t->append());
  EXPECT_TRUE(t->fieldPut("NAME", "banana"));
  EXPECT_TRUE(t->fieldPut("OK", true));
  EXPECT_EQ(Walk(*t), (Recnos{1, 2, 4, 6, 3}));
  // From a row that left the order, a skip goes on from where it would be.
  t->goTo(6);
  EXPECT_TRUE(t->fieldPut("OK", false));
  EXPECT_EQ(t->keyNo(), 0u);
  t->skip();
  EXPECT_EQ(t->recNo(), 3u);
  t->goTo(5);  // "kiwi", never in the order: between FIG and the end
  t->skip(-1);
  EXPECT_EQ(t->recNo(), 3u);
  t->zap();
  EXPECT_TRUE(t->appendRow({"z", 1, Date(), true}));
  EXPECT_TRUE(t->appendRow({"y", 1, Date(), true}));
  EXPECT_EQ(Walk(*t), (Recnos{2, 1}));
}

TEST(MemTable, Seek) {
  auto t = Fruit();
  EXPECT_FALSE(t->seek("APPLE"));
  EXPECT_EQ(t->status().code(), Code::kInvalidArgument);
  ASSERT_TRUE(Order(*t, "NAME", "Upper(NAME)").ok());

  struct Case {
    Value key;
    bool soft;
    bool last;
    bool found;
    uint32_t recno;  // 6: EOF
  };
  const std::vector<Case> ascending = {
      {"APP", false, false, true, 2},     {"APPLE", false, true, true, 4}, {"APPLE   ", false, false, true, 2},
      {"APPLES", false, false, false, 6}, {"B", false, false, false, 6},   {"B", true, false, false, 3},
      {"B", true, true, false, 3},        {"ZZ", true, false, false, 6},   {"", false, false, true, 2},
  };
  for (const Case& c : ascending) {
    EXPECT_EQ(t->seek(c.key, c.soft, c.last), c.found) << c.key.text();
    EXPECT_EQ(t->found(), c.found);
    EXPECT_EQ(t->recNo(), c.recno) << c.key.text() << (c.soft ? " soft" : "") << (c.last ? " last" : "");
  }
  EXPECT_FALSE(t->seek(5));
  EXPECT_EQ(t->status().code(), Code::kInvalidArgument);

  // Descending: the first match and the soft position in the walk direction.
  t->setDescending(true);
  for (const Case& c : std::vector<Case>{{"APPLE", false, false, true, 4},
                                         {"APPLE", false, true, true, 2},
                                         {"B", true, false, false, 4},
                                         {"A", true, false, true, 4},
                                         {"ZZ", true, false, false, 1},
                                         {"AA", true, false, false, 6}}) {
    EXPECT_EQ(t->seek(c.key, c.soft, c.last), c.found) << c.key.text();
    EXPECT_EQ(t->recNo(), c.recno) << c.key.text() << " descending";
  }
  t->setDescending(false);

  // Rows the filter or the deleted setting hide are passed over.
  ASSERT_TRUE(t->setFilter("QTY < 10").ok());
  EXPECT_TRUE(t->seek("APPLE"));
  EXPECT_EQ(t->recNo(), 4u);
  t->clearFilter();
  t->goTo(2);
  EXPECT_TRUE(t->deleteRecord());
  {
    DeletedHiddenScope hidden(true);
    EXPECT_TRUE(t->seek("APPLE"));
    EXPECT_EQ(t->recNo(), 4u);
  }

  ASSERT_TRUE(Order(*t, "QTY", "QTY").ok());
  EXPECT_TRUE(t->seek(3));
  EXPECT_EQ(t->recNo(), 1u);
  EXPECT_TRUE(t->seek(3, false, true));
  EXPECT_EQ(t->recNo(), 3u);
  EXPECT_FALSE(t->seek(5, true));
  EXPECT_EQ(t->recNo(), 4u);
  EXPECT_FALSE(t->seek(3.5));
  EXPECT_TRUE(t->eof());
  ASSERT_TRUE(Order(*t, "DAT", "DAT").ok());
  EXPECT_TRUE(t->seek(Date::FromYmd(2024, 2, 10)));
  EXPECT_EQ(t->recNo(), 4u);
  EXPECT_FALSE(t->seek("2024"));
}

TEST(MemTable, FilterAndLocate) {
  auto t = Fruit();
  ASSERT_TRUE(t->setFilter("server:OK").ok());
  EXPECT_EQ(t->filter(), "server:OK");
  EXPECT_EQ(Walk(*t), (Recnos{1, 3, 4}));
  EXPECT_EQ(WalkBack(*t), (Recnos{4, 3, 1}));
  EXPECT_EQ(t->setFilter("NAME +").code(), Code::kExpression);
  EXPECT_EQ(t->setFilter("QTY").code(), Code::kExpression);
  EXPECT_EQ(t->filter(), "server:OK");  // kept
  ASSERT_TRUE(t->setFilter("Upper(SubStr(server:NAME,1,2)) = \"AP\" .or. server:QTY < 0").ok());
  EXPECT_EQ(Walk(*t), (Recnos{2, 4, 5}));
  ASSERT_TRUE(t->setFilter(" ").ok());
  EXPECT_EQ(t->filter(), "");
  EXPECT_EQ(Walk(*t), (Recnos{1, 2, 3, 4, 5}));

  EXPECT_TRUE(t->locate("QTY = 3"));
  EXPECT_EQ(t->recNo(), 1u);
  EXPECT_TRUE(t->continueLocate());
  EXPECT_EQ(t->recNo(), 3u);
  EXPECT_FALSE(t->continueLocate());
  EXPECT_TRUE(t->eof());
  EXPECT_FALSE(t->locate("QTY = 99"));
  EXPECT_TRUE(t->eof());
  ASSERT_TRUE(Order(*t, "NAME", "Upper(NAME)").ok());
  EXPECT_TRUE(t->locate("\"pple\" $ NAME"));
  EXPECT_EQ(t->recNo(), 2u);
  EXPECT_TRUE(t->continueLocate());
  EXPECT_EQ(t->recNo(), 4u);
  EXPECT_FALSE(t->locate("NAME"));
  EXPECT_EQ(t->status().code(), Code::kExpression);
}

TEST(MemTable, Notifications) {
  struct Recorder : NotifyClient {
    std::vector<int> codes;
    void onNotify(DataServer&, int code) override { codes.push_back(code); }
  };
  auto t = Fruit();
  Recorder r;
  t->attach(&r);
  t->goTop();
  t->skip();
  EXPECT_TRUE(t->fieldPut("QTY", 4));
  EXPECT_TRUE(t->deleteRecord());
  EXPECT_TRUE(t->recall());
  EXPECT_TRUE(t->append());
  Order(*t, "NAME", "NAME");
  t->setFilter("OK");
  t->clearFilter();
  t->seek("kiwi");
  t->zap();
  EXPECT_EQ(r.codes, (std::vector<int>{kNotifyRecordChange, kNotifyRecordChange, kNotifyFieldChange, kNotifyDelete,
                                       kNotifyRecordChange, kNotifyAppend, kNotifyFileChange, kNotifyFileChange,
                                       kNotifyFileChange, kNotifyRecordChange, kNotifyFileChange}));
  r.codes.clear();
  t->suspendNotification();
  EXPECT_TRUE(t->append());
  EXPECT_TRUE(r.codes.empty());
  t->resetNotification();
  EXPECT_TRUE(t->append());
  EXPECT_EQ(r.codes, (std::vector<int>{kNotifyAppend}));
  t->detach(&r);
}

}  // namespace mem_table_test
}  // namespace xbase
