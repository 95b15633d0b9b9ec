// Every framework table class against a table made from its own
// description: how it opens, what it publishes, and a record round trip.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "peldll/tables/cg_stock.h"
#include "peldll/tables/corvan_glass_stock.h"
#include "peldll/tables/diary.h"
#include "peldll/tables/diction.h"
#include "peldll/tables/glob_set.h"
#include "peldll/tables/impcsv.h"
#include "peldll/tables/letter.h"
#include "peldll/tables/loan_book.h"
#include "peldll/tables/mm_score.h"
#include "peldll/tables/post_code.h"
#include "peldll/tables/reports.h"
#include "peldll/tables/sec_men.h"
#include "peldll/tables/span1288.h"
#include "peldll/tables/supplier.h"
#include "peldll/tables/table_a4.h"
#include "peldll/tables/tables.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"
#include "table_fixture.h"

namespace peldll {
namespace {

using testing::TableFolders;

struct ClassCase {
  const char* name;
  const TableDesc& desc;
  std::function<std::unique_ptr<TableObject>(const OpenArgs&)> make;
  int recordLength;      // 0: no length fixed
  bool shared;
  const char* orderTag;  // the order selected after opening; "" none
};

template <class T>
std::function<std::unique_ptr<TableObject>(const OpenArgs&)> Maker() {
  return [](const OpenArgs& a) { return std::make_unique<T>(a); };
}

const std::vector<ClassCase>& Cases() {
  static const std::vector<ClassCase> cases = {
      {"Tables", Tables::Description(), Maker<Tables>(), 4983, true, "Title"},
      {"Post_Code", Post_Code::Description(), Maker<Post_Code>(), 43, true, "PCODE"},
      {"GlobSet", GlobSet::Description(), Maker<GlobSet>(), 124, true, "Userref"},
      {"SecMen", SecMen::Description(), Maker<SecMen>(), 85, true, "payno"},
      {"Reports", Reports::Description(), Maker<Reports>(), 184, true, "title"},
      {"DICTION", DICTION::Description(), Maker<DICTION>(), 81, true, "DNAME"},
      {"MMScore", MMScore::Description(), Maker<MMScore>(), 97, true, "user"},
      {"Diary", Diary::Description(), Maker<Diary>(), 114, true, "DTRAN"},
      {"Letter", Letter::Description(), Maker<Letter>(), 352, true, "LSTNAME"},
      {"LoanBook", LoanBook::Description(), Maker<LoanBook>(), 320, true, "LBNAME"},
      {"CGStock", CGStock::Description(), Maker<CGStock>(), 86, true, "productref"},
      {"CorvanGlassStock", CGStock::Description(), Maker<CorvanGlassStock>(), 86, true, "productref"},
      {"Supplier", Supplier::Description(), Maker<Supplier>(), 0, true, "SSREFNUM"},
      {"TableA4", TableA4::Description(), Maker<TableA4>(), 125, true, "region"},
      {"Span1288", Span1288::Description(), Maker<Span1288>(), 566, false, ""},
      {"impcsv", impcsv::Description(), Maker<impcsv>(), 10501, false, ""},
  };
  return cases;
}

std::string FolderOf(const TableDesc& desc, const TableFolders& f) {
  return desc.folder == Folder::Report ? f.rep : f.data;
}

// A value that every column of that type and width holds.
runtime::Value Sample(const xbase::FieldSpec& field, int salt) {
  switch (field.type) {
    case 'C': return runtime::Value(runtime::Left("Q" + std::to_string(salt) + "xyz", field.length));
    case 'N': return runtime::Value(field.decimals >= 2 ? 7.25 : 7.0);
    case 'D': return runtime::Value(runtime::Date::FromYmd(2024, 3, 15));
    case 'L': return runtime::Value(true);
    case 'M': return runtime::Value("notes of row " + std::to_string(salt));
  }
  return {};
}

int RecordLength(const TableDesc& desc) {
  int n = 1;
  for (const ColumnDesc& c : desc.columns) n += c.width;
  return n;
}

TEST(TableClasses, OpenWithTheirDefaults) {
  for (const ClassCase& c : Cases()) {
    TableFolders f;
    std::string path = f.Create(c.desc, FolderOf(c.desc, f));
    std::unique_ptr<TableObject> t = c.make({});
    ASSERT_TRUE(t->isOpen()) << c.name << ": " << t->status().message();
    EXPECT_EQ(t->table().shared(), c.shared) << c.name;
    EXPECT_FALSE(t->table().readOnly()) << c.name;
    EXPECT_TRUE(runtime::SameName(t->table().orderName(), c.orderTag)) << c.name << ": " << t->table().orderName();
    EXPECT_EQ(t->cDBFPath, FolderOf(c.desc, f)) << c.name;
    EXPECT_EQ(t->label().name, c.desc.className) << c.name;
    EXPECT_EQ(t->label().caption, c.desc.className) << c.name;
    EXPECT_EQ(t->label().helpContext, c.desc.className) << c.name;
    EXPECT_EQ(t->label().description, "") << c.name;
    if (c.recordLength) {
      EXPECT_EQ(RecordLength(c.desc), c.recordLength) << c.name;
    }
    // The structure the file was made from is what the engine checks it against.
    xbase::Status s = t->table().checkStructure(c.desc.Spec());
    EXPECT_TRUE(s.ok()) << c.name << ": " << s.message();
  }
}

TEST(TableClasses, PublishOneFieldDescAndIndexList) {
  for (const ClassCase& c : Cases()) {
    TableFolders f;
    f.Create(c.desc, FolderOf(c.desc, f));
    std::unique_ptr<TableObject> t = c.make({});
    std::vector<FieldDescEntry> fields = t->FieldDesc();
    ASSERT_EQ(static_cast<int>(fields.size()), t->fieldCount()) << c.name;
    for (int i = 1; i <= t->fieldCount(); ++i) {
      const FieldDescEntry& e = fields[static_cast<size_t>(i - 1)];
      EXPECT_EQ(e.name, t->field(i).name) << c.name << " column " << i;
      EXPECT_EQ(e.symbol, e.name) << c.name << ": no framework column has an alias";
      EXPECT_EQ(t->columnFormat(i).type, t->field(i).type) << c.name << " " << e.name;
    }
    int tags = 0;
    for (const IndexListEntry& index : t->IndexList()) {
      EXPECT_EQ(index.folder, "") << c.name;
      for (const IndexOrderEntry& o : index.orders) {
        EXPECT_TRUE(o.flag) << c.name;
        ++tags;
        EXPECT_TRUE(t->setOrder(o.tag)) << c.name << ": tag " << o.tag << " is open";
      }
    }
    EXPECT_EQ(t->orderCount(), tags) << c.name;
  }
}

// RecordGet of a filled row, RecordPut into a fresh row of another copy of
// the table: every non-empty value arrives.
TEST(TableClasses, RoundTripARecordThroughTheRecordArray) {
  for (const ClassCase& c : Cases()) {
    TableFolders f;
    f.Create(c.desc, FolderOf(c.desc, f));
    std::string other = f.root + "copy/";
    std::filesystem::create_directories(other);
    std::string copyPath = f.Create(c.desc, other);

    std::unique_ptr<TableObject> source = c.make({});
    ASSERT_TRUE(source->isOpen()) << c.name;
    ASSERT_TRUE(source->table().append()) << c.name;
    for (int i = 1; i <= source->fieldCount(); ++i) {
      ASSERT_TRUE(source->fieldPut(i, Sample(source->field(i), i)))
          << c.name << " " << source->field(i).name << ": " << source->status().message();
    }
    ASSERT_TRUE(source->table().commit().ok()) << c.name;
    RecordArray row = source->RecordGet();
    ASSERT_EQ(static_cast<int>(row.size()), source->fieldCount()) << c.name;

    std::unique_ptr<TableObject> target = c.make({.file = copyPath});
    ASSERT_TRUE(target->isOpen()) << c.name << ": " << target->status().message();
    EXPECT_EQ(target->cDBFPath, other) << c.name << ": a file text elsewhere replaces the folder";
    ASSERT_TRUE(target->table().append()) << c.name;
    target->RecordPut(row);
    ASSERT_TRUE(target->table().commit().ok()) << c.name;
    RecordArray back = target->RecordGet();
    ASSERT_EQ(back.size(), row.size()) << c.name;
    for (size_t i = 0; i < row.size(); ++i) {
      EXPECT_EQ(back[i].first, row[i].first) << c.name;
      EXPECT_TRUE(runtime::ExactEqual(back[i].second, row[i].second)) << c.name << " " << row[i].first;
    }
  }
}

TEST(TableClasses, WithoutTheirIndexFileOpenInNaturalOrder) {
  for (const ClassCase& c : Cases()) {
    if (c.desc.indexes.empty()) continue;
    TableFolders f;
    xbase::TableSpec spec = c.desc.Spec();
    spec.indexes.clear();
    ASSERT_TRUE(xbase::Table::Create(f.data + GetcNameRule(c.desc.file), spec).ok()) << c.name;
    std::unique_ptr<TableObject> t = c.make({});
    ASSERT_TRUE(t->isOpen()) << c.name;
    EXPECT_EQ(t->orderCount(), 0) << c.name;
    EXPECT_EQ(t->orderNumber(), 0) << c.name;
  }
}

TEST(TableClasses, MissingFileLeavesAFailedObjectThatStillRanPostInit) {
  TableFolders f;
  Post_Code t;
  EXPECT_FALSE(t.isOpen());
  EXPECT_FALSE(t.status().ok());
  EXPECT_EQ(t.label().name, "Post_Code") << "the label is set also after a failed open";
  EXPECT_FALSE(t.goTop()) << "an unopened object fails every call harmlessly";
}

TEST(TableClasses, SpanTableLooksForNoIndexEvenWhenOneLiesBeside) {
  TableFolders f;
  xbase::TableSpec spec = Span1288::Description().Spec();
  spec.indexes.push_back(xbase::IndexSpec{"", {xbase::TagSpec{"THICK", "thick", "", false, false}}});
  ASSERT_TRUE(xbase::Table::Create(f.data + "Span1288.dbf", spec).ok());
  Span1288 t;
  ASSERT_TRUE(t.isOpen());
  EXPECT_EQ(t.orderCount(), 0);
  EXPECT_FALSE(t.table().shared());
  Span1288 second;
  EXPECT_FALSE(second.isOpen()) << "held exclusively";
}

TEST(TableClasses, DataTablesOpenReadWriteWhateverTheCallerAsks) {
  TableFolders f;
  f.Create(LoanBook::Description());
  LoanBook t({.readOnly = true});
  ASSERT_TRUE(t.isOpen());
  EXPECT_FALSE(t.table().readOnly());
  EXPECT_TRUE(t.lReadOnlyMode) << "the class variable takes the argument; the base drops it";
  LoanBook exclusive({.shared = false});
  EXPECT_FALSE(exclusive.isOpen()) << "the first object has it shared";
}

TEST(TableClasses, FileTextNamingTheOwnFileKeepsFolderAndName) {
  TableFolders f;
  std::string path = f.Create(MMScore::Description());
  MMScore t({.file = path});
  ASSERT_TRUE(t.isOpen());
  EXPECT_EQ(t.cDBFPath, f.data);
  EXPECT_EQ(t.cName, "MMScore.dbf");
  EXPECT_EQ(t.table().orderName(), "USER");
}

TEST(TableClasses, FileTextWithoutFolderIsTheCurrentDirectory) {
  TableFolders f;
  f.Create(MMScore::Description(), f.root);
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(f.root);
  MMScore t({.file = "mmscore.dbf"});
  std::filesystem::current_path(before);
  ASSERT_TRUE(t.isOpen()) << t.status().message();
  EXPECT_EQ(t.cDBFPath, f.root);
  EXPECT_EQ(t.cName, "mmscore.dbf");
}

}  // namespace
}  // namespace peldll
