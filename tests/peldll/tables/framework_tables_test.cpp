// The framework tables' own operations: code-table look-ups, post-code
// import, report registry look-up, dictionary keys and export, report
// restrictions and the per-user settings labels.
#include <gtest/gtest.h>

#include "peldll/tables/diction.h"
#include "peldll/tables/glob_set.h"
#include "peldll/tables/post_code.h"
#include "peldll/tables/reports.h"
#include "peldll/tables/sec_men.h"
#include "peldll/tables/tables.h"
#include "platform/runtime/strfuncs.h"
#include "table_fixture.h"

namespace peldll {
namespace framework_tables_test {

using runtime::Value;
using testing::TableFolders;

std::string Text(const Value& v) { return runtime::AllTrim(v.text()); }

void AddRow(TableObject& t, const RecordArray& values) {
  ASSERT_TRUE(t.table().append()) << t.status().message();
  // A text longer than its column is stored cut, as some rows here mean it to be.
  for (const auto& [name, v] : values) {
    ASSERT_TRUE(t.fieldPut(name, v) || t.status().code() == xbase::Code::kTruncated) << name;
  }
  ASSERT_TRUE(t.table().commit().ok());
  t.table().unlock();
}

// --- code tables

TEST(Tables, LookupCreatesAMissingListWithTwoPlaceholders) {
  TableFolders f;
  f.Create(Tables::Description());
  Tables t;
  runtime::Array list = t.Lookup("Stamp Position");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].array()[0].text(), runtime::PadR("Add To Tables 1", 50));
  EXPECT_EQ(list[0].array()[1].number(), 1);
  EXPECT_EQ(list[1].array()[0].text(), runtime::PadR("Add To Tables 2", 50));
  EXPECT_EQ(list[1].array()[1].number(), 2);
  EXPECT_EQ(t.recCount(), 1u);
  EXPECT_EQ(Text(t.fieldGet("TITLE")), "STAMP POSITION") << "stored in upper case";
  EXPECT_EQ(t.fieldGet("MAXELEM").number(), 0);
  EXPECT_FALSE(t.fieldGet("SYSGEN").logic());
  EXPECT_TRUE(t.table().lockedRecords().empty()) << "nothing stays locked";

  Tables again;
  runtime::Array found = again.Lookup("  stamp position ", 1);
  ASSERT_EQ(found.size(), 2u) << "found whatever its case and blanks";
  EXPECT_EQ(Text(found[0]), "Add To Tables 1") << "plain form";
  EXPECT_EQ(again.recCount(), 1u) << "no second list";
}

TEST(Tables, ListEntriesFollowElements) {
  TableFolders f;
  f.Create(Tables::Description());
  {
    Tables t;
    AddRow(t, {{"TITLE", Value("FIVE")},
               {"ELEMENTS", Value(3)},
               {"A1", Value("one")},
               {"A3", Value("three")},
               {"A4", Value("four")},
               {"A5", Value("five")}});
    AddRow(t, {{"TITLE", Value("NONE")}, {"ELEMENTS", Value(0)}, {"A1", Value("ignored")}});
    AddRow(t, {{"TITLE", Value("PAYMENT TERMS")}, {"ELEMENTS", Value(1)}, {"A1", Value("30 days")}});
  }
  Tables t;
  runtime::Array five = t.Lookup("five");
  ASSERT_EQ(five.size(), 3u) << "slots above ELEMENTS are ignored";
  EXPECT_EQ(Text(five[1].array()[0]), "") << "a blank slot keeps its place";
  EXPECT_EQ(five[2].array()[1].number(), 3);
  EXPECT_TRUE(t.Lookup("NONE").empty());
  EXPECT_FALSE(t.SeekTitle("PAYMENT")) << "a title finds only its own list, not a longer one";
  EXPECT_TRUE(t.SeekTitle("payment terms"));
}

TEST(Tables, LookupCreatesOnlyUnderTheFileLock) {
  TableFolders f;
  f.Create(Tables::Description());
  Tables other;  // another workstation holding the whole file
  ASSERT_TRUE(other.table().lockFile());
  Tables t;
  EXPECT_TRUE(t.Lookup("PACKING").empty()) << "the lock stayed held: no list, nothing appended";
  EXPECT_EQ(t.recCount(), 0u);
  other.table().unlock();
  EXPECT_EQ(t.Lookup("PACKING").size(), 2u);
  EXPECT_TRUE(other.table().lockFile()) << "the new list's edit gave the file lock back";
  other.table().unlock();
  EXPECT_EQ(other.Lookup("packing").size(), 2u) << "the other workstation finds it";
  EXPECT_EQ(t.recCount(), 1u);
}

TEST(Tables, AddMissingElementUsesTheFirstBlankSlot) {
  TableFolders f;
  f.Create(Tables::Description());
  {
    Tables t;
    AddRow(t, {{"TITLE", Value("LOCK OUT DATE")},
               {"ELEMENTS", Value(4)},
               {"A1", Value("Stocktake")},
               {"A3", Value("Week End")}});
  }
  Tables t;
  ASSERT_TRUE(t.SeekTitle("LOCK OUT DATE"));
  EXPECT_TRUE(t.AddMissingElement("Public Holiday"));
  EXPECT_TRUE(t.AddMissingElement("Week End")) << "already there";
  EXPECT_EQ(Text(t.fieldGet("A2")), "Public Holiday");
  EXPECT_TRUE(t.AddMissingElement("Other"));
  EXPECT_EQ(Text(t.fieldGet("A4")), "Other");
  EXPECT_FALSE(t.AddMissingElement("More")) << "no blank slot among 1 to ELEMENTS";
  EXPECT_EQ(t.fieldGet("ELEMENTS").number(), 4);
}

// --- post codes

TEST(Post_Code, ImportReplacesTheTableByTheFileLessItsHeading) {
  TableFolders f;
  f.Create(Post_Code::Description());
  {
    Post_Code t;
    AddRow(t, {{"POSTCODE", Value("9999")}, {"SUBURB", Value("OLD")}, {"AREAREF", Value(4)}});
  }
  std::string csv = f.Write("pcodes.csv",
                            "Postcode,Suburb,State,Area\r\n"
                            "2000,Sydney,NSW,1\r\n"
                            "0800,Darwin,NT,0\r\n"
                            "2000,\"Haymarket, City\",NSW,1\r\n"
                            "3001,Melbourne,VIC\r\n");  // short: no area
  xbase::Status s = Post_Code::Import(csv);
  ASSERT_TRUE(s.ok()) << s.message();
  Post_Code t;
  EXPECT_EQ(t.recCount(), 4u) << "the heading line is gone, not just hidden";
  t.setOrder(0);
  std::vector<std::string> suburbs;
  for (t.goTop(); !t.eof(); t.skip()) suburbs.push_back(Text(t.fieldGet("SUBURB")));
  const std::vector<std::string> expected = {"Sydney", "Darwin", "Haymarket, City", "Melbourne"};
  EXPECT_EQ(suburbs, expected) << "every earlier row is gone";
  t.goTo(4);
  EXPECT_EQ(Text(t.fieldGet("STATE")), "VIC");
  EXPECT_EQ(t.fieldGet("AREAREF").number(), 0) << "a missing value stays empty";
}

TEST(Post_Code, ImportThatCannotReadItsFileKeepsTheTable) {
  TableFolders f;
  f.Create(Post_Code::Description());
  {
    Post_Code t;
    AddRow(t, {{"POSTCODE", Value("2000")}, {"SUBURB", Value("Sydney")}, {"AREAREF", Value(1)}});
  }
  EXPECT_FALSE(Post_Code::Import(f.root + "missing.csv").ok());
  // An area number too wide for its column stops the import before the
  // table is touched.
  std::string bad = f.Write("bad.csv", "Postcode,Suburb,State,Area\r\n3000,Melbourne,VIC,12345\r\n");
  xbase::Status s = Post_Code::Import(bad);
  EXPECT_FALSE(s.ok());
  // So does a damaged line, a quote never closed, naming the line.
  s = Post_Code::Import(f.Write("quote.csv", "h\r\n2000,Sydney,NSW,1\r\n3000,\"Melbourne,VIC\r\n"));
  EXPECT_EQ(s.message(), "Line 3: a quote is not closed");
  Post_Code t;
  EXPECT_EQ(t.recCount(), 1u);
  EXPECT_EQ(Text(t.fieldGet("SUBURB")), "Sydney");
}

TEST(Post_Code, ImportNeedsTheTableToItself) {
  TableFolders f;
  f.Create(Post_Code::Description());
  Post_Code user;
  std::string csv = f.Write("p.csv", "h\r\n2000,Sydney,NSW,1\r\n");
  EXPECT_FALSE(Post_Code::Import(csv).ok());
}

TEST(Post_Code, OpensInSuburbOrder) {
  TableFolders f;
  f.Create(Post_Code::Description());
  {
    Post_Code t;
    AddRow(t, {{"POSTCODE", Value("4000")}, {"SUBURB", Value("Brisbane")}, {"STATE", Value("QLD")}});
    AddRow(t, {{"POSTCODE", Value("2600")}, {"SUBURB", Value("ACTON")}, {"STATE", Value("ACT")}});
    AddRow(t, {{"POSTCODE", Value("5000")}, {"SUBURB", Value("adelaide")}, {"STATE", Value("SA")}});
  }
  Post_Code t;
  EXPECT_EQ(Text(t.fieldGet("SUBURB")), "ACTON");
  EXPECT_TRUE(t.seek(Value("ADEL"), true)) << "a suburb typed in part finds its row";
  EXPECT_EQ(Text(t.fieldGet("SUBURB")), "adelaide");
}

// --- report registry

TEST(Reports, RegisterTitlesAndLabelTemplates) {
  TableFolders f;
  f.Create(Reports::Description());
  {
    Reports r;
    AddRow(r, {{"TITLE", Value("Banking Sheet")}, {"ORIGNAME", Value("repbank")}});
    AddRow(r, {{"TITLE", Value("Glazier Labels")},
               {"ORIGNAME", Value("replab")},
               {"USERNAME", Value("Ureplab")},
               {"LCUSTOM", Value(true)},
               {"LABELFILE", Value(true)}});
    AddRow(r, {{"TITLE", Value("Box Labels")}, {"ORIGNAME", Value("repbox")}, {"LABELFILE", Value(true)}});
  }
  Reports r;
  r.RegisterTitles({{"banking sheet", "other"}, {"Stock List", "repstock"}, {"Banking", "repbk"}});
  EXPECT_EQ(r.recCount(), 5u) << "a known title is not added again; one that only begins another is";
  r.setOrder("title");
  std::vector<std::pair<std::string, std::string>> labels = r.LabelTemplates();
  const std::vector<std::pair<std::string, std::string>> expected = {{"Box Labels", "repbox"},
                                                                     {"Glazier Labels", "Ureplab"}};
  EXPECT_EQ(labels, expected);
}

// --- data dictionary

TEST(DICTION, DnameKeyAndFieldInfo) {
  EXPECT_EQ(DICTION::DnameKey(5, "CLIENTREF"), "     5CLIENTREF ");
  EXPECT_EQ(DICTION::DnameKey(123456, "a"), "123456A         ");
  for (const char* field :
       {"DBFREF", "FLDNAME", "LABEL", "DBFNAME", "DDTABLE", "EFLAG", "DECIMALS", "FLENGTH", "FTYPE"}) {
    std::optional<Label> info = DICTION::GetFieldInfo(field);
    ASSERT_TRUE(info) << field;
    EXPECT_EQ(info->name, field);
    EXPECT_EQ(info->description, "");
    EXPECT_EQ(info->helpContext, std::string("DICTION_") + field);
  }
  EXPECT_EQ(DICTION::GetFieldInfo("eflag")->caption, "Eflag");
  EXPECT_FALSE(DICTION::GetFieldInfo("NOSUCH"));
}

TEST(DICTION, SavingTwiceAddsNoSecondRow) {
  TableFolders f;
  f.Create(DICTION::Description());
  std::vector<DictRow> rows = {{"CLIENTREF", "N", 8, 0, true, "Client", ""}, {"NAME", "C", 50, 0, false, "NAME", ""}};
  DICTION d;
  ASSERT_TRUE(d.SaveRows(5, " clients ", rows));
  rows[1].eflag = true;
  rows[1].label = "Name";
  ASSERT_TRUE(d.SaveRows(5, "clients", rows));
  EXPECT_EQ(d.recCount(), 2u);
  std::vector<DictRow> back = d.ReadRows(5);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].fldname, "CLIENTREF") << "in the order they were added";
  EXPECT_EQ(back[1].label, "Name");
  EXPECT_TRUE(back[1].eflag);
  EXPECT_EQ(Text(d.fieldGet("DBFNAME")), "") << "end of the rows";
  d.goTop();
  EXPECT_EQ(Text(d.fieldGet("DBFNAME")), "CLIENTS");
  EXPECT_TRUE(d.ReadRows(6).empty());
  EXPECT_TRUE(d.table().lockedRecords().empty());
  EXPECT_FALSE(d.table().fileLocked());
}

TEST(DICTION, ExportLinesFollowTheFlagsAndTypes) {
  const TableDesc& desc = DICTION::Description();
  TableFolders f;
  f.Create(desc);
  DICTION source;  // any table serves as the exported one
  AddRow(source, {{"DBFREF", Value(42)}, {"DBFNAME", Value("A,B")}, {"EFLAG", Value(true)}});
  std::vector<DictRow> rows = {{"DBFREF", "n", 6, 0, true, " Ref ", ""},
                               {"DBFNAME", "C", 10, 0, true, "Name", ""},
                               {"EFLAG", "L", 1, 0, true, "Flag", ""},
                               {"FLDNAME", "C", 10, 0, false, "Hidden", ""},
                               {"FTYPE", "C", 1, 0, true, "Kind", "KINDS"}};
  EXPECT_EQ(DICTION::HeadingLine(rows), "Ref,Name,Flag,Kind");
  auto translate = [](const Value&, const std::string& table) { return "via " + table; };
  EXPECT_EQ(DICTION::ExportLine(rows, source, translate), "42,\"A,B\",True,via KINDS");
  std::vector<DictRow> none = {{"DBFREF", "N", 6, 0, false, "Ref", ""}};
  EXPECT_EQ(DICTION::HeadingLine(none), "");
}

TEST(DICTION, ExportedFormulaTextsOpenAsText) {
  TableFolders f;
  f.Create(DICTION::Description());
  DICTION source;
  AddRow(source, {{"DBFREF", Value(-42)}, {"DBFNAME", Value("=1+2")}, {"FLDNAME", Value("@SUM")}});
  std::vector<DictRow> rows = {{"DBFREF", "N", 6, 0, true, "-Ref", ""},
                               {"DBFNAME", "C", 10, 0, true, "Name", ""},
                               {"FLDNAME", "C", 10, 0, true, "Field", ""}};
  EXPECT_EQ(DICTION::HeadingLine(rows), "\"'-Ref\",Name,Field");
  EXPECT_EQ(DICTION::ExportLine(rows, source, {}), "-42,\"'=1+2\",\"'@SUM\"") << "a negative number stays a number";
}

// --- report restrictions and display settings

TEST(SecMen, RestrictionsOfOneUserHideTheirCaptions) {
  TableFolders f;
  f.Create(SecMen::Description());
  {
    SecMen s;
    AddRow(s, {{"PAYNO", Value(7)}, {"RSYM", Value("REPORTATB")}, {"RNAME", Value("Debtors Trial Balance")}});
    AddRow(s, {{"PAYNO", Value(8)}, {"RNAME", Value("Stock List")}});
    AddRow(s, {{"PAYNO", Value(7)}, {"RNAME", Value("Debtors Trial Balance")}});
    AddRow(s,
           {{"PAYNO", Value(7)}, {"RNAME", Value("Client Production Volumes - Orders Via Stations - Processed Date")}});
  }
  SecMen s;
  std::vector<SecMen::Restriction> r = s.Restrictions(7);
  ASSERT_EQ(r.size(), 3u) << "reading stops at the first row of another user";
  EXPECT_EQ(runtime::AllTrim(r[0].second), "REPORTATB");
  EXPECT_TRUE(SecMen::Hides(r, " Debtors Trial Balance "));
  EXPECT_FALSE(SecMen::Hides(r, "Stock List"));
  EXPECT_TRUE(SecMen::Hides(r, "Client Production Volumes - Orders Via Stations - Processed Date"))
      << "a caption longer than the column is compared on what the column holds";
  EXPECT_TRUE(SecMen::Hides(r, "Aged Balances", "reportatb")) << "the stored symbol names the item too";
  EXPECT_FALSE(SecMen::Hides(r, "Stock List", "REPORTSTOCK"));
  EXPECT_FALSE(SecMen::Hides(r, "Stock List", "")) << "rows without RSYM name no symbol";
  EXPECT_TRUE(s.Restrictions(0).empty()) << "pay number 0 restricts nothing";
  EXPECT_TRUE(s.Restrictions(-1).empty());
}

TEST(GlobSet, LabelsForEveryColumnButTwo) {
  int labelled = 0;
  for (const ColumnDesc& c : GlobSet::Description().columns) {
    std::optional<Label> info = GlobSet::GetFieldInfo(c.name);
    bool none = c.name == "TITLEBOLD" || c.name == "HTEXTPITCH";
    EXPECT_EQ(info.has_value(), !none) << c.name;
    if (!info) continue;
    ++labelled;
    EXPECT_EQ(info->helpContext, "GlobSet_" + std::string(c.name));
    EXPECT_EQ(info->description, "");
  }
  EXPECT_EQ(labelled, 43);
  EXPECT_EQ(GlobSet::GetFieldInfo("MOD1COLOUR")->caption, "Mod1colour");
  EXPECT_EQ(GlobSet::GetFieldInfo("userref")->caption, "Userref");
  EXPECT_EQ(GlobSet_USERREF.picture, "999,999");
  EXPECT_EQ(GlobSet_GRID10.width, 2);
  EXPECT_EQ(GlobSet_FONTSTRING.width, 10);
}

TEST(GlobSet, AUserWithoutARowGetsOne) {
  TableFolders f;
  f.Create(GlobSet::Description());
  GlobSet g;
  EXPECT_FALSE(g.SeekUser(0));
  ASSERT_TRUE(g.AddUser(0, 12));
  ASSERT_TRUE(g.AddUser(7));
  EXPECT_TRUE(g.SeekUser(0));
  EXPECT_EQ(g.fieldGet("SYSCOLOUR").number(), 12);
  EXPECT_FALSE(g.fieldGet("SHOWTIME").logic());
  EXPECT_TRUE(g.SeekUser(7));
  EXPECT_EQ(g.fieldGet("SYSCOLOUR").number(), 0);
  EXPECT_TRUE(g.table().lockedRecords().empty());
}

}  // namespace framework_tables_test
}  // namespace peldll
