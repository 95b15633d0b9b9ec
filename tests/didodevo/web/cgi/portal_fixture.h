#pragma once
// The portal as a browser meets it: a data folder with the tables the
// portal reads, the CGI program installed as "Brandlow.exe" (and its two
// other names) beside its settings and "base.html", and lighttpd serving it
// over TLS on 127.0.0.1 with a certificate made for the test. PortalBrowser
// posts forms the way a browser does, carrying the session cookie and the
// page's hidden state from one answer to the next.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/net/http_client.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/didodevo/web/cgi/portal_server.h"

namespace portal_testing {

namespace fs = std::filesystem;
using Cells = std::vector<std::pair<std::string, runtime::Value>>;

// The values of the rows' "dispdet" radio buttons, in page order.
inline std::vector<std::string> Picks(const std::string& page) {
  std::vector<std::string> out;
  std::regex re("name=\"dispdet\" value=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), re); it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[1].str());
  }
  return out;
}

// With PORTAL_PAGES_DIR set, keeps a page there as name (the screenshots
// of docs/guide/pictures/ are taken from these files).
inline void KeepPage(const std::string& name, const std::string& page) {
  if (const char* dir = std::getenv("PORTAL_PAGES_DIR")) std::ofstream(std::string(dir) + "/" + name) << page;
}

// Whether the answer's headers hold text, letter case ignored (HTTP/2
// sends them in lower case).
inline bool HeaderHas(const net::HttpResponse& r, std::string text) {
  std::string h = r.headers;
  for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return h.find(text) != std::string::npos;
}

template <class T>
void AddRow(const Cells& cells) {
  T t;
  ASSERT_TRUE(t.isOpen());
  ASSERT_TRUE(t.table().append());
  for (const auto& [column, value] : cells) ASSERT_TRUE(t.fieldPut(column, value)) << column;
  ASSERT_TRUE(t.table().commit().ok());
}

class PortalSite {
 public:
  // addressShare: the front's share of one address instead of the served
  // one (0), for a load of many clients from 127.0.0.1.
  explicit PortalSite(int addressShare = 0) {
    pel3dll::SetLockPause([](int) {});
    root_ = fs::path(data_.path()).parent_path().string() + "-site/";
    for (const peldll::TableDesc* d :
         {&didodevo::CLIENT::Description(), &didodevo::CONTACT::Description(), &didodevo::HISTORY::Description(),
          &didodevo::GLASS::Description(), &didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(),
          &didodevo::PAYMENT::Description(), &didodevo::QINVOICE::Description(), &didodevo::STOCK::Description()})
      data_.Create(*d);
    data_.CreateTheRest();
    AddRow<didodevo::GLASS>({{"COMPANY", std::string("DEMO GLASS CO")}});
    server_ = std::make_unique<PortalServer>(root_, data_.path());
    server_->SetAddressShare(addressShare);
    started_ = server_->Start();
  }
  ~PortalSite() {
    server_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  PortalSite(const PortalSite&) = delete;
  PortalSite& operator=(const PortalSite&) = delete;

  void PortalSettings(const std::string& text) { std::ofstream(www() + "portal.ini") << text; }

  bool started() const { return started_; }
  const PortalServer* server() const { return server_.get(); }
  bool StopFront() { return server_->StopFront(); }
  const std::string& www() const { return server_->www(); }
  std::string url() const { return server_->url(); }
  std::string caFile() const { return server_->caFile(); }
  const std::string& data() const { return data_.path(); }
  std::string log() const {
    return Slurp(www() + "portal.log") + Slurp(server_->errorLog()) + Slurp(server_->frontLog());
  }

  net::HttpResponse Send(const std::string& method, const std::string& path, const std::string& body,
                         const std::string& headers = {}, const std::string& from = {}) const {
    return server_->Send(method, path, body, headers, from);
  }

  // A contact with a portal log-on.
  void AddContact(double contactRef, double clientRef, const std::string& userId, const std::string& password,
                  double rights, const std::string& firstName, const std::string& surname) {
    didodevo::CONTACT c;
    ASSERT_TRUE(c.table().append());
    ASSERT_TRUE(c.fieldPut("CONTACTREF", runtime::Value(contactRef)));
    ASSERT_TRUE(c.fieldPut("CLIENTREF", runtime::Value(clientRef)));
    ASSERT_TRUE(c.fieldPut("USERID", runtime::Value(userId)));
    ASSERT_TRUE(c.fieldPut("INTERNET", runtime::Value(rights)));
    ASSERT_TRUE(c.fieldPut("FIRSTNAME", runtime::Value(firstName)));
    ASSERT_TRUE(c.fieldPut("SEARCHNAME", runtime::Value(surname)));
    std::string why;
    ASSERT_TRUE(c.SetPassword(password, &why)) << why;
    ASSERT_TRUE(c.table().commit().ok());
  }

 private:
  didodevo::testing::DataFolder data_;
  std::string root_;
  std::unique_ptr<PortalServer> server_;
  bool started_ = false;
};

// One browser: its cookie and the hidden state of the last page it got.
class PortalBrowser {
 public:
  // from: the address it connects from (of 127.0.0.0/8); empty: 127.0.0.1.
  explicit PortalBrowser(const PortalSite& site, std::string from = {}) : site_(site), from_(std::move(from)) {}

  net::HttpResponse Get() {
    net::HttpResponse r = site_.Send("GET", "/Brandlow.exe", {}, CookieHeader() + headers_, from_);
    Take(r);
    return r;
  }
  // Posts the form with the page's state (unless the form carries its own).
  net::HttpResponse Post(Form form) {
    bool hasState = false;
    for (const auto& [k, v] : form) hasState = hasState || k == "pelstuff";
    if (!hasState && !state_.empty()) form.emplace_back("pelstuff", state_);
    net::HttpResponse r = site_.Send("POST", "/Brandlow.exe", Encode(form), CookieHeader() + headers_, from_);
    Take(r);
    return r;
  }
  // As a person logs on: the log-on page opened, then posted.
  net::HttpResponse LogOn(const std::string& userId, const std::string& password) {
    net::HttpResponse page = Get();
    if (!page.ok) return page;
    return Post({{"nuserid", userId}, {"npassword", password}, {"G089", "Log On"}});
  }
  const std::string& state() const { return state_; }
  const std::string& cookie() const { return cookie_; }
  void setState(std::string s) { state_ = std::move(s); }
  void setCookie(std::string c) { cookie_ = std::move(c); }
  // Header lines ("Name: value\r\n") sent with every request besides.
  void setHeaders(std::string h) { headers_ = std::move(h); }

 private:
  std::string CookieHeader() const {
    const std::string both = cookie_ + (cookie_.empty() || logon_.empty() ? "" : "; ") + logon_;
    return both.empty() ? std::string() : "Cookie: " + both + "\r\n";
  }
  void Take(const net::HttpResponse& r) {
    std::smatch m;
    if (std::regex_search(r.headers, m, std::regex("set-cookie: (CorvanSession=[0-9a-f]*)", std::regex::icase))) {
      cookie_ = m[1].str() == "CorvanSession=" ? std::string() : m[1].str();
    }
    // The log-on page's token, the last one set.
    const std::regex token("set-cookie: (CorvanLogon=[0-9a-f]*)", std::regex::icase);
    for (auto it = std::sregex_iterator(r.headers.begin(), r.headers.end(), token); it != std::sregex_iterator(); ++it)
      logon_ = (*it)[1].str();
    std::string s = StateOf(r.body);
    if (!s.empty()) state_ = s;
  }

  const PortalSite& site_;
  std::string from_;
  std::string cookie_, state_, logon_, headers_;
};

}  // namespace portal_testing
