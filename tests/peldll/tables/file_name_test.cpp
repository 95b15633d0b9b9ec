#include "peldll/tables/file_name.h"

#include <gtest/gtest.h>

#include "platform/os/file_spec.h"

namespace {

TEST(GetcNameRule, DbfExtension) {
  struct Case {
    const char* name;
    const char* result;
    const char* rule;
  };
  const Case cases[] = {
      {"Loanbook.dbf", "Loanbook.dbf", "a name with .dbf stays"},
      {"TABLES.DBF", "TABLES.dbf", "the search is case-sensitive: .DBF is replaced"},
      {"Reports", "Reports.dbf", "no dot: .dbf added"},
      {"  x  ", "x.dbf", "no dot: trimmed first"},
      {"", ".dbf", "empty name"},
      {"a.b.c", "a.dbf", "only the part before the first dot"},
      {" a .txt", " a .dbf", "no trimming when a dot is there"},
      {"old.dbf.bak", "old.dbf.bak", ".dbf anywhere keeps the name"},
  };
  for (const Case& c : cases) EXPECT_EQ(peldll::GetcNameRule(c.name), c.result) << c.rule;
}

TEST(Paths, WindowsStyleMappedAndKeptInsideTheirFolder) {
  EXPECT_EQ(os::MapPath("F:\\Data\\TABLES.DBF"), "/Data/TABLES.DBF");
  EXPECT_EQ(os::MapPath("\\\\server\\share\\x.dbf"), "/server/share/x.dbf");
  EXPECT_EQ(os::WithSeparator("/srv/data"), "/srv/data/");
  EXPECT_EQ(os::WithSeparator("/srv/data\\"), "/srv/data/");
  EXPECT_EQ(os::WithSeparator(""), "");

  struct Case {
    const char* folder;
    const char* name;
    const char* result;
  };
  const Case cases[] = {
      {"/letters/", "overdue.rtf", "/letters/overdue.rtf"},
      {"/letters", "C:\\Docs\\overdue.rtf", "/letters/overdue.rtf"},
      {"/letters/", "../../etc/passwd", "/letters/passwd"},
      {"/letters/", "..\\..\\secret", "/letters/secret"},
      {"/letters/", "..", ""},
      {"/letters/", "sub/", ""},
      {"", "x.rtf", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(os::ResolveInside(c.folder, c.name), c.result) << c.folder << " + " << c.name;
  }
}

}  // namespace
