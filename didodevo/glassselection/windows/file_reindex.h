#pragma once
// FILEREINDEX1288: "Re Index Facility" over the selection edition's own
// eight data files. Each ticked file is opened exclusively (so no other
// workstation, and no other window of this program, may hold it open),
// optionally packed, and its index built again from its table class's
// description by the table layer. The run stops at the first file it cannot
// do, says why, and reports the data unsafe.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;

namespace peldll {
struct TableDesc;
}

namespace didodevo::glassselection {

// One entry of the file list: the title shown, the file's base name in the
// data folder and the table class's description.
struct ReindexFile {
  std::string title, base;
  const peldll::TableDesc* desc;
};
// The eight files, in list order: "Suppliers", "Corvan Universal Stock",
// "Counters 1", "Counters 2", "System Tables", "AS 1288 Span Constants",
// "AS 1288 Table A4", "Global Settings".
std::vector<ReindexFile> ReindexFiles1288();

struct ReindexRun {
  bool ok = true;
  std::vector<std::string> warnings;    // in the order they arose
  std::string currentFile, currentTag;  // the two status lines at the end
};
// Re-indexes (pack: packs first) the files at those positions (0-based,
// in the order given) in folder. progress is told each file before it is
// opened (its position in rows from 1) and each tag as it is built.
ReindexRun ReindexTables(
    const std::string& folder, const std::vector<ReindexFile>& files, const std::vector<int>& rows, bool pack,
    const std::function<void(int done, const std::string& file, const std::string& tag)>& progress = {});

class FILEREINDEX1288 : public QWidget {
  Q_OBJECT

 public:
  // dataFolder: the current data folder; every file is looked for there.
  explicit FILEREINDEX1288(std::string dataFolder, QWidget* parent = nullptr);

  // The titles in the list's (alphabetical) order, and the selected ones.
  QStringList titles() const;
  QStringList selectedTitles() const;

  Q_INVOKABLE void ReIndexButton() { Proceed(false); }
  Q_INVOKABLE void PackButton() { Proceed(true); }
  Q_INVOKABLE void SelectAllButton();
  Q_INVOKABLE void ClearButton();
  Q_INVOKABLE void CancelButton() { close(); }
  // The run over the selected files; its warnings go to the user.
  void Proceed(bool pack);

 protected:
  // Enter runs "Re Index" (the default button); Escape closes.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::string dataFolder_;
  std::vector<ReindexFile> files_;
  QListWidget* list_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QLabel *currentFile_ = nullptr, *currentTag_ = nullptr;
};

}  // namespace didodevo::glassselection
