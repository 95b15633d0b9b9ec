/*
 * Keeps the registered tables in one vector, in registration order, and searches it from the
 * front. Add admits an entry only when neither its class name nor its file is taken, so Find has
 * at most one match. InFolder hands out copies, while Find points into the vector, so a later Add
 * can leave that pointer dangling: finish registering before keeping one.
 */
#include "peldll/tables/table_registry.h"

#include "helpers/pel3dll/log_file.h"
#include "peldll/tables/file_name.h"
#include "platform/runtime/symbol.h"

namespace peldll {

namespace {
// Both names go through GetcNameRule first, so two spellings that the rule turns into one file
// name count as the same file.
bool SameFile(const TableDesc& a, const TableDesc& b) {
  return a.folder == b.folder && runtime::SameName(GetcNameRule(a.file), GetcNameRule(b.file));
}
}  // namespace

bool TableRegistry::Add(const RegisteredTable& table) {
  const TableDesc& desc = table.description();
  for (const RegisteredTable& known : tables_) {
    const TableDesc& there = known.description();
    if (runtime::SameName(there.className, desc.className) || SameFile(there, desc)) {
      pel3dll::LogMessage("Table " + std::string(desc.className) + " (" + GetcNameRule(desc.file) + ") refused: " +
                          std::string(there.className) + " (" + GetcNameRule(there.file) + ") is registered already");
      return false;
    }
  }
  tables_.push_back(table);
  return true;
}

std::vector<RegisteredTable> TableRegistry::InFolder(Folder folder) const {
  std::vector<RegisteredTable> out;
  for (const RegisteredTable& t : tables_) {
    if (t.description().folder == folder) out.push_back(t);
  }
  return out;
}

const RegisteredTable* TableRegistry::Find(std::string_view className) const {
  for (const RegisteredTable& t : tables_) {
    if (runtime::SameName(t.description().className, className)) return &t;
  }
  return nullptr;
}

}  // namespace peldll
