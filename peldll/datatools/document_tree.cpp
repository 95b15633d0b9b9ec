/*
 * Builds the folder tree by a depth-first walk from cRootPath and handles the filter, mouse and
 * expand actions on it. A fill runs from TreeLevelClient through TREEREFRESHALL and TreeLevelAll
 * to TreeLevelGet, which calls itself for each folder it enters. The full path stored on an item
 * under kPathRole links the tree to the disk: GetFileName reads it back for opening a file and for
 * the creation text. FilterButton and ClearButton change aExtensions and then refill the whole
 * tree, because the filter is applied during the walk and not to items already shown.
 */
#include "peldll/datatools/document_tree.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>

#include "helpers/pel2dll/message_sink.h"
#include "platform/os/document_open.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Expanding works down through every level, while collapsing closes just the item itself. A null
// item is accepted, so callers may pass the tree's current item without testing it.
void ExpandAllBelow(QTreeWidgetItem* item, bool expand) {
  if (item == nullptr) return;
  if (!expand) {
    item->setExpanded(false);
    return;
  }
  item->setExpanded(true);
  for (int i = 0; i < item->childCount(); ++i) ExpandAllBelow(item->child(i), true);
}

}  // namespace

DocumentTree::DocumentTree(QObject* owner, WindowRecord record, const runtime::Array& extensions)
    : PelDataWindow(owner, std::move(record), {}) {
  setObjectName("DocumentTree");
  setWindowTitle("Document Tree");
  auto* grid = new QGridLayout(this);
  auto* caption = new QLabel("File Extensions", this);
  caption->setObjectName("FIXEDTEXT1");
  caption->setAlignment(Qt::AlignCenter);
  grid->addWidget(caption, 0, 0, 1, 2);
  ExtBox = new QListWidget(this);
  ExtBox->setObjectName("ExtBox");
  ExtBox->setSelectionMode(QAbstractItemView::MultiSelection);
  ExtBox->setSortingEnabled(true);
  // An element that is not text, or is blank after trimming, becomes an empty string and is
  // skipped, so the list has no empty rows.
  for (const runtime::Value& v : extensions) {
    const std::string text = v.isText() ? runtime::AllTrim(v.text()) : std::string();
    if (!text.empty()) ExtBox->addItem(QString::fromStdString(text));
  }
  ExtBox->setMaximumWidth(120);
  grid->addWidget(ExtBox, 1, 0, 1, 2);
  FilterButtonControl = new QPushButton("Filter", this);
  FilterButtonControl->setObjectName("FilterButton");
  ClearButtonControl = new QPushButton("Clear", this);
  ClearButtonControl->setObjectName("ClearButton");
  grid->addWidget(FilterButtonControl, 2, 0);
  grid->addWidget(ClearButtonControl, 2, 1);
  DOCTREE = new QTreeWidget(this);
  DOCTREE->setObjectName("DOCTREE");
  DOCTREE->setHeaderHidden(true);
  DOCTREE->setRootIsDecorated(true);
  DOCTREE->setDragDropMode(QAbstractItemView::NoDragDrop);
  // Mouse events of an item view arrive at its viewport, not at the tree widget, so the filter
  // must be installed there; eventFilter compares against the same object.
  DOCTREE->viewport()->installEventFilter(this);
  grid->addWidget(DOCTREE, 0, 2, 3, 1);
  grid->setColumnStretch(2, 1);
  connect(FilterButtonControl, &QPushButton::clicked, this, [this] { FilterButton(); });
  connect(ClearButtonControl, &QPushButton::clicked, this, [this] { ClearButton(); });
  // A folder item is ignored here, which leaves its double click to the tree's own handling.
  connect(DOCTREE, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    std::string path = GetFileName(item);
    if (item == nullptr || QFileInfo(QString::fromStdString(path)).isDir()) return;
    // The earlier value is kept and put back, rather than set to false, so a suspension already in
    // force outlasts the opening of the file.
    const bool suspended = lSuspend;
    lSuspend = true;
    (void)DisplaySelectedFile(path);
    lSuspend = suspended;
  });
  // The shell's Expand, Collapse and Refresh lines while the tree is active.
  setAMenu({990});
}

// A right press is consumed even when there is nothing to tell: on blank space itemAt gives null,
// on a folder CreatedText gives an empty string, and in both cases no message appears. The mouse
// position is already in viewport coordinates, which is what itemAt expects.
bool DocumentTree::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DOCTREE->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      const std::string text = CreatedText(DOCTREE->itemAt(mouse->position().toPoint()));
      if (!text.empty()) pel2dll::InfoMessage(text);
      return true;
    }
  }
  return PelDataWindow::eventFilter(watched, event);
}

void DocumentTree::TreeLevelClient() { TREEREFRESHALL(); }

// Clearing deletes the items, so item pointers held from before are invalid afterwards, and the
// expanded state and current item are lost.
void DocumentTree::TREEREFRESHALL() {
  DOCTREE->clear();
  TreeLevelAll();
}

// The counter starts again at 0 on each fill, so the first entry met is numbered 1. With no root
// set the tree stays empty.
void DocumentTree::TreeLevelAll() {
  int counter = 0;
  if (!cRootPath.empty()) TreeLevelGet(cRootPath, nullptr, counter);
}

// Compares from the last dot on: "report.pdf" gives ".PDF" and "a.tar.gz" gives ".GZ". Only the
// file's side is put in upper case here, so the filter entries must already be upper case with
// their dot. A name ending in a bare dot counts as having no extension and passes.
bool DocumentTree::ExtensionPasses(const std::string& name, const std::vector<std::string>& filter) {
  if (filter.empty()) return true;
  const size_t dot = name.find_last_of('.');
  const std::string ext = runtime::AllTrim(Upper(dot == std::string::npos ? std::string() : name.substr(dot)));
  if (ext.empty() || ext == ".") return true;
  for (const std::string& f : filter)
    if (ext == f) return true;
  return false;
}

void DocumentTree::TreeLevelGet(const std::string& path, QTreeWidgetItem* parent, int& counter) {
  QString folder = QString::fromStdString(runtime::AllTrim(path));
  // Without this return a blank path would become "/" on the next line and the walk would take in
  // the whole file system.
  if (folder.isEmpty()) return;
  if (!folder.endsWith('/')) folder += '/';
  const QDir dir(folder);
  // Folders first, each kind by name, so the tree reads the same every time.
  const QFileInfoList entries = dir.entryInfoList(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot,
                                                  QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& entry : entries) {
    const QString name = entry.fileName();
    if (name.startsWith('.') || entry.isSymLink() || entry.isHidden()) continue;
    // Counted before the extension test, so a file the filter leaves out still uses up a number.
    // With folder A, a filtered file and then a shown file, the items are sym1 and sym3.
    ++counter;
    if (entry.isDir()) {
      auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(DOCTREE);
      item->setText(0, name);
      item->setData(0, kPathRole, entry.absoluteFilePath());
      item->setData(0, Qt::UserRole, QStringLiteral("sym%1").arg(counter));
      // The folder's item is added before its contents are known, so a folder stays in the tree
      // even when no file below it passes the filter.
      TreeLevelGet(entry.absoluteFilePath().toStdString(), item, counter);
      continue;
    }
    if (!entry.isFile() || !ExtensionPasses(name.toStdString(), aExtensions)) continue;
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(DOCTREE);
    item->setText(0, name);
    item->setData(0, kPathRole, entry.absoluteFilePath());
    item->setData(0, Qt::UserRole, QStringLiteral("sym%1").arg(counter));
  }
}

void DocumentTree::TREEEXPAND() { ExpandAllBelow(DOCTREE->currentItem(), true); }

void DocumentTree::TREECOLLAPSE() {
  if (QTreeWidgetItem* item = DOCTREE->currentItem()) item->setExpanded(false);
}

void DocumentTree::TREEEXPANDALL() {
  for (int i = 0; i < DOCTREE->topLevelItemCount(); ++i) ExpandAllBelow(DOCTREE->topLevelItem(i), true);
}

// Only the top items are closed. Folders below keep their own state and show open again when their
// parent is reopened.
void DocumentTree::TREECOLLAPSEALL() {
  for (int i = 0; i < DOCTREE->topLevelItemCount(); ++i) DOCTREE->topLevelItem(i)->setExpanded(false);
}

std::string DocumentTree::GetFileName(const QTreeWidgetItem* item) const {
  return item ? item->data(0, kPathRole).toString().toStdString() : std::string();
}

// Each refusal has its own message, given here, so a caller needs no further warning when the
// result is false.
bool DocumentTree::DisplaySelectedFile(const std::string& path) {
  const os::OpenStatus status = os::OpenDocument(path);
  switch (status) {
    case os::OpenStatus::kOpened:
      return true;
    case os::OpenStatus::kNotFound:
      pel2dll::WarningMessage(runtime::AllTrim(path) + " : File Does Not Exist");
      return false;
    case os::OpenStatus::kNotDocument:
      pel2dll::WarningMessage(runtime::AllTrim(path) + " : Not A Document - It Is Not Opened");
      return false;
    case os::OpenStatus::kFailed:
      pel2dll::WarningMessage(runtime::AllTrim(path) + " : No Program Could Open It");
      return false;
  }
  return false;
}

std::string DocumentTree::CreatedText(const QTreeWidgetItem* item) const {
  const std::string path = GetFileName(item);
  const QFileInfo info(QString::fromStdString(path));
  if (path.empty() || !info.isFile()) return {};
  // Not every file system records a birth time; where it is invalid, the time of the last metadata
  // change stands in for it.
  QDateTime made = info.birthTime();
  if (!made.isValid()) made = info.metadataChangeTime();
  const QDateTime local = made.toLocalTime();
  const QDate d = local.date();
  const std::string date = d.isValid() ? runtime::DTOC(runtime::Date::FromYmd(d.year(), d.month(), d.day())) : "";
  return path + " Created " + date + " : " + local.time().toString("hh:mm:ss").toStdString();
}

// With nothing selected the existing filter is kept and the tree is just read again; only
// ClearButton removes a filter. A selection replaces the old filter rather than adding to it.
void DocumentTree::FilterButton() {
  const QList<QListWidgetItem*> chosen = ExtBox->selectedItems();
  if (!chosen.isEmpty()) {
    aExtensions.clear();
    for (const QListWidgetItem* item : chosen) {
      std::string ext = runtime::AllTrim(Upper(item->text().toStdString()));
      // "pdf", ".pdf" and "*.pdf" all name the extension.
      while (!ext.empty() && (ext.front() == '*' || ext.front() == '.')) ext.erase(0, 1);
      // The dot is put back after the leading characters are stripped, so "*.pdf" becomes "*.PDF",
      // then "PDF", then ".PDF", the form ExtensionPasses compares with.
      aExtensions.push_back("." + ext);
    }
  }
  TREEREFRESHALL();
}

void DocumentTree::ClearButton() {
  ExtBox->clearSelection();
  aExtensions.clear();
  TREEREFRESHALL();
}

}  // namespace peldll
