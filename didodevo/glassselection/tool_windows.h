#pragma once
// The selection edition's small windows: the list of allowable glass types
// of a result (WIN1288BROWSER) and the edition's About dialog.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "peldll/windows/browse_data.h"

namespace xbase {
class MemTable;
}

namespace glassselection {

// The grid caption of the glass list: each non-empty note, trimmed, ended
// by a carriage return and line feed.
std::string NotesCaption(const std::vector<std::string>& notes);
// The About dialog's notice: the report footer from the word "Copyright"
// on, or the whole footer when the word is not there.
std::string CopyrightPart(const std::string& footer);

class WIN1288BROWSER : public peldll::BrowseData {
  Q_OBJECT

 public:
  // rows: {minimum thickness text, glass type} pairs.
  WIN1288BROWSER(QObject* owner, const std::vector<std::pair<std::string, std::string>>& rows,
                 const std::vector<std::string>& notes);
  ~WIN1288BROWSER() override;

 private:
  std::unique_ptr<xbase::MemTable> rows_;
};

class _1288HELPABOUT : public QDialog {
  Q_OBJECT

 public:
  explicit _1288HELPABOUT(QWidget* owner);
  Q_INVOKABLE void CLOSEBUTTON() { close(); }
};

}  // namespace glassselection
