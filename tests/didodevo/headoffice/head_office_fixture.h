#pragma once
// The head-office add's fixture: a stock folder with two items and two
// services, the head-office settings on, and a head office answering here
// that keeps what it was sent (deciphered); the answers it gives.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "didodevo/business/app_settings.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/decision.h"
#include "didodevo/headoffice/windows/head_office_add.h"
#include "helpers/pelweb/peer_envelope.h"
#include "peldll/app/web_engine_request.h"
#include "platform/runtime/crypt.h"
#include "tests/didodevo/stock/stock_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::headoffice_testing {

using stock_testing::Num;
using Pairs = pelweb::PairList;

// An application object holding the head-office settings.
struct SettingsApp : peldll::CorvanAppBase, AppSettingsHolder {};

inline const ServerAddress kHeadOffice{" 127.0.0.1 ", 8080};
inline constexpr char kBranchKey[] = "the branch's own key at its head office";

inline std::string Reply(const Pairs& header) { return pelweb::EncodeHeader(header).value_or(""); }

// The elements of a block of the request (the decoder's empty rows left out).
inline Pairs Block(const std::string& text, const char* name) {
  Pairs out;
  for (const auto& p : pelweb::DeCodeElements(text, name)) {
    if (!p.first.empty()) out.push_back(p);
  }
  return out;
}

// The head office's answer to a stock item's add: the item it keeps under
// ref, with the answer code (4 added, 3 there already, 2 another item).
inline Pairs Answered(const char* ref, const char* code) {
  return {{"G015", "Clear Low E"}, {"G016", "4.00"}, {"G017", "Tough Low E"},
          {"G020", "1"},           {"G007", ref},    {"G081", code}};
}
// The same for a service of that name.
inline Pairs ServiceAnswer(const char* name, const char* ref, const char* code) {
  return {{"G015", name}, {"G020", "2"}, {"G082", ref}, {"G081", code}};
}

class HeadOffice : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.folder().Create(SERVICE::Description());
    data_.AddStock({{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}, {"THICK", 6.0}});
    data_.AddStock({{"PRODUCTREF", 2.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Bronze")}, {"THICK", 5.0}});
    SERVICE services;
    testing::AddRow(services, {{"SERVICEREF", 5.0}, {"TYPE", std::string("Arris")}, {"PRICING", 3.0}});
    testing::AddRow(services, {{"SERVICEREF", 6.0}, {"TYPE", std::string("Arrised Edge")}, {"PRICING", 3.0}});
    app_.settings.LHEADOFFICE = true;
    app_.settings.AHEADOFFICE = kHeadOffice;
  }
  void TearDown() override {
    headoffice::SetHeadOfficeTransport({});
    headoffice::SetHeadOfficePeer(std::nullopt);
  }

  // The head office: opens what it was sent under this branch's key (as its
  // portal does), keeps it, and answers sealed for this request.
  void Answer(const std::string& reply) {
    headoffice::SetHeadOfficePeer(headoffice::HeadOfficePeer{"branch1", kBranchKey});
    headoffice::SetHeadOfficeTransport([this, reply](const net::HttpRequest& r) {
      sent_ = r;
      pelweb::PeerSettings settings;
      pelweb::PeerGrant branch;
      branch.id = "branch1";
      branch.key = kBranchKey;
      branch.actions = {"add", "echo"};
      settings.peers.push_back(branch);
      const pelweb::OpenedRequest opened =
          pelweb::OpenPeerRequest(r.body, settings, data_.folder().path() + "nonces", std::time(nullptr));
      net::HttpResponse answer;
      answer.ok = true;
      answer.status = opened.ok ? 200 : 403;
      answer.contentType = "application/octet-stream";
      request_ = opened.ok ? opened.message : std::string();
      answer.body = opened.ok ? pelweb::SealPeerReply(branch, opened.nonce, reply) : "Request Refused";
      return answer;
    });
  }
  // Runs a save, answering the question when it is expected to come.
  template <typename Dialog>
  void Save(Dialog& d, std::optional<bool> question) {
    if (!question) {
      d.SAVEBUTTON();
      return;
    }
    guitest::GuiScript script;
    script.On<peldll::Decision>([yes = *question](peldll::Decision* q) { q->done(yes ? 1 : 0); });
    d.SAVEBUTTON();
    EXPECT_TRUE(script.Done()) << script.failure();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& b : sink_.boxes) texts.push_back(b.text);
    return texts;
  }
  // The live records under ref (every live record with all).
  int StockCount(double ref, bool all = false) {
    STOCK s;
    int n = 0;
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1))
      n += !s.deleted() && (all || Num(s, "PRODUCTREF") == ref);
    return n;
  }
  int ServiceCount(double ref, bool all = false) {
    SERVICE s;
    int n = 0;
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1))
      n += !s.deleted() && (all || Num(s, "SERVICEREF") == ref);
    return n;
  }

  stock_testing::StockFolder data_;
  windows_testing::RecordingSink sink_;
  SettingsApp app_;
  net::HttpRequest sent_;
  std::string request_;
};

}  // namespace didodevo::headoffice_testing
