/*
 * Turns the gate's settings text into checked values and answers its yes-or-no questions from
 * plain arguments, without opening a socket or a file. ParseSettings builds on Trim and Number and
 * returns either a complete GateSettings or nothing. AddressCounts is the one piece that keeps
 * state, and its held() figure is what Admit compares with the limit.
 */
#include "didodevo/web/cgi/gate/gate_rules.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <sstream>

namespace didodevo::web::gate {

namespace {

// The "\r" is in the set because getline leaves it on lines that end in CRLF.
std::string Trim(const std::string& s) {
  const size_t from = s.find_first_not_of(" \t\r");
  if (from == std::string::npos) return {};
  return s.substr(from, s.find_last_not_of(" \t\r") - from + 1);
}

// The whole text must be one number: "8443" passes, while "", "80x", "+5", "-1" and a value too
// big for int fail and leave out untouched.
bool Number(const std::string& text, int& out) {
  int n = 0;
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || at != end || n < 0) return false;
  out = n;
  return true;
}

}  // namespace

std::optional<GateSettings> ParseSettings(const std::string& text, std::string* why) {
  GateSettings s;
  std::istringstream in(text);
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    const std::string key = eq == std::string::npos ? line : Trim(line.substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1));
    // The key picks the field to fill, so a repeated key overwrites the earlier value. An unknown
    // key, or an empty gate.bind, leaves null here and is refused below.
    int* number = key == "gate.port"              ? &s.port
                  : key == "gate.server-port"     ? &s.serverPort
                  : key == "gate.max-connections" ? &s.maxConnections
                  : key == "gate.max-per-address" ? &s.maxPerAddress
                  : key == "gate.max-silent"      ? &s.maxSilent
                                                  : nullptr;
    if (key == "gate.bind" && !value.empty()) {
      s.bind = value;
    } else if (number == nullptr || !Number(value, *number)) {
      if (why) *why = "line " + std::to_string(lineNo) + ": " + line;
      return std::nullopt;
    }
  }
  // The numeric fields start at 0, so one never set fails here just as an explicit 0 does.
  if (s.port <= 0 || s.port > 65535 || s.serverPort <= 0 || s.serverPort > 65535 || s.maxConnections <= 0 ||
      s.maxPerAddress <= 0 || s.maxSilent <= 0) {
    if (why) *why = "gate.port, gate.server-port and the three limits must each be set above 0";
    return std::nullopt;
  }
  return s;
}

// With 1024 descriptors there is room for (1024 - 16) / 2 = 504, so 1000 wanted gives 504 and 100
// wanted gives 100. At 16 descriptors or fewer the answer is 0.
int MostConnections(int wanted, long fdLimit) {
  constexpr long kOwn = 16;  // the listener, epoll, signals, the log, the standard three
  const long room = fdLimit > kOwn ? (fdLimit - kOwn) / 2 : 0;
  return static_cast<int>(std::max(0L, std::min<long>(wanted, room)));
}

bool Admit(int held, int maxPerAddress) { return held < maxPerAddress; }

bool DropSilent(bool sentAny, double silentSeconds, int maxSilent) { return !sentAny && silentSeconds >= maxSilent; }

std::string ProxyHeader(const std::string& client, int clientPort, const std::string& local, int localPort) {
  in_addr v4{};
  in6_addr v6{};
  const char* family = nullptr;
  // Both ends must parse in the same family; an IPv4 client with an IPv6 local address gives an
  // empty header.
  if (::inet_pton(AF_INET, client.c_str(), &v4) == 1 && ::inet_pton(AF_INET, local.c_str(), &v4) == 1) {
    family = "TCP4";
  } else if (::inet_pton(AF_INET6, client.c_str(), &v6) == 1 && ::inet_pton(AF_INET6, local.c_str(), &v6) == 1) {
    family = "TCP6";
  }
  if (family == nullptr || clientPort <= 0 || clientPort > 65535 || localPort <= 0 || localPort > 65535) return {};
  return std::string("PROXY ") + family + " " + client + " " + local + " " + std::to_string(clientPort) + " " +
         std::to_string(localPort) + "\r\n";
}

std::string RefusalLine(const std::string& client, int held, int maxPerAddress) {
  return "gate: refused a connection from " + client + ": it holds " + std::to_string(held) + " of its " +
         std::to_string(maxPerAddress);
}

int AddressCounts::held(const std::string& address) const {
  const auto it = counts_.find(address);
  return it == counts_.end() ? 0 : it->second;
}

void AddressCounts::add(const std::string& address) { ++counts_[address]; }

// The entry goes when its count reaches 0, so addresses() counts only addresses still holding a
// connection. An unknown address is ignored.
void AddressCounts::remove(const std::string& address) {
  const auto it = counts_.find(address);
  if (it != counts_.end() && --it->second <= 0) counts_.erase(it);
}

}  // namespace didodevo::web::gate
