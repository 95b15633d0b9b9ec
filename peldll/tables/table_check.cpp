#include "peldll/tables/table_check.h"

#include "platform/os/file_spec.h"
#include "platform/xbase/table.h"

namespace peldll {

std::vector<xbase::Status> CheckTables(const TableRegistry& tables, const std::string& folder) {
  std::vector<xbase::Status> faults;
  for (const RegisteredTable& t : tables.InFolder(Folder::Data)) {
    const xbase::TableSpec spec = t.description().Spec();
    const std::string path = os::FindFileNoCase(os::WithSeparator(folder) + spec.file);
    if (path.empty()) {
      faults.emplace_back(xbase::Code::kNotFound, "Missing " + os::WithSeparator(folder) + spec.file);
      continue;
    }
    xbase::Table table;
    xbase::OpenOptions options;
    options.readOnly = true;
    xbase::Status status = table.open(path, options);
    if (status.ok()) status = table.checkStructure(spec);
    table.close();
    if (!status.ok()) faults.push_back(status);
  }
  return faults;
}

}  // namespace peldll
