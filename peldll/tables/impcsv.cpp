#include "peldll/tables/impcsv.h"

#include "platform/os/file_spec.h"

namespace peldll {

const TableDesc& impcsv::Description() {
  static const TableDesc desc = MakeTableDesc(
      {.className = "impcsv", .file = "impcsv.dbf", .folder = Folder::Report, .shared = false, .order = 0}, impcsvColumns(), impcsvIndexes());
  return desc;
}

xbase::Status impcsv::AppendDelimited(const std::string& path) {
  return table().appendDelimited(os::MapPath(path));
}

}  // namespace peldll
