// The service details window through its real pages: adding a service with
// its number from the counter, the price matrices derived from level 2 and
// stored cell by cell, the manufactured matrix, the allowances, and a
// refused lock that keeps what was typed.
#include <gtest/gtest.h>

#include <QLabel>
#include <cstdlib>
#include <QLineEdit>
#include <memory>

#include "didodevo/pricing/price_rules.h"
#include "didodevo/pricing/windows/service_cost.h"
#include "didodevo/pricing/windows/service_details.h"
#include "didodevo/pricing/windows/service_pages.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/windows/standard_buttons.h"
#include "tests/didodevo/pricing/pricing_fixture.h"

namespace didodevo::pricing {
namespace {

using namespace pricing_testing;

// Captions come out in tab order, so comparing the list checks the order of the tabs as well as
// which ones are offered.
QStringList TabCaptions(SERVICEDETAILS& w) {
  QStringList out;
  for (int i = 0; i < w.oTabControl->count(); ++i) out << w.oTabControl->tabText(i);
  return out;
}

// Brings the page with this id to the front and returns it as Page. The dynamic_cast gives null
// when the id belongs to another page class, so callers assert the result before using it. The
// window's current page changes as a side effect.
template <class Page>
Page* PageOf(SERVICEDETAILS& w, int id) {
  w.ShowPage(id);
  return dynamic_cast<Page*>(w.pageOfId(id));
}

// The window starts in adding mode (third constructor argument true) and offers one tab. The first
// successful Apply gives the service its number and turns the same window into an editor of the
// new row with all nine tabs.
TEST(ServiceDetails, AddingTakesTheNextNumberAndOffersEveryPage) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  auto services = std::make_shared<didodevo::SERVICE>();
  // The table object is shared between the test and the window, so the test can look at the very
  // row the window is adding. Moving it with goTo moves it for the window too.
  SERVICEDETAILS w(nullptr, services, true, kDetailsPage);
  ShowActive(w);
  EXPECT_EQ(TabCaptions(w), QStringList{"Details"});
  auto* form = dynamic_cast<SERVICEFORM1*>(w.currentPage());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->mTYPE->text().isEmpty());
  TypeInto(form->mTYPE, "Arris");
  form->SetPricing(kItemPercentageNett);
  TypeInto(form->mCOMMENTS, "Arris all edges");
  form->mLNOLABEL->click();
  ASSERT_TRUE(w.ApplyButton()) << (sink.boxes.empty() ? "" : sink.boxes.front().text);
  EXPECT_EQ(services->recCount(), 1u);
  services->goTo(1);
  // The saved row and the counter both read 57 after the save, so the counter holds the last
  // number given out, not the next free one.
  EXPECT_EQ(Num(*services, "SERVICEREF"), 57);
  EXPECT_EQ(Num(*services, "PRICING"), 6);
  EXPECT_EQ(runtime::Trim(services->fieldGet("TYPE").text()), "Arris");
  EXPECT_TRUE(services->fieldGet("LNOLABEL").logic());
  didodevo::GCP gcp;
  EXPECT_EQ(Num(gcp, "SERVICEREF"), 57) << "the counter moved on";
  EXPECT_EQ(w.mREFERENCE->text(), "57");
  EXPECT_EQ(w.mTYPE->text(), "Arris");
  // The tabs stand in alphabetical order of caption, so Details is the first tab while adding but
  // the second one afterwards.
  EXPECT_EQ(TabCaptions(w), (QStringList{"Annealed Pricing", "Details", "Edging Allowances", "Laminated Pricing",
                                         "Manufactured Pricing", "Minimum Pricing", "Station(s)", "Supplier Pricing",
                                         "Toughened Pricing"}));
  // A second Apply edits the same row, it does not add another.
  TypeInto(form->mCOMMENT2, "second line");
  ASSERT_TRUE(w.ApplyButton());
  EXPECT_EQ(services->recCount(), 1u);
  EXPECT_EQ(Num(gcp, "SERVICEREF"), 57);
}

// The counter is filled to 9999 while service 1 is live, and the add has to fail. A refused add
// must leave no live row, tell the user, stay in adding mode and keep the typed text, so that the
// user can try again.
TEST(ServiceDetails, FullCounterRefusesTheNewService) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  {
    didodevo::GCP gcp;
    // The row is locked before the field is put and released straight after. A lock left here
    // would make the window's own use of the counter fail for a different reason than the full
    // counter.
    ASSERT_TRUE(peldll::LockRow(gcp.table()));
    ASSERT_TRUE(gcp.fieldPut("SERVICEREF", 9999.0));
    ASSERT_TRUE(peldll::Release(gcp.table()));
  }
  data.AddService({{"SERVICEREF", 1.0}, {"TYPE", std::string("Live")}});
  auto services = std::make_shared<didodevo::SERVICE>();
  SERVICEDETAILS w(nullptr, services, true, kDetailsPage);
  auto* form = dynamic_cast<SERVICEFORM1*>(w.currentPage());
  ASSERT_NE(form, nullptr);
  TypeInto(form->mTYPE, "Wrapped");
  EXPECT_FALSE(w.ApplyButton());
  services->goTo(2);
  // Two outcomes are accepted: no second row at all, or a second row already marked deleted.
  // recCount is tested first because with one row goTo(2) points past the end, where the deleted
  // flag says nothing.
  EXPECT_TRUE(services->recCount() == 1 || services->deleted()) << "no row for a number in use";
  EXPECT_FALSE(sink.boxes.empty());
  EXPECT_TRUE(w.ACTION) << "still adding";
  EXPECT_EQ(form->mTYPE->text(), "Wrapped");
}

// Cell (l, b) is price level l in thickness band b, stored in a column named by prefix, level and
// band, so cell (2, 2) of the annealed page is AN22. The test follows values from the row to the
// cells, through the derivation, and back to the row.
TEST(ServiceDetails, MatrixDerivedFromLevelTwoAndStored) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  // AN95 is set while AN25 stays zero. If opening the page derived the bands, level 9 of band 5
  // would be overwritten with 0, so the 7 seen below shows that loading leaves stored prices
  // alone.
  const uint32_t rec = data.AddService(
      {{"SERVICEREF", 3.0}, {"TYPE", std::string("Polish")}, {"AN95", 7.0}, {"TOUGH31", 12.5}, {"LAM22", 3.0}});
  auto services = std::make_shared<didodevo::SERVICE>();
  services->goTo(rec);
  SERVICEDETAILS w(nullptr, services, false, kAnnealedPage);
  ShowActive(w);
  auto* ann = dynamic_cast<SERVICECOST*>(w.currentPage());
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(ann->rowsInUse(), 9) << "at most nine of the ten rate names";
  EXPECT_EQ(ann->rowLabel(2)->text(), "Trade");
  EXPECT_EQ(ann->bandLabel(1)->text(), "<=  7.000mm");
  EXPECT_EQ(ann->bandLabel(4)->text(), "<= 25.000mm");
  // The last band has no upper limit, so its label repeats the limit of band 4 with the sign
  // turned round.
  EXPECT_EQ(ann->bandLabel(5)->text(), "> 25.000mm");
  EXPECT_DOUBLE_EQ(ann->cell(9, 5)->value().number(), 7);
  // Typing level 2 of band 2 and leaving it derives the band.
  TypeInto(ann->cell(2, 2), "40");
  // The derivation runs when focus leaves the cell, not while typing, so focus has to be moved
  // away. That works only in a shown and active window, hence ShowActive above.
  ann->cell(3, 3)->setFocus();
  // Each level is level 2 times a factor from the level's percentage. For 40 the factors are 2.5,
  // 1, 0.9, 0.8, 0, 0, 1, 0.95 and 1.05, which gives 100 at level 1, 36 at level 3 and 42 at level
  // 9.
  const double want[9] = {100, 40, 36, 32, 0, 0, 40, 38, 42};
  for (int l = 1; l <= 9; ++l) EXPECT_DOUBLE_EQ(ann->cell(l, 2)->value().number(), want[l - 1]) << l;
  // Leaving another level derives nothing.
  TypeInto(ann->cell(3, 2), "11");
  // Level 3 now differs from the derived 36 and keeps the typed 11. A user can therefore adjust
  // one level after deriving the band, as long as level 2 of that band is not left again.
  ann->cell(4, 4)->setFocus();
  EXPECT_DOUBLE_EQ(ann->cell(1, 2)->value().number(), 100);
  EXPECT_DOUBLE_EQ(ann->cell(3, 2)->value().number(), 11);
  // A negative level 2 gives no positive price at levels above 100 %.
  TypeInto(ann->cell(2, 4), "-20");
  // The whole band becomes 0, level 2 included. A percentage above 100 gives a negative factor,
  // and a negative factor times -20 would otherwise turn into a positive price.
  ann->cell(4, 4)->setFocus();
  for (int l = 1; l <= 9; ++l) EXPECT_DOUBLE_EQ(ann->cell(l, 4)->value().number(), 0) << l;

  // The toughened page reads and writes TOUGH<l><b>, three rows only.
  auto* tough = PageOf<SERVICECOST>(w, kToughenedPage);
  ASSERT_NE(tough, nullptr);
  EXPECT_EQ(tough->rowsInUse(), 3);
  EXPECT_EQ(tough->ColumnOf(3, 1), "TOUGH31");
  EXPECT_DOUBLE_EQ(tough->cell(3, 1)->value().number(), 12.5);
  EXPECT_TRUE(tough->cell(4, 1)->isHidden());
  TypeInto(tough->cell(2, 5), "10");
  // Leaving level 2 with 10 derives 25 at level 1 and 8 at level 4. Row 4 is hidden on this page
  // but still has a cell that takes part in the derivation.
  tough->cell(1, 1)->setFocus();
  EXPECT_DOUBLE_EQ(tough->cell(1, 5)->value().number(), 25);
  EXPECT_DOUBLE_EQ(tough->cell(4, 5)->value().number(), 8) << "hidden rows are derived";

  // One Apply saves both pages, although the annealed one is no longer in front.
  ASSERT_TRUE(w.ApplyButton()) << (sink.boxes.empty() ? "" : sink.boxes.front().text);
  // A separate SERVICE object reads the row back, so the checks see what reached the table and not
  // what the window's object holds in memory.
  didodevo::SERVICE check;
  check.goTo(rec);
  // The list mixes derived, typed and untouched columns. TOUGH45 must stay 0 although its hidden
  // cell shows 8, because rows not in use are not stored. LAM22 belongs to a page that was never
  // opened and must keep its 3.
  const struct {
    const char* column;
    double value;
  } stored[] = {{"AN12", 100},   {"AN22", 40},   {"AN32", 11},      {"AN42", 32},   {"AN82", 38},
                {"AN92", 42},    {"AN14", 0},    {"AN24", 0},       {"AN95", 7},    {"TOUGH15", 25},
                {"TOUGH25", 10}, {"TOUGH35", 9}, {"TOUGH31", 12.5}, {"TOUGH45", 0}, {"LAM22", 3}};
  for (const auto& s : stored) EXPECT_DOUBLE_EQ(Num(check, s.column), s.value) << s.column;
}

// Here the rows are glass kinds, not price levels: 1 is Annealed, 2 Toughened and 3 Laminated. The
// column name is the kind's prefix, the band and a closing 0, so cell (3, 2) is LAMM20.
TEST(ServiceDetails, ManufacturedMatrixHasNoDerivation) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  const uint32_t rec = data.AddService({{"SERVICEREF", 4.0}, {"ANM10", 5.0}, {"LAMM20", 6.0}, {"AN21", 1.0}});
  auto services = std::make_shared<didodevo::SERVICE>();
  services->goTo(rec);
  SERVICEDETAILS w(nullptr, services, false, kManufacturedPage);
  ShowActive(w);
  auto* man = dynamic_cast<SERVICECOST*>(w.currentPage());
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(man->rowsInUse(), 3);
  EXPECT_EQ(man->rowLabel(2)->text(), "Toughened");
  EXPECT_EQ(man->ColumnOf(2, 3), "TOUGHM30");
  EXPECT_DOUBLE_EQ(man->cell(1, 1)->value().number(), 5);
  EXPECT_DOUBLE_EQ(man->cell(3, 2)->value().number(), 6);
  TypeInto(man->cell(2, 1), "30");
  // Row 2 is the row that sets off the derivation on the level pages. If that rule ran here, the
  // 30 would put 75 into Annealed and 27 into Laminated.
  man->cell(3, 3)->setFocus();
  EXPECT_DOUBLE_EQ(man->cell(1, 1)->value().number(), 5) << "leaving Toughened keeps Annealed";
  EXPECT_DOUBLE_EQ(man->cell(3, 1)->value().number(), 0) << "and Laminated";
  ASSERT_TRUE(w.ApplyButton());
  didodevo::SERVICE check;
  check.goTo(rec);
  EXPECT_DOUBLE_EQ(Num(check, "TOUGHM10"), 30);
  EXPECT_DOUBLE_EQ(Num(check, "ANM10"), 5);
  EXPECT_DOUBLE_EQ(Num(check, "LAMM20"), 6);
  // AN21 differs from ANM10 by little more than the M, so a wrongly built column name would show
  // up here.
  EXPECT_DOUBLE_EQ(Num(check, "AN21"), 1) << "level columns untouched";
}

// The array index is one less than the number in the column name: mALLOWS[1] is ALLOWS2, and
// mALLOWS[4] is ALLOWS5.
TEST(ServiceDetails, AllowancesRoundTripAndDoNotShowTheButtons) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  const uint32_t rec = data.AddService({{"SERVICEREF", 5.0}, {"ALLOWS2", 3.0}, {"SERVALOW", true}});
  auto services = std::make_shared<didodevo::SERVICE>();
  services->goTo(rec);
  SERVICEDETAILS w(nullptr, services, false, kAllowancePage);
  ShowActive(w);
  auto* allow = dynamic_cast<SERVICEALLOW*>(w.currentPage());
  ASSERT_NE(allow, nullptr);
  EXPECT_EQ(allow->headings[0]->text(), "<=  7.000mm");
  EXPECT_EQ(allow->headings[4]->text(), "> 25.000mm");
  EXPECT_TRUE(allow->mSERVALOW->isChecked());
  EXPECT_DOUBLE_EQ(allow->mALLOWS[1]->value().number(), 3);
  TypeInto(allow->mALLOWS[4], "4");
  EXPECT_FALSE(w.applyButton()->isVisible()) << "this page alone shows no Save buttons";
  auto* form = PageOf<SERVICEFORM1>(w, kDetailsPage);
  ASSERT_NE(form, nullptr);
  TypeInto(form->mCOMMENTS, "Edge");
  EXPECT_TRUE(w.applyButton()->isVisible());
  // The allowance typed before the page was switched is saved together with the comment, so a page
  // keeps its pending edits while another one is in front.
  ASSERT_TRUE(w.ApplyButton());
  didodevo::SERVICE check;
  check.goTo(rec);
  EXPECT_DOUBLE_EQ(Num(check, "ALLOWS5"), 4);
  EXPECT_DOUBLE_EQ(Num(check, "ALLOWS2"), 3);
  EXPECT_EQ(runtime::Trim(check.fieldGet("COMMENTS").text()), "Edge");
}

// mMINPRICE[4] is MINPRICE5 and mMINPRICE[9] is MINPRICE10. The tenth entry is labelled Not Used,
// yet it is still loaded and stored like the others.
TEST(ServiceDetails, MinimumPricesRoundTrip) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  const uint32_t rec = data.AddService({{"SERVICEREF", 8.0}, {"MINPRICE5", 30.0}});
  auto services = std::make_shared<didodevo::SERVICE>();
  services->goTo(rec);
  SERVICEDETAILS w(nullptr, services, false, kMinimumPage);
  ShowActive(w);
  auto* page = dynamic_cast<SERVICEMINIMUMPRICE*>(w.currentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->stockType[4]->text(), "Tough Sheets");
  EXPECT_EQ(page->stockType[9]->text(), "Not Used");
  EXPECT_DOUBLE_EQ(page->mMINPRICE[4]->value().number(), 30);
  TypeInto(page->mMINPRICE[9], "12.5");
  EXPECT_FALSE(w.applyButton()->isVisible()) << "this page alone shows no Save buttons";
  // Apply is called directly, since its button is hidden here. The hidden button does not stop the
  // edit from being saved.
  ASSERT_TRUE(w.ApplyButton());
  didodevo::SERVICE check;
  check.goTo(rec);
  EXPECT_DOUBLE_EQ(Num(check, "MINPRICE10"), 12.5);
  EXPECT_DOUBLE_EQ(Num(check, "MINPRICE5"), 30);
}

// A service has one station and five machines, one per band, and a second such set for toughened
// glass: STATIONREF with MACREF1 to MACREF5, and STATIONT with MACREFT1 to MACREFT5.
TEST(ServiceDetails, StationsAndTheirMachinesPerBand) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  data.folder().Create(didodevo::STATION::Description());
  data.folder().Create(xbase::TableSpec{
      "MACHINE.DBF", {{"MACHINEREF", 'N', 6, 0}, {"STATIONREF", 'N', 6, 0}, {"DESCRIPT", 'C', 40, 0}}, {}});
  {
    xbase::Table st, mc;
    didodevo::testing::OpenData(st, data.folder(), "Station.dbf");
    didodevo::testing::OpenData(mc, data.folder(), "MACHINE.DBF");
    AddRow(st, {{"STATIONREF", 4.0}, {"DESCRIPT", std::string("Edger")}, {"STATTYPE", std::string("2")}});
    // Type 1 is the station that must not be offered. Types 2 and 6 must be, which makes the count
    // of 2 checked below.
    AddRow(st, {{"STATIONREF", 5.0}, {"DESCRIPT", std::string("Cutting")}, {"STATTYPE", std::string("1")}});
    AddRow(st, {{"STATIONREF", 6.0}, {"DESCRIPT", std::string("Paint")}, {"STATTYPE", std::string("6")}});
    AddRow(mc, {{"MACHINEREF", 41.0}, {"STATIONREF", 4.0}, {"DESCRIPT", std::string("Bavelloni")}});
    AddRow(mc, {{"MACHINEREF", 42.0}, {"STATIONREF", 4.0}, {"DESCRIPT", std::string("Hand")}});
    AddRow(mc, {{"MACHINEREF", 61.0}, {"STATIONREF", 6.0}, {"DESCRIPT", std::string("Spray")}});
  }
  const uint32_t rec = data.AddService({{"SERVICEREF", 9.0}, {"STATIONREF", 4.0}, {"MACREF2", 42.0}});
  auto services = std::make_shared<didodevo::SERVICE>();
  services->goTo(rec);
  SERVICEDETAILS w(nullptr, services, false, kStationPage);
  auto* page = dynamic_cast<SERVICESTATION*>(w.currentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->mSTATION->count(), 2) << "servicing and painting stations only";
  EXPECT_EQ(page->mSTATION->currentText(), "Edger");
  // MACREF2 holds 42, so band 2, index 1, shows machine 42, Hand. The list for a band holds the
  // machines of the chosen station: 41 and 42 belong to station 4, while 61 belongs to station 6
  // and stays out.
  EXPECT_EQ(page->mMACHINE[1]->currentText(), "Hand");
  EXPECT_EQ(page->mMACHINE[0]->count(), 2);
  EXPECT_EQ(page->mMACHINET[0]->count(), 0) << "no toughened station yet";
  // The entries carry the station number as a double, so the search value has to be 6.0. An
  // unknown number would give index -1, which clears the choice.
  page->mSTATIONT->setCurrentIndex(page->mSTATIONT->findData(6.0));
  page->AMACHINE(2);
  // Station 6 has the single machine 61, so picking index 0 in the list of band 5 must end up as
  // MACREFT5 = 61.
  ASSERT_EQ(page->mMACHINET[4]->count(), 1);
  page->mMACHINET[4]->setCurrentIndex(0);
  w.ButtonEnable();
  ASSERT_TRUE(w.ApplyButton());
  didodevo::SERVICE check;
  check.goTo(rec);
  EXPECT_DOUBLE_EQ(Num(check, "STATIONT"), 6);
  EXPECT_DOUBLE_EQ(Num(check, "MACREFT5"), 61);
  EXPECT_DOUBLE_EQ(Num(check, "MACREF2"), 42);
  EXPECT_DOUBLE_EQ(Num(check, "STATIONREF"), 4);
}

// The details and station pages made, the user changes the comments only;
// another workstation changed the pricing method and the station meanwhile.
TEST(ServiceDetails, TheDetailsAndStationPagesKeepWhatAnotherWorkstationChanged) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  const uint32_t rec = data.AddService({{"SERVICEREF", 12.0}, {"PRICING", 1.0}, {"MACREF2", 42.0}});
  auto services = std::make_shared<didodevo::SERVICE>();
  services->goTo(rec);
  SERVICEDETAILS w(nullptr, services, false, kStationPage);
  ShowActive(w);
  // Both pages now hold values read before the other change: pricing 1, station 0 and machine 42.
  // A save that wrote every field of its pages would put these old values back.
  auto* form = PageOf<SERVICEFORM1>(w, kDetailsPage);
  ASSERT_NE(form, nullptr);
  TypeInto(form->mCOMMENTS, "Polished all edges");
  {
    // A second object on the same table plays the other workstation. Its lock must be released
    // before Apply, or the save would be refused instead of merged.
    didodevo::SERVICE other;
    ASSERT_TRUE(other.goTo(rec));
    ASSERT_TRUE(peldll::LockRow(other.table()));
    ASSERT_TRUE(other.fieldPut("PRICING", runtime::Value(6.0)));
    ASSERT_TRUE(other.fieldPut("STATIONREF", runtime::Value(4.0)));
    ASSERT_TRUE(other.fieldPut("MACREF2", runtime::Value(43.0)));
    ASSERT_TRUE(peldll::Release(other.table()));
  }
  ASSERT_TRUE(w.ApplyButton()) << (sink.boxes.empty() ? "" : sink.boxes.front().text);
  didodevo::SERVICE check;
  check.goTo(rec);
  EXPECT_EQ(runtime::Trim(check.fieldGet("COMMENTS").text()), "Polished all edges");
  EXPECT_DOUBLE_EQ(Num(check, "PRICING"), 6);
  EXPECT_DOUBLE_EQ(Num(check, "STATIONREF"), 4);
  EXPECT_DOUBLE_EQ(Num(check, "MACREF2"), 43);
}

// The first index of costs is the glass kind and the second the band less one, so SUPANN1 is
// costs[0][0] and SUPTOUGH5 is costs[2][4]. The cells are read-only, so nothing can be typed into
// them.
TEST(ServiceDetails, SupplierCostsShownNotStored) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  const uint32_t rec = data.AddService({{"SERVICEREF", 10.0}, {"SUPANN1", 3.5}, {"SUPTOUGH5", 8.25}});
  auto services = std::make_shared<didodevo::SERVICE>();
  services->goTo(rec);
  SERVICEDETAILS w(nullptr, services, false, kSupplierPage);
  auto* page = dynamic_cast<SERVICESUPPLIER*>(w.currentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->heads[4]->text(), "> 25.000mm");
  EXPECT_DOUBLE_EQ(page->costs[0][0]->value().number(), 3.5);
  EXPECT_DOUBLE_EQ(page->costs[2][4]->value().number(), 8.25);
  EXPECT_TRUE(page->costs[1][2]->isReadOnly());
}

TEST(ServiceDetails, RefusedLockKeepsTheValues) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  const uint32_t rec = data.AddService({{"SERVICEREF", 6.0}, {"AN22", 10.0}});
  auto services = std::make_shared<didodevo::SERVICE>();
  services->goTo(rec);
  SERVICEDETAILS w(nullptr, services, false, kAnnealedPage);
  ShowActive(w);
  auto* ann = dynamic_cast<SERVICECOST*>(w.currentPage());
  ASSERT_NE(ann, nullptr);
  TypeInto(ann->cell(2, 2), "50");
  // Leaving level 2 derives the band before the lock is taken elsewhere: 50 x 2.5 gives 125 at
  // level 1. The refused save must keep this derived value as well as the typed one.
  ann->cell(1, 1)->setFocus();
  // Another workstation holds the service row.
  didodevo::SERVICE other;
  other.goTo(rec);
  // The lock is held across the first Apply and released by hand further down, so the two saves
  // differ in nothing but the lock.
  ASSERT_TRUE(peldll::LockRow(other.table()));
  EXPECT_FALSE(w.ApplyButton());
  EXPECT_FALSE(sink.boxes.empty()) << "the user is told";
  EXPECT_TRUE(w.isVisible());
  EXPECT_DOUBLE_EQ(ann->cell(2, 2)->value().number(), 50);
  EXPECT_DOUBLE_EQ(ann->cell(1, 2)->value().number(), 125);
  ASSERT_TRUE(peldll::Release(other.table()));
  didodevo::SERVICE check;
  check.goTo(rec);
  EXPECT_DOUBLE_EQ(Num(check, "AN22"), 10) << "nothing written";
  // Released: the same edits save.
  ASSERT_TRUE(w.ApplyButton());
  // The row is fetched again because check still holds the values read before the save.
  check.goTo(rec);
  EXPECT_DOUBLE_EQ(Num(check, "AN22"), 50);
  EXPECT_DOUBLE_EQ(Num(check, "AN12"), 125);
}

// Another workstation changes 40 cells of the annealed matrix while the
// window is open; the user changes one cell of level 1 and saves.
TEST(ServiceDetails, ASaveKeepsTheMatrixCellsChangedElsewhere) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  const uint32_t rec = data.AddService({{"SERVICEREF", 6.0}, {"AN11", 1.0}, {"AN25", 10.0}});
  auto services = std::make_shared<didodevo::SERVICE>();
  services->goTo(rec);
  SERVICEDETAILS w(nullptr, services, false, kAnnealedPage);
  ShowActive(w);
  auto* ann = dynamic_cast<SERVICECOST*>(w.currentPage());
  ASSERT_NE(ann, nullptr);
  // Level 1 is edited on purpose. Leaving a level 2 cell would derive the band and so change cells
  // that the other workstation is about to write.
  TypeInto(ann->cell(1, 1), "2");
  ann->cell(1, 2)->setFocus();
  // Writes levels 2 to 9 of all five bands, 8 x 5 = 40 cells, each as base + level + band: AN25
  // becomes 27 for base 20 and 37 for base 30. A failing ASSERT in here leaves the lambda alone,
  // not the test.
  auto elsewhere = [&](double base) {
    didodevo::SERVICE other;
    ASSERT_TRUE(other.goTo(rec));
    ASSERT_TRUE(peldll::LockRow(other.table()));
    for (int l = 2; l <= 9; ++l) {
      for (int b = 1; b <= 5; ++b) ASSERT_TRUE(other.fieldPut(ann->ColumnOf(l, b), runtime::Value(base + l + b)));
    }
    ASSERT_TRUE(peldll::Release(other.table()));
  };
  elsewhere(20);
  ASSERT_TRUE(w.ApplyButton()) << (sink.boxes.empty() ? "" : sink.boxes.front().text);
  didodevo::SERVICE check;
  check.goTo(rec);
  EXPECT_DOUBLE_EQ(Num(check, "AN11"), 2);
  for (int l = 2; l <= 9; ++l) {
    for (int b = 1; b <= 5; ++b) EXPECT_DOUBLE_EQ(Num(check, ann->ColumnOf(l, b)), 20 + l + b) << ann->ColumnOf(l, b);
  }
  // A cell changed both here and there is told, and nothing is written.
  TypeInto(ann->cell(2, 5), "7");
  ann->cell(1, 1)->setFocus();
  TypeInto(ann->cell(1, 3), "4");
  elsewhere(30);
  // Cleared so that the box examined below comes from this save.
  sink.boxes.clear();
  EXPECT_FALSE(w.ApplyButton());
  ASSERT_FALSE(sink.boxes.empty());
  EXPECT_NE(sink.boxes.back().text.find("AN25"), std::string::npos) << sink.boxes.back().text;
  check.goTo(rec);
  EXPECT_DOUBLE_EQ(Num(check, "AN25"), 37) << "the other workstation's value stays";
  // AN13 was changed here and nowhere else, so it could have been written by itself. It stays 0
  // because one conflict stops the whole save.
  EXPECT_DOUBLE_EQ(Num(check, "AN13"), 0) << "nothing of this save";
  EXPECT_TRUE(w.isVisible());
}

TEST(ServiceDetails, DerivedLevelTooWideIsRefused) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  const uint32_t rec = data.AddService({{"SERVICEREF", 7.0}, {"AN22", 10.0}});
  auto services = std::make_shared<didodevo::SERVICE>();
  services->goTo(rec);
  SERVICEDETAILS w(nullptr, services, false, kAnnealedPage);
  ShowActive(w);
  auto* ann = dynamic_cast<SERVICECOST*>(w.currentPage());
  ASSERT_NE(ann, nullptr);
  // 5000 at level 2 makes 12500 at retail (-150 %): too wide for N 7.2,
  // so the band is not derived (nor cut to 9999.99).
  TypeInto(ann->cell(1, 1), "1");
  TypeInto(ann->cell(2, 1), "5000");
  ann->cell(3, 3)->setFocus();
  ASSERT_FALSE(sink.boxes.empty());
  EXPECT_EQ(sink.boxes.back().text, "Value Too Large For Field AN11 - It Holds Up To 9999.99");
  EXPECT_DOUBLE_EQ(ann->cell(1, 1)->value().number(), 1);
  // Level 3 would be 4500, which fits its column, yet it stays 0. One level that is too wide stops
  // the derivation of the whole band.
  EXPECT_DOUBLE_EQ(ann->cell(3, 1)->value().number(), 0);
  // The typed 5000 fits AN21, so the earlier message does not block the save, and the row gets the
  // cells as they stand.
  ASSERT_TRUE(w.ApplyButton());
  didodevo::SERVICE check;
  check.goTo(rec);
  EXPECT_DOUBLE_EQ(Num(check, "AN11"), 1);
  EXPECT_DOUBLE_EQ(Num(check, "AN21"), 5000);
}

}  // namespace
}  // namespace didodevo::pricing

namespace didodevo::pricing {
namespace {

// GLASS_SCREENSHOT_DIR names (skipped without it): the annealed price
// matrix of a service with a derived band, at its own size.
TEST(ServiceDetails, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  PricingFolder data;
  windows_testing::RecordingSink sink;
  const uint32_t rec =
      data.AddService({{"SERVICEREF", 12.0}, {"TYPE", std::string("Flat Polish")}, {"AN22", 18.5}, {"AN23", 21.0}});
  auto services = std::make_shared<didodevo::SERVICE>();
  services->goTo(rec);
  SERVICEDETAILS w(nullptr, services, false, kAnnealedPage);
  ShowActive(w);
  auto* ann = dynamic_cast<SERVICECOST*>(w.currentPage());
  ASSERT_NE(ann, nullptr);
  // Loading derives nothing, so focus is taken into and out of level 2 of bands 2 and 3, which
  // already have a stored price there.
  for (int b : {2, 3}) {
    ann->cell(2, b)->setFocus();
    ann->cell(1, 1)->setFocus();
  }
  TypeInto(ann->cell(2, 4), "24.00");
  ann->cell(1, 1)->setFocus();
  // Several rounds let layout and painting caused by earlier events finish before the window is
  // grabbed.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // save returns false when the file cannot be written, for example when the folder does not
  // exist, and the test then fails.
  EXPECT_TRUE(w.grab().save(QString("%1/service-price-matrix.png").arg(dir), "PNG"));
}

}  // namespace
}  // namespace didodevo::pricing
