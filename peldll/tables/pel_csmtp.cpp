#include "peldll/tables/pel_csmtp.h"
#include "helpers/pel3dll/output_door.h"

namespace peldll {

PelCSMTP::PelCSMTP(net::MailMessage message, std::string host, std::optional<int> port)
    : net::SmtpClient(std::move(message)), host_(std::move(host)) {
  remoteHost = host_;
  remotePort = port;
  secureSmtp = false;
}

bool PelCSMTP::SendMail() {
  timeoutMs = kTimeoutMs;
  if (host_.empty()) return false;
  // What it carries was gathered beside a read that failed.
  if (!pel3dll::OutputRefused().empty()) return false;
  remoteHost = host_;
  return net::SmtpClient::SendMail();
}

}  // namespace peldll
