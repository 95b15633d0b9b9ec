#include "helpers/pel3dll/output_door.h"

#include "helpers/pel3dll/record_lock.h"

namespace pel3dll {

std::string OutputRefused() { return ReadFailureText(); }

}  // namespace pel3dll
