// The descriptions of GCP, GLASS and USERS against the second transcription
// in expected_columns.h: every column's name, type, width, decimals and
// format, the counters, and the values of a new installation.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/users.h"
#include "tests/didodevo/data/expected_columns.h"

namespace didodevo {
namespace {

// One line of the transcription, split into words. The fields are filled in the order the words
// stand in the line.
struct Expected {
  std::string name;
  char type = 0;
  int width = 0;
  int decimals = 0;
  std::string shared;  // empty: a format of the column's own
};

// Reads the words with stream extraction, so runs of blanks don't matter. A line of four words
// leaves shared empty, because the fifth read finds nothing: "X N 6 0" gives name X, type N, width
// 6, decimals 0 and no shared format. That empty string later sends the column to the rules for a
// format of its own.
Expected Parse(std::string_view text) {
  std::istringstream in{std::string(text)};
  Expected e;
  in >> e.name >> e.type >> e.width >> e.decimals >> e.shared;
  return e;
}

// Ties a table's described columns to their transcription. Both spans are views and are paired by
// position: rows[i] is compared with expected[i], so a column inserted in only one of them shifts
// all that follow. helpPrefix is spelled exactly as the help contexts begin, which differs in case
// between tables.
struct TableCase {
  const char* table;
  std::span<const peldll::ColumnRow> rows;
  std::span<const std::string_view> expected;
  const char* helpPrefix;
};

// The order of the tables counts: SecretsHaveTheirRoles compares what it finds without sorting it.
std::vector<TableCase> Tables() {
  return {{"GCP", GCPColumns(), testing::kGcpExpected, "GCP_"},
          {"GLASS", GLASSColumns(), testing::kGlassExpected, "Glass_"},
          {"USERS", USERSColumns(), testing::kUsersExpected, "USERS_"}};
}

// Each word of the name (words parted by "_") with a capital first letter.
std::string TitleCase(const std::string& name) {
  // PAY_NO becomes "Pay No": P is raised, A and Y are lowered, the "_" turns into a blank and
  // makes the next letter, N, a capital again. Digits pass unchanged, so STOCKBLOL1 would give
  // "Stockblol1", which is why that column's different caption stands in the exceptions.
  std::string out;
  bool first = true;
  for (char c : name) {
    out += c == '_' ? ' ' : static_cast<char>(first ? toupper(c) : tolower(c));
    // Set after the character is written, so it speaks of the next one.
    first = c == '_';
  }
  return out;
}

// Labels that do not follow the rule "caption = name in title case, help
// context = prefix + name".
const std::map<std::string, std::pair<std::string, std::string>> kLabelExceptions = {
    {"GCP.DELCHGTYPE", {"", ""}},
    {"GCP.STOCKBLOL1", {"Stoclblol1", "GCP_STOCKBLOL1"}},
    {"GLASS.CONTAINREF", {"Containref", "Glass_containref"}},
    {"GLASS.HTMLRTF", {"Htmlrtf", "Glass_htmlrtf"}},
    {"GLASS.SECCLIENT", {"Secclient", "Glass_secclient"}},
    {"GLASS.SECTAG", {"Sectag", "Glass_sectag"}},
    {"GLASS.SPARE3", {"Spare3", "Glass_spare3"}},
    {"GLASS.SPARE4", {"Spare4", "Glass_spare4"}},
    {"GLASS.TICDAY1", {"Ticday1", "Glass_ticday1"}},
    {"GLASS.TICDAY2", {"Ticday2", "Glass_ticday2"}},
    {"GLASS.TICDAY3", {"Ticday3", "Glass_ticday3"}},
    {"GLASS.TICDAY4", {"Ticday4", "Glass_ticday4"}},
    {"GLASS.TICDAY5", {"Ticday5", "Glass_ticday5"}},
};

TEST(Columns, EveryColumnAsTranscribed) {
  for (const TableCase& t : Tables()) {
    // The sizes must agree before the loop, since i indexes both spans. A difference ends the test
    // here, and the tables after this one are not compared.
    ASSERT_EQ(t.rows.size(), t.expected.size()) << t.table;
    for (size_t i = 0; i < t.rows.size(); ++i) {
      const peldll::ColumnDesc& c = t.rows[i].column;
      Expected e = Parse(t.expected[i]);
      // Counts columns from 1, while i counts from 0.
      std::string where = std::string(t.table) + " column " + std::to_string(i + 1) + " " + e.name;
      EXPECT_EQ(c.name, e.name) << where;
      EXPECT_EQ(c.type, e.type) << where;
      EXPECT_EQ(c.width, e.width) << where;
      EXPECT_EQ(c.decimals, e.decimals) << where;
      EXPECT_TRUE(c.symbol.empty()) << where;
    }
  }
}

// A column with a fifth word in its transcription takes label and picture from the shared format
// of that name, but its type, width and decimals must still be the column's own. A column without
// one must follow the caption and help rule, or its entry in kLabelExceptions.
TEST(Columns, EachFormatIsTheColumnsOwnOrItsSharedFormat) {
  for (const TableCase& t : Tables()) {
    for (size_t i = 0; i < t.rows.size(); ++i) {
      const peldll::ColumnDesc& c = t.rows[i].column;
      Expected e = Parse(t.expected[i]);
      std::string key = std::string(t.table) + "." + e.name;
      const peldll::ColumnFormat& f = c.format;
      if (!e.shared.empty()) {
        const peldll::ColumnFormat* shared = peldll::FindColumnFormat(e.shared);
        // Stops the test on a name that has no shared format, as the next lines read through the
        // pointer.
        ASSERT_NE(shared, nullptr) << key;
        EXPECT_EQ(f.label.name, shared->label.name) << key;
        EXPECT_EQ(f.picture, shared->picture) << key;
        EXPECT_EQ(f.type, c.type) << key;
        EXPECT_EQ(f.decimals, c.decimals) << key;
        // The protected mail password is stored wider than the password it holds.
        if (key != "GLASS.REMPASS") {
          EXPECT_EQ(f.width, c.width) << key;
        }
        continue;
      }
      // An exception replaces only the caption and the help context; the label's name must be the
      // column's in either case. GLASS.CONTAINREF would get the help context "Glass_CONTAINREF" by
      // the rule, but its entry asks for "Glass_containref". An entry with two empty strings, as
      // for GCP.DELCHGTYPE, expects both to be empty.
      auto ex = kLabelExceptions.find(key);
      std::string caption = ex != kLabelExceptions.end() ? ex->second.first : TitleCase(e.name);
      std::string help = ex != kLabelExceptions.end() ? ex->second.second : t.helpPrefix + e.name;
      EXPECT_EQ(f.label.name, e.name) << key;
      EXPECT_EQ(f.label.caption, caption) << key;
      EXPECT_EQ(f.label.description, "") << key;
      EXPECT_EQ(f.label.helpContext, help) << key;
      EXPECT_EQ(f.type, c.type) << key;
      EXPECT_EQ(f.width, c.width) << key;
      EXPECT_EQ(f.decimals, c.decimals) << key;
      EXPECT_EQ(f.picture, "") << key;
    }
  }
}

// Spot checks that each constant leads to the format meant, for formats with a picture, with a
// caption by the rule and with a shared label: GLASS_COMPANY carries the label name CHARACTER50,
// not one taken from its constant.
TEST(Columns, NamedFormatsAreTheBoundOnes) {
  EXPECT_EQ(GCP_PAY_NO.label.caption, "Pay No");
  EXPECT_EQ(GCP_DEFDESPS.picture, "999,999");
  EXPECT_EQ(GCP_DELIVPC.picture, "99.999");
  EXPECT_EQ(GLASS_OPTOUGHT.type, 'L');
  EXPECT_EQ(GLASS_COMPANY.label.name, "CHARACTER50");
  EXPECT_EQ(USERS_PAY_NO.picture, "999,999");
  EXPECT_EQ(USERS_NOTES.type, 'M');
}

// The table file made from a description must have the same fields in the same order. The file
// need not be named after the class: USERS is kept in EMPLOYEE.dbf.
TEST(Columns, TheFileStructureFollowsTheDescription) {
  struct Case {
    const peldll::TableDesc& desc;
    const char* file;
    const char* label;
    size_t fields;
  } cases[] = {
      {GCP::Description(), "GCP.dbf", "GCP", 255},
      {GLASS::Description(), "GLASS.dbf", "Glass", 232},
      {USERS::Description(), "EMPLOYEE.dbf", "Users", 46},
  };
  for (const Case& c : cases) {
    xbase::TableSpec spec = c.desc.Spec();
    EXPECT_EQ(spec.file, c.file);
    EXPECT_EQ(c.desc.label().caption, c.label);
    EXPECT_EQ(c.desc.label().helpContext, c.label);
    // Checked first because the loop indexes both field lists up to this count.
    ASSERT_EQ(spec.fields.size(), c.fields) << c.file;
    for (size_t i = 0; i < c.fields; ++i) {
      const peldll::ColumnDesc& col = c.desc.columns[i];
      EXPECT_EQ(spec.fields[i].name, col.name);
      EXPECT_EQ(spec.fields[i].type, col.type);
      EXPECT_EQ(spec.fields[i].length, col.width);
      EXPECT_EQ(spec.fields[i].decimals, col.decimals);
    }
  }
  EXPECT_EQ(GCP::Description().order, 0);
  EXPECT_TRUE(GCP::Description().indexes.empty());
  EXPECT_TRUE(GLASS::Description().indexes.empty());
}

// Tags are compared by position, so moving one fails the test even if its key is unchanged. A tag
// with a condition holds only the records that meet it: PAY_NO and PAYNOACT have the same key, but
// a seek in PAYNOACT does not find an inactive user.
TEST(Columns, UsersIndexHasItsNineTags) {
  const char* expected[][3] = {
      {"USERIDX", "upper(USERID + password)", ".not. inactive"},
      {"USERNAME", "SURNAME+CNAMES", ""},
      {"PAY_NO", "PAY_NO", ""},
      {"DRIVER", "upper(surname) + upper(cnames)", "isdriver"},
      {"USERONLY", "upper(userid)", ""},
      {"PAYNOACT", "pay_no", ".not. inactive"},
      {"INSALES", "upper(surname) + upper(cnames)", "insales"},
      {"INORDER", "upper(surname) + upper(cnames)", "inorders"},
      {"AUTHORISE", "PAY_NO", ".NOT. EMPTY(AUTHCODE)"},
  };
  const peldll::TableDesc& d = USERS::Description();
  EXPECT_EQ(d.order, 1);
  ASSERT_EQ(d.indexes.size(), 1u);
  EXPECT_EQ(d.indexes[0].file, "EMPLOYEE.CDX");
  ASSERT_EQ(d.indexes[0].orders.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    const peldll::OrderDesc& o = d.indexes[0].orders[i];
    EXPECT_EQ(o.tag, expected[i][0]);
    EXPECT_EQ(o.key, expected[i][1]);
    EXPECT_EQ(o.condition, expected[i][2]);
    EXPECT_TRUE(o.ascending);
  }
}

// A counter is a whole number whose width sets the largest number it can give: width 3 ends at
// 999, width 6 at 999999. The width is therefore part of each entry, and a changed width or a new
// counter column must be entered here too.
TEST(Columns, CountersAreTheColumnsThatHandOutNumbers) {
  const std::vector<std::string> expected = {
      "GCP ACCREF 6",    "GCP BRANCHREF 4",  "GCP CLIENTREF 6", "GCP CONTACTREF 6", "GCP DELREF 8",
      "GCP ITEMCODE 6",  "GCP ITEMREF 10",   "GCP LOCREF 6",    "GCP MACHINEREF 6", "GCP PAY_NO 3",
      "GCP PRODBATCH 8", "GCP PRODUCTREF 4", "GCP RACKREF 6",   "GCP REBATCH 8",    "GCP SERVICEREF 4",
      "GCP SLOTREF 6",   "GCP STATIONREF 6", "GCP SUPPNUM 6",   "GCP TSREF 8",      "GLASS CONTAINREF 4",
      "GLASS INVOICE 8", "GLASS JOBNUM 6",   "GLASS NCRREF 6",  "GLASS OPTJOB 5",   "GLASS PAYREF 8",
      "GLASS PREFNUM 7", "GLASS QINVOICE 8", "GLASS RLIMIT 3",  "GLASS RUNREF 10",  "GLASS STREAMREF 3",
  };
  std::vector<std::string> found;
  for (const TableCase& t : Tables()) {
    for (const peldll::ColumnRow& r : t.rows) {
      if (r.role != peldll::ColumnRole::kCounter) continue;
      EXPECT_EQ(r.column.type, 'N') << r.column.name;
      EXPECT_EQ(r.column.decimals, 0) << r.column.name;
      EXPECT_EQ(r.column.format.width, r.column.width) << r.column.name;
      found.push_back(std::string(t.table) + " " + std::string(r.column.name) + " " + std::to_string(r.column.width));
    }
  }
  // The columns were gathered in file order, while the expected list is alphabetical.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
}

// Both roles go into one list, left in the order of tables and columns. A column that gains or
// loses either role fails the comparison.
TEST(Columns, SecretsHaveTheirRoles) {
  std::vector<std::string> found;
  for (const TableCase& t : Tables()) {
    for (const peldll::ColumnRow& r : t.rows) {
      if (r.role == peldll::ColumnRole::kHash || r.role == peldll::ColumnRole::kSecret) {
        found.push_back(std::string(t.table) + "." + std::string(r.column.name));
      }
    }
  }
  EXPECT_EQ(found, (std::vector<std::string>{"GLASS.REMPASS", "USERS.PASSWORD", "USERS.AUTHCODE"}));
}

TEST(Columns, ValuesOfANewInstallation) {
  const std::map<std::string, runtime::Value> expected = {
      {"GCP.DYNMEMORY", 4},
      {"GCP.PTYMARGIN", 2},
      {"GCP.N1288BACK", 330},
      {"GCP.N1288DIR", 0},
      {"GCP.N1288GRAD", 12},
      {"GCP.N1288TEXT", 15},
      {"GCP.N1288SEL", 14},
      {"GCP.N1288HOV", 12},
      {"GCP.N1288GTB", 1},
      {"GCP.N1288STB", 2},
      {"GLASS.STAX1", 10},
      {"GLASS.ITEMDEL", "1"},
      // Stock prices from the first item on, and the warning of an order number used twice.
      {"GCP.STOCKXCUT", "2"},
      {"GCP.STOCKXWAS", "2"},
      {"GCP.STOCKXMAR", "2"},
      {"GCP.STOCKXMAN", "2"},
      {"GCP.STOCKXBLO", "2"},
      {"GCP.STOCKXSIZ", "2"},
      {"GCP.STOCKXTOU", "2"},
      {"GCP.STOCKXPRO", "2"},
      {"GCP.DUPCUSTORD", true},
      // A first order's Print gives its cutting docket.
      {"GLASS.OECUT", 1},
      // The thickness bands the service prices read: 4, 6, 10 and 12 mm.
      {"GLASS.SWID1", 4},
      {"GLASS.SWID2", 6},
      {"GLASS.SWID3", 10},
      {"GLASS.SWID4", 12},
      {"GLASS.SWID5", 12},
  };
  // Counts the keys that were met. Without it, an expected key that matches no column would go
  // unnoticed, because the loop only looks up columns that exist.
  size_t seen = 0;
  for (const TableCase& t : Tables()) {
    for (const peldll::ColumnRow& r : t.rows) {
      std::string key = std::string(t.table) + "." + std::string(r.column.name);
      runtime::Value v = peldll::InitialValue(r);
      auto it = expected.find(key);
      if (it == expected.end()) {
        // A column outside the list must start without a value. Zero is not the same: GCP.N1288DIR
        // is listed because it starts with the number 0.
        EXPECT_TRUE(v.isNil()) << key;
        continue;
      }
      ++seen;
      EXPECT_TRUE(runtime::ExactEqual(v, it->second)) << key;
      // A starting value must also fit the format of its own column.
      EXPECT_TRUE(peldll::Accepts(r.column.format, v)) << key;
    }
  }
  EXPECT_EQ(seen, expected.size());
}

}  // namespace
}  // namespace didodevo
