// The service table's pricing texts and the service list's stations:
// description, sequence and the size check of the station named in a
// service's column.
#include <gtest/gtest.h>

#include "didodevo/data/services/service.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/services/services_fixture.h"

namespace didodevo {
namespace {

using testing::AddRow;
using testing::DataFolder;

// Pricing codes count from 1 while the lists count from 0, so code k is checked against entry k -
// 1: code 7 must read "Flat Per Item", the entry at index 6.
TEST(ServicePricing, MethodTexts) {
  EXPECT_EQ(ASERVICEPRICING(), (std::vector<std::string>{"Each", "Area", "Lineal", "Item Percentage Gross",
                                                         "Order Percentage", "Item Percentage Nett", "Flat Per Item"}));
  auto pairs = ASERVICEPRICINGPAIRS();
  ASSERT_EQ(pairs.size(), 7u);
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(pairs[k - 1].second, k);
    EXPECT_EQ(pairs[k - 1].first, ASERVICEPRICING()[k - 1]);
  }
  // The folder and its service table have to exist before the SERVICE object below opens them.
  DataFolder folder;
  folder.Create(SERVICE::Description());
  SERVICE s;
  struct Case {
    double pricing;
    const char* text;
  } cases[] = {{0, ""}, {1, "Each"}, {2, "Area"}, {7, "Flat Per Item"}, {8, ""}, {99, ""}};
  for (const Case& c : cases) AddRow(s, {{"PRICING", c.pricing}});
  // Order 0 walks the rows in record order, so row i is the one added from cases[i]; the counter
  // relies on that.
  ASSERT_TRUE(s.setOrder(0));
  size_t i = 0;
  for (s.goTop(); !s.eof(); s.skip(), ++i) EXPECT_EQ(s.SHOWPRICE(), cases[i].text) << cases[i].pricing;
}

// A piece fits if it lies within the bounds as given or with length and width swapped. 900 by 1500
// is too wide for 1000 as given, but turned it is 1500 by 900 and passes. With no maximum set, or
// a length maximum and a length of 0, the bounds are not applied, so a width of 5000 passes.
TEST(StationSizes, BoundsInclusiveEitherWayRound) {
  struct Case {
    long minLen, maxLen, minWid, maxWid, length, width;
    bool fits;
    const char* why;
  } cases[] = {
      {0, 0, 0, 0, 5000, 5000, true, "no maximum set"},
      {0, 2000, 0, 0, 0, 5000, true, "a length maximum and no length"},
      {100, 2000, 100, 1000, 2000, 1000, true, "on the bounds"},
      {100, 2000, 100, 1000, 100, 100, true, "on the lower bounds"},
      {100, 2000, 100, 1000, 2001, 1000, false, "a millimetre too long"},
      {100, 2000, 100, 1000, 99, 500, false, "a millimetre too short"},
      {100, 2000, 100, 1000, 900, 1500, true, "fits turned"},
      {100, 2000, 100, 1000, 2500, 2500, false, "too big either way"},
      {0, 2000, 0, 0, 1500, 300, false, "maximum width 0 is zero once the test runs"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(services::StationSizeFits(c.minLen, c.maxLen, c.minWid, c.maxWid, c.length, c.width), c.fits) << c.why;
  }
}

// Seeds two stations and three services that between them cover a station found, none named (0)
// and one that has no row (77).
class ServiceList : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Create(SERVICE::Description());
    testing::CreateStations(folder_);
    xbase::Table stations;
    testing::OpenData(stations, folder_, "Station.dbf");
    AddRow(stations, {{"STATIONREF", 5},
                      {"DESCRIPT", "Edging"},
                      {"STATSEQ", 3},
                      {"MINLEN", 100},
                      {"MAXLEN", 2000},
                      {"MINWID", 100},
                      {"MAXWID", 1000}});
    // No minimums are given here, so only the maximums of 3000 and 2000 can refuse a piece.
    AddRow(stations,
           {{"STATIONREF", 6}, {"DESCRIPT", "Toughening"}, {"STATSEQ", 9}, {"MAXLEN", 3000}, {"MAXWID", 2000}});
    SERVICE s;
    // The services are added as 3, 1, 2 so that a walk in number order can be told from one in
    // record order.
    AddRow(s, {{"SERVICEREF", 3}, {"TYPE", "Arris"}, {"STATIONREF", 5}, {"STATIONT", 6}});
    AddRow(s, {{"SERVICEREF", 1}, {"TYPE", "Bevel"}, {"STATIONREF", 0}});
    AddRow(s, {{"SERVICEREF", 2}, {"TYPE", "Cutout"}, {"STATIONREF", 77}});
  }
  DataFolder folder_;
};

TEST_F(ServiceList, StationsOfEachService) {
  SERVICELIST list;
  struct Case {
    const char* type;
    const char* column;
    const char* station;
    long sequence;
    long length, width;
    bool fits;
  } cases[] = {
      {"Arris", "STATIONREF", "Edging", 3, 2000, 1000, true},
      {"Arris", "STATIONREF", "Edging", 3, 2001, 1000, false},
      {"Arris", "STATIONT", "Toughening", 9, 2500, 1500, true},
      {"Arris", "stationt", "Toughening", 9, 3500, 1500, false},
      {"Bevel", "STATIONREF", "Nil", 0, 99999, 99999, true},  // no station: anything goes
      {"Cutout", "STATIONREF", "Nil", 0, 10, 10, false},      // a station that is gone: nothing goes
  };
  for (const Case& c : cases) {
    // The types are stored in mixed case but sought in upper case, so "Arris" is found under
    // "ARRIS".
    ASSERT_TRUE(list.seek(runtime::Value(runtime::Upper(c.type))));
    // Remembered because the station look-ups below must not move the list off this service.
    const uint32_t at = list.recNo();
    const std::string station = list.SHOWSTATION(c.column);
    EXPECT_EQ(runtime::Trim(station), c.station) << c.type << " " << c.column;
    // A description that is found comes back padded to its column width of 40, which is why the
    // comparison above trims it; "Nil" is left out of the width check.
    if (std::string(c.station) != "Nil") {
      EXPECT_EQ(station.size(), 40u) << "as stored";
    }
    EXPECT_EQ(list.SHOWSTATIONSEQUENCE(c.column), c.sequence) << c.type;
    EXPECT_EQ(list.STATIONSIZESCHECK(c.column, c.length, c.width), c.fits) << c.type << " " << c.length;
    EXPECT_EQ(list.recNo(), at) << "the service stays current";
  }
  list.CLOSE();
  EXPECT_FALSE(list.isOpen());
}

// A folder made before the station table had its class has none: its
// services show no station and none is refused for its size.
TEST_F(ServiceList, WithoutTheStationTableNoStationIsFoundAndNoSizeRefused) {
  // The table and its index go before the list is constructed, so it has to open without them.
  std::filesystem::remove(folder_.path() + "Station.dbf");
  std::filesystem::remove(folder_.path() + "Station.cdx");
  SERVICELIST list;
  ASSERT_TRUE(list.isOpen());
  ASSERT_TRUE(list.seek(runtime::Value("ARRIS")));
  EXPECT_EQ(list.SHOWSTATION("STATIONREF"), "Nil");
  // With the table present, 10 by 10 would fall below Edging's minimum of 100, and 99999 would
  // exceed Toughening's maximum of 3000. A missing table therefore passes every size tried here,
  // unlike a missing station row, which refuses.
  EXPECT_TRUE(list.STATIONSIZESCHECK("STATIONREF", 10, 10));
  EXPECT_TRUE(list.STATIONSIZESCHECK("STATIONT", 99999, 99999));
}

TEST_F(ServiceList, ServiceRIsInNumberOrderWhateverItIsGiven) {
  // Neither the path nor the exclusive mode may take effect: the object must still open the
  // folder's service table.
  peldll::OpenArgs args;
  args.file = "/nowhere/else.dbf";
  args.shared = false;
  SERVICER byNumber(args);
  ASSERT_TRUE(byNumber.isOpen());
  std::vector<double> walked;
  for (byNumber.goTop(); !byNumber.eof(); byNumber.skip()) walked.push_back(byNumber.fieldGet("SERVICEREF").number());
  EXPECT_EQ(walked, (std::vector<double>{1, 2, 3}));
  // byNumber is still open at this point, so an exclusive open would keep this second one out.
  SERVICE shared;  // it opened shared, the default
  EXPECT_TRUE(shared.isOpen());
}

}  // namespace
}  // namespace didodevo
