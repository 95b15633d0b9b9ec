#pragma once
// The receipt journals an older version of the program wrote in the data
// folder ("poreceipt-<host>-<process>-<n>.jnl": the records a receipt
// could change with their values before it, and the record counts of the
// files it appended to). This version keeps no such file; what an older
// installation left is finished at the next opening of the folder, as that
// version would have finished it: every record gets its values back and
// the rows appended for the item are deleted, all in one change.
//
// A file is left while its receipt may still be running (its process is
// alive on this machine, or it is younger than ten minutes); one that cannot
// be finished (unreadable, a table missing, a record held elsewhere) is
// kept and named.
#include <string>
#include <vector>

namespace didodevo::purchasing {

// Finishes the older receipt journals of folder (the data folder); one text
// for each file kept.
std::vector<std::string> FinishOlderReceiptJournals(const std::string& folder);

// Makes the opening of a data folder run the above.
void FinishOlderReceiptJournalsOnOpening();

}  // namespace didodevo::purchasing
