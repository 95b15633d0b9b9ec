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
  AddLines(
      *m, {
              {.event = "SPEEDPAYMENTLIST", .caption = "List", .tip = "Speed Payments", .image = 50},
              kSeparator,
              {.event = "SPEEDPAYMENTSAVE", .caption = "Process", .image = 48, .kind = kSpeedPayments, .context = true},
              {.event = "SHOWTOTALS", .caption = "Total", .kind = kSpeedPayments, .context = true},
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
  AddLines(*m,
           {
               {.event = "REPORTATB", .caption = "Debtors Trial Balance", .secure = s},
               {.event = "REPSTATEMENT", .caption = "Statements", .secure = s},
               {.event = "REPSTATNOTES", .caption = "Statement Notes", .secure = s},
           },
           h);
  m->AddSubMenu(Group(h,
                      {
                          {.event = "PRINTDEBTORINVOICES",
                           .caption = "Print Debtor Invoices - Tagged Not Previously Invoiced",
                           .secure = s},
                          {.event = "DEBTORINVOICESREPRINT",
                           .caption = "Print Debtor Invoices - Re-Print - Invoice Date",
                           .secure = s},
                          {.event = "DEBTORINVOICESREPRINT2",
                           .caption = "Print Debtor Invoices - Re-Print - Creation Date",
                           .secure = s},
                          kSeparator,
                          {.event = "INVOICESELECTEDEMAIL",
                           .caption = "Email Selected Invoices",
                           .kind = kClientOrders,
                           .context = true},
                          kSeparator,
                          {.event = "REPINVOICEFIX", .caption = "Fix Invoice Count"},
                      }),
                "Invoices", true);
  m->AddSubMenu(Group(h,
                      {
                          {.event = "BANKINGSHEET", .caption = "Banking Sheet - Receipts", .secure = s},
                          {.event = "REPDEPOSITS", .caption = "Deposits", .secure = s},
                          {.event = "PAYALLOCATION", .caption = "Payment Allocations", .secure = s},
                      }),
                "Receipts (Payments)", true);
  m->AddSubMenu(
      Group(h,
            {
                {.event = "REPCUSTSALES", .caption = "Sales Statistics - By Client", .secure = s},
                {.event = "REPSTATISTICSCALC", .caption = "Sales Statistics - Daily/Weekly/Monthly", .secure = s},
                {.event = "REPSALESSTATS", .caption = "Sales Statistics - Totals", .secure = s},
            }),
      "Statistics (Sales)", true);
  m->AddSeparator();
  m->AddSubMenu(Group(h,
                      {
                          {.event = "REPPRODVOL",
                           .caption = "Client Production Volumes - Orders Via Stations - Processed Date",
                           .secure = s},
                          {.event = "REPDAYINVOICE", .caption = "Daily Production Volumes - Invoiced", .secure = s},
                          {.event = "REPPRODONTIME", .caption = "On Time - Stations", .secure = s},
                          {.event = "REPDELONTIME", .caption = "On Time - Delivery", .secure = s},
                          kSeparator,
                          {.event = "REPWIP", .caption = "Work In Progress", .secure = s},
                      }),
                "Production", true);
  m->AddSubMenu(Group(h,
                      {
                          {.event = "REPSTATVOLUMES", .caption = "Station Volumes - By Product", .secure = s},
                          {.event = "REPSTATIONYTD", .caption = "Station YTD", .secure = s},
                      }),
                "Stations", true);
  m->AddSubMenu(
      Group(h,
            {
                {.event = "REPSTOCKSALESRATES", .caption = "Stock Sales Analysis", .secure = s},
                {.event = "REPSTOCKSPECIALRATES", .caption = "Stock Sales Analysis - Special Prices Only", .secure = s},
                {.event = "REPSTOCKSALESRATEANALYSIS", .caption = "Stock Sales Rates Analysis", .secure = s},
                {.event = "REPSTOCKSALESVOLUMES", .caption = "Stock Sales Volumes", .secure = s},
                {.event = "REPSTOCKSALESTOPNN", .caption = "Stock Sales - Top NN And %", .secure = s},
                {.event = "REPSTOCKSIZEUSE", .caption = "Stock Size Usage", .secure = s},
                {.event = "REPSTOCKSIZEVOLUMES", .caption = "Stock Size Sales Volumes", .secure = s},
                {.event = "REPSTOCKUSAGE", .caption = "Stock Usage", .secure = s},
                {.event = "REPSTOCKONHAND", .caption = "Value of Stock on Hand"},
                kSeparator,
                {.event = "REPSTOCKDEPARTMENTPURCHASE", .caption = "Stock Purchases By Stock Department", .secure = s},
                {.event = "REPSTOCKDEPARTMENTVALUE", .caption = "Stock Value By Stock Department", .secure = s},
            }),
      "Stock", true);
  m->AddSubMenu(Group(h,
                      {
                          {.event = "REPSERVICEITEM", .caption = "Services - Items", .secure = s},
                          {.event = "REPSERVICES", .caption = "Services - Volumes", .secure = s},
                      }),
                "Services", true);
  m->AddSubMenu(Group(h,
                      {
                          {.event = "REPSTOCKRATESSPECIAL", .caption = "Client Special Stock", .secure = s},
                          {.event = "REPSERVICERATESSPECIAL", .caption = "Client Special Services", .secure = s},
                      }),
                "Special Prices", true);
  m->AddSubMenu(
      Group(h,
            {
                {.event = "REPNEWCLIENTLIST", .caption = "New Clients List", .secure = s},
                {.event = "REPNEWCLIENTMONTH", .caption = "New Clients Monthly", .secure = s},
                {.event = "REPSALESPERSONPERFORMANCE", .caption = "Performance (O/E and Sales)", .secure = s},
                {.event = "REPINVOICEVOL", .caption = "Invoiced/Into Production Volumes - Daily", .secure = s},
                {.event = "REPSALESPERSONSUMMARY", .caption = "Sales Summary", .secure = s},
                {.event = "REPYTDVOLUMESSALESREP", .caption = "YTD Sales", .secure = s},
                {.event = "REPYTDVOLUMESREPCLIENTS", .caption = "YTD Client Sales", .secure = s},
            }),
      "Team Members", true);
  m->AddSubMenu(Group(h,
                      {
                          {.event = "REPYTDVOLUMESCLIENT", .caption = "Client YTD Sales", .secure = s},
                          {.event = "REPYTDVOLUMESDELIVERY", .caption = "Delivery Area YTD Sales", .secure = s},
                          {.event = "REPYTDVOLUMESINDUSTRY", .caption = "Industry Sector YTD Sales", .secure = s},
                          {.event = "REPYTDVOLUMESORDERENTRY", .caption = "Order Entry YTD", .secure = s},
                          {.event = "REPYTDVOLUMESSALESREP", .caption = "Team Members YTD Sales", .secure = s},
                          {.event = "REPYTDVOLUMESREPCLIENTS", .caption = "Team Member YTD Client Sales", .secure = s},
                      }),
                "YTD Sales", true);
  AddLines(*m,
           {
               kSeparator,
               {.event = "REPNOTDELIVEREDORDERS", .caption = "Orders Not Delivered", .secure = s},
               {.event = "REPORDERSDNINVOICED", .caption = "Orders Delivered Not Invoiced", .secure = s},
               {.event = "REPORDERSNOTINVOICED", .caption = "Orders Not Invoiced", .secure = s},
               {.event = "DESPATCHSCHEDULE", .caption = "Despatch Schedule (Orders)"},
               kSeparator,
           },
           h);
  m->AddSubMenu(Group(h,
                      {
                          {.event = "REPNCRVOL", .caption = "NCR Volumes", .secure = s},
                          {.event = "REPNCRSTATS", .caption = "NCR Statistics", .secure = s},
                          {.event = "REPNCRYTDA", .caption = "NCR YTD By Action", .secure = s},
                          {.event = "REPNCRYTDO", .caption = "NCR YTD By Origin", .secure = s},
                          {.event = "REPNCRYTDR", .caption = "NCR YTD By Reason", .secure = s},
                          kSeparator,
                          {.event = "REPREBATCHVOL", .caption = "Re-Batch Volumes", .secure = s},
                          {.event = "REPREBATCHSTATS", .caption = "Re-Batch Statistics", .secure = s},
                          {.event = "REPRBYTDREASON", .caption = "Re-Batch YTD By Reason", .secure = s},
                          {.event = "REPRBYTDSTATION", .caption = "Re-Batch YTD By Station", .secure = s},
                      }),
                "NCRs And Rebatches", true);
  m->AddSeparator();
  // "Inactive Clients" (REPINACTIVECLIENTS) is left out: nothing answers it.
  m->AddSubMenu(
      Group(h,
            {
                {.event = "CLIENTLISTPRINT", .caption = "List of Clients", .kind = kClientList, .secure = s},
                {.event = "CLIENTLABELPRINT",
                 .caption = "List of Clients - Mailing Labels",
                 .kind = kClientList,
                 .secure = s},
                {.event = "CLIENTLETTERPRINT", .caption = "Print Client Letters", .kind = kClientList, .secure = s},
                {.event = "REPCLIENTINVOICELIST",
                 .caption = "List of Invoices",
                 .kind = kClientOrdersBase,
                 .context = true,
                 .secure = s},
                {.event = "REPCLIENTNCRLIST",
                 .caption = "List of NCRs",
                 .kind = kClientOrdersBase,
                 .context = true,
                 .secure = s},
                {.event = "REPPRODUCTSALES",
                 .caption = "Product Sales",
                 .kind = kClientList,
                 .context = true,
                 .secure = s},
                {.event = "REPPRODUCTSALESSELECTIVE",
                 .caption = "Product Sales",
                 .kind = kClientOrdersBase,
                 .context = true,
                 .secure = s},
                {.event = "REPCLIENTANNUALSALES",
                 .caption = "Annual Sales",
                 .kind = kClientList,
                 .context = true,
                 .secure = s},
                {.event = "REPCLIENTCREDITLIMIT", .caption = "Credit Limit Analysis", .secure = s},
                {.event = "REPYTDVOLUMESCLIENT", .caption = "YTD Client Sales", .secure = s},
                kSeparator,
                {.event = "REPINVOICEPAYMENTDAYS", .caption = "Invoice Payments - Days To Pay ", .secure = s},
                {.event = "REPCLIENTOVERDUE", .caption = "Overdue Accounts ", .secure = s},
            }),
      "Clients", true);
  m->AddSeparator();
  m->AddSubMenu(Group(h,
                      {
                          {.event = "EXPORTCLIENTS", .caption = "Clients", .secure = s},
                          {.event = "EXPORTINVOICES", .caption = "Invoices", .secure = s},
                          {.event = "EXPORTPAYMENTS", .caption = "Receipts and Credits", .secure = s},
                      }),
                "Export", true);
  return m;
}

}  // namespace didodevo
