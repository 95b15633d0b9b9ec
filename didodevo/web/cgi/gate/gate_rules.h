#pragma once
// The portal's connection gate: what it admits, drops and sends on, as plain
// functions (the program in gate_main.cpp only moves bytes by them).
#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace didodevo::web::gate {

struct GateSettings {
  std::string bind = "127.0.0.1";  // the portal's public address
  int port = 0;                    // ... and port
  int serverPort = 0;              // lighttpd's, on 127.0.0.1
  int maxConnections = 0;          // at once, from every address together
  int maxPerAddress = 0;           // at once, from any one address
  int maxSilent = 0;               // seconds a connection may send nothing
};

// Reads "key = value" lines ("gate.port = 8443"; "#" starts a comment). An
// unknown key, a number that is not one, or a limit left unset is refused
// and told in *why.
std::optional<GateSettings> ParseSettings(const std::string& text, std::string* why);

// The connections the gate can hold on fdLimit descriptors: each takes two
// (the client's and lighttpd's), and a few are kept for the gate itself.
int MostConnections(int wanted, long fdLimit);

// Whether one more connection from an address holding `held` is admitted.
bool Admit(int held, int maxPerAddress);

// Whether a connection that has sent nothing for `silentSeconds` is dropped.
bool DropSilent(bool sentAny, double silentSeconds, int maxSilent);

// The PROXY protocol (version 1) line telling lighttpd who connected: the
// client's address and port and the address and port it reached. Empty for
// an address that is neither IPv4 nor IPv6 text.
std::string ProxyHeader(const std::string& client, int clientPort, const std::string& local, int localPort);

// The line logged for a refused connection: the address and its count only.
std::string RefusalLine(const std::string& client, int held, int maxPerAddress);

// Connections held per address.
class AddressCounts {
 public:
  int held(const std::string& address) const;
  void add(const std::string& address);
  void remove(const std::string& address);
  std::size_t addresses() const { return counts_.size(); }

 private:
  std::map<std::string, int> counts_;
};

}  // namespace didodevo::web::gate
