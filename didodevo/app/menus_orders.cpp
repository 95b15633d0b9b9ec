// The Orders (or Invoices) sub-menu and the Accounts Receivable bar.
#include "didodevo/business/check_security.h"
#include "didodevo/app/menus.h"
#include "didodevo/data/settings/security_word.h"

namespace didodevo {

namespace {

// Builds the Accounts Receivable bar and the order or invoice menu that hangs on it, as trees of
// shared peldll::CorvanMenu objects. A line pairs an event name with a caption and, where needed,
// a key, an image and a window kind; nothing here carries an event out. GLASSARMODULEMENU creates
// the bar, attaches the sub-menus in the order they are to stand and finishes the bar last.
// GLASSORDERSMENU serves both the invoice and the optimising callers through three flags. The
// builders make a new menu on each call, so two bars can hold the same sub-menu without sharing
// state.
MenuPtr ArSystem() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "RUNWEBSCAN", .caption = "Run Web Scanner"});
  AddLine(m, {.event = "STARTSCANNING", .caption = "Start Scanning"});
  AddLine(m, {.event = "SETINVOICEDATE", .caption = "Set Invoice Date", .image = 54});
  return menu;
}

// Reached only through GLASSORDERSMENU with both actions and invoices set. The two item lines
// carry kind 13 and the whole-invoice line kind 12, so keep the kinds apart when adding a
// transfer.
MenuPtr Transfers() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "TRANSFERITEM", .caption = "Transfer Item(s) To Another Invoice", .kind = 13, .context = true});
  AddLine(
      m,
      {.event = "TRANSFERPURCHASEORDER", .caption = "Transfer Item(s) To Purchase Order", .kind = 13, .context = true});
  AddLine(m, {.event = "TRANSFERINVOICE", .caption = "Transfer Invoice", .kind = 12, .context = true});
  return menu;
}

// The lines widen in scope from top to bottom: the selected invoice under kind 13, one client's
// invoices under kind 12, then the last two lines, which name no kind because they cover
// everything.
MenuPtr BalanceInvoices() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  // Alt B sits here for invoices. The order variant of GLASSORDERSMENU puts the same event and key
  // directly on its own menu, and the two branches exclude each other, so one menu never gets
  // both.
  AddLine(m, {.event = "BALANCEORDER",
              .caption = "Balance Selected Invoice   Alt B",
              .tip = "Balance Selected Invoice",
              .key = 'B',
              .alt = true,
              .image = 62,
              .kind = 13});
  AddLine(m, {.event = "CLIENTORDERBALANCE", .caption = "Client's Invoices", .kind = 12});
  AddLine(m, {.event = "CLIENTINVOICEBALANCE2ZERO",
              .caption = "Client's Invoices - Balance To $0 By Adding A Credit",
              .kind = 12});
  AddLine(m, {.event = "INVOICEREBALANCE", .caption = "All Invoices"});
  AddLine(m, {.event = "NCRREBALANCE", .caption = "All NCRs"});
  return menu;
}

}  // namespace

// Sub-menus are added in display order, so moving a statement moves the entry on the bar. The
// modules flag is handed on to AddModulesMenu, which runs first so that its entry can lead the
// bar; toolbar matters only at the end.
MenuPtr GLASSARMODULEMENU(const MenuContext& context, bool toolbar, bool modules) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  AddModulesMenu(*bar, context, modules);
  // The System sub-menu is built and attached only when the user holds the right to alter invoices
  // after printing. Without it the whole sub-menu is absent, including the scanner lines, not just
  // Set Invoice Date.
  if (CHECKSECURITY(rights::kAlterInvoicePostPrinting, false)) bar->AddSubMenu(ArSystem(), "System", true);
  bar->AddSubMenu(GLASSCLIENTMENU(context, true, true, false, false), "Clients", true);
  // The flags false, true, true select the invoice variant: ORDERLIST with the tip "Invoices", the
  // shared action lines and the blocks under actions && invoices.
  bar->AddSubMenu(GLASSORDERSMENU(context, false, true, true), "Invoices", true);
  bar->AddSubMenu(GLASSCONTRACTMENU(context, 0), "Contracts", true);
  // Payments and Reports are asked for by name in a string, unlike the direct calls around them,
  // so the compiler does not notice a misspelt or renamed menu here.
  AddListedSubMenu(*bar, "GLASSPAYMENTSMENU", context, 0, "Payments");
  bar->AddSubMenu(GLASSNCRMENU(context, 13), "NCRs", true);
  AddListedSubMenu(*bar, "GLASSREPORTSMENU", context, 1, "Reports");
  // Finishing comes after the last sub-menu, so that it works on the complete bar; add new entries
  // above this line.
  if (toolbar) FinishBar(*bar);
  return bar;
}

// With optimising alone the menu holds the list, the detail lines, Labels and Optimise. With
// actions it also gets the order or the invoice block, and invoices picks which. Without actions,
// invoices changes nothing but the tip of the List line. The context is unnamed because no line
// depends on it.
MenuPtr GLASSORDERSMENU(const MenuContext&, bool optimising, bool actions, bool invoices) {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  if (optimising) AddLine(m, {.event = "ORDERLISTOA", .caption = "List", .tip = "Orders", .image = 68});
  // Exactly one of the two List lines is added, so the menu always opens with a list. ORDERLISTOA
  // replaces ORDERLIST for the optimising caller, and its tip is "Orders" whatever invoices says.
  if (!optimising)
    AddLine(m, {.event = "ORDERLIST", .caption = "List", .tip = invoices ? "Invoices" : "Orders", .image = 68});
  m.AddSeparator();
  AddLine(m, {.event = "VIEWFORM", .caption = "Details", .kind = 12, .context = true});
  AddLine(m, {.event = "ORDERTABHISTORY", .caption = "History", .kind = 12, .context = true});
  AddLine(m,
          {.event = "ORDERTABITEM", .caption = "Items   Alt I", .key = 'I', .alt = true, .kind = 12, .context = true});
  AddLine(m, {.event = "ORDERTABFILES", .caption = "Files Attached", .kind = 12, .context = true});
  AddLine(m, {.event = "ORDERTABNOTES", .caption = "Notes", .kind = 12, .context = true});
  AddLine(m, {.event = "ORDERTABSTATUS", .caption = "Status", .kind = 12, .context = true});
  m.AddSeparator();
  // This group repeats the idea of the one above for another window kind, 321 instead of 12.
  // VIEWFORM appears in both with the same caption, so the kind is all that tells the two Details
  // lines apart.
  AddLine(m, {.event = "ORDERITEMFILES", .caption = "Attached Files", .kind = 321, .context = true});
  AddLine(m, {.event = "VIEWFORM", .caption = "Details", .kind = 321, .context = true});
  AddLine(m, {.event = "ORDERITEMPRODUCTION", .caption = "Production", .kind = 321, .context = true});
  AddLine(m, {.event = "ORDERITEMSERVICE",
              .caption = "Services   Alt S",
              .key = 'S',
              .alt = true,
              .kind = 321,
              .context = true});
  // The caption does not mention the shortcut, but Alt T is taken by this line; check it before
  // giving T to another line of this menu.
  AddLine(m, {.event = "SELECTEDTOTALS",
              .caption = "Selected Item(s) Totals",
              .key = 'T',
              .alt = true,
              .image = 98,
              .kind = 13});
  m.AddSeparator();
  // Key 119 is the Windows virtual key code of F8, matching the caption. There is no alt member
  // because the function key is used alone; change the number and the caption together.
  if (actions)
    AddLine(m, {.event = "DELIVERYCHARGE",
                .caption = "Add/Delete Delivery Charge   F8",
                .tip = "Delivery Charge",
                .key = 119,
                .image = 65,
                .kind = 13,
                .context = true});
  if (actions && !invoices)
    AddLine(m, {.event = "SERVICEBULK",
                .caption = "Bulk Services   Alt K",
                .key = 'K',
                .alt = true,
                .image = 114,
                .kind = 13});
  if (actions) AddLine(m, {.event = "CANCELORDER", .caption = "Cancel The Order", .image = 121, .kind = 13});
  // The same event is captioned "Print Delivery Docket(s)" with kind 12 in the production Orders
  // menu, so a change to what PRINTDELIVERYDOCKETS does reaches both menus.
  if (actions)
    AddLine(m, {.event = "PRINTDELIVERYDOCKETS", .caption = "Picked Up", .image = 75, .kind = 992, .context = true});
  if (actions) m.AddSeparator();
  // In the invoice variant the cutting ticket has no shortcut, since Alt P belongs to PRINTINVOICE
  // just below. In the order variant the same event takes Alt P itself.
  if (actions && invoices)
    AddLine(m, {.event = "PRINTCUTTINGTICKET",
                .caption = "Print Cutting Ticket(s)",
                .image = 53,
                .kind = 13,
                .context = true});
  if (actions && invoices)
    AddLine(m, {.event = "PRINTINVOICE",
                .caption = "Print   Alt P",
                .tip = "Print Invoice",
                .key = 'P',
                .alt = true,
                .image = 57,
                .kind = 13});
  if (actions && invoices)
    AddLine(m, {.event = "TAGPRINTINVOICE",
                .caption = "Tag And Print Order(s)",
                .tip = "Tag And Print",
                .image = 37,
                .kind = 12,
                .context = true});
  // Both sub-menus are built only inside the invoice variant, which also keeps the Alt B of
  // BalanceInvoices out of the order variant.
  if (actions && invoices) m.AddSubMenu(Transfers(), "Transfers", true);
  if (actions && invoices) m.AddSubMenu(BalanceInvoices(), "Balance Invoice(s)", true);
  if (actions && invoices)
    AddLine(m, {.event = "ORDERCHECKED", .caption = "Checked", .tip = "Check Order", .image = 73, .kind = 13});
  if (actions && invoices)
    AddLine(m, {.event = "TAGINVOICING", .caption = "Tag For Invoicing", .image = 56, .kind = 12, .context = true});
  if (actions && invoices)
    AddLine(m, {.event = "UNTAGINVOICE", .caption = "Un Tag For Invoicing", .kind = 12, .context = true});
  if (actions && invoices) m.AddSeparator();
  if (actions && invoices)
    AddLine(m, {.event = "CHANGEDELIVERYDATE",
                .caption = "Change Delivery and Invoice Printed Date",
                .kind = 12,
                .context = true});
  if (actions && invoices)
    AddLine(m, {.event = "CHANGEINVOICEDATE", .caption = "Change Invoice Printed Date", .kind = 12, .context = true});
  if (actions && invoices)
    AddLine(m, {.event = "CHANGESCHEDULEDATE",
                .caption = "Change Delivery and Invoice Printed Date To Into Despatch Date",
                .kind = 12,
                .context = true});
  if (actions && invoices)
    AddLine(m, {.event = "ORDERSDELIVER", .caption = "Deliver Selected Order(s)", .kind = 12, .context = true});
  if (actions && invoices) m.AddSeparator();
  if (actions && invoices)
    AddLine(m, {.event = "ORDERLISTPROD", .caption = "List Orders Completed And Ready For Delivery"});
  if (actions && invoices)
    AddLine(m, {.event = "ORDERLISTSCHEDND", .caption = "List Orders By Scheduled Delivery Date - Not Delivered"});
  if (actions && invoices) AddLine(m, {.event = "ORDERLISTSCHED", .caption = "List Orders By Scheduled Delivery Date"});
  if (actions && invoices) AddLine(m, {.event = "ORDERLISTDNI", .caption = "List Orders Delivered Not Invoiced"});
  if (actions && invoices) m.AddSeparator();
  if (actions && invoices) AddLine(m, {.event = "ORDERSNOTPRINTED", .caption = "List Orders Not Into Production"});
  if (actions && invoices) AddLine(m, {.event = "INVOICEARCHIVE", .caption = "Archive (Lock) Invoices"});
  // From here on the blocks belong to the order variant. They repeat some events of the invoice
  // blocks, such as BALANCEORDER, ORDERCHECKED and ORDERSNOTPRINTED, with other captions or
  // members, so an edit to one variant does not carry over to the other.
  if (actions && !invoices)
    AddLine(m, {.event = "BALANCEORDER",
                .caption = "Balance   Alt B",
                .tip = "Balance Order",
                .key = 'B',
                .alt = true,
                .image = 62,
                .kind = 13,
                .context = true});
  if (actions && !invoices) m.AddSeparator();
  if (actions && !invoices)
    AddLine(m, {.event = "PUTINTOPRODUCTION", .caption = "Into Production", .image = 95, .kind = 13, .context = true});
  if (actions && !invoices)
    AddLine(m, {.event = "PRINTCUTTINGTICKET",
                .caption = "Print   Alt P",
                .tip = "Print Cutting Ticket(s)",
                .key = 'P',
                .alt = true,
                .image = 53,
                .kind = 13,
                .context = true});
  if (actions && !invoices)
    AddLine(
        m,
        {.event = "PRINTLABELS", .caption = "Labels", .tip = "Print Labels", .image = 88, .kind = 13, .context = true});
  if (actions && !invoices) AddLine(m, {.event = "LABELBULK", .caption = "Print Bulk Labels"});
  // Key 116 is the virtual key code of F5, again without Alt. The line names no window kind, since
  // the caption has the item found by its bar code rather than by a selected row.
  if (actions && !invoices)
    AddLine(m, {.event = "PRINTITEMLABELS",
                .caption = "Print Item Label Using Bar Code   F5",
                .tip = "Print Item Label",
                .key = 116});
  if (actions && !invoices) m.AddSeparator();
  if (actions && !invoices)
    AddLine(m, {.event = "ORDERCHECKED",
                .caption = "Checked",
                .tip = "Check Order",
                .image = 73,
                .kind = 13,
                .context = true});
  if (actions && !invoices)
    AddLine(m, {.event = "INTERNETORDERCHECKED",
                .caption = "Check Internet Order",
                .image = 118,
                .kind = 327,
                .context = true});
  if (actions && !invoices) m.AddSeparator();
  if (actions && !invoices) AddLine(m, {.event = "ORDERSNOTCHECKED", .caption = "Orders Not Checked"});
  if (actions && !invoices)
    AddLine(m, {.event = "INTERNETORDERSNOTCHECKED", .caption = "Internet Orders Not Checked", .image = 74});
  // The import takes two lines with two kinds, 325 here and 326 for ORDERSIMPORTADD below. They
  // must stay different so that each line belongs to its own window.
  if (actions && !invoices)
    AddLine(m, {.event = "ORDERSIMPORT",
                .caption = "Import Internet Orders",
                .tip = "Import Internet Orders From Saved Attachments/Files",
                .image = 117,
                .kind = 325,
                .context = true});
  if (actions && !invoices)
    AddLine(m, {.event = "ORDERSIMPORTADD",
                .caption = "Import",
                .tip = "Add Internet Orders",
                .image = 51,
                .kind = 326,
                .context = true});
  if (actions && !invoices) AddLine(m, {.event = "ORDERSNOTPRINTED", .caption = "Orders Not Into Production"});
  if (actions && !invoices)
    AddLine(m, {.event = "ORDERCOPY", .caption = "Copy (To A New Order)", .kind = 13, .context = true});
  if (actions && !invoices) AddLine(m, {.event = "ORDERSEMAIL", .caption = "Orders Awaiting Email Confirmation"});
  // PRINTLABELS is also in the order variant, so a caller passing optimising and actions without
  // invoices would get Labels twice. The optimising bar passes actions as false and gets it once.
  if (optimising) m.AddSeparator();
  if (optimising)
    AddLine(
        m,
        {.event = "PRINTLABELS", .caption = "Labels", .tip = "Print Labels", .image = 88, .kind = 13, .context = true});
  if (optimising) m.AddSeparator();
  if (optimising)
    AddLine(m, {.event = "OPTIMISEORDER", .caption = "Optimise", .image = 69, .kind = 994, .context = true});
  // Weight Calculator closes the menu in all variants, so its separator needs no condition.
  m.AddSeparator();
  AddLine(m, {.event = "WEIGHTCALC", .caption = "Weight Calculator", .image = 112, .kind = 13, .context = true});
  return menu;
}

}  // namespace didodevo
