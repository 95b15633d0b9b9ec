#pragma once
// The rack allocation of a cutting batch: the glass components of an
// assembly get places in the racks of its assembly station, each unit a
// run of adjacent free slots in one rack, one slot per glass component, so
// that the panes of one unit wait side by side. A placement is written on
// the slot, on the component (its RACK and SLOT: the slot's RACKREF and
// SLOTREF) and as a rack-slot line (the piece number, the component, its
// place in the assembly, the rack and slot), all three in one change under
// a piece number from GCP.ITEMREF. Tagging the pieces out frees the slots.
#include <cstdint>

namespace didodevo::production {

// Places units of the assembly of the component item delref: racks in
// reference order, slots in number order, each unit searched from the
// station's first rack; a unit without room is left without a place. A
// slot taken since the scan is never written over. Returns the placements
// written; nothing (and no piece number taken) when the item is not a
// component or its assembly has no glass component (stock types 1 and 5).
int SETRACKS(double delref, int units);

}  // namespace didodevo::production
