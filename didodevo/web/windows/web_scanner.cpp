#include "didodevo/web/windows/web_scanner.h"

#include <QCloseEvent>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/orders/windows/order_history.h"
#include "helpers/pel2dll/message_sink.h"

namespace didodevo::web {

namespace {
constexpr int kDefaultSeconds = 60;
}

WEBSCANNER::WEBSCANNER(QObject* owner, ScanSenders senders)
    : BrowseData(owner, nullptr, {}), scan_(std::move(senders)), history_(std::make_unique<didodevo::HISTORYCLIENT>()) {
  setObjectName("WEBSCANNER");
  setWindowTitle("Scanned Files");
  if (history_->isOpen() && history_->setOrder("histnote")) {
    didodevo::orders::OrderHistoryBrowser(*oGrid, *history_, true);
    (void)history_->goBottom();
  }
  setAMenu({995, 4});
  connect(&timer_, &QTimer::timeout, this, [this] { (void)SCANFOROUTGOINGEMAILS(); });
}

WEBSCANNER::~WEBSCANNER() {
  timer_.stop();
  oGrid->use(nullptr);
}

void WEBSCANNER::SETFORSCANNING(int seconds) {
  if (seconds <= 0) seconds = didodevo::SCANFREQ();
  if (seconds <= 0) seconds = kDefaultSeconds;
  stopped_ = false;
  timer_.start(seconds * 1000);
}

ScanPass WEBSCANNER::SCANFOROUTGOINGEMAILS() {
  last_ = scan_.Pass(runtime::Date::Today(), didodevo::SPLASHRF());
  if (history_->isOpen()) (void)history_->goBottom();
  oGrid->refresh();
  return last_;
}

void WEBSCANNER::Stop() {
  if (stopped_) return;
  stopped_ = true;
  timer_.stop();
  pel2dll::InfoMessage("Closing This Window Stops The Scanning");
}

void WEBSCANNER::STOPSCANNING() {
  Stop();
  close();
}

void WEBSCANNER::closeEvent(QCloseEvent* event) {
  Stop();
  BrowseData::closeEvent(event);
}

}  // namespace didodevo::web
