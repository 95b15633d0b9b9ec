#include "peldll/reports/letprint.h"

namespace peldll {

const TableDesc& LetterPrint::Description() {
  // Columns in the order of the published field description; they are bound
  // by name, so a template with another column order opens as well.
  static const TableDesc desc{
      "LetterPrint",
      "Letprint.dbf",
      Folder::Report,
      false,
      0,
      {
          Col("EMAIL", LetterPrint_email),
          Col("KEY", LetterPrint_KEY),
          Col("LABEL", LetterPrint_LABEL),
          Col("LETTER", LetterPrint_LETTER),
          Col("PAGEHEAD", LetterPrint_PAGEHEAD),
      },
      {},
  };
  return desc;
}

std::string LetterPrint::Text(const char* column) { return fieldGet(column).text(); }

std::string LetterPrint::PutText(const char* column, const std::string& value) {
  (void)fieldPut(column, runtime::Value(value));  // the answer is the value as stored
  return Text(column);
}

long LetterPrint::KEY() { return static_cast<long>(fieldGet("KEY").number()); }
std::string LetterPrint::LABEL() { return Text("LABEL"); }
std::string LetterPrint::LETTER() { return Text("LETTER"); }
std::string LetterPrint::EMAIL() { return Text("EMAIL"); }
std::string LetterPrint::PAGEHEAD() { return Text("PAGEHEAD"); }

long LetterPrint::KEY(long value) {
  (void)fieldPut("KEY", runtime::Value(static_cast<double>(value)));  // the answer is the key as stored
  return KEY();
}
std::string LetterPrint::LABEL(const std::string& value) { return PutText("LABEL", value); }
std::string LetterPrint::LETTER(const std::string& value) { return PutText("LETTER", value); }
std::string LetterPrint::EMAIL(const std::string& value) { return PutText("EMAIL", value); }
std::string LetterPrint::PAGEHEAD(const std::string& value) { return PutText("PAGEHEAD", value); }

}  // namespace peldll
