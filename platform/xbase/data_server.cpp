/*
 * Tells attached clients of changes by walking copies of the list, so callbacks may attach or
 * detach, and finds a key by position through the virtual navigation calls.
 */
#include "platform/xbase/data_server.h"

#include <algorithm>

namespace xbase {

DataServer::~DataServer() {
  // Emptied before the calls, so a detach from onServerGone finds nothing to erase.
  const std::vector<NotifyClient*> clients = std::move(clients_);
  clients_.clear();
  for (NotifyClient* c : clients) c->onServerGone(*this);
}

void DataServer::attach(NotifyClient* client) {
  if (client && std::find(clients_.begin(), clients_.end(), client) == clients_.end()) clients_.push_back(client);
}

void DataServer::detach(NotifyClient* client) {
  clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

void DataServer::tell(int code) {
  // A client may detach itself (or others) while being told.
  const std::vector<NotifyClient*> snapshot = clients_;
  for (NotifyClient* c : snapshot) {
    // Skips a client detached earlier in this round, which may already be destroyed.
    if (std::find(clients_.begin(), clients_.end(), c) != clients_.end()) c->onNotify(*this, code);
  }
}

bool DataServer::goToKeyNo(uint32_t n) {
  if (orderNumber() == 0) return goTo(n) && !eof();
  if (n == 0 || n > keyCount()) {
    // Leaves the server at EOF, one past the last row.
    goBottom();
    skip(1);
    return false;
  }
  goTop();
  if (n > 1) skip(static_cast<long>(n) - 1);
  return !eof();
}

}  // namespace xbase
