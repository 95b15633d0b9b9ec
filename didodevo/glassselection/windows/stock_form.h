#pragma once
// STOCK1288FORM: one item of the selection tool's glass stock (CGStock):
// its name, thickness and one check box per glass type. Opened from the
// glass stock list to add an item or change the current one.
//
// Saving keeps the bits of the stored glass-type code that no box shows
// (1024, toughened laminated, above all); a new item takes the next
// product reference of the counter GCP.PRODUCTREF.
#include <QPointer>
#include <memory>
#include <vector>

#include "peldll/tables/cg_stock.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_data_window.h"

class QCheckBox;
class QLineEdit;

namespace didodevo::glassselection {

// The boxes' bits in control order; "Deflection" has none (0).
struct GlassTypeBox {
  const char* name;
  const char* caption;
  int bit;
};
const std::vector<GlassTypeBox>& GlassTypeBoxes();
// A glass stock table of its own on the file list reads, on list's item (on
// none when adding): what the item's form is opened over, so that the list
// may move or close while it is open.
std::unique_ptr<peldll::CGStock> OwnGlassStock(peldll::CGStock& list, bool adding);
// The stored code with the boxes' bits replaced by the ticked ones.
int CombineGlassType(int stored, int ticked);

class STOCK1288FORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // own: the form's own glass stock table, on the item (OwnGlassStock);
  // extra {add mode}; grid: the list's, refreshed after a save.
  STOCK1288FORM(QObject* owner, std::unique_ptr<peldll::CGStock> own, const runtime::Array& extra,
                peldll::BBROWSERCOLOR* grid = nullptr);

  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;
  Q_INVOKABLE void SAVERECORD();
  Q_INVOKABLE void CANCELBUTTON();

 protected:
  void Saved() override;

 private:
  QPointer<peldll::BBROWSERCOLOR> grid_;
  QLineEdit *thick_ = nullptr, *product_ = nullptr;
  std::vector<QCheckBox*> boxes_;
  std::string dataFolder_;
};

}  // namespace didodevo::glassselection
