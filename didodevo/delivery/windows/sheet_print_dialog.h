#pragma once
// REPRUNNINGSHEET ("Print Running Sheet"): prints or previews a running
// sheet. Print first tags the sheet's orders delivered, applies the
// delivery charges and marks the invoices for e-mailing and sends them, as
// ticked; Preview only shows the sheet and changes nothing.
#include <QDialog>

class QCheckBox;
class QLabel;

namespace didodevo::delivery {

class REPRUNNINGSHEET : public QDialog {
  Q_OBJECT

 public:
  REPRUNNINGSHEET(QWidget* owner, double sheet);
  QLabel* RSNUMBER = nullptr;
  QCheckBox* TAGDBOX = nullptr;
  QCheckBox* DELCHGBOX = nullptr;
  QCheckBox* EMAILINVBOX = nullptr;

 public slots:
  void PREVIEWBUTTON() { PRINTREPORT(1); }
  void PRINTBUTTON() { PRINTREPORT(2); }
  void CANCELBUTTON() { reject(); }
  // 1 preview, 2 print, 3 PDF (into outputName).
  void PRINTREPORT(int destination);

 public:
  std::string outputName;

 private:
  double sheet_;
};

// The sheet print of the orders page. A preview changes nothing. Otherwise,
// once the layout can come out (its file there, its printer valid or "PDF
// file"): the charges when ticked and the run time, then the work table and
// the layout; only after the print came out are the orders tagged delivered
// and their invoices e-mailed when ticked.
void PRINTSHEET(double sheet, int destination, bool tagDelivered, bool applyCharges, bool emailInvoices,
                const std::string& outputName = {});

}  // namespace didodevo::delivery
