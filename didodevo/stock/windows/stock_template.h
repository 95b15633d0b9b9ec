#pragma once
// STOCKTEMPLATE: the "Template" page of the stock details window (template
// based items): twelve settings that order entry, price lists and the web
// stock exchange read for made-up stock, each a logical column of the
// item, saved as shown (only those the user changed are written).
#include <array>

#include <QCheckBox>

#include "peldll/windows/pel_data_window.h"

namespace didodevo::stock {

class STOCKTEMPLATE : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit STOCKTEMPLATE(peldll::PageOf page);
  // The boxes in their order: MLUSETEMP, MLUSESIZE, MLTCOMPNO, MLTGPO,
  // MLTRC, MLTHOLE, MLTCOUT, MLTSCO, MLTQTY, MLTRATE, MLTEMPPRICE,
  // MCONSOLCOST.
  std::array<QCheckBox*, 12> boxes{};
  QCheckBox* Box(const char* name) const;
};

}  // namespace didodevo::stock
