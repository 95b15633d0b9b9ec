#pragma once
// The record of the nonces peers' requests have brought, so a request is
// taken once. A nonce is kept beside the others stamped in the same span of
// kPeerClockWindow seconds (one sub-folder a span): taking it is one
// exclusive create in its span's folder and a look in the two spans beside
// it, whatever the number of nonces kept, and a span whose stamps can no
// longer pass the clock check is dropped whole. Several processes share the
// folder: the exclusive create decides which of two takes a nonce.
#include <cstdint>
#include <string>

namespace pelweb {

// Takes nonce for peer, stamped at (the request's own time, already within
// the window of now). False, with error "Replayed Request", when it was
// taken before; "Request Nonce Not Recorded" when the folder cannot hold it
// or while a read of the command stands failed (the output door: nothing
// is recorded, so the request is not taken and may come again).
// Drops the spans whose stamps are all older than now less the window.
bool TakeNonce(const std::string& folder, const std::string& peer, const std::string& nonce, int64_t at, int64_t now,
               std::string& error);

}  // namespace pelweb
