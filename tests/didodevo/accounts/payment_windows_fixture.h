/*
 * Seeds rows through the table classes before each test and reads single figures back afterwards.
 * SetUp starts the program first, since the module number, the lock pause and the rows are set on
 * a running program. Add appends each row and releases its lock, so that the windows can take it
 * later. Stored opens a table of its own for each reading, so a test sees what was written and not
 * what a window holds. TearDown puts the lock pause and the module number back.
 */
#pragma once
// The running program in Accounts Receivable on a folder the setup tool
// made, with the payment types and one client owing three invoices (60 in
// January, 50 in February, 30 in March): the payment windows, and the
// client window's Payments page that opens them.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/tables/row_lock.h"
#include "peldll/tables/tables.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/clients/client_tables_fixture.h"
#include "tests/support/account_check.h"

namespace didodevo::accounts::paymenttest {

template <class Table>
uint32_t Add(const std::map<std::string, runtime::Value>& values) {
  Table t;
  EXPECT_TRUE(peldll::AppendRow(t.table()));
  for (const auto& [column, value] : values) EXPECT_TRUE(t.fieldPut(column, value)) << column;
  // Read before the release, while the table still stands on the appended row.
  const uint32_t rec = t.recNo();
  EXPECT_TRUE(peldll::Release(t.table()));
  return rec;
}

template <class T>
double Stored(const char* tag, double key, const char* column) {
  T t;
  EXPECT_TRUE(t.setOrder(tag) && t.seek(runtime::Value(key))) << tag << " " << key;
  return clienttest::Num(t, column);
}

class PaymentShell : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    edition_ = didodevo::kFullEdition;
    ASSERT_TRUE(Start());
    peldll::ModuleID(didodevo::clients::kModuleAccounts);
    // The pause does nothing, so a retry on a lock costs the test no waiting.
    pel3dll::SetLockPause([](int) {});
    {
      peldll::Tables codes;
      ASSERT_TRUE(peldll::AppendRow(codes.table()));
      ASSERT_TRUE(codes.fieldPut("TITLE", runtime::Value(std::string("PAYMENT TYPE"))));
      // Raised before each use, so the columns run from A1 (Cash) to A5 (Dishonour) and ELEMENTS
      // ends at 5.
      int slot = 0;
      for (const char* t : {"Cash", "Cheque", "EFT", "Credit Note", "Dishonour"})
        ASSERT_TRUE(codes.fieldPut("A" + std::to_string(++slot), runtime::Value(std::string(t))));
      ASSERT_TRUE(codes.fieldPut("ELEMENTS", runtime::Value(slot)));
      ASSERT_TRUE(peldll::Release(codes.table()));
    }
    // The balance of 300 is not the sum of the invoices (140); tests measure the change from 300.
    Add<didodevo::CLIENT>({{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("Harbour Glaziers")}, {"CURRENTA", 300.0}});
    Invoice(5001, runtime::Date::FromYmd(2026, 1, 10), 60);
    Invoice(5002, runtime::Date::FromYmd(2026, 2, 10), 50);
    Invoice(5003, runtime::Date::FromYmd(2026, 3, 10), 30);
    glass_test::DeclareStartingFigures("Its invoices and balances are written as rows.");
  }
  void TearDown() override {
    pel3dll::SetLockPause({});
    peldll::ModuleID(-1);
  }
  // The balance starts equal to the cost, so the invoice is wholly unpaid.
  static void Invoice(double order, runtime::Date printed, double cost) {
    Add<didodevo::INVOICE>({{"ORDER", order},
                            {"CLIENTREF", 1.0},
                            {"PRINTEDI", printed},
                            {"INVDATE", printed.addDays(-3)},
                            {"COST", cost},
                            {"BAL", cost}});
  }
  bool Saw(const char* text) const {
    for (const std::string& t : sink_.texts())
      if (t == text) return true;
    return false;
  }
};

}  // namespace didodevo::accounts::paymenttest
