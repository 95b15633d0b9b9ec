// Table: bulk commands: append from another table, append from delimited
// text, copy to delimited text and to SDF. Delimited and SDF files hold the
// table's own code page, byte for byte, as other xBase engines write them.
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/os/path_resolve.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/delimited_line.h"
#include "platform/xbase/delimited_text.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"

namespace xbase {

namespace {

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

// A value of another table's field made fit for field `to`.
runtime::Value ConvertFor(const FieldSpec& to, const runtime::Value& v) {
  switch (to.type) {
    case 'C':
    case 'M':
      if (v.isText()) return v;
      if (v.isNumber()) return runtime::Value(runtime::NTrim(v.number()));
      if (v.isDate()) return runtime::Value(runtime::DTOS(v.date()));
      if (v.isLogic()) return runtime::Value(v.logic() ? "T" : "F");
      return runtime::Value(std::string());
    case 'N':
    case 'F':
    case 'I':
    case 'B':
      if (v.isNumber()) return v;
      if (v.isText()) return runtime::Value(runtime::Val(v.text()));
      if (v.isLogic()) return runtime::Value(v.logic() ? 1.0 : 0.0);
      return runtime::Value(0.0);
    case 'D':
      if (v.isDate()) return v;
      if (v.isText()) {
        const std::string t = runtime::AllTrim(v.text());
        // Digits alone are read as a YYYYMMDD date, so "20240131" goes to STOD, while "01/31/2024"
        // has a slash and goes to CTOD. Empty text holds no other character either, and so takes
        // the STOD way.
        return runtime::Value(t.find_first_not_of("0123456789") == std::string::npos ? runtime::STOD(t)
                                                                                     : runtime::CTOD(t));
      }
      return runtime::Value(runtime::Date());
    case 'L':
      if (v.isLogic()) return v;
      if (v.isText()) {
        const std::string t = runtime::AllTrim(v.text());
        return runtime::Value(!t.empty() && (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y'));
      }
      if (v.isNumber()) return runtime::Value(v.number() != 0.0);
      return runtime::Value(false);
    default:
      return v;
  }
}

// Leading blanks are skipped, then only the first character counts: "  yes" is true, while "F",
// "1" and an all-blank text are false. It serves both incoming text and the stored byte of a
// logical field.
bool Truthy(std::string_view t) {
  const size_t at = t.find_first_not_of(' ');
  return at != std::string_view::npos && (t[at] == 'T' || t[at] == 't' || t[at] == 'Y' || t[at] == 'y');
}

}  // namespace

// Fields are paired by name, not position; a field the source lacks keeps what append(false) gave
// it. There is no rollback: on an error, the rows already appended stay in the table and the
// returned status tells which record stopped the run.
Status Table::appendFrom(const std::string& path) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (!m.holdsFileOrExclusive()) {
    m.status =
        Status(Code::kNeedsExclusive, "appending from another table needs \"" + m.path + "\" exclusive or locked");
    return m.status;
  }
  Table src;
  OpenOptions o;
  o.readOnly = true;
  o.structuralIndex = false;
  Status s = src.open(path, o);
  if (!s.ok()) {
    m.status = s;
    return s;
  }
  std::vector<std::pair<int, int>> map;  // ours, theirs
  for (int i = 1; i <= fieldCount(); ++i) {
    // Field positions count from 1 and 0 or less means no such field, whereas m.fields counts from
    // 0, hence the i - 1 here and the ours - 1 below.
    const int j = src.fieldPos(m.fields[static_cast<size_t>(i - 1)].name);
    if (j > 0) map.emplace_back(i, j);
  }
  // Quiet stays on for the whole loop and must be switched off on every way out. That is why
  // failures inside the loop break instead of returning.
  m.quiet = true;
  const uint32_t n = src.recCount();
  for (uint32_t r = 1; r <= n && s.ok(); ++r) {
    src.goTo(r);
    const bool gone = src.deleted();
    // With deleted records hidden, they are not copied at all. Otherwise the row is copied and
    // then marked deleted again below, once its fields are in.
    if (gone && DeletedHidden()) continue;
    if (!append(false)) {
      s = m.status;
      break;
    }
    for (const auto& [ours, theirs] : map) {
      const runtime::Value v = ConvertFor(m.fields[static_cast<size_t>(ours - 1)], src.fieldGet(theirs));
      if (!fieldPut(ours, v) && m.status.code() != Code::kTruncated) {  // cut to the width, as documented
        s = Status(m.status.code(),
                   m.status.message() + " (record " + std::to_string(r) + " of \"" + src.path() + "\")");
        break;
      }
    }
    if (s.ok() && gone && !deleteRecord()) s = m.status;
    // The new record is flushed even when one of its fields failed, but the first error wins: the
    // flush result is taken only if nothing went wrong before.
    Status f = m.flush();
    if (s.ok()) s = f;
  }
  m.quiet = false;
  goTop();
  m.tell(kNotifyFileChange);
  // Stored last, so that whatever goTop or the notification leaves in the status gives way to the
  // result of the append.
  m.status = s;
  return s;
}

Status Table::appendDelimited(const std::string& path) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (!m.holdsFileOrExclusive()) {
    m.status = Status(Code::kNeedsExclusive, "appending text needs \"" + m.path + "\" exclusive or locked");
    return m.status;
  }
  // The whole file is read, and refused, before its first row goes in;
  // its rows are not kept but read again as they go in.
  std::string bytes;
  if (const Status read = ReadDelimitedBytes(path, &bytes); !read.ok()) {
    m.status = read;
    return m.status;
  }
  // Values are matched to fields by position with memos not counted. In a table of C, M and N
  // fields, the second value of a line goes to the N field. CopyOut skips memos too, so the
  // positions agree with its output.
  std::vector<int> targets;  // field indexes, memos left out
  for (size_t i = 0; i < m.fields.size(); ++i)
    if (m.fields[i].type != 'M') targets.push_back(static_cast<int>(i));
  // A text the table's code page cannot hold would be stored with '?' in
  // place of its letters: refused by its line, as the reader refuses.
  std::string unheld;
  std::string refused = ForEachDelimitedRow(bytes, m.codePage, [&](DelimitedRow&& row) {
    // The shorter of the two lists sets the limit: surplus values on a line are ignored, and
    // fields beyond the last value stay as append left them.
    for (size_t k = 0; k < row.values.size() && k < targets.size(); ++k) {
      if (m.fields[static_cast<size_t>(targets[k])].type != 'C' || Representable(row.values[k], m.codePage)) continue;
      unheld =
          "Line " + std::to_string(row.line) + ": \"" + row.values[k] + "\" holds a character the table cannot hold";
      return false;
    }
    return true;
  });
  // The reader's own refusal comes first; the unheld text is used only when the reader reported
  // nothing. Either way no row has been appended yet.
  if (refused.empty()) refused = std::move(unheld);
  if (!refused.empty()) {
    m.status = Status(Code::kInvalidArgument, std::move(refused));
    return m.status;
  }
  Status s;
  // From here on rows are really added. The second pass goes over the same bytes with the same
  // code page, so its return value is dropped and failures travel through s instead.
  m.quiet = true;
  (void)ForEachDelimitedRow(bytes, m.codePage, [&](DelimitedRow&& row) {
    const std::vector<std::string>& values = row.values;
    const uint32_t lineNo = static_cast<uint32_t>(row.line);
    if (!append(false)) {
      s = m.status;
      return false;
    }
    for (size_t k = 0; k < values.size() && k < targets.size() && s.ok(); ++k) {
      const int index = targets[k];
      const FieldSpec& f = m.fields[static_cast<size_t>(index)];
      const std::string& value = values[k];
      Status e;
      switch (f.type) {
        case 'C':
          // UTF-8 stored in the table's code page, cut to the width.
          e = m.putBytes(index, runtime::Value(value));
          if (e.code() == Code::kTruncated) e = Status::Ok();
          break;
        case 'D': {
          const std::string t = runtime::AllTrim(value);
          e = EncodeField(
              f,
              runtime::Value(t.find('/') != std::string::npos || t.find('.') != std::string::npos ? runtime::CTOD(t)
                                                                                                  : runtime::STOD(t)),
              m.rec.data() + m.offsets[static_cast<size_t>(index)]);
          break;
        }
        case 'L':
          e = EncodeField(f, runtime::Value(Truthy(value)), m.rec.data() + m.offsets[static_cast<size_t>(index)]);
          break;
        default:
          // A blank value is encoded as an empty Value, not as the number 0, so a missing number
          // stays distinct from "0" when it is handed to EncodeField.
          e = EncodeField(f, runtime::AllTrim(value).empty() ? runtime::Value() : runtime::Value(runtime::Val(value)),
                          m.rec.data() + m.offsets[static_cast<size_t>(index)]);
          break;
      }
      if (!e.ok()) s = Status(e.code(), e.message() + " (line " + std::to_string(lineNo) + " of \"" + path + "\")");
    }
    Status f = m.flush();
    if (s.ok()) s = f;
    // Returning false ends the pass at the first failing line; the lines before it remain
    // appended.
    return s.ok();
  });
  m.quiet = false;
  goTop();
  m.tell(kNotifyFileChange);
  m.status = s;
  return s;
}

namespace {

// kDelimited quotes character fields and puts commas between values. kSdf writes fields at their
// full width with no separator, so widths of 10 and 5 make a 15-byte row. kCsv uses commas but
// leaves the form of character fields to the caller's writer. Only kCsv lacks the closing 0x1A.
enum class TextForm { kDelimited, kSdf, kCsv };

// columns: the field indexes to write, in order; empty: every field.
// textField (kCsv) writes a text field's trimmed bytes.
Status CopyOut(Table& t, Table::Impl& m, const std::string& path, TextForm form, std::vector<size_t> columns = {},
               const Table::TextFieldWriter& textField = {}) {
  if (!m.checkOpen()) return m.status;
  if (columns.empty()) {
    for (size_t i = 0; i < m.fields.size(); ++i) columns.push_back(i);
  }
  const std::string target = os::ResolveForCreate(path);
  // Binary mode keeps the "\r\n" written below as it is on every platform. Opening empties an
  // existing file at once, so checks that should spare it must come earlier, as the name lookup in
  // copyFields does.
  File out(target.empty() ? nullptr : std::fopen(target.c_str(), "wb"));
  if (!out) return Status(Code::kIo, "\"" + path + "\" cannot be written");
  // Pending changes of the current record are flushed before the walk moves away from it and loads
  // others.
  m.flush();
  m.prepareFilter();
  m.quiet = true;
  Status s;
  std::string line;
  uint32_t r = 0;
  bool on = false;
  if (m.walkFirst(&r)) {
    m.goRecord(r);
    m.cursorSynced = true;
    // False means no further record is left to stand on, which ends the loop. An empty walk
    // therefore still yields a file, holding no rows.
    on = m.settleForward();
  } else {
    m.setEof();
  }
  while (on && s.ok()) {
    s = m.load();
    if (!s.ok()) break;
    line.clear();
    bool first = true;
    for (const size_t i : columns) {
      const FieldSpec& f = m.fields[i];
      if (f.type == 'M') continue;
      std::string_view bytes(m.rec.data() + m.offsets[i], static_cast<size_t>(f.length));
      std::string zero;
      if ((f.type == 'N' || f.type == 'F') && bytes.find_first_not_of(' ') == std::string_view::npos) {
        // A blank number is written as the zero it reads as.
        zero.assign(bytes.size(), ' ');
        EncodeField(f, runtime::Value(0.0), zero.data());
        bytes = zero;
      }
      if (form == TextForm::kSdf) {
        if (f.type == 'L') {
          line.push_back(Truthy(bytes) ? 'T' : 'F');
        } else {
          line.append(bytes);
        }
        continue;
      }
      // A flag is needed because an empty line does not prove that this is the first column: a
      // blank date writes nothing, yet must be followed by its comma, as in ,"AB".
      if (!first) line.push_back(',');
      first = false;
      if (f.type == 'C' && form == TextForm::kCsv) {
        line.append(textField(runtime::Trim(bytes)));
      } else if (f.type == 'C') {
        line.push_back('"');
        line.append(runtime::Trim(bytes));
        line.push_back('"');
      } else if (f.type == 'L') {
        line.push_back(Truthy(bytes) ? 'T' : 'F');
      } else {
        line.append(runtime::AllTrim(bytes));
      }
    }
    line.append("\r\n");
    if (std::fwrite(line.data(), 1, line.size(), out.get()) != line.size()) {
      s = Status(Code::kIo, "\"" + path + "\": write failed");
      break;
    }
    if (!m.walkNext(&r)) break;
    m.goRecord(r);
    m.cursorSynced = true;
    on = m.settleForward();
  }
  // 0x1A is the old DOS end-of-file mark. The explicit fflush matters because buffered bytes may
  // fail only here, and FileCloser drops the result of fclose.
  if (s.ok() && ((form != TextForm::kCsv && std::fputc(0x1A, out.get()) == EOF) || std::fflush(out.get()) != 0))
    s = Status(Code::kIo, "\"" + path + "\": write failed");
  m.quiet = false;
  t.goTop();
  return s;
}

}  // namespace

Status Table::copyDelimited(const std::string& path) {
  Status s = CopyOut(*this, *impl_, path, TextForm::kDelimited);
  // CopyOut hands its result back without storing it, and its goTop may have touched the status,
  // so each caller stores the result afterwards.
  impl_->status = s;
  return s;
}

Status Table::copyDelimited(const std::string& path, const std::vector<std::string>& fields) {
  // The empty writer is what makes copyFields choose the delimited form.
  return copyFields(path, fields, {});
}

Status Table::copyCsv(const std::string& path, const std::vector<std::string>& fields,
                      const TextFieldWriter& textField) {
  // An empty writer must be refused here: copyFields would take it as a request for delimited text
  // and write that instead of CSV.
  if (!textField) {
    impl_->status = Status(Code::kInvalidArgument, "no CSV field writer");
    return impl_->status;
  }
  return copyFields(path, fields, textField);
}

// Columns come out in the order of the names, and a name given twice is written twice. All names
// are looked up before CopyOut opens the target, so an unknown name leaves an existing file
// untouched. An empty list means every field except memos.
Status Table::copyFields(const std::string& path, const std::vector<std::string>& fields,
                         const TextFieldWriter& textField) {
  std::vector<size_t> columns;
  for (const std::string& name : fields) {
    const int pos = fieldPos(name);
    if (pos <= 0) {
      impl_->status = Status(Code::kNotFound, "no field " + name + " to write");
      return impl_->status;
    }
    columns.push_back(static_cast<size_t>(pos - 1));
  }
  Status s =
      CopyOut(*this, *impl_, path, textField ? TextForm::kCsv : TextForm::kDelimited, std::move(columns), textField);
  impl_->status = s;
  return s;
}

Status Table::copySdf(const std::string& path) {
  Status s = CopyOut(*this, *impl_, path, TextForm::kSdf);
  impl_->status = s;
  return s;
}

}  // namespace xbase
