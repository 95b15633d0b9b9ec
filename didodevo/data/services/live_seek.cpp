/*
 * Finds the first live row of a key and builds the fixed-width keys such seeks use.
 */
#include "didodevo/data/services/live_seek.h"

#include "platform/runtime/strfuncs.h"

namespace didodevo::services {

bool SeekLive(xbase::DataServer& table, const std::string& key, const std::function<bool()>& sameKey) {
  if (!table.seek(runtime::Value(key))) return false;
  while (!table.eof() && table.deleted()) {
    table.skip();
    if (table.eof() || !sameKey()) break;
  }
  if (table.eof()) return false;
  // The loop may have stopped on a row of another key, deleted or not, so both conditions are
  // tested before the row is accepted.
  if (table.deleted() || !sameKey()) {
    (void)table.goBottom();  // not found: end of file, as a failed seek leaves it
    (void)table.skip();
    return false;
  }
  return true;
}

// Client 123 and service 7 give "   123   7".
std::string ClientServiceKey(double client, double service) {
  return runtime::Str(client, 6) + runtime::Str(service, 4);
}

std::string ProductClientKey(double product, double client) {
  return runtime::Str(product, 4) + runtime::Str(client, 6);
}

}  // namespace didodevo::services
