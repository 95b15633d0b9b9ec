#pragma once
// Letter: the letter templates ("Letstore.dbf" with its memo file in the
// data folder): a name, the template text or the document file holding it,
// the e-mail subject and printing choices.
#include <string>
#include <string_view>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace peldll {

#define TABLE_COLUMNS Letter, "peldll/tables/letter.def"
#include "peldll/tables/table_columns.h"

class Letter : public dbServerCommon {
 public:
  explicit Letter(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return LetterDescription(); }

  // The current template's document file, resolved inside the letters
  // folder: only the stored name's last part counts, so a stored path
  // ("C:\Letters\x.rtf", "..\..\x") never reaches another folder. Empty when
  // the template names no file.
  std::string DocumentPath(std::string_view lettersFolder);
  // The current template's text: the whole document file when it exists and
  // is not empty, otherwise the LETTER memo.
  std::string TemplateText(std::string_view lettersFolder);
};

}  // namespace peldll
