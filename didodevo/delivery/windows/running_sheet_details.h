#pragma once
// RUNSHTDETAILS ("Running Sheet Details"): one running sheet on three
// pages, its header (RUNNINGSHEETFORM, "Details"), the orders on it
// (RUNSHTORDER, "Orders") and its single items (RUNSHTITEM, "Items").
// Above the pages the sheet number and its stored quantity and weight;
// Recalculate sums them again from the sheet's orders. A new sheet takes
// the next sheet number when first applied and shows only its header until
// then; a refused save keeps the window in add mode with its entries.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/runningsheet.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/record_details.h"

namespace quil {
class DateSle;
}

namespace didodevo::delivery {

// {display name, pay number} of the active users who drive.
runtime::Array USERARRAY();
// The trimmed AREANAME of an area, "" when not on file.
std::string DISPLAYDELIVERYAREA(double area);

class RUNNINGSHEETFORM : public peldll::NewRecordPage {
  Q_OBJECT

 public:
  // presetPayNo: a driver for a new sheet (0: none).
  RUNNINGSHEETFORM(peldll::PageOf page, bool newSheet, double presetPayNo = 0);
  QLineEdit* RUNREF = nullptr;
  quil::DateSle* MRUNDATE = nullptr;
  QLineEdit* MTIME = nullptr;
  QLineEdit* MDRINAME = nullptr;
  QComboBox* MPAY_NO = nullptr;
  QLineEdit* MREGO = nullptr;
  QLineEdit* MPHONE = nullptr;
  QComboBox* MAREA = nullptr;
  QLineEdit* MNOTE1 = nullptr;
  QLineEdit* MNOTE2 = nullptr;
  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;
  // The saved sheet's number shows at once.
  void Added() override;
  QWidget* FirstField() const override;
};

class RUNSHTORDER : public peldll::BrowseData {
  Q_OBJECT

 public:
  RUNSHTORDER(QObject* owner, double sheet);
  ~RUNSHTORDER() override;
  didodevo::INVOICEQTY& orders() const { return *orders_; }
  double sheet() const { return sheet_; }
  // Add: the add-by-number dialog, then the dockets, cash-sale invoices and
  // the sheet printed as asked.
  Q_INVOKABLE void ADDRECORD();
  // "Add Orders Via Tagging": the tagging window for this sheet, modeless.
  Q_INVOKABLE void ADDORDER();
  // "Print Delivery Docket": the docket dialog, modal.
  Q_INVOKABLE void RUNNINGSHEETDOCKETPRINT();
  // Print: the print dialog of the sheet.
  Q_INVOKABLE void RUNNINGSHEETPRINT();
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override;
  Q_INVOKABLE void RUNNINGSHEETTRANSFER();
  Q_INVOKABLE void RUNNINGSHEETTOTAL();
  // The client's tool tip of the order under the pointer, as the order list
  // gives it for the current module; none on the row selector.
  QString ToolTipGet(uint32_t recno, int column) override;
  // Takes the selected orders off the sheet, after the question.
  void DeleteRecord() override;
  // The selected rows, else the current one.
  std::vector<uint32_t> Chosen() const;
  void Reload();

 private:
  double sheet_;
  std::shared_ptr<didodevo::INVOICEQTY> orders_;
};

class RUNSHTITEM : public peldll::BrowseData {
  Q_OBJECT

 public:
  RUNSHTITEM(QObject* owner, double sheet);
  ~RUNSHTITEM() override;
  didodevo::DELIVERYLIST& items() const { return *items_; }
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void RUNNINGSHEETTRANSFER();
  // Previews the item list of the sheet.
  Q_INVOKABLE void RUNNINGSHEETITEMPRINT();
  void DeleteRecord() override;
  std::vector<uint32_t> Chosen() const;
  void Reload();

 private:
  double sheet_;
  std::unique_ptr<didodevo::DELIVERYLIST> items_;
};

class RUNSHTDETAILS : public peldll::RecordDetails {
  Q_OBJECT

 public:
  // sheets: the list's table on the sheet (the window holds a table of its
  // own on that row); extra: {new, first page (1 Details, 2 Orders,
  // 3 Items)}; presetPayNo: the driver of a new sheet.
  RUNSHTDETAILS(QObject* owner, std::shared_ptr<didodevo::RUNNINGSHEET> sheets, const runtime::Array& extra,
                peldll::BBROWSERCOLORBASE* caller = nullptr, double presetPayNo = 0);
  ~RUNSHTDETAILS() override;
  RUNNINGSHEETFORM* form() const;
  RUNSHTORDER* ordersPage() const;
  RUNSHTITEM* itemsPage() const;
  QLineEdit* MRUNREF = nullptr;
  QLineEdit* MQUANTITY = nullptr;
  QLineEdit* MWEIGHT = nullptr;
  // The reference of the sheet the window shows; 0 before a new one is saved.
  double Sheet() const;
  void GetData() override;
  Q_INVOKABLE void RECALCBUTTON();

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  std::shared_ptr<didodevo::RUNNINGSHEET> sheets_;
  double presetPayNo_;
};

}  // namespace didodevo::delivery
