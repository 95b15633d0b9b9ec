// The report of the orders an order list shows: the rows of the list's own
// table in its order, only orders created in the date range, a remake's
// gross amount listed as 0, amounts to the cent and their totals; the grid
// against the work table and the layout; the print copying the grid into
// the work table and handing the layout its headings; and the report opened
// from the order list over the list's table.
#include "didodevo/reports/invoice_list_run.h"
#include "didodevo/reports/windows/invoice_list_report.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <map>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/reporder.h"
#include "didodevo/orders/common_openers.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/reports/windows/add_commands.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/report_kit.h"
#include "platform/gui/services.h"
#include "platform/report/layout_json.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace {

namespace fs = std::filesystem;
using didodevo::testing::AddTo;
using runtime::Date;
using runtime::Value;

// The application lives to the end of the program: windows a case leaves
// are never destroyed after it.
void App() {
  // Qt allows one application object per process, so later calls reuse the first.
  if (qApp) return;
  // The platform is read when the application is constructed, so the default has to be set before
  // that. A value already in the environment wins, which lets the tests run on a real display.
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so neither may
  // be a plain local.
  static int argc = 1;
  static char name[] = "invoicelist";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

std::string Layout() { return std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repicust.rpt"; }

// The report kit noting the headings and the work table's rows of each print.
class RecordingKit : public peldll::ReportKit {
 public:
  struct Printed {
    std::string how;
    std::map<std::string, Value> heads;
    std::vector<std::string> rows;
  };
  std::vector<Printed> printed;
  // The data folder given to the latest Open(). The table name is appended to it directly, so it
  // has to end with a separator.
  std::string folder;
  // The caller owns the job, which holds a reference back to this kit, so the kit must outlive it.
  std::unique_ptr<peldll::ReportJob> Open(QWidget*, const std::string&, const std::string& data) override {
    folder = data;
    return std::make_unique<Job>(*this);
  }

 private:
  class Job : public peldll::ReportJob {
   public:
    explicit Job(RecordingKit& kit) : kit_(kit) {}
    bool IsValid() const override { return true; }
    void SetCaption(const std::string&) override {}
    bool Connect2Source() override { return true; }
    bool SetPrinterByName(const std::string&) override { return false; }
    std::vector<std::pair<std::string, int>> GetPaperBins() override { return {}; }
    void SetDefaultPaperSource(int) override {}
    void SetCopies(int) override {}
    void SetCollateCopies(bool) override {}
    bool PrinterIsValid() override { return true; }
    // Headings collect in the job, a later value replacing an earlier one of the same name, and
    // are copied when the job prints. Those set after the print are not noted.
    void SetVariableValue(const std::string& name, const Value& v) override { heads_[name] = v; }
    void Print(const std::string&) override { Note("print"); }
    void PrintPreview(const std::string&, const std::string&) override { Note("preview"); }
    // An export reports success but is not added to printed.
    bool PrintExport(const std::string&, peldll::ExportKind, const std::string&, std::string*) override { return true; }
    bool Close() override { return true; }

   private:
    // The rows are read back from the work table on disk at the moment of printing, not from the
    // grid. This shows what the layout would really get, and a later print that rewrites the table
    // cannot change what was noted.
    void Note(const std::string& how) {
      RecordingKit::Printed p{how, heads_, {}};
      xbase::Table t;
      EXPECT_TRUE(t.open(kit_.folder + "Reporder.dbf").ok());
      for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
        // A row reads order, client name, gross, paid and dispatch date, as in "501 SMITH GLAZING
        // 115.11        20.05 03/12/2026". The client name travels in the COUNTRY column, and the
        // two amounts in DEBIT and CREDIT.
        p.rows.push_back(runtime::NTrim(t.fieldGet(t.fieldPos("ORDER")).number()) + " " +
                         runtime::AllTrim(t.fieldGet(t.fieldPos("COUNTRY")).text()) + " " +
                         runtime::Str(t.fieldGet(t.fieldPos("DEBIT")).number(), 12, 2) + " " +
                         runtime::Str(t.fieldGet(t.fieldPos("CREDIT")).number(), 12, 2) + " " +
                         runtime::AllTrim(runtime::DTOC(t.fieldGet(t.fieldPos("DINDESP")).date())));
      }
      kit_.printed.push_back(p);
    }
    RecordingKit& kit_;
    std::map<std::string, Value> heads_;
  };
};

// Each test gets its own data folder with the two tables, a folder for work tables and one for
// layouts. The message sink, report kit and both paths are set outside the fixture, so TearDown
// has to put them back.
class InvoiceListReport : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    pel2dll::SetMessageSink(&sink_);
    // The table files must exist before the CLIENT and INVOICE objects below open them.
    for (const peldll::TableDesc* d : {&INVOICE::Description(), &CLIENT::Description()}) folder_.Create(*d);
    const std::string root = folder_.path();
    // copy_file() does not create folders, so these come before the layout is copied.
    for (const char* sub : {"rep", "layouts"}) fs::create_directories(root + sub);
    fs::copy_file(Layout(), root + "layouts/repicust.rpt");
    pel3dll::SetRepPath(root + "rep/");
    pel3dll::SetRptPath(root + "layouts/");
    CLIENT c;
    AddTo(c, {{"CLIENTREF", 1.0}, {"SEARCHNAME", "SMITH GLAZING"}});
    AddTo(c, {{"CLIENTREF", 2.0}, {"SEARCHNAME", "BAYVIEW WINDOWS"}});
    INVOICE o;
    // Created in the range: 501, 503 (a remake), 504; 502 before it, 505 after.
    AddTo(o, {{"ORDER", 501.0},
              {"CLIENTREF", 1.0},
              {"INVDATE", Date::FromYmd(2026, 12, 1)},
              {"COST", 100.10},
              {"STAX", 10.01},
              {"DELIVCHG", 5.0},
              {"PAID", 20.05},
              {"CUSTORDNO", "PO-1"},
              {"AHPHONE", "0400 111 222"},
              {"DINDESP", Date::FromYmd(2026, 12, 3)}});
    // 502 falls on the day before December and 505 on the day after it, so a range end that is off
    // by one day shows up as an extra row.
    AddTo(o, {{"ORDER", 502.0}, {"CLIENTREF", 1.0}, {"INVDATE", Date::FromYmd(2026, 11, 30)}, {"COST", 999.0}});
    // The filled NCRREF makes this a remake. Its 40.00 and 4.00 would give a gross of 44.00, but
    // it is listed as 0.00.
    AddTo(o, {{"ORDER", 503.0},
              {"CLIENTREF", 2.0},
              {"INVDATE", Date::FromYmd(2026, 12, 15)},
              {"COST", 40.0},
              {"STAX", 4.0},
              {"NCRREF", 7.0},
              {"PAID", 0.0}});
    // Neither 0.3 nor 0.03 is exact in binary, so this order checks that the gross comes to 0.33
    // to the cent, equal to what was paid.
    AddTo(o, {{"ORDER", 504.0},
              {"CLIENTREF", 2.0},
              {"INVDATE", Date::FromYmd(2026, 12, 31)},
              {"COST", 0.3},
              {"STAX", 0.03},
              {"DELIVCHG", 0.0},
              {"PAID", 0.33}});
    AddTo(o, {{"ORDER", 505.0}, {"CLIENTREF", 2.0}, {"INVDATE", Date::FromYmd(2027, 1, 1)}, {"COST", 55.0}});
  }
  // The sink belongs to the fixture and the kit to a test body, so neither pointer may stay
  // registered after the test.
  void TearDown() override {
    pel2dll::SetMessageSink(nullptr);
    peldll::SetReportKit(nullptr);
    pel3dll::SetRepPath("");
    pel3dll::SetRptPath("");
  }
  // The text puts the client name, column 3, ahead of the gross and paid amounts in columns 1 and
  // 2. Amounts are padded to 12 characters, so 0.33 follows its name after nine spaces. The name
  // is not trimmed here, so the report must deliver it without trailing blanks.
  static std::vector<std::string> Rows(const peldll::ReportRows& r) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows)
      out.push_back(runtime::NTrim(row[0].number()) + " " + row[3].text() + " " + runtime::Str(row[1].number(), 12, 2) +
                    " " + runtime::Str(row[2].number(), 12, 2));
    return out;
  }

  didodevo::testing::DataFolder folder_;
  didodevo::testing::ShownSink sink_;
};

TEST_F(InvoiceListReport, OnlyOrdersCreatedInTheRangeInTheListsOrder) {
  struct Case {
    const char* what;
    const char* order;
    Date first, last;
    std::vector<std::string> rows;
  };
  // The gross is cost plus tax plus delivery: 100.10 + 10.01 + 5.00 gives 115.11 for order 501.
  // IORDER runs down from the highest order number. ICLIREFD puts client 2 before client 1 and,
  // within a client, the latest date first, which is why 502 comes last there.
  const std::vector<Case> cases = {
      {"by order number newest first, December",
       "IORDER",
       Date::FromYmd(2026, 12, 1),
       Date::FromYmd(2026, 12, 31),
       {"504 BAYVIEW WINDOWS         0.33         0.33", "503 BAYVIEW WINDOWS         0.00         0.00",
        "501 SMITH GLAZING       115.11        20.05"}},
      {"both ends of the range count",
       "IORDER",
       Date::FromYmd(2026, 11, 30),
       Date::FromYmd(2026, 12, 1),
       {"502 SMITH GLAZING       999.00         0.00", "501 SMITH GLAZING       115.11        20.05"}},
      {"the list's own order: by client and date, newest first",
       "ICLIREFD",
       Date::FromYmd(2026, 11, 1),
       Date::FromYmd(2027, 1, 31),
       {"505 BAYVIEW WINDOWS        55.00         0.00", "504 BAYVIEW WINDOWS         0.33         0.33",
        "503 BAYVIEW WINDOWS         0.00         0.00", "501 SMITH GLAZING       115.11        20.05",
        "502 SMITH GLAZING       999.00         0.00"}},
      {"nothing in the range", "IORDER", Date::FromYmd(2025, 1, 1), Date::FromYmd(2025, 1, 31), {}},
  };
  for (const Case& c : cases) {
    // A table object for each case keeps the order and position of one from reaching the next.
    INVOICEBLIST orders;
    ASSERT_TRUE(orders.setOrder(c.order)) << c.what;
    const peldll::ReportRows got = RunProductionInvoices(orders, c.first, c.last, peldll::NoProgress);
    EXPECT_EQ(Rows(got), c.rows) << c.what;
    EXPECT_FALSE(got.aborted);
    // This holds for the empty range too: the table still has five orders, so the run must return
    // to the top even if it listed none.
    EXPECT_FALSE(orders.eof()) << "the list's table stands on its first record";
  }
}

TEST_F(InvoiceListReport, AnAbortKeepsTheRowsReadSoFar) {
  INVOICEBLIST orders;
  ASSERT_TRUE(orders.setOrder("IORDER"));
  // The range takes in all five orders. The callback agrees at 1 and 2 and refuses at 3, so two
  // rows, 505 and 504, are kept.
  const peldll::ReportRows got = RunProductionInvoices(orders, Date::FromYmd(2026, 1, 1), Date::FromYmd(2027, 12, 31),
                                                       [](unsigned at, unsigned) { return at < 3; });
  EXPECT_TRUE(got.aborted);
  EXPECT_EQ(got.rows.size(), 2u);
  // The run must lift the suspension on the aborted path as well, or windows over this table would
  // miss later changes.
  EXPECT_FALSE(orders.notificationSuspended()) << "the list's windows are told again";
}

TEST_F(InvoiceListReport, TheGridAgreesWithTheWorkTableAndTheLayout) {
  report::Layout layout;
  const xbase::Status read = report::ReadLayoutFile(Layout(), &layout);
  ASSERT_TRUE(read.ok()) << read.message();
  // The exception is recognised by the wording of the message, so rewording it in
  // ReportShapeProblems would make this test fail.
  std::vector<std::string> problems;
  // The work table serves the client lists too: columns this list does not
  // fill stay blank; every other disagreement counts.
  for (const std::string& p :
       peldll::ReportShapeProblems("repicust", ProductionInvoicesShape(), REPORDER::Description(), &layout))
    if (p.find("is not in the grid") == std::string::npos) problems.push_back(p);
  // Comparing with an empty list, rather than asking for emptiness, makes a failure print the
  // problems themselves.
  EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(InvoiceListReport, OpenedFromTheOrderListItPrintsTheListedOrders) {
  RecordingKit kit;
  peldll::SetReportKit(&kit);
  gui::Commands commands;
  AddCommands(commands);  // the list asks the reports for the report by name
  auto* list = new ::didodevo::orders::ORDERLIST(nullptr, 0);
  list->REPINVOICELIST();
  PRINTPRODUCTIONINVOICES* report = nullptr;
  // The list was created without a parent or a shell, so the report is looked for among the
  // top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<PRINTPRODUCTIONINVOICES*>(w)) report = r;
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), list->windowTitle());
  // The dates have to be set before ProcessButton(), which fills the table for the range; December
  // leaves three of the five orders.
  report->sDate(Date::FromYmd(2026, 12, 1));
  report->eDate(Date::FromYmd(2026, 12, 31));
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 3u);
  EXPECT_EQ(report->reportFile(), "repicust.rpt");
  // The argument 1 comes out as a preview, as the noted print shows.
  EXPECT_TRUE(report->PrintReport(1));
  ASSERT_EQ(kit.printed.size(), 1u);
  EXPECT_EQ(kit.printed[0].how, "preview");
  // The grid's rows come back from the work table with the dispatch date added. Only 501 has one;
  // the empty dates of 504 and 503 are printed as bare slashes.
  EXPECT_EQ(kit.printed[0].rows, (std::vector<std::string>{"504 BAYVIEW WINDOWS         0.33         0.33 /  /",
                                                           "503 BAYVIEW WINDOWS         0.00         0.00 /  /",
                                                           "501 SMITH GLAZING       115.11        20.05 03/12/2026"}))
      << "the list's own order, newest first";
  // The title is compared while the list still exists, as it is deleted just below.
  EXPECT_EQ(kit.printed[0].heads["head2"].text(), list->windowTitle().toStdString());
  EXPECT_EQ(kit.printed[0].heads["head3"].text(), "Selected");
  // Deleting the window outright, not just closing it, shows that the second print does not depend
  // on the list.
  delete list;
  // The report keeps the list's table while it is open.
  EXPECT_TRUE(report->PrintReport(2));
  ASSERT_EQ(kit.printed.size(), 2u);
  EXPECT_EQ(kit.printed[1].rows.size(), 3u);
  report->close();
  QApplication::processEvents();
  // A deletion that close() put off is carried out here, while the fixture's folder and paths are
  // still in place.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The windows below the reports (the order and item lists, the running
// sheets, the client windows) ask for their invoices and statements by name with these signatures; a name the
// reports do not offer, or offer with another signature, would make their
// buttons do nothing.
TEST(InvoiceServices, TheReportsOfferWhatTheListsBelowAskFor) {
  // This test has no fixture, so it makes sure of the application itself.
  App();
  gui::Commands commands;
  AddCommands(commands);
  const gui::Services& services = gui::Services::shell();
  // The lookups run while the array is being built, so AddCommands() has to come before it.
  const struct {
    const char* name;
    bool found;
  } cases[] = {
      {"order invoice dialog", static_cast<bool>(services.find(orders::kPrintOrderInvoice))},
      {"tagged invoices dialog", static_cast<bool>(services.find(orders::kPrintTaggedInvoices))},
      {"invoice print or preview", static_cast<bool>(services.find(orders::kPrintInvoice))},
      {"invoice list report", static_cast<bool>(services.find(orders::kOpenInvoiceList))},
      {"statement dialog", static_cast<bool>(services.find(orders::kPrintStatement))},
  };
  // EXPECT rather than ASSERT, so one run names all the services that are missing.
  for (const auto& c : cases) EXPECT_TRUE(c.found) << c.name;
}

}  // namespace
}  // namespace didodevo::reports
