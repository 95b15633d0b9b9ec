// The Purchase Orders module (creditors, purchase orders with their items,
// import containers, tagging of received goods) and the Quotes module.
#include "didodevo/app/menu_builders.h"
#include "didodevo/app/menu_lines.h"

namespace didodevo {

namespace {

// Window kinds of the purchasing windows.
constexpr int kCreditorList = 5;
// Used only by the line that shows the items in a container.
constexpr int kContainerList = 25;
// Shared by three sub-menus: item lines in PurchaseOrders, both lines of Tagging and the invoice
// request in Creditors. Changing the value moves all of them together.
constexpr int kOrderItems = 48;
// Kind for lines that act on a whole purchase order, as opposed to kOrderItems for its lines of
// goods.
constexpr int kOrderList = 49;

// The braced list is the menu from top to bottom, with kSeparator standing as an entry of its own.
// Most lines carry the creditor list's kind; the List line has none, so that it can open that
// window in the first place.
MenuPtr Creditors() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  const int k = kCreditorList;
  AddLines(
      *m,
      {
          {.event = "SUPPLIERLIST", .caption = "List", .tip = "Creditors List", .image = 91},
          kSeparator,
          {.event = "SUPPLIERPO", .caption = "Purchase Orders", .kind = k, .context = true},
          {.event = "SHOWSUPPLIERPIALL", .caption = "All Items", .kind = k, .context = true},
          {.event = "VIEWFORM", .caption = "Details", .kind = k, .context = true},
          {.event = "SHOWSUPPLIERPIORDER", .caption = "Items Allocated to Order Entry ", .kind = k, .context = true},
          {.event = "SHOWSUPPLIERPISTOCK", .caption = "Stock Items", .kind = k, .context = true},
          {.event = "SHOWSUPPLIERPISTOCKND", .caption = "Stock Items Not Delivered", .kind = k, .context = true},
          {.event = "SHOWSUPPLIERWEB", .caption = "Web Access", .kind = k, .context = true},
          // The supplier web lines, so the downloads are reachable from the bar.
          kSeparator,
          {.event = "WEBDOWNLOADSTOCK", .caption = "Download Stock And Services Data", .kind = k, .context = true},
          {.event = "WEBINVOICEREQUEST", .caption = "Request an Invoice", .kind = kOrderItems, .context = true},
          {.event = "WEBSTATEMENTREQUEST", .caption = "Request a Statement", .kind = k, .context = true},
          {.event = "PREFERREDSUPPLIER", .caption = "Set As Stock Supplier", .kind = k, .context = true},
      });
  return m;
}

// The first group works from the list of orders, kind 49, and the lines from SERVICELIST on work
// from the items of one order, kind 48. Put a new line in the group whose window it needs, and
// give it that kind.
MenuPtr PurchaseOrders() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m,
           {
               {.event = "PURCHASEORDERLIST", .caption = "List", .tip = "Purchase Orders List", .image = 92},
               kSeparator,
               {.event = "POCONTAINER", .caption = "Containers", .kind = kOrderList, .context = true},
               {.event = "PODETAILS", .caption = "Details", .kind = kOrderList, .context = true},
               {.event = "POITEMS", .caption = "Items", .kind = kOrderList, .context = true},
               {.event = "POSHIPPING", .caption = "Shipping", .kind = kOrderList, .context = true},
               // Also a table's name: with its kind only the items window's method answers it.
               {.event = "SERVICELIST", .caption = "Item Services", .image = 114, .kind = kOrderItems, .context = true},
               kSeparator,
               {.event = "BALANCEORDER",
                .caption = "Balance",
                .tip = "Balance Purchase Order",
                .image = 62,
                .kind = kOrderItems,
                .context = true},
               kSeparator,
               {.event = "PRINTPURCHASEORDER",
                .caption = "Print",
                .tip = "Print Purchase Order",
                .image = 57,
                .kind = kOrderItems,
                .context = true},
               {.event = "PRINTLABELS", .caption = "Print Labels", .kind = kOrderItems, .context = true},
               kSeparator,
               {.event = "TRANSFERITEM",
                .caption = "Transfer",
                .tip = "Transfer Items",
                .image = 58,
                .kind = kOrderItems,
                .context = true},
           });
  return m;
}

// The List line opens the containers without needing a window, and only the items line is tied to
// kContainerList.
MenuPtr Containers() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m,
           {
               {.event = "CONTAINERLIST", .caption = "List", .tip = "Containers List"},
               kSeparator,
               {.event = "ITEMCONTAINER", .caption = "Items in a Container", .kind = kContainerList, .context = true},
           });
  return m;
}

// The production file has a function of the same name. Both live in unnamed namespaces and so do
// not clash when linked. Here both lines use kOrderItems, even the one that marks the whole order
// received, so it too belongs to the items window.
MenuPtr Tagging() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.event = "ITEMRECEIVED",
                    .caption = "Item Received",
                    .tip = "Tag Item Received",
                    .image = 37,
                    .kind = kOrderItems,
                    .context = true},
                   {.event = "ORDERRECEIVED",
                    .caption = "Tag Order Received",
                    .image = 56,
                    .kind = kOrderItems,
                    .context = true},
               });
  return m;
}

}  // namespace

// Appends to the menu the caller passes in and returns a reference to that same menu, so the
// result is valid only as long as the caller keeps it. Nothing is cleared first: a second call on
// the same menu adds the four sub-menus again.
peldll::CorvanMenu& GlassPurchaseOrderMenu(peldll::CorvanMenu& menu) {
  menu.AddSubMenu(Creditors(), "Creditors", true);
  menu.AddSubMenu(PurchaseOrders(), "Purchase Orders", true);
  menu.AddSubMenu(Containers(), "Containers", true);
  menu.AddSubMenu(Tagging(), "Tagging", true);
  return menu;
}

// Wraps the four purchasing sub-menus in a bar of their own, with Modules ahead of them when asked
// for.
MenuPtr GlassPurchaseOrderModuleMenu(const BarOptions& options) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  // Two conditions are needed: the caller must want the Modules entry, and a builder for it must
  // have been supplied. Testing the builder first avoids calling an empty one.
  if (options.modules && options.parts.modules) bar->AddSubMenu(options.parts.modules(), "Modules", true);
  // The returned reference can be dropped because the sub-menus are added to the bar itself.
  GlassPurchaseOrderMenu(*bar);
  if (options.toolbar) FinishBar(*bar);
  return bar;
}

// Quotes and Clients come from builders supplied in options.parts, and a missing one simply leaves
// out its sub-menu. With none supplied the result is an empty bar, not a null pointer.
MenuPtr GlassQuotesModuleMenu(const BarOptions& options) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  if (options.modules && options.parts.modules) bar->AddSubMenu(options.parts.modules(), "Modules", true);
  if (options.parts.quotes) bar->AddSubMenu(options.parts.quotes(), "Quotes", true);
  if (options.parts.clients) bar->AddSubMenu(options.parts.clients(true, false, false, false), "Clients", true);
  // Comes after the optional parts so that the bar is finished with whatever was actually added.
  if (options.toolbar) FinishBar(*bar);
  return bar;
}

}  // namespace didodevo
