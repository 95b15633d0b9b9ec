// The invoice fix report's run: the current invoice table against an older
// copy, one row per invoice marked Old and New; NCRs left out unless asked;
// a copy that cannot be opened leaves the current table's rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "didodevo/accounts/windows/invoice_fix.h"
#include "didodevo/orders/common_openers.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "peldll/tables/row_lock.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::accounts {
namespace {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;
using runtime::Date;
using runtime::Value;

TEST(InvoiceFix, TheCurrentTableAgainstItsOldCopy) {
  (void)guitest::App();
  windows_testing::RecordingSink sink;
  DataFolder folder;
  folder.Create(didodevo::CLIENT::Description());
  folder.Create(didodevo::INVOICE::Description());
  didodevo::CLIENT c;
  AddRow(c, {{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("Harbour Glaziers")}});
  const Date day = Date::FromYmd(2026, 5, 10);
  {
    didodevo::INVOICE inv;
    AddRow(inv, {{"ORDER", 1.0}, {"CLIENTREF", 1.0}, {"PRINTEDI", day}, {"COST", 100.0}});
    AddRow(inv, {{"ORDER", 2.0}, {"CLIENTREF", 1.0}, {"PRINTEDI", day}, {"COST", 50.0}});  // lost later
    AddRow(inv, {{"ORDER", 3.0}, {"CLIENTREF", 1.0}, {"PRINTEDI", day}, {"NCRREF", 4.0}});
    AddRow(inv, {{"ORDER", 9.0}, {"CLIENTREF", 1.0}, {"PRINTEDI", Date::FromYmd(2026, 7, 1)}});  // outside
  }
  const std::string old = folder.path() + "OLDINV.DBF";
  // A copy kept elsewhere: the table and its memo file, no index.
  std::filesystem::copy_file(folder.path() + "INVOICE.dbf", old);
  for (const auto& e : std::filesystem::directory_iterator(folder.path()))
    if (e.path().filename().string().rfind("INVOICE.", 0) == 0 && e.path().extension() == ".fpt")
      std::filesystem::copy_file(e.path(), folder.path() + "OLDINV.fpt");
  {
    didodevo::INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(2.0)) && inv.table().lockRecord());
    ASSERT_TRUE(inv.table().deleteRecord() && inv.table().commit().ok() && inv.table().unlock());
    AddRow(inv, {{"ORDER", 5.0}, {"CLIENTREF", 1.0}, {"PRINTEDI", day}, {"COST", 70.0}});  // new since
  }
  xbase::SetDeletedHidden(true);
  const auto marks = [&](bool ncr, const std::string& file, bool* opened) {
    std::vector<std::tuple<double, bool, bool>> out;
    const peldll::ReportRows r =
        RunInvoiceFix({Date::FromYmd(2026, 5, 1), Date::FromYmd(2026, 5, 31), ncr, file}, peldll::NoProgress, opened);
    for (const peldll::ReportRow& row : r.rows) out.emplace_back(row[0].number(), row[7].logic(), row[8].logic());
    return out;
  };
  bool opened = false;
  EXPECT_EQ(marks(false, old, &opened),
            (std::vector<std::tuple<double, bool, bool>>{{1, true, true}, {5, false, true}, {2, true, false}}));
  EXPECT_TRUE(opened);
  EXPECT_EQ(marks(true, old, &opened).size(), 4u) << "the NCR with it";
  EXPECT_EQ(marks(false, folder.path() + "NOSUCH.DBF", &opened).size(), 2u);
  EXPECT_FALSE(opened);
  EXPECT_EQ(SelectedCountText(3), "Count = 3");

  // A row opens its order through the order window asked for by name, on
  // the Items page and following the grid; an invoice only the old copy
  // holds opens nothing.
  ::setenv("GLASS_OLD_INVOICE_FILE", old.c_str(), 1);
  std::vector<std::pair<double, int>> asked;
  peldll::BBROWSERCOLORBASE* follows = nullptr;
  gui::ScopedService opener(didodevo::orders::kOpenOrder, [&](std::shared_ptr<didodevo::INVOICE> orders, int page,
                                                              peldll::BBROWSERCOLORBASE* caller) {
    asked.emplace_back(orders->fieldGet("ORDER").number(), page);
    follows = caller;
  });
  {
    REPINVOICEFIX report;
    report.sDate(Date::FromYmd(2026, 5, 1));
    report.eDate(Date::FromYmd(2026, 5, 31));
    report.ProcessButton();
    xbase::MemTable* rows = report.Table();
    ASSERT_TRUE(rows != nullptr && report.Browser() != nullptr);
    grid::GridColumn* cell = report.Browser()->getOpenColumn("Client");
    ASSERT_NE(cell, nullptr);
    for (bool more = rows->goTop(); more && !rows->eof(); more = rows->skip(1)) report.CellDoubleClick(cell);
    EXPECT_EQ(asked, (std::vector<std::pair<double, int>>{{1, 2}, {5, 2}}));
    EXPECT_EQ(follows, report.Browser());
  }
  ::unsetenv("GLASS_OLD_INVOICE_FILE");
  xbase::SetDeletedHidden(false);
}

}  // namespace
}  // namespace didodevo::accounts
