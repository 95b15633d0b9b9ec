#pragma once
// Edits that fill themselves from a dialog or hand their text to their
// window: FileSLE (and pbFileSLE with the folder button) opens the file-open
// (dialog type 1) or save-as dialog; FolderSLE (and pbFolderSLE) the folder
// browser; SearchSLE calls its window's search. Each opens on a double
// click or its button. A read-only edit opens nothing and changes nothing.
#include <functional>
#include <string>
#include <vector>

#include "quillet/quillet_edit.h"

namespace quil {

class SearchSLE;

// A window that answers a search edit (its sleSearch).
class SearchOwner {
 public:
  virtual ~SearchOwner() = default;
  virtual void sleSearch(SearchSLE& edit, const std::string& text) = 0;
};

// What a file or folder dialog is asked: the caption, the start (a file
// name or folder), the filter and whether it saves; the answer is the
// chosen name, empty when cancelled. Tests replace the runner.
struct FileDialogRequest {
  QString caption;
  QString start;
  QString filter;
  bool save = false;
  bool folder = false;
};
using FileDialogRunner = std::function<QString(QWidget* owner, const FileDialogRequest&)>;
void SetFileDialogRunner(FileDialogRunner runner);

class FileSLE : public quillet {
  Q_OBJECT

 public:
  explicit FileSLE(QWidget* owner = nullptr);

  std::string STITLE;
  std::string SINITDIR;
  std::string XFILTER;      // empty: "*.*"
  std::string XFILTERDESC;  // empty: "All Files"
  void Title(const std::string& t) { STITLE = t; }
  void InitialDirectory(const std::string& d) { SINITDIR = d; }
  void Filter(const std::string& f) { XFILTER = f; }
  void FilterDescription(const std::string& d) { XFILTERDESC = d; }
  // Several filters the user chooses between, in this order; a filter
  // without a description shows its pattern alone. Replaces Filter.
  void Filters(std::vector<std::string> patterns, std::vector<std::string> descriptions = {}) {
    XFILTERS = std::move(patterns);
    XFILTERDESCS = std::move(descriptions);
  }
  std::vector<std::string> XFILTERS;
  std::vector<std::string> XFILTERDESCS;
  int DialogType() const { return dialogType_; }
  void DialogType(int t) { dialogType_ = t; }

  void showFileDialog();
  bool OpenPopup() override;
  // The request the dialog would get now (tests read it).
  FileDialogRequest request() const;

 private:
  int dialogType_ = 1;
};

class pbFileSLE : public FileSLE {
  Q_OBJECT
 public:
  explicit pbFileSLE(QWidget* owner = nullptr);
};

class FolderSLE : public quillet {
  Q_OBJECT

 public:
  explicit FolderSLE(QWidget* owner = nullptr);

  std::string XTITLE = "Enter Folder";
  std::string XSTARTFOLDER;
  void Title(const std::string& t) { XTITLE = t; }
  // Used as the start when the edit is empty.
  void InitialDirectory(const std::string& d) { XSTARTFOLDER = d; }

  void ShowFolderDialog();
  bool OpenPopup() override;
};

class pbFolderSLE : public FolderSLE {
  Q_OBJECT
 public:
  explicit pbFolderSLE(QWidget* owner = nullptr);
};

class SearchSLE : public quillet {
  Q_OBJECT
 public:
  explicit SearchSLE(QWidget* owner = nullptr);
  bool OpenPopup() override;
};

}  // namespace quil
