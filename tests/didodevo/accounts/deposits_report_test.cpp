// The deposits report's run on a data folder: payments wholly on account,
// allocations to orders not invoiced by the end of the range (a deposit, or
// aged from the invoice date), the rest left out but counted in the type
// totals; the tax part at 10 per cent.
#include <gtest/gtest.h>

#include <QApplication>

#include "didodevo/accounts/windows/deposits_report.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::accounts {
namespace {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;
using runtime::Date;
using runtime::Value;

TEST(DepositsReport, OnAccountAndNotYetInvoicedOnly) {
  (void)guitest::App();
  windows_testing::RecordingSink sink;
  DataFolder folder;
  for (const peldll::TableDesc* d : {&didodevo::CLIENT::Description(), &didodevo::INVOICE::Description(),
                                     &didodevo::DELIVERYBASE::Description(), &didodevo::PAYMENT::Description()})
    folder.Create(*d);
  didodevo::CLIENT c;
  AddRow(c, {{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("Harbour Glaziers")}});
  didodevo::INVOICE inv;
  AddRow(inv, {{"ORDER", 10.0}, {"CLIENTREF", 1.0}, {"PRINTEDI", Date::FromYmd(2026, 3, 15)}});  // in the range
  AddRow(inv, {{"ORDER", 11.0}, {"CLIENTREF", 1.0}});                                            // not invoiced
  AddRow(inv, {{"ORDER", 12.0}, {"CLIENTREF", 1.0}, {"PRINTEDI", Date::FromYmd(2026, 5, 2)}});   // after it
  didodevo::PAYMENT p;
  const auto pay = [&p](double ref, Date day, double amount, double allocated, int type) {
    AddRow(p, {{"PAYREF", ref},
               {"CLIENTREF", 1.0},
               {"PAYDATE", day},
               {"AMOUNT", amount},
               {"ALLOCATED", allocated},
               {"PTYPE", static_cast<double>(type)}});
  };
  pay(1, Date::FromYmd(2026, 3, 1), 110, 0, 2);    // on account
  pay(2, Date::FromYmd(2026, 3, 5), 300, 250, 2);  // 100 invoiced in range, 50 deposit, 100 after
  pay(3, Date::FromYmd(2026, 3, 9), 40, 40, 12);   // all to an invoice in range: no row, type 9
  pay(4, Date::FromYmd(2026, 4, 9), 70, 0, 2);     // outside the range
  didodevo::DELIVERY d;
  const auto row = [&d](double ref, double order, double credit) {
    AddRow(d, {{"PAYREF", ref}, {"ORDER", order}, {"CREDIT", credit}, {"TRANTYPE", 1.0}});
  };
  row(2, 10, 100);
  row(2, 11, 50);
  row(2, 12, 100);
  row(3, 10, 40);
  std::array<double, 9> totals{};
  const peldll::ReportRows out =
      RunDeposits({Date::FromYmd(2026, 3, 1), Date::FromYmd(2026, 3, 31), {}}, peldll::NoProgress, &totals);
  ASSERT_EQ(out.rows.size(), 3u);
  const auto num = [](const Value& v) { return v.isNumber() ? v.number() : -1; };
  // Ref, Amount, Allocated, Invoice, Deposit, Current, Due, Overdue, Overdue2, GST
  struct Expect {
    double ref, amount, allocated, order, deposit, current, due, gst;
  } expected[] = {
      {1, 110, 0, 0, -1, -1, -1, 10}, {2, 300, 50, 11, 50, -1, -1, 4.55}, {2, 300, 100, 12, -1, 100, -1, 9.09}};
  for (size_t i = 0; i < 3; ++i) {
    const peldll::ReportRow& r = out.rows[i];
    EXPECT_EQ(num(r[0]), expected[i].ref) << i;
    EXPECT_EQ(num(r[4]), expected[i].amount) << i;
    EXPECT_EQ(num(r[6]), expected[i].allocated) << i;
    EXPECT_EQ(num(r[7]), expected[i].order) << i;
    EXPECT_EQ(num(r[8]), expected[i].deposit) << i;
    EXPECT_EQ(num(r[9]), expected[i].current) << i << ": invoiced after the payment's month counts as current";
    EXPECT_EQ(num(r[10]), expected[i].due) << i;
    EXPECT_DOUBLE_EQ(num(r[13]), expected[i].gst) << i;
  }
  EXPECT_EQ(out.rows[0][1].text(), "Harbour Glaziers");
  EXPECT_EQ(totals[1], 410);
  EXPECT_EQ(totals[8], 40) << "type 12 counts as 9";
  // No payment on the range's first day: the range still starts at the next.
  EXPECT_EQ(RunDeposits({Date::FromYmd(2026, 3, 2), Date::FromYmd(2026, 3, 31), {}}, peldll::NoProgress).rows.size(),
            2u);
  const peldll::ReportRows chosen =
      RunDeposits({Date::FromYmd(2026, 3, 1), Date::FromYmd(2026, 3, 31), {12}}, peldll::NoProgress, &totals);
  EXPECT_TRUE(chosen.rows.empty());
  EXPECT_EQ(totals[1], 0);
}

}  // namespace
}  // namespace didodevo::accounts
