/*
 * Gives order tests three empty tables in a data folder, helpers that put rows in them, and a sink
 * that keeps message texts in memory. SetUp installs the sink and a lock pause that does nothing
 * before it creates the tables, so a derived fixture calls it before adding rows. AddOrder,
 * AddLine and AddService each append through a table object of their own, and a test then reads
 * the rows through another.
 */
#pragma once
// A data folder with the order tables, one order and its lines, and a
// message sink that records the boxes the business functions show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/record_lock.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo::testing {

class RecordingSink : public pel2dll::MessageSink {
 public:
  int ShowMessage(pel2dll::MessageKind, std::string_view, std::string_view text) override {
    shown.emplace_back(text);
    return 1;
  }
  // Kept as caption, a bar, then text, so "Stock" and "Take it?" are stored as "Stock|Take it?".
  // The reply is no until a test sets answer.
  bool AskDecision(std::string_view caption, std::string_view text, std::string_view, std::string_view) override {
    asked.push_back(std::string(caption) + "|" + std::string(text));
    return answer;
  }
  std::vector<std::string> shown, asked;
  bool answer = false;
};

// Tests name just the columns they care about, in declaration order; the rest are still written,
// with trantype 3 and ntype 1 by default.
struct Line {
  double trantype = 3, metres = 0, cost = 0, discount = 0;
  double payref = 0, credit = 0, rebatch = 0, ntype = 1, igu = 0;
  double delref = 0;
  double nett = 0, services = 0, debit = 0;
};

class OrderFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    pel2dll::SetMessageSink(&sink_);
    pel3dll::SetLockPause([](int) {});
    for (const peldll::TableDesc* d : {&INVOICE::Description(), &DELIVERYBASE::Description(), &DELSERV::Description()})
      folder_.Create(*d);
  }
  void TearDown() override {
    // The global pointer refers to a member of this fixture, so it is cleared before the fixture
    // is destroyed.
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLockPause({});
  }
  static void AddOrder(double order) {
    INVOICE inv;
    ASSERT_TRUE(inv.table().append());
    ASSERT_TRUE(inv.fieldPut("ORDER", order));
    ASSERT_TRUE(inv.table().commit().ok());
  }
  static void AddLine(double order, const Line& l) {
    DELIVERY d;
    ASSERT_TRUE(d.table().append());
    ASSERT_TRUE(d.fieldPut("ORDER", order) && d.fieldPut("TRANTYPE", l.trantype) && d.fieldPut("METRES", l.metres) &&
                d.fieldPut("COST", l.cost) && d.fieldPut("DISCOUNT", l.discount) && d.fieldPut("PAYREF", l.payref) &&
                d.fieldPut("CREDIT", l.credit) && d.fieldPut("REBATCH", l.rebatch) && d.fieldPut("NTYPE", l.ntype) &&
                d.fieldPut("IGU", l.igu) && d.fieldPut("DELREF", l.delref) && d.fieldPut("NETT", l.nett) &&
                d.fieldPut("SERVICES", l.services) && d.fieldPut("DEBIT", l.debit));
    ASSERT_TRUE(d.table().commit().ok());
  }
  static void AddService(double delref, double cost, double olength = 0, double owidth = 0) {
    DELSERV s;
    ASSERT_TRUE(s.table().append());
    ASSERT_TRUE(s.fieldPut("DELREF", delref) && s.fieldPut("COST", cost) && s.fieldPut("OLENGTH", olength) &&
                s.fieldPut("OWIDTH", owidth));
    ASSERT_TRUE(s.table().commit().ok());
  }
  // Stands the header on the order and locks it, as callers do.
  static void Hold(INVOICE& inv, double order) {
    // The seek by order number needs IORDER active. The lock is still held on return, so the
    // caller has to release it.
    ASSERT_TRUE(inv.setOrder("IORDER"));
    ASSERT_TRUE(inv.seek(runtime::Value(order)));
    ASSERT_TRUE(inv.table().lockRecord());
  }

  DataFolder folder_;
  RecordingSink sink_;
};

}  // namespace didodevo::testing
