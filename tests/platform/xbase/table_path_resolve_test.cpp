// File names match whatever their letter case on disk, folder by folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/os/path_resolve.h"
#include "table_test_util.h"

namespace os {
namespace {

TEST(PathResolve, NamesMatchRegardlessOfLetterCase) {
  xbase::testing::TempDir dir;
  std::filesystem::create_directories(dir.file("Data/Sub"));
  for (const char* f : {"Data/TABLES.DBF", "Data/Pcode.dbf", "Data/PCODE.CDX", "Data/Sub/invoice.dbf", "Data/both.dbf",
                        "Data/BOTH.dbf"})
    std::ofstream(dir.file(f)) << "x";
  struct Case {
    const char* asked;
    const char* found;  // empty: none
  };
  const Case cases[] = {
      {"Data/TABLES.DBF", "Data/TABLES.DBF"},
      {"data/tables.dbf", "Data/TABLES.DBF"},
      {"DATA/Tables.dbf", "Data/TABLES.DBF"},
      {"Data/PCODE.dbf", "Data/Pcode.dbf"},
      {"Data/pcode.cdx", "Data/PCODE.CDX"},
      {"data/SUB/INvoice.DBF", "Data/Sub/invoice.dbf"},
      {"Data/both.dbf", "Data/both.dbf"},  // the exact name wins
      {"Data/Both.dbf", "Data/BOTH.dbf"},  // else the first in byte order
      {"Data/missing.dbf", ""},
      {"Nowhere/tables.dbf", ""},
  };
  for (const Case& c : cases) {
    const std::string want = *c.found ? dir.file(c.found) : std::string();
    EXPECT_EQ(ResolvePath(dir.file(c.asked)), want) << c.asked;
  }
  // A path that is there as given: its joined form is what the look gives.
  for (const char* asked : {"Data/TABLES.DBF", "Data//TABLES.DBF", "Data/./Sub/invoice.dbf", "Data/Sub/../Pcode.dbf",
                            "Data/Sub/", "Data"}) {
    EXPECT_EQ(JoinedPath(dir.file(asked)), ResolvePath(dir.file(asked))) << asked;
    EXPECT_FALSE(JoinedPath(dir.file(asked)).empty()) << asked;
  }
  EXPECT_EQ(JoinedPath("Data//Sub/./x.dbf"), "Data/Sub/./x.dbf");
  EXPECT_EQ(JoinedPath("/"), "/");
  EXPECT_EQ(JoinedPath(""), "");
  EXPECT_EQ(ResolveForCreate(dir.file("data/new.dbf")), dir.file("Data/new.dbf"));
  EXPECT_EQ(ResolveForCreate(dir.file("data/tables.dbf")), dir.file("Data/TABLES.DBF"));
  EXPECT_EQ(ResolveForCreate(dir.file("nowhere/new.dbf")), "");
}

TEST(PathResolve, TablesOpenUnderAnyLetterCase) {
  xbase::testing::TempDir dir;
  xbase::TableSpec spec = xbase::testing::SampleSpec();
  ASSERT_TRUE(xbase::Table::Create(dir.file("Pcode.dbf"), spec).ok());
  std::filesystem::rename(dir.file("Pcode.fpt"), dir.file("PCODE.FPT"));
  xbase::Table t;
  ASSERT_TRUE(t.open(dir.file("PCODE.DBF")).ok()) << t.status().message();
  EXPECT_EQ(t.path(), dir.file("Pcode.dbf"));
  t.close();
  ASSERT_TRUE(t.open(dir.file("pcode")).ok());  // no extension: .dbf
  t.close();
  // Named as it lies, however the name is written: known by the one name.
  for (const char* asked : {"Pcode.dbf", "/Pcode.dbf", "/./Pcode.dbf", "Pcode"}) {
    const std::string path = dir.file("") + asked;
    ASSERT_TRUE(t.open(path).ok()) << asked << ": " << t.status().message();
    EXPECT_EQ(t.path(), std::string(asked) == "Pcode" ? dir.file("Pcode.dbf") : ResolvePath(path)) << asked;
    t.close();
  }
  // The memo and the index named in another case than the table: found by
  // either opening, which tries the table's own spelling first.
  {
    xbase::Table w;
    ASSERT_TRUE(w.open(dir.file("Pcode.dbf"), xbase::testing::Exclusive()).ok()) << w.status().message();
    xbase::TagSpec tag;
    tag.name = "NAME";
    tag.key = "NAME";
    ASSERT_TRUE(w.createOrder(tag, {}, true).ok()) << w.status().message();
  }
  std::filesystem::rename(dir.file("Pcode.cdx"), dir.file("PCODE.CDX"));
  for (const bool shared : {true, false}) {
    xbase::OpenOptions o;
    o.shared = shared;
    ASSERT_TRUE(t.open(dir.file("pcode.dbf"), o).ok()) << t.status().message();
    EXPECT_EQ(t.memoPath(), dir.file("PCODE.FPT")) << shared;
    EXPECT_EQ(t.orderCount(), 1) << shared;
    EXPECT_TRUE(t.setOrder("NAME")) << shared;
    t.close();
  }
}

}  // namespace
}  // namespace os
