#pragma once
// The writers of the special price tables (live and pending, service and
// stock) keep one row per client and service (product):
// - a new row for a pair that has one is refused;
// - a copy of one client's rows to other clients replaces each target's
//   row of the same service (product), or adds it when there is none;
// - a transfer between the live and the pending table replaces the rows of
//   the clients it moves (one client, or every client that has rows in the
//   source) and leaves every other client's rows alone. It deletes in place
//   under the target's file lock (packing a shared table is left to the
//   data tools) and, on any failure, puts the target's live rows back as
//   they were.
// Rows pass between tables by column name, so the stock pair, whose
// columns stand in another order, copies alike. Every writer here makes
// its changes as changes of several records (helpers/pel3dll/scoped_change.h):
// its own, or the caller's for a new row; a lock it cannot have changes
// nothing and is told in the status with the system's lock text.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/table_object.h"
#include "platform/xbase/status.h"

namespace didodevo::services {

// How a special price table keys its rows.
struct PairRule {
  std::string_view itemColumn;     // "SERVICEREF" or "PRODUCTREF"
  std::string_view tag;            // the tag keyed on client and item
  bool productFirst = false;       // the key is item then client
  std::string_view duplicateText;  // told when a second row is refused
};
// The rule of SPECIALSERVICE, CLISERVP, SPECIALPRICE or PRICEPEN (by the
// table's class name); nullptr for any other table.
const PairRule* PairRuleOf(const peldll::TableObject& table);

// The text told for a second special service row of a client.
inline constexpr std::string_view kDuplicateService = "Duplicate Service Not Permitted";
// The text told for a second special stock row of a client.
inline constexpr std::string_view kDuplicateStock = "Duplicate Stock Item Not Permitted";

// Record number of the live row of a client and item, 0 when none. The
// current order and row are kept.
uint32_t FindPairRow(peldll::TableObject& table, double client, double item);

// Appends a row with CLIENTREF and the item for a pair that has none, in
// the caller's change (helpers/pel3dll/scoped_change.h). The table's file
// lock is taken into the change first and held until the change ends, so
// the look-up, the append and the key are decided under one lock: no other
// workstation adds a row for any pair meanwhile, nor has one pending. On
// success the new row is current and held by the change, its key written;
// the caller writes the rest through the change and commits it (the key
// and the rest reach other workstations together). kExists with the
// duplicate text when the pair has a row (nothing appended); kLocked with
// the system's lock text when the file or the append is refused (the change
// has ended then).
xbase::Status AppendSpecialRow(pel3dll::ScopedChange& change, peldll::TableObject& table, double client, double item);
// What runs at each step AppendSpecialRow takes under its file lock ("looked
// up", "appended", "keyed"): tests interleave two writers there. An empty
// function (the default) does nothing.
using PairStep = std::function<void(const char* step)>;
void SetPairStep(PairStep step);

// Writes every pair whose column the table has into the current row, blank
// values too (so the row becomes the copy), except the columns in `keep`.
// REQUIRES: the row is held (a change of the caller's).
// False, the column named in *failed, on the first value that does not fit.
bool PutWholeRow(peldll::TableObject& table, const peldll::RecordArray& pairs, std::vector<std::string_view> keep,
                 std::string* failed = nullptr);

// Copies each live row of fromClient to every client of toClients (fromClient
// itself skipped): it replaces the target's row of the same item (a second
// row of that pair, left by older versions, is deleted), else it is added
// (AppendSpecialRow). Each row is one change of its own; on a failure the
// rows already copied stay and the status says which client and item
// stopped it.
xbase::Status CopyClientRows(peldll::TableObject& table, double fromClient, const std::vector<double>& toClients);

struct TransferResult {
  xbase::Status status;
  size_t removed = 0;     // target rows replaced (overwritten or deleted)
  size_t copied = 0;      // source rows written
  size_t duplicates = 0;  // source rows left out: a later row of a pair already copied
  bool saved = false;     // a failure came after clients already committed (their counts above)
};
// (rows done, rows in all) while a transfer copies.
//
// A transfer is one change under the target's file lock, committed
// between clients every few hundred rows (a failure then keeps the clients
// committed before it). A source row
// overwrites the target's row of its pair in place (else it is appended);
// the target rows left over are deleted last; nothing is packed. So a
// process killed half way leaves every pair with its old or its new values
// and every client with prices it had before or is given.
using TransferProgress = std::function<void(size_t done, size_t total)>;

// The client's rows of source replace the client's rows of target (none in
// source: the client is left with none in target).
TransferResult TransferClient(peldll::TableObject& source, peldll::TableObject& target, double client,
                              const TransferProgress& progress = {});
// For every client with rows in source, those rows replace the client's
// rows of target; clients without rows in source keep theirs.
TransferResult TransferAllClients(peldll::TableObject& source, peldll::TableObject& target,
                                  const TransferProgress& progress = {});

}  // namespace didodevo::services
