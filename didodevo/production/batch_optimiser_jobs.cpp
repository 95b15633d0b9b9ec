/*
 * Moves an order item into the open optimiser job of its product and cutting station, in one
 * change that covers the item, the jobs and the settings. The item is first taken off any earlier
 * job; then the open job is found through JobKey, or a new one is numbered and given its heading.
 * Last come the job's totals and the item's own fields. A step that fails returns before the
 * commit at the end.
 */
#include "didodevo/production/batch_optimiser_jobs.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/named_lookups.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using pel3dll::Rank;
using runtime::Value;

}  // namespace

// Fixed widths keep the two numbers apart: product 12 at station 7 gives "  12     7", while bare
// digits would make it the same key as product 1 at station 27. The widths must match the key of
// the tag, or an open job is not found and a second one is made.
std::string JobKey(double product, double station) { return runtime::Str(product, 4) + runtime::Str(station, 6); }

bool ADDOPTIMISERJOB(DELIVERYLIST& items, GLASS& settings, OPTJOB& jobs, pel3dll::ScopedChange* within) {
  if (!items.STOCKOPTIMISE()) return false;
  const double product = items.OPTIMISEPRODREF();
  double station = Num(items, "CUTSTAT");
  // A station set on the item wins over the one CUTTINGSTATIONREF gives; whichever is used is
  // stored in CUTSTAT at the end.
  if (station == 0) station = items.CUTTINGSTATIONREF();
  if (station == 0) {
    pel2dll::WarningMessage(items.SHOWSTOCK() + " Cannot Be Optimised - Cutting Station Not Assigned");
    return false;
  }
  const std::string name = items.STATIONNAME("CUTSTAT");
  const std::string key = name.empty() ? " " : name.substr(0, 1);
  const double metres = Num(items, "METRES");
  const double pieces = items.PRODUCTIONPIECES(true);
  const double oldJob = Num(items, "OPTJOB");

  pel2dll::ScopedChange change(within);
  const uint32_t item = change.lock(items, Rank::kItem);
  if (!change) return false;
  // Off the job it was in, so that job's totals stay its items' sums.
  if (oldJob != 0 && jobs.setOrder("JOB") && jobs.seek(Value(oldJob))) {
    const uint32_t old = change.lock(jobs, Rank::kHeader);
    if (!change) return false;
    change.put(jobs, old, "METRES", Value(Num(jobs, "METRES") - metres));
    change.put(jobs, old, "QUANTITY", Value(Num(jobs, "QUANTITY") - pieces));
  }
  uint32_t job = 0;
  double number = 0;
  if (jobs.setOrder("PRODOPEN") && jobs.seek(Value(JobKey(product, station)))) {
    job = change.lock(jobs, Rank::kHeader);
    if (!change) return false;
    number = Num(jobs, "OPTJOB");
  } else {
    // The counter commits before the job: a stop between them leaves a
    // number unused, never one given twice.
    if (settings.eof() && !settings.goTop()) return false;
    change.lock(settings, Rank::kDetail);
    job = change.append(jobs, Rank::kHeader);
    if (!change) return false;
    std::string refusal;
    number = static_cast<double>(pel3dll::GetNextReference(settings, "OPTJOB", &refusal));
    // A number of 0 or less means none was drawn, so the change fails with the counter's own text,
    // or a general one when it gave none.
    if (number <= 0) {
      change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter OPTJOB" : refusal));
      return false;
    }
    if (!change.wrote(true, settings)) return false;
    // A station with no optimiser of its own (0) takes the one in the settings.
    int optimiser = items.STATIONOPTIMISE("CUTSTAT");
    if (optimiser == 0) optimiser = static_cast<int>(Num(settings, "OPTIMISER"));
    (void)items.goTo(item);
    change.put(jobs, job, "OPTJOB", Value(number));
    // The name of the product the job is optimised as.
    STOCKLOOKUP stock;
    const std::string productName = didodevo::orders::StockOf(stock, product).fieldGet("PRODUCT").text();
    change.put(jobs, job, "PRODUCT", Value(productName.substr(0, 40)));
    change.put(jobs, job, "PRODUCTREF", Value(product));
    change.put(jobs, job, "STATIONREF", Value(station));
    change.put(jobs, job, "KEYCHR", Value(key));
    change.put(jobs, job, "THICK", items.STOCKFIELD("THICK"));
    change.put(jobs, job, "OPTIMISER", Value(static_cast<double>(optimiser)));
  }
  (void)jobs.goTo(job);
  change.put(jobs, job, "METRES", Value(Num(jobs, "METRES") + metres));
  change.put(jobs, job, "QUANTITY", Value(Num(jobs, "QUANTITY") + pieces));
  (void)items.goTo(item);
  change.put(items, item, "CUTSTAT", Value(station));
  change.put(items, item, "OPTJOB", Value(number));
  change.put(items, item, "OPDATE", Value(runtime::Date()));
  if (!change.commit()) return false;
  (void)jobs.setOrder("PRODOPEN");
  (void)jobs.goTo(job);
  return true;
}

}  // namespace didodevo::production
