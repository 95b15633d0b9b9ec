#pragma once
// The lists of the service lines attached to one item ("Services Attached
// To An Item"), from which lines are added, changed and deleted through
// the matching link form: SERVICELINKLISTPO for a purchase-order item
// (DELSERVP), SERVICELINKLISTSTOCK for a stock component line (DELSERVS).
// Each list opens its own services table, showing only the item's lines.
#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <vector>

#include "didodevo/data/orders/construc.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/pricing/windows/service_link_purchase.h"
#include "didodevo/pricing/windows/service_link_stock.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::pricing {

// Deletes purchase lines of the item on which item stands, each with the
// item, the header and the line held, the item's services amount, tax and
// total lowered by the line's cost, and the order re-totalled by retotal
// (when given) in the same change. A line that cannot be held stays and
// the rest go on. The count deleted.
int DeletePoServiceLines(xbase::Table& lines, xbase::Table& item, xbase::Table& header,
                         const std::vector<uint32_t>& recnos, const PoRetotal& retotal = {});

class SERVICELINKLISTPO : public peldll::BrowseData {
  Q_OBJECT

 public:
  // item stands on the purchase item; header on its purchase order. keep
  // holds what owns the two tables when the list outlives its opener.
  // records, when given, makes the item's and order's records (with the
  // order's re-total) a form or a delete writes on, anew for each; without
  // it, plain tables of their own on item's and header's records.
  SERVICELINKLISTPO(QObject* owner, xbase::Table& item, xbase::Table& header, std::shared_ptr<void> keep = {},
                    std::function<PoItemRecords()> records = {});
  ~SERVICELINKLISTPO() override;

  QLineEdit* STOCKITEM = nullptr;
  xbase::Table& lines() { return *lines_; }
  // The form opened last by add or view.
  SERVICELINKFORMPO* lastForm() const { return form_; }

  Q_INVOKABLE void AddRecord();
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  // Every highlighted line, after the question (and a second one for a
  // printed order).
  Q_INVOKABLE void DeleteRecord() override;
  // What Delete does once both questions are answered: the lines at those
  // records go, each in its own change with its item's and order's totals.
  // The count deleted.
  int DeleteLines(const std::vector<uint32_t>& recnos);

 signals:
  // A line was added, changed or deleted (with the order's totals when the
  // list was given its re-total).
  void linesChanged();

 private:
  SERVICELINKFORMPO* Open(bool adding);

  std::shared_ptr<void> keep_;
  xbase::Table& item_;
  xbase::Table& header_;
  std::function<PoItemRecords()> records_;
  std::unique_ptr<xbase::Table> lines_;
  QPointer<SERVICELINKFORMPO> form_;
};

class SERVICELINKLISTSTOCK : public peldll::BrowseData {
  Q_OBJECT

 public:
  // component: the component line's record number (in CONSTRUC), opened
  // in a table of the list's own that its forms save on.
  SERVICELINKLISTSTOCK(QObject* owner, uint32_t component);
  ~SERVICELINKLISTSTOCK() override;

  QLineEdit* STOCKITEM = nullptr;
  didodevo::DELSERVSTOCK& rows() { return *rows_; }
  SERVICELINKFORMSTOCK* lastForm() const { return form_; }

  Q_INVOKABLE void AddRecord();
  void ViewForm() override;
  // The current line only, whatever is highlighted.
  Q_INVOKABLE void DeleteRecord() override;

 private:
  SERVICELINKFORMSTOCK* Open(bool adding);

  std::unique_ptr<didodevo::CONSTRUCLIST> component_;
  std::unique_ptr<didodevo::DELSERVSTOCK> rows_;
  QPointer<SERVICELINKFORMSTOCK> form_;
};

}  // namespace didodevo::pricing
