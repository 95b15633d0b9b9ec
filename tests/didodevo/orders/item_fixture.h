/*
 * Writes goods, payment and service rows straight into the test tables and reads results back
 * through table objects that the helpers open afresh, so a check sees stored data. The line
 * helpers leave the order header alone; Retotal works it out again from the lines, and
 * ExpectFreshTotals compares the header before and after that. RecOf turns a DELREF into a record
 * number, on which StandOnLine, LineExists and Tag rest. An order or client must exist before a
 * helper that seeks it is called.
 */
#pragma once
// The item list tests' folder: the order tests' folder with helpers that
// add goods, payment and service lines, stand table objects on them, and
// read back what the actions wrote.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/orders/invoice_balance.h"
#include "didodevo/data/clients/history.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/account_check.h"

namespace items_testing {

using orders_testing::AddRow;
using orders_testing::Cells;
using orders_testing::Num;

class ItemsFolder : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    // As the program runs: deleted rows are out of sight.
    hidden_ = xbase::DeletedHidden();
    // The setting outlives the fixture, so the old value is read first and TearDown puts it back.
    xbase::SetDeletedHidden(true);
    AddClient(7, {{"LIMIT", 100000.0}});
    AddClient(8);
  }
  void TearDown() override {
    xbase::SetDeletedHidden(hidden_);
    OrdersFolder::TearDown();
  }

  // A goods line of one piece at a rate of nett, with a service per cost.
  static void AddLine(double order, double delref, double nett, const std::vector<double>& services,
                      const Cells& more = {}) {
    // With nett 100 and services {10, 5} this adds two DELSERV rows, STATSEQ 1 and 2, and a line
    // with SERVICES 15 and DEBIT 115.
    double sum = 0;
    int seq = 0;
    for (double cost : services) {
      sum += cost;
      AddRow<didodevo::DELSERV>({{"DELREF", delref}, {"COST", cost}, {"STATSEQ", 1.0 * ++seq}, {"UNITS", 1.0}});
    }
    Cells cells = {{"ORDER", order}, {"DELREF", delref}, {"TRANTYPE", 3.0}, {"PIECES", 1.0},      {"METRES", 1.0},
                   {"COST", nett},   {"NETT", nett},     {"SERVICES", sum}, {"DEBIT", nett + sum}};
    // A column in more replaces the default or is added to the row. Nothing is worked out again: a
    // new NETT leaves DEBIT at nett + sum unless the caller passes DEBIT too.
    for (const auto& [column, value] : more) {
      bool replaced = false;
      for (auto& c : cells)
        if (c.first == column) c.second = value, replaced = true;
      if (!replaced) cells.emplace_back(column, value);
    }
    AddRow<didodevo::DELIVERYBASE>(cells);
  }
  static void AddPayment(double order, double delref, double amount) {
    AddRow<didodevo::DELIVERYBASE>(
        {{"ORDER", order}, {"DELREF", delref}, {"TRANTYPE", 1.0}, {"PAYREF", delref}, {"CREDIT", amount}});
  }
  // A failed seek is recorded with EXPECT, since ASSERT cannot be used in a function that returns
  // a value; the caller still gets an object and owns it.
  static std::unique_ptr<didodevo::INVOICE> Order(double order) {
    auto o = std::make_unique<didodevo::INVOICE>();
    EXPECT_TRUE(o->setOrder("IORDER"));
    EXPECT_TRUE(o->seek(runtime::Value(order))) << order;
    return o;
  }
  static std::unique_ptr<didodevo::CLIENTPARENT> Client(double ref) {
    auto c = std::make_unique<didodevo::CLIENTPARENT>();
    EXPECT_TRUE(c->setOrder("CLREF"));
    EXPECT_TRUE(c->seek(runtime::Value(ref)));
    return c;
  }
  static void SetClient(double ref, const Cells& cells) {
    auto c = Client(ref);
    // The edit refers to the client object, so it is declared after it and destroyed before it.
    // All columns go in before the one commit.
    pel2dll::RecordEdit e(*c, pel2dll::EditMode::kLock);
    for (const auto& [column, value] : cells) EXPECT_TRUE(e.put(column, value)) << column;
    EXPECT_TRUE(e.commit());
  }
  static void SetBooked(double ref, double amount) { SetClient(ref, {{"BOOKED", amount}, {"BOOKEDA", amount}}); }
  static double Booked(double ref) { return Num(*Client(ref), "BOOKED"); }
  static void SetCounter(const char* column, double value) {
    didodevo::GCP g;
    g.goTop();
    pel2dll::RecordEdit e(g, pel2dll::EditMode::kLock);
    EXPECT_TRUE(e.put(column, value));
    EXPECT_TRUE(e.commit());
  }
  // The order's totals from its lines, its account left as it stands.
  static void Retotal(double order) {
    glass_test::AccountsLeftOff byHand("The order is re-totalled without its account.");
    auto o = Order(order);
    didodevo::DELIVERYLIST lines;
    didodevo::DELSERV services;
    pel2dll::ScopedChange change;
    // The commit runs only if the re-total succeeds. The account guard above lives to the end of
    // the function and so spans the commit.
    EXPECT_TRUE(didodevo::orders::INVOICEBALANCE(lines, *o, &services, true, false, &change) && change.commit());
  }
  // The header's totals equal a fresh re-total of its lines.
  static void ExpectFreshTotals(double order) {
    // These must be read before Retotal, which writes over them. Afterwards the header holds the
    // fresh totals, even when the comparison fails.
    std::vector<double> before;
    for (const char* c : {"COST", "STAX", "BAL", "PAID"}) before.push_back(Num(*Order(order), c));
    Retotal(order);
    std::vector<double> after;
    for (const char* c : {"COST", "STAX", "BAL", "PAID"}) after.push_back(Num(*Order(order), c));
    EXPECT_EQ(before, after) << "order " << order;
  }
  // Walks the rows without an index and returns the first match; 0 means there is none, as records
  // are numbered from 1.
  static uint32_t RecOf(double delref) {
    didodevo::DELIVERY d;
    (void)d.setOrder(0);
    for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1))
      if (Num(d, "DELREF") == delref) return d.recNo();
    return 0;
  }
  // Moves the caller's own object by record number, so it must be open on the table that RecOf
  // searched.
  static bool StandOnLine(xbase::DataServer& lines, double delref) {
    const uint32_t rec = RecOf(delref);
    return rec != 0 && lines.goTo(rec) && !lines.eof();
  }
  static bool LineExists(double delref) { return RecOf(delref) != 0; }
  static int ServiceCount(double delref) {
    didodevo::DELSERV s;
    int n = 0;
    (void)s.setOrder(0);
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) n += Num(s, "DELREF") == delref ? 1 : 0;
    return n;
  }
  static std::vector<std::map<std::string, double>> LinesOf(double order) {
    std::vector<std::map<std::string, double>> out;
    didodevo::DELIVERY d;
    (void)d.setOrder(0);
    for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1)) {
      if (Num(d, "ORDER") != order) continue;
      std::map<std::string, double> row;
      // Field positions start at 1. Only numeric columns are kept, so asking a row for a text,
      // date or logic column finds nothing.
      for (int pos = 1; pos <= d.fieldCount(); ++pos)
        if (d.field(pos).type == 'N') row[d.field(pos).name] = Num(d, d.field(pos).name);
      out.push_back(std::move(row));
    }
    return out;
  }
  static std::pair<bool, int> Tag(double delref) {
    didodevo::DELIVERY d;
    (void)d.goTo(RecOf(delref));
    const runtime::Value prov = d.fieldGet("PROV");
    // PROV counts as true only if it holds a logic value that is true; any other type reads as
    // false.
    return {prov.isLogic() && prov.logic(), static_cast<int>(Num(d, "STATRB"))};
  }
  static int HistoryCount(const std::string& prefix) {
    didodevo::HISTORY h;
    int n = 0;
    (void)h.setOrder(0);
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1)) {
      const runtime::Value v = h.fieldGet("DESCRIPT");
      // rfind from position 0 can match only at the start of the text, so a prefix found further
      // on is not counted.
      if (v.isText() && v.text().rfind(prefix, 0) == 0) ++n;
    }
    return n;
  }

  windows_testing::RecordingSink sink_;
  bool hidden_ = false;
};

}  // namespace items_testing
