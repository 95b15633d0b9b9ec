#pragma once
// Gathering order items into optimiser jobs: the items cut from one stock
// product (as the optimiser knows it) at one cutting station go into that
// pair's open job, so an outside optimiser nests their pieces together.
//
// An item joins in one change of several records: the item, the job it
// leaves, the job it joins (or the new job with the settings record whose
// counter numbers it), committed together or not at all, so every job's
// QUANTITY and METRES stay the sums of its items' pieces and metres.
#include <string>

namespace didodevo {
class DELIVERYLIST;
class GLASS;
class OPTJOB;
}  // namespace didodevo

namespace pel3dll {
class ScopedChange;
}

namespace didodevo::production {

// The key of the open job of a product at a station (tag "PRODOPEN").
std::string JobKey(double product, double station);

// Puts the item (items standing on it) into the open job of its product
// and cutting station, making the job when there is none, after taking it
// off the job it was in. True when the item is in the job; false (nothing
// written) when its stock item is not optimised, it has no cutting station
// (told), or a record could not be had or the job not numbered (told).
// The job table is left on tag "PRODOPEN", on the item's job. Given
// within, its records join that change (items, settings and jobs held by
// it and kept alive until it ends), which commits them; a record held
// elsewhere then ends that change.
bool ADDOPTIMISERJOB(DELIVERYLIST& items, GLASS& settings, OPTJOB& jobs, pel3dll::ScopedChange* within = nullptr);

}  // namespace didodevo::production
