/*
 * Asks for up to four search values and moves a table to the matching item. The button handler
 * checks the date, gathers the edits into plain values, has a free function pick one tag and key
 * from them, then sets the order, seeks and brings the grid into line. The choice is kept apart
 * from the widgets, so it depends on nothing but the values.
 */
#include "didodevo/production/windows/production_item_find.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/data/column_number.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::production {

namespace {

quil::quillet* NumberEdit(QWidget* parent, const char* column, int width, const char* name) {
  auto* e = new quil::quillet(parent);
  e->SetFieldSpec({column, 'N', width, 0});
  e->setAlignment(Qt::AlignRight);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

}  // namespace

// The order of the tests is the precedence: with delref 0, order 1234 and rebatch 7 the result is
// "dorder" with 1234, and the rebatch number is ignored.
std::optional<ItemFindKey> ItemFindChoice(const ItemFindValues& v) {
  if (v.delref != 0) return ItemFindKey{"delref", runtime::Value(v.delref)};
  if (v.order != 0) return ItemFindKey{"dorder", runtime::Value(v.order)};
  if (!v.delDate.isBlank()) return ItemFindKey{"ddate", runtime::Value(v.delDate)};
  if (v.rebatch != 0) return ItemFindKey{"rebatch", runtime::Value(v.rebatch)};
  return std::nullopt;
}

// A table passed in wins over the grid's own; with neither, the server is null and a find only
// closes the dialog.
PRODITEMFIND::PRODITEMFIND(QObject* owner, xbase::DataServer* table, peldll::BBROWSERCOLORBASE* grid)
    : PelDataDialog(owner, table ? table : (grid ? grid->server() : nullptr)), grid_(grid) {
  setObjectName("PRODITEMFIND");
  setWindowTitle("Item Find");
  MDELREF = NumberEdit(this, "MDELREF", 10, "MDELREF");
  MORDER = NumberEdit(this, "MORDER", 8, "MORDER");
  MDELDATE = new quil::DateSle(this);
  MDELDATE->SetFieldSpec({"MDELDATE", 'D', 8, 0});
  MDELDATE->setObjectName("MDELDATE");
  MREBATCH = NumberEdit(this, "MREBATCH", 8, "MREBATCH");
  auto* find = new QPushButton("Find", this);
  find->setObjectName("FINDBUTTON");
  find->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  // Without this, Cancel would become the default button while it has the focus and take Enter
  // from Find.
  cancel->setAutoDefault(false);
  auto* form = new QFormLayout;
  const auto label = [this](const char* t) { return new peldll::PelFixedText(this, QString::fromLatin1(t)); };
  form->addRow(label("Item Reference (delref):"), MDELREF);
  form->addRow(label("Order:"), MORDER);
  form->addRow(label("Delivery Date:"), MDELDATE);
  form->addRow(label("Rebatch Number:"), MREBATCH);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(find);
  buttons->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(buttons);
  connect(find, &QPushButton::clicked, this, &PRODITEMFIND::FINDBUTTON);
  connect(cancel, &QPushButton::clicked, this, &PRODITEMFIND::CANCELBUTTON);
  MDELREF->setFocus();
}

ItemFindValues PRODITEMFIND::Values() const {
  ItemFindValues v;
  v.delref = Num(MDELREF->value());
  v.order = Num(MORDER->value());
  v.delDate = peldll::DateShown(MDELDATE);
  v.rebatch = Num(MREBATCH->value());
  return v;
}

void PRODITEMFIND::FINDBUTTON() {
  // A date that fails the check keeps the dialog open, even if another value would have decided
  // the search.
  if (!peldll::DateTyped(MDELDATE, nullptr)) return;
  xbase::DataServer* table = server();
  const std::optional<ItemFindKey> choice = ItemFindChoice(Values());
  // The seek runs only once the tag's order is set, as the key belongs to that order. The grid is
  // reloaded first because the new order can change its rows, and only then follows the table to
  // the record found.
  if (table && choice && table->setOrder(choice->tag)) {
    (void)table->seek(choice->key, true);
    if (grid_) {
      grid_->reload();
      grid_->followServer();
    }
  }
  accept();
}

void PRODITEMFIND::CANCELBUTTON() { reject(); }

void PRODITEMFIND::keyPressEvent(QKeyEvent* event) {
  // Only a plain Escape is taken; with a modifier it goes to the base class like other keys.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    CANCELBUTTON();
    return;
  }
  PelDataDialog::keyPressEvent(event);
}

}  // namespace didodevo::production
