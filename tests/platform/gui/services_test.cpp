// Services offered by name: one offer a name, the signature checked when it
// is asked for, a missing or mistyped service told and answered "not done",
// and a scoped stand-in that gives the earlier offer back.
#include "platform/gui/services.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#include <string>
#include <vector>

namespace {

constexpr gui::Service<void(double order, int page)> kOpen{"OpenThing"};
constexpr gui::Service<int(const std::string&)> kCount{"CountThing"};
// The name of kOpen asked for with another signature.
constexpr gui::Service<void(double order)> kOpenMistyped{"OpenThing"};

// The warnings the registry writes while it lives.
class Warnings {
 public:
  Warnings() {
    Held() = &lines_;
    previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtWarningMsg && Held() != nullptr) Held()->push_back(text);
    });
  }
  ~Warnings() {
    qInstallMessageHandler(previous_);
    Held() = nullptr;
  }
  const std::vector<QString>& lines() const { return lines_; }

 private:
  static std::vector<QString>*& Held() {
    static std::vector<QString>* held = nullptr;
    return held;
  }
  std::vector<QString> lines_;
  QtMessageHandler previous_ = nullptr;
};

TEST(Services, ACallerReachesWhatASubsystemOfferedByNameWhateverTheCase) {
  gui::Services services;
  double opened = 0;
  int page = 0;
  ASSERT_TRUE(services.offer(kOpen, [&](double o, int p) {
    opened = o;
    page = p;
  }));
  ASSERT_TRUE(services.offer(kCount, [](const std::string& s) { return static_cast<int>(s.size()); }));

  EXPECT_TRUE(services.call(kOpen, 1234.0, 2));
  EXPECT_EQ(opened, 1234.0);
  EXPECT_EQ(page, 2);
  EXPECT_EQ(services.ask(kCount, std::string("glass")), 5);
  EXPECT_TRUE(services.offers(" openthing "));
  EXPECT_EQ(services.names(), QStringList({"COUNTTHING", "OPENTHING"}));
}

TEST(Services, ANameIsOfferedOnceAndTheFirstOfferStays) {
  gui::Services services;
  std::vector<std::string> calls;
  ASSERT_TRUE(services.offer(kOpen, [&](double, int) { calls.push_back("first"); }));
  Warnings warnings;
  EXPECT_FALSE(services.offer(kOpen, [&](double, int) { calls.push_back("second"); }));
  // Another signature under the same name is no way round it.
  EXPECT_FALSE(services.offer(kOpenMistyped, [&](double) { calls.push_back("third"); }));
  EXPECT_FALSE(services.offer(kCount, {}));
  EXPECT_FALSE(services.offer(gui::Service<void()>{"  "}, [] {}));
  EXPECT_EQ(warnings.lines().size(), 4u);

  EXPECT_TRUE(services.call(kOpen, 1.0, 1));
  EXPECT_EQ(calls, std::vector<std::string>({"first"}));
  EXPECT_FALSE(services.offers("CountThing"));
}

TEST(Services, AServiceNotOfferedOrAskedForWithAnotherSignatureIsToldAndNotCalled) {
  gui::Services services;
  int calls = 0;
  ASSERT_TRUE(services.offer(kOpen, [&](double, int) { ++calls; }));

  Warnings warnings;
  EXPECT_FALSE(services.call(kOpenMistyped, 1.0));
  EXPECT_FALSE(services.find(kOpenMistyped));
  EXPECT_EQ(services.ask(kCount, std::string("x")), std::nullopt);
  EXPECT_EQ(calls, 0);
  ASSERT_EQ(warnings.lines().size(), 3u);
  EXPECT_TRUE(warnings.lines()[0].contains("OPENTHING")) << warnings.lines()[0].toStdString();
  EXPECT_TRUE(warnings.lines()[0].contains("another signature"));
  EXPECT_TRUE(warnings.lines()[2].contains("COUNTTHING is not offered"));

  // A caller with a way of its own asks quietly, and is still told of a
  // mistyped name.
  EXPECT_FALSE(services.offered(kCount));
  EXPECT_FALSE(services.offered(kOpenMistyped));
  EXPECT_TRUE(services.offered(kOpen));
  EXPECT_EQ(warnings.lines().size(), 4u);

  EXPECT_TRUE(services.withdraw("openthing"));
  EXPECT_FALSE(services.call(kOpen, 1.0, 1));
  EXPECT_FALSE(services.withdraw("openthing"));
}

TEST(Services, AScopedStandInGivesTheEarlierOfferBackOrNone) {
  gui::Services services;
  std::vector<std::string> calls;
  ASSERT_TRUE(services.offer(kOpen, [&](double, int) { calls.push_back("real"); }));
  {
    gui::ScopedService fake(
        kOpen, [&](double, int) { calls.push_back("fake"); }, services);
    EXPECT_TRUE(services.call(kOpen, 1.0, 1));
    {
      // An empty stand-in takes the service away for its scope.
      gui::ScopedService none(kOpen, {}, services);
      Warnings warnings;
      EXPECT_FALSE(services.call(kOpen, 1.0, 1));
    }
    EXPECT_TRUE(services.call(kOpen, 1.0, 1));
  }
  EXPECT_TRUE(services.call(kOpen, 1.0, 1));
  EXPECT_EQ(calls, std::vector<std::string>({"fake", "fake", "real"}));
  {
    gui::ScopedService count(
        kCount, [](const std::string&) { return 7; }, services);
    EXPECT_EQ(services.ask(kCount, std::string()), 7);
  }
  EXPECT_FALSE(services.offers("CountThing"));
}

}  // namespace
