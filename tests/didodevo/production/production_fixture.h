/*
 * Gives each test its own folder of tables, filled through the table classes, and helpers that
 * read the results back. SetUp puts the message sink and the lock pause into hooks that outlive
 * the fixture, creates the tables and then adds the stations; TearDown takes both hooks out again.
 * A test calls AddItem for the work it needs, runs the code under test and looks at the outcome
 * with ItemNum, ServiceNum and Count. These open table objects of their own, so they share no
 * cursor with the code under test and meet it in the stored rows alone.
 */
#pragma once
// A data folder with the order and production tables, a few stations and
// fixture order items written through the order table classes, and a sink
// that records the boxes shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/station.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo::testing {

class ShownSink : public pel2dll::MessageSink {
 public:
  // Answers at once with 1, so code that shows a box runs on without a user; the text is kept in
  // the order shown.
  int ShowMessage(pel2dll::MessageKind, std::string_view, std::string_view text) override {
    shown.emplace_back(text);
    return 1;
  }
  // Every question is answered no and leaves no trace in shown.
  bool AskDecision(std::string_view, std::string_view, std::string_view, std::string_view) override { return false; }
  std::vector<std::string> shown;
};

struct Cell {
  const char* column;
  runtime::Value value;
};

// Appends one row and commits it, so that other table objects can read it. Columns not listed keep
// the values of a fresh row. A failed ASSERT returns from here alone; the caller carries on.
template <class T>
void AddTo(T& server, std::initializer_list<Cell> cells) {
  ASSERT_TRUE(server.table().append());
  for (const Cell& c : cells) ASSERT_TRUE(server.fieldPut(c.column, c.value)) << c.column;
  ASSERT_TRUE(server.table().commit().ok());
}

// Stations: 10 cutting (monitors out), 20 an edging service station, 30
// toughening (monitors in and out), 40 despatch (monitors out).
class ProductionFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    pel2dll::SetMessageSink(&sink_);
    pel3dll::SetLockPause([](int) {});
    for (const peldll::TableDesc* d : {&INVOICE::Description(), &DELIVERYBASE::Description(), &DELSERV::Description(),
                                       &PRODITEM::Description(), &STATION::Description()})
      folder_.Create(*d);
    STATION s;
    AddTo(s, {{"STATIONREF", 10.0},
              {"DESCRIPT", "CUTTING TABLE 1"},
              {"STATTYPE", "1"},
              {"STATSEQ", 1.0},
              {"LMOVEMENT", true},
              {"LMONOUT", true}});
    AddTo(s, {{"STATIONREF", 20.0}, {"DESCRIPT", "Edger"}, {"STATTYPE", "2"}, {"STATSEQ", 2.0}});
    AddTo(s, {{"STATIONREF", 30.0},
              {"DESCRIPT", "Furnace"},
              {"STATTYPE", "3"},
              {"STATSEQ", 3.0},
              {"LMOVEMENT", true},
              {"LMONIN", true},
              {"LMONOUT", true}});
    AddTo(s, {{"STATIONREF", 40.0},
              {"DESCRIPT", "Despatch"},
              {"STATTYPE", "4"},
              {"STATSEQ", 9.0},
              {"LMOVEMENT", true},
              {"LMONOUT", true}});
  }
  void TearDown() override {
    // sink_ dies with the fixture, so the hook must let go of its address first.
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLockPause({});
  }
  // An order with one item of pieces, cut at 10, toughened at 30 and
  // despatched at 40, scheduled: every piece waiting at cutting.
  static void AddItem(double order, double delref, double pieces, bool edged = false) {
    INVOICE inv;
    AddTo(inv, {{"ORDER", order}});
    DELIVERY d;
    AddTo(d, {{"ORDER", order},
              {"DELREF", delref},
              {"TRANTYPE", 3.0},  // order goods
              {"PIECES", pieces},
              {"PRODUCTREF", 7.0},
              {"CUTSTAT", 10.0},
              {"TOUGHSTAT", 30.0},
              {"DESSTAT", 40.0},
              {"CSAVAIL", pieces},
              {"TSREQ", pieces},
              {"DSREQ", pieces},
              {"STATCURR", 10.0},
              {"STATNEXT", 30.0},
              {"STATNEXTNM", 30.0}});
    if (edged) {
      // Edging is held in this service row; the item row is the same with or without it.
      DELSERV s;
      AddTo(s, {{"DELREF", delref}, {"STATIONREF", 20.0}, {"STATSEQ", 2.0}, {"SSREQ", pieces}});
    }
  }
  static double ItemNum(double delref, const char* column) {
    DELIVERY d;
    EXPECT_TRUE(d.setOrder("DELREF") && d.seek(runtime::Value(delref))) << delref;
    return d.fieldGet(column).number();
  }
  // The key is text, the reference padded on the left to 8 places: 5 is sought as seven blanks and
  // "5".
  static double ServiceNum(double delref, const char* column) {
    DELSERV s;
    EXPECT_TRUE(s.setOrder("DELSTAT") && s.seek(runtime::Value(runtime::Str(delref, 8)), true));
    return s.fieldGet(column).number();
  }
  struct Moves {
    int records = 0, blank = 0;
    double in = 0, out = 0;
  };
  // A fresh count of the movements of an item at a station.
  static Moves Count(double station, double delref) {
    PRODITEM p;
    Moves m;
    for (p.goTop(); !p.eof(); p.skip()) {
      // Counted before the filter below, so blank covers the whole table and not just the station
      // and item asked for.
      if (p.fieldGet("DELREF").number() == 0) ++m.blank;
      if (p.fieldGet("STATIONREF").number() != station || p.fieldGet("DELREF").number() != delref) continue;
      ++m.records;
      m.in += p.fieldGet("QTYIN").number();
      m.out += p.fieldGet("QTYOUT").number();
    }
    return m;
  }

  DataFolder folder_;
  ShownSink sink_;
};

}  // namespace didodevo::testing
