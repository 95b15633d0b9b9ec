#pragma once
// Reading a record's columns the way the delivery rules and windows do.
#include "didodevo/data/column_number.h"

namespace didodevo::delivery {}  // namespace didodevo::delivery
