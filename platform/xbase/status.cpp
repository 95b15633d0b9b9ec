#include "platform/xbase/status.h"

namespace xbase {

const char* Status::CodeCaption(Code code) {
  switch (code) {
    case Code::kOk: return "";
    case Code::kNotOpen: return "Table not open";
    case Code::kNotFound: return "Not found";
    case Code::kIo: return "File error";
    case Code::kCorrupt: return "Damaged file";
    case Code::kLocked: return "Lock error";
    case Code::kNotLocked: return "Lock required";
    case Code::kReadOnly: return "Read-only table";
    case Code::kNeedsExclusive: return "Exclusive use required";
    case Code::kInvalidArgument: return "Invalid argument";
    case Code::kOverflow: return "Value too wide";
    case Code::kExpression: return "Expression error";
    case Code::kNotSupported: return "Not supported";
    case Code::kExists: return "File exists";
    case Code::kTruncated: return "Text cut";
  }
  return "Error";
}

}  // namespace xbase
