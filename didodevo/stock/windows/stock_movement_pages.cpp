/*
 * Builds the grids that list stock movements and stock levels, and the small form that records a
 * breakage. MovementsOf and LevelsOf make tables limited to one key, and the page windows keep
 * such a table alive and hand it to a browser function that sets up the columns. Several columns
 * are computed from the table while the grid draws, so a table must stay alive as long as its grid
 * uses it. Each page therefore detaches its grid when it is destroyed. A saved breakage goes
 * through RecordBreakage, after which the page's grid is refreshed.
 */
#include "didodevo/stock/windows/stock_movement_pages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "didodevo/data/settings/users.h"
#include "didodevo/stock/stock_movements.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"

namespace didodevo::stock {

namespace {

// Both ends of the scope get the same key, which narrows the table to the rows matching it. The
// order has to be set first, because the scope is expressed in that order's key.
template <class Table>
void LimitTo(Table& t, const char* order, const std::string& key) {
  if (!t.isOpen() || !t.setOrder(order)) return;
  (void)t.table().setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
  (void)t.table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
  // Moves the cursor onto the first row inside the new scope, as it may have stood outside it.
  t.goTop();
}

// Adds a column whose value comes from a function instead of a table field, and opens it at the
// given position. Positions count from 1, and the columns from there on move one place along.
grid::GridColumn* Computed(peldll::BBROWSERCOLOR& g, const char* name, char type, const char* caption, int width,
                           grid::GridColumn::ValueFunction value, int position) {
  auto* col = g.addColumn(grid::GridColumn(name, type, std::move(value)));
  col->setCaption(caption);
  col->setLength(type == 'N' ? 8 : 20);
  col->setWidth(width);
  g.openColumn(col, position);
  return col;
}

// The user id of a pay number, the users table read once per grid.
class UserIds {
 public:
  // The users table is opened on the first positive pay number, so a grid without any never opens
  // it. It is held by a shared pointer, which keeps the object copyable for use in a column
  // function, and copies made after that first call share one table.
  std::string operator()(double payNo) {
    if (payNo <= 0) return {};
    if (!users_) {
      users_ = std::make_shared<didodevo::USERS>();
      if (users_->isOpen()) (void)users_->setOrder("pay_no");
    }
    // A pay number with no user gives an empty text, as does a users table that could not be
    // opened.
    if (!users_->isOpen() || !users_->seek(runtime::Value(payNo)) || users_->eof()) return {};
    return runtime::AllTrim(users_->fieldGet("USERID").text());
  }

 private:
  std::shared_ptr<didodevo::USERS> users_;
};

double Number(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

}  // namespace

// The caller shares ownership of the table and must keep it for as long as a grid shows it.
std::shared_ptr<didodevo::STORES> MovementsOf(const char* order, const std::string& key) {
  auto moves = std::make_shared<didodevo::STORES>();
  LimitTo(*moves, order, key);
  return moves;
}

std::shared_ptr<didodevo::STOCKLEVEL> LevelsOf(const char* order, const std::string& key) {
  auto levels = std::make_shared<didodevo::STOCKLEVEL>();
  LimitTo(*levels, order, key);
  return levels;
}

// The size columns call methods of moves through a captured reference, so moves must outlive the
// grid's use of it.
void STOREBROWSER(peldll::BBROWSERCOLOR& g, didodevo::STORES& moves, int type, bool sizeColumns) {
  g.use(&moves, {"MOVEDATE", "MOVETIME", "QUANTITY", "ITEMCODE", "STOCKRATE", "ORDER"});
  const std::pair<const char*, const char*> captions[] = {{"MOVEDATE", "Date"},       {"MOVETIME", "Time"},
                                                          {"QUANTITY", "Quantity"},   {"ITEMCODE", "Item Code"},
                                                          {"STOCKRATE", "Sq M Rate"}, {"ORDER", "Order"}};
  for (const auto& [field, caption] : captions) {
    if (auto* col = g.getColumn(field)) col->setCaption(caption);
  }
  if (auto* col = g.getColumn("ITEMCODE")) col->setWidth(80);
  // The next free position for an added column. Type 1 puts the height at 4, the width at 5 and
  // the user at 6; type 4 puts the length at 4 and the user at 5. Without size columns the user
  // stands at 4.
  int at = 4;
  if (sizeColumns) {
    // Type 0 counts as both sheets and lengths, so such a list gets height, width and length.
    const bool sheets = type == 1 || type == 5 || type == 0;
    const bool lengths = type == 4 || type == 0;
    if (sheets) {
      Computed(
          g, "SHOWHEIGHT", 'N', "Height", 50,
          [&moves](xbase::DataServer&) { return runtime::Value(moves.SHOWHEIGHT()); }, at++);
      Computed(
          g, "SHOWWIDTH", 'N', "Width", 50, [&moves](xbase::DataServer&) { return runtime::Value(moves.SHOWWIDTH()); },
          at++);
    }
    if (lengths) {
      Computed(
          g, "SHOWLENGTH", 'N', "Length", 50,
          [&moves](xbase::DataServer&) { return runtime::Value(moves.SHOWLENGTH()); }, at++);
    }
  }
  // The lookup object is moved into the column's function and keeps its open table between rows.
  // The function is mutable because the first lookup changes that object.
  Computed(
      g, "SHOWUSERID", 'C', "User", 100,
      [users = UserIds()](xbase::DataServer& s) mutable { return runtime::Value(users(Number(s, "PAY_NO"))); }, at);
  g.SetColorCondition({});
  g.SetWindow({}, {}, 0);
}

void STOCKLEVELBROWSER(peldll::BBROWSERCOLOR& g, didodevo::STOCKLEVEL& levels) {
  g.use(&levels, {"LEVELDATE", "OPENBAL", "STOCKBAL", "STOCKPRICE", "STOCKIN", "STOCKOUT", "STOCKCUT", "STOCKBREAK",
                  "TAKETIME", "POSTIN", "POSTOUT", "POSTCUT", "POSTBREAK"});
  // This column must go in before the stock take column below. It pushes the breakages to position
  // 9 and the time to 10, so that opening the stock take at 10 places it between them.
  Computed(
      g, "SHOWMOVETYPE", 'C', "Type", 60,
      [&levels](xbase::DataServer&) { return runtime::Value(levels.SHOWMOVETYPE()); }, 2);
  // The counted quantity means something on a stock-take row only.
  Computed(
      g, "STOCKTAKE", 'N', "Stock Take", 80,
      [](xbase::DataServer& s) {
        // Other rows return an empty value and not 0, because this column is set below to show
        // zeros and would otherwise display a count of 0 on rows that were never counted.
        return Number(s, "MOVETYPE") == didodevo::kMoveTake ? runtime::Value(Number(s, "STOCKTAKE")) : runtime::Value();
      },
      10);
  // A width of 0 keeps the grid's own width. The same captions occur in both halves, such as "In"
  // for STOCKIN and POSTIN, and the group heading set from daily tells them apart.
  const struct {
    const char* field;
    const char* caption;
    int width;
    bool daily;
  } columns[] = {{"LEVELDATE", "Date", 0, true},        {"SHOWMOVETYPE", "Type", 60, true},
                 {"OPENBAL", "Opening Bal.", 80, true}, {"STOCKBAL", "Balance", 80, true},
                 {"STOCKPRICE", "Rate $", 80, true},    {"STOCKIN", "In", 80, true},
                 {"STOCKOUT", "Out", 80, true},         {"STOCKCUT", "Cut", 80, true},
                 {"STOCKBREAK", "Breakages", 80, true}, {"STOCKTAKE", "Stock Take", 80, false},
                 {"TAKETIME", "Time", 0, false},        {"POSTIN", "In", 80, false},
                 {"POSTOUT", "Out", 80, false},         {"POSTCUT", "Cut", 80, false},
                 {"POSTBREAK", "Breakages", 80, false}};
  for (const auto& c : columns) {
    auto* col = g.getColumn(c.field);
    // A field the grid has no column for is skipped, and the rest are still set up.
    if (!col) continue;
    col->setCaption(c.caption);
    if (c.width > 0) col->setWidth(c.width);
    if (c.daily) {
      col->setGroup("DAILY", "Daily Movement");
    } else {
      col->setGroup("TAKE", "Post Stock Take");
    }
  }
  // The balances and a counted quantity show also when they are 0.
  for (const char* field : {"OPENBAL", "STOCKBAL", "STOCKTAKE"}) {
    if (auto* col = g.getColumn(field)) col->propertyPut("EmptyValueCondition", runtime::Value(false));
  }
  g.SetColorCondition({});
  g.SetWindow({}, {}, 0);
}

// The object name is made from the caption by dropping spaces and raising the case, so "Stock
// Take" becomes "STOCKTAKE". A changed caption therefore also changes the name by which the window
// is found. moves must not be null, as it is dereferenced here.
STOCKTAKELIST::STOCKTAKELIST(QObject* owner, std::shared_ptr<didodevo::STORES> moves, int type, bool sizeColumns,
                             const char* caption)
    : BrowseData(owner, nullptr, {}), moves_(std::move(moves)) {
  setObjectName(QString::fromLatin1(caption).remove(' ').toUpper());
  setWindowTitle(caption);
  STOREBROWSER(*oGrid, *moves_, type, sizeColumns);
}

// The table pointer is released before the base class and its grid are destroyed, so the grid must
// let go of the table here.
STOCKTAKELIST::~STOCKTAKELIST() { oGrid->use(nullptr); }

// An item code of 0 marks the page of a whole item, and ADDRECORD then declines to open the form.
STOCKBREAK::STOCKBREAK(QObject* owner, std::shared_ptr<didodevo::STORES> moves, int type, bool sizeColumns,
                       double itemCode)
    : STOCKTAKELIST(owner, std::move(moves), type, sizeColumns, "Breakages"), itemCode_(itemCode) {}

void STOCKBREAK::ADDRECORD() {
  if (itemCode_ == 0) {
    // The item's page lists the breakages of all its sizes; one is
    // recorded on the size it broke.
    pel2dll::WarningMessage("Breakages Are Recorded On A Stock Size - Open The Size From The Stock Sizes Tab");
    return;
  }
  QObject* shell = peldll::WindowOwner(this);
  auto* form = new STOCKBREAKFORM(shell, oGrid, itemCode_);
  // The form is shown without waiting and deletes itself on closing. The breakage is recorded
  // later, when its Save button calls SAVEBUTTON.
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
  form_ = form;
}

STOCKBREAKFORM::STOCKBREAKFORM(QObject* owner, peldll::BBROWSERCOLOR* pageGrid, double itemCode)
    : PelDataDialog(owner, nullptr), grid_(pageGrid), itemCode_(itemCode) {
  setObjectName("STOCKBREAKFORM");
  setWindowTitle("Stock Breakages Form");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new peldll::PelFixedText(this, "Stock Breakages Form"));
  auto* form = new QFormLayout;
  mQTY = new quil::quillet(this);
  // Takes whole numbers only, up to eight characters wide.
  mQTY->SetFieldSpec({"MQTY", 'N', 8, 0});
  mQTY->setObjectName("MQTY");
  form->addRow(new peldll::PelFixedText(this, "Quantity:"), mQTY);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  auto* save = new peldll::ButtonSaveExit(this, "Save");
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, [this] { (void)SAVEBUTTON(); });
  connect(cancel, &QPushButton::clicked, this, &STOCKBREAKFORM::CANCELBUTTON);
  mQTY->setFocus();
}

// An empty or zero quantity records nothing, closes the form and still counts as done. Otherwise
// the result is that of RecordBreakage.
bool STOCKBREAKFORM::SAVEBUTTON() {
  const runtime::Value v = mQTY->value();
  const double quantity = v.isNumber() ? v.number() : 0;
  bool done = true;
  if (quantity != 0) {
    // The grid's notifications are held back while the breakage is written, then restored and
    // followed by a single refresh. The order matters, since the refresh should find the grid
    // listening again. A form opened without a grid skips these steps.
    if (grid_) grid_->suspendNotification();
    done = RecordBreakage(itemCode_, quantity);
    if (grid_) {
      grid_->resetNotification();
      grid_->refresh();
    }
  }
  CANCELBUTTON();
  return done;
}

void STOCKBREAKFORM::CANCELBUTTON() { close(); }

// The table is moved into the member before the body runs, so the grid is set up from the member
// and not from the emptied parameter.
STOCKLEVELS::STOCKLEVELS(QObject* owner, std::shared_ptr<didodevo::STOCKLEVEL> levels)
    : BrowseData(owner, nullptr, {}), levels_(std::move(levels)) {
  setObjectName("STOCKLEVELS");
  setWindowTitle("Levels");
  STOCKLEVELBROWSER(*oGrid, *levels_);
}

// As with the movement pages, the grid is detached while the level table still exists.
STOCKLEVELS::~STOCKLEVELS() { oGrid->use(nullptr); }

}  // namespace didodevo::stock
