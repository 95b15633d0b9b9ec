#pragma once
// A data folder for the accounts of a group: the item writer's tables (see
// items_fixture.h) with payments and contracts, a head office 200 and its
// branch 202 (invoices by e-mail), and the helpers that take an order, pay
// it and invoice it as the user's commands do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/scoped_change.h"
#include "didodevo/reports/windows/invoice_print.h"
#include "helpers/pel3dll/paths.h"
#include "tests/didodevo/orders/items/items_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::reports::group_testing {

inline constexpr double kHead = 200, kBranch = 202;

// Every balance column of a client record, DEPOSIT last.
inline std::vector<double> Balances(double clientRef) {
  COMPANYPARENT c;
  EXPECT_TRUE(c.setOrder("CLREF") && c.seek(runtime::Value(clientRef)));
  std::vector<double> out;
  for (int b = 0; b <= static_cast<int>(COMPANYPARENT::Bucket::kCOverdue2); ++b)
    out.push_back(runtime::Round(c.BucketValue(static_cast<COMPANYPARENT::Bucket>(b)), 2));
  out.push_back(runtime::Round(items_testing::Num(c, "DEPOSIT"), 2));
  return out;
}

inline double OrderColumn(double order, const char* column) {
  INVOICE inv;
  EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(runtime::Value(order)));
  return items_testing::Num(inv, column);
}

class GroupFolder : public items_testing::ItemsFolder {
 protected:
  void SetUp() override {
    ItemsFolder::SetUp();
    for (const peldll::TableDesc* d : {&PAYMENT::Description(), &JOB::Description()}) folder_.Create(*d);
    items_testing::SetSettings<GLASS>({{"PAYREF", 100.0}});
    report_ = folder_.path() + "rep/";
    std::filesystem::create_directory(report_);
    pel3dll::SetRepPath(report_);
    // The e-mailed invoices' PDFs are written here.
    std::filesystem::create_directory(folder_.path() + "tmp/");
    pel3dll::SetTempPath(folder_.path() + "tmp/");
    items_testing::AddRow<CLIENT>(
        {{"CLIENTREF", kHead}, {"SEARCHNAME", std::string("HARBOUR GROUP")}, {"LIMIT", 100000.0}});
    items_testing::AddRow<CLIENT>({{"CLIENTREF", kBranch},
                                   {"SEARCHNAME", std::string("HARBOUR NORTH")},
                                   {"PARENT", kHead},
                                   {"LIMIT", 100000.0},
                                   {"EMAIL", std::string("north@harbour.example")},
                                   {"FAXEMAIL", std::string("1")}});
  }
  void TearDown() override {
    pel3dll::SetRepPath("");
    pel3dll::SetTempPath("");
    ItemsFolder::TearDown();
  }

  // A new order of the client, delivered today, made as New Order makes it
  // (the counter standing where order is the next number), taking one sheet
  // of a square metre at rate through the item save, as the order window
  // saves it.
  void TakeOrder(double order, double clientRef, double rate) {
    items_testing::SetSettings<GLASS>({{"INVOICE", order - 1}});
    orders::NewOrder identity;
    identity.clientRef = clientRef;
    identity.today = today_;
    {
      GLASS glass;
      INVOICE made;
      pel2dll::ScopedChange change;
      const int64_t number = orders::CreateOrder(change, glass, made, identity, [&](xbase::DataServer& r) {
        return r.fieldPut("TOBEDEL", runtime::Value(today_)) && r.fieldPut("DELDATE", runtime::Value(today_));
      });
      ASSERT_EQ(number, static_cast<int64_t>(order));
    }
    DELIVERYLIST items;
    DELSERV services;
    INVOICE header;
    CLIENTPARENT client;
    ASSERT_TRUE(header.setOrder("IORDER") && header.seek(runtime::Value(order)));
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(runtime::Value(clientRef)));
    orders::items::ItemWriteRequest request;
    request.rates = orders::CurrentOrderRates();
    request.today = today_;
    const auto saved =
        orders::items::ITEMSAVETEMPLATE(items, services, header, &client, {Row(1, 1, 1, 1000, 1000, rate)}, request);
    ASSERT_TRUE(saved.ok) << saved.message;
  }
  // A payment of the client, as the payment window saves it; its number.
  double Pay(double clientRef, double amount) {
    const double ref = accounts::CreatePayment(clientRef, {amount, accounts::kProposedType, "", today_});
    EXPECT_GT(ref, 0);
    return ref;
  }
  // The invoice printer as the invoice dialog sets it up, its printer and
  // mail server standing in.
  InvoicePrinter Printer() {
    InvoicePrinter p;
    p.processDate = today_;
    p.send = [](const std::string&, int, const runtime::Array&, const std::string& pdf, bool) {
      if (!pdf.empty()) std::ofstream(pdf) << "%PDF-1.4\n";  // the PDF asked for, as the renderer writes it
      return true;
    };
    p.mailer = [](const runtime::Array&, MailWay) { return true; };
    return p;
  }

  const runtime::Date today_ = runtime::Date::Today();
  std::string report_;
  windows_testing::RecordingSink sink_;
};

}  // namespace didodevo::reports::group_testing
