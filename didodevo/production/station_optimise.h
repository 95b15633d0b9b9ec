#pragma once
// "Optimise" from the station statistics: items waiting to be cut go into
// the optimiser jobs of their product and cutting station (ADDOPTIMISERJOB,
// each item in one change of its own). An item already cut is told ("Item
// Cut - Cannot Optimise") and left; one optimised before is put in again
// only when the user agrees.
#include <functional>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::production {

// Told before each item with its place (1 based); false stops.
using OptimiseProgress = std::function<bool(unsigned position)>;

// The items waiting to be cut at station ("cutpend") of product, scheduled
// from start to end (either blank: any date). The number put into a job.
int OptimiseProduct(double station, double product, runtime::Date start, runtime::Date end,
                    const OptimiseProgress& progress = {});
// The items by reference, in the order given; a reference no item has is
// told ("<ref> Not Found - Cannot Optimise").
int OptimiseItems(const std::vector<double>& delrefs, const OptimiseProgress& progress = {});

}  // namespace didodevo::production
