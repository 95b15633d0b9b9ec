/*
 * Seals and opens the requests and replies that pass between peers, and reads the settings that
 * say what each peer may do. A requester calls SealPeerRequest, keeps the nonce it returns and
 * later hands that nonce to OpenPeerReply. The receiver runs OpenPeerRequest and answers with
 * SealPeerReply. Opening a request does not test the peer's grant: the caller asks ActsFor and May
 * about the peer it gets back. The process's settings sit in one slot behind a mutex, filled on
 * first use or by SetPeerSettings.
 */
#include "helpers/pelweb/peer_envelope.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "helpers/pel3dll/log_file.h"
#include "helpers/pelweb/nonce_store.h"
#include "platform/runtime/crypt.h"
#include "platform/runtime/strfuncs.h"

namespace pelweb {

namespace {

// Gives one part more than there are separators, empty parts included, so ReadPeerSettings can
// tell a malformed entry by its count. Parts are trimmed: "12, 15" split at the comma gives "12"
// and "15".
std::vector<std::string> Split(std::string_view text, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(sep, from);
    out.emplace_back(runtime::AllTrim(text.substr(from, at == std::string_view::npos ? at : at - from)));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return out;
}

// The permitted characters exclude LF, "=" and "|", so an id that passes cannot break the
// envelope's first line, the sealed head or a settings entry.
bool GoodId(std::string_view id) {
  if (id.empty() || id.size() > 40) return false;
  return std::all_of(id.begin(), id.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; });
}

bool GoodNonce(std::string_view n) {
  return n.size() == 32 && std::all_of(n.begin(), n.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string NewNonce() {
  if (sodium_init() < 0) return std::string(32, '0');
  unsigned char raw[16];
  randombytes_buf(raw, sizeof raw);
  // Sixteen bytes make the 32 digits GoodNonce asks for; the 33rd place holds the closing NUL.
  char hex[33];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  return hex;
}

// "key=value" lines up to the first empty line; the rest is the message.
bool SplitHead(std::string_view text, std::vector<std::pair<std::string, std::string>>& head, std::string& rest) {
  size_t from = 0;
  for (;;) {
    const size_t end = text.find('\n', from);
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(from, end - from);
    from = end + 1;
    // The first empty line ends the head, so the message after it may hold empty lines and "=" of
    // its own. Text that ends before such a line is refused above.
    if (line.empty()) break;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    head.emplace_back(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
  }
  rest = std::string(text.substr(from));
  return true;
}

// A key given twice yields its first value. A missing key yields the same empty text as a key with
// no value, so callers have to treat the two alike.
std::string HeadValue(const std::vector<std::pair<std::string, std::string>>& head, std::string_view key) {
  for (const auto& [k, v] : head)
    if (k == key) return v;
  return {};
}

std::mutex& SettingsMutex() {
  static std::mutex m;
  return m;
}
std::optional<PeerSettings>& Settings() {
  static std::optional<PeerSettings> s;
  return s;
}

}  // namespace

// The test for a positive number comes first, so a 0 in the client list grants nothing.
bool PeerGrant::ActsFor(double clientRef) const {
  return clientRef > 0 && std::find(clients.begin(), clients.end(), clientRef) != clients.end();
}

bool PeerGrant::May(std::string_view action) const {
  for (const std::string& a : actions)
    if (a == "*" || Lower(a) == Lower(std::string(action))) return true;
  return false;
}

// The pointer leads into the peers vector and holds good until that vector is changed or
// destroyed.
const PeerGrant* PeerSettings::Find(std::string_view id) const {
  for (const PeerGrant& p : peers)
    if (p.id == id) return &p;
  return nullptr;
}

const SupplierPeer* PeerSettings::FindSupplier(double supplier) const {
  for (const SupplierPeer& s : suppliers)
    if (s.supplier == supplier) return &s;
  return nullptr;
}

std::string PeerSettingsPath() {
  const char* env = std::getenv("GLASS_PEERS_FILE");
  return env && *env ? std::string(env) : std::string("peers.ini");
}

// The result is emptied first, but a failure part way leaves the entries read before the bad line
// in it; a caller must drop them, as CurrentPeerSettings does.
xbase::Status ReadPeerSettings(const std::string& path, PeerSettings& settings) {
  settings = {};
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return xbase::Status::Ok();
  // Any permission bit for group or others refuses the file: 0640 & 077 leaves 040, while 0600
  // leaves 0.
  if ((st.st_mode & 077) != 0)
    return xbase::Status::Error("Peer Settings " + path + " - Readable By Others - Make It Readable By Its Owner Only");
  std::ifstream in(path);
  if (!in) return xbase::Status::Error("Unable To Read : " + path);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string trimmed = runtime::AllTrim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    const auto bad = [&] {
      return xbase::Status::Error("Peer Settings " + path + " - Line " + std::to_string(n) + " Not Valid");
    };
    // The first "=" ends the kind, so a key may hold "=" itself. It cannot hold "|", which would
    // add a part and fail the count below.
    const size_t eq = trimmed.find('=');
    if (eq == std::string::npos) return bad();
    const std::string kind = runtime::AllTrim(trimmed.substr(0, eq));
    const std::vector<std::string> parts = Split(std::string_view(trimmed).substr(eq + 1), '|');
    if (kind == "Peer" && parts.size() == 4) {
      PeerGrant g;
      g.id = parts[0];
      g.key = parts[1];
      for (const std::string& c : Split(parts[2], ','))
        if (!c.empty()) g.clients.push_back(runtime::Val(c));
      for (const std::string& a : Split(parts[3], ','))
        if (!a.empty()) g.actions.push_back(a);
      // A repeated peer id is refused, because the id alone chooses the key that opens a request.
      if (!GoodId(g.id) || g.key.size() < 16 || settings.Find(g.id)) return bad();
      settings.peers.push_back(std::move(g));
    } else if (kind == "Supplier" && parts.size() == 3) {
      SupplierPeer s{runtime::Val(parts[0]), parts[1], parts[2]};
      if (s.supplier <= 0 || !GoodId(s.id) || s.key.size() < 16) return bad();
      settings.suppliers.push_back(std::move(s));
    } else {
      return bad();
    }
  }
  return xbase::Status::Ok();
}

const PeerSettings& CurrentPeerSettings() {
  std::lock_guard<std::mutex> lock(SettingsMutex());
  if (!Settings()) {
    PeerSettings s;
    const xbase::Status st = ReadPeerSettings(PeerSettingsPath(), s);
    if (!st.ok()) {
      pel3dll::LogMessage(st.message());
      // Entries read before the failure are dropped too, so a faulty file grants nothing. The
      // empty settings are then stored, and the file is not tried again on the next call.
      s = {};
    }
    Settings() = std::move(s);
  }
  return *Settings();
}

// Filling the slot before the first CurrentPeerSettings call means the file is never read.
void SetPeerSettings(PeerSettings settings) {
  std::lock_guard<std::mutex> lock(SettingsMutex());
  Settings() = std::move(settings);
}

// Takes the time and nonce from the caller, so the sealed text can be made for a chosen moment;
// SealPeerRequest supplies the clock and a new nonce.
SealedRequest SealPeerRequestAt(std::string_view id, std::string_view key, std::string_view message, int64_t unixTime,
                                std::string nonce) {
  SealedRequest out;
  out.nonce = std::move(nonce);
  std::string inner = "peer=" + std::string(id) + "\nnonce=" + out.nonce + "\ntime=" + std::to_string(unixTime) +
                      "\n\n" + std::string(message);
  // The id travels in clear because the receiver needs it to choose the key, and again inside the
  // seal, where OpenPeerRequest compares the two.
  out.body = std::string(kPeerMagic) + std::string(id) + "\n" + runtime::CryptSeal(inner, key);
  return out;
}

SealedRequest SealPeerRequest(std::string_view id, std::string_view key, std::string_view message) {
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return SealPeerRequestAt(id, key, message, now, NewNonce());
}

bool IsPeerEnvelope(std::string_view body) { return body.substr(0, 5) == kPeerMagic; }

// The checks run from cheap to lasting: form, known peer, seal, head, time, and last the nonce,
// which is recorded. A refusal leaves ok false and peer null. On success peer points into
// settings, which must outlive the result.
OpenedRequest OpenPeerRequest(std::string_view body, const PeerSettings& settings, const std::string& nonceFolder,
                              int64_t now) {
  OpenedRequest out;
  if (!IsPeerEnvelope(body)) {
    out.error = "Request Not Sealed For A Peer";
    return out;
  }
  const size_t lf = body.find('\n');
  if (lf == std::string_view::npos) {
    out.error = "Request Not Valid";
    return out;
  }
  // The magic is five characters without LF, so lf is at least 5 and the length cannot wrap. In
  // "GPE1 shop" LF, lf is 9 and the id is the four characters from 5.
  const std::string id(body.substr(5, lf - 5));
  const PeerGrant* peer = GoodId(id) ? settings.Find(id) : nullptr;
  if (!peer) {
    out.error = "Unknown Peer";
    return out;
  }
  const runtime::CryptOpened opened = runtime::CryptOpen(body.substr(lf + 1), peer->key);
  if (!opened.ok) {
    out.error = "Request Not Authentic: " + opened.error;
    return out;
  }
  std::vector<std::pair<std::string, std::string>> head;
  std::string message;
  if (!SplitHead(opened.text, head, message) || HeadValue(head, "peer") != id) {
    out.error = "Request Not Valid";
    return out;
  }
  const std::string nonce = HeadValue(head, "nonce");
  const std::string stamp = HeadValue(head, "time");
  // Eighteen digits at most always fit in 64 bits, so stoll below cannot throw; the digit test
  // also shuts out signs and blanks.
  if (!GoodNonce(nonce) || stamp.empty() ||
      !std::all_of(stamp.begin(), stamp.end(), [](unsigned char c) { return std::isdigit(c) != 0; }) ||
      stamp.size() > 18) {
    out.error = "Request Not Valid";
    return out;
  }
  const int64_t at = std::stoll(stamp);
  // Both ends of the window are accepted: with now at 1000, stamps 700 to 1300 pass and 699 is
  // refused.
  if (at < now - kPeerClockWindow || at > now + kPeerClockWindow) {
    out.error = "Request Too Old Or From The Future";
    return out;
  }
  // Taken after every other check, so a request that is not authentic or is out of time does not
  // use up a nonce.
  if (!TakeNonce(nonceFolder, id, nonce, at, now, out.error)) return out;
  out.ok = true;
  out.peer = peer;
  out.nonce = nonce;
  out.message = std::move(message);
  return out;
}

std::string SealPeerReply(const PeerGrant& peer, std::string_view nonce, std::string_view reply) {
  return runtime::CryptSeal("nonce=" + std::string(nonce) + "\n\n" + std::string(reply), peer.key);
}

// Expects the nonce of the request being answered, as returned in SealedRequest. A failed seal, a
// malformed head and a wrong nonce all give nullopt, so the caller cannot tell them apart.
std::optional<std::string> OpenPeerReply(std::string_view sealed, std::string_view key, std::string_view nonce) {
  const runtime::CryptOpened opened = runtime::CryptOpen(sealed, key);
  if (!opened.ok) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> head;
  std::string reply;
  if (!SplitHead(opened.text, head, reply) || HeadValue(head, "nonce") != nonce) return std::nullopt;
  return reply;
}

}  // namespace pelweb
