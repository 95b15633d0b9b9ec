#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/os/plain_file.h"
#include "platform/report/file_outputs.h"
#include "platform/runtime/strfuncs.h"

namespace report {

namespace {

// Sheet names: at most 31 characters, none of []:*?/\ .
std::string SheetName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (std::string("[]:*?/\\").find(c) == std::string::npos) out += c;
  }
  while (!out.empty() && (out.front() == '\'' || out.front() == ' ')) out.erase(0, 1);
  out = runtime::Left(runtime::MendUtf8(out), 31);  // whole characters
  while (!out.empty() && (out.back() == '\'' || out.back() == ' ')) out.pop_back();
  return out.empty() ? "Report" : out;
}

// A sheet holds UTF-8 only: text that is not (a Windows program's bytes)
// is read as Windows-1252 rather than written as a damaged file.
std::string Mended(const std::string& text) { return runtime::ValidUtf8(text) ? text : runtime::MendUtf8(text); }

std::string CellText(const runtime::Value& v) { return v.isText() ? Mended(v.text()) : std::string(); }

// Writes each row as it comes; in constant-memory mode the workbook keeps
// only the row being written.
class SheetSink : public DocumentSink {
 public:
  SheetSink(lxw_workbook* book) : book_(book) {
    bold_ = workbook_add_format(book);
    format_set_bold(bold_);
    date_ = workbook_add_format(book);
    format_set_num_format(date_, "dd/mm/yyyy");
    boldDate_ = workbook_add_format(book);
    format_set_num_format(boldDate_, "dd/mm/yyyy");
    format_set_bold(boldDate_);
  }

  bool begin(const std::string&, const Sheet& columns) override {
    sheet_ = workbook_add_worksheet(book_, SheetName(columns.name).c_str());
    if (!sheet_) return fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    columnFormats_ = columns.numberFormats;
    widths_.assign(columns.headings.size(), 8);
    for (size_t c = 0; c < columns.headings.size(); ++c) {
      if (!ok(worksheet_write_string(sheet_, 0, static_cast<lxw_col_t>(c), Mended(columns.headings[c]).c_str(),
                                     bold_))) {
        return false;
      }
      widths_[c] = std::max(widths_[c], runtime::Utf8Length(columns.headings[c]) + 2);
    }
    if (!columns.headings.empty()) worksheet_freeze_panes(sheet_, 1, 0);
    return true;
  }
  bool page(Page&&) override { return true; }
  bool sheetRow(SheetRow&& r) override {
    const lxw_row_t row = ++row_;
    const bool strong = r.kind != SheetRowKind::kDetail;
    for (size_t c = 0; c < r.cells.size(); ++c) {
      const runtime::Value& v = r.cells[c];
      const lxw_col_t col = static_cast<lxw_col_t>(c);
      lxw_error e = LXW_NO_ERROR;
      switch (v.kind()) {
        case runtime::Value::Kind::Number: {
          const std::string& f = c < r.formats.size() && !r.formats[c].empty() ? r.formats[c]
                                 : c < columnFormats_.size()                   ? columnFormats_[c]
                                                                               : std::string();
          e = worksheet_write_number(sheet_, row, col, v.number(), format(f, strong));
          break;
        }
        case runtime::Value::Kind::Date:
          if (!v.date().isBlank()) {
            lxw_datetime dt = {v.date().year(), v.date().month(), v.date().day(), 0, 0, 0};
            e = worksheet_write_datetime(sheet_, row, col, &dt, strong ? boldDate_ : date_);
          }
          break;
        case runtime::Value::Kind::Logic:
          e = worksheet_write_boolean(sheet_, row, col, v.logic(), strong ? bold_ : nullptr);
          break;
        case runtime::Value::Kind::Text:
          if (!v.text().empty())
            e = worksheet_write_string(sheet_, row, col, CellText(v).c_str(), strong ? bold_ : nullptr);
          // Headings and totals may run over the next cells, as on the page.
          if (c < widths_.size() && !strong)
            widths_[c] = std::max(widths_[c], std::min<size_t>(runtime::Utf8Length(v.text()) + 1, 60));
          break;
        default:
          break;
      }
      if (!ok(e)) return false;
    }
    return true;
  }

  // Sets the column widths; call before closing the workbook.
  void finish() {
    if (!sheet_) return;
    for (size_t c = 0; c < widths_.size(); ++c) {
      worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                           static_cast<double>(widths_[c]), nullptr);
    }
  }
  lxw_error error() const { return error_; }

 private:
  bool ok(lxw_error e) { return e == LXW_NO_ERROR || fail(e); }
  bool fail(lxw_error e) {
    error_ = e;
    return false;
  }
  lxw_format* format(const std::string& f, bool strong) {
    if (f.empty() && !strong) return nullptr;
    const std::string key = (strong ? "b:" : "n:") + f;
    auto it = formats_.find(key);
    if (it != formats_.end()) return it->second;
    lxw_format* fmt = workbook_add_format(book_);
    if (!f.empty()) format_set_num_format(fmt, f.c_str());
    if (strong) format_set_bold(fmt);
    return formats_[key] = fmt;
  }

  lxw_workbook* book_;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* bold_;
  lxw_format* date_;
  lxw_format* boldDate_;
  std::vector<std::string> columnFormats_;
  std::map<std::string, lxw_format*> formats_;
  std::vector<size_t> widths_;
  lxw_row_t row_ = 0;
  lxw_error error_ = LXW_NO_ERROR;
};

}  // namespace

Status WriteSpreadsheet(const DocumentSource& source, const std::string& path) {
  // The finished workbook is renamed over the target: never over a device
  // or anything but a plain file.
  if (!os::WritableAsFile(path)) return Status::Error(os::kNotAFile + path);
  const QFileInfo target(QString::fromStdString(path));
  // Reserve a name beside the target; the workbook writes it and takes its place.
  QTemporaryFile reserved(target.absolutePath() + "/.xlsx-XXXXXX");
  if (!reserved.open()) return Status::Error("Cannot write " + path + ": " + reserved.errorString().toStdString());
  const std::string temp = reserved.fileName().toStdString();
  // The workbook creates the file itself, with the usual permissions.
  reserved.close();
  reserved.remove();

  // The workbook's own scratch files go beside the target too, not to a
  // /tmp that may be held in memory.
  std::string scratch = target.absolutePath().toStdString();
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = scratch.data();
  lxw_workbook* book = workbook_new_opt(temp.c_str(), &options);
  if (!book) return Status::Error("Cannot write " + path + ": the workbook could not be created");
  SheetSink sink(book);
  const bool complete = source(sink);
  sink.finish();
  lxw_error error = sink.error();
  const lxw_error closed = workbook_close(book);
  if (error == LXW_NO_ERROR) error = closed;
  if (error != LXW_NO_ERROR || !complete) {
    std::remove(temp.c_str());
    return Status::Error("Cannot write " + path + ": " +
                         (error != LXW_NO_ERROR ? lxw_strerror(error) : "the report stopped"));
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return Status::Error("Cannot write " + path + ": the finished file could not be put in place");
  }
  return Status::Ok();
}

Status WriteSpreadsheet(const Document& doc, const std::string& path) { return WriteSpreadsheet(SourceOf(doc), path); }

}  // namespace report
