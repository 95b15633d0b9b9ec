/*
 * Lists client history lines in a colour-coded grid and opens one line at a time in a window where
 * it can be read, added or reworded. ORDERHISTORY ties its history table to the order's record,
 * and its Open hands the current record number, the order, the client and the grid to
 * ShowHistoryForm. The window works on a history table object of its own, so the grid shows a
 * change after Saved refreshes it. Saving runs from SAVEBUTTON, which tests who may edit, through
 * the base window to CheckHeld and SaveData. A reworded line leaves its former text behind as an
 * appended record.
 */
#include "didodevo/orders/windows/order_history.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <QDateTime>

#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

// A value that is not logical counts as false, so a line without a usable INTFLAG is treated like
// one the system made: coloured as such, and not open to saving.
bool Flag(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isLogic() && v.logic();
}

// Day and month are padded to two digits: 5 March 2024 gives 05/03/2024. A blank date or a value
// of another type gives an empty text.
QString DateText(const runtime::Value& v) {
  if (!v.isDate() || v.date().isBlank()) return {};
  const runtime::Date d = v.date();
  return QString("%1/%2/%3").arg(d.day(), 2, 10, QChar('0')).arg(d.month(), 2, 10, QChar('0')).arg(d.year());
}

// Zero shows as an empty text, because zero stands for "no order" here.
QString NumberOf(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() && v.number() != 0 ? QString::fromStdString(runtime::NTrim(v.number())) : QString();
}

QString TextOf(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return QString::fromStdString(runtime::Trim(v.isText() ? v.text() : std::string()));
}

}  // namespace

// The Client and User columns keep a reference to h and ask it directly, ignoring the server they
// are passed. So h must outlive its use by the grid, and the names are right only while h stands
// on the row being drawn.
void OrderHistoryBrowser(peldll::BBROWSERCOLOR& g, didodevo::HISTORYCLIENT& h, bool withOrder, bool withClient) {
  std::vector<std::string> fields = {"EVENTDATE", "EVENTTIME", "ALERTFLAG"};
  if (withOrder) fields.push_back("ORDER");
  fields.insert(fields.end(), {"INTFLAG", "DELREF"});
  g.use(&h, fields);
  const QBrush band = g.GetAlternative();
  const QColor alert(255, 40, 40);
  const QColor system = peldll::G4ToColor(38);
  const auto flag = [](grid::RowInfo& row, const char* column) { return Flag(row.server, column); };
  // The tests overlap: an alert line at position 4 meets both the first and the second. Each
  // banded test therefore stands ahead of its plain one, and the alert pair ahead of the system
  // pair, since a line can be an alert and have INTFLAG false. Keep this order when adding a
  // condition.
  g.SetColorCondition(
      {grid::ColorCondition([flag](grid::RowInfo& r) { return flag(r, "ALERTFLAG") && r.orderPosition % 2 == 0; },
                            alert, band),
       grid::ColorCondition([flag](grid::RowInfo& r) { return flag(r, "ALERTFLAG"); }, alert),
       grid::ColorCondition([flag](grid::RowInfo& r) { return !flag(r, "INTFLAG") && r.orderPosition % 2 == 0; },
                            system, band),
       grid::ColorCondition([flag](grid::RowInfo& r) { return !flag(r, "INTFLAG"); }, system)});
  // Counts the positions given to the computed columns: Client 1, Description 2 and User 3 with
  // the client, otherwise Description 1 and User 2.
  int pos = 1;
  if (withClient) {
    auto* client = g.addColumn(
        grid::GridColumn("CLIENT", 'C', [&h](xbase::DataServer&) { return runtime::Value(h.SHOWCLIENTNAME()); }));
    client->setCaption("Client");
    client->setLength(50);
    client->setWidth(160);
    g.openColumn(client, pos++);
  }
  const std::pair<const char*, const char*> captions[] = {{"EVENTDATE", "Date"},      {"EVENTTIME", "Time"},
                                                          {"ALERTFLAG", "Alert"},     {"DELREF", "Item Ref"},
                                                          {"ORDER", "Order/Invoice"}, {"INTFLAG", "User Gen"}};
  for (const auto& [field, caption] : captions) {
    // The lookup can come back empty: ORDER has no column when withOrder is false.
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  }
  auto* text = g.addColumn(grid::GridColumn("DESCRIPTION", 'C', [](xbase::DataServer& s) {
    const runtime::Value v = s.fieldGet("DESCRIPT");
    return runtime::Value(v.isText() ? runtime::Trim(v.text()) : std::string());
  }));
  text->setCaption("Description");
  text->setLength(254);
  text->setWidth(500);
  g.openColumn(text, pos++);
  auto* user =
      g.addColumn(grid::GridColumn("USER", 'C', [&h](xbase::DataServer&) { return runtime::Value(h.SHOWUSERNAME()); }));
  user->setCaption("User");
  user->setLength(40);
  user->setWidth(100);
  g.openColumn(user, pos++);
  if (auto* c = g.getColumn("INTFLAG")) c->setWidth(60);
  g.SetWindow({}, {}, 0);
}

// An author number of 0 means no known author, and the last test keeps a user whose own number is
// 0 from matching it. Such a line is open only to the two rights tested above it. With author 12,
// user 12 may edit without special rights and user 13 may not.
bool MayEditHistory(double authorPayNo, double userPayNo, int64_t rights) {
  if (rights == didodevo::rights::kAllRights) return true;
  if ((rights & didodevo::rights::kUpdateEmployeeDetails) != 0) return true;
  return authorPayNo != 0 && authorPayNo == userPayNo;
}

std::string HistoryOriginalText(const std::string& original, const std::string& author, const std::string& authoredAt,
                                const std::string& editor, const std::string& editedAt) {
  return "Original by " + (author.empty() ? std::string("(no user)") : author) + " " + authoredAt + ", edited by " +
         (editor.empty() ? std::string("(no logon)") : editor) + " " + editedAt + ":\r\n" + original;
}

HISTORYFORM* ShowHistoryForm(QObject* opener, bool newLine, uint32_t record, xbase::DataServer* client,
                             didodevo::INVOICE* order, peldll::BBROWSERCOLOR* grid) {
  auto* w = new HISTORYFORM(peldll::WindowOwner(opener), newLine, record, client, order, grid);
  // The window deletes itself on closing, so the returned pointer must not be used after that.
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  return w;
}

namespace {
// The number in column of server's current record; 0 without one.
double RecordNumber(xbase::DataServer* server, const char* column) {
  // A position of 0 means the table has no such column; that, a null server and end of file all
  // give 0, which the form reads as "none".
  if (server == nullptr || server->eof() || server->fieldPos(column) == 0) return 0;
  const runtime::Value v = server->fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// The result of goTo is dropped, so a record that cannot be reached is not reported here. The
// form's methods test eof before they show the line or check its author.
std::unique_ptr<didodevo::HISTORYCLIENT> LineAt(bool newLine, uint32_t record) {
  auto line = std::make_unique<didodevo::HISTORYCLIENT>();
  if (!newLine && record != 0) (void)line->goTo(record);
  return line;
}
}  // namespace

HISTORYFORM::HISTORYFORM(QObject* owner, bool newLine, uint32_t record, xbase::DataServer* client,
                         didodevo::INVOICE* order, peldll::BBROWSERCOLOR* grid)
    : HISTORYFORM(owner, LineAt(newLine, record), newLine, client, order, grid) {}

// The line is built before this constructor runs because the base class takes ownership of it;
// own_ is then fetched back from the base. The client and order numbers are copied now, so a new
// line still goes to the right order if those tables move while the window is open.
HISTORYFORM::HISTORYFORM(QObject* owner, std::unique_ptr<didodevo::HISTORYCLIENT> line, bool newLine,
                         xbase::DataServer* client, didodevo::INVOICE* order, peldll::BBROWSERCOLOR* grid)
    : PelDataWindow(owner, std::move(line), {newLine}),
      own_(OwnTable<didodevo::HISTORYCLIENT>()),
      clientRef_(RecordNumber(client, "CLIENTREF")),
      orderNo_(RecordNumber(order, "ORDER")),
      grid_(grid) {
  setObjectName("HISTORYFORM");
  setWindowTitle("History Details");
  auto* form = new QFormLayout;
  MDESCRIPT = new QPlainTextEdit(this);
  MDESCRIPT->setObjectName("MDESCRIPT");
  MDESCRIPT->setTabChangesFocus(true);
  MALERTFLAG = new QCheckBox("Set As System Alert", this);
  MALERTFLAG->setObjectName("MALERTFLAG");
  const auto shown = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  MUSERID = shown("MUSERID");
  MDATE = shown("MDATE");
  MTIME = shown("MTIME");
  MORDER = shown("MORDER");
  form->addRow("Description:", MDESCRIPT);
  form->addRow("User:", MUSERID);
  form->addRow("Date:", MDATE);
  form->addRow("Time:", MTIME);
  form->addRow("Order:", MORDER);
  form->addRow(MALERTFLAG);
  auto* save = save_ = new peldll::ButtonSaveExit(this, "Save");
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(save);
  row->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(row);
  connect(save, &QPushButton::clicked, this, &HISTORYFORM::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &HISTORYFORM::CancelButton);
  // Only the text and the alert flag are bound to the record. User, date, time and order are plain
  // labels, so they cannot be edited here.
  Bind(MDESCRIPT, "DESCRIPT");
  Bind(MALERTFLAG, "ALERTFLAG");
  PostInit({save});
  // lAction is true for a new line. There is no record to read yet, so the labels come from the
  // order number and today's date, and user and time stay blank.
  if (lAction) {
    MORDER->setText(orderNo_ != 0 ? QString::fromStdString(runtime::NTrim(orderNo_)) : QString());
    MDATE->setText(DateText(runtime::Value(runtime::Date::Today())));
  }
  MDESCRIPT->setFocus();
}

HISTORYFORM::~HISTORYFORM() = default;

void HISTORYFORM::GetData() {
  // Without this return, a new line's labels would be overwritten from whatever record the table
  // stands on.
  if (lAction) return;
  PelDataWindow::GetData();
  if (own_->eof()) return;
  MUSERID->setText(QString::fromStdString(own_->SHOWUSERID()));
  MDATE->setText(DateText(own_->fieldGet("EVENTDATE")));
  MTIME->setText(TextOf(*own_, "EVENTTIME"));
  MORDER->setText(NumberOf(*own_, "ORDER"));
  // Lines with INTFLAG false can be read but not saved, so the button is hidden; SAVEBUTTON makes
  // the same test again.
  save_->setVisible(Flag(*own_, "INTFLAG"));
}

// Two gates apply to an existing line. One with INTFLAG false is refused silently, and one by
// another author is refused with a message unless the user's rights allow it. New lines pass both.
bool HISTORYFORM::SAVEBUTTON() {
  if (!lAction && !own_->eof() && !Flag(*own_, "INTFLAG")) return false;
  if (!lAction && !own_->eof() &&
      !MayEditHistory(own_->fieldGet("PAY_NO").number(), static_cast<double>(pel3dll::SetPayno()),
                      peldll::UserRights())) {
    pel2dll::WarningMessage(kNotTheAuthor);
    return false;
  }
  return SaveAndClose();
}

// Keeps the former wording before an edit replaces it, so it must run while s still holds the old
// text. If only the alert flag changed, or the texts differ just in blanks that Trim removes, no
// copy is made. A false return means the copy could not be stored.
bool HISTORYFORM::CheckHeld(xbase::DataServer& s) {
  if (lAction) return true;
  const std::string original = s.fieldGet("DESCRIPT").text();
  const std::string typed = MDESCRIPT->toPlainText().toStdString();
  if (runtime::Trim(original) == runtime::Trim(typed)) return true;
  const runtime::Value day = s.fieldGet("EVENTDATE");
  const std::string authoredAt =
      (day.isDate() ? runtime::DTOC(day.date()) : std::string()) + " " + runtime::Trim(s.fieldGet("EVENTTIME").text());
  const QDateTime now = QDateTime::currentDateTime();
  const std::string editedAt = runtime::DTOC(runtime::Date::Today()) + " " + now.toString("HH:mm:ss").toStdString();
  // A separate table object takes the append, so own_ stays on the line being edited.
  didodevo::HISTORY copy;
  pel2dll::RecordEdit edit(copy, pel2dll::EditMode::kAppend);
  if (!edit) return false;
  // The copy keeps the client, order, author and original time, so it stays filed with the line it
  // came from. The single put results are dropped; ok and commit decide at the end.
  for (const char* c : {"CLIENTREF", "ORDER", "JOBREF", "DELREF", "EVENTDATE", "EVENTTIME", "PAY_NO", "ALERTFLAG"})
    (void)edit.put(c, s.fieldGet(c));
  (void)edit.put("INTFLAG", runtime::Value(true));
  (void)edit.put("HIDEIT", runtime::Value(true));
  (void)edit.put("DESCRIPT", runtime::Value(HistoryOriginalText(runtime::Trim(original), own_->SHOWUSERID(), authoredAt,
                                                                peldll::SysUser(), editedAt)));
  return edit.ok() && edit.commit(xbase::kNotifyAppend);
}

bool HISTORYFORM::SaveData(xbase::DataServer& s) {
  // An existing line is written through its bound controls. A new one bypasses them and is
  // appended by SAVEDATA with the numbers copied at construction, where an order number of 0 means
  // the window was opened without an order.
  if (!lAction) return PelDataWindow::SaveData(s);
  // A new line of the order and its client, entered by this user.
  didodevo::HistoryLine line;
  line.alert = MALERTFLAG->isChecked();
  return own_->SAVEDATA(clientRef_, orderNo_, MDESCRIPT->toPlainText().toStdString(), line);
}

void HISTORYFORM::Saved() {
  // The grid is optional. It is refreshed before close, which sets off the deletion of a window
  // opened by ShowHistoryForm.
  if (grid_) grid_->refresh();
  close();
}

ORDERHISTORY::ORDERHISTORY(QObject* owner, didodevo::INVOICE& order, xbase::DataServer& client)
    : BrowseData(owner, nullptr, {}),
      history_(std::make_unique<didodevo::HISTORYCLIENT>()),
      order_(order),
      client_(client) {
  setObjectName("ORDERHISTORY");
  setWindowTitle("History");
  (void)history_->setOrder("HISORDER");
  // The order's lines only, following the window's order.
  (void)order_.table().setRelation(history_->table(), "Str(order,8)", true);
  OrderHistoryBrowser(*oGrid, *history_);
  // This flips the direction the index already has instead of setting a fixed one. goTop has to
  // follow it, because the first line depends on the direction.
  history_->table().setDescending(!history_->table().descending());
  history_->goTop();
  oGrid->refresh();
  setAMenu({4, 2, 1});
}

// The grid lets go of the table here because history_ is destroyed as soon as this body ends,
// while the grid's columns still refer to it.
ORDERHISTORY::~ORDERHISTORY() { oGrid->use(nullptr); }

HISTORYFORM* ORDERHISTORY::Open(bool newLine) {
  // With no line under the cursor there is nothing to view, and the result is null; adding still
  // works on an empty history.
  if (!newLine && history_->eof()) return nullptr;
  last_ = ShowHistoryForm(owner(), newLine, newLine ? 0 : history_->recNo(), &client_, &order_, oGrid);
  return last_;
}

void ORDERHISTORY::ViewForm() { (void)Open(false); }
void ORDERHISTORY::ADDRECORD() { (void)Open(true); }

bool ORDERHISTORY::DeleteOK() {
  // The order's history is its record of what happened: no line goes.
  return false;
}

}  // namespace didodevo::orders
