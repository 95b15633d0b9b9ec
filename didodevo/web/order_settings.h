#pragma once
// The folder's settings an order's value is reached with (the tax rate, the
// invoice minimums, the delivery charges, the charge bands), for a process
// without the desk's application object: the portal's program. They are
// read from the folder's settings records as the desk reads them at its
// start, and held for the getters while this lives; where an application
// object holds its own settings, those are read as they are.
#include <optional>
#include <string>

#include "didodevo/business/app_getters.h"

namespace didodevo::web {

class OrderSettings {
 public:
  OrderSettings();
  // Empty when the settings are at hand; else why they could not be read
  // (an order is then not taken: its value would be reached without them).
  const std::string& unread() const { return unread_; }

 private:
  std::optional<HeldSettings> held_;
  std::string unread_;
};

}  // namespace didodevo::web
