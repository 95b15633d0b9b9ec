#pragma once
// The one record of a settings table. GCP and GLASS each hold exactly one
// record; every setting and every counter is read from it and written to it,
// so a data folder is ready only when both have theirs. A table without it
// would silently give blank settings and no numbers.
#include <span>

#include "peldll/tables/column_row.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "platform/xbase/table.h"
#include "platform/xbase/status.h"

namespace didodevo {

// Ok when the open table has a record that is not deleted; the table then
// stands on its first record. Otherwise kNotOpen, or kNotFound with a
// message that names the file and the repair, e.g.
// "GCP.dbf Holds No Settings Record - Run \"glass-setup --repair /data/\"",
// or kCorrupt when the file's last record is cut short (the repair recovers
// it) or its header counts records the file does not hold.
xbase::Status CheckSettingsRecord(xbase::Table& table);

// The damage CheckSettingsRecord reports from the file itself (a last
// record cut short, a header counting records the file lacks), or ok.
xbase::Status FileDamage(const xbase::Table& table);

// Start-up's check of the two settings tables as it has opened them, GCP
// first: the first failure, or ok. A table that did not open gives the
// engine's reason with the file's name and what to do.
xbase::Status CheckSettingsRecords(GCP& gcp, GLASS& glass);

// Gives a settings table its record: under the file lock, when it still has
// none, recalls a deleted first record or else appends one with the values
// of a new installation (InitialValue of each row). Ok when the table has
// its record afterwards, also when it had one already. Refuses (FileDamage,
// nothing written) a file whose record is cut short or whose header counts
// records it lacks.
// REQUIRES: the table is open.
xbase::Status AddSettingsRecord(xbase::Table& table, std::span<const peldll::ColumnRow> rows);

}  // namespace didodevo
