// The item writer on a small folder: numbers, stations, schedules, services,
// the item's and order's money and the client's booking, all or nothing.
#include "didodevo/orders/items/item_writer.h"

#include <gtest/gtest.h>

#include "tests/didodevo/orders/items/items_fixture.h"

namespace items_testing {
namespace {

using orders::items::ItemRow;
using orders::items::ItemRowBuffer;
using orders::items::ItemWriteRequest;
using orders::items::ServiceRow;
using runtime::Date;
using runtime::Value;

const Date kDue = Date::FromYmd(2027, 2, 15);  // a Monday

struct Item {
  double delref, delrefa, nett, services, debit, toughstat, olength, owidth;
  Date cutsched, toughsched, tbddate;
};
Item ItemOf(double delref) {
  didodevo::DELIVERY d;
  EXPECT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref))) << delref;
  return {Num(d, "DELREF"),
          Num(d, "DELREFA"),
          Num(d, "NETT"),
          Num(d, "SERVICES"),
          Num(d, "DEBIT"),
          Num(d, "TOUGHSTAT"),
          Num(d, "OLENGTH"),
          Num(d, "OWIDTH"),
          d.fieldGet("CUTSCHED").date(),
          d.fieldGet("TOUGHSCHED").date(),
          d.fieldGet("TBDDATE").date()};
}
struct Line {
  double service, rate, cost, station, seq, olength;
  std::string comments;
};
std::vector<Line> LinesOf(double delref) {
  didodevo::DELSERV s;
  std::vector<Line> out;
  (void)s.setOrder(0);
  for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1))
    if (!s.table().deleted() && Num(s, "DELREF") == delref)
      out.push_back({Num(s, "SERVICEREF"), Num(s, "SERVCOST"), Num(s, "COST"), Num(s, "STATIONREF"), Num(s, "STATSEQ"),
                     Num(s, "OLENGTH"), runtime::Trim(s.fieldGet("COMMENTS").text())});
  return out;
}

ServiceRow Edging(double rate, int edges) {
  ServiceRow r;
  r.SERVICEREF = 20;
  r.SERVCOST = rate;
  r.EDGES = edges;
  r.OLENGTH = 2;
  r.OWIDTH = 2;
  r.fixedRate = true;
  return r;
}

TEST_F(ItemsFolder, ANewItemWithItsServicesBooksItsDebitAndLeavesTheOrderReTotalled) {
  AddOrder(100, kDue);
  ItemWriteRequest req;
  req.services = {Edging(10, 5)};
  ItemRow row = Row(1, 1, 3, 1200, 800, 40);  // 2.88 m2 at 40: 115.20
  const auto res = Save(100, {row}, req);
  ASSERT_TRUE(res.ok) << res.message;
  ASSERT_EQ(res.delrefs, (std::vector<int64_t>{5001}));
  EXPECT_EQ(Counter(), 5001);
  const Item item = ItemOf(5001);
  EXPECT_DOUBLE_EQ(item.nett, 115.2);
  EXPECT_DOUBLE_EQ(item.services, 60);  // 2 m of edge x 3 pieces x 10
  EXPECT_DOUBLE_EQ(item.debit, 175.2);
  EXPECT_DOUBLE_EQ(item.olength, 2);
  const std::vector<Line> lines = LinesOf(5001);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].cost, 60);
  EXPECT_DOUBLE_EQ(lines[0].station, 60);
  EXPECT_DOUBLE_EQ(lines[0].seq, 30);
  EXPECT_DOUBLE_EQ(Booked(), 175.2) << "adding an item raises the client's booked value by its debit";
  EXPECT_DOUBLE_EQ(res.debitChange, 175.2);
  const auto money = FreshTotals(100);
  EXPECT_DOUBLE_EQ(money[0], 175.2);
  EXPECT_DOUBLE_EQ(money[1], 17.52);
}

TEST_F(ItemsFolder, AMadeUpItemTakesConsecutiveNumbersAndLinksItsComponents) {
  AddOrder(100, kDue);
  ItemRow main = Row(1, 3, 1, 1000, 1000, 0);
  main.CUTFLAG = true;
  ItemRow first = Row(1, 1, 1, 1000, 1000, 10);
  first.ITEMFLAG = true;
  ItemRow second = first;
  const auto res = Save(100, {main, first, second});
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(res.delrefs, (std::vector<int64_t>{5001, 5002, 5003}));
  EXPECT_EQ(Counter(), 5003);
  EXPECT_DOUBLE_EQ(ItemOf(5001).delrefa, 0);
  EXPECT_DOUBLE_EQ(ItemOf(5002).delrefa, 5001);
  EXPECT_DOUBLE_EQ(ItemOf(5003).delrefa, 5001);

  // A buffer that starts with a component links it to nothing.
  const auto alone = Save(100, {first});
  ASSERT_TRUE(alone.ok) << alone.message;
  EXPECT_DOUBLE_EQ(ItemOf(5004).delrefa, 0);
}

TEST_F(ItemsFolder, TheWriterSavesAllOrNothingWithTheTrueCause) {
  AddOrder(100, kDue);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    ItemRowBuffer rows;
    std::string message;
  };
  ItemRow missing = Row(9, 1, 1, 1000, 1000, 10);
  ItemRow tooWide = Row(1, 1, 1, 1000, 1000, 10);
  tooWide.DESCRIPT = "x";
  tooWide.PIECES = 123456;  // PIECES holds 4 digits
  const Case cases[] = {
      {"a row's stock is missing",
       [] {},
       {Row(1, 1, 1, 1000, 1000, 10), missing, Row(1, 1, 1, 1000, 1000, 10)},
       "Item Did Not Save - Stock Item Not Found : 9"},
      {"the counter would pass 8 digits",
       [] {
         SetSettings<didodevo::GCP>({{"DELREF", 99999999.0}});
       },
       {Row(1, 1, 1, 1000, 1000, 10)},
       orders::items::kNumbersFullText},
      {"a number is already carried by an item",
       [] {
         SetSettings<didodevo::GCP>({{"DELREF", 6000.0}});
         AddRow<didodevo::DELIVERYBASE>({{"DELREF", 6002.0}, {"ORDER", 99.0}});
       },
       {Row(1, 1, 1, 1000, 1000, 10), Row(1, 1, 1, 1000, 1000, 10)},
       "Item Did Not Save - Item Number Already In Use : 6002"},
      {"a value too wide for its column",
       [] {
         SetSettings<didodevo::GCP>({{"DELREF", 7000.0}});
       },
       {Row(1, 1, 1, 1000, 1000, 10), tooWide},
       "PIECES"},
  };
  for (const Case& c : cases) {
    c.arrange();
    const double counter = Counter();
    const int items = Count<didodevo::DELIVERY>();
    const auto res = Save(100, c.rows);
    EXPECT_FALSE(res.ok) << c.name;
    EXPECT_NE(res.message.find(c.message), std::string::npos) << c.name << ": " << res.message;
    EXPECT_EQ(Counter(), counter) << c.name << ": the counter moves only with a saved item";
    EXPECT_EQ(Count<didodevo::DELIVERY>(), items) << c.name << ": no row is saved";
    EXPECT_EQ(Count<didodevo::DELSERV>(), 0) << c.name;
    EXPECT_DOUBLE_EQ(Booked(), 0) << c.name;
  }
}

}  // namespace
}  // namespace items_testing
