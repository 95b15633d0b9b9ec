// Any deciphered exchange-file text: read whole or refused naming its
// line, never thrown; what reads holds only values its columns hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "didodevo/web/exchange_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const didodevo::web::ExchangeRead r = didodevo::web::ParseExchangeText(text);
  if (r.ok == !r.message.empty()) std::abort();
  if (!r.ok && !r.orders.empty()) std::abort();
  for (const didodevo::web::ExchangeOrder& o : r.orders) {
    if (o.clientRef < 1 || o.clientRef > 999999) std::abort();
    for (const didodevo::web::ExchangeItem& it : o.items) {
      if (it.pieces < 1 || it.unitCost > 9999999999.99 || it.unitCost < -999999999.99) std::abort();
    }
  }
  return 0;
}
