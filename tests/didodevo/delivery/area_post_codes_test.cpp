// Post codes given to a delivery area and taken off it.
#include "didodevo/delivery/area_post_codes.h"

#include <gtest/gtest.h>

#include "didodevo/data/production/runarea.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/tables/post_code.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/support/held_elsewhere.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::delivery {
namespace {

using orders_testing::AddRow;
using runtime::Value;

// Adds post codes and two areas, 5 North and 6 South, to the orders folder. Tests compare Areas()
// before and after a call and read the boxes shown from sink_.
class AreaPostCodes : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    folder_.Create(peldll::Post_Code::Description());
    folder_.Create(didodevo::RUNAREA::Description());
    AddRow<didodevo::RUNAREA>({{"AREAREF", 5.0}, {"AREANAME", "North"}});
    AddRow<didodevo::RUNAREA>({{"AREAREF", 6.0}, {"AREANAME", "South"}});
    // 2000 serves two suburbs; 2001 is South's; 0800 is stored with its leading zero.
    const struct {
      const char* code;
      const char* suburb;
      double area;
    } rows[] = {{"2000", "SYDNEY", 0},
                {"2000", "THE ROCKS", 0},
                {"2001", "HAYMARKET", 6},
                {"0800", "DARWIN", 0},
                {"2002", "ULTIMO", 0}};
    // Rows are added in this order, so 2001 is record 3, 0800 record 4 and 2002 record 5; the
    // tests go to them by these numbers.
    for (const auto& r : rows)
      AddRow<peldll::Post_Code>({{"POSTCODE", r.code}, {"SUBURB", r.suburb}, {"STATE", "NSW"}, {"AREAREF", r.area}});
  }
  // The area of each row, in file order.
  static std::vector<double> Areas() {
    // Opened anew at each call, so it reads what is stored and not what a test's own object holds.
    peldll::Post_Code codes;
    (void)codes.setOrder(0);
    std::vector<double> out;
    for (bool on = codes.goTop(); on && !codes.eof(); on = codes.skip(1))
      out.push_back(codes.fieldGet("AREAREF").number());
    return out;
  }

  // Collects the message boxes. Tests clear it between calls where they count the boxes of one
  // call.
  windows_testing::RecordingSink sink_;
};

// An entry is five typed codes and a range, both ends included. Zeros are skipped, so 0 to 3 gives
// 1, 2, 3, and a range that runs backwards gives nothing. Repeats stay: 2000 typed and also within
// 1999 to 2001 comes out twice.
TEST(PostCodeNumbers, TheTypedCodesThenTheRange) {
  const struct {
    PostCodeEntry entry;
    std::vector<int> numbers;
  } cases[] = {
      {{{2000, 0, 0, 0, 0}, 1999, 2001}, {2000, 1999, 2000, 2001}},
      {{{0, 0, 0, 0, 0}, 3000, 2999}, {}},
      {{{0, 0, 0, 0, 0}, 0, 3}, {1, 2, 3}},
      {{{0, 7, 0, 9, 0}, 0, 0}, {7, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(PostCodeNumbers(c.entry), c.numbers);
}

TEST_F(AreaPostCodes, EverySuburbOfACodeIsAssignedAndMissingCodesAreToldOnce) {
  // 2000 takes two rows and 800 finds "0800", which makes 3. 2001 is South's and stays 6, and 1, 2
  // and 3 have no row.
  const AssignResult r = AssignPostCodes(5, {2000, 2001, 800, 1, 2, 3});
  EXPECT_EQ(r.assigned, 3) << "both suburbs of 2000, and 0800 by its number";
  EXPECT_EQ(Areas(), (std::vector<double>{5, 5, 6, 5, 0}));
  EXPECT_TRUE(sink_.saw("Post Code : 2001 Already Assigned To South"));
  EXPECT_EQ(r.missing, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(sink_.saw("3 Post Codes Not On File - Cannot Assign (1 To 3)"));
  EXPECT_EQ(sink_.boxes.size(), 2u) << "one box for the missing numbers, not one each";

  sink_.boxes.clear();
  // Both rows of 2000 are North's by now, yet one box is shown.
  EXPECT_EQ(AssignPostCodes(6, {2000}).assigned, 0);
  EXPECT_TRUE(sink_.saw("Post Code : 2000 Already Assigned To North")) << "told once for the code";
  EXPECT_EQ(sink_.boxes.size(), 1u);
  EXPECT_EQ(MissingPostCodesText({42}), "Post Code : 42 Not On File - Cannot Assign");
  EXPECT_EQ(MissingPostCodesText({}), "");
}

// A post-code table another workstation holds (a Re-index) assigns nothing
// and says so, refused: the form stays open rather than close as saved.
TEST_F(AreaPostCodes, ATableThatCannotBeOpenedIsToldAndRefused) {
  std::string path;
  {
    peldll::Post_Code codes;
    // The path is read first, since the table can't be opened once it is held.
    path = codes.table().path();
  }
  const std::vector<double> before = Areas();
  AssignResult r;
  {
    // The hold ends with this block, before Areas() has to open the table again.
    glass_testing::HeldElsewhere held(path);
    r = AssignPostCodes(5, {2000, 2002});
  }
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.assigned, 0);
  ASSERT_FALSE(sink_.boxes.empty()) << "told";
  // rfind from position 0 tests that the text begins with "File : ".
  EXPECT_EQ(sink_.boxes.back().text.rfind("File : ", 0), 0u) << sink_.boxes.back().text;
  EXPECT_EQ(Areas(), before);
}

TEST_F(AreaPostCodes, ARowHeldElsewhereStaysAndRemovedCodesCanBeAssignedAgain) {
  {
    peldll::Post_Code other;
    ASSERT_TRUE(other.goTo(5));
    // An edit on record 5 stands for the other workstation; abandon lets it go without writing.
    pel2dll::RecordEdit held(other, pel2dll::EditMode::kLock);
    ASSERT_TRUE(held);
    EXPECT_EQ(AssignPostCodes(5, {2002}).assigned, 0);
    held.abandon();
  }
  EXPECT_EQ(Areas(), (std::vector<double>{0, 0, 6, 0, 0})) << "2002 stays unassigned";
  // RemovePostCodes takes an area and record numbers, not post codes: 3 is the row of 2001.
  EXPECT_EQ(RemovePostCodes(6, {3}), 1);
  EXPECT_EQ(Areas(), (std::vector<double>{0, 0, 0, 0, 0})) << "HAYMARKET leaves South";
  EXPECT_EQ(AssignPostCodes(5, {2001, 2002}).assigned, 2);
  EXPECT_EQ(Areas(), (std::vector<double>{0, 0, 5, 0, 5}));
}

// A South page read before another workstation moved 2001 to North: its
// Remove leaves 2001 on North, told; a row still South's is removed.
TEST_F(AreaPostCodes, ARemovalJudgesTheRowAsHeldNotAsThePageReadIt) {
  {
    peldll::Post_Code other;  // the other workstation's move
    ASSERT_TRUE(other.goTo(3));
    pel2dll::RecordEdit e(other, pel2dll::EditMode::kLock);
    // The chain stops at the first step that fails, so nothing is put or committed without the
    // lock.
    ASSERT_TRUE(e && e.put("AREAREF", Value(5.0)) && e.commit(0));
  }
  {
    peldll::Post_Code other;
    ASSERT_TRUE(other.goTo(4));
    pel2dll::RecordEdit e(other, pel2dll::EditMode::kLock);
    ASSERT_TRUE(e && e.put("AREAREF", Value(6.0)) && e.commit(0));
  }
  // Record 3 now carries area 5, not 6, so it is left and told. Record 4 was moved to 6 above and
  // goes back to 0, which makes the count 1.
  EXPECT_EQ(RemovePostCodes(6, {3, 4}), 1);
  EXPECT_EQ(Areas(), (std::vector<double>{0, 0, 5, 0, 0})) << "2001 stays North's, DARWIN leaves South";
  ASSERT_EQ(sink_.boxes.size(), 1u);
  EXPECT_EQ(sink_.boxes[0].text, MovedPostCodeText(2001, 5));
  EXPECT_EQ(sink_.boxes[0].text, "Post Code : 2001 Is Now Assigned To North - Not Removed");
}

}  // namespace
}  // namespace didodevo::delivery
