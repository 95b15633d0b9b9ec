/*
 * Records a sample of a stock product at a station, and looks up the file attached to an item or
 * order number. TagSample checks the product and station, takes its three records, draws the
 * sample number and writes the sample and the station's link to it in one change. AttachedFileOf
 * only reads, and shares no state with it.
 */
#include "didodevo/production/sample_rules.h"

#include <cstdio>
#include <ctime>

#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/production/tsample.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using pel3dll::Rank;
using runtime::Value;

std::string TimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[9];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// A value that is not text gives an empty string.
std::string Trimmed(const Value& v) { return v.isText() ? runtime::AllTrim(v.text()) : std::string(); }

}  // namespace

SampleOutcome TagSample(double station, double productRef, double quantity) {
  SampleOutcome out;
  STOCKLOOKUP stock;
  if (!stock.isOpen() || !stock.seek(Value(productRef))) {
    pel2dll::WarningMessage("Product Reference " + runtime::NTrim(productRef) + " - Not Found");
    return out;
  }
  // Stored on the sample as it stands now, so a later edit of the stock record does not alter it.
  const double thick = stock.fieldGet("THICK").number();
  STATIONLOOKUP stations;
  TSAMPLE samples;
  GCP counters;
  if (!stations.seek(Value(station)) || !samples.isOpen() || !counters.goTop()) return out;
  // The station, the counter and the new sample, in this order, before the
  // first write.
  pel2dll::ScopedChange change;
  const uint32_t at = change.lock(stations, Rank::kHeader);
  if (change) change.lock(counters, Rank::kDetail);
  const uint32_t rec = change ? change.append(samples, Rank::kDetail) : 0;
  if (!change) return out;
  std::string refusal;
  const int64_t n = pel3dll::GetNextReference(counters, "TSREF", &refusal);
  if (n <= 0) {
    change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter TSREF" : refusal));
    return out;
  }
  // Puts the raised counter under the same change, so the number is kept only if the sample is.
  if (!change.wrote(true, counters)) return out;
  const double tsref = static_cast<double>(n);
  const std::pair<const char*, Value> cells[] = {
      {"TSREF", Value(tsref)},
      {"TSDATE", Value(runtime::Date::Today())},
      {"TSTIME", Value(TimeOfDay())},
      {"PRODUCTREF", Value(productRef)},
      {"STATIONREF", Value(station)},
      {"THICK", Value(thick)},
      {"PAY_NO", Value(static_cast<double>(pel3dll::SetPayno(0)))},
      {"QUANTITY", Value(quantity)},
  };
  for (const auto& [name, v] : cells) change.put(samples, rec, name, v);
  change.put(stations, at, "TSREF", Value(tsref));
  change.put(stations, at, "TSPREF", Value(productRef));
  if (!change.commit()) return out;
  // The outcome is filled only after the commit, so a failed call never reports a number.
  out.made = true;
  out.tsref = tsref;
  return out;
}

std::string AttachedFileOf(double number, bool orderToo) {
  // The key is 8 characters wide, so 99999999 is the largest number that fits; 1234 is sought as
  // four blanks and "1234".
  if (number < 1 || number > 99999999) return {};
  SCANNED scanned;
  const std::string key = runtime::Str(number, 8);
  for (const char* tag : {"delref", "orderref"}) {
    // The item is tried first, and the order only on request. The tag's first letter tells the two
    // apart here and in the choice of column.
    if (tag[0] == 'o' && !orderToo) break;
    const char* column = tag[0] == 'd' ? "DELREF" : "ORDER";
    // The column is compared as well, so only a document filed under exactly this number counts.
    // Once one is found its name is returned even if blank, without trying the order.
    if (scanned.setOrder(tag) && scanned.seek(Value(key)) && scanned.fieldGet(column).number() == number)
      return Trimmed(scanned.fieldGet("FILENAME"));
  }
  return {};
}

}  // namespace didodevo::production
