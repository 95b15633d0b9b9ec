// The ".rpt" format: the examples read and write back unchanged, and a
// damaged layout gives a message naming the layout, where, and the fault.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/report/layout_json.h"
#include "platform/runtime/strfuncs.h"
#include "tests/platform/report/report_fixture.h"

using namespace report;
using namespace report_test;

namespace {

TEST(LayoutJson, ExamplesSurviveWritingAndReadingBack) {
  for (const char* name : {"grouped_list.rpt", "invoice.rpt", "labels.rpt"}) {
    SCOPED_TRACE(name);
    Layout first;
    const Status read = ReadLayoutFile(ExampleLayout(name), &first);
    ASSERT_TRUE(read.ok()) << read.message();
    const std::string json = LayoutToJson(first);
    Layout second;
    ASSERT_TRUE(ParseLayout(json, name, &second).ok());
    EXPECT_EQ(LayoutToJson(second), json);
    EXPECT_EQ(first.body.source, second.body.source);
    EXPECT_EQ(ListBands(first).size(), ListBands(second).size());
  }
}

TEST(LayoutJson, ElementsInheritTheLayoutFontUnlessTheySetTheirOwn) {
  Layout l;
  ASSERT_TRUE(ReadLayoutFile(ExampleLayout("grouped_list.rpt"), &l).ok());
  const Element& qty = l.body.detail.elements[2];
  EXPECT_EQ(qty.name, "qty");
  EXPECT_EQ(qty.font.family, "DejaVu Sans");
  EXPECT_EQ(qty.font.size, 9);
  EXPECT_FALSE(qty.font.bold);
  const Element& heading = l.pageHeader->elements[0];
  EXPECT_EQ(heading.font.size, 13);
  EXPECT_TRUE(heading.font.bold);
  EXPECT_EQ(heading.font.family, "DejaVu Sans");
}

TEST(LayoutJson, SavingReplacesTheFileOnlyWhenComplete) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/copy.rpt";
  Layout l;
  ASSERT_TRUE(ReadLayoutFile(ExampleLayout("labels.rpt"), &l).ok());
  l.labels->across = 2;
  ASSERT_TRUE(WriteLayoutFile(l, path).ok());
  Layout back;
  ASSERT_TRUE(ReadLayoutFile(path, &back).ok());
  EXPECT_EQ(back.labels->across, 2);
  // A folder that does not exist: an error, and nothing is left behind.
  const Status s = WriteLayoutFile(l, dir.path().toStdString() + "/missing/x.rpt");
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("\"x.rpt\" cannot be saved"), std::string::npos) << s.message();
}

// A small valid layout with one element in the detail band.
std::string LayoutWith(const std::string& element, const std::string& extra = "") {
  return R"({"glassReport": 1, "sources": [{"alias": "STOCK", "file": "repsoh.dbf"}],)" + extra +
         R"( "body": {"source": "STOCK", "detail": {"height": 5, "elements": [)" + element + "]}}}";
}

struct DamageCase {
  const char* name;
  std::string text;
  std::vector<std::string> expected;  // every one in the message
};

TEST(LayoutJson, DamagedLayoutsAreReportedWithWhereAndWhat) {
  const DamageCase cases[] = {
      {"text cut off", R"({"glassReport": 1, "title": "x",)", {"Layout \"bad.rpt\" does not parse:", "line 1, column"}},
      {"not a layout", R"({"title": "x"})", {"Layout \"bad.rpt\" is not a report layout"}},
      {"newer format", R"({"glassReport": 7})", {"format version 7"}},
      {"misspelt key",
       LayoutWith(R"({"type": "field", "name": "qty", "field": "QTY", "printwhen": "QTY > 0"})"),
       {"detail of STOCK, element \"qty\"", "unknown key \"printwhen\""}},
      {"unknown type",
       LayoutWith(R"({"type": "fild", "field": "QTY"})"),
       {"detail of STOCK, element 1", "unknown type \"fild\""}},
      {"field without name",
       LayoutWith(R"({"type": "field", "name": "qty"})"),
       {"element \"qty\"", "a field element needs \"field\""}},
      {"bad colour", LayoutWith(R"({"type": "text", "text": "x", "color": "red"})"), {"\"color\" must be a colour"}},
      {"number as text", LayoutWith(R"({"type": "text", "text": "x", "x": "12"})"), {"\"x\" must be a number"}},
      {"unknown alignment",
       LayoutWith(R"({"type": "text", "text": "x", "align": "middle"})"),
       {"unknown align \"middle\"", "\"left\", \"center\", \"right\""}},
      {"unknown paper", LayoutWith("", R"( "page": {"size": "B9"},)"), {"page: unknown paper size \"B9\""}},
      {"margins fill the page",
       LayoutWith("", R"( "page": {"size": "A6", "margins": {"left": 60, "right": 60}},)"),
       {"no room on the page"}},
      {"no sources", R"({"glassReport": 1, "body": {"source": "S", "detail": {}}})", {"names no work table"}},
      {"alias twice",
       R"({"glassReport": 1, "sources": [{"alias": "A", "file": "a.dbf"}, {"alias": "a", "file": "b.dbf"}],
          "body": {"source": "A", "detail": {}}})",
       {"source a: the alias is used twice"}},
      {"total without expression",
       LayoutWith("", R"( "totals": [{"name": "t", "kind": "sum"}],)"),
       {"total t: \"expression\" is missing"}},
      {"no body", R"({"glassReport": 1, "sources": [{"alias": "A", "file": "a.dbf"}]})", {"\"body\" is missing"}},
      {"no detail",
       R"({"glassReport": 1, "sources": [{"alias": "A", "file": "a.dbf"}], "body": {"source": "A"}})",
       {"body: \"detail\" is missing"}},
      {"group without expression",
       R"({"glassReport": 1, "sources": [{"alias": "A", "file": "a.dbf"}],
          "body": {"source": "A", "groups": [{"name": "g"}], "detail": {}}})",
       {"group g of A", "needs \"name\" and \"expression\""}},
      {"variable of no type",
       LayoutWith("", R"( "variables": [{"name": "v", "type": "X"}],)"),
       {"variable v: type must be C, N, D or L"}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Layout l;
    const Status s = ParseLayout(c.text, "bad.rpt", &l);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.message().rfind("Layout \"bad.rpt\"", 0), 0u) << s.message();
    for (const std::string& e : c.expected) EXPECT_NE(s.message().find(e), std::string::npos) << s.message();
  }
}

TEST(LayoutJson, TheParseErrorPointsAtItsLine) {
  const std::string text = "{\n  \"glassReport\": 1,\n  \"title\": \"x\"\n  \"page\": {}\n}";
  Layout l;
  const Status s = ParseLayout(text, "bad.rpt", &l);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find("line 4"), std::string::npos) << s.message();
}

TEST(LayoutJson, AMissingFileIsNamed) {
  Layout l;
  const Status s = ReadLayoutFile("/nonexistent/repbank.rpt", &l);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find("Layout \"repbank.rpt\" cannot be read"), std::string::npos) << s.message();
}

}  // namespace
