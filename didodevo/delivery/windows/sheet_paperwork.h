#pragma once
// The paperwork of a running sheet's orders after orders were added: each
// order's delivery docket (twice, no invoice) and, for clients invoiced
// with the goods or paying cash, the order's invoice. And "Print Delivery
// Docket" (PRINTDOCKET), the tagging dialog turned to print the delivery
// docket of the order of the item reference typed or scanned.
#include <functional>

#include "didodevo/production/windows/tagging_dialog.h"

namespace didodevo::delivery {

// Where each order's paperwork goes; the defaults are the docket press and
// the invoice printer.
struct SheetPaperwork {
  std::function<void(int order)> docket;
  std::function<void(int order)> invoice;
};
SheetPaperwork DefaultSheetPaperwork(QWidget* owner);

// Every order of the sheet in its sequence: its docket when dockets, its
// invoice when cashSales and the client is invoiced with the goods or a
// cash client. The number of documents handed on.
int PrintSheetPaperwork(double sheet, bool dockets, bool cashSales, const SheetPaperwork& out);

class PRINTDOCKET : public didodevo::production::PRODUCTIONITEMTAG {
  Q_OBJECT

 public:
  explicit PRINTDOCKET(QWidget* owner);
  // The docket of one order; the docket press by default.
  std::function<void(int order)> print;

 public slots:
  // The order of the item reference gets its delivery docket; the
  // reference is cleared and focused for the next one.
  void TAGBUTTON() override;

 protected:
  didodevo::production::TagResult Tag(double, int) override { return {}; }
};

inline constexpr const char* kDocketItemUnknownText = "Item Reference Number (delref) : %1 - Not On File";

}  // namespace didodevo::delivery
