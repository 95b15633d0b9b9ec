// Every framework table class against a table made from its own
// description: how it opens, what it publishes, and a record round trip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"
#include "table_fixture.h"

namespace peldll {
namespace table_classes_test {

using testing::TableFolders;

struct ClassCase {
  const char* name;
  const TableDesc& desc;
  std::function<std::unique_ptr<TableObject>(const OpenArgs&)> make;
  int recordLength;  // 0: no length fixed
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
    case 'C':
      return runtime::Value(runtime::Left("Q" + std::to_string(salt) + "xyz", field.length));
    case 'N':
      return runtime::Value(field.decimals >= 2 ? 7.25 : 7.0);
    case 'D':
      return runtime::Value(runtime::Date::FromYmd(2024, 3, 15));
    case 'L':
      return runtime::Value(true);
    case 'M':
      return runtime::Value("notes of row " + std::to_string(salt));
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

// A table opened without its index would take appends and changes the
// index never sees; the index holds nothing the table does not, so a
// missing one is made again from the description.
TEST(TableClasses, AMissingIndexFileIsRebuiltFromTheDescription) {
  for (const ClassCase& c : Cases()) {
    if (c.desc.indexes.empty()) continue;
    TableFolders f;
    std::string folder = FolderOf(c.desc, f);
    xbase::TableSpec spec = c.desc.Spec();
    spec.indexes.clear();
    std::string path = folder + GetcNameRule(c.desc.file);
    ASSERT_TRUE(xbase::Table::Create(path, spec).ok()) << c.name;
    {
      xbase::Table raw;
      ASSERT_TRUE(raw.open(path).ok());
      ASSERT_TRUE(raw.lockFile());
      ASSERT_TRUE(raw.append());
      raw.unlock();
    }
    std::unique_ptr<TableObject> t = c.make({});
    ASSERT_TRUE(t->isOpen()) << c.name << ": " << t->status().message();
    EXPECT_EQ(t->table().shared(), c.shared) << c.name << ": opened again as asked";
    size_t tags = 0;
    for (const IndexDesc& index : c.desc.indexes) tags += index.orders.size();
    EXPECT_EQ(t->orderCount(), static_cast<int>(tags)) << c.name;
    EXPECT_TRUE(runtime::SameName(t->table().orderName(), c.orderTag)) << c.name;
    for (int i = 1; i <= t->orderCount(); ++i) {
      if (!t->table().orderInfo(i).tag.condition.empty()) continue;
      ASSERT_TRUE(t->setOrder(i));
      EXPECT_EQ(t->keyCount(), 1u) << c.name << " " << t->table().orderName() << ": the row there is in the index";
    }
    xbase::Status s = t->table().checkStructure(c.desc.Spec());
    EXPECT_TRUE(s.ok()) << c.name << ": " << s.message();
  }
}

// While another workstation has the table open, nobody may build its
// index (the other's changes would miss it): the open fails and says so.
TEST(TableClasses, AMissingIndexOfATableInUseFailsTheOpenWithWhatToDo) {
  TableFolders f;
  xbase::TableSpec spec = GlobSet::Description().Spec();
  spec.indexes.clear();
  ASSERT_TRUE(xbase::Table::Create(f.data + "GlobSet.dbf", spec).ok());
  xbase::Table other;
  ASSERT_TRUE(other.open(f.data + "GlobSet.dbf").ok());
  GlobSet t;
  EXPECT_FALSE(t.isOpen());
  EXPECT_EQ(t.status().message(),
            "GlobSet.CDX Is Missing And Cannot Be Rebuilt While The Table Is In Use - Close The "
            "Program On Every Workstation And Run \"glass-setup --repair " +
                f.data + "\" To Rebuild It");
  EXPECT_TRUE(os::FindFileNoCase(f.data + "GlobSet.cdx").empty());
  other.close();
  GlobSet alone;
  EXPECT_TRUE(alone.isOpen()) << alone.status().message();
  EXPECT_EQ(alone.orderCount(), 1);
}

// An index file that is there but cannot be used: zero length or garbage.
// The table does not open without it, and nothing is written.
TEST(TableClasses, ADamagedIndexFileFailsTheOpenWithTheEnginesReason) {
  struct Case {
    const char* rule;
    std::string bytes;  // the index file's content
  };
  const Case cases[] = {{"zero length", std::string()}, {"garbage", std::string(4096, 'g')}};
  for (const Case& c : cases) {
    TableFolders f;
    f.Create(GlobSet::Description());
    std::string cdx = os::FindFileNoCase(f.data + "GLOBSET.CDX");
    ASSERT_FALSE(cdx.empty());
    std::ofstream(cdx, std::ios::binary | std::ios::trunc) << c.bytes;
    GlobSet t;
    EXPECT_FALSE(t.isOpen()) << c.rule;
    const std::string& m = t.status().message();
    EXPECT_EQ(m.rfind(os::SplitPath(cdx).name + " Cannot Be Used (", 0), 0u) << c.rule << ": " << m;
    EXPECT_NE(m.find("glass-setup --repair " + f.data), std::string::npos) << c.rule << ": " << m;
    EXPECT_FALSE(t.table().append()) << c.rule << ": nothing is written past the index";
    EXPECT_FALSE(t.AddUser(7)) << c.rule;
    xbase::Table raw;
    ASSERT_TRUE(raw.open(f.data + "GlobSet.dbf", {.shared = true, .readOnly = true, .structuralIndex = false}).ok());
    EXPECT_EQ(raw.recCount(), 0u) << c.rule;
  }
}

// An index file that lacks one of the described orders gets it, built from
// the table; one the file cannot hold (its column is not in an older
// file) is left out.
TEST(TableClasses, AnIndexLackingAnOrderGetsItBuilt) {
  TableFolders f;
  f.Create(GlobSet::Description());
  std::string cdx = os::FindFileNoCase(f.data + "GLOBSET.CDX");
  std::filesystem::remove(cdx);
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(f.data + "GlobSet.dbf", {.shared = false, .readOnly = false, .structuralIndex = false}).ok());
    ASSERT_TRUE(t.createOrder(xbase::TagSpec{"OTHER", "SYSCOLOUR", "", false, false}, cdx).ok());
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut("USERREF", 7));
  }
  GlobSet t;
  ASSERT_TRUE(t.isOpen()) << t.status().message();
  EXPECT_EQ(t.orderCount(), 2) << "its own order kept, the described one added";
  EXPECT_TRUE(t.SeekUser(7));
  t.close();

  // An older file without the order's column: nothing to build, also while
  // another workstation has the table open.
  xbase::TableSpec older = GlobSet::Description().Spec();
  std::erase_if(older.fields, [](const xbase::FieldSpec& field) { return field.name == "USERREF"; });
  older.indexes.clear();
  std::filesystem::remove(cdx);
  ASSERT_TRUE(xbase::Table::Create(f.data + "GlobSet.dbf", older, {.overwrite = true}).ok());
  xbase::Table other;
  ASSERT_TRUE(other.open(f.data + "GlobSet.dbf").ok());
  GlobSet withoutColumn;
  EXPECT_TRUE(withoutColumn.isOpen()) << withoutColumn.status().message();
  EXPECT_EQ(withoutColumn.orderCount(), 0);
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

}  // namespace table_classes_test
}  // namespace peldll

namespace peldll {
namespace table_classes_test {

// A data folder given relative to the current folder: the table and its
// index are both found in it, the index not in the folder twice over.
TEST(TableClasses, ARelativeDataFolderFindsTheIndexOnce) {
  TableFolders f;
  f.Create(GlobSet::Description());
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(f.root);
  pel3dll::SetDataPath("data/");
  {
    GlobSet t;
    EXPECT_TRUE(t.isOpen()) << t.status().message();
    EXPECT_GT(t.orderCount(), 0) << "its index opened";
  }
  std::filesystem::current_path(before);
  EXPECT_FALSE(std::filesystem::exists(f.data + "data")) << "nothing made in a folder inside the folder";
}

}  // namespace table_classes_test
}  // namespace peldll
