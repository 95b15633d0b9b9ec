// The capacity view's figures, the station pick lists and the in-use
// checks that keep stations and racks named by other records, on a
// fixture folder.
#include <gtest/gtest.h>

#include "didodevo/data/production/machine.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/racks.h"
#include "didodevo/data/production/slots.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/production/station_capacity.h"
#include "didodevo/production/station_picks.h"
#include "didodevo/production/station_use.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using testing::AddTo;

// Adds a second cutting station, an assembly line and a paint shop to the four stations of the
// production folder, which makes the seven that the unfiltered lists expect. The extra tables hold
// the records that can name a station or a rack.
class StationFolder : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d : {&MACHINE::Description(), &PSTREAM::Description(), &RACKS::Description(),
                                       &SLOTS::Description(), &USERS::Description()})
      folder_.Create(*d);
    STATION s;
    AddTo(s, {{"STATIONREF", 50.0}, {"DESCRIPT", "Assembly Line"}, {"STATTYPE", "5"}});
    AddTo(s, {{"STATIONREF", 60.0}, {"DESCRIPT", "paint shop"}, {"STATTYPE", "6"}});
    // Shares kind 1 with station 10 but sorts differently: after it by reference, before it by
    // name. Its capacity is 2 shifts of 7.5 hours at a rate of 10, which is 150; the 99 in UPD2
    // would show up if the wrong band were used.
    AddTo(s, {{"STATIONREF", 11.0},
              {"DESCRIPT", "Auto Cutter"},
              {"STATTYPE", "1"},
              {"SHIFTDAY", 2.0},
              {"SHIFTHOURS", 7.5},
              {"UPD1", 10.0},
              {"UPD2", 99.0}});
  }
  // An item pending at cutting station 11 on day, of metres.
  static void Cut(double delref, runtime::Date day, double metres, double station = 11) {
    DELIVERY d;
    AddTo(d, {{"DELREF", delref},
              {"PIECES", 2.0},
              {"CSAVAIL", 2.0},
              {"CUTSTAT", station},
              {"CUTSCHED", day},
              {"METRES", metres}});
  }
};

// Entry n of a row's days is the work n days after the first date, and the window is 30 days long.
// Items are placed on both edges and just beyond them, and each kind of station adds up its own
// measure: metres for cutting, pieces for assembly and units for painting.
TEST_F(StationFolder, CapacityAddsEachStationsPendingWorkOnItsDaysOfTheWindow) {
  // A fixed date, so the result does not depend on the day the test runs.
  const runtime::Date first = runtime::Date::FromYmd(2026, 3, 1);
  Cut(1, first.addDays(2), 1.5);
  Cut(2, first.addDays(2), 2.25);           // the same day adds up
  Cut(3, first.addDays(kCapacityDays), 7);  // one day after the window
  Cut(4, first.addDays(-1), 7);             // the day before it
  Cut(5, first, 4, 10);                     // another station
  Cut(6, first.addDays(29), 0.5);           // the last day
  {
    DELIVERY d;  // cut already: not pending
    AddTo(d, {{"DELREF", 7.0},
              {"PIECES", 2.0},
              {"CSAVAIL", 2.0},
              {"CSPROC", 2.0},
              {"CUTSTAT", 11.0},
              {"CUTSCHED", first},
              {"METRES", 9.0}});
    // Assembly counts pieces by the assembly date.
    AddTo(d, {{"DELREF", 8.0},
              {"PIECES", 3.0},
              {"ASAVAIL", 3.0},
              {"ASREQ", 3.0},
              {"ASSEMSTAT", 50.0},
              {"ASSEMSCHED", first.addDays(1)},
              {"METRES", 5.0}});
    DELSERV s;  // painting from the service lines, in units
    AddTo(s, {{"DELREF", 8.0}, {"STATIONREF", 60.0}, {"SSREQ", 2.0}, {"SCHEDULED", first}, {"UNITS", 1.25}});
    AddTo(s, {{"DELREF", 9.0}, {"STATIONREF", 60.0}, {"SSREQ", 2.0}, {"SCHEDULED", first}, {"UNITS", 2.5}});
    AddTo(s, {{"DELREF", 10.0},
              {"STATIONREF", 60.0},
              {"SSREQ", 2.0},
              {"SCHEDULED", first},
              {"ACTUAL", first},
              {"UNITS", 50.0}});  // done
  }

  const std::vector<CapacityRow> cutting = StationCapacity("1", first);
  ASSERT_EQ(cutting.size(), 2u);
  EXPECT_EQ(cutting[0].station, "Auto Cutter") << "by name";
  EXPECT_EQ(cutting[1].station, "CUTTING TABLE 1");
  const CapacityRow& auto11 = cutting[0];
  EXPECT_EQ(auto11.ref, 11);
  EXPECT_EQ(auto11.capacity, 150) << "shifts x hours x the first band's rate";
  // 1.5 and 2.25 metres fall on the same day, two days after the first.
  EXPECT_DOUBLE_EQ(auto11.days[2], 3.75);
  EXPECT_DOUBLE_EQ(auto11.days[29], 0.5);
  double total = 0;
  // The sum catches work entered on a wrong day, which checks of single days would miss: 1.5, 2.25
  // and 0.5 make 4.25.
  for (double d : auto11.days) total += d;
  EXPECT_DOUBLE_EQ(total, 4.25) << "nothing outside the window, of another station or already cut";
  EXPECT_DOUBLE_EQ(cutting[1].days[0], 4);

  const std::vector<CapacityRow> painting = StationCapacity("6", first);
  ASSERT_EQ(painting.size(), 1u);
  // 1.25 and 2.5 units; the line with an ACTUAL date is done and its 50 units are left out.
  EXPECT_DOUBLE_EQ(painting[0].days[0], 3.75) << "service lines not done, in units";
  const std::vector<CapacityRow> assembly = StationCapacity("5", first);
  ASSERT_EQ(assembly.size(), 1u);
  // The item also has 5 metres, so a 3 here shows that its pieces were counted.
  EXPECT_DOUBLE_EQ(assembly[0].days[1], 3) << "pieces";
  EXPECT_TRUE(StationCapacity("7", first).empty()) << "a kind without stations";

  // Every station at once, each by its own kind's measure.
  const std::vector<CapacityRow> all = StationCapacity("", first);
  // Stations without pending work get a row too.
  EXPECT_EQ(all.size(), 7u);

  xbase::MemTable table(CapacityColumns());
  ASSERT_TRUE(table.isOpen());
  // Thirty day columns beside the station's name, reference and capacity.
  EXPECT_EQ(table.fieldCount(), 33);
  ASSERT_TRUE(FillCapacity(table, cutting));
  ASSERT_TRUE(table.goTop());
  EXPECT_EQ(runtime::Trim(table.fieldGet("Station").text()), "Auto Cutter");
  // The day columns are numbered from 1, so Day3 holds days[2].
  EXPECT_DOUBLE_EQ(table.fieldGet("Day3").number(), 3.75);
  EXPECT_DOUBLE_EQ(table.fieldGet("Capacity").number(), 150);
  EXPECT_DOUBLE_EQ(table.fieldGet("Ref").number(), 11);
}

// The lists differ in their order and in what an empty or unknown kind gives: ASTATION takes an
// empty kind as every station and STATIONSLIST as none, while ASTATIONALL still offers its All
// Stations entry, with reference 0, for a kind that has no stations.
TEST_F(StationFolder, PickListsByKindReferenceAndName) {
  // Turns each pick into name=reference, with the stored name's padding trimmed so that the
  // expected lists stay readable.
  const auto names = [](const std::vector<StationPick>& rows) {
    std::vector<std::string> out;
    for (const auto& [name, ref] : rows) out.push_back(runtime::Trim(name) + "=" + runtime::NTrim(ref));
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(ASTATION("1", "")), (V{"CUTTING TABLE 1=10", "Auto Cutter=11"})) << "by reference";
  // The stations of two kinds come back as one list.
  EXPECT_EQ(names(ASTATION("2", "6")), (V{"Edger=20", "paint shop=60"}));
  EXPECT_EQ(ASTATION("", "").size(), 7u);
  EXPECT_EQ(names(ASTATIONALL("7")), (V{"All Stations=0"}));
  EXPECT_EQ(names(ASERVICESTATION("1")), (V{"Auto Cutter=11", "CUTTING TABLE 1=10"})) << "by name";
  EXPECT_TRUE(ASERVICESTATION("7").empty());
  EXPECT_TRUE(STATIONSLIST("").empty());
  EXPECT_EQ(names(STATIONSLIST("5")), (V{"Assembly Line=50"}));
  EXPECT_EQ(ASTATION("1", "")[0].first.size(), 40u) << "names as stored";
}

// Each station in the table is named by one sort of record only, so the text returned shows which
// check found it. An empty text means that nothing stands in the way of deleting.
TEST_F(StationFolder, AStationOrRackInUseSaysWhatUsesIt) {
  {
    MACHINE m;
    AddTo(m, {{"MACHINEREF", 1.0}, {"STATIONREF", 50.0}});
    PSTREAM p;
    AddTo(p, {{"STREAMREF", 1.0}, {"PAINTING", 60.0}});
    RACKS r;
    AddTo(r, {{"RACKREF", 1.0}, {"STATIONREF", 70.0}});
    AddTo(r, {{"RACKREF", 2.0}, {"STATIONREF", 70.0}});
    SLOTS s;
    // Rack 1's slot holds item 77 and rack 2's slot holds none: a rack is kept for the pieces in
    // its slots, not for having slots.
    AddTo(s, {{"RACKREF", 1.0}, {"SLOTREF", 1.0}, {"SLOTNUMBER", 1.0}, {"DELREF", 77.0}});
    AddTo(s, {{"RACKREF", 2.0}, {"SLOTREF", 2.0}, {"SLOTNUMBER", 1.0}});
    USERS u;
    AddTo(u, {{"USERID", "ann"}, {"PRODSTAT3", 20.0}});
    DELSERV d;
    AddTo(d, {{"DELREF", 5.0}, {"STATIONREF", 11.0}});
  }
  AddItem(1, 1, 2);  // names 10, 30 and 40
  const struct {
    double station;
    const char* refusal;
  } cases[] = {{10, "Station In Use By Order Items - Cannot Delete"},
               {11, "Station In Use By Order Item Services - Cannot Delete"},
               {60, "Station In Use By Production Streams - Cannot Delete"},
               {50, "Station In Use By Machines - Cannot Delete"},
               {20, "Station In Use By Users - Cannot Delete"},
               {70, "Station In Use By Racks - Cannot Delete"},
               {99, ""}};
  // No record names station 99, so it gives the empty text.
  for (const auto& c : cases) EXPECT_EQ(StationInUse(c.station), c.refusal) << c.station;
  EXPECT_EQ(RackInUse(1), "Rack Slots Hold Pieces - Cannot Delete");
  EXPECT_EQ(RackInUse(2), "") << "its slots are free";
  EXPECT_EQ(RackInUse(3), "") << "no slots";
}

}  // namespace
}  // namespace didodevo::production
