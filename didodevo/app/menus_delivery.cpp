// The delivery sub-menus of the production bar: running sheets, and the
// delivery areas with their clients, diaries, orders and drivers.
#include "didodevo/app/menu_builders.h"
#include "didodevo/app/menu_lines.h"

namespace didodevo {

namespace {

// Window kinds of the delivery windows.
constexpr int kSheetList = 22;
constexpr int kSheetOrders = 23;  // the orders page of a running sheet
constexpr int kSheetItems = 45;   // its items page
constexpr int kAreaList = 307;
constexpr int kAreaClients = 328;  // the clients page of an area's or a branch's details

}  // namespace

MenuPtr GlassRunningSheetMenu() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m,
           {
               {.event = "RUNNINGSHEETLIST", .caption = "List"},
               kSeparator,
               {.event = "RUNNINGSHEETAUTO", .caption = "Auto Create Running Sheets"},
               {.event = "VIEWFORM", .caption = "Details", .kind = kSheetList, .context = true},
               {.event = "RUNNINGSHEETITEMS", .caption = "Items", .kind = kSheetList, .context = true},
               {.event = "RUNNINGSHEETORDERS", .caption = "Orders", .kind = kSheetList, .context = true},
               {.event = "ADDORDER", .caption = "Add Orders Via Tagging", .kind = kSheetOrders, .context = true},
               {.event = "RUNNINGSHEETPRINT",
                .caption = "Print",
                .tip = "Print Running Sheet",
                .image = 31,
                .kind = kSheetOrders,
                .context = true},
               {.event = "RUNNINGSHEETITEMPRINT", .caption = "Print Item List", .kind = kSheetItems, .context = true},
               {.event = "RUNNINGSHEETDOCKETPRINT",
                .caption = "Print Delivery Docket",
                .image = 53,
                .kind = kSheetOrders,
                .context = true},
               kSeparator,
               // One command, two lines: the page that is active decides which is enabled.
               {.event = "RUNNINGSHEETTRANSFER",
                .caption = "Transfer Item(s) To Another Running Sheet",
                .image = 58,
                .kind = kSheetItems,
                .context = true},
               {.event = "RUNNINGSHEETTRANSFER",
                .caption = "Transfer Order(s) To Another Running Sheet",
                .image = 58,
                .kind = kSheetOrders,
                .context = true},
               kSeparator,
               {.event = "RUNNINGSHEETTOTAL",
                .caption = "Total $ Value",
                .image = 98,
                .kind = kSheetOrders,
                .context = true},
           });
  return m;
}

MenuPtr GlassDeliveryAreaMenu() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  const int k = kAreaList;
  AddLines(
      *m,
      {
          {.event = "DELIVERYAREA", .caption = "List", .tip = "Delivery Areas", .image = 67},
          kSeparator,
          {.event = "DELIVERYAREACLIENTS", .caption = "Clients", .kind = k, .context = true},
          {.event = "DELIVERYAREADAYDIARY", .caption = "Day Diary", .kind = k, .context = true},
          {.event = "VIEWFORM", .caption = "Details", .kind = k, .context = true},
          {.event = "DELIVERYAREADELIVERED", .caption = "Orders Delivered", .kind = k, .context = true},
          {.event = "DELIVERYAREAJOBOH", .caption = "Orders On Hold", .kind = k, .context = true},
          {.event = "DELIVERYAREAJOBND", .caption = "Orders Not Delivered", .kind = k, .context = true},
          {.event = "DELIVERYAREAREADY", .caption = "Orders Ready For Delivery", .kind = k, .context = true},
          {.event = "DELIVERYAREAPCODES", .caption = "Post Codes In A Delivery Area", .kind = k, .context = true},
          {.event = "DELIVERYAREASHEETS", .caption = "Running Sheets For A Delivery Area", .kind = k, .context = true},
          {.event = "DELIVERYAREAWEEKDIARY", .caption = "Week Diary", .kind = k, .context = true},
          kSeparator,
          {.event = "USERLIST", .caption = "Drivers", .image = 40},
          kSeparator,
          {.event = "SHOWCALENDAR", .caption = "Diary", .image = 47},
          kSeparator,
          {.event = "CLIENTTRANSFER",
           .caption = "Transfer Client(s)",
           .tip = "Transfer Selected Client(s)",
           .image = 10,
           .kind = kAreaClients,
           .context = true},
      });
  return m;
}

}  // namespace didodevo
