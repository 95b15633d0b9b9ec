// glass-portal-gate SETTINGS-FILE: listens on the portal's public address in
// front of lighttpd (on 127.0.0.1) and relays each connection to it after a
// PROXY line naming the client, so the portal still sees the client's own
// address. A connection from an address already holding its share is closed
// at once; one that sends nothing in time is dropped; when every place is
// taken, new connections wait to be accepted. TLS stays in lighttpd.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "didodevo/web/cgi/gate/gate_rules.h"

namespace {

using Clock = std::chrono::steady_clock;
using didodevo::web::gate::GateSettings;
constexpr size_t kBuffer = 64 * 1024;  // bytes waiting one way before reading stops

void Log(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

struct Side {
  int fd = -1;
  std::string out;  // bytes waiting to be written to this side
  size_t sent = 0;  // of out
  bool ended = false;
  bool shut = false;
  bool watched = false;  // in the epoll set
  size_t waiting() const { return out.size() - sent; }
};

struct Link {
  Side client, server;
  std::string address;
  Clock::time_point opened = Clock::now();
  bool sentAny = false;
  bool connected = false;
};

class Gate {
 public:
  Gate(const GateSettings& s, int most) : s_(s), most_(most) {}
  int Run();

 private:
  bool Listen();
  void AcceptAll();
  void Watch(int fd, uint32_t events, int op);
  void Watch(Side& side, uint32_t events);
  void Update(Link& l);
  void Close(Link* l);
  bool Pump(Link& l);
  bool Read(Side& from, Side& to, Link& l, bool fromClient);
  bool Write(Side& to);
  void Ticks();

  GateSettings s_;
  int most_;
  int epoll_ = -1, listener_ = -1, signals_ = -1;
  bool listening_ = false;
  std::unordered_map<int, Link*> byFd_;
  std::unordered_map<Link*, std::unique_ptr<Link>> links_;
  didodevo::web::gate::AddressCounts counts_;
  Clock::time_point lastRefusalLog_{};
  Clock::time_point resumeAt_{};  // no accepting before, after running out of descriptors
  int refusalsUnlogged_ = 0;
};

bool Address(const std::string& text, int port, sockaddr_storage& out, socklen_t& len) {
  out = {};
  auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
  if (::inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<uint16_t>(port));
    len = sizeof *v4;
    return true;
  }
  if (::inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<uint16_t>(port));
    len = sizeof *v6;
    return true;
  }
  return false;
}

// The text of an address and its port.
std::string Text(const sockaddr_storage& a, int& port) {
  char buf[INET6_ADDRSTRLEN] = {};
  if (a.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
    ::inet_ntop(AF_INET, &v4->sin_addr, buf, sizeof buf);
    port = ntohs(v4->sin_port);
  } else if (a.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
    ::inet_ntop(AF_INET6, &v6->sin6_addr, buf, sizeof buf);
    port = ntohs(v6->sin6_port);
  }
  return buf;
}

bool Gate::Listen() {
  sockaddr_storage a;
  socklen_t len = 0;
  if (!Address(s_.bind, s_.port, a, len)) {
    Log("gate: gate.bind is not an address: " + s_.bind);
    return false;
  }
  listener_ = ::socket(a.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(listener_, 1024) != 0) {
    Log("gate: cannot listen on " + s_.bind + ":" + std::to_string(s_.port) + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

void Gate::Watch(int fd, uint32_t events, int op) {
  epoll_event e{};
  e.events = events;
  e.data.fd = fd;
  ::epoll_ctl(epoll_, op, fd, &e);
}

// A side with nothing to wait for leaves the set, so a hung-up socket is
// not reported again and again.
void Gate::Watch(Side& side, uint32_t events) {
  if (events == 0) {
    if (side.watched) Watch(side.fd, 0, EPOLL_CTL_DEL);
    side.watched = false;
  } else {
    Watch(side.fd, events, side.watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD);
    side.watched = true;
  }
}

void Gate::AcceptAll() {
  while (static_cast<int>(links_.size()) < most_) {
    sockaddr_storage peer{};
    socklen_t len = sizeof peer;
    const int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // Out of descriptors: stop taking connections until the next tick.
      if (errno == EMFILE || errno == ENFILE) {
        Watch(listener_, 0, EPOLL_CTL_DEL);
        listening_ = false;
        resumeAt_ = Clock::now() + std::chrono::milliseconds(500);
      }
      return;
    }
    int clientPort = 0, localPort = 0;
    const std::string address = Text(peer, clientPort);
    const int held = counts_.held(address);
    if (!didodevo::web::gate::Admit(held, s_.maxPerAddress)) {
      ::close(fd);
      // One line a second at most, however fast the refusals come.
      const auto now = Clock::now();
      if (now - lastRefusalLog_ >= std::chrono::seconds(1)) {
        Log(didodevo::web::gate::RefusalLine(address, held, s_.maxPerAddress) +
            (refusalsUnlogged_ > 0 ? " (" + std::to_string(refusalsUnlogged_) + " more refused before)" : ""));
        lastRefusalLog_ = now;
        refusalsUnlogged_ = 0;
      } else {
        ++refusalsUnlogged_;
      }
      continue;
    }
    sockaddr_storage local{};
    len = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len);
    const std::string localAddress = Text(local, localPort);
    const std::string header = didodevo::web::gate::ProxyHeader(address, clientPort, localAddress, localPort);
    sockaddr_storage to;
    socklen_t toLen = 0;
    Address("127.0.0.1", s_.serverPort, to, toLen);
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (header.empty() || server < 0 ||
        (::connect(server, reinterpret_cast<sockaddr*>(&to), toLen) != 0 && errno != EINPROGRESS)) {
      if (server >= 0) ::close(server);
      ::close(fd);
      continue;
    }
    auto link = std::make_unique<Link>();
    link->client.fd = fd;
    link->server.fd = server;
    link->server.out = header;
    link->address = address;
    Link* l = link.get();
    links_[l] = std::move(link);
    byFd_[fd] = l;
    byFd_[server] = l;
    counts_.add(address);
    Watch(l->client, EPOLLIN);
    Watch(l->server, EPOLLOUT);
  }
  // Every place taken: the rest wait in the queue until one is free.
  Watch(listener_, 0, EPOLL_CTL_DEL);
  listening_ = false;
}

void Gate::Update(Link& l) {
  uint32_t c = 0, s = 0;
  if (!l.client.ended && l.server.waiting() < kBuffer) c |= EPOLLIN;
  if (l.client.waiting() > 0) c |= EPOLLOUT;
  if (!l.connected) {
    s = EPOLLOUT;
  } else {
    if (!l.server.ended && l.client.waiting() < kBuffer) s |= EPOLLIN;
    if (l.server.waiting() > 0) s |= EPOLLOUT;
  }
  Watch(l.client, c);
  Watch(l.server, s);
}

void Gate::Close(Link* l) {
  for (int fd : {l->client.fd, l->server.fd}) {
    byFd_.erase(fd);
    ::close(fd);  // also leaves the epoll set
  }
  counts_.remove(l->address);
  links_.erase(l);
}

// Reads what `from` has sent into `to`'s queue; false when the link failed.
bool Gate::Read(Side& from, Side& to, Link& l, bool fromClient) {
  char buf[16 * 1024];
  while (!from.ended && to.waiting() < kBuffer) {
    const ssize_t n = ::recv(from.fd, buf, sizeof buf, 0);
    if (n > 0) {
      to.out.append(buf, static_cast<size_t>(n));
      if (fromClient) l.sentAny = true;
    } else if (n == 0) {
      from.ended = true;
    } else {
      return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
  }
  return true;
}

// Writes what waits for `to`; false when the link failed.
bool Gate::Write(Side& to) {
  while (to.waiting() > 0) {
    const ssize_t n = ::send(to.fd, to.out.data() + to.sent, to.waiting(), MSG_NOSIGNAL);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    to.sent += static_cast<size_t>(n);
  }
  to.out.clear();
  to.sent = 0;
  return true;
}

// Moves what it can both ways; false when the link is done.
bool Gate::Pump(Link& l) {
  if (!Read(l.client, l.server, l, true)) return false;
  if (l.connected && !Read(l.server, l.client, l, false)) return false;
  if (!Write(l.client)) return false;
  if (l.connected && !Write(l.server)) return false;
  // A client done sending: lighttpd is told once it has every byte.
  if (l.client.ended && l.server.waiting() == 0 && l.connected && !l.server.shut) {
    ::shutdown(l.server.fd, SHUT_WR);
    l.server.shut = true;
  }
  // lighttpd closing ends the connection once the client has every byte; a
  // client gone before sending anything needs no answer.
  if (l.server.ended && l.client.waiting() == 0) return false;
  if (l.client.ended && !l.sentAny) return false;
  return !(l.client.ended && l.server.ended);
}

void Gate::Ticks() {
  const auto now = Clock::now();
  std::vector<Link*> silent;
  for (auto& [l, owned] : links_) {
    const double seconds = std::chrono::duration<double>(now - l->opened).count();
    if (didodevo::web::gate::DropSilent(l->sentAny, seconds, s_.maxSilent)) silent.push_back(l);
  }
  for (Link* l : silent) Close(l);
}

int Gate::Run() {
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  ::sigprocmask(SIG_BLOCK, &stop, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  signals_ = ::signalfd(-1, &stop, SFD_NONBLOCK | SFD_CLOEXEC);
  if (epoll_ < 0 || signals_ < 0 || !Listen()) return 1;
  Watch(signals_, EPOLLIN, EPOLL_CTL_ADD);
  Log("gate: on " + s_.bind + ":" + std::to_string(s_.port) +
      " before lighttpd on 127.0.0.1:" + std::to_string(s_.serverPort) + ", at most " + std::to_string(most_) +
      " connections, " + std::to_string(s_.maxPerAddress) + " from one address");
  auto lastTick = Clock::now();
  for (bool running = true; running;) {
    if (!listening_ && static_cast<int>(links_.size()) < most_ && Clock::now() >= resumeAt_) {
      Watch(listener_, EPOLLIN, EPOLL_CTL_ADD);
      listening_ = true;
    }
    epoll_event events[64];
    const int n = ::epoll_wait(epoll_, events, 64, 500);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == signals_) {
        running = false;
      } else if (fd == listener_) {
        AcceptAll();
      } else if (auto it = byFd_.find(fd); it != byFd_.end()) {
        Link* l = it->second;
        if (!l->connected && fd == l->server.fd && (events[i].events & (EPOLLOUT | EPOLLERR | EPOLLHUP)) != 0) {
          int error = 0;
          socklen_t len = sizeof error;
          ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
          if (error != 0) {
            Close(l);
            continue;
          }
          l->connected = true;
        }
        if (Pump(*l)) {
          Update(*l);
        } else {
          Close(l);
        }
      }
    }
    if (Clock::now() - lastTick >= std::chrono::milliseconds(500)) {
      Ticks();
      lastTick = Clock::now();
    }
  }
  while (!links_.empty()) Close(links_.begin()->first);
  ::close(listener_);
  Log("gate: stopped");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    Log("usage: glass-portal-gate SETTINGS-FILE");
    return 2;
  }
  std::ifstream in(argv[1]);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  const auto settings = in ? didodevo::web::gate::ParseSettings(text, &why) : std::nullopt;
  if (!settings) {
    Log(std::string("gate: cannot read ") + argv[1] + (why.empty() ? "" : ": " + why));
    return 2;
  }
  // Two descriptors a connection: as many as the system lets this process
  // have, and no more connections than they hold.
  rlimit fds{};
  ::getrlimit(RLIMIT_NOFILE, &fds);
  fds.rlim_cur = fds.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &fds);
  ::getrlimit(RLIMIT_NOFILE, &fds);
  const int most = didodevo::web::gate::MostConnections(settings->maxConnections, static_cast<long>(fds.rlim_cur));
  if (most < settings->maxConnections)
    Log("gate: only " + std::to_string(most) + " connections fit the process's descriptors");
  if (most <= 0) return 1;
  Gate gate(*settings, most);
  return gate.Run();
}
