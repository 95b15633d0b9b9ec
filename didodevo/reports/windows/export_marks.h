#pragma once
// What the accounting exports share as they write their file: the data
// folder's export turn, the keys of the listed rows and the rows left out
// for being marked exported on another workstation meanwhile.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/reports/export_turn.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/reports/report_centre.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::reports {

// write() while the export turn of file is held; a turn refused (told)
// closes fd and removes the file w was writing. Returns what write() did.
inline int UnderExportTurn(peldll::ReportCentre& w, const std::string& file, int fd,
                           const std::function<int()>& write) {
  const ExportTurn turn(file);
  if (!turn.held()) {
    w.DiscardExport(fd);
    return 0;
  }
  return write();
}

// The number in column of each row of the work table (a text column read
// as its number), 0 for a row no longer there; the table left at its top.
inline std::vector<double> RowKeys(xbase::MemTable& t, const std::vector<uint32_t>& rows, const char* column) {
  const int at = t.fieldPos(column);
  std::vector<double> keys;
  for (const uint32_t r : rows) {
    double key = 0;
    if (at > 0 && t.goTo(r)) {
      const runtime::Value v = t.fieldGet(at);
      key = v.isNumber() ? v.number() : runtime::Val(runtime::AllTrim(v.text()));
    }
    keys.push_back(key);
  }
  t.goTop();
  return keys;
}

// Takes out of rows those whose key (keys, row for row) is marked, told as
// "<n> <what> Left Out - Exported On Another Workstation Meanwhile: a, b".
inline void LeaveOutMarked(std::vector<uint32_t>& rows, const std::vector<double>& keys,
                           const std::vector<double>& marked, const std::string& what) {
  if (marked.empty()) return;
  std::vector<uint32_t> still;
  for (size_t i = 0; i < rows.size(); ++i)
    if (std::find(marked.begin(), marked.end(), keys[i]) == marked.end()) still.push_back(rows[i]);
  std::string list;
  for (const double n : marked) list += (list.empty() ? "" : ", ") + runtime::NTrim(n);
  pel2dll::WarningMessage(std::to_string(marked.size()) + " " + what +
                          " Left Out - Exported On Another Workstation Meanwhile: " + list);
  rows = std::move(still);
}

}  // namespace didodevo::reports
