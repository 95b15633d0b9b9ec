// The accounts receivable bar's "Payments" and "Reports" sub-menus. A user
// can be denied single reports (SecMen, per pay number): the menu leaves
// them out by the rule the report windows refuse to open by.
#include "didodevo/app/menu_builders.h"
#include "didodevo/app/menu_lines.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/tables/sec_men.h"

namespace didodevo {

namespace {

using menus::AddLines;
using menus::kSeparator;
using Hidden = peldll::CorvanMenu::Restrictions;

// Window kinds of the accounts windows.
constexpr int kClientList = 11;
constexpr int kClientOrders = 12;
constexpr int kPaymentItems = 15;
constexpr int kPaymentList = 16;
constexpr int kSpeedPayments = 17;
constexpr int kClientOrdersBase = 992;

MenuPtr SpeedPayments() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.symbol = "SPEEDPAYMENTLIST", .caption = "List", .tip = "Speed Payments", .image = 50},
                   kSeparator,
                   {.symbol = "SPEEDPAYMENTSAVE", .caption = "Process", .image = 48, .kind = kSpeedPayments,
                    .context = true},
                   {.symbol = "SHOWTOTALS", .caption = "Total", .kind = kSpeedPayments, .context = true},
               });
  return m;
}

MenuPtr Group(const Hidden* hidden, std::initializer_list<menus::Line> lines) {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, lines, hidden);
  return m;
}

}  // namespace

MenuPtr GlassPaymentsMenu() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  // "Re-Set Payment Item Dates" is left out: its command has nothing to do.
  AddLines(*m, {
                   {.symbol = "PAYMENTL", .caption = "List", .tip = "Payments (Receipts)", .image = 64},
                   kSeparator,
                   {.symbol = "VIEWFORM", .caption = "Details", .kind = kPaymentList, .context = true},
                   {.symbol = "PAYMENTITEMSLIST", .caption = "Payment's Allocation(s)", .kind = kPaymentList,
                    .context = true},
                   {.symbol = "PAYMENTBALANCE", .caption = "Re Calculate Allocation", .image = 62,
                    .kind = kPaymentItems, .context = true},
                   kSeparator,
                   {.symbol = "PAYMENTNA", .caption = "List Non-Allocated Payments"},
                   {.symbol = "PAYMENTREALLOCATION", .caption = "Scan for Non-Allocated Payments"},
                   kSeparator,
                   {.symbol = "DISHONOURPAYMENT", .caption = "Dishonour Payment", .tip = "Dishonour", .image = 60,
                    .kind = kPaymentItems, .context = true},
                   {.symbol = "PRINTCREDITNOTE", .caption = "Print Credit Note", .image = 66, .kind = kPaymentItems,
                    .context = true},
               });
  m->AddSubMenu(SpeedPayments(), "Speed Payments", true);
  return m;
}

peldll::CorvanMenu::Restrictions HiddenReports(int payNo) {
  Hidden hidden;
  if (payNo == 0) return hidden;
  peldll::SecMen table;
  if (!table.isOpen()) return hidden;
  for (const auto& [name, symbol] : table.Restrictions(payNo)) hidden.push_back({name, symbol});
  table.close();
  return hidden;
}

MenuPtr GlassReportsMenu() {
  const Hidden hidden = HiddenReports(static_cast<int>(pel3dll::SetPayno()));
  return GlassReportsMenu(&hidden);
}

MenuPtr GlassReportsMenu(const Hidden* h) {
  auto m = std::make_shared<peldll::CorvanMenu>();
  const bool s = true;  // a report line: left out when the user's restrictions name it
  AddLines(*m, {
                   {.symbol = "REPORTATB", .caption = "Debtors Trial Balance", .secure = s},
                   {.symbol = "REPSTATEMENT", .caption = "Statements", .secure = s},
                   {.symbol = "REPSTATNOTES", .caption = "Statement Notes", .secure = s},
               },
           h);
  m->AddSubMenu(Group(h,
                      {
                          {.symbol = "PRINTDEBTORINVOICES",
                           .caption = "Print Debtor Invoices - Tagged Not Previously Invoiced", .secure = s},
                          {.symbol = "DEBTORINVOICESREPRINT", .caption = "Print Debtor Invoices - Re-Print - Invoice Date",
                           .secure = s},
                          {.symbol = "DEBTORINVOICESREPRINT2",
                           .caption = "Print Debtor Invoices - Re-Print - Creation Date", .secure = s},
                          kSeparator,
                          {.symbol = "INVOICESELECTEDEMAIL", .caption = "Email Selected Invoices",
                           .kind = kClientOrders, .context = true},
                          kSeparator,
                          {.symbol = "REPINVOICEFIX", .caption = "Fix Invoice Count"},
                      }),
                "Invoices", true);
  m->AddSubMenu(Group(h,
                      {
                          {.symbol = "BANKINGSHEET", .caption = "Banking Sheet - Receipts", .secure = s},
                          {.symbol = "REPDEPOSITS", .caption = "Deposits", .secure = s},
                          {.symbol = "PAYALLOCATION", .caption = "Payment Allocations", .secure = s},
                      }),
                "Receipts (Payments)", true);
  m->AddSubMenu(Group(h,
                      {
                          {.symbol = "REPCUSTSALES", .caption = "Sales Statistics - By Client", .secure = s},
                          {.symbol = "REPSTATISTICSCALC", .caption = "Sales Statistics - Daily/Weekly/Monthly",
                           .secure = s},
                          {.symbol = "REPSALESSTATS", .caption = "Sales Statistics - Totals", .secure = s},
                      }),
                "Statistics (Sales)", true);
  m->AddSeparator();
  m->AddSubMenu(Group(h,
                      {
                          {.symbol = "REPPRODVOL",
                           .caption = "Client Production Volumes - Orders Via Stations - Processed Date", .secure = s},
                          {.symbol = "REPDAYINVOICE", .caption = "Daily Production Volumes - Invoiced", .secure = s},
                          {.symbol = "REPPRODONTIME", .caption = "On Time - Stations", .secure = s},
                          {.symbol = "REPDELONTIME", .caption = "On Time - Delivery", .secure = s},
                          kSeparator,
                          {.symbol = "REPWIP", .caption = "Work In Progress", .secure = s},
                      }),
                "Production", true);
  m->AddSubMenu(Group(h,
                      {
                          {.symbol = "REPSTATVOLUMES", .caption = "Station Volumes - By Product", .secure = s},
                          {.symbol = "REPSTATIONYTD", .caption = "Station YTD", .secure = s},
                      }),
                "Stations", true);
  m->AddSubMenu(Group(h,
                      {
                          {.symbol = "REPSTOCKSALESRATES", .caption = "Stock Sales Analysis", .secure = s},
                          {.symbol = "REPSTOCKSPECIALRATES", .caption = "Stock Sales Analysis - Special Prices Only",
                           .secure = s},
                          {.symbol = "REPSTOCKSALESRATEANALYSIS", .caption = "Stock Sales Rates Analysis", .secure = s},
                          {.symbol = "REPSTOCKSALESVOLUMES", .caption = "Stock Sales Volumes", .secure = s},
                          {.symbol = "REPSTOCKSALESTOPNN", .caption = "Stock Sales - Top NN And %", .secure = s},
                          {.symbol = "REPSTOCKSIZEUSE", .caption = "Stock Size Usage", .secure = s},
                          {.symbol = "REPSTOCKSIZEVOLUMES", .caption = "Stock Size Sales Volumes", .secure = s},
                          {.symbol = "REPSTOCKUSAGE", .caption = "Stock Usage", .secure = s},
                          {.symbol = "REPSTOCKONHAND", .caption = "Value of Stock on Hand"},
                          kSeparator,
                          {.symbol = "REPSTOCKDEPARTMENTPURCHASE", .caption = "Stock Purchases By Stock Department",
                           .secure = s},
                          {.symbol = "REPSTOCKDEPARTMENTVALUE", .caption = "Stock Value By Stock Department",
                           .secure = s},
                      }),
                "Stock", true);
  m->AddSubMenu(Group(h,
                      {
                          {.symbol = "REPSERVICEITEM", .caption = "Services - Items", .secure = s},
                          {.symbol = "REPSERVICES", .caption = "Services - Volumes", .secure = s},
                      }),
                "Services", true);
  m->AddSubMenu(Group(h,
                      {
                          {.symbol = "REPSTOCKRATESSPECIAL", .caption = "Client Special Stock", .secure = s},
                          {.symbol = "REPSERVICERATESSPECIAL", .caption = "Client Special Services", .secure = s},
                      }),
                "Special Prices", true);
  m->AddSubMenu(Group(h,
                      {
                          {.symbol = "REPNEWCLIENTLIST", .caption = "New Clients List", .secure = s},
                          {.symbol = "REPNEWCLIENTMONTH", .caption = "New Clients Monthly", .secure = s},
                          {.symbol = "REPSALESPERSONPERFORMANCE", .caption = "Performance (O/E and Sales)", .secure = s},
                          {.symbol = "REPINVOICEVOL", .caption = "Invoiced/Into Production Volumes - Daily",
                           .secure = s},
                          {.symbol = "REPSALESPERSONSUMMARY", .caption = "Sales Summary", .secure = s},
                          {.symbol = "REPYTDVOLUMESSALESREP", .caption = "YTD Sales", .secure = s},
                          {.symbol = "REPYTDVOLUMESREPCLIENTS", .caption = "YTD Client Sales", .secure = s},
                      }),
                "Team Members", true);
  m->AddSubMenu(Group(h,
                      {
                          {.symbol = "REPYTDVOLUMESCLIENT", .caption = "Client YTD Sales", .secure = s},
                          {.symbol = "REPYTDVOLUMESDELIVERY", .caption = "Delivery Area YTD Sales", .secure = s},
                          {.symbol = "REPYTDVOLUMESINDUSTRY", .caption = "Industry Sector YTD Sales", .secure = s},
                          {.symbol = "REPYTDVOLUMESORDERENTRY", .caption = "Order Entry YTD", .secure = s},
                          {.symbol = "REPYTDVOLUMESSALESREP", .caption = "Team Members YTD Sales", .secure = s},
                          {.symbol = "REPYTDVOLUMESREPCLIENTS", .caption = "Team Member YTD Client Sales",
                           .secure = s},
                      }),
                "YTD Sales", true);
  AddLines(*m, {
                   kSeparator,
                   {.symbol = "REPNOTDELIVEREDORDERS", .caption = "Orders Not Delivered", .secure = s},
                   {.symbol = "REPORDERSDNINVOICED", .caption = "Orders Delivered Not Invoiced", .secure = s},
                   {.symbol = "REPORDERSNOTINVOICED", .caption = "Orders Not Invoiced", .secure = s},
                   {.symbol = "DESPATCHSCHEDULE", .caption = "Despatch Schedule (Orders)"},
                   kSeparator,
               },
           h);
  m->AddSubMenu(Group(h,
                      {
                          {.symbol = "REPNCRVOL", .caption = "NCR Volumes", .secure = s},
                          {.symbol = "REPNCRSTATS", .caption = "NCR Statistics", .secure = s},
                          {.symbol = "REPNCRYTDA", .caption = "NCR YTD By Action", .secure = s},
                          {.symbol = "REPNCRYTDO", .caption = "NCR YTD By Origin", .secure = s},
                          {.symbol = "REPNCRYTDR", .caption = "NCR YTD By Reason", .secure = s},
                          kSeparator,
                          {.symbol = "REPREBATCHVOL", .caption = "Re-Batch Volumes", .secure = s},
                          {.symbol = "REPREBATCHSTATS", .caption = "Re-Batch Statistics", .secure = s},
                          {.symbol = "REPRBYTDREASON", .caption = "Re-Batch YTD By Reason", .secure = s},
                          {.symbol = "REPRBYTDSTATION", .caption = "Re-Batch YTD By Station", .secure = s},
                      }),
                "NCRs And Rebatches", true);
  m->AddSeparator();
  // "Inactive Clients" (REPINACTIVECLIENTS) is left out: nothing answers it.
  m->AddSubMenu(Group(h,
                      {
                          {.symbol = "CLIENTLISTPRINT", .caption = "List of Clients", .kind = kClientList, .secure = s},
                          {.symbol = "CLIENTLABELPRINT", .caption = "List of Clients - Mailing Labels",
                           .kind = kClientList, .secure = s},
                          {.symbol = "CLIENTLETTERPRINT", .caption = "Print Client Letters", .kind = kClientList,
                           .secure = s},
                          {.symbol = "REPCLIENTINVOICELIST", .caption = "List of Invoices", .kind = kClientOrdersBase,
                           .context = true, .secure = s},
                          {.symbol = "REPCLIENTNCRLIST", .caption = "List of NCRs", .kind = kClientOrdersBase,
                           .context = true, .secure = s},
                          {.symbol = "REPPRODUCTSALES", .caption = "Product Sales", .kind = kClientList,
                           .context = true, .secure = s},
                          {.symbol = "REPPRODUCTSALESSELECTIVE", .caption = "Product Sales", .kind = kClientOrdersBase,
                           .context = true, .secure = s},
                          {.symbol = "REPCLIENTANNUALSALES", .caption = "Annual Sales", .kind = kClientList,
                           .context = true, .secure = s},
                          {.symbol = "REPCLIENTCREDITLIMIT", .caption = "Credit Limit Analysis", .secure = s},
                          {.symbol = "REPYTDVOLUMESCLIENT", .caption = "YTD Client Sales", .secure = s},
                          kSeparator,
                          {.symbol = "REPINVOICEPAYMENTDAYS", .caption = "Invoice Payments - Days To Pay ",
                           .secure = s},
                          {.symbol = "REPCLIENTOVERDUE", .caption = "Overdue Accounts ", .secure = s},
                      }),
                "Clients", true);
  m->AddSeparator();
  m->AddSubMenu(Group(h,
                      {
                          {.symbol = "EXPORTCLIENTS", .caption = "Clients", .secure = s},
                          {.symbol = "EXPORTINVOICES", .caption = "Invoices", .secure = s},
                          {.symbol = "EXPORTPAYMENTS", .caption = "Receipts and Credits", .secure = s},
                      }),
                "Export", true);
  return m;
}

}  // namespace didodevo
