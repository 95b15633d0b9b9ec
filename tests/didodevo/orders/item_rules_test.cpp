// The item list's rules as plain values: deletion levels and refusals,
// the order actions' refusals, the tag count, the menu variants of
// tagging, the supplier's share and the columns of the order item grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/item_actions_tags.h"
#include "didodevo/orders/windows/item_grid.h"
#include "didodevo/orders/windows/item_template.h"
#include "didodevo/orders/order_rules.h"

namespace didodevo::orders {
namespace {

// Sets three stages and leaves cancelled, locked and despatch at their defaults; a test that needs
// one of those sets it on the result.
OrderState State(bool production, bool delivered, bool invoiced) {
  OrderState s;
  s.inProduction = production;
  s.delivered = delivered;
  s.invoiced = invoiced;
  return s;
}

// The settings "1" to "4" are taken as they stand; "5", "12" and an empty text fall back to '1',
// the level that refuses earliest. The right outranks the setting: with it even "1" gives '4'.
TEST(ItemDeletion, TheLevelComesFromTheSettingOrTheRight) {
  struct Case {
    std::string setting;
    bool right;
    char level;
  };
  for (const Case& c : std::vector<Case>{{"1", false, '1'},
                                         {"2", false, '2'},
                                         {"3", false, '3'},
                                         {"4", false, '4'},
                                         {"5", false, '1'},
                                         {"", false, '1'},
                                         {"12", false, '1'},
                                         {"1", true, '4'},
                                         {"5", true, '4'}})
    EXPECT_EQ(ItemDeleteLevel(c.setting, c.right), c.level) << c.setting << " right " << c.right;
}

// Level '1' refuses once production has begun or the order is delivered, '2' once it is delivered
// or invoiced, '3' once it is invoiced, and '4' at none of these stages. The order entry module
// adds a bar that even '4' does not pass unless orderEntryDeletes is set.
TEST(ItemDeletion, EachLevelRefusesFromItsStage) {
  struct Case {
    char level;
    OrderState state;
    int module;
    bool orderEntryDeletes;
    std::string refusal;
  };
  const std::string commenced = "Order Processing Commenced - Cannot Delete";
  const std::string delivered = "Order Delivered - Cannot Delete";
  const std::string invoiced = "Order Invoiced - Cannot Delete";
  // The same state is put to neighbouring levels so that a limit is seen from both sides: produced
  // and delivered is refused at '2' and allowed at '3'; with the invoice added it is refused at
  // '3' and allowed at '4'.
  const std::vector<Case> cases = {
      {'1', State(false, false, false), kModuleAccounts, false, ""},
      {'1', State(true, false, false), kModuleAccounts, false, commenced},
      {'1', State(false, true, false), kModuleAccounts, false, commenced},
      {'2', State(true, false, false), kModuleAccounts, false, ""},
      {'2', State(true, true, false), kModuleAccounts, false, delivered},
      {'2', State(true, false, true), kModuleAccounts, false, delivered},
      {'3', State(true, true, false), kModuleAccounts, false, ""},
      {'3', State(true, true, true), kModuleAccounts, false, invoiced},
      {'4', State(true, true, true), kModuleAccounts, false, ""},
      // In Order Entry without the setting nobody deletes, the right neither.
      {'4', State(false, false, false), kModuleOrderEntry, false, "Delete Function Not Available - Contact Supervisor"},
      {'4', State(true, true, true), kModuleOrderEntry, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ItemDeleteRefusal(c.level, c.state, c.module, c.orderEntryDeletes), c.refusal) << c.level;
}

TEST(OrderActions, CancelRescheduleAndTransferRefuseBeforeAnythingChanges) {
  OrderState cancelled;
  cancelled.cancelled = true;
  EXPECT_EQ(CancelRefusal(12, State(false, false, false)), "");
  // All three stages are set, yet the answer is the invoice. It has to be checked before
  // production, whose message would otherwise hide the advice to issue a credit note.
  EXPECT_EQ(CancelRefusal(12, State(true, true, true)),
            "Order : 12 Already Invoiced - Cannot Cancel - Issue Credit Note");
  EXPECT_EQ(CancelRefusal(12, State(true, false, false)),
            "Order : 12 Already In Production - Cannot Delete Items And Cancel");
  EXPECT_EQ(CancelRefusal(12, cancelled), "Order : 12 Already Cancelled");

  // Here an order not yet in production is the one refused, because its date can still be changed
  // directly. One in production is accepted until it is delivered or in despatch.
  EXPECT_EQ(RescheduleRefusal(State(false, false, false)),
            "Cutting Ticket Not Yet Printed.  Modify The To Be Delivered Date And Print The Cutting Ticket.");
  EXPECT_EQ(RescheduleRefusal(State(true, false, false)), "");
  EXPECT_EQ(RescheduleRefusal(State(true, true, false)), "Production Commenced - Dates Cannot Be Modified");
  // despatch without delivered is enough to close the dates.
  OrderState despatch = State(true, false, false);
  despatch.despatch = true;
  EXPECT_EQ(RescheduleRefusal(despatch), "Production Commenced - Dates Cannot Be Modified");

  struct Case {
    // recipient is the invoice that would take the items and client the client it belongs to. The
    // 10 and 7 in the call below are the invoice they leave and its client.
    double recipient;
    bool found;
    double client;
    OrderState state;
    std::string refusal;
  };
  OrderState locked;
  locked.locked = true;
  // Where two refusals could apply, the order of the checks decides: 99 is not found and its
  // client 0 also differs from 7, yet the text has to say not found.
  const std::vector<Case> cases = {
      {20, true, 7, {}, ""},
      {10, true, 7, {}, "Invoice : 10 Is This Invoice - Cannot Transfer"},
      {99, false, 0, {}, "Invoice : 99 Not Found - Cannot Transfer"},
      {20, true, 8, {}, "Invoice : 20 Is For Another Client - Cannot Transfer"},
      {20, true, 7, State(true, true, true), "Invoice : 20 Already Invoiced - Cannot Transfer"},
      {20, true, 7, locked, "Invoice : 20 Is Locked - Cannot Transfer"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TransferRefusal(10, c.recipient, c.found, 7, c.client, c.state), c.refusal) << c.recipient;
}

TEST(OrderActions, AChangedDateSetsTheNoticesTheClientWantsAndNoDateKeepsTheOrdersOwn) {
  // Of the client's bits only 0x2000 and 0x4000 come through. 0x1000 | 0x4000 is 0x5000, and
  // dropping the other bit leaves 0x4000.
  EXPECT_EQ(DateChangeNoticeBits(0), 0);
  EXPECT_EQ(DateChangeNoticeBits(0x2000), 0x2000);
  EXPECT_EQ(DateChangeNoticeBits(0x4000), 0x4000) << "an SMS-only client gets no e-mail";
  EXPECT_EQ(DateChangeNoticeBits(0x6000), 0x6000);
  EXPECT_EQ(DateChangeNoticeBits(0x1000 | 0x4000), 0x4000);

  const runtime::Date d = runtime::Date::FromYmd(2026, 3, 2);
  // With no usable date the result is an empty optional, not an empty date, so a caller can tell
  // that there is nothing to set. Empty dates among real ones are passed over, and the latest wins
  // wherever it stands, third of four in the last check.
  EXPECT_FALSE(LatestLineDate({}).has_value()) << "no line with stations: no date a year back";
  EXPECT_FALSE(LatestLineDate({runtime::Date(), runtime::Date()}).has_value());
  EXPECT_EQ(LatestLineDate({d, runtime::Date(), d.addDays(3), d.addDays(1)}), d.addDays(3));
}

TEST(OrderActions, TheSuppliersShareIsThePercentageUnrounded) {
  struct Case {
    bool flag;
    double percent, value, expected;
  };
  // Without the flag, or with a percentage of 0 or below, there is no share and the value goes
  // through whole instead of becoming 0. Otherwise the product is rounded to the cent: 33.33 *
  // 0.125 is 4.16625 and gives 4.17.
  for (const Case& c : std::vector<Case>{{true, 45, 100.00, 45.00},
                                         {true, 45, 20.00, 9.00},
                                         {true, 12.5, 100.00, 12.50},
                                         {true, 12.5, 33.33, 4.17},
                                         {false, 45, 100.00, 100.00},
                                         {true, 0, 100.00, 100.00},
                                         {true, -5, 100.00, 100.00}})
    EXPECT_DOUBLE_EQ(SupplierValue(c.value, SupplierFraction(c.flag, c.percent)), c.expected)
        << c.percent << "% of " << c.value;
  // The fraction is checked by itself, before a value is applied. Rounded to 0.13 it would turn
  // 33.33 into 4.33.
  EXPECT_DOUBLE_EQ(*SupplierFraction(true, 12.5), 0.125);
}

// The count runs from 0 to max inclusive, so a max of 3 has four positions: up from 3 gives 0 and
// down from 0 gives 3. With a max of 0 both directions stay at 0.
TEST(ItemTags, TheTagCountRunsInACircle) {
  struct Case {
    int current, max;
    bool up;
    int next;
  };
  for (const Case& c : std::vector<Case>{{0, 3, true, 1},
                                         {2, 3, true, 3},
                                         {3, 3, true, 0},
                                         {1, 3, false, 0},
                                         {0, 3, false, 3},
                                         {3, 3, false, 2},
                                         {0, 0, true, 0},
                                         {0, 0, false, 0}})
    EXPECT_EQ(TagStep(c.current, c.max, c.up), c.next) << c.current << (c.up ? " up" : " down");
}

// Each symbol is asked for a delivered and an undelivered item. TAGALLNCR and TAGALLRB are
// opposites; TAGITEMNCR tags in both states and TAGREBATCH in neither, changing only its message.
// The message is empty wherever something is tagged.
TEST(ItemTags, EachMenuLineTagsOrTellsByDelivery) {
  struct Case {
    const char* symbol;
    bool delivered;
    TagAction action;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"TAGITEMNCR", false, TagAction::kTagItem, ""},
      {"TAGITEMNCR", true, TagAction::kTagItem, ""},
      {"TAGITEMRB", false, TagAction::kTagItem, ""},
      {"TAGITEMRB", true, TagAction::kTell, "Item Delivered - Use NCR"},
      {"TAGALLNCR", false, TagAction::kTell, "Item(s) Not Yet Delivered - Use Re-Batch"},
      {"TAGALLNCR", true, TagAction::kTagAll, ""},
      {"TAGALLRB", false, TagAction::kTagAll, ""},
      {"TAGALLRB", true, TagAction::kTell, "Item(s) Delivered - Use NCR"},
      {"TAGREBATCH", false, TagAction::kTell, "ReBatches Are Scanned In Production Module"},
      {"TAGREBATCH", true, TagAction::kTell, "Item Delivered - Cannot Re-batch - Create NCR"},
  };
  for (const Case& c : cases) {
    const TagVariant v = TagMenuVariant(c.symbol, c.delivered);
    EXPECT_EQ(v.action, c.action) << c.symbol << " delivered " << c.delivered;
    EXPECT_EQ(v.message, c.message) << c.symbol;
  }
}

// Keeps the columns in the order ItemColumns gives them, so comparing two vectors checks the
// sequence as well as the choice.
std::vector<int> Numbers(const ItemGridSwitches& s) {
  std::vector<int> n;
  for (const ItemColumn& c : ItemColumns(s)) n.push_back(c.number);
  return n;
}
// Both ends of a span belong to it: {{1, 2}, {4, 7}} gives 1, 2, 4, 5, 6, 7.
std::vector<int> Range(std::vector<std::pair<int, int>> spans) {
  std::vector<int> n;
  for (auto [a, b] : spans)
    for (int i = a; i <= b; ++i) n.push_back(i);
  return n;
}

// Columns keep their numbers when others are left out, and frozen counts the shown columns from
// the left, not column numbers. A quote lacks 3, 9 and 10, so its 6 frozen ones are 1, 2, 4, 5, 6
// and 7; order entry freezes 9, which are 1 to 7, 9 and 10.
TEST(ItemGrid, EachListShowsItsColumnsAndFreezesItsLeadingOnes) {
  struct Case {
    const char* name;
    ItemGridSwitches s;
    std::vector<int> columns;
    int frozen;
  };
  ItemGridSwitches orderEntry;
  orderEntry.module = kModuleOrderEntry;
  // The variants are copies of order entry, or of production for prodList, so a difference in
  // their columns comes from the switches changed here.
  ItemGridSwitches quote = orderEntry;
  quote.quoteItems = true;
  ItemGridSwitches production = orderEntry;
  production.module = kModuleProduction;
  ItemGridSwitches stock = orderEntry;
  stock.module = 8;
  ItemGridSwitches prodList = production;
  prodList.orderColumn = true;
  prodList.productionColumns = true;
  ItemGridSwitches full = orderEntry;
  full.productionColumns = true;
  ItemGridSwitches noPrices = orderEntry;
  // Takes away 11 to 16. Columns 9 and 10 stay, so the frozen count is still 9.
  noPrices.prices = false;
  const std::vector<Case> cases = {
      {"order entry", orderEntry, Range({{1, 7}, {9, 19}, {23, 25}}), 9},
      {"quote", quote, Range({{1, 2}, {4, 7}, {11, 15}, {17, 19}, {23, 25}}), 6},
      {"production module", production, Range({{1, 7}, {17, 19}, {23, 25}}), 7},
      {"stock module", stock, Range({{1, 7}, {11, 19}, {23, 25}}), 7},
      {"production list", prodList, Range({{1, 8}, {17, 58}}), 8},
      {"order in production", full, Range({{1, 7}, {9, 58}}), 9},
      {"no order prices", noPrices, Range({{1, 7}, {9, 10}, {17, 19}, {23, 25}}), 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Numbers(c.s), c.columns) << c.name;
    EXPECT_EQ(FrozenItemColumns(c.s), c.frozen) << c.name;
  }
  // Columns 1 to 7 and 9 to 58 make 7 + 50. Column 8 comes with orderColumn, which is not set
  // here.
  EXPECT_EQ(ItemColumns(full).size(), 57u) << "the most a grid shows";
  EXPECT_EQ(ItemColumns(full).back().group, "Despatch");
}

TEST(ItemGrid, StationSettingsLeaveTheirGroupsAndTheNextStationColumnsFollowTheSetting) {
  ItemGridSwitches s;
  s.module = kModuleOrderEntry;
  s.productionColumns = true;
  s.noWash = true;
  std::vector<ItemColumn> cols = ItemColumns(s);
  // cols is captured by reference, so the search sees the list as it stands after each new
  // ItemColumns call. An iterator found earlier is invalid once cols is assigned again, so at()
  // has to be called anew.
  const auto at = [&](int number) {
    return std::find_if(cols.begin(), cols.end(), [&](const ItemColumn& c) { return c.number == number; });
  };
  EXPECT_EQ(at(36), cols.end());
  // Ends the test if 35 is missing, since the next check steps on from it. With noWash columns 36
  // to 40 are gone and 41 stands next to 35.
  ASSERT_NE(at(35), cols.end());
  EXPECT_EQ((at(35) + 1)->number, 41) << "toughening's station follows cutting's Proc";

  s.noWash = false;
  // With this switch 21 goes and 22 takes the caption "Next Station", so the caption appears once.
  // Without it both are shown and 22 has a caption of its own.
  s.nextMonitorStation = true;
  cols = ItemColumns(s);
  EXPECT_EQ(at(21), cols.end());
  EXPECT_EQ(at(22)->caption, "Next Station");
  EXPECT_EQ(at(22)->field, "STATNEXT");
  s.nextMonitorStation = false;
  cols = ItemColumns(s);
  EXPECT_EQ(at(21)->caption, "Next Station");
  EXPECT_EQ(at(21)->field, "STATNEXTNM");
  EXPECT_EQ(at(22)->caption, "Next Mon Stat");

  // The count shows that a single column can be edited; the check after it shows which one.
  int editable = 0;
  for (const ItemColumn& c : cols) editable += c.editable ? 1 : 0;
  EXPECT_EQ(editable, 1);
  EXPECT_TRUE(at(10)->editable) << "RB/NCR";
}

// listType follows stockType. Services, stamp position, delref, cut-to-size and part keep their
// defaults, and a test that needs them sets them on the line afterwards.
TemplateLine Line(int stockType, int ref, int pieces, int length, int width, int sold = 0) {
  TemplateLine l;
  l.stockType = stockType;
  l.listType = stockType;
  l.productRef = ref;
  l.pieces = pieces;
  l.length = length;
  l.width = width;
  l.sold = sold;
  return l;
}

TEST(TemplateRows, ASaveGivesTheMainRowAndOneRowPerLineWithStockAndQuantity) {
  TemplateHeader h;
  h.stockType = 7;
  h.templateRef = 60;
  h.pieces = 2;
  h.stationA = 9;
  h.descript = "Unit";
  std::vector<TemplateLine> lines = {Line(1, 11, 1, 1200, 600), Line(1, 12, 3, 1500, 400), Line(1, 13, 0, 900, 800)};
  // Positions 3 and 4 of services land in 15 and 16 of the row, delref in 21 and stampPos in 22.
  // The second line carries them, so rows[2] has to show them: the main row comes first and the
  // lines follow.
  lines[1].services = {0, 0, 0, 31, 40};
  lines[1].stampPos = 2;
  lines[1].delref = 77;
  const std::vector<runtime::Array> rows = TemplateRows(h, lines);
  ASSERT_EQ(rows.size(), 3u);
  for (const runtime::Array& r : rows) EXPECT_EQ(r.size(), 23u);
  // 1500 comes from the second line; the 800 below comes from the third, which has 0 pieces and
  // gets no row of its own.
  EXPECT_EQ(rows[0][3].number(), 1500) << "the longest of all lines, the one without quantity too";
  EXPECT_EQ(rows[0][4].number(), 800);
  EXPECT_EQ(rows[0][5].number(), 0) << "not priced as a whole";
  // A line's pieces times the header's: 1 * 2 = 2 here and 3 * 2 = 6 in the next row.
  EXPECT_EQ(rows[1][2].number(), 2);
  EXPECT_EQ(rows[2][2].number(), 6);
  EXPECT_EQ(rows[2][15].number(), 31);
  EXPECT_EQ(rows[2][16].number(), 40);
  EXPECT_EQ(rows[2][21].number(), 77);
  EXPECT_EQ(rows[2][22].number(), 2);
  // With the flag set the header's price goes into the main row as given, not multiplied by its 2
  // pieces.
  h.templatePrice = true;
  h.price = 250.00;
  EXPECT_EQ(TemplateRows(h, lines)[0][5].number(), 250.00);
  // A header without pieces gives no rows, not even the main one, although two of the lines still
  // have a quantity.
  h.pieces = 0;
  EXPECT_TRUE(TemplateRows(h, lines).empty());
  EXPECT_EQ(MaxLength({}), 0);
}

// The first line is the source of the size, 1200 by 800. What another line takes depends on its
// kind: the sheet takes both measures, the lengths a single figure and the unit nothing.
TEST(TemplateRows, LineOnesSizeGoesToSheetsLengthPiecesAndPerimeters) {
  std::vector<TemplateLine> lines = {Line(1, 11, 1, 1200, 800, 1), Line(1, 12, 1, 0, 0, 1), Line(4, 13, 1, 0, 0, 3),
                                     Line(4, 14, 1, 0, 0, 3),      Line(4, 14, 1, 0, 0, 3), Line(2, 15, 1, 5, 5, 2)};
  // These two are lengths like the line before them, but cut to size, so each takes one side
  // instead of the perimeter and part picks the side.
  lines[3].cutToSize = true;
  lines[3].part = 1;
  lines[4].cutToSize = true;
  lines[4].part = 2;
  CarrySize(lines, true);
  CarrySize(lines, false);
  EXPECT_EQ(std::make_pair(lines[1].length, lines[1].width), std::make_pair(1200, 800)) << "a sheet";
  // 2 * (1200 + 800) = 4000.
  EXPECT_EQ(lines[2].length, 4000) << "a length added by hand: the perimeter";
  EXPECT_EQ(lines[3].length, 1200) << "part 1 of a cut-to-size length";
  EXPECT_EQ(lines[4].length, 800) << "part 2";
  EXPECT_EQ(std::make_pair(lines[5].length, lines[5].width), std::make_pair(5, 5)) << "units keep theirs";
}

// An empty cost level means none, but 0 there is a real price, so the last case stays at 0. For
// the special price 0 counts as none, and the third case falls through to 60. Testing both in the
// same way would break one of these two cases.
TEST(TemplateRows, ALinePriceFollowsTheCostLevelThenTheSpecialThenTheLevel) {
  struct Case {
    LinePriceFacts facts;
    double price;
  };
  for (const Case& c : std::vector<Case>{{{std::optional<double>(80.0), std::optional<double>(50.0), 60.0}, 80.0},
                                         {{std::nullopt, std::optional<double>(50.0), 60.0}, 50.0},
                                         {{std::nullopt, std::optional<double>(0.0), 60.0}, 60.0},
                                         {{std::nullopt, std::nullopt, 60.0}, 60.0},
                                         {{std::optional<double>(0.0), std::optional<double>(50.0), 60.0}, 0.0}})
    EXPECT_DOUBLE_EQ(TemplateLinePrice(c.facts), c.price);
}

}  // namespace
}  // namespace didodevo::orders
