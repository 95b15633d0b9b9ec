#pragma once
// PRINTSTOCKLABELS ("Print Stock Labels"): labels of a stock item's sizes,
// the current size or every size, each asked for as many labels as typed.
// The labels are rows of the label work table LABEL: the company, the
// stock, the size, its item code and universal code, and the item code
// again for the bar code. They print through the stock item's own label
// layout when it names one of the layouts folder, else "repslab".
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <vector>

namespace xbase {
class DataServer;
}

namespace didodevo::stock {

inline constexpr char kStockLabelLayout[] = "repslab";

// What a stock label shows of the item and one size.
struct StockLabelSize {
  std::string stock;  // the stock's display text
  std::string size;   // "1200 x 800", "5400"
  double itemCode = 0;
  std::string universal;  // CORVANREF as digits; empty for none
  double productRef = 0;
};
// LINE1 to LINE5 and LINE20 of a label (index 0 to 5). LINE20, the bar
// code, is the size's ten-digit code (StockBarcode), the form the stock take
// sheets and the station lists print, so one scanner setting reads all.
std::vector<std::string> StockLabelLines(const StockLabelSize& size, const std::string& company);

// The sizes labelled: the current one of sizes, or (all) every size of the
// stock item, in item-code order; the sizes' cursor stays where it was.
std::vector<StockLabelSize> StockLabelSizes(xbase::DataServer& stock, xbase::DataServer& sizes, bool all);
// Empties LABEL and writes each size's labels, copies of each (below 1:
// none). The rows written; -1 when LABEL could not be opened.
int WriteStockLabels(const std::vector<StockLabelSize>& sizes, int copies, const std::string& company);
// The layout the labels print through.
std::string StockLabelLayout(xbase::DataServer& stock);

class PRINTSTOCKLABELS : public QDialog {
  Q_OBJECT

 public:
  // sizes: the sizes list's table on the current size; stock: the item.
  PRINTSTOCKLABELS(QWidget* parent, xbase::DataServer& sizes, xbase::DataServer& stock);

  QRadioButton* CURRENTSIZE = nullptr;
  QRadioButton* ALLSIZES = nullptr;
  QLineEdit* MCOPIES = nullptr;
  QPushButton* previewButton = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // Writes the labels and prints them (mode 1 preview, 2 print); closes
  // the dialog when any were written. False, told, when none were.
  bool PrintLabels(int mode);

 private:
  xbase::DataServer& sizes_;
  xbase::DataServer& stock_;
};

}  // namespace didodevo::stock
