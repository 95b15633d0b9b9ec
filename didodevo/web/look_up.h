#pragma once
// A look-up's answer where a caller acts on "not there" (ends a session,
// counts a failed log-on): found, not there, or not known. A seek that
// missed beside a read of the command that failed (a table held by a
// Re-index, one gone from the folder, a damaged index) may have missed a
// row that is there, so nothing is decided from it (platform/xbase/
// read_failure.h): the command is answered as the output door answers.
#include "platform/xbase/read_failure.h"

namespace didodevo::web {

enum class LookUp { kFound, kNotFound, kUnread };

// What a look-up that found nothing tells: kUnread while a read of the
// command stands failed, else kNotFound.
inline LookUp NothingFound() { return xbase::CommandReadFailure() ? LookUp::kUnread : LookUp::kNotFound; }

}  // namespace didodevo::web
