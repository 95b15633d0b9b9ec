// The frame every portal page shares: the top menu, the button rows and
// the error, message and welcome tables.
#include <cstring>

#include "didodevo/web/cgi/portal.h"
#include "helpers/pelweb/html_page.h"

namespace didodevo::web {

namespace {
struct MenuEntry {
  const char* name;
  const char* caption;
  uint32_t bit;   // hide bit (top menu) or show bit (button rows)
  int64_t right;  // NINTERNET bit the entry needs; 0 none
};

// Place Order and Site Order are menu entries too: the place-order and site
// order pages have no other way in (the site order checks its two rights).
constexpr MenuEntry kTopMenu[] = {
    {"G091", "Account", 0x1, kRightAccountDetails},
    {"G097", "Address", 0x80, 0},
    {"G092", "Invoices", 0x2, kRightInvoices},
    {"G093", "Orders", 0x4, 0},
    {"G112", "Orders Ready For Delivery", 0x400, 0},
    {"G094", "Payments", 0x8, kRightPayments},
    {"G113", "Price List", 0x100, kRightPricing},
    {"G095", "Quotes", 0x20, 0},
    {"G096", "Statement", 0x40, kRightStatements},
    {"G098", "Place Order", 0x10, kRightPlaceOrders},
    {"G099", "Site Order", 0x200, 0},
    {"G090", "Log Off", 0x800, 0},
};

constexpr MenuEntry kButtons[] = {
    {"G114", "Update Address Details", 0x800, kRightAddressUpdates},
    {"G103", "Previous", 0x10, 0},
    {"G104", "Next", 0x20, 0},
    {"G105", "View Selected Invoice", 0x40, 0},
    {"G100", "Previous", 0x2, 0},
    {"G101", "Next", 0x4, 0},
    {"G116", "Previous", 0x2000000, 0},
    {"G117", "Next", 0x1000000, 0},
    {"G102", "View Selected Order", 0x8, 0},
    {"G106", "Previous", 0x80, 0},
    {"G107", "Next", 0x200, 0},
    {"G108", "View Selected Payment", 0x400, 0},
    {"G109", "Previous", 0x1000, 0},
    {"G110", "Next", 0x2000, 0},
    {"G111", "View Selected Quote", 0x4000, 0},
    {"G121", "Submit Order", 0x8000, 0},
    {"G123", "Cancel Order", 0x20000, 0},
    {"G122", "Submit Item", 0x10000, 0},
    {"SubmitSiteOrder", "Submit Site Order", 0x800000, 0},
    {"G124", "Cancel Item", 0x40000, 0},
    {"G089", "Log On", 0x1, 0},
    {"G125", "Find Our Reference", 0x200000, 0},
    {"G126", "Find Your Reference", 0x400000, 0},
};

pelweb::ColumnOptions Cell(std::string_view align, double width, bool bold, std::string_view cssClass) {
  pelweb::ColumnOptions o;
  o.align = std::string(align);
  o.width = width;
  o.bold = bold;
  o.cssClass = std::string(cssClass);
  return o;
}
}  // namespace

std::string PELHTTPGLASS::SENDTOPMENU(uint32_t hide) const {
  std::string out = " ";
  for (const MenuEntry& e : kTopMenu) {
    if ((hide & e.bit) != 0 || !HasRight(e.right)) continue;
    out +=
        std::string("<Input type = \"submit\" class = gbutton Name = ") + e.name + " value = \"" + e.caption + "\" >";
    if (std::string_view(e.name) != "G090") out += "&nbsp;";
  }
  return out;
}

std::string PELHTTPGLASS::SENDBOTTOMMENU(uint32_t show) const {
  std::string out = " ";
  for (const MenuEntry& e : kButtons) {
    if ((show & e.bit) == 0 || !HasRight(e.right)) continue;
    std::string_view name = e.name;
    if (name == "G125") out += "<INPUT maxlength=8 size=8 value=0 name=findorder>";
    if (name == "G126") out += "<INPUT maxlength=30 size=30 value=\"Your Reference\" name=findref>";
    out += std::string("<Input type = \"submit\" class = gbutton Name = ") + e.name + " value=\"" + e.caption +
           "\" >&nbsp;";
  }
  return out;
}

std::string WithoutServerPaths(std::string_view message) {
  // A path is a "/" at the start or after a space, quote, "(", "=" or ":",
  // with one folder at least; it is told by its last part alone.
  const auto ends = [](char c) {
    return c == '"' || c == '\'' || c == '/' || std::strchr(" \t\n\v\f\r", c) != nullptr;
  };
  const auto opens = [](char c) { return std::strchr(" \t\n\v\f\r\"'(=:", c) != nullptr; };
  std::string out;
  out.reserve(message.size());
  size_t i = 0;
  while (i < message.size()) {
    if (message[i] == '/' && (i == 0 || opens(message[i - 1]))) {
      size_t last = i + 1;  // where the part after the last folder begins
      size_t j = i + 1;
      while (true) {
        size_t k = j;
        while (k < message.size() && !ends(message[k])) ++k;
        if (k == j || k >= message.size() || message[k] != '/') break;
        j = k + 1;
        last = j;
      }
      if (last > i + 1) {
        size_t end = last;
        while (end < message.size() && !ends(message[end])) ++end;
        out.append(message.substr(last, end - last));
        i = end;
        continue;
      }
    }
    out += message[i++];
  }
  return out;
}

void PELHTTPGLASS::SENDERRORPAGE(std::string_view message, std::string_view title) {
  ALINES.clear();
  ALINES.push_back(pelweb::HtmlHeading(title, "C", true, 1, "pelerror"));
  AddTable(1, 3, 1);
  // What the tables tell of a failure may name where they are kept.
  ALINES.push_back(pelweb::HtmlLine(
      "C", {pelweb::HtmlColumn(WithoutServerPaths(message), Cell("C", 750, false, "pelcolumn1"))}, "pelline2"));
  AddTable(1, 1, 0);
}

void PELHTTPGLASS::SENDMESSAGEPAGE(std::string_view message) {
  ALINES.clear();
  ALINES.push_back(pelweb::HtmlLine("L", {pelweb::HtmlColumn(WithoutServerPaths(message), Cell("C", 750, true, ""))},
                                    "pelheading2"));
  AddTable(1, 1, 0);
}

void PELHTTPGLASS::SENDWELCOMEPAGE() {
  ALINES.clear();
  ALINES.push_back(
      pelweb::HtmlLine("L", {pelweb::HtmlColumn("Welcome " + CCONTACTNAME, Cell("C", 750, true, ""))}, "pelline1"));
  ALINES.push_back(pelweb::HtmlLine(
      "L", {pelweb::HtmlColumn("Log On Successful.  Please Select From The Menu Above.", Cell("C", 750, true, ""))},
      "pelline1"));
  AddTable(1, 1, 0);
}

}  // namespace didodevo::web
