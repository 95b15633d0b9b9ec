// Delivery as the despatch office meets it: a made order put on the day's
// running sheet, tagged delivered on the run date, and invoiced by the
// sheet's invoice e-mail. Each step is a row: what the clerk does and what
// the order, its goods line, the sheet and the client's account then show.
//
// The folder has a history: the sheet already holds four drops, so the
// order is the fifth.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "didodevo/app/corvan_app.h"
#include "didodevo/app/subsystems.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/delivery/sheet_entries.h"
#include "didodevo/delivery/sheet_print.h"
#include "didodevo/orders/order_commands.h"
#include "helpers/pel3dll/paths.h"
#include "platform/gui/commands.h"
#include "platform/xbase/table.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/tables/smtp_sink.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::delivery {
namespace delivery_scenario_test {

using orders_testing::AddRow;
using orders_testing::Num;
using runtime::Date;
using runtime::Value;

const Date kRun = Date::FromYmd(2026, 3, 10);
const Date kMade = Date::FromYmd(2026, 3, 2);

struct Figures {
  double runRef, drop, sheetDrops;                // the order's sheet and place on it, the sheet's last drop
  bool delivered;                                 // the order's delivery date is the run date
  double piecesDelivered;                         // on its goods line
  bool invoiced;                                  // its invoice date is set
  double booked, current;                         // the client's account
  int invoicesSent;                               // e-mails the client's accounts address took
  double invoiceDebit, invoiceTax, invoiceTotal;  // the totals on the last invoice made
};

class DeliveryScenario : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    for (const peldll::TableDesc* d :
         {&didodevo::RUNNINGSHEET::Description(), &didodevo::PAYMENT::Description(), &didodevo::STOCK::Description()})
      folder_.Create(*d);
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0;
    // The invoice goes as the program sends it: its layout, the invoicing's
    // order notifier, and a mail server that keeps what it takes.
    static const bool registered = (didodevo::AddSubsystemCommands(commands_), true);
    (void)registered;
    const std::string layouts = folder_.path() + "layouts/";
    std::filesystem::create_directories(layouts);
    std::filesystem::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repinv.rpt", layouts + "repinv.rpt");
    pel3dll::SetRptPath(layouts);
    // The invoice's document tables and its PDF stay in the test's folder.
    std::filesystem::create_directories(rep_);
    pel3dll::SetRepPath(rep_);
    pel3dll::SetTempPath(rep_);
    mail_ = std::make_unique<smtp_testing::SmtpSink>(folder_.path() + "mail", "plain");
    app_->cREmoteHost = "127.0.0.1";
    app_->nREmotePort = mail_->port();
    app_->cEmailAddress = "despatch@clearview.example";
    AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", 120.0}, {"RUNSEQ", 4.0}, {"RUNDATE", Value(kRun)}});
    // The order's 100.00 before tax is booked on the account.
    AddClient(7, {{"LIMIT", 100000.0}, {"BOOKEDA", 100.0}, {"EMAIL", std::string("accounts@harbour.example")}});
    AddRow<didodevo::STOCK>({{"PRODUCTREF", 2.0}, {"PRODUCT", std::string("CLEAR FLOAT")}, {"THICK", 6.0}});
    AddOrder(502, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(kMade)}, {"COST", 100.0}, {"STAX", 10.0}, {"BAL", 110.0}});
    AddRow<didodevo::DELIVERYBASE>({{"ORDER", 502.0},
                                    {"DELREF", 31.0},
                                    {"TRANTYPE", 3.0},
                                    {"PRODUCTREF", 2.0},
                                    {"PIECES", 2.0},
                                    {"DEBIT", 100.0},
                                    {"NETT", 100.0},
                                    {"COST", 100.0}});
  }
  void TearDown() override {
    mail_.reset();
    app_.reset();
    OrdersFolder::TearDown();
  }
  Figures Now() const {
    Figures f{};
    didodevo::INVOICE o;
    EXPECT_TRUE(o.setOrder("IORDER") && o.seek(Value(502.0)));
    f.runRef = Num(o, "RUNREF");
    f.drop = Num(o, "PACKREF");
    f.delivered = o.fieldGet("DELDATE").date() == kRun;
    f.invoiced = !o.fieldGet("PRINTEDI").date().isBlank();
    didodevo::RUNNINGSHEET s;
    (void)s.goTop();
    f.sheetDrops = Num(s, "RUNSEQ");
    didodevo::DELIVERY items;
    EXPECT_TRUE(items.setOrder("DELREF") && items.seek(Value(31.0)));
    f.piecesDelivered = Num(items, "DELIVERED");
    didodevo::COMPANYPARENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
    f.booked = c.BucketValue(didodevo::COMPANYPARENT::Bucket::kBooked);
    f.current = c.BucketValue(didodevo::COMPANYPARENT::Bucket::kCCurrent);
    f.invoicesSent = mail_->messages();
    xbase::Table cut;
    if (std::filesystem::exists(rep_ + "OECUT.DBF") && cut.open(rep_ + "OECUT.DBF").ok() && cut.goTop() && !cut.eof()) {
      const auto money = [&cut](const char* column) { return cut.fieldGet(cut.fieldPos(column)).number(); };
      f.invoiceDebit = money("COST");
      f.invoiceTax = money("STAX");
      f.invoiceTotal = money("BAL");
    }
    return f;
  }

  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
  std::unique_ptr<smtp_testing::SmtpSink> mail_;
  std::string rep_ = folder_.path() + "rep/";
  static inline gui::Commands commands_;
};

TEST_F(DeliveryScenario, SheetThenTagDeliveredThenInvoice) {
  const struct {
    const char* step;
    std::function<void()> act;
    Figures after;
  } steps[] = {
      {"put order 502 on running sheet 120",
       [&] { ASSERT_TRUE(AddOrderToSheet(120, 502, false)); },
       {120, 5, 5, false, 0, false, 100.00, 0, 0, 0, 0, 0}},
      {"tag it delivered on the run date",
       [&] {
         didodevo::INVOICE order;
         ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(502.0)));
         ASSERT_EQ(didodevo::orders::DeliverOrder(order, kRun), didodevo::orders::Delivery::kDelivered);
       },
       // Delivered, not yet invoiced: the account still holds it booked.
       {120, 5, 5, true, 2, false, 100.00, 0, 0, 0, 0, 0}},
      {"e-mail the sheet's invoices",
       [&] {
         ASSERT_EQ(MarkSheetInvoicesForEmail(120), 1);
         ASSERT_EQ(EmailSheetInvoices(120), 1);
       },
       // The invoice of 100.00 and 10.00 tax, 110.00 in all, went: the
       // booked 100.00 leaves the account, which now owes the 110.00.
       {120, 5, 5, true, 2, true, 0, 110.00, 1, 100.00, 10.00, 110.00}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    if (HasFatalFailure()) return;
    const Figures f = Now();
    EXPECT_EQ(f.runRef, s.after.runRef);
    EXPECT_EQ(f.drop, s.after.drop);
    EXPECT_EQ(f.sheetDrops, s.after.sheetDrops);
    EXPECT_EQ(f.delivered, s.after.delivered);
    EXPECT_EQ(f.piecesDelivered, s.after.piecesDelivered);
    EXPECT_EQ(f.invoiced, s.after.invoiced);
    EXPECT_DOUBLE_EQ(f.booked, s.after.booked);
    EXPECT_DOUBLE_EQ(f.current, s.after.current);
    EXPECT_EQ(f.invoicesSent, s.after.invoicesSent);
    EXPECT_DOUBLE_EQ(f.invoiceDebit, s.after.invoiceDebit);
    EXPECT_DOUBLE_EQ(f.invoiceTax, s.after.invoiceTax);
    EXPECT_DOUBLE_EQ(f.invoiceTotal, s.after.invoiceTotal);
  }
}

}  // namespace delivery_scenario_test
}  // namespace didodevo::delivery
