#pragma once
// CLIENTSCAN of the order window, the order item window, the quote window
// and the contract window ("Files Attached"): the documents filed under the
// order, the item, the quote or the contract (SCANNED, by its number), with
// View Attached File opening the current one with the desktop's program
// (documents only). Files dropped on it are copied into the client's
// document store and filed under the order (and the item), the quote or the
// contract; the attached-file form then opens on each new document, for its
// description. Add opens the form for a document typed by hand, Details on
// the current document.
#include <QMimeData>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/business/windows/attached_file_form.h"
#include "peldll/windows/browse_data.h"
#include "platform/os/document_open.h"

namespace didodevo::orders {

// The text told when a document cannot be opened; empty once opened.
std::string DocumentRefusal(os::OpenStatus status, const std::string& stored);

// The records a dropped document is filed under; each 0 when none.
struct ScanLinks {
  double clientRef = 0;
  std::string clientName;  // SEARCHNAME as stored: the store's folders
  double order = 0;
  double delref = 0;
  double quote = 0;
  double contract = 0;
};

// Copies the file into the client's document store, in the folder of
// today's month, under its own name or with "_1", "_2", ... before the
// extension when the name is taken; the dropped file stays where it is.
// The stored path; empty when it is not a regular file or the store
// refused (told).
std::string StoreDroppedFile(const std::string& file, const ScanLinks& links, runtime::Date today);
// SCANNEDFILESSAVE: files a stored document: FILENAME the path, SAVED
// today, the client, order, item, quote and contract references that are
// not 0. The record number of the new document; 0 when the append was
// refused or the path is longer than FILENAME holds (told).
uint32_t SCANNEDFILESSAVE(const ScanLinks& links, const std::string& path, runtime::Date today);

// The local files a drag carries, in its order.
std::vector<std::string> DroppedFiles(const QMimeData* data);

class CLIENTSCAN : public peldll::BrowseData {
  Q_OBJECT

 public:
  // The order's documents; client: the order's client (for dropped files).
  CLIENTSCAN(QObject* owner, didodevo::INVOICE& order, xbase::DataServer* client = nullptr);
  // The item's documents (SCANNED by "delref"), filed under its order too.
  CLIENTSCAN(QObject* owner, xbase::Table& item, xbase::DataServer* order, xbase::DataServer* client);
  // The quote's documents (SCANNED by "qorder"), dropped files filed
  // under the quote.
  CLIENTSCAN(QObject* owner, didodevo::QINVOICE& quote, xbase::DataServer* client);
  // The contract's documents (SCANNED by "jobref"), dropped files filed
  // under the contract.
  CLIENTSCAN(QObject* owner, didodevo::JOB& contract, xbase::DataServer* client);
  ~CLIENTSCAN() override;

  didodevo::SCANNED& documents() { return *scanned_; }
  void ViewForm() override { VIEWATTACHEDFILE(); }
  // Add: the attached-file form for a new document of the page's records.
  Q_INVOKABLE void ADDRECORD();
  // Details: the attached-file form on the current document.
  Q_INVOKABLE void VIEWFORM();
  // Opens the current document; false when refused (told).
  Q_INVOKABLE bool VIEWATTACHEDFILE();
  bool DeleteOK() override { return false; }
  // DROP: stores and files each dropped file that exists, in the order
  // given, opening the attached-file form on each new document; the number
  // filed.
  int DROP(const std::vector<std::string>& files);

 protected:
  void CellDoubleClick(grid::GridColumn*) override { VIEWATTACHEDFILE(); }

 private:
  void ShowDocuments();
  ScanLinks Links() const;
  didodevo::AttachedFileLinks FormLinks() const;
  std::function<void()> Refresher();

  std::unique_ptr<didodevo::SCANNED> scanned_;
  xbase::DataServer* client_ = nullptr;
  xbase::DataServer* order_ = nullptr;
  xbase::DataServer* item_ = nullptr;
  xbase::DataServer* quote_ = nullptr;
  xbase::DataServer* contract_ = nullptr;
};

}  // namespace didodevo::orders
