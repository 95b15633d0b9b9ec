#pragma once
// CLIENTSCAN of the order window ("Files Attached"): the documents filed
// under the order (SCANNED, by its number), with View Attached File opening
// the current one with the desktop's program (documents only). Storing
// dropped files needs the document store and is not offered here.
#include <memory>

#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/orders/invoice.h"
#include "peldll/windows/browse_data.h"
#include "platform/os/document_open.h"

namespace orders {

// The text told when a document cannot be opened; empty once opened.
std::string DocumentRefusal(os::OpenStatus status, const std::string& stored);

class CLIENTSCAN : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit CLIENTSCAN(QObject* owner, didodevo::INVOICE& order);
  ~CLIENTSCAN() override;

  didodevo::SCANNED& documents() { return *scanned_; }
  void ViewForm() override { VIEWATTACHEDFILE(); }
  // Opens the current document; false when refused (told).
  Q_INVOKABLE bool VIEWATTACHEDFILE();
  bool DeleteOK() override { return false; }

 protected:
  void CellDoubleClick(grid::GridColumn*) override { VIEWATTACHEDFILE(); }

 private:
  std::unique_ptr<didodevo::SCANNED> scanned_;
};

}  // namespace orders
