#include "didodevo/data/settings/structure_check.h"

#include "peldll/tables/glob_set.h"

namespace didodevo {

namespace {
bool HasDescribedFields(peldll::TableObject& table) {
  for (const peldll::FieldDescEntry& entry : table.FieldDesc()) {
    if (table.fieldPos(entry.symbol) == 0) return false;
  }
  return true;
}
}  // namespace

bool CHECKGCPFIELDS(GCP* gcp, GLASS* glass) {
  if (gcp && !HasDescribedFields(*gcp)) return false;
  if (glass && !HasDescribedFields(*glass)) return false;
  peldll::GlobSet globSet;
  bool sound = HasDescribedFields(globSet);
  globSet.close();
  return sound;
}

}  // namespace didodevo
