// Layouts that read but do not fit their work tables: a missing table or
// field, an expression that does not compile, names that lead nowhere. Each
// gives a message naming the layout, the element and the fault, and no
// output is written.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <type_traits>

#include "platform/report/report.h"
#include "platform/report/work_data.h"
#include "platform/xbase/table.h"
#include "tests/platform/report/report_fixture.h"

using namespace report_test;

namespace {

// A file that cannot be opened reads as an empty string, just as an empty file does, so comparing
// the result with known text also fails when the file is gone.
std::string Slurp(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// WriteOnly empties an existing file first, so a second Spill to the same path replaces the
// content. The ASSERT needs a void function and leaves only this helper: the calling test runs on
// after a failure here. The file closes when f goes, so the caller can read it back at once.
void Spill(const std::string& path, const std::string& text) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.data(), static_cast<qint64>(text.size()));
}

// Each test gets a fresh folder with the tables of both example layouts, so a test can damage or
// lock its files without another noticing.
class Binding : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    folder_ = dir_.path().toStdString();
    WriteTable(folder_ + "/repsoh.dbf", StockRows(3, {"Annealed"}));
    WriteInvoiceTables(folder_, 1, 2);
  }

  // An example layout with one text replaced, saved as name in the folder.
  std::string variant(const std::string& example, const std::string& from, const std::string& to,
                      const std::string& name = "repsoh.rpt") {
    std::string text = Slurp(ExampleLayout(example));
    // Only the first match is replaced. That is why some cases quote neighbouring text, such as
    // "reset" after "expression": QTY alone could match an earlier element.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE does not stop the function, and replace at npos would throw std::out_of_range.
    // Without a match the example is saved unchanged and the test is already marked as failed.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    // Messages name the layout by this file name, not by the example it came from, so the invoice
    // cases too are reported as "repsoh.rpt". A later call with the same name overwrites the
    // earlier variant.
    const std::string path = folder_ + "/" + name;
    Spill(path, text);
    return path;
  }

  // Removes the folder with everything in it when the test object goes; folder_ is only its path
  // as a string.
  QTemporaryDir dir_;
  std::string folder_;
};

struct FaultCase {
  const char* name;
  const char* example;
  std::string from, to;
  // Fragments that must all occur somewhere in the message, in no set order; the text between them
  // is left open.
  std::vector<std::string> expected;
};

TEST_F(Binding, LayoutsThatDoNotFitTheirTablesNameTheFault) {
  const FaultCase cases[] = {
      {"missing table",
       "grouped_list.rpt",
       "\"repsoh.dbf\"",
       "\"repsoq.dbf\"",
       {"source STOCK: work table \"repsoq.dbf\" not found in"}},
      {"missing field",
       "grouped_list.rpt",
       "\"field\": \"QTY\"",
       "\"field\": \"QTYX\"",
       {"detail of STOCK, element \"qty\": field \"QTYX\" is not in work table \"repsoh.dbf\" (STOCK)"}},
      {"expression that does not compile",
       "grouped_list.rpt",
       "\"expression\": \"QTY * PRICE\", \"picture\"",
       "\"expression\": \"QTY * PRICEX\", \"picture\"",
       {"detail of STOCK, element \"value\":", "Unknown name \"PRICEX\"", "in \"QTY * PRICEX\""}},
      {"expression of mixed types",
       "grouped_list.rpt",
       "\"expression\": \"QTY * PRICE\", \"picture\"",
       "\"expression\": \"QTY + PRODUCT\", \"picture\"",
       {"detail of STOCK, element \"value\":"}},
      {"print condition that is not logical",
       "grouped_list.rpt",
       "\"printWhen\": \"QTY < REORDER\"",
       "\"printWhen\": \"QTY - REORDER\"",
       {"element \"low\", printWhen:", "must be logical"}},
      {"group expression that does not compile",
       "grouped_list.rpt",
       "\"expression\": \"DEPT\",",
       "\"expression\": \"DEPT +\",",
       {"group dept:"}},
      {"total over a missing field",
       "grouped_list.rpt",
       "\"expression\": \"QTY\", \"reset\": \"dept\"",
       "\"expression\": \"QTYX\", \"reset\": \"dept\"",
       {"total deptQty:", "Unknown name \"QTYX\""}},
      {"total reset on nothing",
       "grouped_list.rpt",
       "\"reset\": \"dept\"",
       "\"reset\": \"depot\"",
       {"total deptQty: reset \"depot\" is not report, page, parent"}},
      {"unknown total",
       "grouped_list.rpt",
       "\"total\": \"deptQty\"",
       "\"total\": \"deptQuantity\"",
       {"footer of group dept, element \"deptQtyTotal\": unknown total \"deptQuantity\""}},
      {"unknown variable",
       "grouped_list.rpt",
       "\"variable\": \"head2\"",
       "\"variable\": \"heading\"",
       {"page header, element 2 (variable): unknown variable \"heading\""}},
      {"total named like a field",
       "grouped_list.rpt",
       "\"name\": \"allQty\"",
       "\"name\": \"qty\"",
       {"total qty: a field of STOCK has the same name"}},
      {"sort that does not compile",
       "grouped_list.rpt",
       "\"sort\": \"DEPT\"",
       "\"sort\": \"DEPT(\"",
       {"source STOCK, sort:"}},
      {"detail whose master is missing",
       "invoice.rpt",
       "\"master\": \"OECUT\"",
       "\"master\": \"OECUTS\"",
       {"source OEITEM: its master \"OECUTS\" is not a source"}},
      {"link keys of two types",
       "invoice.rpt",
       "\"master\": \"OECUT\", \"key\": \"ORDER\"",
       "\"master\": \"OECUT\", \"key\": \"ORDER\", \"masterKey\": \"CLIENT\"",
       {"source OEITEM, key: the key is of type N but the master's key of type C"}},
      {"field of a source that is not a master",
       "invoice.rpt",
       "\"field\": \"OECUT->PREVBAL\"",
       "\"field\": \"OESERV->COST\"",
       {"footer of OEITEM, element \"delivery\": field \"OESERV->COST\" is not in"}},
  };
  // Every round reuses the same layout and output paths. A failed ASSERT ends the whole test, so
  // the cases after it do not run.
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string layout = variant(c.example, c.from, c.to);
    const std::string out = folder_ + "/out.pdf";
    // Written anew each round, so a file spoiled by one case cannot affect the check of the next.
    Spill(out, "the last good print");
    report::Report r;
    // These faults leave a layout that still parses, so open succeeds; they show only when connect
    // holds the layout against the tables.
    const report::Status opened = r.open(layout, folder_);
    ASSERT_TRUE(opened.ok()) << opened.message();
    const report::Status s = r.connect();
    ASSERT_FALSE(s.ok());
    // rfind with position 0 can match only at the very start, so this checks a prefix: 0 when the
    // message begins with it, npos otherwise.
    EXPECT_EQ(s.message().rfind("Layout \"repsoh.rpt\": ", 0), 0u) << s.message();
    for (const std::string& e : c.expected) EXPECT_NE(s.message().find(e), std::string::npos) << s.message();
    // Nothing comes out, and an earlier file stays as it was.
    EXPECT_FALSE(r.exportTo(report::ExportKind::kPdf, out).ok());
    // Catches a file that was emptied or removed as well as one that was overwritten.
    EXPECT_EQ(Slurp(out), "the last good print");
  }
}

TEST_F(Binding, ADamagedLayoutIsNotValidAndCannotConnect) {
  const std::string layout = folder_ + "/broken.rpt";
  // Keeps the first 400 bytes, so the text breaks off before its structures are closed.
  Spill(layout, Slurp(ExampleLayout("grouped_list.rpt")).substr(0, 400));
  report::Report r;
  const report::Status s = r.open(layout, folder_);
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(s.message().rfind("Layout \"broken.rpt\" does not parse:", 0), 0u) << s.message();
  EXPECT_FALSE(r.isValid());
  EXPECT_FALSE(r.connect().ok());
  EXPECT_FALSE(r.print().ok());
}

TEST_F(Binding, WorkTablesAreFoundWhateverTheirLetterCase) {
  // The data folder holds "repsoh.dbf"; the layout asks for "REPSOH.DBF".
  const std::string layout = variant("grouped_list.rpt", "\"repsoh.dbf\"", "\"REPSOH.DBF\"");
  report::Report r;
  ASSERT_TRUE(r.open(layout, folder_).ok());
  const report::Status s = r.connect();
  EXPECT_TRUE(s.ok()) << s.message();
}

TEST_F(Binding, ALayoutNamesATableNeverAPlace) {
  // A folder in the file name does not lead out of the report data folder.
  QTemporaryDir other;
  // The table really exists at that place, so following the path would make connect succeed. The
  // failure, with folder_ in its message, shows that only the data folder was searched.
  WriteTable(other.path().toStdString() + "/elsewhere.dbf", StockRows(1, {"X"}));
  const std::string layout =
      variant("grouped_list.rpt", "\"repsoh.dbf\"", "\"" + other.path().toStdString() + "/elsewhere.dbf\"");
  report::Report r;
  ASSERT_TRUE(r.open(layout, folder_).ok());
  const report::Status s = r.connect();
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find("not found in " + folder_), std::string::npos) << s.message();
}

// The work rows are held packed; every kind of value reads back as it went
// in, on the row it belongs to, and no row gives the blanks of the fields.
TEST(WorkRows, EveryKindOfValueReadsBackFromItsRow) {
  report::SourceRows rows;
  // Name, type, width and decimals. The widths do not cut or pad what is stored: NAME is 5 wide,
  // yet the rows below expect 300 characters and an empty text back unchanged.
  rows.fields = {{"NAME", 'C', 5, 0}, {"QTY", 'N', 6, 2}, {"DAY", 'D', 8, 0}, {"OK", 'L', 1, 0}, {"NOTE", 'M', 10, 0}};
  // The note's length is given as 21 because a plain literal would end at its NUL, after 9 bytes.
  // The column types do not bind the values either: NOTE holds a text, a nil and an array in turn.
  const std::vector<std::vector<runtime::Value>> in = {
      {runtime::Value("ab   "), runtime::Value(-1.25), runtime::Value(runtime::Date::FromYmd(2024, 2, 29)),
       runtime::Value(true), runtime::Value(std::string("two\nlines\0with a zero", 21))},
      {runtime::Value(""), runtime::Value(0.0), runtime::Value(runtime::Date()), runtime::Value(false),
       runtime::Value()},
      {runtime::Value(std::string(300, 'x')), runtime::Value(1e15), runtime::Value(runtime::Date::FromYmd(1900, 1, 1)),
       runtime::Value(false), runtime::Value(runtime::Array{runtime::Value(1)})},
  };
  for (const auto& row : in) rows.append(row);
  // Done before the first read, so the checks below run against the shrunk storage.
  rows.shrink();
  ASSERT_EQ(rows.size(), 3u);
  for (size_t r = 0; r < in.size(); ++r) {
    // value() takes only a field index; the row it reads from is the one set here.
    rows.current = static_cast<int>(r);
    for (size_t f = 0; f < in[r].size(); ++f) {
      const runtime::Value got = rows.value(static_cast<int>(f));
      // For a nil this is the whole check, as none of the branches below applies to it.
      EXPECT_EQ(got.kind(), in[r][f].kind()) << r << "," << f;
      const runtime::Value& want = in[r][f];
      if (want.isText()) {
        EXPECT_EQ(got.text(), want.text()) << r << "," << f;
      }
      if (want.isNumber()) {
        // Compared exactly, with no tolerance: -1.25 and 1e15 are both exact as doubles, so any
        // rounding to the field's 6 digits and 2 decimals would show.
        EXPECT_EQ(got.number(), want.number()) << r << "," << f;
      }
      if (want.isDate()) {
        EXPECT_EQ(got.date().julian(), want.date().julian()) << r << "," << f;
      }
      if (want.isLogic()) {
        EXPECT_EQ(got.logic(), want.logic()) << r << "," << f;
      }
      // Only the element count is compared, not the element itself.
      if (want.isArray()) {
        EXPECT_EQ(got.array().size(), 1u) << r << "," << f;
      }
    }
  }
  // With no current row the blanks come from the field definitions: five spaces for the 5-wide
  // NAME, 0 for QTY. Index 9 lies past the five fields and gives nil.
  rows.current = -1;
  EXPECT_EQ(rows.value(0).text(), "     ");
  EXPECT_EQ(rows.value(1).number(), 0);
  EXPECT_TRUE(rows.value(9).isNil());
}

}  // namespace

namespace {

// One status type runs through the layers: a work table the engine refuses
// to open keeps the engine's code (a table held elsewhere is a lock error),
// with the report kit's message around the engine's.
TEST_F(Binding, AWorkTableTheEngineRefusesKeepsTheEnginesCode) {
  // Checked at compile time: with a single type, the engine's code can pass through the report
  // layer without being translated.
  static_assert(std::is_same_v<report::Status, xbase::Status>);
  report::Source source;
  source.alias = "STOCK";
  source.file = "repsoh.dbf";
  report::SourceRows rows;
  xbase::Table holder;
  xbase::OpenOptions exclusive;
  // An exclusive open keeps others out, even within this process, so the load below meets a lock.
  exclusive.shared = false;
  ASSERT_TRUE(holder.open(folder_ + "/repsoh.dbf", exclusive).ok());
  const report::Status held = report::LoadSourceRows(source, "repsoh.rpt", folder_, &rows);
  // Must come before the last load of this test, which opens the same table and expects success.
  holder.close();
  EXPECT_EQ(held.code(), xbase::Code::kLocked) << held.message();
  EXPECT_EQ(
      held.message().rfind("Layout \"repsoh.rpt\": source STOCK: work table \"repsoh.dbf\" cannot be opened: ", 0), 0u)
      << held.message();

  source.file = "nowhere.dbf";
  const report::Status missing = report::LoadSourceRows(source, "repsoh.rpt", folder_, &rows);
  EXPECT_EQ(missing.code(), xbase::Code::kNotFound);
  EXPECT_STREQ(missing.caption(), "Not found");
  // Back to the first table, now released: the same rows object loads after two failed attempts.
  source.file = "repsoh.dbf";
  EXPECT_TRUE(report::LoadSourceRows(source, "repsoh.rpt", folder_, &rows).ok());
}

}  // namespace
