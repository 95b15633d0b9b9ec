/*
 * Sets up the item grid from one fixed table of columns. Each row of Table pairs a column's
 * description with a test on the switches; ItemColumns runs the tests and returns copies of the
 * rows that pass, in table order. ORDERITEMBROWSER turns these into grid columns, either bound to
 * a field of the server or computed through OpValue, then sets the row colours and the count of
 * frozen columns. The switches have to be filled beforehand, as CurrentSwitches does, because
 * columns and colours both depend on them.
 */
#include "didodevo/orders/windows/item_grid.h"

#include <functional>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/data/orders/delivery_list.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "platform/grid/color_condition.h"
#include "platform/grid/grid_column.h"

namespace didodevo::orders {

namespace {

// Tags and Money compare these with the module number as a whole, not bit by bit, so a sum of two
// of them matches neither.
constexpr int kOrderEntry = 256, kAccounts = 32, kProduction = 16;

using Shown = std::function<bool(const ItemGridSwitches&)>;
// The test is run for each set of switches, so the table itself can be built once and shared
// whatever the module or settings.
struct Row {
  ItemColumn column;
  Shown shown;
};

bool Always(const ItemGridSwitches&) { return true; }
bool NotQuote(const ItemGridSwitches& s) { return !s.quoteItems; }
bool Prod(const ItemGridSwitches& s) { return s.productionColumns; }
bool ProdOrder(const ItemGridSwitches& s) { return s.productionColumns && !s.quoteItems; }
// These columns and the Order column exclude each other: a grid with orderColumn set never shows
// Tag or RB/NCR.
bool Tags(const ItemGridSwitches& s) {
  return !s.orderColumn && !s.quoteItems && (s.module == kOrderEntry || s.module == kAccounts);
}
// Holds for quotes as well; the Credit row adds its own test to leave them out.
bool Money(const ItemGridSwitches& s) { return s.module != kProduction && s.prices; }

// Row order is both the display order and the numbering, and the Quantity and Product rows must
// stay first because they are the ones counted as frozen. A row with an empty op shows a stored
// field, and a row with an op is computed. With SHOWSTATION the field tells which station to show.
// A width or kind of 0 means that nothing is set on the grid column.
const std::vector<Row>& Table() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> r;
    int n = 0;
    auto add = [&](const char* group, const char* caption, const char* field, const char* op, int width, bool centred,
                   char kind, Shown shown) {
      ItemColumn c;
      // Numbers run from 1 over all rows, shown or not, so a hidden column keeps its number. A row
      // inserted above Next Mon Stat would shift its 22, which ItemColumns tests by value.
      c.number = ++n;
      c.group = group;
      c.caption = caption;
      c.field = field;
      c.op = op;
      c.width = width;
      c.centred = centred;
      c.kind = kind;
      r.push_back({c, std::move(shown)});
    };
    const char* Q = "Quantity";
    const char* P = "Product";
    const char* F = "Financial";
    const char* R = "Production";
    const char* C = "Cutting";
    const char* W = "Washing";
    const char* T = "Toughening";
    const char* A = "Assembly";
    const char* D = "Despatch";
    add(Q, "Ordered", "PIECES", "", 40, false, 'N', Always);
    add(Q, "Re Batch", "PIECESRB", "", 40, false, 'N', Always);
    add(Q, "Delivered", "DELIVERED", "", 40, false, 'N', NotQuote);
    add(P, "Stock", "", "SHOWSTOCK", 200, false, 'C', Always);
    add(P, "Size", "", "SIZESTRING", 70, true, 'C', Always);
    add(P, "Metres", "METRES", "", 60, false, 'N', Always);
    add(P, "Weight", "", "WEIGHT", 50, false, 'N', Always);
    add(P, "Order", "ORDER", "", 0, false, 0, [](const ItemGridSwitches& s) { return s.orderColumn; });
    add(P, "Tag", "PROV", "", 20, true, 0, Tags);
    add(P, "RB/NCR", "STATRB", "", 40, false, 0, Tags);
    // back() is the row just added, RB/NCR, so this line has to stay directly under that add.
    r.back().column.editable = true;
    add(F, "Debit", "DEBIT", "", 0, false, 0, Money);
    add(F, "Nett", "NETT", "", 0, false, 0, Money);
    add(F, "Unit Cost", "", "SHOWCOST", 50, false, 'N', Money);
    add(F, "Services", "SERVICES", "", 0, false, 0, Money);
    add(F, "Contract", "JOBREF", "", 0, false, 0, Money);
    add(F, "Credit", "CREDIT", "", 0, false, 0, [](const ItemGridSwitches& s) { return Money(s) && !s.quoteItems; });
    add(R, "Line", "BLOCKS", "", 30, false, 0, Always);
    add(R, "Cutting Size", "", "SHOWCUTSIZE", 70, true, 'C', Always);
    add(R, "Mark Glass", "DESCRIPT", "", 120, false, 0, Always);
    add(R, "Current Station", "STATCURR", "SHOWSTATION", 120, false, 'C', ProdOrder);
    add(R, "Next Station", "STATNEXTNM", "SHOWSTATION", 120, false, 'C',
        [](const ItemGridSwitches& s) { return ProdOrder(s) && !s.nextMonitorStation; });
    add(R, "Next Mon Stat", "STATNEXT", "SHOWSTATION", 120, false, 'C', ProdOrder);
    add(R, "Item Ref.", "DELREF", "", 0, false, 0, Always);
    add(R, "Item Code", "ITEMCODE", "", 50, false, 'N', Always);
    add(R, "P", "PRIORITY", "", 30, false, 0, Always);
    add(R, "Optimised", "OPDATE", "", 0, true, 0, Prod);
    add(R, "Op. Job No.", "OPTJOB", "", 0, false, 0, Prod);
    add(C, "Station", "CUTSTAT", "SHOWSTATION", 120, false, 'C', Prod);
    add(C, "Scheduled", "CUTSCHED", "", 0, true, 0, Prod);
    add(C, "Prod Bat", "PRODBATCHC", "", 60, false, 0, Prod);
    add(C, "Rack", "RACK", "", 45, false, 0, Prod);
    add(C, "Slot", "SLOT", "", 45, false, 0, Prod);
    add(C, "Cut", "CUTDATE", "", 0, true, 0, Prod);
    add(C, "Avail", "CSAVAIL", "", 0, false, 0, Prod);
    add(C, "Proc", "CSPROC", "", 0, false, 0, Prod);
    // One test is copied into each washing row, so the group comes and goes as a whole. The
    // toughening and assembly tests below work the same way.
    const Shown wash = [](const ItemGridSwitches& s) { return s.productionColumns && !s.noWash; };
    add(W, "Station", "WASHSTAT", "SHOWSTATION", 120, false, 'C', wash);
    add(W, "Scheduled", "WASHSCHED", "", 0, true, 0, wash);
    add(W, "Washed", "WASHDATE", "", 0, true, 0, wash);
    add(W, "Avail", "WASHAVAIL", "", 0, false, 0, wash);
    add(W, "Proc", "WASHPROC", "", 0, false, 0, wash);
    const Shown tough = [](const ItemGridSwitches& s) { return s.productionColumns && !s.noTough; };
    add(T, "Station", "TOUGHSTAT", "SHOWSTATION", 120, false, 'C', tough);
    add(T, "Scheduled", "TOUGHSCHED", "", 0, true, 0, tough);
    add(T, "Prod Bat", "PRODBATCHT", "", 60, false, 0, tough);
    add(T, "Toughened", "TOUGHDATE", "", 0, true, 0, tough);
    add(T, "Avail", "TSAVAIL", "", 0, false, 0, tough);
    add(T, "Proc", "TSPROC", "", 0, false, 0, tough);
    add(T, "Stamp Pos.", "STAMPPOS", "STAMPPOS", 60, false, 0, tough);
    const Shown assem = [](const ItemGridSwitches& s) { return s.productionColumns && !s.noAssem; };
    add(A, "Station", "ASSEMSTAT", "SHOWSTATION", 120, false, 'C', assem);
    add(A, "Scheduled", "ASSEMSCHED", "", 0, true, 0, assem);
    add(A, "Prod Bat", "PRODBATCHA", "", 60, false, 0, assem);
    add(A, "Assembled", "ASSEMDATE", "", 0, true, 0, assem);
    add(A, "Avail", "ASAVAIL", "", 0, false, 0, assem);
    add(A, "Proc", "ASPROC", "", 0, false, 0, assem);
    add(A, "IGU", "IGU", "", 0, false, 0, assem);
    add(A, "Owner", "DELREFA", "", 0, false, 0, assem);
    add(D, "Station", "DESSTAT", "SHOWSTATION", 120, false, 'C', Prod);
    add(D, "Scheduled", "DESSCHED", "", 0, true, 0, Prod);
    add(D, "Delivered", "DELDATE", "", 0, true, 0, Prod);
    return r;
  }();
  return rows;
}

// The captions must match the group names in Table letter for letter, since GroupName looks up the
// second string by them and gives an empty string for an unknown one. ItemColumnGroups returns
// them in this order.
const std::vector<std::pair<std::string, std::string>>& Groups() {
  static const std::vector<std::pair<std::string, std::string>> g = {
      {"Quantity", "QUANTITY"}, {"Product", "STOCK"},  {"Financial", "VALUE"},
      {"Production", "PROD"},   {"Cutting", "CUT"},    {"Washing", "WASH"},
      {"Toughening", "TOUGH"},  {"Assembly", "ASSEM"}, {"Despatch", "DES"}};
  return g;
}

std::string GroupName(const std::string& caption) {
  for (const auto& [c, n] : Groups())
    if (c == caption) return n;
  return {};
}

// Decides whether a mark field is filled: a number other than 0, a date that is not blank, text
// with more than spaces, or a true logical. Other kinds of value count as empty. A PIECESRB of 0
// therefore does not mark its row.
bool NonEmpty(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = s.fieldGet(column);
  if (v.isNumber()) return v.number() != 0;
  if (v.isDate()) return !v.date().isBlank();
  if (v.isText()) return v.text().find_first_not_of(' ') != std::string::npos;
  return v.isLogic() && v.logic();
}

runtime::Value OpValue(xbase::DataServer& s, const ItemColumn& c) {
  // Handled before the cast because it needs only a field and the code table, not a DELIVERYLIST.
  if (c.op == "STAMPPOS") {
    // Expanded once, on first use, rather than for each cell.
    static const runtime::Array positions = pel3dll::TableExpand("Stamp Position", 2);
    const runtime::Value v = s.fieldGet("STAMPPOS");
    return runtime::Value(pel3dll::TableGetScan(positions, v.isNumber() ? v.number() : 0, 1));
  }
  auto* items = dynamic_cast<didodevo::DELIVERYLIST*>(&s);
  // A server of another class gets a neutral value of the column's kind: 0 for WEIGHT and
  // SHOWCOST, empty text for the others.
  if (!items) return c.kind == 'N' ? runtime::Value(0.0) : runtime::Value(std::string());
  if (c.op == "SHOWSTOCK") return runtime::Value(items->SHOWSTOCK());
  if (c.op == "SIZESTRING") return runtime::Value(items->SIZESTRING());
  if (c.op == "WEIGHT") return runtime::Value(items->WEIGHT());
  if (c.op == "SHOWCOST") return runtime::Value(items->SHOWCOST());
  if (c.op == "SHOWCUTSIZE") return runtime::Value(items->SHOWCUTSIZE());
  if (c.op == "SHOWSTATION") return runtime::Value(items->SHOWSTATION(c.field));
  return {};
}

}  // namespace

// The result is a snapshot: a later change of module or settings reaches a grid only through a new
// call.
ItemGridSwitches CurrentSwitches(bool quoteItems, bool orderColumn, bool productionColumns) {
  ItemGridSwitches s;
  s.quoteItems = quoteItems;
  s.orderColumn = orderColumn;
  s.productionColumns = productionColumns;
  s.module = peldll::ModuleID();
  s.nextMonitorStation = didodevo::NEXTMONITORSTATION();
  s.noWash = didodevo::GETNOSWASH();
  s.noTough = didodevo::GETNOSTOUGH();
  s.noAssem = didodevo::GETNOSASSEM();
  s.prices = didodevo::USERORDERPRICE();
  return s;
}

std::vector<ItemColumn> ItemColumns(const ItemGridSwitches& s) {
  std::vector<ItemColumn> out;
  for (const Row& r : Table()) {
    if (!r.shown(s)) continue;
    // A copy, because the caption may change below and the table is shared.
    ItemColumn c = r.column;
    // 22 is the STATNEXT row. With nextMonitorStation set, row 21 is hidden and this one takes
    // over its caption; without it, both can show and need different names.
    if (c.number == 22) c.caption = s.nextMonitorStation ? "Next Station" : "Next Mon Stat";
    out.push_back(std::move(c));
  }
  return out;
}

// Counts the Quantity and Product rows that the switches let through. Without the order column, an
// order in module 256 gives 3 + 4 + 2 = 9, and a quote gives 2 + 4 = 6.
int FrozenItemColumns(const ItemGridSwitches& s) {
  int n = 0;
  for (const ItemColumn& c : ItemColumns(s))
    if (c.group == "Quantity" || c.group == "Product") ++n;
  return n;
}

const std::vector<std::string>& ItemColumnGroups() {
  static const std::vector<std::string> g = [] {
    std::vector<std::string> out;
    for (const auto& [c, n] : Groups()) out.push_back(c);
    return out;
  }();
  return g;
}

QColor OREBATCH() { return QColor(130, 0, 60); }
QColor ONCR() { return QColor(255, 40, 40); }
QColor OINVOICED() { return peldll::G4ToColor(38); }

void ORDERITEMBROWSER(peldll::BBROWSERCOLOR& g, xbase::DataServer& items, const ItemGridSwitches& s,
                      std::vector<peldll::SearchField> sortColumns, std::vector<int> contextKeys) {
  g.setAutoTitleHeight(true);
  // No field opened by the binding (an unknown name opens none): the
  // columns below are the grid's.
  g.use(&items, std::vector<std::string>{std::string()});
  for (const ItemColumn& c : ItemColumns(s)) {
    grid::GridColumn* col = nullptr;
    // The field is joined on because several columns share SHOWSTATION: they become
    // SHOWSTATION_CUTSTAT, SHOWSTATION_DESSTAT and so on, where the op alone would give them all
    // one name.
    const std::string name = c.op.empty() ? c.field : c.op + (c.field.empty() ? "" : "_" + c.field);
    if (c.op.empty()) {
      const int pos = items.fieldPos(c.field);
      if (pos == 0) continue;  // a quote item table lacks some order columns
      col = g.addColumn(grid::GridColumn(items, pos));
    } else {
      const char type = c.kind == 'N' ? 'N' : 'C';
      // c is captured by value: it refers to an element of a temporary vector that is gone after
      // the loop, while the column keeps the function.
      col = g.addColumn(grid::GridColumn(name, type, [c](xbase::DataServer& server) { return OpValue(server, c); }));
      // Integer division: a width of 120 gives a length of 17 here and 160 pixels below.
      // Multiplying by 4 before dividing by 3 matters there, as 4 / 3 alone would be 1.
      col->setLength(c.width > 0 ? c.width / 7 : 10);
    }
    col->setCaption(QString::fromStdString(c.caption));
    // The widths are the old grid's units; our pixels are narrower.
    if (c.width > 0) col->setWidth(c.width * 4 / 3);
    if (c.centred) col->setAlignment(Qt::AlignCenter);
    if (c.kind != 0) col->setValType(c.kind);
    col->setEditable(c.editable);
    col->setGroup(GroupName(c.group), QString::fromStdString(c.group));
    // Blank cells for empty values, but the money columns show 0.00.
    col->setSuspendEmptyValues(!(col->fieldSpec().type == 'N' && col->fieldSpec().decimals == 2 && !col->computed()));
    g.openColumn(col);
  }
  std::vector<grid::ColorCondition> conditions;
  // A quote passes on an empty condition list, so none of these marks colours its rows.
  if (!s.quoteItems) {
    const auto even = [](grid::RowInfo& r) { return r.orderPosition % 2 == 0; };
    const QBrush alternate = g.GetAlternative();
    const std::vector<std::pair<const char*, QColor>> marks = {
        {"REBATCH", ONCR()}, {"PIECESRB", OREBATCH()}, {"PAYREF", OINVOICED()}};
    // Each mark adds two conditions, and on an even row both hold, so the narrower one with the
    // alternate brush goes in first. A row can also carry several marks, so keep the order of the
    // list above in mind when adding one.
    for (const auto& [field, colour] : marks) {
      // The lambdas outlive this loop, so each holds its own copy of the field name.
      const std::string f = field;
      conditions.emplace_back([f, even](grid::RowInfo& r) { return NonEmpty(r.server, f) && even(r); }, colour,
                              alternate);
      conditions.emplace_back([f](grid::RowInfo& r) { return NonEmpty(r.server, f); }, colour);
    }
  }
  g.SetColorCondition(std::move(conditions));
  g.SetWindow(std::move(sortColumns), contextKeys, FrozenItemColumns(s));
}

}  // namespace didodevo::orders
