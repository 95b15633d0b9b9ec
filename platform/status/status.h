#pragma once
// The result of a platform operation, one type for every layer (the table
// engine, the report kit, ...): ok, or an error code with a message for the
// user that names what failed and on which file, layout or element.
// Failures the caller expects (a lock held elsewhere, a missing file, a
// layout that does not parse) are statuses, never exceptions.
#include <string>
#include <utility>

namespace platform {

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
  kFailed,           // any other failure; the message says what it was
  kTruncated,        // a text longer than its field: stored cut to the width all the same
};

class Status {
 public:
  Status() = default;  // ok
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}
  static Status Ok() { return Status(); }
  // A failure that only its message describes (kFailed).
  static Status Error(std::string message) { return Status(Code::kFailed, std::move(message)); }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  // Human text: what failed and where; empty when ok.
  const std::string& message() const { return message_; }
  // A short caption for the code ("Lock error", "File error", ...); empty when ok.
  const char* caption() const { return CodeCaption(code_); }

  static constexpr const char* CodeCaption(Code code) {
    switch (code) {
      case Code::kOk:
        return "";
      case Code::kNotOpen:
        return "Table not open";
      case Code::kNotFound:
        return "Not found";
      case Code::kIo:
        return "File error";
      case Code::kCorrupt:
        return "Damaged file";
      case Code::kLocked:
        return "Lock error";
      case Code::kNotLocked:
        return "Lock required";
      case Code::kReadOnly:
        return "Read-only table";
      case Code::kNeedsExclusive:
        return "Exclusive use required";
      case Code::kInvalidArgument:
        return "Invalid argument";
      case Code::kOverflow:
        return "Value too wide";
      case Code::kExpression:
        return "Expression error";
      case Code::kNotSupported:
        return "Not supported";
      case Code::kExists:
        return "File exists";
      case Code::kFailed:
        return "Error";
      case Code::kTruncated:
        return "Text cut";
    }
    return "Error";
  }

 private:
  Code code_ = Code::kOk;
  std::string message_;
};

}  // namespace platform
