/*
 * Checks the rules behind the client windows with plain values: which pages a module shows, which
 * of them save, what menu groups they carry, what history lines an edit writes and what state a
 * client's row gets. The page tests call ClientTabList with a module and two flags and look at the
 * returned list by size, caption, save flag and menu. The history and row tests pass stored and
 * shown values straight to the rule functions. No fixture or table is involved and nothing is
 * shared between tests, so they can run in any order.
 */
#include "didodevo/clients/client_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace didodevo::clients {
namespace {

std::vector<std::string> Captions(const std::vector<ClientTabSpec>& tabs) {
  std::vector<std::string> out;
  for (const ClientTabSpec& t : tabs) out.push_back(t.caption);
  return out;
}

// From the full 24 accounts pages, losing the pending right takes away two (22) and losing
// document storage takes away one (23). Only the size is compared here; the tests after this one
// look at the captions.
TEST(ClientTabs, TheModuleTheRightAndDocumentStorageChooseTheTabs) {
  struct Case {
    const char* name;
    int module;
    bool pending, docStore;
    size_t count;
  };
  const Case cases[] = {
      {"accounts with the pending right and documents", kModuleAccounts, true, true, 24},
      {"accounts without the pending right", kModuleAccounts, false, true, 22},
      {"accounts without documents", kModuleAccounts, true, false, 23},
      {"order entry", kModuleOrderEntry, false, false, 10},
      {"order entry with documents", kModuleOrderEntry, true, true, 11},
      {"utilities: contacts and departments, no account", kModuleUtilities, false, false, 11},
      {"stock", kModuleStock, true, false, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClientTabList(c.module, c.pending, c.docStore).size(), c.count);
  }
}

TEST(ClientTabs, AccountsShowsInvoicesInCaptionOrderAndOrderEntryItsTen) {
  const auto accounts = Captions(ClientTabList(kModuleAccounts, true, true));
  ASSERT_GE(accounts.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(accounts.begin(), accounts.begin() + 5),
            (std::vector<std::string>{"Account", "Address", "Check List", "Contacts", "Contracts"}));
  EXPECT_NE(std::find(accounts.begin(), accounts.end(), "Invoices"), accounts.end());
  EXPECT_EQ(std::find(accounts.begin(), accounts.end(), "Orders"), accounts.end());
  // The whole list is compared, so adding, renaming or moving an order entry page breaks this
  // line. The pending right is on here and still adds nothing to the ten.
  EXPECT_EQ(Captions(ClientTabList(kModuleOrderEntry, true, false)),
            (std::vector<std::string>{"Address", "Contracts", "Files Attached", "History", "NCRs", "Notes", "Orders",
                                      "Orders Ready For Delivery", "Quotes", "Stock Items"}));
  const auto stock = Captions(ClientTabList(kModuleStock, true, false));
  EXPECT_NE(std::find(stock.begin(), stock.end(), "Invoices"), stock.end());
  for (const char* absent : {"Contracts", "Contacts", "Account"})
    EXPECT_EQ(std::find(stock.begin(), stock.end(), absent), stock.end()) << absent;
}

TEST(ClientTabs, OnlyTheEditPagesSave) {
  // The accounts list with both flags on is the longest one tested. The comparison works both
  // ways: a page that wrongly saves fails just as one of the six that wrongly does not.
  for (const ClientTabSpec& t : ClientTabList(kModuleAccounts, true, true)) {
    const bool edit = t.id == kTabAddress || t.id == kTabAccount || t.id == kTabCheckList || t.id == kTabMarkups ||
                      t.id == kTabNotes || t.id == kTabDepartments;
    EXPECT_EQ(t.save, edit) << t.caption;
  }
}

// Each page's menu groups as the tab table gives them: the NCRs page
// carries the NCR commands (14) but not the order lists' group 992, so the
// reports menu's "List of Invoices" line stays off there.
TEST(ClientTabs, EachPageCarriesTheMenuGroupsOfTheTabTable) {
  const std::pair<const char*, std::vector<int>> groups[] = {
      {"Account", {}},
      {"Address", {}},
      {"Check List", {}},
      {"Contacts", {4, 1, 2}},
      {"Contracts", {4, 2, 1, 19}},
      {"Documents", {990}},
      {"Files Attached", {4, 1, 2, 996}},
      {"History", {4, 2, 1}},
      {"Invoices", {4, 2, 1, 12, 992}},
      {"NCRs", {4, 2, 14}},
      {"Notes", {}},
      {"Orders Ready For Delivery", {4, 2, 1, 12}},
      {"Payments", {4, 2, 1, 16}},
      {"Price List Departments", {}},
      {"Quotes", {4, 2, 1, 27}},
      {"Sales Analysis", {4}},
      {"Service Codes", {4, 2, 1}},
      {"Special Prices - Services", {4, 2, 1, 315}},
      {"Special Prices - Services - Pending", {4, 2, 1, 317}},
      {"Special Prices - Stock", {4, 2, 1, 18}},
      {"Special Prices - Stock - Pending", {4, 2, 1, 316}},
      {"Stock Codes", {4, 2, 1}},
      {"Stock Items", {4, 2, 1}},
      {"Stock Mark Ups", {}},
  };
  const auto tabs = ClientTabList(kModuleAccounts, true, true);
  // Equal sizes together with a lookup of each caption leave no page out on either side. Without
  // the size check a new page could appear with no expected groups and go unnoticed.
  ASSERT_EQ(tabs.size(), std::size(groups));
  for (const auto& group : groups) {
    const auto& caption = group.first;
    const auto& menu = group.second;
    const auto tab =
        std::find_if(tabs.begin(), tabs.end(), [&](const ClientTabSpec& t) { return t.caption == caption; });
    ASSERT_NE(tab, tabs.end()) << caption;
    // Copies are sorted because the order of the groups does not count here: {4, 1, 2} matches {4,
    // 2, 1}. A group listed twice would still fail.
    std::vector<int> got = tab->menu, want = menu;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << caption;
  }
  // Orders is not among the accounts pages, so it is looked up in the order entry list. Unlike the
  // loop above, the comparison that follows is unsorted and fixes the order of the groups too.
  const auto orders = ClientTabList(kModuleOrderEntry, false, false);
  const auto page =
      std::find_if(orders.begin(), orders.end(), [](const ClientTabSpec& t) { return t.caption == "Orders"; });
  ASSERT_NE(page, orders.end());
  EXPECT_EQ(page->menu, (std::vector<int>{4, 2, 1, 12, 992})) << "Orders carries what Invoices carries";
}

TEST(AccountHistory, EachChangeWritesItsLineInTheOrderOfThePage) {
  struct Case {
    const char* name;
    // The five numbers are, in order, the terms code, credit limit, monthly credit limit,
    // production priority and minimum invoice value. The terms text is passed separately, so code
    // 9 with no text still gets its line, with nothing after the colon.
    AccountValues stored, shown;
    std::string termsText;
    std::vector<std::string> lines;
  };
  // A stored terms code of 0 writes no line even when the code changes. Money is compared with its
  // cents but printed whole and padded to 11 characters after the dollar sign, so 150.00 to 150.40
  // does write a line, and it reads 150. The priority is printed without padding.
  const Case cases[] = {
      {"no change, no line", {1, 5000, 2000, 50, 150}, {1, 5000, 2000, 50, 150}, "30 Days", {}},
      {"terms from none write nothing", {0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, "30 Days", {}},
      {"terms from a code to another",
       {1, 0, 0, 0, 0},
       {2, 0, 0, 0, 0},
       "30 Days",
       {"Credit Terms Altered to : 30 Days"}},
      {"terms not in the list", {1, 0, 0, 0, 0}, {9, 0, 0, 0, 0}, "", {"Credit Terms Altered to : "}},
      {"minimum value by cents, shown whole",
       {0, 0, 0, 0, 150.00},
       {0, 0, 0, 0, 150.40},
       "",
       {"Minimum Invoice Value Altered To : $        150"}},
      {"several at once in order",
       {1, 1000, 400, 50, 0},
       {2, -1, 0, 10, 0},
       "COD",
       {"Credit Terms Altered to : COD", "Credit Limit Altered to : $         -1",
        "Monthly Credit Limit Altered To : $          0", "Production Priority Altered To : 10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AccountHistoryLines(c.stored, c.shown, c.termsText), c.lines);
  }
}

// The arguments are the old and new street, then the old and new suburb. At most one line comes
// back, so when both differ the street is the one named. Trailing blanks are no change: "1 Main St
// " equals "1 Main St", and the suburb is then reported.
TEST(AddressHistory, TheStreetOutranksTheSuburbAndOtherFieldsWriteNone) {
  EXPECT_EQ(AddressHistoryLine("1 Main St", "2 Main St", "Ryde", "Epping"), "Address (Street) Altered");
  EXPECT_EQ(AddressHistoryLine("1 Main St", "1 Main St  ", "Ryde", "Epping"), "Address (Suburb) Altered");
  EXPECT_EQ(AddressHistoryLine("1 Main St", "1 Main St", "Ryde", "Ryde"), "");
  EXPECT_EQ(AddressHistoryLine("", "", "", "Ryde"), "Address (Suburb) Altered") << "a new client with a suburb";
}

TEST(ClientRows, TheStateColoursClosedStopReferAndOverTheLimit) {
  struct Case {
    double limit, exposure;
    RowState state;
  };
  // Limits of -2, -1 and 0 are codes that decide the state before exposure counts, so -2 with 9999
  // owing stays closed. For the positive limit the test is strictly greater: 1000.01 against 1000
  // is over, exactly 1000 is not.
  const Case cases[] = {{-2, 0, RowState::kClosed},    {-1, 500, RowState::kStopCredit},
                        {0, 0, RowState::kRefer},      {1000, 1000.01, RowState::kLimitExceeded},
                        {1000, 1000, RowState::kNone}, {1000, 0, RowState::kNone},
                        {-2, 9999, RowState::kClosed}};
  for (const Case& c : cases) EXPECT_EQ(ClientRowState(c.limit, c.exposure), c.state) << c.limit << " " << c.exposure;
}

}  // namespace
}  // namespace didodevo::clients
