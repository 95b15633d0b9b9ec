#pragma once
// The engine's operations return the platform's status (platform/status).
#include "platform/status/status.h"

namespace xbase {

using Code = platform::Code;
using Status = platform::Status;

}  // namespace xbase
