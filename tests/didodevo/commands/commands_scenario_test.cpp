// The bulk commands as the accounts office runs them at the month's end,
// one after another from their menu lines: Payment Re-Allocation, then
// Invoice Re-Balance with the completed invoice included, then both again,
// which find nothing left to do. Each step is a row: what the clerk runs,
// through what the command calls, what it tells and the figures then.
//
// The folder has a history an older version left: a payment of 60.00 whose
// allocated total was never written, with a line of 0.00 beside its line of
// 50.00, and three invoices never totalled from their lines (one of a client
// exempt from the minimum, one completed).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "didodevo/commands/windows/ar_commands.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::commands {
namespace commands_scenario_test {

using didodevo::testing::AddRow;
using runtime::Value;

struct Figures {
  double allocated;  // the payment's allocated total
  int lines;         // its allocation lines
  double cost1, cost2, cost3;
  bool exempt2;  // invoice 2 marked exempt from the minimum
  bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Figures& f) {
  return out << "allocated " << f.allocated << " in " << f.lines << " lines, costs " << f.cost1 << "/" << f.cost2 << "/"
             << f.cost3 << (f.exempt2 ? ", 2 exempt" : "");
}

class CommandsScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    for (const peldll::TableDesc* d :
         {&didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(), &didodevo::DELSERV::Description(),
          &didodevo::CLIENT::Description(), &didodevo::PAYMENT::Description()})
      folder_.Create(*d);
    didodevo::CLIENT c;
    AddRow(c, {{"CLIENTREF", 5}});
    AddRow(c, {{"CLIENTREF", 6}, {"MIOFLAG", true}});
    didodevo::INVOICE inv;
    didodevo::DELIVERY d;
    const struct {
      long order, client;
      bool completed;
    } orders[] = {{1, 5, false}, {2, 6, false}, {3, 5, true}};
    for (const auto& o : orders) {
      AddRow(inv, {{"ORDER", o.order}, {"CLIENTREF", o.client}, {"COMPLETED", o.completed}});
      AddRow(d, {{"ORDER", o.order},
                 {"TRANTYPE", 3},
                 {"METRES", 1.0},
                 {"COST", 10.0},
                 {"NTYPE", 1},
                 {"NETT", 1.0},
                 {"DEBIT", 1.0}});
    }
    didodevo::PAYMENT p;
    AddRow(p, {{"PAYREF", 1}, {"CLIENTREF", 5}, {"AMOUNT", 60.0}, {"ALLOCATED", 0.0}});
    AddRow(d, {{"DELREF", 11}, {"ORDER", 1}, {"TRANTYPE", 1}, {"PAYREF", 1}, {"CREDIT", 50.0}});
    AddRow(d, {{"DELREF", 12}, {"ORDER", 3}, {"TRANTYPE", 1}, {"PAYREF", 1}, {"CREDIT", 0.0}});
  }
  static double Of(long order, const char* column) {
    didodevo::INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(static_cast<double>(order))));
    return inv.fieldGet(column).number();
  }
  static Figures Now() {
    Figures f{};
    didodevo::PAYMENT p;
    for (bool more = p.goTop(); more && !p.eof(); more = p.skip(1))
      if (!p.deleted() && p.fieldGet("PAYREF").number() == 1) f.allocated = p.fieldGet("ALLOCATED").number();
    didodevo::DELIVERY d;
    for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1))
      if (!d.deleted() && d.fieldGet("PAYREF").number() == 1) ++f.lines;
    f.cost1 = Of(1, "COST");
    f.cost2 = Of(2, "COST");
    f.cost3 = Of(3, "COST");
    didodevo::INVOICE inv;
    const bool found = inv.setOrder("IORDER") && inv.seek(Value(2.0));
    const Value v = found ? inv.fieldGet("INVMINBP") : Value();
    f.exempt2 = v.isLogic() && v.logic();
    return f;
  }

  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;  // every question answered yes
  didodevo::testing::DataFolder folder_;
};

TEST_F(CommandsScenario, ReallocateRebalanceAndAgain) {
  sink_.answer = true;
  const struct {
    const char* step;
    std::function<std::string()> run;  // what the command tells at its end
    std::string told;
    Figures after;
  } steps[] = {
      {"Payment Re-Allocation",
       [] { return PaymentReallocation(nullptr).told; },
       "1 payment given a new allocated amount, 1 allocation line of 0.00 deleted.",
       // The 0.00 line goes; the payment allocates what its line does.
       {50, 1, 0, 0, 0, false}},
      {"Invoice Re-Balance, the completed invoice as well",
       [] { return InvoiceRebalance(nullptr, RebalanceKind::kInvoices).told; },
       "3 invoices re-totalled.",
       // Each invoice totals its line; the exempt client's is marked so.
       {50, 1, 10, 10, 10, true}},
      {"Payment Re-Allocation again",
       [] { return PaymentReallocation(nullptr).told; },
       "0 payments given a new allocated amount, 0 allocation lines of 0.00 deleted.",
       {50, 1, 10, 10, 10, true}},
      {"Invoice Re-Balance again",
       [] { return InvoiceRebalance(nullptr, RebalanceKind::kInvoices).told; },
       "3 invoices re-totalled.",
       {50, 1, 10, 10, 10, true}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    EXPECT_EQ(s.run(), s.told);
    EXPECT_EQ(Now(), s.after);
  }
}

}  // namespace commands_scenario_test
}  // namespace didodevo::commands
