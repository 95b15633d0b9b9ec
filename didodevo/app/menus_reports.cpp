// The accounts receivable bar's "Payments" and "Reports" sub-menus. A user
// can be denied single reports (SecMen, per pay number): the menu leaves
// them out by the rule the report windows refuse to open by.
#include "didodevo/app/menu_builders.h"
#include "didodevo/app/menu_lines.h"
#include "didodevo/app/menu_rows.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/tables/sec_men.h"

namespace didodevo {

namespace {

using Hidden = peldll::CorvanMenu::Restrictions;

// Window kinds of the accounts windows.
constexpr int kClientList = 11;
// Names the kind for a single Reports line, "Email Selected Invoices". The lines "List of
// Invoices", "List of NCRs" and the second "Product Sales" use kClientOrdersBase (992) instead, so
// one constant cannot stand in for the other.
constexpr int kClientOrders = 12;
// Shared by three payment commands: PAYMENTBALANCE, DISHONOURPAYMENT and PRINTCREDITNOTE. They sit
// in the same menu as lines of kind 16, and both constants are plain ints, so a mix-up compiles
// and ties a command to the wrong window.
constexpr int kPaymentItems = 15;
// Carried by the payment lines "Details" and "Payment's Allocation(s)". The second one's event is
// PAYMENTITEMSLIST, yet its kind is this one and not kPaymentItems: the command is given from the
// list of payments.
constexpr int kPaymentList = 16;
// Goes with "Process" and "Total" in SpeedPayments. The "List" line above them names no kind.
constexpr int kSpeedPayments = 17;
// Separates two lines with the same caption. "Product Sales" stands twice among the client
// reports: as REPPRODUCTSALES for kind 11 and as REPPRODUCTSALESSELECTIVE for kind 992. With equal
// kinds nothing in caption or kind would tell them apart.
constexpr int kClientOrdersBase = 992;

// Builds the sub-menu that GlassPaymentsMenu hangs below its own lines. Each call makes a new menu
// object, so a change made to one built menu does not carry over to the next.
MenuPtr SpeedPayments() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  // The lines are written with designated initialisers, which C++ accepts only in the order the
  // fields are declared: event, caption, tip, image, kind, context and, in the report rows,
  // secure. A field left out keeps its default, so "Total" simply has no tip or image of its own.
  AddLines(
      *m, {
              {.event = "SPEEDPAYMENTLIST", .caption = "List", .tip = "Speed Payments", .image = 50},
              kSeparator,
              {.event = "SPEEDPAYMENTSAVE", .caption = "Process", .image = 48, .kind = kSpeedPayments, .context = true},
              {.event = "SHOWTOTALS", .caption = "Total", .kind = kSpeedPayments, .context = true},
          });
  return m;
}

}  // namespace

// Mixes lines for two window kinds with lines for none. VIEWFORM needs its kind most: the stock
// menus use the same event name with kinds 7 and 322, and here it is kPaymentList (16) that ties
// "Details" to payments. When copying a line between menus, change the kind along with the
// caption.
MenuPtr GlassPaymentsMenu() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  // "Re-Set Payment Item Dates" is left out: its command has nothing to do.
  AddLines(
      *m,
      {
          {.event = "PAYMENTL", .caption = "List", .tip = "Payments (Receipts)", .image = 64},
          kSeparator,
          {.event = "VIEWFORM", .caption = "Details", .kind = kPaymentList, .context = true},
          {.event = "PAYMENTITEMSLIST", .caption = "Payment's Allocation(s)", .kind = kPaymentList, .context = true},
          {.event = "PAYMENTBALANCE",
           .caption = "Re Calculate Allocation",
           .image = 62,
           .kind = kPaymentItems,
           .context = true},
          kSeparator,
          {.event = "PAYMENTNA", .caption = "List Non-Allocated Payments"},
          {.event = "PAYMENTREALLOCATION", .caption = "Scan for Non-Allocated Payments"},
          kSeparator,
          {.event = "DISHONOURPAYMENT",
           .caption = "Dishonour Payment",
           .tip = "Dishonour",
           .image = 60,
           .kind = kPaymentItems,
           .context = true},
          {.event = "PRINTCREDITNOTE",
           .caption = "Print Credit Note",
           .image = 66,
           .kind = kPaymentItems,
           .context = true},
      });
  // Runs after AddLines because entries follow the order of the calls: the sub-menu stands below
  // "Print Credit Note". Moving this call up would move the entry to the top of the menu.
  m->AddSubMenu(SpeedPayments(), "Speed Payments", true);
  return m;
}

// Collects the reports denied to one user as a list of name and symbol pairs, in the form the menu
// builder takes. The list is returned by value, so the caller owns it and needs no open table to
// use it. An empty list hides nothing.
peldll::CorvanMenu::Restrictions HiddenReports(int payNo) {
  Hidden hidden;
  // Pay number 0 is answered before the table object exists, so no table is touched for it. With
  // payNo 0 the result is an empty list; with payNo 12 the code goes on to read the rows for 12.
  if (payNo == 0) return hidden;
  // Constructing the object is what tries to open the table, as there is no separate open call.
  // That is why isOpen is asked straight afterwards, before anything is read.
  peldll::SecMen table;
  if (!table.isOpen()) return hidden;
  // Each entry is filled by position, name first and symbol second, so the order inside the braces
  // has to match the fields of the Restrictions entry. A user with three denied reports gives
  // three entries, in the order the table returns them.
  for (const auto& [name, symbol] : table.Restrictions(payNo)) hidden.push_back({name, symbol});
  // Closed once the loop is over, since the loop is the last thing that reads from the table. A
  // new read has to go above this line.
  table.close();
  return hidden;
}

// Builds the menu for the current user. The restrictions are read afresh on each call and not kept
// between calls, so a changed right shows up the next time the menu is built, while a menu already
// built stays as it is.
MenuPtr GlassReportsMenu() {
  // SetPayno is called without an argument and used for the value it returns, which is the pay
  // number HiddenReports looks up. The cast narrows that value to the int the function takes.
  const Hidden hidden = HiddenReports(static_cast<int>(pel3dll::SetPayno()));
  // The argument picks the overload that takes a pointer; without it this function would call
  // itself without end. The address is that of a local list, which lives until the overload has
  // returned, so the rows must be filtered inside that call and not later.
  return GlassReportsMenu(&hidden);
}

// The Reports menu, a row a line: a report line (secure) is left out when
// the user's restrictions name it.
const MenuRow kReportsMenu[] = {
    {0, nullptr, {.event = "REPORTATB", .caption = "Debtors Trial Balance", .secure = true}},
    {0, nullptr, {.event = "REPSTATEMENT", .caption = "Statements", .secure = true}},
    {0, nullptr, {.event = "REPSTATNOTES", .caption = "Statement Notes", .secure = true}},
    {0,
     "Invoices",
     {.event = "PRINTDEBTORINVOICES",
      .caption = "Print Debtor Invoices - Tagged Not Previously Invoiced",
      .secure = true}},
    {0,
     "Invoices",
     {.event = "DEBTORINVOICESREPRINT", .caption = "Print Debtor Invoices - Re-Print - Invoice Date", .secure = true}},
    {0,
     "Invoices",
     {.event = "DEBTORINVOICESREPRINT2",
      .caption = "Print Debtor Invoices - Re-Print - Creation Date",
      .secure = true}},
    {0, "Invoices", {}},
    {0,
     "Invoices",
     {.event = "INVOICESELECTEDEMAIL", .caption = "Email Selected Invoices", .kind = kClientOrders, .context = true}},
    {0, "Invoices", {}},
    {0, "Invoices", {.event = "REPINVOICEFIX", .caption = "Fix Invoice Count"}},
    {0, "Receipts (Payments)", {.event = "BANKINGSHEET", .caption = "Banking Sheet - Receipts", .secure = true}},
    {0, "Receipts (Payments)", {.event = "REPDEPOSITS", .caption = "Deposits", .secure = true}},
    {0, "Receipts (Payments)", {.event = "PAYALLOCATION", .caption = "Payment Allocations", .secure = true}},
    {0, "Statistics (Sales)", {.event = "REPCUSTSALES", .caption = "Sales Statistics - By Client", .secure = true}},
    {0,
     "Statistics (Sales)",
     {.event = "REPSTATISTICSCALC", .caption = "Sales Statistics - Daily/Weekly/Monthly", .secure = true}},
    {0, "Statistics (Sales)", {.event = "REPSALESSTATS", .caption = "Sales Statistics - Totals", .secure = true}},
    {0, nullptr, {}},
    {0,
     "Production",
     {.event = "REPPRODVOL",
      .caption = "Client Production Volumes - Orders Via Stations - Processed Date",
      .secure = true}},
    {0, "Production", {.event = "REPDAYINVOICE", .caption = "Daily Production Volumes - Invoiced", .secure = true}},
    {0, "Production", {.event = "REPPRODONTIME", .caption = "On Time - Stations", .secure = true}},
    {0, "Production", {.event = "REPDELONTIME", .caption = "On Time - Delivery", .secure = true}},
    {0, "Production", {}},
    {0, "Production", {.event = "REPWIP", .caption = "Work In Progress", .secure = true}},
    {0, "Stations", {.event = "REPSTATVOLUMES", .caption = "Station Volumes - By Product", .secure = true}},
    {0, "Stations", {.event = "REPSTATIONYTD", .caption = "Station YTD", .secure = true}},
    {0, "Stock", {.event = "REPSTOCKSALESRATES", .caption = "Stock Sales Analysis", .secure = true}},
    {0,
     "Stock",
     {.event = "REPSTOCKSPECIALRATES", .caption = "Stock Sales Analysis - Special Prices Only", .secure = true}},
    {0, "Stock", {.event = "REPSTOCKSALESRATEANALYSIS", .caption = "Stock Sales Rates Analysis", .secure = true}},
    {0, "Stock", {.event = "REPSTOCKSALESVOLUMES", .caption = "Stock Sales Volumes", .secure = true}},
    {0, "Stock", {.event = "REPSTOCKSALESTOPNN", .caption = "Stock Sales - Top NN And %", .secure = true}},
    {0, "Stock", {.event = "REPSTOCKSIZEUSE", .caption = "Stock Size Usage", .secure = true}},
    {0, "Stock", {.event = "REPSTOCKSIZEVOLUMES", .caption = "Stock Size Sales Volumes", .secure = true}},
    {0, "Stock", {.event = "REPSTOCKUSAGE", .caption = "Stock Usage", .secure = true}},
    {0, "Stock", {.event = "REPSTOCKONHAND", .caption = "Value of Stock on Hand"}},
    {0, "Stock", {}},
    {0,
     "Stock",
     {.event = "REPSTOCKDEPARTMENTPURCHASE", .caption = "Stock Purchases By Stock Department", .secure = true}},
    {0, "Stock", {.event = "REPSTOCKDEPARTMENTVALUE", .caption = "Stock Value By Stock Department", .secure = true}},
    {0, "Services", {.event = "REPSERVICEITEM", .caption = "Services - Items", .secure = true}},
    {0, "Services", {.event = "REPSERVICES", .caption = "Services - Volumes", .secure = true}},
    {0, "Special Prices", {.event = "REPSTOCKRATESSPECIAL", .caption = "Client Special Stock", .secure = true}},
    {0, "Special Prices", {.event = "REPSERVICERATESSPECIAL", .caption = "Client Special Services", .secure = true}},
    {0, "Team Members", {.event = "REPNEWCLIENTLIST", .caption = "New Clients List", .secure = true}},
    {0, "Team Members", {.event = "REPNEWCLIENTMONTH", .caption = "New Clients Monthly", .secure = true}},
    {0,
     "Team Members",
     {.event = "REPSALESPERSONPERFORMANCE", .caption = "Performance (O/E and Sales)", .secure = true}},
    {0,
     "Team Members",
     {.event = "REPINVOICEVOL", .caption = "Invoiced/Into Production Volumes - Daily", .secure = true}},
    {0, "Team Members", {.event = "REPSALESPERSONSUMMARY", .caption = "Sales Summary", .secure = true}},
    {0, "Team Members", {.event = "REPYTDVOLUMESSALESREP", .caption = "YTD Sales", .secure = true}},
    {0, "Team Members", {.event = "REPYTDVOLUMESREPCLIENTS", .caption = "YTD Client Sales", .secure = true}},
    {0, "YTD Sales", {.event = "REPYTDVOLUMESCLIENT", .caption = "Client YTD Sales", .secure = true}},
    {0, "YTD Sales", {.event = "REPYTDVOLUMESDELIVERY", .caption = "Delivery Area YTD Sales", .secure = true}},
    {0, "YTD Sales", {.event = "REPYTDVOLUMESINDUSTRY", .caption = "Industry Sector YTD Sales", .secure = true}},
    {0, "YTD Sales", {.event = "REPYTDVOLUMESORDERENTRY", .caption = "Order Entry YTD", .secure = true}},
    {0, "YTD Sales", {.event = "REPYTDVOLUMESSALESREP", .caption = "Team Members YTD Sales", .secure = true}},
    {0, "YTD Sales", {.event = "REPYTDVOLUMESREPCLIENTS", .caption = "Team Member YTD Client Sales", .secure = true}},
    {0, nullptr, {}},
    {0, nullptr, {.event = "REPNOTDELIVEREDORDERS", .caption = "Orders Not Delivered", .secure = true}},
    {0, nullptr, {.event = "REPORDERSDNINVOICED", .caption = "Orders Delivered Not Invoiced", .secure = true}},
    {0, nullptr, {.event = "REPORDERSNOTINVOICED", .caption = "Orders Not Invoiced", .secure = true}},
    {0, nullptr, {.event = "DESPATCHSCHEDULE", .caption = "Despatch Schedule (Orders)"}},
    {0, nullptr, {}},
    {0, "NCRs And Rebatches", {.event = "REPNCRVOL", .caption = "NCR Volumes", .secure = true}},
    {0, "NCRs And Rebatches", {.event = "REPNCRSTATS", .caption = "NCR Statistics", .secure = true}},
    {0, "NCRs And Rebatches", {.event = "REPNCRYTDA", .caption = "NCR YTD By Action", .secure = true}},
    {0, "NCRs And Rebatches", {.event = "REPNCRYTDO", .caption = "NCR YTD By Origin", .secure = true}},
    {0, "NCRs And Rebatches", {.event = "REPNCRYTDR", .caption = "NCR YTD By Reason", .secure = true}},
    {0, "NCRs And Rebatches", {}},
    {0, "NCRs And Rebatches", {.event = "REPREBATCHVOL", .caption = "Re-Batch Volumes", .secure = true}},
    {0, "NCRs And Rebatches", {.event = "REPREBATCHSTATS", .caption = "Re-Batch Statistics", .secure = true}},
    {0, "NCRs And Rebatches", {.event = "REPRBYTDREASON", .caption = "Re-Batch YTD By Reason", .secure = true}},
    {0, "NCRs And Rebatches", {.event = "REPRBYTDSTATION", .caption = "Re-Batch YTD By Station", .secure = true}},
    {0, nullptr, {}},
    // "Inactive Clients" (REPINACTIVECLIENTS) is left out: nothing answers it.
    {0, "Clients", {.event = "CLIENTLISTPRINT", .caption = "List of Clients", .kind = kClientList, .secure = true}},
    {0,
     "Clients",
     {.event = "CLIENTLABELPRINT", .caption = "List of Clients - Mailing Labels", .kind = kClientList, .secure = true}},
    {0,
     "Clients",
     {.event = "CLIENTLETTERPRINT", .caption = "Print Client Letters", .kind = kClientList, .secure = true}},
    {0,
     "Clients",
     {.event = "REPCLIENTINVOICELIST",
      .caption = "List of Invoices",
      .kind = kClientOrdersBase,
      .context = true,
      .secure = true}},
    {0,
     "Clients",
     {.event = "REPCLIENTNCRLIST",
      .caption = "List of NCRs",
      .kind = kClientOrdersBase,
      .context = true,
      .secure = true}},
    {0,
     "Clients",
     {.event = "REPPRODUCTSALES", .caption = "Product Sales", .kind = kClientList, .context = true, .secure = true}},
    {0,
     "Clients",
     {.event = "REPPRODUCTSALESSELECTIVE",
      .caption = "Product Sales",
      .kind = kClientOrdersBase,
      .context = true,
      .secure = true}},
    {0,
     "Clients",
     {.event = "REPCLIENTANNUALSALES",
      .caption = "Annual Sales",
      .kind = kClientList,
      .context = true,
      .secure = true}},
    {0, "Clients", {.event = "REPCLIENTCREDITLIMIT", .caption = "Credit Limit Analysis", .secure = true}},
    {0, "Clients", {.event = "REPYTDVOLUMESCLIENT", .caption = "YTD Client Sales", .secure = true}},
    {0, "Clients", {}},
    {0, "Clients", {.event = "REPINVOICEPAYMENTDAYS", .caption = "Invoice Payments - Days To Pay ", .secure = true}},
    {0, "Clients", {.event = "REPCLIENTOVERDUE", .caption = "Overdue Accounts ", .secure = true}},
    {0, nullptr, {}},
    {0, "Export", {.event = "EXPORTCLIENTS", .caption = "Clients", .secure = true}},
    {0, "Export", {.event = "EXPORTINVOICES", .caption = "Invoices", .secure = true}},
    {0, "Export", {.event = "EXPORTPAYMENTS", .caption = "Receipts and Credits", .secure = true}},
};

// Hands out the full table as a view, without copying it and without applying anyone's
// restrictions: secure rows are included. The array has static storage, so the span stays valid
// for the whole run. Its length comes from the array, so a row added to the table needs no count
// changed here.
std::span<const MenuRow> GlassReportsMenuRows() { return kReportsMenu; }

// Turns the table into a menu under the restrictions the caller supplies. The pointer goes on to
// AddMenuRows unchecked and unchanged, and this function does not take ownership of the list. Rows
// are handed over in table order, so a line is moved in the menu by moving its row.
MenuPtr GlassReportsMenu(const Hidden* h) {
  auto m = std::make_shared<peldll::CorvanMenu>();
  // The test passed here says yes to whatever number it is given, so it turns no row away. That
  // fits the table, where the first field of every row is 0. What a user does not see is decided
  // by h together with a row's secure flag; "Banking Sheet - Receipts" has the flag, "Fix Invoice
  // Count" does not.
  AddMenuRows(
      *m, kReportsMenu, [](int) { return true; }, h);
  return m;
}

}  // namespace didodevo
