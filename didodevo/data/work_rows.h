#pragma once
// The writes of one document or label into its work tables. The first
// refused write is kept and the rest are skipped: a document with a line or
// a column short is told and not printed, never printed short.
#include <string>
#include <string_view>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo {

class WorkRows {
 public:
  // A new blank row; false once a write was refused.
  bool append(xbase::Table& t) { return ok() && keep(t.append(), t); }
  // The current row's column; a column the table lacks is left out (the
  // layouts read what their table holds).
  bool put(xbase::DataServer& t, int pos, const runtime::Value& v) { return ok() && keep(t.fieldPut(pos, v), t); }
  bool put(xbase::DataServer& t, std::string_view column, const runtime::Value& v) {
    const int pos = t.fieldPos(column);
    return pos == 0 || put(t, pos, v);
  }
  // A text cut to its column, as the work tables store it.
  bool text(xbase::DataServer& t, std::string_view column, const std::string& text) {
    const int pos = t.fieldPos(column);
    if (pos == 0) return true;
    const xbase::FieldSpec& f = t.field(pos);
    return put(t, pos, runtime::Value(f.type == 'C' ? runtime::Left(text, f.length) : text));
  }
  // The table's rows written to its file; told even after an earlier refusal
  // (the first one is kept).
  bool commit(xbase::Table& t) {
    const xbase::Status s = t.commit();
    if (!s.ok() && refusal_.empty()) refusal_ = s.message().empty() ? "Write Failed" : s.message();
    return s.ok();
  }

  bool ok() const { return refusal_.empty(); }
  // Why the first refused write was refused; empty while none was.
  const std::string& refusal() const { return refusal_; }

 private:
  bool keep(bool done, xbase::DataServer& t) {
    if (!done && refusal_.empty()) refusal_ = t.status().message().empty() ? "Write Failed" : t.status().message();
    return done;
  }
  std::string refusal_;
};

}  // namespace didodevo
