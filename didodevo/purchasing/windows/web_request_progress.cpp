#include "didodevo/purchasing/windows/web_request_progress.h"

#include <QPointer>
#include <QProgressBar>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/gui/progress_dialog.h"
#include "platform/xbase/thread_command.h"

namespace didodevo::purchasing {

namespace {

struct Exchange {
  std::mutex lock;
  std::atomic<bool> done{false};
  net::HttpResponse response;
};

}  // namespace

SupplierWebResponse SendWithProgress(QWidget* owner, const net::HttpRequest& request) {
  auto exchange = std::make_shared<Exchange>();
  // The thread owns copies of all it uses: a stopped wait leaves it nothing
  // of ours to touch.
  // The send is the command's that asked for it, whatever the window runs
  // while it waits (a timer's tick, a button of its own).
  std::thread([exchange, request, standing = xbase::CommandReadFailure()] {
    const xbase::ThreadCommand own(standing);
    net::HttpResponse got = net::HttpSend(request);
    std::lock_guard<std::mutex> hold(exchange->lock);
    exchange->response = std::move(got);
    exchange->done = true;
  }).detach();
  gui::ProgressDialog progress(owner);
  progress.setWindowTitle("Contacting Supplier");
  progress.bar()->setRange(0, 0);
  progress.start();
  bool going = true;
  while (!exchange->done && (going = progress.advance(1))) std::this_thread::sleep_for(std::chrono::milliseconds(15));
  progress.hide();
  SupplierWebResponse out;
  if (!exchange->done) {
    out.cancelled = true;
    out.error = "Cancelled";
    return out;
  }
  std::lock_guard<std::mutex> hold(exchange->lock);
  static_cast<net::HttpResponse&>(out) = exchange->response;
  return out;
}

WebRequestProgress::WebRequestProgress(QWidget* owner) {
  QPointer<QWidget> guard(owner);
  before_ = SetSupplierWebRunner(
      [guard](const net::HttpRequest& request) { return SendWithProgress(guard.data(), request); });
}

WebRequestProgress::~WebRequestProgress() { (void)SetSupplierWebRunner(std::move(before_)); }

}  // namespace didodevo::purchasing
