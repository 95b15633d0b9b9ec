/*
 * Builds pages of the client window and moves values between the client's record and their
 * controls. The notes, check list and mark-up pages work alike: the constructor makes the controls
 * and ends with PostInit, GetData fills them unless the server is missing or at end of file, and
 * SaveData writes to the server it is handed, returning false when a write is refused. A mark-up
 * save also adds a history line through the owner window's running save. The history page is a
 * grid over a borrowed view, and its lines open in a separate form.
 */
#include "didodevo/clients/windows/client_other_pages.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/clients/windows/client_pages.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

CLIENTNOTES::CLIENTNOTES(peldll::PageOf page) : PelDataWindow(page) {
  auto* box = new QVBoxLayout(this);
  MNOTES = new richtext::NotesEditor(this);
  MNOTES->setObjectName("MNOTES");
  box->addWidget(MNOTES);
  connect(MNOTES, &richtext::NotesEditor::changed, this, [this] { changed_ = true; });
  PostInit();
}

void CLIENTNOTES::GetData() {
  if (!server() || server()->eof()) return;
  const runtime::Value v = server()->fieldGet("NOTES");
  // Text opening "{\" is rich text; anything else loads as it stands.
  (void)MNOTES->setStoredText(v.isText() ? v.text() : std::string());
  // Cleared after the text is set, so a change signalled by the load itself does not count as the
  // user's edit.
  changed_ = false;
}

bool CLIENTNOTES::SaveData(xbase::DataServer& s) {
  // Notes not touched stay as stored (plain notes are not rewritten).
  if (!changed_) return true;
  const std::string shown = MNOTES->storedText();
  // An emptied editor over a field that is blank once trimmed, or holds no text, has nothing to
  // store, so the field is left alone.
  if (shown.empty() && TextOf(s, "NOTES").empty()) return true;
  return s.fieldPut("NOTES", runtime::Value(shown));
}

CLIENTCHECKLIST::CLIENTCHECKLIST(peldll::PageOf page) : PelDataWindow(page) {
  setWindowTitle("Check List");
  auto* grid = new QGridLayout(this);
  const runtime::Array values = pel3dll::TableExpand("CHECK LIST VALUES", 2);
  const runtime::Array& labels = didodevo::ACOMPANYCHECKLIST();
  for (int i = 0; i < 20; ++i) {
    QString caption = "Chklabel1:";
    // The company's labels are used only as a full set of 20; with any other number every caption
    // keeps its default.
    if (labels.size() == 20 && labels[i].isArray() && !labels[i].array().empty())
      caption = QString::fromStdString(runtime::Trim(labels[i].array()[0].text()));
    captions[i] = new QLabel(caption, this);
    MCHKLABEL[i] = PairCombo(this, ("MCHKLABEL" + std::to_string(i + 1)).c_str(), values);
    // Two blocks of ten rows: i = 13 puts its caption at row 3, column 2 and its list at row 3,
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
    // Stops at the first refused field; the labels before it have already been put to the server.
    if (!s.fieldPut("LABEL" + std::to_string(i + 1), ComboCode(MCHKLABEL[i]))) return false;
  }
  return true;
}

CLIENTMARKUP::CLIENTMARKUP(peldll::PageOf page) : PelDataWindow(page) {
  setWindowTitle("Client's Account Details");
  struct Spec {
    const char* name;
    const char* caption;
    const char* column;
    runtime::Array levels;
    int col;
  };
  const Spec specs[] = {
      {"BULKA", "Sheets - Blocks:", "BULK1", didodevo::ABLOCK(), 0},
      {"SHEETA", "Sheets - Sheets:", "SHEET1", didodevo::ABLOCK(), 0},
      {"STOUGHA", "Sheets - Tough:", "CTSD1", didodevo::ATOUGHCTS(), 0},
      {"PROCESSEDA", "Sheets - CTS:", "CTSA1", didodevo::AACTS(), 0},
      {"LENGTHSA", "Lengths:", "CTSA2", didodevo::AACTS(), 0},
      {"UNITSA", "Units:", "CTSA3", didodevo::AACTS(), 0},
      {"MANUFACTUREDA", "Manufactured / Templates:", "CTSA4", didodevo::AACTS(), 0},
      {"IGUANNA", "IGU Annealed:", "IGU1", didodevo::AACTS(), 0},
      {"IGUTOUGHA", "IGU Tough:", "IGUT1", didodevo::ATOUGHCTS(), 0},
      {"SERVANNA", "Annealed:", "SERV1", didodevo::PANNSR(2), 2},
      {"SERVTOUGHA", "Toughened:", "SERVT1", didodevo::PTOUGHSR(2), 2},
      {"SERVLAMA", "Laminated:", "SERVL1", didodevo::PANNSR(2), 2},
  };
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("<b>Stock</b>", this), 0, 1);
  grid->addWidget(new QLabel("<b>Services</b>", this), 0, 3);
  // Next free row, indexed by caption column, so only entries 0 and 2 are used. Row 0 holds the
  // headings: BULKA and SERVANNA both land on row 1, in columns 0 and 2.
  int rows[4] = {1, 1, 1, 1};
  for (const Spec& s : specs) {
    auto* box = PairCombo(this, s.name, s.levels);
    const int r = rows[s.col]++;
    grid->addWidget(new QLabel(s.caption, this), r, s.col);
    grid->addWidget(box, r, s.col + 1);
    levels_.emplace_back(s.column, box);
  }
  grid->setRowStretch(10, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  PostInit();
}

// Matches the field name, not the control's name: "BULK1" finds the list called BULKA, while
// "BULKA" gives null.
QComboBox* CLIENTMARKUP::Level(const std::string& column) const {
  for (const auto& [c, box] : levels_) {
    if (c == column) return box;
  }
  return nullptr;
}

void CLIENTMARKUP::GetData() {
  if (!server() || server()->eof()) return;
  for (const auto& [column, box] : levels_) SetComboCode(box, NumberOf(*server(), column));
}

bool CLIENTMARKUP::SaveData(xbase::DataServer& s) {
  bool changed = false;
  for (const auto& [column, box] : levels_) {
    // Compared with the record being saved, not with what GetData loaded, so a level equal to the
    // stored one is neither written nor counted as a change.
    if (NumberOf(s, column) == ComboCode(box)) continue;
    changed = true;
    if (!s.fieldPut(column, ComboCode(box))) return false;
  }
  // One history line covers however many levels changed, and comes after all the fields. If it
  // cannot be written, the page's save fails too.
  return !changed || ClientHistory(owner(), s, "Product Markup Rate Altered");
}

void CLIENTHISTORYBROWSER(peldll::BBROWSERCOLOR& g, didodevo::HISTORYCLIENT& h, bool withOrder, bool withClient) {
  didodevo::orders::OrderHistoryBrowser(g, h, withOrder, withClient);
}

CLIENTHISTORY::CLIENTHISTORY(QObject* owner, didodevo::HISTORYCLIENT& history, xbase::DataServer* client)
    : BrowseData(owner, nullptr, {}), history_(history), client_(client) {
  setWindowTitle("History");
  CLIENTHISTORYBROWSER(*oGrid, history_, false, false);
  // The direction is flipped, not set, so it depends on how the view arrives: an ascending one is
  // shown descending. goTop must follow, to start from the first line in the new direction.
  history_.table().setDescending(!history_.table().descending());
  history_.goTop();
  oGrid->refresh();
  setAMenu({4, 2, 1});
}

// The history belongs to someone else, so the page only detaches its grid from it.
CLIENTHISTORY::~CLIENTHISTORY() { oGrid->use(nullptr); }

bool CLIENTHISTORY::DeleteOK() {
  // A user-made line is never deleted; the system's lines are the
  // account's record of who changed what, so they stay too.
  return false;
}

// A new line needs just the client and passes record 0; an existing one also needs a current
// record. When null is returned, last_ still holds the form opened before, if that is still alive.
didodevo::orders::HISTORYFORM* CLIENTHISTORY::Open(bool newLine) {
  if (!client_ || (!newLine && history_.eof())) return nullptr;
  // A line of the client only: no order.
  last_ = didodevo::orders::ShowHistoryForm(owner(), newLine, newLine ? 0 : history_.recNo(), client_, nullptr, oGrid);
  return last_;
}

void CLIENTHISTORY::ViewForm() { (void)Open(false); }
void CLIENTHISTORY::ADDRECORD() { (void)Open(true); }

}  // namespace didodevo::clients
