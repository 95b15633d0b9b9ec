// The application's item volume is configured from the settings record at
// start-up, and a line without pieces is charged nothing.
#include <gtest/gtest.h>

#include <map>

#include "didodevo/app/corvan_app.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/business/app_settings.h"
#include "didodevo/pricing/windows/band_settings.h"
#include "peldll/tables/glob_set.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/pricing/pricing_fixture.h"

namespace didodevo {
namespace {

// Follows the charge settings from their columns to the getters: a source held in memory feeds the
// band configuration, the getters are asked with no application running, and then with one that
// has loaded its variables from a data folder. The windows of the last test save into that same
// folder, and the getters are read again with no reload call in between. The application has to
// load its variables before the getters can be compared with the stored limits.
class MapSource final : public SettingsSource {
 public:
  explicit MapSource(std::map<std::string, runtime::Value> values) : values_(std::move(values)) {}
  // The asked name is put in upper case here and in get, but the map's keys are taken as given, so
  // a key written in lower case would not be found.
  bool has(std::string_view column) const override { return values_.count(runtime::Upper(std::string(column))) != 0; }
  runtime::Value get(std::string_view column) const override {
    auto it = values_.find(runtime::Upper(std::string(column)));
    // A column that is not in the map gives a nil value and no error, so a test lists just the
    // settings it is about.
    return it == values_.end() ? runtime::Value() : it->second;
  }

 private:
  std::map<std::string, runtime::Value> values_;
};

TEST(AppItemVolume, ConfiguredFromTheSettingsRecord) {
  const MapSource gcp({{"LMINMAX", runtime::Value(true)},
                       {"SAMIN02", runtime::Value(0.5)},
                       {"SAMAX02", runtime::Value(1.0)},
                       {"SAPC02", runtime::Value(1.1)},
                       {"STMAX01", runtime::Value(0.8)},
                       {"STPC01", runtime::Value(1.25)},
                       {"SLMIN01", runtime::Value(0.1)},
                       {"SLMAX01", runtime::Value(0.6)}});
  const pricing::ITEMVOLUME v = ItemVolumeOf(gcp);
  EXPECT_TRUE(v.useBands());
  // Columns count from 01 and the array from 0: SAMIN02, SAMAX02 and SAPC02 become entry 1, {0.5,
  // 1.0, 1.1}.
  EXPECT_EQ(v.bands(pricing::BandKind::kAnnealed)[1], (pricing::ChargeBand{0.5, 1.0, 1.1}));
  // STMIN01 is not given, so the band starts at 0; the laminated band below likewise has 0 for its
  // missing third value.
  EXPECT_EQ(v.bands(pricing::BandKind::kToughened)[0], (pricing::ChargeBand{0, 0.8, 1.25}));
  EXPECT_EQ(v.bands(pricing::BandKind::kLaminated)[0], (pricing::ChargeBand{0.1, 0.6, 0}));
  EXPECT_EQ(v.bands(pricing::BandKind::kIgu)[0], pricing::ChargeBand{});
  EXPECT_FALSE(ItemVolumeOf(MapSource({})).useBands());
}

TEST(AppItemVolume, NoPiecesNoCharge) {
  // The size and the other arguments match the next call's; the piece count alone takes the
  // quantity from 2 to 0, while the factor stays 1.
  EXPECT_EQ(GETITEMVOLUME(1000, 1000, 0, 1, false, pricing::kSoldSheets, false, 0), (pricing::Volume{0, 1}));
  EXPECT_EQ(GETITEMVOLUME(1000, 1000, 2, 1, false, pricing::kSoldSheets, false, 0), (pricing::Volume{2, 1}));
  EXPECT_FALSE(GETITEMVOLUMEOBJECT().useBands()) << "no application: the bands are off";
}

// The bands the running application keeps follow the band and minimum
// toughened service windows as soon as they save.
TEST(AppSettingsReload, BandWindowsSavedAreReadByTheGetters) {
  pricing_testing::PricingFolder data;
  data.folder().Create(peldll::GlobSet::Description());
  windows_testing::RecordingSink sink;
  data.AddService({{"SERVICEREF", 11.0}, {"TYPE", std::string("Arris 4-6")}});
  CORVANAPP app;
  ASSERT_TRUE(app.SETVARIABLESREMOTE());
  ASSERT_EQ(GETSERVICETHICK().size(), 5u);
  EXPECT_EQ(GETSERVICETHICK()[0].serviceRef, 0);
  EXPECT_DOUBLE_EQ(GETSERVICETHICK()[1].limit, 13);
  {
    pricing::RADEFAULT w(nullptr);
    // Choose counts the bands from 1 and the getter from 0, so band 1 is entry 0 below.
    w.Choose(1, 11);
    ASSERT_TRUE(w.SaveRecord());
  }
  EXPECT_EQ(GETSERVICETHICK()[0].serviceRef, 11) << "the minimum toughened service just saved";
  {
    pricing::SERVICETHICK w(nullptr);
    w.mSWID[1]->setValue(12.5);
    ASSERT_TRUE(w.SaveButton());
  }
  EXPECT_DOUBLE_EQ(GETSERVICETHICK()[1].limit, 12.5) << "the band limit just saved";
  // The limits' save must leave the service saved by the other window in place.
  EXPECT_EQ(GETSERVICETHICK()[0].serviceRef, 11);
}

}  // namespace
}  // namespace didodevo
