#pragma once
// LetterList: the list of letter templates ("List of Letter Templates"),
// opened by the letters menu's "Letter Templates". Templates are added and
// changed in a LetterForm that shares the list's Letter object (a form
// keeps it alive after the list has closed), deleted after the user agrees,
// and a template's document file is opened for viewing.
#include <QPointer>
#include <memory>

#include "peldll/reports/letter_form.h"
#include "peldll/tables/letter.h"
#include "peldll/windows/browse_data.h"

namespace peldll {

class LetterList : public BrowseData {
  Q_OBJECT

 public:
  explicit LetterList(QObject* owner, const runtime::Array& extra = {});
  // The grid lets go of the table before the table closes.
  ~LetterList() override;

  // Opens a form for a new template; it is returned (also shown).
  Q_INVOKABLE LetterForm* AddRecord();
  // Opens a form on the current template; nothing at the end of the table.
  void ViewForm() override;
  // "Details": the record's window, as a double click opens it.
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  // Deletes the selected rows after asking "Confirm Delete <title>" (the
  // current row's title); the Del key asks the same.
  Q_INVOKABLE void DeleteRecord() override;
  // Opens the current template's document file with the desktop's program.
  // Warns "<file> : File Does Not Exist" when the stored path names no file
  // (or climbs out of its folder with ".."), and "<file> : File Is Not A
  // Document" for a program or any other type that is not a document.
  Q_INVOKABLE void ViewAttachedFile();

  Letter& letters() { return *table_; }
  // The form opened last (null once it closed).
  LetterForm* lastForm() const { return lastForm_; }

 private:
  LetterForm* OpenForm(bool newRecord);

  std::shared_ptr<Letter> table_;
  QPointer<LetterForm> lastForm_;
};

}  // namespace peldll
