#pragma once
// Start-up's structure check of the settings: every column that the field
// descriptions of GCP, GLASS and the per-user display settings (GlobSet)
// name must be in the open files. Start-up loads no setting unless it holds.
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "platform/xbase/status.h"

namespace didodevo {

// True when each described column of gcp, then glass (either may be null:
// skipped), then of a GlobSet opened from the data folder for the check, is
// found by name. Only presence is tested: not type, width or decimals, nor
// the number of records.
bool CHECKGCPFIELDS(GCP* gcp, GLASS* glass);

// The same check with its reason: the first table that did not open (its
// own status) or the first described column a file lacks, e.g.
// "GLASS.dbf Lacks The Column REMPASS - Run "glass-setup --repair /data/"".
// A table another workstation holds exclusively is kLocked, told as in use
// there (pel3dll::NotOpenText): nothing is wrong with it.
xbase::Status CheckGcpFields(GCP* gcp, GLASS* glass);

// The same check of gcp and glass alone, for a process with no user of its
// own (the portal's program), whose display settings are no one's.
xbase::Status CheckSettingsFields(GCP* gcp, GLASS* glass);

}  // namespace didodevo
