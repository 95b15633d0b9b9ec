/*
 * Turns report rows into two kinds of text, an enciphered data file that can be read back and CSV
 * that only goes out. For the data file, ReportDataText builds one block per row,
 * WriteReportDataFile seals and writes the whole, and ReadReportDataFile opens it and cuts it into
 * lines, which the caller takes apart with ReportElementDecode, ReportPairValue and
 * ReportValueRead. The CSV functions make one line at a time and leave the writing, and the line
 * ending, to the caller. The only state carried between calls is the table's current row, which
 * ReportDataText moves and CsvRowLine reads.
 */
#include "peldll/reports/report_data_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/output_door.h"
#include "peldll/tables/csv_cell.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pelweb/field_record.h"
#include "helpers/pelweb/text_encoders.h"
#include "platform/runtime/crypt.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

constexpr std::string_view kOpen = "<E>";
constexpr std::string_view kClose = "</E>";

// Str pads its text to 20 places and the trim takes the blanks off: 12.5 with 2 decimals gives
// "12.50".
std::string NumberText(double n, int decimals) { return runtime::AllTrim(runtime::Str(n, 20, decimals)); }

}  // namespace

std::string ReportElement(std::string_view name, const ReportPairs& pairs) {
  std::string out = "<" + std::string(name) + ">";
  for (const auto& [key, value] : pairs) {
    // Trimmed first, then escaped, so " A%B " is written as "A%25B". The key goes in unescaped and
    // must itself hold no marker and no "=".
    out += std::string(kOpen) + key + "=" + pelweb::EncodeFieldValue(runtime::AllTrim(value)) + std::string(kClose);
  }
  return out + "</" + std::string(name) + ">\r\n";
}

ReportPairs ReportElementDecode(std::string_view line, std::string_view name) {
  const std::string open = "<" + std::string(name) + ">";
  const std::string close = "</" + std::string(name) + ">";
  const size_t start = line.find(open);
  if (start == std::string_view::npos) return {};
  const size_t end = line.find(close, start + open.size());
  if (end == std::string_view::npos) return {};
  const std::string_view content = line.substr(start + open.size(), end - start - open.size());
  ReportPairs pairs;
  size_t pos = 0;
  while (true) {
    const size_t o = content.find(kOpen, pos);
    if (o == std::string_view::npos) break;
    const size_t c = content.find(kClose, o + kOpen.size());
    if (c == std::string_view::npos) break;
    const std::string_view element = content.substr(o + kOpen.size(), c - o - kOpen.size());
    const size_t eq = element.find('=');
    // Only the first "=" splits, so a value may hold more of them: "#1=a=b" gives key "#1" and
    // value "a=b".
    if (eq != std::string_view::npos) {
      pairs.emplace_back(std::string(element.substr(0, eq)), pelweb::DecodeFieldValue(element.substr(eq + 1)));
    }
    pos = c + kClose.size();
  }
  return pairs;
}

// An absent key and a stored empty value give the same empty result, so callers cannot tell them
// apart.
std::string ReportPairValue(const ReportPairs& pairs, std::string_view key) {
  for (const auto& [k, v] : pairs) {
    if (k == key) return v;
  }
  return {};
}

std::string ReportValueText(const runtime::Value& value, const xbase::FieldSpec& field) {
  switch (field.type) {
    case 'N':
      return NumberText(value.number(), field.decimals);
    case 'D':
      return runtime::DTOC(value.date());
    case 'L':
      return value.logic() ? "TRUE" : "FALSE";
    default:
      return runtime::AllTrim(value.text());
  }
}

std::optional<runtime::Value> ReportValueRead(std::string_view text, const xbase::FieldSpec& field) {
  switch (field.type) {
    case 'N':
      if (text.empty()) return std::nullopt;
      return runtime::Value(runtime::Val(text));
    case 'D':
      if (text.empty()) return std::nullopt;
      return runtime::Value(runtime::CTOD(text));
    case 'L':
      return runtime::Value(runtime::Upper(runtime::AllTrim(text)) == "TRUE");
    default:
      return runtime::Value(std::string(text));
  }
}

std::string ReportDataText(const std::string& caption, xbase::DataServer& table) {
  std::string text = ReportElement("GHeader", {{"#Head", runtime::AllTrim(caption)}});
  const int n = table.fieldCount();
  for (table.goTop(); !table.eof(); table.skip(1)) {
    ReportPairs pairs;
    pairs.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
      // Keys are field positions from 1, not names, so the rows read back rightly only into a
      // table with the same field order: field 3 is "#3" on both sides.
      pairs.emplace_back("#" + std::to_string(i), ReportValueText(table.fieldGet(i), table.field(i)));
    }
    text += ReportElement("GItem", pairs);
  }
  return text;
}

std::optional<std::vector<std::string>> ReadReportDataFile(const std::string& path, const std::string& key) {
  const std::string cipher = pelweb::File2String(path);
  if (cipher.empty()) {
    pel3dll::LogMessage("Unable To Read : " + path);
    return std::nullopt;
  }
  std::vector<std::string> lines;
  runtime::CryptOpened opened = runtime::CryptOpen(cipher, key);
  if (!opened.ok) {
    pel3dll::LogMessage("Cannot Decipher : " + path + ": " + opened.error);
    // An empty list, not nullopt: ImportReportData then finds no heading and tells the user the
    // file is not compatible, rather than that it is empty.
    return lines;
  }
  const std::string& text = opened.text;
  size_t pos = 0;
  // For "a", CR LF, "b", CR LF the breaks are found at 1 and 4, giving "a" and "b", with pos
  // moving to 3 and then 6.
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", pos)) {
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

std::string FileErrorText(std::string_view what, const std::string& path, int error) {
  return std::string(what) + " " + path + ".....DOS ERROR " + std::to_string(error);
}

std::string WriteReportDataFile(const std::string& path, const std::string& text, const std::string& key) {
  if (std::string refused = pel3dll::OutputRefused(); !refused.empty()) return refused;
  // Sealed before the open, because O_TRUNC empties an existing file at once.
  const std::string cipher = runtime::CryptSeal(text, key);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return FileErrorText("ERROR CREATING", path, errno);
  size_t done = 0;
  while (done < cipher.size()) {
    const ssize_t n = ::write(fd, cipher.data() + done, cipher.size() - done);
    if (n <= 0) {
      // Read before close, which may set errno anew.
      const int error = n < 0 ? errno : ENOSPC;
      ::close(fd);
      return FileErrorText("ERROR WRITING", path, error);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) return FileErrorText("ERROR CLOSING", path, errno);
  return {};
}

std::string CsvField(std::string_view value, std::string_view separator, bool always) {
  // The empty test is needed because an empty separator is found in any value and would quote them
  // all. With a comma, the value 5" pipe is quoted for its own quote and becomes "5"" pipe".
  const bool quote = always || (!separator.empty() && value.find(separator) != std::string_view::npos) ||
                     value.find_first_of("\"\r\n") != std::string_view::npos;
  if (!quote) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  return out + "\"";
}

std::string CsvTextField(std::string_view value, std::string_view separator) {
  // A spreadsheet takes a cell beginning so for a formula: a leading
  // apostrophe, inside quotes, keeps it text.
  if (LooksLikeFormula(value)) {
    // The text =A1 becomes "'=A1", quoted even when it holds no separator.
    return CsvField("'" + std::string(value), separator, true);
  }
  return CsvField(value, separator);
}

std::string CsvValueText(const runtime::Value& value, const ReportColumn& column) {
  switch (runtime::Upper(std::string(1, column.type))[0]) {
    case 'N':
      return NumberText(value.number(), column.decimals);
    case 'D':
      return runtime::DTOC(value.date());
    case 'L':
      return value.logic() ? "True" : "False";
    default:
      return runtime::AllTrim(value.text());
  }
}

std::string CsvHeadingLine(const ReportStructure& s, std::string_view separator) {
  std::string line;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i > 0) line += separator;
    line += CsvTextField(runtime::AllTrim(s[i].heading), separator);
  }
  return line;
}

std::string CsvRowLine(const ReportStructure& s, xbase::DataServer& table, std::string_view separator) {
  std::string line;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i > 0) line += separator;
    // The lookup is by name, so columns may stand in another order than the fields. A column the
    // table does not have still gets its cell, from an empty Value, so the cells after it stay
    // under their headings.
    const int pos = table.fieldPos(runtime::AllTrim(s[i].name));
    const runtime::Value v = pos > 0 ? table.fieldGet(pos) : runtime::Value();
    const char type = runtime::Upper(std::string(1, s[i].type))[0];
    const std::string text = CsvValueText(v, s[i]);
    // Numbers, dates and logicals are the program's own texts; a negative
    // number stays a number.
    line += type == 'N' || type == 'D' || type == 'L' ? CsvField(text, separator) : CsvTextField(text, separator);
  }
  return line;
}

std::string CsvFileName(const std::string& folder, const std::string& exportName) {
  // A caption with a slash names no subfolder.
  std::string name = runtime::StrTran(runtime::StrTran(exportName, "/", "-"), "\\", "-");
  // Only the name was changed, so the folder keeps its own slashes: "Sales 01/02" ends as "Sales
  // 01-02.csv" in it.
  return pel3dll::CreateFilePath(runtime::AllTrim(folder), name + ".csv");
}

}  // namespace peldll
