#include "quillet/file_edits.h"

#include <QStringList>

#include <QDir>
#include <QFileDialog>

#include "platform/runtime/strfuncs.h"

namespace quil {

namespace {

FileDialogRunner& Runner() {
  static FileDialogRunner runner;
  return runner;
}

QString Run(QWidget* owner, const FileDialogRequest& r) {
  if (Runner()) return Runner()(owner, r);
  if (r.folder) return QFileDialog::getExistingDirectory(owner, r.caption, r.start);
  if (r.save) return QFileDialog::getSaveFileName(owner, r.caption, r.start, r.filter);
  return QFileDialog::getOpenFileName(owner, r.caption, r.start, r.filter);
}

}  // namespace

void SetFileDialogRunner(FileDialogRunner runner) { Runner() = std::move(runner); }

FileSLE::FileSLE(QWidget* owner) : quillet(owner) {}

FileDialogRequest FileSLE::request() const {
  FileDialogRequest r;
  r.save = dialogType_ != 1;
  r.caption = QString::fromStdString(STITLE);
  const QString current = text().trimmed();
  r.start = current.isEmpty() && !SINITDIR.empty() ? QString::fromStdString(SINITDIR) : current;
  if (!XFILTERS.empty()) {
    QStringList filters;
    for (size_t i = 0; i < XFILTERS.size(); ++i) {
      const std::string desc = i < XFILTERDESCS.size() ? XFILTERDESCS[i] : std::string();
      filters << QString::fromStdString(desc.empty() ? XFILTERS[i] : desc + " (" + XFILTERS[i] + ")");
    }
    r.filter = filters.join(";;");
    return r;
  }
  const std::string filter = XFILTER.empty() ? "*.*" : XFILTER;
  const std::string desc = XFILTER.empty() ? "All Files" : XFILTERDESC;
  r.filter = QString::fromStdString(desc + " (" + filter + ")");
  return r;
}

void FileSLE::showFileDialog() {
  if (isReadOnly()) return;
  const QString chosen = Run(window(), request());
  if (!chosen.isEmpty()) {
    setText(chosen);
    markEdited();
  }
  setFocus();
}

bool FileSLE::OpenPopup() {
  if (isReadOnly()) return false;
  showFileDialog();
  return true;
}

pbFileSLE::pbFileSLE(QWidget* owner) : FileSLE(owner) { AssignImage("quil_FOLDUP"); }

FolderSLE::FolderSLE(QWidget* owner) : quillet(owner) {}

void FolderSLE::ShowFolderDialog() {
  if (isReadOnly()) return;
  const std::string current = runtime::AllTrim(text().toStdString());
  if (!current.empty()) {
    XSTARTFOLDER = current;
  } else if (XSTARTFOLDER.empty()) {
    XSTARTFOLDER = QDir::rootPath().toStdString();
  }
  FileDialogRequest r;
  r.folder = true;
  r.caption = QString::fromStdString(XTITLE);
  r.start = QString::fromStdString(runtime::Trim(XSTARTFOLDER));
  const QString chosen = Run(window(), r);
  if (!chosen.isEmpty()) {
    setText(chosen);
    XSTARTFOLDER = chosen.toStdString();
    markEdited();
  }
  setFocus();
}

bool FolderSLE::OpenPopup() {
  if (isReadOnly()) return false;
  ShowFolderDialog();
  return true;
}

pbFolderSLE::pbFolderSLE(QWidget* owner) : FolderSLE(owner) { AssignImage("quil_FOLDUP"); }

SearchSLE::SearchSLE(QWidget* owner) : quillet(owner) { AssignImage("quil_MAGNIFUP"); }

bool SearchSLE::OpenPopup() {
  if (isReadOnly()) return false;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* o = dynamic_cast<SearchOwner*>(w)) {
      o->sleSearch(*this, text().toStdString());
      return true;
    }
  }
  return false;
}

}  // namespace quil
