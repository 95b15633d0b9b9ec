#pragma once
// The result of an engine operation: ok, or an error code with a message
// that names the file and what went wrong. Failures the caller expects
// (a lock held elsewhere, a missing file, a damaged header) are statuses,
// never exceptions.
#include <string>
#include <utility>

namespace xbase {

enum class Code {
  kOk = 0,
  kNotOpen,          // the object has no open table
  kNotFound,         // file, field, tag or key absent
  kIo,               // the operating system refused a read, write or open
  kCorrupt,          // a file's contents break its format
  kLocked,           // a lock or share mode is held by someone else
  kNotLocked,        // a change needs a record or file lock first
  kReadOnly,         // opened read-only
  kNeedsExclusive,   // the operation needs an exclusive open (or the file lock)
  kInvalidArgument,  // a value of the wrong type, a position out of range
  kOverflow,         // a value too wide for its field
  kExpression,       // an expression text does not compile or evaluate
  kNotSupported,     // a format feature this engine does not handle
  kExists,           // a file to be created is there already
  kTruncated,        // a text longer than its field: stored cut to the width all the same
};

class Status {
 public:
  Status() = default;  // ok
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}
  static Status Ok() { return Status(); }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  // Human text: what failed and on which file; empty when ok.
  const std::string& message() const { return message_; }
  // A short caption for the code ("Lock error", "File error", ...); empty when ok.
  const char* caption() const { return CodeCaption(code_); }

  static const char* CodeCaption(Code code);

 private:
  Code code_ = Code::kOk;
  std::string message_;
};

}  // namespace xbase
