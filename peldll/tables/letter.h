#pragma once
// Letter: the letter templates ("Letstore.dbf" with its memo file in the
// data folder): a name, the template text or the document file holding it,
// the e-mail subject and printing choices.
#include <string>
#include <string_view>

#include "peldll/tables/db_server.h"

namespace peldll {

inline constexpr ColumnFormat Letter_COMPREF = Numeric6;
inline constexpr ColumnFormat Letter_KEY = Numeric8;
inline constexpr ColumnFormat Letter_LETTER = OwnFormat("LETTER", "Letter", "Letter_LETTER", 'M', 10);
inline constexpr ColumnFormat Letter_LETTERNAME = Character50;
inline constexpr ColumnFormat Letter_LETTERFILE = Char100;
inline constexpr ColumnFormat Letter_PRINTEXT = OwnFormat("PRINTEXT", "Printext", "Letter_PRINTEXT", 'L', 1);
inline constexpr ColumnFormat Letter_ESUBJECT = Char100;
inline constexpr ColumnFormat Letter_PNAME = Character50;
inline constexpr ColumnFormat Letter_PBIN = Character25;
inline constexpr ColumnFormat Letter_ADDTOHIST = OwnFormat("ADDTOHIST", "Addtohist", "Letter_ADDTOHIST", 'L', 1);

class Letter : public dbServerCommon {
 public:
  explicit Letter(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description();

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
