/*
 * Chooses the root folder of a client's document tree, fills the tree from it, and files dropped
 * documents under a client. The window's constructor calls GetData, which reads name and number
 * from the client server's current record and passes them to DocumentTreeRoot. ClientDropFiles
 * works apart from the window: its caller names the client, and a file is stored first and
 * recorded second.
 */
#include "didodevo/clients/windows/client_documents.h"

#include <filesystem>

#include "didodevo/orders/windows/order_files.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/document_store.h"
#include "platform/os/document_open.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

std::string DocumentTreeRoot(const std::string& clientName, double clientRef) {
  if (clientRef != 0) return peldll::ClientDocumentPathGet(clientName, static_cast<long>(clientRef));
  return peldll::AttachedFilesFolder();
}

int ClientDropFiles(const std::vector<std::string>& files, const std::string& clientName, double clientRef,
                    runtime::Date today, const std::function<void(uint32_t recno)>& filed) {
  // The store is kept by client: without one nothing is filed.
  if (clientRef == 0) return 0;
  didodevo::orders::ScanLinks links;
  links.clientRef = clientRef;
  links.clientName = clientName;
  int count = 0;
  for (const std::string& file : files) {
    // An empty path means no copy was stored; that file is skipped uncounted and the rest go on.
    const std::string stored = didodevo::orders::StoreDroppedFile(file, links, today);
    if (stored.empty()) continue;
    if (const uint32_t recno = didodevo::orders::SCANNEDFILESSAVE(links, stored, today)) {
      ++count;
      if (filed) filed(recno);
    } else {
      // The store holds only what the list shows.
      std::error_code ec;
      // The error code form does not throw, so a failed removal does not end the loop.
      std::filesystem::remove(stored, ec);
    }
  }
  return count;
}

DOCUMENTTREEGLASS::DOCUMENTTREEGLASS(QObject* owner, xbase::DataServer* client)
    : DocumentTree(owner, nullptr, peldll::AFileExtensions()), client_(client) {
  setObjectName("DOCUMENTTREEGLASS");
  lClient = client != nullptr;
  PostInit();
  GetData();
}

void DOCUMENTTREEGLASS::GetData() {
  if (!root_.isEmpty()) return;  // the root is set once
  std::string name;
  double ref = 0;
  if (client_ && client_->isOpen() && !client_->eof()) {
    const runtime::Value n = client_->fieldGet("SEARCHNAME");
    const runtime::Value r = client_->fieldGet("CLIENTREF");
    name = n.isText() ? n.text() : std::string();
    ref = r.isNumber() ? r.number() : 0;
  }
  root_ = QString::fromStdString(DocumentTreeRoot(name, ref));
  // An empty root leaves root_ unset, so a later GetData tries again.
  if (root_.isEmpty()) return;
  cRootPath = root_.toStdString();
  TreeLevelClient();
}

}  // namespace didodevo::clients
