// A purchase line's services from its Item Services list: a service added,
// changed or deleted moves the line's totals and its order's in one
// change, so a kill at any write leaves the order's stored totals equal to
// its lines and their services.
#include <gtest/gtest.h>

#include <string>

#include "didodevo/data/services/service.h"
#include "didodevo/pricing/windows/service_link_lists.h"
#include "didodevo/purchasing/windows/purchase_item_services.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"
#include "tests/support/crash_points.h"

namespace didodevo::purchasing {
namespace {

using namespace purchasing_testing;

// The order's stored money against its lines and each line's against its
// services: empty when all agree.
std::string ServiceTotalsFaults(double po) {
  std::string faults;
  double credit = 0, tax = 0, services = 0;
  PITEMS items;
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
    if (items.deleted() || Num(items, "PREFNUM") != po) continue;
    double own = 0;
    DELSERVPO lines;
    for (bool on = lines.goTop(); on && !lines.eof(); on = lines.skip(1))
      if (!lines.deleted() && Num(lines, "DELREF") == Num(items, "DELREF")) own += Num(lines, "COST");
    if (Num(items, "SERVICES") != own)
      faults += " line " + runtime::NTrim(Num(items, "DELREF")) + " carries services of " +
                runtime::NTrim(Num(items, "SERVICES")) + " for " + runtime::NTrim(own) + ";";
    credit += Num(items, "CREDIT");
    tax += Num(items, "GSTCR");
    services += Num(items, "SERVICES");
  }
  PURCHASEORDER order;
  if (!order.setOrder("PPREFNUM") || !order.seek(runtime::Value(po))) return " order missing";
  if (Num(order, "CREDIT") != credit || Num(order, "GST") != tax || Num(order, "DEBIT") != services ||
      Num(order, "BAL") != credit + tax + services)
    faults += " order stores " + runtime::NTrim(Num(order, "CREDIT")) + " / " + runtime::NTrim(Num(order, "GST")) +
              " / " + runtime::NTrim(Num(order, "DEBIT")) + " for lines of " + runtime::NTrim(credit) + " / " +
              runtime::NTrim(tax) + " / " + runtime::NTrim(services) + ";";
  return faults;
}

class ItemServices : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.folder().Create(SERVICE::Description());
    data_.AddSupplier(3, "Bay Glass");
    SERVICE services;
    AddRow(services, {{"SERVICEREF", 30.0}, {"TYPE", std::string("Drill Hole")}, {"PRICING", 1.0}});
    data_.AddOrder({{"PREFNUM", 40.0}, {"SREFNUM", 3.0}, {"CREDIT", 100.0}, {"GST", 10.0}, {"BAL", 110.0}});
    item_ = data_.AddItem({{"PREFNUM", 40.0},
                           {"SREFNUM", 3.0},
                           {"DELREF", 501.0},
                           {"QUANT", 2.0},
                           {"LENGTH", 1200.0},
                           {"WIDTH", 800.0},
                           {"CREDIT", 100.0},
                           {"GSTRATE", 10.0},
                           {"GSTCR", 10.0},
                           {"ITOTAL", 110.0}});
  }
  PurchasingFolder data_;
  windows_testing::RecordingSink sink_;
  uint32_t item_ = 0;
};

// Item Services > Add a service > Save, then the service's cost changed on
// its form, then the service deleted, each killed at every write and the
// folder opened again: the order always equals its lines.
TEST_F(ItemServices, EachServiceChangeKilledAtEveryWriteLeavesTheOrderEqualToItsLines) {
  ASSERT_EQ(ServiceTotalsFaults(40), "");
  const struct {
    const char* name;
    std::function<bool(pricing::SERVICELINKLISTPO&)> act;
    double services;  // the line's services once made
  } steps[] = {
      {"added",
       [](pricing::SERVICELINKLISTPO& list) {
         list.AddRecord();
         pricing::SERVICELINKFORMPO* form = list.lastForm();
         if (form == nullptr) return false;
         form->ChooseService(30);
         form->mCOST->setValue(25.0);
         return form->SaveButton();
       },
       25},
      {"changed",
       [](pricing::SERVICELINKLISTPO& list) {
         if (!list.lines().goTop() || list.lines().eof()) return false;
         list.VIEWFORM();
         pricing::SERVICELINKFORMPO* form = list.lastForm();
         if (form == nullptr) return false;
         form->mCOST->setValue(15.0);
         return form->SaveButton();
       },
       15},
      {"deleted",
       [](pricing::SERVICELINKLISTPO& list) {
         if (!list.lines().goTop() || list.lines().eof()) return false;
         // As Delete does once its question is answered.
         if (list.DeleteLines({list.lines().recNo()}) != 1) return false;
         DELSERVPO lines;
         for (bool on = lines.goTop(); on && !lines.eof(); on = lines.skip(1))
           if (!lines.deleted()) return false;
         return true;
       },
       0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    glass_testing::KillTable t;
    t.folder = pel3dll::SetDataPath();
    t.op = [&] {
      pricing::SERVICELINKLISTPO* list = OpenItemServices(nullptr, item_, {});
      return list != nullptr && step.act(*list);
    };
    t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(t.folder).kept.empty()); };
    t.check = [] { EXPECT_EQ(ServiceTotalsFaults(40), ""); };
    // The form's code table gains its first rows as it opens, before the save.
    t.state = [&] { return glass_testing::FolderState(t.folder, peldll::Tables::Description().Spec().file); };
    const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
    EXPECT_TRUE(run.finished);
    EXPECT_GT(run.killed, 3);
    EXPECT_TRUE(run.wholeEachTime());
    PITEMS items;
    ASSERT_TRUE(items.goTo(item_));
    EXPECT_DOUBLE_EQ(Num(items, "SERVICES"), step.services);
    EXPECT_EQ(ServiceTotalsFaults(40), "");
  }
}

}  // namespace
}  // namespace didodevo::purchasing
