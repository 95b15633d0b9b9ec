#pragma once
// One scanned reference of the bulk forms of a production batch: put the
// order item (its services due at a service station) on the batch, or tag
// it completed at the batch's station. Each refusal is told for that one
// reference; a reference of 0 or one not found is passed over in silence.
#include "didodevo/production/station_tagging.h"

namespace didodevo::production {

// The batch and its station as the bulk forms use them.
struct BatchAt {
  double batch = 0;
  double station = 0;
  StationKind kind;  // of the station: batch and date columns
};
BatchAt BatchOf(double batch, double station);

// Puts the item on the batch (PUTITEM of the bulk production entry).
// True when something was written.
bool PutOnBatch(const BatchAt& at, double delref);

// Tags the item completed at the batch's station (PUTITEM of the bulk
// tagging) through tagging, which stands on that station. True when
// something was completed.
bool TagOnBatch(const BatchAt& at, StationTagging& tagging, double delref);

}  // namespace didodevo::production
