#pragma once
// The grid set-ups of the framework's tables: each binds its table to a
// list grid, gives the columns their captions and widths, the row colours,
// the search fields and the context menu, and finishes the grid (SetWindow).
// The tables are opened by the caller and stay its.
#include <vector>

#include "peldll/windows/bbrowser_color.h"

namespace xbase {
class DataServer;
}

namespace peldll {

class CorvanGlassStock;

void LetterBrowser(BBROWSERCOLOR& grid, xbase::DataServer& letters);
// Customised layouts show in blue; on even records over the alternate background.
void ReportFileBrowser(BBROWSERCOLOR& grid, xbase::DataServer& reports);
void LoanBookBrowser(BBROWSERCOLOR& grid, xbase::DataServer& loanBook);
void TablesBrowser(BBROWSERCOLOR& grid, xbase::DataServer& tables);
// sortable: suburb (order "pcode") and post code ("pcoden", a number) as
// search fields; otherwise none.
void PostCodeBrowser(BBROWSERCOLOR& grid, xbase::DataServer& postCodes, bool sortable);
// DESCRIPT, FILENAME and SAVED of the scanned documents.
void ScannedDocumentsBrowser(BBROWSERCOLOR& grid, xbase::DataServer& scanned);
// The glass stock with its twelve glass-type columns under four group captions.
void StockBrowser(BBROWSERCOLOR& grid, CorvanGlassStock& stock);
// Every field of fields, captioned with its name in proper case; deleted
// rows in red.
void DataFileEditBrowser(BBROWSERCOLOR& grid, xbase::DataServer& table, std::vector<SearchField> searchFields,
                         const std::vector<xbase::FieldSpec>& fields);

// A group column of a grid: its columns share one caption above theirs,
// drawn in the grid's group view.
class PelGroupColumn {
 public:
  PelGroupColumn(BBROWSERCOLORBASE& grid, QString caption, std::string name);
  void AddColumn(grid::GridColumn* column);
  const QString& caption() const { return caption_; }

 private:
  QString caption_;
  std::string name_;
};

}  // namespace peldll
