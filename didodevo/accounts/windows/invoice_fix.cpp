/*
 * Compares two invoice tables by order number and reports the result as a grid. RunInvoiceFix
 * passes over the current table first and the older copy second; both passes feed one row list and
 * one map from order number to row, so an invoice in both tables gets two marks on a single row.
 * The pass that first meets an order fills in its details, so the current table's figures win over
 * the copy's. The report window gathers the criteria, hands the job to Run with the layout of
 * InvoiceFixShape, and later works on the rows of the finished grid.
 */
#include "didodevo/accounts/windows/invoice_fix.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/orders/common_openers.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/column_formats.h"
#include "platform/grid/glass_grid.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo::accounts {

namespace {

using peldll::ReportColumn;
using runtime::Date;
using runtime::Value;

using didodevo::DateOf;

// Cell positions within a row. The same order is kept by InvoiceFixShape's columns and by the row
// built in the pass, so a column moved or added must change in all three places; kOld and kNew are
// used to index finished rows.
enum Column { kOrder, kClient, kInvDate, kPrinted, kIntoProd, kRequired, kValue, kOld, kNew, kRep };

}  // namespace

const peldll::ReportStructure& InvoiceFixShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("Order", 'N', 8, 0, "Invoice").DrillDown("CDCORDER"),
      ReportColumn("Client", 'C', 40, 0, "Client").Width(200).DrillDown("CDCORDER"),
      ReportColumn("invdate", 'D', 8, 0, "Created").DrillDown("CDCORDER"),
      ReportColumn("printedi", 'D', 8, 0, "Invoiced").DrillDown("CDCORDER"),
      ReportColumn("printedc", 'D', 8, 0, "Into Prod").DrillDown("CDCORDER"),
      ReportColumn("tobedel", 'D', 8, 0, "Required").DrillDown("CDCORDER"),
      ReportColumn("Value", 'N', 12, 2, "Value $").Spec(peldll::Dollar12).Total(1).DrillDown("CDCORDER"),
      ReportColumn("OldList", 'L', 1, 0, "Old").DrillDown("CDCORDER"),
      ReportColumn("NewList", 'L', 1, 0, "New").DrillDown("CDCORDER"),
      ReportColumn("SalesRep", 'C', 25, 0, "Sales Rep").DrillDown("CDCORDER"),
  };
  return shape;
}

std::string OldInvoiceFile() {
  // A variable that is set but empty counts as not set.
  if (const char* f = std::getenv("GLASS_OLD_INVOICE_FILE"); f != nullptr && *f != 0) return f;
  return pel3dll::SetTempPath() + "OLDINVOICE.DBF";
}

std::string SelectedCountText(size_t count) { return "Count = " + runtime::NTrim(static_cast<double>(count)); }

peldll::ReportRows RunInvoiceFix(const InvoiceFixCriteria& c, const peldll::RunProgress& progress, bool* oldOpened) {
  peldll::ReportRows out;
  // Holds row indexes, not pointers: out.rows grows during the run and may move its rows in
  // memory.
  std::map<double, size_t> byOrder;
  didodevo::CLIENTLOOKUP clients;
  // Runs on across both passes. With 40 invoices chosen from the current table and 25 from the
  // copy, the second pass reports 41 of 65 up to 65 of 65.
  unsigned position = 0;
  // Either table in invoiced-date order; the old copy may have no index.
  const auto pass = [&](xbase::DataServer& inv, bool isNew) {
    std::vector<std::pair<Date, uint32_t>> dated;
    for (bool more = inv.goTop(); more && !inv.eof(); more = inv.skip(1)) {
      if (inv.deleted()) continue;
      const Date printed = DateOf(inv, "PRINTEDI");
      // Both ends of the range count as inside; an invoice with no invoiced date is left out.
      if (printed.isBlank() || printed < c.start || printed > c.end) continue;
      if (!c.includeNcr && Num(inv, "NCRREF") != 0) continue;
      dated.emplace_back(printed, inv.recNo());
    }
    // Pairs sort by date, then by record number, so invoices of one date stay in record order.
    std::sort(dated.begin(), dated.end());
    std::vector<uint32_t> chosen;
    for (const auto& [d, rec] : dated) chosen.push_back(rec);
    const unsigned count = position + static_cast<unsigned>(chosen.size());
    for (uint32_t rec : chosen) {
      ++position;
      // An empty progress function never aborts. On an abort the rows built so far stay in the
      // result, and the flag also keeps the copy from being opened.
      if (out.aborted || (progress && !progress(position, count))) {
        out.aborted = true;
        return;
      }
      if (!inv.goTo(rec)) continue;
      const double order = Num(inv, "ORDER");
      // A number already met, in this table or the other, adds no second row; only the mark below
      // is set.
      auto found = byOrder.find(order);
      if (found == byOrder.end()) {
        const double clientRef = Num(inv, "CLIENTREF");
        std::string name, rep;
        // A client that is not found leaves the name and the sales rep empty, and the invoice
        // still gets its row.
        if (clients.setOrder("CLREF") && clients.seek(Value(clientRef)) && !clients.eof()) {
          name = runtime::Left(runtime::Trim(clients.fieldGet("SEARCHNAME").text()), 40);
          rep = runtime::Left(clients.SHOWUSER(false), 25);
        }
        const bool ncr = Num(inv, "NCRREF") != 0;
        // The value is cost plus delivery charge, rounded to cents: 100.00 and 12.50 give 112.50.
        // An NCR gets an empty cell instead of an amount.
        out.rows.push_back({Value(order), Value(name), Value(DateOf(inv, "INVDATE")), Value(DateOf(inv, "PRINTEDI")),
                            Value(DateOf(inv, "PRINTEDC")), Value(DateOf(inv, "TOBEDEL")),
                            ncr ? Value() : Value(runtime::Round(Num(inv, "COST") + Num(inv, "DELIVCHG"), 2)),
                            Value(false), Value(false), Value(rep)});
        found = byOrder.emplace(order, out.rows.size() - 1).first;
      }
      out.rows[found->second][isNew ? kNew : kOld] = Value(true);
    }
  };
  {
    didodevo::INVOICE current;
    (void)current.setOrder("");
    pass(current, true);
  }
  bool opened = false;
  if (!out.aborted && std::filesystem::is_regular_file(c.oldFile)) {
    xbase::Table old;
    opened = old.open(c.oldFile).ok();
    if (opened) pass(old, false);
  }
  if (oldOpened) *oldOpened = opened;
  return out;
}

REPINVOICEFIX::REPINVOICEFIX(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPINVOICEFIX");
  setWindowTitle("Invoice Fix");
  cExportName = "Invoice Fix";
  lNoGraph = true;
  SetCheckBox2("Include NCRs");
  SetDatesLastMonth();
  SetSpareButton(1, "Count", "SHOWSELECTEDCOUNT");
}

void REPINVOICEFIX::ProcessButton() {
  const InvoiceFixCriteria c{sDate(), eDate(), oBox2 != nullptr && oBox2->isChecked(), OldInvoiceFile()};
  // Starts true so that no warning appears if Run comes back without having called the job.
  bool opened = true;
  (void)Run(InvoiceFixShape(), [&](const peldll::RunProgress& p) { return RunInvoiceFix(c, p, &opened); });
  if (!opened)
    pel2dll::WarningMessage("The Old Invoice File " + c.oldFile + " Cannot Be Opened - Current Invoices Only");
  // Done after Run, on whatever grid is there by then; there may be none.
  if (peldll::BBROWSERCOLOR* grid = Browser()) grid->ContextMenuSet({{"CDCORDER", "Order"}});
}

void REPINVOICEFIX::CDCORDER() {
  xbase::MemTable* rows = Table();
  if (rows == nullptr || rows->eof()) return;
  const runtime::Value number = rows->fieldGet("Order");
  // An invoice only the old copy holds has no order to open.
  auto orders = std::make_shared<didodevo::INVOICEBLIST>();
  if (!number.isNumber() || number.number() == 0 || !orders->isOpen() || !orders->setOrder("IORDER") ||
      !orders->seek(number) || orders->eof())
    return;
  // The order window lies above the accounts: asked for by name.
  (void)gui::Services::shell().call(didodevo::orders::kOpenOrder, std::shared_ptr<didodevo::INVOICE>(orders), 2,
                                    static_cast<peldll::BBROWSERCOLORBASE*>(Browser()));
}

void REPINVOICEFIX::SHOWSELECTEDCOUNT() {
  grid::GlassGrid* grid = findChild<grid::GlassGrid*>();
  pel2dll::InfoMessage(SelectedCountText(grid ? grid->selectedRecnos().size() : 0));
}

}  // namespace didodevo::accounts
