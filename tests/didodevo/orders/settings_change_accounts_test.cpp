// A setting changed on one workstation while another runs: the tax rate
// and the minimum invoice charge a write depends on are read as they stand
// when it writes, on the workstation started before the change as on one
// started after it. Each write leaves the order taxed at the rate in force
// on its COST and DELIVCHG, topped up to the minimum in force, and the
// client's account equal to its orders.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/app_settings.h"
#include "didodevo/orders/delivery_charge.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/settings_mark.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/datatools/table_commands.h"
#include "tests/didodevo/orders/account_folder_fixture.h"

namespace didodevo::orders {
namespace {

using account_testing::AccountFolder;
using account_testing::Agrees;
using account_testing::kPlain;
using runtime::Value;

// A workstation: its settings read from the records when it starts.
struct Workstation : peldll::CorvanAppBase, AppSettingsHolder {
  Workstation() {
    GCP gcp;
    GLASS glass;
    NoteSettingsLoading(*this);
    EXPECT_TRUE(gcp.goTop() && glass.goTop());
    settings = LoadAppSettings(TableSource(gcp), TableSource(glass));
  }
};

// A settings record saved as a settings window saves it, on another
// workstation: the record written, then the window's refresh rule.
template <class T>
void SaveSetting(const char* column, double value) {
  T t;
  ASSERT_TRUE(t.goTop());
  pel2dll::RecordEdit edit(t, pel2dll::EditMode::kLock);
  ASSERT_TRUE(edit && edit.put(column, value) && edit.commit());
  peldll::SettingsSaved();
}

struct Setting {
  const char* name;
  bool glass;  // GLASS's column, else GCP's
  const char* column;
  double before, after;
};
const Setting kGst{"GST 10 to 15", true, "STAX1", 10, 15};
const Setting kMinimum{"minimum charge 0 to 300", false, "INVMIN", 0, 300};

void Save(const Setting& s, double value) {
  if (s.glass)
    SaveSetting<GLASS>(s.column, value);
  else
    SaveSetting<GCP>(s.column, value);
}

class SettingsChange : public AccountFolder {
 protected:
  void SetUp() override {
    AccountFolder::SetUp();
    SaveSetting<GLASS>("STAX1", 10);
  }
  static std::unique_ptr<INVOICE> Order(double order) {
    auto h = std::make_unique<INVOICE>();
    EXPECT_TRUE(h->setOrder("IORDER") && h->seek(Value(order)));
    return h;
  }
  // The order as the rates in force make it: its tax on COST and DELIVCHG,
  // its COST not below the minimum; "" when it is so.
  static std::string AtTheRatesInForce(double order, double rate, double minimum) {
    auto h = Order(order);
    const double cost = h->fieldGet("COST").number(), delivchg = h->fieldGet("DELIVCHG").number();
    const double stax = h->fieldGet("STAX").number();
    std::string out;
    if (stax != runtime::Round((cost + delivchg) * rate / 100, 2))
      out += "STAX " + runtime::NTrim(stax) + " on " + runtime::NTrim(cost + delivchg) + " at " + runtime::NTrim(rate) +
             "%; ";
    if (cost + 0.005 < minimum) out += "COST " + runtime::NTrim(cost) + " below " + runtime::NTrim(minimum) + "; ";
    return out + Agrees(kPlain);
  }
  // An item saved into the order as the item form saves it (no rates given:
  // the application's), and the order then at the rates in force.
  void ItemSavedAtTheRatesInForce(double order, double rate, double minimum) {
    items::ItemWriteRequest request;
    request.today = today_;
    DELIVERYLIST items;
    DELSERV services;
    auto header = Order(order);
    CLIENTPARENT client;
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(kPlain)));
    ASSERT_TRUE(
        items::ITEMSAVETEMPLATE(items, services, *header, &client, {account_testing::Row(1000, 500, 40)}, request).ok);
    EXPECT_EQ(AtTheRatesInForce(order, rate, minimum), "");
    EXPECT_DOUBLE_EQ(GSTRATE(), rate);
    EXPECT_DOUBLE_EQ(GETINVOICEMINIMUM(1), minimum);
  }
};

// The item form's save (the item writer taking the application's rates) on
// a workstation started before the change and on one started after it.
TEST_F(SettingsChange, AnItemSavedAfterASettingChangeTakesTheSettingInForceOnEveryWorkstation) {
  for (const Setting* s : {&kGst, &kMinimum}) {
    for (const bool startedBefore : {true, false}) {
      SCOPED_TRACE(std::string(s->name) + (startedBefore ? ", started before" : ", started after"));
      Save(*s, s->before);
      std::unique_ptr<Workstation> a;
      if (startedBefore) a = std::make_unique<Workstation>();
      const double order = TakeOrder(kPlain, 50);
      Save(*s, s->after);  // on workstation B
      if (!startedBefore) a = std::make_unique<Workstation>();
      const double rate = s->glass ? s->after : 10, minimum = s->glass ? 0 : s->after;
      ItemSavedAtTheRatesInForce(order, rate, minimum);
      a.reset();
      Save(*s, s->before);
    }
  }
}

// The item list's delivery charge on a workstation started before the GST
// changed: the order is taxed at the new rate on its goods and its charge.
TEST_F(SettingsChange, ADeliveryChargeAddedAfterAGstChangeIsTaxedAtTheRateInForce) {
  SaveSetting<GCP>("DELCHG1", 25);
  const auto a = std::make_unique<Workstation>();
  const double order = TakeOrder(kPlain, 50);
  {
    auto h = Order(order);
    pel2dll::RecordEdit edit(*h, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("DELCHGTYPE", 1.0) && edit.commit());
  }
  SaveSetting<GLASS>("STAX1", 15);
  auto h = Order(order);
  CLIENTPARENT client;
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(kPlain)));
  ASSERT_TRUE(DELIVERYCHARGEADD(*h, &client));
  EXPECT_DOUBLE_EQ(Order(order)->fieldGet("DELIVCHG").number(), 25);
  EXPECT_EQ(AtTheRatesInForce(order, 15, 0), "");
}

// The Data Files browser's Execute Command on a settings table, as a
// Utilities user runs it, through a table object of its own.
peldll::CommandResult Browse(bool glass, const peldll::TableCommand& command) {
  std::unique_ptr<peldll::dbServerData> t;
  if (glass)
    t = std::make_unique<GLASS>();
  else
    t = std::make_unique<GCP>();
  return peldll::RunTableCommand(t->table(), command, {.mayChange = true, .user = "B", .step = {}});
}

// A setting replaced in the Data Files browser while workstation A runs,
// on another workstation (a process of its own) or on A itself: A's next
// item save takes the setting in force.
TEST_F(SettingsChange, ASettingReplacedInTheDataFilesBrowserIsTakenByEveryWorkstation) {
  struct Case {
    const Setting* setting;
    peldll::TableCommand command;
  };
  const Case cases[] = {
      {&kGst, {peldll::kReplaceValue, {"STAX1", "15"}}},
      {&kMinimum, {peldll::kReplaceValue, {"INVMIN", "300"}}},
      {&kGst, {peldll::kReplaceValueFor, {"STAX1", "15", "STAX1", std::to_string(peldll::kIsEqual), "10"}}},
  };
  for (const Case& c : cases) {
    for (const bool elsewhere : {true, false}) {
      const Setting& s = *c.setting;
      SCOPED_TRACE(peldll::CommandText(c.command) + (elsewhere ? ", on another workstation" : ", on this one"));
      Save(s, s.before);
      const double order = TakeOrder(kPlain, 50);
      auto a = std::make_unique<Workstation>();
      EXPECT_DOUBLE_EQ(s.glass ? GSTRATE() : GETINVOICEMINIMUM(1), s.before);
      if (elsewhere) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
          const peldll::CommandResult r = Browse(s.glass, c.command);
          _exit(r.ok && r.changed == 1 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other workstation's command failed";
      } else {
        const peldll::CommandResult r = Browse(s.glass, c.command);
        ASSERT_TRUE(r.ok && r.changed == 1) << r.message;
      }
      const double rate = s.glass ? s.after : 10, minimum = s.glass ? 0 : s.after;
      ItemSavedAtTheRatesInForce(order, rate, minimum);
      a.reset();
      Save(s, s.before);
    }
  }
}

// A counter replaced in the browser moves no mark: only the settings a
// write of money reads do, once each.
TEST_F(SettingsChange, ACounterReplacedInTheDataFilesBrowserMovesNoMark) {
  const uint64_t before = pel3dll::SettingsMark();
  const peldll::CommandResult r = Browse(true, {peldll::kReplaceFieldPlus, {"INVOICE", "INVOICE", "5"}});
  ASSERT_TRUE(r.ok && r.changed == 1) << r.message;
  EXPECT_EQ(pel3dll::SettingsMark(), before);
  ASSERT_TRUE(Browse(false, {peldll::kReplaceValue, {"DELCHG3", "42"}}).ok);
  EXPECT_EQ(pel3dll::SettingsMark(), before + 1);
  // A settings window's later save of another setting still moves it once.
  SaveSetting<GCP>("PNORMAL", 3);
  EXPECT_EQ(pel3dll::SettingsMark(), before + 2);
}

// Pack and Empty rewrite the file past every commit: on a settings table
// they move the mark too (the first record read may be another now).
TEST_F(SettingsChange, APackOrEmptyOfASettingsTableInTheBrowserMovesTheMark) {
  const uint64_t before = pel3dll::SettingsMark();
  ASSERT_TRUE(Browse(false, {peldll::kPack, {}}).ok);
  EXPECT_EQ(pel3dll::SettingsMark(), before + 1);
  ASSERT_TRUE(Browse(false, {peldll::kZap, {}}).ok);
  EXPECT_EQ(pel3dll::SettingsMark(), before + 2);
}

// The mark moves with every save of the settings and not with the counters
// the same records hold, so that a write reads the settings again only
// after a save of them.
TEST_F(SettingsChange, TheSettingsMarkMovesWithEachSettingsSaveAlone) {
  const uint64_t before = pel3dll::SettingsMark();
  (void)TakeOrder(kPlain, 50);  // counters taken, the settings records written
  EXPECT_EQ(pel3dll::SettingsMark(), before) << "a counter is no settings change";
  SaveSetting<GLASS>("STAX1", 12.5);
  EXPECT_EQ(pel3dll::SettingsMark(), before + 1);
  const auto a = std::make_unique<Workstation>();
  EXPECT_DOUBLE_EQ(GSTRATE(), 12.5);
  SaveSetting<GLASS>("STAX1", 15);
  EXPECT_DOUBLE_EQ(GSTRATE(), 15);
}

}  // namespace
}  // namespace didodevo::orders
