#pragma once
// WEBSCANNER ("Scanned Files"): while it is open it scans, on a timer of the
// settings' scan period (GCP SCANFREQ seconds; 60 when none is set), the
// order notifications and statements queued for clients and sends them
// (WebScan); its grid lists the notification lines of the client history,
// newest last. Closing the window (or Stop Scanning) stops the scanning and
// says so.
#include <QPointer>
#include <memory>

#include "didodevo/web/web_scan.h"
#include "peldll/windows/browse_data.h"
#include "platform/gui/command_timer.h"

namespace didodevo {
class HISTORYCLIENT;
}

namespace didodevo::web {

class WEBSCANNER : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit WEBSCANNER(QObject* owner, ScanSenders senders = {});
  ~WEBSCANNER() override;

  // Starts the timer; the period in seconds (0: the settings').
  void SETFORSCANNING(int seconds = 0);
  // One pass now; what it did.
  Q_INVOKABLE ScanPass SCANFOROUTGOINGEMAILS();
  Q_INVOKABLE void STOPSCANNING();

  gui::CommandTimer& timer() { return timer_; }
  const ScanPass& lastPass() const { return last_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Stop();
  WebScan scan_;
  gui::CommandTimer timer_;  // each pass a command of its own
  ScanPass last_;
  std::unique_ptr<didodevo::HISTORYCLIENT> history_;
  bool stopped_ = false;
};

}  // namespace didodevo::web
