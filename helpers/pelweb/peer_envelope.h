#pragma once
// The envelope of a message between this system and a peer (another
// installation, a trading partner's program, a supplier): each peer has a
// key of its own, and every request travels as
//   "GPE1 " peer id LF, then the sealed text (runtime::CryptSeal under the
//   peer's key) of "peer=" id LF "nonce=" 32 hex digits LF "time=" Unix
//   seconds LF LF and the message.
// The receiver opens it with the key it holds for that id; a message sealed
// under another key, altered, naming another peer inside, stamped more than
// kPeerClockWindow seconds from the receiver's clock, or bringing a nonce
// seen before (replayed) is refused. The reply is sealed under the same key
// as "nonce=" the request's nonce LF LF and the reply, so an old reply
// cannot stand for a new one.
//
// The peers' keys live in a settings file of their own, "peers.ini" (or
// $GLASS_PEERS_FILE), readable by its owner only:
//   Peer=<id>|<key>|<client refs, comma separated>|<actions, comma separated>
//     a peer that may call this installation: the client accounts it acts
//     for and what it may do ("order", "status", "stock", "service",
//     "statement", "invoice", "echo", "add", "stockrequest"; "*" all)
//   Supplier=<supplier number>|<peer id>|<key>
//     how this installation calls a supplier that runs the system: the id
//     and key that supplier holds for us
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/status.h"

namespace pelweb {

inline constexpr char kPeerMagic[] = "GPE1 ";
// Seconds a request's time stamp may be off the receiver's clock.
inline constexpr int64_t kPeerClockWindow = 300;

struct PeerGrant {
  std::string id;
  std::string key;
  std::vector<double> clients;
  std::vector<std::string> actions;
  bool ActsFor(double clientRef) const;
  bool May(std::string_view action) const;
};

struct SupplierPeer {
  double supplier = 0;
  std::string id;
  std::string key;
};

struct PeerSettings {
  std::vector<PeerGrant> peers;
  std::vector<SupplierPeer> suppliers;
  const PeerGrant* Find(std::string_view id) const;
  const SupplierPeer* FindSupplier(double supplier) const;
};

// The settings file's path: $GLASS_PEERS_FILE, else "peers.ini" in the
// working folder.
std::string PeerSettingsPath();
// Reads the file. Fails, naming the file and line, on a line that is not a
// known form, an id that is not 1 to 40 letters, digits, ".", "_" or "-",
// a key shorter than 16 characters, or a file that group or others may
// read. A missing file is no peers (ok).
xbase::Status ReadPeerSettings(const std::string& path, PeerSettings& settings);
// The process's settings, read once from PeerSettingsPath (a failure is
// logged and gives none).
const PeerSettings& CurrentPeerSettings();
// Replaces the process's settings (tests, and a program that reads them
// from elsewhere).
void SetPeerSettings(PeerSettings settings);

// A request sealed for the peer (id, key) now.
struct SealedRequest {
  std::string body;
  std::string nonce;
};
SealedRequest SealPeerRequest(std::string_view id, std::string_view key, std::string_view message);
SealedRequest SealPeerRequestAt(std::string_view id, std::string_view key, std::string_view message, int64_t unixTime,
                                std::string nonce);

// True when body looks like an envelope (its magic).
bool IsPeerEnvelope(std::string_view body);

struct OpenedRequest {
  bool ok = false;
  std::string error;  // why refused (for the log; the peer is told less)
  const PeerGrant* peer = nullptr;
  std::string nonce;
  std::string message;
};
// Opens a request with the settings' key for its peer; the nonce is
// recorded in nonceFolder (see nonce_store.h: taken once, whatever the
// number kept, and dropped once its stamp is past the window).
OpenedRequest OpenPeerRequest(std::string_view body, const PeerSettings& settings, const std::string& nonceFolder,
                              int64_t now);

// The reply to an opened request.
std::string SealPeerReply(const PeerGrant& peer, std::string_view nonce, std::string_view reply);
// The reply opened by the requester: refused when sealed under another key
// or answering another nonce.
std::optional<std::string> OpenPeerReply(std::string_view sealed, std::string_view key, std::string_view nonce);

}  // namespace pelweb
