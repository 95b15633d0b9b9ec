#pragma once
// A data folder with the client, order and payment tables for the trial
// balance, filled with clients whose invoices and payments fall in every
// period as at 31 March 2026: a client with one invoice per period and a
// payment partly allocated, a branch ageing onto its head office, a retail
// client (the trial balance's rules, and the listing that prints them).
#include <gtest/gtest.h>

#include <QApplication>
#include <string>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"
#include "tests/support/account_check.h"

namespace didodevo::accounts::atbtest {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;
using runtime::Date;
using runtime::Value;

inline double Num(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

inline const Date kAtb = Date::FromYmd(2026, 3, 31);

class TrialBalanceFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // A case of another fixture in the same program may have made it.
    if (QApplication::instance() == nullptr) (void)guitest::App();
    Fill();
  }
  void TearDown() override { pel3dll::SetCommitPause({}); }
  void Fill() {
    for (const peldll::TableDesc* d :
         {&didodevo::CLIENT::Description(), &didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(),
          &didodevo::PAYMENT::Description(), &didodevo::GLASS::Description()})
      folder_.Create(*d);
    didodevo::GLASS g;
    AddRow(g, {{"PAYREF", 100.0}});
    didodevo::CLIENT c;
    // Old figures a posting replaces.
    AddRow(c, {{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("Alpha Glass")}, {"CURRENTA", 999.0}, {"OD240", 5.0}});
    AddRow(c, {{"CLIENTREF", 2.0}, {"SEARCHNAME", std::string("Beta Branch")}, {"PARENT", 3.0}});
    AddRow(c, {{"CLIENTREF", 3.0}, {"SEARCHNAME", std::string("Beta Head Office")}, {"DEPOSIT", 77.0}});
    AddRow(c, {{"CLIENTREF", 4.0}, {"SEARCHNAME", std::string("Cash Sales")}, {"CUSTTYPE", 1.0}, {"DUEA", 12.0}});
    // Client 1: one invoice per period.
    Invoice(1001, 1, Date::FromYmd(2026, 3, 2), 100);                             // current
    Invoice(1002, 1, Date::FromYmd(2026, 2, 28), 200);                            // 30 days
    Invoice(1003, 1, Date::FromYmd(2026, 1, 1), 300);                             // 60 days
    Invoice(1004, 1, Date::FromYmd(2025, 12, 31), 40);                            // 3 months
    Invoice(1005, 1, Date::FromYmd(2025, 8, 15), 50);                             // 7 months
    Invoice(1006, 1, Date::FromYmd(2026, 4, 2), 60, Date::FromYmd(2026, 3, 20));  // printed after: booked
    Invoice(1007, 1, Date::FromYmd(2026, 3, 1), 70, {}, 9);                       // a remake: nothing
    // A payment of 150 on 20 March: 80 to 1002, 30 to 1006 (a deposit), 40 unallocated.
    Payment(501, 1, Date::FromYmd(2026, 3, 20), 150);
    Row(501, 1002, 80, Date::FromYmd(2026, 3, 20));
    Row(501, 1006, 30, Date::FromYmd(2026, 3, 20));
    // A payment after the ATB date counts nowhere, nor its row.
    Payment(502, 1, Date::FromYmd(2026, 4, 5), 100);
    Row(502, 1001, 100, Date::FromYmd(2026, 4, 5));
    // The branch and its head office: both age onto the head office.
    Invoice(2001, 2, Date::FromYmd(2026, 3, 10), 500);
    Invoice(3001, 3, Date::FromYmd(2026, 2, 10), 250);
    Payment(503, 2, Date::FromYmd(2026, 3, 1), 20);  // unallocated
    Payment(504, 3, Date::FromYmd(2026, 3, 1), 5);   // unallocated
    // The retail client.
    Invoice(4001, 4, Date::FromYmd(2026, 3, 5), 33);
    glass_test::DeclareStartingFigures("Its invoices, payments and old posted figures are written as rows.");
  }
  static void Invoice(double order, double client, Date printed, double cost, Date invdate = {}, double ncr = 0) {
    didodevo::INVOICE inv;
    AddRow(inv, {{"ORDER", order},
                 {"CLIENTREF", client},
                 {"PRINTEDI", printed},
                 {"INVDATE", invdate.isBlank() ? printed : invdate},
                 {"COST", cost},
                 {"BAL", cost},
                 {"NCRREF", ncr}});
  }
  static void Payment(double ref, double client, Date day, double amount) {
    didodevo::PAYMENT p;
    AddRow(p, {{"PAYREF", ref}, {"CLIENTREF", client}, {"PAYDATE", day}, {"AMOUNT", amount}});
  }
  static void Row(double payRef, double order, double credit, Date day) {
    didodevo::DELIVERY d;
    AddRow(d, {{"PAYREF", payRef}, {"ORDER", order}, {"CREDIT", credit}, {"DELDATE", day}, {"TRANTYPE", 1.0}});
  }
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
  DataFolder folder_;
};

}  // namespace didodevo::accounts::atbtest
