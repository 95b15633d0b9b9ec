/*
 * Files dropped documents under a client and shows the document folder as a tree. A drop is stored
 * on disk first and then recorded in the documents list, and a file that gets no record is removed
 * again. The tree window reads the folder itself, not the list, and fixes its root from the client
 * record current when it is built.
 */
#include "didodevo/clients/client_documents.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <filesystem>

#include "didodevo/orders/windows/order_files.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/document_store.h"
#include "platform/os/document_open.h"
#include "platform/runtime/strfuncs.h"

namespace clients {

// A zero reference means no client, and the general attached-files folder is used instead.
std::string DocumentTreeRoot(const std::string& clientName, double clientRef) {
  if (clientRef != 0) return peldll::ClientDocumentPathGet(clientName, static_cast<long>(clientRef));
  return peldll::AttachedFilesFolder();
}

int ClientDropFiles(const std::vector<std::string>& files, const std::string& clientName, double clientRef,
                    runtime::Date today, const std::function<void(uint32_t recno)>& filed) {
  // The store is kept by client: without one nothing is filed.
  if (clientRef == 0) return 0;
  orders::ScanLinks links;
  links.clientRef = clientRef;
  links.clientName = clientName;
  int count = 0;
  for (const std::string& file : files) {
    const std::string stored = orders::StoreDroppedFile(file, links, today);
    // A file that could not be stored is skipped and the rest still go on. Of three files, one not
    // stored and one not recorded, the result is 1 and filed runs once.
    if (stored.empty()) continue;
    if (const uint32_t recno = orders::SCANNEDFILESSAVE(links, stored, today)) {
      ++count;
      if (filed) filed(recno);
    } else {
      // The store holds only what the list shows.
      std::error_code ec;
      // The error_code form does not throw on a failed delete, so the remaining files are still
      // handled.
      std::filesystem::remove(stored, ec);
    }
  }
  return count;
}

DOCUMENTTREEGLASS::DOCUMENTTREEGLASS(QObject* owner, xbase::DataServer* client)
    : PelDataWindow(owner, nullptr, {}), client_(client) {
  setObjectName("DOCUMENTTREEGLASS");
  setWindowTitle("Document Tree");
  auto* grid = new QGridLayout(this);
  tree = new QTreeView(this);
  tree->setObjectName("TREE");
  model_ = new QFileSystemModel(this);
  model_->setReadOnly(true);
  // AllDirs keeps folders listed whatever the name filter says, so matching files in subfolders
  // stay reachable.
  model_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  // Files that do not match the filter are hidden rather than shown greyed out.
  model_->setNameFilterDisables(false);
  tree->setModel(model_);
  tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  grid->addWidget(tree, 0, 0, 1, 4);
  extensions = new QComboBox(this);
  extensions->setObjectName("EXTENSIONS");
  for (const runtime::Value& v : peldll::AFileExtensions()) {
    const std::string text = v.isText() ? runtime::AllTrim(v.text()) : std::string();
    if (!text.empty()) extensions->addItem(QString::fromStdString(text));
  }
  grid->addWidget(extensions, 1, 0);
  filter = new QPushButton("Filter", this);
  filter->setObjectName("FILTERBUTTON");
  clear = new QPushButton("Clear", this);
  clear->setObjectName("CLEARBUTTON");
  grid->addWidget(filter, 1, 1);
  grid->addWidget(clear, 1, 2);
  grid->setColumnStretch(3, 1);
  connect(filter, &QPushButton::clicked, this, [this] {
    QString ext = extensions->currentText().trimmed();
    if (ext.isEmpty()) return;
    // "pdf", ".pdf" and "*.pdf" all name the extension.
    while (ext.startsWith('*') || ext.startsWith('.')) ext.remove(0, 1);
    // Replaces the filter set before, so one extension applies at a time.
    model_->setNameFilters({"*." + ext});
  });
  connect(clear, &QPushButton::clicked, this, [this] { model_->setNameFilters({}); });
  connect(tree, &QTreeView::doubleClicked, this, [this] { (void)OpenCurrent(); });
  setAMenu({990});
  PostInit();
  GetData();
}

void DOCUMENTTREEGLASS::GetData() {
  if (!model_ || !root_.isEmpty()) return;  // the root is set once
  std::string name;
  double ref = 0;
  // Without a current client record the reference stays 0, which leads to the general folder.
  if (client_ && client_->isOpen() && !client_->eof()) {
    const runtime::Value n = client_->fieldGet("SEARCHNAME");
    const runtime::Value r = client_->fieldGet("CLIENTREF");
    name = n.isText() ? n.text() : std::string();
    ref = r.isNumber() ? r.number() : 0;
  }
  root_ = QString::fromStdString(DocumentTreeRoot(name, ref));
  // An empty root stays unset, so a later call can try again.
  if (root_.isEmpty()) return;
  // setRootPath returns the folder's index; without passing it on, the tree would start at the top
  // of the file system.
  tree->setRootIndex(model_->setRootPath(root_));
}

bool DOCUMENTTREEGLASS::OpenCurrent() {
  const QModelIndex at = tree->currentIndex();
  // Folders give false without a message.
  if (!at.isValid() || model_->isDir(at)) return false;
  const std::string path = model_->filePath(at).toStdString();
  const std::string refusal = orders::DocumentRefusal(os::OpenDocument(path), path);
  if (!refusal.empty()) pel2dll::WarningMessage(refusal);
  return refusal.empty();
}

}  // namespace clients
