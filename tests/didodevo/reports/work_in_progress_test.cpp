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
#include <functional>
#include <map>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/reports/invoice_volumes_run.h"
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

// Another workstation's save lands while the passes run or their rows are
// made, at every point the run can meet it: each row is a quiet run's row
// of that order before the save or after it, never a value after beside
// volumes before.
TEST_F(WorkInProgress, ARowIsOfOneMomentBesideAnotherWorkstationsSave) {
  // Order 600's first item (2 pieces, 1.5 m2) and its header, as a save
  // writes them.
  struct Save {
    const char* name;
    std::map<std::string, Value> order, item;
  };
  const Save saves[] = {
      {"an item saved", {{"COST", 637.0}}, {{"PIECES", 7.0}, {"METRES", 5.25}}},
      {"an order delivered", {{"DELDATE", D(2026, 12, 15)}}, {{"DELIVERED", 2.0}}},
      {"an invoice printed", {{"PRINTEDI", D(2026, 12, 20)}}, {}},
  };
  // Written as the fixture writes (the run is held while the other
  // workstation writes both, so they land together for it).
  const auto write = [](const std::map<std::string, Value>& order, const std::map<std::string, Value>& item) {
    const auto put = [](xbase::DataServer& t, const std::map<std::string, Value>& values, bool item) {
      for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
        if (t.fieldGet("ORDER").number() != 600 || (item && t.fieldGet("REBATCH").number() != 0)) continue;
        for (const auto& [field, value] : values) EXPECT_TRUE(t.fieldPut(field, value)) << field;
        return;
      }
      ADD_FAILURE() << "no order 600";
    };
    INVOICE orders;  // the other workstation's
    DELIVERY items;
    ASSERT_TRUE(orders.table().lockFile() && items.table().lockFile());
    put(orders, order, false);
    if (!item.empty()) put(items, item, true);
    EXPECT_TRUE(orders.table().commit().ok() && items.table().commit().ok());
    orders.table().unlock();
    items.table().unlock();
  };
  const std::map<std::string, Value> orderBefore{{"COST", 100.0}, {"DELDATE", Date()}, {"PRINTEDI", Date()}};
  const std::map<std::string, Value> itemBefore{{"PIECES", 2.0}, {"METRES", 1.5}, {"DELIVERED", 0.0}};
  const struct {
    const char* name;
    std::function<peldll::ReportRows(const peldll::RunProgress&)> run;
  } runs[] = {
      {"Work In Progress into production",
       [](const peldll::RunProgress& p) {
         return RunWorkInProgress({WipBasis::kIntoProduction, kFirst, kLast}, p);
       }},
      {"Work In Progress required",
       [](const peldll::RunProgress& p) {
         return RunWorkInProgress({WipBasis::kRequired, kFirst, kLast}, p);
       }},
      {"Work In Progress not invoiced",
       [](const peldll::RunProgress& p) {
         return RunWorkInProgress({WipBasis::kNotInvoiced, kFirst, kLast}, p);
       }},
      {"Invoice Volumes invoiced",
       [](const peldll::RunProgress& p) {
         return RunInvoiceVolumes({false, false, {}, kFirst, kLast}, p);
       }},
      {"Invoice Volumes into production",
       [](const peldll::RunProgress& p) {
         return RunInvoiceVolumes({true, false, {}, kFirst, kLast}, p);
       }},
  };
  const WalkThenPass was = SetWalkThenPass({0, 0});  // every row through the passes
  const auto byOrder = [](const std::vector<std::string>& rows) {
    std::map<std::string, std::string> out;
    for (const std::string& r : rows) out[r.substr(0, r.find(' '))] = r;
    return out;
  };
  for (const auto& r : runs) {
    int shown = 0;
    for (const Save& save : saves) {
      SCOPED_TRACE(std::string(r.name) + ", " + save.name);
      write(orderBefore, itemBefore);
      unsigned points = 0;
      const std::map<std::string, std::string> before =
          byOrder(Rows(r.run([&](unsigned, unsigned) { return ++points, true; })));
      write(save.order, save.item);
      const std::map<std::string, std::string> after = byOrder(Rows(r.run(peldll::NoProgress)));
      if (before == after) continue;  // a save this run does not show (an order not invoiced)
      ++shown;
      for (unsigned at = 1; at <= points; ++at) {
        write(orderBefore, itemBefore);
        unsigned met = 0;
        const std::vector<std::string> rows = Rows(r.run([&](unsigned, unsigned) {
          if (++met == at) write(save.order, save.item);
          return true;
        }));
        for (const auto& [order, row] : byOrder(rows)) {
          const auto b = before.find(order), a = after.find(order);
          EXPECT_TRUE((b != before.end() && b->second == row) || (a != after.end() && a->second == row))
              << "at point " << at << ": " << row << "\n before: " << (b == before.end() ? "-" : b->second)
              << "\n after: " << (a == after.end() ? "-" : a->second);
        }
      }
    }
    EXPECT_GT(shown, 0) << r.name;
  }
  write(orderBefore, itemBefore);
  SetWalkThenPass(was);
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
