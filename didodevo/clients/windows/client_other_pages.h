#pragma once
// Further pages of the client window:
//   CLIENTNOTES ("Notes"): the client's NOTES memo in the rich-text
//     editor: stored rich text opens with its formats, plain text as it
//     stands; only notes the user changed are written (as rich text).
//   CLIENTCHECKLIST ("Check List"): twenty checks, each a choice among
//     "CHECK LIST VALUES" kept in LABEL1 .. LABEL20, captioned by the
//     company check list labels.
//   CLIENTHISTORY ("History"): the client's history, newest first; alert
//     lines red, system lines in the invoiced colour. Add opens "History
//     Details" for a new line of the client, Details (a double click) on
//     the current line; no line is deleted from here.
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/data/clients/history.h"
#include "didodevo/orders/windows/order_history.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_data_window.h"
#include "platform/richtext/notes_editor.h"

namespace didodevo::clients {

class CLIENTNOTES : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit CLIENTNOTES(peldll::PageOf page);
  richtext::NotesEditor* MNOTES = nullptr;
  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;

 private:
  bool changed_ = false;
};

class CLIENTCHECKLIST : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit CLIENTCHECKLIST(peldll::PageOf page);
  std::array<QComboBox*, 20> MCHKLABEL{};
  std::array<QLabel*, 20> captions{};
  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;
};

// CLIENTMARKUP ("Stock Mark Ups"): the price level of each kind of stock
// and service for the client, each from its named code table; a save
// writes "Product Markup Rate Altered" only when a level changed.
class CLIENTMARKUP : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit CLIENTMARKUP(peldll::PageOf page);
  // The level list of a client column (BULK1 ...); null when none.
  QComboBox* Level(const std::string& column) const;
  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;

 private:
  std::vector<std::pair<std::string, QComboBox*>> levels_;
};

// The history grid: Description, User, Date, Time, Alert, (Order/Invoice),
// User Gen, Item Ref, with the client first when withClient; the order
// history's grid (didodevo::orders::OrderHistoryBrowser) under its name here.
void CLIENTHISTORYBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::HISTORYCLIENT& history, bool withOrder,
                          bool withClient);

class CLIENTHISTORY : public peldll::BrowseData {
  Q_OBJECT

 public:
  // history: the client's lines (borrowed, limited to the client);
  // client: the window's client, for whom Add writes (null: the page
  // opens no form).
  CLIENTHISTORY(QObject* owner, didodevo::HISTORYCLIENT& history, xbase::DataServer* client = nullptr);
  ~CLIENTHISTORY() override;
  // Always false: "Delete Function Not Available."
  bool DeleteOK() override;
  didodevo::HISTORYCLIENT& history() { return history_; }

  // "History Details" on the current line; nothing on an empty page.
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  // "History Details" for a new line of the client, entered by the user.
  Q_INVOKABLE void ADDRECORD();
  // The last form opened from here (tests read it).
  didodevo::orders::HISTORYFORM* lastForm() const { return last_; }

 private:
  didodevo::orders::HISTORYFORM* Open(bool newLine);

  didodevo::HISTORYCLIENT& history_;
  xbase::DataServer* client_;
  QPointer<didodevo::orders::HISTORYFORM> last_;
};

}  // namespace didodevo::clients
