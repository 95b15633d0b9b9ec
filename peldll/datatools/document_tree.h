#pragma once
// DocumentTree ("Document Tree"): a folder and everything below it as a
// tree of folder and file items, filled whole at once. The extension list
// with Filter shows only the files of the chosen extensions (and files
// without one), Clear shows all again; a double click opens a file with
// the desktop's program (documents only, never a program), a right click
// tells when the file was made. The class does not fill itself: a
// subclass sets cRootPath (and lClient) and calls TreeLevelClient.
//
// Each item keeps its own full path (ItemPath), however deep it lies; an
// extension matches a filter entry only as a whole (".PDF" is not ".P").
// Entries whose names begin with ".", hidden ones and symbolic links are
// left out, so a link cannot lead the walk outside the root or round in
// a circle.
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "peldll/windows/pel_data_window.h"

namespace peldll {

class DocumentTree : public PelDataWindow {
  Q_OBJECT

 public:
  // extensions: the {text} elements the list offers (the code table "FILE
  // EXTENSIONS"), shown sorted.
  DocumentTree(QObject* owner, WindowRecord record, const runtime::Array& extensions);

  QTreeWidget* DOCTREE = nullptr;
  QListWidget* ExtBox = nullptr;
  QPushButton* FilterButtonControl = nullptr;
  QPushButton* ClearButtonControl = nullptr;

  std::string cRootPath;                 // ends in a folder separator once set
  bool lClient = false;                  // a single client's folder (set by a subclass)
  std::vector<std::string> aExtensions;  // upper case, each beginning with "."; empty: no filter

  // The fill a subclass starts once the root is set (TreeRefreshAll).
  virtual void TreeLevelClient();
  // Empties the tree and walks the root again.
  Q_INVOKABLE virtual void TREEREFRESHALL();
  virtual void TreeLevelAll();
  // Adds the folder's entries under parent (the tree's top when null),
  // depth first; counter numbers every entry met.
  virtual void TreeLevelGet(const std::string& path, QTreeWidgetItem* parent, int& counter);
  Q_INVOKABLE virtual void TREEEXPAND();
  Q_INVOKABLE virtual void TREECOLLAPSE();
  Q_INVOKABLE virtual void TREEEXPANDALL();
  Q_INVOKABLE virtual void TREECOLLAPSEALL();
  // The item's full path; empty for none.
  virtual std::string GetFileName(const QTreeWidgetItem* item) const;
  // Opens the file with the desktop's program; false when refused (told).
  virtual bool DisplaySelectedFile(const std::string& path);
  // "<path> Created <date> : <hh:mm:ss>"; empty for a folder or no file.
  std::string CreatedText(const QTreeWidgetItem* item) const;
  Q_INVOKABLE virtual void FilterButton();
  Q_INVOKABLE virtual void ClearButton();

  // Whether a file name passes the filter: no filter, no extension, or an
  // extension equal to an entry.
  static bool ExtensionPasses(const std::string& name, const std::vector<std::string>& filter);
  static constexpr int kPathRole = Qt::UserRole + 1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace peldll
