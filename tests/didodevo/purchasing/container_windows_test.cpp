// The containers through the real windows: a new container of a purchase
// order takes the next container reference and the order's number, a full
// counter adds nothing and keeps the form, an existing container's changes
// are saved, and Find lands on the first criterion given.
#include "didodevo/purchasing/windows/container_windows.h"

#include <gtest/gtest.h>

#include "tests/didodevo/purchasing/purchasing_fixture.h"

namespace didodevo::purchasing {
namespace {

using namespace purchasing_testing;

// Opens its own CONTAINER table at each call and walks it from the top. A deleted row adds 0, so
// only live containers count, and a failed goTop gives 0.
int Containers() {
  didodevo::CONTAINER c;
  int n = 0;
  for (bool more = c.goTop(); more && !c.eof(); more = c.skip(1)) n += !c.deleted();
  return n;
}

// Each test gets a fresh folder holding order 40 of supplier 1 and a container counter at 17. The
// tests build on those numbers.
class ContainerWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.AddOrder({{"PREFNUM", 40.0}, {"SREFNUM", 1.0}});
    didodevo::GLASS glass;
    // The counter holds the last reference given out, so the next new container takes 17 + 1 = 18.
    // The row is locked for the write and released after it, leaving it free for the form's own
    // save.
    ASSERT_TRUE(peldll::LockRow(glass.table()) && glass.fieldPut("CONTAINREF", 17.0) && peldll::Release(glass.table()));
  }
  PurchasingFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(ContainerWindows, ANewContainerTakesTheNextReferenceAndItsOrder) {
  didodevo::PURCHASEORDER orders;
  // The page is handed this table, so it must stand on order 40 first: the new container's PREFNUM
  // is expected to come from it.
  ASSERT_TRUE(orders.setOrder("PPREFNUM") && orders.seek(runtime::Value(40.0)));
  PURCHASEORDERCONTAINERS page(nullptr, orders);
  CONTAINERFORM* form = page.OpenForm(true);
  ASSERT_NE(form, nullptr);
  form->Edit("MNUMBER")->setText("MSCU1234567");
  form->Edit("MTOTAL")->setText("1500.00");
  ASSERT_TRUE(form->SAVEBUTTON());
  ASSERT_EQ(Containers(), 1);
  didodevo::CONTAINERLOOKUP c;
  ASSERT_TRUE(c.seek(runtime::Value(18.0)));
  EXPECT_EQ(Num(c, "PREFNUM"), 40);
  EXPECT_EQ(Num(c, "TOTAL"), 1500);
  EXPECT_EQ(runtime::AllTrim(c.fieldGet("NUMBER").text()), "MSCU1234567");
  page.SetKeyBase();
  EXPECT_FALSE(page.containers().eof()) << "the page lists it";
  // An existing container's change.
  CONTAINERFORM* edit = page.OpenForm(false);
  ASSERT_NE(edit, nullptr);
  EXPECT_NE(edit->server(), static_cast<xbase::DataServer*>(&page.containers())) << "a table of the form's own";
  edit->Edit("MCARTAGE")->setText("80.00");
  // The change notice is sent by hand, after the text is set and before the save.
  edit->EditChange(edit->Edit("MCARTAGE"));
  ASSERT_TRUE(edit->SAVEBUTTON());
  // Seeks again so that CARTAGE is read from the row as it stands after the form's save.
  ASSERT_TRUE(c.seek(runtime::Value(18.0)));
  EXPECT_EQ(Num(c, "CARTAGE"), 80);
}

TEST_F(ContainerWindows, AFullCounterAddsNothingAndKeepsTheForm) {
  {
    didodevo::GLASS glass;
    // 9999 is the full counter here. The block closes this GLASS table before the form tries to
    // save.
    ASSERT_TRUE(peldll::LockRow(glass.table()) && glass.fieldPut("CONTAINREF", 9999.0) &&
                peldll::Release(glass.table()));
  }
  didodevo::PURCHASEORDER orders;
  ASSERT_TRUE(orders.setOrder("PPREFNUM") && orders.seek(runtime::Value(40.0)));
  PURCHASEORDERCONTAINERS page(nullptr, orders);
  CONTAINERFORM* form = page.OpenForm(true);
  form->Edit("MNUMBER")->setText("TGHU7654321");
  EXPECT_FALSE(form->SAVEBUTTON());
  EXPECT_EQ(Containers(), 0) << "no container re-uses number 1";
  // The typed number can still be read after the refused save, so the form is still open and the
  // test closes it itself.
  EXPECT_EQ(form->Edit("MNUMBER")->text(), "TGHU7654321");
  form->close();
}

TEST_F(ContainerWindows, FindLandsOnTheFirstCriterionGiven) {
  didodevo::CONTAINER c;
  // The two rows pull apart: number BBB belongs to order 40 and AAA to order 41, so the row found
  // tells which criterion was used.
  AddRow(c, {{"CONTAINREF", 1.0}, {"PREFNUM", 40.0}, {"NUMBER", std::string("BBB")}});
  AddRow(c, {{"CONTAINREF", 2.0}, {"PREFNUM", 41.0}, {"NUMBER", std::string("AAA")}});
  CONTAINERLIST list(nullptr);
  EXPECT_EQ(list.windowTitle(), "List of Containers");
  CONTAINERFIND find(nullptr, list.containers());
  find.MPREFNUM->setText("41");
  find.FINDBUTTON();
  EXPECT_EQ(Num(list.containers(), "CONTAINREF"), 2);
  CONTAINERFIND byNumber(nullptr, list.containers());
  // BB is only the start of BBB, yet it finds container 1. Order 41 alone would have given
  // container 2, as the first search did.
  byNumber.MNUMBER->setText("BB");
  byNumber.MPREFNUM->setText("41");
  byNumber.FINDBUTTON();
  EXPECT_EQ(Num(list.containers(), "CONTAINREF"), 1) << "the number comes first";
}

}  // namespace
}  // namespace didodevo::purchasing

namespace didodevo::purchasing {
namespace {

TEST_F(ContainerWindows, TheItemsOfAContainer) {
  data_.AddSupplier(1, "Alpha Glass");
  didodevo::CONTAINER c;
  AddRow(c, {{"CONTAINREF", 3.0}, {"PREFNUM", 40.0}, {"NUMBER", std::string("CT-3")}});
  // Only this item carries reference 3. The next has no container and the last is in container 4,
  // though all three belong to order 40.
  data_.AddItem({{"PREFNUM", 40.0}, {"DELREF", 1.0}, {"QUANT", 5.0}, {"CONTAINREF", 3.0}});
  data_.AddItem({{"PREFNUM", 40.0}, {"DELREF", 2.0}, {"QUANT", 6.0}});
  data_.AddItem({{"PREFNUM", 40.0}, {"DELREF", 3.0}, {"QUANT", 7.0}, {"CONTAINREF", 4.0}});
  CONTAINERLIST list(nullptr);
  list.containers().goTop();
  // The window takes the container's record number, not its reference 3, so the list must stand on
  // the row first.
  CONTAINERITEMS items(nullptr, list.containers().recNo());
  EXPECT_EQ(items.windowTitle(), "Container Items - CT-3, Purchase Order 40, Alpha Glass");
  std::vector<double> quantities;
  for (bool more = items.items().goTop(); more && !items.items().eof(); more = items.items().skip(1))
    quantities.push_back(Num(items.items(), "QUANT"));
  EXPECT_EQ(quantities, std::vector<double>{5});
}

}  // namespace
}  // namespace didodevo::purchasing
