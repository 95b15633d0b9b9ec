// A client's statement as the accounts office prints it month by month:
// as at the end of October, November and December, with an invoice of
// October part paid in November and one of December still open. Each step
// is a row: the statement date and what the statement then shows.
//
// The folder has a history: the invoices were entered before, the payments
// taken and allocated as the payment window does (one allocated to no
// invoice), and an invoice of January is not yet invoiced on any of the
// dates.
#include <gtest/gtest.h>

#include <string>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/reports/statement_lines.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/support/account_check.h"

namespace didodevo::reports {
namespace reports_scenario_test {

using didodevo::testing::AddTo;
using runtime::Date;

Date D(int y, int m, int d) { return Date::FromYmd(y, m, d); }

struct Figures {
  int lines;                               // invoice and payment lines
  double older, two, one, current, total;  // the ageing
};

class ReportsScenario : public ::testing::Test {
 protected:
  // Its invoices and balances are written as rows.
  glass_test::AccountsLeftOff leftOff_{"Its invoices and balances are written as rows."};

 protected:
  void SetUp() override {
    for (const peldll::TableDesc* d : {&CLIENT::Description(), &INVOICE::Description(), &DELIVERYBASE::Description(),
                                       &PAYMENT::Description(), &GLASS::Description()})
      folder_.Create(*d);
    {
      CLIENT c;
      AddTo(c, {{"CLIENTREF", 1.0}, {"SEARCHNAME", "SMITH GLAZING"}});
      GLASS settings;
      AddTo(settings, {{"PAYREF", 0.0}});
    }
    // 20 October: 100.00, 10.00 tax and 5.00 delivery; 50.00 paid on 10
    // November, the payment taken and allocated as the payment window does.
    Invoice(1001, D(2026, 10, 20), 100.00, 10.00, 5.00);
    const double paid = accounts::CreatePayment(1, {50.0, 1, "", D(2026, 11, 10)});
    ASSERT_EQ(paid, 1);
    ASSERT_TRUE(accounts::AllocatePayment(paid, {{1001, 115.00}}));
    // 5 December: 200.00 and 20.00 tax, open.
    Invoice(1002, D(2026, 12, 5), 200.00, 20.00, 0);
    // Invoiced in January.
    Invoice(1003, D(2027, 1, 5), 10.00, 1.00, 0);
    // A payment of 2 December allocated to nothing.
    ASSERT_EQ(accounts::CreatePayment(1, {500.0, 1, "", D(2026, 12, 2)}), 2);
  }
  static void Invoice(double order, Date invoiced, double cost, double stax, double deliv) {
    INVOICE o;
    AddTo(o, {{"ORDER", order},
              {"CLIENTREF", 1.0},
              {"PRINTEDI", invoiced},
              {"COST", cost},
              {"STAX", stax},
              {"DELIVCHG", deliv},
              {"BAL", cost + stax + deliv}});
    DELIVERYBASE d;
    AddTo(d, {{"ORDER", order}});
  }

  testing::DataFolder folder_;
  testing::ShownSink sink_;
};

TEST_F(ReportsScenario, TheStatementMonthByMonth) {
  const struct {
    const char* step;
    Date date;
    Figures after;
  } steps[] = {
      {"the statement as at 31 October", D(2026, 10, 31), {1, 0, 0, 0, 115.00, 115.00}},
      // The payment of 10 November is taken off.
      {"the statement as at 30 November", D(2026, 11, 30), {2, 0, 0, 65.00, 0, 65.00}},
      {"the statement as at 31 December", D(2026, 12, 31), {3, 0, 65.00, 0, 220.00, 285.00}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    const ClientStatement st = AssembleStatement(1, {s.date, false, false});
    EXPECT_EQ(static_cast<int>(st.lines.size()), s.after.lines);
    EXPECT_DOUBLE_EQ(st.ageing.older, s.after.older);
    EXPECT_DOUBLE_EQ(st.ageing.two, s.after.two);
    EXPECT_DOUBLE_EQ(st.ageing.one, s.after.one);
    EXPECT_DOUBLE_EQ(st.ageing.current, s.after.current);
    EXPECT_DOUBLE_EQ(runtime::Round(st.ageing.total(), 2), s.after.total);
  }
  EXPECT_TRUE(sink_.shown.empty());
}

}  // namespace reports_scenario_test
}  // namespace didodevo::reports
