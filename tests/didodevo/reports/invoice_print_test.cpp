// The invoice printer on fixture orders: the lines and totals of the
// document tables (consolidated headers, payments, remakes, suppressed
// service debits), the order marked invoiced only when asked, a re-print
// recorded in the client history, a held order or client changing nothing,
// and the invoice rendered to a PDF and read back.
#include "didodevo/reports/windows/invoice_print.h"

#include "didodevo/reports/windows/invoice_dialog.h"
#include "didodevo/reports/windows/invoice_turn.h"

#include "didodevo/accounts/invoice_booking.h"
#include "didodevo/clients/client_rebalance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/app_settings.h"
#include "didodevo/data/clients/bank_account.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/report_print.h"
#include "peldll/datatools/data_list.h"
#include "peldll/datatools/table_commands.h"
#include "peldll/tables/reindex_run.h"
#include "peldll/windows/reindex_window.h"
#include "peldll/tables/reports.h"
#include "helpers/pel3dll/record_lock.h"
#include "tests/didodevo/app/app_parts_fixture.h"
#include "tests/didodevo/data/documents/turn_holder.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/support/busy_machine.h"
#include "tests/support/damaged_index.h"
#include "tests/support/foreign_change.h"
#include "tests/support/lock_elsewhere.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/missing_table.h"
#include "tests/support/no_room.h"
#include "tests/support/pdf_file_layouts.h"
#include "tests/support/refused_table.h"
#include "tests/support/test_paths.h"
#include "tests/support/unreadable_table.h"
#include "tests/support/account_check.h"
#include "tests/support/timed_rounds.h"

namespace didodevo::reports {
namespace {

namespace fs = std::filesystem;
using didodevo::testing::AddTo;
using runtime::Date;
using runtime::Value;

// The dialogs and the report kit need an application.
void App() {
  if (qApp) return;
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "invoice";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

// The runs' invoice date. The client's ageing counts from today: the first of
// this month keeps what a run bills in the current month on any day.
Date FirstOfThisMonth() {
  const Date today = Date::Today();
  return today.addDays(1 - today.day());
}

double Col(xbase::Table& t, const char* c) { return t.fieldGet(t.fieldPos(c)).number(); }
std::string Text(xbase::Table& t, const char* c) { return runtime::AllTrim(t.fieldGet(t.fieldPos(c)).text()); }

class InvoicePrint : public ::testing::Test {
 protected:
  // Its orders and balances are written as rows.

 protected:
  void SetUp() override {
    pel2dll::SetMessageSink(&sink_);
    pel3dll::SetLockPause([](int) {});
    for (const peldll::TableDesc* d :
         {&INVOICE::Description(), &DELIVERYBASE::Description(), &DELSERV::Description(), &CLIENT::Description(),
          &HISTORY::Description(), &PAYMENT::Description(), &STOCK::Description(), &GLASS::Description()})
      folder_.Create(*d);
    report_ = folder_.path() + "rep/";
    fs::create_directory(report_);
    pel3dll::SetRepPath(report_);
    CLIENT c;
    AddTo(c, {{"CLIENTREF", 1.0}, {"SEARCHNAME", "SMITH GLAZING"}, {"STREET1", "9 Client Rd"}, {"BOOKEDA", 300.0}});
    STOCK s;
    AddTo(s, {{"PRODUCTREF", 1.0}, {"PRODUCT", "IGU UNIT"}, {"CONSOLCOST", true}});
    AddTo(s, {{"PRODUCTREF", 2.0}, {"PRODUCT", "CLEAR FLOAT"}, {"THICK", 6.0}});
    PAYMENT p;
    AddTo(p, {{"PAYREF", 70.0}, {"CLIENTREF", 1.0}, {"DESCRIPT", "Deposit  "}, {"AMOUNT", 50.0}});
  }
  void TearDown() override {
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLockPause({});
    pel3dll::SetRepPath("");
  }
  static void AddOrder(double order, std::initializer_list<didodevo::testing::Cell> more = {}) {
    INVOICE inv;
    ASSERT_TRUE(inv.table().append());
    for (const auto& c :
         {didodevo::testing::Cell{"ORDER", Value(order)}, didodevo::testing::Cell{"CLIENTREF", 1.0},
          didodevo::testing::Cell{"CUSTORDNO", "PO-9"}, didodevo::testing::Cell{"INVDATE", Date::Today()}})
      ASSERT_TRUE(inv.fieldPut(c.column, c.value));
    for (const auto& c : more) ASSERT_TRUE(inv.fieldPut(c.column, c.value)) << c.column;
    ASSERT_TRUE(inv.table().commit().ok());
    glass_test::DeclareStartingFigures("Its orders are written as rows, between the runs too.");
  }
  static void AddItem(std::initializer_list<didodevo::testing::Cell> cells) {
    DELIVERY d;
    AddTo(d, cells);
    glass_test::DeclareStartingFigures("Its order lines are written as rows, between the runs too.");
  }
  // The lines of the last document: DELREF|PIECES|DEBIT|NETT|COST|CREDIT|SERVICES.
  std::vector<std::string> Lines() {
    xbase::Table t;
    EXPECT_TRUE(t.open(report_ + "OEITEM.DBF").ok());
    std::vector<std::string> out;
    for (t.goTop(); !t.eof(); t.skip()) {
      std::string row;
      for (const char* c : {"DELREF", "PIECES", "DEBIT", "NETT", "COST", "CREDIT", "SERVICES"})
        row += (row.empty() ? "" : "|") + runtime::NTrim(Col(t, c));
      out.push_back(row);
    }
    return out;
  }
  int Assemble(double order, bool keepTotals = true) {
    INVOICE inv;
    COMPANYPARENT client;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    EXPECT_TRUE(client.setOrder("CLREF") && client.seek(Value(1.0)));
    InvoicePrinter p;
    return p.PRINTINVOICE(inv, client, Date::Today(), false, keepTotals, false);
  }
  static Date Invoiced(double order) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    return inv.fieldGet("PRINTEDI").date();
  }
  // What the fixture's booked 300 becomes once the order's re-total moved
  // the order's value (written as 100) to what its lines make.
  static std::pair<double, double> BookedAfterRetotal(double order) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    return {300.0 - 100.0 + inv.fieldGet("COST").number(), 0.0};
  }
  static std::pair<double, double> ClientAmounts() {
    COMPANYPARENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)));
    return {c.BucketValue(COMPANYPARENT::Bucket::kBooked), c.BucketValue(COMPANYPARENT::Bucket::kCCurrent)};
  }
  static std::vector<std::string> HistoryTexts() {
    HISTORY h;
    std::vector<std::string> out;
    for (h.goTop(); !h.eof(); h.skip()) out.push_back(runtime::AllTrim(h.fieldGet("DESCRIPT").text()));
    return out;
  }
  // A plain order of one cut line and its service, 120.00 owing.
  void PlainOrder() {
    AddOrder(502, {{"COST", 100.0}, {"BAL", 120.0}, {"STAX", 10.0}, {"DELIVCHG", 10.0}});
    AddItem({{"ORDER", 502.0},
             {"DELREF", 31.0},
             {"PRODUCTREF", 2.0},
             {"CUTFLAG", true},
             {"PIECES", 1.0},
             {"DEBIT", 100.0},
             {"NETT", 100.0},
             {"COST", 100.0},
             {"TRANTYPE", 3.0}});
    DELSERV s;
    AddTo(s, {{"DELREF", 31.0}, {"COMMENTS", "Polish"}, {"UNITS", 1.0}});
  }
  // An order in production, not yet delivered: one cut line of three
  // pieces, two delivered so far, and its service.
  void InProductionOrder(double order) {
    AddOrder(order, {{"PRINTEDC", FirstOfThisMonth().addDays(-11)}, {"COST", 100.0}, {"BAL", 100.0}});
    AddItem({{"ORDER", order},
             {"DELREF", order * 10},
             {"PRODUCTREF", 2.0},
             {"CUTFLAG", true},
             {"PIECES", 3.0},
             {"DELIVERED", 2.0},
             {"DEBIT", 100.0},
             {"NETT", 100.0},
             {"COST", 100.0},
             {"TRANTYPE", 3.0}});
    DELSERV s;
    AddTo(s, {{"DELREF", order * 10}, {"COMMENTS", "Polish"}, {"UNITS", 1.0}});
  }
  // The order's delivery date, its line's and the line's delivered pieces:
  // "order|line|delivered".
  static std::string Delivery(double order) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    DELIVERY d;
    EXPECT_TRUE(d.setOrder("DORDER") && d.seek(Value(order)));
    const auto shown = [](const runtime::Date& date) { return runtime::AllTrim(runtime::DTOS(date)); };
    return shown(inv.fieldGet("DELDATE").date()) + "|" + shown(d.fieldGet("DELDATE").date()) + "|" +
           runtime::NTrim(d.fieldGet("DELIVERED").number());
  }
  InvoicePrinter Printer() {
    InvoicePrinter p;
    p.processDate = FirstOfThisMonth();
    p.send = [this](const std::string& layout, int kind, const runtime::Array&, const std::string& pdf, bool) {
      sent_.push_back(layout + "|" + std::to_string(kind) + "|" + fs::path(pdf).filename().string());
      return sendOk_;
    };
    return p;
  }

  didodevo::testing::DataFolder folder_;
  didodevo::testing::ShownSink sink_;
  std::string report_;
  std::vector<std::string> sent_;
  bool sendOk_ = true;  // false: the send fails, as with a missing layout
};

TEST_F(InvoicePrint, TheLinesCarryTheirAmountsAndConsolidatedHeadersTheirSums) {
  struct Case {
    const char* what;
    double order;
    std::vector<std::string> lines;
  };
  // 500: a consolidating header (11) with two components and a service,
  // a cut line whose stock does not consolidate (14) leaves the header open,
  // a plain line (15) closes it; a remake (16) is left out; a payment.
  AddOrder(500);
  AddItem({{"ORDER", 500.0}, {"DELREF", 11.0}, {"PRODUCTREF", 1.0}, {"CUTFLAG", true}, {"PIECES", 2.0}});
  AddItem({{"ORDER", 500.0}, {"DELREF", 12.0}, {"ITEMFLAG", true}, {"DEBIT", 30.0}, {"NETT", 30.0}, {"COST", 15.0}});
  AddItem({{"ORDER", 500.0}, {"DELREF", 13.0}, {"ITEMFLAG", true}, {"DEBIT", 20.5}, {"NETT", 20.5}, {"COST", 10.25}});
  AddItem({{"ORDER", 500.0},
           {"DELREF", 14.0},
           {"PRODUCTREF", 2.0},
           {"CUTFLAG", true},
           {"PIECES", 3.0},
           {"DEBIT", 99.99},
           {"NETT", 104.99},
           {"COST", 33.33},
           {"DISCOUNT", 10.0}});
  AddItem({{"ORDER", 500.0}, {"DELREF", 15.0}, {"PIECES", 2.0}, {"DEBIT", 12.0}, {"NETT", 12.0}, {"COST", 6.0}});
  AddItem({{"ORDER", 500.0}, {"DELREF", 16.0}, {"REBATCH", 9.0}, {"PIECES", 1.0}, {"DEBIT", 7.0}});
  AddItem({{"ORDER", 500.0}, {"PAYREF", 70.0}, {"CREDIT", 50.0}});
  // 501: the header still open at the end takes the unit prices' sum.
  AddOrder(501);
  AddItem({{"ORDER", 501.0}, {"DELREF", 21.0}, {"PRODUCTREF", 1.0}, {"CUTFLAG", true}, {"PIECES", 4.0}});
  AddItem({{"ORDER", 501.0},
           {"DELREF", 22.0},
           {"ITEMFLAG", true},
           {"DEBIT", 40.0},
           {"NETT", 44.0},
           {"COST", 10.0},
           {"DISCOUNT", 12.5}});
  // 503: no service debits printed: the nett is the debit, no service cost.
  AddOrder(503, {{"PRSERVITEM", true}});
  AddItem({{"ORDER", 503.0},
           {"DELREF", 41.0},
           {"PRODUCTREF", 2.0},
           {"CUTFLAG", true},
           {"PIECES", 1.0},
           {"DEBIT", 80.0},
           {"NETT", 95.0},
           {"COST", 80.0}});
  // 504: a non-conformance order prints no counts and no amounts.
  AddOrder(504, {{"NCRREF", 3.0}});
  AddItem({{"ORDER", 504.0},
           {"DELREF", 51.0},
           {"PRODUCTREF", 2.0},
           {"CUTFLAG", true},
           {"PIECES", 5.0},
           {"DEBIT", 80.0},
           {"NETT", 80.0},
           {"COST", 16.0}});
  AddOrder(505);  // no items: the header only
  DELSERV s;
  AddTo(s, {{"DELREF", 13.0}, {"COMMENTS", "Seal"}, {"UNITS", 1.0}, {"COST", 4.25}});
  AddTo(s, {{"DELREF", 14.0}, {"COMMENTS", "Polish"}, {"UNITS", 2.0}, {"COST", 5.0}, {"SERVCOST", 2.5}});
  AddTo(s, {{"DELREF", 41.0}, {"COMMENTS", "Hole"}, {"UNITS", 1.0}, {"COST", 15.0}});

  const Case cases[] = {
      {"consolidated",
       500,
       {"11|2|54.75|54.75|27.38|0|0", "12|0|0|0|0|0|0", "13|0|0|0|0|0|0", "14|3|0|0|0|0|5", "15|2|12|12|6|0|0",
        "0|0|0|0|0|-50|0"}},
      {"open at the end", 501, {"21|4|40|44|8.75|0|0", "22|0|0|0|0|0|0"}},
      {"no service debits", 503, {"41|1|80|80|80|0|0"}},
      {"non-conformance", 504, {"51|0|0|0|0|0|0"}},
      {"no items", 505, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Assemble(c.order), static_cast<int>(c.lines.size())) << c.what;
    EXPECT_EQ(Lines(), c.lines) << c.what;
    xbase::Table cut;
    ASSERT_TRUE(cut.open(report_ + "OECUT.DBF").ok());
    cut.goTop();
    EXPECT_EQ(Col(cut, "ORDER"), c.order) << c.what << ": one header";
    EXPECT_EQ(Text(cut, "INVTO1"), "9 Client Rd") << c.what << ": the client's address";
    EXPECT_EQ(Text(cut, "INVTO4"), "") << c.what << ": no country and no post code, not a stray 0";
    cut.skip();
    EXPECT_TRUE(cut.eof()) << c.what;
  }
  // The payment line names its payment; the service costs follow the lines.
  Assemble(500);
  xbase::Table lines;
  ASSERT_TRUE(lines.open(report_ + "OEITEM.DBF").ok());
  lines.goBottom();
  EXPECT_EQ(Text(lines, "STOCK"), "- Deposit") << "no payment type text in this folder";
  xbase::Table services;
  ASSERT_TRUE(services.open(report_ + "OESERV.DBF").ok());
  std::vector<std::string> costs;
  for (services.goTop(); !services.eof(); services.skip())
    costs.push_back(runtime::NTrim(Col(services, "DELREF")) + "|" + runtime::NTrim(Col(services, "COST")) + "|" +
                    runtime::NTrim(Col(services, "UNITS")));
  EXPECT_EQ(costs, (std::vector<std::string>{"13|0|0", "14|5|6"})) << "a consolidated service is in the header";
}

TEST_F(InvoicePrint, TheOrderIsMarkedInvoicedOnlyWhenAskedAndARePrintIsRecorded) {
  PlainOrder();
  {
    InvoicePrinter p = Printer();
    EXPECT_TRUE(p.PRINTONE(502, kPreview, false, false, false));
  }
  EXPECT_TRUE(Invoiced(502).isBlank()) << "a preview marks nothing";
  EXPECT_EQ(ClientAmounts(), BookedAfterRetotal(502)) << "its re-total moves booked with the order's value";
  EXPECT_TRUE(HistoryTexts().empty());
  {
    InvoicePrinter p = Printer();
    EXPECT_TRUE(p.PRINTONE(502, kPrint, true, false, false));
  }
  EXPECT_EQ(Invoiced(502), FirstOfThisMonth());
  const auto [booked, current] = ClientAmounts();
  INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(502.0)));
  // Booked loses the order's value before tax, as booking added it (the
  // fixture's 100, moved by the re-total to its COST); the client owes the
  // invoice's gross total, what a payment in full pays.
  const double cost = inv.fieldGet("COST").number();
  EXPECT_LT(cost, inv.fieldGet("BAL").number()) << "the balance carries tax";
  EXPECT_DOUBLE_EQ(booked, 300.0 - 100.0);
  EXPECT_DOUBLE_EQ(current, inv.fieldGet("BAL").number() + inv.fieldGet("PAID").number()) << "its gross total";
  EXPECT_TRUE(HistoryTexts().empty()) << "a first print is no duplicate";
  // Again, on another day and asked to mark: the first date stays.
  {
    InvoicePrinter p = Printer();
    p.processDate = FirstOfThisMonth().addDays(19);
    EXPECT_TRUE(p.PRINTONE(502, kPrint, true, true, false));
  }
  EXPECT_EQ(Invoiced(502), FirstOfThisMonth());
  EXPECT_EQ(ClientAmounts(), std::make_pair(booked, current)) << "a re-print moves no amount";
  const std::vector<std::string> history = HistoryTexts();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].rfind("Duplicate Invoice Printed", 0), 0u) << history[0];
  xbase::Table cut;
  ASSERT_TRUE(cut.open(report_ + "OECUT.DBF").ok());
  cut.goTop();
  EXPECT_EQ(cut.fieldGet(cut.fieldPos("PRINTEDI")).date(), FirstOfThisMonth()) << "the first invoice date";
  EXPECT_EQ(Col(cut, "TYPE"), 1) << "marked duplicate";
  EXPECT_EQ(sent_, (std::vector<std::string>{"repinv|1|Inv502.pdf", "repinv|2|Inv502.pdf", "repinv|2|Inv502.pdf"}));
}

TEST_F(InvoicePrint, AHeldOrderOrClientIsNotMarkedAndNoAmountMoves) {
  PlainOrder();
  auto check = [&](auto& holder, const char* held) {
    sink_.shown.clear();
    ASSERT_TRUE(pel3dll::TryLock(holder, pel3dll::LockKind::kRecord, false)) << held;
    InvoicePrinter p = Printer();
    EXPECT_TRUE(p.PRINTONE(502, kPrint, true, false, false)) << held;
    EXPECT_TRUE(Invoiced(502).isBlank()) << held;
    EXPECT_EQ(ClientAmounts(), std::make_pair(300.0, 0.0)) << held;
    EXPECT_FALSE(sink_.shown.empty()) << held << ": the user is told";
    ASSERT_TRUE(pel3dll::ReleaseTable(holder, 0).ok);
  };
  INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(502.0)));
  check(inv, "order");
  CLIENT c;
  ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)));
  check(c, "client");
}

// A document table that refuses a row stops the invoice: told, not sent,
// not marked invoiced; in a one-job run the whole job stays unprinted.
TEST_F(InvoicePrint, AnInvoiceItsTablesCannotHoldIsToldNotSentAndNotMarked) {
  PlainOrder();
  for (const char* table : {"OECUT.DBF", "OEITEM.DBF", "OESERV.DBF"}) {
    glass_testing::RefusedTable refused(table);
    sent_.clear();
    sink_.shown.clear();
    InvoicePrinter p = Printer();
    EXPECT_FALSE(p.PRINTONE(502, kPrint, true, false, false)) << table << ": not printed";
    EXPECT_TRUE(sent_.empty()) << table;
    EXPECT_TRUE(Invoiced(502).isBlank()) << table;
    EXPECT_EQ(ClientAmounts(), BookedAfterRetotal(502)) << table;
    ASSERT_FALSE(sink_.shown.empty()) << table;
    EXPECT_EQ(sink_.shown.back().rfind("Invoice 502 Not Printed - ", 0), 0u) << sink_.shown.back();
  }
  App();
  const Date day = FirstOfThisMonth();
  AddOrder(601, {{"DELDATE", day.addDays(-1)}, {"BAL", 10.0}});
  for (const bool oneJob : {false, true}) {
    glass_testing::RefusedTable refused("OECUT.DBF");
    sent_.clear();
    InvoicePrinter p = Printer();
    EXPECT_EQ(p.PRINTBULK(kPrint, oneJob), 0) << oneJob;
    EXPECT_TRUE(sent_.empty()) << oneJob;
    EXPECT_TRUE(Invoiced(601).isBlank()) << oneJob;
  }
}

// A re-print whose services cannot be read is told, is no duplicate and
// is not counted as printed, from the printer and from the dialogs.
TEST_F(InvoicePrint, ARePrintBesideAHeldTableIsToldAndNotCountedPrinted) {
  App();
  PlainOrder();
  {
    InvoicePrinter p = Printer();
    ASSERT_TRUE(p.PRINTONE(502, kPrint, true, false, false));
  }
  ASSERT_FALSE(Invoiced(502).isBlank());
  INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(502.0)));
  const uint32_t rec = inv.recNo();
  inv.close();
  sent_.clear();
  sink_.shown.clear();
  {
    const glass_testing::UnreadableTable held("DELSERV.DBF");
    InvoicePrinter p = Printer();
    EXPECT_FALSE(p.PRINTONE(502, kPrint, false, true, false));
  }
  {
    const glass_testing::UnreadableTable held("DELSERV.DBF");
    DEBTORINVOICEONE one(nullptr, 0, 502);
    one.printer.send = Printer().send;
    one.PRINTBUTTON();
    EXPECT_EQ(one.lastPrinted(), 0);
  }
  {
    const glass_testing::UnreadableTable held("DELSERV.DBF");
    DEBTORINVOICETAG tag(nullptr, 0, {rec});
    tag.printer.send = Printer().send;
    tag.PRINTBUTTON();
    EXPECT_EQ(tag.lastPrinted(), 0);
  }
  EXPECT_TRUE(sent_.empty());
  EXPECT_TRUE(HistoryTexts().empty()) << "no duplicate recorded";
  ASSERT_EQ(sink_.shown.size(), 3u);
  for (const std::string& told : sink_.shown) {
    EXPECT_EQ(told.rfind("Invoice 502 Not Printed - ", 0), 0u) << told;
    EXPECT_NE(told.find("DELSERV"), std::string::npos) << told;
  }
}

// A table of the run moved out of the folder (deleted by hand, left out of
// a restore): nothing is printed or marked, and the run names the table as
// missing, rather than invoice the orders without their services or tax.
TEST_F(InvoicePrint, ARunBesideATableMissingFromTheFolderPrintsNothingNamingIt) {
  App();
  AddOrder(510, {{"DELDATE", FirstOfThisMonth().addDays(-1)}, {"BAL", 0.0}});
  for (const char* table : {"DELSERV", "GLASS", "DELIVERY", "CLIENT", "INVOICE"}) {
    SCOPED_TRACE(table);
    const glass_testing::MissingTable gone(folder_.path(), std::string(table) + ".DBF");
    const std::map<std::string, std::string> before = glass_testing::FolderTableFiles(folder_.path());
    sink_.shown.clear();
    sent_.clear();
    InvoicePrinter p = Printer();
    EXPECT_EQ(p.PRINTBULK(kPrint, false), 0);
    EXPECT_TRUE(sent_.empty());
    ASSERT_FALSE(sink_.shown.empty());
    EXPECT_NE(sink_.shown.back().find("File : " + std::string(table) +
                                      " Is Missing From The Data Folder - Run glass-setup --check"),
              std::string::npos)
        << sink_.shown.back();
    EXPECT_EQ(glass_testing::ChangedTableFiles(before, folder_.path()), std::vector<std::string>{});
  }
  EXPECT_TRUE(Invoiced(510).isBlank());
  InvoicePrinter p = Printer();
  EXPECT_EQ(p.PRINTBULK(kPrint, false), 1) << "every table back";
}

TEST_F(InvoicePrint, AnUnknownOrderIsToldAndNothingIsSent) {
  InvoicePrinter p = Printer();
  EXPECT_FALSE(p.PRINTONE(999, kPrint, true, false, false));
  EXPECT_EQ(sink_.shown, (std::vector<std::string>{"Invoice 999 Not Found"}));
  EXPECT_TRUE(sent_.empty());
}

TEST_F(InvoicePrint, TheInvoiceRendersToAPdfWithItsLinesAndTotals) {
  PlainOrder();
  pel3dll::SetRptPath(folder_.path());
  pel3dll::SetTempPath(folder_.path());
  fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repinv.rpt", folder_.path() + "repinv.rpt",
                fs::copy_options::overwrite_existing);
  App();
  InvoicePrinter p;
  EXPECT_TRUE(p.PRINTONE(502, kPdfOnly, false, false, false));
  const std::string pdf = folder_.path() + "Inv502.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << (sink_.shown.empty() ? "" : sink_.shown.front());
  EXPECT_EQ(sink_.shown.back(), pdf + " Created!");
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt' 2>/dev/null").c_str()), 0);
  std::ifstream in(pdf + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  for (const char* shown :
       {"TAX INVOICE", "Invoice: 502", "SMITH GLAZING", "9 Client Rd", "Polish", "CLEAR FLOAT", "Delivery:     10.00"})
    EXPECT_NE(text.str().find(shown), std::string::npos) << shown << " in:\n" << text.str();
}

// An invoice printed to the "PDF file" printer, alone or in the run, whose
// file cannot be written whole (a full disk, a folder no file can be made
// in): told why, the order not marked invoiced, no duplicate line, no file.
TEST_F(InvoicePrint, AnInvoiceWhoseFileCannotBeWrittenMarksNothing) {
  const Date day = FirstOfThisMonth();
  PlainOrder();
  AddOrder(510, {{"DELDATE", day.addDays(-1)}, {"BAL", 0.0}});
  AddOrder(515, {{"PRINTEDI", day.addDays(-20)}});  // invoiced before: a re-print
  InProductionOrder(520);
  folder_.Create(peldll::Reports::Description());
  ASSERT_TRUE(glass_testing::LayoutsPrintToPdfFile(folder_.path(), {"repinv.rpt"}, "Invoice"));
  App();
  const std::string temp = folder_.path() + "temp/";
  fs::create_directory(temp);
  const std::string locked = glass_testing::FolderThatCannotBeWritten(folder_.path() + "locked");
  const auto pdfs = [](const std::string& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (e.path().extension() == ".pdf") ++n;
    return n;
  };
  struct Case {
    const char* name;
    bool full, lockedFolder;
    bool run;          // the invoice run, else order 502 and the re-print of 515
    bool asDelivered;  // order 520 printed as delivered
  } cases[] = {
      {"an invoice, a full disk", true, false, false, false},
      {"an invoice, a folder that cannot be written", false, true, false, false},
      {"an invoice marked as delivered, a full disk", true, false, false, true},
      {"an invoice marked as delivered, a folder that cannot be written", false, true, false, true},
      {"the run, a full disk", true, false, true, false},
      {"the run, a folder that cannot be written", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.lockedFolder && locked.empty()) continue;  // no such folder on this machine
    pel3dll::SetTempPath(c.lockedFolder ? locked : temp);
    InvoicePrinter p;
    p.processDate = day;
    const InvoiceSend send = p.send;
    if (c.full)
      p.send = [send](const std::string& layout, int kind, const runtime::Array& heads, const std::string& pdf,
                      bool filePdf) {
        const glass_testing::NoRoom full;
        return send(layout, kind, heads, pdf, filePdf);
      };
    sink_.shown.clear();
    if (c.run) {
      EXPECT_EQ(p.PRINTBULK(kPrint, false), 0) << "none came out";
    } else if (c.asDelivered) {
      (void)p.PRINTONE(520, kPrint, true, false, true);
      EXPECT_EQ(Delivery(520), "||2") << "tagged delivered without its invoice";
      EXPECT_TRUE(Invoiced(520).isBlank());
    } else {
      (void)p.PRINTONE(502, kPrint, true, false, false);
      (void)p.PRINTONE(515, kPrint, true, false, false);
    }
    EXPECT_TRUE(Invoiced(502).isBlank());
    EXPECT_TRUE(Invoiced(510).isBlank());
    EXPECT_TRUE(HistoryTexts().empty()) << "no duplicate printed";
    ASSERT_FALSE(sink_.shown.empty()) << "told";
    EXPECT_EQ(sink_.shown.back().rfind("Unable To Print - Cannot write ", 0), 0u) << sink_.shown.back();
    EXPECT_EQ(pdfs(temp), 0) << "no empty file left";
  }
}

// An invoice printed as delivered shows the order as its tag leaves it and
// is tagged only once it went out: a preview or a print that went tags it,
// a send that failed leaves the order, its line and its service as they were.
TEST_F(InvoicePrint, AnInvoicePrintedAsDeliveredIsTaggedOnlyOnceItWentOut) {
  App();
  struct Case {
    const char* what;
    int kind;
    bool sendOk;
    std::string delivery;  // Delivery() afterwards
    bool invoiced;
  };
  const std::string today = runtime::DTOS(Date::Today());  // the invoice date the tag takes
  const Case cases[] = {
      {"print", kPrint, true, today + "|" + today + "|2", true},
      {"preview", kPreview, true, today + "|" + today + "|2", false},
      {"layout missing", kPrint, false, "||2", false},
  };
  double number = 530;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double order = ++number;
    InProductionOrder(order);
    sent_.clear();
    sendOk_ = c.sendOk;
    InvoicePrinter p = Printer();
    EXPECT_EQ(p.PRINTONE(static_cast<int>(order), c.kind, true, false, true), c.sendOk) << "true once it came out";
    EXPECT_EQ(sent_.size(), 1u);
    EXPECT_EQ(Delivery(order), c.delivery);
    EXPECT_EQ(!Invoiced(order).isBlank(), c.invoiced);
    DELSERV s;
    ASSERT_TRUE(s.setOrder("DELSERV") && s.seek(Value(runtime::Str(order * 10, 8)), true));
    EXPECT_EQ(s.fieldGet("ACTUAL").date().isBlank(), c.delivery == "||2") << "the service's date goes with its line";
    // The document was filled from the tagged line: two pieces delivered of three.
    xbase::Table services;
    ASSERT_TRUE(services.open(report_ + "OESERV.DBF").ok());
    ASSERT_TRUE(services.goTop() && !services.eof());
    EXPECT_EQ(Col(services, "UNITS"), 2.0);
  }
  // Another workstation's print holds the report folder: told, and the order
  // is left as it was rather than tagged for an invoice that never printed.
  const double order = ++number;
  InProductionOrder(order);
  sent_.clear();
  sink_.shown.clear();
  {
    glass_testing::InvoiceHeldElsewhere other;
    ASSERT_TRUE(other.holding());
    InvoicePrinter p = Printer();
    EXPECT_FALSE(p.PRINTONE(static_cast<int>(order), kPrint, true, false, true));
  }
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(sink_.shown, std::vector<std::string>{kInvoiceTurnRefusedText});
  EXPECT_EQ(Delivery(order), "||2");
}

// The order confirmation renders through its own layout into its own file,
// and marks nothing.
TEST_F(InvoicePrint, TheConfirmationRendersToItsPdfAndMarksNothing) {
  PlainOrder();
  pel3dll::SetRptPath(folder_.path());
  pel3dll::SetTempPath(folder_.path());
  fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repordcon.rpt", folder_.path() + "repordcon.rpt",
                fs::copy_options::overwrite_existing);
  App();
  InvoicePrinter p;
  p.SETFORORDERCONFIMATION();
  EXPECT_TRUE(p.PRINTONE(502, kPdfOnly, false, false, false));
  const std::string pdf = folder_.path() + "Conf502.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << (sink_.shown.empty() ? "" : sink_.shown.front());
  EXPECT_FALSE(fs::exists(folder_.path() + "Inv502.pdf"));
  EXPECT_TRUE(Invoiced(502).isBlank());
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt' 2>/dev/null").c_str()), 0);
  std::ifstream in(pdf + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  for (const char* shown : {"502", "SMITH GLAZING", "CLEAR FLOAT", "Deliver To:"})
    EXPECT_NE(text.str().find(shown), std::string::npos) << shown << " in:\n" << text.str();
}

TEST_F(InvoicePrint, ARunInvoicesTheOrdersDueByTheProcessDateAndARePrintMarksNothing) {
  const Date day = FirstOfThisMonth();
  AddOrder(510, {{"DELDATE", day.addDays(-1)}, {"BAL", 0.0}});
  AddOrder(511, {{"DELDATE", day.addDays(4)}});                       // delivered after the date
  AddOrder(512, {{"DELDATE", day}, {"NCRREF", 3.0}});                 // a remake: marked, not printed
  AddOrder(513, {{"DELDATE", day}, {"COMPLETED", true}});             // completed
  AddOrder(514);                                                      // not delivered
  AddOrder(515, {{"DELDATE", day}, {"PRINTEDI", day.addDays(-20)}});  // invoiced in the range
  struct Step {
    const char* what;
    bool reprint, oneJob;
    int printed;
    std::vector<std::string> sent;
  };
  const Step steps[] = {
      {"the run", false, false, 1, {"repinv|2|"}},
      {"again: nothing left", false, false, 0, {}},
      {"re-print of the month, one job", true, true, 3, {"repinv|2|"}},
  };
  for (const Step& st : steps) {
    sent_.clear();
    InvoicePrinter p = Printer();
    p.reprint = st.reprint;
    if (st.reprint) p.rangeStart = FirstOfThisMonth().addDays(-21);
    EXPECT_EQ(p.PRINTBULK(kPrint, st.oneJob), st.printed) << st.what;
    EXPECT_EQ(sent_, st.sent) << st.what;
    EXPECT_EQ(Invoiced(510), day) << st.what;
    EXPECT_EQ(Invoiced(512), day) << st.what;
    for (double untouched : {511.0, 513.0, 514.0}) EXPECT_TRUE(Invoiced(untouched).isBlank()) << st.what << untouched;
    EXPECT_EQ(Invoiced(515), day.addDays(-20)) << st.what;
  }
  // The one job holds the invoices in the range and the completed order
  // delivered but never invoiced; the remake is never printed.
  xbase::Table cut;
  ASSERT_TRUE(cut.open(report_ + "OECUT.DBF").ok());
  std::vector<double> orders;
  for (cut.goTop(); !cut.eof(); cut.skip()) orders.push_back(Col(cut, "ORDER"));
  std::sort(orders.begin(), orders.end());
  EXPECT_EQ(orders, (std::vector<double>{510, 513, 515}));
}

// A run that finds no order to issue says so once, whatever it was asked
// to do; one stopped by the user, refused before its walk, or with an order
// to issue says only what happened.
TEST_F(InvoicePrint, ARunWithNothingToInvoiceSaysSoOnce) {
  App();
  const Date day = FirstOfThisMonth();
  AddOrder(511, {{"DELDATE", day.addDays(4)}});                       // delivered after the date
  AddOrder(513, {{"DELDATE", day}, {"COMPLETED", true}});             // completed
  AddOrder(514);                                                      // not delivered
  AddOrder(515, {{"DELDATE", day}, {"PRINTEDI", day.addDays(-20)}});  // invoiced before
  const std::vector<std::string> nothing{"No Invoices To Print"};
  struct Case {
    const char* what;
    int kind;
    bool oneJob, emailsOnly;
  } cases[] = {
      {"print", kPrint, false, false},          {"print, one job", kPrint, true, false},
      {"preview", kPreview, false, false},      {"e-mail", kEmailPdf, false, false},
      {"e-mails only", kEmailPdf, false, true},
  };
  for (const Case& c : cases) {
    sink_.shown.clear();
    sent_.clear();
    InvoicePrinter p = Printer();
    EXPECT_EQ(p.PRINTBULK(c.kind, c.oneJob, 0, c.emailsOnly), 0) << c.what;
    EXPECT_EQ(sink_.shown, nothing) << c.what;
    EXPECT_TRUE(sent_.empty()) << c.what;
  }
  {
    sink_.shown.clear();
    InvoicePrinter p = Printer();
    (void)p.PRINTBULK(kPrint, false, 0, false, [](const std::string&) { return false; });
    EXPECT_TRUE(sink_.shown.empty()) << "stopped by the user: what was not reached is not known";
  }
  {
    const glass_testing::UnreadableTable held("INVOICE.DBF");
    sink_.shown.clear();
    InvoicePrinter p = Printer();
    EXPECT_EQ(p.PRINTBULK(kPrint, false), 0);
    ASSERT_EQ(sink_.shown.size(), 1u) << "told once";
    EXPECT_EQ(sink_.shown.front().rfind("Invoices Not Printed - ", 0), 0u) << sink_.shown.front();
  }
  AddOrder(510, {{"DELDATE", day.addDays(-1)}, {"BAL", 0.0}});
  sink_.shown.clear();
  InvoicePrinter p = Printer();
  EXPECT_EQ(p.PRINTBULK(kPrint, false), 1);
  EXPECT_TRUE(sink_.shown.empty());
  // Through the dialog's Print: the same words, once.
  sink_.shown.clear();
  DEBTORINVOICE dialog(nullptr, 0);
  dialog.printer.send = Printer().send;
  dialog.PDATE->setValue(Value(day));
  dialog.PRINTBUTTON();
  EXPECT_EQ(dialog.lastPrinted(), 0);
  EXPECT_EQ(sink_.shown, nothing);
}

// The re-print range and the process date typed as no date: told in words,
// nothing printed, the dialog open and the date focused.
TEST_F(InvoicePrint, ARePrintRangeThatIsNoDateIsRefused) {
  App();
  const Date day = FirstOfThisMonth();
  AddOrder(520, {{"DELDATE", day}, {"PRINTEDI", day}});
  for (const char* field : {"PDATESTART", "PDATE"}) {
    // "250" as the date's mask shows it.
    for (const char* typed : {"32/13/2026", "25/0/", "29/02/2027"}) {
      SCOPED_TRACE(std::string(field) + " " + typed);
      DEBTORINVOICESREPRINT dialog(nullptr, 0);
      dialog.printer.send = Printer().send;
      dialog.PDATESTART->setValue(Value(day.addDays(-5)));
      dialog.PDATE->setValue(Value(day.addDays(5)));
      auto* edit = std::string(field) == "PDATE" ? dialog.PDATE : dialog.PDATESTART;
      edit->setText(typed);
      sink_.shown.clear();
      sent_.clear();
      dialog.PRINTBUTTON();
      EXPECT_EQ(sink_.shown,
                (std::vector<std::string>{std::string("Not A Date: ") + typed + " - Dates Are dd/mm/yyyy"}));
      EXPECT_TRUE(sent_.empty()) << "nothing printed";
      EXPECT_EQ(dialog.result(), 0) << "the dialog stays";
      EXPECT_EQ(dialog.focusWidget(), edit);
    }
  }
}

// An order another workstation holds while the run marks it is printed,
// tried again, and named as printed but not marked, in one job as in many.
TEST_F(InvoicePrint, ABulkRunNamesAnOrderHeldElsewhereAsPrintedNotMarked) {
  App();
  const Date day = FirstOfThisMonth();
  double number = 800;
  for (const bool oneJob : {false, true}) {
    const double order = ++number;
    AddOrder(order, {{"DELDATE", day.addDays(-1)}, {"BAL", 10.0}});
    INVOICE holder;
    ASSERT_TRUE(holder.setOrder("IORDER") && holder.seek(Value(order)));
    ASSERT_TRUE(pel3dll::TryLock(holder, pel3dll::LockKind::kRecord, false)) << oneJob;
    sent_.clear();
    InvoicePrinter p = Printer();
    EXPECT_EQ(p.PRINTBULK(kPrint, oneJob), 1) << oneJob;
    EXPECT_EQ(sent_.size(), 1u) << oneJob;
    EXPECT_TRUE(Invoiced(order).isBlank()) << oneJob;
    EXPECT_EQ(p.notMarked, std::vector<int>{static_cast<int>(order)}) << oneJob;
    // Out of the next case's run.
    ASSERT_TRUE(holder.fieldPut("DELDATE", Value(Date())));
    ASSERT_TRUE(holder.table().commit().ok());
    ASSERT_TRUE(pel3dll::ReleaseTable(holder, 0).ok);
  }
}

// An order whose re-total is refused (a line it must re-price held on
// another workstation) prints with the figures it has, is told, and is
// never marked invoiced: not by the run, nor by a mark tried again later,
// nor by the one job, nor by the single print.
TEST_F(InvoicePrint, AnOrderWhoseReTotalFailedIsPrintedButNotMarked) {
  App();
  PlainOrder();  // its line's stored amounts are stale: the re-total re-prices it
  {
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(502.0)));
    pel2dll::RecordEdit edit(inv, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit.put("DELDATE", Value(FirstOfThisMonth().addDays(-1))) && edit.commit());
  }
  DELIVERY holder;
  ASSERT_TRUE(holder.setOrder("DORDER") && holder.seek(Value(502.0)));
  ASSERT_TRUE(pel3dll::TryLock(holder, pel3dll::LockKind::kRecord, false));
  for (const bool oneJob : {false, true}) {
    SCOPED_TRACE(oneJob ? "one job" : "a job each");
    sent_.clear();
    sink_.shown.clear();
    InvoicePrinter p = Printer();
    EXPECT_EQ(p.PRINTBULK(kPrint, oneJob), 1);
    EXPECT_EQ(sent_.size(), 1u);
    EXPECT_TRUE(Invoiced(502).isBlank()) << "marked invoiced without its re-total";
    EXPECT_EQ(p.notMarked, std::vector<int>{502});
    EXPECT_EQ(ClientAmounts(), std::make_pair(300.0, 0.0));
    EXPECT_FALSE(sink_.shown.empty()) << "the failed re-total is told";
  }
  InvoicePrinter p = Printer();
  EXPECT_TRUE(p.PRINTONE(502, kPrint, true, false, false));
  EXPECT_TRUE(Invoiced(502).isBlank());
  ASSERT_TRUE(pel3dll::ReleaseTable(holder, 0).ok);
  // Free again: the run balances, prints and invoices it.
  InvoicePrinter again = Printer();
  EXPECT_EQ(again.PRINTBULK(kPrint, false), 1);
  EXPECT_EQ(Invoiced(502), FirstOfThisMonth());
}

// An order whose re-total is refused because another workstation's run holds
// it, and which that run invoices while this one prints it, is that run's:
// named as invoiced elsewhere and not counted here, never as printed but not
// marked (which would have it invoiced again).
TEST_F(InvoicePrint, AnOrderInvoicedElsewhereWhileThisRunWasRefusedItsReTotalIsNotCountedHere) {
  App();
  PlainOrder();
  const Date day = FirstOfThisMonth();
  {
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(502.0)));
    pel2dll::RecordEdit edit(inv, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit.put("DELDATE", Value(day.addDays(-1))) && edit.commit());
  }
  DELIVERY holder;  // the other run's re-total of the same order
  ASSERT_TRUE(holder.setOrder("DORDER") && holder.seek(Value(502.0)));
  ASSERT_TRUE(pel3dll::TryLock(holder, pel3dll::LockKind::kRecord, false));
  InvoicePrinter p = Printer();
  const InvoiceSend send = p.send;
  p.send = [&](const std::string& layout, int kind, const runtime::Array& heads, const std::string& pdf, bool file) {
    INVOICE other;  // the other run marks it while this one prints
    EXPECT_TRUE(other.setOrder("IORDER") && other.seek(Value(502.0)));
    EXPECT_EQ(accounts::BookInvoice(other, day), accounts::InvoiceBooking::kBooked);
    return send(layout, kind, heads, pdf, file);
  };
  EXPECT_EQ(p.PRINTBULK(kPrint, false), 0);
  EXPECT_EQ(sent_.size(), 1u);
  EXPECT_TRUE(p.notMarked.empty());
  EXPECT_EQ(p.invoicedElsewhere, std::vector<int>{502});
  EXPECT_EQ(Invoiced(502), day);
  ASSERT_TRUE(pel3dll::ReleaseTable(holder, 0).ok);
}

// Only a run that reached the printer invoices its orders: a preview, or a
// send that failed (the layout missing), marks none, also in one job; one
// that did not come out is not counted as printed.
TEST_F(InvoicePrint, ABulkRunMarksOnlyWhatItPrinted) {
  App();
  const Date day = FirstOfThisMonth();
  struct Case {
    const char* what;
    int kind;
    bool oneJob, sendOk, marked;
    int printed;
  };
  const Case cases[] = {
      {"preview", kPreview, false, true, false, 1},
      {"preview, one job", kPreview, true, true, false, 1},
      {"layout missing", kPrint, false, false, false, 0},
      {"layout missing, one job", kPrint, true, false, false, 0},
      {"print", kPrint, false, true, true, 1},
      {"print, one job", kPrint, true, true, true, 1},
  };
  double number = 600;
  for (const Case& c : cases) {
    const double order = ++number;
    AddOrder(order, {{"DELDATE", day.addDays(-1)}, {"BAL", 10.0}});
    sent_.clear();
    sendOk_ = c.sendOk;
    InvoicePrinter p = Printer();
    EXPECT_EQ(p.PRINTBULK(c.kind, c.oneJob), c.printed) << c.what;
    EXPECT_EQ(sent_.size(), 1u) << c.what;
    EXPECT_EQ(!Invoiced(order).isBlank(), c.marked) << c.what;
    if (!c.marked) {
      INVOICE inv;
      ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
      ASSERT_TRUE(inv.table().lockRecord(inv.recNo()));  // the next case leaves it alone
      ASSERT_TRUE(inv.fieldPut("DELDATE", Value(Date())));
      ASSERT_TRUE(inv.table().commit().ok());
      inv.table().unlockRecord(inv.recNo());
    }
  }
  // Through the dialog's Preview.
  AddOrder(700, {{"DELDATE", day.addDays(-1)}, {"BAL", 10.0}});
  sendOk_ = true;
  DEBTORINVOICE dialog(nullptr, 0);
  dialog.printer.send = Printer().send;
  dialog.PDATE->setValue(Value(day));
  dialog.PREVIEWBUTTON();
  EXPECT_TRUE(Invoiced(700).isBlank()) << "Preview invoices nothing";
  dialog.PRINTBUTTON();
  EXPECT_EQ(Invoiced(700), day);
}

TEST_F(InvoicePrint, TheTagDialogInvoicesTheSelectedOrdersAndTheSingleOrderDialogMarksNothing) {
  App();
  PlainOrder();
  AddOrder(520, {{"BAL", 0.0}});
  INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(502.0)));
  const uint32_t rec = inv.recNo();
  {
    DEBTORINVOICEONE one(nullptr, 0, 502);
    one.printer.send = Printer().send;
    EXPECT_EQ(one.windowTitle().toStdString(), "Print Debtor Invoices");
    EXPECT_FALSE(one.BULKBOX->isVisibleTo(&one));
    EXPECT_TRUE(one.PREVIEWEMAIL->isVisibleTo(&one));
    one.PRINTBUTTON();
    EXPECT_EQ(one.lastPrinted(), 1);
  }
  EXPECT_TRUE(Invoiced(502).isBlank()) << "the single-order dialog never marks";
  // Not today, the dialog's own date, and not ahead of it.
  const Date tagged = Date::Today().addDays(-2);
  {
    DEBTORINVOICETAG tag(nullptr, 0, {rec});
    tag.printer.send = Printer().send;
    tag.PDATE->setValue(Value(tagged));
    EXPECT_EQ(tag.windowTitle().toStdString(), "Tag And Print Selected Debtor Orders");
    EXPECT_EQ(tag.TEXT1->text().toStdString(), "Selected Orders Will Be Tagged And Printed.");
    EXPECT_FALSE(tag.MARKDUPLICATE->isVisibleTo(&tag));
    tag.PRINTBUTTON();
    EXPECT_EQ(tag.lastPrinted(), 1);
  }
  EXPECT_EQ(Invoiced(502), tagged);
  EXPECT_TRUE(Invoiced(520).isBlank()) << "not selected";
  EXPECT_EQ(sent_, (std::vector<std::string>{"repinv|2|Inv502.pdf", "repinv|2|Inv502.pdf"}));
}

TEST_F(InvoicePrint, TheRePrintDialogReissuesTheRangeAsDuplicatesAndMarksNothing) {
  App();
  const Date day = FirstOfThisMonth();
  AddOrder(530, {{"DELDATE", day.addDays(-9)}, {"PRINTEDI", day.addDays(-5)}});
  AddOrder(531, {{"DELDATE", day.addDays(-9)}, {"PRINTEDI", day.addDays(-15)}});  // before the range
  DEBTORINVOICESREPRINT dialog(nullptr, 0);
  dialog.printer.send = Printer().send;
  EXPECT_TRUE(dialog.MARKDUPLICATE->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.PDATESTART->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.TEXT1->text().toStdString(),
            "All invoices previously invoiced between the dates will be re-printed.");
  dialog.PDATE->setValue(Value(day));
  dialog.PDATESTART->setValue(Value(day.addDays(-7)));
  dialog.MARKDUPLICATE->setChecked(true);
  dialog.PRINTBUTTON();
  EXPECT_EQ(dialog.lastPrinted(), 1);
  EXPECT_EQ(Invoiced(530), day.addDays(-5)) << "a re-print marks nothing";
  xbase::Table cut;
  ASSERT_TRUE(cut.open(report_ + "OECUT.DBF").ok());
  cut.goTop();
  EXPECT_EQ(Col(cut, "ORDER"), 530);
  EXPECT_EQ(Col(cut, "TYPE"), 1) << "marked duplicate";
}

// Two workstations with report folders of their own running the invoice
// run over the same due orders at once, many rounds (200 where the disk
// lets them, 20 at least), with the machine kept busy meanwhile so that
// either run may stall at any point: every order is printed by one run and
// invoiced once, its balance moved once, and an order invoiced by the other
// run is never listed as printed but not marked.
TEST_F(InvoicePrint, TwoRunsAtOnceInvoiceEachOrderOnce) {
  pel3dll::SetLockPause([](int) { ::usleep(2000); });
  const Date day = FirstOfThisMonth();
  constexpr int kOrders = 6;
  double expected = 0;
  const glass_testing::BusyMachine busy(8, folder_.path());
  for (glass_testing::TimedRounds rounds(20, 200); rounds.next();) {
    const int round = rounds.round();
    SCOPED_TRACE(round);
    for (int n = 0; n < kOrders; ++n) {
      const double order = 10000 + round * 10 + n;
      AddOrder(order, {{"DELDATE", day}});
      AddItem({{"ORDER", order},
               {"DELREF", order},
               {"PRODUCTREF", 2.0},
               {"TRANTYPE", 3.0},
               {"PIECES", 1.0},
               {"METRES", 1.0},
               {"DEBIT", 10.0 + n},
               {"NETT", 10.0 + n},
               {"COST", 10.0 + n}});
    }
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> pids;
    for (int w = 0; w < 2; ++w) {
      std::fflush(nullptr);
      const pid_t pid = ::fork();
      if (pid == 0) {
        pel2dll::SetMessageSink(nullptr);
        const std::string rep = folder_.path() + "rep" + std::to_string(w) + "/";
        fs::create_directories(rep);
        pel3dll::SetRepPath(rep);
        char c;
        (void)::read(go[0], &c, 1);
        InvoicePrinter p = Printer();
        const int printed = p.PRINTBULK(kPrint, false);
        std::ofstream(folder_.path() + "run" + std::to_string(w))
            << printed << " " << p.invoicedElsewhere.size() << " " << p.notMarked.size() << " " << sent_.size();
        ::_exit(0);
      }
      pids.push_back(pid);
    }
    EXPECT_EQ(::write(go[1], "gg", 2), 2);
    int printed = 0, skipped = 0, notMarked = 0, documents = 0;
    for (size_t w = 0; w < pids.size(); ++w) {
      int status = 0;
      EXPECT_EQ(::waitpid(pids[w], &status, 0), pids[w]);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      int p = -1, k = -1, m = -1, d = -1;
      std::ifstream(folder_.path() + "run" + std::to_string(w)) >> p >> k >> m >> d;
      printed += p;
      skipped += k;
      notMarked += m;
      documents += d;
    }
    ::close(go[0]);
    ::close(go[1]);
    ASSERT_EQ(documents, kOrders) << "each order's invoice sent to the printer by one run";
    ASSERT_EQ(printed, kOrders) << "each order counted once";
    EXPECT_LE(skipped, kOrders);
    EXPECT_EQ(notMarked, 0) << "every order printed was invoiced";
    INVOICE inv;
    for (inv.goTop(); !inv.eof(); inv.skip()) {
      EXPECT_FALSE(inv.fieldGet("PRINTEDI").date().isBlank());
      if (Col(inv.table(), "ORDER") >= 10000 + round * 10) expected += Col(inv.table(), "COST");
    }
    ASSERT_NEAR(ClientAmounts().second, expected, 0.001) << "each balance moved once";
  }
}

// Two workstations running the invoice run at once over one report data
// folder, over one client and over many, three rounds each: every due order
// is billed by exactly one run, each printed document holds the order it was
// printed for, no run tells a document not printed, and each balance moves
// once. The second run waits for the first's turn of the document tables
// and says so.
TEST_F(InvoicePrint, TwoRunsOverOneReportFolderBillEachDueOrderOnce) {
  pel3dll::SetLockPause([](int) { ::usleep(2000); });
  const Date day = FirstOfThisMonth();
  constexpr int kOrders = 30;
  for (int ref = 2; ref <= 10; ++ref) {
    CLIENT c;
    AddTo(c, {{"CLIENTREF", double(ref)}, {"SEARCHNAME", "CLIENT " + std::to_string(ref)}, {"STREET1", "1 Rd"}});
  }
  const auto current = [] {
    COMPANYPARENT c;
    double sum = 0;
    for (c.goTop(); !c.eof(); c.skip()) sum += c.BucketValue(COMPANYPARENT::Bucket::kCCurrent);
    return sum;
  };
  double expected = current();
  int waited = 0;
  for (const int clients : {1, 10}) {
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(std::to_string(clients) + " clients, round " + std::to_string(round));
      const int base = 2000 + clients * 1000 + round * 100;
      for (int n = 0; n < kOrders; ++n) {
        const double order = base + n;
        AddOrder(order, {{"DELDATE", day}, {"CLIENTREF", double(1 + n % clients)}});
        AddItem({{"ORDER", order},
                 {"DELREF", order},
                 {"PRODUCTREF", 2.0},
                 {"TRANTYPE", 3.0},
                 {"PIECES", 1.0},
                 {"METRES", 1.0},
                 {"DEBIT", 10.0 + n},
                 {"NETT", 10.0 + n},
                 {"COST", 10.0 + n}});
      }
      std::vector<pid_t> pids;
      for (int w = 0; w < 2; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
          const std::string out = folder_.path() + "run" + std::to_string(w);
          std::ofstream log(out);
          didodevo::testing::ShownSink told;
          pel2dll::SetMessageSink(&told);
          InvoicePrinter p = Printer();
          std::vector<int> documents;
          const std::string cut = report_ + "OECUT.DBF";
          p.send = [&](const std::string&, int, const runtime::Array&, const std::string&, bool) {
            xbase::Table t;
            if (!t.open(cut, {.shared = true, .readOnly = true}).ok() || !t.goTop() || t.eof()) return false;
            documents.push_back(static_cast<int>(Col(t, "ORDER")));
            ::usleep(1000);
            return true;
          };
          bool wait = false;
          const int printed = p.PRINTBULK(kPrint, false, 0, false, [&](const std::string& caption) {
            wait = wait || caption == kInvoiceTurnWaitText;
            return true;
          });
          log << printed << " " << wait << " " << told.shown.size();
          for (const int d : documents) log << " " << d;
          log << "\n";
          for (const std::string& t : told.shown) log << t << "\n";
          log.close();
          ::_exit(0);
        }
        pids.push_back(pid);
      }
      std::map<int, int> billed;
      int printed = 0;
      for (size_t w = 0; w < pids.size(); ++w) {
        int status = 0;
        EXPECT_EQ(::waitpid(pids[w], &status, 0), pids[w]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::ifstream in(folder_.path() + "run" + std::to_string(w));
        std::string first;
        std::getline(in, first);
        std::istringstream line(first);
        int p = -1, wait = 0, messages = -1;
        line >> p >> wait >> messages;
        printed += p;
        waited += wait;
        for (int d; line >> d;) ++billed[d];
        // A run that waited out the other's and found every order invoiced
        // says there was nothing to print; nothing else is told.
        for (std::string told; std::getline(in, told);)
          if (p != 0 || told != "No Invoices To Print") ADD_FAILURE() << "run " << w << " told: " << told;
      }
      EXPECT_EQ(printed, kOrders) << "each order printed by one run";
      for (int n = 0; n < kOrders; ++n) {
        EXPECT_EQ(billed[base + n], 1) << "order " << base + n << ": its document printed once";
        EXPECT_FALSE(Invoiced(base + n).isBlank()) << "order " << base + n << " billed by neither run";
      }
      EXPECT_EQ(billed.size(), static_cast<size_t>(kOrders)) << "no document of another order";
      INVOICE inv;
      for (inv.goTop(); !inv.eof(); inv.skip())
        if (Col(inv.table(), "ORDER") >= base) expected += Col(inv.table(), "COST");
      EXPECT_NEAR(current(), expected, 0.001) << "each balance moved once";
    }
  }
  std::printf("second runs that waited their turn: %d of 6\n", waited);
}

// After an invoice run, a fresh Balance Account of the client changes
// nothing: booking, invoicing and re-balancing use one measure.
TEST_F(InvoicePrint, AFreshBalanceAccountAfterARunChangesNothing) {
  const Date day = FirstOfThisMonth();
  AddOrder(540, {{"DELDATE", day}, {"COST", 1299.96}, {"STAX", 129.99}, {"BAL", 1429.95}});
  AddItem({{"ORDER", 540.0},
           {"DELREF", 54.0},
           {"PRODUCTREF", 2.0},
           {"TRANTYPE", 3.0},
           {"PIECES", 4.0},
           {"METRES", 4.0},
           {"DEBIT", 1299.96},
           {"NETT", 1299.96},
           {"COST", 324.99}});
  AddOrder(541, {{"DELDATE", day.addDays(5)}, {"COST", 40.0}, {"STAX", 4.0}, {"BAL", 44.0}});  // not due: stays booked
  AddItem({{"ORDER", 541.0},
           {"DELREF", 55.0},
           {"PRODUCTREF", 2.0},
           {"TRANTYPE", 3.0},
           {"PIECES", 1.0},
           {"METRES", 1.0},
           {"DEBIT", 40.0},
           {"NETT", 40.0},
           {"COST", 40.0}});
  const auto buckets = [] {
    COMPANYPARENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)));
    std::vector<double> out;
    for (int b = 0; b <= static_cast<int>(COMPANYPARENT::Bucket::kCOverdue2); ++b)
      out.push_back(c.BucketValue(static_cast<COMPANYPARENT::Bucket>(b)));
    return out;
  };
  const auto rebalance = [] {
    CLIENTPARENT clients;
    ASSERT_TRUE(clients.setOrder("CLREF") && clients.seek(Value(1.0)));
    ASSERT_TRUE(didodevo::clients::RebalanceClient(clients, Date::Today()));
  };
  rebalance();  // the account as its orders make it
  InvoicePrinter p = Printer();
  ASSERT_EQ(p.PRINTBULK(kPrint, false), 1);
  ASSERT_EQ(Invoiced(540), day);
  const std::vector<double> afterRun = buckets();
  EXPECT_NEAR(afterRun[static_cast<int>(COMPANYPARENT::Bucket::kBooked)], 40, 0.001) << "only the order not due";
  {
    // Owed: what the invoice asks (its gross total), so a payment in full
    // leaves the account at nothing.
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(540.0)));
    EXPECT_NEAR(afterRun[static_cast<int>(COMPANYPARENT::Bucket::kCCurrent)],
                inv.fieldGet("BAL").number() + inv.fieldGet("PAID").number(), 0.001);
  }
  rebalance();
  const std::vector<double> fresh = buckets();
  for (size_t b = 0; b < fresh.size(); ++b) EXPECT_NEAR(afterRun[b], fresh[b], 0.001) << "bucket " << b;
}

// A payment allocated before the invoice: the run moves it with the
// invoice, and a fresh Balance Account still changes nothing.
TEST_F(InvoicePrint, APaymentTakenBeforeTheInvoiceMovesWithIt) {
  const Date day = FirstOfThisMonth();
  AddOrder(540, {{"DELDATE", day}, {"COST", 1299.96}, {"STAX", 129.99}, {"BAL", 1429.95}});
  AddItem({{"ORDER", 540.0},
           {"DELREF", 54.0},
           {"PRODUCTREF", 2.0},
           {"TRANTYPE", 3.0},
           {"PIECES", 4.0},
           {"METRES", 4.0},
           {"DEBIT", 1299.96},
           {"NETT", 1299.96},
           {"COST", 324.99}});
  {
    PAYMENT p;
    ASSERT_TRUE(p.table().append());
    for (const auto& [c, v] : std::initializer_list<std::pair<const char*, Value>>{
             {"PAYREF", 77.0}, {"CLIENTREF", 1.0}, {"AMOUNT", 500.0}, {"ALLOCATED", 500.0}})
      ASSERT_TRUE(p.fieldPut(c, v)) << c;
    ASSERT_TRUE(p.table().commit().ok());
    p.table().unlock();
  }
  AddItem({{"ORDER", 540.0}, {"PAYREF", 77.0}, {"TRANTYPE", 1.0}, {"CREDIT", 500.0}});
  const auto buckets = [] {
    COMPANYPARENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)));
    std::vector<double> out;
    for (int b = 0; b <= static_cast<int>(COMPANYPARENT::Bucket::kCOverdue2); ++b)
      out.push_back(c.BucketValue(static_cast<COMPANYPARENT::Bucket>(b)));
    out.push_back(c.fieldGet("DEPOSIT").number());
    return out;
  };
  const auto rebalance = [] {
    CLIENTPARENT clients;
    ASSERT_TRUE(clients.setOrder("CLREF") && clients.seek(Value(1.0)));
    ASSERT_TRUE(didodevo::clients::RebalanceClient(clients, Date::Today()));
  };
  rebalance();  // the account as its order and payment make it
  InvoicePrinter p = Printer();
  ASSERT_EQ(p.PRINTBULK(kPrint, false), 1);
  ASSERT_EQ(Invoiced(540), day);
  const std::vector<double> afterRun = buckets();
  EXPECT_NEAR(afterRun[static_cast<int>(COMPANYPARENT::Bucket::kBooked)], 0, 0.001) << "nothing left booked";
  rebalance();
  const std::vector<double> fresh = buckets();
  for (size_t b = 0; b < fresh.size(); ++b) EXPECT_NEAR(afterRun[b], fresh[b], 0.001) << "bucket " << b;
}

// An invoice printed on a workstation running since before the default
// bank account was replaced on another carries the account as stored: the
// client pays into the account in use.
TEST_F(InvoicePrint, AnInvoiceCarriesTheBankAccountAsStoredOnAWorkstationStartedBefore) {
  struct Workstation : peldll::CorvanAppBase, didodevo::AppSettingsHolder {};
  folder_.Create(GCP::Description());
  folder_.Create(BANKACCOUNT::Description());
  {
    GCP gcp;
    AddTo(gcp, {{"DELREF", 100.0}});
    GLASS glass;
    AddTo(glass, {{"STAX1", 10.0}});
    BANKACCOUNT banks;
    AddTo(banks, {{"ACCREF", 1.0}, {"BSB", "111-111"}, {"ACCNUMBER", "11111111"}, {"ISDEFAULT", true}});
  }
  AddOrder(570);
  Workstation a;  // started before the change
  didodevo::NoteSettingsLoading(a);
  {
    BANKACCOUNT banks;
    a.settings.ABANKLIST = didodevo::BankList(banks, {});
  }
  const auto printed = [&] {
    (void)Assemble(570);
    xbase::Table cut;
    EXPECT_TRUE(cut.open(report_ + "OECUT.DBF").ok());
    cut.goTop();
    return Text(cut, "BSB") + " " + Text(cut, "ACCNUMBER");
  };
  EXPECT_EQ(printed(), "111-111 11111111");
  {
    BANKACCOUNT other;  // the save of Bank Accounts on workstation B
    ASSERT_TRUE(other.goTop());
    pel2dll::RecordEdit edit(other, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("BSB", Value(std::string("222-222"))) &&
                edit.put("ACCNUMBER", Value(std::string("22222222"))) && edit.commit());
  }
  EXPECT_EQ(printed(), "222-222 22222222");
}

// Print Invoices on a workstation started before the GST was changed on
// another, and on one started after: each invoice is issued at the rate in
// force, and the account owes what the invoice asks.
TEST_F(InvoicePrint, ARunAfterAGstChangeInvoicesAtTheRateInForceOnEveryWorkstation) {
  struct Workstation : peldll::CorvanAppBase, didodevo::AppSettingsHolder {};
  folder_.Create(GCP::Description());
  {
    GCP gcp;
    AddTo(gcp, {{"DELREF", 100.0}});
    GLASS glass;
    AddTo(glass, {{"STAX1", 10.0}});
  }
  const auto setGst = [](double rate) {
    GLASS glass;
    ASSERT_TRUE(glass.goTop());
    pel2dll::RecordEdit edit(glass, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("STAX1", rate) && edit.commit());
    peldll::SettingsSaved();  // as the settings window's save ends
  };
  const auto start = [] {
    auto w = std::make_unique<Workstation>();
    GLASS glass;
    didodevo::NoteSettingsLoading(*w);
    EXPECT_TRUE(glass.goTop());
    w->settings.NGST = glass.fieldGet("STAX1").number();
    return w;
  };
  const auto rebalance = [] {
    CLIENTPARENT clients;
    ASSERT_TRUE(clients.setOrder("CLREF") && clients.seek(Value(1.0)));
    ASSERT_TRUE(didodevo::clients::RebalanceClient(clients, Date::Today()));
  };
  const Date day = FirstOfThisMonth();
  for (const bool startedBefore : {true, false}) {
    SCOPED_TRACE(startedBefore ? "started before the change" : "started after it");
    const double order = startedBefore ? 560 : 561;
    AddOrder(order, {{"DELDATE", day}, {"COST", 127.0}, {"STAX", 12.70}, {"BAL", 139.70}});
    AddItem({{"ORDER", order},
             {"DELREF", order},
             {"PRODUCTREF", 2.0},
             {"TRANTYPE", 3.0},
             {"PIECES", 1.0},
             {"METRES", 1.0},
             {"DEBIT", 127.0},
             {"NETT", 127.0},
             {"COST", 127.0}});
    setGst(10);
    rebalance();
    std::unique_ptr<Workstation> a;
    if (startedBefore) a = start();
    setGst(15);  // on workstation B
    if (!startedBefore) a = start();
    InvoicePrinter p = Printer();
    ASSERT_EQ(p.PRINTBULK(kPrint, false), 1);
    ASSERT_EQ(Invoiced(order), day);
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    EXPECT_DOUBLE_EQ(inv.fieldGet("STAX").number(), 19.05);
    EXPECT_DOUBLE_EQ(inv.fieldGet("BAL").number(), 146.05);
    COMPANYPARENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)));
    const double current = c.BucketValue(COMPANYPARENT::Bucket::kCCurrent);
    rebalance();
    ASSERT_TRUE(c.seek(Value(1.0)));
    EXPECT_NEAR(c.BucketValue(COMPANYPARENT::Bucket::kCCurrent), current, 0.001) << "the account owes the invoices";
    a.reset();
  }
}

// Another program's change after a day's work, once every tag was found
// whole and kept so: the invoice run and Balance Account over it are
// refused naming the table, or give what the rows give.
class InvoicePrintBesideAnotherProgram : public InvoicePrint {
 protected:
  // Order 501, invoiced, with two goods items (the second with a service
  // line) and 20.00 of payment 70; order 502, due, with one item of two
  // service lines at a station and 30.00 of the payment.
  void DaysWork() {
    const Date day = FirstOfThisMonth();
    AddOrder(501, {{"DELDATE", day.addDays(-20)}, {"PRINTEDI", day.addDays(-20)}, {"COST", 90.0}, {"BAL", 79.0}});
    AddOrder(502, {{"DELDATE", day.addDays(-1)}, {"COST", 70.0}, {"BAL", 47.0}});
    const auto item = [](double order, double delref, double nett) {
      AddItem({{"ORDER", order},
               {"DELREF", delref},
               {"PRODUCTREF", 2.0},
               {"CUTFLAG", true},
               {"PIECES", 1.0},
               {"METRES", 1.0},
               {"DEBIT", nett},
               {"NETT", nett},
               {"COST", nett},
               {"TRANTYPE", 3.0}});
    };
    item(501, 11, 50);
    item(501, 12, 40);
    item(502, 21, 60);
    AddItem({{"ORDER", 501.0}, {"PAYREF", 70.0}, {"TRANTYPE", 1.0}, {"CREDIT", 20.0}});
    AddItem({{"ORDER", 502.0}, {"PAYREF", 70.0}, {"TRANTYPE", 1.0}, {"CREDIT", 30.0}});
    DELSERV s;
    AddTo(s, {{"DELREF", 12.0}, {"COMMENTS", "Polish"}, {"UNITS", 1.0}, {"COST", 5.0}});
    AddTo(s, {{"DELREF", 21.0}, {"COMMENTS", "Polish"}, {"UNITS", 1.0}, {"COST", 4.0}, {"STATIONREF", 20.0}});
    AddTo(s, {{"DELREF", 21.0}, {"COMMENTS", "Holes"}, {"UNITS", 2.0}, {"COST", 6.0}, {"STATIONREF", 30.0}});
  }
  // The record of file whose column holds value, the nth such (1-based).
  uint32_t RecordOf(const std::string& file, const char* column, double value, int nth = 1) {
    xbase::Table t;
    EXPECT_TRUE(t.open(Path(file), {.readOnly = true, .structuralIndex = false}).ok()) << file;
    for (uint32_t r = 1; r <= t.recCount(); ++r)
      if (t.goTo(r) && Col(t, column) == value && --nth == 0) return r;
    ADD_FAILURE() << "no " << column << " " << value << " in " << file;
    return 0;
  }
  // What column holds in record of file.
  double ValueAt(const std::string& file, uint32_t record, const char* column) {
    xbase::Table t;
    EXPECT_TRUE(t.open(Path(file), {.readOnly = true, .structuralIndex = false}).ok() && t.goTo(record)) << file;
    return Col(t, column);
  }
  std::string Path(const std::string& file) { return os::FindFileNoCase(folder_.path() + file); }
  // The run as Invoices' Print starts it: how many it printed, what it
  // sent and the last document's lines.
  glass_testing::SweepOutcome InvoiceRun() {
    sent_.clear();
    sink_.shown.clear();
    std::error_code ec;
    fs::remove(report_ + "OEITEM.DBF", ec);
    InvoicePrinter p = Printer();
    std::string out = std::to_string(p.PRINTBULK(kPrint, false)) + " printed";
    for (const std::string& s : sent_) out += "; sent " + s;
    if (fs::exists(report_ + "OEITEM.DBF"))
      for (const std::string& line : Lines()) out += "; line " + line;
    return {out, ""};
  }
  // Balance Account from the client list standing on the client's row (the
  // fixture's only one): done or not, and every balance of the account
  // after it.
  static glass_testing::SweepOutcome BalanceAccount() {
    std::string out;
    {
      CLIENTPARENT clients;
      if (!clients.goTo(1) || clients.eof()) return {"no client", ""};
      out =
          didodevo::clients::RebalanceClient(clients, didodevo::clients::AgedTrialBalanceDate()) ? "done" : "not done";
    }
    COMPANYPARENT c;
    if (!c.goTo(1) || c.eof()) return {out, ""};
    for (int b = 0; b <= static_cast<int>(COMPANYPARENT::Bucket::kCOverdue2); ++b)
      out += "|" + runtime::NTrim(c.BucketValue(static_cast<COMPANYPARENT::Bucket>(b)));
    return {out + "|deposit " + runtime::NTrim(c.fieldGet("DEPOSIT").number()), ""};
  }
  struct Command {
    const char* name;
    std::function<glass_testing::SweepOutcome()> run;
  };
  std::vector<Command> Commands() {
    return {{"the invoice run", [this] { return InvoiceRun(); }}, {"Balance Account", [] { return BalanceAccount(); }}};
  }
};

// An index put back in place (a damaged or older copy, `cp -p`: the same
// file, its times set back) lacking one entry of the due order, its
// version counters as they were.
TEST_F(InvoicePrintBesideAnotherProgram, AnIndexPutBackLackingAnEntryWithItsCountersAndTimesAsTheyWere) {
  DaysWork();
  struct Case {
    const char* table;
    const char* cdx;
    const char* tag;
    const char* column;
    double value;
    int nth;
  } cases[] = {
      {"DELIVERY.DBF", "DELIVERY.cdx", "DORDER", "DELREF", 21, 1},
      {"DELIVERY.DBF", "DELIVERY.cdx", "DORDER", "CREDIT", 30, 1},  // the due order's payment row
      {"DELIVERY.DBF", "DELIVERY.cdx", "DORDERF", "DELREF", 21, 1},
      {"DELSERV.DBF", "DELSERV.cdx", "DELSERV", "DELREF", 21, 2},
      {"DELSERV.DBF", "DELSERV.cdx", "DELSTAT", "DELREF", 21, 1},
  };
  glass_testing::ForeignChange other(folder_.path());
  for (const Command& command : Commands())
    for (const Case& c : cases) {
      const uint32_t record = RecordOf(c.table, c.column, c.value, c.nth);
      other.Run(
          std::string(command.name) + " over " + c.tag + " lacking record " + std::to_string(record), c.table,
          [&] { return glass_testing::TakeEntryOut(Path(c.cdx), c.tag, record, glass_testing::IndexLeft::kAsItWas); },
          command.run);
    }
}

// A number written in place in the DBF alone, its counts, its index and
// the change log as they were.
TEST_F(InvoicePrintBesideAnotherProgram, ARowChangedInItsTableAlone) {
  DaysWork();
  // Each run is judged by what the same rows give with the index built
  // again, its account as they leave it.
  const glass_test::AccountsLeftOff leftOff("Another program moves a row's money without its account.");
  struct Case {
    const char* what;
    const char* table;
    const char* column;
    double was, now;
    const char* by;  // the column that finds the row, and its value
    double of;
  } cases[] = {
      {"an item moved to the due order", "DELIVERY.DBF", "ORDER", 501, 502, "DELREF", 12},
      {"a service line moved to the due order's item", "DELSERV.DBF", "DELREF", 12, 21, "DELREF", 12},
      {"a payment's row moved to the due order", "DELIVERY.DBF", "ORDER", 501, 502, "CREDIT", 20},
      {"the client numbered again", "CLIENT.DBF", "CLIENTREF", 1, 3, "CLIENTREF", 1},
  };
  glass_testing::ForeignChange other(folder_.path());
  for (const Command& command : Commands())
    for (const Case& c : cases) {
      const uint32_t record = RecordOf(c.table, c.by, c.of);
      ASSERT_EQ(ValueAt(c.table, record, c.column), c.was) << c.what;
      other.Run(
          std::string(command.name) + " after " + c.what, c.table,
          [&] { return glass_testing::WriteNumberInPlace(Path(c.table), record, c.column, c.now); }, command.run);
    }
}

// Another program's change found while a lock is held on the changed
// table elsewhere, whatever the lock (another workstation's lock of a row
// the change did not touch, the changed row's own, the file lock, an
// append's): the run and Balance Account are refused naming the table, or
// give what the rows give, never the figures of the index as it stood.
TEST_F(InvoicePrintBesideAnotherProgram, AChangeMadeWhileALockIsHeldElsewhere) {
  DaysWork();
  const glass_test::AccountsLeftOff leftOff("Another program moves a row's money without its account.");
  xbase::SetHeldRowWait(std::chrono::milliseconds(100));
  struct Case {
    const char* what;
    const char* table;
    const char* by;  // the column that finds the changed row, and its value
    double of;
    std::function<bool(const std::string& path, uint32_t record)> change;
  } cases[] = {
      {"an item moved to the due order", "DELIVERY.DBF", "DELREF", 12,
       [](const std::string& path, uint32_t r) { return glass_testing::WriteNumberInPlace(path, r, "ORDER", 502); }},
      {"a payment's row moved to the due order", "DELIVERY.DBF", "CREDIT", 20,
       [](const std::string& path, uint32_t r) { return glass_testing::WriteNumberInPlace(path, r, "ORDER", 502); }},
      {"a service line moved to the due order's item", "DELSERV.DBF", "DELREF", 12,
       [](const std::string& path, uint32_t r) { return glass_testing::WriteNumberInPlace(path, r, "DELREF", 21); }},
      {"DORDER lacking the due order's item", "DELIVERY.DBF", "DELREF", 21,
       [](const std::string& path, uint32_t r) {
         return glass_testing::TakeEntryOut(fs::path(path).replace_extension(".cdx").string(), "DORDER", r,
                                            glass_testing::IndexLeft::kAsItWas);
       }},
  };
  glass_testing::ForeignChange other(folder_.path());
  for (const Command& command : Commands())
    for (const Case& c : cases) {
      const uint32_t record = RecordOf(c.table, c.by, c.of);
      const uint32_t unrelated = record == 1 ? 2 : 1;
      const struct {
        const char* what;
        uint64_t start, length;
      } locks[] = {
          {"another workstation's lock of an unrelated row", xbase::RecordLockOffset(unrelated), 1},
          {"the changed row's lock", xbase::RecordLockOffset(record), 1},
          {"the file lock", xbase::kFileLockStart, xbase::kFileLockLength},
          {"an append's lock", xbase::kHeaderLockOffset, 1},
      };
      for (const auto& l : locks) {
        std::optional<glass_testing::LockElsewhere> lock;
        other.Run(
            std::string(command.name) + " after " + c.what + ", " + l.what, c.table,
            [&] {
              if (!c.change(Path(c.table), record)) return false;
              lock.emplace(Path(c.table), l.start, l.length);
              return lock->held();
            },
            command.run, [&] { lock.reset(); });
      }
    }
  xbase::SetHeldRowWait(std::chrono::milliseconds(2000));
}

// Another program's change made while this program has the table to
// itself and after a write of its own: the Data Files browser (from Re Index
// Files' Edit) left open after its Add Record or its Execute Command, the
// re-index facility between its rebuild and its close (its Re Index and its
// Pack). The run and Balance Account are refused naming the table, or give
// what the rows give; the same change made before the browser opened or
// after it closed are the controls.
TEST_F(InvoicePrintBesideAnotherProgram, AChangeMadeWhileTheTableIsHeldAlone) {
  app_parts_testing::App();
  DaysWork();
  const glass_test::AccountsLeftOff leftOff("Another program moves a row's money without its account.");
  peldll::SetDataFileOpener(
      [](QObject* owner, std::unique_ptr<xbase::Table> table, const peldll::ReIndexTable& row) -> QWidget* {
        return new peldll::DataList(owner, std::move(table), row.title, row.desc);
      });
  const std::string delivery = Path("DELIVERY.DBF");
  const peldll::ReIndexTable row{"Delivery", delivery, &DELIVERYBASE::Description()};
  const uint32_t item = RecordOf("DELIVERY.DBF", "DELREF", 12);
  const uint32_t payment = RecordOf("DELIVERY.DBF", "CREDIT", 20);
  struct Write {
    const char* what;
    std::function<bool()> make;
  } writes[] = {
      {"an invoiced order's item moved to the due order",
       [&] { return glass_testing::WriteNumberInPlace(delivery, item, "ORDER", 502); }},
      {"a payment's row moved to the due order",
       [&] { return glass_testing::WriteNumberInPlace(delivery, payment, "ORDER", 502); }},
      {"a line appended to the due order with the index closed",
       [&] {
         return glass_testing::AppendRowInPlace(delivery, {{"ORDER", 502},
                                                           {"DELREF", 22},
                                                           {"PRODUCTREF", 2},
                                                           {"PIECES", 1},
                                                           {"METRES", 1},
                                                           {"DEBIT", 25},
                                                           {"NETT", 25},
                                                           {"COST", 25},
                                                           {"TRANTYPE", 3}});
       }},
  };
  // The browser as Re Index Files' Edit opens it, run through use and
  // closed as its user closes it.
  const auto browse = [&](const std::function<bool(peldll::DataList&)>& use) {
    peldll::ReIndexWindow files(nullptr, {row});
    files.EditButton();
    QPointer<peldll::DataList> list;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<peldll::DataList*>(w); d != nullptr && d->isVisible()) list = d;
    if (list == nullptr) return false;
    const bool done = use(*list);
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete list.data();
    return done;
  };
  const auto addRecord = [](peldll::DataList& list) {
    const uint32_t before = list.table().recCount();
    const xbase::CommandStart click;
    list.AddRecord();
    return list.table().recCount() == before + 1;
  };
  const auto execute = [&](peldll::DataList& list) {
    list.CommandParameters({peldll::kReplaceValueFor, {"PACKREF", "7", "DELREF", "1", "11"}});
    const xbase::CommandStart click;
    list.ExecuteButton();
    xbase::Table& t = list.table();
    for (uint32_t r = 1; r <= t.recCount(); ++r)
      if (t.goTo(r) && Col(t, "DELREF") == 11) return Col(t, "PACKREF") == 7;
    return false;
  };
  // The re-index facility's run, the change made as its last order is
  // begun: after the orders before it were built, before the table closes.
  const auto reindex = [&](bool pack, const std::function<bool()>& other) {
    const std::string last = DELIVERYBASE::Description().Spec().indexes.front().tags.back().name;
    bool made = false;
    const peldll::ReIndexOutcome out =
        peldll::ReIndexTables({row}, pack, [&](int, int, const std::string&, const std::string& tag) {
          if (tag == last && !made) made = other();
        });
    return out.good && made;
  };
  struct Session {
    const char* what;
    std::function<bool(const std::function<bool()>& other)> run;
  } sessions[] = {
      {"with the browser left open after its Add Record",
       [&](const auto& other) { return browse([&](peldll::DataList& l) { return addRecord(l) && other(); }); }},
      {"with the browser left open after its Execute Command",
       [&](const auto& other) { return browse([&](peldll::DataList& l) { return execute(l) && other(); }); }},
      {"during Re Index, after its first orders were built", [&](const auto& other) { return reindex(false, other); }},
      {"during a Pack, after its first orders were built", [&](const auto& other) { return reindex(true, other); }},
      {"before the browser's Add Record",
       [&](const auto& other) { return other() && browse([&](peldll::DataList& l) { return addRecord(l); }); }},
      {"after the browser's Execute Command",
       [&](const auto& other) { return browse([&](peldll::DataList& l) { return execute(l); }) && other(); }},
  };
  glass_testing::ForeignChange other(folder_.path());
  for (const Command& command : Commands())
    for (const Session& session : sessions)
      for (const Write& w : writes)
        other.Run(
            std::string(command.name) + " after " + w.what + " " + session.what, "DELIVERY.DBF",
            [&] { return session.run(w.make); }, command.run);
}

}  // namespace
}  // namespace didodevo::reports
