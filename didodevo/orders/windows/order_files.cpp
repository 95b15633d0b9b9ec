/*
 * Lists the documents attached to an order, an item, a quote or a contract, and files new ones.
 * Each constructor ties the documents table to a different parent table by a relation, and all of
 * them end in ShowDocuments, which fills the grid. A dropped file passes through DROP:
 * StoreDroppedFile copies it into the client's folder, SCANNEDFILESSAVE adds the row that points
 * to the copy, and the copy is removed again if the row is refused. Links reads the references for
 * that row from whichever parent tables the page has.
 */
#include "didodevo/orders/windows/order_files.h"

#include <QPointer>
#include <QUrl>
#include <filesystem>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/document_store.h"
#include "platform/os/file_mode.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

// An empty text stands for success, and VIEWATTACHEDFILE decides by that. The general message sits
// after the switch, so a status without a case of its own is still reported.
std::string DocumentRefusal(os::OpenStatus status, const std::string& stored) {
  switch (status) {
    case os::OpenStatus::kOpened:
      return {};
    case os::OpenStatus::kNotFound:
      return "File Not Found : " + stored;
    case os::OpenStatus::kNotDocument:
      return "Not A Document - Cannot Open : " + stored;
    case os::OpenStatus::kFailed:
      break;
  }
  return "Unable To Open : " + stored;
}

namespace {

// A table that is absent, closed or past its end gives 0, so Links can ask every parent without
// first testing which ones the page was given.
double NumOf(xbase::DataServer* s, const char* column) {
  if (s == nullptr || !s->isOpen() || s->eof()) return 0;
  const runtime::Value v = s->fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

}  // namespace

// Addresses that are not local files are left out. If none remain the list is empty, and the
// window passes the drop on to its base.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (data == nullptr) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  return files;
}

std::string StoreDroppedFile(const std::string& file, const ScanLinks& links, runtime::Date today) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code form keeps a missing or unreadable file from throwing. A folder is not a
  // regular file and is turned away here as well.
  if (file.empty() || !fs::is_regular_file(file, ec)) return {};
  const std::string folder =
      peldll::ClientDocumentDatePathGet(links.clientName, static_cast<long>(links.clientRef), today);
  if (folder.empty()) return {};  // told by the store
  const std::string own = fs::path(file).filename().string();
  // Splits at the last dot: "plan.v2.pdf" gives "plan.v2" and ".pdf". A name without a dot, or
  // with its only dot in front such as ".profile", is all stem and has no extension.
  const size_t dot = own.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? own : own.substr(0, dot);
  const std::string extension = stem == own ? std::string() : own.substr(dot);
  // Joined as plain text, so the folder has to end with its separator.
  std::string target = folder + own;
  // A taken name gets a number before the extension: scan.pdf, then scan_1.pdf, then scan_2.pdf,
  // until one is free.
  for (int n = 1; fs::exists(target, ec); ++n) target = folder + stem + "_" + std::to_string(n) + extension;
  // Never over a file that appeared meanwhile.
  if (!fs::copy_file(file, target, fs::copy_options::none, ec) || ec) {
    pel2dll::WarningMessage("Could Not Copy : " + file);
    return {};
  }
  // The store's mode and group, not the source's.
  (void)os::TakeFolderMode(target);
  return target;
}

// Gives the new row's record number, or 0 when nothing was filed. DROP relies on the 0 to know
// that it must remove the copy.
uint32_t SCANNEDFILESSAVE(const ScanLinks& links, const std::string& path, runtime::Date today) {
  // A path cut to the column would name another file.
  if (const std::string refusal = didodevo::ScannedPathRefusal(path); !refusal.empty()) {
    pel2dll::WarningMessage(refusal);
    return 0;
  }
  didodevo::SCANNED scanned;
  pel2dll::RecordEdit add(scanned, pel2dll::EditMode::kAppend);
  if (!add) return 0;
  bool ok = add.put("FILENAME", runtime::Value(path)) && add.put("SAVED", runtime::Value(today));
  const std::pair<const char*, double> refs[] = {{"CLIENTREF", links.clientRef},
                                                 {"ORDER", links.order},
                                                 {"DELREF", links.delref},
                                                 {"QORDER", links.quote},
                                                 {"JOBREF", links.contract}};
  // References of 0 are not written, and after the first refused put the rest are skipped. A
  // document of order 5001 for client 12 gets CLIENTREF and ORDER, and its other references stay
  // as appended.
  for (const auto& [column, value] : refs)
    if (ok && value != 0) ok = add.put(column, runtime::Value(value));
  // Read while the table still stands on the appended row, before the commit ends the edit.
  const uint32_t recno = scanned.recNo();
  // A refused put is told by the commit, which then takes the record back.
  return add.commit(0) && ok ? recno : 0;
}

// The index is chosen before the relation is set, because the relation's key is searched in it.
// Str(order,8) sets the number right-aligned in eight places, so 5001 is preceded by four spaces;
// the index has to be built the same way.
CLIENTSCAN::CLIENTSCAN(QObject* owner, didodevo::INVOICE& order, xbase::DataServer* client)
    : BrowseData(owner, nullptr, {}), scanned_(std::make_unique<didodevo::SCANNED>()), client_(client), order_(&order) {
  (void)scanned_->setOrder("orderref");
  // The order's documents only, following the window's order.
  (void)order.table().setRelation(scanned_->table(), "Str(order,8)", true);
  ShowDocuments();
}

// The list follows the item's delref alone. The order is kept to supply its references to Links
// and to the form.
CLIENTSCAN::CLIENTSCAN(QObject* owner, xbase::Table& item, xbase::DataServer* order, xbase::DataServer* client)
    : BrowseData(owner, nullptr, {}),
      scanned_(std::make_unique<didodevo::SCANNED>()),
      client_(client),
      order_(order),
      item_(&item) {
  (void)scanned_->setOrder("delref");
  (void)item.setRelation(scanned_->table(), "Str(delref,8)", true);
  ShowDocuments();
}

CLIENTSCAN::CLIENTSCAN(QObject* owner, didodevo::QINVOICE& quote, xbase::DataServer* client)
    : BrowseData(owner, nullptr, {}), scanned_(std::make_unique<didodevo::SCANNED>()), client_(client), quote_(&quote) {
  (void)scanned_->setOrder("qorder");
  (void)quote.table().setRelation(scanned_->table(), "Str(qorder,8)", true);
  ShowDocuments();
}

// The contract's key is six places wide, where the other three use eight.
CLIENTSCAN::CLIENTSCAN(QObject* owner, didodevo::JOB& contract, xbase::DataServer* client)
    : BrowseData(owner, nullptr, {}),
      scanned_(std::make_unique<didodevo::SCANNED>()),
      client_(client),
      contract_(&contract) {
  (void)scanned_->setOrder("jobref");
  (void)contract.table().setRelation(scanned_->table(), "Str(jobref,6)", true);
  ShowDocuments();
}

void CLIENTSCAN::ShowDocuments() {
  setObjectName("CLIENTSCAN");
  setWindowTitle("Files Attached");
  oGrid->use(scanned_.get(), {"DESCRIPT", "SAVED", "FILENAME"});
  const std::pair<const char*, const char*> captions[] = {
      {"DESCRIPT", "Description"}, {"SAVED", "Saved"}, {"FILENAME", "File"}};
  for (const auto& [field, caption] : captions) {
    if (auto* c = oGrid->getColumn(field)) c->setCaption(caption);
  }
  oGrid->SetWindow({}, {}, 0);
  // Comes after the relation was set by the constructor, so the top is the first document of the
  // parent and not of the whole table.
  scanned_->goTop();
  oGrid->refresh();
  // ORDERDETAILS gives the same codes for its "Files Attached" tab, so a change here has to be
  // made there too.
  setAMenu({4, 1, 2, 996});
}

// The client's reference is sought in the client table, then the order, the quote and the
// contract, and the first that is not 0 stays. The name comes from the client table alone: with no
// client there and an order of client 12, the reference is 12 and the name is empty.
ScanLinks CLIENTSCAN::Links() const {
  ScanLinks links;
  links.clientRef = NumOf(client_, "CLIENTREF");
  if (links.clientRef != 0) {
    const runtime::Value name = client_->fieldGet("SEARCHNAME");
    links.clientName = name.isText() ? name.text() : std::string();
  } else {
    links.clientRef = NumOf(order_, "CLIENTREF");
  }
  links.order = NumOf(order_, "ORDER");
  // A page opened on an item may have no order table, so the number is then taken from the item's
  // own row.
  if (links.order == 0) links.order = NumOf(item_, "ORDER");
  links.delref = NumOf(item_, "DELREF");
  links.quote = NumOf(quote_, "QORDER");
  if (links.clientRef == 0) links.clientRef = NumOf(quote_, "CLIENTREF");
  links.contract = NumOf(contract_, "JOBREF");
  if (links.clientRef == 0) links.clientRef = NumOf(contract_, "CLIENTREF");
  return links;
}

didodevo::AttachedFileLinks CLIENTSCAN::FormLinks() const {
  return {.client = client_, .order = order_, .quote = quote_, .contract = contract_, .item = item_};
}

std::function<void()> CLIENTSCAN::Refresher() {
  // The form may outlive the page.
  return [page = QPointer<CLIENTSCAN>(this)] {
    // QPointer turns null when the page is destroyed, and the callback then does nothing.
    if (!page) return;
    page->oGrid->refresh();
  };
}

// Record 0 opens the form for a document not yet filed, where VIEWFORM passes the number of the
// row it stands on.
void CLIENTSCAN::ADDRECORD() {
  // The store is kept by client: a document needs one.
  if (NumOf(client_, "CLIENTREF") == 0) return;
  (void)didodevo::OpenAttachedFileForm(0, FormLinks(), Refresher());
}

void CLIENTSCAN::VIEWFORM() {
  if (scanned_->eof()) return;
  (void)didodevo::OpenAttachedFileForm(scanned_->recNo(), FormLinks(), Refresher());
}

// Returns how many files were filed. One that fails does not stop the others: of five files with
// one refused, four are filed and 4 is returned.
int CLIENTSCAN::DROP(const std::vector<std::string>& files) {
  const ScanLinks links = Links();
  // The store is kept by client: without one nothing is filed.
  if (links.clientRef == 0) return 0;
  // Taken once, so all files of one drop get the same date even if midnight passes meanwhile.
  const runtime::Date today = runtime::Date::Today();
  int filed = 0;
  for (const std::string& file : files) {
    const std::string stored = StoreDroppedFile(file, links, today);
    // A copy that could not be filed is taken back, so the store holds
    // only what the list shows.
    if (stored.empty()) continue;
    if (const uint32_t recno = SCANNEDFILESSAVE(links, stored, today)) {
      ++filed;
      scanned_->goTop();
      oGrid->refresh();
      // Its description is typed in the form, on the new document.
      (void)didodevo::OpenAttachedFileForm(recno, FormLinks(), Refresher());
    } else {
      std::error_code ec;
      // The error_code form keeps a failed removal from throwing, and the loop goes on to the next
      // file.
      std::filesystem::remove(stored, ec);
    }
  }
  return filed;
}

// The grid belongs to the base and outlives scanned_, so it has to let go of the table before the
// members are destroyed.
CLIENTSCAN::~CLIENTSCAN() { oGrid->use(nullptr); }

bool CLIENTSCAN::VIEWATTACHEDFILE() {
  if (scanned_->eof()) return false;
  const runtime::Value v = scanned_->fieldGet("FILENAME");
  const std::string stored = runtime::AllTrim(v.isText() ? v.text() : std::string());
  // The stored path is resolved as a document, never run.
  const std::string path = os::StoredDocumentPath(stored);
  // A stored text that resolves to no path is reported as not found, without trying to open
  // anything. The message names the text as stored, which is what the list shows.
  const os::OpenStatus status = path.empty() ? os::OpenStatus::kNotFound : os::OpenDocument(path);
  const std::string refusal = DocumentRefusal(status, stored);
  if (!refusal.empty()) pel2dll::WarningMessage(refusal);
  return refusal.empty();
}

}  // namespace didodevo::orders
