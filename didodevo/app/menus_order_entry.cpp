// The Order Entry bar and the sub-menus it shares with other bars: Clients,
// Quotes, Contracts, NCRs and Lock Out Dates.
#include <string>

#include "didodevo/business/check_security.h"
#include "didodevo/app/menus.h"
#include "didodevo/data/settings/security_word.h"

namespace didodevo {

namespace {

// The client lists of the first four branches have windows; a line for a
// fifth or later branch would do nothing, so it is not built.
constexpr size_t kBranchListWindows = 4;

MenuPtr Branches(const MenuContext& context) {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  for (size_t i = 0; i < context.branches.size() && i < kBranchListWindows; ++i) {
    const std::string event = "CLIENTLISTBRANCH" + std::to_string(i + 1);
    const std::string caption = context.branches[i] + " Clients";
    AddLine(*menu, {.event = event.c_str(), .caption = caption.c_str()});
  }
  return menu;
}

MenuPtr Sort() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "SORTACTIVE", .caption = "Active Clients", .kind = 11});
  AddLine(m, {.event = "SORTRESTRICTED", .caption = "Clients On Credit Restrictions", .kind = 11});
  AddLine(m, {.event = "SORTDELIVERYAREA", .caption = "Clients Not Assigned A Delivery Area", .kind = 11});
  AddLine(m, {.event = "SORTSALESREP", .caption = "Clients Not Assigned A Sales Rep", .kind = 11});
  AddLine(m, {.event = "SORTFULL", .caption = "Full List of Clients", .kind = 11});
  return menu;
}

MenuPtr ClientTabs(bool accounts, bool contacts, bool orders) {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  if (accounts) AddLine(m, {.event = "CLIENTSACCOUNTS", .caption = "Accounts", .kind = 324, .context = true});
  AddLine(m, {.event = "CLIENTSADDRESS", .caption = "Address", .kind = 324, .context = true});
  if (accounts || contacts)
    AddLine(m, {.event = "CLIENTSCONTACT", .caption = "Contacts", .kind = 324, .context = true});
  if (accounts || orders)
    AddLine(m, {.event = "CLIENTSCONTRACT", .caption = "Contracts", .image = 44, .kind = 324, .context = true});
  AddLine(m, {.event = "CLIENTHISTORYLIST", .caption = "History", .kind = 324, .context = true});
  if (accounts)
    AddLine(m, {.event = "CLIENTSORDERS",
                .caption = "Invoices   Alt O",
                .key = 'O',
                .alt = true,
                .kind = 324,
                .context = true});
  if (!accounts)
    AddLine(
        m,
        {.event = "CLIENTSORDERS", .caption = "Orders   Alt O", .key = 'O', .alt = true, .kind = 324, .context = true});
  if (accounts || orders) AddLine(m, {.event = "CLIENTSNCRS", .caption = "NCRs", .kind = 324, .context = true});
  if (accounts || orders) AddLine(m, {.event = "CLIENTSNOTES", .caption = "Notes", .kind = 324, .context = true});
  if (accounts) AddLine(m, {.event = "CLIENTSPAYMENTS", .caption = "Payments", .kind = 324, .context = true});
  if (accounts || orders)
    AddLine(m, {.event = "CLIENTSQUOTES",
                .caption = "Quotes   Ctrl Q",
                .key = 'Q',
                .ctrl = true,
                .kind = 324,
                .context = true});
  if (accounts)
    AddLine(m, {.event = "SPECIALSERVICEPRICE",
                .caption = "Services Special Prices",
                .tip = "Special Service Prices",
                .kind = 324,
                .context = true});
  if (accounts)
    AddLine(m, {.event = "SPECIALSTOCKPRICE",
                .caption = "Stock Special Prices",
                .tip = "Special Stock Prices",
                .kind = 324,
                .context = true});
  return menu;
}

MenuPtr SpecialPrices() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m,
          {.event = "SPECIALPRICECOPY", .caption = "Copy Stock Prices To Another Client", .kind = 18, .context = true});
  AddLine(
      m,
      {.event = "SPECIALPRICECOPY", .caption = "Copy Service Prices To Another Client", .kind = 315, .context = true});
  AddLine(m, {.event = "SPECIALPRICETRANSFERPENDING",
              .caption = "Transfer Stock Prices To Pending",
              .kind = 18,
              .context = true});
  AddLine(m, {.event = "SPECIALPRICETRANSFER",
              .caption = "Transfer Stock Pending To Special Prices",
              .kind = 316,
              .context = true});
  AddLine(m, {.event = "SPECIALPRICETRANSFERPENDING",
              .caption = "Transfer Service Prices To Pending",
              .kind = 315,
              .context = true});
  AddLine(m, {.event = "SPECIALPRICETRANSFER",
              .caption = "Transfer Service Pending To Special Prices",
              .kind = 317,
              .context = true});
  m.AddSeparator();
  AddLine(m,
          {.event = "SPECIALPRICEUPDATE", .caption = "Bulk Update Special Stock Prices", .kind = 18, .context = true});
  AddLine(
      m,
      {.event = "SPECIALPRICEUPDATE", .caption = "Bulk Update Special Service Prices", .kind = 315, .context = true});
  AddLine(m, {.event = "SPECIALPRICEUPDATE",
              .caption = "Bulk Update Special Stock Pending Prices",
              .kind = 316,
              .context = true});
  AddLine(m, {.event = "SPECIALPRICEUPDATE",
              .caption = "Bulk Update Special Service Pending Prices",
              .kind = 317,
              .context = true});
  m.AddSeparator();
  AddLine(m, {.event = "SPECIALPRICEIMPORT",
              .caption = "Import Special Prices From CSV File",
              .image = 117,
              .kind = 18,
              .context = true});
  return menu;
}

MenuPtr Contacts() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "CONTACTLIST", .caption = "List", .tip = "Contacts List", .image = 27});
  m.AddSeparator();
  AddLine(m, {.event = "VIEWFORM", .caption = "Details", .tip = "Contact Details", .kind = 330, .context = true});
  AddLine(m, {.event = "CONTACTINTERNET",
              .caption = "Internet Security",
              .tip = "Contact Internet Security",
              .kind = 330,
              .context = true});
  return menu;
}

MenuPtr QuotePrint() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "PRINTQUOTE",
              .caption = "Quote Print",
              .tip = "Print Quote",
              .image = 45,
              .kind = 10,
              .context = true});
  AddLine(m,
          {.event = "EMAILQUOTE", .caption = "Email", .tip = "Email Quote", .image = 90, .kind = 10, .context = true});
  AddLine(m, {.event = "PRINTQUOTEAPPROVAL", .caption = "Approval Print", .kind = 10, .context = true});
  AddLine(m,
          {.event = "PRINTQUOTESITE", .caption = "Job Ticket (Site Instructions) Print", .kind = 10, .context = true});
  return menu;
}

}  // namespace

MenuPtr GLASSORDERMODULEMENU(const MenuContext& context, bool toolbar, bool modules) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  AddModulesMenu(*bar, context, modules);
  bar->AddSubMenu(GLASSCLIENTMENU(context, true, false, false, true), "Clients", true);
  bar->AddSubMenu(GLASSQUOTESMENU(context), "Quotes", true);
  bar->AddSubMenu(GLASSORDERSMENU(context, false, true, false), "Orders", true);
  bar->AddSubMenu(GLASSCONTRACTMENU(context, 0), "Contracts", true);
  bar->AddSubMenu(GLASSNCRMENU(context, 13), "NCRs", true);
  bar->AddSubMenu(GLASSDATESMENU(context, true), "Lock Out Dates", true);
  if (toolbar) FinishBar(*bar);
  return bar;
}

MenuPtr GLASSCLIENTMENU(const MenuContext& context, bool lists, bool accounts, bool contacts, bool orders) {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "CLIENTACTIVELIST", .caption = "Active List", .tip = "Clients - Active List", .image = 116});
  AddLine(m, {.event = "CLIENTLIST", .caption = "Full List", .tip = "Clients - Full List", .image = 26});
  AddLine(m, {.event = "CLIENTLISTUSER", .caption = "My Clients", .image = 115});
  if (lists && !context.branches.empty()) m.AddSubMenu(Branches(context), "Branchs", true);
  if (lists) m.AddSeparator();
  if (lists) m.AddSubMenu(Sort(), "Sort", true);
  m.AddSubMenu(ClientTabs(accounts, contacts, orders), "Client Tabs", true);
  if (accounts) m.AddSubMenu(SpecialPrices(), "Special Prices", true);
  m.AddSeparator();
  if ((accounts || orders) && CHECKSECURITY(rights::kBypassTotalCreditLimit, false))
    AddLine(m, {.event = "STOPCREDIT", .caption = "Stop Credit", .image = 61, .kind = 11, .context = true});
  if (accounts || orders)
    AddLine(m, {.event = "BALANCEACCOUNT", .caption = "Balance Account", .kind = 11, .context = true});
  if (accounts || orders)
    AddLine(
        m,
        {.event = "EMAILWINDOW", .caption = "Email", .tip = "Send An Email", .image = 25, .kind = 11, .context = true});
  if (accounts || contacts)
    AddLine(m, {.event = "CLIENTPRICELIST",
                .caption = "Price List Print",
                .tip = "Print Client Price List",
                .image = 31,
                .kind = 11,
                .context = true});
  if (accounts || contacts) m.AddSubMenu(Contacts(), "Contacts", true);
  if (accounts)
    AddLine(m, {.event = "STATEMENTPRINT",
                .caption = "Statement Print",
                .tip = "Print Statement",
                .image = 55,
                .kind = 11,
                .context = true});
  m.AddSeparator();
  if (context.docStoreOn) AddLine(m, {.event = "DOCUMENTTREEGLASS", .caption = "Documents", .image = 59});
  if (accounts) AddLine(m, {.event = "HISTORYLIST", .caption = "History List", .tip = "History", .image = 39});
  return menu;
}

MenuPtr GLASSQUOTESMENU(const MenuContext&) {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "QUOTELIST", .caption = "List", .tip = "Quotes", .image = 87});
  m.AddSeparator();
  AddLine(m, {.event = "VIEWFORM", .caption = "Details", .kind = 27, .context = true});
  AddLine(m,
          {.event = "QUOTEITEMS", .caption = "Items   Ctrl I", .key = 'I', .ctrl = true, .kind = 27, .context = true});
  AddLine(m, {.event = "QUOTENOTES", .caption = "Notes", .kind = 27, .context = true});
  AddLine(m, {.event = "QUOTEFILES", .caption = "Files Attached", .kind = 27, .context = true});
  AddLine(m, {.event = "QUOTESERVICELIST", .caption = "Item Services", .kind = 10, .context = true});
  AddLine(m, {.event = "SERVICEBULK",
              .caption = "Bulk Services   Ctrl K",
              .key = 'K',
              .ctrl = true,
              .kind = 10,
              .context = true});
  m.AddSeparator();
  AddLine(
      m,
      {.event = "DELIVERYCHARGE", .caption = "Add/Delete Delivery Charge", .image = 65, .kind = 10, .context = true});
  AddLine(m, {.event = "BALANCEQUOTE",
              .caption = "Balance   Ctrl B",
              .tip = "Balance Quote",
              .key = 'B',
              .ctrl = true,
              .image = 62,
              .kind = 10,
              .context = true});
  AddLine(m, {.event = "CANCELQUOTE", .caption = "Cancel Quote", .image = 11, .kind = 10, .context = true});
  m.AddSubMenu(QuotePrint(), "Print", true);
  AddLine(m, {.event = "QUOTEREVISION",
              .caption = "Create Revision",
              .tip = "Create Quote Revision",
              .image = 52,
              .kind = 10,
              .context = true});
  AddLine(
      m,
      {.event = "QUOTETRANSFERA", .caption = "Transfer Quote To An Order", .image = 46, .kind = 10, .context = true});
  return menu;
}

MenuPtr GLASSCONTRACTMENU(const MenuContext&, int) {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "CONTRACTLIST", .caption = "List", .tip = "Contracts List", .image = 44});
  m.AddSeparator();
  AddLine(m, {.event = "CONTRACTCOSTINGS", .caption = "Costings", .kind = 19, .context = true});
  AddLine(m, {.event = "VIEWFORM", .caption = "Details", .kind = 19, .context = true});
  AddLine(m, {.event = "CONTRACTFILES", .caption = "Files Attached", .kind = 19, .context = true});
  AddLine(m, {.event = "CONTRACTHISTORY", .caption = "History", .kind = 19, .context = true});
  AddLine(m, {.event = "CONTRACTITEMS", .caption = "Items", .kind = 19, .context = true});
  AddLine(m, {.event = "CONTRACTNOTES", .caption = "Notes", .kind = 19, .context = true});
  AddLine(m, {.event = "CONTRACTORDERS", .caption = "Orders", .kind = 19, .context = true});
  AddLine(m, {.event = "CONTRACTORDERITEMS", .caption = "Order Items", .kind = 19, .context = true});
  AddLine(m, {.event = "CONTRACTPAYMENT", .caption = "Payments", .kind = 19, .context = true});
  AddLine(m, {.event = "CONTRACTPO", .caption = "Purchase Orders", .kind = 19, .context = true});
  AddLine(m, {.event = "CONTRACTSTATISTICS", .caption = "Statistics", .kind = 19, .context = true});
  m.AddSeparator();
  AddLine(m, {.event = "IMPORTORDER", .caption = "Import Orders", .kind = 329, .context = true});
  return menu;
}

MenuPtr GLASSNCRMENU(const MenuContext&, int n) {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "NCRLIST", .caption = "List"});
  m.AddSeparator();
  AddLine(m, {.event = "VIEWFORM", .caption = "Details", .kind = 14, .context = true});
  AddLine(m, {.event = "ORDERITEM", .caption = "Items", .kind = 14, .context = true});
  AddLine(m, {.event = "TAGNCR", .caption = "NCR Create", .kind = n, .context = true});
  AddLine(m, {.event = "TAGITEMNCR",
              .caption = "Tag Item For NCR   Alt T",
              .tip = "Tag Item For NCR",
              .key = 'T',
              .alt = true,
              .image = 119,
              .kind = n,
              .context = true});
  AddLine(m, {.event = "TAGALLNCR",
              .caption = "Tag All Items For NCR   Ctrl T",
              .key = 'T',
              .ctrl = true,
              .kind = n,
              .context = true});
  AddLine(m, {.event = "TAGNONE", .caption = "Un Tag All Items", .kind = n, .context = true});
  m.AddSeparator();
  AddLine(m, {.event = "TAGUP", .caption = "Increase NCR Quantity", .image = 94, .kind = n, .context = true});
  AddLine(m, {.event = "TAGDOWN", .caption = "Decrease NCR Quantity", .image = 93, .kind = n, .context = true});
  return menu;
}

MenuPtr GLASSDATESMENU(const MenuContext&, bool years) {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "LOCKOUTDATELIST", .caption = "Calendar", .tip = "Lock Out Dates", .image = 96});
  if (years) m.AddSeparator();
  if (years)
    AddLine(m, {.event = "ADDWEEKENDS", .caption = "Add Weekends And Public Holidays", .kind = 43, .context = true});
  if (years)
    AddLine(m, {.event = "SHOWPREVIOUSYEAR", .caption = "Previous Year", .image = 2, .kind = 43, .context = true});
  if (years) AddLine(m, {.event = "SHOWNEXTYEAR", .caption = "Next Year", .image = 3, .kind = 43, .context = true});
  return menu;
}

}  // namespace didodevo
