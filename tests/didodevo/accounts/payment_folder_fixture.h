#pragma once
// The payment posting tests' folder: a fresh data folder with the tables a
// posting reads and writes, deleted records hidden, locks that give up at
// once and the messages recorded; lines of the speed payment batch.
#include <gtest/gtest.h>

#include <QApplication>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/clients/speedpay.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/settings/glass.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace payment_testing {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;

inline double Num(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// Makes the posting's tables (clients, invoices, allocation rows, payments,
// contracts, settings, the speed batch) and then `extra` in folder.
inline void CreatePaymentTables(const DataFolder& folder, std::initializer_list<const peldll::TableDesc*> extra = {}) {
  std::vector<const peldll::TableDesc*> all = {
      &didodevo::CLIENT::Description(),  &didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(),
      &didodevo::PAYMENT::Description(), &didodevo::JOB::Description(),     &didodevo::GLASS::Description(),
      &didodevo::SPEEDPAY::Description()};
  all.insert(all.end(), extra.begin(), extra.end());
  for (const peldll::TableDesc* d : all) folder.Create(*d);
}

// A line of the speed payment batch; job: its contract, written only when
// given.
inline void AddSpeedLine(double invoice, double client, double amount, int type, runtime::Date day,
                         const std::string& descript, std::optional<double> job = std::nullopt) {
  didodevo::SPEEDPAY s;
  const runtime::Value ptype(static_cast<double>(type));
  if (job)
    AddRow(s, {{"INVOICE", invoice},
               {"CLIENTREF", client},
               {"AMOUNT", amount},
               {"PTYPE", ptype},
               {"SPEEDDATE", day},
               {"DESCRIPT", descript},
               {"JOBREF", *job}});
  else
    AddRow(s, {{"INVOICE", invoice},
               {"CLIENTREF", client},
               {"AMOUNT", amount},
               {"PTYPE", ptype},
               {"SPEEDDATE", day},
               {"DESCRIPT", descript}});
}

// The fixture's part every payment posting test shares; a test's own
// SetUp fills folder_ after it.
class PaymentFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    xbase::SetDeletedHidden(true);
  }
  void TearDown() override { xbase::SetDeletedHidden(false); }
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
  DataFolder folder_;
};

}  // namespace payment_testing
