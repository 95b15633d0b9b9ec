#pragma once
// A data folder for the money of orders on their accounts: the item writer's
// tables with payments and contracts, one stock sheet, a plain client 104,
// a head office 200 with its branch 201 and a head office 400; helpers that
// take an order, invoice it and pay it as the user's commands do; and a
// re-total of an account straight from the invoice and allocation rows,
// which every balance is held against.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "didodevo/accounts/invoice_booking.h"
#include "didodevo/accounts/payment_rules.h"
#include "didodevo/clients/client_rebalance.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/scoped_change.h"
#include "didodevo/data/clients/dates.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/item_writer.h"
#include "helpers/pel3dll/record_lock.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::orders::account_testing {

inline constexpr double kPlain = 104, kHead = 200, kBranch = 201, kOtherHead = 400;

using Cells = std::vector<std::pair<std::string, runtime::Value>>;

inline double Num(xbase::DataServer& s, const std::string& column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

template <class T>
void AddRow(const Cells& cells) {
  T t;
  ASSERT_TRUE(t.table().append());
  for (const auto& [column, value] : cells) ASSERT_TRUE(t.fieldPut(column, value)) << column;
  ASSERT_TRUE(t.table().commit().ok());
}

inline runtime::Date DateIn(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isDate() ? v.date() : runtime::Date();
}

// What an account holds by a count of its rows: now, booked and all it owes
// (every invoice less everything paid on it); and as at the balance date
// asAt, the aged figures less the deposit (invoices printed and payments
// made by then).
struct Owed {
  double booked = 0, now = 0, asAt = 0;
};
inline Owed ReTotal(double account, runtime::Date asAt) {
  std::vector<double> members{account};
  {
    CLIENT c;
    for (bool more = c.goTop(); more && !c.eof(); more = c.skip(1))
      if (!c.deleted() && Num(c, "PARENT") == account) members.push_back(Num(c, "CLIENTREF"));
  }
  Owed o;
  INVOICE inv;
  DELIVERY rows;
  for (bool more = inv.goTop(); more && !inv.eof(); more = inv.skip(1)) {
    if (inv.deleted()) continue;
    bool ours = false;
    for (double m : members) ours = ours || Num(inv, "CLIENTREF") == m;
    if (!ours) continue;
    const double order = Num(inv, "ORDER");
    const runtime::Date printed = DateIn(inv, "PRINTEDI");
    double paid = 0, paidByDate = 0;
    for (bool r = rows.goTop(); r && !rows.eof(); r = rows.skip(1)) {
      if (rows.deleted() || Num(rows, "ORDER") != order || Num(rows, "PAYREF") == 0) continue;
      const double credit = Num(rows, "CREDIT");
      paid += credit;
      if (DateIn(rows, "DELDATE") <= asAt) paidByDate += credit;
    }
    const double value = inv.BalanceAmount();
    if (printed.isBlank()) o.booked += value - paid;
    o.now += value - paid;
    if (!printed.isBlank() && printed <= asAt)
      o.asAt += value - paidByDate;
    else
      o.asAt -= paidByDate;  // paid ahead: the deposit
  }
  o.booked = runtime::Round(o.booked, 2);
  o.now = runtime::Round(o.now, 2);
  o.asAt = runtime::Round(o.asAt, 2);
  return o;
}

// The same read off the account's record.
inline Owed Held(double account) {
  COMPANYPARENT c;
  if (!c.setOrder("CLREF") || !c.seek(runtime::Value(account))) return {-1, -1, -1};
  Owed o;
  o.booked = runtime::Round(Num(c, "BOOKEDA"), 2);
  o.now = o.booked;
  for (const char* b : {"CCURRENTA", "CDUEA", "COVERDUEA", "COVERDUE2A"}) o.now += Num(c, b);
  o.asAt = -Num(c, "DEPOSIT");
  for (const char* b : {"CURRENTA", "DUEA", "OVERDUEA", "OVERDUE2A"}) o.asAt += Num(c, b);
  o.now = runtime::Round(o.now, 2);
  o.asAt = runtime::Round(o.asAt, 2);
  return o;
}

// Every balance column of a client record.
inline std::string Balances(double clientRef) {
  CLIENT c;
  if (!c.setOrder("CLREF") || !c.seek(runtime::Value(clientRef))) return "no client";
  std::ostringstream out;
  for (const char* b : {"BOOKEDA", "CURRENTA", "DUEA", "OVERDUEA", "OVERDUE2A", "DEPOSIT", "CCURRENTA", "CDUEA",
                        "COVERDUEA", "COVERDUE2A", "BALANCEA"})
    out << b << "=" << runtime::NTrim(runtime::Round(Num(c, b), 2)) << " ";
  return out.str();
}

// "" when the account's record agrees with its re-total and a fresh Balance
// Account changes none of its balances.
inline std::string Agrees(double account) {
  const runtime::Date asAt = clients::AgedTrialBalanceDate();
  const Owed want = ReTotal(account, asAt), held = Held(account);
  std::ostringstream out;
  if (held.booked != want.booked) out << account << " booked " << held.booked << " re-total " << want.booked << "; ";
  if (held.now != want.now) out << account << " owes now " << held.now << " re-total " << want.now << "; ";
  if (held.asAt != want.asAt) out << account << " owes as at " << held.asAt << " re-total " << want.asAt << "; ";
  const std::string before = Balances(account);
  CLIENTPARENT c;
  if (!c.setOrder("CLREF") || !c.seek(runtime::Value(account)) || !clients::RebalanceClient(c, asAt))
    out << account << " not re-balanced; ";
  else if (Balances(account) != before)
    out << account << " Balance Account moved " << before << " to " << Balances(account) << "; ";
  return out.str();
}

// One row of a sheet of stock 1, priced at rate per square metre.
inline items::ItemRow Row(int length, int width, double rate) {
  items::ItemRow r;
  r.PRODUCTREF = 1;
  r.NTYPE = 1;
  r.NSOLD = 1;
  r.PIECES = 1;
  r.LENGTH = length;
  r.WIDTH = width;
  r.METRES = runtime::Round(length * width / 1e6, 6);
  r.COST = rate;
  r.NETT = runtime::Round(r.METRES * rate, 2);
  r.DESCRIPT = "MARK";
  return r;
}

// Saves a sheet length by width on the order through the item save, as the
// order window saves it.
inline void SaveSheet(double order, double clientRef, int length, int width, double rate, runtime::Date today) {
  DELIVERYLIST items;
  DELSERV services;
  INVOICE header;
  CLIENTPARENT client;
  ASSERT_TRUE(header.setOrder("IORDER") && header.seek(runtime::Value(order)));
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(runtime::Value(clientRef)));
  items::ItemWriteRequest request;
  request.rates = CurrentOrderRates();
  request.today = today;
  const auto saved = items::ITEMSAVETEMPLATE(items, services, header, &client, {Row(length, width, rate)}, request);
  ASSERT_TRUE(saved.ok) << saved.message;
}

// A new order of the client, as the order window creates it, taking a sheet
// of a square metre at rate; its number.
inline double TakeOrder(double clientRef, double rate, runtime::Date today) {
  GLASS glass;
  INVOICE orders;
  NewOrder o;
  o.clientRef = clientRef;
  o.today = today;
  double number = 0;
  {
    pel2dll::ScopedChange change;
    number = static_cast<double>(CreateOrder(change, glass, orders, o, {}));
  }
  EXPECT_GT(number, 0);
  SaveSheet(number, clientRef, 1000, 1000, rate, today);
  return number;
}
// A second sheet, half the size.
inline void AddSheet(double order, double clientRef, double rate, runtime::Date today) {
  SaveSheet(order, clientRef, 1000, 500, rate, today);
}

// Stands lines on the order's first goods line.
inline bool StandOnGoods(DELIVERYLIST& lines, double order) {
  if (!lines.setOrder("DORDER") || !lines.seek(runtime::Value(order))) return false;
  for (; !lines.eof() && Num(lines, "ORDER") == order; lines.skip(1))
    if (!lines.deleted() && Num(lines, "PAYREF") == 0) return true;
  return false;
}

// The order invoiced on day, as the invoice run books it.
inline void Invoice(double order, runtime::Date day) {
  INVOICE header;
  ASSERT_TRUE(header.setOrder("IORDER") && header.seek(runtime::Value(order)));
  ASSERT_EQ(accounts::BookInvoice(header, day), accounts::InvoiceBooking::kBooked);
}

// A payment (or with type 4 a credit note) of the client on day, as the
// payment window saves it, allocated to order as far as it goes.
inline double Pay(double clientRef, double amount, runtime::Date day, double order,
                  int type = accounts::kProposedType) {
  const double ref = accounts::CreatePayment(clientRef, {amount, type, "", day});
  EXPECT_GT(ref, 0);
  EXPECT_TRUE(accounts::AllocatePayment(ref, {{order, amount}}));
  return ref;
}

class AccountFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    pel3dll::SetLockPause([](int) {});
    // The one stock sheet the orders take.
    for (const peldll::TableDesc* d :
         {&INVOICE::Description(), &DELIVERYBASE::Description(), &DELSERV::Description(), &CLIENT::Description(),
          &DATES::Description(), &HISTORY::Description(), &GCP::Description(), &GLASS::Description(),
          &STOCK::Description(), &SERVICE::Description(), &SPECIALSERVICE::Description(), &SPECIALPRICE::Description(),
          &DELSERVSTOCK::Description(), &PSTREAM::Description(), &STATION::Description(), &PAYMENT::Description(),
          &JOB::Description()})
      folder_.Create(*d);
    AddRow<GLASS>({{"PAYREF", 100.0}, {"INVOICE", 9000.0}});
    AddRow<GCP>({{"DELREF", 5000.0}});
    AddRow<STOCK>({{"PRODUCTREF", 1.0},
                   {"TYPE", 1.0},
                   {"PRODTYPE", 1.0},
                   {"THICK", 6.0},
                   {"PRODUCT", std::string("CLEAR FLOAT")},
                   {"CTSVAL20", 50.0}});
    const auto client = [](double ref, const char* name, double parent) {
      AddRow<CLIENT>({{"CLIENTREF", ref}, {"SEARCHNAME", std::string(name)}, {"PARENT", parent}, {"LIMIT", 100000.0}});
    };
    client(kPlain, "PLAIN GLAZING", 0);
    client(kHead, "HARBOUR GROUP", 0);
    client(kBranch, "HARBOUR NORTH", kHead);
    client(kOtherHead, "BAYSIDE GROUP", 0);
  }
  void TearDown() override { pel3dll::SetLockPause({}); }

  double TakeOrder(double clientRef, double rate) { return account_testing::TakeOrder(clientRef, rate, today_); }
  void AddSheet(double order, double clientRef, double rate) {
    account_testing::AddSheet(order, clientRef, rate, today_);
  }

  didodevo::testing::DataFolder folder_;
  const runtime::Date today_ = runtime::Date::Today();
  windows_testing::RecordingSink sink_;
};

}  // namespace didodevo::orders::account_testing
