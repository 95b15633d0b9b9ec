#pragma once
// ORDERITEMBROWSER: the one column set-up of every grid of order-type items
// (the order item list, the quote item list, a contract's order items, the
// production item list). The 58 columns it knows, in nine captioned groups,
// are a table of data (ItemColumns); the switches choose which are shown.
// The Quantity and Product columns shown stay in place when the grid
// scrolls sideways; rebatched, NCR and payment rows take their colours.
#include <QColor>
#include <string>
#include <vector>

#include "peldll/windows/bbrowser_color.h"
#include "platform/xbase/data_server.h"

namespace didodevo::orders {

// What decides the column set.
struct ItemGridSwitches {
  bool quoteItems = false;          // quote items: no Delivered, Credit, production columns or colours
  bool orderColumn = false;         // the items' order number in place of Tag and RB/NCR
  bool productionColumns = false;   // stations, optimiser and the station groups
  int module = 0;                   // ModuleID: 256 Order Entry, 32 Accounts Receivable, 16 Production
  bool nextMonitorStation = false;  // NEXTMONITORSTATION
  bool noWash = false, noTough = false, noAssem = false;
  bool prices = true;  // USERORDERPRICE: without it no money column is shown
};
// The switches from the running application (module, settings, the
// user's right to see prices).
ItemGridSwitches CurrentSwitches(bool quoteItems, bool orderColumn, bool productionColumns);

struct ItemColumn {
  int number = 0;       // 1 to 58 in the table
  std::string group;    // the group's caption ("Quantity" ... "Despatch")
  std::string caption;  // as shown
  std::string field;    // the item field shown, or the station field of SHOWSTATION
  std::string op;       // the server operation (SHOWSTOCK, SIZESTRING, WEIGHT, SHOWCOST,
                        // SHOWCUTSIZE, SHOWSTATION, STAMPPOS); empty: the field
  int width = 0;        // 0: the grid's own
  bool centred = false;
  char kind = 0;  // 'N', 'C' or 0
  bool editable = false;
};
// The columns shown under those switches, in table order.
std::vector<ItemColumn> ItemColumns(const ItemGridSwitches& s);
// The number of leading columns that stay in place.
int FrozenItemColumns(const ItemGridSwitches& s);
// The nine group captions, in order.
const std::vector<std::string>& ItemColumnGroups();

// The colour of items with rebatched pieces, and of NCR rows.
QColor OREBATCH();
QColor ONCR();
QColor OINVOICED();

// Builds the grid on items (a DELIVERYLIST or a quote item server); sort
// fields and context keys go on to the grid's window set-up.
void ORDERITEMBROWSER(peldll::BBROWSERCOLOR& grid, xbase::DataServer& items, const ItemGridSwitches& s,
                      std::vector<peldll::SearchField> sortColumns = {}, std::vector<int> contextKeys = {});

}  // namespace didodevo::orders
