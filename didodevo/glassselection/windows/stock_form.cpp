/*
 * Edits one glass stock item on a table handle of its own. OwnGlassStock places that handle on the
 * list's record, or past the end for a new item; the form fills its entries from there, and
 * SaveData writes them back. Glass types are check boxes on screen but one bit mask in GTYPEN, and
 * GlassTypeBoxes ties the two together by position. After a save the list's grid is refreshed.
 */
#include "didodevo/glassselection/windows/stock_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/windows/number_validator.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/gui/dialog_units.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::glassselection {

// The order here fixes both the place of each box on the form and its index in boxes_. The bits
// are what GTYPEN stores, so changing one changes the meaning of existing records.
const std::vector<GlassTypeBox>& GlassTypeBoxes() {
  static const std::vector<GlassTypeBox> kBoxes = {
      {"CBANNEALED", "Annealed", 1},
      {"CBLAMINATED", "Laminated", 2},
      {"CBTOUGHENED", "Toughened", 4},
      {"CBHEATSTRENGTH", "Heat Strengthened", 8},
      {"CBWIRED", "Wired", 16},
      {"CBPATTERNED", "Patterned", 32},
      {"CBOBSCURE", "Obscure", 64},
      {"CBLOWENERGY", "Low Energy", 128},
      {"CBDEFLECTION", "Deflection", 0},
      {"CBMIRROR", "Mirror", 256},
      {"CBVBMIRROR", "Vinyl Back Mirror", 512},
      {"CBHSLAM", "Heat Strengthened Laminated", 2048},
      {"CBLAMINATETHICK", "Laminate Thick", 4096},
      {"CBLAMINATEDTOUGHENED", "Laminated Toughened", 8192},
  };
  return kBoxes;
}

// Replaces only the bits that have a box and carries the others over from the record. Bit 1024 has
// no box: stored 1025 with 4 ticked gives 1028, so 1 is cleared, 4 is set and 1024 survives.
int CombineGlassType(int stored, int ticked) {
  int boxBits = 0;
  for (const GlassTypeBox& b : GlassTypeBoxes()) boxBits |= b.bit;
  return (stored & ~boxBits) | (ticked & boxBits);
}

// Opens the list's file a second time, so that moving or editing here leaves the list's own record
// position alone. The caller owns the result, which may be a table that failed to open.
std::unique_ptr<peldll::CGStock> OwnGlassStock(peldll::CGStock& list, bool adding) {
  auto own = std::make_unique<peldll::CGStock>(peldll::OpenArgs{.file = list.table().path()});
  if (adding || !list.isOpen() || list.eof() || !own->isOpen() || !own->goTo(list.recNo())) {
    // One step beyond the last record leaves no existing item current, which is also where a
    // failed goTo ends up.
    if (own->isOpen() && own->goBottom()) (void)own->skip(1);
  }
  return own;
}

STOCK1288FORM::STOCK1288FORM(QObject* owner, std::unique_ptr<peldll::CGStock> own, const runtime::Array& extra,
                             peldll::BBROWSERCOLOR* grid)
    : PelDataWindow(owner, std::move(own), extra), grid_(grid), dataFolder_(pel3dll::SetDataPath("")) {
  setObjectName("STOCK1288FORM");
  setWindowTitle(lAction ? "New Glass Stock Item" : "Glass Stock Item");
  const gui::DialogUnits u = gui::UnitsOf(font());
  resize(gui::UnitsRect(u, 0, 0, 313, 159).size());
  auto label = [&](const char* text, double y) {
    auto* l = new QLabel(text, this);
    l->setGeometry(gui::UnitsRect(u, 9, y, 67, 12));
  };
  label("Thickness:", 8);
  thick_ = new QLineEdit(this);
  thick_->setObjectName("MTHICK");
  thick_->setAlignment(Qt::AlignRight);
  thick_->setGeometry(gui::UnitsRect(u, 82, 8, 54, 12));
  thick_->setValidator(new peldll::NumberValidator(5, 2, false, thick_));
  label("Stock Name:", 24);
  product_ = new QLineEdit(this);
  product_->setObjectName("MPRODUCT");
  product_->setMaxLength(50);
  product_->setGeometry(gui::UnitsRect(u, 82, 24, 200, 12));
  const auto& boxes = GlassTypeBoxes();
  for (size_t i = 0; i < boxes.size(); ++i) {
    auto* cb = new QCheckBox(boxes[i].caption, this);
    cb->setObjectName(boxes[i].name);
    cb->setLayoutDirection(Qt::RightToLeft);
    // Seven boxes a column: annealed to obscure, then low energy on.
    const double x = i < 7 ? 9 : 166;
    // Index 6 is the last of the left column at y = 113.4; index 7 starts the right column at y =
    // 39 again.
    const double y = 39 + 12.4 * static_cast<double>(i < 7 ? i : i - 7);
    cb->setGeometry(gui::UnitsRect(u, x, y, 120, 11));
    // Kept in the order of GlassTypeBoxes, since GetData and SaveData pair box i with bit i.
    boxes_.push_back(cb);
  }
  auto* save = new peldll::ButtonSaveExit(this, QStringLiteral("Save"));
  save->setObjectName("SAVERECORD");
  save->setGeometry(gui::UnitsRect(u, 92, 134, 54, 13));
  connect(save, &QPushButton::clicked, this, [this] { SAVERECORD(); });
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  cancel->setGeometry(gui::UnitsRect(u, 172, 134, 54, 13));
  connect(cancel, &QPushButton::clicked, this, [this] { CANCELBUTTON(); });
  // An item without its thickness or any glass type would be offered for
  // every result, or for none.
  Require({thick_}, "Thickness");
  Require(std::vector<QWidget*>(boxes_.begin(), boxes_.end()), "Glass Type");
  // Comes last because GetData uses the entries and boxes made above.
  PostInit({});
}

// A new item leaves the entries as the constructor made them; only an existing record is read.
void STOCK1288FORM::GetData() {
  if (lAction || !server()) return;
  xbase::DataServer& s = *server();
  product_->setText(QString::fromStdString(runtime::AllTrim(s.fieldGet("PRODUCT").text())));
  thick_->setText(QString::number(s.fieldGet("THICK").number(), 'f', 2));
  const int g = static_cast<int>(s.fieldGet("GTYPEN").number());
  const auto& boxes = GlassTypeBoxes();
  for (size_t i = 0; i < boxes.size(); ++i) boxes_[i]->setChecked(boxes[i].bit != 0 && (g & boxes[i].bit) != 0);
}

// Returns false as soon as a step fails. For a new item the reference is obtained before any field
// is written, so a settings table that cannot be opened or locked leaves the record's fields
// untouched.
bool STOCK1288FORM::SaveData(xbase::DataServer& s) {
  int ticked = 0;
  const auto& boxes = GlassTypeBoxes();
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (boxes_[i]->isChecked()) ticked |= boxes[i].bit;
  }
  // Read from the record again at save time, so the bits without a box come from what it holds
  // now; a new item has none to keep.
  const int stored = lAction ? 0 : static_cast<int>(s.fieldGet("GTYPEN").number());
  if (lAction) {
    // The next product reference, under the settings record's lock.
    didodevo::GCP gcp(peldll::OpenArgs{.file = dataFolder_ + "/GCP.DBF"});
    if (!gcp.isOpen()) return false;
    pel2dll::RecordEdit counter(gcp, pel3dll::EditMode::kLock);
    if (!counter) return false;
    const int64_t ref = pel3dll::GetNextReference(gcp, "PRODUCTREF");
    // The counter is committed before the reference is used, so a later failure can leave a gap in
    // the numbers but does not hand the same one out again.
    if (ref <= 0 || !counter.commit()) return false;
    if (!s.fieldPut("PRODUCTREF", runtime::Value(static_cast<double>(ref)))) return false;
  }
  return s.fieldPut("PRODUCT", runtime::Value(product_->text().toStdString())) &&
         s.fieldPut("THICK", runtime::Value(runtime::Round(thick_->text().toDouble(), 2))) &&
         s.fieldPut("GTYPEN", runtime::Value(static_cast<double>(CombineGlassType(stored, ticked))));
}

void STOCK1288FORM::SAVERECORD() {
  // A save that fails keeps the window open with the entries as typed.
  if (SaveRecord()) close();
}

void STOCK1288FORM::CANCELBUTTON() { close(); }

void STOCK1288FORM::Saved() {
  // The form can be opened without a grid, in which case there is nothing to refresh.
  if (grid_) grid_->refresh();
}

}  // namespace didodevo::glassselection
