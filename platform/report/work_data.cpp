#include "platform/report/work_data.h"

#include <cstring>

#include "platform/os/path_resolve.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace report {

int SourceRows::fieldIndex(std::string_view name) const {
  const std::string upper = runtime::Upper(runtime::AllTrim(name));
  for (size_t i = 0; i < fields.size(); ++i) {
    if (runtime::Upper(fields[i].name) == upper) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// Field encoding: a kind byte, then a double (number), an int32 (date),
// a byte (logical), a length and the bytes (text), or an index into odd_.
enum Packed : char { kNil, kFalse, kTrue, kNumber, kDate, kText, kOdd };

template <class T>
void Put(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
T Get(const char*& at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  at += sizeof v;
  return v;
}

}  // namespace

void SourceRows::append(const std::vector<runtime::Value>& row) {
  starts_.push_back(packed_.size());
  for (const runtime::Value& v : row) {
    switch (v.kind()) {
      case runtime::Value::Kind::Nil:
        packed_ += kNil;
        break;
      case runtime::Value::Kind::Logic:
        packed_ += v.logic() ? kTrue : kFalse;
        break;
      case runtime::Value::Kind::Number:
        packed_ += kNumber;
        Put(packed_, v.number());
        break;
      case runtime::Value::Kind::Date:
        packed_ += kDate;
        Put(packed_, v.date().julian());
        break;
      case runtime::Value::Kind::Text:
        packed_ += kText;
        Put(packed_, static_cast<uint32_t>(v.text().size()));
        packed_ += v.text();
        break;
      default:
        packed_ += kOdd;
        Put(packed_, static_cast<uint32_t>(odd_.size()));
        odd_.push_back(v);
        break;
    }
  }
}

runtime::Value SourceRows::value(int f) const {
  if (f < 0 || f >= static_cast<int>(fields.size())) return runtime::Value();
  if (current < 0 || current >= static_cast<int>(size())) return BlankOf(fields[f]);
  const char* at = packed_.data() + starts_[static_cast<size_t>(current)];
  for (int i = 0;; ++i) {
    const char kind = *at++;
    switch (kind) {
      case kNil:
        if (i == f) return runtime::Value();
        break;
      case kFalse:
      case kTrue:
        if (i == f) return runtime::Value(kind == kTrue);
        break;
      case kNumber: {
        const double n = Get<double>(at);
        if (i == f) return runtime::Value(n);
        break;
      }
      case kDate: {
        const int32_t jd = Get<int32_t>(at);
        if (i == f) return runtime::Value(runtime::Date(jd));
        break;
      }
      case kText: {
        const uint32_t n = Get<uint32_t>(at);
        if (i == f) return runtime::Value(std::string(at, n));
        at += n;
        break;
      }
      default: {
        const uint32_t k = Get<uint32_t>(at);
        if (i == f) return odd_[k];
        break;
      }
    }
  }
}

runtime::Value BlankOf(const xbase::FieldSpec& field) {
  switch (field.type) {
    case 'C':
      return runtime::Value(std::string(static_cast<size_t>(field.length), ' '));
    case 'N':
      return runtime::Value(0.0);
    case 'D':
      return runtime::Value(runtime::Date());
    case 'L':
      return runtime::Value(false);
    default:
      return runtime::Value(std::string());
  }
}

Status LoadSourceRows(const Source& source, const std::string& layoutName, const std::string& folder, SourceRows* out) {
  const std::string where = "Layout \"" + layoutName + "\": source " + source.alias + ": ";
  *out = SourceRows();
  out->def = &source;
  // Only the file name counts: a layout names a work table, never a place.
  std::string file = source.file;
  const size_t slash = file.find_last_of("/\\");
  if (slash != std::string::npos) file = file.substr(slash + 1);
  std::string dir = folder.empty() ? "." : folder;
  if (dir.back() != '/') dir += '/';
  const std::string path = os::ResolvePath(dir + file);
  if (path.empty()) {
    return Status(platform::Code::kNotFound, where + "work table \"" + source.file + "\" not found in " + folder);
  }

  xbase::Table table;
  xbase::OpenOptions options;
  options.shared = true;
  options.readOnly = true;
  options.structuralIndex = !source.order.empty();
  if (xbase::Status s = table.open(path, options); !s.ok()) {
    // The engine's code stays: a table another workstation holds is kLocked.
    return Status(s.code(), where + "work table \"" + source.file + "\" cannot be opened: " + s.message());
  }
  if (!source.order.empty() && !table.setOrder(source.order)) {
    return Status(platform::Code::kNotFound,
                  where + "work table \"" + source.file + "\" has no index tag \"" + source.order + "\"");
  }
  out->path = path;
  out->fields = table.fields();
  const int n = table.fieldCount();
  std::vector<runtime::Value> row;
  row.reserve(static_cast<size_t>(n));
  for (table.goTop(); !table.eof(); table.skip(1)) {
    row.clear();
    for (int f = 1; f <= n; ++f) row.push_back(table.fieldGet(f));
    out->append(row);
    out->recnos.push_back(table.recNo());
  }
  out->shrink();
  // A read that failed half-way would print a part of the table.
  const xbase::Code code = table.status().code();
  if (code == xbase::Code::kCorrupt || code == xbase::Code::kIo) {
    return Status(code, where + "work table \"" + source.file + "\" cannot be read: " + table.status().message());
  }
  return Status::Ok();
}

}  // namespace report
