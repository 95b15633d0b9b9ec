// Work in progress on a small folder: the orders not delivered that went
// into production, or are required, in the period (its edges, a delivered
// order, an invoiced one, an order of remakes only), counted by hand; and
// the window from its menu line processed, previewed and printed to PDF.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/reports/table_scan.h"
#include "didodevo/reports/work_in_progress_run.h"
#include "didodevo/reports/windows/work_in_progress.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/corvan_menu.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"
#include "tests/didodevo/clients/client_tables_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace {

namespace fs = std::filesystem;
using clienttest::Add;
using runtime::Date;
using runtime::Value;

const Date kFirst = Date::FromYmd(2026, 12, 1);
const Date kLast = Date::FromYmd(2026, 12, 31);

Date D(int y, int m, int d) { return Date::FromYmd(y, m, d); }

// Client 1 ALPHA (rep 10 Jo SMITH), 2 BETA (no rep). Orders, into
// production / required / delivered / invoiced, value with tax:
//  600 ALPHA 01/12 / 05/12 / - / -        121 (100 + 10 delivery + 11 tax);
//      2 pieces 1.5 m2 and a remake of 1 piece 0.5 m2
//  601 ALPHA 10/12 / - / 12/12 / -        delivered: no row
//  602 BETA  31/12 / - / - / 31/12        220, its only item a remake
//  603 ALPHA 20/11 / 31/12 / - / -         55, 1 piece 1 m2
//  604 ALPHA 25/11 / 01/01/27 / - / -      neither
//  605 BETA  01/01/27 / - / - / -          after the period
class WorkInProgress : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    edition_ = didodevo::kFullEdition;
    ASSERT_TRUE(Start());
    Add<USERS>({{"PAY_NO", 10.0}, {"SURNAME", Value("SMITH")}, {"CNAMES", Value("JO")}, {"INSALES", Value(true)}});
    Add<CLIENT>({{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("ALPHA")}, {"PAY_NO", 10.0}});
    Add<CLIENT>({{"CLIENTREF", 2.0}, {"SEARCHNAME", std::string("BETA")}});
    Order(600, 1, kFirst, D(2026, 12, 5), Date(), Date(), 100, 10, 11);
    Item(600, 2, 1.5, 0);
    Item(600, 1, 0.5, 7);
    Order(601, 1, D(2026, 12, 10), Date(), D(2026, 12, 12), Date(), 80, 0, 8);
    Item(601, 4, 4, 0);
    Order(602, 2, kLast, Date(), Date(), kLast, 200, 0, 20);
    Item(602, 3, 2, 9);
    Order(603, 1, D(2026, 11, 20), kLast, Date(), Date(), 50, 0, 5);
    Item(603, 1, 1, 0);
    Order(604, 1, D(2026, 11, 25), D(2027, 1, 1), Date(), Date(), 40, 0, 4);
    Order(605, 2, D(2027, 1, 1), Date(), Date(), Date(), 30, 0, 3);
    const std::string from = std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repivol.rpt";
    fs::copy_file(from, pel3dll::SetRptPath() + "repivol.rpt", fs::copy_options::overwrite_existing);
  }
  static void Order(double order, double client, Date production, Date required, Date delivered, Date invoiced,
                    double cost, double delivery, double tax) {
    std::map<std::string, Value> v{{"ORDER", order},        {"CLIENTREF", client}, {"COST", cost},
                                   {"DELIVCHG", delivery},  {"STAX", tax},         {"INVDATE", D(2026, 11, 1)},
                                   {"PRINTEDC", production}};
    if (!required.isBlank()) v["TOBEDEL"] = required;
    if (!delivered.isBlank()) v["DELDATE"] = delivered;
    if (!invoiced.isBlank()) v["PRINTEDI"] = invoiced;
    Add<INVOICE>(v);
  }
  static void Item(double order, double pieces, double metres, double rebatch) {
    Add<DELIVERY>({{"ORDER", order}, {"PIECES", pieces}, {"METRES", metres}, {"REBATCH", rebatch}});
  }
  // With GLASS_SCREENSHOT_DIR set: the window and the first printed page.
  void Pictures(const char* name, const std::string& pdf) {
    const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
    if (dir == nullptr) return;
    shelltest::SavePicture(Shell(), (std::string(name) + ".png").c_str());
    const std::string command = "pdftoppm -png -singlefile -r 70 -f 1 -l 1 '" + pdf + "' '" + std::string(dir) + "/" +
                                name + "-page' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  // "order client into-prod required invoiced | value gst volume units | rep".
  static std::vector<std::string> Rows(const peldll::ReportRows& r) {
    std::vector<std::string> out;
    const auto money = [](const Value& v) { return runtime::AllTrim(runtime::Str(v.number(), 12, 2)); };
    for (const peldll::ReportRow& row : r.rows)
      out.push_back(runtime::NTrim(row[9].number()) + " " + runtime::AllTrim(row[0].text()) + " " +
                    runtime::DTOC(row[3].date()) + " " + runtime::DTOC(row[4].date()) + " " +
                    runtime::DTOC(row[5].date()) + " | " + money(row[7]) + " " + money(row[8]) + " " + money(row[10]) +
                    " " + runtime::NTrim(row[11].number()) + " | " + runtime::AllTrim(row[12].text()));
    return out;
  }
};

// "Value $" is the value before tax, as on Invoice Volumes, which prints
// through the same layout; the tax has its own column.
TEST_F(WorkInProgress, TheOrdersNotDeliveredOfThePeriodOnTheirBasis) {
  const struct {
    const char* name;
    WipBasis basis;
    std::vector<std::string> rows;
  } cases[] = {
      {"into production: both ends, an invoiced one, remakes left out of the quantities",
       WipBasis::kIntoProduction,
       {"600 ALPHA 01/12/2026 05/12/2026   /  /     | 110.00 11.00 1.50 2 | Jo Smith",
        "602 BETA 31/12/2026   /  /     31/12/2026 | 200.00 20.00 0.00 0 | "}},
      {"required: one into production before the period, required on its last day",
       WipBasis::kRequired,
       {"600 ALPHA 01/12/2026 05/12/2026   /  /     | 110.00 11.00 1.50 2 | Jo Smith",
        "603 ALPHA 20/11/2026 31/12/2026   /  /     | 50.00 5.00 1.00 1 | Jo Smith"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rows(RunWorkInProgress({c.basis, kFirst, kLast}, peldll::NoProgress)), c.rows) << c.name;
}

// A long period's orders after the first page's are read in passes of the
// orders and items: the rows the tag's walk gives, in its order, wherever
// the walk stopped.
TEST_F(WorkInProgress, ThePassesGiveTheWalksRows) {
  for (const WipBasis basis : {WipBasis::kIntoProduction, WipBasis::kRequired, WipBasis::kNotInvoiced}) {
    const WipCriteria c{basis, kFirst, kLast};
    const WalkThenPass was = SetWalkThenPass({0, 2});
    const std::vector<std::string> walked = Rows(RunWorkInProgress(c, peldll::NoProgress));
    ASSERT_FALSE(walked.empty());
    for (const uint32_t first : {0u, 1u, 2u, 3u}) {
      SetWalkThenPass({first, 0});
      EXPECT_EQ(Rows(RunWorkInProgress(c, peldll::NoProgress)), walked)
          << static_cast<int>(basis) << ", the pass after " << first;
    }
    SetWalkThenPass(was);
  }
}

TEST_F(WorkInProgress, FromItsMenuLineProcessesPreviewsAndPrintsToPdf) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  peldll::CorvanMenu* bar = Shell().Menu();
  ASSERT_NE(bar, nullptr);
  const int id = bar->GetIDByMethod("REPWIP");
  ASSERT_GT(id, 0);
  ASSERT_TRUE(bar->IsItemEnabled(id));
  bar->actionOf(id)->trigger();
  QApplication::processEvents();
  auto* report = qobject_cast<REPWIP*>(Shell().activeChildWindow());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), "Work In Progress");
  EXPECT_EQ(report->ComboBox2(), 4) << "Into Production first";
  report->sDate(kFirst);
  report->eDate(kLast);
  report->ComboBox2(5);
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 2u);
  report->ComboBox2(4);
  EXPECT_EQ(report->title(), "Work In Progress Delivery Required") << "the last run's basis";
  QTimer watch;
  int shown = 0;
  QObject::connect(&watch, &QTimer::timeout, [&shown] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->inherits("report::PreviewWindow")) {
      ++shown;
      w->close();
    }
  });
  watch.start(20);
  EXPECT_TRUE(report->PreviewButton());
  watch.stop();
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(report->PrintReport(3));
  const std::string pdf = pel3dll::SetTempPath() + "repivol.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  Pictures("report-work-in-progress", pdf);
  const std::string text = shelltest::PdfText(pdf);
  for (const char* shown : {"Work In Progress Delivery Required", "ALPHA", "603", "160.00", "16.00"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  report->SELECTAll();
  report->GraphButton();
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

}  // namespace
}  // namespace didodevo::reports
