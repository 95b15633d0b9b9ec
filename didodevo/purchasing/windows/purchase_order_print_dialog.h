#pragma once
// PURCHASEORDERPRINT ("Print Purchase Order"): the three options of a
// purchase order's document and Preview, Print and Email PDF; Email PDF
// writes the PDF and opens the e-mail window to the supplier with it
// attached. Each button runs once and closes the dialog.
#include <QCheckBox>
#include <QLineEdit>
#include <string>
#include <vector>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include "didodevo/purchasing/windows/purchase_order_print.h"

namespace didodevo::purchasing {

class PURCHASEORDERPRINT : public QDialog {
  Q_OBJECT

 public:
  PURCHASEORDERPRINT(QWidget* owner, double prefnum, PurchaseOrderSend send = DefaultPurchaseOrderSend());

  QCheckBox* SUPBOX = nullptr;
  QCheckBox* DATEBOX = nullptr;
  QCheckBox* ITEMBOX = nullptr;
  QPushButton* PREVIEWBUTTON = nullptr;
  QPushButton* PRINTBUTTON = nullptr;
  QPushButton* EPBUTTON = nullptr;
  QPushButton* CANCELBUTTON = nullptr;
  // The e-mail window Email PDF opened last.
  QWidget* mailWindow() const { return mail_; }

  // 1 preview, 2 print, 3 PDF and e-mail; the print type, 0 after an e-mail.
  int PRINTREPORT(int type);

 private:
  double prefnum_ = 0;
  PurchaseOrderSend send_;
  QPointer<QWidget> mail_;
};

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

// PURCHASEORDERLABELS ("Purchase Order Labels"): labels for the items
// highlighted in the Items page, MCASES a piece (2 to start); Preview and
// Print leave the dialog open.
class PURCHASEORDERLABELS : public QDialog {
  Q_OBJECT

 public:
  PURCHASEORDERLABELS(QWidget* owner, std::vector<uint32_t> items, std::string supplierName);
  QLineEdit* MCASES = nullptr;
  // 1 preview, 2 print; the label rows written.
  int PRINTLABELS(int mode);

 private:
  std::vector<uint32_t> items_;
  std::string supplier_;
};

}  // namespace didodevo::purchasing
