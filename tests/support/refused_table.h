#pragma once
// Every record write into one table's file refused, as a full disk would
// refuse it, until the guard goes out of scope.
#include <string>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/write_hook.h"

namespace glass_testing {

class RefusedTable {
 public:
  // file: the table's file name, any letter case ("OEHIST.DBF").
  explicit RefusedTable(const std::string& file) {
    const std::string name = runtime::Upper(file);
    xbase::SetWriteHook([name](xbase::WriteKind kind, const std::string& path) {
      const bool hit = kind == xbase::WriteKind::kRecord && runtime::Upper(path).find(name) != std::string::npos;
      return hit ? xbase::Status(xbase::Code::kIo, "Disk Full") : xbase::Status::Ok();
    });
  }
  // What the test does next is a new command.
  ~RefusedTable() {
    xbase::SetWriteHook({});
    xbase::ClearReadFailures();
  }
  RefusedTable(const RefusedTable&) = delete;
  RefusedTable& operator=(const RefusedTable&) = delete;
};

}  // namespace glass_testing
