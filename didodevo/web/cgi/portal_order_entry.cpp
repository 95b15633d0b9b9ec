// The portal's order entry pages: the place-order page with its item form
// and the order's items, item submission and cancellation, the order's
// submission and cancellation, the site order form, and the client's
// address page with its update. The business is in didodevo/web
// (portal_orders.h); these handlers read the form, call it and build the
// page.
//
// The order being entered travels with the page, in its signed state: each
// tab acts on the order it shows, and a page of another session is refused
// before it gets here (portal.cpp). The order itself is judged where it is
// acted on: the session's client's, still in entry.
#include <sodium.h>

#include <sstream>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/web/cgi/portal.h"
#include "didodevo/web/cgi/portal_actions.h"
#include "didodevo/business/portal_email.h"
#include "didodevo/web/form_numbers.h"
#include "didodevo/web/portal_orders.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/output_door.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pelweb/html_escape.h"
#include "helpers/pelweb/html_page.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

namespace {

using runtime::Value;

// Bottom buttons of the place-order page.
constexpr int64_t kSubmitItemButton = 0x10000;
constexpr int64_t kEntryButtons = 0x8000 | 0x10000 | 0x20000 | 0x40000;
constexpr int64_t kSiteOrderButton = 0x800000;

// --- the order being entered, carried by the page

// The order the posted page enters (its signed state); each tab's pages
// carry their own. The order itself is judged where it is acted on
// (portal_orders.h): the session's client's, still in entry.
PortalSession SessionOf(PELHTTPGLASS& p) {
  PortalSession s;
  s.clientRef = p.NCLIENTREF;
  s.rights = p.NINTERNET;
  s.contactName = p.CCONTACTNAME;
  std::istringstream in(p.oState.GetArrayElement(kEntryElement));
  double order = 0, record = 0;
  if (in >> order >> record && order > 0 && order < 1e15 && record > 0 && record < 4294967296.0) {
    s.order = static_cast<int64_t>(order);
    s.record = static_cast<uint32_t>(record);
  }
  return s;
}

// The next page enters s's order.
void Keep(PELHTTPGLASS& p, const PortalSession& s) {
  p.oState.PutArrayElement(s.order > 0 ? std::to_string(s.order) + " " + std::to_string(s.record) : std::string(),
                           kEntryElement);
  p.NORDER = static_cast<double>(s.order);
  p.NINVOICE = static_cast<double>(s.record);
}

// --- cells

pelweb::ColumnOptions Label(double width) {
  pelweb::ColumnOptions o;
  o.align = "R";
  o.width = width;
  o.cssClass = "pelcolumn2";
  return o;
}

pelweb::ColumnOptions Shown(double width, std::string_view align = "L") {
  pelweb::ColumnOptions o;
  o.align = std::string(align);
  o.width = width;
  o.bold = true;
  o.cssClass = "pelcolumn1";
  return o;
}

std::string Input(std::string_view name, std::string_view value, double maxLength, double size, double width,
                  std::string_view align = "L") {
  pelweb::ColumnOptions o = Shown(width, align);
  o.name = std::string(name);
  o.input = true;
  o.inputType = "text";
  o.maxLength = maxLength;
  o.size = size;
  return pelweb::HtmlColumn(runtime::AllTrim(value), o);
}

std::string Cell(std::string_view text, const pelweb::ColumnOptions& o) { return pelweb::HtmlColumn(text, o); }

std::string Button(std::string_view name, std::string_view caption, double width) {
  pelweb::ColumnOptions o;
  o.name = std::string(name);
  o.align = "L";
  o.width = width;
  o.input = true;
  o.inputType = "submit";
  o.cssClass = "gbutton";
  return pelweb::HtmlColumn(caption, o);
}

std::string Number(double v) { return runtime::NTrim(v); }

void Table(PELHTTPGLASS& p, double border, double width) {
  p.ATABLES.push_back(pelweb::HtmlTable(1, 1, border, width, p.ALINES));
  p.ALINES.clear();
}

// --- the form's values

// The page's number fields, each read as the column it is saved into holds
// it; the first that cannot be read names the page's refusal, and its
// value is 0.
class FormNumbers {
 public:
  FormNumbers(PELHTTPGLASS& p, std::string& refused) : p_(p), refused_(refused) {}
  double operator()(const char* name, const char* caption, const peldll::TableDesc& table, const char* column,
                    bool negative = false) {
    return Take(ReadFormNumber(p_.Param(name), table, column, negative), caption);
  }
  double operator()(const char* name, const char* caption, runtime::NumberColumn column) {
    return Take(ReadFormNumber(p_.Param(name), column), caption);
  }

 private:
  double Take(const std::optional<double>& v, const char* caption) {
    if (!v && refused_.empty()) refused_ = NotValidText(caption);
    return v.value_or(0);
  }
  PELHTTPGLASS& p_;
  std::string& refused_;
};

// A code of a page's list (a product or service type, a job code): one or
// two digits.
constexpr runtime::NumberColumn kCode{2, 0};

OrderHeaderForm HeaderOfPage(PELHTTPGLASS& p) {
  OrderHeaderForm h;
  h.street1 = p.Param("postalstreet1");
  h.street2 = p.Param("postalstreet2");
  h.suburb = p.Param("postalsuburb");
  h.state = p.Param("postalstate");
  h.postcode = p.Param("postalpostcode");
  h.custOrdNo = p.Param("custordno");
  h.refer = p.Param("enquiriesto");
  h.due = runtime::CTOD(p.Param("tobedel"));
  FormNumbers n(p, h.refused);
  h.productType = static_cast<int>(n("producttype", "Product Type", kCode));
  return h;
}

ItemForm ItemOfPage(PELHTTPGLASS& p) {
  ItemForm f;
  // A minus in the quantity or a size is read, and refused by the order's
  // own check with its text.
  FormNumbers n(p, f.refused);
  const peldll::TableDesc& items = didodevo::DELIVERYLIST::Description();
  f.productRef = static_cast<int64_t>(n("product", "Product", items, "PRODUCTREF"));
  f.quantity = static_cast<int>(n("quantity", "Quantity", items, "PIECES", true));
  f.height = static_cast<int>(n("height", "Height", items, "LENGTH", true));
  f.width = static_cast<int>(n("width", "Width", items, "WIDTH", true));
  f.serviceRef = static_cast<int64_t>(n("service", "Service", didodevo::SERVICE::Description(), "SERVICEREF"));
  f.edge = static_cast<int>(n("edge", "Edge", runtime::NumberColumn{1, 0}));
  f.mark = p.Param("markglass");
  f.instructions = p.Param("instructions");
  return f;
}

// A new order starts at the client's delivery address, due in a week.
OrderHeaderForm NewHeader(double clientRef) {
  OrderHeaderForm h;
  const ClientAddressForm c = ClientAddressOf(clientRef);
  h.street1 = c.delivery1, h.street2 = c.delivery2, h.suburb = c.deliverySuburb, h.state = c.deliveryState;
  h.postcode = c.deliveryPostcode;
  h.due = runtime::Date::Today().addDays(7);
  h.productType = 1;
  return h;
}

// --- the place-order page

void SendItemForm(PELHTTPGLASS& p, const OrderHeaderForm& h, const ItemForm& f, bool full) {
  std::vector<std::pair<std::string, double>> types;
  for (const auto& [text, code] : PortalProductTypes()) types.emplace_back(text, code);
  p.ALINES.push_back(pelweb::HtmlLine(
      "L", {Cell("Delivery Required", Label(170)), Input("tobedel", runtime::DTOC(h.due), 0, 0, 200)}, "pelline1"));
  p.ALINES.push_back(pelweb::HtmlLine("L",
                                      {Cell("Product Type", Label(170)),
                                       pelweb::HtmlColumnDidodevo("producttype", "L", 200, types, h.productType, false),
                                       Button("G115", "Select Stock Type", 170)},
                                      "pelline1"));
  Table(p, 0, 570);
  if (!full) return;
  std::vector<std::pair<std::string, double>> products;
  ISTOCKSF stock(h.productType);
  for (bool more = stock.isOpen() && !stock.eof(); more && !stock.eof(); more = stock.skip(1))
    products.emplace_back(stock.STOCKDISPLAY(false, h.productType == 5, true, false), Num(stock, "PRODUCTREF"));
  p.ALINES.push_back(
      pelweb::HtmlLine("L",
                       {Cell("Product", Label(180)),
                        pelweb::HtmlColumnDidodevo("product", "L", 380, products, double(f.productRef), false)},
                       "pelline1"));
  Table(p, 0, 560);
  p.ALINES.push_back(
      pelweb::HtmlLine("L",
                       {Cell("Quantity", Label(100)), Input("quantity", Number(f.quantity), 4, 4, 60, "R"),
                        Cell("Height", Label(100)), Input("height", Number(f.height), 4, 4, 60, "R"),
                        Cell("Width", Label(100)), Input("width", Number(f.width), 4, 4, 60, "R")},
                       "pelline1"));
  Table(p, 0, 480);
  p.ALINES.push_back(pelweb::HtmlLine(
      "L", {Cell("Mark Glass", Label(140)), Input("markglass", f.mark, ItemMarkWidth(), 0, 300)}, "pelline1"));
  p.ALINES.push_back(pelweb::HtmlLine(
      "L", {Cell("Instructions", Label(140)), Input("instructions", f.instructions, 50, 50, 300)}, "pelline1"));
  Table(p, 0, 440);
  if (h.productType == 5 || h.productType == 12 || h.productType == 1) {
    std::vector<std::pair<std::string, double>> services, edges;
    SERVICE service;
    if (service.setOrder("SERVICE")) {
      for (bool more = service.goTop(); more && !service.eof(); more = service.skip(1))
        if (Num(service, "PRICING") == 3)
          services.emplace_back(runtime::AllTrim(service.fieldGet("TYPE").text()), Num(service, "SERVICEREF"));
    }
    const runtime::Array linear = pel3dll::TableExpand("LINEAR SERVICES", 1);
    for (size_t i = 1; i <= linear.size() && i <= 8; ++i)
      edges.emplace_back(pel3dll::TableGet(linear, double(i)), double(i));
    p.ALINES.push_back(pelweb::HtmlLine(
        "L",
        {Cell("Lineal Service", Label(120)),
         pelweb::HtmlColumnDidodevo("service", "L", 120, services, double(f.serviceRef), true),
         Cell("Edges", Label(120)), pelweb::HtmlColumnDidodevo("edge", "L", 120, edges, double(f.edge), false)},
        "pelline1"));
    Table(p, 0, 480);
  }
}

// A page that saves is a post of its own: a token of its own in its state,
// taken once by its first post (PostOfPage).
void NewPageToken(PELHTTPGLASS& p) {
  unsigned char bytes[16] = {};
  char token[sizeof bytes * 2 + 1] = {};
  if (sodium_init() >= 0) {
    randombytes_buf(bytes, sizeof bytes);
    sodium_bin2hex(token, sizeof token, bytes, sizeof bytes);
  }
  p.oState.PutArrayElement(token, kPageTokenElement);
}

// The post of the page posted, waited for while another post of the same
// page is under way; none for a page without its token, or when its mark
// cannot be kept (then the page saves nothing: a post not marked would
// save again when resent).
PagePost PostOfPage(PELHTTPGLASS& p) {
  const std::string token = p.oState.GetArrayElement(kPageTokenElement);
  const std::string session = SessionFromCookie(p.request().cookies);
  return token.size() == 32 && !session.empty() ? p.sessions().TakePagePost(session + ":" + token) : PagePost();
}

// A page whose post cannot be marked saves nothing, and says so: one that
// is no form of the portal's (no token) as an old page, one whose mark
// cannot be made as the portal's own failure.
constexpr char kPostNotKeptText[] = "Not Saved - The Portal Cannot Record This Page - Please Try Again Later";
const char* PostRefusal(PELHTTPGLASS& p) {
  return p.oState.GetArrayElement(kPageTokenElement).size() == 32 ? kPostNotKeptText
                                                                  : "Page Expired - Please Select From The Menu Above";
}
constexpr char kPostNotMarkedText[] = "Saved - But The Portal Cannot Record This Page - Please Do Not Send It Again";

// What a page sends to be saved: the digest of the named fields as posted.
// The same page sent again sends the same; a copy of it posted with other
// fields (another tab, a post stopped and corrected) does not.
std::string PageContent(PELHTTPGLASS& p, std::initializer_list<const char*> names) {
  std::string text;
  for (const char* name : names) {
    const std::string value = p.Param(name);
    text += std::string(name) + "=" + std::to_string(value.size()) + ":" + value + "\n";
  }
  unsigned char hash[16] = {};
  char hex[sizeof hash * 2 + 1] = {};
  if (sodium_init() < 0 || crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(text.data()),
                                              text.size(), nullptr, 0) != 0)
    return {};
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return hex;
}

std::string ItemPageContent(PELHTTPGLASS& p) {
  return PageContent(p, {"postalstreet1", "postalstreet2", "postalsuburb", "postalstate", "postalpostcode", "custordno",
                         "enquiriesto", "tobedel", "producttype", "product", "quantity", "height", "width", "service",
                         "edge", "markglass", "instructions"});
}

// A page saved before, posted again with other fields: nothing is saved
// (its item may be the one saved, corrected), and the page says so.
constexpr char kItemPageSavedText[] =
    "This Page Was Already Saved - This Item Was Not Added - Check The Order's Items, Then Submit Item To Add It";
constexpr char kSitePageSavedText[] =
    "This Page Was Already Saved - This Site Order Was Not Added - Check Your Open Orders Before Placing It Again";

void SendPlaceOrderPage(PELHTTPGLASS& p, const PortalSession& s, const OrderHeaderForm& h, const ItemForm& f,
                        bool full) {
  // Each place-order page is a post of its own: its Submit Item saves once.
  NewPageToken(p);
  // The order's address and references, as the order header page shows
  // them, with input cells.
  p.CDELIVERYSTREET1 = h.street1, p.CDELIVERYSTREET2 = h.street2, p.CDELIVERYSUBURB = h.suburb;
  p.CDELIVERYSTATE = h.state, p.CDELIVERYPOSTCODE = h.postcode;
  p.CCUSTORDNO = h.custOrdNo, p.CREFER = h.refer;
  p.NORDER = double(s.order);
  p.SENDORDERADDRESSPAGE("Order", true, 0);
  SendItemForm(p, h, f, full);
  int rows = 0;
  if (full) {
    rows = p.SENDORDERITEMSPAGE(750);
  }
  if (full) p.bottomMask = rows > 0 ? kEntryButtons : kSubmitItemButton;
}

// --- handlers

void PlaceOrderNew(PELHTTPGLASS& p) {
  PortalSession s = SessionOf(p);
  // A new order: the one entered before stays as it is (still in entry).
  s.order = 0;
  s.record = 0;
  Keep(p, s);
  SendPlaceOrderPage(p, s, NewHeader(p.NCLIENTREF), {}, false);
  p.bottomMask = 0;
}

void PlaceOrderAgain(PELHTTPGLASS& p) {
  const PortalSession s = SessionOf(p);
  Keep(p, s);
  SendPlaceOrderPage(p, s, HeaderOfPage(p), ItemOfPage(p), true);
}

void SubmitItemPage(PELHTTPGLASS& p) {
  // A page posted again (a double click, a resend) waits for its first post
  // and saves nothing once that one saved: sent again as it was, it is
  // answered as saved, with the order that post saved to; posted with other
  // fields, it is refused in words.
  PagePost post = PostOfPage(p);
  const std::string sent = ItemPageContent(p);
  const OrderHeaderForm h = HeaderOfPage(p);
  PortalSession s = SessionOf(p);
  if (!post) {
    pel3dll::LogMessage("Portal: client " + Number(p.NCLIENTREF) + " item not added - its page cannot be marked");
    p.SENDERRORPAGE(PostRefusal(p), "Warning");
    Keep(p, s);
    SendPlaceOrderPage(p, s, h, ItemOfPage(p), true);
    return;
  }
  if (post.done()) {
    if (post.order() > 0) s.order = post.order(), s.record = post.record();
    if (post.sentAgain(sent)) {
      pel3dll::LogMessage("Portal: client " + Number(p.NCLIENTREF) + " posted a page again - its item is saved once");
      Keep(p, s);
      SendPlaceOrderPage(p, s, h, ItemForm{}, true);
      return;
    }
    // Another item on a page already saved: what was typed stays on a page
    // of its own, whose Submit Item adds it.
    pel3dll::LogMessage("Portal: client " + Number(p.NCLIENTREF) +
                        " posted a saved page again with other fields - nothing saved");
    p.SENDERRORPAGE(kItemPageSavedText, "Warning");
    Keep(p, s);
    SendPlaceOrderPage(p, s, h, ItemOfPage(p), true);
    return;
  }
  const PortalAnswer a = SubmitItem(s, h, ItemOfPage(p), p.today());
  if (a.ok && !post.markDone(s.order, s.record, sent)) p.SENDERRORPAGE(kPostNotMarkedText, "Warning");
  if (!a.allowed) return;
  if (!a.ok && !a.message.empty()) {
    pel3dll::LogMessage("Portal: client " + Number(p.NCLIENTREF) + " item not added - " + a.message);
    p.SENDERRORPAGE(a.message, "Warning");
  }
  Keep(p, s);
  // After a saved item the item form starts again; a refused one shows what was typed.
  SendPlaceOrderPage(p, s, h, a.ok ? ItemForm{} : ItemOfPage(p), true);
}

void CancelItemPage(PELHTTPGLASS& p) {
  PortalSession s = SessionOf(p);
  // An item number that cannot be read is no item of the order.
  const double item = ReadFormNumber(p.Param("dispdet"), didodevo::DELIVERYLIST::Description(), "DELREF").value_or(0);
  const PortalAnswer a = CancelItem(s, static_cast<int64_t>(item));
  if (!a.allowed) return;
  if (!a.ok && !a.message.empty()) p.SENDERRORPAGE(a.message, "Warning");
  Keep(p, s);
  OrderHeaderForm h = HeaderOfPage(p);
  KeepOrderReferences(s, h);
  SendPlaceOrderPage(p, s, h, ItemOfPage(p), true);
}

// The open orders list from the order handed over (or from the first).
void OrderDone(PELHTTPGLASS& p, const std::string& text, uint32_t record) {
  p.SENDMESSAGEPAGE(text);
  p.NINVOICE = double(record);
  p.NORDER = 0;
  SENDORDERLISTPAGE(p, 0, 0, 20);
  p.topMask = 0x4;
  p.bottomMask = 0x60000E;
}

void SubmitOrderPage(PELHTTPGLASS& p) {
  PortalSession s = SessionOf(p);
  const int64_t order = s.order;
  const uint32_t record = s.record;
  const PortalAnswer a = SubmitOrder(s);
  if (!a.allowed) return;
  if (!a.ok) {
    p.SENDERRORPAGE(a.message, "Warning");
    return;
  }
  s.order = 0;
  s.record = 0;
  Keep(p, s);
  OrderDone(p, "Order " + Number(double(order)) + " Submitted - Thank You", record);
}

void CancelOrderPage(PELHTTPGLASS& p) {
  PortalSession s = SessionOf(p);
  const int64_t order = s.order;
  const PortalAnswer a = web::CancelOrder(s);
  if (!a.allowed) return;
  if (!a.ok) {
    p.SENDERRORPAGE(a.message, "Warning");
    return;
  }
  Keep(p, s);
  OrderDone(p, order ? "Order " + Number(double(order)) + " Cancelled" : std::string("No Order To Cancel"), 0);
}

// The site order: a real form of the fields the order keeps.
void SiteOrderFormPage(PELHTTPGLASS& p) {
  // Either right opens the form, so the action table cannot hold it.
  if ((p.NINTERNET & (kRightPlaceOrders | kRightGlazingOrders)) == 0) {
    p.bottomMask = 0;
    p.ACCESSDENIED("G099");
    return;
  }
  const ClientAddressForm c = ClientAddressOf(p.NCLIENTREF);
  p.ALINES.push_back(pelweb::HtmlHeading("Site Order", "C", true, 1, "pelheading1"));
  Table(p, 1, 750);
  const auto row = [&](std::string_view label, std::string_view name, std::string_view value, double max) {
    p.ALINES.push_back(pelweb::HtmlLine(
        "L", {Cell(label, Label(200)), Input(name, value, max, max > 40 ? 40 : max, 550)}, "pelline1"));
  };
  row("Required", "Required", runtime::DTOC(runtime::Date::Today().addDays(7)), 10);
  row("Deliver To : Street", "DeliveryStreet1", c.delivery1, 30);
  row(" ", "DeliveryStreet2", c.delivery2, 30);
  row("Suburb", "DeliverySuburb", c.deliverySuburb, 30);
  row("State", "DeliveryCountry", c.deliveryState, 20);
  row("Post Code", "DeliveryPostCode", c.deliveryPostcode, 4);
  row("Your Order Reference", "custordno", "", 30);
  row("Instructions", "instructions", "", 50);
  row("Enquiries To", "enquiriesto", "", 29);
  row("Job Type", "jobtype", "0", 2);
  row("Job Level", "joblevel", "0", 2);
  row("Frame Type", "frametype", "0", 2);
  row("Glass Type", "glasstype", "0", 2);
  row("Glass Thickness", "glassthickness", "0", 2);
  Table(p, 0, 750);
  p.bottomMask = kSiteOrderButton;
  // Its Submit places one order, however often the page is posted.
  NewPageToken(p);
}

void SubmitSiteOrder(PELHTTPGLASS& p) {
  // A page posted again (a double click, a resend) waits for its first post
  // and places nothing once that one placed its order.
  // Either right places it, so the action table cannot hold it.
  if ((p.NINTERNET & (kRightPlaceOrders | kRightGlazingOrders)) == 0) {
    p.ACCESSDENIED("submitsiteorder");
    return;
  }
  PagePost post = PostOfPage(p);
  if (!post) {
    pel3dll::LogMessage("Portal: client " + Number(p.NCLIENTREF) + " site order not added - its page cannot be marked");
    p.SENDERRORPAGE(PostRefusal(p), "Warning");
    return;
  }
  const std::string sent =
      PageContent(p, {"Required", "DeliveryStreet1", "DeliveryStreet2", "DeliverySuburb", "DeliveryCountry",
                      "DeliveryPostCode", "custordno", "instructions", "enquiriesto", "jobtype", "joblevel",
                      "frametype", "glasstype", "glassthickness"});
  if (post.done() && !post.sentAgain(sent)) {
    pel3dll::LogMessage("Portal: client " + Number(p.NCLIENTREF) +
                        " posted a placed site order page again with other fields - nothing placed");
    p.SENDERRORPAGE(kSitePageSavedText, "Warning");
    return;
  }
  if (post.done()) {
    pel3dll::LogMessage("Portal: client " + Number(p.NCLIENTREF) + " posted a site order page again - placed once");
    const int64_t placed = post.order();
    OrderDone(p,
              placed > 0 ? "Site Order " + Number(double(placed)) + " Submitted - Thank You"
                         : std::string("Site Order Submitted - Thank You"),
              post.record());
    return;
  }
  PortalSession s = SessionOf(p);
  SiteOrderForm f;
  f.required = p.Param("Required");
  f.street1 = p.Param("DeliveryStreet1");
  f.street2 = p.Param("DeliveryStreet2");
  f.suburb = p.Param("DeliverySuburb");
  f.country = p.Param("DeliveryCountry");
  f.postcode = p.Param("DeliveryPostCode");
  f.custOrdNo = p.Param("custordno");
  f.instructions = p.Param("instructions");
  f.refer = p.Param("enquiriesto");
  std::string unreadable;
  FormNumbers read(p, unreadable);
  const auto n = [&](const char* name) { return static_cast<int>(read(name, "A Job Code", kCode)); };
  f.jobType = n("jobtype"), f.jobLevel = n("joblevel"), f.frameType = n("frametype"), f.glassType = n("glasstype");
  f.thickness = n("glassthickness");
  if (!unreadable.empty()) f.refused = "A Job Code Is Not Valid";
  // The site order is its own: the order entered on the place-order page stays.
  s.order = 0;
  s.record = 0;
  const PortalAnswer a = AddSiteOrder(s, f, p.today());
  if (!a.allowed) {
    p.ACCESSDENIED("submitsiteorder");
    return;
  }
  if (!a.ok) {
    p.orderMessage = a.message;
    p.SENDERRORPAGE(a.message.empty() ? std::string("Site Order Not Added") : a.message, "Warning");
    return;
  }
  if (!post.markDone(s.order, s.record, sent)) p.SENDERRORPAGE(kPostNotMarkedText, "Warning");
  OrderDone(p, "Site Order " + Number(double(s.order)) + " Submitted - Thank You", s.record);
}

void SendClientAddressPage(PELHTTPGLASS& p, const ClientAddressForm& c, const std::string& note) {
  p.ALINES.push_back(pelweb::HtmlHeading("Company Details", "C", true, 1, "pelheading1"));
  Table(p, 1, 750);
  pelweb::ColumnOptions head;
  head.align = "L";
  const auto hc = [&](std::string_view text, double width, bool bold) {
    head.width = width;
    head.bold = bold;
    return pelweb::HtmlColumn(text, head);
  };
  p.ALINES.push_back(pelweb::HtmlLine(
      "L", {hc(" ", 170, false), hc("Postal Address", 300, true), hc("Delivery Address", 300, true)}, "pelheading3"));
  const auto row = [&](std::string_view label, std::string_view n1, const std::string& v1, std::string_view n2,
                       const std::string& v2, double max) {
    p.ALINES.push_back(pelweb::HtmlLine(
        "L", {Cell(label, Label(170)), Input(n1, v1, max, max, 300), Input(n2, v2, max, max, 300)}, "pelline1"));
  };
  row("Street", "PostalStreet1", c.postal1, "DeliveryStreet1", c.delivery1, 40);
  row(" ", "PostalStreet2", c.postal2, "DeliveryStreet2", c.delivery2, 40);
  row("Suburb", "PostalSuburb", c.postalSuburb, "DeliverySuburb", c.deliverySuburb, 40);
  row("State", "PostalState", c.postalState, "DeliveryState", c.deliveryState, 40);
  row("Post Code", "PostalPostcode", c.postalPostcode, "DeliveryPostcode", c.deliveryPostcode, 6);
  Table(p, 0, 770);
  const auto pair = [&](std::string_view l1, std::string_view n1, const std::string& v1, std::string_view l2,
                        std::string_view n2, const std::string& v2) {
    p.ALINES.push_back(pelweb::HtmlLine(
        "L", {Cell(l1, Label(165)), Input(n1, v1, 20, 20, 220), Cell(l2, Label(165)), Input(n2, v2, 20, 20, 220)},
        "pelline1"));
  };
  pair("Contact", "contact1", c.contact1, "Contact", "contact2", c.contact2);
  pair("Telephone", "Phone1", c.phone1, "Facsimile", "Fax", c.fax);
  pair("Mobile", "Phone2", c.phone2, "ABN", "abn", c.abn);
  pelweb::ColumnOptions blank;
  p.ALINES.push_back(pelweb::HtmlLine(
      "L", {Cell("Email", Label(165)), Input("Email", c.email, 50, 30, 220), Cell(" ", blank), Cell(" ", blank)},
      "pelline1"));
  Table(p, 0, 770);
  if (!note.empty()) {
    p.ALINES.push_back(pelweb::HtmlHeading(note, "C", true, 1, "pelheading2"));
    Table(p, 0, 750);
  }
}

void ClientAddressPage(PELHTTPGLASS& p) {
  ClientAddressForm c = ClientAddressOf(p.NCLIENTREF);
  std::string note;
  if (const auto pending = didodevo::PendingEmail(p.NCLIENTREF))
    note = "Email Address " + *pending + " Is Waiting For Our Office To Confirm It";
  SendClientAddressPage(p, c, note);
  if (p.HasRight(kRightAddressUpdates)) p.bottomMask = 0x800;
}

void UpdateAddress(PELHTTPGLASS& p) {
  PortalSession s = SessionOf(p);
  ClientAddressForm f;
  f.postal1 = p.Param("PostalStreet1"), f.postal2 = p.Param("PostalStreet2"), f.postalSuburb = p.Param("PostalSuburb");
  f.postalState = p.Param("PostalState"), f.postalPostcode = p.Param("PostalPostCode");
  f.delivery1 = p.Param("DeliveryStreet1"), f.delivery2 = p.Param("DeliveryStreet2");
  f.deliverySuburb = p.Param("DeliverySuburb"), f.deliveryState = p.Param("DeliveryState");
  f.deliveryPostcode = p.Param("DeliveryPostCode");
  f.phone1 = p.Param("phone1"), f.phone2 = p.Param("phone2"), f.fax = p.Param("fax"), f.abn = p.Param("abn");
  f.email = p.Param("Email"), f.contact1 = p.Param("Contact1"), f.contact2 = p.Param("Contact2");
  const PortalAnswer a = SubmitDetails(s, f);
  if (!a.allowed) return;
  p.bottomMask = 0x800;
  if (!a.ok) {
    // Nothing was written: the page keeps what was typed and says why.
    SendClientAddressPage(p, f, a.message);
    return;
  }
  ClientAddressForm stored = ClientAddressOf(p.NCLIENTREF);
  std::string note = a.message;
  if (const auto pending = didodevo::PendingEmail(p.NCLIENTREF))
    note = "Email Address " + *pending + " Is Waiting For Our Office To Confirm It";
  SendClientAddressPage(p, stored, note);
}

}  // namespace

PORTAL_ACTION(10, "G097", ClientAddressPage, 0, 0x80, 0);
PORTAL_ACTION(80, "G114", UpdateAddress, kRightAddressUpdates, 0x80, 0x800);
PORTAL_ACTION(90, "G098", PlaceOrderNew, kRightPlaceOrders, 0, 0);
PORTAL_ACTION(100, "G099", SiteOrderFormPage, 0, 0, kSiteOrderButton);
PORTAL_ACTION(110, "G115", PlaceOrderAgain, kRightPlaceOrders, 0, kUnchanged);
PORTAL_ACTION(120, "submitsiteorder", SubmitSiteOrder, 0, 0, 0);
PORTAL_ACTION(130, "G121", SubmitOrderPage, kRightPlaceOrders, 0, 0);
PORTAL_ACTION(140, "G122", SubmitItemPage, kRightPlaceOrders, 0, kUnchanged);
PORTAL_ACTION(150, "G123", CancelOrderPage, kRightPlaceOrders, 0, 0);
PORTAL_ACTION(160, "G124", CancelItemPage, kRightPlaceOrders, 0, kUnchanged);

}  // namespace didodevo::web
