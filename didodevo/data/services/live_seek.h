#pragma once
// Seeks that pass over deleted rows whatever the deleted setting: a
// transfer deletes rows in place (packing is left to the data tools), so a
// deleted row of the same key may stand before the live one.
#include <functional>
#include <string>

#include "platform/xbase/data_server.h"

namespace didodevo::services {

// Seeks key exactly in the current order and moves past deleted rows while
// sameKey() holds. True on a live row of the key; false at end of file.
bool SeekLive(xbase::DataServer& table, const std::string& key, const std::function<bool()>& sameKey);

// The key texts of the client's price tables: the number right-aligned in
// its width, blanks on the left (STR(CLIENTREF,6) + STR(SERVICEREF,4),
// STR(PRODUCTREF,4) + STR(CLIENTREF,6)).
std::string ClientServiceKey(double client, double service);
std::string ProductClientKey(double product, double client);

}  // namespace didodevo::services
