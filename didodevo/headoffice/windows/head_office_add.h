#pragma once
// STOCKHEADOFFICE ("Stock - Head Office Stock Item Add") and
// SERVICEHEADOFFICE ("Service - Head Office Service Add"): when a branch
// takes its stock and services from a head office, a new item is made there
// first, so that every branch keeps it under the head office's reference.
// Save checks the entry, asks, sends it to the head office, keeps the item
// it answers with in the local table (or finds the one already here), moves
// the calling list's table onto it and ends with its reference as RESULT;
// anything refused or failed ends with 0, and Cancel ends with 0.
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "helpers/pelweb/field_record.h"
#include "platform/net/http_client.h"
#include "peldll/windows/pel_dialog.h"

class QComboBox;
class QLineEdit;

namespace grid {
class GlassGrid;
}

namespace didodevo::headoffice {

// The web program of the head office, reached over HTTPS only.
inline constexpr char kHeadOfficeProgram[] = "/Glass/CorvanCGI.exe";

// How this branch is known to its head office: the peer id and key the
// head office holds for it (its peers.ini line "Peer=<id>|<key>|...").
// The branch keeps them in its web settings file (web.ini beside the
// program, readable by its owner only) as the line "HeadOffice=<id>|<key>".
struct HeadOfficePeer {
  std::string id;
  std::string key;
};
// The line of the file; nullopt, with why, when it is missing, malformed
// (an id of 1 to 40 letters, digits, ".", "_" or "-", a key of 16
// characters or more) or the file may be read by others.
std::optional<HeadOfficePeer> ReadHeadOfficePeer(const std::string& path, std::string* why);
// Tests: the peer to use instead of the file's (nullopt: the file's again),
// and the certificates to trust instead of the system's (else those the
// file's TrustCertificate line names, else the system's).
void SetHeadOfficePeer(std::optional<HeadOfficePeer> peer);
void SetHeadOfficeCaFile(std::string file);
// Tests: what sends the request in place of the HTTP client (an empty
// function restores it).
using HeadOfficeTransport = std::function<net::HttpResponse(const net::HttpRequest&)>;
void SetHeadOfficeTransport(HeadOfficeTransport transport);
// A request to the head office's program on host:port over HTTPS, sealed
// for this branch under its own key (the per-peer envelope), and the reply
// opened for this request only; a page the server answers with comes as it
// is, a failure as "Connection Failed" (with "The Head Office's
// Certificate Was Refused - " and why when it was), "Request Failed" or
// "Failed", a certificate file named in web.ini but missing or empty as
// "Connection Not Tried - The Certificate File Named In web.ini Is Missing"
// (or "Empty") and the file, a branch without its key as
// kNoHeadOfficeKeyText, and a web.ini others may read, or whose key line is
// not valid, as what is wrong with it.
std::string HeadOfficeRequest(const std::string& request, int port, const std::string& host);
inline constexpr char kNoHeadOfficeKeyText[] =
    "Head Office Key Not Set - Add The Line HeadOffice=<id>|<key> To web.ini";

// The request texts: the action block of {"G000", code} and the header
// block repeating the code before the values.
std::string StockHeadOfficeRequest(double thick, const std::string& product, const std::string& toughName, int type);
std::string ServiceHeadOfficeRequest(const std::string& service, int pricing);

// The number an element of the reply carries; 0 when absent or not a number.
double ReplyNumber(const pelweb::PairList& reply, const std::string& key);

// A stock item as the branch and the head office each describe it: the two
// installations may count their numbers apart, so a number the branch holds
// already is the head office's item only when the item is the same (name
// in any case, type, thickness to the hundredth).
struct HeldItem {
  std::string name;
  double type = 0;
  double thick = 0;
};
bool SameStockItem(const HeldItem& here, const HeldItem& there);
// The refusals when the branch keeps another item under the head office's
// number: nothing is added and nothing made current.
std::string StockNumberTakenText(double ref, const HeldItem& here, const HeldItem& there);
std::string ServiceNumberTakenText(double ref, const std::string& here, const std::string& there);

class STOCKHEADOFFICE : public peldll::PelDialog {
  Q_OBJECT

 public:
  // owner: the main window; caller: the stock list's grid, moved to the item.
  STOCKHEADOFFICE(QObject* owner, grid::GlassGrid* caller);

  int RESULT = 0;
  QLineEdit* mTHICK = nullptr;
  QLineEdit* mPRODUCT = nullptr;
  QLineEdit* mTOUGHNAME = nullptr;
  QComboBox* mTYPE = nullptr;

  Q_INVOKABLE void SAVEBUTTON();
  Q_INVOKABLE void CANCELBUTTON();

 private:
  void End(int result);
  QPointer<grid::GlassGrid> OCALLER;
};

class SERVICEHEADOFFICE : public peldll::PelDialog {
  Q_OBJECT

 public:
  // owner: the main window; caller: the services list's grid.
  SERVICEHEADOFFICE(QObject* owner, grid::GlassGrid* caller);

  int RESULT = 0;
  QLineEdit* mTYPE = nullptr;
  QComboBox* mPRICING = nullptr;

  Q_INVOKABLE void SAVEBUTTON();
  Q_INVOKABLE void CANCELBUTTON();

 private:
  void End(int result);
  QPointer<grid::GlassGrid> OCALLER;
};

}  // namespace didodevo::headoffice
