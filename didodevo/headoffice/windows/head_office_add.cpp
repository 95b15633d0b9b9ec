/*
 * Adds a stock item or a service by asking the head office for it, then keeps the answer in this
 * branch's tables. Each dialog checks its entries, finds the address, asks for confirmation and
 * sends a sealed request through HeadOfficeRequest. The reply's reference number decides what
 * follows: an item already held under it is shown, a different one under the same number is
 * refused, and a new one is appended. The peer, certificate file and transport are shared settings
 * behind one mutex, and an unset peer is read from the settings file. The dialog's result is the
 * reference, or 0 when nothing was done.
 */
#include "didodevo/headoffice/windows/head_office_add.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "didodevo/business/app_getters.h"
#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/cipher_key.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/output_door.h"
#include "helpers/pelweb/peer_envelope.h"
#include "peldll/app/app_state.h"
#include "peldll/app/decision.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/windows/number_validator.h"
#include "platform/grid/glass_grid.h"
#include "platform/net/http_client.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::headoffice {

namespace {

using runtime::Value;

// The action is encoded twice, first alone and then again as the leading pair of the header with
// the values. A part that cannot be encoded adds nothing to the request.
std::string RequestOf(const std::string& action, const pelweb::PairList& values) {
  pelweb::PairList pairs{{"G000", action}};
  std::string request = pelweb::EncodeAction(pairs).value_or("");
  pairs.insert(pairs.end(), values.begin(), values.end());
  request += pelweb::EncodeHeader(pairs).value_or("");
  return request;
}

std::string Text(const QLineEdit* e) { return runtime::AllTrim(e->text().toStdString()); }

// With no row chosen the code is 0, which both save methods treat as an empty entry.
int Code(const QComboBox* c) { return c->currentIndex() >= 0 ? c->currentData().toInt() : 0; }

QLabel* Label(const char* text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// Save and Cancel under the fields, Save the default (Enter).
void AddButtons(QGridLayout* grid, int row, QDialog* d, QPushButton*& save, QPushButton*& cancel) {
  save = new QPushButton("Save", d);
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  cancel = new QPushButton("Cancel", d);
  cancel->setObjectName("CANCELBUTTON");
  cancel->setToolTip(peldll::kCancelTip);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, row, 0, 1, 2);
}

QLineEdit* Edit(const char* name, int width, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(width);
  return e;
}

// The head office's address; false (told) when the settings lack it.
bool Link(ServerAddress& link) {
  const std::optional<ServerAddress> found = GETHEADOFFICEIP();
  if (!found) {
    pel2dll::InfoMessage("Head Office Internet Credentials Imcomplete - Cannot Submit");
    return false;
  }
  link = *found;
  return true;
}

// A request that fails returns its reason as the same kind of string as a reply, and that text is
// decoded here too. The dialogs therefore learn of a failure only through a reference number of 0.
pelweb::PairList Send(const std::string& request, const ServerAddress& link) {
  return pelweb::DeCodeElements(HeadOfficeRequest(request, link.port, runtime::AllTrim(link.address)), "GHeader");
}

struct HeadOfficeSettings {
  // Guards all the fields below. The setters change them under it, and a request copies them out
  // under it.
  std::mutex mutex;
  std::optional<HeadOfficePeer> peer;
  // True only while peer holds a value, as SetHeadOfficePeer writes both together.
  bool set = false;
  std::string caFile;
  HeadOfficeTransport transport;
};
HeadOfficeSettings& Settings() {
  // A local static is built on first use, and the language makes that first construction safe
  // between threads.
  static HeadOfficeSettings s;
  return s;
}

// Accepts 1 to 40 characters. Neither a space nor "|" is allowed, so the id cannot contain the
// separator that follows it in the settings line. The loop uses unsigned char because isalnum is
// undefined for negative values.
bool GoodPeerId(const std::string& id) {
  if (id.empty() || id.size() > 40) return false;
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

// Moves the calling list's table to the record and shows it there.
void MoveCaller(grid::GlassGrid* caller, uint32_t recNo) {
  // A dialog opened without a list, or over a grid without a table, has nothing to move.
  if (!caller || !caller->server()) return;
  (void)caller->server()->goTo(recNo);
  caller->refresh();
}

}  // namespace

// The first HeadOffice line decides: if it is not valid the file is refused, and later lines are
// not tried. The reason goes to why when the caller passes one.
std::optional<HeadOfficePeer> ReadHeadOfficePeer(const std::string& path, std::string* why) {
  const auto refuse = [&](std::string text) -> std::optional<HeadOfficePeer> {
    if (why != nullptr) *why = std::move(text);
    return std::nullopt;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return refuse("No Web Settings : " + path);
  // The mask covers every permission bit of the group and of others. Mode 0600 passes, while 0640
  // leaves 040 and is refused before the file is opened.
  if ((st.st_mode & 077) != 0)
    return refuse("Web Settings " + path + " - Readable By Others - Make It Readable By Its Owner Only");
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq == std::string::npos || runtime::AllTrim(line.substr(0, eq)) != "HeadOffice") continue;
    // Only the key name is trimmed. A space after "=" becomes part of the id and makes it invalid,
    // and a space at the end of the line counts as part of the key.
    const std::string value = line.substr(eq + 1);
    // Splitting at the first bar lets the key itself contain bars: "b1|x|y" has the id "b1" and
    // the key "x|y".
    const size_t bar = value.find('|');
    HeadOfficePeer peer;
    if (bar != std::string::npos) peer = {value.substr(0, bar), value.substr(bar + 1)};
    // A line without a bar leaves the peer empty, so it fails the id test here. The key must have
    // at least 16 bytes.
    if (!GoodPeerId(peer.id) || peer.key.size() < 16) return refuse("Web Settings " + path + " - HeadOffice Not Valid");
    return peer;
  }
  return refuse(kNoHeadOfficeKeyText);
}

// Passing no peer clears the setting, and requests go back to reading the settings file.
void SetHeadOfficePeer(std::optional<HeadOfficePeer> peer) {
  std::lock_guard<std::mutex> lock(Settings().mutex);
  Settings().peer = std::move(peer);
  Settings().set = Settings().peer.has_value();
}

void SetHeadOfficeTransport(HeadOfficeTransport transport) {
  std::lock_guard<std::mutex> lock(Settings().mutex);
  // An empty transport restores the normal HTTP client, since the request tests for one before
  // calling it.
  Settings().transport = std::move(transport);
}

void SetHeadOfficeCaFile(std::string file) {
  std::lock_guard<std::mutex> lock(Settings().mutex);
  // An empty name makes the request look for the certificate file through the settings file
  // instead.
  Settings().caFile = std::move(file);
}

// Returns the opened reply, a server's error page or a text saying why there is none; the type
// does not tell them apart. The checks run in order of output permission, peer and certificate
// file, and any of them ends the call before anything is sent.
std::string HeadOfficeRequest(const std::string& request, int port, const std::string& host) {
  if (std::string refused = pel3dll::OutputRefused(); !refused.empty()) return refused;
  std::optional<HeadOfficePeer> peer;
  net::HttpRequest http;
  HeadOfficeTransport transport;
  {
    // The settings are copied in this short block so that the lock is not held during file reading
    // and the network call, which would make the setters wait.
    std::lock_guard<std::mutex> lock(Settings().mutex);
    if (Settings().set) peer = Settings().peer;
    http.caFile = Settings().caFile;
    transport = Settings().transport;
  }
  if (!peer) {
    std::string why;
    // The peer read here is not stored in the shared settings, so each request without a set peer
    // reads the file again and picks up a changed key.
    peer = ReadHeadOfficePeer(os::ResolveInside(peldll::ProgramFolder(), pel3dll::kWebSettingsFile), &why);
    if (!peer) {
      // The log gets the exact reason, even where the caller is given the general text about the
      // missing key line.
      pel3dll::LogMessage("Head Office Request Not Sent : " + why);
      // What is wrong with the file (a key line there is of no use while
      // others may read it); a file not there wants the line as one without it.
      return why.empty() || why.rfind("No Web Settings", 0) == 0 ? std::string(kNoHeadOfficeKeyText) : why;
    }
  }
  // A file set through SetHeadOfficeCaFile takes precedence over the one named in the settings
  // file.
  if (http.caFile.empty())
    http.caFile =
        pel3dll::TrustedCertificateFile(os::ResolveInside(peldll::ProgramFolder(), pel3dll::kWebSettingsFile));
  // A certificate named that is not there trusts nothing: told as such,
  // not as a connection that failed.
  if (!http.caFile.empty()) {
    // The error code overloads report a failure through ec instead of throwing. The size is asked
    // only of a regular file, and an error while asking counts as missing in the text below.
    std::error_code ec;
    const bool there = std::filesystem::is_regular_file(http.caFile, ec);
    const std::uintmax_t size = there ? std::filesystem::file_size(http.caFile, ec) : 0;
    if (!there || ec || size == 0) {
      const std::string text = std::string("Connection Not Tried - The Certificate File Named In web.ini Is ") +
                               (there && !ec ? "Empty" : "Missing") + " : " + http.caFile;
      pel3dll::LogMessage("Head Office Request Not Sent : " + text);
      return text;
    }
  }
  std::string address = runtime::AllTrim(host);
  for (const char* scheme : {"https://", "http://"})
    if (runtime::Lower(address.substr(0, std::string(scheme).size())) == scheme)
      address.erase(0, std::string(scheme).size());
  if (const size_t slash = address.find('/'); slash != std::string::npos) address.erase(slash);
  http.method = "POST";
  http.https = true;
  http.host = address;
  http.port = port;
  http.path = kHeadOfficeProgram;
  http.headers = "Content-Type: application/octet-stream\r\n";
  // The sealed result is kept beyond the body because its nonce is needed again, with the same
  // key, to open the reply.
  const pelweb::SealedRequest sealed = pelweb::SealPeerRequest(peer->id, peer->key, request);
  http.body = sealed.body;
  const net::HttpResponse r = transport ? transport(http) : net::HttpSend(http);
  if (!r.ok) {
    // A certificate refused is told as one: the head office may serve with a
    // certificate of its own, trusted by naming it in web.ini.
    switch (r.certificate) {
      case net::CertificateProblem::kUntrusted:
        return "Connection Failed - The Head Office's Certificate Was Refused - It Is Not Signed By A Trusted "
               "Authority (Name It In web.ini As TrustCertificate=<file>)";
      case net::CertificateProblem::kWrongHost:
        return "Connection Failed - The Head Office's Certificate Was Refused - It Is Made Out To Another Host";
      case net::CertificateProblem::kExpired:
        return "Connection Failed - The Head Office's Certificate Was Refused - It Has Expired Or Is Not Yet Valid";
      case net::CertificateProblem::kNone:
        break;
    }
    // Reached when the certificate was not the cause; the step that failed then selects the text.
    return r.failedAt == net::HttpStep::kConnect   ? "Connection Failed"
           : r.failedAt == net::HttpStep::kRequest ? "Request Failed"
                                                   : "Failed";
  }
  // An error page of the server is shown as it came, never read as data.
  if (peldll::IsPageReply(r.status, r.contentType, r.body)) return r.body;
  std::optional<std::string> opened = pelweb::OpenPeerReply(r.body, peer->key, sealed.nonce);
  // A reply that does not open with this key and nonce is dropped. The log names the host, while
  // the caller gets only the short text.
  if (!opened) {
    pel3dll::LogMessage("Head Office Reply Refused : " + http.host);
    return "Failed";
  }
  return std::move(*opened);
}

std::string StockHeadOfficeRequest(double thick, const std::string& product, const std::string& toughName, int type) {
  // The thickness is written with two decimals and without padding, so 6.38 goes out as "6.38" and
  // 10 as "10.00".
  return RequestOf("3", {{"G015", product},
                         {"G016", runtime::AllTrim(runtime::Str(thick, 5, 2))},
                         {"G017", toughName},
                         {"G020", std::to_string(type)}});
}

std::string ServiceHeadOfficeRequest(const std::string& service, int pricing) {
  return RequestOf("4", {{"G015", service}, {"G020", std::to_string(pricing)}});
}

// The whole text must be a number: "12" gives 12, while "12a" and an empty text give 0. A
// reference of 0 thus stands for missing and malformed alike.
double ReplyNumber(const pelweb::PairList& reply, const std::string& key) {
  const std::string text = runtime::AllTrim(pelweb::DeCodeValue(key, reply));
  if (text.empty()) return 0;
  char* end = nullptr;
  const double n = std::strtod(text.c_str(), &end);
  return end && *end == '\0' ? n : 0;
}

bool SameStockItem(const HeldItem& here, const HeldItem& there) {
  // Names match without regard to case or outer spaces, and thicknesses match at two decimals, so
  // 6.381 equals 6.38. The type must be exactly equal.
  return runtime::Upper(runtime::AllTrim(here.name)) == runtime::Upper(runtime::AllTrim(there.name)) &&
         here.type == there.type && runtime::Round(here.thick, 2) == runtime::Round(there.thick, 2);
}

namespace {
std::string Described(const HeldItem& item) {
  return "\"" + item.name + "\" " + runtime::AllTrim(runtime::Str(item.thick, 5, 2)) + "mm Type " +
         runtime::NTrim(item.type);
}
}  // namespace

std::string StockNumberTakenText(double ref, const HeldItem& here, const HeldItem& there) {
  return "Stock Item Not Added - The Head Office Gave Reference " + runtime::NTrim(ref) + " To " + Described(there) +
         ", Which This Branch Uses For " + Described(here) + " - Call Support";
}

std::string ServiceNumberTakenText(double ref, const std::string& here, const std::string& there) {
  return "Service Not Added - The Head Office Gave Reference " + runtime::NTrim(ref) + " To \"" + there +
         "\", Which This Branch Uses For \"" + here + "\" - Call Support";
}

STOCKHEADOFFICE::STOCKHEADOFFICE(QObject* owner, grid::GlassGrid* caller) : PelDialog(owner), OCALLER(caller) {
  setObjectName("STOCKHEADOFFICE");
  setWindowTitle("Stock - Head Office Stock Item Add");
  mTHICK = Edit("MTHICK", 5, this);
  // Five characters with two decimals, the same shape in which the request writes the thickness.
  mTHICK->setValidator(new peldll::NumberValidator(5, 2, false, mTHICK));
  mPRODUCT = Edit("MPRODUCT", 50, this);
  mTOUGHNAME = Edit("MTOUGHNAME", 50, this);
  mTYPE = new QComboBox(this);
  mTYPE->setObjectName("MTYPE");
  for (const settings::CodePair& t : settings::ASTOCKTYPES(true))
    mTYPE->addItem(QString::fromStdString(t.text), t.code);
  // Starts with no type chosen, because the combo box would otherwise offer its first entry as if
  // the user had picked it.
  mTYPE->setCurrentIndex(-1);
  auto* grid = new QGridLayout(this);
  grid->addWidget(Label("Thick:", this), 0, 0);
  grid->addWidget(mTHICK, 0, 1);
  grid->addWidget(Label("Stock:", this), 1, 0);
  grid->addWidget(mPRODUCT, 1, 1);
  grid->addWidget(Label("Toughened Name:", this), 2, 0);
  grid->addWidget(mTOUGHNAME, 2, 1);
  grid->addWidget(Label("Stock Type:", this), 3, 0);
  grid->addWidget(mTYPE, 3, 1);
  QPushButton* save = nullptr;
  QPushButton* cancel = nullptr;
  AddButtons(grid, 4, this, save, cancel);
  setMinimumWidth(420);
  connect(save, &QPushButton::clicked, this, &STOCKHEADOFFICE::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &STOCKHEADOFFICE::CANCELBUTTON);
  mTHICK->setFocus();
}

void STOCKHEADOFFICE::End(int result) {
  // Stored before done(), which closes the dialog and signals its end, so that whoever reacts to
  // that already finds the result.
  RESULT = result;
  done(result);
}

void STOCKHEADOFFICE::CANCELBUTTON() { End(0); }

// Every refusal on the way closes the dialog with 0 instead of returning to the fields. Nothing is
// written to the stock table until the reply has passed all the checks.
void STOCKHEADOFFICE::SAVEBUTTON() {
  const std::string product = Text(mPRODUCT);
  const int type = Code(mTYPE);
  ServerAddress link;
  if (product.empty()) {
    pel2dll::InfoMessage("Stock Name Empty - Cannot Submit");
    return End(0);
  }
  if (type == 0) {
    pel2dll::InfoMessage("Stock Type Empty - Cannot Submit");
    return End(0);
  }
  if (!Link(link)) return End(0);
  if (!peldll::IfDecision("Add Head Office Stock Item", "Confirm Add Head Office Stock Item")) return End(0);
  // An empty thickness converts to 0 and is sent as such; only the name and type are required.
  const double thick = mTHICK->text().trimmed().toDouble();
  const pelweb::PairList reply = Send(StockHeadOfficeRequest(thick, product, Text(mTOUGHNAME), type), link);
  const double ref = ReplyNumber(reply, "G007");
  if (ref == 0) {
    pel2dll::WarningMessage("Unable To Add Stock - Please Try Again Or Call Support");
    return End(0);
  }
  STOCKLOOKUP lookup;
  const std::string answer = runtime::AllTrim(pelweb::DeCodeValue("G081", reply));
  // The item this branch keeps already under the reference is made current,
  // never added twice (the head office may answer "3": it had it); another
  // item under that number (one the branch numbered itself) is not it.
  if (lookup.seek(Value(ref))) {
    // Both sides are brought to the same form for the comparison. The reply's type is cut to a
    // whole number, just as it is when a new item is stored below, so an item added earlier still
    // matches.
    const HeldItem held{runtime::AllTrim(lookup.fieldGet("PRODUCT").text()), Num(lookup, "TYPE"), Num(lookup, "THICK")};
    const HeldItem theirs{runtime::AllTrim(pelweb::DeCodeValue("G015", reply)),
                          static_cast<double>(static_cast<int>(ReplyNumber(reply, "G020"))),
                          ReplyNumber(reply, "G016")};
    if (!SameStockItem(held, theirs)) {
      pel2dll::WarningMessage(StockNumberTakenText(ref, held, theirs));
      return End(0);
    }
    // The item is already here, so only the list moves to it; the caller gets the reference as if
    // it had been added.
    MoveCaller(OCALLER, lookup.recNo());
    return End(static_cast<int>(ref));
  }
  // Reached only when this branch has no item under the reference. Both "4" and "3" then lead to
  // an append, since the head office may know an item that this branch does not yet hold.
  if (answer != "4" && answer != "3") {
    pel2dll::WarningMessage("Stock Item Not Found");
    return End(0);
  }
  // The stored values come from the reply, not from the entry fields, so the branch keeps what the
  // head office recorded.
  pel2dll::RecordEdit edit(lookup, pel2dll::EditMode::kAppend);
  if (!edit) return End(0);
  (void)edit.put("PRODUCTREF", Value(ref));
  (void)edit.put("PRODUCT", Value(pelweb::DeCodeValue("G015", reply)));
  (void)edit.put("TYPE", Value(static_cast<double>(static_cast<int>(ReplyNumber(reply, "G020")))));
  (void)edit.put("TOUGHNAME", Value(pelweb::DeCodeValue("G017", reply)));
  (void)edit.put("THICK", Value(ReplyNumber(reply, "G016")));
  // Taken while the edit is still open, because the list is moved to this record after the commit.
  const uint32_t recNo = edit.recNo();
  // Only an item kept here opens its details.
  if (!edit.commit(xbase::kNotifyAppend)) return End(0);
  MoveCaller(OCALLER, recNo);
  End(static_cast<int>(ref));
}

SERVICEHEADOFFICE::SERVICEHEADOFFICE(QObject* owner, grid::GlassGrid* caller) : PelDialog(owner), OCALLER(caller) {
  setObjectName("SERVICEHEADOFFICE");
  setWindowTitle("Service - Head Office Service Add");
  mTYPE = Edit("MTYPE", 25, this);
  mPRICING = new QComboBox(this);
  mPRICING->setObjectName("MPRICING");
  for (const auto& [text, code] : ASERVICEPRICINGPAIRS()) mPRICING->addItem(QString::fromStdString(text), code);
  // No pricing is chosen at first, so the save is refused until the user picks one.
  mPRICING->setCurrentIndex(-1);
  auto* grid = new QGridLayout(this);
  grid->addWidget(Label("Service:", this), 0, 0);
  grid->addWidget(mTYPE, 0, 1);
  grid->addWidget(Label("Pricing:", this), 1, 0);
  grid->addWidget(mPRICING, 1, 1);
  QPushButton* save = nullptr;
  QPushButton* cancel = nullptr;
  AddButtons(grid, 2, this, save, cancel);
  setMinimumWidth(380);
  connect(save, &QPushButton::clicked, this, &SERVICEHEADOFFICE::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &SERVICEHEADOFFICE::CANCELBUTTON);
  mTYPE->setFocus();
}

void SERVICEHEADOFFICE::End(int result) {
  RESULT = result;
  done(result);
}

void SERVICEHEADOFFICE::CANCELBUTTON() { End(0); }

// Follows the same course as the stock dialog, but the reference comes under G082, the answers
// that allow an append are "6" and "5", and any other answer leads to a search by name.
void SERVICEHEADOFFICE::SAVEBUTTON() {
  const std::string service = Text(mTYPE);
  const int pricing = Code(mPRICING);
  ServerAddress link;
  if (service.empty()) {
    pel2dll::InfoMessage("Service Name Empty - Cannot Submit");
    return End(0);
  }
  if (pricing == 0) {
    pel2dll::InfoMessage("Service Pricing Empty - Cannot Submit");
    return End(0);
  }
  if (!Link(link)) return End(0);
  if (!peldll::IfDecision("Add Head Office Service Item", "Confirm Add Head Office Service Item")) return End(0);
  const pelweb::PairList reply = Send(ServiceHeadOfficeRequest(service, pricing), link);
  const double ref = ReplyNumber(reply, "G082");
  if (ref == 0) {
    pel2dll::WarningMessage("Unable To Add Service - Please Try Again Or Call Support");
    return End(0);
  }
  SERVICE services;
  const std::string name = pelweb::DeCodeValue("G015", reply);
  const std::string answer = runtime::AllTrim(pelweb::DeCodeValue("G081", reply));
  // The service this branch keeps already under the reference is made
  // current, never added twice; another service under that number is not it.
  if (services.setOrder("SERVREF") && services.seek(Value(ref))) {
    const std::string held = runtime::AllTrim(services.fieldGet("TYPE").text());
    // Services are compared by name alone, ignoring case and outer spaces. Their pricing plays no
    // part.
    if (runtime::Upper(held) != runtime::Upper(runtime::AllTrim(name))) {
      pel2dll::WarningMessage(ServiceNumberTakenText(ref, held, runtime::AllTrim(name)));
      return End(0);
    }
    MoveCaller(OCALLER, services.recNo());
    return End(static_cast<int>(ref));
  }
  // With any other answer nothing is added. The service is looked up by its name in upper case,
  // and the name found is compared again in full before the list moves to it.
  if (answer == "6" || answer == "5") {
    pel2dll::RecordEdit edit(services, pel2dll::EditMode::kAppend);
    if (!edit) return End(0);
    (void)edit.put("TYPE", Value(name));
    (void)edit.put("PRICING", Value(ReplyNumber(reply, "G020")));
    (void)edit.put("SERVICEREF", Value(ref));
    // Read before the commit for the move of the list that follows it.
    const uint32_t recNo = edit.recNo();
    if (!edit.commit(xbase::kNotifyAppend)) return End(0);
    MoveCaller(OCALLER, recNo);
  } else if (services.setOrder("SERVICE") && services.seek(Value(runtime::Upper(name))) &&
             runtime::Upper(runtime::AllTrim(services.fieldGet("TYPE").text())) == runtime::Upper(name)) {
    MoveCaller(OCALLER, services.recNo());
  } else {
    pel2dll::WarningMessage("Service Not Found");
    return End(0);
  }
  // Reached after an append or a match by name; in both cases the result is the head office's
  // reference.
  End(static_cast<int>(ref));
}

}  // namespace didodevo::headoffice
