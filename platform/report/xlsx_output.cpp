#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/report/file_outputs.h"

namespace report {

namespace {

// Sheet names: at most 31 characters, none of []:*?/\ .
std::string SheetName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (std::string("[]:*?/\\").find(c) == std::string::npos) out += c;
  }
  while (!out.empty() && (out.front() == '\'' || out.front() == ' ')) out.erase(0, 1);
  if (out.size() > 31) out.resize(31);
  while (!out.empty() && (out.back() == '\'' || out.back() == ' ')) out.pop_back();
  return out.empty() ? "Report" : out;
}

std::string CellText(const runtime::Value& v) { return v.isText() ? v.text() : std::string(); }

}  // namespace

Status WriteSpreadsheet(const Document& doc, const std::string& path) {
  const QFileInfo target(QString::fromStdString(path));
  // Reserve a name beside the target; the workbook writes it and takes its place.
  QTemporaryFile reserved(target.absolutePath() + "/.xlsx-XXXXXX");
  if (!reserved.open()) return Status::Error("Cannot write " + path + ": " + reserved.errorString().toStdString());
  const std::string temp = reserved.fileName().toStdString();
  // The workbook creates the file itself, with the usual permissions.
  reserved.close();
  reserved.remove();

  lxw_workbook* book = workbook_new(temp.c_str());
  if (!book) return Status::Error("Cannot write " + path + ": the workbook could not be created");
  lxw_worksheet* sheet = workbook_add_worksheet(book, SheetName(doc.sheet.name).c_str());
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* dateFormat = workbook_add_format(book);
  format_set_num_format(dateFormat, "dd/mm/yyyy");
  std::map<std::string, lxw_format*> numberFormats;
  auto numberFormat = [&](const std::string& f) -> lxw_format* {
    if (f.empty()) return nullptr;
    auto it = numberFormats.find(f);
    if (it != numberFormats.end()) return it->second;
    lxw_format* fmt = workbook_add_format(book);
    format_set_num_format(fmt, f.c_str());
    return numberFormats[f] = fmt;
  };

  const Sheet& s = doc.sheet;
  std::vector<size_t> widths(s.headings.size(), 8);
  for (size_t c = 0; c < s.headings.size(); ++c) {
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), s.headings[c].c_str(), bold);
    widths[c] = std::max(widths[c], s.headings[c].size() + 2);
  }
  if (!s.headings.empty()) worksheet_freeze_panes(sheet, 1, 0);
  lxw_error error = LXW_NO_ERROR;
  for (size_t r = 0; r < s.rows.size() && error == LXW_NO_ERROR; ++r) {
    const lxw_row_t row = static_cast<lxw_row_t>(r + 1);
    for (size_t c = 0; c < s.rows[r].size() && error == LXW_NO_ERROR; ++c) {
      const runtime::Value& v = s.rows[r][c];
      const lxw_col_t col = static_cast<lxw_col_t>(c);
      switch (v.kind()) {
        case runtime::Value::Kind::Number:
          error = worksheet_write_number(sheet, row, col, v.number(),
                                         numberFormat(c < s.numberFormats.size() ? s.numberFormats[c] : ""));
          break;
        case runtime::Value::Kind::Date:
          if (!v.date().isBlank()) {
            lxw_datetime dt = {v.date().year(), v.date().month(), v.date().day(), 0, 0, 0};
            error = worksheet_write_datetime(sheet, row, col, &dt, dateFormat);
          }
          break;
        case runtime::Value::Kind::Logic: error = worksheet_write_boolean(sheet, row, col, v.logic(), nullptr); break;
        case runtime::Value::Kind::Text:
          if (!v.text().empty()) error = worksheet_write_string(sheet, row, col, CellText(v).c_str(), nullptr);
          if (c < widths.size()) widths[c] = std::max(widths[c], std::min<size_t>(v.text().size() + 1, 60));
          break;
        default: break;
      }
    }
  }
  for (size_t c = 0; c < widths.size(); ++c) {
    worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), static_cast<double>(widths[c]),
                         nullptr);
  }
  const lxw_error closed = workbook_close(book);
  if (error == LXW_NO_ERROR) error = closed;
  if (error != LXW_NO_ERROR) {
    std::remove(temp.c_str());
    return Status::Error("Cannot write " + path + ": " + lxw_strerror(error));
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return Status::Error("Cannot write " + path + ": the finished file could not be put in place");
  }
  return Status::Ok();
}

}  // namespace report
