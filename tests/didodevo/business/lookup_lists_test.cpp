// The lookup lists and getters over the code tables: kept, read again on
// request, padded; merge fields that read them; the sales people and the
// stock size texts.
#include "didodevo/business/lookup_lists.h"

#include <gtest/gtest.h>

#include "didodevo/business/windows/search_data.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/stock/stock_size.h"
#include "peldll/tables/file_name.h"
#include "peldll/tables/tables.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"
#include "tests/didodevo/app/app_parts_fixture.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo {
namespace {

using runtime::Value;

// Appends one row, fills the named fields, commits and unlocks it. The table stays on that row,
// which the stock size cases rely on. A failed ASSERT here returns from this helper only, so the
// calling test carries on.
template <class T>
void Add(T& t, const std::vector<std::pair<const char*, Value>>& values) {
  ASSERT_TRUE(t.table().append());
  for (const auto& [field, value] : values) ASSERT_TRUE(t.fieldPut(field, value)) << field;
  ASSERT_TRUE(t.table().commit().ok());
  ASSERT_TRUE(t.table().unlock());
}

// A folder with the code tables, the users and the stock sizes.
class LookupLists : public ::testing::Test {
 protected:
  // The getters keep their lists for the whole process, so they are dropped before the tables are
  // created; a list kept from an earlier test would otherwise answer for this folder.
  void SetUp() override {
    app_parts_testing::App();
    ForgetLookupLists();
    for (const peldll::TableDesc* d :
         {&STOCKSIZE::Description(), &peldll::Tables::Description(), &USERS::Description()}) {
      xbase::TableSpec spec = d->Spec();
      spec.file = peldll::GetcNameRule(spec.file);
      folder_.Create(spec);
    }
  }
  void TearDown() override { ForgetLookupLists(); }

  testing::DataFolder folder_;
};

// Writes the list of that title, over the one there is.
void PutList(const char* title, const std::vector<std::string>& texts) {
  peldll::Tables t;
  ASSERT_TRUE(t.isOpen());
  // A title has one row: it is locked and overwritten when found, appended when not. Lists already
  // kept are not dropped here, so a getter that has read its title needs a reload request or
  // ForgetLookupLists() to see the change.
  if (t.seek(Value(title))) {
    ASSERT_TRUE(t.table().lockRecord());
  } else {
    ASSERT_TRUE(t.table().append());
  }
  ASSERT_TRUE(t.fieldPut("TITLE", Value(title)));
  ASSERT_TRUE(t.fieldPut("ELEMENTS", Value(static_cast<double>(texts.size()))));
  // The slots count from 1: {"Owner", "Buyer"} gives ELEMENTS 2, A1 and A2. A shorter list written
  // over a longer one leaves the old texts in the higher slots.
  for (size_t i = 0; i < texts.size(); ++i) ASSERT_TRUE(t.fieldPut("A" + std::to_string(i + 1), Value(texts[i])));
  ASSERT_TRUE(t.table().commit().ok());
  ASSERT_TRUE(t.table().unlock());
}

// An element is either a plain text or an array whose first item is the text; both come out
// trimmed, so the two forms compare alike.
std::vector<std::string> Texts(const runtime::Array& list) {
  std::vector<std::string> out;
  for (const Value& v : list) out.push_back(runtime::Trim(v.isArray() ? v.array()[0].text() : v.text()));
  return out;
}

TEST_F(LookupLists, CodeTableGettersKeepReloadAndPad) {
  // A title that does not exist yet: the two placeholders, padded to 20.
  const runtime::Array& checks = ACOMPANYCHECKLIST();
  // Two placeholders and 18 "Not Used" entries make 20. The second item of an entry is its
  // position from 1, so index 19 holds 20.
  ASSERT_EQ(checks.size(), 20u);
  EXPECT_EQ(runtime::Trim(checks[0].array()[0].text()), "Add To Tables 1");
  EXPECT_EQ(checks[2].array()[0].text(), "Not Used");
  EXPECT_EQ(checks[19].array()[1].number(), 20);

  std::vector<std::string> twenty, many;
  // Flags 1 to 20 go to one list and 21 to 25 to the other; the insert below then puts the twenty
  // in front, giving 25 in order.
  for (int i = 1; i <= 25; ++i) (i <= 20 ? twenty : many).push_back("Flag " + std::to_string(i));
  many.insert(many.begin(), twenty.begin(), twenty.end());
  PutList("INDUSTRY SECTOR", twenty);
  EXPECT_EQ(Texts(AISECTOR()), twenty);

  PutList("CONTACT POSITION", {"Owner", "Buyer"});
  EXPECT_EQ(Texts(ARELATIONSHIP()), (std::vector<std::string>{"Owner", "Buyer"}));
  // Positions count from 1, so for two entries both 0 and 3 are out of range and give an empty
  // text.
  EXPECT_EQ(DISPLAYRELATIONSHIP(2), "Buyer");
  EXPECT_EQ(DISPLAYRELATIONSHIP(0), "");
  EXPECT_EQ(DISPLAYRELATIONSHIP(3), "");
  {
    // Merge field 25 reads the same list when no one gives it another.
    xbase::MemTable contact{{{"POSITION", 'N', 2, 0}}};
    ASSERT_TRUE(contact.append());
    ASSERT_TRUE(contact.fieldPut("POSITION", Value(2.0)));
    MergeSources sources;
    sources.contact = &contact;
    EXPECT_EQ(SEARCHDATA::HASHEVAL(25, true, false, sources), "Buyer");
    EXPECT_EQ(SEARCHDATA::HASHPROC("Dear #25", 0, false, sources), "Dear Buyer");
  }
  {
    // The row is changed behind the kept list: the file now holds three entries while the getter
    // still has two.
    peldll::Tables t;
    ASSERT_TRUE(t.seek(Value("CONTACT POSITION")));
    ASSERT_TRUE(t.table().lockRecord());
    ASSERT_TRUE(t.fieldPut("A3", Value("Estimator")));
    ASSERT_TRUE(t.fieldPut("ELEMENTS", Value(3.0)));
    ASSERT_TRUE(t.table().commit().ok());
    ASSERT_TRUE(t.table().unlock());
  }
  EXPECT_EQ(ARELATIONSHIP(1).size(), 2u) << "kept";
  EXPECT_EQ(ARELATIONSHIP(0).size(), 3u) << "a reload request reads again";
  EXPECT_EQ(&ARELATIONSHIP(), &ARELATIONSHIP()) << "every caller gets the same list";

  PutList("CUT TO SIZE PRICING", {"Retail"});
  EXPECT_EQ(Texts(AACTS()), (std::vector<std::string>{"Retail"}));

  PutList("ANNEALED SERVICE RATES", {"Level A", "Level B"});
  // Only 2 gives entries as arrays here; 1 and 3 give plain texts.
  EXPECT_TRUE(PANNSR(2)[0].isArray());
  EXPECT_TRUE(PANNSR(1)[0].isText());
  EXPECT_TRUE(PANNSR(3)[0].isText());
  EXPECT_EQ(Texts(PANNSR(0)), (std::vector<std::string>{"Level A", "Level B"}));
  // This title has no row, so the two placeholders come back, without the padding to 20.
  EXPECT_EQ(Texts(PTOUGHSR(2)), (std::vector<std::string>{"Add To Tables 1", "Add To Tables 2"}));

  // The check list was kept as placeholders when first read above; without this the new row would
  // not be seen.
  ForgetLookupLists();
  PutList("COMPANY CHECK LIST LABEL", many);
  EXPECT_EQ(ACOMPANYCHECKLIST().size(), 25u) << "a longer list is kept whole";
}

TEST_F(LookupLists, SalesPeopleAndStockSizeTexts) {
  EXPECT_TRUE(SALESPERSONARRAY().empty());
  {
    USERS users;
    Add(users,
        {{"PAY_NO", Value(7)}, {"SURNAME", Value("Smith")}, {"CNAMES", Value("Anne")}, {"INSALES", Value(true)}});
    Add(users, {{"PAY_NO", Value(8)}, {"SURNAME", Value("Jones")}, {"INSALES", Value(false)}});
    Add(users, {{"PAY_NO", Value(9)}, {"SURNAME", Value("Brown")}, {"INSALES", Value(true)}});
  }
  const runtime::Array people = SALESPERSONARRAY();
  ASSERT_EQ(people.size(), 2u);
  // Brown was added last but comes first, so the order is by name, not by row. Jones is left out
  // because INSALES is false, and without CNAMES the surname stands alone with no comma.
  EXPECT_EQ(people[0].array()[0].text(), "Brown");
  EXPECT_EQ(people[1].array()[0].text(), "Smith, Anne");
  EXPECT_EQ(people[1].array()[1].number(), 7);

  STOCKSIZE sizes;
  // Height and width together win; otherwise the length is shown, padded on the left to four
  // characters, so 540 gives " 540". A height without a width is ignored, and a length of 0 gives
  // a single space.
  struct Case {
    double height, width, length;
    const char* text;
  } cases[] = {
      {2440, 1830, 0, "2440 x 1830"}, {0, 0, 5400, "5400"}, {0, 0, 540, " 540"}, {0, 0, 0, " "}, {1200, 0, 0, " "},
      {1200, 0, 600, " 600"}};
  for (const Case& c : cases) {
    Add(sizes, {{"HEIGHT", Value(c.height)}, {"WIDTH", Value(c.width)}, {"LENGTH", Value(c.length)}});
    EXPECT_EQ(STOCKSIZETEXT(sizes), c.text) << c.height << " " << c.width << " " << c.length;
  }
}

}  // namespace
}  // namespace didodevo
