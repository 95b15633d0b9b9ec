#pragma once
// REPSTOCKREORDER ("Stock Re-Order"): the stock items (Units) or stock
// sizes (every other type) of one stock type whose quantity has fallen to
// their re-order level (or all of them, "All Stock"), each with the
// quantity that brings it back to its maximum; the quantity can be changed
// in the grid, and the rows to order print through the work table REPSOH
// and the layout "repsro.rpt". Rows on hand below their minimum are
// coloured.
#include <QColor>
#include <vector>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"

namespace didodevo::purchasing {

inline constexpr char kReorderLayout[] = "repsro.rpt";

// The colour of the rows below their minimum (palette entry 152).
QColor COLORWIP();
// The larger of 0 and n.
double SETZEROMINIMUM(double n);
// The stock read for a chosen type: Lengths and Units their own, every
// other choice Sheets.
int ReorderStockType(int chosen);

const peldll::ReportStructure& ReorderShape();
// The rows of the stock type's items or sizes at or below their re-order
// level (every one with all), in the stock's order.
peldll::ReportRows RunReorder(int chosenType, bool all, const peldll::RunProgress& progress);

// A printed line of the re-order sheet.
struct ReorderLine {
  std::string stock, size;
  double order = 0, onHand = 0, onOrder = 0, minimum = 0, maximum = 0, reorder = 0;
};
// The rows of the grid's table with a quantity to order above 0; no size
// for Units and Manufactured.
std::vector<ReorderLine> ReorderLines(xbase::MemTable& rows, int chosenType);
// Empties REPSOH and writes the lines; the rows written, -1 when it did
// not open.
int WriteReorderSheet(const std::vector<ReorderLine>& lines);

// A grid row handed to a purchase order.
struct ReorderRow {
  double quantity = 0, metres = 0, itemCode = 0, productRef = 0, length = 0, width = 0;
};
// The rows of recnos of the grid's table (in that order).
std::vector<ReorderRow> ReorderRows(xbase::MemTable& rows, const std::vector<uint32_t>& recnos);
// The rows into the purchase order choice (-1: a new one for supplier,
// numbered from GLASS.PREFNUM, entered today by the logged-on user), in
// one change: a purchase line a row under a new DELREF ("Please Supply: "
// and the stock's text, the toughened text for Tough Sheets, in its notes;
// its size, quantity, square metres, the supplier and the tax rate), and
// the quantity on order of the row's size (a row without a size: of its
// stock item). A row whose quantity is 0 or below is left out; with no
// row left, or a purchase order not found, a refused lock or a failed
// write, nothing is written (told). The purchase order's number; 0 when nothing
// was written.
double TransferReorderRows(const std::vector<ReorderRow>& rows, int choice, double supplier, bool toughened);

class REPSTOCKREORDER : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSTOCKREORDER(QObject* owner = nullptr);

  void ProcessButton() override;
  // The rows with a quantity above 0 (as edited) into REPSOH and printed;
  // "No Stock Detected." when there are none.
  bool PrintReport(int mode) override;
  // "Purchase Order": the selected rows (or the current one) into a
  // purchase order chosen in TRANSFERITEMPO.
  Q_INVOKABLE void CREATEBUTTON();
  // The supplier the transfer dialog chose.
  Q_INVOKABLE double SUPPLIERPUT(double supplier) { return supplier_ = supplier; }
  // The stock window of the row's item on its sizes page.
  Q_INVOKABLE bool CDCSTOCK();
  int ChosenType() const;

 private:
  double supplier_ = 0;
};

}  // namespace didodevo::purchasing
