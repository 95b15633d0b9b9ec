#pragma once
// SPANBROWSER: a grid over the span table with its columns in the order a
// reader compares them: thickness, type, code, then K1 of every band (the
// aspect-ratio bands first, two-sided glass last), then K2, K3 and K4.
#include <memory>
#include <string>
#include <vector>

#include "peldll/windows/browse_data.h"

namespace peldll {
class BBROWSERCOLOR;
class Span1288;
}  // namespace peldll

namespace didodevo::glassselection {

struct SpanColumn {
  std::string field, caption;
  int width;  // 0: the grid's own
};
// The 39 columns in grid order.
std::vector<SpanColumn> SpanBrowserColumns();
void SPANBROWSER(peldll::BBROWSERCOLOR& grid, peldll::Span1288& span);

// The span table as a list ("AS 1288 Span Constants", symbol SPAN1288LIST),
// opened shared so that wizards go on reading it.
class SpanConstantsList : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit SpanConstantsList(QObject* owner);
  ~SpanConstantsList() override;

 private:
  std::unique_ptr<peldll::Span1288> span_;
};

}  // namespace didodevo::glassselection
