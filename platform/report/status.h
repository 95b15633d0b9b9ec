#pragma once
// The result of a report-kit operation: ok, or a message for the user that
// names the layout, the element and the fault. Expected failures (a layout
// that does not parse, a missing work table, a printer that is not there)
// are statuses, never exceptions.
#include <string>
#include <utility>

namespace report {

class Status {
 public:
  Status() = default;  // ok
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message)); }

  bool ok() const { return !failed_; }
  const std::string& message() const { return message_; }

 private:
  explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}

  bool failed_ = false;
  std::string message_;
};

}  // namespace report
