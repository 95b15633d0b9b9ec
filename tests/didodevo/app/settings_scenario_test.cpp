// The settings as an administrator walks them on a new installation, in
// the running program: the order numbers set to start after 5000 in System
// Counters, then set back below the orders issued (refused), then the tax
// rate and the street in Company Details, which the program takes at its
// next start. Each step is a row: what the administrator types and saves in
// the window, what the window says, and the number the next New Order
// takes, the tax rate and the company's street then.
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "didodevo/app/settings/company_details.h"
#include "didodevo/app/settings/system_counters.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/scoped_change.h"
#include "tests/didodevo/app/settings_windows_fixture.h"

namespace settings_scenario_test {

struct Figures {
  bool saved;
  int64_t nextOrder;  // the number New Order takes
  double taxRate;
  bool streetInHeading;  // the company heading of the documents shows the street
  bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Figures& f) {
  return out << (f.saved ? "saved" : "not saved") << ", order " << f.nextOrder << ", tax " << f.taxRate
             << (f.streetInHeading ? ", the street in the heading" : "");
}

class SettingsScenario : public settingstest::SettingsPrograms {
 protected:
  // Client 1, on file as the client list's Add leaves a client: an order is
  // made only for a client that is there.
  static void AddClientOne() {
    didodevo::CLIENT clients;
    ASSERT_TRUE(clients.table().append());
    ASSERT_TRUE(clients.fieldPut("CLIENTREF", runtime::Value(1.0)));
    ASSERT_TRUE(clients.fieldPut("SEARCHNAME", runtime::Value(std::string("CLIENT 1"))));
    ASSERT_TRUE(clients.table().commit().ok());
    clients.table().unlock();
  }
  // New Order's creation of an order of client 1, as the order window makes it.
  static int64_t NewOrder() {
    didodevo::orders::NewOrder identity;
    identity.clientRef = 1;
    identity.today = runtime::Date::Today();
    didodevo::GLASS glass;
    didodevo::INVOICE orders;
    pel2dll::ScopedChange change;
    return didodevo::orders::CreateOrder(change, glass, orders, identity, {});
  }
  static bool StreetInHeading() {
    const runtime::Array& heading = didodevo::GETEMAILHEADER("");
    return std::any_of(heading.begin(), heading.end(), [](const runtime::Value& v) {
      return v.isText() && v.text().find("12 Pane Street") != std::string::npos;
    });
  }
  // Types into a window's controls, by their names, and saves.
  static bool Save(didodevo::SettingsWindow& w, const std::vector<std::pair<const char*, const char*>>& typed) {
    for (const auto& [control, text] : typed) {
      auto* edit = w.findChild<QLineEdit*>(control);
      if (edit == nullptr) return false;
      edit->setText(text);
    }
    return w.Save();
  }
};

TEST_F(SettingsScenario, CountersThenCompanyDetails) {
  MakeFolder();
  AddClientOne();
  ASSERT_TRUE(StartPlain());
  const struct {
    const char* step;
    std::function<bool()> save;
    const char* told;  // what the window says ("": nothing)
    Figures after;
  } steps[] = {
      {"System Counters: orders from 5000",
       [] {
         didodevo::SYSTEMCOUNTERS w;
         return Save(w, {{"MINVOICE", "5000"}});
       },
       "",
       {true, 5001, 10, false}},
      {"System Counters: orders from 4000, below those issued",
       [] {
         didodevo::SYSTEMCOUNTERS w;
         return Save(w, {{"MINVOICE", "4000"}});
       },
       "Counter Invoice: Cannot Be Set Below 5001",
       // Refused: the numbers go on from where they were.
       {false, 5002, 10, false}},
      {"Company Details: tax 12.50 and the street, then the next start",
       [this] {
         bool saved = false;
         {
           didodevo::COMPANYDETAILS w;
           saved = Save(w, {{"MSTAX1", "12.50"}, {"MADDR1", "12 Pane Street"}});
         }
         return saved && StartPlain();
       },
       "",
       {true, 5003, 12.5, true}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    sink_.boxes.clear();
    const bool saved = s.save();
    if (*s.told != '\0') {
      EXPECT_TRUE(Said(s.told)) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
    } else {
      EXPECT_TRUE(sink_.boxes.empty()) << sink_.boxes.back().text;
    }
    EXPECT_EQ((Figures{saved, NewOrder(), didodevo::GSTRATE(), StreetInHeading()}), s.after);
  }
}

}  // namespace settings_scenario_test
