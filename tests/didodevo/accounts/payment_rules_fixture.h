#pragma once
// A data folder with the client, order, payment, job and history tables:
// a client with a branch it pays for, and a job; orders invoiced and
// payments made through the rules (the payment rules, and the credit
// note's docket that prints them).
#include <gtest/gtest.h>

#include <QApplication>
#include <map>
#include <string>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/settings/glass.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::accounts::paymenttest {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;
using runtime::Date;
using runtime::Value;

inline double Num(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

inline const Date kPaid = Date::FromYmd(2026, 4, 2);

class PaymentTables : public ::testing::Test {
 protected:
  void SetUp() override {
    // A case of another fixture in the same program may have made it.
    if (QApplication::instance() == nullptr) (void)guitest::App();
    for (const peldll::TableDesc* d :
         {&didodevo::CLIENT::Description(), &didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(),
          &didodevo::PAYMENT::Description(), &didodevo::JOB::Description(), &didodevo::GLASS::Description(),
          &didodevo::HISTORY::Description()})
      folder_.Create(*d);
    didodevo::GLASS g;
    AddRow(g, {{"PAYREF", 100.0}});
    didodevo::CLIENT c;
    AddRow(c, {{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("Harbour Glaziers")}, {"CURRENTA", 500.0}});
    // A branch whose invoices are paid by its parent account 1.
    AddRow(c, {{"CLIENTREF", 2.0}, {"SEARCHNAME", std::string("Harbour North")}, {"PARENT", 1.0}});
    didodevo::JOB j;
    AddRow(j, {{"JOBREF", 7.0}, {"CLIENTREF", 1.0}, {"DEBIT", 400.0}, {"CREDIT", 0.0}, {"BAL", 400.0}});
  }
  static void Invoice(double order, double client, double cost, std::map<std::string, Value> more = {}) {
    didodevo::INVOICE inv;
    ASSERT_TRUE(peldll::AppendRow(inv.table()));
    more["ORDER"] = order;
    more["CLIENTREF"] = client;
    more["COST"] = cost;
    more["BAL"] = cost;
    if (!more.count("PRINTEDI")) more["PRINTEDI"] = Date::FromYmd(2026, 3, 1);
    for (const auto& [k, v] : more) EXPECT_TRUE(inv.fieldPut(k, v)) << k;
    EXPECT_TRUE(peldll::Release(inv.table()));
  }
  // A payment created through the rule (the number it was given).
  static double Pay(double amount, double client = 1, int type = kProposedType) {
    return CreatePayment(client, {amount, type, "", kPaid});
  }
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
  DataFolder folder_;
};

}  // namespace didodevo::accounts::paymenttest
