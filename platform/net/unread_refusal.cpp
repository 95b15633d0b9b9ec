#include "platform/net/unread_refusal.h"

#include <optional>

#include "platform/xbase/read_failure.h"

namespace net {

std::string UnreadRefusal() {
  const std::optional<xbase::ReadFailure> f = xbase::CommandReadFailure();
  if (!f) return {};
  std::string table = f->table;
  while (!table.empty() && table.back() == ' ') table.pop_back();
  return "Not Sent - " + table + " Could Not Be Read";
}

}  // namespace net
