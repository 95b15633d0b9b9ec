#pragma once
// wpostcode: the list of post codes ("Post Codes"), where post codes are
// added, edited, deleted and imported. The list and its forms share one
// Post_Code object; a form keeps it alive after the list has closed.
#include <QPointer>
#include <memory>

#include "peldll/codetables/post_code_page.h"
#include "peldll/tables/post_code.h"
#include "peldll/windows/browse_data.h"

namespace peldll {

class wpostcode : public BrowseData {
  Q_OBJECT

 public:
  explicit wpostcode(QObject* owner, const runtime::Array& extra = {});
  // The grid lets go of the table before the table closes.
  ~wpostcode() override;

  Q_INVOKABLE PostCodePage* AddRecord();
  // Opens the form on the grid's current row (none at the end of the list).
  void ViewForm() override;
  // "Details": the record's window, as a double click opens it.
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  // Deletes the selected rows after asking "Confirm Delete <suburb>".
  Q_INVOKABLE void DeleteRecord() override;
  // Gives up the list's open of the table, runs the import dialog and
  // shows the table again (without the sort choices).
  Q_INVOKABLE void ImportButton();

  // The two halves of ImportButton around the modal dialog.
  void ReleaseTable();
  void ReopenTable();

  Post_Code* postCodes() const { return table_.get(); }
  PostCodePage* lastForm() const { return lastForm_; }

 private:
  PostCodePage* OpenForm(bool newRecord);

  std::shared_ptr<Post_Code> table_;
  QPointer<PostCodePage> lastForm_;
};

}  // namespace peldll
