#pragma once
// Driving modal windows from a test. Code under test that opens a modal
// dialog or message box runs its own event loop; a script of steps, run by
// a timer inside that loop, finds the active modal window and acts on it as
// a user would (types, clicks). Each step waits until it can act on the
// window in front and then reports that it did; the steps run in order.
//
//   GuiScript script;
//   script.OnBox("Cannot Locate Data Files", [](QMessageBox* b) { ClickOk(b); });
//   script.On<DataPath>([&](DataPath* d) { ...; ClickButton(d, "SAVEBUTTON"); });
//   CodeThatShowsThem();
//   EXPECT_TRUE(script.Done());
//
// A script that cannot finish within its time limit closes whatever modal
// window is in front, records the failure and stops, so a test never hangs.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace guitest {

// The QApplication of the test program, made on first use: offscreen,
// unless GLASS_TEST_PLATFORM names another platform (a test that reruns
// itself on a real X display sets it to xcb).
inline QApplication& App() {
  static int argc = 1;
  static char name[] = "glass-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    const QByteArray platform = qgetenv("GLASS_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Put first among a fixture's members: the application exists before any
// widget member is made.
struct AppGuard {
  AppGuard() { App(); }
};

inline void ClickOk(QMessageBox* box) {
  if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
    ok->click();
  } else {
    box->accept();
  }
}

// Clicks the push button of that object name (or caption) inside w.
inline bool ClickButton(QWidget* w, const QString& nameOrCaption) {
  for (QPushButton* b : w->findChildren<QPushButton*>()) {
    if (b->objectName() == nameOrCaption || b->text().remove('&') == nameOrCaption) {
      b->click();
      return true;
    }
  }
  return false;
}

class GuiScript {
 public:
  // A step: the window it waits for, and what it then does to it. The
  // step counts as done before it acts, so a window its action opens is the
  // next step's.
  struct Step {
    std::function<bool(QWidget*)> match;
    std::function<void(QWidget*)> act;
  };

  explicit GuiScript(std::chrono::milliseconds limit = std::chrono::seconds(20)) : limit_(limit) {
    App();
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
    started_ = std::chrono::steady_clock::now();
  }
  ~GuiScript() { timer_.stop(); }

  GuiScript& Add(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act) {
    steps_.push_back(Step{std::move(match), std::move(act)});
    return *this;
  }
  // A message box whose text contains text.
  GuiScript& OnBox(const QString& text, std::function<void(QMessageBox*)> act) {
    return Add(
        [text](QWidget* w) {
          auto* box = qobject_cast<QMessageBox*>(w);
          return box != nullptr && box->text().contains(text);
        },
        [this, act](QWidget* w) {
          auto* box = qobject_cast<QMessageBox*>(w);
          boxes_.push_back(box->text().toStdString());
          act(box);
        });
  }
  // Clicks OK on a message box whose text contains text.
  GuiScript& Ok(const QString& text) {
    return OnBox(text, [](QMessageBox* b) { ClickOk(b); });
  }
  // A modal window of class T.
  template <class T>
  GuiScript& On(std::function<void(T*)> act) {
    return Add([](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; },
               [act](QWidget* w) { act(dynamic_cast<T*>(w)); });
  }

  bool Done() const { return next_ == steps_.size() && !failed_; }
  const std::string& failure() const { return failure_; }
  // The texts of the message boxes the steps handled, in order.
  const std::vector<std::string>& boxes() const { return boxes_; }

 private:
  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (failed_) {
      if (modal != nullptr) modal->close();
      if (std::chrono::steady_clock::now() - started_ > limit_ + std::chrono::seconds(5)) {
        std::fprintf(stderr, "GuiScript: %s\n", failure_.c_str());
        std::_Exit(3);
      }
      return;
    }
    if (next_ < steps_.size() && modal != nullptr && modal->isVisible() && steps_[next_].match(modal)) {
      const size_t step = next_++;
      started_ = std::chrono::steady_clock::now();
      // Acted on from a timer of its own: a window the action opens runs
      // its own loop, in which this timer must go on ticking.
      QPointer<QWidget> target(modal);
      QTimer::singleShot(0, [this, step, target] {
        if (!target.isNull()) steps_[step].act(target.data());
      });
      return;
    }
    if (modal != nullptr && std::chrono::steady_clock::now() - started_ > limit_) {
      failed_ = true;
      failure_ =
          "script step " + std::to_string(next_ + 1) + " of " + std::to_string(steps_.size()) +
          " did not happen; window in front: " +
          (modal != nullptr ? modal->metaObject()->className() + std::string(" ") + modal->windowTitle().toStdString()
                            : std::string("none"));
      if (modal != nullptr) modal->close();
    }
  }

  QTimer timer_;
  std::chrono::milliseconds limit_;
  std::chrono::steady_clock::time_point started_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  bool failed_ = false;
  std::string failure_;
  std::vector<std::string> boxes_;
};

}  // namespace guitest
