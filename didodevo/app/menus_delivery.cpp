// The delivery sub-menus of the production bar: running sheets, and the
// delivery areas with their clients, diaries, orders and drivers.
#include "didodevo/app/menu_builders.h"
#include "didodevo/app/menu_lines.h"

namespace didodevo {

namespace {

using menus::AddLines;
using menus::kSeparator;

// Window kinds of the delivery windows.
constexpr int kSheetList = 22;
constexpr int kSheetOrders = 23;      // the orders page of a running sheet
constexpr int kSheetItems = 45;       // its items page
constexpr int kAreaList = 307;
constexpr int kAreaClients = 328;     // the clients page of an area's or a branch's details

}  // namespace

MenuPtr GlassRunningSheetMenu() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.symbol = "RUNNINGSHEETLIST", .caption = "List"},
                   kSeparator,
                   {.symbol = "RUNNINGSHEETAUTO", .caption = "Auto Create Running Sheets"},
                   {.symbol = "VIEWFORM", .caption = "Details", .kind = kSheetList, .context = true},
                   {.symbol = "RUNNINGSHEETITEMS", .caption = "Items", .kind = kSheetList, .context = true},
                   {.symbol = "RUNNINGSHEETORDERS", .caption = "Orders", .kind = kSheetList, .context = true},
                   {.symbol = "ADDORDER", .caption = "Add Orders Via Tagging", .kind = kSheetOrders, .context = true},
                   {.symbol = "RUNNINGSHEETPRINT", .caption = "Print", .tip = "Print Running Sheet", .image = 31,
                    .kind = kSheetOrders, .context = true},
                   {.symbol = "RUNNINGSHEETITEMPRINT", .caption = "Print Item List", .kind = kSheetItems,
                    .context = true},
                   {.symbol = "RUNNINGSHEETDOCKETPRINT", .caption = "Print Delivery Docket", .image = 53,
                    .kind = kSheetOrders, .context = true},
                   kSeparator,
                   // One command, two lines: the page that is active decides which is enabled.
                   {.symbol = "RUNNINGSHEETTRANSFER", .caption = "Transfer Item(s) To Another Running Sheet",
                    .image = 58, .kind = kSheetItems, .context = true},
                   {.symbol = "RUNNINGSHEETTRANSFER", .caption = "Transfer Order(s) To Another Running Sheet",
                    .image = 58, .kind = kSheetOrders, .context = true},
                   kSeparator,
                   {.symbol = "RUNNINGSHEETTOTAL", .caption = "Total $ Value", .image = 98, .kind = kSheetOrders,
                    .context = true},
               });
  return m;
}

MenuPtr GlassDeliveryAreaMenu() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  const int k = kAreaList;
  AddLines(*m, {
                   {.symbol = "DELIVERYAREA", .caption = "List", .tip = "Delivery Areas", .image = 67},
                   kSeparator,
                   {.symbol = "DELIVERYAREACLIENTS", .caption = "Clients", .kind = k, .context = true},
                   {.symbol = "DELIVERYAREADAYDIARY", .caption = "Day Diary", .kind = k, .context = true},
                   {.symbol = "VIEWFORM", .caption = "Details", .kind = k, .context = true},
                   {.symbol = "DELIVERYAREADELIVERED", .caption = "Orders Delivered", .kind = k, .context = true},
                   {.symbol = "DELIVERYAREAJOBOH", .caption = "Orders On Hold", .kind = k, .context = true},
                   {.symbol = "DELIVERYAREAJOBND", .caption = "Orders Not Delivered", .kind = k, .context = true},
                   {.symbol = "DELIVERYAREAREADY", .caption = "Orders Ready For Delivery", .kind = k, .context = true},
                   {.symbol = "DELIVERYAREAPCODES", .caption = "Post Codes In A Delivery Area", .kind = k,
                    .context = true},
                   {.symbol = "DELIVERYAREASHEETS", .caption = "Running Sheets For A Delivery Area", .kind = k,
                    .context = true},
                   {.symbol = "DELIVERYAREAWEEKDIARY", .caption = "Week Diary", .kind = k, .context = true},
                   kSeparator,
                   {.symbol = "USERLIST", .caption = "Drivers", .image = 40},
                   kSeparator,
                   {.symbol = "SHOWCALENDAR", .caption = "Diary", .image = 47},
                   kSeparator,
                   {.symbol = "CLIENTTRANSFER", .caption = "Transfer Client(s)", .tip = "Transfer Selected Client(s)",
                    .image = 10, .kind = kAreaClients, .context = true},
               });
  return m;
}

}  // namespace didodevo
