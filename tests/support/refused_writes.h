#pragma once
// The writes into one table's files (rows, index and memo) refused as a
// full disk refuses them, after the first `passed` went through, until the
// guard goes out of scope; a negative `passed` refuses none.
#include <memory>
#include <string>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/write_hook.h"

namespace glass_testing {

class RefusedWrites {
 public:
  // file: the table's file name without its extension, any letter case.
  RefusedWrites(const std::string& file, int passed) : count_(std::make_shared<int>(0)) {
    if (passed < 0) return;
    const std::string name = "/" + runtime::Upper(file) + ".";
    xbase::SetWriteHook([name, passed, count = count_](xbase::WriteKind, const std::string& path) {
      if (runtime::Upper(path).find(name) == std::string::npos) return xbase::Status::Ok();
      return ++*count > passed ? xbase::Status(xbase::Code::kIo, "No Space Left On Device") : xbase::Status::Ok();
    });
  }
  // What the test does next is a new command.
  ~RefusedWrites() {
    xbase::SetWriteHook({});
    xbase::ClearReadFailures();
  }
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;
  // The writes into the table asked for so far.
  int asked() const { return *count_; }

 private:
  std::shared_ptr<int> count_;
};

}  // namespace glass_testing
