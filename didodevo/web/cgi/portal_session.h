#pragma once
// The portal's server-side state in the data folder, under "portal/":
//
// Sessions ("portal/sessions/"): a log-on makes a random session id that
// travels in a cookie; the server keeps, under a hash of the id, who is
// logged on, the stamp of the log-on it was made under (LogonStamp), when
// it was made and when it was last used. The page's signed state carries
// only the page's own values (list positions, the order in hand); who the
// contact is comes from here. Log-off deletes the session, so an old page
// or a copied cookie is refused from then on. A session ends when unused
// for its idle time and, however busy, once its lifetime has passed.
//
// Posted pages ("portal/posted/"): a page that saves (Submit Item) carries
// a token of its own; its first post marks it done with the order it saved
// to, and a second post of the same page (a double click, a resend) finds
// the mark and saves nothing. A mark is kept while its page can be posted
// (pelweb::kPageLifetime), whatever the sessions' idle time.
//
// Failed log-ons ("portal/logon/"): counted per user id (as the portal
// seeks it: trimmed, upper case) and per caller address; after
// kLogonAttempts failures within kLockMinutes the key is locked out for
// kLockMinutes from the last failure. Updates are made under a file lock,
// so two portal processes count every failure.
//
// Places ("portal/logon/"): a refused log-on is answered after a pause. A
// log-on is checked holding the place of its caller's address and then the
// place of its user id (each a file it holds locked), and a refused one
// keeps both taken, written in them, until its pause ends: one address's
// guesses, and the guesses at one user id, take their turns one after
// another, each answered after the pause of the one before and its own,
// while log-ons from other addresses for other ids go on beside them. The
// pause is not waited out holding the places: a log-on is answered when
// its turn has come and its own pause passed, with no server process kept
// for it where the front holds the answer back. A log-on whose turn would
// come later than kLogonWaitMs is answered then, its password not checked
// ("Too Many").
//
// Sweep removes what no pause or lock-out needs any more: failures older
// than the lock-out and places whose last pause has passed.
//
// The store is written through the output door (helpers/pel3dll/
// output_door.h), as a commit is: while a read of the request stands failed
// it writes nothing (no session opened, moved on or ended, no failure
// counted or forgotten, no pause set, nothing swept), so a request answered
// beside a table it could not read (503) decides nothing here either and
// the next request finds all as it was. Each writer says when it was
// refused. The mark of a page's post is not held back: it notes a commit
// already made. Log Off is not held back either: the contact asked to end
// the session, and ending it decides nothing else.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace didodevo::web {

inline constexpr int kLogonAttempts = 5;
inline constexpr int kLockMinutes = 15;
inline constexpr int kLogonWaitMs = 5000;

// A file held locked until destroyed (or the process ends): closing the
// file lets the next taker in; false when it was not had.
class HeldFile {
 public:
  HeldFile() = default;
  explicit HeldFile(int fd) : fd_(fd) {}
  HeldFile(HeldFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  HeldFile& operator=(HeldFile&&) = delete;
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile();
  explicit operator bool() const { return fd_ >= 0; }

 protected:
  int fd_ = -1;
};

// The place a log-on is checked in: held while the check runs, it names
// the time its last refused log-on's pause ends (milliseconds of the
// system clock; 0 when none). No pause is set while a read of the request
// stands failed.
class LogonWait : public HeldFile {
 public:
  using HeldFile::HeldFile;
  long long busyUntilMs() const;
  void setBusyUntilMs(long long ms);
};

// One page's post, held so that a second post of the same page waits for
// the first; done tells whether a post of that page was done before, order
// and record name what that post saved to (0 none), and sentAgain whether
// this post sends what that one sent (the digest each gave), so that the
// page sent again is told from the page posted again with other fields.
// Its file holds its place from the take, so marking it done writes into
// room it has.
class PagePost : public HeldFile {
 public:
  using HeldFile::HeldFile;
  bool done() const;
  int64_t order() const;
  uint32_t record() const;
  // Never for a digest missing on either side (none could be made, or the
  // mark was made before marks kept one): such a post is no resend.
  bool sentAgain(const std::string& sent) const;
  // False when the mark could not be written (the next post of the page
  // would save again): the caller tells it. sent: the digest of what the
  // post sent, up to 64 characters without spaces.
  [[nodiscard]] bool markDone(int64_t order, uint32_t record, const std::string& sent);
};

struct LogonSession {
  std::string id;  // 64 hex digits; only the cookie holds it
  double contactRef = 0;
  double clientRef = 0;
  std::string stamp;  // LogonStamp of the contact's log-on at the log-on
  std::time_t created = 0;
  std::time_t seen = 0;
};

// The stamp of a contact's log-on as stored: a digest of its user id and
// of its password's stored hash, so that a session made under them ends
// once either is changed or cleared. It tells nothing of the password, nor
// of the hash (64 hex digits).
std::string LogonStamp(std::string_view userId, std::string_view storedPassword);

// Why Find found no live session.
enum class SessionGone {
  kNone,      // no session of that id (never one, logged off, or ended)
  kTimedOut,  // there, but idle too long or past its lifetime: now ended
};

class SessionStore {
 public:
  // folder: the data folder (ends with a separator or not).
  explicit SessionStore(std::string dataFolder);

  // A new session for the contact, made under the log-on of that stamp;
  // empty when its file cannot be written or a read of the request stands
  // failed.
  std::optional<LogonSession> Open(double contactRef, double clientRef, std::string_view stamp, std::time_t now);
  // The live session of this id, its last use moved to now. Empty for an
  // id not 64 hex digits, an unknown or revoked id, a file of a session
  // kept before sessions held their stamp, or one unused for more than
  // idleSeconds or made more than lifeSeconds ago (its file is then
  // removed, and gone, when given, says it timed out). Beside a failed read
  // the last use stays as it was and nothing is removed.
  std::optional<LogonSession> Find(std::string_view id, std::time_t now, int idleSeconds, int lifeSeconds,
                                   SessionGone* gone = nullptr);
  // Ends the session; nothing happens for an unknown id. False, the session
  // kept, while a read of the request stands failed.
  bool Revoke(std::string_view id);
  // Ends the session its contact asked to end (Log Off), beside a failed
  // read too: ending it decides nothing else. False when its file stays.
  bool LogOff(std::string_view id);
  // Removes the sessions nobody has used for idleSeconds (never logged off),
  // and the marks of pages that can no longer be posted (taken longer ago
  // than a page lives); and of "portal/logon/" the failures older than the
  // lock-out and the places no pause holds.
  void Sweep(std::time_t now, int idleSeconds);
  // The part of Sweep for "portal/logon/", done at most once a minute.
  void SweepLogons(std::time_t now);
  // The post of the page key names (the session's id and the page's own
  // token), waited for while another post of it is under way; none (logged)
  // when its file cannot be made or given its room.
  PagePost TakePagePost(std::string_view key);

  // Whether key ("id:" or "ip:" and its text) is locked out now.
  bool LockedOut(std::string_view key, std::time_t now);
  // Counts one failure of key; returns the failures now counted, or
  // kNotCounted (nothing written) while a read of the request stands failed.
  int CountFailure(std::string_view key, std::time_t now);
  static constexpr int kNotCounted = -1;
  // Forgets key's failures (a successful log-on of that user id); not while
  // a read of the request stands failed.
  void ClearFailures(std::string_view key);
  // The place of key ("id:" or "ip:" and its text), waited for until the
  // steady clock passes until; none when another held it all that time.
  LogonWait TakeLogonWait(std::string_view key, std::chrono::steady_clock::time_point until);

 private:
  std::string Path(std::string_view folder, std::string_view key) const;
  // Whether the door refuses the store's writes now (logged once).
  bool Refused();

  bool refusalLogged_ = false;

  std::string root_;
};

// The session id from a Cookie header text ("a=1; CorvanSession=..."); empty
// when it holds none.
std::string SessionFromCookie(std::string_view cookies);
inline constexpr std::string_view kSessionCookie = "CorvanSession";
// The value of the cookie of that name in a Cookie header text; empty when
// it holds none.
std::string CookieValue(std::string_view cookies, std::string_view name);
// The log-on page's own token: the browser that got the page holds it in
// this cookie, and the page in its signed state. A log-on posted with
// another (a page of another site posting it) is not taken.
inline constexpr std::string_view kLogonCookie = "CorvanLogon";
inline constexpr int kLogonTokenElement = 20;
// A page that saves: its own token, in its signed state (PagePost).
inline constexpr int kPageTokenElement = 21;
// The order a place-order page enters: its number and record ("48 12"), in
// its signed state. Only the order entry's pages set it, so each tab keeps
// its own order, and the session's pages alone carry it.
inline constexpr int kEntryElement = 16;
// The session a page was made in: its mark (SessionMark) in the page's
// signed state. A page of another session (one logged off, or ended by a
// later log-on) changes nothing in this one.
inline constexpr int kSessionElement = 19;
// A session id's mark for a page: a hash of it, which tells nothing of the
// id the cookie alone holds.
std::string SessionMark(std::string_view id);

}  // namespace didodevo::web
