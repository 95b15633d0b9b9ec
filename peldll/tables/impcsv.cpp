#include "peldll/tables/impcsv.h"

#include "platform/os/file_spec.h"

namespace peldll {

xbase::Status impcsv::AppendDelimited(const std::string& path) { return table().appendDelimited(os::MapPath(path)); }

}  // namespace peldll
