#pragma once
// DOCUMENTTREEGLASS ("Document Tree"; the client window's "Documents" page
// and Clients > Documents): the folders and files of the client document
// store, rooted at one client's folder (made when missing) or, without a
// client, at the whole attached-files folder. The extension list (the code
// table "FILE EXTENSIONS") with Filter shows only files of that extension,
// Clear shows all again; a double click opens a file with the desktop's
// program (documents only, never run). It is the framework's document tree
// (peldll/datatools/document_tree.h) over the store's root.
//
// The client's Files Attached page (CLIENTSCAN) takes dropped files through
// ClientDropFiles below.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "peldll/datatools/document_tree.h"
#include "platform/runtime/date.h"

namespace didodevo::clients {

// The folder the tree shows: the client's store folder (made) for a client
// number other than 0, else the attached-files folder; empty when neither
// can be had (told by the store).
std::string DocumentTreeRoot(const std::string& clientName, double clientRef);

// Copies each dropped file that exists into the client's month folder of
// the store and files it under the client (SCANNED: FILENAME, SAVED,
// CLIENTREF), in the order given; a copy that cannot be filed is taken
// back. The number filed; 0 without a client. filed: told the record
// number of each document filed, as it is filed.
int ClientDropFiles(const std::vector<std::string>& files, const std::string& clientName, double clientRef,
                    runtime::Date today, const std::function<void(uint32_t recno)>& filed = {});

class DOCUMENTTREEGLASS : public peldll::DocumentTree {
  Q_OBJECT

 public:
  // client: the client whose folder is the root; null for the whole store.
  DOCUMENTTREEGLASS(QObject* owner, xbase::DataServer* client);

  const QString& root() const { return root_; }
  // Sets the root and fills the tree from it.
  void GetData() override;

 private:
  xbase::DataServer* client_ = nullptr;
  QString root_;
};

}  // namespace didodevo::clients
