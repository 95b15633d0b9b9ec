#pragma once
// The floor under the program's output door (pel3dll::OutputRefused): no
// mail and no request leaves while a read of the command running stands
// failed (platform/xbase/read_failure.h), whoever sends it, since what it
// carries may be short. The program's senders ask the door first and tell
// the refusal in the system's words; this is what a sender that forgot to
// ask gets.
#include <string>

namespace net {

// "Not Sent - <table> Could Not Be Read" while a failure stands; empty when
// it may go.
std::string UnreadRefusal();

}  // namespace net
