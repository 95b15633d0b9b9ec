/*
 * Shows the documents filed under an order in a grid and opens the chosen one on the desktop. The
 * constructor ties the scanned table to the order's table by a relation, so the rows follow the
 * order's cursor. Opening reads the stored name from the current row, resolves it to a path and
 * turns the outcome into a text, where an empty text means success.
 */
#include "didodevo/orders/order_files.h"

#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"

namespace orders {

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

CLIENTSCAN::CLIENTSCAN(QObject* owner, didodevo::INVOICE& order)
    : BrowseData(owner, nullptr, {}), scanned_(std::make_unique<didodevo::SCANNED>()) {
  setObjectName("CLIENTSCAN");
  setWindowTitle("Files Attached");
  (void)scanned_->setOrder("orderref");
  // The order's documents only, following the window's order.
  (void)order.table().setRelation(scanned_->table(), "Str(order,8)", true);
  oGrid->use(scanned_.get(), {"DESCRIPT", "SAVED", "FILENAME"});
  const std::pair<const char*, const char*> captions[] = {
      {"DESCRIPT", "Description"}, {"SAVED", "Saved"}, {"FILENAME", "File"}};
  for (const auto& [field, caption] : captions) {
    if (auto* c = oGrid->getColumn(field)) c->setCaption(caption);
  }
  oGrid->SetWindow({}, {}, 0);
  scanned_->goTop();
  oGrid->refresh();
  setAMenu({4, 1, 2, 996});
}

// The grid lets go of the table first, because scanned_ is destroyed before the inherited part of
// the window that uses it.
CLIENTSCAN::~CLIENTSCAN() { oGrid->use(nullptr); }

bool CLIENTSCAN::VIEWATTACHEDFILE() {
  // With no current row there is nothing to open, and this returns false without a warning.
  if (scanned_->eof()) return false;
  const runtime::Value v = scanned_->fieldGet("FILENAME");
  const std::string stored = runtime::AllTrim(v.isText() ? v.text() : std::string());
  // The stored path is resolved as a document, never run.
  const std::string path = os::StoredDocumentPath(stored);
  // A name that resolves to no path counts as not found and never reaches the desktop.
  const os::OpenStatus status = path.empty() ? os::OpenStatus::kNotFound : os::OpenDocument(path);
  const std::string refusal = DocumentRefusal(status, stored);
  if (!refusal.empty()) pel2dll::WarningMessage(refusal);
  return refusal.empty();
}

}  // namespace orders
