// A small web program on the page engine, run by lighttpd in the CGI test:
// it lists the posted items through the template's repeating block, greets
// the customer carried in the signed page state, and writes the page.
// Beside it: "web.ini" (the web settings) and "page.html" (the template).
#include <ctime>
#include <filesystem>
#include <iostream>

#include "helpers/pel3dll/log_file.h"
#include "helpers/pelweb/pel_http.h"
#include "helpers/pelweb/web_settings.h"
#include "platform/runtime/strfuncs.h"

int main() {
  net::CgiRequest request = net::ReadCgiRequest(std::cin);
  std::string folder = std::filesystem::path(request.scriptPath).parent_path().string();
  pelweb::WebSettings settings;
  xbase::Status read = pelweb::ReadWebSettings(folder + "/web.ini", settings);
  if (!read.ok()) {
    pel3dll::LogMessage(read.message());
    std::cout << "Status: 500 Internal Server Error\r\nContent-Type: text/plain\r\n\r\nNot configured";
    return 0;
  }
  pelweb::PelHTTP cgi(request, settings);
  bool signedState = cgi.ReadState();
  bool expired = cgi.PageExpired();
  std::string customer = cgi.ParameterValueGet("customer");
  std::string status = expired ? "Please log on" : "Welcome back " + cgi.oState.GetArrayElement(2);

  cgi.ReadNewFile(folder + "/page.html");
  std::string rows;
  std::string macro = cgi.GetMacro();
  int count = 0;
  for (const auto& [name, value] : cgi.aParams) {
    if (name != "item") continue;
    std::string row = cgi.PutField(macro, "{item}", runtime::Value(value), "M");
    rows += cgi.PutField(row, "{n}", runtime::Value(++count), "N");
  }
  cgi.PutPage(count, rows);

  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  runtime::Date today = runtime::Date::FromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  cgi.oState.PutArrayElement(pelweb::WebTimeStamp(today, tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec), 1);
  if (!customer.empty()) cgi.oState.PutArrayElement(customer, 2);

  std::string page = cgi.PageGet();
  page = cgi.PutField(page, "{status}", runtime::Value(status), "M");
  page = cgi.PutField(page, "{customer}", runtime::Value(customer), "C");
  page = cgi.PutField(page, "{signed}", runtime::Value(signedState ? "signed" : "unsigned"), "M");
  cgi.PagePut(runtime::StrTran(page, "{variables}", cgi.StateField()));
  cgi.write(cgi.PageGet());
  cgi.send(std::cout);
  return 0;
}
