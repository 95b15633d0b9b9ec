#pragma once
// AddUnique: the add of one record whose key must stay unique (one code per
// client, item and reference), for the forms and writers that add such a
// record. The look-up and the append run under the table's file lock, so
// two workstations adding the same key at once leave one row:
//
//   xbase::Status st = peldll::AddUnique(codes,
//       [&] { return Clash(codes, key); },         // ok, or the refusal
//       [&](pel3dll::RecordEdit& edit) { edit.put("REFERENCE", key); });
//
// clash runs first, under the file lock; a status other than ok is the
// refusal, with nothing written. Then a record is appended (a RecordEdit),
// fill puts its values, and the commit writes it and releases the record
// and the file. Whatever fails leaves no record behind and nothing locked.
#include <functional>

#include "helpers/pel3dll/record_edit.h"
#include "platform/xbase/status.h"

namespace peldll {

// Ok when the record was added (the table then stands on it); else kLocked
// with the system's file-lock text (or its append text), the clash's
// status, or the reason the record could not be written.
xbase::Status AddUnique(const pel3dll::TableRef& table, const std::function<xbase::Status()>& clash,
                        const std::function<void(pel3dll::RecordEdit&)>& fill);

}  // namespace peldll
