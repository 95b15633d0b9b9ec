#pragma once
// PRODITEMFIND, "Item Find": moves the item list's table to an item. The
// first value filled of item reference, order, delivery date and rebatch
// number decides alone: the table takes that field's order (which shows only
// the items that have the field, for all but the date) and soft-seeks the
// value, so a value no key holds leaves it on the next higher key or past
// its last row. The dialog closes after a find, also when nothing was
// filled (the list is then left as it was).
#include <optional>
#include <string>

#include "peldll/windows/pel_dialog.h"
#include "platform/runtime/value.h"
#include "quillet/date_edits.h"
#include "quillet/quillet_edit.h"

namespace peldll {
class BBROWSERCOLORBASE;
}

namespace didodevo::production {

// The dialog's four values; zero or blank is empty.
struct ItemFindValues {
  double delref = 0;
  double order = 0;
  runtime::Date delDate;
  double rebatch = 0;
};
// The tag and key the values decide; nullopt when all are empty.
struct ItemFindKey {
  std::string tag;
  runtime::Value key;
};
std::optional<ItemFindKey> ItemFindChoice(const ItemFindValues& values);

class PRODITEMFIND : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  // grid: the item list's grid; the dialog works on its table.
  PRODITEMFIND(QObject* owner, xbase::DataServer* table, peldll::BBROWSERCOLORBASE* grid);

  quil::quillet *MDELREF = nullptr, *MORDER = nullptr, *MREBATCH = nullptr;
  quil::DateSle* MDELDATE = nullptr;

  ItemFindValues Values() const;
  Q_INVOKABLE void FINDBUTTON();
  Q_INVOKABLE void CANCELBUTTON();

 protected:
  // Escape is Cancel: the dialog holds nothing to lose.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  peldll::BBROWSERCOLORBASE* grid_ = nullptr;
};

}  // namespace didodevo::production
