#pragma once
// LetterPrint: the work table that carries the merged letters of one letter
// run to the report kit ("Letprint.dbf" with its memo file in the report
// data folder). One row per letter: the merged text in LETTER and, when the
// letters are e-mailed, the recipient's address in EMAIL; KEY, LABEL and
// PAGEHEAD complete the layout's structure. Opens exclusively and empty,
// with no index and no order, so rows stay in the order they were appended
// and are reached by record number.
#include <string>

#include "peldll/tables/report_server.h"

namespace peldll {

inline constexpr ColumnFormat LetterPrint_KEY = OwnFormat("KEY", "Key", "LetterPrint_KEY", 'N', 8);
inline constexpr ColumnFormat LetterPrint_LABEL = OwnFormat("LABEL", "Label", "LetterPrint_LABEL", 'C', 50);
inline constexpr ColumnFormat LetterPrint_LETTER = OwnFormat("LETTER", "Letter", "LetterPrint_LETTER", 'M', 10);
inline constexpr ColumnFormat LetterPrint_email = OwnFormat("EMAIL", "Email", "LetterPrint_email", 'C', 50);
inline constexpr ColumnFormat LetterPrint_PAGEHEAD =
    OwnFormat("PAGEHEAD", "Pagehead", "LetterPrint_PAGEHEAD", 'C', 100);

class LetterPrint : public ReportServer {
 public:
  // Opens the table (the report data folder's "Letprint.dbf" unless args
  // name another file) and empties it. Afterwards it is open, empty and on
  // its first row, or status() says why not (the template is missing in
  // both folders, or another object holds the file).
  explicit LetterPrint(const OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const TableDesc& Description();

  // The current row's columns. KEY of a row where it was never set is 0;
  // the text columns of such a row are blanks of their width (LETTER: "").
  long KEY();
  std::string LABEL();
  std::string LETTER();
  std::string EMAIL();
  std::string PAGEHEAD();
  // Store the value into the current row and yield the value stored (the
  // text as the column holds it). REQUIRES: a current row.
  long KEY(long value);
  std::string LABEL(const std::string& value);
  std::string LETTER(const std::string& value);
  std::string EMAIL(const std::string& value);
  std::string PAGEHEAD(const std::string& value);

  // Each column's label: symbol, caption, empty description, help context.
  static Label GetFieldInfoEMAIL() { return LetterPrint_email.label; }
  static Label GetFieldInfoKEY() { return LetterPrint_KEY.label; }
  static Label GetFieldInfoLABEL() { return LetterPrint_LABEL.label; }
  static Label GetFieldInfoLETTER() { return LetterPrint_LETTER.label; }
  static Label GetFieldInfoPAGEHEAD() { return LetterPrint_PAGEHEAD.label; }

 private:
  std::string Text(const char* column);
  std::string PutText(const char* column, const std::string& value);
};

}  // namespace peldll
