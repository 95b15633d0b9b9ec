#include "didodevo/data/settings/structure_check.h"

#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/glob_set.h"

namespace didodevo {

namespace {
xbase::Status DescribedFields(peldll::TableObject& table) {
  // Only in use elsewhere (a Re-index or a Pack holds each table in turn):
  // not unsound, and said so.
  if (pel3dll::HeldExclusively(table)) return xbase::Status(xbase::Code::kLocked, pel3dll::NotOpenText(table));
  // Missing from a folder that must have it: named, with what mends it.
  if (table.table().missingFromFolder()) return xbase::Status(xbase::Code::kNotFound, pel3dll::NotOpenText(table));
  if (!table.isOpen()) {
    return table.status().ok() ? xbase::Status(xbase::Code::kNotOpen, table.cName + " Is Not Open") : table.status();
  }
  for (const peldll::FieldDescEntry& entry : table.FieldDesc()) {
    if (table.fieldPos(entry.symbol) == 0) {
      return xbase::Status(xbase::Code::kCorrupt, table.cName + " Lacks The Column " + entry.name +
                                                      " - Run \"glass-setup --repair " + table.cDBFPath + "\"");
    }
  }
  return xbase::Status::Ok();
}
}  // namespace

xbase::Status CheckSettingsFields(GCP* gcp, GLASS* glass) {
  xbase::Status s;
  if (gcp) s = DescribedFields(*gcp);
  if (s.ok() && glass) s = DescribedFields(*glass);
  return s;
}

xbase::Status CheckGcpFields(GCP* gcp, GLASS* glass) {
  xbase::Status s = CheckSettingsFields(gcp, glass);
  if (!s.ok()) return s;
  peldll::GlobSet globSet;
  s = DescribedFields(globSet);
  globSet.close();
  return s;
}

bool CHECKGCPFIELDS(GCP* gcp, GLASS* glass) { return CheckGcpFields(gcp, glass).ok(); }

}  // namespace didodevo
