#pragma once
// The report kit's operations return the platform's status
// (platform/status): a layout that does not parse, a missing work table, a
// printer that is not there are Status::Error with a message for the user.
#include "platform/status/status.h"

namespace report {

using Status = platform::Status;

}  // namespace report
