// The stations and streams of a new item, and the days its cutting and
// toughening are scheduled for.
#include "didodevo/orders/item_stations.h"

#include <gtest/gtest.h>

#include <map>

namespace didodevo::orders::items {
namespace {

// Streams 1 (cut 11, tough 12, wash 13, assembly 14, despatch 15), 2 (cut
// 21, tough 7, no despatch) and 3 (cut 31, despatch 35).
std::optional<Stream> Streams(int ref) {
  // Built once on the first call and shared by later ones; it is const, so no case can alter it
  // for the next.
  static const std::map<int, Stream> streams = {
      {1, {1, 11, 12, 13, 14, 15}}, {2, {2, 21, 7, 0, 0, 0}}, {3, {3, 31, 0, 0, 0, 35}}};
  const auto it = streams.find(ref);
  // An unknown reference has to come back empty, as the cases using stream 9 depend on it to reach
  // the missing-stream branches.
  if (it == streams.end()) return std::nullopt;
  return it->second;
}

// The stations and stream references that the rules may set, in the order of the expected values
// in the cases: cutting, toughening, washing, assembly and despatch, then the three streams.
struct Stations {
  int cut, tough, wash, assem, des, psCut, psTough, psAssem;
  // Compares member by member, so a case fails on a station changed by mistake as well as on one
  // not set.
  bool operator==(const Stations&) const = default;
};
// Must list the columns in the order of the struct's members: all are ints, so a swapped pair
// would compile unnoticed.
Stations Of(const ItemRow& r) {
  return {r.CUTSTAT, r.TOUGHSTAT, r.WASHSTAT, r.ASSEMSTAT, r.DESSTAT, r.PSCUTREF, r.PSTOUGHREF, r.PSASSEMREF};
}
// Lets the test library print both sides of a failed comparison in words.
std::ostream& operator<<(std::ostream& o, const Stations& s) {
  return o << "cut " << s.cut << " tough " << s.tough << " wash " << s.wash << " assem " << s.assem << " des " << s.des
           << " streams " << s.psCut << "/" << s.psTough << "/" << s.psAssem;
}

// Note the sense of the third argument: CUTFLAG true means the row is not cut.
ItemRow Row(int ntype, bool notCut, int assem, int psCut, int psTough, int psAssem) {
  ItemRow r;
  r.NTYPE = ntype;
  r.CUTFLAG = notCut;
  r.ASSEMSTAT = assem;
  r.PSCUTREF = psCut;
  r.PSTOUGHREF = psTough;
  r.PSASSEMREF = psAssem;
  return r;
}

// A stream that is found overrides stations already on the row: assembly 60 becomes 14 from stream
// 1, or 0 from stream 3, which has none. A stream that is missing leaves its reference 9 on the
// row. An annealed row takes no toughening station from a stream, so stream 1 gives it cutting 11
// and toughening 0.
TEST(ItemStations, StreamAndStockRules) {
  // The default toughening and despatch stations, different from every station in the streams and
  // on the stocks, so an expected 12 from stream 1 is the one value they share.
  constexpr int dT = 12, dD = 50;
  StockStations stock{40, 41, false, 0, 0};
  // The last two values are the stock's cutting stream 3 and toughening stream 2. A toughened row
  // takes 2 for both its streams, an annealed one only 3.
  StockStations stockWithStreams{40, 41, false, 3, 2};
  // Has no toughening station, so a toughened row without a stream falls through to the default of
  // 12.
  StockStations stockNoTough{40, 0, true, 0, 0};
  struct Case {
    const char* name;
    ItemRow row;
    StockStations stock;
    Stations out;
  } const cases[] = {
      // rows with an assembly station
      {"assembly stream found, not cut", Row(1, true, 60, 0, 0, 1), stock, {0, 0, 0, 14, 15, 0, 0, 1}},
      {"assembly stream found, cut tough", Row(5, false, 60, 0, 0, 1), stock, {11, 12, 13, 14, 0, 1, 1, 1}},
      {"assembly stream found, cut annealed", Row(1, false, 60, 0, 0, 1), stock, {11, 0, 13, 14, 0, 1, 0, 1}},
      {"assembly stream missing, not cut", Row(1, true, 60, 0, 0, 9), stock, {0, 0, 0, 60, dD, 0, 0, 9}},
      {"assembly stream missing, cut: nothing", Row(1, false, 60, 0, 0, 9), stock, {0, 0, 0, 60, 0, 0, 0, 9}},
      {"toughening stream found, cut tough", Row(5, false, 60, 0, 1, 0), stock, {11, 12, 13, 14, 0, 1, 1, 1}},
      {"toughening stream missing, cut", Row(5, false, 60, 0, 9, 0), stock, {0, 0, 0, 60, 0, 0, 9, 0}},
      {"cutting stream found, cut", Row(1, false, 60, 3, 0, 0), stock, {31, 0, 0, 0, 35, 3, 0, 0}},
      {"cutting stream found, not cut", Row(1, true, 60, 1, 0, 0), stock, {0, 0, 0, 0, 15, 1, 0, 0}},
      {"cutting stream missing, not cut", Row(1, true, 60, 9, 0, 0), stock, {0, 0, 0, 60, dD, 9, 0, 0}},
      {"no stream, not cut: despatch default only", Row(1, true, 60, 0, 0, 0), stock, {0, 0, 0, 60, dD, 0, 0, 0}},
      {"no stream, cut tough, stock stream", Row(5, false, 60, 0, 0, 0), stockWithStreams, {21, 7, 0, 0, 0, 2, 2, 0}},
      {"no stream, cut tough, no stock stream", Row(5, false, 60, 0, 0, 0), stock, {40, 41, 0, 60, 0, 0, 0, 0}},
      {"no stream, cut tough, no stock station: default",
       Row(5, false, 60, 0, 0, 0),
       stockNoTough,
       {40, dT, 0, 60, 0, 0, 0, 0}},
      {"no stream, cut annealed, stock cutting stream",
       Row(1, false, 60, 0, 0, 0),
       stockWithStreams,
       {31, 0, 0, 0, 35, 3, 0, 0}},
      {"no stream, cut annealed, none on the stock", Row(1, false, 60, 0, 0, 0), stock, {40, 0, 0, 60, 0, 0, 0, 0}},
      // rows without one
      {"not cut: unchanged", Row(5, true, 0, 1, 0, 0), stock, {0, 0, 0, 0, 0, 1, 0, 0}},
      {"cut, no stream", Row(5, false, 0, 0, 0, 0), stock, {40, 0, 0, 0, dD, 0, 0, 0}},
      {"cutting stream of tough 7", Row(5, false, 0, 2, 0, 0), stock, {21, 7, 0, 0, dD, 2, 2, 0}},
      {"cutting stream, annealed, washing kept apart",
       Row(1, false, 0, 1, 0, 0),
       stockNoTough,
       {11, 0, 0, 0, 15, 1, 0, 0}},
      {"cutting stream missing, tough", Row(5, false, 0, 9, 0, 0), stock, {40, 41, 0, 0, dD, 9, 0, 0}},
      {"cutting stream missing, annealed", Row(1, false, 0, 9, 0, 0), stock, {40, 41, 0, 0, dD, 9, 0, 0}},
      {"other stream, tough, stock toughening stream",
       Row(5, false, 0, 0, 1, 0),
       stockWithStreams,
       {21, 7, 0, 0, dD, 2, 2, 0}},
      {"other stream, tough, none on the stock", Row(5, false, 0, 0, 1, 0), stock, {40, 41, 0, 0, dD, 0, 1, 0}},
      {"other stream, annealed, stock cutting stream",
       Row(1, false, 0, 0, 0, 1),
       stockWithStreams,
       {31, 0, 0, 0, 35, 3, 0, 0}},
      {"other stream, annealed, stock stream missing",
       Row(1, false, 0, 0, 0, 1),
       StockStations{40, 41, false, 9, 0},
       {40, 0, 0, 0, dD, 0, 0, 1}},
      {"other stream, annealed, none on the stock", Row(1, false, 0, 0, 0, 1), stock, {0, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    // The rules write into the row they are given, so a copy is used and the case stays const.
    ItemRow row = c.row;
    // The streams are passed in as a lookup function, which lets the rules run here without a
    // stream table.
    ITEMSTATIONSET(row, c.stock, dT, dD, Streams);
    EXPECT_EQ(Of(row), c.out) << c.name;
  }
}

// The first station that is not 0 wins: the row's own, then the second argument, the third and
// finally the default of 12. The calls add one candidate at a time to show that order.
TEST(ItemStations, ToughStationOfTheItem) {
  ItemRow tough;
  tough.NTYPE = 5;
  EXPECT_EQ(ItemToughStation(tough, 0, 0, 12), 12);
  EXPECT_EQ(ItemToughStation(tough, 0, 41, 12), 41);
  EXPECT_EQ(ItemToughStation(tough, 33, 41, 12), 33);
  tough.TOUGHSTAT = 7;
  EXPECT_EQ(ItemToughStation(tough, 33, 41, 12), 7);
  ItemRow annealed;
  annealed.NTYPE = 1;
  // The station is set on purpose: an annealed item gives 0 even when its row carries one.
  annealed.TOUGHSTAT = 7;
  EXPECT_EQ(ItemToughStation(annealed, 33, 41, 12), 0);
}

// Steps back one day at a time and counts only working days that are not locked out. Two days
// before Monday the 15th, the weekend is passed over, Friday the 12th counts as one, Thursday the
// 11th is locked out and Wednesday the 10th is the second. Going back 5 from 6 January would pass
// today, so the result stops at the 4th. An empty delivery date stays empty and is not replaced by
// today.
TEST(ItemStations, ScheduleBackFromTheDeliveryDateByWorkingDays) {
  using runtime::Date;
  const Date today = Date::FromYmd(2027, 1, 4);       // a Monday
  const Date monday = Date::FromYmd(2027, 2, 15);     // delivery on a Monday
  const Date lockedOut = Date::FromYmd(2027, 2, 11);  // a Thursday
  // Today, the delivery date and the lock test are all passed in, so the results do not depend on
  // the day the test runs.
  auto locks = [&](Date d) { return d == lockedOut; };
  struct Case {
    const char* name;
    Date delivery;
    int days;
    Date expected;
  } const cases[] = {
      {"0 days: the delivery date", monday, 0, monday},
      {"1 day back over the weekend", monday, 1, Date::FromYmd(2027, 2, 12)},
      {"2 days back over the weekend and the locked-out Thursday", monday, 2, Date::FromYmd(2027, 2, 10)},
      {"3 days back", monday, 3, Date::FromYmd(2027, 2, 9)},
      {"from a Wednesday, 1 day: the Tuesday", Date::FromYmd(2027, 2, 10), 1, Date::FromYmd(2027, 2, 9)},
      {"never before today", Date::FromYmd(2027, 1, 6), 5, today},
      {"a negative offset keeps the delivery date", monday, -2, monday},
      {"no delivery date", Date(), 3, Date()},
  };
  for (const Case& c : cases) EXPECT_EQ(ScheduleBack(c.delivery, c.days, today, locks), c.expected) << c.name;
}

}  // namespace
}  // namespace didodevo::orders::items
