// The portal as a client's buyer meets it, through lighttpd over HTTPS as a
// browser posts its forms: log on, place an order of one item, submit it.
// Each step is a row: what the buyer does, what the page says, and what
// the office's tables then hold of the order and the account.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "tests/didodevo/web/cgi/portal_https_fixture.h"

namespace didodevo::web {
namespace {

using namespace portal_testing;

struct Figures {
  int orders;          // orders on file
  std::string userId;  // the order's USERID: "INet-WIP" in entry, "Internet" handed over
  int lines;           // its items
  double nett;         // their value before tax
  int history;         // the client's history lines
};

class PortalScenario : public PortalHttps {
 protected:
  Figures Now() {
    Serving();
    Figures f{};
    didodevo::INVOICE order;
    (void)order.setOrder(0);
    for (bool more = order.goTop(); more && !order.eof(); more = order.skip(1)) {
      if (order.deleted()) continue;
      ++f.orders;
      f.userId = runtime::AllTrim(order.fieldGet("USERID").text());
      didodevo::DELIVERYLIST items;
      const double n = Num(order, "ORDER");
      if (!items.setOrder("DORDER")) continue;
      for (bool on = items.seek(Value(n)); on && !items.eof() && Num(items, "ORDER") == n; on = items.skip(1)) {
        if (items.deleted()) continue;
        ++f.lines;
        f.nett += Num(items, "NETT");
      }
    }
    didodevo::HISTORY h;
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1)) f.history += h.deleted() ? 0 : 1;
    return f;
  }
};

TEST_F(PortalScenario, LogOnOrderSubmit) {
  Session s(site_);
  const struct {
    const char* step;
    std::vector<std::pair<std::string, std::string>> form;
    const char* pageSays;
    Figures after;
  } steps[] = {
      {"log on as PAT",
       {{"nuserid", "PAT"}, {"npassword", "Secret-1"}, {"G089", "Log On"}},
       "Welcome",
       // The log-on's history line; no order yet.
       {0, "", 0, 0, 1}},
      {"open the order page", {{"G098", "Place Order"}}, "", {0, "", 0, 0, 1}},
      {"choose cut float", {{"producttype", "1"}, {"G115", "Select Stock Type"}}, "", {0, "", 0, 0, 1}},
      {"add two 1200 x 800 panes of clear float",
       {{"producttype", "1"},
        {"custordno", "SCENARIO 1"},
        {"product", "1"},
        {"quantity", "2"},
        {"height", "1200"},
        {"width", "800"},
        {"markglass", "Kitchen"},
        {"G122", "Add Item"}},
       "Kitchen",
       // 1.92 m2 at the client's 50.00 a square metre.
       {1, "INet-WIP", 1, 96.00, 1}},
      {"submit the order", {{"G121", "Submit Order"}}, "Submitted - Thank You", {1, "Internet", 1, 96.00, 1}},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.step);
    const std::string page = s.Post(st.form);
    EXPECT_NE(page.find(st.pageSays), std::string::npos) << page.substr(0, 400);
    const Figures f = Now();
    EXPECT_EQ(f.orders, st.after.orders);
    EXPECT_EQ(f.userId, st.after.userId);
    EXPECT_EQ(f.lines, st.after.lines);
    EXPECT_DOUBLE_EQ(f.nett, st.after.nett);
    EXPECT_EQ(f.history, st.after.history);
  }
}

}  // namespace
}  // namespace didodevo::web
