// Filters compiled over the record's bytes and the rows they pass, kept
// until the table changes: the compiled condition says what the expression
// evaluator says on every record, the remembered rows are the ones a walk
// evaluating each record would show, and a change by another process shows.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "platform/xbase/expr_expression.h"
#include "platform/xbase/filter_key_range.h"
#include "platform/xbase/fpt_file.h"
#include "platform/xbase/record_condition.h"
#include "tests/platform/xbase/table_test_util.h"

namespace xbase {
namespace table_filter_rows_test {

using runtime::Date;
using runtime::Value;
using testing::AppendRow;
using testing::CreateAndOpen;
using testing::F;
using testing::TempDir;

// The value context as a table's user sees it: fieldGet on the current row.
class RowContext final : public EvalContext {
 public:
  explicit RowContext(Table& t) : t_(t) {}
  int resolveField(std::string_view alias, std::string_view name) const override {
    if (!alias.empty()) return -1;
    return t_.fieldPos(name) - 1;
  }
  char fieldType(int slot) const override {
    if (slot < 0 || slot >= t_.fieldCount()) return 'U';
    const char type = t_.field(slot + 1).type;
    return type == 'F' || type == 'I' || type == 'B' ? 'N' : type;
  }
  Value fieldValue(int slot) const override { return t_.fieldGet(slot + 1); }
  bool isDeleted() const override { return t_.deleted(); }
  uint32_t recordNumber() const override { return t_.recNo(); }

 private:
  Table& t_;
};

TableSpec FilterSpec() {
  TableSpec s;
  s.fields = {F("NAME", 'C', 12), F("CODE", 'N', 6),   F("AMOUNT", 'N', 10, 2),
              F("DAT", 'D', 8),   F("ACTIVE", 'L', 1), F("NOTES", 'M', 10)};
  s.indexes.push_back({"",
                       {{"UNAME", "UPPER(NAME)", "", false, false},
                        {"CODE", "CODE", "", false, false},
                        {"DAT", "DAT", "", false, false}}});
  return s;
}

struct Row {
  const char* name;
  double code, amount;
  Date dat;
  bool active;
  const char* notes;
  bool deleted;
};

const Row kRows[] = {
    {"Abc", 7, 12.5, Date::FromYmd(2024, 1, 31), true, "", false},
    {"abcd", 0, -3.25, Date(), false, "Glass panes, 6 mm", false},
    {"Éclat", 3, 0, Date::FromYmd(2023, 12, 1), true, "Line one\r\nLine two", false},
    {"Müller", 12, 999.99, Date::FromYmd(2024, 6, 30), false, "glass", true},
    {"", 1, 1000, Date::FromYmd(1999, 2, 28), true, "x", false},
    {"  lead", -4, 5.05, Date::FromYmd(2024, 2, 1), false, "", false},
    {"ZZ top", 3, 999.01, Date::FromYmd(2024, 1, 1), true, "GLASS", false},
    {"mid", 2, 50, Date::FromYmd(2024, 3, 15), false, "", true},
};

// Numeric field texts other writers leave, put straight into the file.
const char* const kOddAmounts[] = {"      1,50", "       abc", "     1e3  ", "     -0.00", "     12 3"};

class FilterRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.file("rows.dbf");
    CreateAndOpen(t_, path_, FilterSpec());
    for (const Row& r : kRows) {
      AppendRow(t_, {{"NAME", Value(r.name)},
                     {"CODE", Value(r.code)},
                     {"AMOUNT", Value(r.amount)},
                     {"DAT", Value(r.dat)},
                     {"ACTIVE", Value(r.active)},
                     {"NOTES", Value(r.notes)}});
      if (r.deleted) {
        ASSERT_TRUE(t_.deleteRecord());
        ASSERT_TRUE(t_.commit().ok());
      }
    }
    for (const char* amount : kOddAmounts) {
      AppendRow(t_, {{"NAME", Value("odd")}, {"CODE", Value(5)}});
      PatchAmount(t_.recNo(), amount);
    }
    ASSERT_TRUE(t_.unlock());
    t_.close();
    ASSERT_TRUE(t_.open(path_).ok());
  }
  void TearDown() override { SetDeletedHidden(false); }

  // Enough rows that a part of a tag is worth walking.
  void AddFillRows() {
    ASSERT_TRUE(t_.lockFile());
    for (int i = 0; i < 300; ++i) {
      ASSERT_TRUE(t_.append(false));
      ASSERT_TRUE(t_.fieldPut("NAME", Value("FILL" + std::to_string(i))));
      ASSERT_TRUE(t_.fieldPut("CODE", Value(100 + i)));
      ASSERT_TRUE(t_.fieldPut("DAT", Value(Date::FromYmd(2010, 1, 1).addDays(i))));
      ASSERT_TRUE(t_.fieldPut("ACTIVE", Value(i % 2 == 0)));
    }
    ASSERT_TRUE(t_.unlock());
  }

  // The header's length, bytes 8 and 9.
  uint32_t HeaderLength() {
    std::ifstream in(path_, std::ios::binary);
    unsigned char b[12] = {};
    in.read(reinterpret_cast<char*>(b), sizeof b);
    return b[8] | (b[9] << 8);
  }

  // Writes text over record r's AMOUNT bytes (record offset 1 + 12 + 6).
  void PatchAmount(uint32_t r, const char* text) {
    const uint32_t length = 1 + 12 + 6 + 10 + 8 + 1 + 10;
    const uint32_t header = HeaderLength();
    std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(header + (r - 1) * length + 1 + 12 + 6);
    f.write(text, 10);
  }

  // The records the evaluator passes, walking every record.
  std::set<uint32_t> Evaluated(const std::string& text, bool hideDeleted) {
    RowContext ctx(t_);
    t_.goTo(1);
    std::string error;
    std::optional<Expression> e = Expression::Compile(text, ctx, &error);
    EXPECT_TRUE(e) << text << ": " << error;
    std::set<uint32_t> out;
    for (uint32_t r = 1; e && r <= t_.recCount(); ++r) {
      t_.goTo(r);
      if (hideDeleted && t_.deleted()) continue;
      const Value v = e->evaluate(ctx);
      if (v.isLogic() && v.logic()) out.insert(r);
    }
    return out;
  }

  // The records the compiled condition passes on the stored bytes.
  std::set<uint32_t> Compiled(const std::string& text) {
    RowContext ctx(t_);
    t_.goTo(1);
    std::optional<Expression> e = Expression::Compile(text, ctx);
    if (!e) return {};
    RecordLayout layout;
    layout.fields = t_.fields();
    uint32_t at = 1;
    for (const FieldSpec& f : layout.fields) {
      layout.offsets.push_back(at);
      at += static_cast<uint32_t>(f.length);
    }
    layout.codePage = t_.codePage();
    auto memo = std::make_shared<MemoFile>();
    EXPECT_TRUE(memo->open(t_.memoPath(), MemoFile::Kind::kFpt, true, false).ok());
    layout.readMemo = [memo](uint32_t block, std::string* out) { return memo->read(block, out).ok(); };
    RecordCondition c(*e, layout);
    std::ifstream in(path_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint32_t header = HeaderLength();
    std::set<uint32_t> out;
    for (uint32_t r = 1; r <= t_.recCount(); ++r) {
      if (c.holds(bytes.data() + header + (r - 1) * at, r)) out.insert(r);
    }
    return out;
  }

  // The records a walk under the filter shows, in the order given.
  std::set<uint32_t> Walked(const std::string& text, int order) {
    EXPECT_TRUE(t_.setFilter(text).ok()) << text;
    EXPECT_TRUE(t_.setOrder(order));
    std::set<uint32_t> out;
    for (t_.goTop(); !t_.eof(); t_.skip(1)) out.insert(t_.recNo());
    std::set<uint32_t> back;
    for (t_.goBottom(); !t_.eof() && !t_.bof(); t_.skip(-1)) back.insert(t_.recNo());
    if (!t_.eof() && t_.bof()) back.insert(t_.recNo());
    EXPECT_EQ(out, back) << text << " backwards, order " << order;
    return out;
  }

  TempDir dir_;
  std::string path_;
  Table t_;
};

// Every field type and operator the filters use, the functions the list
// windows put around them, and the faults a row can raise.
const char* const kConditions[] = {
    // numbers, with the odd texts of other writers
    "AMOUNT > 999", "AMOUNT >= 12.5", "AMOUNT < 0", "AMOUNT = 0", "AMOUNT <> 0", "AMOUNT == 1.5", "CODE == 7",
    "CODE % 3 = 1", "AMOUNT / CODE > 1", "-AMOUNT < 5", "AMOUNT * 2 + CODE > 10", "AMOUNT - CODE <= 0", "AMOUNT = 1000",
    "ABS(AMOUNT) > 3", "INT(AMOUNT) = 999", "ROUND(AMOUNT, 0) = 13",
    // texts
    "UPPER(NAME) = 'AB'", "NAME = 'Ab'", "NAME == 'Abc'", "NAME == 'Abc         '", "UPPER(NAME) <> 'MID'",
    "'B' $ UPPER(NAME)", "'' $ NAME", "NAME = ''", "UPPER(NAME) < 'M'", "UPPER(NAME) >= 'M'", "UPPER(NAME) > 'ABC'",
    "UPPER(NAME) <= 'ABC'", "ALLTRIM(NAME) == 'Abc'", "TRIM(NAME) + '|' = 'Abc|'", "LTRIM(NAME) = 'lead'",
    "RTRIM(NAME) == '  lead'", "LOWER(NAME) = 'ab'", "NAME - 'x' = 'Abcx'", "SUBSTR(NAME, 2, 2) = 'bc'",
    "LEFT(NAME, 1) $ 'AEIOUaeiou'", "LEN(ALLTRIM(NAME)) > 3", "'é' $ NAME", "UPPER(NAME) = 'ÉC'", "NAME > 'Z'",
    "EMPTY(NAME)", "NAME + NAME = 'Abc'", "AT('c', NAME) = 3",
    // a text looked for in a name (beside letters not in ASCII, in the pad)
    "'CLAT' $ UPPER(NAME)", "'lat' $ LOWER(NAME)", "'Cl' $ NAME", "'CLAT' $ NAME", "'bc' $ LOWER(NAME)",
    "'b' $ UPPER(NAME)", "'B' $ LOWER(NAME)", "'c  ' $ NAME", "'EAD   ' $ UPPER(NAME)", "'  ' $ NAME",
    "'Abcdefghijklmnop' $ NAME", "'5' $ UPPER(NAME)", "'É' $ UPPER(NAME)",
    // dates
    "DAT > {^2024-01-31}", "DAT = {}", "EMPTY(DAT)", "DTOS(DAT) >= '2024'", "DTOS(DAT) = '        '",
    "YEAR(DAT) = 2023", "DAT - 30 < {^2024-01-01}", "DAT + 1 > DATE()", "DTOC(DAT) = '01'",
    "DAT <= {^2024-02-01} .AND. DAT >= {^2024-01-01}", "DAT - {^2024-01-01} > 10", "MONTH(DAT) = 1",
    "MAX(DAT, {^2024-02-15}) = {^2024-02-15}",
    // logicals
    "ACTIVE", ".NOT. ACTIVE", "!ACTIVE .AND. AMOUNT > 0", "ACTIVE .OR. CODE = 3", "ACTIVE = .T.", "ACTIVE <> .F.",
    "EMPTY(ACTIVE)",
    // memos
    "EMPTY(NOTES)", "'glass' $ LOWER(NOTES)", "LEN(NOTES) > 5", "NOTES = 'Line'", "UPPER(NOTES) == 'GLASS'",
    "'two' $ NOTES .AND. ACTIVE",
    // mixed types, faults, the row's own state
    "IIF(ACTIVE, AMOUNT, CODE) > 5", "IIF(ACTIVE, NAME, 'zz') = 'A'", "STR(CODE, 6) = '     7'", "VAL(NAME) > 0",
    "DELETED()", ".NOT. DELETED() .AND. RECNO() > 3", "NTRIM(CODE) $ '1 2 3'", "TRANSFORM(AMOUNT, '999.99') = ' 12'",
    "MAX(AMOUNT, CODE) > 10", "IIF(CODE > 2, DAT, {}) = {}", "IIF(ACTIVE, 1, 'x') = 1",
    "UPPER(IIF(ACTIVE, NAME, 'q')) = 'A'", "CODE = 3 .OR. 1 / CODE > 0.4", "STR(AMOUNT, 10, 2) > '    500'",
    "UPPER(NAME) = 'ZZ' .AND. CODE >= 3", "CODE >= 2 .AND. CODE <= 7", "7 > CODE", "{^2024-01-01} <= DAT",
    "CODE = 0 .AND. EMPTY(DAT)", "PADR(NAME, 3) = 'Abc'", "EMPTY(AMOUNT)"};

TEST_F(FilterRowsTest, CompiledConditionAgreesWithTheEvaluatorOnEveryRecord) {
  for (const char* text : kConditions) {
    EXPECT_EQ(Compiled(text), Evaluated(text, false)) << text;
  }
}

TEST_F(FilterRowsTest, WalksUnderTheFilterShowTheRowsTheEvaluatorPasses) {
  for (bool hide : {false, true}) {
    SetDeletedHidden(hide);
    for (const char* text : kConditions) {
      const std::set<uint32_t> expected = Evaluated(text, hide);
      for (int order = 0; order <= t_.orderCount(); ++order)
        EXPECT_EQ(Walked(text, order), expected) << text << " in order " << order << (hide ? ", deleted hidden" : "");
      EXPECT_EQ(t_.filterStats().passing, expected.size()) << text;
    }
  }
}

// A whole pass shared among threads (memos read in turns) finds the rows
// the evaluator passes, deleted ones hidden or not.
TEST_F(FilterRowsTest, APassSharedAmongThreadsFindsTheRowsTheEvaluatorPasses) {
  AddFillRows();
  SetParallelFilterPassFrom(0);
  for (bool hide : {false, true}) {
    SetDeletedHidden(hide);
    for (const char* text : kConditions) {
      const std::set<uint32_t> expected = Evaluated(text, hide);
      ASSERT_TRUE(t_.setFilter(text).ok()) << text;
      ASSERT_TRUE(t_.setOrder(0));
      EXPECT_EQ(t_.filterStats().passing, expected.size()) << text << (hide ? ", deleted hidden" : "");
      std::set<uint32_t> shown;
      for (t_.goTop(); !t_.eof(); t_.skip(1)) shown.insert(t_.recNo());
      EXPECT_EQ(shown, expected) << text << (hide ? ", deleted hidden" : "");
    }
  }
  SetParallelFilterPassFrom(uint64_t{16} << 20);
}

TEST_F(FilterRowsTest, ConditionsFixingATagsKeyWalkThatPartOfTheTag) {
  const struct {
    const char* condition;
    bool byIndex;
  } kCases[] = {
      {"UPPER(NAME) = 'AB'", true},
      {"UPPER(NAME) >= 'M' .AND. ACTIVE", true},
      {"CODE >= 2 .AND. CODE <= 7", true},
      {"7 > CODE", true},
      {"DAT <= {^2024-02-01} .AND. DAT >= {^2024-01-01}", true},
      {"CODE = 0", true},
      {"UPPER(NAME) = 'ÉC'", false},  // not ASCII: stored bytes and texts order apart
      {"NAME = 'Ab'", false},         // no tag on NAME itself
      {"CODE = 3 .OR. CODE = 4", false},
      {"UPPER(NAME) = ''", false},
  };
  AddFillRows();
  for (const auto& c : kCases) {
    const std::set<uint32_t> expected = Evaluated(c.condition, false);
    EXPECT_EQ(Walked(c.condition, 1), expected) << c.condition;
    const FilterStats stats = t_.filterStats();
    EXPECT_TRUE(stats.known) << c.condition;
    EXPECT_EQ(stats.byIndex, c.byIndex) << c.condition;
    EXPECT_EQ(stats.passing, expected.size()) << c.condition;
  }
  // A scope on the order: its part alone is read, and the rows outside it
  // are found when the scope goes.
  ASSERT_TRUE(t_.setFilter("ACTIVE .OR. CODE > 200").ok());
  ASSERT_TRUE(t_.setOrder("CODE"));
  ASSERT_TRUE(t_.setScope(ScopeEnd::kTop, Value(2)) && t_.setScope(ScopeEnd::kBottom, Value(7)));
  std::set<uint32_t> scoped;
  for (t_.goTop(); !t_.eof(); t_.skip(1)) scoped.insert(t_.recNo());
  EXPECT_TRUE(t_.filterStats().byIndex);
  std::set<uint32_t> expected;
  for (uint32_t r : Evaluated("ACTIVE .OR. CODE > 200", false)) {
    t_.goTo(r);
    const double code = t_.fieldGet("CODE").number();
    if (code >= 2 && code <= 7) expected.insert(r);
  }
  EXPECT_EQ(scoped, expected);
  t_.clearScope();
  std::set<uint32_t> all;
  for (t_.goTop(); !t_.eof(); t_.skip(1)) all.insert(t_.recNo());
  EXPECT_EQ(all, Evaluated("ACTIVE .OR. CODE > 200", false));
}

TEST_F(FilterRowsTest, RowsAreFoundOnceUntilTheTableChanges) {
  ASSERT_TRUE(t_.setFilter("AMOUNT > 100").ok());
  ASSERT_TRUE(t_.setOrder("UNAME"));
  // Past the clock tick of the writes above, so nothing is left to doubt.
  usleep(60'000);
  t_.goTop();
  t_.goBottom();
  t_.skip(-1);
  EXPECT_EQ(t_.filterStats().passes, 1u);
  EXPECT_LE(t_.filterStats().bytes, (t_.recCount() + 63) / 64 * 8);
  // This object's own commit shows at once.
  ASSERT_TRUE(t_.lockRecord(1) && t_.goTo(1));
  ASSERT_TRUE(t_.fieldPut("AMOUNT", Value(500.0)));
  ASSERT_TRUE(t_.unlock());
  std::set<uint32_t> shown;
  for (t_.goTop(); !t_.eof(); t_.skip(1)) shown.insert(t_.recNo());
  EXPECT_TRUE(shown.count(1));
  EXPECT_EQ(shown, Evaluated("AMOUNT > 100", false));
}

TEST_F(FilterRowsTest, AChangeByAnotherProcessShowsUnderTheFilter) {
  ASSERT_TRUE(t_.setFilter("AMOUNT > 100").ok());
  usleep(60'000);
  std::set<uint32_t> before;
  for (t_.goTop(); !t_.eof(); t_.skip(1)) before.insert(t_.recNo());
  ASSERT_FALSE(before.count(1));
  ASSERT_TRUE(before.count(4));
  // A field no tag holds, in one record that starts to pass and one that
  // stops, and an append.
  const pid_t pid = fork();
  if (pid == 0) {
    Table other;
    if (!other.open(path_).ok()) _exit(1);
    if (!other.lockRecord(1) || !other.goTo(1) || !other.fieldPut("AMOUNT", Value(150.0))) _exit(2);
    if (!other.lockRecord(4) || !other.goTo(4) || !other.fieldPut("AMOUNT", Value(1.0))) _exit(3);
    if (!other.unlock()) _exit(4);
    if (!other.append() || !other.fieldPut("AMOUNT", Value(777.0)) || !other.unlock()) _exit(5);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (int order : {0, 1}) {
    ASSERT_TRUE(t_.setOrder(order));
    std::set<uint32_t> after;
    for (t_.goTop(); !t_.eof(); t_.skip(1)) after.insert(t_.recNo());
    EXPECT_TRUE(after.count(1)) << order;
    EXPECT_FALSE(after.count(4)) << order;
    EXPECT_TRUE(after.count(t_.recCount())) << order;
    EXPECT_EQ(after, Evaluated("AMOUNT > 100", false)) << order;
  }
}

std::string Trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// A walk in record order over known rows reads records a block at a time;
// what another writer changed meanwhile (a field the filter does not name),
// and what a lock reads afresh, still show as they are stored.
TEST_F(FilterRowsTest, AWalkOverKnownRowsReadsWhatAnotherWriterChangedMeanwhile) {
  AddFillRows();
  ASSERT_TRUE(t_.setFilter("CODE >= 100").ok());
  usleep(60'000);
  ASSERT_TRUE(t_.setOrder(0));
  t_.goBottom();  // every row known
  std::vector<uint32_t> rows;
  for (t_.goTop(); !t_.eof(); t_.skip(1)) rows.push_back(t_.recNo());
  ASSERT_GT(rows.size(), 20u);
  Table other;
  ASSERT_TRUE(other.open(path_).ok());
  for (int round = 0; round < 2; ++round) {
    t_.goTop();
    for (size_t i = 0; i < rows.size(); ++i, t_.skip(1)) {
      ASSERT_EQ(t_.recNo(), rows[i]);
      const std::string name = "R" + std::to_string(round) + "N" + std::to_string(i);
      if (i % 5 == 0) {
        // Another writer changes a row further on; the next rows are read
        // after it.
        const uint32_t later = rows[std::min(i + 2, rows.size() - 1)];
        ASSERT_TRUE(other.lockRecord(later) && other.goTo(later) &&
                    other.fieldPut("NAME", Value("X" + std::to_string(round) + "_" + std::to_string(later))) &&
                    other.unlock());
      }
      if (i % 5 == 2) {
        EXPECT_EQ(Trimmed(t_.fieldGet("NAME").text()), "X" + std::to_string(round) + "_" + std::to_string(rows[i]))
            << i;
      }
      if (i % 7 == 3) {
        // Changed by the other writer, then locked here: the lock reads it afresh.
        ASSERT_TRUE(other.lockRecord(rows[i]) && other.goTo(rows[i]) && other.fieldPut("NAME", Value(name)) &&
                    other.unlock());
        ASSERT_TRUE(t_.lockRecord(rows[i]));
        EXPECT_EQ(Trimmed(t_.fieldGet("NAME").text()), name) << i;
        ASSERT_TRUE(t_.unlock());
      }
    }
    usleep(60'000);
  }
}

// A table made again over an open one (as a report's template is) cuts its
// file: a walk under a filter on the open one reads no row past the count
// the header now gives, and does not fault where the file is gone.
TEST_F(FilterRowsTest, AWalkReadsNoRowPastTheCountOfATableMadeAgainOverIt) {
  AddFillRows();  // rows over several pages of the file
  ASSERT_TRUE(t_.setFilter("CODE >= 0 .OR. CODE < 0").ok());
  ASSERT_TRUE(t_.setOrder(0));
  t_.goTop();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(t_.skip(1));
  ASSERT_FALSE(t_.eof());
  TableSpec again = FilterSpec();
  again.indexes.clear();
  CreateOptions over;
  over.overwrite = true;
  ASSERT_TRUE(Table::Create(path_, again, over).ok());
  std::vector<uint32_t> shown;
  for (int i = 0; i < 400 && !t_.eof(); ++i) {
    t_.skip(1);
    if (!t_.eof()) shown.push_back(t_.recNo());
  }
  EXPECT_EQ(shown, std::vector<uint32_t>{});
  EXPECT_EQ(t_.recCount(), 0u);
  t_.goBottom();
  EXPECT_TRUE(t_.eof() && t_.bof());
}

TEST_F(FilterRowsTest, ASelectiveRelationShowsTheFilteredRowsOfEachKey) {
  AddFillRows();
  const char* const kCondition = "ACTIVE .OR. AMOUNT > 100";
  ASSERT_TRUE(t_.setFilter(kCondition).ok());
  ASSERT_TRUE(t_.setOrder("CODE"));
  // Rows known for a scope no relation asks for, then the relation's own.
  ASSERT_TRUE(t_.setScope(ScopeEnd::kTop, Value(2)) && t_.setScope(ScopeEnd::kBottom, Value(2)));
  t_.goTop();
  ASSERT_TRUE(t_.filterStats().byIndex);
  TableSpec keys;
  keys.fields = {F("CODE", 'N', 6)};
  Table parent;
  CreateAndOpen(parent, dir_.file("keys.dbf"), keys);
  for (double code : {3.0, 5.0, 7.0, 12.0, 99.0, 104.0}) AppendRow(parent, {{"CODE", Value(code)}});
  ASSERT_TRUE(parent.unlock());
  ASSERT_TRUE(parent.setRelation(t_, "CODE", true).ok());
  for (parent.goTop(); !parent.eof(); parent.skip(1)) {
    const double code = parent.fieldGet("CODE").number();
    std::set<uint32_t> shown;
    for (; !t_.eof(); t_.skip(1)) shown.insert(t_.recNo());
    std::set<uint32_t> expected;
    for (uint32_t r : Evaluated(kCondition, false)) {
      t_.goTo(r);
      if (t_.fieldGet("CODE").number() == code) expected.insert(r);
    }
    EXPECT_EQ(shown, expected) << code;
  }
  parent.clearRelations();
}

TEST(FilterKeyRangeTest, RangesHoldEveryRowTheConditionPasses) {
  struct Ctx final : EvalContext {
    int resolveField(std::string_view, std::string_view name) const override {
      return name == "NAME" ? 0 : name == "CODE" ? 1 : name == "DAT" ? 2 : -1;
    }
    char fieldType(int slot) const override { return "CND"[slot]; }
    Value fieldValue(int slot) const override {
      return slot == 0 ? Value("x") : slot == 1 ? Value(0.0) : Value(Date());
    }
    bool isDeleted() const override { return false; }
    uint32_t recordNumber() const override { return 1; }
  } ctx;
  const struct {
    const char* condition;
    const char* key;
    CdxKeyKind kind;
    std::optional<std::string> low, high;
    bool none;
  } kCases[] = {
      {"UPPER(NAME) = 'AB'", "UPPER(NAME)", CdxKeyKind::kCharacter, "AB", "AB", false},
      {"UPPER(NAME) >= 'M' .AND. CODE > 1", "UPPER(NAME)", CdxKeyKind::kCharacter, "M", std::nullopt, false},
      {"UPPER(NAME) < 'M'", "UPPER(NAME)", CdxKeyKind::kCharacter, std::nullopt, "M", false},
      {"NAME = 'AB'", "UPPER(NAME)", CdxKeyKind::kCharacter, {}, {}, true},
      {"'AB' = UPPER(NAME)", "UPPER(NAME)", CdxKeyKind::kCharacter, {}, {}, true},
      {"UPPER(NAME) = 'AB' .OR. CODE = 1", "UPPER(NAME)", CdxKeyKind::kCharacter, {}, {}, true},
      {"SUBSTR(NAME, 2) = 'AB'", "SUBSTR(NAME, 2)", CdxKeyKind::kCharacter, {}, {}, true},
      {"NAME = 'ABCDEFGHIJKLM'", "NAME", CdxKeyKind::kCharacter, {}, {}, true},  // longer than the key
      {"CODE >= 5 .AND. CODE <= 9", "CODE", CdxKeyKind::kNumeric, CdxNumericKey(5), CdxNumericKey(9), false},
      {"5 < CODE", "CODE", CdxKeyKind::kNumeric, CdxNumericKey(5), std::nullopt, false},
      {"CODE = 0", "CODE", CdxKeyKind::kNumeric, CdxNumericKey(-0.0), CdxNumericKey(0.0), false},
      {"DAT = {^2024-01-31}", "DAT", CdxKeyKind::kDate, CdxDateKey(Date::FromYmd(2024, 1, 31)),
       CdxDateKey(Date::FromYmd(2024, 1, 31)), false},
  };
  for (const auto& c : kCases) {
    const std::optional<Expression> cond = Expression::Compile(c.condition, ctx);
    const std::optional<Expression> key = Expression::Compile(c.key, ctx);
    ASSERT_TRUE(cond && key) << c.condition;
    const std::optional<KeyRange> r = FilterKeyRange(*cond->program(), *key->program(), c.kind, 12);
    if (c.none) {
      EXPECT_FALSE(r) << c.condition;
      continue;
    }
    ASSERT_TRUE(r) << c.condition;
    EXPECT_EQ(r->low, c.low) << c.condition;
    EXPECT_EQ(r->high, c.high) << c.condition;
  }
}

}  // namespace table_filter_rows_test
}  // namespace xbase
