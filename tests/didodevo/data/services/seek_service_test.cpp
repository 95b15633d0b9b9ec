// A client's special service prices: SEEKSERVICE cell by cell, and the
// price a client pays for a service cell with and without a special price.
#include <gtest/gtest.h>

#include "didodevo/data/money.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/services/service_pricing.h"
#include "tests/didodevo/data/services/services_fixture.h"

namespace didodevo {
namespace {

using services::GlassKind;
using testing::AddRow;
using testing::DataFolder;

// Sets up services 7 and 70 with normal prices, and special prices that cover some cells, leave
// others at -1 and include one of 0. The tests share these rows, so changing one can shift several
// expectations.
class SpecialServices : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Create(SERVICE::Description());
    folder_.Create(SPECIALSERVICE::Description());
    folder_.Create(CLISERVP::Description());
    SERVICE s;
    // Service 7: level 1 band 2 annealed 20, level 3 band 2 annealed 26,
    // laminated level 2 band 2 31, toughened level 9 band 5 99.
    AddRow(s, {{"SERVICEREF", 7},
               {"TYPE", "Arris"},
               {"PRICING", 3},
               {"STATIONREF", 40},
               {"AN12", 20},
               {"AN13", 21},
               {"AN32", 26},
               {"LAM22", 31},
               {"LAM12", 30},
               {"TOUGH95", 99},
               {"TOUGH15", 90}});
    // No station is given here, so the update servers are expected to show 0 for service 70.
    AddRow(s, {{"SERVICEREF", 70}, {"TYPE", "Bevel"}, {"PRICING", 2}, {"AN12", 5}});
    SPECIALSERVICE sp;
    // Client 12 has service 7: -1 (no price) in AN13, 12.50 in AN12, 0 in LAM12.
    AddRow(sp, {{"CLIENTREF", 12},
                {"SERVICEREF", 7},
                {"AN11", -1},
                {"AN12", 12.5},
                {"AN13", -1},
                {"AN14", -1},
                {"AN15", -1},
                {"LAM11", -1},
                {"LAM12", 0},
                {"LAM13", -1},
                {"TOUGH15", 80}});
    // Client 1 and service 27: a key that a careless key (no padding) would confuse with 12 / 7.
    AddRow(sp, {{"CLIENTREF", 1}, {"SERVICEREF", 27}, {"AN12", 66}});
    // A row of a gone service.
    AddRow(sp, {{"CLIENTREF", 12}, {"SERVICEREF", 999}, {"AN12", 1}});
  }
  DataFolder folder_;
};

// One value, -1, answers for a missing row, an unknown column and a cell without a special price,
// so callers must not read it as an amount.
TEST_F(SpecialServices, SeekServiceGivesTheCellOrMinusOne) {
  SPECIALSERVICELOOKUP look;
  struct Case {
    double client, service;
    const char* column;
    double expected;
    const char* why;
  } cases[] = {
      {12, 7, "an12", 12.5, "a special price"},
      {12, 7, "AN12", 12.5, "the column in any case"},
      {12, 7, "an13", -1, "-1 stored: no special price in the cell"},
      {12, 7, "lam12", 0, "0 is a price"},
      {12, 7, "tough15", 80, "toughened cell"},
      {12, 70, "an12", -1, "the client has no row for the service"},
      {12, 27, "an12", -1, "client 12 service 27 is not client 1 service 27"},
      {1, 27, "an12", 66, "client 1 service 27"},
      {127, 0, "an12", -1, "no row"},
      {99, 7, "an12", -1, "another client"},
      {12, 7, "nosuch", -1, "not a column"},
  };
  // Without padding, client 1 with service 27 and client 12 with service 7 would both give "127";
  // padded, the keys are "     1  27" and "    12   7".
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(look.SEEKSERVICE(c.client, c.service, c.column), c.expected) << c.why;
  }
  EXPECT_EQ(look.SEEKSERVICE(12, 7, "an12"), 12.5);
  EXPECT_EQ(look.SERVICEREF(), 7L);  // the found row stays current
  EXPECT_EQ(look.SEEKSERVICE(12, 70, "an12"), -1);
  // A seek that finds no row leaves the lookup at the end of the file, so its columns must not be
  // read as the last match.
  EXPECT_TRUE(look.eof());
}

// SEEKSERVICE searches in whatever order is active and does not set its own. In the serviceref
// order the client and service key finds nothing, which looks the same as having no special price.
TEST_F(SpecialServices, SeekServiceNeedsItsOrder) {
  SPECIALSERVICELOOKUP look;
  ASSERT_TRUE(look.setOrder("serviceref"));
  EXPECT_EQ(look.SEEKSERVICE(12, 7, "an12"), -1);
  ASSERT_TRUE(look.setOrder("cliserv"));
  EXPECT_EQ(look.SEEKSERVICE(12, 7, "an12"), 12.5);
}

TEST_F(SpecialServices, SeekServicePassesOverADeletedRow) {
  {
    SPECIALSERVICE sp;
    ASSERT_TRUE(sp.setOrder("CLISERV"));
    // Client 12 in six places and service 7 in four, as the CLISERV key is built.
    ASSERT_TRUE(sp.seek(runtime::Value("    12   7")));
    ASSERT_TRUE(peldll::LockRow(sp.table()));
    ASSERT_TRUE(sp.table().deleteRecord());
    ASSERT_TRUE(peldll::Release(sp.table()));
  }
  // Opened before the replacement row is added, so the last check also shows that an open lookup
  // finds a row written later through another handle.
  SPECIALSERVICELOOKUP look;
  EXPECT_EQ(look.SEEKSERVICE(12, 7, "an12"), -1);
  {
    SPECIALSERVICE sp;
    AddRow(sp, {{"CLIENTREF", 12}, {"SERVICEREF", 7}, {"AN12", 14}});
  }
  // The replacement has the same key as the deleted row, which must not hide it.
  EXPECT_EQ(look.SEEKSERVICE(12, 7, "an12"), 14);
}

TEST_F(SpecialServices, TheClientPaysTheSpecialPriceElseTheServicesCellAtItsLevel) {
  SPECIALSERVICELOOKUP look;
  SERVICE s;
  // The servref tag is keyed on the service number, which lets the loop seek with a plain number.
  ASSERT_TRUE(s.setOrder("servref"));
  struct Case {
    double client, service;
    GlassKind kind;
    int level, band;
    // When set, the service's own price is not used, and a missing special price gives 0.
    bool specialOnly;
    double expected;
    const char* why;
  } cases[] = {
      {12, 7, GlassKind::kAnnealed, 3, 2, false, 12.5, "special price, whatever the level"},
      {12, 7, GlassKind::kAnnealed, 1, 3, false, 21, "-1 in the cell: the service's level-1 cell"},
      {12, 7, GlassKind::kLaminated, 2, 2, false, 0, "a special 0 is charged as 0"},
      {12, 7, GlassKind::kToughened, 9, 5, false, 80, "special toughened band 5"},
      {99, 7, GlassKind::kAnnealed, 3, 2, false, 26, "no special row: level 3 band 2"},
      {99, 7, GlassKind::kLaminated, 2, 2, false, 31, "no special row: laminated level 2"},
      {99, 7, GlassKind::kToughened, 9, 5, false, 99, "no special row: toughened level 9"},
      {99, 7, GlassKind::kLaminated, PriceLevel(0), 2, false, 31, "no rate set: the client's level 2"},
      {12, 70, GlassKind::kAnnealed, 1, 2, false, 5, "client 12 has no row for service 70"},
      {99, 7, GlassKind::kAnnealed, 3, 2, true, 0, "special prices only: none is 0"},
      {12, 7, GlassKind::kAnnealed, 3, 2, true, 12.5, "special prices only"},
  };
  for (const Case& c : cases) {
    // The caller must place the service table on the right row first; the function is given the
    // row, while the special price is looked up by client and service.
    ASSERT_TRUE(s.seek(c.service));
    // The special cell depends on kind and band alone: toughened level 9 band 5 reads tough15, 80
    // for client 12. Client 99 has no special row and gets the service's TOUGH95, 99.
    EXPECT_DOUBLE_EQ(services::ClientServicePrice(look, s, c.client, c.kind, c.level, c.band, c.specialOnly),
                     c.expected)
        << c.why;
  }
}

TEST(ServicePricing, CellNamesBandsAndKinds) {
  const std::array<double, 4> limits{7, 13, 19, 25};
  struct Band {
    double thick;
    int band;
  } bands[] = {{0, 1}, {4, 1}, {7, 1}, {7.01, 2}, {13, 2}, {19, 3}, {19.5, 4}, {25, 4}, {25.01, 5}, {40, 5}};
  // Each limit belongs to the band below it: 7 is still band 1 and 7.01 is band 2. Four limits
  // make five bands, so anything above 25 is band 5.
  for (const Band& b : bands) EXPECT_EQ(services::ThicknessBand(b.thick, limits), b.band) << b.thick;
  // The first flag is toughened and the second laminated; glass that is both is priced as
  // toughened.
  EXPECT_EQ(services::GlassKindOf(true, true), GlassKind::kToughened);
  EXPECT_EQ(services::GlassKindOf(false, true), GlassKind::kLaminated);
  EXPECT_EQ(services::GlassKindOf(false, false), GlassKind::kAnnealed);
  // Special cells always carry level 1 in their name, while a service cell takes the client's
  // level.
  EXPECT_EQ(services::SpecialCellName(GlassKind::kToughened, 5), "tough15");
  EXPECT_EQ(services::ServiceCellName(GlassKind::kLaminated, 9, 1), "lam91");
  EXPECT_EQ(services::ServiceCellName(GlassKind::kAnnealed, 10, 3), "an103") << "the level as the client holds it";
  EXPECT_EQ(services::ResolvedServicePrice(-1, 20), 20);
  // Any negative special price counts as none, not just -1, and 0 is kept as a real price.
  EXPECT_EQ(services::ResolvedServicePrice(-0.01, 20), 20);
  EXPECT_EQ(services::ResolvedServicePrice(0, 20), 0);
}

// Both servers look up each row's service as they move, so SHOWPRICING and SHOWSTATION must follow
// every skip and fall back to 0 when the service does not exist.
TEST_F(SpecialServices, UpdateServersNameEachRowsStationAndPricing) {
  {
    CLISERVP p;
    AddRow(p, {{"CLIENTREF", 12}, {"SERVICEREF", 70}, {"TYPE", "Bevel"}});
    AddRow(p, {{"CLIENTREF", 12}, {"SERVICEREF", 7}, {"TYPE", "Arris"}});
    AddRow(p, {{"CLIENTREF", 12}, {"SERVICEREF", 555}, {"TYPE", "Gone"}});
  }
  SPECIALSERVICEI live;
  // In this order client 1 comes before client 12, and client 12's rows run by service number: 27,
  // then 7 and 999.
  ASSERT_TRUE(live.setOrder("cliserv"));
  std::vector<std::string> seen;
  for (live.goTop(); !live.eof(); live.skip()) {
    seen.push_back(std::to_string(live.SERVICEREF()) + ":" + std::to_string(live.SHOWPRICING()) + "/" +
                   std::to_string(live.SHOWSTATION()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"27:0/0", "7:3/40", "999:0/0"}));
  live.CLOSE();
  live.CLOSE();  // a second close is harmless
  EXPECT_FALSE(live.isOpen());

  SPECIALSERVICEP pending;
  // The pending list opens on client and service name, so its rows come as Arris, Bevel, Gone,
  // although Bevel was added first.
  EXPECT_EQ(pending.table().orderName(), "CLISERVS");
  seen.clear();
  for (pending.goTop(); !pending.eof(); pending.skip()) {
    seen.push_back(std::to_string(pending.SERVICEREF()) + ":" + std::to_string(pending.SHOWPRICING()) + "/" +
                   std::to_string(pending.SHOWSTATION()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"7:3/40", "70:2/0", "555:0/0"}));
  pending.CLOSE();
  pending.CLOSE();
}

}  // namespace
}  // namespace didodevo
