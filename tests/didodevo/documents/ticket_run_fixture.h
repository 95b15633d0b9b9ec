/*
 * Builds one small, fully known order in a temporary data folder and hands the ticket cases the
 * inputs that run on it. SetUp installs the message sink and a lock pause that does not wait,
 * creates the tables, points the report path at a subfolder and then appends the records; TearDown
 * takes the three global settings back, since the sink dies with the fixture. The run itself is
 * started by the cases, with an input and a call made here. The readers open the tables anew at
 * each call, so they see what a run has written and not a stale record.
 */
#pragma once
// A data folder for the ticket run and the docket press: order 500 of
// client SMITH, due to a delivery address, with three items (one with a
// rich-text note that is blank as text, one with a plain note) and two
// services on the first; the report folder the tickets fill; a sink that
// records the boxes shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/documents/windows/ticket_run.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::documents::tickettest {

using didodevo::testing::AddTo;
using runtime::Date;
using runtime::Value;

// The application the printing path needs, made once for the program.
inline void GuiApp() {
  // QApplication refers to these for as long as it lives, so they can't be ordinary locals.
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  // The static initialiser runs once; when another part of the program has already made the
  // application, the pointer stays null and that one is used.
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
}

class TicketTables : public ::testing::Test {
 protected:
  void SetUp() override {
    pel2dll::SetMessageSink(&sink_);
    // The wait between tries for a lock does nothing, so a case with a held record ends at once.
    pel3dll::SetLockPause([](int) {});
    for (const peldll::TableDesc* d : {&INVOICE::Description(), &DELIVERYBASE::Description(), &DELSERV::Description(),
                                       &CLIENT::Description(), &HISTORY::Description(), &GLASS::Description(),
                                       &GCP::Description(), &STATION::Description(), &STOCK::Description()})
      folder_.Create(*d);
    // The path ends in a slash because the cases append file names to it directly.
    report_ = folder_.path() + "rep/";
    std::filesystem::create_directory(report_);
    pel3dll::SetRepPath(report_);
    GLASS glass;
    AddTo(glass, {{"LABELMAX", 0.0}});
    GCP gcp;
    AddTo(gcp, {{"CERTID", "SAI123"}, {"ASSTANDARD", "AS2208"}, {"GLASSGRADE", "Grade A"}});
    CLIENT c;
    AddTo(c, {{"CLIENTREF", 1.0}, {"SEARCHNAME", "SMITH"}, {"TELEPHONE1", "5550101"}});
    INVOICE inv;
    AddTo(inv, {{"ORDER", 500.0},
                {"CLIENTREF", 1.0},
                {"CUSTORDNO", "PO-77"},
                {"STREET1", "1 High St"},
                {"SUBURB", "Northside"},
                {"POSTCODE", 2000.0},
                {"ITEMCNT", 9.0},
                {"INVDATE", Date::Today()},
                {"QUOTEREQ", true}});
    // The numbers 3, 7 and 9 have gaps, so renumbering to 1, 2, 3 is visible, and 9 equals the
    // order's ITEMCNT, so the next free number is 10. The pieces add up to 2 + 1 + 4 = 7.
    AddItem(1001, 3, 2, "");
    AddItem(1002, 7, 1, "{\\rtf1 \\par }");  // notes blank as plain text
    AddItem(1003, 9, 4, "Mind the edge");
    DELSERV s;
    // Two units at a SERVCOST of 0 beside a stored COST of 8: the ticket has to work the cost out
    // from the rate and show 0. The second service agrees with itself, 1 x 5 = 5.
    AddTo(s, {{"DELREF", 1001.0}, {"COMMENTS", "Polish"}, {"UNITS", 2.0}, {"SERVCOST", 0.0}, {"COST", 8.0}});
    AddTo(s, {{"DELREF", 1001.0}, {"COMMENTS", "Hole"}, {"UNITS", 1.0}, {"SERVCOST", 5.0}, {"COST", 5.0}});
  }
  void TearDown() override {
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLockPause({});
    pel3dll::SetRepPath("");
  }
  static void AddItem(double delref, double blocks, double pieces, const char* notes) {
    DELIVERY d;
    AddTo(d, {{"ORDER", 500.0},
              {"DELREF", delref},
              {"TRANTYPE", 3.0},  // order goods
              {"BLOCKS", blocks},
              {"PIECES", pieces},
              {"LENGTH", 800.0},
              {"WIDTH", 600.0},
              {"NOTES", notes}});
  }
  static double OrderNum(const char* column) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
    return inv.fieldGet(column).number();
  }
  static Date OrderDate(const char* column) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
    return inv.fieldGet(column).date();
  }
  // Returns the item numbers in the table's order, which is the order the items were added in, so
  // a case can compare them with one list.
  static std::vector<double> Blocks() {
    DELIVERY d;
    std::vector<double> out;
    for (d.goTop(); !d.eof(); d.skip()) out.push_back(d.fieldGet("BLOCKS").number());
    return out;
  }
  TicketRunInput Input(bool renumber = false) {
    TicketRunInput in;
    in.order = 500;
    in.terms = "C.O.D. Strictly";
    in.proposedDue = Date::Today().addDays(5);
    in.renumber = renumber;
    in.today = Date::Today();
    return in;
  }
  // Asks for the first ticket kind alone and marks the call as the last of its press.
  static TicketCall Call(int mode) {
    TicketCall c;
    c.mode = mode;
    c.kinds = {1, 0, 0, 0, 0};
    c.final = true;
    return c;
  }

  didodevo::testing::DataFolder folder_;
  didodevo::testing::ShownSink sink_;
  std::string report_;
};

}  // namespace didodevo::documents::tickettest
