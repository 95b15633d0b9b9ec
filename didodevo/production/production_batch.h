#pragma once
// Production batch creation: a PRODBAT header numbered from GCP.PRODBATCH
// and that number in the station kind's batch field of each member record.
// An item keeps a batch it already has; whether it has one is judged with
// the item held, so an item another workstation batched meanwhile stays in
// that batch.
#include <cstdint>
#include <string>
#include <vector>

#include "helpers/pel3dll/scoped_change.h"

namespace didodevo::production {

// The header's values as the batch dialog gives them.
struct BatchHeader {
  double station = 0;
  double machine = 0;
  double payNo = 0;  // the supervisor
  std::string descript{};
  double purchaseOrder = 0;  // PREFNUM: a number the user typed, 0 none
  double supplier = 0;       // SREFNUM: the station's supplier
};

// Raises the purchase order of a batch done by the supplier: a
// PURCHASEORDER header under the next GLASS.PREFNUM, the supplier, today
// and the logged-on user, in one change with the counter (joined to within
// when given). Its number, or 0 when the counter or the header was refused
// (told; a joined change has then failed) or there is no supplier: no
// number is taken then.
double RaiseBatchPurchaseOrder(double supplier, pel3dll::ScopedChange* within = nullptr);

// Every creation below is one change: its purchase order (when raised),
// the counter, the header and every member's mark are made together or not
// at all, so a stop at any write leaves no purchase order without its batch
// and no batch without its members. Each member, and each item or
// component it marks, is held before anything is written and whether it
// takes the number is judged under that lock. A lock another workstation
// holds is told and the creation is tried again without that record (the
// purchase order: without it).

// A batch of the records of batchField's kind (PRODBATCHA: an assembly
// batch, as CREATEPBARRAYAS; otherwise as CREATEPBARRAY), with its purchase
// order when raise: the purchase order to header.supplier is raised in the
// same change and its number becomes the header's PREFNUM (a refused
// purchase order leaves the batch to be made without one). *raised gets
// the number of the purchase order made, 0 for none.
int64_t CreateBatchWithPurchase(const BatchHeader& header, bool raise, const std::string& batchField, bool serviceLines,
                                const std::vector<uint32_t>& records, double* raised);

// Appends the header with the next batch number while the counter is held,
// in a change of its own or joined to within; the number, or 0 when the
// counter or the header was refused (told; a joined change has then failed).
int64_t CREATEPBHEADER(const BatchHeader& header, pel3dll::ScopedChange* within = nullptr);

// A batch of the records (order items, or item services when serviceLines)
// whose batchField is empty; for services the item's PRODBATCHS too. An
// empty list takes no number. The batch number, or 0.
int64_t CREATEPBARRAY(const BatchHeader& header, const std::string& batchField, bool serviceLines,
                      const std::vector<uint32_t>& records);

// An assembly batch of the listed order items: each takes the number in
// PRODBATCHA, and every glass component (length and width set) of their
// assemblies takes it as cutting batch, and as toughening batch when it is
// toughened, where those are empty. Each assembly is walked once.
int64_t CREATEPBARRAYAS(const BatchHeader& header, const std::vector<uint32_t>& records);

// The header of a new batch at the station as the station gives it (its
// supplier), then the creation its kind uses (assembly or not).
int64_t CreateStationBatch(double station, const std::string& batchField, bool serviceLines,
                           const std::vector<uint32_t>& records);

}  // namespace didodevo::production
