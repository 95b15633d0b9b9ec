/*
 * Builds three client pages: free-text notes, a check list of twenty coded choices, and a history
 * list. The first two copy columns of the current client record into their controls and write them
 * back on saving, reporting a refused write as false. The history page owns no data: it shows a
 * table handed in by its creator, through a grid set-up function that can also add order and
 * client columns. That table must outlive the grid's use of it, since the columns keep a reference
 * to it.
 */
#include "didodevo/clients/client_other_pages.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/clients/client_pages.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/app/palette.h"
#include "platform/runtime/strfuncs.h"

namespace clients {

CLIENTNOTES::CLIENTNOTES(QObject* owner, xbase::DataServer* server) : PelDataWindow(owner, server, {}) {
  auto* box = new QVBoxLayout(this);
  MNOTES = new QPlainTextEdit(this);
  MNOTES->setObjectName("MNOTES");
  box->addWidget(MNOTES);
  PostInit();
}

void CLIENTNOTES::GetData() {
  if (!server() || server()->eof()) return;
  const runtime::Value v = server()->fieldGet("NOTES");
  MNOTES->setPlainText(QString::fromStdString(v.isText() ? v.text() : std::string()));
}

bool CLIENTNOTES::SaveData(xbase::DataServer& s) {
  const std::string shown = MNOTES->toPlainText().toStdString();
  // Empty notes over an already empty column need no write and count as saved. Empty notes over
  // stored text do go on to the write, which is how notes are cleared.
  if (shown.empty() && TextOf(s, "NOTES").empty()) return true;
  return s.fieldPut("NOTES", runtime::Value(shown));
}

CLIENTCHECKLIST::CLIENTCHECKLIST(QObject* owner, xbase::DataServer* server) : PelDataWindow(owner, server, {}) {
  setWindowTitle("Check List");
  auto* grid = new QGridLayout(this);
  const runtime::Array values = pel3dll::TableExpand("CHECK LIST VALUES", 2);
  const runtime::Array& labels = didodevo::ACOMPANYCHECKLIST();
  for (int i = 0; i < 20; ++i) {
    QString caption = "Chklabel1:";
    // The labels are used only as a full set of twenty; with any other count each row keeps the
    // default caption, as does a single entry that is not an array or is empty.
    if (labels.size() == 20 && labels[i].isArray() && !labels[i].array().empty())
      caption = QString::fromStdString(runtime::Trim(labels[i].array()[0].text()));
    captions[i] = new QLabel(caption, this);
    MCHKLABEL[i] = PairCombo(this, ("MCHKLABEL" + std::to_string(i + 1)).c_str(), values);
    // Ten rows in two halves: i = 13 lands in row 3, with its caption in column 2 and its combo in
    // column 3.
    grid->addWidget(captions[i], i % 10, i < 10 ? 0 : 2);
    grid->addWidget(MCHKLABEL[i], i % 10, i < 10 ? 1 : 3);
  }
  grid->setRowStretch(10, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  PostInit();
}

void CLIENTCHECKLIST::GetData() {
  if (!server() || server()->eof()) return;
  for (int i = 0; i < 20; ++i) SetComboCode(MCHKLABEL[i], NumberOf(*server(), "LABEL" + std::to_string(i + 1)));
}

bool CLIENTCHECKLIST::SaveData(xbase::DataServer& s) {
  for (int i = 0; i < 20; ++i) {
    // Stops at the first refused column; those before it have already been put into the record.
    if (!s.fieldPut("LABEL" + std::to_string(i + 1), ComboCode(MCHKLABEL[i]))) return false;
  }
  return true;
}

void CLIENTHISTORYBROWSER(peldll::BBROWSERCOLOR& g, didodevo::HISTORYCLIENT& h, bool withOrder, bool withClient) {
  std::vector<std::string> fields = {"EVENTDATE", "EVENTTIME", "ALERTFLAG"};
  if (withOrder) fields.push_back("ORDER");
  fields.insert(fields.end(), {"INTFLAG", "DELREF"});
  g.use(&h, fields);
  // A value that is not logical reads as false, so a row without a usable INTFLAG is coloured as a
  // system line.
  const auto flag = [](grid::RowInfo& row, const char* column) {
    const runtime::Value v = row.server.fieldGet(column);
    return v.isLogic() && v.logic();
  };
  const QBrush band = g.GetAlternative();
  const QColor alert(255, 40, 40);
  const QColor system = peldll::G4ToColor(38);
  // The conditions overlap: an alert at position 4 with INTFLAG false meets all four. They run
  // from alert to system, the banded form first in each pair. A user-made line without an alert
  // meets none.
  g.SetColorCondition(
      {grid::ColorCondition([flag](grid::RowInfo& r) { return flag(r, "ALERTFLAG") && r.orderPosition % 2 == 0; },
                            alert, band),
       grid::ColorCondition([flag](grid::RowInfo& r) { return flag(r, "ALERTFLAG"); }, alert),
       grid::ColorCondition([flag](grid::RowInfo& r) { return !flag(r, "INTFLAG") && r.orderPosition % 2 == 0; },
                            system, band),
       grid::ColorCondition([flag](grid::RowInfo& r) { return !flag(r, "INTFLAG"); }, system)});
  // Numbers only the columns opened by hand: Description and User open at 2 and 3 behind Client,
  // or at 1 and 2 without it.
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
    // ORDER is in the caption list even when withOrder is false, so a column may be absent.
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

CLIENTHISTORY::CLIENTHISTORY(QObject* owner, didodevo::HISTORYCLIENT& history)
    : BrowseData(owner, nullptr, {}), history_(history) {
  setWindowTitle("History");
  CLIENTHISTORYBROWSER(*oGrid, history_, false, false);
  // Reverses whatever direction the table came with, so the move to the top has to follow it to
  // land on the new first row.
  history_.table().setDescending(!history_.table().descending());
  history_.goTop();
  oGrid->refresh();
  setAMenu({4, 2, 1});
}

// Detaches the grid from the history table, which belongs to the creator of the page, before the
// base class is torn down.
CLIENTHISTORY::~CLIENTHISTORY() { oGrid->use(nullptr); }

bool CLIENTHISTORY::DeleteOK() {
  // A user-made line is never deleted; the system's lines are the
  // account's record of who changed what, so they stay too.
  return false;
}

}  // namespace clients
