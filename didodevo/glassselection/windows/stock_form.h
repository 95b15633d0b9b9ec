#pragma once
// STOCK1288FORM: one item of the selection tool's glass stock (CGStock):
// its name, thickness and one check box per glass type. Opened from the
// glass stock list to add an item or change the current one.
//
// Saving keeps the bits of the stored glass-type code that no box shows
// (1024, toughened laminated, above all); a new item takes the next
// product reference of the counter GCP.PRODUCTREF.
#include <vector>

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
// The stored code with the boxes' bits replaced by the ticked ones.
int CombineGlassType(int stored, int ticked);

class STOCK1288FORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // server: the glass stock standing on the item; extra {add mode, list grid}.
  STOCK1288FORM(QObject* owner, xbase::DataServer* server, const runtime::Array& extra);

  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;
  Q_INVOKABLE void SAVERECORD();
  Q_INVOKABLE void CANCELBUTTON();

 private:
  QLineEdit *thick_ = nullptr, *product_ = nullptr;
  std::vector<QCheckBox*> boxes_;
  std::string dataFolder_;
};

}  // namespace didodevo::glassselection
