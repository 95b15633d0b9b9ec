#pragma once
// The History page of the order window and the form of one history line.
//   ORDERHISTORY: the order's client-history lines (those of its number),
//     newest first; alert lines red, system lines in the invoiced colour.
//     Details opens a line, Add adds one to the order; nothing is deleted
//     from here ("Delete Function Not Available.").
//   HISTORYFORM ("History Details"): one line; Save writes a changed
//     description and alert flag under the line's lock, or adds a new line
//     (entered by a user) for the order and its client; then the page's
//     grid is refreshed and the form closes. A line the system wrote is
//     shown without Save: it is not changed. The line's user shows by
//     user id; "Set As System Alert" ticks the alert.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <memory>

#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/invoice.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_data_window.h"

namespace didodevo::orders {

// The history grid: Description, User, Date, Time, Alert, (Order/Invoice),
// User Gen, Item Ref, with "Order/Invoice" when withOrder and the client
// first when withClient; alert lines red, system lines in the invoiced
// colour.
void OrderHistoryBrowser(peldll::BBROWSERCOLOR& grid, didodevo::HISTORYCLIENT& history, bool withOrder = false,
                         bool withClient = false);

// Who may change a user's event: its author (the pay number that recorded
// it), or a user holding the supervisor right (Allow Update Of Employee
// Details); a session without logon holds every right.
bool MayEditHistory(double authorPayNo, double userPayNo, int64_t rights);
inline constexpr const char* kNotTheAuthor = "Only The User Who Recorded This Event Can Change It";
// The text of the hidden copy an edit leaves beside the event: who wrote
// the original and when, who edited it and when, then the original text.
std::string HistoryOriginalText(const std::string& original, const std::string& author, const std::string& authoredAt,
                                const std::string& editor, const std::string& editedAt);

class HISTORYFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // newLine: a new line for client and order (the numbers of their current
  // records, taken now: the form keeps no table of its opener's); otherwise
  // history record `record`. grid: refreshed after a save.
  HISTORYFORM(QObject* owner, bool newLine, uint32_t record, xbase::DataServer* client, didodevo::INVOICE* order,
              peldll::BBROWSERCOLOR* grid);
  HISTORYFORM(QObject* owner, std::unique_ptr<didodevo::HISTORYCLIENT> line, bool newLine, xbase::DataServer* client,
              didodevo::INVOICE* order, peldll::BBROWSERCOLOR* grid);
  ~HISTORYFORM() override;

  QPlainTextEdit* MDESCRIPT = nullptr;
  QCheckBox* MALERTFLAG = nullptr;
  QLabel *MUSERID = nullptr, *MDATE = nullptr, *MTIME = nullptr, *MORDER = nullptr;

  void GetData() override;
  // An event's changed text: under its lock, its original is kept as a
  // hidden event of its own (the original's author and time, the editor
  // and the time of the edit) before the new text is written.
  bool CheckHeld(xbase::DataServer& server) override;
  bool SaveData(xbase::DataServer& server) override;
  // False, writing nothing, on a line the system wrote, or on another
  // user's line without the right (told).
  Q_INVOKABLE bool SAVEBUTTON();
  QPushButton* saveButton() const { return save_; }

 protected:
  void Saved() override;

 private:
  std::shared_ptr<didodevo::HISTORYCLIENT> own_;
  double clientRef_ = 0;  // a new line's client and order
  double orderNo_ = 0;
  QPointer<peldll::BBROWSERCOLOR> grid_;
  QPushButton* save_ = nullptr;
};

// Opens "History Details" from a history grid (in the main window while
// the program runs): a new line of client and order, or the line at record.
HISTORYFORM* ShowHistoryForm(QObject* opener, bool newLine, uint32_t record, xbase::DataServer* client,
                             didodevo::INVOICE* order, peldll::BBROWSERCOLOR* grid);

class ORDERHISTORY : public peldll::BrowseData {
  Q_OBJECT

 public:
  // order: the window's order table; client: the order's client.
  ORDERHISTORY(QObject* owner, didodevo::INVOICE& order, xbase::DataServer& client);
  ~ORDERHISTORY() override;

  didodevo::HISTORYCLIENT& history() { return *history_; }
  // The last form opened from here (tests read it).
  HISTORYFORM* lastForm() const { return last_; }

  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void ADDRECORD();
  bool DeleteOK() override;

 private:
  HISTORYFORM* Open(bool newLine);

  std::unique_ptr<didodevo::HISTORYCLIENT> history_;
  didodevo::INVOICE& order_;
  xbase::DataServer& client_;
  QPointer<HISTORYFORM> last_;
};

}  // namespace didodevo::orders
